#include "platform/qt/ShownPixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/Framebuffer.h"
#include "platform/Processor.h"
#include "platform/TileMarks.h"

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

// Bytes R G B 0 of each pixel become B G R and a zero that the alpha then fills.
__attribute__((target("avx2"))) inline __m256i ToOpaqueQRgb8(__m256i pixels)
{
    const __m256i swap =
        _mm256_setr_epi8(2, 1, 0, -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128, 2, 1, 0,
                         -128, 6, 5, 4, -128, 10, 9, 8, -128, 14, 13, 12, -128);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm256_or_si256(_mm256_shuffle_epi8(pixels, swap), opaque);
}

__attribute__((target("avx2"))) inline __m256i Load8(const void* at)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) inline void Store8(void* at, __m256i pixels)
{
    _mm256_storeu_si256(static_cast<__m256i*>(at), pixels);
}

// The lanes below `width` of eight.
__attribute__((target("avx2"))) inline __m256i LanesBelow(int width)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(width), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight pixels a shuffle: a row of the framebuffer converts as fast as memcpy moves it, and
// that is what the screen waits for after a replot. All rows of a part in one call: the
// changed tiles of a replot are hundreds of parts of a few dozen pixels a row, where a call a
// row would cost more than the rows. The pixels past a row's whole eights go as its last
// eight, overlapping some already written; a part narrower than eight (a tile cut by the
// plot's edge) goes through masked loads and stores, which touch nothing outside it. With
// `Copy`, each converted pixel is stored in `copy` (at the framebuffer's stride) as well; else
// `copy` is null.
template <bool Copy>
__attribute__((target("avx2"))) void ConvertRowsAvx2(const COLORREF* from, std::size_t stride,
                                                     uchar* line, qsizetype bytesPerLine, int width,
                                                     int rows, QRgb* copy)
{
    if (width < 8) {
        const __m256i inside = LanesBelow(width);
        for (int row = 0; row < rows; ++row, from += stride, line += bytesPerLine) {
            const __m256i converted =
                ToOpaqueQRgb8(_mm256_maskload_epi32(reinterpret_cast<const int*>(from), inside));
            _mm256_maskstore_epi32(reinterpret_cast<int*>(line), inside, converted);
            if constexpr (Copy) {
                _mm256_maskstore_epi32(reinterpret_cast<int*>(copy), inside, converted);
                copy += stride;
            }
        }
        return;
    }
    const int last = width - 8;
    for (int row = 0; row < rows; ++row, from += stride, line += bytesPerLine) {
        auto* to = reinterpret_cast<QRgb*>(line);
        for (int column = 0; column < last; column += 8) {
            const __m256i converted = ToOpaqueQRgb8(Load8(from + column));
            Store8(to + column, converted);
            if constexpr (Copy)
                Store8(copy + column, converted);
        }
        const __m256i converted = ToOpaqueQRgb8(Load8(from + last));
        Store8(to + last, converted);
        if constexpr (Copy) {
            Store8(copy + last, converted);
            copy += stride;
        }
    }
}

// Whether the rows match, a row's pixels past its whole eights as its last eight and a part
// narrower than eight through masked loads, as ConvertRowsAvx2 writes them.
__attribute__((target("avx2"))) bool MatchRowsAvx2(const COLORREF* from, std::size_t stride,
                                                   const QRgb* copy, int width, int rows)
{
    if (width < 8) {
        const __m256i inside = LanesBelow(width);
        // Lanes outside the part load as zero from both; they count as the same.
        const __m256i outside = _mm256_andnot_si256(inside, _mm256_set1_epi32(-1));
        for (int row = 0; row < rows; ++row, from += stride, copy += stride) {
            const __m256i converted =
                ToOpaqueQRgb8(_mm256_maskload_epi32(reinterpret_cast<const int*>(from), inside));
            const __m256i held = _mm256_maskload_epi32(reinterpret_cast<const int*>(copy), inside);
            if (_mm256_movemask_epi8(
                    _mm256_or_si256(_mm256_cmpeq_epi32(converted, held), outside)) != -1)
                return false;
        }
        return true;
    }
    const int last = width - 8;
    for (int row = 0; row < rows; ++row, from += stride, copy += stride) {
        __m256i same = _mm256_cmpeq_epi32(ToOpaqueQRgb8(Load8(from + last)), Load8(copy + last));
        for (int column = 0; column < last; column += 8)
            same = _mm256_and_si256(same, _mm256_cmpeq_epi32(ToOpaqueQRgb8(Load8(from + column)),
                                                             Load8(copy + column)));
        if (_mm256_movemask_epi8(same) != -1)
            return false;
    }
    return true;
}
#endif

// Parts narrower than this are columns of a crosshair, as far as converting them goes.
constexpr int kNarrowest = 4;

// `copy` is null or the copy at the framebuffer's width, which takes each pixel as well.
void ConvertPart(const Framebuffer& framebuffer, const QRect& part, uchar* target,
                 qsizetype bytesPerLine, QPoint offset, QRgb* copy)
{
    const std::size_t stride = static_cast<std::size_t>(framebuffer.Width());
    const int width = part.width();
    const std::size_t first = static_cast<std::size_t>(part.y()) * stride + part.x();
    const COLORREF* source = framebuffer.Pixels() + first;
    uchar* line = target + (part.y() + offset.y()) * bytesPerLine +
                  (part.x() + offset.x()) * qsizetype{sizeof(QRgb)};
    if (copy)
        copy += first;
#ifdef TRAZEL_AVX2_PATHS
    // The one-pixel columns of a crosshair go faster a pixel at a time than masked.
    if (width >= kNarrowest && ProcessorHasAvx2()) {
        if (copy)
            ConvertRowsAvx2<true>(source, stride, line, bytesPerLine, width, part.height(), copy);
        else
            ConvertRowsAvx2<false>(source, stride, line, bytesPerLine, width, part.height(), copy);
        return;
    }
#endif
    for (int row = 0; row < part.height(); ++row, source += stride, line += bytesPerLine) {
        // The framebuffer and the image never share memory.
        auto* to = reinterpret_cast<QRgb*>(line);
        ConvertRow(source, to, width);
        if (copy) {
            std::copy(to, to + width, copy);
            copy += stride;
        }
    }
}

}  // namespace

void ConvertFramebufferPart(const Framebuffer& framebuffer, const QRect& part, uchar* target,
                            qsizetype bytesPerLine, QPoint offset)
{
    ConvertPart(framebuffer, part, target, bytesPerLine, offset, nullptr);
}

// [SECTION] What the screen holds

void ShownPixels::FitTo(const Framebuffer& framebuffer)
{
    if (m_width == framebuffer.Width() && m_height == framebuffer.Height())
        return;
    m_width = framebuffer.Width();
    m_height = framebuffer.Height();
    m_tilesWide = (m_width + TileMarks::kWidth - 1) >> TileMarks::kColumnShift;
    const int tilesHigh = (m_height + TileMarks::kHeight - 1) >> TileMarks::kRowShift;
    m_copy.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    m_known.assign(static_cast<std::size_t>(m_tilesWide) * static_cast<std::size_t>(tilesHigh), 0u);
}

namespace {

// The known part of a tile: a rectangle in the tile's own pixels, x from .. to in the low
// bytes, y from .. to in the high ones; 0 when nothing is known.
struct TilePart {
    int left, right, top, bottom;

    static TilePart From(std::uint32_t packed)
    {
        return {static_cast<int>(packed & 0xFFu), static_cast<int>((packed >> 8) & 0xFFu),
                static_cast<int>((packed >> 16) & 0xFFu), static_cast<int>(packed >> 24)};
    }
    std::uint32_t Packed() const
    {
        if (Empty())
            return 0;
        return static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right) << 8 |
               static_cast<std::uint32_t>(top) << 16 | static_cast<std::uint32_t>(bottom) << 24;
    }
    bool Empty() const { return left >= right || top >= bottom; }
    int Area() const { return Empty() ? 0 : (right - left) * (bottom - top); }
    bool Contains(const TilePart& other) const
    {
        return other.Empty() || (left <= other.left && other.right <= right && top <= other.top &&
                                 other.bottom <= bottom);
    }
    TilePart Meet(const TilePart& other) const
    {
        return {std::max(left, other.left), std::min(right, other.right), std::max(top, other.top),
                std::min(bottom, other.bottom)};
    }
};

// What is known of a tile once `painted` is known as well: the two together where they make
// one rectangle, else what was painted last, which is what the next change of the same
// drawing asks about (a tile that the edge of a drawing cuts is painted in that part alone).
// A part of what is known, never more.
TilePart Learn(const TilePart& known, const TilePart& painted)
{
    if (known.Empty() || painted.Contains(known))
        return painted;
    if (known.Contains(painted))
        return known;
    const TilePart box{std::min(known.left, painted.left), std::max(known.right, painted.right),
                       std::min(known.top, painted.top), std::max(known.bottom, painted.bottom)};
    if (box.Area() == known.Area() + painted.Area() - known.Meet(painted).Area())
        return box;
    return painted;
}

// What stays known of a tile once `painted` is no longer: the largest of the rectangles of
// `known` beside `painted`, above, below, left or right of it.
TilePart Unlearn(const TilePart& known, const TilePart& painted)
{
    if (known.Meet(painted).Empty())
        return known;
    const TilePart sides[] = {
        {known.left, known.right, known.top, painted.top},
        {known.left, known.right, painted.bottom, known.bottom},
        {known.left, painted.left, known.top, known.bottom},
        {painted.right, known.right, known.top, known.bottom},
    };
    TilePart best{0, 0, 0, 0};
    for (const TilePart& side : sides) {
        if (side.Area() > best.Area())
            best = side;
    }
    return best;
}

// Calls each(tile column, tile row, the part of the tile that `rect` covers) for every tile that
// `rect` meets, and stops where it returns false; whether it never did.
template <typename EachTile>
bool ForTilesOf(const QRect& rect, EachTile each)
{
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    for (int ty = rect.y() >> TileMarks::kRowShift; ty <= (bottom - 1) >> TileMarks::kRowShift;
         ++ty) {
        const int tileTop = ty << TileMarks::kRowShift;
        for (int tx = rect.x() >> TileMarks::kColumnShift;
             tx <= (right - 1) >> TileMarks::kColumnShift; ++tx) {
            const int tileLeft = tx << TileMarks::kColumnShift;
            const TilePart covered{std::max(rect.x(), tileLeft) - tileLeft,
                                   std::min(right, tileLeft + TileMarks::kWidth) - tileLeft,
                                   std::max(rect.y(), tileTop) - tileTop,
                                   std::min(bottom, tileTop + TileMarks::kHeight) - tileTop};
            if (!each(tx, ty, covered))
                return false;
        }
    }
    return true;
}

}  // namespace

void ShownPixels::SetKnown(const QRect& part, bool known)
{
    const QRect on = part & QRect(0, 0, m_width, m_height);
    if (on.isEmpty())
        return;
    ForTilesOf(on, [&](int tx, int ty, const TilePart& painted) {
        std::uint32_t& state = m_known[static_cast<std::size_t>(ty) * m_tilesWide + tx];
        const TilePart before = TilePart::From(state);
        state = (known ? Learn(before, painted) : Unlearn(before, painted)).Packed();
        return true;
    });
}

bool ShownPixels::Known(const QRect& part) const
{
    return ForTilesOf(part, [&](int tx, int ty, const TilePart& asked) {
        return TilePart::From(m_known[static_cast<std::size_t>(ty) * m_tilesWide + tx])
            .Contains(asked);
    });
}

void ShownPixels::ConvertToScreen(const Framebuffer& framebuffer, const QRect& part, uchar* target,
                                  qsizetype bytesPerLine, QPoint offset)
{
    FitTo(framebuffer);
    if (part.isEmpty())
        return;
    // A crosshair's column is a pixel in each of hundreds of rows: copying it would touch as
    // many more lines of memory for a few tiles that a replot paints again anyway.
    if (Copying() && part.width() >= kNarrowest) {
        ConvertPart(framebuffer, part, target, bytesPerLine, offset, m_copy.data());
        SetKnown(part, true);
    } else {
        ConvertPart(framebuffer, part, target, bytesPerLine, offset, nullptr);
        SetKnown(part, false);
    }
}

void ShownPixels::Forget(const QRect& part) { SetKnown(part, false); }

ShownPixels::Holding ShownPixels::Holds(const Framebuffer& framebuffer, const QRect& part) const
{
    if (m_width != framebuffer.Width() || m_height != framebuffer.Height() || part.isEmpty())
        return Holding::Unknown;
    if (!QRect(0, 0, m_width, m_height).contains(part) || !Known(part))
        return Holding::Unknown;
    const std::size_t stride = static_cast<std::size_t>(m_width);
    const std::size_t first = static_cast<std::size_t>(part.y()) * stride + part.x();
    const COLORREF* source = framebuffer.Pixels() + first;
    const QRgb* copy = m_copy.data() + first;
#ifdef TRAZEL_AVX2_PATHS
    if (ProcessorHasAvx2()) {
        return MatchRowsAvx2(source, stride, copy, part.width(), part.height())
                   ? Holding::Same
                   : Holding::Different;
    }
#endif
    for (int row = 0; row < part.height(); ++row, source += stride, copy += stride) {
        for (int column = 0; column < part.width(); ++column) {
            if (copy[column] != ToOpaqueQRgb(source[column]))
                return Holding::Different;
        }
    }
    return Holding::Same;
}

void ShownPixels::NoteChanges(bool foundDifferent)
{
    if (foundDifferent)
        m_unsettled = kSettlingChanges;
    else if (m_unsettled > 0)
        --m_unsettled;
}

QImage FramebufferImage(const Framebuffer& pixels)
{
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
    ConvertFramebufferPart(pixels, QRect(0, 0, pixels.Width(), pixels.Height()), image.bits(),
                           image.bytesPerLine(), QPoint());
    return image;
}
