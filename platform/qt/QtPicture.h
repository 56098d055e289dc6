#pragma once
// Pictures of a client area with Qt: PNG from the framebuffer through QImageWriter, SVG from
// the recorded paint replayed through QPainter into QSvgGenerator, the clipboard as an image.
//
// The SVG's coordinates are the client area's pixels (its size and viewBox are the client
// size). Its first element is the client area in the face colour; then, in the order they
// were drawn: fills as rectangles, pixels as 1 x 1 rectangles, lines as one-pixel lines from
// the centre of their first pixel to the centre of the pixel they stop before (flat ends),
// cut to their clip rectangle, and text as text in the family and pixel size the rasterizer
// uses, its baseline at the cell's top plus the font's ascent. Text that reaches past its
// clip is clipped by the painter.

#include <QImage>

#include <string>

#include "platform/WindowHost.h"

class Framebuffer;

bool WriteQtPicture(const PictureRequest& request, std::string& error);
bool CopyQtPicture(const Framebuffer& pixels);
