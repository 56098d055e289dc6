// The graph window's hot paths on 10,000 points: a mouse move over the plot (readout text,
// the five boxes, crosshair off and on, and with Lock to curve the nearest-point search); a
// Replot (boxes read, ranges rounded, the plot area cleared and the whole plot drawn), beside
// the paint pass alone on the same window and a Replot whose view moves the curve every time;
// and the navigation that redraws as often: a wheel notch (zoom about the pointer, one step
// recorded in the history) and a move of a middle-button drag.
//
// Each call goes through the message dispatch; the window's pending events are handled after
// every call, outside the timing for the program's own figures and inside it for the
// "AndRepaint" ones, which add what the desktop backend spends showing the change.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/GraphTemplate.h"
#include "bench/BenchViews.h"
#include "graph/GraphDialog.h"
#include "platform/Resources.h"
#include "platform/qt/PlatformSession.h"

namespace {

constexpr int kPoints = 10000;

// The graph window on its data, shown and painted once. Each benchmark run makes its own, so
// that every window is gone before the session of BenchMain ends.
class BenchWindow {
public:
    BenchWindow()
    {
        // As the main dialog keeps them: y in the first half, x in the second; x ascending.
        m_buffer.resize(2 * kMaxDataPoints);
        float* y = m_buffer.data();
        float* x = y + kMaxDataPoints;
        for (int i = 0; i < kPoints; ++i) {
            x[i] = static_cast<float>(i * 0.01);
            y[i] = static_cast<float>(std::sin(i * 0.003) * 40.0 + std::cos(i * 0.05) * 5.0);
        }
        benchviews::OpenGraphWindow(m_graph, x, y, kPoints);
    }

    CGraphDialog& Graph() { return m_graph; }

private:
    std::vector<float> m_buffer;
    CGraphDialog m_graph;
};

// The window's pending events (the repaints of the boxes and of the client area that the
// call asked for), handled inside the timing or outside it.
void HandleEvents(benchmark::State& state, bool timed)
{
    if (timed) {
        PlatformSession::ProcessEvents();
        return;
    }
    state.PauseTiming();
    PlatformSession::ProcessEvents();
    state.ResumeTiming();
}

// Moves between points of the plot strip, so that every move erases a crosshair and draws one.
void MouseMoves(benchmark::State& state, bool repaintTimed)
{
    BenchWindow window;
    CGraphDialog& graph = window.Graph();
    graph.m_lockToCurve = static_cast<int>(state.range(0));
    int k = 0;
    for (auto _ : state) {
        const int px = 100 + (k * 37) % 600;
        const int py = 60 + (k * 53) % 400;
        graph.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
        HandleEvents(state, repaintTimed);
        ++k;
    }
    benchmark::DoNotOptimize(graph.m_crossX);
    graph.m_lockToCurve = 0;
}

// The program's own work: readout, boxes, crosshair pixels, nearest point.
void BM_MouseMove(benchmark::State& state) { MouseMoves(state, false); }
BENCHMARK(BM_MouseMove)->ArgName("lock")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same with the desktop's repaint of what the move changed.
void BM_MouseMoveAndRepaint(benchmark::State& state) { MouseMoves(state, true); }
BENCHMARK(BM_MouseMoveAndRepaint)->ArgName("lock")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The move and its screen update timed apart in every iteration, so that the ratio of the
// two sums is taken over the same moments of the machine: the figures of the two benchmarks
// above come from different seconds, and on a loaded machine their ratio moves with the load.
// The time reported is the move with its update; the counters give the move alone and the
// ratio of the two.
void BM_MouseMoveSplit(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    BenchWindow window;
    CGraphDialog& graph = window.Graph();
    graph.m_lockToCurve = static_cast<int>(state.range(0));
    int k = 0;
    Clock::duration moves{};
    Clock::duration screens{};
    for (auto _ : state) {
        const int px = 100 + (k * 37) % 600;
        const int py = 60 + (k * 53) % 400;
        const Clock::time_point start = Clock::now();
        graph.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
        const Clock::time_point moved = Clock::now();
        PlatformSession::ProcessEvents();
        const Clock::time_point shown = Clock::now();
        moves += moved - start;
        screens += shown - moved;
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        ++k;
    }
    const double move = std::chrono::duration<double, std::micro>(moves).count();
    const double screen = std::chrono::duration<double, std::micro>(screens).count();
    if (move > 0.0) {
        state.counters["move_us"] =
            benchmark::Counter(move / static_cast<double>(state.iterations()));
        state.counters["with_screen/move"] = (move + screen) / move;
    }
    benchmark::DoNotOptimize(graph.m_crossX);
    graph.m_lockToCurve = 0;
}
BENCHMARK(BM_MouseMoveSplit)
    ->ArgName("lock")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Replots the view as it stands, or with `moved` on y ranges that differ every time (typed
// into the boxes outside the timing), so that the whole curve lands somewhere else.
void Replots(benchmark::State& state, bool repaintTimed, bool moved = false)
{
    BenchWindow window;
    CGraphDialog& graph = window.Graph();
    const float yMin = graph.m_yMin;
    const float yMax = graph.m_yMax;
    int k = 0;
    for (auto _ : state) {
        if (moved) {
            state.PauseTiming();
            graph.m_yMin = yMin - static_cast<float>(k % 2);
            graph.m_yMax = yMax + static_cast<float>(k % 3);
            graph.UpdateData(FALSE);
            ++k;
            state.ResumeTiming();
        }
        graph.OnReplot();
        HandleEvents(state, repaintTimed);
    }
    benchmark::DoNotOptimize(graph.ClientFramebuffer().Pixels()[0]);
}

// The paint pass alone on the same window, data and size, its screen update outside the
// timing: what a Replot with its screen update is held against.
void BM_WindowPaintPass(benchmark::State& state)
{
    BenchWindow window;
    CGraphDialog& graph = window.Graph();
    for (auto _ : state) {
        graph.m_needsPaint = 1;
        graph.OnPaint();
        HandleEvents(state, false);
    }
    benchmark::DoNotOptimize(graph.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_WindowPaintPass)->Unit(benchmark::kMillisecond);

void BM_Replot(benchmark::State& state) { Replots(state, false); }
BENCHMARK(BM_Replot)->Unit(benchmark::kMillisecond);

void BM_ReplotAndRepaint(benchmark::State& state) { Replots(state, true); }
BENCHMARK(BM_ReplotAndRepaint)->Unit(benchmark::kMillisecond);

void BM_ReplotMoved(benchmark::State& state) { Replots(state, false, true); }
BENCHMARK(BM_ReplotMoved)->Unit(benchmark::kMillisecond);

void BM_ReplotMovedAndRepaint(benchmark::State& state) { Replots(state, true, true); }
BENCHMARK(BM_ReplotMovedAndRepaint)->Unit(benchmark::kMillisecond);

// The paint pass and a Replot with its screen update timed in every iteration, as
// BM_MouseMoveSplit does for the mouse: the pass (its screen update outside the timing), then
// the Replot of the same view and the update. The time reported is the Replot with its update;
// the counters give the pass and the ratio of the two sums.
void BM_ReplotSplit(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    BenchWindow window;
    CGraphDialog& graph = window.Graph();
    Clock::duration passes{};
    Clock::duration replots{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        graph.m_needsPaint = 1;
        graph.OnPaint();
        const Clock::time_point painted = Clock::now();
        PlatformSession::ProcessEvents();
        const Clock::time_point replotStart = Clock::now();
        graph.OnReplot();
        PlatformSession::ProcessEvents();
        const Clock::time_point shown = Clock::now();
        passes += painted - start;
        replots += shown - replotStart;
        state.SetIterationTime(std::chrono::duration<double>(shown - replotStart).count());
    }
    const double pass = std::chrono::duration<double, std::micro>(passes).count();
    const double replot = std::chrono::duration<double, std::micro>(replots).count();
    if (pass > 0.0) {
        state.counters["pass_us"] = pass / static_cast<double>(state.iterations());
        state.counters["with_screen/pass"] = replot / pass;
    }
    benchmark::DoNotOptimize(graph.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_ReplotSplit)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Notches in and out in turn, so the view stays the same size however long the run; every
// notch records a step, so the history runs full and drops its oldest.
void BM_WheelNotch(benchmark::State& state)
{
    BenchWindow window;
    CGraphDialog& graph = window.Graph();
    int k = 0;
    for (auto _ : state) {
        const int delta = (k % 2 == 0) ? WHEEL_DELTA : -WHEEL_DELTA;
        graph.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(300 + k % 7, 250));
        HandleEvents(state, false);
        ++k;
    }
    benchmark::DoNotOptimize(graph.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_WheelNotch)->Unit(benchmark::kMillisecond);

// One drag, its moves back and forth over 40 pixels.
void BM_PanMove(benchmark::State& state)
{
    BenchWindow window;
    CGraphDialog& graph = window.Graph();
    graph.SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(300, 250));
    int k = 0;
    for (auto _ : state) {
        const int offset = (k % 2 == 0) ? 40 : 0;
        graph.SendMessage(WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(300 + offset, 250 + offset));
        HandleEvents(state, false);
        ++k;
    }
    graph.SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(300, 250));
    benchmark::DoNotOptimize(graph.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_PanMove)->Unit(benchmark::kMillisecond);

}  // namespace
