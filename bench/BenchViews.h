#pragma once
// What the paint and window benchmarks set up alike: a plot view of a client size on given
// points, and the graph window shown and painted once.

#include <cstdio>
#include <cstdlib>

#include "app/GraphTemplate.h"
#include "graph/GraphDialog.h"
#include "platform/Resources.h"
#include "platform/qt/PlatformSession.h"
#include "plot/PlotView.h"

namespace benchviews {

// The view's surface at width x height with the plot area laid out for it, drawing x and y
// ("ajd": axes, joined curve, dots). The arrays stay the caller's.
inline void UsePoints(CPlotView& view, int width, int height, const float* x, const float* y,
                      int count)
{
    view.ClientFramebuffer().Resize(width, height, CWnd::kFaceColour);
    view.m_width = width - kPlotLeft - kPlotRightMargin;
    view.m_height = height - kPlotTop - kPlotBottomMargin;
    view.m_xValues = const_cast<float*>(x);
    view.m_yValues = const_cast<float*>(y);
    view.m_count = count;
    std::snprintf(view.m_options, kOptionsSize, "%s", "ajd");
}

// Opens the graph window on x and y ("ajd") and waits for its first paint; a window that
// cannot open or never paints ends the benchmark program. The arrays stay the caller's.
inline void OpenGraphWindow(CGraphDialog& graph, const float* x, const float* y, int count)
{
    static const DialogTemplate* const dialogs[] = {&kGraphTemplate};
    static const ResourceTable table = {dialogs, {}, {}, nullptr};
    AfxSetResourceTable(&table);
    graph.m_xValues = const_cast<float*>(x);
    graph.m_yValues = const_cast<float*>(y);
    graph.m_count = count;
    std::snprintf(graph.m_options, sizeof graph.m_options, "%s", "ajd");
    if (!graph.Create(IDD_GRAPH, nullptr))
        std::abort();
    for (int i = 0; i < 500 && graph.m_beforeFirstPaint; ++i)
        PlatformSession::ProcessEvents(10);
    if (graph.m_beforeFirstPaint)
        std::abort();
}

}  // namespace benchviews
