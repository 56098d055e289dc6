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

// The label of a log axis's tick at logValue, stating the value it stands for, ten to that
// power, in three significant digits: as it stands from 0.01 to below 1000 ("0.01", "3.16",
// "100"), else with an exponent that is a multiple of 3 ("1" x10^3, "31.6" x10^-6).
TickLabelText FormatLogValueLabel(float logValue);
