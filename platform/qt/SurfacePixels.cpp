#include "platform/qt/SurfacePixels.h"

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/Framebuffer.h"
#include "platform/Processor.h"

namespace {

inline QRgb ToOpaqueQRgb(std::uint32_t colour)
{
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

void ConvertRow(const COLORREF* __restrict from, QRgb* __restrict to, int width)
{
    for (int column = 0; column < width; ++column)
        to[column] = ToOpaqueQRgb(from[column]);
}

#ifdef TRAZEL_AVX2_PATHS

// Eight pixels a shuffle: a row of the surface converts at the speed of a copy, which is what
// the screen waits for after a replot. All rows of a part in one call: the changed tiles of a
// replot are hundreds of parts of a few dozen pixels a row, where a call a row would cost
// more than the rows.
__attribute__((target("avx2"))) void ConvertRowsAvx2(const COLORREF* from, std::size_t stride,
                                                     uchar* line, qsizetype bytesPerLine,
                                                     int width, int rows)
{
    // Bytes R G B 0 of each pixel become B G R and a zero that the alpha then fills.
    const __m256i swap =
        _mm256_setr_epi8(2, 1, 0, -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128, 2, 1, 0,
                         -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int row = 0; row < rows; ++row, from += stride, line += bytesPerLine) {
        auto* to = reinterpret_cast<QRgb*>(line);
        int column = 0;
        for (; column + 8 <= width; column += 8) {
            const __m256i pixels =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + column));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + column),
                                _mm256_or_si256(_mm256_shuffle_epi8(pixels, swap), opaque));
        }
        for (; column < width; ++column)
            to[column] = ToOpaqueQRgb(from[column]);
    }
}
#endif

}  // namespace

void ConvertSurfacePart(const Framebuffer& surface, const QRect& part, uchar* target,
                        qsizetype bytesPerLine, QPoint offset)
{
    const std::size_t stride = static_cast<std::size_t>(surface.Width());
    const int width = part.width();
    const COLORREF* source =
        surface.Pixels() + static_cast<std::size_t>(part.y()) * stride + part.x();
    uchar* line = target + (part.y() + offset.y()) * bytesPerLine +
                  (part.x() + offset.x()) * qsizetype{sizeof(QRgb)};
#ifdef TRAZEL_AVX2_PATHS
    // The one-pixel columns of a crosshair gain nothing from vectors.
    if (width >= 8 && ProcessorHasAvx2()) {
        ConvertRowsAvx2(source, stride, line, bytesPerLine, width, part.height());
        return;
    }
#endif
    for (int row = 0; row < part.height(); ++row, source += stride, line += bytesPerLine) {
        // The surface and the image never share memory.
        ConvertRow(source, reinterpret_cast<QRgb*>(line), width);
    }
}

QImage FramebufferImage(const Framebuffer& pixels)
{
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
    ConvertSurfacePart(pixels, QRect(0, 0, pixels.Width(), pixels.Height()), image.bits(),
                       image.bytesPerLine(), QPoint());
    return image;
}
