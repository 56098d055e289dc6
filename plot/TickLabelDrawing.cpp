// Drawing tick labels: the mantissa, and for scaled values "x10" with the exponent in smaller
// figures raised above the line, laid out around the pen; and the layout itself, with the
// pixels each text inks, from which the axes keep every label inside the picture and apart.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/TextRaster.h"
#include "plot/LabelLayout.h"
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

// LabelTextWidth's estimate at a given height: from the length alone, in unsigned 32-bit
// arithmetic, 6.4 pixels a character at height 16, rounded down over the whole text.
int WidthAt(const char* text, int fontHeight)
{
    const auto length = static_cast<std::uint32_t>(std::strlen(text));
    const auto height = static_cast<std::uint32_t>(fontHeight);
    return static_cast<int>(2u * length * height / 5u);
}

// The bounds of the pixels a piece inks, from the mask the rasterizer draws it with; without a
// rasterizer nothing is drawn, and the cell its width estimate gives stands in.
CRect PieceInk(const LabelPiece& piece)
{
    const int top = piece.y - piece.raise;
    TextRasterizer* rasterizer = GetTextRasterizer();
    if (!rasterizer || piece.height <= 0) {
        const int width = static_cast<int>(2 * piece.text.size() * std::max(piece.height, 0) / 5);
        const int left = piece.alignRight ? piece.x - width : piece.x;
        return CRect(left, top, left + width, top + std::max(piece.height, 0));
    }
    // The font DrawLabelText asks CreateFontA for.
    FontSpec font;
    font.height = piece.height;
    const TextMask& mask = rasterizer->Render(font, piece.text);
    const int left = piece.alignRight ? piece.x - mask.width : piece.x;
    CRect ink(0, 0, 0, 0);
    bool any = false;
    for (int row = 0; row < mask.height; ++row) {
        for (int column = 0; column < mask.width; ++column) {
            if (!mask.bits[static_cast<std::size_t>(row) * mask.width + column])
                continue;
            if (!any) {
                ink = CRect(column, row, column + 1, row + 1);
                any = true;
            }
            ink.left = std::min(ink.left, column);
            ink.right = std::max(ink.right, column + 1);
            ink.top = std::min(ink.top, row);
            ink.bottom = std::max(ink.bottom, row + 1);
        }
    }
    if (!any)
        return CRect(0, 0, 0, 0);
    return CRect(left + ink.left, top + ink.top, left + ink.right, top + ink.bottom);
}

}  // namespace

void PlacedLabel::Shift(int dx, int dy)
{
    for (LabelPiece& piece : pieces) {
        piece.x += dx;
        piece.y += dy;
    }
    for (CRect& rect : ink) {
        if (!rect.IsRectEmpty())
            rect = CRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
    }
    endX += dx;
    endY += dy;
}

CRect PlacedLabel::Bounds() const
{
    CRect bounds(0, 0, 0, 0);
    bool any = false;
    for (const CRect& rect : ink) {
        if (rect.IsRectEmpty())
            continue;
        if (!any) {
            bounds = rect;
            any = true;
        }
        bounds = CRect(std::min(bounds.left, rect.left), std::min(bounds.top, rect.top),
                       std::max(bounds.right, rect.right), std::max(bounds.bottom, rect.bottom));
    }
    return bounds;
}

bool LabelsTouch(const PlacedLabel& a, const PlacedLabel& b)
{
    for (const CRect& p : a.ink) {
        for (const CRect& q : b.ink) {
            // Right and bottom edges are exclusive: equal edges are neighbouring pixels.
            if (!p.IsRectEmpty() && !q.IsRectEmpty() && p.left <= q.right && q.left <= p.right &&
                p.top <= q.bottom && q.top <= p.bottom)
                return true;
        }
    }
    return false;
}

bool FitInside(PlacedLabel& label, const CRect& area)
{
    const CRect bounds = label.Bounds();
    if (bounds.IsRectEmpty())
        return true;
    if (bounds.Width() > area.Width() || bounds.bottom - bounds.top > area.bottom - area.top)
        return false;
    // A label cut by the edge moves in, as little as brings its last glyph column or row
    // inside.
    const auto inward = [](int low, int high, int areaLow, int areaHigh) {
        if (low < areaLow)
            return areaLow - low;
        if (high > areaHigh)
            return areaHigh - high;
        return 0;
    };
    label.Shift(inward(bounds.left, bounds.right, area.left, area.right),
                inward(bounds.top, bounds.bottom, area.top, area.bottom));
    return true;
}

CRect LabelArea(const CPlotView& view)
{
    const CRect area = view.ClientFramebuffer().ClipRect(view.PlotStripRect());
    return area.IsRectEmpty() ? CRect(0, 0, 0, 0) : area;
}

int CPlotView::DrawTickLabel(float value, int digits, int alignRight)
{
    return DrawLabel(FormatTickLabel(value, digits), alignRight);
}

TickLabelText AxisTickLabelText(float t, const AxisOffset& offset, int digits)
{
    TickLabelText label = FormatTickLabel(t, digits);
    // The tick at zero is the base itself, written "0" whatever the scale.
    if (!offset.Identity() && t != 0.0f)
        label.exponent += offset.exponent;
    return label;
}

int CPlotView::DrawAxisTickLabel(float t, const AxisOffset& offset, int digits, int alignRight)
{
    return DrawLabel(AxisTickLabelText(t, offset, digits), alignRight);
}

TickLabelText CPlotView::TickLabelFor(float t, bool isX) const
{
    if (m_logValueLabels && (isX ? m_logX : m_logY))
        return FormatLogValueLabel(t);
    return AxisTickLabelText(t, isX ? m_xOffset : m_yOffset, m_labelDigits);
}

namespace {

// The x axis's offset ends at the frame's right edge by the width its pieces are estimated at.
int EstimatedOffsetWidth(const CPlotView& view, const TickLabelText& label)
{
    int width = view.LabelTextWidth(label.mantissa.c_str());
    if (label.exponent != 0) {
        const int reduced = view.m_fontHeight * 3 / 4;
        width += kLeftMantissaDx + WidthAt("x10", reduced) +
                 WidthAt(std::to_string(label.exponent).c_str(), reduced);
    }
    return width;
}

// What a time axis writes once: the context its labels leave out, and whether its times are
// UTC.
std::string TimeContextText(const CPlotView& view, const TimeTicks& ticks)
{
    if (!view.m_xTimeUtc)
        return ticks.context;
    return ticks.context.empty() ? "UTC" : ticks.context + " UTC";
}

}  // namespace

std::optional<TimeTicks> XTimeTicks(const CPlotView& view)
{
    if (!view.m_xTime || view.m_logX)
        return std::nullopt;
    TimeTicks ticks = ComputeTimeTicks(view.m_xOffset.ToData(view.m_xMin),
                                       view.m_xOffset.ToData(view.m_xMax), view.m_width);
    if (ticks.ticks.empty())
        return std::nullopt;
    return ticks;
}

OffsetPlacement PlaceAxisOffsets(const CPlotView& view)
{
    OffsetPlacement placement;
    const CRect area = LabelArea(view);
    // In the plot strip above the plot area's top edge, clear of the frame and its labels.
    const int row = view.m_top - kOffsetRise;
    if (!view.m_yOffset.Identity() && view.m_yOffset.base != 0.0) {
        TickLabelText label = OffsetLabel(view.m_yOffset);
        label.mantissa = "y " + label.mantissa;
        PlacedLabel placed = MeasuredLabel(view, label, 0, view.m_left, row);
        if (FitInside(placed, area))
            placement.y = std::move(placed);
        else
            placement.yUnlabelled = true;
    }
    const std::optional<TimeTicks> time = XTimeTicks(view);
    // A time axis states its date, not the offset its floats are drawn through.
    if (time ? !time->context.empty() || view.m_xTimeUtc
             : !view.m_xOffset.Identity() && view.m_xOffset.base != 0.0) {
        TickLabelText label =
            time ? TickLabelText{TimeContextText(view, *time), 0} : OffsetLabel(view.m_xOffset);
        if (!time)
            label.mantissa = "x " + label.mantissa;
        const int width = EstimatedOffsetWidth(view, label);
        PlacedLabel placed = MeasuredLabel(view, label, 0, view.m_left + view.m_width - width, row);
        bool fits = FitInside(placed, area);
        // On a narrow window it moves right, past the frame's edge, to clear the y axis's.
        if (fits && placement.y && LabelsTouch(placed, *placement.y)) {
            placed.Shift(placement.y->Bounds().right + 1 - placed.Bounds().left, 0);
            fits = placed.Bounds().right <= area.right;
        }
        if (fits)
            placement.x = std::move(placed);
        else
            placement.xUnlabelled = true;
    }
    return placement;
}

void CPlotView::DrawAxisOffsets()
{
    const int savedX = m_penX;
    const int savedY = m_penY;
    const int savedAlign = m_alignRight;
    const OffsetPlacement placement = PlaceAxisOffsets(*this);
    if (placement.y)
        DrawPlacedLabel(*placement.y);
    if (placement.x)
        DrawPlacedLabel(*placement.x);
    m_penX = savedX;
    m_penY = savedY;
    m_alignRight = savedAlign;
}

PlacedLabel LayOutLabel(const CPlotView& view, const TickLabelText& label, int alignRight, int x,
                        int y)
{
    const int height = view.m_fontHeight;
    const int reduced = height * 3 / 4;
    const auto width = [](const std::string& text, int atHeight) {
        return WidthAt(text.c_str(), atHeight);
    };
    PlacedLabel placed;
    if (label.exponent == 0) {
        placed.pieces.push_back({label.mantissa, x, y, height, 0, alignRight});
        placed.endX = alignRight ? x : x + width(label.mantissa, height);
        placed.endY = y;
        placed.endAlign = alignRight;
    } else {
        int lineX = 0;
        int lineY = 0;
        if (alignRight) {
            // The mantissa ends at the anchor, a little raised; the exponent line starts below
            // it, about one (reduced) mantissa width to the left.
            const int mantissaY = y - kRightMantissaRise;
            placed.pieces.push_back({label.mantissa, x, mantissaY, height, 0, 1});
            lineX = x - width(label.mantissa, reduced);
            lineY = mantissaY + height * 5 / 4;
        } else {
            const int mantissaX = x + kLeftMantissaDx;
            const int mantissaY = y + kLeftMantissaDy;
            placed.pieces.push_back({label.mantissa, mantissaX, mantissaY, height, 0, 0});
            lineX = mantissaX + width(label.mantissa, height);
            lineY = mantissaY + height / 4;
        }
        const std::string exponent = std::to_string(label.exponent);
        const int exponentX = lineX + width("x10", reduced);
        placed.pieces.push_back({"x10", lineX, lineY, reduced, 0, 0});
        placed.pieces.push_back({exponent, exponentX, lineY, reduced, kExponentRaise, 0});
        placed.endX = exponentX + width(exponent, reduced);
        placed.endY = lineY;
        placed.endAlign = 0;
    }
    return placed;
}

PlacedLabel MeasuredLabel(const CPlotView& view, const TickLabelText& label, int alignRight, int x,
                          int y)
{
    PlacedLabel placed = LayOutLabel(view, label, alignRight, x, y);
    for (const LabelPiece& piece : placed.pieces)
        placed.ink.push_back(PieceInk(piece));
    return placed;
}

int CPlotView::DrawLabel(const TickLabelText& label, int alignRight)
{
    DrawPlacedLabel(LayOutLabel(*this, label, alignRight, m_penX, m_penY));
    return label.exponent;
}

void CPlotView::DrawPlacedLabel(const PlacedLabel& label)
{
    const int savedHeight = m_fontHeight;
    for (const LabelPiece& piece : label.pieces) {
        m_penX = piece.x;
        m_penY = piece.y;
        m_fontHeight = piece.height;
        m_alignRight = piece.alignRight;
        m_textRaise = piece.raise;
        DrawLabelText(piece.text.c_str());
    }
    m_textRaise = 0;
    m_fontHeight = savedHeight;
    m_penX = label.endX;
    m_penY = label.endY;
    m_alignRight = label.endAlign;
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
    dc.SetTextColor(m_labelColour);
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

int CPlotView::LabelTextWidth(const char* text) const { return WidthAt(text, m_fontHeight); }
