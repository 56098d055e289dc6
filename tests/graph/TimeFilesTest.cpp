// Real files whose first column is a date or a time, as Debian's packages install them,
// through the window: a time axis, the first and last points at the times their lines state
// (read here on their own, from the line's text), and labels that are calendar labels. A file
// that is not installed is skipped.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plot/LabelLayout.h"
#include "plot/TimeAxis.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

struct TimeFile {
    const char* path;
    TimeReading reading;
    const char* format;
    int yColumn;
    // The first and last points' times, as their lines write them.
    const char* first;
    const char* last;
};

const TimeFile kTimeFiles[] = {
    {"/usr/share/matplotlib/mpl-data/sample_data/Stocks.csv", TimeReading::Automatic, "", 2,
     "1990-01-01", "2022-06-28"},
    {"/usr/share/matplotlib/mpl-data/sample_data/msft.csv", TimeReading::Format, "%d-%b-%y", 5,
     "2003-09-19", "2003-06-19"},
    {"/usr/share/doc/gnuplot/examples/finance.dat", TimeReading::Format, "%m/%d/%Y", 5,
     "2003-02-27", "2004-02-27"},
    {"/usr/share/doc/gnuplot/examples/timedat.dat", TimeReading::Format, "%d/%m/%y %H%M", 3,
     "1993-06-01 00:00", "1993-10-28 10:00"},
    {"/usr/lib/python3/dist-packages/statsmodels/datasets/co2/co2.csv", TimeReading::Format,
     "%Y%m%d", 2, "1958-03-29", "2001-12-29"},
};

class TimeFilesTest : public GraphWindowTest {};

TEST_F(TimeFilesTest, RealFilesOfDatesAreDrawnOnATimeAxis)
{
    int read = 0;
    for (const TimeFile& file : kTimeFiles) {
        SCOPED_TRACE(file.path);
        if (!std::filesystem::exists(file.path))
            continue;
        DataReadOptions options;
        options.yColumn = file.yColumn;
        options.xTime = file.reading;
        options.xTimeFormat = file.format;
        m_graph.UseReadOptions(std::nullopt, options);
        AnswerNextModal(file.path);
        AnswerNextModal("");
        Click(IDC_DATA);
        testinput::ClearAnswers();
        ASSERT_GT(m_graph.m_count, 1);
        ++read;
        EXPECT_TRUE(m_graph.m_xTime);
        double first = 0.0;
        double last = 0.0;
        ASSERT_TRUE(TimeFromText(file.first, first));
        ASSERT_TRUE(TimeFromText(file.last, last));
        EXPECT_EQ(m_graph.m_exact.x.front(), first);
        EXPECT_EQ(m_graph.m_exact.x.back(), last);
        // The view's ticks are the calendar's, the ends inside the data's span.
        const std::optional<TimeTicks> ticks = XTimeTicks(m_graph);
        ASSERT_TRUE(ticks.has_value());
        ASSERT_GE(ticks->ticks.size(), 2u);
        const double low = std::min(first, last);
        const double high = std::max(first, last);
        for (const TimeTick& tick : ticks->ticks) {
            EXPECT_GE(tick.seconds, low - 86400.0 * 31);
            EXPECT_LE(tick.seconds, high + 86400.0 * 31);
            EXPECT_FALSE(tick.label.empty());
        }
    }
    if (read == 0)
        GTEST_SKIP() << "none of the files is installed";
}

}  // namespace
}  // namespace graphtest
