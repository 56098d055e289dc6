// The nearest-point search of Lock to curve, as a walk and through a kept index.

#include "graph/NearestPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kFirstStep = 64;

}  // namespace

// Seven passes of shrinking steps, alternating in direction, bring i to the first value not
// below x (or the last); then the nearer of it and the one before wins. Comparisons are on
// the 32-bit values, the two distances in double.
int NearestPointSearch::Walk(const float* values, int count, float x)
{
    int i = 0;
    while (values[i] < x && i < count - kFirstStep)
        i += kFirstStep;
    return AfterFirstPass(values, count, x, i);
}

int NearestPointSearch::AfterFirstPass(const float* values, int count, float x, int i)
{
    struct Pass {
        int step;
        bool forward;
    };
    static constexpr Pass kPasses[] = {{32, false}, {16, true}, {8, false},
                                       {4, true},   {2, false}, {1, true}};
    for (const Pass& pass : kPasses) {
        if (pass.forward) {
            while (values[i] < x && i < count - pass.step)
                i += pass.step;
        } else {
            while (values[i] > x && i >= pass.step)
                i -= pass.step;
        }
    }
    if (i > 0 && (static_cast<double>(x) - values[i - 1]) < (static_cast<double>(values[i]) - x))
        return i - 1;
    return i;
}

int NearestPointSearch::Find(const float* values, int count, std::uint64_t generation, float x)
{
    if (!m_built || m_values != values || m_count != count || m_generation != generation) {
        m_values = values;
        m_count = count;
        m_generation = generation;
        m_built = true;
        // The first pass stops at the first stride index k * 64 that is not below
        // count - 64, without looking at its value: the values before it are the candidates.
        const int candidates =
            count > kFirstStep ? (count - kFirstStep + kFirstStep - 1) / kFirstStep : 0;
        m_strideHigh.resize(static_cast<std::size_t>(candidates));
        float high = -std::numeric_limits<float>::infinity();
        for (int k = 0; k < candidates; ++k) {
            const float v = values[static_cast<std::size_t>(k) * kFirstStep];
            high = std::isnan(v) ? std::numeric_limits<float>::infinity() : std::max(high, v);
            m_strideHigh[static_cast<std::size_t>(k)] = high;
        }
    }
    // A NaN x is below nothing and nothing is below it: the first pass stays at 0.
    int k = 0;
    if (!std::isnan(x)) {
        const auto stop = std::partition_point(m_strideHigh.begin(), m_strideHigh.end(),
                                               [x](float high) { return high < x; });
        k = static_cast<int>(stop - m_strideHigh.begin());
    }
    return AfterFirstPass(values, count, x, k * kFirstStep);
}
