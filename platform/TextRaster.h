#pragma once
// Glyph rasterising for TextOut. The framebuffer itself knows no fonts: a backend (the Qt one
// in platform/qt) turns a text in a font into a coverage mask once, and the framebuffer copies
// the mask's set pixels in the text colour. Masks are 1 bit per pixel in effect (no smoothing),
// so text pixels hold exactly the text colour and a pixel read gives back what was drawn.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cell height of a font asked for with height 0, as of a fresh context's font.
inline constexpr int kDefaultFontHeight = 16;

struct FontSpec {
    int height = kDefaultFontHeight;  // cell height in pixels (a positive CreateFontA height)
    int weight = 400;                 // FW_NORMAL
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face = "Arial";
    bool operator==(const FontSpec&) const = default;
};

struct TextMask {
    int width = 0;                   // advance width of the whole text in pixels
    int height = 0;                  // cell height: the text's top is row 0
    std::vector<std::uint8_t> bits;  // width * height, 1 where the text covers a pixel
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // The mask of `text` (bytes, one character each) in `font`. It stays valid until the next
    // Render call: a backend may cache masks and drop old ones to keep its cache bounded.
    virtual const TextMask& Render(const FontSpec& font, std::string_view text) = 0;
};

// The rasterizer used by every device context; set by the platform session. Null before that,
// in which case text draws nothing.
TextRasterizer* GetTextRasterizer();
void SetTextRasterizer(TextRasterizer* rasterizer);
