// Writing a picture file: whole or not at all. A disk that fills up at any byte leaves the
// picture that was there as it was, nothing beside it and the system's reason; writes that the
// system takes in pieces or interrupts still give the whole file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/WindowHost.h"
#include "platform/qt/AtomicFile.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A disk with room for g_room more bytes: a write that reaches past it takes what fits, the
// next one fails as write(2) does on a full disk.
std::size_t g_room = 0;
ssize_t WriteToSmallDisk(int descriptor, const void* bytes, std::size_t count)
{
    if (g_room == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t taken = std::min(count, g_room);
    g_room -= taken;
    return ::write(descriptor, bytes, taken);
}

// A system that is interrupted before every other write and takes at most 7 bytes at a time.
int g_calls = 0;
ssize_t WriteInPieces(int descriptor, const void* bytes, std::size_t count)
{
    if (g_calls++ % 2 == 0) {
        errno = EINTR;
        return -1;
    }
    return ::write(descriptor, bytes, std::min<std::size_t>(count, 7));
}

// A picture with something to write: a framebuffer with a few colours, and lines to replay.
class PictureWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int x = 0; x < 300; x += 3)
            m_pixels.SetPixel(x, (x * 7) % 200, RGB(x % 256, 40, 200));
        for (int i = 0; i < 200; ++i) {
            PaintRecord line;
            line.kind = PaintRecord::Kind::Line;
            line.colour = RGB(0, 0, 255);
            line.from = CPoint(i, 10);
            line.to = CPoint(i + 20, 150);
            line.clip = CRect(0, 0, 300, 200);
            m_paint.push_back(line);
        }
    }
    void TearDown() override { SetWriteCall(nullptr); }

    PictureRequest Request(PictureFormat format, const fs::path& path) const
    {
        PictureRequest request;
        request.pixels = &m_pixels;
        request.paint = &m_paint;
        request.size = CSize(300, 200);
        request.format = format;
        request.path = path.string();
        return request;
    }
    // The file an ordinary write gives.
    std::string Whole(PictureFormat format) const
    {
        const fs::path path = m_reference.Path() / "whole";
        std::string error;
        EXPECT_TRUE(WritePictureFile(Request(format, path), error)) << error;
        return ReadAll(path);
    }

    Framebuffer m_pixels{300, 200, RGB(240, 240, 240)};
    std::vector<PaintRecord> m_paint;
    TempFolder m_temp;
    TempFolder m_reference;
};

TEST_F(PictureWriteTest, AFullDiskLeavesTheOldPictureAsItWas)
{
    struct Row {
        const char* name;
        PictureFormat format;
        double room;  // of the whole file's bytes
        bool oldFile;
    };
    const Row rows[] = {
        {"PNG, no room", PictureFormat::Png, 0.0, true},
        {"PNG, room for half", PictureFormat::Png, 0.5, true},
        {"PNG, room for all but the last byte", PictureFormat::Png, 1.0, true},
        {"PNG, no old file", PictureFormat::Png, 0.5, false},
        {"SVG, no room", PictureFormat::Svg, 0.0, true},
        {"SVG, room for half", PictureFormat::Svg, 0.5, true},
        {"SVG, room for all but the last byte", PictureFormat::Svg, 1.0, true},
        {"SVG, no old file", PictureFormat::Svg, 0.5, false},
    };
    const std::string old = "the picture that was there\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t whole = Whole(row.format).size();
        ASSERT_GT(whole, 100u);
        const fs::path path = m_temp.Path() / "plot";
        if (row.oldFile)
            m_temp.Write("plot", old);

        g_room = std::min(static_cast<std::size_t>(row.room * whole), whole - 1);
        SetWriteCall(&WriteToSmallDisk);
        std::string error;
        EXPECT_FALSE(WritePictureFile(Request(row.format, path), error));
        SetWriteCall(nullptr);

        EXPECT_EQ(error, std::strerror(ENOSPC));
        EXPECT_EQ(Names(m_temp.Path()),
                  row.oldFile ? std::vector<std::string>{"plot"} : std::vector<std::string>{});
        if (row.oldFile) {
            EXPECT_EQ(ReadAll(path), old);
        }
        fs::remove(path);
    }
}

// The whole file in place, whatever pieces the system takes it in; a file that replaces
// another keeps its permissions, through a symbolic link too, which stays a link; a new one
// gets what the umask leaves of rw-rw-rw-.
TEST_F(PictureWriteTest, InterruptedAndShortWritesGiveTheWholeFile)
{
    struct Row {
        const char* name;
        PictureFormat format;
        bool oldFile;
        bool throughLink;
    };
    const Row rows[] = {
        {"PNG over an old file", PictureFormat::Png, true, false},
        {"PNG, new file", PictureFormat::Png, false, false},
        {"SVG over an old file", PictureFormat::Svg, true, false},
        {"SVG through a link", PictureFormat::Svg, true, true},
    };
    const mode_t mask = umask(022);
    umask(mask);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string whole = Whole(row.format);
        const fs::path path = m_temp.Path() / "plot";
        const fs::path link = m_temp.Path() / "link";
        if (row.oldFile) {
            m_temp.Write("plot", "old");
            fs::permissions(path, fs::perms(0640));
        }
        if (row.throughLink)
            fs::create_symlink("plot", link);

        g_calls = 0;
        SetWriteCall(&WriteInPieces);
        std::string error;
        EXPECT_TRUE(WritePictureFile(Request(row.format, row.throughLink ? link : path), error))
            << error;
        SetWriteCall(nullptr);

        EXPECT_EQ(ReadAll(path), whole);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, row.oldFile ? 0640u : (0666u & ~mask));
        if (row.throughLink) {
            EXPECT_TRUE(fs::is_symlink(link));
        }
        EXPECT_EQ(Names(m_temp.Path()).size(), row.throughLink ? 2u : 1u);
        fs::remove(path);
        fs::remove(link);
    }
}

}  // namespace
