#pragma once
// The client area of a window as the program sees it: a grid of COLORREF pixels, (0, 0) at
// the top left, x to the right, y downward. What is drawn stays until drawn over.
//
// Conventions, once for the whole framebuffer:
// - Half-open: a line covers its start pixel and not its end pixel; a filled rectangle covers
//   columns left .. right - 1 and rows top .. bottom - 1.
// - Every public call here clips to the framebuffer, and the calls that take a `clip`
//   rectangle to that rectangle as well; coordinates may be any 32-bit ints. A line is clipped
//   before it is walked, so its cost is that of its visible part, and the pixels it sets are
//   exactly those the unclipped walk would set inside the clip.
// - Reads outside the framebuffer give CLR_INVALID; writes there do nothing.
//
// Beside the pixels the framebuffer keeps its tile marks (platform/TileMarks.h): which tiles of
// 8 x 16 pixels may have changed since the window last took its changes, and which hold one
// colour. Every write keeps them; the window asks them which parts of a drawn rectangle to
// show.

#include <cstdint>
#include <vector>

#include "platform/TileMarks.h"
#include "platform/Types.h"

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height, COLORREF fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Keeps the pixels that still fit and fills the new ones with `fill`.
    void Resize(int width, int height, COLORREF fill);

    bool Contains(int px, int py) const
    {
        // One unsigned comparison per axis also rejects negative coordinates.
        return static_cast<unsigned>(px) < static_cast<unsigned>(m_width) &&
               static_cast<unsigned>(py) < static_cast<unsigned>(m_height);
    }
    COLORREF GetPixel(int px, int py) const;
    void SetPixel(int px, int py, COLORREF colour);
    // The part of `rect` on the framebuffer; an empty CRect() when none is.
    CRect ClipRect(const CRect& rect) const;
    // The part of `rect` inside `clip` and on the framebuffer; an empty CRect() when none is.
    CRect ClipRect(const CRect& rect, const CRect& clip) const;
    CRect Bounds() const { return CRect(0, 0, m_width, m_height); }

    // The drawing calls return the rectangle of pixels they may have changed, already clipped:
    // empty when nothing was drawn. Device contexts collect these to show what they touched.
    CRect FillRect(const CRect& rect, COLORREF colour);
    // Sets the pixels where `bits` (width * height bytes, row-major) is non-zero, with the
    // mask's top-left corner at (left, top).
    CRect DrawMask(int left, int top, int width, int height, const std::uint8_t* bits,
                   COLORREF colour)
    {
        return DrawMask(left, top, width, height, bits, colour, Bounds());
    }
    CRect DrawMask(int left, int top, int width, int height, const std::uint8_t* bits,
                   COLORREF colour, const CRect& clip);
    // One-pixel line from (x1, y1) up to, not including, (x2, y2): pixel i of the
    // max(|dx|, |dy|) pixels lies i steps along the major axis (x when |dx| >= |dy|) and
    // i * minor / major steps along the other, rounded to nearest with halves towards the
    // start. A zero-length line draws nothing.
    CRect DrawLine(int x1, int y1, int x2, int y2, COLORREF colour)
    {
        return DrawLine(x1, y1, x2, y2, colour, Bounds());
    }
    CRect DrawLine(int x1, int y1, int x2, int y2, COLORREF colour, const CRect& clip);
    // SetPixel at each point inside `clip`; the bounding box of what was set.
    CRect SetPixels(const CPoint* points, int count, COLORREF colour, const CRect& clip);
    // DrawLine from each point to the next, in order; the bounding box of what was set.
    CRect DrawPolyline(const CPoint* points, int count, COLORREF colour, const CRect& clip);

    // Row-major pixels, Width() * Height() of them.
    const COLORREF* Pixels() const { return m_pixels.data(); }

    // Which parts of a drawn part the window must show, and forgetting them once it has asked
    // for them: see TileMarks.
    void AppendChangedParts(const CRect& part, std::vector<CRect>& out) const
    {
        m_tileMarks.AppendChangedParts(part, out);
    }
    void ForgetChanges(const CRect& part) { m_tileMarks.ForgetChanges(part); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
    TileMarks m_tileMarks;
};
