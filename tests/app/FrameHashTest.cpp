// The whole frame of the example file, hashed: any pixel of the window that moves, at the
// window's size or a large one, in any of the views below, changes a hash. Work on the speed
// of the pass, the surface or the labels must leave every one of them as it is.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainDialog.h"
#include "app/StartState.h"
#include "graph/GraphIds.h"

namespace {

// FNV-1a over the pixels as the surface holds them, row by row.
std::uint64_t HashPixels(const Framebuffer& surface)
{
    std::uint64_t hash = 14695981039346656037ull;
    const COLORREF* pixels = surface.Pixels();
    const std::size_t count =
        static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height());
    for (std::size_t i = 0; i < count; ++i) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (pixels[i] >> (8 * byte)) & 0xff;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

TEST(FrameHashTest, TheExampleFilesFramesStayAsTheyAre)
{
    struct Row {
        const char* name;
        int width, height;  // 0: the window's own size
        CommandLineOptions start;
        std::uint64_t hash;
    };
    CommandLineOptions logBoth;
    logBoth.logX = true;
    logBoth.logY = true;
    CommandLineOptions dotsOnly;
    dotsOnly.dots = true;
    dotsOnly.includeOrigin = true;
    CommandLineOptions zoomed;
    zoomed.xRange = CommandLineOptions::TypedRange{"0.45", "0.62"};
    zoomed.yRange = CommandLineOptions::TypedRange{"-0.1", "0.4"};
    const Row rows[] = {
        {"start-up view", 0, 0, {}, 0x7856f4f416059ef6ull},
        {"log x and log y", 0, 0, logBoth, 0x5e73b2611b923bb8ull},
        {"dots only, origin", 0, 0, dotsOnly, 0x26b372e9bd291820ull},
        // Its last x label, "0.640", lost its last glyph column past the window's edge; it now
        // stands one column in.
        {"zoomed, curve leaving the plot", 0, 0, zoomed, 0x5f7086df33412c5eull},
        {"1920 x 1080", 1920, 1080, {}, 0x70f9d451bb6fd37bull},
        {"3840 x 2160", 3840, 2160, {}, 0xf4bce0fb4dcc1df7ull},
    };
    const std::string example = std::string(TRAZEL_SOURCE_DIR) + "/examples/vexolin.dat";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMainDialog main(nullptr);
        main.m_startupFile = example;
        std::vector<float> values(2 * static_cast<std::size_t>(kMaxDataPoints));
        CGraphDialog& graph = main.m_graph;
        graph.m_yValues = values.data();
        graph.m_xValues = values.data() + kMaxDataPoints;
        graph.m_count = main.ReadStartupData(graph.m_xValues, graph.m_yValues);
        ASSERT_GT(graph.m_count, 400);
        std::snprintf(graph.m_options, sizeof graph.m_options, "%s", kStartupOptions);
        ASSERT_TRUE(graph.CreateHidden(nullptr));
        if (row.width > 0)
            graph.SetClientSize(row.width, row.height);
        graph.m_needsPaint = 1;
        graph.SendMessage(WM_PAINT);
        ASSERT_TRUE(ApplyStartState(graph, row.start));
        const std::uint64_t hash = HashPixels(graph.ClientFramebuffer());
        EXPECT_EQ(hash, row.hash) << std::hex << "0x" << hash << "ull";
        graph.DestroyWindow();
    }
}

}  // namespace
