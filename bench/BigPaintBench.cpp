// Big data: the paint pass "ajd" (axes, joined curve, dots) on many points beside the same
// curve shape on 10,000, with the pass summary kept; the summary's own cost per point, on one
// thread and on several, beside a bare pass over the same y values and beside ReadDataFile's
// per line on a file of as many lines; a change of ranges with its pass; and a Lock-to-curve
// mouse move among many points beside one among 10,000.
//
// The big size is TRAZEL_BIG_POINTS (10000000 for the real figures); without it the arrays
// stay small, so that the ctest run of every benchmark stays cheap. Everything big is made
// on first use.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GraphTemplate.h"
#include "bench/BenchViews.h"
#include "data/DataFile.h"
#include "graph/GraphDialog.h"
#include "platform/Resources.h"
#include "platform/qt/PlatformSession.h"
#include "plot/PixelSummary.h"

namespace {

constexpr int kClientWidth = 722;
constexpr int kClientHeight = 484;
constexpr int kSmallPoints = 10000;

int BigPoints()
{
    const char* text = std::getenv("TRAZEL_BIG_POINTS");
    const long long points = text != nullptr ? std::atoll(text) : 0;
    return points > kSmallPoints ? static_cast<int>(points) : 100000;
}

// The curve of PaintBench at any density: x from 0 to 100, the same slow wave and ripple.
struct CurveData {
    explicit CurveData(int points) : x(static_cast<std::size_t>(points)), y(x.size())
    {
        for (int i = 0; i < points; ++i) {
            const double t = i * (10000.0 / points);
            x[i] = static_cast<float>(t * 0.01);
            y[i] = static_cast<float>(std::sin(t * 0.003) * 40.0 + std::cos(t * 0.05) * 5.0);
        }
    }
    std::vector<float> x;
    std::vector<float> y;
};

const CurveData& Curve(int points)
{
    static std::unique_ptr<CurveData> small;
    static std::unique_ptr<CurveData> big;
    std::unique_ptr<CurveData>& data = points == kSmallPoints ? small : big;
    if (!data)
        data = std::make_unique<CurveData>(points);
    return *data;
}

int PointsFor(const benchmark::State& state)
{
    return state.range(0) == 0 ? kSmallPoints : BigPoints();
}

class BenchView {
public:
    explicit BenchView(int points) : m_view(0, nullptr)
    {
        const CurveData& data = Curve(points);
        benchviews::UsePoints(m_view, kClientWidth, kClientHeight, data.x.data(), data.y.data(),
                              points);
    }
    CPlotView& View() { return m_view; }

private:
    CPlotView m_view;
};

// Arg 0: 10,000 points, drawn point by point as always; arg 1: the big size, drawn from the
// summary that the first pass made.
void BM_BigPaintPass(benchmark::State& state)
{
    const int points = PointsFor(state);
    BenchView bench(points);
    CPlotView& view = bench.View();
    view.m_needsPaint = 1;
    view.OnPaint();
    for (auto _ : state) {
        view.m_needsPaint = 1;
        view.OnPaint();
    }
    benchmark::DoNotOptimize(view.ClientFramebuffer().Pixels()[0]);
    state.counters["points"] = points;
}
BENCHMARK(BM_BigPaintPass)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Several curves of the big size over the same x, each drawn from its own summary once the
// first pass made them, with the legend: arg the number of curves (1 is BM_BigPaintPass's big
// case). Each curve is the big one moved up by ten for every curve before it.
void BM_BigPaintCurves(benchmark::State& state)
{
    const int points = BigPoints();
    const auto curves = static_cast<std::size_t>(state.range(0));
    BenchView bench(points);
    CPlotView& view = bench.View();
    const CurveData& data = Curve(points);
    std::vector<std::vector<float>> ys(curves - 1, data.y);
    for (std::size_t k = 0; k + 1 < curves; ++k) {
        for (float& y : ys[k])
            y += 10.0f * static_cast<float>(k + 1);
        CPlotView::MoreCurve curve;
        curve.x = const_cast<float*>(data.x.data());
        curve.y = ys[k].data();
        curve.count = points;
        curve.name = "curve " + std::to_string(k + 2);
        view.m_moreCurves.push_back(std::move(curve));
    }
    view.m_firstName = "curve 1";
    view.m_needsPaint = 1;
    view.OnPaint();
    for (auto _ : state) {
        view.m_needsPaint = 1;
        view.OnPaint();
    }
    benchmark::DoNotOptimize(view.ClientFramebuffer().Pixels()[0]);
    state.counters["points"] = static_cast<double>(points) * static_cast<double>(curves);
}
BENCHMARK(BM_BigPaintCurves)->ArgName("curves")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// The summary made anew each time, as after a change of ranges: mapping every point,
// reducing the sweeps and collecting the distinct pixels. Arg: the threads that build it, 0
// for one per hardware thread (as the program does).
void BM_BigSummaryBuild(benchmark::State& state)
{
    const int points = BigPoints();
    BenchView bench(points);
    CPlotView& view = bench.View();
    view.m_summaryThreads = static_cast<unsigned>(state.range(0));
    view.m_needsPaint = 1;
    view.OnPaint();
    const double extent =
        static_cast<double>(view.m_pass.extent.ranges.xMin) - view.m_pass.extent.ranges.xMax;
    for (auto _ : state) {
        view.NoteDataChanged();
        benchmark::DoNotOptimize(view.Summary(extent).curve.data());
    }
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["reduced"] = static_cast<double>(view.Summary(extent).curve.size());
}
BENCHMARK(BM_BigSummaryBuild)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond);

// The least a pass over the points can cost: the y array's lowest and highest values, each
// thread taking a contiguous share, on the summary's own pool. Arg: the threads, 0 for one per
// hardware thread.
void BM_BareMinMaxKernel(benchmark::State& state)
{
    const int points = BigPoints();
    const float* y = Curve(points).y.data();
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const int threads =
        state.range(0) == 0 ? static_cast<int>(hardware) : static_cast<int>(state.range(0));
    SummaryWorkers workers;
    std::vector<float> lows(static_cast<std::size_t>(threads));
    std::vector<float> highs(lows.size());
    const std::function<void(int)> task = [&](int t) {
        const int from = static_cast<int>(static_cast<long long>(points) * t / threads);
        const int to = static_cast<int>(static_cast<long long>(points) * (t + 1) / threads);
        float low = y[from];
        float high = y[from];
        for (int i = from; i < to; ++i) {
            low = y[i] < low ? y[i] : low;
            high = y[i] > high ? y[i] : high;
        }
        lows[static_cast<std::size_t>(t)] = low;
        highs[static_cast<std::size_t>(t)] = high;
    };
    for (auto _ : state) {
        workers.Run(threads, task);
        benchmark::DoNotOptimize(*std::min_element(lows.begin(), lows.end()));
        benchmark::DoNotOptimize(*std::max_element(highs.begin(), highs.end()));
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_BareMinMaxKernel)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond);

// A wheel notch as the plot sees it: the kept ranges change (the x span by a notch's factor
// about its middle, in and out by turns), then the paint pass, which builds the summary anew
// for the new mapping. Arg 0: 10,000 points; arg 1: the big size.
void BM_BigRangeStep(benchmark::State& state)
{
    const int points = PointsFor(state);
    BenchView bench(points);
    CPlotView& view = bench.View();
    std::snprintf(view.m_options, kOptionsSize, "%s", "&ajd");
    view.m_needsPaint = 1;
    view.OnPaint();
    const float xLow = view.m_xMin;
    const float xHigh = view.m_xMax;
    const float yLow = view.m_yMin;
    const float yHigh = view.m_yMax;
    const float middle = 0.5f * (xLow + xHigh);
    const float half = 0.5f * (xHigh - xLow) / 1.25f;
    bool in = true;
    for (auto _ : state) {
        if (in)
            view.SetAxisRanges(middle - half, middle + half, yLow, yHigh);
        else
            view.SetAxisRanges(xLow, xHigh, yLow, yHigh);
        in = !in;
        view.m_needsPaint = 1;
        view.OnPaint();
    }
    benchmark::DoNotOptimize(view.ClientFramebuffer().Pixels()[0]);
    state.counters["points"] = points;
}
BENCHMARK(BM_BigRangeStep)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A data file of as many lines as the big curve has points, written once, removed at exit.
class BigFile {
public:
    explicit BigFile(const CurveData& data)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/trazel-bigbench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_folder = pattern;
        path = m_folder + "/curve.dat";
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr)
            std::exit(1);
        for (std::size_t i = 0; i < data.x.size(); ++i)
            std::fprintf(file, "%.7g %.7g\n", data.x[i], data.y[i]);
        std::fclose(file);
    }
    ~BigFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string path;

private:
    std::string m_folder;
};

void BM_BigReadDataFile(benchmark::State& state)
{
    const int points = BigPoints();
    const BigFile file(Curve(points));
    std::vector<float> x(static_cast<std::size_t>(points));
    std::vector<float> y(x.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDataFile(file.path.c_str(), 0, x.data(), y.data(), points));
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_BigReadDataFile)->Unit(benchmark::kMillisecond);

// The graph window on the curve with Lock to curve, shown and painted once.
class BenchWindow {
public:
    explicit BenchWindow(int points)
    {
        const CurveData& data = Curve(points);
        benchviews::OpenGraphWindow(m_graph, data.x.data(), data.y.data(), points);
        m_graph.m_lockToCurve = 1;
    }
    ~BenchWindow() { m_graph.m_lockToCurve = 0; }
    CGraphDialog& Graph() { return m_graph; }

private:
    CGraphDialog m_graph;
};

// Moves between points of the plot strip: readout, boxes, crosshair and the nearest point;
// the window's repaints are handled outside the timing.
void BM_BigLockMove(benchmark::State& state)
{
    BenchWindow window(PointsFor(state));
    CGraphDialog& graph = window.Graph();
    int k = 0;
    for (auto _ : state) {
        const int px = 100 + (k * 37) % 600;
        const int py = 60 + (k * 53) % 400;
        graph.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
        state.PauseTiming();
        PlatformSession::ProcessEvents();
        state.ResumeTiming();
        ++k;
    }
    benchmark::DoNotOptimize(graph.m_crossX);
}
BENCHMARK(BM_BigLockMove)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
