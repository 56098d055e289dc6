// The following reader against the whole-file reader: a file written in steps, cut at every
// byte, must give the points of reading it at once; and what it does when the file shrinks,
// is replaced or goes.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/FollowRead.h"
#include "tests/TempFolder.h"

namespace {

using Outcome = CFollowReader::Outcome;

struct Points {
    std::vector<std::uint32_t> bits;  // x and y of each point, bit for bit
    bool operator==(const Points&) const = default;
};

class FollowReadTest : public ::testing::Test {
protected:
    void Write(const std::string& text, std::ios::openmode mode = std::ios::trunc) const
    {
        std::ofstream(m_path, std::ios::binary | mode) << text;
    }
    void Append(const std::string& text) const { Write(text, std::ios::app); }

    // What the whole-file reader gives for `text`.
    Points WholeRead(const std::string& text, const DataReadOptions& options = {}) const
    {
        Write(text);
        constexpr int kRoom = 1000;
        std::vector<float> x(kRoom), y(kRoom);
        const int count = ReadDataFile(m_path.c_str(), 0, x.data(), y.data(), kRoom, options);
        Points points;
        for (int i = 0; i < count; ++i) {
            points.bits.push_back(std::bit_cast<std::uint32_t>(x[i]));
            points.bits.push_back(std::bit_cast<std::uint32_t>(y[i]));
        }
        return points;
    }

    // Takes a read into `shown` as a window would: appended, or replacing all.
    void Follow(CFollowReader& reader, Points& shown, std::size_t keep = 0) const
    {
        CFollowReader::Points points;
        const CFollowReader::Result result = reader.Read(m_path.c_str(), points, keep);
        if (result.outcome == Outcome::Restarted)
            shown.bits.clear();
        for (std::size_t i = 0; i < points.x.size(); ++i) {
            shown.bits.push_back(std::bit_cast<std::uint32_t>(points.x[i]));
            shown.bits.push_back(std::bit_cast<std::uint32_t>(points.y[i]));
        }
    }

    TempFolder m_temp;
    const std::filesystem::path& m_folder = m_temp.Path();
    const std::string m_path = (m_folder / "data.dat").string();
};

std::string Utf16Le(const std::string& ascii)
{
    std::string bytes = "\xff\xfe";
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

std::string Utf16Be(const std::string& ascii)
{
    std::string bytes = "\xfe\xff";
    for (char c : ascii)
        bytes += std::string{'\0', c};
    return bytes;
}

// Files that end in a newline, so that the whole read and the followed one see the same
// lines: each of the reader's rules that carries from line to line or hangs on a byte.
const std::vector<std::string> kFiles = {
    "1 2\n3 4\n5 6\n",
    "title\nx y\n1,2\n3,4\n,7\n8\n",
    "head\n1\t2\n3\t\t4\n5\t6\n",
    "\xef\xbb\xbf"
    "1 2\n\xef\xbb\xbf"
    "3 4\n",
    "1 2\r\n3 4\r\n\r\n5 6\r\n",
    "1 2\n 3\n-4 -5e\n+.5 1e3\nend\n7 8\n",
    std::string(250, '1') + " 2\n" + std::string(198, ' ') + "5 6\n" + "7 8\n",
    "\n1 2\n",
    "header only\n",
    Utf16Le("name\r\n1 2\r\n3 4\r\n"),
    Utf16Be("1,2\n3,4\n"),
    std::string("1 2\n3\0 4\n5 6\n", 13),
};

TEST_F(FollowReadTest, TwoStepsCutAtEveryByteGiveTheWholeReadsPoints)
{
    for (const std::string& text : kFiles) {
        const Points expected = WholeRead(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(::testing::Message()
                         << "file " << ::testing::PrintToString(text) << " cut at " << cut);
            Write(text.substr(0, cut));
            CFollowReader reader;
            Points shown;
            Follow(reader, shown);
            Append(text.substr(cut));
            Follow(reader, shown);
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST_F(FollowReadTest, ManyStepsAtRandomGiveTheWholeReadsPoints)
{
    std::mt19937 random(20240611);
    std::string text = "time value\n";
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i) + (i % 7 == 0 ? "\n" : " " + std::to_string(i * 0.37) + "\n");
    const Points expected = WholeRead(text);
    for (int round = 0; round < 20; ++round) {
        Write("");
        CFollowReader reader;
        Points shown;
        std::size_t written = 0;
        while (written < text.size()) {
            const std::size_t step = std::uniform_int_distribution<std::size_t>(0, 40)(random);
            Append(text.substr(written, step));
            written += step;
            Follow(reader, shown);
        }
        EXPECT_EQ(shown, expected) << "round " << round;
    }
}

// Other fields than the first two, followed in steps, are the whole read's fields too: the
// columns of a line with fewer fields carry over across the steps as across lines.
TEST_F(FollowReadTest, ChosenColumnsFollowedInStepsGiveTheWholeReadsPoints)
{
    const std::string text = "a b c\n1 2 3\n4 5\n6,7 8 9\n10 11 12 13\n";
    DataReadOptions options;
    options.xColumn = 3;
    options.yColumn = 1;
    const Points expected = WholeRead(text, options);
    ASSERT_FALSE(expected.bits.empty());
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        Write(text.substr(0, cut));
        CFollowReader reader;
        reader.SetReadOptions(options);
        Points shown;
        Follow(reader, shown);
        Append(text.substr(cut));
        Follow(reader, shown);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(FollowReadTest, APartialLineWaitsForItsNewline)
{
    Write("1 2\n3 4");
    CFollowReader reader;
    CFollowReader::Points points;
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Restarted);
    EXPECT_EQ(points.x, std::vector<float>{1.0f});
    EXPECT_EQ(reader.Offset(), 4u);

    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Unchanged);
    Append("5\n");
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Appended);
    EXPECT_EQ(points.x, std::vector<float>{3.0f});
    EXPECT_EQ(points.y, std::vector<float>{45.0f});
}

TEST_F(FollowReadTest, AnEndedBlockTakesNothingMore)
{
    Write("1 2\nend\n");
    CFollowReader reader;
    CFollowReader::Points points;
    reader.Read(m_path.c_str(), points);
    EXPECT_TRUE(reader.BlockEnded());
    Append("3 4\n");
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Unchanged);
    EXPECT_EQ(reader.PointsInFile(), 1);
}

TEST_F(FollowReadTest, AShrunkOrReplacedFileIsReadFromItsStart)
{
    CFollowReader reader;
    CFollowReader::Points points;
    Write("1 2\n3 4\n");
    reader.Read(m_path.c_str(), points);

    // Cut short: nothing to read yet keeps what was read; the first points replace it.
    Write("");
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Unchanged);
    Append("9 9\n");
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Restarted);
    EXPECT_EQ(points.x, std::vector<float>{9.0f});

    // A new file renamed over the old one, longer than the offset: read whole all the same.
    const std::string fresh = (m_folder / "fresh.dat").string();
    std::ofstream(fresh, std::ios::binary) << "5 6\n7 8\n10 11\n";
    std::filesystem::rename(fresh, m_path);
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Restarted);
    EXPECT_EQ(points.x, (std::vector<float>{5.0f, 7.0f, 10.0f}));
    EXPECT_EQ(reader.PointsInFile(), 3);

    // Gone: nothing changes, and its return is another file.
    std::filesystem::remove(m_path);
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Missing);
    Write("1 1\n");
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Restarted);
    EXPECT_EQ(points.x, std::vector<float>{1.0f});
}

// A file read anew from its start (cut short, replaced, or after Reset) is read in the columns
// asked for, as it was before.
TEST_F(FollowReadTest, AFileReadAnewKeepsTheColumnsAskedFor)
{
    DataReadOptions options;
    options.yColumn = 3;
    CFollowReader reader;
    reader.SetReadOptions(options);
    CFollowReader::Points points;
    Write("1 10 100\n2 20 200\n3 30 300\n");
    reader.Read(m_path.c_str(), points);
    ASSERT_EQ(points.y, (std::vector<float>{100, 200, 300}));
    Write("4 40 400\n");
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Restarted);
    EXPECT_EQ(points.y, std::vector<float>{400});
    const std::string fresh = (m_folder / "fresh.dat").string();
    std::ofstream(fresh, std::ios::binary) << "5 50 500\n6 60 600\n7 70 700\n8 80 800\n";
    std::filesystem::rename(fresh, m_path);
    EXPECT_EQ(reader.Read(m_path.c_str(), points).outcome, Outcome::Restarted);
    EXPECT_EQ(points.y, (std::vector<float>{500, 600, 700, 800}));
    reader.Reset();
    reader.Read(m_path.c_str(), points);
    EXPECT_EQ(points.y, (std::vector<float>{500, 600, 700, 800}));
}

TEST_F(FollowReadTest, KeepsTheNewestPointsOfARead)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += std::to_string(i) + " 0\n";
    Write(text);
    CFollowReader reader;
    CFollowReader::Points points;
    const CFollowReader::Result result = reader.Read(m_path.c_str(), points, 3);
    EXPECT_EQ(result.added, 10000);
    EXPECT_EQ(points.x, (std::vector<float>{9997.0f, 9998.0f, 9999.0f}));
}

}  // namespace
