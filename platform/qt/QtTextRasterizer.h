#pragma once
// Text masks drawn by Qt: each text is painted once with QPainter on a QImage, without
// smoothing, and the mask is kept, since the plot writes the same labels at every paint.
//
// What it implements: faces through fontconfig ("Arial" resolves to the metric-compatible
// Liberation Sans), weight, italic, underline and strike-out, the bytes of the text read as
// Latin-1. What it lacks: character widths, escapement and orientation (text is upright, at
// the face's own widths), and any text layout beyond one line.
//
// Sizes: a FontSpec height is the cell height, ascent plus descent. The pixel size given to
// Qt is that height scaled by the em size over the face's ascent plus descent, measured once
// per face and style at a large size and rounded to the nearest pixel; the baseline lies at
// the scaled font's ascent below the cell's top. For Liberation Sans the ratio is 2048 / 2288,
// so a cell of 16 gives pixel size 14 (ascent 13, descent 3) and a cell of 12 gives 11.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextRaster.h"

class QtTextRasterizer : public TextRasterizer {
public:
    // Needs the Qt GUI application to exist, and must go before it does.
    QtTextRasterizer();
    ~QtTextRasterizer() override;
    QtTextRasterizer(const QtTextRasterizer&) = delete;
    QtTextRasterizer& operator=(const QtTextRasterizer&) = delete;

    // A text seen before in the same font is a hash lookup; a new one is painted.
    const TextMask& Render(const FontSpec& font, std::string_view text) override;

    // Masks kept at most; past this the cache starts afresh. A plot shows a few dozen labels,
    // so only a long session of zooming ever gets here.
    static constexpr std::size_t kMaxCachedMasks = 4096;
    std::size_t CachedMaskCount() const { return m_maskCount; }

    // The family fontconfig gave for the font's face, and the pixel size chosen for its cell.
    std::string ResolvedFamily(const FontSpec& font);
    int PixelSize(const FontSpec& font);

private:
    struct FontEntry;
    FontEntry& FindFont(const FontSpec& font);

    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    std::size_t m_maskCount = 0;
    TextMask m_empty;
};
