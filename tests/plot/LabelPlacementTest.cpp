// Where the tick labels and the axis offsets land in whole pictures: at any client size and
// for any range, every piece stays inside the picture and no two labels touch. The pieces'
// pixels are found from what the pass drew: each text it recorded, inked by the real
// rasterizer's mask at the recorded place.

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/plot/LabelPlacementSupport.h"

namespace {

TEST_F(LabelPlacementTest, LabelsStayInsideAndClearOfEachOther)
{
    struct Row {
        const char* what;
        int cx, cy;
        float x0, x1, y0, y1;
        AxisOffset xOffset, yOffset;
        int minXLabels, minYLabels;
    };
    const Row rows[] = {
        // The last x label, "0.120 x10^3" and its kind, reached past the right edge.
        {"x 1 ... 120", 722, 484, 1.0f, 120.0f, 0.0f, 1.0f, {}, {}, 4, 4},
        {"years at 1200 x 800", 1200, 800, 1871.0f, 1970.0f, 0.0f, 1.0f, {}, {}, 4, 4},
        {"x 0 ... 600", 722, 484, 0.0f, 600.0f, 0.0f, 1.0f, {}, {}, 4, 4},
        {"x 1 ... 120 maximised", 1920, 1040, 1.0f, 120.0f, 0.0f, 1.0f, {}, {}, 4, 4},
        // The y axis's lowest multiplier ran into the first x label.
        {"y millions, x years", 722, 484, 1958.0f, 1990.0f, 19.55e6f, 19.65e6f, {}, {}, 4, 4},
        {"y 456 ... 1370, years", 722, 484, 1871.0f, 1970.0f, 456.0f, 1370.0f, {}, {}, 4, 4},
        // The smallest window: x labels ran into each other ("1.681.74 x10...").
        {"years at 200 x 150", 200, 150, 1681.0f, 1790.0f, 0.0f, 1.0f, {}, {}, 2, 1},
        // Offsets above the plot, on the smallest window and at the window's own size.
        {"offsets at 200 x 150", 200, 150, 0.0f, 5000.0f, 0.0f, 3.0f, {1.7e9, 0}, {1e12, 0}, 1, 1},
        {"offsets at 722 x 484", 722, 484, 0.0f, 5000.0f, 0.0f, 3.0f, {1.7e9, 0}, {1e12, 0}, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Resize(row.cx, row.cy);
        m_view.m_xOffset = row.xOffset;
        m_view.m_yOffset = row.yOffset;
        const std::vector<DrawnLabel> labels = PaintAxes(row.x0, row.x1, row.y0, row.y1);
        ExpectClearAndInside(labels);
        EXPECT_GE(Count(labels, true), row.minXLabels);
        EXPECT_GE(Count(labels, false), row.minYLabels);
    }
}

// Ranges of every kind (tiny, huge, narrow for their magnitude, negative) on windows from the
// smallest to very wide ones.
TEST_F(LabelPlacementTest, AnyRangeOnAnyWindowKeepsItsLabelsInsideAndApart)
{
    std::mt19937 random(20270102);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto range = [&](float& low, float& high) {
        const double magnitude = std::pow(10.0, uniform(-40.0, 38.0));
        const double centre = magnitude * (random() % 3 == 0 ? -1.0 : 1.0) * uniform(0.0, 1.0);
        // Wide, ordinary or narrow for the distance from zero.
        const double width = magnitude * std::pow(10.0, -uniform(0.0, 6.5));
        low = static_cast<float>(centre - width / 2);
        high = static_cast<float>(centre + width / 2);
        if (!std::isfinite(low) || !std::isfinite(high) || !(low < high)) {
            low = -1.0f;
            high = 1.0f;
        }
    };
    for (int i = 0; i < 300; ++i) {
        const bool wide = i % 50 == 0;
        const int cx = wide ? static_cast<int>(uniform(4000.0, 16384.0)) : 200 + random() % 3801;
        const int cy = wide ? 150 + random() % 200 : 150 + random() % 2851;
        float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
        range(x0, x1);
        range(y0, y1);
        SCOPED_TRACE(::testing::Message() << cx << " x " << cy << ", x " << x0 << " ... " << x1
                                          << ", y " << y0 << " ... " << y1);
        Resize(cx, cy);
        const std::vector<DrawnLabel> labels = PaintAxes(x0, x1, y0, y1);
        ExpectClearAndInside(labels);
        EXPECT_GE(Count(labels, true), 1);
        EXPECT_GE(Count(labels, false), 1);
        if (HasFailure())
            break;
    }
}

}  // namespace
