// Thousands of random user actions on one window, from a fixed seed: clicks, typed text,
// zooms, mouse moves and drags, and loads of odd files. The window must neither crash nor
// hang, its ranges must stay drawable, and a load that fails must keep the data.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using namespace testinput;

// Puts one open window through 2000 weighted random steps and checks after each that it still
// stands. The odd files are written once, before the first step. Nothing is reset between steps,
// so each starts from the ranges, options and data the last one left. Clicks and loads may open
// modal windows, so their answers are queued first.
struct OddFile {
    const char* name;
    std::string text;
    bool loads;
};

std::vector<OddFile> MakeOddFiles()
{
    std::ostringstream many;
    // A generator of its own, so that changing this file's text does not shift the random steps of
    // the test.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-1e4f, 1e4f);
    for (int i = 0; i < 10000; ++i)
        many << i * 0.5 << ' ' << value(rng) << '\n';
    std::ostringstream tooMany;
    // x runs through 0 to 699 again and again and y through -6 to 6; i = 700, for example, writes
    // "0,5".
    for (int i = 0; i < 12000; ++i)
        tooMany << (i % 700) << ',' << (i % 13) - 6 << '\n';
    // Several rows sit at the limits of float, whose largest value is about 3.4e38. In huge.dat
    // each number fits, but the span of 6.8e38 does not. In tiny.dat both 1e-45 and 2e-45 round to
    // the smallest float, about 1.4e-45, so the two x values become equal.
    return {
        {"empty.dat", "", false},
        {"text.dat", "only words\nand more words\n", false},
        {"infnan.dat", "1 2\n3 inf\n nan 4\n-inf 5\n6 -nan\n", true},
        {"overflow.dat", "1e39 1\n2 -1e39\n3 1e-50\n", true},
        {"one.dat", "5 5\n", true},
        {"equal.dat", "3 3\n3 3\n3 3\n", true},
        {"zeros.dat", "0 0\n0 0\n", true},
        {"huge.dat", "-3.4e38 3.4e38\n3.4e38 -3.4e38\n", true},
        {"tiny.dat", "1e-45 -1e-45\n2e-45 1e-45\n", true},
        {"many.dat", many.str(), true},
        {"toomany.dat", tooMany.str(), true},
    };
}

// IDC_DATA is not in the list because a load needs a path to answer with; it has a branch of its
// own.
const int kClickable[] = {IDC_REPLOT, IDC_FULL,   IDC_ZOOMOUT, IDC_ZOOMIN, IDC_LOGY,
                          IDC_LOGX,   IDC_ORIGIN, IDC_LOCK,    IDC_DOTS};
const int kBoxes[] = {IDC_XMIN, IDC_XMAX, IDC_YMIN, IDC_YMAX, IDC_READOUT};
const char* const kTexts[] = {"0",     "1",       "-1",   "2.5",       "1e38", "-3.4e38", "3.5e38",
                              "1e-45", "1e-40",   "1e39", "nan",       "inf",  "-inf",    "",
                              "abc",   "1,5",     " 7 ",  "+3",        "--2",  "1e",      ".",
                              "0.1",   "1000000", "1e-7", "123456789", "-0",   "9e9x"};

class MonkeyTest : public GraphWindowTest {
protected:
    // One generator feeds all the choices, so an added or removed draw changes every step after
    // it.
    std::mt19937 m_rng{20240611};
    // Both ends can come up, which is why callers pass a size minus one for an index.
    int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    // Every modal window an action may bring (a file dialog, the message after it, the
    // message for a box that holds no number) is answered; unused answers are dropped.
    void Answering(const std::string& path, const std::function<void()>& action)
    {
        AnswerNextModal(path);
        AnswerNextModal("");
        AnswerNextModal("");
        action();
        // An empty answer left over would cancel the file dialog of a later load.
        ClearAnswers();
    }

    void LoadOddFile(const std::string& path, bool loads)
    {
        const int count = m_graph.m_count;
        // Copied before the click, because a load writes into this same buffer.
        const std::vector<float> xs(m_data.x(), m_data.x() + count);
        const std::vector<float> ys(m_data.y(), m_data.y() + count);
        Answering(path, [this] { Click(IDC_DATA); });
        if (!loads) {
            ASSERT_EQ(m_graph.m_count, count);
            for (int i = 0; i < count; ++i) {
                // Compared as bits: the data may hold NaNs.
                ASSERT_EQ(std::memcmp(&xs[i], &m_data.x()[i], sizeof(float)), 0) << i;
                ASSERT_EQ(std::memcmp(&ys[i], &m_data.y()[i], sizeof(float)), 0) << i;
            }
        }
    }

    // The client area's columns are 0 to 721, so positions fall a little outside on both sides;
    // rows overshoot only at the bottom.
    int RandomX() { return Random(-5, kClientWidth + 5); }
    int RandomY() { return Random(0, kClientHeight + 5); }
};

TEST_F(MonkeyTest, RandomInputNeverBreaksTheWindow)
{
    TempFolder folder;
    const std::vector<OddFile> files = MakeOddFiles();
    std::vector<std::string> paths;
    for (const OddFile& file : files)
        paths.push_back(folder.Write(file.name, file.text));

    for (int step = 0; step < 2000; ++step) {
        // Out of 100 values, 25 click, 20 type, 30 move, 15 drag, 3 release and 7 load, so 2000
        // steps bring about 140 loads.
        const int action = Random(0, 99);
        std::ostringstream what;
        if (action < 25) {
            const int id = kClickable[Random(0, std::size(kClickable) - 1)];
            what << "click " << id;
            Answering("", [&] { Click(id); });
        } else if (action < 45) {
            const int id = kBoxes[Random(0, std::size(kBoxes) - 1)];
            const char* text = kTexts[Random(0, std::size(kTexts) - 1)];
            what << "type \"" << text << "\" into " << id;
            Type(id, text);
        } else if (action < 75) {
            const int px = RandomX(), py = RandomY();
            what << "move to " << px << ", " << py;
            MouseMove(m_graph, px, py);
        } else if (action < 90) {
            // Separate declarations are evaluated from left to right; draws made inside the call's
            // arguments could come in any order.
            const int x1 = RandomX(), y1 = RandomY(), x2 = RandomX(), y2 = RandomY();
            what << "drag " << x1 << ", " << y1 << " -> " << x2 << ", " << y2;
            MouseDrag(m_graph, x1, y1, x2, y2);
        } else if (action < 93) {
            const int px = RandomX(), py = RandomY();
            what << "release at " << px << ", " << py;
            // A release with no press before it in this step.
            MouseRelease(m_graph, px, py);
        } else {
            // The upper end is one past the last index: with 11 files, 11 stands for a cancelled
            // dialog.
            const std::size_t which = Random(0, files.size());
            what << "load " << (which < files.size() ? files[which].name : "(cancel)");
            if (which < files.size())
                LoadOddFile(paths[which], files[which].loads);
            else
                Answering("", [this] { Click(IDC_DATA); });
        }
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << what.str());
        // An ASSERT that fails in LoadOddFile returns only from that function, so the loop has to
        // stop here.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_graph.IsWindow());
        ASSERT_TRUE(RangesUsable(m_graph));
        const std::string options(m_graph.m_options);
        // The mark for kept ranges may be set by many steps but must not pile up, as the options
        // have limited room.
        ASSERT_LE(std::count(options.begin(), options.end(), '&'), 1) << options;
    }
}

}  // namespace
}  // namespace graphtest
