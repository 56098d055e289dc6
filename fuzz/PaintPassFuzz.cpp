// Fuzz target for the paint pass on a real graph window, headless: any data (NaN, infinities,
// denormals, huge values, sweeps back and forth), options, kept or auto ranges, Include
// Origin, Dots, and client sizes from nothing to 1200 x 900, through OnPaint, Replot, Full and
// size changes. One window serves every input.
//
// Checked, as properties that hold whatever the ticks or the clipping look like: the pass
// ends and writes nothing off the surface (the address sanitizer watches the pixel buffer,
// which is allocated to its exact size); every pixel it changes takes one of the plot's own
// colours; an auto-ranged pass leaves finite ranges in order with finite scales; the pass
// leaves no replot pending, no crosshair recorded and the label font as it found it; a
// summary built on several threads holds what the one built on one thread holds.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/GraphTemplate.h"
#include "graph/GraphDialog.h"
#include "graph/GraphIds.h"
#include "platform/Resources.h"
#include "platform/qt/PlatformSession.h"

namespace {

constexpr int kMaxPoints = 4000;
constexpr int kClientWidth = 722;  // the graph window's own size
constexpr int kClientHeight = 484;
constexpr int kMaxClientWidth = 1200;
constexpr int kMaxClientHeight = 900;
constexpr int kMaxActions = 4;
constexpr char kOptionLetters[] = "ajpbd0&x";
constexpr COLORREF kPalette[] = {RGB(0, 0, 0), kAxisColour, kCurveColour, kDotColour, kLabelColour};

[[noreturn]] void Fail(const char* what, double a = 0, double b = 0)
{
    std::fprintf(stderr, "%s (%.9g, %.9g)\n", what, a, b);
    std::abort();
}

struct Fixture {
    // As the main dialog keeps them: y in the first half, x in the second.
    std::vector<float> values = std::vector<float>(2 * kMaxDataPoints);
    CGraphDialog graph;

    float* y() { return values.data(); }
    float* x() { return values.data() + kMaxDataPoints; }
};

Fixture& TheFixture()
{
    // Made once and never destroyed: the process ends with the fuzzing.
    static Fixture* fixture = [] {
        static int argc = 1;
        static char name[] = "fuzz_PaintPass";
        static char* argv[] = {name, nullptr};
        static PlatformSession* session = new PlatformSession(argc, argv);
        (void)session;
        static const DialogTemplate* const dialogs[] = {&kGraphTemplate};
        static const ResourceTable table = {dialogs, {}, {}, nullptr};
        AfxSetResourceTable(&table);

        auto* made = new Fixture;
        std::snprintf(made->graph.m_options, sizeof made->graph.m_options, "%s", "ajd");
        if (!made->graph.Create(IDD_GRAPH, nullptr))
            Fail("the graph window cannot be created");
        for (int i = 0; i < 500 && made->graph.m_beforeFirstPaint; ++i)
            PlatformSession::ProcessEvents(10);
        if (made->graph.m_beforeFirstPaint)
            Fail("the graph window never painted");
        return made;
    }();
    return *fixture;
}

float AnyFloat(FuzzedDataProvider& in)
{
    static const float kSpecial[] = {0.0f,           -0.0f,     1.0f,  -1.0f,
                                     INFINITY,       -INFINITY, NAN,   3.4028235e38f,
                                     -3.4028235e38f, 1.4e-45f,  1e-6f, 1e6f};
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    if (kind < 32)
        return kSpecial[kind % (sizeof kSpecial / sizeof kSpecial[0])];
    if (kind < 96) {
        const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // An everyday value.
    return static_cast<float>(in.ConsumeIntegralInRange(-100000, 100000) / 100.0);
}

// The points: a few from the input, repeated with a drift to as many as asked, so that an
// input of a few bytes can make thousands of points.
void MakeData(FuzzedDataProvider& in, Fixture& f)
{
    CGraphDialog& g = f.graph;
    const int count = in.ConsumeIntegralInRange(0, kMaxPoints);
    const int given = in.ConsumeIntegralInRange(1, 64);
    std::vector<float> xs(given), ys(given);
    for (int i = 0; i < given; ++i) {
        xs[i] = AnyFloat(in);
        ys[i] = AnyFloat(in);
    }
    const float xDrift = AnyFloat(in);
    const float yDrift = AnyFloat(in);
    for (int i = 0; i < count; ++i) {
        const int round = i / given;
        f.x()[i] = xs[i % given] + static_cast<float>(round) * xDrift;
        f.y()[i] = ys[i % given] + static_cast<float>(round) * yDrift;
    }
    // x in order, as a densely sampled curve has it: long runs of one column, which a summary
    // build takes whole. A NaN goes last.
    if (in.ConsumeBool())
        std::stable_sort(f.x(), f.x() + count,
                         [](float a, float b) { return a < b || (a == a && b != b); });
    g.m_count = count;
    g.m_xValues = in.ConsumeBool() ? f.x() : nullptr;
    g.m_yValues = f.y();
}

// Each input starts from a window as fresh as one that has just been opened at its size and
// not yet painted, so that a finding replays from its input alone.
void Reset(FuzzedDataProvider& in, CGraphDialog& g)
{
    int cx = kClientWidth;
    int cy = kClientHeight;
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        break;
    case 1:
        cx = in.ConsumeIntegralInRange(0, 160);
        cy = in.ConsumeIntegralInRange(0, 160);
        break;
    default:
        cx = in.ConsumeIntegralInRange(0, kMaxClientWidth);
        cy = in.ConsumeIntegralInRange(0, kMaxClientHeight);
        break;
    }
    g.ClientFramebuffer().Resize(0, 0, CWnd::kFaceColour);
    g.ClientFramebuffer().Resize(cx, cy, CWnd::kFaceColour);
    const CPlotView fresh(0, nullptr);
    g.m_tickStep = fresh.m_tickStep;
    g.m_firstTick = fresh.m_firstTick;
    g.m_lastTick = fresh.m_lastTick;
    g.m_labelDigits = fresh.m_labelDigits;
    g.m_xScale = fresh.m_xScale;
    g.m_yScale = fresh.m_yScale;
    g.m_penX = fresh.m_penX;
    g.m_penY = fresh.m_penY;
    g.m_penColour = fresh.m_penColour;
    g.m_xMin = fresh.m_xMin;
    g.m_xMax = fresh.m_xMax;
    g.m_yMin = fresh.m_yMin;
    g.m_yMax = fresh.m_yMax;
    g.m_needsPaint = 1;
    g.m_beforeFirstPaint = 1;
    g.SendMessage(WM_SIZE, cx == 0 && cy == 0 ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELPARAM(cx, cy));
    g.UpdateData(FALSE);
}

void MakeOptions(FuzzedDataProvider& in, CGraphDialog& g)
{
    // At most 18 letters, as SetData allows: Replot may still append its "&".
    const int length = in.ConsumeIntegralInRange(0, kMaxOptionsLength);
    for (int i = 0; i < length; ++i)
        g.m_options[i] =
            kOptionLetters[in.ConsumeIntegralInRange<std::size_t>(0, sizeof kOptionLetters - 2)];
    g.m_options[length] = '\0';
    g.m_includeOrigin = in.ConsumeBool();
    g.m_linesOff = in.ConsumeBool();
}

void CheckPass(const CGraphDialog& g, const std::vector<COLORREF>& before)
{
    if (g.m_needsPaint || g.m_crossX || g.m_crossY)
        Fail("the pass left a replot pending or a crosshair recorded");
    if (g.m_fontHeight != 16 || g.m_textRaise != 0)
        Fail("the pass left the label font changed", g.m_fontHeight, g.m_textRaise);
    if (!g.HasOption('&')) {
        const float values[] = {g.m_xMin, g.m_xMax, g.m_yMin, g.m_yMax, g.m_xScale, g.m_yScale};
        for (float v : values) {
            if (!std::isfinite(v))
                Fail("an auto-ranged pass left a range or scale not finite", g.m_xMin, g.m_xMax);
        }
        if (!(g.m_xMin < g.m_xMax) || !(g.m_yMin < g.m_yMax))
            Fail("an auto-ranged pass left a range out of order", g.m_xMin, g.m_yMin);
    }
    const Framebuffer& surface = g.ClientFramebuffer();
    const std::size_t width = static_cast<std::size_t>(surface.Width());
    const std::size_t height = static_cast<std::size_t>(surface.Height());
    if (before.size() != width * height)
        Fail("the pass changed the surface's size", surface.Width(), surface.Height());
    if (width == 0)
        return;
    for (std::size_t row = 0; row < height; ++row) {
        const COLORREF* now = surface.Pixels() + row * width;
        const COLORREF* was = before.data() + row * width;
        // Most rows of a pass over a plot that was there already come out the same.
        if (std::memcmp(now, was, width * sizeof(COLORREF)) == 0)
            continue;
        for (std::size_t column = 0; column < width; ++column) {
            if (now[column] == was[column])
                continue;
            const bool plotColour = std::find(std::begin(kPalette), std::end(kPalette),
                                              now[column]) != std::end(kPalette);
            if (!plotColour)
                Fail("a pixel took a colour the plot does not use", static_cast<double>(column),
                     static_cast<double>(row));
        }
    }
}

// Whether the passes draw from a summary even of a few points, and how it is built: on any
// number of threads, in stretches of any size.
void ChooseSummaryBuild(FuzzedDataProvider& in, CGraphDialog& g)
{
    g.m_summaryFrom = in.ConsumeBool() ? 0 : kSummaryFromPoints;
    g.m_summaryThreads = in.ConsumeIntegralInRange(0u, 8u);
    g.m_summaryStretch = in.ConsumeIntegralInRange(1, kMaxPoints);
}

// The same pass twice, its summary built anew each time: on the threads chosen in stretches
// of the size chosen, runs of one column taken whole, then on one thread in one stretch, every
// point one by one. Both hold the same.
void CheckSummaryBuild(CGraphDialog& g)
{
    const unsigned chosen = g.m_summaryThreads;
    const auto built = [&g](unsigned threads, bool runs) {
        g.m_summaryThreads = threads;
        g.m_summaryRuns = runs;
        g.m_pass.summary.built = false;
        g.m_needsPaint = 1;
        g.OnPaint();
        return g.m_pass.summary;
    };
    const CPlotView::PassSummary several = built(chosen, true);
    const CPlotView::PassSummary one = built(1, false);
    g.m_summaryRuns = true;
    if (several.built != one.built ||
        (one.built && (several.curveReduced != one.curveReduced || several.curve != one.curve ||
                       several.sweepStarts != one.sweepStarts || several.pixels != one.pixels)))
        Fail("a summary built as chosen differs from the one built point by point",
             static_cast<double>(several.curve.size()), static_cast<double>(one.curve.size()));
}

std::vector<COLORREF> Snapshot(const CGraphDialog& g)
{
    const Framebuffer& surface = g.ClientFramebuffer();
    return {surface.Pixels(),
            surface.Pixels() + static_cast<std::size_t>(surface.Width()) * surface.Height()};
}

void Act(FuzzedDataProvider& in, CGraphDialog& g)
{
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: {
        // A size change as the host makes it: the surface first, then the message, which
        // replots once the window has painted.
        const int cx = in.ConsumeIntegralInRange(0, kMaxClientWidth);
        const int cy = in.ConsumeIntegralInRange(0, kMaxClientHeight);
        g.ClientFramebuffer().Resize(cx, cy, CWnd::kFaceColour);
        const std::vector<COLORREF> before = Snapshot(g);
        const bool painted = !g.m_beforeFirstPaint;
        g.SendMessage(WM_SIZE, cx == 0 && cy == 0 ? SIZE_MINIMIZED : SIZE_RESTORED,
                      MAKELPARAM(cx, cy));
        if (painted)
            CheckPass(g, before);
        else if (Snapshot(g) != before)
            Fail("a size change before the first paint drew", cx, cy);
        break;
    }
    case 1: {
        // Ranges and scales as the drag zoom sets them, kept by the "&".
        g.m_xMin = AnyFloat(in);
        g.m_xMax = AnyFloat(in);
        g.m_yMin = AnyFloat(in);
        g.m_yMax = AnyFloat(in);
        g.m_xScale = AnyFloat(in);
        g.m_yScale = AnyFloat(in);
        [[fallthrough]];
    }
    case 2: {
        const std::vector<COLORREF> before = Snapshot(g);
        g.m_needsPaint = 1;
        g.OnPaint();
        CheckPass(g, before);
        break;
    }
    case 3: {
        const std::vector<COLORREF> before = Snapshot(g);
        g.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPLOT, BN_CLICKED));
        CheckPass(g, before);
        break;
    }
    default: {
        const std::vector<COLORREF> before = Snapshot(g);
        g.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FULL, BN_CLICKED));
        CheckPass(g, before);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TheFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    Fixture& f = TheFixture();
    Reset(in, f.graph);
    MakeData(in, f);
    MakeOptions(in, f.graph);
    ChooseSummaryBuild(in, f.graph);
    for (int k = 0; k < kMaxActions && in.remaining_bytes() > 0; ++k)
        Act(in, f.graph);
    CheckSummaryBuild(f.graph);
    // What the window asked the desktop to show is shown, as between two user actions.
    PlatformSession::ProcessEvents();
    return 0;
}
