// Construction and the pen (the mapping itself is inline in the header, both directions
// together).

#include "plot/PlotView.h"

#include <cstdint>
#include <limits>

namespace {

// Pen positions are ints; a step is added in 64 bits and held inside int, which no real
// plot comes near (mapped columns stay within +-1e9).
int SaturatedAdd(int position, int step)
{
    const std::int64_t sum = static_cast<std::int64_t>(position) + step;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

CPlotView::CPlotView(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CPlotView::MovePen(int px, int py, int draw)
{
    if (!draw) {
        m_penX = px;
        m_penY = py;
        return;
    }
    CClientDC dc(this);
    ApplyPassClip(dc);
    dc.MoveTo(m_penX, m_penY);
    m_penX = px;
    m_penY = py;
    CPen pen(PS_SOLID, 1, m_penColour);
    CPen* previous = dc.SelectObject(&pen);
    dc.LineTo(m_penX, m_penY);
    dc.SelectObject(previous);
    pen.DeleteObject();
}

void CPlotView::PlotTo(float x, float y, int draw)
{
    MovePen(DataToPixelX(x), DataToPixelY(y), draw);
}

void CPlotView::StepPen(int dx, int dy, int draw)
{
    MovePen(SaturatedAdd(m_penX, dx), SaturatedAdd(m_penY, dy), draw);
}
