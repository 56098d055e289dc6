// What the machine can do, beside what the program does: for each piece of work that matters
// to the user's wait, the bare kernel that does the same work with nothing around it, and the
// program's own call on the same input. Every figure is meant as a ratio of two lines of one
// run, the program's over its limit.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchViews.h"
#include "plot/PlotView.h"

// [SECTION] The paint pass and its kernels
//
// The pass "ajd" (axes, joined curve, dots) on a measured-looking curve, beside its limit
// frame: the same plot strip filled, the same points mapped to pixels, a bare Bresenham over
// the same pixel ends and the dots stored, with nothing else. The pieces are timed alone too.

namespace paint {

struct Size {
    int width, height;
};

class View {
public:
    View(int points, Size size) : m_view(0, nullptr)
    {
        m_x.resize(points);
        m_y.resize(points);
        for (int i = 0; i < points; ++i) {
            const double t = i * 10.0 / points;
            m_x[i] = static_cast<float>(t);
            m_y[i] = static_cast<float>(std::sin(t * 3.0) * std::exp(-t / 4.0) * 40.0 +
                                        std::cos(t * 97.0) * 2.0);
        }
        benchviews::UsePoints(m_view, size.width, size.height, m_x.data(), m_y.data(), points);
        // One pass sets the ranges and scales that the kernels then use.
        m_view.m_needsPaint = 1;
        m_view.OnPaint();
    }
    CPlotView& Plot() { return m_view; }
    const std::vector<float>& X() const { return m_x; }
    const std::vector<float>& Y() const { return m_y; }

private:
    std::vector<float> m_x;
    std::vector<float> m_y;
    CPlotView m_view;
};

// The bare kernels, on a buffer of the client area's size.
struct Limits {
    explicit Limits(View& view)
        : plot(view.Plot()), width(plot.ClientFramebuffer().Width()),
          height(plot.ClientFramebuffer().Height()),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
          columns(view.X().size()), rows(view.X().size()), x(view.X()), y(view.Y())
    {}
    void Fill()
    {
        const CRect strip = plot.PlotStripRect();
        for (int row = strip.top; row < strip.bottom; ++row)
            std::memset(&pixels[static_cast<std::size_t>(row) * width + strip.left], 0,
                        sizeof(COLORREF) * static_cast<std::size_t>(strip.right - strip.left));
    }
    void Map()
    {
        const float xMin = plot.m_xMin;
        const float xScale = plot.m_xScale;
        const float yMin = plot.m_yMin;
        const float yScale = plot.m_yScale;
        const float left = static_cast<float>(plot.m_left);
        const float bottom = static_cast<float>(plot.m_top + plot.m_height);
        for (std::size_t i = 0; i < x.size(); ++i) {
            columns[i] = static_cast<int>((x[i] - xMin) * xScale + left);
            rows[i] = static_cast<int>((y[i] - yMin) * yScale + bottom);
        }
    }
    void Lines()
    {
        const COLORREF colour = RGB(255, 255, 0);
        for (std::size_t i = 1; i < columns.size(); ++i) {
            int x0 = columns[i - 1];
            int y0 = rows[i - 1];
            const int x1 = columns[i];
            const int y1 = rows[i];
            const int dx = std::abs(x1 - x0);
            const int dy = -std::abs(y1 - y0);
            const int sx = x0 < x1 ? 1 : -1;
            const int sy = y0 < y1 ? 1 : -1;
            int error = dx + dy;
            while (x0 != x1 || y0 != y1) {
                pixels[static_cast<std::size_t>(y0) * width + x0] = colour;
                const int twice = 2 * error;
                if (twice >= dy) {
                    error += dy;
                    x0 += sx;
                }
                if (twice <= dx) {
                    error += dx;
                    y0 += sy;
                }
            }
        }
    }
    void Dots()
    {
        const COLORREF colour = RGB(255, 255, 255);
        for (std::size_t i = 0; i < columns.size(); ++i)
            pixels[static_cast<std::size_t>(rows[i]) * width + columns[i]] = colour;
    }

    CPlotView& plot;
    int width;
    int height;
    std::vector<COLORREF> pixels;
    std::vector<int> columns;
    std::vector<int> rows;
    const std::vector<float>& x;
    const std::vector<float>& y;
};

Size SizeOf(const benchmark::State& state)
{
    return {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
}

void BM_PaintPass(benchmark::State& state)
{
    View view(static_cast<int>(state.range(0)), SizeOf(state));
    CPlotView& plot = view.Plot();
    for (auto _ : state) {
        plot.m_needsPaint = 1;
        plot.OnPaint();
    }
    benchmark::DoNotOptimize(plot.ClientFramebuffer().Pixels()[0]);
}

void BM_LimitFrame(benchmark::State& state)
{
    View view(static_cast<int>(state.range(0)), SizeOf(state));
    Limits limits(view);
    for (auto _ : state) {
        limits.Fill();
        limits.Map();
        limits.Lines();
        limits.Dots();
        benchmark::DoNotOptimize(limits.pixels.data());
    }
}

void PassArguments(benchmark::internal::Benchmark* bench)
{
    for (const int points : {100, 1000, 10000})
        bench->Args({points, 722, 484});
    bench->Args({10000, 1920, 1080});
    bench->Args({10000, 3840, 2160});
    bench->ArgNames({"points", "w", "h"});
}
BENCHMARK(BM_PaintPass)->Apply(PassArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimitFrame)->Apply(PassArguments)->Unit(benchmark::kMicrosecond);

// The pieces on 10,000 points at the window's size.
constexpr int kPiecePoints = 10000;

void BM_ClearPlotArea(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    for (auto _ : state)
        view.Plot().ClearPlotArea();
    benchmark::DoNotOptimize(view.Plot().ClientFramebuffer().Pixels()[0]);
}
void BM_LimitFill(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    Limits limits(view);
    for (auto _ : state) {
        limits.Fill();
        benchmark::DoNotOptimize(limits.pixels.data());
    }
}
void BM_MapPoints(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    for (auto _ : state) {
        view.Plot().MapPoints(kPiecePoints);
        benchmark::DoNotOptimize(view.Plot().m_pass.mappedPoints.data());
    }
}
void BM_LimitMap(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    Limits limits(view);
    for (auto _ : state) {
        limits.Map();
        benchmark::DoNotOptimize(limits.columns.data());
    }
}
void BM_Curve(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    CPlotView& plot = view.Plot();
    plot.MapPoints(kPiecePoints);
    plot.m_pass.clip = plot.PlotStripRect();
    for (auto _ : state)
        plot.DrawCurve(static_cast<double>(view.X().front()) - view.X().back());
    plot.m_pass.clip.reset();
    benchmark::DoNotOptimize(plot.ClientFramebuffer().Pixels()[0]);
}
void BM_LimitLines(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    Limits limits(view);
    limits.Map();
    for (auto _ : state) {
        limits.Lines();
        benchmark::DoNotOptimize(limits.pixels.data());
    }
}
void BM_Dots(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    CPlotView& plot = view.Plot();
    plot.MapPoints(kPiecePoints);
    plot.m_pass.clip = plot.PlotStripRect();
    for (auto _ : state)
        plot.DrawDots();
    plot.m_pass.clip.reset();
    benchmark::DoNotOptimize(plot.ClientFramebuffer().Pixels()[0]);
}
void BM_LimitDots(benchmark::State& state)
{
    View view(kPiecePoints, {722, 484});
    Limits limits(view);
    limits.Map();
    for (auto _ : state) {
        limits.Dots();
        benchmark::DoNotOptimize(limits.pixels.data());
    }
}
BENCHMARK(BM_ClearPlotArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimitFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapPoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimitMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Curve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimitLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimitDots)->Unit(benchmark::kMicrosecond);

}  // namespace paint

// [SECTION] The reader and its kernel
//
// The limit is the least a reader of such a file can do: open it, read it whole into a buffer
// that is already there, and convert the two numbers of each line with std::from_chars, with
// no header search, no block rule and no line cut. ReadDataFile does all of that on the same
// file. Both run on 100, 1,000 and 10,000 lines, so that a fixed cost per call shows apart
// from the cost per line.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "data/DataFile.h"

namespace {

// The reader's files, one per line count, written on first use into a folder of their own and
// removed at exit.
class ReaderFiles {
public:
    ReaderFiles()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/trazel-limits-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_folder = pattern;
    }

    ~ReaderFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A header line, then a sampled damped wave, written as a measuring program would (and as
    // bench/ReadDataFileBench.cpp writes it).
    const std::string& Path(int lines)
    {
        std::string& path = m_paths[lines];
        if (!path.empty())
            return path;
        path = (m_folder / ("wave-" + std::to_string(lines) + ".dat")).string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::fprintf(f, "time voltage\n");
        for (int i = 0; i < lines; ++i) {
            const double t = i * 0.001;
            std::fprintf(f, "%.4f %.6g\n", t, std::exp(-t) * std::sin(40.0 * t));
        }
        std::fclose(f);
        return path;
    }

private:
    std::filesystem::path m_folder;
    std::map<int, std::string> m_paths;
};

ReaderFiles& TheReaderFiles()
{
    static ReaderFiles files;
    return files;
}

void BM_ReadKernel(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string& path = TheReaderFiles().Path(lines);
    std::vector<float> xs(lines);
    std::vector<float> ys(lines);
    std::vector<char> buffer(std::filesystem::file_size(path) + 1);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("the file cannot be opened");
            break;
        }
        std::size_t size = 0;
        for (;;) {
            const ssize_t got = read(fd, buffer.data() + size, buffer.size() - size);
            if (got <= 0)
                break;
            size += static_cast<std::size_t>(got);
        }
        close(fd);
        const char* p = buffer.data();
        const char* const end = p + size;
        while (p != end && *p++ != '\n') {
        }
        int count = 0;
        while (p != end && count < lines) {
            std::from_chars_result r = std::from_chars(p, end, xs[count]);
            p = r.ptr + 1;  // the space
            r = std::from_chars(p, end, ys[count]);
            p = r.ptr + 1;  // the newline
            ++count;
        }
        if (count != lines)
            state.SkipWithError("the kernel did not read every line");
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadKernel)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ReadDataFile(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string& path = TheReaderFiles().Path(lines);
    std::vector<float> xs(lines);
    std::vector<float> ys(lines);
    for (auto _ : state) {
        const int count = ReadDataFile(path.c_str(), 0, xs.data(), ys.data(), lines);
        if (count != lines)
            state.SkipWithError("the reader did not read every line");
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadDataFile)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
