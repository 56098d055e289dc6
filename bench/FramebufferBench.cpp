// The drawing surface as the plot uses it: every line through its own client context and
// pen, every label through its own context and font. A paint of 10,000 points is 10,000 short
// lines, so the short-line figure times 10,000 is what a curve costs.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Gdi.h"
#include "platform/Window.h"

namespace {

constexpr int kClientWidth = 722;
constexpr int kClientHeight = 484;
constexpr COLORREF kCurveColour = RGB(255, 255, 0);

// A window with the graph window's client surface and nothing else; each benchmark makes its
// own.
class BenchSurface {
public:
    BenchSurface()
    {
        m_window.ClientFramebuffer().Resize(kClientWidth, kClientHeight, RGB(0, 0, 0));
    }
    CWnd& Window() { return m_window; }

private:
    CWnd m_window;
};

// What PlotTo does with a drawn step.
void PlotStep(CWnd& window, int fromX, int fromY, int toX, int toY)
{
    CClientDC dc(&window);
    dc.MoveTo(fromX, fromY);
    CPen pen(PS_SOLID, 1, kCurveColour);
    CPen* old = dc.SelectObject(&pen);
    dc.LineTo(toX, toY);
    dc.SelectObject(old);
    pen.DeleteObject();
}

void BM_Line600Pixels(benchmark::State& state)
{
    BenchSurface surface;
    CWnd& window = surface.Window();
    for (auto _ : state)
        PlotStep(window, 60, 100, 660, 300);
    benchmark::DoNotOptimize(window.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_Line600Pixels);

void BM_ShortLine1To5Pixels(benchmark::State& state)
{
    // A curve's steps: 1 to 5 pixels in every direction, wandering over the plot area.
    struct Step {
        int x1, y1, x2, y2;
    };
    std::vector<Step> steps;
    int x = 300;
    int y = 200;
    for (int k = 0; k < 4096; ++k) {
        const int dx = (k * 7) % 11 - 5;
        const int dy = (k * 5) % 9 - 4;
        steps.push_back({x, y, x + dx, y + dy});
        x = 80 + (x + dx - 80 + 500) % 500;
        y = 70 + (y + dy - 70 + 300) % 300;
    }
    BenchSurface surface;
    CWnd& window = surface.Window();
    std::size_t k = 0;
    for (auto _ : state) {
        const Step& step = steps[k++ & 4095];
        PlotStep(window, step.x1, step.y1, step.x2, step.y2);
    }
    benchmark::DoNotOptimize(window.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_ShortLine1To5Pixels);

void BM_LineFromFarLeftAcross(benchmark::State& state)
{
    // Costs what its visible 722 pixels cost, not its four billion.
    BenchSurface surface;
    CWnd& window = surface.Window();
    for (auto _ : state)
        PlotStep(window, -2'000'000'000, 150, 2'000'000'000, 250);
    benchmark::DoNotOptimize(window.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_LineFromFarLeftAcross);

void BM_LineBesideTheSurface(benchmark::State& state)
{
    BenchSurface surface;
    CWnd& window = surface.Window();
    for (auto _ : state)
        PlotStep(window, -2'000'000'000, -100, 2'000'000'000, -100);
    benchmark::DoNotOptimize(window.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_LineBesideTheSurface);

void BM_TickLabel(benchmark::State& state)
{
    // As a tick label is drawn: after the first paint the mask comes from the cache. The
    // rasterizer is the session's, which BenchMain makes.
    BenchSurface surface;
    CWnd& window = surface.Window();
    for (auto _ : state) {
        CClientDC dc(&window);
        dc.SetBkMode(TRANSPARENT);
        CFont font;
        font.Attach(CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, "Arial"));
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor(RGB(0, 255, 0));
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        dc.TextOut(75, 200, "-2.50", 5);
        dc.SelectObject(old);
        font.DeleteObject();
    }
    benchmark::DoNotOptimize(window.ClientFramebuffer().Pixels()[0]);
}
BENCHMARK(BM_TickLabel);

}  // namespace
