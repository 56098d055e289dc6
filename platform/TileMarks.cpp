// The tile marks: kept by every write, taken by the window as the parts it shows.
//
// [SECTION] Size and changes
// [SECTION] Marks of many points

#include "platform/TileMarks.h"

#include <cstring>

namespace {

constexpr int kColumnShift = TileMarks::kColumnShift;
constexpr int kRowShift = TileMarks::kRowShift;
using PointBox = TileMarks::PointBox;

}  // namespace

// [SECTION] Size and changes

void TileMarks::Reset(int width, int height, bool uniform, COLORREF fill)
{
    m_width = width;
    m_height = height;
    m_tilesWide = (m_width + kWidth - 1) >> kColumnShift;
    const int tilesHigh = (m_height + kHeight - 1) >> kRowShift;
    const std::size_t count =
        static_cast<std::size_t>(m_tilesWide) * static_cast<std::size_t>(tilesHigh);
    m_tiles.assign(count, uniform ? kChanged | kUniform | fill : kChanged);
}

CRect TileMarks::Clip(const CRect& rect) const
{
    const CRect clipped(std::max(rect.left, 0), std::max(rect.top, 0),
                        std::min(rect.right, m_width), std::min(rect.bottom, m_height));
    return clipped.IsRectEmpty() ? CRect() : clipped;
}

void TileMarks::ForgetChanges(const CRect& part)
{
    const CRect area = Clip(part);
    if (area.IsRectEmpty())
        return;
    const int left = area.left >> kColumnShift;
    const int right = (area.right - 1) >> kColumnShift;
    for (int ty = area.top >> kRowShift; ty <= (area.bottom - 1) >> kRowShift; ++ty) {
        std::uint64_t* row = m_tiles.data() + static_cast<std::ptrdiff_t>(ty) * m_tilesWide;
        for (int tx = left; tx <= right; ++tx)
            row[tx] &= ~kChanged;
    }
}

void TileMarks::AppendChangedParts(const CRect& part, std::vector<CRect>& out) const
{
    const CRect area = Clip(part);
    if (area.IsRectEmpty())
        return;
    // Changed tiles fewer than this many unchanged ones apart go in one rectangle: copying a
    // few pixels more costs less than another rectangle for the window to handle.
    constexpr int kJoinGap = 16 / kWidth;
    const int firstColumn = area.left >> kColumnShift;
    const int lastColumn = (area.right - 1) >> kColumnShift;
    // The band above, while it is the last one appended (a band with nothing to show empties
    // it, so it always ends where this one starts).
    std::size_t aboveStart = out.size();
    std::size_t aboveEnd = out.size();
    for (int ty = area.top >> kRowShift; ty <= (area.bottom - 1) >> kRowShift; ++ty) {
        const int bandTop = std::max(area.top, ty << kRowShift);
        const int bandBottom = std::min(area.bottom, (ty + 1) << kRowShift);
        const std::uint64_t* state = m_tiles.data() + static_cast<std::ptrdiff_t>(ty) * m_tilesWide;
        const std::size_t start = out.size();
        int tx = firstColumn;
        while (tx <= lastColumn) {
            if (!(state[tx] & kChanged)) {
                ++tx;
                continue;
            }
            int lastChanged = tx;
            int probe = tx + 1;
            for (; probe <= lastColumn && probe - lastChanged <= kJoinGap; ++probe) {
                if (state[probe] & kChanged)
                    lastChanged = probe;
            }
            out.push_back(CRect(std::max(area.left, tx << kColumnShift), bandTop,
                                std::min(area.right, (lastChanged + 1) << kColumnShift),
                                bandBottom));
            tx = probe;
        }
        const std::size_t count = out.size() - start;
        bool same = count > 0 && aboveEnd - aboveStart == count;
        for (std::size_t i = 0; same && i < count; ++i) {
            const CRect& above = out[aboveStart + i];
            same = above.left == out[start + i].left && above.right == out[start + i].right;
        }
        if (same) {
            for (std::size_t i = aboveStart; i < aboveEnd; ++i)
                out[i].bottom = bandBottom;
            out.resize(start);
        } else {
            aboveStart = start;
            aboveEnd = out.size();
        }
    }
}

// [SECTION] Marks of many points

namespace {

// The box of kCount points (a multiple of four), taking in `next` as well when it is given, in
// eight int lanes (four points, x and y alternating) so that the compiler takes a vector of
// them at a time.
template <int kCount>
inline PointBox BoxOfFew(const CPoint* points, const CPoint* next)
{
    typedef int Lanes __attribute__((vector_size(32)));
    constexpr int kPointsPerVector = 4;
    Lanes low;
    std::memcpy(&low, points, sizeof low);
    Lanes high = low;
    for (int k = kPointsPerVector; k < kCount; k += kPointsPerVector) {
        Lanes v;
        std::memcpy(&v, points + k, sizeof v);
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    PointBox box{std::min(std::min(low[0], low[2]), std::min(low[4], low[6])),
                 std::min(std::min(low[1], low[3]), std::min(low[5], low[7])),
                 std::max(std::max(high[0], high[2]), std::max(high[4], high[6])),
                 std::max(std::max(high[1], high[3]), std::max(high[5], high[7]))};
    if (next) {
        box.left = std::min(box.left, next->x);
        box.top = std::min(box.top, next->y);
        box.right = std::max(box.right, next->x);
        box.bottom = std::max(box.bottom, next->y);
    }
    return box;
}

// Marks the tiles of points that all lie on the framebuffer and, when `joined`, of the lines
// between each point and the next (a line lies in the box of its ends): eight points at a
// time take the box of their tiles where it is at most two tiles each way, and the others a
// mark each.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MarkTilesFinely(const TileMarks::Marker mark, const CPoint* points, int count, bool joined)
{
    constexpr int kChunk = 8;
    // A joined chunk's last line ends at the next chunk's first point.
    const int closing = joined ? 1 : 0;
    int i = 0;
    for (; i + kChunk + closing <= count; i += kChunk) {
        const auto [left, top, right, bottom] =
            BoxOfFew<kChunk>(points + i, joined ? points + i + kChunk : nullptr);
        const int columns = (right >> kColumnShift) - (left >> kColumnShift);
        const int rows = (bottom >> kRowShift) - (top >> kRowShift);
        if (columns <= 1 && rows <= 1) {
            mark.SmallBox(left, top, right, bottom);
            continue;
        }
        for (int k = i; k < i + kChunk; ++k) {
            if (joined)
                mark.Box(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
            else
                mark.Pixel(points[k].x, points[k].y);
        }
    }
    if (joined) {
        for (int k = i; k + 1 < count; ++k)
            mark.Box(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
    } else {
        for (int k = i; k < count; ++k)
            mark.Pixel(points[k].x, points[k].y);
    }
}

// Marks the tiles of points that all lie on the framebuffer, inside `box`, and when `joined` of
// the lines between them. A store a point would cost as much as the drawing itself, so blocks
// of 64 points whose tiles' box is a few tiles are marked whole, the other blocks eight points
// at a time (MarkTilesFinely); and where the points are many to a tile of their box, so dense
// that they ink most of it, the box is marked whole, at a cost of its tiles.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MarkTilesOf(const TileMarks::Marker mark, const CPoint* points, int count, bool joined,
                 const PointBox& box)
{
    constexpr std::int64_t kDensePointsPerTile = 8;
    const std::int64_t boxTiles =
        std::int64_t{(box.right >> kColumnShift) - (box.left >> kColumnShift) + 1} *
        ((box.bottom >> kRowShift) - (box.top >> kRowShift) + 1);
    if (count >= kDensePointsPerTile * boxTiles) {
        mark.Box(box.left, box.top, box.right, box.bottom);
        return;
    }
    constexpr int kBlock = 64;
    constexpr int kMostTiles = 16;
    const int closing = joined ? 1 : 0;
    int i = 0;
    for (; i + kBlock + closing <= count; i += kBlock) {
        const auto [left, top, right, bottom] =
            BoxOfFew<kBlock>(points + i, joined ? points + i + kBlock : nullptr);
        const int columns = (right >> kColumnShift) - (left >> kColumnShift) + 1;
        const int rows = (bottom >> kRowShift) - (top >> kRowShift) + 1;
        if (columns * rows <= kMostTiles)
            mark.Box(left, top, right, bottom);
        else
            MarkTilesFinely(mark, points + i, kBlock + closing, joined);
    }
    MarkTilesFinely(mark, points + i, count - i, joined);
}

}  // namespace

void TileMarks::MarkPoints(const CPoint* points, int count, bool joined, const PointBox& box)
{
    MarkTilesOf(Mark(), points, count, joined, box);
}
