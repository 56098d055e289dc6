// A read on its own thread: the points it hands over are the reader's, it can be stopped at any
// moment, and an object that goes before its read is done waits for its thread.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/BackgroundRead.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class BackgroundReadTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, int lines) const
    {
        std::ofstream file(m_folder / name);
        file << "t value\n";
        for (int i = 0; i < lines; ++i)
            file << i * 0.5 << ' ' << (i % 7) - 3 << '\n';
        return (m_folder / name).string();
    }
    void WaitUntilDone(const BackgroundRead& read) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!read.Done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    TempFolder m_temp;
    const fs::path& m_folder = m_temp.Path();
};

TEST_F(BackgroundReadTest, HandsOverThePointsOfTheReader)
{
    const std::string path = Write("points.dat", 5000);
    const DataFilePoints direct = ReadDataFilePoints(path.c_str(), 0, 0);
    BackgroundRead read(path, 0, 0);
    WaitUntilDone(read);
    ASSERT_TRUE(read.Done());
    EXPECT_EQ(read.Progress(), 1.0);
    const DataFilePoints taken = read.Take();
    EXPECT_FALSE(taken.cancelled);
    EXPECT_EQ(taken.error, "");
    EXPECT_EQ(taken.x, direct.x);
    EXPECT_EQ(taken.y, direct.y);
    EXPECT_EQ(taken.inFile, 5000);
    // Once only.
    EXPECT_TRUE(read.Take().x.empty());
}

TEST_F(BackgroundReadTest, ACapAndAPointLimitAreTheReadersOwn)
{
    const std::string path = Write("points.dat", 300);
    BackgroundRead capped(path, 0, 120);
    const DataFilePoints first = capped.Take();
    EXPECT_EQ(first.x.size(), 120u);
    EXPECT_EQ(first.inFile, 300);

    BackgroundRead limited(path, 0, 0, {}, 50);
    const DataFilePoints refused = limited.Take();
    EXPECT_TRUE(refused.x.empty());
    EXPECT_NE(refused.error, "");
}

TEST_F(BackgroundReadTest, ACancelledReadHandsOverNothingAndAnUnfinishedOneIsWaitedFor)
{
    const std::string path = Write("big.dat", 200000);
    {
        BackgroundRead read(path, 0, 0);
        read.Cancel();
        const DataFilePoints taken = read.Take();
        // The read may have ended before it heard of the cancel; a cancelled one has nothing.
        if (taken.cancelled) {
            EXPECT_TRUE(taken.x.empty());
        } else {
            EXPECT_EQ(taken.x.size(), 200000u);
        }
    }
    // Gone while it reads: its thread is stopped and joined, nothing is left running.
    for (int i = 0; i < 5; ++i)
        BackgroundRead abandoned(path, 0, 0);
}

// How many times the file at `path` is opened while `read` runs, as inotify sees it. Closes are
// watched too: inotify merges an event into an unread one just like it, and every open but
// the first follows a close.
int OpensDuring(const std::string& path, const std::function<void()>& read)
{
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watcher < 0 || inotify_add_watch(watcher, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0) {
        ADD_FAILURE() << "inotify: " << std::strerror(errno);
        if (watcher >= 0)
            close(watcher);
        return -1;
    }
    read();
    int opens = 0;
    std::vector<char> events(64 * 1024);
    for (ssize_t got; (got = ::read(watcher, events.data(), events.size())) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            opens += (event->mask & IN_OPEN) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watcher);
    return opens;
}

// A read dropped before it ends is asked to stop, as the header says, and not only waited for.
// The file ends in a line too long for the reader of many threads, which hands the file to the
// sequential reader once its first pass meets that line, and the sequential reader opens it
// twice more. A read dropped while the file's bytes come in stops before that pass: the file
// is opened once. (The bytes of a file of some twenty megabytes take long enough to come in
// that the drop, right after the start, is heard of before the first pass.)
TEST_F(BackgroundReadTest, AReadDroppedBeforeItEndsIsCancelled)
{
    const auto writeEndingInALongLine = [this](const std::string& name, int lines) {
        std::string text = "t value\n";
        for (int i = 0; i < lines; ++i)
            text += std::to_string(i) + " 1\n";
        text += "1 2" + std::string(300, ' ') + "\n";
        return m_temp.Write(name, text);
    };
    const std::string small = writeEndingInALongLine("small.dat", 1000);
    EXPECT_EQ(OpensDuring(small,
                          [&] {
                              BackgroundRead read(small, 0, 0);
                              const DataFilePoints taken = read.Take();
                              EXPECT_TRUE(taken.sequential);
                          }),
              3)
        << "a read that goes on to the long line";

    const std::string big = writeEndingInALongLine("big.dat", 2000000);
    EXPECT_EQ(OpensDuring(big, [&] { BackgroundRead dropped(big, 0, 0); }), 1);
}

}  // namespace
