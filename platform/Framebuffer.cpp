// The client-area pixels and the primitives that write them: pixels, rectangles, masks and
// lines. Every public call clips here, so nothing above has to; every write marks the tiles it
// changes (platform/TileMarks.h) as it goes.
//
// [SECTION] Storage
// [SECTION] Pixels and rectangles
// [SECTION] Lines

#include "platform/Framebuffer.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int NonNegative(int value) { return value < 0 ? 0 : value; }

using PointBox = TileMarks::PointBox;

}  // namespace

// [SECTION] Storage

Framebuffer::Framebuffer(int width, int height, COLORREF fill)
    : m_width(NonNegative(width)), m_height(NonNegative(height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
{
    m_tileMarks.Reset(m_width, m_height, true, fill);
}

void Framebuffer::Resize(int width, int height, COLORREF fill)
{
    width = NonNegative(width);
    height = NonNegative(height);
    if (width == m_width && height == m_height)
        return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<COLORREF> resized(count, fill);
    const int keptWidth = std::min(width, m_width);
    const int keptHeight = std::min(height, m_height);
    for (int py = 0; py < keptHeight; ++py) {
        const COLORREF* from = m_pixels.data() + static_cast<std::size_t>(py) * m_width;
        std::copy(from, from + keptWidth, resized.data() + static_cast<std::size_t>(py) * width);
    }
    m_pixels.swap(resized);
    m_width = width;
    m_height = height;
    m_tileMarks.Reset(m_width, m_height, false, fill);
}

// [SECTION] Pixels and rectangles

COLORREF Framebuffer::GetPixel(int px, int py) const
{
    if (!Contains(px, py))
        return CLR_INVALID;
    return m_pixels[static_cast<std::size_t>(py) * m_width + px];
}

void Framebuffer::SetPixel(int px, int py, COLORREF colour)
{
    if (!Contains(px, py))
        return;
    m_pixels[static_cast<std::size_t>(py) * m_width + px] = colour;
    m_tileMarks.Mark().Pixel(px, py);
}

CRect Framebuffer::ClipRect(const CRect& rect) const
{
    const CRect clipped(std::max(rect.left, 0), std::max(rect.top, 0),
                        std::min(rect.right, m_width), std::min(rect.bottom, m_height));
    return clipped.IsRectEmpty() ? CRect() : clipped;
}

CRect Framebuffer::ClipRect(const CRect& rect, const CRect& clip) const
{
    return ClipRect(CRect(std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                          std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom)));
}

CRect Framebuffer::FillRect(const CRect& rect, COLORREF colour)
{
    const CRect clipped = ClipRect(rect);
    if (clipped.IsRectEmpty())
        return clipped;
    // A colour of four equal bytes (black, white) is a byte fill, which the C library does
    // at the memory's own speed.
    const auto byte = static_cast<unsigned char>(colour & 0xff);
    const bool bytes = colour == byte * 0x01010101u;
    typedef COLORREF Four __attribute__((vector_size(16)));
    const Four four = {colour, colour, colour, colour};
    // Only the runs of tiles that do not hold the colour already.
    m_tileMarks.Fill(clipped, colour, [&](int top, int bottom, int from, int to) {
        const std::size_t length = static_cast<std::size_t>(to - from);
        // The runs at a fill's sides are a tile wide or less, shorter than a call of the C
        // library's fill takes to start.
        constexpr std::size_t kShortRun = 2 * TileMarks::kWidth;
        for (int py = top; py < bottom; ++py) {
            COLORREF* row = m_pixels.data() + static_cast<std::size_t>(py) * m_width + from;
            if (length <= kShortRun) {
                // Four pixels a store; a run of whole tiles has no tail.
                std::size_t k = 0;
                for (; k + 4 <= length; k += 4)
                    std::memcpy(row + k, &four, sizeof four);
                for (; k < length; ++k)
                    row[k] = colour;
            } else if (bytes) {
                std::memset(row, byte, length * sizeof(COLORREF));
            } else {
                std::fill(row, row + length, colour);
            }
        }
    });
    return clipped;
}

CRect Framebuffer::DrawMask(int left, int top, int width, int height, const std::uint8_t* bits,
                            COLORREF colour, const CRect& clip)
{
    const CRect area = ClipRect(clip);
    if (width <= 0 || height <= 0 || !bits || area.IsRectEmpty())
        return CRect();
    // 64-bit edges: a mask placed near the end of the int range must not wrap round.
    const std::int64_t right = std::int64_t{left} + width;
    const std::int64_t bottom = std::int64_t{top} + height;
    const int fromX = std::max(left, area.left);
    const int fromY = std::max(top, area.top);
    const int toX = static_cast<int>(std::min<std::int64_t>(right, area.right));
    const int toY = static_cast<int>(std::min<std::int64_t>(bottom, area.bottom));
    if (fromX >= toX || fromY >= toY)
        return CRect();
    for (int py = fromY; py < toY; ++py) {
        const std::uint8_t* maskRow =
            bits + static_cast<std::size_t>(py - top) * static_cast<std::size_t>(width);
        COLORREF* row = m_pixels.data() + static_cast<std::size_t>(py) * m_width;
        for (int px = fromX; px < toX; ++px) {
            if (maskRow[px - left])
                row[px] = colour;
        }
    }
    const CRect drawn(fromX, fromY, toX, toY);
    m_tileMarks.MarkRect(drawn);
    return drawn;
}

namespace {

// The bounding box of many points, inclusive, in eight int lanes (four points, x and y
// alternating) so that the compiler takes a vector of them at a time: the box decides whether
// a batch of pixels needs a test per point, and is what the batch touched when it does not.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
PointBox
BoxOf(const CPoint* points, int count)
{
    typedef int Lanes __attribute__((vector_size(32)));
    constexpr int kPointsPerVector = 4;
    Lanes low = {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    Lanes high = {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    int i = 0;
    for (; i + kPointsPerVector <= count; i += kPointsPerVector) {
        Lanes v;
        std::memcpy(&v, points + i, sizeof v);
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    PointBox box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int lane = 0; lane < 2 * kPointsPerVector; lane += 2) {
        box.left = std::min(box.left, low[lane]);
        box.top = std::min(box.top, low[lane + 1]);
        box.right = std::max(box.right, high[lane]);
        box.bottom = std::max(box.bottom, high[lane + 1]);
    }
    for (; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    return box;
}

}  // namespace

CRect Framebuffer::SetPixels(const CPoint* points, int count, COLORREF colour, const CRect& clip)
{
    const CRect area = ClipRect(clip);
    if (area.IsRectEmpty() || count <= 0)
        return CRect();
    COLORREF* const pixels = m_pixels.data();
    const std::ptrdiff_t width = m_width;
    const TileMarks::Marker mark = m_tileMarks.Mark();
    const PointBox box = BoxOf(points, count);
    // The common case, every point inside: no test per point.
    if (box.left >= area.left && box.right < area.right && box.top >= area.top &&
        box.bottom < area.bottom) {
        for (int i = 0; i < count; ++i)
            pixels[points[i].y * width + points[i].x] = colour;
        m_tileMarks.MarkPoints(points, count, false, box);
        return CRect(box.left, box.top, box.right + 1, box.bottom + 1);
    }
    // One unsigned compare per axis tells inside from outside.
    const auto columns = static_cast<unsigned>(area.right - area.left);
    const auto rows = static_cast<unsigned>(area.bottom - area.top);
    CRect touched(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int i = 0; i < count; ++i) {
        const int x = points[i].x;
        const int y = points[i].y;
        if (static_cast<unsigned>(x) - static_cast<unsigned>(area.left) >= columns ||
            static_cast<unsigned>(y) - static_cast<unsigned>(area.top) >= rows)
            continue;
        pixels[y * width + x] = colour;
        mark.Pixel(x, y);
        touched.left = std::min(touched.left, x);
        touched.top = std::min(touched.top, y);
        touched.right = std::max(touched.right, x + 1);
        touched.bottom = std::max(touched.bottom, y + 1);
    }
    return touched.left < touched.right ? touched : CRect();
}

// [SECTION] Lines
//
// A line is walked along its major axis (x when |dx| >= |dy|, so diagonals are x-major), one
// pixel per step, n = max(|dx|, |dy|) pixels: the start pixel is pixel 0 and the end pixel,
// pixel n, is not drawn. Pixel i sits at minor offset
//
//     m(i) = floor((i * aMinor + h) / aMajor),   h = (aMajor - 1) / 2,
//
// which is i * aMinor / aMajor rounded to the nearest integer, an exact half rounded towards
// the start. That is what the textbook walk (error term 2 * aMinor - aMajor, minor step when
// it is above zero) produces, and the tie rule is part of the line's behaviour: (0, 0) to
// (2, 1) sets (0, 0) and (1, 0).
//
// Clipping works on the step index i. Both coordinates move monotonically with i, so the
// pixels inside the clip rectangle are one run of indices [iFirst, iLast]; the walk starts at
// iFirst with its state computed from the formula. All products are below 2^64 for any 32-bit
// end points (i < aMajor <= 2^32 - 1 and aMinor <= aMajor), so unsigned 64-bit arithmetic is
// exact.

namespace {

// One axis of a line: start coordinate, direction and length in pixels.
struct LineAxis {
    std::int64_t start;
    std::int64_t step;       // +1 or -1
    std::uint64_t distance;  // |end - start|
};

// h, the walk's remainder at pixel 0: (aMajor - 1) / 2 rounds an exact half towards the start.
std::uint64_t StartRemainder(std::uint64_t aMajor) { return (aMajor - 1) / 2; }

LineAxis MakeAxis(int from, int to)
{
    const std::int64_t delta = std::int64_t{to} - from;
    return {from, delta < 0 ? -1 : 1, static_cast<std::uint64_t>(delta < 0 ? -delta : delta)};
}

// The columns (or rows) [low, high) of the clip rectangle along one axis; never empty.
struct ClipSpan {
    int low;
    int high;
};

// The step indices at which start + step * k lies in the span, as [low, high]; empty when
// low > high. Used with k = i for the major axis and k = m(i) for the minor one.
struct IndexRange {
    std::int64_t low;
    std::int64_t high;
};

IndexRange OffsetsInside(const LineAxis& axis, ClipSpan span)
{
    if (axis.step > 0)
        return {span.low - axis.start, std::int64_t{span.high} - 1 - axis.start};
    return {axis.start - (std::int64_t{span.high} - 1), axis.start - span.low};
}

// The first step index whose minor offset reaches `offset` (offset >= 1, aMinor >= offset).
std::uint64_t FirstIndexAtOffset(std::uint64_t offset, std::uint64_t aMajor, std::uint64_t aMinor,
                                 std::uint64_t h)
{
    // m(i) >= k  <=>  i * aMinor >= k * aMajor - h; the right side is positive since h < aMajor.
    const std::uint64_t needed = offset * aMajor - h;
    return needed / aMinor + (needed % aMinor != 0 ? 1 : 0);
}

// The last step index whose minor offset is at most `offset` (offset < m(n - 1) <= aMinor).
std::uint64_t LastIndexAtOffset(std::uint64_t offset, std::uint64_t aMajor, std::uint64_t aMinor,
                                std::uint64_t h)
{
    // m(i) <= k  <=>  i * aMinor + h < (k + 1) * aMajor.
    return ((offset + 1) * aMajor - h - 1) / aMinor;
}

// Sets `count` pixels from `pixel` on, the walk's remainder at the first of them given.
// Callers clip: every pixel of the run must lie on the framebuffer. Returns the number of
// minor steps taken.
std::int64_t WalkLine(COLORREF* pixel, std::ptrdiff_t majorStride, std::ptrdiff_t minorStride,
                      std::uint64_t remainder, std::uint64_t aMinor, std::uint64_t aMajor,
                      std::int64_t count, COLORREF colour)
{
    // The error is remainder - aMajor: below zero until the minor step is due.
    std::int64_t error = static_cast<std::int64_t>(remainder) - static_cast<std::int64_t>(aMajor);
    const std::int64_t minorGrowth = static_cast<std::int64_t>(aMinor);
    const std::int64_t majorLength = static_cast<std::int64_t>(aMajor);
    std::int64_t minorSteps = 0;
    *pixel = colour;
    for (std::int64_t k = 1; k < count; ++k) {
        error += minorGrowth;
        if (error >= 0) {
            error -= majorLength;
            pixel += minorStride;
            ++minorSteps;
        }
        pixel += majorStride;
        *pixel = colour;
    }
    return minorSteps;
}

// The run of step indices [first, last] whose pixels lie inside the clip spans (in the line's
// own axes), with the walk's state at `first`.
struct VisibleRun {
    std::int64_t first;
    std::int64_t last;
    std::int64_t minorOffset;  // m(first)
    std::uint64_t remainder;   // (first * aMinor + h) mod aMajor
};

// False when no pixel of the line is visible. The line has at least one pixel.
bool FindVisibleRun(const LineAxis& major, const LineAxis& minor, ClipSpan majorSpan,
                    ClipSpan minorSpan, VisibleRun& run)
{
    const std::uint64_t aMajor = major.distance;
    const std::uint64_t aMinor = minor.distance;
    const std::uint64_t h = StartRemainder(aMajor);
    const std::int64_t lastIndex = static_cast<std::int64_t>(aMajor) - 1;

    const IndexRange majorRange = OffsetsInside(major, majorSpan);
    std::int64_t first = std::max<std::int64_t>(0, majorRange.low);
    std::int64_t last = std::min(lastIndex, majorRange.high);

    const IndexRange minorRange = OffsetsInside(minor, minorSpan);
    const auto lastOffset =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(lastIndex) * aMinor + h) / aMajor);
    if (first > last || minorRange.high < 0 || minorRange.low > lastOffset)
        return false;
    // Past these checks aMinor > 0 wherever it divides: with aMinor = 0 every m(i) is 0.
    if (minorRange.low > 0) {
        const auto entry = static_cast<std::uint64_t>(minorRange.low);
        first = std::max(first,
                         static_cast<std::int64_t>(FirstIndexAtOffset(entry, aMajor, aMinor, h)));
    }
    if (minorRange.high < lastOffset) {
        const auto exit = static_cast<std::uint64_t>(minorRange.high);
        last =
            std::min(last, static_cast<std::int64_t>(LastIndexAtOffset(exit, aMajor, aMinor, h)));
    }
    if (first > last)
        return false;

    const std::uint64_t scaled = static_cast<std::uint64_t>(first) * aMinor + h;
    run = {first, last, static_cast<std::int64_t>(scaled / aMajor), scaled % aMajor};
    return true;
}

}  // namespace

CRect Framebuffer::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour, const CRect& clip)
{
    // Lines wholly beside the clip, and the zero-length line, cost a few comparisons.
    const CRect area = ClipRect(clip);
    if (area.IsRectEmpty() || std::max(x1, x2) < area.left || std::min(x1, x2) >= area.right ||
        std::max(y1, y2) < area.top || std::min(y1, y2) >= area.bottom || (x1 == x2 && y1 == y2))
        return CRect();
    const auto inside = [&area](int px, int py) {
        return px >= area.left && px < area.right && py >= area.top && py < area.bottom;
    };

    const LineAxis ax = MakeAxis(x1, x2);
    const LineAxis ay = MakeAxis(y1, y2);
    const bool xMajor = ax.distance >= ay.distance;
    const LineAxis& major = xMajor ? ax : ay;
    const LineAxis& minor = xMajor ? ay : ax;

    // A line whose ends are both inside the clip lies inside it whole: the common case of the
    // plot's short steps needs no division.
    VisibleRun run{0, static_cast<std::int64_t>(major.distance) - 1, 0,
                   StartRemainder(major.distance)};
    const ClipSpan columns{area.left, area.right};
    const ClipSpan rows{area.top, area.bottom};
    if (!(inside(x1, y1) && inside(x2, y2)) &&
        !FindVisibleRun(major, minor, xMajor ? columns : rows, xMajor ? rows : columns, run))
        return CRect();

    const std::int64_t majorAt = major.start + major.step * run.first;
    std::int64_t minorAt = minor.start + minor.step * run.minorOffset;
    const int px = static_cast<int>(xMajor ? majorAt : minorAt);
    const int py = static_cast<int>(xMajor ? minorAt : majorAt);
    assert(inside(px, py));

    const std::ptrdiff_t majorStride = xMajor ? major.step : major.step * m_width;
    const std::ptrdiff_t minorStride = xMajor ? minor.step * m_width : minor.step;
    COLORREF* pixel = m_pixels.data() + static_cast<std::ptrdiff_t>(py) * m_width + px;
    minorAt += minor.step * WalkLine(pixel, majorStride, minorStride, run.remainder, minor.distance,
                                     major.distance, run.last - run.first + 1, colour);

    const std::int64_t majorEnd = major.start + major.step * run.last;
    const int endX = static_cast<int>(xMajor ? majorEnd : minorAt);
    const int endY = static_cast<int>(xMajor ? minorAt : majorEnd);
    m_tileMarks.Mark().Box(px, py, endX, endY);
    return CRect(std::min(px, endX), std::min(py, endY), std::max(px, endX) + 1,
                 std::max(py, endY) + 1);
}

namespace {

// The walk of DrawLine from a line's first pixel when every pixel lies on the framebuffer, in
// ints: the same error term, so the same pixels. Returns the last pixel set.
inline COLORREF* WalkInside(COLORREF* pixel, std::ptrdiff_t majorStride, std::ptrdiff_t minorStride,
                            int aMajor, int aMinor, COLORREF colour)
{
    int error = (aMajor - 1) / 2 - aMajor;
    *pixel = colour;
    for (int k = 1; k < aMajor; ++k) {
        error += aMinor;
        if (error >= 0) {
            error -= aMajor;
            pixel += minorStride;
        }
        pixel += majorStride;
        *pixel = colour;
    }
    return pixel;
}

// A bounding box grown point by point; empty (left > right) until the first.
struct PixelBox {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;  // inclusive here
    int bottom = INT_MIN;
    void Add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    CRect Rect() const { return left > right ? CRect() : CRect(left, top, right + 1, bottom + 1); }
};

CRect Union(const CRect& a, const CRect& b)
{
    if (a.IsRectEmpty())
        return b;
    if (b.IsRectEmpty())
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

}  // namespace

namespace {

// DrawPolyline for points that all lie inside the framebuffer's clipped area, the common case
// of a plot shown whole: no test per point, and no box grown per line. Every line sets the
// pixels from its start up to its end point, so what the walks set is bounded by the points
// that start a line that draws (every point but trailing repeats of the last one), and the
// last walk's last pixel. `leading` is the box of all points but the last, which the caller
// has found already.
CRect DrawInsidePolyline(COLORREF* pixels, std::ptrdiff_t width, const CPoint* points, int count,
                         COLORREF colour, const PointBox& leading)
{
    COLORREF* last = nullptr;
    CPoint from = points[0];
    for (int i = 1; i < count; ++i) {
        const CPoint to = points[i];
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        COLORREF* const first = pixels + from.y * width + from.x;
        // Most lines of a dense curve are one step to a neighbouring pixel: they set their
        // first pixel only.
        if (static_cast<unsigned>(dx + 1) <= 2u && static_cast<unsigned>(dy + 1) <= 2u) {
            if (dx != 0 || dy != 0) {
                *first = colour;
                last = first;
            }
        } else {
            const int ax = dx < 0 ? -dx : dx;
            const int ay = dy < 0 ? -dy : dy;
            const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
            const std::ptrdiff_t stepY = dy < 0 ? -width : width;
            last = ax >= ay ? WalkInside(first, stepX, stepY, ax, ay, colour)
                            : WalkInside(first, stepY, stepX, ay, ax, colour);
        }
        from = to;
    }
    if (last == nullptr)
        return CRect();
    // The points that start a drawing line: all up to the last one that differs from the point
    // after it, which is all but the last unless the polyline ends in repeats.
    int starts = count - 1;
    while (points[starts - 1] == points[starts])
        --starts;
    const PointBox box = starts == count - 1 ? leading : BoxOf(points, starts);
    const std::ptrdiff_t lastAt = last - pixels;
    const int lastX = static_cast<int>(lastAt % width);
    const int lastY = static_cast<int>(lastAt / width);
    return CRect(std::min(box.left, lastX), std::min(box.top, lastY),
                 std::max(box.right, lastX) + 1, std::max(box.bottom, lastY) + 1);
}

}  // namespace

CRect Framebuffer::DrawPolyline(const CPoint* points, int count, COLORREF colour, const CRect& clip)
{
    const CRect area = ClipRect(clip);
    if (area.IsRectEmpty() || count < 2)
        return CRect();
    // A polyline wholly inside takes the walk without tests.
    const PointBox leading = BoxOf(points, count - 1);
    const CPoint end = points[count - 1];
    const PointBox all{std::min(leading.left, end.x), std::min(leading.top, end.y),
                       std::max(leading.right, end.x), std::max(leading.bottom, end.y)};
    if (all.left >= area.left && all.right < area.right && all.top >= area.top &&
        all.bottom < area.bottom) {
        const CRect drawn =
            DrawInsidePolyline(m_pixels.data(), m_width, points, count, colour, leading);
        if (!drawn.IsRectEmpty())
            m_tileMarks.MarkPoints(points, count, true, all);
        return drawn;
    }
    const auto inside = [&area](const CPoint& p) {
        return p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom;
    };
    COLORREF* const pixels = m_pixels.data();
    const std::ptrdiff_t width = m_width;
    // What the walks set: the first pixel of each walk, and the last pixel of a walk whose end
    // point does not start the next walk (where it does, the next walk's first pixel and this
    // one's bound its pixels, the walk being monotone). Lines beside the clip go to DrawLine.
    PixelBox box;
    CRect others;
    bool pending = false;
    CPoint pendingEnd;
    std::ptrdiff_t pendingLast = 0;
    const auto settle = [&] {
        if (pending)
            box.Add(static_cast<int>(pendingLast % width), static_cast<int>(pendingLast / width));
        pending = false;
    };
    bool fromInside = inside(points[0]);
    for (int i = 1; i < count; ++i) {
        const CPoint from = points[i - 1];
        const CPoint to = points[i];
        // Many points of a dense curve share a pixel; such a step draws nothing.
        if (from == to)
            continue;
        const bool toInside = inside(to);
        if (!(fromInside && toInside)) {
            fromInside = toInside;
            settle();
            others = Union(others, DrawLine(from.x, from.y, to.x, to.y, colour, clip));
            continue;
        }
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        const int ax = dx < 0 ? -dx : dx;
        const int ay = dy < 0 ? -dy : dy;
        const std::ptrdiff_t stepX = dx < 0 ? -1 : 1;
        const std::ptrdiff_t stepY = dy < 0 ? -width : width;
        COLORREF* const first = pixels + from.y * width + from.x;
        COLORREF* const last = ax >= ay ? WalkInside(first, stepX, stepY, ax, ay, colour)
                                        : WalkInside(first, stepY, stepX, ay, ax, colour);
        m_tileMarks.Mark().Box(from.x, from.y, to.x, to.y);
        if (pending && !(pendingEnd == from))
            settle();
        box.Add(from.x, from.y);
        pending = true;
        pendingEnd = to;
        pendingLast = last - pixels;
    }
    settle();
    return Union(others, box.Rect());
}
