#pragma once
// The surface's pixels as Qt's: COLORREF is 0x00BBGGRR and an opaque QRgb 0xFFRRGGBB.

#include <QImage>
#include <QPoint>
#include <QRect>

class Framebuffer;

// Writes the surface's pixels of `part` (on the surface) as Qt's into the image whose pixel
// (0, 0) is `target`, `offset` pixels to the right of and below the surface's. COLORREF is
// 0x00BBGGRR and an opaque QRgb 0xFFRRGGBB (ARGB32 premultiplied alike): swapping the outer
// bytes and setting the alpha, eight pixels a shuffle where the processor has AVX2.
void ConvertSurfacePart(const Framebuffer& surface, const QRect& part, uchar* target,
                        qsizetype bytesPerLine, QPoint offset);

// The whole surface as an opaque image of its size.
QImage FramebufferImage(const Framebuffer& pixels);
