// The plot engine's paint pass on the graph window's client area (722 x 484): OnPaint with
// the start-up options "ajd" (axes, joined curve, dots) on 1,000 and 10,000 points, a drawn
// short PlotTo, and the tick computation of one axis.
//
// The view has a client surface but no desktop window, so the figures are the engine's and
// the surface's own; the window's share (showing the touched pixels) is in GraphBench.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchViews.h"
#include "plot/PlotView.h"

namespace {

constexpr int kClientWidth = 722;
constexpr int kClientHeight = 484;

class BenchView {
public:
    // Labels need the platform's text rasterizer, which the session of BenchMain sets up.
    explicit BenchView(int points) : m_view(0, nullptr)
    {
        m_x.resize(points);
        m_y.resize(points);
        // A measured-looking curve: x ascending, y a slow wave with a faster ripple.
        for (int i = 0; i < points; ++i) {
            m_x[i] = static_cast<float>(i * 0.01);
            m_y[i] = static_cast<float>(std::sin(i * 0.003) * 40.0 + std::cos(i * 0.05) * 5.0);
        }
        benchviews::UsePoints(m_view, kClientWidth, kClientHeight, m_x.data(), m_y.data(), points);
    }

    CPlotView& View() { return m_view; }

private:
    std::vector<float> m_x;
    std::vector<float> m_y;
    CPlotView m_view;
};

void BM_PaintPass(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    BenchView bench(points);
    CPlotView& view = bench.View();
    for (auto _ : state) {
        view.m_needsPaint = 1;
        view.OnPaint();
    }
    benchmark::DoNotOptimize(view.ClientFramebuffer().Pixels()[0]);
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_PaintPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One step of the curve: a few pixels long, drawn through its own context and pen.
void BM_DrawnShortPlotTo(benchmark::State& state)
{
    BenchView bench(2);
    CPlotView& view = bench.View();
    view.m_xMin = 0.0f;
    view.m_yMin = 0.0f;
    view.m_xScale = 1.0f;
    view.m_yScale = -1.0f;
    view.PlotTo(100.0f, 100.0f, 0);
    float x = 100.0f;
    for (auto _ : state) {
        x = x < 600.0f ? x + 3.0f : 100.0f;
        view.PlotTo(x, 100.0f + (static_cast<int>(x) & 3), 1);
    }
    benchmark::DoNotOptimize(view.m_penX);
}
BENCHMARK(BM_DrawnShortPlotTo);

void BM_ComputeTicks(benchmark::State& state)
{
    CPlotView view(0, nullptr);
    const float ends[][2] = {{0.3f, 7.2f}, {-3.2f, 41.5f}, {1000.0f, 1001.0f}, {-5.0f, 45.0f}};
    int k = 0;
    for (auto _ : state) {
        const float* pair = ends[k++ & 3];
        benchmark::DoNotOptimize(view.ComputeTicks(pair[0], pair[1]));
    }
}
BENCHMARK(BM_ComputeTicks);

}  // namespace
