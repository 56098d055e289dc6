#pragma once
// The values of a file as it states them, kept beside the floats the plot draws: a float
// holds seven digits, and a file of epoch seconds, yyyymmdd dates or 1e12 + 0.2 needs more.
// The plot draws the floats of each axis through its offset (plot/AxisOffset.h), which is
// chosen here when the values come in, so that what it draws is exact where floats as they
// stand would not be; the tooltip, the log axes and the offsets read the values from here.
//
// The values belong to the floats they were read with: `x` and `y` are the window's float
// arrays they stand beside, and whoever replaces those arrays replaces these too or clears them
// (graph/SeriesStore.h, which owns both).

#include <cstddef>
#include <vector>

#include "plot/AxisOffset.h"

struct ExactValues {
    std::vector<double> x;
    std::vector<double> y;
    // The float arrays these values stand beside, and how many.
    const float* forX = nullptr;
    const float* forY = nullptr;
    int count = 0;
    // The offsets a linear axis draws through, chosen for these values.
    AxisOffset xOffset;
    AxisOffset yOffset;

    bool For(const float* xs, const float* ys, int n) const
    {
        return n > 0 && xs == forX && ys == forY && n == count &&
               x.size() == static_cast<std::size_t>(n);
    }
    void Clear() { *this = ExactValues{}; }
    // Takes a read's values for the float arrays xs and ys and chooses the offsets.
    void Take(std::vector<double> xValues, std::vector<double> yValues, const float* xs,
              const float* ys);
    // Writes the floats the plot draws for points [from, to) of one axis: log10 of the value
    // on a log axis (kLogOfNonPositive for a value that has none), the value through the
    // axis's offset otherwise.
    static void WriteFloats(const std::vector<double>& values, const AxisOffset& offset, bool log,
                            float* floats, int from, int to);
};
