// The calendar ticks of a time axis beside the number axis's ticks over the same view: the
// figure is the ratio of the two lines for each span, time over numbers.

#include <benchmark/benchmark.h>

#include "plot/PlotView.h"
#include "plot/TimeAxis.h"

namespace {

constexpr int kWidth = 627;  // the graph window's plot area
// 2003-02-01T12:30:05, a view's low end.
constexpr double kLow = 1044102605.0;
// Spans from a millisecond to five centuries, in milliseconds.
void Spans(benchmark::internal::Benchmark* bench)
{
    for (const double ms : {1.0, 60e3, 36e5 * 6, 864e5 * 40, 864e5 * 365 * 3, 864e5 * 365 * 500})
        bench->Arg(static_cast<long>(ms));
}

// ComputeTicks and the walk the axes make over its ticks, mapping each to its column, as the
// x axis of a view through its offset does.
void BM_NumberTicks(benchmark::State& state)
{
    const double span = static_cast<double>(state.range(0)) / 1e3;
    CPlotView view(0, nullptr);
    view.m_width = kWidth;
    const double values[] = {kLow, kLow + span};
    view.m_xOffset = FindAxisOffset(values, 2);
    view.m_xMin = view.m_xOffset.ToView(kLow);
    view.m_xMax = view.m_xOffset.ToView(kLow + span);
    view.m_xScale = static_cast<float>(kWidth / (static_cast<double>(view.m_xMax) - view.m_xMin));
    for (auto _ : state) {
        float t = view.ComputeTicks(view.m_xMin, view.m_xMax);
        int columns = 0;
        for (int k = 0; k < kMaxTicks && t <= view.m_lastTick; ++k) {
            columns += view.DataToPixelX(t);
            const float next = CPlotView::NextTick(t, view.m_tickStep);
            if (!(next > t))
                break;
            t = next;
        }
        benchmark::DoNotOptimize(columns);
    }
}
BENCHMARK(BM_NumberTicks)->Apply(Spans);

// The calendar ticks with their labels and context over the same view.
void BM_TimeTicks(benchmark::State& state)
{
    const double span = static_cast<double>(state.range(0)) / 1e3;
    for (auto _ : state) {
        const TimeTicks ticks = ComputeTimeTicks(kLow, kLow + span, kWidth);
        benchmark::DoNotOptimize(ticks.ticks.data());
    }
}
BENCHMARK(BM_TimeTicks)->Apply(Spans);

}  // namespace
