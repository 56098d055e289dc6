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
// An axis's offset is written this far above the plot area's top edge, inside the plot strip.
constexpr int kOffsetRise = 22;

}  // namespace

int CPlotView::DrawTickLabel(float value, int digits, int alignRight)
{
    return DrawLabel(FormatTickLabel(value, digits), alignRight);
}

int CPlotView::DrawAxisTickLabel(float t, const AxisOffset& offset, int digits, int alignRight)
{
    if (offset.Identity())
        return DrawTickLabel(t, digits, alignRight);
    TickLabelText label = FormatTickLabel(t, digits);
    // The tick at zero is the base itself, written "0" whatever the scale.
    if (t != 0.0f)
        label.exponent += offset.exponent;
    return DrawLabel(label, alignRight);
}

void CPlotView::DrawAxisOffsets()
{
    const int savedX = m_penX;
    const int savedY = m_penY;
    const int savedAlign = m_alignRight;
    // In the plot strip above the plot area's top edge, clear of the frame and its labels.
    const int row = m_top - kOffsetRise;
    if (!m_yOffset.Identity() && m_yOffset.base != 0.0) {
        m_penX = m_left;
        m_penY = row;
        TickLabelText label = OffsetLabel(m_yOffset);
        label.mantissa = "y " + label.mantissa;
        DrawLabel(label, 0);
    }
    if (!m_xOffset.Identity() && m_xOffset.base != 0.0) {
        TickLabelText label = OffsetLabel(m_xOffset);
        label.mantissa = "x " + label.mantissa;
        // Ending at the frame's right edge, by the width the label's pieces are estimated at.
        int width = LabelTextWidth(label.mantissa.c_str());
        if (label.exponent != 0) {
            const int savedHeight = m_fontHeight;
            m_fontHeight = m_fontHeight * 3 / 4;
            width += kLeftMantissaDx + LabelTextWidth("x10") +
                     LabelTextWidth(std::to_string(label.exponent).c_str());
            m_fontHeight = savedHeight;
        }
        m_penX = m_left + m_width - width;
        m_penY = row;
        DrawLabel(label, 0);
    }
    m_penX = savedX;
    m_penY = savedY;
    m_alignRight = savedAlign;
}

int CPlotView::DrawLabel(const TickLabelText& label, int alignRight)
{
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
