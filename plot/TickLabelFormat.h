#pragma once
// The text of one tick label, worked out without drawing: a mantissa with a given number of
// significant digits and a decimal exponent that is a multiple of 3, for every finite float.

#include <string>

struct TickLabelText {
    std::string mantissa;  // "%1.*lf" of the scaled value, in the C locale
    int exponent = 0;      // 0 when the label has no "x10" part
};

// A value that is not finite is written "inf", "-inf" or "nan", without exponent.
TickLabelText FormatTickLabel(float value, int digits);
