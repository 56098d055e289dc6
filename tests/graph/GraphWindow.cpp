/*
 * Runs a real graph window on seven sample points for each test, drives it through its boxes and
 * buttons, and reads back its pixels and ranges. Modal windows are answered by a handler queued
 * before the click that opens them. Waiting pumps the event loop until a condition holds or time
 * runs out. The XOR helpers draw the dotted cross into a copied screen, for comparison with a shot
 * of the window.
 */
#include "tests/graph/GraphWindow.h"

#include <stdlib.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "app/GraphTemplate.h"
#include "platform/Resources.h"

namespace graphtest {

void UseGraphTemplate()
{
    static const DialogTemplate* const dialogs[] = {&kGraphTemplate};
    // The window's own menu group shows only with its texts.
    static const StringResource strings[] = {
        {IDS_COPY_PICTURE, "Copy Picture"},
        {IDS_SAVE_PICTURE, "Save Picture As..."},
        {IDS_FOLLOW_FILE, "Follow File"},
    };
    // Handed over by address, so the table and the arrays it refers to are static and outlive this
    // call.
    static const ResourceTable table = {dialogs, strings, {}, nullptr};
    AfxSetResourceTable(&table);
}

// The count comes from xs alone: ys must be at least as long, and the buffer must have room for
// both.
int DataBuffer::Set(const std::vector<float>& xs, const std::vector<float>& ys)
{
    for (std::size_t i = 0; i < xs.size(); ++i) {
        x()[i] = xs[i];
        y()[i] = ys[i];
    }
    return static_cast<int>(xs.size());
}

void AnswerNextModal(std::string path, ModalRecord* record)
{
    // The handler runs after this function has returned, so the path is captured by copy, while
    // the record stays the caller's and must still exist then.
    testinput::WhenModalShown([path, record](testinput::ModalWindow& window) {
        if (record != nullptr)
            *record = {window.GetKind(), window.Title(), window.Text(), window.Filter(),
                       window.DefaultSuffix()};
        switch (window.GetKind()) {
        case testinput::ModalWindow::Kind::FileDialog:
            // An empty path cancels the file dialog; message boxes and plain dialogs ignore the
            // path.
            if (path.empty())
                window.Cancel();
            else
                window.ChooseFile(path);
            break;
        case testinput::ModalWindow::Kind::MessageBox:
            window.PressButton("OK");
            break;
        case testinput::ModalWindow::Kind::Dialog:
            window.Cancel();
            break;
        }
    });
}

const std::vector<float> GraphWindowTest::kSampleX = {2, 3, 4, 5, 6, 7, 8};
const std::vector<float> GraphWindowTest::kSampleY = {10, 20, 20, 35, 15, 30, 40};

void GraphWindowTest::SetUp()
{
    UseGraphTemplate();
    // Points and options go in before Create, so that the first paint already has them.
    m_graph.m_count = m_data.Set(kSampleX, kSampleY);
    m_graph.m_yValues = m_data.y();
    m_graph.m_xValues = m_data.x();
    std::snprintf(m_graph.m_options, sizeof m_graph.m_options, "%s", "ajd");
    ASSERT_TRUE(m_graph.Create(IDD_GRAPH, nullptr));
    ASSERT_TRUE(WaitForFirstPaint(m_graph));
}

void GraphWindowTest::TearDown()
{
    testinput::ClearAnswers();
    m_graph.DestroyWindow();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        testinput::ProcessEvents(10);
    // Asked once more, so a condition met by the last events before the deadline still counts.
    return done();
}

bool WaitForFirstPaint(CGraphDialog& graph)
{
    return WaitUntil([&graph] { return !graph.m_beforeFirstPaint; });
}

COLORREF GraphWindowTest::Pixel(int px, int py) const
{
    return m_graph.ClientFramebuffer().GetPixel(px, py);
}

Screen GraphWindowTest::Shot() const
{
    const Framebuffer& surface = m_graph.ClientFramebuffer();
    return Screen(surface.Pixels(), surface.Pixels() + surface.Width() * surface.Height());
}

namespace {

// The shortest text that reads back as `value`: what is typed is the float itself, not the
// six digits a box shows of it.
std::string ExactText(float value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null, so its end pointer bounds the text.
    return std::string(text, error == std::errc() ? end : text);
}

}  // namespace

// The window may round typed ends out to its ticks, so the resulting ranges can be wider than
// these.
void GraphWindowTest::Replot(float xMin, float xMax, float yMin, float yMax)
{
    Type(IDC_XMIN, ExactText(xMin));
    Type(IDC_XMAX, ExactText(xMax));
    Type(IDC_YMIN, ExactText(yMin));
    Type(IDC_YMAX, ExactText(yMax));
    Click(IDC_REPLOT);
}

void GraphWindowTest::SetMapping(float xMin, float xScale, float yMin, float yScale)
{
    m_graph.m_xMin = xMin;
    m_graph.m_xScale = xScale;
    m_graph.m_yMin = yMin;
    m_graph.m_yScale = yScale;
    m_graph.m_xMax = static_cast<float>(xMin + kPlotWidth / static_cast<double>(xScale));
    // Pixel rows grow downwards, so yScale must be negative to put yMax above yMin.
    m_graph.m_yMax = static_cast<float>(yMin - kPlotHeight / static_cast<double>(yScale));
}

::testing::AssertionResult RangesUsable(const CGraphDialog& graph)
{
    const float values[] = {graph.m_xMin, graph.m_xMax,   graph.m_yMin,
                            graph.m_yMax, graph.m_xScale, graph.m_yScale};
    for (float v : values) {
        if (!std::isfinite(v))
            return ::testing::AssertionFailure() << "a range or scale is " << v;
    }
    // Written as negated comparisons, so equal ends fail as well as reversed ones.
    if (!(graph.m_xMin < graph.m_xMax) || !(graph.m_yMin < graph.m_yMax))
        return ::testing::AssertionFailure() << "x " << graph.m_xMin << " .. " << graph.m_xMax
                                             << ", y " << graph.m_yMin << " .. " << graph.m_yMax;
    return ::testing::AssertionSuccess();
}

// Inverts every third pixel, the end excluded: 70 to 80 touches 70, 73, 76 and 79. Drawing the
// same line again restores the screen.
void XorDottedLine(Screen& screen, int x1, int y1, int x2, int y2)
{
    auto invert = [&screen](int px, int py) {
        if (px >= 0 && px < kClientWidth && py >= 0 && py < kClientHeight)
            screen[static_cast<std::size_t>(py) * kClientWidth + px] ^= 0xF0;
    };
    if (y1 == y2) {
        for (int px = x1; px < x2; px += 3)
            invert(px, y1);
    } else {
        for (int py = y1; py < y2; py += 3)
            invert(x1, py);
    }
}

// Where dots of both lines meet, the pixel is inverted twice and keeps its colour, as at (100,
// 90), 30 pixels from both starts.
void XorCross(Screen& screen, int px, int py)
{
    XorDottedLine(screen, 70, py, 80 + kPlotWidth + 10, py);
    XorDottedLine(screen, px, 60, px, kPlotBottom + 10);
}

}  // namespace graphtest
