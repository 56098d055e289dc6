#include "platform/qt/SurfacePixels.h"

#include <cstddef>
#include <cstdint>

#include "platform/Framebuffer.h"

void ConvertSurfacePart(const Framebuffer& surface, const QRect& part, uchar* target,
                        qsizetype bytesPerLine, QPoint offset)
{
    const std::size_t stride = static_cast<std::size_t>(surface.Width());
    const int width = part.width();
    const COLORREF* source =
        surface.Pixels() + static_cast<std::size_t>(part.y()) * stride + part.x();
    uchar* line = target + (part.y() + offset.y()) * bytesPerLine +
                  (part.x() + offset.x()) * qsizetype{sizeof(QRgb)};
    for (int row = 0; row < part.height(); ++row, source += stride, line += bytesPerLine) {
        // The surface and the image never share memory; saying so spares a check per row,
        // which counts on the one-pixel columns of a crosshair.
        const COLORREF* __restrict from = source;
        auto* __restrict to = reinterpret_cast<QRgb*>(line);
        for (int column = 0; column < width; ++column) {
            const std::uint32_t colour = from[column];
            to[column] = 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) |
                         ((colour >> 16) & 0xFFu);
        }
    }
}

QImage FramebufferImage(const Framebuffer& pixels)
{
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
    ConvertSurfacePart(pixels, QRect(0, 0, pixels.Width(), pixels.Height()), image.bits(),
                       image.bytesPerLine(), QPoint());
    return image;
}
