// Tick label text (scaling, digits, mantissa), the layout of a label around the pen, and the
// pixels of its pieces: where each lands and that none covers another.

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextRaster.h"
#include "platform/qt/QtTextRasterizer.h"
#include "plot/TickLabelFormat.h"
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
    // Scaled by the float 0.001 this lies just above the half (0.10450000496); by the double
    // 0.001 it would round down to 0.104.
    {104.5f, 3, "0.105", 3},
    {150.0f, 3, "0.150", 3},
    {-150.0f, 3, "-0.150", 3},
    {2500.0f, 3, "2.50", 3},
    {123456.0f, 3, "0.123", 6},
    {1e30f, 3, "1.00", 30},
    {0.02f, 3, "0.0200", 0},
    {0.01f, 3, "10.0", -3},  // the float nearest 0.01 lies below the double 0.01
    {0.004f, 3, "4.00", -3},
    {1e-7f, 3, "100", -9},
    // Below 10^-9 the exponent goes on in steps of 3 to the smallest float: no tick of a range
    // there is written 0. The float nearest 1e-12 lies below it.
    {1e-12f, 3, "1000", -15},
    {1e-14f, 3, "10.0", -15},
    {6.626e-34f, 3, "663", -36},
    {-1.6e-19f, 3, "-160", -21},
    {std::numeric_limits<float>::min(), 3, "11.8", -39},
    {std::numeric_limits<float>::denorm_min(), 3, "1.40", -45},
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
            m_view.ClientFramebuffer().SetPixel(px, py, 0);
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

// [SECTION] The pixels of a label's pieces

// A label is drawn as up to three texts, in this order.
enum class Piece { Mantissa, Times10, Exponent };

// The pixels one piece inked, with their bounding box (all edges inclusive).
struct Ink {
    std::vector<CPoint> pixels;
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;

    void Add(int px, int py)
    {
        pixels.emplace_back(px, py);
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    bool Empty() const { return pixels.empty(); }
    bool SharesRowsWith(const Ink& other) const
    {
        return top <= other.bottom && other.top <= bottom;
    }
    // True when the two share a column or sit in neighbouring columns, with no clear column
    // between them: glyphs that touch read as one.
    bool ComesWithinAColumnOf(const Ink& other) const
    {
        return left <= other.right + 1 && other.left <= right + 1;
    }
};

::testing::Message& operator<<(::testing::Message& message, const Ink& ink)
{
    return message << "columns " << ink.left << ".." << ink.right << ", rows " << ink.top << ".."
                   << ink.bottom;
}

// Stands in for the session's rasterizer while it lives: every text of a label still goes
// through the real one, but only the chosen piece is drawn (or only its first character), so
// that its pixels are found exactly where the label code puts it.
class OnePieceRasterizer : public TextRasterizer {
public:
    OnePieceRasterizer(Piece piece, bool firstCharacterOnly)
        : m_session(GetTextRasterizer()), m_piece(static_cast<int>(piece)),
          m_firstCharacterOnly(firstCharacterOnly)
    {
        SetTextRasterizer(this);
    }
    ~OnePieceRasterizer() override { SetTextRasterizer(m_session); }
    OnePieceRasterizer(const OnePieceRasterizer&) = delete;
    OnePieceRasterizer& operator=(const OnePieceRasterizer&) = delete;

    const TextMask& Render(const FontSpec& font, std::string_view text) override
    {
        if (m_calls++ != m_piece)
            return m_nothing;
        return m_session->Render(font, m_firstCharacterOnly ? text.substr(0, 1) : text);
    }

private:
    TextRasterizer* m_session;
    int m_piece;
    bool m_firstCharacterOnly;
    int m_calls = 0;
    TextMask m_nothing;
};

class LabelPixelsTest : public PlotSurfaceTest {
protected:
    static constexpr int kAnchorX = 300;
    static constexpr int kAnchorY = 200;

    void SetUp() override
    {
        PlotSurfaceTest::SetUp();
        ASSERT_NE(GetTextRasterizer(), nullptr) << "the test session sets a rasterizer";
    }

    void Clear()
    {
        m_view.ClientFramebuffer().FillRect(CRect(0, 0, kClientWidth, kClientHeight), 0);
    }

    // Draws the label on black with the pen at the anchor and returns the pixels in the
    // label colour.
    Ink DrawLabel(float value, int fontHeight, int alignRight)
    {
        Clear();
        m_view.m_penX = kAnchorX;
        m_view.m_penY = kAnchorY;
        m_view.m_fontHeight = fontHeight;
        m_view.DrawTickLabel(value, 3, alignRight);
        return LabelInk();
    }

    Ink DrawPiece(float value, int fontHeight, int alignRight, Piece piece,
                  bool firstCharacterOnly = false)
    {
        const OnePieceRasterizer only(piece, firstCharacterOnly);
        return DrawLabel(value, fontHeight, alignRight);
    }

    // The same text drawn straight through a context, as the label code would draw it there.
    Ink DrawText(const char* text, int height, int x, int y, bool alignRight)
    {
        Clear();
        m_view.m_penX = x;
        m_view.m_penY = y;
        m_view.m_fontHeight = height;
        m_view.m_alignRight = alignRight ? 1 : 0;
        m_view.DrawLabelText(text);
        return LabelInk();
    }

    // Labels drawn at the anchor stay well inside this window.
    Ink LabelInk() const
    {
        Ink ink;
        for (int py = kAnchorY - 60; py < kAnchorY + 60; ++py)
            for (int px = kAnchorX - 150; px < kAnchorX + 150; ++px)
                if (Pixel(px, py) == kLabelColour)
                    ink.Add(px, py);
        return ink;
    }
};

// Each piece, drawn alone where the label puts it, has exactly the pixels of its text drawn
// at the place the layout gives (2500 at height 16: the mantissa 2.50, "x10" and the raised
// exponent 3, the latter two at height 12).
TEST_F(LabelPixelsTest, PiecesLandWhereTheLayoutPutsThem)
{
    struct PlaceRow {
        const char* what;
        int alignRight;
        Piece piece;
        const char* text;
        int height;
        int dx, dy;  // the text's top-left corner from the anchor (top-right when right-aligned)
    };
    const PlaceRow rows[] = {
        {"y label mantissa", 1, Piece::Mantissa, "2.50", 16, 0, -5},
        {"y label x10", 1, Piece::Times10, "x10", 12, -19, 15},
        {"y label raised exponent", 1, Piece::Exponent, "3", 12, -5, 10},
        {"x label mantissa", 0, Piece::Mantissa, "2.50", 16, -5, 3},
        {"x label x10", 0, Piece::Times10, "x10", 12, 20, 7},
        {"x label raised exponent", 0, Piece::Exponent, "3", 12, 34, 2},
    };
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(row.what);
        const Ink piece = DrawPiece(2500.0f, 16, row.alignRight, row.piece);
        const bool rightAligned = row.alignRight && row.piece == Piece::Mantissa;
        const Ink expected =
            DrawText(row.text, row.height, kAnchorX + row.dx, kAnchorY + row.dy, rightAligned);
        ASSERT_FALSE(expected.Empty());
        EXPECT_EQ(piece.pixels, expected.pixels)
            << "drawn at " << piece << ", expected at " << expected;
    }
}

// The labels' "Arial" is drawn in a narrow face whose figures fit the width estimate that
// places the pieces; a machine without it installed falls back to a wider face, and the check
// below would fail for want of a package rather than for a fault in the code.
bool LabelFaceIsInstalled() { return QtTextRasterizer::HasFamily(QtTextRasterizer::kArialStandIn); }

// For every exponent the plot shows, on both axes and at every height a label piece is drawn
// at (16 and 12, and 9 for the exponent line of a 12-pixel label): two pieces whose pixels
// share a row keep at least one clear column between them, the exponent starts right of the
// last column of "x10" with a clear column between them whatever the rows, and the minus sign
// of a negative exponent is drawn as the exponent's first pixels.
TEST_F(LabelPixelsTest, NoPieceCoversAnother)
{
    if (!LabelFaceIsInstalled())
        GTEST_SKIP() << QtTextRasterizer::kArialStandIn
                     << " is not installed (Debian fonts-urw-base35; scripts/deps.sh installs "
                        "it): labels fall back to a face wider than their width estimate";
    const float values[] = {
        2e-9f,
        2e-6f,
        2e-3f,
        2e3f,
        2e6f,
        2e9f,
        -2e-9f,
        -2e-6f,
        -2e-3f,
        -2e3f,
        -2e6f,
        -2e9f,
        // Wider mantissas, and an exponent of two figures.
        120.0f,
        -1e-7f,
        8.8e8f,
        -4.4e4f,
        1e30f,
    };
    const int heights[] = {16, 12};
    for (const float value : values) {
        const TickLabelText text = FormatTickLabel(value, 3);
        for (const int height : heights) {
            for (const int alignRight : {0, 1}) {
                SCOPED_TRACE(::testing::Message()
                             << text.mantissa << " x10 " << text.exponent << " at height " << height
                             << (alignRight ? ", y axis" : ", x axis"));
                const Ink pieces[] = {
                    DrawPiece(value, height, alignRight, Piece::Mantissa),
                    DrawPiece(value, height, alignRight, Piece::Times10),
                    DrawPiece(value, height, alignRight, Piece::Exponent),
                };
                for (const Ink& piece : pieces)
                    ASSERT_FALSE(piece.Empty());
                for (int a = 0; a < 3; ++a)
                    for (int b = a + 1; b < 3; ++b)
                        EXPECT_FALSE(pieces[a].SharesRowsWith(pieces[b]) &&
                                     pieces[a].ComesWithinAColumnOf(pieces[b]))
                            << "piece " << a << " at " << pieces[a] << ", piece " << b << " at "
                            << pieces[b];
                const Ink& times10 = pieces[static_cast<int>(Piece::Times10)];
                const Ink& exponent = pieces[static_cast<int>(Piece::Exponent)];
                EXPECT_GT(exponent.left, times10.right + 1) << "x10 at " << times10;
                if (text.exponent < 0) {
                    const Ink minus = DrawPiece(value, height, alignRight, Piece::Exponent, true);
                    ASSERT_FALSE(minus.Empty());
                    EXPECT_EQ(minus.left, exponent.left);
                    EXPECT_LT(minus.right, exponent.right);
                }
            }
        }
    }
}

}  // namespace

namespace {

TEST(LogValueLabelTest, ALogAxisCanStateTheValuesItsTicksStandFor)
{
    struct Row {
        float logValue;
        const char* mantissa;
        int exponent;
    };
    const Row rows[] = {
        {0.0f, "1", 0},       {1.0f, "10", 0},     {2.0f, "100", 0},      {0.5f, "3.16", 0},
        {-1.0f, "0.1", 0},    {-2.0f, "0.01", 0},  {3.0f, "1", 3},        {4.5f, "31.6", 3},
        {-3.0f, "1", -3},     {-5.0f, "10", -6},   {2.99999f, "1", 3},    {30.0f, "1", 30},
        {-40.0f, "100", -42}, {400.0f, "10", 399}, {-0.30103f, "0.5", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logValue);
        const TickLabelText label = FormatLogValueLabel(row.logValue);
        EXPECT_EQ(label.mantissa, row.mantissa);
        EXPECT_EQ(label.exponent, row.exponent);
    }
}

}  // namespace
