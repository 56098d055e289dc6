#pragma once
// What a framebuffer knows of its pixels tile by tile, a tile being 8 x 16 pixels (8 wide, 16
// high): whether the tile may have changed since the window last took its changes, and whether
// it is known to hold one colour. A window then shows only the tiles of a drawn rectangle that
// changed (a replot clears the whole plot strip, but outside the old and new curve it clears to
// the colour already there), and a fill leaves a tile alone that already holds its colour.
//
// The Framebuffer owns its marks and brings them up to date at every write; the drawing loops
// mark as they go, through a Marker, at the cost of a store per pixel or per line. Rectangles here
// lie on the framebuffer unless a call says it clips.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

class TileMarks {
public:
    // Tiles are kWidth x kHeight pixels.
    static constexpr int kColumnShift = 3;
    static constexpr int kRowShift = 4;
    static constexpr int kWidth = 1 << kColumnShift;
    static constexpr int kHeight = 1 << kRowShift;

    // The bounding box of many points, right and bottom inclusive, as the drawing loops find it.
    struct PointBox {
        int left, top, right, bottom;
    };

    // What the drawing loops hold while they write: each mark says the tile changed and its
    // colours are no longer known to be one. Coordinates lie on the framebuffer.
    struct Marker {
        std::uint64_t* tiles;
        std::ptrdiff_t tilesWide;

        void Pixel(int px, int py) const
        {
            tiles[(py >> kRowShift) * tilesWide + (px >> kColumnShift)] = kChanged;
        }
        // Every tile of the box with corners (x1, y1) and (x2, y2).
        void Box(int x1, int y1, int x2, int y2) const
        {
            const int left = std::min(x1, x2) >> kColumnShift;
            const int right = std::max(x1, x2) >> kColumnShift;
            const int top = std::min(y1, y2) >> kRowShift;
            const int bottom = std::max(y1, y2) >> kRowShift;
            for (int ty = top; ty <= bottom; ++ty) {
                std::uint64_t* row = tiles + ty * tilesWide;
                for (int tx = left; tx <= right; ++tx)
                    row[tx] = kChanged;
            }
        }
        // Box, for a box that spans at most two tiles each way: the tiles of its four corners,
        // the same tile more than once where it spans fewer, in four plain stores that cost
        // less than telling the cases apart.
        void SmallBox(int left, int top, int right, int bottom) const
        {
            const int columns = (right >> kColumnShift) - (left >> kColumnShift);
            const std::ptrdiff_t below = ((bottom >> kRowShift) - (top >> kRowShift)) * tilesWide;
            std::uint64_t* const tile =
                tiles + (top >> kRowShift) * tilesWide + (left >> kColumnShift);
            tile[0] = kChanged;
            tile[columns] = kChanged;
            tile[below] = kChanged;
            tile[below + columns] = kChanged;
        }
    };

    // The marks of a framebuffer of width x height pixels, every tile changed; every tile of
    // the colour `fill` when `uniform`.
    void Reset(int width, int height, bool uniform, COLORREF fill);

    Marker Mark() { return Marker{m_tiles.data(), m_tilesWide}; }
    // Every tile that meets `rect`.
    void MarkRect(const CRect& rect)
    {
        Mark().Box(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    }
    // The tiles of `count` points inside `box` and, when `joined`, of the lines between each
    // point and the next.
    void MarkPoints(const CPoint* points, int count, bool joined, const PointBox& box);

    // A fill of `rect` with `colour`: has writeRun(top, bottom, left, right) write the pixels
    // of each run of tiles in a band of tile rows that does not hold the colour already, and
    // marks those tiles. The tiles the fill covers whole hold the colour afterwards.
    template <typename WriteRun>
    void Fill(const CRect& rect, COLORREF colour, WriteRun writeRun);

    // Appends to `out` the parts of `part` (clipped to the framebuffer) whose pixels may have
    // changed since the last ForgetChanges: rectangles in bands of tile rows, sorted by top
    // and then left, never overlapping nor side by side, each band's rectangles of one height,
    // as a region's rectangles are. Tiles a few apart count as one run, and a band whose runs
    // are those of the band above extends it downwards.
    void AppendChangedParts(const CRect& part, std::vector<CRect>& out) const;
    // Every tile that meets `part` (clipped to the framebuffer) counts as unchanged from here
    // on: the window has asked for all of the changes in it.
    void ForgetChanges(const CRect& part);

private:
    // A tile's state: every pixel of it is the colour in its low 32 bits; it may have changed
    // since the window last took the changes. A drawing's mark is kChanged alone.
    static constexpr std::uint64_t kUniform = std::uint64_t{1} << 32;
    static constexpr std::uint64_t kChanged = std::uint64_t{1} << 33;

    // The part of `rect` on the framebuffer; empty when none is.
    CRect Clip(const CRect& rect) const;

    int m_width = 0;
    int m_height = 0;
    int m_tilesWide = 0;
    // Per tile, row by row: whether it changed and whether it holds one colour, above that
    // colour. Not a char type, whose stores the compiler would take to alias the pixels and
    // points.
    std::vector<std::uint64_t> m_tiles;
};

template <typename WriteRun>
void TileMarks::Fill(const CRect& rect, COLORREF colour, WriteRun writeRun)
{
    const int firstColumn = rect.left >> kColumnShift;
    const int lastColumn = (rect.right - 1) >> kColumnShift;
    const std::uint64_t holds = kUniform | colour;
    for (int ty = rect.top >> kRowShift; ty <= (rect.bottom - 1) >> kRowShift; ++ty) {
        const int bandTop = std::max(rect.top, ty << kRowShift);
        const int bandBottom = std::min(rect.bottom, (ty + 1) << kRowShift);
        const bool wholeRows =
            bandTop == ty << kRowShift && bandBottom == std::min(m_height, (ty + 1) << kRowShift);
        std::uint64_t* const tiles = m_tiles.data() + static_cast<std::ptrdiff_t>(ty) * m_tilesWide;
        const auto holdsAlready = [&](int tx) { return (tiles[tx] & ~kChanged) == holds; };
        const auto take = [&](int tx) {
            const int tileLeft = tx << kColumnShift;
            const bool whole = wholeRows && tileLeft >= rect.left &&
                               std::min(m_width, tileLeft + kWidth) <= rect.right;
            tiles[tx] = whole ? kChanged | holds : kChanged;
        };
        int toFill = 0;
        for (int tx = firstColumn; tx <= lastColumn; ++tx)
            toFill += holdsAlready(tx) ? 0 : 1;
        if (toFill == 0)
            continue;
        // A band that is mostly to fill is written whole: the runs between tiles that hold the
        // colour would be too short to fill at the memory's speed.
        if (2 * toFill > lastColumn - firstColumn + 1) {
            for (int tx = firstColumn; tx <= lastColumn; ++tx) {
                if (!holdsAlready(tx))
                    take(tx);
            }
            writeRun(bandTop, bandBottom, rect.left, rect.right);
            continue;
        }
        for (int tx = firstColumn; tx <= lastColumn;) {
            if (holdsAlready(tx)) {
                ++tx;
                continue;
            }
            const int runFrom = tx;
            for (; tx <= lastColumn && !holdsAlready(tx); ++tx)
                take(tx);
            writeRun(bandTop, bandBottom, std::max(rect.left, runFrom << kColumnShift),
                     std::min(rect.right, tx << kColumnShift));
        }
    }
}
