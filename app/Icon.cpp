// The program's icon: a little plot in the graph window's own colours, a green frame with
// ticks around a black field, a yellow peak and white dots on it. Drawn as character art so
// that the picture can be read and edited here; the table turns it into palette indices at
// compile time.

#include "app/Icon.h"

#include <cstdint>

#include "app/ResourceIds.h"

namespace {

// The classic 16-colour palette, with the plot's axis green in place of the dark green.
constexpr COLORREF kPalette[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 200, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// Art characters: '.' black, 'G' axis green, 'Y' curve yellow, 'W' dot white.
constexpr int kNotAColour = 16;
constexpr int PaletteIndex(char c)
{
    switch (c) {
    case '.':
        return 0;
    case 'G':
        return 2;
    case 'Y':
        return 11;
    case 'W':
        return 15;
    default:
        return kNotAColour;
    }
}

template <int N>
struct IconPixels {
    std::uint8_t index[N * N] = {};
    bool valid = true;  // every row N characters, every character a known colour
};

template <int N>
constexpr IconPixels<N> FromArt(const char* const (&rows)[N])
{
    IconPixels<N> result;
    for (int row = 0; row < N; ++row) {
        const char* text = rows[row];
        for (int col = 0; col < N; ++col) {
            const int index = text[col] == '\0' ? kNotAColour : PaletteIndex(text[col]);
            if (index == kNotAColour || (col == N - 1 && text[N] != '\0')) {
                result.valid = false;
                return result;
            }
            result.index[row * N + col] = static_cast<std::uint8_t>(index);
        }
    }
    return result;
}

// The pictures are drawn one row a line.
// clang-format off
constexpr const char* kArt32[32] = {
    "................................",
    "................................",
    "..GGGGGGGGGGGGGGGGGGGGGGGGGGGG..",
    "..G......G......G......G.....G..",
    "..G......G......G......G.....G..",
    "..G..........................G..",
    "..G..........................G..",
    "..G...........YYY............G..",
    "..GGG.........Y..Y.........GGG..",
    "..G..........W...W...........G..",
    "..G..........Y....Y..........G..",
    "..G.........Y.....Y..........G..",
    "..G.........Y......Y.........G..",
    "..G........Y.......Y.........G..",
    "..G........Y........Y........G..",
    "..GGG......Y........Y......GGG..",
    "..G.......Y.........Y........G..",
    "..G.......Y..........Y.......G..",
    "..G......W...........W.......G..",
    "..G......Y............Y......G..",
    "..G.....Y.............Y......G..",
    "..G....Y...............Y.....G..",
    "..GGG.Y.................Y..GGG..",
    "..G.YW...................WY..G..",
    "..G........................Y.G..",
    "..G..........................G..",
    "..G..........................G..",
    "..G......G......G......G.....G..",
    "..G......G......G......G.....G..",
    "..GGGGGGGGGGGGGGGGGGGGGGGGGGGG..",
    "................................",
    "................................",
};

constexpr const char* kArt16[16] = {
    "................",
    ".GGGGGGGGGGGGGG.",
    ".G............G.",
    ".G............G.",
    ".G.....WY.....G.",
    ".GG....Y.Y....G.",
    ".G....Y..Y....G.",
    ".G....Y...Y...G.",
    ".G...Y....W...G.",
    ".G...Y.....Y..G.",
    ".GG.W......Y..G.",
    ".G.Y........Y.G.",
    ".G...........WG.",
    ".G...G....G...G.",
    ".GGGGGGGGGGGGGG.",
    "................",
};
// clang-format on

constexpr IconPixels<32> kPixels32 = FromArt(kArt32);
constexpr IconPixels<16> kPixels16 = FromArt(kArt16);
static_assert(kPixels32.valid, "the 32 x 32 art must be 32 rows of 32 known characters");
static_assert(kPixels16.valid, "the 16 x 16 art must be 16 rows of 16 known characters");

constexpr int kOpaque = -1;

}  // namespace

constinit const IconResource kMainIcon = {
    IDR_MAINICON,
    {32, kPalette, kPixels32.index, kOpaque},
    {16, kPalette, kPixels16.index, kOpaque},
};
