// Where an axis draws through an offset, and how its base is written: floats stand for the
// values unchanged wherever they hold them well enough to draw, and only there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/AxisOffset.h"

namespace {

std::vector<double> Series(double first, double step, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + step * i);
    return values;
}

struct OffsetRow {
    const char* what;
    std::vector<double> values;
    double base;
    int exponent;
};

TEST(AxisOffsetTest, OnlyValuesThatFloatsMisstateGetAnOffset)
{
    const double nan = std::nan("");
    const OffsetRow rows[] = {
        // Floats hold these as well as any picture could show: drawn as they are.
        {"a diode sweep", {0.010, 0.015, 0.020, 0.6}, 0.0, 0},
        {"a million steps of a millionth", Series(0.0, 1e-6, 1000), 0.0, 0},
        {"years", Series(1871.0, 1.0, 100), 0.0, 0},
        {"wide integers", {0.0, 19580309.0}, 0.0, 0},
        {"near the float limit", {-3e38, 3e38}, 0.0, 0},
        {"one value", {1700000000.0}, 0.0, 0},
        {"no finite value", {nan, INFINITY}, 0.0, 0},
        // A float's steps would show.
        {"epoch seconds a minute apart", Series(1700000000.0, 60.0, 100), 1700000000.0, 0},
        {"yyyymmdd dates", Series(19580301.0, 1.0, 30), 19580300.0, 0},
        {"1e12 + 0.2 ... 0.6", Series(1e12 + 0.2, 0.1, 5), 1e12, 0},
        {"Modified Julian Dates", Series(59000.0, 0.0001, 1000), 59000.0, 0},
        // Exact in floats, but labels would need eight digits and more.
        {"days numbered from an epoch", Series(891101.0, 1.0, 7), 891100.0, 0},
        {"negative, a gap among them", {-19580330.0, nan, -19580301.0}, -19580400.0, 0},
        // Beyond the normal floats: scaled by a power of a thousand.
        {"beyond the float range", {1e39, 2e39}, 0.0, 39},
        {"below the normal floats", {1e-40, 3e-40}, 0.0, -42},
    };
    for (const OffsetRow& row : rows) {
        SCOPED_TRACE(row.what);
        const AxisOffset offset = FindAxisOffset(row.values.data(), row.values.size());
        EXPECT_DOUBLE_EQ(offset.base, row.base);
        EXPECT_EQ(offset.exponent, row.exponent);
        // Every value comes back from its view to within what the view's float holds.
        for (const double v : row.values) {
            if (!std::isfinite(v))
                continue;
            const double back = offset.ToData(offset.ToViewDouble(v));
            EXPECT_NEAR(back, v, std::fabs(v) * 1e-15);
        }
    }
}

TEST(AxisOffsetTest, TheViewOfAnOffsetAxisTellsEveryPointApart)
{
    // The faults the offset exists for: two days on one x, and a minute's steps rounded to 128 s.
    const std::vector<double> days = Series(19580301.0, 1.0, 30);
    const AxisOffset dayOffset = FindAxisOffset(days.data(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(static_cast<double>(dayOffset.ToView(days[i])), days[i] - 19580300.0);

    const std::vector<double> seconds = Series(1700000000.0, 60.0, 100);
    const AxisOffset secondOffset = FindAxisOffset(seconds.data(), seconds.size());
    for (std::size_t i = 1; i < seconds.size(); ++i) {
        EXPECT_EQ(static_cast<double>(secondOffset.ToView(seconds[i])) -
                      secondOffset.ToView(seconds[i - 1]),
                  60.0);
    }
}

struct LabelRow {
    AxisOffset offset;
    const char* mantissa;
    int exponent;
};

TEST(AxisOffsetTest, TheBaseIsWrittenWithEveryDigitInTheLabelsStyle)
{
    const LabelRow rows[] = {
        {{1700000000.0, 0}, "+1.7", 9},
        {{19580300.0, 0}, "+19.5803", 6},
        {{-19580400.0, 0}, "-19.5804", 6},
        {{1e12, 0}, "+1", 12},
        {{59000.0, 0}, "+59", 3},
        {{59000.5, 0}, "+59.0005", 3},
        {{250.0, 0}, "+250", 0},
        {{0.5, 0}, "+500", -3},
        {{1e39, 39}, "+1", 39},
        {{0.0, 39}, "", 0},
    };
    for (const LabelRow& row : rows) {
        SCOPED_TRACE(row.mantissa);
        const TickLabelText label = OffsetLabel(row.offset);
        EXPECT_EQ(label.mantissa, row.mantissa);
        EXPECT_EQ(label.exponent, row.exponent);
    }
}

}  // namespace
