#pragma once
// Text masks drawn by Qt: each text is painted once with QPainter on a QImage, without
// smoothing, and the mask is kept, since the plot writes the same labels at every paint.
//
// What it implements: faces through fontconfig, weight, italic, underline and strike-out, the
// bytes of the text read as Latin-1. What it lacks: character widths, escapement and
// orientation (text is upright, at the face's own widths), and any text layout beyond one line.
//
// "Arial" is drawn in Nimbus Sans Narrow (Debian fonts-urw-base35). The only text drawn
// through device contexts is the plot's tick labels, and the plot places the pieces of a
// label ("2.00", "x10", "-9") one after another by an estimate of 0.4 cell heights a
// character, not by their drawn widths. Arial's metric twin Liberation Sans draws wider than
// that ("x10" in a 12-pixel cell is about 18 pixels wide against 14), so pieces overlapped;
// the narrow face keeps within the estimate at every cell height the labels use (16, 12, 9).
// Without the narrow face installed, "Arial" goes to fontconfig as any face does (Liberation
// Sans). The dialog's controls are Qt widgets with fonts of their own and never come here.
//
// Sizes: a FontSpec height is the cell height, ascent plus descent. The pixel size given to
// Qt is that height scaled by the em size over the face's ascent plus descent, measured once
// per face and style at a large size and rounded to the nearest pixel; the baseline lies at
// the scaled font's ascent below the cell's top. For Nimbus Sans Narrow a cell of 16 gives
// pixel size 12 and a cell of 12 gives 9; for Liberation Sans (ratio 2048 / 2288) they give
// 14 (ascent 13, descent 3) and 11.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextRaster.h"

class QtTextRasterizer : public TextRasterizer {
public:
    // The face that draws "Arial" (see above). A test may name another, or an empty one for
    // none, to see the fallback.
    static constexpr const char* kArialStandIn = "Nimbus Sans Narrow";

    // Needs the Qt GUI application to exist, and must go before it does.
    explicit QtTextRasterizer(std::string arialStandIn = kArialStandIn);
    ~QtTextRasterizer() override;
    QtTextRasterizer(const QtTextRasterizer&) = delete;
    QtTextRasterizer& operator=(const QtTextRasterizer&) = delete;

    // A text seen before in the same font is a hash lookup; a new one is painted.
    const TextMask& Render(const FontSpec& font, std::string_view text) override;

    // Masks kept at most; past this the cache starts afresh. A plot shows a few dozen labels,
    // so only a long session of zooming ever gets here.
    static constexpr std::size_t kMaxCachedMasks = 4096;
    std::size_t CachedMaskCount() const { return m_maskCount; }

    // Whether the font database knows the family, whatever this rasterizer would choose.
    static bool HasFamily(const std::string& family);
    // The family fontconfig gave for the font's face, and the pixel size chosen for its cell.
    std::string ResolvedFamily(const FontSpec& font);
    int PixelSize(const FontSpec& font);
    // How far below the cell's top the text's baseline lies, in pixels.
    int Ascent(const FontSpec& font);

private:
    struct FontEntry;
    FontEntry& FindFont(const FontSpec& font);

    std::string m_arialStandIn;
    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    std::size_t m_maskCount = 0;
    TextMask m_empty;
};
