// Data extents, tick steps and axis ranges, bit for bit.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "tests/plot/PlotTestSupport.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kDenorm = std::numeric_limits<float>::denorm_min();

struct TicksRow {
    float low, high;
    float step, first, last;
    int digits;
};

// Ends and ticks are the floats nearest the decimals written; 7.2000003f is the float just
// above 7.2f. The ticks written as nine steps are 9 x 0.1f rounded to float, the float just
// beyond 0.9f.
constexpr float kNineSteps = static_cast<float>(9.0 * 0.1f);
const TicksRow kTicksRows[] = {
    {0.0f, 7.2f, 1.0f, 0.0f, 8.0f, 3},
    {3.0f, 7.2f, 0.4f, 2.8f, 7.2000003f, 3},
    {2.8f, 7.2000003f, 0.5f, 2.5f, 7.5f, 3},
    {-3.2f, 41.5f, 5.0f, -5.0f, 45.0f, 2},
    {-5.0f, 45.0f, 5.0f, -5.0f, 45.0f, 3},  // q is the double nearest 0.1: k = 0
    {1000.0f, 1001.0f, 0.1f, 1000.0f, 1001.0f, 6},
    {-37.0f, 512.0f, 50.0f, -50.0f, 550.0f, 2},
    {0.0f, 60.0f, 10.0f, 0.0f, 60.0f, 3},
    {0.15f, 0.75f, 0.05f, 0.15f, 0.75f, 3},  // Rf rounds up: c = 61
    {-2.0f, -1.0f, 0.1f, -2.0f, -kNineSteps, 3},
    {-0.000001f, 0.000001f, 0.0000002f, -0.000001f, 0.000001f, 3},
    {0.0f, 8.0f, 1.0f, 0.0f, 8.0f, 3},
    {-0.2f, 0.9f, 0.1f, -0.3f, kNineSteps, 3},
    {0.0f, 0.6f, 0.1f, 0.0f, 0.7f, 3},
    {4.995f, 5.005f, 0.001f, 4.9940004f, 5.005f, 5},
    {1.0f, 101.0f, 10.0f, 0.0f, 110.0f, 2},  // q is the double nearest 0.01: k = -1
    // The multiplier's bounds: 14, 24, 34 and 44 decade units start the steps 2, 3, 4 and 5.
    {0.0f, 1.4f, 0.2f, 0.0f, 1.4f, 3},
    {0.0f, 13.0f, 1.0f, 0.0f, 13.0f, 3},
    {0.0f, 14.0f, 2.0f, 0.0f, 14.0f, 3},
    {0.0f, 23.0f, 2.0f, 0.0f, 24.0f, 3},
    {0.0f, 24.0f, 3.0f, 0.0f, 24.0f, 3},
    {0.0f, 33.0f, 3.0f, 0.0f, 33.0f, 3},
    {0.0f, 34.0f, 4.0f, 0.0f, 36.0f, 3},
    {0.0f, 43.0f, 4.0f, 0.0f, 44.0f, 3},
    {0.0f, 44.0f, 5.0f, 0.0f, 45.0f, 3},
    // The multiple rounded to float (16777213) lies above the low end: one step further out.
    {16777212.0f, 16777215.0f, 0.3f, 16777212.0f, 16777215.0f, 9},
    // Rounded up to 53037 likewise, with a step finer than the floats here: the low end itself.
    {53036.9961f, 53037.0078f, 0.001f, 53036.9961f, 53037.0078f, 9},
    // Pairs the rule itself cannot take: reversed ends are ordered, equal ones widened as
    // SetAxisRanges widens them, a NaN end gives 0 to 1, an infinite one the float limit.
    {7.2f, 0.0f, 1.0f, 0.0f, 8.0f, 3},
    {5.0f, 5.0f, 0.001f, 4.9940004f, 5.005f, 5},
    {kNaN, 3.0f, 0.1f, 0.0f, 1.0f, 3},
    {2.0f, kNaN, 0.1f, 0.0f, 1.0f, 3},
    // R overflows as a float; the double R counts, and the ticks beyond the float limit move
    // one step in.
    {-kInf, kInf, 1e38f, static_cast<float>(-3.0 * 1e38f), static_cast<float>(3.0 * 1e38f), 3},
    {-3e38f, 3e38f, 1e38f, static_cast<float>(-3.0 * 1e38f), static_cast<float>(3.0 * 1e38f), 3},
    // A range of a few denormals: the step is the smallest one.
    {0.0f, 3 * kDenorm, kDenorm, 0.0f, 3 * kDenorm, 3},
};

TEST(ComputeTicksTest, ExamplesAndEdgePairs)
{
    for (const TicksRow& row : kTicksRows) {
        SCOPED_TRACE(::testing::Message() << "ComputeTicks(" << row.low << ", " << row.high << ")");
        CountingPlotView view;
        const float first = view.ComputeTicks(row.low, row.high);
        EXPECT_EQ(view.m_tickStep, row.step);
        EXPECT_EQ(view.m_firstTick, row.first);
        EXPECT_EQ(view.m_lastTick, row.last);
        EXPECT_EQ(view.m_labelDigits, row.digits);
        EXPECT_EQ(first, view.m_firstTick);
    }
}

TEST(ComputeTicksTest, BothZeroAdvancesTheFirstTickByThePreviousStep)
{
    CountingPlotView view;
    view.m_tickStep = 0.5f;
    view.m_firstTick = 2.0f;
    view.m_lastTick = 8.0f;
    view.m_labelDigits = 4;
    EXPECT_EQ(view.ComputeTicks(0.0f, 0.0f), 2.5f);
    EXPECT_EQ(view.m_firstTick, 2.5f);
    EXPECT_EQ(view.m_tickStep, 0.5f);
    EXPECT_EQ(view.m_lastTick, 8.0f);
    EXPECT_EQ(view.m_labelDigits, 4);
}

TEST(ComputeTicksTest, BothZeroNeverLeavesTheFirstTickAboveTheLastOrNotFinite)
{
    CountingPlotView fresh;
    EXPECT_EQ(fresh.ComputeTicks(0.0f, -0.0f), 0.0f);
    EXPECT_EQ(fresh.m_firstTick, 0.0f);
    EXPECT_EQ(fresh.m_lastTick, 0.0f);

    CountingPlotView walked;
    walked.ComputeTicks(0.0f, 1.0f);  // step 0.1, ticks 0 to 1
    for (int i = 0; i < 20; ++i)
        walked.ComputeTicks(0.0f, 0.0f);
    EXPECT_LE(walked.m_firstTick, walked.m_lastTick);

    // Tick members written by someone else: the zero-width range at zero is ticked instead.
    const float garbageSteps[] = {kNaN, kInf, -1.0f};
    for (float step : garbageSteps) {
        SCOPED_TRACE(step);
        CountingPlotView view;
        view.m_tickStep = step;
        view.m_firstTick = kMax;
        EXPECT_EQ(view.ComputeTicks(0.0f, 0.0f), -0.000001f);
        EXPECT_EQ(view.m_tickStep, 0.0000002f);
        EXPECT_EQ(view.m_lastTick, 0.000001f);
    }
}

// Any pair at all, from raw bit patterns (NaNs, infinities, denormals, huge values) to equal
// and reversed ends: the tick members stay usable and the tick loops end.
TEST(ComputeTicksTest, EveryPairLeavesAFinitePositiveStepAndOrderedTicks)
{
    std::mt19937 random(20240611);
    const float specials[] = {0.0f,   -0.0f,  1.0f,  -1.0f,       kDenorm, -kDenorm,
                              1e-40f, kMax,   -kMax, kInf,        -kInf,   kNaN,
                              3e38f,  -3e38f, 1e7f,  16777216.0f, 1e-30f};
    auto pick = [&]() -> float {
        switch (random() % 4) {
        case 0:
            return specials[random() % std::size(specials)];
        case 1:
            return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        case 2:
            return std::uniform_real_distribution<float>(-1e4f, 1e4f)(random);
        default:
            return std::ldexp(1.0f, static_cast<int>(random() % 280) - 150);
        }
    };
    for (int i = 0; i < 20000; ++i) {
        float low = pick();
        float high = random() % 8 == 0 ? low : pick();
        if (random() % 8 == 0)
            high = std::nextafter(low, kInf);
        SCOPED_TRACE(::testing::Message() << "pair " << low << ", " << high);
        CountingPlotView view;
        view.ComputeTicks(low, high);
        if (!(low == 0.0f && high == 0.0f)) {
            ASSERT_TRUE(std::isfinite(view.m_tickStep));
            ASSERT_GT(view.m_tickStep, 0.0f);
        }
        ASSERT_TRUE(std::isfinite(view.m_firstTick));
        ASSERT_TRUE(std::isfinite(view.m_lastTick));
        ASSERT_LE(view.m_firstTick, view.m_lastTick);

        if (i % 16 == 0) {
            view.m_xMin = view.m_yMin = low;
            view.m_xMax = view.m_yMax = high;
            view.m_xScale = pick();
            view.m_yScale = pick();
            EXPECT_LE(view.DrawTicks(CPlotView::TickAxis::X), kMaxTicks);
            EXPECT_LE(view.DrawTicks(CPlotView::TickAxis::Y), kMaxTicks);
        }
        if (i % 4 == 0) {
            view.m_width = 627;
            view.m_height = 384;
            view.SetAxisRanges(low, high, high, low);
            ASSERT_TRUE(std::isfinite(view.m_xMin) && std::isfinite(view.m_xMax));
            ASSERT_TRUE(std::isfinite(view.m_yMin) && std::isfinite(view.m_yMax));
            ASSERT_LT(view.m_xMin, view.m_xMax);
            ASSERT_LT(view.m_yMin, view.m_yMax);
            ASSERT_TRUE(std::isfinite(view.m_xScale) && view.m_xScale > 0.0f);
            ASSERT_TRUE(std::isfinite(view.m_yScale) && view.m_yScale < 0.0f);
        }
    }
}

// The full view must show every point: over narrow ranges of every decade and both signs the
// ticks enclose the ends, and after SetAxisRanges the ends map inside the frame.
TEST(ComputeTicksTest, TicksEncloseTheEndsOfNarrowRanges)
{
    std::mt19937 random(8);
    for (int i = 0; i < 40000; ++i) {
        const double decade = std::pow(10.0, static_cast<int>(random() % 11) - 3);
        const double magnitude = decade * std::uniform_real_distribution<double>(1.0, 10.0)(random);
        const float low = static_cast<float>(random() % 2 ? magnitude : -magnitude);
        const double logShare = std::uniform_real_distribution<double>(-7.0, -2.0)(random);
        const double width = std::fabs(low) * std::pow(10.0, logShare);
        const float high = std::max(static_cast<float>(low + width), std::nextafter(low, kInf));
        SCOPED_TRACE(::testing::Message()
                     << std::setprecision(9) << "range " << low << ", " << high);
        CountingPlotView view;
        view.ComputeTicks(low, high);
        ASSERT_TRUE(std::isfinite(view.m_tickStep) && view.m_tickStep > 0.0f);
        ASSERT_LE(view.m_firstTick, low);
        ASSERT_GE(view.m_lastTick, high);

        if (i % 8 == 0) {
            view.m_width = kPlotWidth;
            view.m_height = kPlotHeight;
            view.SetAxisRanges(low, high, low, high);
            // Against the frame as drawn: a scale rounded up puts the far edges a pixel out.
            ASSERT_GE(view.DataToPixelX(low), view.m_left);
            ASSERT_LE(view.DataToPixelX(high), view.DataToPixelX(view.m_xMax));
            ASSERT_LE(view.DataToPixelY(low), view.m_top + view.m_height);
            ASSERT_GE(view.DataToPixelY(high), view.DataToPixelY(view.m_yMax));
        }
    }
}

// The digit decision reads an exponent from the text of q; a q that formats without one must
// not be read past.
TEST(ComputeTicksTest, TruncatedLog10OfAnyDouble)
{
    constexpr double kDoubleInf = std::numeric_limits<double>::infinity();
    const struct {
        double q;
        int k;
    } rows[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {kDoubleInf, 0},
        {-kDoubleInf, 0},
        {0.0, 0},
        {-5.0, 0},
        {0.1, 0},  // the double nearest 0.1 lies above it
        {0.01, -1},
        {1000.0, 3},
        {std::nextafter(1000.0, 0.0), 2},
        {std::numeric_limits<double>::max(), 308},
        {std::numeric_limits<double>::denorm_min(), -323},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.q);
        EXPECT_EQ(CPlotView::TruncatedLog10(row.q), row.k);
    }
}

struct RangesRow {
    const char* what;
    float xLow, xHigh, yLow, yHigh;
    int includeOrigin;
    float xMin, xMax, yMin, yMax;
};

const RangesRow kRangesRows[] = {
    {"0.3 snaps to 0", 0.3f, 7.2f, -3.2f, 41.5f, 0, 0.0f, 8.0f, -5.0f, 45.0f},
    {"3 does not snap", 3.0f, 7.2f, -3.2f, 41.5f, 0, 2.8f, 7.2000003f, -5.0f, 45.0f},
    {"one point", 5.0f, 5.0f, 0.0f, 0.0f, 0, 4.9940004f, 5.005f, -9.99999997e-7f, 9.99999997e-7f},
    {"all four zero", 0.0f, 0.0f, 0.0f, 0.0f, 0, -9.99999997e-7f, 9.99999997e-7f, -9.99999997e-7f,
     9.99999997e-7f},
    {"far from zero", 1000.0f, 1001.0f, -2.0f, -1.0f, 0, 1000.0f, 1001.0f, -2.0f, -kNineSteps},
    {"far from zero, origin", 1000.0f, 1001.0f, -2.0f, -1.0f, 1, 0.0f, 1100.0f, -2.0f, 0.0f},
    {"snap needs a strict inequality", 3.0f, 23.0f, 0.0f, 1.0f, 0, 2.0f, 24.0f, 0.0f, 1.0f},
    {"2.9 snaps", 2.9f, 23.0f, 0.0f, 1.0f, 0, 0.0f, 24.0f, 0.0f, 1.0f},
    {"high end snaps", -23.0f, -2.9f, 0.0f, 1.0f, 0, -24.0f, 0.0f, 0.0f, 1.0f},
    {"origin below zero", 0.0f, 1.0f, -5.0f, -2.0f, 1, 0.0f, 1.0f, -5.0f, 0.0f},
    {"origin across zero", 0.0f, 1.0f, -3.2f, 41.5f, 1, 0.0f, 1.0f, -5.0f, 45.0f},
    {"typed reversed", 7.2f, 0.0f, 41.5f, -3.2f, 0, 0.0f, 8.0f, -5.0f, 45.0f},
};

TEST(SetAxisRangesTest, SnapsWidensRoundsAndScales)
{
    for (const RangesRow& row : kRangesRows) {
        SCOPED_TRACE(row.what);
        CountingPlotView view;
        view.m_width = 500;
        view.m_height = 300;
        view.m_includeOrigin = row.includeOrigin;
        view.SetAxisRanges(row.xLow, row.xHigh, row.yLow, row.yHigh);
        EXPECT_EQ(view.m_xMin, row.xMin);
        EXPECT_EQ(view.m_xMax, row.xMax);
        EXPECT_EQ(view.m_yMin, row.yMin);
        EXPECT_EQ(view.m_yMax, row.yMax);
        const double xWidth = static_cast<double>(row.xMax) - row.xMin;
        const double yHeight = static_cast<double>(row.yMax) - row.yMin;
        EXPECT_EQ(view.m_xScale, static_cast<float>(500.0 / xWidth));
        EXPECT_EQ(view.m_yScale, static_cast<float>(-300.0 / yHeight));
        EXPECT_EQ(view.m_exchanges, 1);  // the boxes show the new ranges
    }
}

TEST(SetAxisRangesTest, LeavesTheYAxisTicksAndExactScales)
{
    CountingPlotView view;
    view.m_width = 500;
    view.m_height = 300;
    view.SetAxisRanges(0.3f, 7.2f, -3.2f, 41.5f);
    EXPECT_EQ(view.m_xScale, 62.5f);
    EXPECT_EQ(view.m_yScale, -6.0f);
    EXPECT_EQ(view.m_tickStep, 5.0f);
    EXPECT_EQ(view.m_firstTick, -5.0f);
    EXPECT_EQ(view.m_lastTick, 45.0f);
    EXPECT_EQ(view.m_labelDigits, 2);

    view.SetAxisRanges(5.0f, 5.0f, 0.0f, 0.0f);
    EXPECT_EQ(view.m_tickStep, 0.0000002f);
    view.m_includeOrigin = 1;
    view.SetAxisRanges(1000.0f, 1001.0f, -2.0f, -1.0f);
    EXPECT_EQ(view.m_tickStep, 0.2f);
}

struct ExtentRow {
    const char* what;
    std::vector<float> values;
    bool nullArray;
    int count;
    float min, max;
};

TEST(FindDataRangeTest, ExtentOfTheFiniteValues)
{
    const ExtentRow rows[] = {
        {"one point", {5.0f}, false, 1, 5.0f, 5.0f},
        {"several", {3.0f, -1.0f, 7.0f, 7.0f, -1.0f}, false, 5, -1.0f, 7.0f},
        {"only the first count values", {1.0f, 2.0f, 99.0f}, false, 2, 1.0f, 2.0f},
        {"index as x", {}, true, 10, 0.0f, 9.0f},
        {"no points, index as x", {}, true, 0, 0.0f, 1.0f},
        {"no points", {42.0f}, false, 0, 0.0f, 1.0f},
        {"non-finite left out", {kInf, 2.0f, kNaN, -kInf, -3.0f}, false, 5, -3.0f, 2.0f},
        {"no finite value", {kInf, kNaN, -kInf}, false, 3, 0.0f, 1.0f},
    };
    for (const ExtentRow& row : rows) {
        SCOPED_TRACE(row.what);
        CountingPlotView view;
        float min = -99.0f;
        float max = -99.0f;
        view.FindDataRange(row.nullArray ? nullptr : row.values.data(), row.count, &min, &max);
        EXPECT_EQ(min, row.min);
        EXPECT_EQ(max, row.max);
    }
}

// The extremes bit for bit as one running compare from the start gives them, whatever the
// order: zeros of both signs (the first one found wins), infinities and NaNs among the data,
// and counts that are no multiple of the four lanes.
TEST(FindDataRangeTest, ExtremesAreThoseOfOneRunningCompare)
{
    const auto running = [](const std::vector<float>& values, float& low, float& high) {
        std::size_t i = 0;
        while (i < values.size() && !std::isfinite(values[i]))
            ++i;
        if (i == values.size()) {
            low = 0.0f;
            high = 1.0f;
            return;
        }
        low = high = values[i];
        for (++i; i < values.size(); ++i) {
            if (!std::isfinite(values[i]))
                continue;
            if (values[i] < low)
                low = values[i];
            if (values[i] > high)
                high = values[i];
        }
    };
    const float pool[] = {0.0f,  -0.0f, 0.0f,    -0.0f, 1.5f,  -2.25f, 3.0f,
                          -3.0f, 1e30f, -1e-30f, kInf,  -kInf, kNaN};
    std::mt19937 random(1222);
    for (int run = 0; run < 20000; ++run) {
        std::vector<float> values(random() % 13 + 1);
        // Mostly zeros and one sign, so that zero is often an extreme.
        const int spread = static_cast<int>(random() % 3) * 4 + 4;
        for (float& value : values)
            value = pool[random() % static_cast<unsigned>(std::min(spread, 13))];
        float expectedLow = 0.0f;
        float expectedHigh = 0.0f;
        running(values, expectedLow, expectedHigh);
        CountingPlotView view;
        float low = -99.0f;
        float high = -99.0f;
        view.FindDataRange(values.data(), static_cast<int>(values.size()), &low, &high);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(low), std::bit_cast<std::uint32_t>(expectedLow))
            << "run " << run;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(high), std::bit_cast<std::uint32_t>(expectedHigh))
            << "run " << run;
    }
}

}  // namespace
