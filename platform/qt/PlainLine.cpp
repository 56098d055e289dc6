/*
 * Lays out a line of text in one font by adding up letter widths measured earlier, instead of
 * running Qt's layout on each text. Lay takes a text only if each letter and each neighbouring
 * pair is plain; LetterAt and PairIsPlain find that out with a small QTextLayout on first use and
 * keep the answer. The first letter that gives a single glyph sets the raw font and ascent the
 * others must match. When Lay returns false, the result of its last success still stands.
 */
#include "platform/qt/PlainLine.h"

#include "platform/qt/PlainPair.h"

#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// The number of runs matters to the callers: Qt starts another run where the font changes, so more
// than one means the text is not plain.
struct LaidOut {
    QList<QGlyphRun> runs;
    qreal width = 0.0;
    qreal ascent = 0.0;
};

// One line of `text` as a line edit lays its text out: left to right, trailing spaces counted
// in its width, no wrapping.
LaidOut LayOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return {layout.glyphRuns(), line.naturalTextWidth(), line.ascent()};
}

// An entry of 0 has not been measured, 1 was measured and refused, and 3 was measured and is
// plain.
constexpr std::uint8_t kPairSeen = 1;
constexpr std::uint8_t kPairPlain = 2;

}  // namespace

const PlainLine::Letter& PlainLine::LetterAt(int index)
{
    Letter& letter = m_letters[static_cast<std::size_t>(index)];
    if (letter.known)
        return letter;
    // Set before the tests, so that a letter refused below is not laid out again at each use.
    letter.known = true;
    const QChar c(static_cast<char16_t>(kFirst + index));
    const LaidOut laid = LayOut(QString(c), m_font);
    if (laid.runs.size() != 1 || laid.runs[0].glyphIndexes().size() != 1)
        return letter;
    const QGlyphRun& run = laid.runs[0];
    if (!m_rawKnown) {
        m_raw = run.rawFont();
        m_letterAscent = laid.ascent;
        m_rawKnown = true;
    }
    // A letter that a fallback font draws, or drawn anywhere but at the pen, is left to Qt.
    if (run.rawFont() != m_raw || laid.ascent != m_letterAscent ||
        run.positions()[0] != QPointF(0.0, m_letterAscent))
        return letter;
    const QRectF ink = QFontMetricsF(m_font).boundingRect(c);
    letter.plain = true;
    letter.glyph = run.glyphIndexes()[0];
    letter.advance = laid.width;
    // Ink is measured from the baseline with y downwards, so the top of a letter standing on it is
    // negative.
    letter.inkTop = ink.top();
    letter.inkBottom = ink.bottom();
    return letter;
}

bool PlainLine::PairIsPlain(int first, int second)
{
    // The order counts: "AV" and "VA" have separate entries, since kerning can differ between
    // them.
    std::uint8_t& pair = m_pairs[static_cast<std::size_t>(first * kCount + second)];
    if (pair & kPairSeen)
        return (pair & kPairPlain) != 0;
    pair = kPairSeen;
    const Letter& a = LetterAt(first);
    const Letter& b = LetterAt(second);
    // Past this point m_raw and m_letterAscent are set, as no letter becomes plain without them.
    if (!a.plain || !b.plain)
        return false;
    const QChar letters[2] = {QChar(static_cast<char16_t>(kFirst + first)),
                              QChar(static_cast<char16_t>(kFirst + second))};
    const QString text(letters, 2);
    const LaidOut laid = LayOut(text, m_font);
    if (laid.runs.size() != 1)
        return false;
    const QGlyphRun& run = laid.runs[0];
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    LaidPair pairLaid;
    pairLaid.oneRunOfTheLettersFont = run.rawFont() == m_raw;
    pairLaid.glyphs = static_cast<int>(glyphs.size());
    // A ligature turns two letters into one glyph, so positions are read only when there are two.
    if (glyphs.size() == 2 && positions.size() == 2) {
        pairLaid.firstGlyph = glyphs[0];
        pairLaid.secondGlyph = glyphs[1];
        pairLaid.firstX = positions[0].x();
        pairLaid.firstY = positions[0].y();
        pairLaid.secondX = positions[1].x();
        pairLaid.secondY = positions[1].y();
    }
    pairLaid.width = laid.width;
    const bool plain =
        PairLaysPlain(pairLaid, {a.glyph, a.advance}, {b.glyph, b.advance}, m_letterAscent);
    if (plain)
        pair |= kPairPlain;
    return plain;
}

bool PlainLine::Lay(const QString& text)
{
    // Collected locally and stored at the end, so that a refusal halfway leaves the members as
    // they were.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal pen = 0.0;
    // Starting from 0 keeps the baseline within the ink range: a line whose ink runs only from 1
    // to 2 gets 0 to 2.
    qreal inkTop = 0.0;
    qreal inkBottom = 0.0;
    int previous = -1;
    for (const QChar c : text) {
        const int index = static_cast<int>(c.unicode()) - kFirst;
        if (index < 0 || index >= kCount)
            return false;
        const Letter& letter = LetterAt(index);
        if (!letter.plain || (previous >= 0 && !PairIsPlain(previous, index)))
            return false;
        glyphs.push_back(letter.glyph);
        // Advances are whole 64ths of a pixel, which a sum of doubles keeps exact, as Qt's
        // fixed-point pen does.
        positions.push_back(QPointF(pen, m_letterAscent));
        // With advances of 7.5 and 6 the glyphs stand at 0 and 7.5, and the width ends as 13.5.
        pen += letter.advance;
        inkTop = std::min(inkTop, letter.inkTop);
        inkBottom = std::max(inkBottom, letter.inkBottom);
        previous = index;
    }
    // Empty text arrives here too, and gets a run without glyphs and a width of 0.
    m_run.setRawFont(m_raw);
    m_run.setGlyphIndexes(glyphs);
    m_run.setPositions(positions);
    m_width = pen;
    m_ascent = m_letterAscent;
    m_inkTop = inkTop;
    m_inkBottom = inkBottom;
    return true;
}
