// The arithmetic of a view's ranges, without a window: each way of moving about gives the ends
// it must, stored as floats once.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "plot/ViewRanges.h"

namespace {

TEST(ViewRangesTest, ShiftMovesBothEndsOfEachAxis)
{
    const struct Row {
        ViewRanges from;
        double dx, dy;
        ViewRanges to;
    } rows[] = {
        {{0, 10, -5, 5}, 1, 0, {1, 11, -5, 5}},
        {{0, 10, -5, 5}, 0, -2.5, {0, 10, -7.5, 2.5}},
        // Each end rounds on its own: a shift below half a float step at 1e8 leaves it.
        {{1e8f, 2e8f, 0, 1}, 3, 0, {1e8f, 2e8f, 0, 1}},
        // The sum is taken in double: 0.1 + 0.2 rounds once, to the float of 0.3.
        {{0.1f, 1, 0, 1}, 0.2, 0, {static_cast<float>(0.1f + 0.2), 1.2f, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from.xMin);
        EXPECT_EQ(row.from.Shifted(row.dx, row.dy), row.to);
    }
}

TEST(ViewRangesTest, ZoomAboutAPointKeepsThePointAndScalesEachSide)
{
    const struct Row {
        const char* name;
        ViewRanges from;
        double x, y, xFactor, yFactor;
        ViewRanges to;
    } rows[] = {
        {"halves about the middle", {0, 8, 0, 4}, 4, 2, 0.5, 0.5, {2, 6, 1, 3}},
        {"about a point off centre", {0, 10, 0, 10}, 2, 8, 0.5, 0.5, {1, 6, 4, 9}},
        {"out, x only", {0, 10, 0, 10}, 5, 5, 2, 1, {-5, 15, 0, 10}},
        {"y only", {0, 10, 0, 10}, 5, 5, 1, 2, {0, 10, -5, 15}},
        {"a factor of 1 keeps an axis to the bit",
         {0.1f, 0.7f, 1e-30f, 3},
         0.3,
         1,
         1,
         1,
         {0.1f, 0.7f, 1e-30f, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.from.ZoomedAbout(row.x, row.y, row.xFactor, row.yFactor), row.to);
    }
    // A point's share of the span on either side stays the same.
    const ViewRanges from{-3, 7, 100, 200};
    const ViewRanges to = from.ZoomedAbout(1, 150, 1 / 1.25, 1 / 1.25);
    EXPECT_NEAR((1 - to.xMin) / to.XSpan(), (1 - from.xMin) / from.XSpan(), 1e-6);
    EXPECT_NEAR(to.XSpan() / from.XSpan(), 0.8, 1e-6);
}

TEST(ViewRangesTest, ZoomAboutTheCentreStaysWithinTheFloats)
{
    const struct Row {
        const char* name;
        ViewRanges from;
        double factor;
        ViewRanges to;
    } rows[] = {
        {"in", {0, 8, -4, 4}, 0.5, {2, 6, -2, 2}},
        {"out", {0, 8, -4, 4}, 2, {-4, 12, -8, 8}},
        {"an axis that would leave the floats stays",
         {-FLT_MAX, FLT_MAX, 0, 2},
         2,
         {-FLT_MAX, FLT_MAX, -1, 3}},
        {"only the low end would overflow", {-FLT_MAX, 0, 0, 2}, 1.5, {-FLT_MAX, 0, -0.5, 2.5}},
        {"a negative factor is taken in order", {0, 2, 0, 2}, -1, {0, 2, 0, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.from.ZoomedAboutCentre(row.factor), row.to);
    }
}

TEST(ViewRangesTest, SpansAreTakenInDouble)
{
    // The float difference of these ends would round; the span is exact in double.
    const ViewRanges r{16777216.0f, 16777218.0f, -FLT_MAX, FLT_MAX};
    EXPECT_EQ(r.XSpan(), 2.0);
    EXPECT_EQ(r.YSpan(), 2.0 * FLT_MAX);
    EXPECT_TRUE(std::isfinite(r.YSpan()));
}

}  // namespace
