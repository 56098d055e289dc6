// Files compressed with gzip, xz, zstd and bzip2, made here with the formats' own libraries:
// every reader reads them as the text they hold, whatever their names; several streams one
// after the other read whole; a damaged file stores nothing and says why; and a compressed
// file followed as it is written anew gives the points of reading it whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/FollowRead.h"
#include "data/OnePassRead.h"
#include "data/ParallelRead.h"
#include "data/TextSource.h"
#include "tests/TempFolder.h"
#include "tests/data/CompressedText.h"
#include "tests/data/EveryReader.h"

namespace {

using compressed::Format;
using compressed::kFormats;

constexpr std::uint32_t kSentinelBits = 0x7fc0dead;  // a NaN that no reading produces

std::string Utf16Le(const std::string& ascii)
{
    std::string bytes = "\xff\xfe";
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// A header, then `count` points of a sampled wave, a few of them lacking their second number.
std::string Lines(int count)
{
    std::string text = "time voltage\n";
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i * 0.001);
        if (i % 97 != 0)
            text += " " + std::to_string(std::sin(i * 0.01) * 3.5);
        text += "\n";
    }
    return text;
}

class CompressedReadTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes, const std::string& suffix = ".dat")
    {
        return m_temp.Write("file" + std::to_string(m_files++) + suffix, bytes);
    }

    TempFolder m_temp;
    int m_files = 0;
};

TEST_F(CompressedReadTest, EachFormatReadsAsTheTextItHoldsWithEveryReader)
{
    const std::pair<const char*, std::string> texts[] = {
        {"header and spaces", "time volt\n1 2\n3 4\n-5e-1 6\n"},
        {"commas, CR LF and no last newline", "a,b\r\n1,2\r\n3\r\n5,6"},
        {"a block that text ends", "1 2\n3 4\nend\n5 6\n"},
        {"UTF-8 mark", "\xef\xbb\xbf"
                       "1 2\n3 4\n"},
        {"UTF-16 with its mark", Utf16Le("x y\n1 2\n3 4\n")},
        {"longer than every buffer", Lines(40000)},
    };
    for (const auto& [name, text] : texts) {
        const bool endsInNewline = text.back() == '\n' || text.back() == '\0';
        const std::string plain = Write(text);
        const std::vector<everyreader::Reading> expected =
            everyreader::ReadWithEveryReader(plain, endsInNewline);
        ASSERT_FALSE(expected.front().points.empty()) << name;
        float x = 0.0f;
        float y = 0.0f;
        const DataFileRead plainCount = ReadAndCountDataFile(plain.c_str(), 0, &x, &y, 1);
        for (const Format& format : kFormats) {
            SCOPED_TRACE(::testing::Message() << name << ", " << format.name);
            const std::string path = Write(format.compress(text));
            const std::vector<everyreader::Reading> readings =
                everyreader::ReadWithEveryReader(path, endsInNewline);
            ASSERT_EQ(readings.size(), expected.size());
            for (std::size_t i = 0; i < readings.size(); ++i)
                EXPECT_EQ(readings[i].points, expected[i].points) << readings[i].reader;
            const DataFileRead count = ReadAndCountDataFile(path.c_str(), 0, &x, &y, 1);
            EXPECT_EQ(count.inFile, plainCount.inFile);
            EXPECT_EQ(count.report.linesInFile, plainCount.report.linesInFile);
            EXPECT_EQ(DataFileOpenProblem(path.c_str()), "");
            EXPECT_EQ(DataFileReadProblem(path.c_str()), "");
        }
    }
    // The name says nothing: plain text in a file called .gz is plain text.
    const std::string named = Write("1 2\n3 4\n", ".gz");
    float x[4];
    float y[4];
    EXPECT_EQ(ReadDataFile(named.c_str(), 0, x, y, 4), 2);
}

TEST_F(CompressedReadTest, StreamsOneAfterAnotherReadWhole)
{
    // A line cut between the two streams, and the second's points read on the first's values.
    const std::string first = "t v\n1 2\n3";
    const std::string second = " 4\n5\n7 8\n";
    const everyreader::Bits expected = everyreader::BitsOf({{1, 2}, {3, 4}, {5, 4}, {7, 8}});
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        std::vector<std::pair<const char*, std::string>> files = {
            {"two streams", format.compress(first) + format.compress(second)},
            {"an empty stream between",
             format.compress(first) + format.compress("") + format.compress(second)},
        };
        if (format.compression == Compression::Gzip || format.compression == Compression::Bzip2)
            files.push_back(
                {"zero padding after",
                 format.compress(first) + format.compress(second) + std::string(512, '\0')});
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name);
            const std::string path = Write(bytes);
            for (const everyreader::Reading& reading : everyreader::ReadWithEveryReader(path))
                EXPECT_EQ(reading.points, expected) << reading.reader;
            EXPECT_EQ(DataFileReadProblem(path.c_str()), "");
        }
    }
}

// Damage anywhere, at the start or long after the points the default read stores: no reader
// stores a point (the caller's arrays are not touched), and the reason names the format.
TEST_F(CompressedReadTest, ADamagedFileStoresNothingAndSaysWhy)
{
    const std::string text = Lines(20000);
    for (const Format& format : kFormats) {
        const std::string whole = format.compress(text);
        std::string changed = whole;
        changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x55);
        const std::string damaged = std::string(format.name) + " data is damaged: ";
        const std::pair<const char*, std::string> files[] = {
            {"cut short", whole.substr(0, whole.size() - 20)},
            {"cut short at its start", whole.substr(0, 12)},
            {"a byte changed", changed},
            {"other bytes after it", whole + "junk\n1 2\n"},
            {"a second stream cut short",
             whole + format.compress(text).substr(0, whole.size() / 3)},
        };
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(::testing::Message() << format.name << ", " << name);
            const std::string path = Write(bytes);
            constexpr int kRoom = 30000;
            std::vector<float> xs(kRoom, std::bit_cast<float>(kSentinelBits));
            std::vector<float> ys(kRoom, std::bit_cast<float>(kSentinelBits));
            EXPECT_EQ(ReadAndCountDataFile(path.c_str(), 0, xs.data(), ys.data(), 10000).stored, 0);
            EXPECT_EQ(ReadDataFile(path.c_str(), 0, xs.data(), ys.data(), 10), 0);
            EXPECT_EQ(
                ReadAndCountDataFileParallel(path.c_str(), 0, xs.data(), ys.data(), kRoom).stored,
                0);
            for (int i = 0; i < kRoom; ++i) {
                if (std::bit_cast<std::uint32_t>(xs[i]) != kSentinelBits ||
                    std::bit_cast<std::uint32_t>(ys[i]) != kSentinelBits) {
                    ADD_FAILURE() << "a point was written at " << i;
                    break;
                }
            }
            const DataFilePoints owned = ReadDataFilePoints(path.c_str(), 0);
            EXPECT_TRUE(owned.x.empty());
            EXPECT_EQ(owned.error, "");
            std::string problem;
            EXPECT_TRUE(ReadCompressedDataFilePoints(path.c_str(), 0, 0, {}, &problem).x.empty());
            EXPECT_EQ(problem.rfind(damaged, 0), 0u) << problem;
            EXPECT_EQ(DataFileReadProblem(path.c_str()).rfind(damaged, 0), 0u);
            BackgroundRead background(path, 0, 0);
            EXPECT_TRUE(background.Take().x.empty());
            EXPECT_EQ(background.Problem().rfind(damaged, 0), 0u) << background.Problem();
        }
        // Damage within the first 64 KB of text is found by the check before a read.
        const std::string early = Write(whole.substr(0, 12));
        EXPECT_EQ(DataFileOpenProblem(early.c_str()).rfind(damaged, 0), 0u) << format.name;
    }
}

TEST_F(CompressedReadTest, ACompressedFileThatIsNoTextIsSaidToBeSo)
{
    std::string samples;
    for (int i = 0; i < 2000; ++i)
        samples += std::string{static_cast<char>(i % 251), '\0'};
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string path = Write(format.compress("1 2\n3 4\n" + samples));
        for (const everyreader::Reading& reading : everyreader::ReadWithEveryReader(path))
            EXPECT_TRUE(reading.points.empty()) << reading.reader;
        EXPECT_EQ(DataFileOpenProblem(path.c_str()), kNotTextProblem);
    }
}

// The one pass of a big compressed file: every point, a cap with the count of the rest, the
// memory limit's refusal, a cancel, and progress that rises to 1.
TEST_F(CompressedReadTest, ABigCompressedFileIsReadInOnePass)
{
    const std::string text = Lines(300000);
    const std::string plain = Write(text);
    const DataFilePoints expected = ReadDataFilePoints(plain.c_str(), 0);
    ASSERT_EQ(expected.x.size(), 300000u);
    for (const Format& format : {kFormats[0], kFormats[2]}) {
        SCOPED_TRACE(format.name);
        const std::string path = Write(format.compress(text));
        std::vector<double> progress;
        ParallelReadOptions options;
        options.progress = [&progress](double done) { progress.push_back(done); };
        const DataFilePoints all = ReadDataFilePoints(path.c_str(), 0, 0, options);
        EXPECT_EQ(everyreader::BitsOf(all.x.data(), all.y.data(), all.x.size()),
                  everyreader::BitsOf(expected.x.data(), expected.y.data(), expected.x.size()));
        EXPECT_EQ(all.inFile, expected.inFile);
        EXPECT_EQ(all.report.missing, expected.report.missing);
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), 1.0);

        const DataFilePoints capped = ReadDataFilePoints(path.c_str(), 0, 1000);
        ASSERT_EQ(capped.x.size(), 1000u);
        EXPECT_EQ(capped.inFile, 300000);
        EXPECT_EQ(everyreader::BitsOf(capped.x.data(), capped.y.data(), 1000),
                  everyreader::BitsOf(expected.x.data(), expected.y.data(), 1000));

        ParallelReadOptions limited;
        limited.pointLimit = 100;
        const DataFilePoints refused = ReadDataFilePoints(path.c_str(), 0, 0, limited);
        EXPECT_TRUE(refused.x.empty());
        EXPECT_EQ(refused.error, "The file holds 300000 points, more than there is memory for.");

        const std::atomic<bool> cancel{true};
        ParallelReadOptions cancelled;
        cancelled.cancel = &cancel;
        const DataFilePoints stopped = ReadDataFilePoints(path.c_str(), 0, 0, cancelled);
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_TRUE(stopped.x.empty());
    }
}

// A compressed file is written anew as it grows, and the follow reader decompresses it whole at
// each change: the points it gathers in steps are those of reading the file whole, and one
// that a compressor has not finished gives the lines it holds so far.
TEST_F(CompressedReadTest, AFollowedCompressedFileGivesTheWholeReadsPoints)
{
    const std::string text = Lines(500);
    const std::string plain = Write(text);
    const DataFilePoints expected = ReadDataFilePoints(plain.c_str(), 0);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string path = m_temp.Write(std::string("followed.") + format.name, "");
        CFollowReader reader;
        everyreader::Bits shown;
        auto follow = [&] {
            CFollowReader::Points points;
            const CFollowReader::Result result = reader.Read(path.c_str(), points);
            if (result.outcome == CFollowReader::Outcome::Restarted)
                shown.clear();
            const everyreader::Bits added =
                everyreader::BitsOf(points.x.data(), points.y.data(), points.x.size());
            shown.insert(shown.end(), added.begin(), added.end());
        };
        for (const std::size_t cut :
             {std::size_t{0}, std::size_t{40}, text.size() / 3, text.size() / 2 + 3, text.size()}) {
            m_temp.Write(std::string("followed.") + format.name,
                         format.compress(text.substr(0, cut)));
            follow();
        }
        EXPECT_EQ(shown,
                  everyreader::BitsOf(expected.x.data(), expected.y.data(), expected.x.size()));
    }
}

// A followed compressed file that is damaged, or that its compressor has not finished, gives
// nothing, as the whole-file reader does, and the points shown stay: the follow takes its
// points once the file is whole.
TEST_F(CompressedReadTest, AFollowedCompressedFileIsReadOnlyWhenWhole)
{
    const std::string text = Lines(3000);
    const DataFilePoints expected = ReadDataFilePoints(Write(text).c_str(), 0);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string whole = format.compress(text);
        // The header and the first two points.
        const std::size_t twoPoints = text.find('\n', text.find('\n', text.find('\n') + 1) + 1);
        const std::string path = Write(format.compress(text.substr(0, twoPoints + 1)));
        CFollowReader reader;
        CFollowReader::Points points;
        ASSERT_EQ(reader.Read(path.c_str(), points).outcome, CFollowReader::Outcome::Restarted);
        ASSERT_EQ(points.x.size(), 2u);
        std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 2);
        EXPECT_EQ(reader.Read(path.c_str(), points).outcome, CFollowReader::Outcome::Missing);
        EXPECT_TRUE(points.x.empty());
        std::ofstream(path, std::ios::binary) << whole;
        EXPECT_EQ(reader.Read(path.c_str(), points).outcome, CFollowReader::Outcome::Appended);
        EXPECT_EQ(everyreader::BitsOf(points.x.data(), points.y.data(), points.x.size()),
                  everyreader::BitsOf(expected.x.data() + 2, expected.y.data() + 2,
                                      expected.x.size() - 2));
    }
}

}  // namespace
