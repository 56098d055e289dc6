#pragma once
// What the graph window's tests share: the resource table, a data buffer kept as the
// application keeps it, a fixture that opens the window modeless and headless on a small
// data set, and files to load.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graph/GraphDialog.h"
#include "tests/TempFolder.h"
#include "tests/support/TestInput.h"

namespace graphtest {

// The template's 481 x 298 dialog units in pixels, and the plot area in it.
inline constexpr int kClientWidth = 722;
inline constexpr int kClientHeight = 484;
inline constexpr int kPlotWidth = kClientWidth - 95;
inline constexpr int kPlotHeight = kClientHeight - 100;
inline constexpr int kPlotBottom = 70 + kPlotHeight;
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
// An inverted black pixel.
inline constexpr COLORREF kDotRed = RGB(240, 0, 0);

// Makes the graph window's template the one the layer finds.
void UseGraphTemplate();

// Handles window events until `done` holds, for at most `timeoutMs`; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Waits until the window has painted for the first time.
bool WaitForFirstPaint(CGraphDialog& graph);

// One buffer for both arrays, y in the first half and x in the second, as the main dialog
// keeps them.
struct DataBuffer {
    std::array<float, 2 * kMaxDataPoints> values{};
    float* y() { return values.data(); }
    float* x() { return values.data() + kMaxDataPoints; }
    // Stores the points and returns their count.
    int Set(const std::vector<float>& xs, const std::vector<float>& ys);
};

using Screen = std::vector<COLORREF>;

// What happened to the modal windows a test answered.
struct ModalRecord {
    testinput::ModalWindow::Kind kind{};
    std::string title;
    std::string text;
    std::string filter;
    std::string defaultSuffix;
};

// Answers the next modal window: a file dialog chooses `path` (or is cancelled when `path`
// is empty), a message box is confirmed with OK, one of our dialogs is cancelled. The record
// of what was shown goes to `record` when it is given.
void AnswerNextModal(std::string path, ModalRecord* record = nullptr);

// The window on seven points, x 2 ... 8 and y 10 ... 40 (full view: x 2 to 8, y 9 to 42),
// options "ajd", opened modeless and shown, after its first paint.
class GraphWindowTest : public ::testing::Test {
protected:
    static const std::vector<float> kSampleX;
    static const std::vector<float> kSampleY;

    void SetUp() override;
    void TearDown() override;

    COLORREF Pixel(int px, int py) const;
    Screen Shot() const;
    std::string Box(int id) const { return testinput::ControlText(m_graph, id); }
    void Type(int id, const std::string& text) { testinput::TypeInto(m_graph, id, text); }
    void Click(int id) { testinput::ClickControl(m_graph, id); }
    // Types the four ranges and clicks Replot.
    void Replot(float xMin, float xMax, float yMin, float yMax);
    // Sets the mapping directly: pixel px shows x = xMin + (px - 80) / xScale, and the plot
    // area's bottom row shows yMin.
    void SetMapping(float xMin, float xScale, float yMin, float yScale);
    bool KeepsRanges() const { return m_graph.HasOption('&'); }

    DataBuffer m_data;
    CGraphDialog m_graph;
};

// The ranges are finite and in order and the scales finite: a plot can be drawn on them.
::testing::AssertionResult RangesUsable(const CGraphDialog& graph);

// Inverts what the window's dotted lines invert, on a copy of the screen.
void XorDottedLine(Screen& screen, int x1, int y1, int x2, int y2);
// The crosshair's two lines through (px, py) on the fixture's plot area.
void XorCross(Screen& screen, int px, int py);

}  // namespace graphtest
