#pragma once
// What a device context drew, as a list of primitives: the vector form of a paint. A window
// records only when asked (see CWnd::RecordNextPaint and CWnd::PaintRecording), so ordinary
// paints pay one pointer test per primitive.

#include <string>

#include "platform/TextRaster.h"
#include "platform/Types.h"

struct PaintRecord {
    enum class Kind { Fill, Line, Pixel, Text };
    Kind kind = Kind::Fill;
    COLORREF colour = 0;
    // The context's clip rectangle at the time, cut to the framebuffer.
    CRect clip;
    // Fill: the rectangle filled, already clipped. Text: the text's cell (its left edge after
    // the alignment, the mask's width and the font's cell height), not clipped.
    CRect rect;
    // Line: from `from` up to, not including, `to`, as the framebuffer walks it, not clipped.
    // Pixel: the pixel at `from`.
    CPoint from;
    CPoint to;
    // Text only.
    std::string text;
    FontSpec font;
};
