#pragma once
// When a pair of neighbouring letters lays out as the two letters' own glyphs side by side, so
// that a line may be put together from letters kept once (platform/qt/PlainLine.h). Plain
// numbers only, so that the rule can be held to cases no installed font happens to show.

#include <cstdint>

// What a layout of one letter alone gave: its glyph and its advance.
struct PlainLetter {
    std::uint32_t glyph = 0;
    double advance = 0.0;
};

// What a layout of the two letters together gave: whether its one run is in the letters' own
// font, its glyphs and their pen positions, and the line's natural width.
struct LaidPair {
    bool oneRunOfTheLettersFont = false;
    int glyphs = 0;
    std::uint32_t firstGlyph = 0;
    std::uint32_t secondGlyph = 0;
    double firstX = 0.0, firstY = 0.0;
    double secondX = 0.0, secondY = 0.0;
    double width = 0.0;
};

// The two glyphs of their own, the first at the pen on the baseline (`ascent` down), the
// second one advance after it, and the pair as wide as the two advances: no kerning, no
// ligature, nothing that one letter does to the other, nor to the line's width.
inline bool PairLaysPlain(const LaidPair& laid, const PlainLetter& a, const PlainLetter& b,
                          double ascent)
{
    return laid.oneRunOfTheLettersFont && laid.glyphs == 2 && laid.firstGlyph == a.glyph &&
           laid.secondGlyph == b.glyph && laid.firstX == 0.0 && laid.firstY == ascent &&
           laid.secondX == a.advance && laid.secondY == ascent &&
           laid.width == a.advance + b.advance;
}
