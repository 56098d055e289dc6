// Moving about the plot: the wheel zooms about the point under the pointer, the middle button
// drags the view along, the arrow keys move it by a tenth, and the window keeps the views it
// has left so that Alt+Left (or Backspace) and Alt+Right go back and forward through them.
//
// These change the ranges without rounding them to ticks, as the drag zoom does: a point
// under the pointer must stay there, and a rounded range would jump away from it.

#include <cmath>

#include "graph/GraphDialog.h"

CGraphDialog::ViewChange::ViewChange(CGraphDialog& graph, bool record) : m_graph(graph)
{
    if (m_graph.m_viewChangeDepth++ != 0)
        return;
    // A drag still on is over: its own entry goes first, in the order things happened.
    m_graph.EndPan();
    if (record && !m_graph.m_beforeFirstPaint)
        m_before = m_graph.CurrentView();
}

CGraphDialog::ViewChange::~ViewChange()
{
    if (--m_graph.m_viewChangeDepth != 0)
        return;
    // A command that left everything as it was (Full on the full view) adds no step back.
    if (m_before && *m_before != m_graph.CurrentView())
        m_graph.m_history.Record(*m_before);
}

GraphView CGraphDialog::CurrentView() const
{
    return {CurrentRanges(), m_logX != 0, m_logY != 0, m_includeOrigin != 0};
}

bool CGraphDialog::ShowRanges(const AxisRanges& ranges)
{
    if (!TakeRanges(ranges))
        return false;
    UpdateData(FALSE);
    KeepRanges();
    m_needsPaint = 1;
    OnPaint();
    return true;
}

// Edges included: the frame's own lines belong to the plot area.
bool CGraphDialog::InPlotArea(CPoint point) const
{
    return m_width > 0 && m_height > 0 && point.x >= m_left && point.x <= m_left + m_width &&
           point.y >= m_top && point.y <= m_top + m_height;
}

BOOL CGraphDialog::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!InPlotStrip(point.y))
        return FALSE;
    // The keys go to the plot from here on, not to a range box.
    SetFocus();
    if (!InPlotArea(point) || m_beforeFirstPaint)
        return TRUE;
    // Parts of a notch add up; a turn back the other way starts again from nothing, as the
    // user feels it.
    if ((m_moving.wheelRemainder > 0 && delta < 0) || (m_moving.wheelRemainder < 0 && delta > 0))
        m_moving.wheelRemainder = 0;
    m_moving.wheelRemainder += delta;
    const int notches = m_moving.wheelRemainder / WHEEL_DELTA;
    m_moving.wheelRemainder -= notches * WHEEL_DELTA;
    if (notches == 0)
        return TRUE;

    const bool control = (flags & MK_CONTROL) != 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    const bool zoomX = control || !shift;
    const bool zoomY = shift || !control;
    // Away from the user (a positive delta) zooms in. The spans on either side of the point
    // under the pointer scale alike, so the point keeps its pixel.
    const double factor = std::pow(kWheelZoomFactor, -notches);
    const AxisRanges ranges = CurrentRanges().ZoomedAbout(
        zoomX ? PixelToDataX(point.x) : 0.0, zoomY ? PixelToDataY(point.y) : 0.0,
        zoomX ? factor : 1.0, zoomY ? factor : 1.0);
    // Beyond the floats or down to a span no scale can show, the view stays.
    ViewChange change(*this);
    ShowRanges(ranges);
    return TRUE;
}

void CGraphDialog::OnMButtonDown(UINT, CPoint point)
{
    EndPan();
    if (InPlotStrip(point.y)) {
        SetFocus();
        if (m_width > 0 && m_height > 0 && !m_beforeFirstPaint) {
            m_moving.panning = true;
            m_moving.panGrab = point;
            m_moving.panFrom = CurrentRanges();
            m_moving.panXScale = m_xScale;
            m_moving.panYScale = m_yScale;
            m_moving.panStartView = CurrentView();
        }
    }
    Default();
}

void CGraphDialog::OnMButtonUp(UINT, CPoint point)
{
    if (m_moving.panning) {
        PanTo(point);
        EndPan();
    }
    Default();
}

// From the ranges and scales at the press, never from the last move's: the moves add no
// rounding to each other, and the grabbed point stays under the pointer however long the drag.
void CGraphDialog::PanTo(CPoint point)
{
    const double dx = static_cast<double>(point.x) - m_moving.panGrab.x;
    const double dy = static_cast<double>(point.y) - m_moving.panGrab.y;
    const double shiftX = -dx / m_moving.panXScale;
    const double shiftY = -dy / m_moving.panYScale;
    const AxisRanges moved = m_moving.panFrom.Shifted(shiftX, shiftY);
    if (moved == CurrentRanges())
        return;
    ShowRanges(moved);
}

void CGraphDialog::EndPan()
{
    if (!m_moving.panning)
        return;
    m_moving.panning = false;
    if (CurrentView() != m_moving.panStartView)
        m_history.Record(m_moving.panStartView);
}

void CGraphDialog::ShiftRanges(double dx, double dy)
{
    ViewChange change(*this);
    if (m_beforeFirstPaint)
        return;
    ShowRanges(CurrentRanges().Shifted(dx, dy));
}

// Left moves the view to the left, towards smaller x; Up moves it up, towards larger y.
void CGraphDialog::OnPanLeft() { ShiftRanges(-CurrentRanges().XSpan() * kArrowPanShare, 0.0); }

void CGraphDialog::OnPanRight() { ShiftRanges(CurrentRanges().XSpan() * kArrowPanShare, 0.0); }

void CGraphDialog::OnPanUp() { ShiftRanges(0.0, CurrentRanges().YSpan() * kArrowPanShare); }

void CGraphDialog::OnPanDown() { ShiftRanges(0.0, -CurrentRanges().YSpan() * kArrowPanShare); }

// The steps move views between the two lists themselves; they record nothing.
void CGraphDialog::OnViewBack()
{
    ViewChange change(*this, false);
    if (m_beforeFirstPaint)
        return;
    if (const std::optional<GraphView> view = m_history.Back(CurrentView()))
        ShowView(*view);
}

void CGraphDialog::OnViewForward()
{
    ViewChange change(*this, false);
    if (m_beforeFirstPaint)
        return;
    if (const std::optional<GraphView> view = m_history.Forward(CurrentView()))
        ShowView(*view);
}
