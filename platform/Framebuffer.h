#pragma once
// The client area of a window as the program sees it: a grid of COLORREF pixels, (0, 0) at
// the top left, x to the right, y downward. What is drawn stays until drawn over.
//
// Conventions, once for the whole surface:
// - Half-open: a line covers its start pixel and not its end pixel; a filled rectangle covers
//   columns left .. right - 1 and rows top .. bottom - 1.
// - Every public call here clips to the surface; coordinates may be any 32-bit ints. A line is
//   clipped before it is walked, so its cost is that of its visible part, and the pixels it
//   sets are exactly those the unclipped walk would set.
// - Reads outside the surface give CLR_INVALID; writes there do nothing.

#include <vector>

#include "platform/Types.h"

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height, COLORREF fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Keeps the pixels that still fit and fills the new ones with `fill`.
    void Resize(int width, int height, COLORREF fill);

    COLORREF GetPixel(int px, int py) const;
    void SetPixel(int px, int py, COLORREF colour);
    void FillRect(const CRect& rect, COLORREF colour);
    // One-pixel line from (x1, y1) up to, not including, (x2, y2).
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour);

    // Row-major pixels, Width() * Height() of them.
    const COLORREF* Pixels() const { return m_pixels.data(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};
