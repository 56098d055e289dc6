// A read on its own thread: the points it hands over are the reader's, it can be stopped at any
// moment, and an object that goes before its read is done waits for its thread.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

}  // namespace
