// Drawing tick labels: the mantissa, and for scaled values "x10" with the exponent in smaller
// figures raised above the line, laid out around the pen.

#include <cstdint>
#include <cstring>
#include <string>

#include "plot/PlotView.h"
#include "plot/TickLabelFormat.h"

namespace {

// Exponent figures are drawn this many pixels above the pen.
constexpr int kExponentRaise = 5;
// Pen steps from the anchor to the mantissa of a label with an exponent.
constexpr int kRightMantissaRise = 5;
constexpr int kLeftMantissaDx = -5;
constexpr int kLeftMantissaDy = 3;

}  // namespace

int CPlotView::DrawTickLabel(float value, int digits, int alignRight)
{
    const TickLabelText label = FormatTickLabel(value, digits);
    const int savedHeight = m_fontHeight;
    const char* mantissa = label.mantissa.c_str();

    m_alignRight = alignRight;
    if (label.exponent == 0) {
        DrawLabelText(mantissa);
        m_fontHeight = savedHeight;
        return 0;
    }
    if (m_alignRight) {
        // The mantissa ends at the anchor, a little raised; the exponent line starts below it,
        // about one (reduced) mantissa width to the left.
        StepPen(0, -kRightMantissaRise, 0);
        DrawLabelText(mantissa);
        m_alignRight = 0;
        m_fontHeight = m_fontHeight * 3 / 4;
        StepPen(-LabelTextWidth(mantissa), savedHeight * 5 / 4, 0);
    } else {
        StepPen(kLeftMantissaDx, kLeftMantissaDy, 0);
        DrawLabelText(mantissa);
        StepPen(0, m_fontHeight / 4, 0);
        m_fontHeight = m_fontHeight * 3 / 4;
    }
    DrawLabelText("x10");
    const std::string exponent = std::to_string(label.exponent);
    m_textRaise = kExponentRaise;
    DrawLabelText(exponent.c_str());
    m_textRaise = 0;
    m_fontHeight = savedHeight;
    return label.exponent;
}

void CPlotView::DrawLabelText(const char* text)
{
    const int length = static_cast<int>(std::strlen(text));
    CClientDC dc(this);
    ApplyPassClip(dc);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    font.Attach(CreateFontA(m_fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, "Arial"));
    CFont* previous = dc.SelectObject(&font);
    dc.SetTextColor(kLabelColour);
    if (m_alignRight) {
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        dc.TextOut(m_penX, m_penY - m_textRaise, text, length);
    } else {
        dc.TextOut(m_penX, m_penY - m_textRaise, text, length);
        StepPen(LabelTextWidth(text), 0, 0);
    }
    dc.SelectObject(previous);
    font.DeleteObject();
}

int CPlotView::LabelTextWidth(const char* text) const
{
    // An estimate from the length alone, in unsigned 32-bit arithmetic: 6.4 pixels a
    // character at height 16, rounded down over the whole text.
    const auto length = static_cast<std::uint32_t>(std::strlen(text));
    const auto height = static_cast<std::uint32_t>(m_fontHeight);
    return static_cast<int>(2u * length * height / 5u);
}
