// The axes: the frame with the two zero lines, and the tick marks with their labels on the
// bottom and left edges and mirror marks on the top and right edges.

#include <cmath>

#include "plot/PlotView.h"

namespace {

constexpr int kTickMark = 4;      // each stroke of a mark, and a mirror mark
constexpr int kXLabelPeriod = 2;  // x labels on ticks 0, 2, 4, ...
// y labels on ticks 0, 4, 8, ... on a plot area this high or lower, else 0, 2, 4, ...
constexpr int kShortPlotHeight = 100;
constexpr int kShortYLabelPeriod = 4;
constexpr int kTallYLabelPeriod = 2;
// From the end of an 8-pixel mark to the label's anchor.
constexpr int kXLabelDx = -6;
constexpr int kXLabelDy = 12;
constexpr int kYLabelDx = -12;
constexpr int kYLabelDy = -7;
// A tick this close to zero, in steps, is the tick at zero with a rounding residue.
constexpr double kZeroSnap = 0.001;

}  // namespace

void CPlotView::DrawFrame()
{
    m_penColour = m_axisColour;
    PlotTo(m_xMin, m_yMin, 0);
    PlotTo(m_xMax, m_yMin, 1);
    PlotTo(m_xMax, m_yMax, 1);
    PlotTo(m_xMin, m_yMax, 1);
    PlotTo(m_xMin, m_yMin, 1);
    // The zero lines, wherever zero maps, inside the frame or not.
    PlotTo(0.0f, m_yMin, 0);
    PlotTo(0.0f, m_yMax, 1);
    PlotTo(m_xMin, 0.0f, 0);
    PlotTo(m_xMax, 0.0f, 1);
}

float CPlotView::NextTick(float t, float step)
{
    // Ticks accumulate by addition rather than as first tick plus a multiple of the step; the
    // snap turns the rounding residue near zero into a true zero.
    const double next = static_cast<double>(t) + step;
    if (std::fabs(next / step) < kZeroSnap)
        return 0.0f;
    return static_cast<float>(next);
}

void CPlotView::DrawXTicks() { DrawTicks(TickAxis::X); }

void CPlotView::DrawYTicks() { DrawTicks(TickAxis::Y); }

int CPlotView::DrawTicks(TickAxis axis)
{
    const bool isX = axis == TickAxis::X;
    m_penColour = m_axisColour;
    const float low = isX ? m_xMin : m_yMin;
    float t = isX ? ComputeTicks(m_xMin, m_xMax) : ComputeTicks(m_yMin, m_yMax);
    if (t < low)
        t = static_cast<float>(static_cast<double>(t) + m_tickStep);

    const int yLabelPeriod = m_height <= kShortPlotHeight ? kShortYLabelPeriod : kTallYLabelPeriod;
    const int labelPeriod = isX ? kXLabelPeriod : yLabelPeriod;
    // Strokes go into the plot area: up from the bottom edge, right from the left edge.
    const int strokeDx = isX ? 0 : kTickMark;
    const int strokeDy = isX ? -kTickMark : 0;
    int k = 0;
    for (;;) {
        if (isX)
            PlotTo(t, m_yMin, 0);
        else
            PlotTo(m_xMin, t, 0);
        StepPen(strokeDx, strokeDy, 1);
        if (k % labelPeriod == 0) {
            StepPen(strokeDx, strokeDy, 1);
            if (isX)
                StepPen(kXLabelDx, kXLabelDy, 0);
            else
                StepPen(kYLabelDx, kYLabelDy, 0);
            DrawTickLabel(t, m_labelDigits, isX ? 0 : 1);
        }
        if (isX)
            PlotTo(t, m_yMax, 0);
        else
            PlotTo(m_xMax, t, 0);
        StepPen(-strokeDx, -strokeDy, 1);

        const float nextTick = NextTick(t, m_tickStep);
        ++k;
        // Where the step no longer moves a float tick (a range narrow for its distance from
        // zero) the loop would never end.
        if (!(nextTick > t) || k >= kMaxTicks)
            break;
        t = nextTick;
        if (!(t <= m_lastTick))
            break;
    }
    return k;
}
