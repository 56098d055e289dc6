// The line reader at the end of a file that a writer is still changing: a last line without
// its newline is the file's own only where the file, looked at when the line is given, ends
// where the reading found its end. The reader buffers a small file whole in its first fill,
// so the test changes the file between that fill and the look, as a writer would between the
// read and the stat.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/LineReader.h"
#include "tests/TempFolder.h"

namespace {

using namespace std::string_literals;  // for the UTF-16 rows, which hold NULs

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class LineReaderTest : public ::testing::Test {
protected:
    // Every line the reader gives of the file at m_path, with `change` made to the file once
    // the first line has been given.
    std::vector<std::string> LinesOf(bool throughStream, const std::function<void()>& change)
    {
        std::vector<std::string> lines;
        auto collect = [&](CLineReader& reader) {
            std::string_view line;
            if (reader.ReadLine(line))
                lines.emplace_back(line);
            change();
            while (reader.ReadLine(line))
                lines.emplace_back(line);
        };
        if (throughStream) {
            const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(m_path.c_str(), "rb"));
            EXPECT_TRUE(file);
            CLineReader reader(file.get());
            collect(reader);
            return lines;
        }
        const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        struct stat info {};
        EXPECT_EQ(fstat(fd, &info), 0);
        CLineReader reader(fd, static_cast<std::size_t>(info.st_size));
        collect(reader);
        close(fd);
        return lines;
    }

    void Write(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }
    void Append(const std::string& bytes) const
    {
        std::ofstream(m_path, std::ios::binary | std::ios::app) << bytes;
    }

    TempFolder m_temp;
    const std::string m_path = (m_temp.Path() / "log.dat").string();
};

TEST_F(LineReaderTest, ALastLineWithoutItsNewlineIsGivenOnlyWhereTheFileEnds)
{
    const std::string longLine(250, '7');
    // "1\n67" in UTF-16, little-endian, with its mark.
    const std::string utf16 = "\xff\xfe"s + "1\0\n\0"s + "6\0"s + "7\0"s;
    struct Row {
        const char* name;
        std::string bytes;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"unchanged: the file ends there", "1 2\n67", [] {}, {"1 2\n", "67"}},
        {"unchanged, a long last line whole", "1 2\n" + longLine, [] {}, {"1 2\n", longLine}},
        {"the writer finished the line", "1 2\n67", [this] { Append("21942 5\n"); }, {"1 2\n"}},
        {"the writer went on with a long line",
         "1 2\n" + longLine,
         [this] { Append("8\n"); },
         {"1 2\n"}},
        {"cut while it was read",
         "1 2\n67",
         [this] { std::filesystem::resize_file(m_path, 2); },
         {"1 2\n"}},
        // A cut that the writer has filled to the same length again is not to be told apart.
        {"cut and written again to the same length",
         "1 2\n67",
         [this] { Write("9 9\n99"); },
         {"1 2\n", "67"}},
        {"a complete last line is given whatever follows",
         "1 2\n3 4\n",
         [this] { Append("5"); },
         {"1 2\n", "3 4\n"}},
        // Another file renamed over the name leaves the one open as it was, ending there.
        {"replaced by another file",
         "1 2\n67",
         [this] {
             const std::string fresh = (m_temp.Path() / "fresh.dat").string();
             std::ofstream(fresh, std::ios::binary) << "1 2\n6721942 5\n";
             std::filesystem::rename(fresh, m_path);
         },
         {"1 2\n", "67"}},
        // The bytes of the file are what is counted, not the text they decode to.
        {"UTF-16, unchanged", utf16, [] {}, {"1\n", "67"}},
        {"UTF-16, the writer finished the line", utf16, [this] { Append("2\0\n\0"s); }, {"1\n"}},
    };
    for (const bool throughStream : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message()
                         << row.name << (throughStream ? ", through a stream" : ""));
            Write(row.bytes);
            EXPECT_EQ(LinesOf(throughStream, row.change), row.expected);
        }
    }
}

// A line longer than the reader's buffer of 64 KiB comes whole, its CR LF made LF, however far
// its newline is: the buffer grows for it.
TEST_F(LineReaderTest, ALineLongerThanTheBufferComesWhole)
{
    std::string longLine;
    for (int i = 0; longLine.size() < 300 * 1024; ++i)
        longLine += std::to_string(i) + ' ';
    Write("1 2\n" + longLine + "\r\n" + longLine + "\n3 4\n");
    const std::vector<std::string> expected = {"1 2\n", longLine + "\n", longLine + "\n", "3 4\n"};
    for (const bool throughStream : {false, true}) {
        SCOPED_TRACE(throughStream ? "through a stream" : "through the descriptor");
        EXPECT_EQ(LinesOf(throughStream, [] {}), expected);
    }
}

// Past the longest line, a line is refused, not held: the reading stops before it, and the
// rest of the text, that line among it, is counted without being held.
TEST_F(LineReaderTest, ALineLongerThanTheLongestIsRefusedAndCountedInTheRest)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // given before the reading stops
        bool tooLong;
        long long restLines;
    };
    const Row rows[] = {
        {"ten characters are a line", "0123456789\nab\n", {"0123456789\n", "ab\n"}, false, 0},
        {"eleven are too long", "ab\n0123456789x\ncd\n\n", {"ab\n"}, true, 3},
        {"the carriage return of CR LF counts", "0123456789\r\nab\n", {}, true, 2},
        {"a last line without its newline", "ab\n0123456789x", {"ab\n"}, true, 1},
        {"a line longer than the buffer",
         "ab\n" + std::string(100 * 1024, '7') + "\ncd\n",
         {"ab\n"},
         true,
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Write(row.bytes);
        const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        CLineReader reader(fd, row.bytes.size());
        reader.SetLongestLine(10);
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.ReadLine(line))
            lines.emplace_back(line);
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(reader.LineTooLong(), row.tooLong);
        EXPECT_EQ(reader.ReadRest('\0').lines, row.restLines);
        close(fd);
    }
}

// What is left after the first line: how many lines, and whether each is blank or a comment.
TEST_F(LineReaderTest, TheRestIsCountedAndLookedAtForAnythingButBlanks)
{
    struct Row {
        const char* name;
        std::string rest;
        char comment;
        long long lines;
        bool blank;
    };
    const Row rows[] = {
        {"nothing", "", '\0', 0, true},
        {"empty lines", "\n\n", '\0', 2, true},
        {"blanks and CR LF", " \t\r\n\r\n\t", '\0', 3, true},
        {"comments", "# c\n  # d\n\n", '#', 3, true},
        {"comments without the option", "# c\n", '\0', 1, false},
        {"a line of text among empty ones", "\nx\n\n", '\0', 3, false},
        {"a number on a last line without its newline", "\n5", '\0', 2, false},
        {"text after a comment's mark is the comment's", "  #1 2\n", '#', 1, true},
        {"a carriage return before the mark makes no comment", "\r# c\n", '#', 1, false},
    };
    for (const bool throughStream : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message()
                         << row.name << (throughStream ? ", through a stream" : ""));
            Write("1 2\n" + row.rest);
            const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(m_path.c_str(), "rb"));
            ASSERT_TRUE(file);
            const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            CLineReader byStream(file.get());
            CLineReader byDescriptor(fd, row.rest.size() + 4);
            CLineReader& reader = throughStream ? byStream : byDescriptor;
            std::string_view line;
            ASSERT_TRUE(reader.ReadLine(line));
            const CLineReader::Rest rest = reader.ReadRest(row.comment);
            EXPECT_EQ(rest.lines, row.lines);
            EXPECT_EQ(rest.blank, row.blank);
            close(fd);
        }
    }
}

}  // namespace
