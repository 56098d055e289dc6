#pragma once
// How one axis's float values stand for the values of the file, where floats cannot hold
// those as they are: epoch seconds a minute apart, dates written as yyyymmdd, 1e12 + 0.2, a
// Modified Julian Date to the ten-thousandth, 1e39. The plot draws, zooms and ticks floats;
// an axis with an offset draws (value - base) / 10^exponent instead of the value, and its
// labels, readout and range boxes add the offset back.
//
// The offset is taken only where the floats would misstate the data (FindAxisOffset), so that
// data a float holds is drawn from its floats exactly as before, through the same arithmetic.

#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "plot/TickLabelFormat.h"

struct AxisOffset {
    // A round value near the data, subtracted before anything is made a float.
    double base = 0.0;
    // A multiple of 3: the values are scaled by 10^-exponent after the base is taken off.
    int exponent = 0;

    bool operator==(const AxisOffset&) const = default;
    bool Identity() const { return base == 0.0 && exponent == 0; }

    // What the plot draws for a value of the file.
    double ToViewDouble(double value) const
    {
        const double shifted = value - base;
        return exponent == 0 ? shifted : shifted / std::pow(10.0, exponent);
    }
    float ToView(double value) const { return static_cast<float>(ToViewDouble(value)); }
    // The value of the file that a value of the plot stands for.
    double ToData(double view) const
    {
        const double scaled = exponent == 0 ? view : view * std::pow(10.0, exponent);
        return scaled + base;
    }
};

// The offset an axis needs for these values (NaNs and infinities are passed over): none where
// each value's float is close enough to it that no picture could show the difference (within
// a millionth of the values' span), the largest magnitude is a normal float and less than
// 10^5 spans (labels would otherwise need more digits than a float has). Otherwise an exponent
// where the magnitudes leave the normal floats, and a base where the values lie too close
// together for their floats or their labels: the span's own power of ten, rounded down from
// the lowest value, so that what is left is at most twice the span.
AxisOffset FindAxisOffset(const double* values, std::size_t count);
// The same for the values of several curves drawn over the same axis, taken together.
AxisOffset FindAxisOffset(std::span<const std::span<const double>> parts);

// The base as the axis states it once, in the labels' own style: every digit of the base in a
// mantissa of 1 to 3 digits before the point, its sign always written, and an exponent that is
// a multiple of 3 ("+1.7" x10^9, "+59" x10^3, "-19.5803" x10^6). An empty mantissa for no base.
TickLabelText OffsetLabel(const AxisOffset& offset);
