// The drawing surface: pixels, lines (octants, the end pixel, clipping against an unclipped
// reference walk), fills, text placement and colour, icons, and what a device context tells
// its window. Every check reads the framebuffer back.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "platform/TextRaster.h"
#include "platform/Window.h"
#include "platform/qt/QtTextRasterizer.h"
#include "tests/platform/FakeWindowHost.h"

namespace {

// Draws through device contexts onto a window's framebuffer and compares the result, pixel by
// pixel, with tables or with separately computed reference surfaces. The surface starts out all
// kPaper, so whatever differs from kPaper counts as ink, and Clear() repaints it between rows.
// Lines are held against a plain step-by-step walk; a closed formula, itself checked against that
// walk, takes over where a line has billions of steps. The hosted tests also watch the rectangles
// a context reports to its window. These arrive when the context is destroyed, so drawing whose
// report is checked sits in an inner scope.
constexpr COLORREF kPaper = RGB(1, 2, 3);
constexpr COLORREF kInk = RGB(250, 10, 20);
constexpr COLORREF kLabelGreen = RGB(0, 255, 0);

// Scans row by row, so the result is ordered by y and then x, the order SortByRow gives. Drawing
// in the paper colour itself goes unseen here.
std::vector<CPoint> InkedPixels(const Framebuffer& surface, COLORREF paper = kPaper)
{
    std::vector<CPoint> inked;
    for (int py = 0; py < surface.Height(); ++py)
        for (int px = 0; px < surface.Width(); ++px)
            if (surface.GetPixel(px, py) != paper)
                inked.emplace_back(px, py);
    return inked;
}

// Turns points into text such as (10,10)(11,10), so that a failed comparison prints the
// coordinates themselves.
std::string Describe(const std::vector<CPoint>& pixels)
{
    std::string text;
    for (const CPoint& p : pixels) {
        // Appended piece by piece: GCC 12 warns falsely about a chain of + on strings.
        text += '(';
        text += std::to_string(p.x);
        text += ',';
        text += std::to_string(p.y);
        text += ')';
    }
    return text;
}

// Brings a list written in walking order into the order of InkedPixels, so the two can be compared
// directly.
void SortByRow(std::vector<CPoint>& pixels)
{
    std::sort(pixels.begin(), pixels.end(),
              [](CPoint a, CPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

// Draws as the plot does: a fresh context and pen for the one line, clipped as given.
void PlotLine(CWnd& window, int x1, int y1, int x2, int y2, COLORREF colour = kInk,
              const CRect* clip = nullptr)
{
    CClientDC dc(&window);
    if (clip != nullptr)
        dc.IntersectClipRect(*clip);
    // Declared after the context, the pen is destroyed before it. Selecting the old pen again
    // below keeps the context from holding a pointer to a pen that is gone.
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(old);
    pen.DeleteObject();
}

class SurfaceTest : public ::testing::Test {
protected:
    // Resizing keeps the pixels that still fit, so this gives plain paper when called on a fresh
    // window; on a surface already drawn on, use Clear().
    void UseSurface(int width, int height)
    {
        window.ClientFramebuffer().Resize(width, height, kPaper);
    }
    // Fills the framebuffer directly, not through a context, so no clip rectangle can leave old
    // ink behind.
    void Clear()
    {
        Framebuffer& surface = window.ClientFramebuffer();
        surface.FillRect(CRect(0, 0, surface.Width(), surface.Height()), kPaper);
    }
    Framebuffer& Surface() { return window.ClientFramebuffer(); }

    // Has no host in this fixture: a context can draw on the framebuffer without one.
    // HostedSurfaceTest attaches a host to see the reports.
    CWnd window;
};

// [SECTION] Pixels

TEST_F(SurfaceTest, PixelReadGivesBackTheExactColourWritten)
{
    UseSurface(8, 6);
    CClientDC dc(&window);
    // 0x12345678 has its top byte set, beyond the three bytes RGB fills. All 32 bits must come
    // back, so nothing may mask the value on the way.
    for (COLORREF colour : {COLORREF{0}, COLORREF{0x00F0F0F0}, COLORREF{0x12345678}, kInk}) {
        EXPECT_EQ(SetPixel(dc, 3, 4, colour), colour);
        EXPECT_EQ(GetPixel(dc, 3, 4), colour);
    }
}

TEST_F(SurfaceTest, ExclusiveOrAppliedTwiceRestoresThePixel)
{
    UseSurface(8, 6);
    CClientDC dc(&window);
    for (COLORREF original : {COLORREF{0}, COLORREF{0x0000C800}, COLORREF{0x00ABCDEF}}) {
        SetPixel(dc, 5, 2, original);
        // XOR with the same mask undoes itself: 0x0000C800 becomes 0x0000C8F0 and then 0x0000C800
        // again. This works because the read gives back the exact value written.
        SetPixel(dc, 5, 2, GetPixel(dc, 5, 2) ^ 0xF0);
        EXPECT_NE(GetPixel(dc, 5, 2), original);
        SetPixel(dc, 5, 2, GetPixel(dc, 5, 2) ^ 0xF0);
        EXPECT_EQ(GetPixel(dc, 5, 2), original);
    }
}

TEST_F(SurfaceTest, OutsideTheSurfaceReadsInvalidAndWritesNothing)
{
    UseSurface(8, 6);
    // On an 8 by 6 surface, 8 and 6 are the first column and row past the end. The INT_MIN and
    // INT_MAX points would show a bounds test made after computing an index, where the product can
    // overflow.
    const CPoint outside[] = {{-1, 0},      {0, -1},     {8, 0}, {0, 6}, {8, 6}, {INT_MIN, INT_MIN},
                              {INT_MAX, 3}, {3, INT_MAX}};
    CClientDC dc(&window);
    for (const CPoint& p : outside) {
        SCOPED_TRACE(Describe({p}));
        EXPECT_EQ(GetPixel(dc, p.x, p.y), CLR_INVALID);
        EXPECT_EQ(SetPixel(dc, p.x, p.y, kInk), CLR_INVALID);
    }
    EXPECT_TRUE(InkedPixels(Surface()).empty());
}

TEST_F(SurfaceTest, ResizeKeepsWhatFitsAndFillsTheRest)
{
    UseSurface(4, 3);
    Surface().SetPixel(1, 1, kInk);
    Surface().SetPixel(3, 2, kInk);  // falls off when the height shrinks
    // From 4 by 3 to 6 by 2: columns 4 and 5 are new and take the fill colour, row 2 is lost, and
    // the rest keeps its pixels at the same coordinates although the row length changed.
    Surface().Resize(6, 2, CWnd::kFaceColour);
    EXPECT_EQ(Surface().GetPixel(1, 1), kInk);
    EXPECT_EQ(Surface().GetPixel(3, 1), kPaper);
    EXPECT_EQ(Surface().GetPixel(4, 0), CWnd::kFaceColour);
    EXPECT_EQ(Surface().GetPixel(3, 2), CLR_INVALID);
}

// [SECTION] Lines: one row per octant

struct LineCase {
    const char* name;
    CPoint from;
    // The end point itself is not drawn, so it is missing from `pixels`.
    CPoint to;
    std::vector<CPoint> pixels;  // in walking order
};

TEST_F(SurfaceTest, LinesCoverTheirStartAndNotTheirEnd)
{
    UseSurface(128, 400);
    // Slopes of 2 in 5 in every octant: the minor steps fall after pixels 1 and 3.
    const LineCase cases[] = {
        {"right, shallow down",
         {10, 10},
         {15, 12},
         {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}}},
        {"right, steep down",
         {10, 10},
         {12, 15},
         {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}}},
        {"left, steep down", {10, 10}, {8, 15}, {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {8, 14}}},
        {"left, shallow down", {10, 10}, {5, 12}, {{10, 10}, {9, 10}, {8, 11}, {7, 11}, {6, 12}}},
        {"left, shallow up", {10, 10}, {5, 8}, {{10, 10}, {9, 10}, {8, 9}, {7, 9}, {6, 8}}},
        {"left, steep up", {10, 10}, {8, 5}, {{10, 10}, {10, 9}, {9, 8}, {9, 7}, {8, 6}}},
        {"right, steep up", {10, 10}, {12, 5}, {{10, 10}, {10, 9}, {11, 8}, {11, 7}, {12, 6}}},
        {"right, shallow up", {10, 10}, {15, 8}, {{10, 10}, {11, 10}, {12, 9}, {13, 9}, {14, 8}}},
        {"horizontal", {10, 10}, {13, 10}, {{10, 10}, {11, 10}, {12, 10}}},
        {"diagonal", {10, 10}, {7, 13}, {{10, 10}, {9, 11}, {8, 12}}},
        // An exact half goes to the pixel nearer the start, whichever way the line runs.
        {"tie, forward", {10, 10}, {12, 11}, {{10, 10}, {11, 10}}},
        {"tie, backward", {12, 11}, {10, 10}, {{12, 11}, {11, 11}}},
        {"single pixel", {20, 20}, {21, 21}, {{20, 20}}},
        {"zero length", {20, 20}, {20, 20}, {}},
        // A tick mark stepped up 4 pixels from the plot's bottom edge.
        {"pen step up", {100, 370}, {100, 366}, {{100, 370}, {100, 369}, {100, 368}, {100, 367}}},
    };
    for (const LineCase& row : cases) {
        SCOPED_TRACE(row.name);
        Clear();
        PlotLine(window, row.from.x, row.from.y, row.to.x, row.to.y);
        // The table lists pixels in walking order and InkedPixels returns them by row, so the
        // expected list is sorted first.
        std::vector<CPoint> expected = row.pixels;
        SortByRow(expected);
        const std::vector<CPoint> inked = InkedPixels(Surface());
        EXPECT_EQ(Describe(inked), Describe(expected));
        for (const CPoint& p : inked)
            EXPECT_EQ(Surface().GetPixel(p.x, p.y), kInk);
    }
}

TEST_F(SurfaceTest, ChainedLinesJoinWithoutGapOrDoubledPixel)
{
    UseSurface(40, 30);
    CClientDC dc(&window);
    CPen pen(PS_SOLID, 1, kInk);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(5, 5);
    // Leaves (12, 5) undrawn but makes it the current position; the next line starts there and
    // draws it.
    dc.LineTo(12, 5);
    dc.LineTo(12, 9);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(12, 9));
    dc.SelectObject(old);
    // 7 pixels along, then 4 down starting at the corner: the corner once, the end not at all.
    EXPECT_EQ(InkedPixels(Surface()).size(), 11u);
    EXPECT_EQ(Surface().GetPixel(12, 5), kInk);
    EXPECT_EQ(Surface().GetPixel(12, 9), kPaper);
}

// [SECTION] Lines: clipping against the unclipped walk

bool Inside(const CRect& clip, std::int64_t x, std::int64_t y)
{
    // Left and top belong to the rectangle, right and bottom do not. The 64-bit parameters let a
    // walk's position be tested before it is narrowed to int.
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

// The textbook integer walk, one step at a time and unclipped: error term 2 * minor - major,
// a minor step whenever it is above zero. This is the definition the surface's clipped walk
// must reproduce; it plots only the pixels inside `clip` (the whole surface unless given).
void ReferenceWalk(Framebuffer& surface, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                   std::int64_t y2, COLORREF colour, const CRect* clip = nullptr)
{
    // Either rectangle has int edges, so a position that passes the test in the loop fits the
    // casts to int there.
    const CRect area = clip != nullptr ? *clip : surface.Bounds();
    // Taken in 64 bits, because the distance from INT_MIN to INT_MAX is 2^32 - 1 and does not fit
    // an int.
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const std::int64_t sx = dx < 0 ? -1 : 1;
    const std::int64_t sy = dy < 0 ? -1 : 1;
    const std::int64_t adx = dx * sx;
    const std::int64_t ady = dy * sy;
    // An exact diagonal counts as x-major. The choice makes no difference there: with minor equal
    // to major the error starts above zero and both coordinates step each time.
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady;
    const std::int64_t minor = xMajor ? ady : adx;
    std::int64_t x = x1;
    std::int64_t y = y1;
    // For (10, 10) to (15, 12), major is 5 and minor 2, so the error starts at -1. It is 3 at
    // pixel 1 and 1 at pixel 3, and y steps after those two, which gives rows 10, 10, 11, 11, 12.
    std::int64_t error = 2 * minor - major;
    // Stopping at step major - 1 leaves the end pixel out, and a line of zero length draws
    // nothing.
    for (std::int64_t step = 0; step < major; ++step) {
        if (Inside(area, x, y))
            surface.SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
        // Strictly above zero, so that an exact half stays on the side of the start. From (10, 10)
        // to (12, 11) the error begins at 2 * 1 - 2 = 0, and pixel 1 remains in row 10.
        if (error > 0) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            error -= 2 * major;
        }
        error += 2 * minor;
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
}

// The same pixels without walking, for lines too long to walk: for each major coordinate on
// the surface, its step index i and the minor offset i * minor / major rounded to nearest
// with halves towards the start, in 128-bit arithmetic; those inside `clip` are set.
void ReferenceVisiblePixels(Framebuffer& surface, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                            std::int64_t y2, COLORREF colour, const CRect& clip)
{
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    // The same choice of axis as in ReferenceWalk, with a diagonal counted as x-major.
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t majorStart = xMajor ? x1 : y1;
    const std::int64_t minorStart = xMajor ? y1 : x1;
    const std::int64_t majorDelta = xMajor ? dx : dy;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    // Distances reach 2^32 - 1, so the product i * minor below can come close to 2^64, more than a
    // signed 64-bit integer holds.
    const __int128 major = majorDelta < 0 ? -majorDelta : majorDelta;
    const __int128 minor = minorDelta < 0 ? -minorDelta : minorDelta;
    const int majorLimit = xMajor ? surface.Width() : surface.Height();
    // Goes over the surface's columns or rows and not over the line's steps, so the cost depends
    // on the surface alone, however long the line is.
    for (int at = 0; at < majorLimit; ++at) {
        // Steps from the start to this coordinate, in the line's own direction. A negative index
        // lies before the start, and an index of major or more is the undrawn end or beyond it.
        const __int128 i = majorDelta < 0 ? majorStart - at : at - majorStart;
        if (i < 0 || i >= major)
            continue;
        // Rounds down, then up if the remainder is more than half. With major 5 and minor 2, i = 1
        // leaves 2, and 4 is not above 5, so the offset stays 0; i = 2 leaves 4, and 8 is above 5,
        // so it becomes 1. That is the minor step the walk takes after pixel 1.
        __int128 offset = i * minor / major;
        if (2 * (i * minor - offset * major) > major)
            ++offset;
        const __int128 other = minorStart + (minorDelta < 0 ? -offset : offset);
        // Tested while still 128 bits wide, as the cast to int below would wrap a far-off value
        // onto the surface.
        if (other < 0 || other >= (xMajor ? surface.Height() : surface.Width()))
            continue;
        const int otherPixel = static_cast<int>(other);
        const int px = xMajor ? at : otherPixel;
        const int py = xMajor ? otherPixel : at;
        if (Inside(clip, px, py))
            surface.SetPixel(px, py, colour);
    }
}

// A line through a random point near the surface, its ends `reach` away on either side.
struct RandomLine {
    std::int64_t x1, y1, x2, y2;
};

RandomLine LineNear(std::mt19937_64& random, const CRect& area, std::int64_t reach)
{
    std::uniform_int_distribution<std::int64_t> nearX(area.left - 5, area.right + 5);
    std::uniform_int_distribution<std::int64_t> nearY(area.top - 5, area.bottom + 5);
    std::uniform_int_distribution<std::int64_t> far(-reach, reach);
    // Without it the two ends would be mirror images about the chosen point, and each line would
    // pass exactly through it.
    std::uniform_int_distribution<std::int64_t> jitter(-3, 3);
    const std::int64_t ax = nearX(random);
    const std::int64_t ay = nearY(random);
    const std::int64_t ox = far(random);
    const std::int64_t oy = far(random);
    // With a reach near INT_MAX a sum can leave the int range, and PlotLine takes ints. After
    // clamping, the callers' casts lose nothing.
    const auto clamp = [](std::int64_t v) { return std::clamp<std::int64_t>(v, INT_MIN, INT_MAX); };
    // Braced initialisers are evaluated left to right, so the two jitter draws come in a fixed
    // order, like the named draws above, and a seed leads to the same lines.
    return {clamp(ax + ox), clamp(ay + oy), clamp(ax - ox + jitter(random)),
            clamp(ay - oy + jitter(random))};
}

RandomLine LineNear(std::mt19937_64& random, int width, int height, std::int64_t reach)
{
    return LineNear(random, CRect(0, 0, width, height), reach);
}

std::string Describe(const RandomLine& line)
{
    return std::to_string(line.x1) + "," + std::to_string(line.y1) + " -> " +
           std::to_string(line.x2) + "," + std::to_string(line.y2);
}

// Both surfaces must have the same size, since one count indexes both pixel arrays.
void ExpectSameSurface(const Framebuffer& actual, const Framebuffer& expected)
{
    const std::size_t count = static_cast<std::size_t>(actual.Width()) * actual.Height();
    std::vector<CPoint> missing;
    std::vector<CPoint> extra;
    for (std::size_t k = 0; k < count; ++k) {
        // Pixels are stored row after row: on a surface 40 wide, k = 85 is column 5 of row 2.
        const CPoint p(static_cast<int>(k % actual.Width()), static_cast<int>(k / actual.Width()));
        // Sorted by what was expected: ink where paper should be is extra, and all else counts as
        // missing, including a pixel drawn in the wrong colour.
        if (actual.Pixels()[k] != expected.Pixels()[k])
            (expected.Pixels()[k] == kPaper ? extra : missing).push_back(p);
    }
    EXPECT_TRUE(missing.empty() && extra.empty())
        << "missing " << Describe(missing) << " extra " << Describe(extra);
}

TEST_F(SurfaceTest, ClippedLinesSetThePixelsOfTheUnclippedWalk)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    constexpr CRect kSurface(0, 0, kWidth, kHeight);
    // A context's clip rectangle inside the surface: its edges are crossed as the surface's are.
    constexpr CRect kInner(7, 5, 31, 22);
    // The number of lines falls as the reach grows, because the reference takes every step of the
    // line: a reach of 300000 means up to about 600000 steps.
    struct Tier {
        const char* name;
        std::int64_t reach;
        int lines;
        CRect clip;
    };
    // Short lines test every edge and corner often; long ones enter the surface far into
    // their walk, where a wrong start state would show.
    const Tier tiers[] = {{"short", 60, 4000, kSurface},
                          {"long", 5000, 1500, kSurface},
                          {"very long", 300000, 60, kSurface},
                          {"short, clipped", 60, 4000, kInner},
                          {"long, clipped", 5000, 1500, kInner}};
    // A fixed seed, so a failing line comes up again on the next run. The tiers share the
    // generator, so changing the line count of one changes the lines of those after it.
    std::mt19937_64 random(20240611);
    UseSurface(kWidth, kHeight);
    Framebuffer expected(kWidth, kHeight, kPaper);
    for (const Tier& tier : tiers) {
        SCOPED_TRACE(tier.name);
        // Counts the lines whose reference shows ink inside the clip. Without it, lines that all
        // miss would compare two blank surfaces and pass.
        int crossing = 0;
        for (int n = 0; n < tier.lines; ++n) {
            const RandomLine line = LineNear(random, tier.clip, tier.reach);
            Clear();
            expected.FillRect(CRect(0, 0, kWidth, kHeight), kPaper);
            PlotLine(window, static_cast<int>(line.x1), static_cast<int>(line.y1),
                     static_cast<int>(line.x2), static_cast<int>(line.y2), kInk, &tier.clip);
            ReferenceWalk(expected, line.x1, line.y1, line.x2, line.y2, kInk, &tier.clip);
            SCOPED_TRACE(Describe(line));
            ExpectSameSurface(Surface(), expected);
            // Stops at the first line that differs; the trace names it, and thousands of further
            // reports would bury it.
            if (HasFailure())
                return;
            crossing += InkedPixels(expected).empty() ? 0 : 1;
        }
        // Most lines must cross the surface, or the comparison proves little.
        EXPECT_GT(crossing, tier.lines * 3 / 4);
    }
}

TEST_F(SurfaceTest, VisiblePixelFormulaAgreesWithTheWalk)
{
    // Checks the reference of the next test against the walk, where walking is affordable.
    std::mt19937_64 random(7);
    Framebuffer walked(40, 30, kPaper);
    Framebuffer computed(40, 30, kPaper);
    for (int n = 0; n < 2000; ++n) {
        // The first thousand lines are short and meet ends, corners and ties often; the rest are
        // long but still cheap to walk.
        const RandomLine line = LineNear(random, 40, 30, n < 1000 ? 50 : 20000);
        walked.FillRect(CRect(0, 0, 40, 30), kPaper);
        computed.FillRect(CRect(0, 0, 40, 30), kPaper);
        ReferenceWalk(walked, line.x1, line.y1, line.x2, line.y2, kInk);
        // Clipped to the whole surface, as the walk is when it gets no clip, so both references
        // set the same area.
        ReferenceVisiblePixels(computed, line.x1, line.y1, line.x2, line.y2, kInk,
                               computed.Bounds());
        SCOPED_TRACE(Describe(line));
        ExpectSameSurface(computed, walked);
        if (HasFailure())
            return;
    }
}

TEST_F(SurfaceTest, ExtremeLinesSetTheVisiblePixelsOfTheUnclippedLine)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    UseSurface(kWidth, kHeight);
    Framebuffer expected(kWidth, kHeight, kPaper);
    // Chosen for differences an int cannot hold, slopes close to level, upright and diagonal, and
    // ends on the int limits. In the first row the line falls by 1 over 4,000,000,000 steps.
    // Column 0 is step 2,000,000,000, an exact half that stays in row 15, and column 1 is already
    // in row 16.
    std::vector<RandomLine> lines = {
        {-2'000'000'000, 15, 2'000'000'000, 16},
        {-2'000'000'000, 10, 30, 20},
        {-2'000'000'000, -2'000'000'000, 2'000'000'000, 2'000'000'000},
        {2'000'000'000, -1'999'999'990, -2'000'000'000, 2'000'000'010},
        {20, -2'000'000'000, 21, 2'000'000'000},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MIN + 7, INT_MIN, INT_MAX - 3},
        {INT_MIN, 12, INT_MAX, 13},
        {5, INT_MAX, 9, INT_MIN},
    };
    std::mt19937_64 random(99);
    for (int n = 0; n < 3000; ++n)
        lines.push_back(LineNear(random, kWidth, kHeight, n % 2 ? 2'000'000'000 : INT_MAX));
    // The whole surface, and a clip rectangle inside it that fewer of the lines cross.
    struct Clip {
        CRect rect;
        int crossingPercent;  // of the lines that must cross it, or the comparison proves little
    };
    // The smaller rectangle is missed by more of the lines, as they are aimed at the whole
    // surface, hence its lower percentage.
    const Clip clips[] = {{{0, 0, kWidth, kHeight}, 75}, {{3, 8, 37, 23}, 60}};
    for (const auto& [clip, crossingPercent] : clips) {
        SCOPED_TRACE(testing::Message()
                     << "clip "
                     << Describe({CPoint(clip.left, clip.top), CPoint(clip.right, clip.bottom)}));
        std::size_t crossing = 0;
        for (const RandomLine& line : lines) {
            SCOPED_TRACE(Describe(line));
            Clear();
            expected.FillRect(CRect(0, 0, kWidth, kHeight), kPaper);
            PlotLine(window, static_cast<int>(line.x1), static_cast<int>(line.y1),
                     static_cast<int>(line.x2), static_cast<int>(line.y2), kInk, &clip);
            ReferenceVisiblePixels(expected, line.x1, line.y1, line.x2, line.y2, kInk, clip);
            ExpectSameSurface(Surface(), expected);
            if (HasFailure())
                return;
            crossing += InkedPixels(expected).empty() ? 0 : 1;
        }
        // Multiplied out, so no fraction is lost to integer division. There are 9 fixed and 3000
        // random lines, so 75 percent asks for at least 2257 crossings.
        EXPECT_GT(crossing * 100, lines.size() * crossingPercent);
    }
    // From far left to far right, one pixel in every column.
    Clear();
    PlotLine(window, -2'000'000'000, 15, 2'000'000'000, 16);
    // An x-major line has one pixel in each column it passes, so 40 columns give exactly 40
    // pixels, even where the row changes between columns 0 and 1.
    EXPECT_EQ(InkedPixels(Surface()).size(), static_cast<std::size_t>(kWidth));
}

// [SECTION] Objects and selection

TEST_F(SurfaceTest, SelectObjectReturnsWhatItReplaces)
{
    UseSurface(20, 10);
    CClientDC dc(&window);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(&red), nullptr);  // the stock pen shows as nullptr
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    dc.MoveTo(0, 0);
    dc.LineTo(2, 0);
    // The cast picks the pen overload; a bare nullptr would fit the overload for fonts as well.
    // Selecting null brings the stock pen back.
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), &blue);
    // Goes on from (2, 0), where the blue line ended without drawing it, so pixels 2 and 3 are
    // black and 0 and 1 stay blue.
    dc.LineTo(4, 0);  // in the stock pen again: black
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(3, 0), RGB(0, 0, 0));
    // The general overload goes by the object's class.
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&red)), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&blue)), &red);
}

// [SECTION] Fills

TEST_F(SurfaceTest, FillsExcludeTheRightAndBottomEdgesAndClip)
{
    constexpr int kWidth = 20;
    constexpr int kHeight = 12;
    struct FillCase {
        const char* name;
        CRect region;
        CRect filled;  // what must be black afterwards, empty for nothing
    };
    // The region is given by its edges, and clipping has to work on them: the width from INT_MIN
    // to INT_MAX overflows an int. Equal or reversed edges fill nothing, and a left edge at kWidth
    // is already off the surface.
    const FillCase cases[] = {
        {"inside", {2, 3, 6, 8}, {2, 3, 6, 8}},
        {"one pixel", {5, 5, 6, 6}, {5, 5, 6, 6}},
        {"over the top left", {-5, -5, 3, 2}, {0, 0, 3, 2}},
        {"to the right and bottom edges", {1, 1, kWidth, kHeight}, {1, 1, kWidth, kHeight}},
        {"beyond the bottom right", {15, 9, kWidth + 100, INT_MAX}, {15, 9, kWidth, kHeight}},
        {"whole int range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, kWidth, kHeight}},
        {"empty", {5, 5, 5, 9}, {}},
        {"reversed", {6, 5, 4, 9}, {}},
        {"off the surface", {kWidth, 0, kWidth + 5, 5}, {}},
    };
    UseSurface(kWidth, kHeight);
    for (const FillCase& row : cases) {
        SCOPED_TRACE(row.name);
        Clear();
        {
            CClientDC dc(&window);
            HRGN region =
                CreateRectRgn(row.region.left, row.region.top, row.region.right, row.region.bottom);
            HBRUSH brush = CreateSolidBrush(0);
            EXPECT_TRUE(FillRgn(dc, region, brush));
            DeleteObject(region);
            DeleteObject(brush);
        }
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                const bool inside = px >= row.filled.left && px < row.filled.right &&
                                    py >= row.filled.top && py < row.filled.bottom;
                // Checks every pixel, so a fill that spills over the right or bottom edge fails as
                // surely as one that falls short.
                ASSERT_EQ(Surface().GetPixel(px, py), inside ? RGB(0, 0, 0) : kPaper)
                    << "at " << px << "," << py;
            }
    }
}

TEST_F(SurfaceTest, FillRgnRefusesObjectsOfTheWrongKind)
{
    UseSurface(10, 10);
    CClientDC dc(&window);
    CRgn region;
    region.CreateRectRgn(0, 0, 5, 5);
    CBrush brush(RGB(0, 0, 0));
    // Both objects are valid and merely swapped. The call must notice the kind of each and refuse
    // before it draws.
    EXPECT_FALSE(FillRgn(dc, brush, region));
    EXPECT_FALSE(FillRgn(dc, region, nullptr));
    // The same two objects in their proper places do fill, so the refusal above came from the
    // order alone. (4, 4) is the last pixel inside the 5 by 5 region.
    EXPECT_TRUE(dc.FillRgn(&region, &brush));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 0, 0));
}

// [SECTION] Text

class TextTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so the text tests do
        // not go on without a rasterizer.
        ASSERT_NE(GetTextRasterizer(), nullptr) << "the test session sets a rasterizer";
        UseSurface(200, 60);
    }

    // As the plot draws a label: transparent, green, a font made for the one call.
    void DrawLabel(int x, int y, const char* text, int height, bool alignRight)
    {
        CClientDC dc(&window);
        dc.SetBkMode(TRANSPARENT);
        CFont font;
        // The wrapper takes over the new handle, and the DeleteObject below releases it once the
        // old font is selected again.
        font.Attach(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, "Arial"));
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor(kLabelGreen);
        // A fresh context aligns text to the left with its top at y, so that case needs no call.
        if (alignRight)
            dc.SetTextAlign(TA_RIGHT | TA_TOP);
        dc.TextOut(x, y, text, static_cast<int>(std::char_traits<char>::length(text)));
        dc.SelectObject(old);
        font.DeleteObject();
    }
};

TEST_F(TextTest, LabelsLandBesideTheirPointInTheTextColourOnly)
{
    struct TextCase {
        const char* name;
        bool alignRight;
        int height;
    };
    const TextCase cases[] = {
        {"left-aligned", false, 16},
        {"right-aligned", true, 16},
        {"small, right-aligned", true, 12},
    };
    constexpr int kX = 100;
    constexpr int kY = 20;
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        Clear();
        DrawLabel(kX, kY, "-2.50", row.height, row.alignRight);
        const std::vector<CPoint> inked = InkedPixels(Surface());
        // A floor on the ink, because the checks in the loop below would pass on an empty label.
        ASSERT_GT(inked.size(), 20u);
        int leftmost = INT_MAX;
        int rightmost = INT_MIN;
        for (const CPoint& p : inked) {
            // Transparent: every other pixel is still paper, and no glyph edge is smoothed.
            ASSERT_EQ(Surface().GetPixel(p.x, p.y), kLabelGreen) << Describe({p});
            ASSERT_GE(p.y, kY);
            // The height asked for is that of the whole cell, so with height 16 the ink must lie
            // in rows 20 to 35.
            ASSERT_LT(p.y, kY + row.height);
            leftmost = std::min(leftmost, p.x);
            rightmost = std::max(rightmost, p.x);
        }
        // The point is an edge between pixels: right-aligned ink ends at column 97 to 99,
        // left-aligned ink starts at 100 to 103. The slack allows for the blank margin at the side
        // of a glyph.
        if (row.alignRight) {
            EXPECT_LT(rightmost, kX);
            EXPECT_GE(rightmost, kX - 3);
        } else {
            EXPECT_GE(leftmost, kX);
            EXPECT_LE(leftmost, kX + 3);
        }
    }
}

TEST_F(TextTest, OpaqueTextFillsItsCellAndExtentIsTheCell)
{
    CClientDC dc(&window);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(kLabelGreen);
    // Measured before drawing, since the cell test below uses this extent to decide which pixels
    // the text may touch.
    const CSize extent = dc.GetTextExtent("100", 3);
    EXPECT_EQ(extent.cy, 16);  // the default font's cell
    EXPECT_GT(extent.cx, 10);
    // No background mode is set here, so this also shows that a fresh context draws opaque text.
    dc.TextOut(30, 10, "100", 3);
    for (int py = 0; py < 60; ++py)
        for (int px = 0; px < 200; ++px) {
            const COLORREF colour = Surface().GetPixel(px, py);
            const bool inCell = px >= 30 && px < 30 + extent.cx && py >= 10 && py < 10 + extent.cy;
            // Inside the cell there are just two colours, the background and the text, so a
            // smoothed edge fails here. Outside it the paper must be untouched.
            if (inCell)
                ASSERT_TRUE(colour == RGB(0, 0, 0) || colour == kLabelGreen) << px << "," << py;
            else
                ASSERT_EQ(colour, kPaper) << px << "," << py;
        }
}

TEST_F(TextTest, WithoutARasterizerTextDrawsNothing)
{
    // The rasterizer is shared by the whole session, so it is kept here and put back right after
    // the one drawing; later text tests need it.
    TextRasterizer* session = GetTextRasterizer();
    SetTextRasterizer(nullptr);
    DrawLabel(50, 10, "12.5", 16, false);
    SetTextRasterizer(session);
    EXPECT_TRUE(InkedPixels(Surface()).empty());
}

// Each primitive drawn across the edges of a clip rectangle sets, inside it, exactly what it
// sets without the clip, and nothing outside.
TEST_F(TextTest, AClipRectangleKeepsEveryPrimitiveToItsPartInside)
{
    static COLORREF palette[16];
    static std::uint8_t iconPixels[32 * 32];
    for (int k = 0; k < 16; ++k)
        palette[k] = RGB(10 * k, 255 - k, 7);
    for (int k = 0; k < 32 * 32; ++k)
        iconPixels[k] = static_cast<std::uint8_t>((k % 32 + k / 32) % 16);
    // Static, as are its palette and pixels, so the lambda of the icon row can use it without a
    // capture and still fit the table.
    static const IconResource icon{
        128, {32, palette, iconPixels, 5}, {16, palette, iconPixels, -1}};

    constexpr CRect kClip(40, 15, 120, 40);
    struct Case {
        const char* name;
        std::function<void(CDC&)> draw;
    };
    // Each row is placed to cross an edge of kClip. The fill covers columns 100 to 149 and rows 30
    // to 49, of which columns 100 to 119 and rows 30 to 39 lie inside.
    const Case cases[] = {
        {"line",
         [](CDC& dc) {
             dc.MoveTo(10, 5);
             dc.LineTo(190, 55);
         }},
        {"steep line",
         [](CDC& dc) {
             dc.MoveTo(60, -10);
             dc.LineTo(75, 70);
         }},
        {"pixels",
         [](CDC& dc) {
             // Runs from (30, 10) to (129, 43). The points from (45, 15) to (117, 39) are inside
             // the clip, those before and after it outside.
             for (int px = 30; px < 130; px += 3)
                 dc.SetPixel(px, px / 3, kInk);
         }},
        {"fill", [](CDC& dc) { dc.FillSolidRect(CRect(100, 30, 150, 50), RGB(0, 0, 0)); }},
        {"opaque text",
         [](CDC& dc) {
             dc.SetBkColor(RGB(0, 0, 0));
             dc.SetTextColor(kLabelGreen);
             dc.TextOut(105, 30, "-2.50", 5);
         }},
        {"transparent text",
         [](CDC& dc) {
             dc.SetBkMode(TRANSPARENT);
             dc.SetTextColor(kLabelGreen);
             dc.TextOut(30, 8, "100", 3);
         }},
        {"icon", [](CDC& dc) { dc.DrawIcon(100, 0, &icon); }},
    };
    Framebuffer unclipped(200, 60, kPaper);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Clear();
        {
            CClientDC dc(&window);
            row.draw(dc);
        }
        // Keeps a copy of the unclipped drawing before Clear() wipes the surface for the clipped
        // one.
        unclipped = Surface();
        Clear();
        {
            CClientDC dc(&window);
            EXPECT_EQ(dc.IntersectClipRect(kClip), SIMPLEREGION);
            row.draw(dc);
            // The pixel just left of the clip is on the surface, but the context refuses to read
            // it: the clip bounds reads as well as writes.
            EXPECT_EQ(dc.GetPixel(kClip.left - 1, kClip.top), CLR_INVALID);
        }
        int insideInked = 0;
        int outsideInked = 0;
        for (int py = 0; py < 60; ++py)
            for (int px = 0; px < 200; ++px) {
                const bool inside = Inside(kClip, px, py);
                const COLORREF drawn = unclipped.GetPixel(px, py);
                (inside ? insideInked : outsideInked) += drawn != kPaper ? 1 : 0;
                // Inside the clip the pixel must equal the unclipped drawing, paper included;
                // outside it must be paper whatever the unclipped drawing put there.
                ASSERT_EQ(Surface().GetPixel(px, py), inside ? drawn : kPaper) << px << "," << py;
            }
        // The unclipped drawing reaches both sides of the edges, or the row shows nothing.
        EXPECT_GT(insideInked, 0);
        EXPECT_GT(outsideInked, 0);
    }

    // A clip narrowed to nothing keeps everything out.
    Clear();
    {
        CClientDC dc(&window);
        dc.IntersectClipRect(kClip);
        // The two rectangles meet at x = 40, which the second one leaves out, so nothing is
        // shared. The empty clip must then block all drawing and not be taken for no clip at all.
        EXPECT_EQ(dc.IntersectClipRect(CRect(0, 0, kClip.left, 60)), NULLREGION);
        dc.MoveTo(0, 0);
        dc.LineTo(200, 60);
        dc.FillSolidRect(CRect(0, 0, 200, 60), RGB(0, 0, 0));
        // (50, 20) lies inside the first rectangle, so its refusal shows that the second call
        // narrowed the clip and did not replace it.
        EXPECT_EQ(dc.SetPixel(50, 20, kInk), CLR_INVALID);
    }
    EXPECT_TRUE(InkedPixels(Surface()).empty());
}

TEST(QtTextRasterizerTest, FacesAndCellHeights)
{
    struct FaceRow {
        const char* what;
        const char* arialStandIn;
        const char* face;
        const char* family;
        // A narrow face needs a smaller size for the same cell: 12 against 14 pixels in a cell of
        // 16. The size follows the cell height, not the height of the letters.
        int pixelSize16, pixelSize12;  // for cells of 16 and 12
    };
    const FaceRow rows[] = {
        {"Arial, in the narrow stand-in", QtTextRasterizer::kArialStandIn, "arial",
         "Nimbus Sans Narrow", 12, 9},
        {"Arial without a stand-in", "", "Arial", "Liberation Sans", 14, 11},
        {"Arial when the stand-in is missing", "No Such Narrow Face", "Arial", "Liberation Sans",
         14, 11},
        {"any other face as asked", QtTextRasterizer::kArialStandIn, "Liberation Serif",
         "Liberation Serif", 14, 11},
    };
    // All families are looked up before any check, so a machine without one of them skips the
    // whole test and does not fail halfway through.
    for (const FaceRow& row : rows)
        if (!QtTextRasterizer::HasFamily(row.family))
            GTEST_SKIP() << row.family << " is not installed; scripts/deps.sh installs it";
    for (const FaceRow& row : rows) {
        SCOPED_TRACE(row.what);
        QtTextRasterizer rasterizer(row.arialStandIn);
        FontSpec font;
        font.face = row.face;
        EXPECT_EQ(rasterizer.ResolvedFamily(font), row.family);
        // The font keeps its default height of 16 here; the next step sets 12 on the same object,
        // so the size must follow a change of height.
        EXPECT_EQ(rasterizer.PixelSize(font), row.pixelSize16);
        font.height = 12;
        EXPECT_EQ(rasterizer.PixelSize(font), row.pixelSize12);
    }
}

TEST(QtTextRasterizerTest, MasksAreOneBitAndCached)
{
    QtTextRasterizer rasterizer;
    FontSpec font;  // 16-pixel Arial
    FontSpec small = font;
    small.height = 12;

    const TextMask& first = rasterizer.Render(font, "x10");
    EXPECT_EQ(first.height, 16);
    // One byte per pixel, row after row, with each byte 0 or 1.
    EXPECT_EQ(first.bits.size(), static_cast<std::size_t>(first.width) * 16);
    EXPECT_TRUE(std::all_of(first.bits.begin(), first.bits.end(),
                            [](std::uint8_t bit) { return bit <= 1; }));
    // Taken after the first rendering, so an unchanged count below means that the repeat added no
    // mask.
    const std::size_t cached = rasterizer.CachedMaskCount();
    // A repeat, and a repeat from a different buffer, are found in the cache.
    const std::string again = "x10";
    // Compares addresses: the same mask object must come back, not an equal copy. The text lies in
    // a different buffer, so the lookup has to go by its characters.
    EXPECT_EQ(&rasterizer.Render(font, again), &first);
    EXPECT_EQ(rasterizer.CachedMaskCount(), cached);
    // The same text at another height must get a mask of its own, so the font is part of what the
    // cache looks up.
    EXPECT_NE(&rasterizer.Render(small, "x10"), &first);
    EXPECT_EQ(rasterizer.Render(small, "x10").height, 12);
}

// [SECTION] Icons

TEST_F(SurfaceTest, IconsDrawThroughTheirPaletteAndSkipTheTransparentIndex)
{
    constexpr int kTransparent = 5;
    COLORREF palette[16];
    for (int k = 0; k < 16; ++k)
        palette[k] = RGB(10 * k, 255 - k, 7);
    std::uint8_t pixels[32 * 32];
    // The index is column plus row, modulo 16, so the colours run in diagonals. A shift by one
    // pixel or a wrong row length changes almost the whole picture.
    for (int k = 0; k < 32 * 32; ++k)
        pixels[k] = static_cast<std::uint8_t>((k % 32 + k / 32) % 16);
    const IconResource icon{128, {32, palette, pixels, kTransparent}, {16, palette, pixels, -1}};

    UseSurface(40, 40);
    // Screen column 0 then shows icon column 3. Clipping has to skip the first three columns of
    // the icon, not move the icon to the right.
    constexpr int kLeft = -3;  // partly off the left edge
    constexpr int kTop = 4;
    {
        CClientDC dc(&window);
        EXPECT_TRUE(DrawIcon(dc, kLeft, kTop, &icon));
    }
    for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 40; ++px) {
            COLORREF expected = kPaper;
            const int column = px - kLeft;
            const int row = py - kTop;
            if (column >= 0 && column < 32 && row >= 0 && row < 32) {
                // Follows the mapping back: screen pixel (0, 4) is icon column 3, row 0, index 3,
                // and shows palette[3]; (2, 4) is column 5, the transparent index, and must still
                // be paper.
                const int index = pixels[row * 32 + column];
                if (index != kTransparent)
                    expected = palette[index];
            }
            ASSERT_EQ(Surface().GetPixel(px, py), expected) << px << "," << py;
        }
}

// [SECTION] What a context tells its window

class HostedSurfaceTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        UseSurface(40, 30);
        window.AttachHost(&host);
    }
    // `host` belongs to the derived fixture and is destroyed before the base's window, so the
    // window has to let go of it first.
    void TearDown() override { window.DetachHost(); }

    FakeWindowHost host;
};

TEST_F(HostedSurfaceTest, ClientContextShowsTheRectangleItTouchedWhenItGoes)
{
    {
        CClientDC dc(&window);
        dc.MoveTo(2, 3);
        dc.LineTo(10, 5);
        dc.SetPixel(20, 1, kInk);
        dc.SetPixel(-1, 50, kInk);  // off the surface: touches nothing
        // Nothing is reported while the context lives; the rectangles touched are joined and sent
        // once, when it goes.
        EXPECT_TRUE(host.updates.empty());
    }
    ASSERT_EQ(host.updates.size(), 1u);
    // The line sets columns 2 to 9 and rows 3 to 5, and the pixel is at (20, 1). Together they
    // span columns 2 to 20 and rows 1 to 5, which is this rectangle with its right and bottom
    // edges one past the last pixel.
    EXPECT_EQ(host.updates[0], CRect(2, 1, 21, 6));
}

// The batch calls of a context draw what the single ones draw, one after the other, and show
// the same rectangle: random runs of points near and across the surface and a clip, zero
// length steps and points far outside included; and runs wholly inside, as a curve shown
// whole draws them, in short steps with repeats, ending in repeats too.
TEST_F(HostedSurfaceTest, PolylineAndSetPixelsDrawAsLineToAndSetPixelOneByOne)
{
    // The full int range, which leaves the surface as the limit; a rectangle inside the surface;
    // and an empty one of zero width, where nothing may be drawn.
    const CRect clips[] = {CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), CRect(7, 5, 31, 22),
                           CRect(12, 12, 12, 20)};
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> near(-12, 52);
    std::uniform_int_distribution<int> far(-3'000'000, 3'000'000);
    std::uniform_int_distribution<int> lengths(0, 40);
    Framebuffer single(40, 30, kPaper);
    std::uniform_int_distribution<int> step(-3, 3);
    std::uniform_int_distribution<int> drift(-2, 2);
    for (int run = 0; run < 6000; ++run) {
        const bool inside = run >= 3000;
        // The inside runs use the first two clips alone: the empty third has no columns, and the
        // distributions below need a range with at least one value.
        const CRect& clip = inside ? clips[run % 2] : clips[run % 3];
        // The inside runs keep to the clip on the surface, or reach a pixel beyond one of its
        // edges, and drift one way so that the last point is often the farthest.
        const CRect area = Surface().ClipRect(clip);
        // Each edge moves out by one pixel in about a quarter of the runs, so a run that is almost
        // wholly inside still has points just past an edge.
        const CRect walk(area.left - (random() % 4 == 0), area.top - (random() % 4 == 0),
                         area.right + (random() % 4 == 0), area.bottom + (random() % 4 == 0));
        // The distribution includes both its ends, while right and bottom are exclusive, hence the
        // - 1.
        std::uniform_int_distribution<int> column(walk.left, walk.right - 1);
        std::uniform_int_distribution<int> row(walk.top, walk.bottom - 1);
        const CPoint lean(drift(random), drift(random));
        std::vector<CPoint> points(static_cast<std::size_t>(lengths(random)));
        for (CPoint& point : points) {
            if (inside) {
                const bool first = &point == points.data();
                // Steps on from the point before, which this loop has already filled in; the first
                // point has none and starts at random.
                const CPoint from = first ? CPoint(column(random), row(random)) : *(&point - 1);
                point = random() % 16 == 0 ? CPoint(column(random), row(random))
                                           : CPoint(std::clamp(from.x + step(random) + lean.x,
                                                               walk.left, walk.right - 1),
                                                    std::clamp(from.y + step(random) + lean.y,
                                                               walk.top, walk.bottom - 1));
            } else {
                const bool outlier = random() % 16 == 0;
                point = CPoint(outlier ? far(random) : near(random), near(random));
            }
            if (random() % 8 == 0 && &point != points.data())
                point = *(&point - 1);  // a step of length zero
        }
        if (inside && !points.empty() && random() % 4 == 0)
            points.insert(points.end(), random() % 3 + 1, points.back());
        Clear();
        host.updates.clear();
        {
            CClientDC dc(&window);
            dc.IntersectClipRect(clip);
            CPen pen(PS_SOLID, 1, kInk);
            CPen* old = dc.SelectObject(&pen);
            dc.Polyline(points.data(), static_cast<int>(points.size()));
            if (!points.empty()) {
                // The current position must be the last point even if it was clipped away, as it
                // would be after a chain of LineTo calls.
                EXPECT_EQ(dc.GetCurrentPosition(), points.back());
            }
            dc.SelectObject(old);
            pen.DeleteObject();
        }
        {
            // A context of its own, so that each call's rectangle is shown apart.
            CClientDC dc(&window);
            dc.IntersectClipRect(clip);
            // Goes over the polyline in a second colour, so one surface carries the marks of both
            // batch calls.
            dc.SetPixels(points.data(), static_cast<int>(points.size()), kLabelGreen);
        }
        // The result and the reports of the batch calls are copied here, because the one-by-one
        // drawing below reuses the same window and host.
        const std::vector<CRect> batchUpdates = host.updates;
        // Despite its name, `single` now holds what the batch calls drew; the surface is then
        // cleared for the single calls.
        single = Surface();

        Clear();
        host.updates.clear();
        {
            CClientDC dc(&window);
            dc.IntersectClipRect(clip);
            CPen pen(PS_SOLID, 1, kInk);
            CPen* old = dc.SelectObject(&pen);
            // An empty run makes no call at all, and a run of one point moves without drawing,
            // which Polyline has to match.
            if (!points.empty())
                dc.MoveTo(points.front());
            for (std::size_t i = 1; i < points.size(); ++i)
                dc.LineTo(points[i]);
            dc.SelectObject(old);
            pen.DeleteObject();
        }
        {
            CClientDC dc(&window);
            dc.IntersectClipRect(clip);
            for (const CPoint& point : points)
                dc.SetPixel(point.x, point.y, kLabelGreen);
        }
        SCOPED_TRACE(Describe(points));
        ExpectSameSurface(single, Surface());
        // Compares the rectangles as well as the pixels, in order: first the one from the line's
        // context, then the one from the pixels' context. A context that touched nothing adds
        // none, so the lists must also agree in length.
        EXPECT_EQ(batchUpdates, host.updates);
        if (HasFailure())
            return;
    }
}

TEST_F(HostedSurfaceTest, ContextThatDrewNothingShowsNothing)
{
    {
        CClientDC dc(&window);
        dc.MoveTo(-2'000'000'000, -5);
        dc.LineTo(2'000'000'000, -5);  // wholly above the surface
        // Reading a pixel counts as no touch, so it must not cause a report either.
        dc.GetPixel(3, 3);
    }
    PlotLine(window, 5, 5, 5, 5);  // zero length
    EXPECT_TRUE(host.updates.empty());
}

TEST_F(HostedSurfaceTest, PaintContextValidatesTheWindow)
{
    window.InvalidateClient();
    {
        CPaintDC dc(&window);
        // Checked while the context is still alive, so it is creating it that validates the
        // window, not its end.
        EXPECT_FALSE(window.NeedsValidation());
    }
    // Nothing was drawn, so the paint context sends no rectangle when it goes.
    EXPECT_TRUE(host.updates.empty());
}

}  // namespace
