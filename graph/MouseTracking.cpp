// The mouse over the graph window: a dotted crosshair follows the pointer (or the nearest
// point, with Lock to curve) and the readout gives its data position; a dragged rectangle
// becomes the new ranges. Everything here is drawn by inverting pixels, so drawing a line a
// second time takes it off the screen again; m_crossX/m_crossY and m_hoverShown remember what
// is on it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graph/GraphDialog.h"
#include "plot/TimeAxis.h"

namespace {

// The first position at or after `from` on the dot grid that starts at `start`.
long long FirstDotAtOrAfter(long long start, long long from)
{
    if (start >= from)
        return start;
    const long long steps = (from - start + kDotSpacing - 1) / kDotSpacing;
    return start + steps * kDotSpacing;
}

// The fewest significant digits, from the usual three up to the 17 that tell any two doubles
// apart, that write `value` otherwise than both its neighbours.
int DigitsApart(double value, double before, double after)
{
    constexpr int kFewest = 3;
    constexpr int kMost = 17;
    char text[64];
    char other[64];
    for (int digits = kFewest; digits < kMost; ++digits) {
        std::snprintf(text, sizeof text, "%#.*g", digits, value);
        std::snprintf(other, sizeof other, "%#.*g", digits, before);
        if (std::string(text) == other)
            continue;
        std::snprintf(other, sizeof other, "%#.*g", digits, after);
        if (std::string(text) != other)
            return digits;
    }
    return kMost;
}

}  // namespace

std::string CGraphDialog::TimeReadoutText(const std::string& readout, int px) const
{
    const double x = PixelToValueX(px);
    const double pixel = std::fabs(PixelToValueX(px + 1) - x);
    const std::size_t y = readout.find(", y = ");
    return "x = " + TimeText(x, pixel) + (y == std::string::npos ? "" : readout.substr(y));
}

std::string PreciseReadoutText(double x, double xBefore, double xAfter, double y, double yBefore,
                               double yAfter)
{
    char text[128];
    // Trailing zeros stay: they are digits the pixel tells.
    std::snprintf(text, sizeof text, "x = %#8.*g, y = %#8.*g", DigitsApart(x, xBefore, xAfter), x,
                  DigitsApart(y, yBefore, yAfter), y);
    return text;
}

// Horizontal when y1 == y2 (x2 is excluded), else vertical at column x1 (y2 is excluded).
// Only the part on the client area is walked, keeping the dots where the whole line has them.
void CGraphDialog::XorDottedLine(int x1, int y1, int x2, int y2)
{
    CClientDC dc(this);
    const Framebuffer& surface = ClientFramebuffer();
    const bool horizontal = y1 == y2;
    const long long start = horizontal ? x1 : y1;
    const long long end =
        std::min<long long>(horizontal ? x2 : y2, horizontal ? surface.Width() : surface.Height());
    for (long long i = FirstDotAtOrAfter(start, 0); i < end; i += kDotSpacing) {
        const int px = horizontal ? static_cast<int>(i) : x1;
        const int py = horizontal ? y1 : static_cast<int>(i);
        dc.SetPixel(px, py, dc.GetPixel(px, py) ^ m_invertMask);
    }
}

int CGraphDialog::NearestPointIndex(const float* values, int count, float x)
{
    return NearestPointSearch::Walk(values, count, x);
}

void CGraphDialog::ToggleHoverRect()
{
    m_hoverShown = !m_hoverShown;
    const CRect& r = m_hoverRect;
    XorDottedLine(r.left, r.top, r.right, r.top);
    XorDottedLine(r.right, r.top, r.right, r.bottom);
    XorDottedLine(r.left, r.bottom, r.right, r.bottom);
    XorDottedLine(r.left, r.top, r.left, r.bottom);
}

// The crosshair (or press mark) through (px, py): across the plot area and 10 pixels beyond
// it on every side; the horizontal line first.
void CGraphDialog::XorCross(int px, int py)
{
    XorDottedLine(m_left - kCrossOverhang, py, m_left + m_width + kCrossOverhang, py);
    XorDottedLine(px, m_top - kCrossOverhang, px, m_top + m_height + kCrossOverhang);
}

void CGraphDialog::OnMouseMove(UINT flags, CPoint point)
{
    // A middle-button drag moves the view first; the crosshair then goes on the new picture.
    // A move without the button means its release happened outside the window.
    if (m_moving.panning) {
        if (flags & MK_MBUTTON)
            PanTo(point);
        else
            EndPan();
    }
    m_cursorX = point.x;
    m_cursorY = point.y;
    int locked = -1;
    if (m_lockToCurve && !m_moreCurves.empty()) {
        // Among several curves: the nearest in x on each shown one, then the nearest of those
        // to the pointer.
        const auto [curve, k] = NearestShownPoint(point);
        if (curve >= 0) {
            const float* xs = curve == 0 ? m_xValues : m_moreCurves[curve - 1].x;
            const float* ys = curve == 0 ? m_yValues : m_moreCurves[curve - 1].y;
            m_lockedCurve = curve;
            locked = k;
            m_cursorX = DataToPixelX(xs[k]);
            m_cursorY = DataToPixelY(ys[k]);
        }
    } else if (m_lockToCurve && m_xValues != nullptr && m_yValues != nullptr && m_count >= 1) {
        const float t = static_cast<float>(PixelToDataX(point.x));
        // Among many points the walk would take a while on every move; the kept index finds
        // the same point.
        const int k = m_count >= kSummaryFromPoints
                          ? m_nearest.Find(m_xValues, m_count, m_dataGeneration, t)
                          : NearestPointIndex(m_xValues, m_count, t);
        locked = k;
        // Where the plot shows point k, with the mapping's limits on row and column.
        m_cursorX = DataToPixelX(m_xValues[k]);
        m_cursorY = DataToPixelY(m_yValues[k]);
    }

    const CRect& hover = m_hoverRect;
    const bool inside = hover.left < point.x && point.x < hover.right && hover.top < point.y &&
                        point.y < hover.bottom;
    if (inside != (m_hoverShown != 0))
        ToggleHoverRect();

    if (InPlotStrip(m_cursorY)) {
        if (m_preciseReadout) {
            const int cx = m_cursorX;
            const int cy = m_cursorY;
            m_readout =
                PreciseReadoutText(PixelToValueX(cx), PixelToValueX(cx - 1), PixelToValueX(cx + 1),
                                   PixelToValueY(cy), PixelToValueY(cy - 1), PixelToValueY(cy + 1))
                    .c_str();
        } else {
            m_readout.Format(kReadoutFormat, PixelToValueX(m_cursorX), PixelToValueY(m_cursorY));
        }
        // A time axis's x is the date and time, as fine as a pixel of the view tells.
        if (TimeOnX())
            m_readout = TimeReadoutText(m_readout.str(), m_cursorX).c_str();
        UpdateData(FALSE);
        // A crosshair at column 0 or left of it is not recorded as shown and stays until the
        // next repaint.
        if (m_crossX > 0)
            XorCross(m_crossX, m_crossY);
        XorCross(m_cursorX, m_cursorY);
        m_crossX = m_cursorX;
        m_crossY = m_cursorY;
    }
    ShowLockedPoint(point, locked);
    Default();
}

// The press mark is inverted without being recorded: it marks the corner of the drag and goes
// with the next repaint.
void CGraphDialog::OnLButtonDown(UINT, CPoint point)
{
    // A click on the legend shows or hides a curve, and starts no drag.
    if (ClickLegend(point)) {
        m_downX = 0;
        m_downY = 0;
        Default();
        return;
    }
    if (InPlotStrip(point.y)) {
        // The keys go to the plot from here on, not to a range box.
        SetFocus();
        m_downX = point.x;
        m_downY = point.y;
        XorCross(point.x, point.y);
    } else {
        m_downX = 0;
        m_downY = 0;
    }
    Default();
}

void CGraphDialog::OnLButtonUp(UINT, CPoint point)
{
    const bool pressRecorded = m_downX != 0 || m_downY != 0;
    // The pointer must have left the press point's row and column both.
    if (pressRecorded && point.x != m_downX && point.y != m_downY) {
        const int leftPx = std::min(point.x, m_downX);
        const int rightPx = std::max(point.x, m_downX);
        const int topPx = std::min(point.y, m_downY);
        const int bottomPx = std::max(point.y, m_downY);
        // Exactly the rectangle, stored as floats; nothing is rounded to ticks.
        const AxisRanges dragged = {
            static_cast<float>(PixelToDataX(leftPx)), static_cast<float>(PixelToDataX(rightPx)),
            static_cast<float>(PixelToDataY(bottomPx)), static_cast<float>(PixelToDataY(topPx))};
        // Columns (or rows) that fall on the same float give an empty range: no zoom.
        ViewChange change(*this);
        ShowRanges(dragged);
    }
    Default();
}
