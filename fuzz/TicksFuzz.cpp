// Fuzz target for the tick computation and the tick labels: ComputeTicks, SetAxisRanges and
// FormatTickLabel on any floats (NaN, infinities, denormals, huge, reversed and equal ends),
// any plot-area size and any digit count.
//
// Checked on every input, as properties rather than as today's numbers:
// - ComputeTicks leaves a finite, positive step, finite ticks with first <= last, returns the
//   first tick, and gives a digit count that a label can use;
// - the tick loop of the axis drawing ends after a plot's worth of ticks;
// - SetAxisRanges leaves both ranges finite and in order and both scales finite;
// - a label's mantissa is a plain decimal number, its exponent a multiple of 3 no lower than
//   -45 (the smallest denormal's), and mantissa x 10^exponent is the value to within half a
//   unit of the last digit shown (plus the float scaling's own small error).
// - the calendar's ticks of any view lie on it, rise, carry a label and are no more than a plot
//   has; any text read as a time is a finite one, and a time's text at a microsecond reads
//   back to it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "plot/PlotView.h"
#include "plot/TickLabelFormat.h"
#include "plot/TimeAxis.h"

namespace {

// A plot's axis has 6 to 13 steps and an end or two rounded outward; far more means the loop
// is walking a range it should not.
constexpr int kPlotWorthOfTicks = 64;
// ComputeTicks' digit counts come from the ratio of two floats: within about +-90.
constexpr int kDigitBound = 100;
constexpr int kLowestLabelExponent = -45;
// 0000-01-01 and 10000-01-01 in seconds since 1970.
constexpr double kYearZero = -62167219200.0;
constexpr double kYearTenThousand = 253402300800.0;

[[noreturn]] void Fail(const char* what, double a, double b)
{
    std::fprintf(stderr, "%s (%.9g, %.9g)\n", what, a, b);
    std::abort();
}

// Any float, the special ones often: the provider's own floats rarely hit them.
float AnyFloat(FuzzedDataProvider& in)
{
    static const float kSpecial[] = {
        0.0f,  -0.0f,         1.0f,           -1.0f,           INFINITY, -INFINITY,
        NAN,   3.4028235e38f, -3.4028235e38f, 1.17549435e-38f, 1.4e-45f, -1.4e-45f,
        1e-6f, 1000.0f,       1001.0f,        0.15f,           0.75f,    100.0f,
    };
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    if (kind < 64)
        return kSpecial[kind % (sizeof kSpecial / sizeof kSpecial[0])];
    const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (kind < 128)
        return value;
    // A value near a special one: the same magnitude give or take a few ulps.
    const float near = kSpecial[bits % (sizeof kSpecial / sizeof kSpecial[0])];
    float moved = near;
    for (unsigned k = 0; k < (kind & 7u); ++k)
        moved = std::nextafter(moved, kind & 8u ? INFINITY : -INFINITY);
    return moved;
}

// `stepBefore` is the step the call found: the both-zero pair keeps it, and before any other
// call that is the view's initial 0.
void CheckTicks(const CPlotView& view, float first, float low, float high, float stepBefore)
{
    const bool keepsUnsetStep = low == 0.0f && high == 0.0f && stepBefore == 0.0f;
    if (!std::isfinite(view.m_tickStep) || !(view.m_tickStep > 0.0f || keepsUnsetStep))
        Fail("step not finite and positive", low, high);
    if (!std::isfinite(view.m_firstTick) || !std::isfinite(view.m_lastTick))
        Fail("tick not finite", low, high);
    if (!(view.m_firstTick <= view.m_lastTick))
        Fail("first tick above last tick", low, high);
    if (std::memcmp(&first, &view.m_firstTick, sizeof first) != 0)
        Fail("result is not the first tick", low, high);
    if (view.m_labelDigits < -kDigitBound || view.m_labelDigits > kDigitBound)
        Fail("digit count out of bounds", low, high);
}

void CheckRanges(const CPlotView& view)
{
    const float values[] = {view.m_xMin, view.m_xMax,   view.m_yMin,
                            view.m_yMax, view.m_xScale, view.m_yScale};
    for (float v : values) {
        if (!std::isfinite(v))
            Fail("range or scale not finite", view.m_xMin, view.m_xMax);
    }
    if (!(view.m_xMin < view.m_xMax))
        Fail("x range not in order", view.m_xMin, view.m_xMax);
    if (!(view.m_yMin < view.m_yMax))
        Fail("y range not in order", view.m_yMin, view.m_yMax);
}

// The value a label shows, and half a unit of its last digit.
bool ReadLabel(const TickLabelText& label, long double& shown, long double& halfUnit)
{
    const std::string& m = label.mantissa;
    if (m.empty() || m.find_first_not_of("-.0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    shown = std::strtold(m.c_str(), &end);
    if (end != m.c_str() + m.size())
        return false;
    const std::size_t point = m.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(m.size() - point - 1);
    shown *= std::pow(10.0L, label.exponent);
    halfUnit = 0.5L * std::pow(10.0L, label.exponent - decimals);
    return true;
}

void CheckLabel(float value, int digits)
{
    const TickLabelText label = FormatTickLabel(value, digits);
    if (!std::isfinite(value))
        return;  // written as inf or nan; what matters is that it came back
    // Every float gets its true exponent, down to the smallest denormal's, 10^-45.
    if (label.exponent % 3 != 0 || label.exponent < kLowestLabelExponent)
        Fail("label exponent", value, label.exponent);
    long double shown = 0;
    long double halfUnit = 0;
    if (!ReadLabel(label, shown, halfUnit)) {
        std::fprintf(stderr, "mantissa \"%s\"\n", label.mantissa.c_str());
        Fail("label is not a plain number", value, digits);
    }
    // Each scaling by the float 0.001 is off by about 5e-8 of the value; 13 of them at most.
    const long double scalingError = std::fabs(static_cast<long double>(value)) * 1e-6L;
    if (std::fabs(shown - value) > halfUnit * (1 + 1e-9L) + scalingError) {
        std::fprintf(stderr, "mantissa \"%s\" exponent %d\n", label.mantissa.c_str(),
                     label.exponent);
        Fail("label shows another value", value, digits);
    }
}

// Seconds since 1970, often near the calendar's edges and a day's: any double otherwise.
double AnyTime(FuzzedDataProvider& in)
{
    static const double kSpecial[] = {
        0.0,
        -1.0,
        86400.0,
        951782400.0 /* 2000-02-29 */,
        -2208988800.0 /* 1900 */,
        1e17,
        -1e17,
        1e17 + 1e3,
        253402300799.0 /* 9999-12-31 23:59:59 */,
        NAN,
        INFINITY,
        1e-6,
        0.5,
    };
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    if (kind < 96)
        return kSpecial[kind % (sizeof kSpecial / sizeof kSpecial[0])] +
               in.ConsumeFloatingPointInRange(-1e6, 1e6) * (kind & 1);
    return in.ConsumeFloatingPoint<double>();
}

// The calendar's ticks of any view: on the view, in order, labelled, and no more than a plot
// has; never a hang, whatever the ends and the width.
void CheckTimeTicks(double low, double high, int width)
{
    const TimeTicks ticks = ComputeTimeTicks(low, high, width);
    if (ticks.ticks.size() > static_cast<std::size_t>(kPlotWorthOfTicks))
        Fail("more time ticks than a plot has", low, high);
    for (std::size_t i = 0; i < ticks.ticks.size(); ++i) {
        const TimeTick& tick = ticks.ticks[i];
        if (!(tick.seconds >= low && tick.seconds <= high))
            Fail("time tick off the view", tick.seconds, low);
        if (i > 0 && !(tick.seconds > ticks.ticks[i - 1].seconds))
            Fail("time ticks not rising", tick.seconds, ticks.ticks[i - 1].seconds);
        if (tick.label.empty())
            Fail("time tick without a label", tick.seconds, low);
    }
}

// Any text read as a time, and a time's text read back: what TimeText writes at a microsecond
// reads back to the same microsecond.
void CheckTimeText(const std::string& text, double seconds)
{
    double read = 0.0;
    if (TimeFromText(text, read) && !std::isfinite(read))
        Fail("a time text read as no finite time", read, 0);
    // Years 0000 to 9999, which ISO writes without a sign.
    if (!(seconds >= kYearZero && seconds < kYearTenThousand))
        return;
    const std::string written = TimeText(seconds, 1e-6);
    double back = 0.0;
    const double slack = 1e-6 + 4 * std::fabs(seconds) * std::numeric_limits<double>::epsilon();
    if (!TimeFromText(written, back) || std::fabs(back - seconds) > slack)
        Fail("a time's text does not read back", seconds, back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    static CPlotView view(0, nullptr);
    // The both-zero case reads what the previous call left, so each input starts afresh.
    view.m_tickStep = 0.0f;
    view.m_firstTick = 0.0f;
    view.m_lastTick = 0.0f;
    view.m_labelDigits = 3;

    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const float low = AnyFloat(in);
            const float high = AnyFloat(in);
            const float stepBefore = view.m_tickStep;
            const float first = view.ComputeTicks(low, high);
            CheckTicks(view, first, low, high, stepBefore);
            float t = first;
            for (int k = 0; k < 3; ++k, t = CPlotView::NextTick(t, view.m_tickStep))
                CheckLabel(t, view.m_labelDigits);
            break;
        }
        case 3: {
            // Ranges as the drag zoom leaves them, which reach ComputeTicks only through the
            // tick drawing.
            view.m_height = in.ConsumeIntegralInRange(-200, 5000);
            view.m_xMin = AnyFloat(in);
            view.m_xMax = AnyFloat(in);
            view.m_yMin = AnyFloat(in);
            view.m_yMax = AnyFloat(in);
            const int xTicks = view.DrawTicks(CPlotView::TickAxis::X);
            const int yTicks = view.DrawTicks(CPlotView::TickAxis::Y);
            if (xTicks > kPlotWorthOfTicks || yTicks > kPlotWorthOfTicks)
                Fail("more ticks than a plot has", xTicks, yTicks);
            break;
        }
        case 1: {
            view.m_width = in.ConsumeIntegralInRange(-200, 5000);
            view.m_height = in.ConsumeIntegralInRange(-200, 5000);
            view.m_includeOrigin = in.ConsumeBool();
            const float xLow = AnyFloat(in);
            const float xHigh = AnyFloat(in);
            const float yLow = AnyFloat(in);
            const float yHigh = AnyFloat(in);
            view.SetAxisRanges(xLow, xHigh, yLow, yHigh);
            CheckRanges(view);
            // The axis drawing on these ranges: the view has no window, so nothing is drawn,
            // but the loop runs as on screen.
            const int xTicks = view.DrawTicks(CPlotView::TickAxis::X);
            const int yTicks = view.DrawTicks(CPlotView::TickAxis::Y);
            if (xTicks > kPlotWorthOfTicks || yTicks > kPlotWorthOfTicks)
                Fail("more ticks than a plot has", xTicks, yTicks);
            break;
        }
        case 4:
            CheckTimeTicks(AnyTime(in), AnyTime(in), in.ConsumeIntegralInRange(-10, 20000));
            break;
        case 5:
            CheckTimeText(in.ConsumeRandomLengthString(64), AnyTime(in));
            break;
        default:
            CheckLabel(AnyFloat(in), in.ConsumeIntegralInRange(-kDigitBound, kDigitBound));
            break;
        }
    }
    return 0;
}
