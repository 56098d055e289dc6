// Axis ranges and tick steps: the data extent, the tick step of one axis and the rounded
// ranges with their pixel scales.
//
// Ends, steps, ticks and scales are stored as floats and everything between two stores is
// done in double. Where a float is rounded and which of the rounded and the unrounded value an
// operation takes moves ticks by whole steps through floor and ceil, so every rounding point
// below is deliberate: `roundedRange` and `floatStep` are the float-rounded range and step,
// `range` and `step` the double ones.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "plot/PlotView.h"

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

// Ends closer to zero than this share of the range are pulled onto zero.
constexpr double kZeroSnapShare = 0.15;
// A zero-width range is widened by this share of its magnitude each way...
constexpr double kZeroWidthShare = 0.001;
// ...or, at zero, by this (a float constant, so the ends are +-9.99999997e-7).
constexpr float kZeroWidthAtZero = 1e-6f;

bool IsFinite(float value) { return std::isfinite(value); }

// A range of a few denormals is a valid tick range but spans so many pixels per unit that
// the scale overflows a float. Such a range is widened about its centre to the narrowest one
// whose scale is a finite float, so the mapping never meets an infinite scale.
void KeepScaleFinite(float& low, float& high, int pixels)
{
    const double span = std::fabs(static_cast<double>(pixels)) + 1.0;
    const double width = static_cast<double>(high) - low;
    if (width > 0.0 && std::isfinite(static_cast<float>(span / width)))
        return;
    const double minWidth = 2.0 * span / kFloatMax;
    const double centre = 0.5 * (static_cast<double>(low) + high);
    low = static_cast<float>(centre - minWidth);
    high = static_cast<float>(centre + minWidth);
    // Far from zero the widening can vanish in the rounding; one float each way then.
    if (!(high > low)) {
        low = std::nextafter(low, -kFloatMax);
        high = std::nextafter(high, kFloatMax);
    }
}

// An infinite end stands for the largest finite float of its sign.
float FiniteEnd(float end)
{
    if (end == std::numeric_limits<float>::infinity())
        return kFloatMax;
    if (end == -std::numeric_limits<float>::infinity())
        return -kFloatMax;
    return end;
}

// A zero-width range is widened by a thousandth of its magnitude each way, or at zero by
// 1e-6 as a float (so the ends are +-9.99999997e-7). Where that widening vanishes in float
// rounding (denormal ends) or overflows (ends at the float limit), each end moves one float
// outward or stays at the limit instead, so the ends always come out different.
void WidenEqualEnds(float& low, float& high)
{
    double widening = std::fabs(static_cast<double>(high)) * kZeroWidthShare;
    if (widening == 0.0)
        widening = kZeroWidthAtZero;
    low = FiniteEnd(static_cast<float>(low - widening));
    high = FiniteEnd(static_cast<float>(high + widening));
    if (low == high) {
        low = std::nextafter(low, -kFloatMax);
        high = std::nextafter(high, kFloatMax);
    }
}

// The pair ComputeTicks works on: two finite ends, low below high. A NaN end gives the
// range 0 to 1, reversed ends are swapped and equal ends widened.
void UsableEnds(float& low, float& high)
{
    if (std::isnan(low) || std::isnan(high)) {
        low = 0.0f;
        high = 1.0f;
        return;
    }
    low = FiniteEnd(low);
    high = FiniteEnd(high);
    if (low > high)
        std::swap(low, high);
    if (low == high)
        WidenEqualEnds(low, high);
}

// A multiple of the step rounded to float; where the product overflows (ends at the float
// limit) the multiple one step further in is taken, and failing that the limit itself.
float TickMultiple(double count, double inward, float step)
{
    float tick = static_cast<float>(count * step);
    if (!IsFinite(tick))
        tick = static_cast<float>((count + inward) * step);
    if (!IsFinite(tick))
        tick = tick > 0 ? kFloatMax : -kFloatMax;
    return tick;
}

// Rounding a multiple to float can leave the first tick above the low end (or the last below
// the high end), and the full view, which takes its range from the ticks, would then cut off
// the lowest (or highest) point. Such a tick moves to the next multiple outward, count +
// `outward` steps, formed like the tick itself: subtracting the step from the rounded tick
// could round straight back to it. Where even that multiple does not reach the end (a step
// finer than the floats there) the end itself is the tick. At the float limit, where the tick
// already lies one step in because the multiple overflowed, it stays there.
float CoverEnd(float tick, float end, double count, double outward, float step)
{
    const bool inside = outward < 0 ? tick > end : tick < end;
    if (!inside || !IsFinite(static_cast<float>(count * step)))
        return tick;
    const float moved = static_cast<float>((count + outward) * step);
    const bool covers = outward < 0 ? moved <= end : moved >= end;
    return IsFinite(moved) && covers ? moved : end;
}

// How many decade units make one step, from the count of decade units in the range.
double StepMultiplier(double unitCount)
{
    const double multiplier = std::floor((unitCount - 4.0) / 10.0) + 1.0;
    // The formula gives 6 for 54 to 61; a range a hair outside 6 ... 60 decade units
    // (logarithm rounding) stays within the table too.
    return std::clamp(multiplier, 1.0, 5.0);
}

// Snaps an end that lies close to zero, measured against the range as passed in.
void SnapToZero(float& low, float& high)
{
    const double range = static_cast<double>(high) - low;
    if (low > 0 && kZeroSnapShare * range > low)
        low = 0.0f;
    if (high < 0 && kZeroSnapShare * range > -static_cast<double>(high))
        high = 0.0f;
}

// Widens the ends to take in `zero`, where the value 0 lies in the axis's floats.
void IncludeOrigin(float& low, float& high, float zero)
{
    if (low > zero)
        low = zero;
    if (high < zero)
        high = zero;
}

}  // namespace

// For a ratio >= 1 the whole exponent with 10^exponent <= ratio < 10^(exponent+1), for a
// ratio < 1 the one with 10^(exponent-1) < ratio <= 10^exponent. A logarithm rounded to
// double cannot tell the double nearest 0.1 (just above 0.1, exponent 0) from 0.1 itself, so
// near a power of ten the decimal expansion of the ratio decides.
int CPlotView::TruncatedLog10(double ratio)
{
    // Nothing to decide for a ratio that is not a finite positive number: labels then get
    // the default digits. Text such a value formats to has no exponent to read.
    if (!(ratio > 0.0) || !std::isfinite(ratio))
        return 0;
    const double estimate = std::log10(ratio);
    // Away from a power of ten the rounded logarithm cannot be off by enough to matter.
    if (std::fabs(estimate - std::nearbyint(estimate)) > 1e-9)
        return static_cast<int>(estimate);

    // Every double has an exact decimal expansion of at most 767 significant digits; with
    // that many the scientific form is exact and its exponent is floor(log10(ratio)).
    char text[1100];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, ratio, std::chars_format::scientific, 780);
    if (result.ec != std::errc())
        return static_cast<int>(estimate);
    // The exponent is read only within the text written, its sign being "+" or "-".
    const char* exponent = std::find(text, result.ptr, 'e');
    if (exponent != result.ptr)
        ++exponent;
    if (exponent != result.ptr && *exponent == '+')
        ++exponent;
    int floorLog = 0;
    if (std::from_chars(exponent, result.ptr, floorLog).ec != std::errc())
        return static_cast<int>(estimate);
    // No power of ten below 1 is a double, so a ratio below 1 truncates to the power above it.
    return ratio >= 1.0 ? floorLog : floorLog + 1;
}

void CPlotView::FindDataRange(const float* values, int count, float* min, float* max)
{
    // Without an x array the point index is the x value.
    if (!values) {
        *min = 0.0f;
        *max = count > 0 ? static_cast<float>(count - 1) : 1.0f;
        return;
    }
    // Values that are not finite (an overflowing number in the file, the log of zero) are
    // left out, so the ranges stay finite; with no finite value at all the axis gets 0 to 1.
    int i = 0;
    while (i < count && !IsFinite(values[i]))
        ++i;
    if (i == count || count <= 0) {
        *min = 0.0f;
        *max = 1.0f;
        return;
    }
    // Four running extremes side by side, so that no compare waits for the one before; a
    // value that is not finite stands in as the first finite one, which changes nothing.
    const float first = values[i];
    float lows[4] = {first, first, first, first};
    float highs[4] = {first, first, first, first};
#if defined(__SSE2__)
    {
        // minps and maxps are exactly `value < low ? value : low` and its mirror, lane by lane.
        const __m128 firsts = _mm_set1_ps(first);
        const __m128i exponent = _mm_set1_epi32(0x7f800000);
        __m128 low4 = firsts;
        __m128 high4 = firsts;
        for (++i; i + 4 <= count; i += 4) {
            const __m128 raw = _mm_loadu_ps(values + i);
            // Not finite: all exponent bits set (infinities and NaNs).
            const __m128i bits = _mm_and_si128(_mm_castps_si128(raw), exponent);
            const __m128 notFinite = _mm_castsi128_ps(_mm_cmpeq_epi32(bits, exponent));
            const __m128 value =
                _mm_or_ps(_mm_and_ps(notFinite, firsts), _mm_andnot_ps(notFinite, raw));
            low4 = _mm_min_ps(value, low4);
            high4 = _mm_max_ps(value, high4);
        }
        _mm_storeu_ps(lows, low4);
        _mm_storeu_ps(highs, high4);
    }
#else
    for (++i; i + 4 <= count; i += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            const float raw = values[i + lane];
            const float value = IsFinite(raw) ? raw : first;
            lows[lane] = value < lows[lane] ? value : lows[lane];
            highs[lane] = value > highs[lane] ? value : highs[lane];
        }
    }
#endif
    for (; i < count; ++i) {
        const float raw = values[i];
        const float value = IsFinite(raw) ? raw : first;
        lows[0] = value < lows[0] ? value : lows[0];
        highs[0] = value > highs[0] ? value : highs[0];
    }
    float low = lows[0];
    float high = highs[0];
    for (int lane = 1; lane < 4; ++lane) {
        low = lows[lane] < low ? lows[lane] : low;
        high = highs[lane] > high ? highs[lane] : high;
    }
    // Any extreme but zero has one spelling. A zero extreme is the first zero of the data, of
    // whichever sign, as one running compare from the start keeps it.
    if (low == 0.0f || high == 0.0f) {
        const float* zero = std::find(values, values + count, 0.0f);
        if (low == 0.0f)
            low = *zero;
        if (high == 0.0f)
            high = *zero;
    }
    *min = low;
    *max = high;
}

float CPlotView::AdvanceFirstTick()
{
    const float advanced = static_cast<float>(static_cast<double>(m_firstTick) + m_tickStep);
    // The tick members are ours, but public: whatever else wrote them, the result stays
    // finite, ticked as the zero-width range at zero would be.
    if (!(m_tickStep >= 0.0f) || !IsFinite(m_tickStep) || !IsFinite(advanced)) {
        return ComputeTicks(-kZeroWidthAtZero, kZeroWidthAtZero);
    }
    m_firstTick = advanced;
    // Repeated both-zero calls would walk the first tick past the last one.
    if (m_lastTick < m_firstTick || !IsFinite(m_lastTick))
        m_lastTick = m_firstTick;
    return m_firstTick;
}

float CPlotView::ComputeTicks(float low, float high)
{
    // Two zeros: the one equal pair that the callers hand over on purpose.
    if (low == 0.0f && high == 0.0f)
        return AdvanceFirstTick();
    UsableEnds(low, high);

    const double range = static_cast<double>(high) - low;
    // roundedRange, the range rounded to float, counts the decade units and divides the
    // smaller magnitude; the unrounded range chooses the decade. A range wider than the largest
    // float (-3e38 to 3e38) overflows as a float; the unrounded range stands in then.
    const float rangeAsFloat = static_cast<float>(range);
    const double roundedRange = IsFinite(rangeAsFloat) ? static_cast<double>(rangeAsFloat) : range;

    // The decade that puts 6 to 60 units of it into the range: one decade unit is
    // 1 / decadeScale, so the range times decadeScale counts the units.
    const double decadeExponent = std::ceil(std::log10(6.0 / range));
    const double decadeScale = std::pow(10.0, decadeExponent);
    const double unitCount = std::ceil(roundedRange * decadeScale);
    const double multiplier = StepMultiplier(unitCount);

    double step = multiplier / decadeScale;
    float floatStep = static_cast<float>(step);
    // A step below the normal floats (ranges a few denormals wide) is made an exact float and
    // used as such in both roles; at least the smallest denormal, so it never vanishes.
    if (floatStep < std::numeric_limits<float>::min()) {
        floatStep = std::max(floatStep, std::numeric_limits<float>::denorm_min());
        step = floatStep;
    }
    m_tickStep = floatStep;
    // The first tick divides by the double step and multiplies by floatStep; the last tick
    // takes floatStep for both.
    const double firstCount = std::floor(low / step);
    const double lastCount = std::ceil(high / static_cast<double>(floatStep));
    m_firstTick =
        CoverEnd(TickMultiple(firstCount, 1.0, floatStep), low, firstCount, -1.0, floatStep);
    m_lastTick =
        CoverEnd(TickMultiple(lastCount, -1.0, floatStep), high, lastCount, 1.0, floatStep);
    if (m_firstTick > m_lastTick)
        std::swap(m_firstTick, m_lastTick);

    // Digits from the smaller magnitude of the two ends, against roundedRange.
    const double smallerMagnitude = std::min(std::fabs(low), std::fabs(high));
    m_labelDigits =
        smallerMagnitude == 0.0 ? 3 : TruncatedLog10(smallerMagnitude / roundedRange) + 3;
    return m_firstTick;
}

void CPlotView::SetAxisRanges(float xLow, float xHigh, float yLow, float yHigh)
{
    SnapToZero(xLow, xHigh);
    SnapToZero(yLow, yHigh);
    // 1970 is no origin of a time axis: Include Origin takes in the zero of y alone there.
    const bool timeX = m_xTime && !m_logX;
    if (m_includeOrigin) {
        if (!timeX)
            IncludeOrigin(xLow, xHigh, ZeroX());
        IncludeOrigin(yLow, yHigh, ZeroY());
    }
    if (xLow == xHigh)
        WidenEqualEnds(xLow, xHigh);
    if (yLow == yHigh)
        WidenEqualEnds(yLow, yHigh);

    ComputeTicks(xLow, xHigh);
    m_xMin = m_firstTick;
    m_xMax = m_lastTick;
    // A time axis ticks on the calendar, whose boundaries no number step meets: its ends are
    // the data's or the typed ones as they are.
    if (timeX && xLow < xHigh) {
        m_xMin = xLow;
        m_xMax = xHigh;
    }
    ComputeTicks(yLow, yHigh);
    m_yMin = m_firstTick;
    m_yMax = m_lastTick;

    KeepScaleFinite(m_xMin, m_xMax, m_width);
    KeepScaleFinite(m_yMin, m_yMax, m_height);
    m_xScale = static_cast<float>(m_width / (static_cast<double>(m_xMax) - m_xMin));
    m_yScale = static_cast<float>(-m_height / (static_cast<double>(m_yMax) - m_yMin));
    UpdateData(FALSE);
}
