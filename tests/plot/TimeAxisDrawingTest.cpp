// A time x axis in whole pictures: calendar labels inside the picture and apart at any size and
// span, the context written once where the offset would stand (and the offset not), numbers
// again where there is no calendar to tick, and the grid at the labelled calendar ticks.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plot/LabelLayout.h"
#include "plot/TimeAxis.h"
#include "tests/plot/LabelPlacementSupport.h"

namespace {

const double kFeb1 = static_cast<double>(DaysFromCivil(2003, 2, 1)) * 86400.0;
constexpr double kDay = 86400.0;
constexpr double kYear = 365.2425 * kDay;

class TimeAxisDrawingTest : public LabelPlacementTest {
protected:
    // The axes of data from `low` to `high` seconds, drawn as the window draws times: through
    // the offset their floats need.
    std::vector<DrawnLabel> PaintTimes(double low, double high, bool utc = false)
    {
        const double values[] = {low, high};
        m_view.m_xOffset = FindAxisOffset(values, 2);
        m_view.m_xTime = true;
        m_view.m_xTimeUtc = utc;
        return PaintAxes(m_view.m_xOffset.ToView(low), m_view.m_xOffset.ToView(high), 0.0f, 1.0f);
    }

    // The labels the frame's calendar ticks carry, after a pass.
    std::vector<std::string> CalendarLabels() const
    {
        std::vector<std::string> labels;
        if (const auto ticks = XTimeTicks(m_view))
            for (const TimeTick& tick : ticks->ticks)
                labels.push_back(tick.label);
        return labels;
    }

    static bool Has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(TimeAxisDrawingTest, LabelsAreCalendarTicksAndTheContextStandsForTheOffset)
{
    struct Row {
        const char* what;
        int cx, cy;
        double low, high;
        bool utc;
        const char* context;  // the one label above the plot; nullptr: none, "x ...": numbers
        int minXLabels;
        int logX = 0;
    };
    const Row rows[] = {
        {"an afternoon", 722, 484, kFeb1 + 12 * 3600, kFeb1 + 18 * 3600, true, "2003-02-01 UTC", 3},
        {"seconds", 722, 484, kFeb1 + 45005, kFeb1 + 45065, false, "2003-02-01", 3},
        {"milliseconds", 722, 484, kFeb1 + 45005.25, kFeb1 + 45005.26, false, "2003-02-01 12:30",
         3},
        {"days over a leap day", 722, 484, kFeb1 + 393 * kDay, kFeb1 + 403 * kDay, false, "2004",
         3},
        {"months", 722, 484, kFeb1, kFeb1 + 300 * kDay, true, "2003 UTC", 3},
        {"centuries", 722, 484, -40 * kYear, 460 * kYear, false, nullptr, 3},
        {"an afternoon, smallest", 200, 150, kFeb1 + 12 * 3600, kFeb1 + 18 * 3600, true,
         "2003-02-01 UTC", 1},
        {"milliseconds, smallest", 200, 150, kFeb1 + 45005.25, kFeb1 + 45005.26, true,
         "2003-02-01 12:30 UTC", 1},
        {"months, maximised", 1920, 1040, kFeb1, kFeb1 + 300 * kDay, false, "2003", 4},
        {"seconds, very wide", 4000, 300, kFeb1 + 45005, kFeb1 + 45065, false, "2003-02-01", 4},
        // Where the calendar has nothing to tick, the axis states numbers and their base.
        {"beyond the calendar", 722, 484, 1.5e17, 1.5e17 + 1e12, true, "x ", 3},
        {"a log axis", 722, 484, kFeb1, kFeb1 + 100, true, "x ", 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Resize(row.cx, row.cy);
        m_view.m_logX = row.logX;
        const std::vector<DrawnLabel> labels = PaintTimes(row.low, row.high, row.utc);
        ExpectClearAndInside(labels);
        const bool numbers = row.context && std::string(row.context) == "x ";
        EXPECT_EQ(XTimeTicks(m_view).has_value(), !numbers);
        const std::vector<std::string> calendar = CalendarLabels();
        int below = 0;
        std::vector<std::string> above;
        for (const DrawnLabel& label : labels) {
            if (label.below) {
                ++below;
                EXPECT_TRUE(numbers || Has(calendar, label.text)) << "\"" << label.text << "\"";
            } else if (label.ink[0].bottom <= m_view.m_top) {
                above.push_back(label.text);
            }
        }
        EXPECT_GE(below, row.minXLabels);
        if (numbers) {
            ASSERT_EQ(above.size(), 1u);
            EXPECT_EQ(above[0].rfind("x ", 0), 0u) << above[0];
            continue;
        }
        // The context alone, no "x +1.04 x10^9".
        const std::vector<std::string> expected =
            row.context ? std::vector<std::string>{row.context} : std::vector<std::string>{};
        EXPECT_EQ(above, expected);
    }
}

// Spans from a millisecond to centuries, anywhere from the Middle Ages to the far future, on
// windows from the smallest to very wide ones.
TEST_F(TimeAxisDrawingTest, AnySpanOnAnyWindowKeepsItsLabelsInsideAndApart)
{
    std::mt19937 random(20030201);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (int i = 0; i < 150; ++i) {
        const int cx = i % 25 == 0 ? 4000 : 200 + static_cast<int>(random() % 1801);
        const int cy = 150 + static_cast<int>(random() % 900);
        const double span = std::pow(10.0, uniform(-3.0, std::log10(500 * kYear)));
        const double low = uniform(-30 * kYear, 700 * kYear);
        SCOPED_TRACE(::testing::Message() << cx << " x " << cy << ", from " << TimeText(low, 1e-6)
                                          << " for " << span << " s");
        Resize(cx, cy);
        const std::vector<DrawnLabel> labels = PaintTimes(low, low + span, random() % 2 == 0);
        ExpectClearAndInside(labels);
        EXPECT_GE(Count(labels, true), 1);
        const std::vector<std::string> calendar = CalendarLabels();
        for (const DrawnLabel& label : labels) {
            if (label.below) {
                EXPECT_TRUE(Has(calendar, label.text)) << "\"" << label.text << "\"";
            }
        }
        if (HasFailure())
            break;
    }
}

// Over a day the calendar ticks every few hours and labels every second tick, counted from
// 1970: the grid lies at the labelled ones and not between them.
TEST_F(TimeAxisDrawingTest, GridLiesAtTheLabelledCalendarTicks)
{
    m_view.m_showGrid = 1;
    PaintTimes(kFeb1, kFeb1 + kDay);
    const std::optional<TimeTicks> ticks = XTimeTicks(m_view);
    ASSERT_TRUE(ticks);
    ASSERT_EQ(ticks->step.unit, TimeUnit::Hour);
    const int row = m_view.DataToPixelY(m_view.m_yMax) + 40;
    int lines = 0;
    for (const TimeTick& tick : ticks->ticks) {
        SCOPED_TRACE(tick.label);
        const int column = m_view.DataToPixelX(m_view.m_xOffset.ToView(tick.seconds));
        if (column <= m_view.DataToPixelX(m_view.m_xMin) ||
            column >= m_view.DataToPixelX(m_view.m_xMax))
            continue;
        const bool labelled = tick.index % 2 == 0;
        lines += labelled;
        EXPECT_EQ(Pixel(column, row) == m_view.m_gridColour, labelled);
    }
    EXPECT_GE(lines, 4);
}

}  // namespace
