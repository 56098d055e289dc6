// The legend of a plot of several curves, and the colours that tell the curves apart.

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/TextRaster.h"
#include "plot/PlotView.h"

namespace {

// Bright on the black plot and clear of the axes' and labels' greens; the first is the
// curve colour itself.
constexpr std::array<COLORREF, 10> kDarkPalette = {
    RGB(255, 255, 0),   RGB(0, 220, 255),   RGB(255, 90, 255),  RGB(255, 150, 0),
    RGB(255, 100, 100), RGB(130, 160, 255), RGB(255, 190, 210), RGB(200, 150, 255),
    RGB(210, 190, 120), RGB(0, 170, 170),
};
// Dark on the light plot, clear of its black axes.
constexpr std::array<COLORREF, 10> kLightPalette = {
    RGB(0, 0, 160),   RGB(200, 0, 0),   RGB(0, 130, 0),   RGB(220, 110, 0), RGB(130, 0, 170),
    RGB(0, 130, 140), RGB(140, 80, 20), RGB(200, 0, 130), RGB(110, 110, 0), RGB(70, 90, 130),
};

bool IsLight(COLORREF colour)
{
    return GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114 > 127500;
}

constexpr int kPad = 4;           // inside the legend's border
constexpr int kSample = 20;       // the length of a curve's line in its entry
constexpr int kSampleGap = 6;     // between the line and the name
constexpr int kColumnGap = 10;    // between columns of entries
constexpr int kFrameMargin = 10;  // from the frame, clear of its ticks

}  // namespace

COLORREF CurveColourFor(int index, COLORREF firstColour, COLORREF background)
{
    if (index <= 0)
        return firstColour;
    const auto& palette = IsLight(background) ? kLightPalette : kDarkPalette;
    // The palette's first colour is the first curve's, so the round goes over the others.
    const std::size_t others = palette.size() - 1;
    return palette[1 + static_cast<std::size_t>(index - 1) % others];
}

namespace {

FontSpec LegendFont(int height)
{
    FontSpec font;
    font.height = height;
    return font;
}

// The labels' font selected into a context for as long as it lives, text drawn from its top
// left corner over what is there.
class LabelFont {
public:
    LabelFont(CDC& dc, int height) : m_dc(dc)
    {
        m_font.Attach(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_SWISS, "Arial"));
        m_previous = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
    }
    ~LabelFont()
    {
        m_dc.SelectObject(m_previous);
        m_font.DeleteObject();
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_previous = nullptr;
};

int TextWidth(const std::string& text, int height)
{
    if (TextRasterizer* rasterizer = GetTextRasterizer())
        return rasterizer->Render(LegendFont(height), text).width;
    return static_cast<int>(2 * text.size() * static_cast<std::size_t>(height) / 5);
}

}  // namespace

void CPlotView::DrawLegend()
{
    const int curves = CurveCount();
    const auto nameOf = [this](int curve) -> const std::string& {
        return curve == 0 ? m_firstName : m_moreCurves[static_cast<std::size_t>(curve - 1)].name;
    };
    const auto colourOf = [this](int curve) {
        return curve == 0 ? m_curveColour
                          : m_moreCurves[static_cast<std::size_t>(curve - 1)].colour;
    };
    const int row = m_fontHeight + 2;
    int nameWidth = 0;
    for (int k = 0; k < curves; ++k)
        nameWidth = std::max(nameWidth, TextWidth(nameOf(k), m_fontHeight));
    const int entryWidth = kSample + kSampleGap + nameWidth;

    const CRect frame = FrameRect();
    const CRect inner(frame.left + kFrameMargin, frame.top + kFrameMargin,
                      frame.right - kFrameMargin, frame.bottom - kFrameMargin);
    // As many rows as the plot area holds, then another column.
    const int rows = std::clamp((inner.Height() - 2 * kPad) / row, 1, curves);
    const int columns = (curves + rows - 1) / rows;
    const int width = 2 * kPad + columns * entryWidth + (columns - 1) * kColumnGap;
    const int height = 2 * kPad + rows * row;

    // The corner where the curves set the fewest pixels; on a tie the first of top right, top
    // left, bottom right and bottom left.
    const std::array<CPoint, 4> corners = {CPoint(inner.right - width, inner.top),
                                           CPoint(inner.left, inner.top),
                                           CPoint(inner.right - width, inner.bottom - height),
                                           CPoint(inner.left, inner.bottom - height)};
    std::vector<COLORREF> inks;
    for (int k = 0; k < curves; ++k) {
        if (CurveShown(k))
            inks.push_back(colourOf(k));
    }
    const Framebuffer& surface = ClientFramebuffer();
    CPoint place = corners[1];
    if (width <= inner.Width() && height <= inner.Height()) {
        long long fewest = -1;
        for (const CPoint& corner : corners) {
            const CRect box =
                surface.ClipRect(CRect(corner.x, corner.y, corner.x + width, corner.y + height));
            long long covered = 0;
            for (int py = box.top; py < box.bottom; ++py) {
                for (int px = box.left; px < box.right; ++px) {
                    const COLORREF c = surface.GetPixel(px, py);
                    covered += std::find(inks.begin(), inks.end(), c) != inks.end() ? 1 : 0;
                }
            }
            if (fewest < 0 || covered < fewest) {
                fewest = covered;
                place = corner;
            }
        }
    }

    m_legendRect = CRect(place.x, place.y, place.x + width, place.y + height);
    CClientDC dc(this);
    ApplyPassClip(dc);
    dc.FillSolidRect(m_legendRect, m_backgroundColour);
    {
        CPen border(PS_SOLID, 1, m_axisColour);
        CPen* previous = dc.SelectObject(&border);
        dc.MoveTo(m_legendRect.left, m_legendRect.top);
        dc.LineTo(m_legendRect.right - 1, m_legendRect.top);
        dc.LineTo(m_legendRect.right - 1, m_legendRect.bottom - 1);
        dc.LineTo(m_legendRect.left, m_legendRect.bottom - 1);
        dc.LineTo(m_legendRect.left, m_legendRect.top);
        dc.SelectObject(previous);
        border.DeleteObject();
    }
    const LabelFont font(dc, m_fontHeight);
    for (int k = 0; k < curves; ++k) {
        const int left = m_legendRect.left + kPad + (k / rows) * (entryWidth + kColumnGap);
        const int top = m_legendRect.top + kPad + (k % rows) * row;
        const bool shown = CurveShown(k);
        if (shown) {
            CPen pen(PS_SOLID, 1, colourOf(k));
            CPen* previous = dc.SelectObject(&pen);
            dc.MoveTo(left, top + row / 2);
            dc.LineTo(left + kSample, top + row / 2);
            dc.SelectObject(previous);
            pen.DeleteObject();
        }
        // A hidden curve keeps its entry, dimmed, for a click to bring it back.
        dc.SetTextColor(shown ? m_labelColour : m_gridColour);
        dc.TextOut(left + kSample + kSampleGap, top + 1, nameOf(k));
        m_legendEntries.push_back({CRect(left, top, left + entryWidth, top + row), k});
    }
}

bool CPlotView::WriteNameWhereClear(const std::string& text, int top, int from, int to, int step)
{
    const Framebuffer& surface = ClientFramebuffer();
    const int width = TextWidth(text, m_fontHeight);
    const int bottom = top + m_fontHeight;
    if (width <= 0 || top < 0 || bottom > surface.Height() || !m_pass.clip || step == 0)
        return false;
    const CRect clip = *m_pass.clip;
    const auto clear = [&](const CRect& box) {
        if (box.left < clip.left || box.right > clip.right || box.top < clip.top ||
            box.bottom > clip.bottom)
            return false;
        for (int py = box.top; py < box.bottom; ++py) {
            for (int px = box.left; px < box.right; ++px) {
                if (surface.GetPixel(px, py) != m_backgroundColour)
                    return false;
            }
        }
        return true;
    };
    // A box a little wider than the text, so that it stands clear of what is beside it.
    constexpr int kMargin = 6;
    const int boxWidth = width + 2 * kMargin;
    for (int at = from; step < 0 ? at - boxWidth >= to : at + boxWidth <= to; at += step) {
        const int left = step < 0 ? at - boxWidth : at;
        const CRect box(left, top, left + boxWidth, bottom);
        if (!clear(box))
            continue;
        CClientDC dc(this);
        ApplyPassClip(dc);
        const LabelFont font(dc, m_fontHeight);
        dc.SetTextColor(m_labelColour);
        dc.TextOut(left + kMargin, top, text);
        return true;
    }
    return false;
}

void CPlotView::DrawXName()
{
    // In the x labels' row, from the frame's right end leftward.
    const CRect frame = FrameRect();
    WriteNameWhereClear(m_xName, frame.bottom + 3, frame.right, frame.left, -4);
}

void CPlotView::DrawYName()
{
    // Above the plot area, from its left end rightward.
    const CRect frame = FrameRect();
    WriteNameWhereClear(m_yName, frame.top - m_fontHeight - 4, frame.left - 40, frame.right, 4);
}
