/*
 * Takes over a read's doubles, chooses an offset for each axis, and turns a range of them into the
 * floats the plot draws, as logarithms or through that offset.
 */
#include "graph/ExactValues.h"

#include <cmath>
#include <utility>

#include "graph/GraphConstants.h"

void ExactValues::Take(std::vector<double> xValues, std::vector<double> yValues, const float* xs,
                       const float* ys)
{
    x = std::move(xValues);
    y = std::move(yValues);
    forX = xs;
    forY = ys;
    // The count is that of y; For also compares it with x, so arrays of unequal length never
    // match.
    count = static_cast<int>(y.size());
    xOffset = FindAxisOffset(x.data(), x.size());
    yOffset = FindAxisOffset(y.data(), y.size());
}

void ExactValues::WriteFloats(const std::vector<double>& values, const AxisOffset& offset, bool log,
                              float* floats, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const double v = values[static_cast<std::size_t>(i)];
        if (log) {
            // A NaN fails the test and counts as not positive, as ToLogarithms has it.
            floats[i] = v > 0.0 ? static_cast<float>(std::log10(v)) : kLogOfNonPositive;
        } else {
            floats[i] = offset.ToView(v);
        }
    }
}
