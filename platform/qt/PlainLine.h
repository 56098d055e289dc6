#pragma once
// A line of plain text laid out from its letters: the glyphs and pen positions that Qt's text
// layout gives a line of printable ASCII in one font, put together from the layout of each
// letter alone and of each pair of neighbours, each made once and kept.
//
// Qt shapes a text anew at every layout of it, and that is most of the cost of drawing a short
// line. The readout box shows a new line of digits at every mouse move; with the letters kept,
// its repaint no longer shapes anything. A pair is taken only when its layout is the two
// letters' own glyphs one advance apart, so kerning, ligatures and a letter that another font
// must draw all make Lay refuse the text, and the box then lets Qt draw it.

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>

class PlainLine {
public:
    explicit PlainLine(const QFont& font) : m_font(font) {}

    const QFont& Font() const { return m_font; }

    // Lays `text` out from its letters. False when it has a character outside printable ASCII,
    // a letter that does not lay out as one glyph of the font's own, or a pair of neighbours
    // that does not lay out as the two letters side by side; the line is then left as it was.
    bool Lay(const QString& text);

    // The last text laid out: its glyphs, at positions from the line's top left with the
    // baseline at Ascent(), as QTextLayout places a line of it at (0, 0).
    const QGlyphRun& Glyphs() const { return m_run; }
    // Its natural width, trailing spaces included.
    qreal Width() const { return m_width; }
    qreal Ascent() const { return m_ascent; }
    // How far its letters' ink reaches above the baseline (Ink top, negative upwards) and below
    // it: the union of the letters' own ink boxes, so a bound of what the text's ink covers.
    qreal InkTop() const { return m_inkTop; }
    qreal InkBottom() const { return m_inkBottom; }

private:
    static constexpr int kFirst = 0x20;
    static constexpr int kCount = 0x7f - kFirst;

    struct Letter {
        bool known = false;
        bool plain = false;  // one glyph of the font's own engine
        std::uint32_t glyph = 0;
        qreal advance = 0.0;
        qreal inkTop = 0.0;
        qreal inkBottom = 0.0;
    };

    const Letter& LetterAt(int index);
    bool PairIsPlain(int first, int second);

    QFont m_font;
    QRawFont m_raw;  // the engine of the first letter laid out; every glyph must be its own
    bool m_rawKnown = false;
    qreal m_letterAscent = 0.0;
    std::array<Letter, kCount> m_letters{};
    // Two bits a pair: looked at, and plain.
    std::array<std::uint8_t, kCount * kCount> m_pairs{};

    QGlyphRun m_run;
    qreal m_width = 0.0;
    qreal m_ascent = 0.0;
    qreal m_inkTop = 0.0;
    qreal m_inkBottom = 0.0;
};
