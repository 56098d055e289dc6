// Formatting of tick labels: scaling to an exponent that is a multiple of 3, the number of
// digits before the point, and the mantissa text.

#include "plot/TickLabelFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Large values are scaled by the float nearest 0.001 (about 0.0010000000475), not by the
// double 0.001: the labels of large ticks carry its error (2500 scales to 2.5000001187).
constexpr double kLargeScale = static_cast<double>(0.001f);
constexpr double kLargeLimit = 100.0;
constexpr double kSmallLimit = 0.01;
// A value up to about one ten-millionth below a power of ten counts as that power.
constexpr double kPowerSlack = 1.0000001;
// Digit counts come from ComputeTicks and stay within +-90; anything wider is held here so the
// precision arithmetic stays in range.
constexpr int kDigitLimit = 400;

std::string NonFiniteText(double v)
{
    if (std::isnan(v))
        return "nan";
    return v < 0 ? "-inf" : "inf";
}

// "%1.*lf" in the C locale: to_chars formats as printf does in the "C" locale.
std::string FixedText(double v, int decimals)
{
    char text[2 * kDigitLimit + 64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

}  // namespace

TickLabelText FormatTickLabel(float value, int digits)
{
    const int d = std::clamp(digits, -kDigitLimit, kDigitLimit);
    double v = value;
    if (!std::isfinite(v))
        return {NonFiniteText(v), 0};

    int n = 0;
    while (std::fabs(v) > kLargeLimit) {
        v *= kLargeScale;
        n += 3;
    }
    int f = d;
    if (v == 0.0) {
        // A negative zero is still the tick at zero, written "0".
        v = 0.0;
    } else {
        // Only one of the two scalings runs: the large one never leaves |v| below 0.01. The
        // small one goes on down to the smallest denormal (1.4e-45 becomes 1.40 x10^-45): a
        // floor on the exponent would write every tick of a range below it as 0.
        if (std::fabs(v) < kSmallLimit) {
            do {
                v *= 1000.0;
                n -= 3;
            } while (std::fabs(v) < 1.0);
        }
        // Digits before the point; |v| lies between 0.01 and 1000 here.
        f = static_cast<int>(std::ceil(std::log10(std::fabs(v) * kPowerSlack)));
        if (f < -d)
            f = d;
        if (f > d)
            f = d;
    }
    return {FixedText(v, d - f), n};
}

TickLabelText FormatLogValueLabel(float logValue)
{
    const double t = logValue;
    if (!std::isfinite(t))
        return {t > 0 ? "inf" : t < 0 ? "0" : "nan", 0};
    // Three significant digits of 10^t, found from t itself so that huge and tiny powers, which
    // a double cannot hold, still get their figures and their decade.
    double decade = std::floor(t);
    double mantissa = std::round(std::pow(10.0, t - decade) * 100.0) / 100.0;
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        decade += 1.0;
    }
    const bool plain = decade >= -2.0 && decade <= 2.0;
    const int exponent = plain ? 0 : static_cast<int>(std::floor(decade / 3.0) * 3.0);
    const double shown = mantissa * std::pow(10.0, decade - exponent);
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, shown, std::chars_format::general, 3);
    return {std::string(text, result.ptr), exponent};
}
