// A file that is no text (a picture, a recording of 16-bit samples) read as data: every reader
// stores nothing and the open check says why, where the start of the file holds a NUL byte; a
// NUL further on, and the zero bytes of UTF-16 with its mark, read as they always have.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/FollowRead.h"
#include "data/TextSource.h"
#include "tests/TempFolder.h"
#include "tests/data/EveryReader.h"

namespace {

using namespace std::string_literals;
using everyreader::Point;

// One header line that fills the first 64 KB, so that what follows lies past them.
const std::string kHeaderOf64K = std::string(64 * 1024 - 1, 'h') + "\n";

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

// Little-endian 16-bit samples of a quiet signal, as a recorder writes them: most high bytes
// are zero, and the low bytes are of every kind, digits and newlines among them.
std::string Samples()
{
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        const auto sample =
            static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 255)(random));
        bytes += static_cast<char>(sample & 0xFF);
        bytes += static_cast<char>(sample >> 8);
    }
    return bytes;
}

struct Row {
    const char* name;
    std::string bytes;
    std::vector<Point> points;  // what every reader gives; none for a file that is no text
    bool notText;
};

class NotTextTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        return m_temp.Write("file" + std::to_string(m_files++) + ".dat", bytes);
    }

    TempFolder m_temp;
    int m_files = 0;
};

TEST_F(NotTextTest, ANulInTheFirst64KBMakesAFileNoTextForEveryReader)
{
    const std::vector<Row> rows = {
        {"plain text", "x y\n1 2\n3 4\n", {{1, 2}, {3, 4}}, false},
        {"NUL at the very start", "\0"s + "1 2\n3 4\n", {}, true},
        {"NUL in a header line", "x\0y\n1 2\n3 4\n"s, {}, true},
        {"NUL inside the block", "1 2\n3\0 4\n5 6\n"s, {}, true},
        {"NUL in the last byte of the 64 KB",
         std::string(64 * 1024 - 2, 'h') + "\n\0"s + "\n1 2\n",
         {},
         true},
        {"UTF-8 mark, NUL in the last byte of the 64 KB",
         "\xef\xbb\xbf" + std::string(64 * 1024 - 5, 'h') + "\n\0"s + "\n1 2\n",
         {},
         true},
        {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\n1 2\n3 4\n"s, {}, true},
        {"16-bit samples", Samples(), {}, true},
        {"UTF-16 without its mark", "1\0 \0002\0\n\0003\0 \0004\0\n\0"s, {}, true},

        // Zero bytes that are characters of a UTF-16 text, and NUL bytes past the first 64 KB,
        // which the line rules read as characters of no set.
        {"UTF-16 little-endian", Utf16Le("x y\n1 2\n3 4\n"), {{1, 2}, {3, 4}}, false},
        {"UTF-16 big-endian", Utf16Be("1,2\n3,4\n"), {{1, 2}, {3, 4}}, false},
        {"NUL past 64 KB ends a line's numbers",
         kHeaderOf64K + "1 2\n3\0 9\n5 6\n"s,
         {{1, 2}, {3, 2}, {5, 6}},
         false},
        {"NUL past 64 KB keeps a line from being the first data line",
         kHeaderOf64K + "1 2\0\n3 4\n"s,
         {{3, 4}},
         false},
        {"NUL past 64 KB at a line's start ends the block",
         kHeaderOf64K + "1 2\n\0003 4\n5 6\n"s,
         {{1, 2}},
         false},
        {"NUL past 64 KB right after a number",
         kHeaderOf64K + "1 2\n3 4\0\n5 6\n"s,
         {{1, 2}, {3, 4}, {5, 6}},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Write(row.bytes);
        const everyreader::Bits expected = everyreader::BitsOf(row.points);
        for (const everyreader::Reading& reading : everyreader::ReadWithEveryReader(path))
            EXPECT_EQ(reading.points, expected) << reading.reader;
        EXPECT_EQ(DataFileOpenProblem(path.c_str()), row.notText ? kNotTextProblem : "");
        BackgroundRead background(path, 0, 0);
        background.Take();
        EXPECT_EQ(background.Problem(), row.notText ? kNotTextProblem : "");
    }
}

// A followed file that turns out to be no text once points of it are shown: they are taken
// back, since a read of the whole file would show none, and nothing more is read of it until
// it is written anew.
TEST_F(NotTextTest, AFollowedFileThatTurnsOutNoTextTakesItsPointsBack)
{
    const std::string path = m_temp.Write("log.dat", "t v\n1 2\n");
    CFollowReader reader;
    CFollowReader::Points points;
    ASSERT_EQ(reader.Read(path.c_str(), points).outcome, CFollowReader::Outcome::Restarted);
    ASSERT_EQ(points.x.size(), 1u);

    m_temp.Write("log.dat", "t v\n1 2\n3 4\0\n5 6\n"s);
    CFollowReader::Result result = reader.Read(path.c_str(), points);
    EXPECT_TRUE(result.notText);
    EXPECT_EQ(result.outcome, CFollowReader::Outcome::Restarted);
    EXPECT_TRUE(points.x.empty());
    EXPECT_EQ(reader.PointsInFile(), 0);

    std::ofstream(path, std::ios::binary | std::ios::app) << "7 8\n";
    result = reader.Read(path.c_str(), points);
    EXPECT_TRUE(result.notText);
    EXPECT_EQ(result.outcome, CFollowReader::Outcome::Unchanged);
    EXPECT_TRUE(points.x.empty());

    // Written anew, shorter than what was looked at: read from its start again.
    m_temp.Write("log.dat", "9 10\n");
    result = reader.Read(path.c_str(), points);
    EXPECT_FALSE(result.notText);
    EXPECT_EQ(result.outcome, CFollowReader::Outcome::Restarted);
    EXPECT_EQ(everyreader::BitsOf(points.x.data(), points.y.data(), points.x.size()),
              everyreader::BitsOf({{9, 10}}));
}

}  // namespace
