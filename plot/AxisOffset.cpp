#include "plot/AxisOffset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr double kFloatMin = std::numeric_limits<float>::min();
// A float may be this share of the values' span off its value: a millionth of the span is a
// pixel of a plot a million pixels wide, which no screen or picture is.
constexpr double kVisibleShare = 1.0e-6;
// Values this many times their span need more digits in a label than a float holds (eight
// and more): such an axis is labelled from an offset even where its floats are exact.
constexpr double kLabelledSpanShare = 1.0e5;

// The multiple of 3 at or below a decade: what brings a value of that decade to 1 ... 1000.
int ThousandsExponent(int decade) { return decade >= 0 ? decade / 3 * 3 : -((2 - decade) / 3 * 3); }

// A value that is a whole number of `unit`s, the largest at or below `value`: exact for a
// unit below 1 too, where the value is scaled up by the exact integer 1 / unit instead.
double RoundDown(double value, int unitExponent)
{
    if (unitExponent >= 0) {
        const double unit = std::pow(10.0, unitExponent);
        return std::floor(value / unit) * unit;
    }
    const double inverse = std::pow(10.0, -unitExponent);
    return std::floor(value * inverse) / inverse;
}

}  // namespace

AxisOffset FindAxisOffset(const double* values, std::size_t count)
{
    const std::span<const double> all(values, count);
    return FindAxisOffset(std::span<const std::span<const double>>(&all, 1));
}

AxisOffset FindAxisOffset(std::span<const std::span<const double>> parts)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (const std::span<const double> part : parts) {
        for (const double v : part) {
            if (!std::isfinite(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    AxisOffset offset;
    if (!(low <= high))
        return offset;
    const double magnitude = std::max(std::fabs(low), std::fabs(high));
    if (magnitude > kFloatMax || (magnitude > 0.0 && magnitude < kFloatMin))
        offset.exponent = ThousandsExponent(static_cast<int>(std::floor(std::log10(magnitude))));

    const double span = high - low;
    if (span > 0.0) {
        // The largest difference between a value and its float, in the scaled units.
        const double allowed = offset.ToViewDouble(high) - offset.ToViewDouble(low);
        double worst = 0.0;
        for (const std::span<const double> part : parts) {
            for (std::size_t i = 0; i < part.size() && worst <= allowed * kVisibleShare; ++i) {
                if (!std::isfinite(part[i]))
                    continue;
                const double view = offset.ToViewDouble(part[i]);
                worst = std::max(worst,
                                 std::fabs(static_cast<double>(static_cast<float>(view)) - view));
            }
        }
        const double largest =
            std::max(std::fabs(offset.ToViewDouble(low)), std::fabs(offset.ToViewDouble(high)));
        if (worst > allowed * kVisibleShare || largest >= allowed * kLabelledSpanShare) {
            const int unitExponent = static_cast<int>(std::ceil(std::log10(span)));
            offset.base = RoundDown(low, unitExponent);
        }
    }
    return offset;
}

TickLabelText OffsetLabel(const AxisOffset& offset)
{
    if (offset.base == 0.0)
        return {};
    // The shortest scientific text of the base gives its digits and its decade.
    char text[64];
    const std::to_chars_result result = std::to_chars(
        text, text + sizeof text, std::fabs(offset.base), std::chars_format::scientific);
    if (result.ec != std::errc())
        return {};
    const std::string scientific(text, result.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.')
            digits += scientific[i];
    }
    const int decade = std::stoi(scientific.substr(e + 1));
    const int exponent = ThousandsExponent(decade);
    // Digits before the point: 1 to 3.
    const auto before = static_cast<std::size_t>(decade - exponent + 1);
    if (digits.size() < before)
        digits.append(before - digits.size(), '0');
    // Built by appending: gcc 12 warns falsely of overlapping copies in `"." + string` at -O2.
    std::string mantissa(1, offset.base < 0 ? '-' : '+');
    mantissa.append(digits, 0, before);
    if (digits.size() > before) {
        mantissa += '.';
        mantissa.append(digits, before);
    }
    return {mantissa, exponent};
}
