// Tick label text (scaling, digits, mantissa) and the layout of a label around the pen.

#include <algorithm>
#include <limits>
#include <string>

#include "plot/TickLabel.h"
#include "tests/plot/PlotTestSupport.h"

namespace {

struct FormatRow {
    float value;
    int digits;
    const char* mantissa;
    int exponent;
};

const FormatRow kFormatRows[] = {
    {0.0f, 3, "0", 0},
    {0.5f, 3, "0.500", 0},
    {-0.75f, 3, "-0.750", 0},
    {2.5f, 3, "2.50", 0},
    {12.5f, 3, "12.5", 0},
    {100.0f, 3, "100", 0},
    {100.5f, 3, "0.101", 3},
    {150.0f, 3, "0.150", 3},
    {-150.0f, 3, "-0.150", 3},
    {2500.0f, 3, "2.50", 3},
    {123456.0f, 3, "0.123", 6},
    {1e30f, 3, "1.00", 30},
    {0.02f, 3, "0.0200", 0},
    {0.01f, 3, "10.0", -3},  // the float nearest 0.01 lies below the double 0.01
    {0.004f, 3, "4.00", -3},
    {1e-7f, 3, "100", -9},
    {1e-12f, 3, "0.00100", -9},
    {1e-14f, 3, "0", -9},  // f = -4 is below -D, so it becomes D
    {2500.0f, 6, "2.50000", 3},
    {150.0f, 2, "0.15", 3},
    {0.004f, 1, "4", -3},
    {150.0f, 0, "0", 3},
    // Just below a power of ten counts as that power.
    {99.999992f, 3, "100", 0},
    {0.99999994f, 3, "1.00", 0},
    // Zero is "0" whatever the digits; a negative zero is the same tick.
    {0.0f, 7, "0", 0},
    {0.0f, -2, "0", 0},
    {-0.0f, 3, "0", 0},
    {0.004f, -1, "4", -3},
    {-0.001f, 3, "-1.00", -3},
    {std::numeric_limits<float>::max(), 3, "0.340", 39},
    // Values that are not finite end the scaling at once.
    {std::numeric_limits<float>::infinity(), 3, "inf", 0},
    {-std::numeric_limits<float>::infinity(), 3, "-inf", 0},
    {std::numeric_limits<float>::quiet_NaN(), 3, "nan", 0},
};

TEST(FormatTickLabelTest, MantissaAndExponent)
{
    for (const FormatRow& row : kFormatRows) {
        SCOPED_TRACE(::testing::Message() << row.value << " with " << row.digits << " digits");
        const TickLabelText label = FormatTickLabel(row.value, row.digits);
        EXPECT_EQ(label.mantissa, row.mantissa);
        EXPECT_EQ(label.exponent, row.exponent);
    }
}

TEST(FormatTickLabelTest, DigitCountsFarOutsideAnyTickStayInRange)
{
    EXPECT_EQ(FormatTickLabel(2.5f, std::numeric_limits<int>::min()).mantissa, "2");
    EXPECT_EQ(FormatTickLabel(2.5f, std::numeric_limits<int>::max()).mantissa.size(), 401u);
}

TEST(LabelTextWidthTest, EstimatesFromLengthAndHeight)
{
    CountingPlotView view;
    EXPECT_EQ(view.LabelTextWidth("2.50"), 25);
    view.m_fontHeight = 12;
    EXPECT_EQ(view.LabelTextWidth("x10"), 14);
    EXPECT_EQ(view.LabelTextWidth("-3"), 9);
    EXPECT_EQ(view.LabelTextWidth(""), 0);
}

struct LayoutRow {
    const char* what;
    float value;
    int alignRight;
    int fontHeight;
    int penDx, penDy;  // where the pen ends, from the anchor
    int exponent;
};

// At height 16 the pieces of 2500 ("2.50", "x10", "3") give these pen steps: right-aligned
// (0, -5), then (-19, 20), 14 for "x10" and 4 for "3"; left-aligned (-5, 3), 25, (0, 4), 14, 4.
const LayoutRow kLayoutRows[] = {
    {"y axis with exponent", 2500.0f, 1, 16, -1, 15, 3},
    {"x axis with exponent", 2500.0f, 0, 16, 38, 7, 3},
    {"y axis plain", 2.5f, 1, 16, 0, 0, 0},
    {"x axis plain", 2.5f, 0, 16, 25, 0, 0},
    {"x axis, negative exponent", 0.004f, 0, 16, 43, 7, -3},
    {"y axis, height 20", 2500.0f, 1, 20, 0, 20, 3},
    {"x axis, height 20", 2500.0f, 0, 20, 51, 8, 3},
};

TEST_F(PlotSurfaceTest, LabelLayoutMovesThePenAndRestoresTheTextSettings)
{
    for (const LayoutRow& row : kLayoutRows) {
        SCOPED_TRACE(row.what);
        const int x = 300;
        const int y = 200;
        m_view.m_penX = x;
        m_view.m_penY = y;
        m_view.m_fontHeight = row.fontHeight;
        EXPECT_EQ(m_view.DrawTickLabel(row.value, 3, row.alignRight), row.exponent);
        EXPECT_EQ(m_view.m_penX, x + row.penDx);
        EXPECT_EQ(m_view.m_penY, y + row.penDy);
        EXPECT_EQ(m_view.m_fontHeight, row.fontHeight);
        EXPECT_EQ(m_view.m_textRaise, 0);
        // Left alone, the flag tells which branch ran: the exponent line is left-aligned.
        EXPECT_EQ(m_view.m_alignRight, row.exponent != 0 ? 0 : row.alignRight);
    }
}

TEST_F(PlotSurfaceTest, LabelTextIsDrawnInTheLabelColourAtThePen)
{
    for (int px = 0; px < 200; ++px)
        for (int py = 0; py < 60; ++py)
            m_view.ClientSurface().SetPixel(px, py, 0);
    m_view.m_penX = 100;
    m_view.m_penY = 20;
    m_view.DrawTickLabel(2500.0f, 3, 1);
    int labelPixels = 0;
    int rightmost = -1;
    for (int px = 0; px < 200; ++px) {
        for (int py = 0; py < 60; ++py) {
            const COLORREF colour = Pixel(px, py);
            EXPECT_TRUE(colour == 0 || colour == kLabelColour) << px << ", " << py;
            if (colour == kLabelColour) {
                ++labelPixels;
                if (py < 20 + 10)  // the mantissa's rows, above the exponent line
                    rightmost = std::max(rightmost, px);
            }
        }
    }
    EXPECT_GT(labelPixels, 20);
    // The right-aligned mantissa ends at the pen.
    EXPECT_LT(rightmost, 100);
    EXPECT_GT(rightmost, 90);
}

}  // namespace
