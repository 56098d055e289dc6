// Following a file from the start, with every point count, and then loading another file by
// Data or a drop: the window's arrays must hold what it writes into them whichever read made
// them. Built with AddressSanitizer, a write past them or into freed ones ends the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainDialog.h"
#include "tests/TempFolder.h"
#include "tests/support/TestInput.h"

namespace {

using testinput::ModalWindow;

// Lines `from` to `to` of a log whose point i is (i, 2 i).
std::string LogLines(int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += std::to_string(i) + " " + std::to_string(2 * i) + "\n";
    return text;
}

void Append(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The newest `keep` (0: all) of points first ... last of such a log.
std::vector<float> NewestX(int first, int last, int keep)
{
    std::vector<float> xs;
    const int from = keep > 0 && last - first + 1 > keep ? last - keep + 1 : first;
    for (int i = from; i <= last; ++i)
        xs.push_back(static_cast<float>(i));
    return xs;
}

std::vector<float> ShownX(const CGraphDialog& graph)
{
    return {graph.m_xValues, graph.m_xValues + graph.m_count};
}

bool ShowsNewest(const CGraphDialog& graph, int first, int last, int keep)
{
    if (ShownX(graph) != NewestX(first, last, keep))
        return false;
    for (int i = 0; i < graph.m_count; ++i) {
        if (graph.m_yValues[i] != 2.0f * graph.m_xValues[i])
            return false;
    }
    return true;
}

enum class Then { Nothing, Data, Drop };

TEST(FollowAfterStart, EveryPointCountHoldsWhatFollowingAndANewFileBring)
{
    struct Case {
        int maxPoints;
        int startLines;  // 0: the window starts without points
        Then then;
    };
    std::vector<Case> cases;
    for (const int maxPoints : {100, 5000, kMaxDataPoints, 0, 2 * kMaxDataPoints}) {
        for (const int startLines : {48, 10, 0}) {
            for (const Then then : {Then::Nothing, Then::Data, Then::Drop})
                cases.push_back({maxPoints, startLines, then});
        }
    }
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE("max points " + std::to_string(c.maxPoints) + ", start lines " +
                     std::to_string(c.startLines) + ", then " +
                     std::to_string(static_cast<int>(c.then)));
        const std::string log = folder.Write("log.dat", LogLines(1, c.startLines));
        const std::string other = folder.Write("other.dat", LogLines(1, 30));
        CMainDialog main;
        main.m_startupFile = log.c_str();
        CommandLineOptions options;
        options.maxPoints = c.maxPoints;
        options.follow = true;
        main.UseReadOptions(options);
        main.m_startOptions = options;
        bool answered = false;
        testinput::WhenModalShown([&](ModalWindow& window) {
            answered = true;
            CGraphDialog& graph = main.m_graph;
            EXPECT_TRUE(graph.m_follow.on);
            EXPECT_TRUE(ShowsNewest(graph, 1, c.startLines, c.maxPoints));
            // More than a small limit holds, then far more than the caller's arrays hold.
            for (const int upTo : {c.startLines + 4990, 2 * kMaxDataPoints + 7}) {
                Append(log,
                       LogLines(graph.m_count > 0 ? static_cast<int>(ShownX(graph).back()) + 1 : 1,
                                upTo));
                graph.ReadFollowedFile();
                EXPECT_TRUE(ShowsNewest(graph, 1, upTo, c.maxPoints)) << "up to " << upTo;
            }
            if (c.then != Then::Nothing) {
                if (c.then == Then::Data) {
                    graph.OpenDataFile(other.c_str());
                } else {
                    const DroppedFiles drop{{other}};
                    graph.OnDropFiles(&drop);
                }
                EXPECT_TRUE(graph.m_follow.on);
                EXPECT_TRUE(ShowsNewest(graph, 1, 30, c.maxPoints));
                for (const int upTo : {5000, 2 * kMaxDataPoints + 3}) {
                    Append(other, LogLines(static_cast<int>(ShownX(graph).back()) + 1, upTo));
                    graph.ReadFollowedFile();
                    EXPECT_TRUE(ShowsNewest(graph, 1, upTo, c.maxPoints)) << "up to " << upTo;
                }
            }
            window.Cancel();
        });
        main.DoModal();
        testinput::ClearAnswers();
        EXPECT_TRUE(answered);
    }
}

}  // namespace
