// Data from a stream: standard input and a FIFO or a device named as the file. A pipe fed by a
// thread or a child process reads as the same text does from a file, compressed or not; a
// read of a silent stream can be cancelled; and a followed stream takes its lines as they come,
// never waiting, with the points of reading the whole text at once.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/DataStream.h"
#include "data/FollowStream.h"
#include "data/OnePassRead.h"
#include "data/ParallelRead.h"
#include "data/TextSource.h"
#include "tests/NonPlainFiles.h"
#include "tests/TempFolder.h"
#include "tests/data/CompressedText.h"
#include "tests/data/EveryReader.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using everyreader::BitsOf;

// A pipe whose ends close when it goes.
class Pipe {
public:
    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error(std::strerror(errno));
        m_read = ends[0];
        m_write = ends[1];
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int Read() const { return m_read; }
    int Write() const { return m_write; }
    // Hands the read end over to whoever closes it.
    int TakeRead() { return std::exchange(m_read, -1); }
    void CloseRead()
    {
        if (m_read >= 0)
            close(std::exchange(m_read, -1));
    }
    void CloseWrite()
    {
        if (m_write >= 0)
            close(std::exchange(m_write, -1));
    }
    // Writes all of bytes, false once the reader has gone.
    bool Send(const std::string& bytes) const
    {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = write(m_write, bytes.data() + at, bytes.size() - at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            at += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_read = -1;
    int m_write = -1;
};

// A writer on a thread of its own that sends the bytes in small pieces with pauses between,
// as a program that prints as it measures, and closes its end when done.
class Feeder {
public:
    Feeder(Pipe& pipe, std::string bytes, std::size_t piece = 777)
        : m_thread([&pipe, bytes = std::move(bytes), piece] {
              for (std::size_t at = 0; at < bytes.size(); at += piece) {
                  if (!pipe.Send(bytes.substr(at, piece)))
                      break;
                  if (at / piece % 16 == 0)
                      std::this_thread::sleep_for(1ms);
              }
              pipe.CloseWrite();
          })
    {}
    ~Feeder() { m_thread.join(); }

private:
    std::thread m_thread;
};

// SIGPIPE ignored while it lives: a writer whose reader went gets an error, not the end.
class IgnoreBrokenPipes {
public:
    IgnoreBrokenPipes() : m_before(std::signal(SIGPIPE, SIG_IGN)) {}
    ~IgnoreBrokenPipes() { std::signal(SIGPIPE, m_before); }

private:
    void (*m_before)(int);
};

std::string Utf16Le(const std::string& ascii)
{
    std::string bytes = "\xff\xfe";
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

std::string Lines(int count)
{
    std::string text = "t v\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + (i % 5 == 0 ? "\n" : " " + std::to_string(i * 0.25) + "\n");
    return text;
}

class DataStreamTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        return m_temp.Write("file" + std::to_string(m_files++) + ".dat", bytes);
    }

    TempFolder m_temp;
    int m_files = 0;
};

TEST_F(DataStreamTest, NamesOfStreamsAndWhyOneCannotBeRead)
{
    const std::string fifo = (m_temp.Path() / "fifo").string();
    specialfiles::Make(specialfiles::Kind::Fifo, fifo);
    struct Row {
        std::string path;
        bool stream;
        std::string problem;
    };
    const Row rows[] = {
        {fifo, true, ""},
        {"/dev/null", true, ""},
        {Write("1 2\n"), false, "not a stream"},
        {(m_temp.Path() / "missing").string(), false, std::strerror(ENOENT)},
        {m_temp.Path().string(), false, std::strerror(EISDIR)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const specialfiles::FifoWatch watch(row.path);
        EXPECT_EQ(NamesDataStream(row.path.c_str()), row.stream);
        EXPECT_EQ(DataStreamOpenProblem(row.path.c_str()), row.problem);
        std::string problem;
        const int fd = OpenDataStream(row.path.c_str(), problem);
        EXPECT_EQ(fd >= 0, row.stream);
        EXPECT_EQ(problem, row.problem);
        if (fd >= 0)
            close(fd);
        EXPECT_FALSE(watch.Caught()) << "the open waited for a writer";
    }

    // "-" is standard input, as it is now: read from a pipe, or closed.
    const int saved = dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    {
        Pipe pipe;
        dup2(pipe.Read(), STDIN_FILENO);
        EXPECT_TRUE(NamesDataStream("-"));
        EXPECT_EQ(DataStreamOpenProblem("-"), "");
        close(STDIN_FILENO);
        EXPECT_EQ(DataStreamOpenProblem("-"), "standard input is closed");
        std::string problem;
        EXPECT_EQ(OpenDataStream("-", problem), -1);
        EXPECT_EQ(problem, "standard input is closed");
    }
    dup2(saved, STDIN_FILENO);
    close(saved);
}

// The same bytes through a pipe and from a file: the same points, count and lines; and the
// same refusal of a text that is no text or is damaged.
TEST_F(DataStreamTest, AStreamReadsAsTheSameTextFromAFile)
{
    const std::string lines = Lines(20000);
    const std::string gzip = compressed::Gzip(lines);
    struct Row {
        const char* name;
        std::string bytes;
        std::string problem;
    };
    const Row rows[] = {
        {"lines", lines, ""},
        {"no newline after the last line", "x y\n1 2\n3 4", ""},
        {"CR LF", "1,2\r\n3,4\r\n5\r\n", ""},
        {"UTF-16 with its mark", Utf16Le("t v\n1 2\n3 4\n"), ""},
        {"gzip", gzip, ""},
        {"zstd", compressed::Zstd(lines), ""},
        {"no text", "1 2\n3\0 4\n"s, kNotTextProblem},
        {"damaged gzip", gzip.substr(0, gzip.size() - 9), "gzip data is damaged: "},
    };
    const IgnoreBrokenPipes ignore;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DataFilePoints expected = ReadDataFilePoints(Write(row.bytes).c_str(), 0);
        Pipe pipe;
        std::string problem;
        DataFilePoints streamed;
        {
            const Feeder feeder(pipe, row.bytes);
            streamed = ReadDataStreamPoints(pipe.Read(), 0, 0, {}, {}, &problem);
            // A read that stopped early leaves the writer to its error, not waiting.
            pipe.CloseRead();
        }
        EXPECT_EQ(BitsOf(streamed.x.data(), streamed.y.data(), streamed.x.size()),
                  BitsOf(expected.x.data(), expected.y.data(), expected.x.size()));
        EXPECT_EQ(streamed.inFile, expected.inFile);
        EXPECT_EQ(streamed.report.linesInFile, expected.report.linesInFile);
        EXPECT_EQ(problem.rfind(row.problem, 0), 0u) << problem;
        EXPECT_EQ(problem.empty(), row.problem.empty()) << problem;
    }
}

// What a user types: `cmd | trazel -`, and the same pipe named /dev/stdin, written by a
// program of its own.
TEST_F(DataStreamTest, StandardInputFromAnotherProgramIsReadAsAStream)
{
    for (const char* name : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(name);
        Pipe pipe;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe.Write(), STDOUT_FILENO);
        char shell[] = "/bin/sh";
        char dashC[] = "-c";
        char script[] = "printf 'time volt\\n'; sleep 0.2; printf '1 2\\n3'; sleep 0.2; "
                        "printf ' 4\\n5 6\\n'";
        char* argv[] = {shell, dashC, script, nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, shell, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        pipe.CloseWrite();

        // Standard input is the pipe while the stream is opened, as the shell would make it.
        const int saved = dup(STDIN_FILENO);
        dup2(pipe.Read(), STDIN_FILENO);
        ASSERT_TRUE(NamesDataStream(name));
        std::string problem;
        const int stream = OpenDataStream(name, problem);
        dup2(saved, STDIN_FILENO);
        close(saved);
        pipe.CloseRead();
        ASSERT_GE(stream, 0) << problem;

        BackgroundRead read(DataStreamToRead{stream}, 0, 0);
        const DataFilePoints points = read.Take();
        EXPECT_EQ(BitsOf(points.x.data(), points.y.data(), points.x.size()),
                  BitsOf({{1, 2}, {3, 4}, {5, 6}}));
        EXPECT_TRUE(read.ReadsStream());
        EXPECT_EQ(read.Problem(), "");
        int status = 0;
        waitpid(child, &status, 0);
    }
}

// A stream whose writer keeps it open and says nothing more: the read, on a thread of its own,
// tells how many bytes it has had, and stops when cancelled.
TEST_F(DataStreamTest, AStreamReadIsCancelledWhileItsWriterIsSilent)
{
    const IgnoreBrokenPipes ignore;
    for (const std::size_t sent : {std::size_t{0}, std::size_t{3} << 20}) {
        SCOPED_TRACE(::testing::Message() << sent << " bytes before the silence");
        Pipe pipe;
        std::string bytes = "t v\n";
        while (bytes.size() < sent)
            bytes += "1 2\n";
        std::thread writer([&pipe, &bytes] { pipe.Send(bytes); });
        BackgroundRead read(DataStreamToRead{pipe.TakeRead()}, 0, 0);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (read.BytesRead() < sent / 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        EXPECT_GE(read.BytesRead(), sent / 2);
        EXPECT_FALSE(read.Done());
        read.Cancel();
        const DataFilePoints points = read.Take();
        EXPECT_TRUE(points.cancelled);
        EXPECT_TRUE(points.x.empty());
        writer.join();
    }
}

// The window's follow of a stream: complete lines as they arrive, nothing taken of a line
// before its newline, never a wait, and the last line once the writer has closed.
TEST_F(DataStreamTest, AFollowedStreamTakesCompleteLinesAsTheyArriveWithoutWaiting)
{
    Pipe pipe;
    CFollowStream follow(pipe.TakeRead());
    CFollowReader::Points points;
    auto read = [&](CFollowReader::Outcome outcome) {
        EXPECT_EQ(follow.Read(points).outcome, outcome);
        return BitsOf(points.x.data(), points.y.data(), points.x.size());
    };
    // A silent stream, open at its writer's end: the read returns with nothing.
    EXPECT_TRUE(read(CFollowReader::Outcome::Unchanged).empty());
    pipe.Send("x y\n1 2\n3");
    EXPECT_EQ(read(CFollowReader::Outcome::Restarted), BitsOf({{1, 2}}));
    EXPECT_TRUE(read(CFollowReader::Outcome::Unchanged).empty());
    pipe.Send(" 4\n5");
    EXPECT_EQ(read(CFollowReader::Outcome::Appended), BitsOf({{3, 4}}));
    EXPECT_FALSE(follow.Ended());
    pipe.CloseWrite();
    EXPECT_EQ(read(CFollowReader::Outcome::Appended), BitsOf({{5, 4}}));
    EXPECT_TRUE(follow.Ended());
    EXPECT_EQ(follow.PointsInFile(), 3);
}

// A stream written in two parts, cut at every byte, followed with a read after each part: the
// points of reading the whole text from a file.
TEST_F(DataStreamTest, AFollowedStreamCutAnywhereGivesTheWholeReadsPoints)
{
    const std::string texts[] = {
        "t v\n1 2\n3\n-4 5e1\n\n6 7\n",
        "1,2\r\n3,4\r\n5",
        Utf16Le("x\n1 2\n3 4\n"),
        compressed::Gzip("a b\n1 2\n3 4\n5 6\n"),
        compressed::Zstd("1 2\n3 4\n") + compressed::Zstd("5 6\n"),
    };
    for (const std::string& text : texts) {
        const DataFilePoints whole = ReadDataFilePoints(Write(text).c_str(), 0);
        const everyreader::Bits expected = BitsOf(whole.x.data(), whole.y.data(), whole.x.size());
        ASSERT_FALSE(expected.empty());
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(::testing::Message()
                         << ::testing::PrintToString(text) << " cut at " << cut);
            Pipe pipe;
            CFollowStream follow(pipe.TakeRead());
            everyreader::Bits shown;
            auto take = [&] {
                CFollowReader::Points points;
                if (follow.Read(points).outcome == CFollowReader::Outcome::Restarted)
                    shown.clear();
                const everyreader::Bits added =
                    BitsOf(points.x.data(), points.y.data(), points.x.size());
                shown.insert(shown.end(), added.begin(), added.end());
            };
            pipe.Send(text.substr(0, cut));
            take();
            pipe.Send(text.substr(cut));
            pipe.CloseWrite();
            take();
            EXPECT_TRUE(follow.Ended());
            EXPECT_EQ(shown, expected);
        }
    }
}

}  // namespace
