#pragma once
// Lock to curve's nearest point in x, as CGraphDialog::NearestPointIndex finds it, without
// walking the array on every mouse move.

#include <cstdint>
#include <vector>

// The search's first pass walks every 64th value from the start until one is not below x;
// the passes after it take a few steps around where it stopped. The first value of that
// stride not below x is the first where the running maximum of the stride reaches x, and the
// running maximum never falls, so a binary search over it finds the same place whatever the
// order of the values. The rest of the search is then run as it is.
class NearestPointSearch {
public:
    // The index the search gives for values[0 .. count), count >= 1; `generation` changes
    // whenever the values are written in place, so the kept maximum is found again.
    int Find(const float* values, int count, std::uint64_t generation, float x);

    // The search as a walk from the first value, and its passes after the first.
    static int Walk(const float* values, int count, float x);
    static int AfterFirstPass(const float* values, int count, float x, int i);

private:
    const float* m_values = nullptr;
    int m_count = 0;
    std::uint64_t m_generation = 0;
    bool m_built = false;
    // The running maximum of values[0], values[64], ... up to where the first pass must stop,
    // a NaN (which is never below x) counted as +inf.
    std::vector<float> m_strideHigh;
};
