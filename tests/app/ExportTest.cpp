// Pictures out: the exported PNG is the window's framebuffer pixel for pixel, the SVG holds
// the paint pass's lines, dots and labels at the same coordinates, and only the pass is
// recorded.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Export.h"
#include "app/MainDialog.h"
#include "app/StartState.h"
#include "graph/GraphDialog.h"
#include "graph/GraphIds.h"
#include "platform/Framebuffer.h"
#include "platform/TextRaster.h"
#include "platform/WindowHost.h"
#include "platform/qt/QtTextRasterizer.h"
#include "tests/TempFolder.h"
#include "tests/support/TestInput.h"

namespace {

namespace fs = std::filesystem;

// A fresh working folder for each test, which the default start-up file is read from.
class ExportTest : public ::testing::Test {
protected:
    // The working folder belongs to the whole process, so the old one is kept here and put back in
    // TearDown. That runs before the fixture's members are destroyed, so the temporary folder is
    // no longer the current one when m_temp removes it.
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::current_path(m_folder);
    }
    void TearDown() override { fs::current_path(m_previous); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        return m_temp.Write(name, text);
    }

    fs::path m_previous;
    TempFolder m_temp;
    // Bound to the path inside m_temp, so it has to stay declared after it: members are
    // initialised in the order of their declaration.
    const fs::path& m_folder = m_temp.Path();
};

// The graph window on the start-up data: read by the main dialog as the program's start reads
// it, with the start's options.
struct StartupGraph {
    CMainDialog main{nullptr};
    // One block for both coordinates: the y values take the first kMaxDataPoints elements and the
    // x values the second. The graph gets bare pointers into it, so the vector must not be resized
    // while the window lives.
    std::vector<float> values = std::vector<float>(2 * static_cast<std::size_t>(kMaxDataPoints));
    float* y() { return values.data(); }
    float* x() { return values.data() + kMaxDataPoints; }
    CGraphDialog& graph() { return main.m_graph; }

    explicit StartupGraph(const std::optional<std::string>& file,
                          const CommandLineOptions* read = nullptr)
    {
        if (file)
            main.m_startupFile = *file;
        if (read)
            main.UseReadOptions(*read);
        // As the export shows them: from the window's own arrays where the read went there.
        graph().ShowStartPoints(x(), y(), main.ReadStartupData(x(), y()), kStartupOptions);
    }
    ~StartupGraph() { graph().DestroyWindow(); }

    // Shown on the offscreen desktop, sized before its first paint, after that paint.
    bool OpenShown(int width, int height)
    {
        if (!graph().Create(IDD_GRAPH, nullptr))
            return false;
        // Resizing before events are processed lets the first paint happen at the final size. A
        // width of 0 leaves the window's own size, whatever the height says.
        if (width > 0)
            graph().SetClientSize(width, height);
        // The paint arrives through the event loop, so events are pumped until the flag drops. The
        // deadline turns a paint that does not come into a false result instead of a hanging test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (graph().m_beforeFirstPaint && std::chrono::steady_clock::now() < deadline)
            testinput::ProcessEvents(10);
        return !graph().m_beforeFirstPaint;
    }
};

// Seven points under a heading line, x from 2 to 8 and y from 10 to 40. The SVG test counts on
// exactly seven and picks its zoom ranges to suit these values, so a change here must be carried
// over there.
std::string SampleFile() { return "x y\n2 10\n3 20\n4 20\n5 35\n6 15\n7 30\n8 40\n"; }

std::string SweepFile()
{
    // Two sweeps over the same x: the pen lifts at the step back.
    std::string text;
    // Each sweep writes 21 rows with x from 0 to 20, so x falls from 20 to 0 between row 21 and
    // row 22. The second curve is twice as high: it ends at 800 where the first ends at 400.
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (int i = 0; i <= 20; ++i)
            text += std::to_string(i) + " " + std::to_string((sweep + 1) * i * i) + "\n";
    }
    return text;
}

std::string CappedFile()
{
    std::string text;
    // 12000 rows of a sine whose argument reaches 119.99, which is about 19 full waves.
    for (int i = 0; i < 12000; ++i)
        text += std::to_string(i) + " " + std::to_string(std::sin(i * 0.01)) + "\n";
    return text;
}

TEST_F(ExportTest, PngIsTheWindowsFramebuffer)
{
    struct Row {
        const char* name;
        const char* file;  // null: no FILE, the default file of the working folder
        std::string text;
        int width, height;  // 0: the window's own size
        int expectedWidth, expectedHeight;
        CommandLineOptions start = {};  // the start state, applied to the window alike
    };
    CommandLineOptions logZoom;
    logZoom.logY = true;
    logZoom.dots = true;
    logZoom.xRange = CommandLineOptions::TypedRange{"3", "7.5"};
    logZoom.yRange = CommandLineOptions::TypedRange{"1.1", "1.5"};
    CommandLineOptions origin;
    origin.includeOrigin = true;
    const Row rows[] = {
        {"own size", "sample.dat", SampleFile(), 0, 0, 722, 484},
        {"smallest size", "sample.dat", SampleFile(), 200, 150, 200, 150},
        {"wide and low", "sample.dat", SampleFile(), 1100, 300, 1100, 300},
        {"sweeps", "sweep.dat", SweepFile(), 640, 480, 640, 480},
        {"capped file", "big.dat", CappedFile(), 900, 600, 900, 600},
        {"default file", nullptr, SampleFile(), 300, 400, 300, 400},
        {"log y, dots, typed ranges", "sample.dat", SampleFile(), 0, 0, 722, 484, logZoom},
        {"include origin", "sweep.dat", SweepFile(), 640, 480, 640, 480, origin},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string data = Write(row.file ? row.file : "vexolin.dat", row.text);
        CommandLineOptions options = row.start;
        if (row.file)
            options.dataFile = data;
        options.exportPath = (m_folder / "out.png").string();
        options.exportWidth = row.width;
        options.exportHeight = row.height;
        ASSERT_EQ(ExportPicture(options), 0);

        int width = 0;
        int height = 0;
        std::vector<COLORREF> png;
        ASSERT_TRUE(testinput::ReadPng(*options.exportPath, width, height, png));
        ASSERT_EQ(width, row.expectedWidth);
        ASSERT_EQ(height, row.expectedHeight);

        StartupGraph window(options.dataFile);
        ASSERT_TRUE(window.OpenShown(row.width, row.height));
        ASSERT_TRUE(ApplyStartState(window.graph(), row.start));
        const Framebuffer& shown = window.graph().ClientFramebuffer();
        ASSERT_EQ(shown.Width(), width);
        ASSERT_EQ(shown.Height(), height);
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < png.size(); ++i) {
            if (png[i] != shown.Pixels()[i] && differing++ == 0)
                first = i;
        }
        EXPECT_EQ(differing, 0u) << "first at (" << first % width << ", " << first / width
                                 << "): png " << std::hex << png[first] << ", window "
                                 << shown.Pixels()[first];
        // No temporary file is left beside the picture.
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(m_folder))
            files += entry.path().filename().string().rfind("out.png", 0) == 0;
        EXPECT_EQ(files, 1u);
        fs::remove(*options.exportPath);
    }
}

// Several fields of several files: the picture holds every curve in its colour and the
// legend, as the window shows them.
TEST_F(ExportTest, SeveralCurvesArePicturedAsTheWindowShowsThem)
{
    CommandLineOptions options;
    options.dataFile = Write("run1.dat", "t a b\n0 1 5\n1 3 4\n2 2 6\n3 5 1\n");
    options.moreFiles = {Write("run2.dat", "t a b\n0 2 2\n1 2 3\n2 4 3\n3 4 2\n")};
    options.moreYColumns = {3};
    options.exportPath = (m_folder / "out.png").string();
    ASSERT_EQ(ExportPicture(options), 0);
    int width = 0;
    int height = 0;
    std::vector<COLORREF> png;
    ASSERT_TRUE(testinput::ReadPng(*options.exportPath, width, height, png));
    for (int curve = 0; curve < 4; ++curve) {
        SCOPED_TRACE(curve);
        EXPECT_NE(
            std::find(png.begin(), png.end(), CurveColourFor(curve, kCurveColour, kPlotBackground)),
            png.end());
    }

    StartupGraph window(options.dataFile, &options);
    ASSERT_TRUE(window.OpenShown(0, 0));
    ASSERT_EQ(window.graph().CurveCount(), 4);
    EXPECT_EQ(window.graph().m_moreCurves[2].name, "run2.dat: b");
    EXPECT_FALSE(window.graph().m_legendRect.IsRectEmpty());
    const Framebuffer& shown = window.graph().ClientFramebuffer();
    ASSERT_EQ(static_cast<std::size_t>(shown.Width()) * shown.Height(), png.size());
    const auto differ = std::mismatch(png.begin(), png.end(), shown.Pixels());
    EXPECT_EQ(differ.first, png.end())
        << "first at " << (differ.first - png.begin()) % width << ", "
        << (differ.first - png.begin()) / width << ": png " << std::hex << *differ.first
        << ", window " << *differ.second;
}

// The PNG writer takes a palette for pictures of up to 256 colours and full colour above:
// either way the file holds the same pixels.
TEST_F(ExportTest, PngHoldsTheExactPixelsWithFewOrManyColours)
{
    struct Row {
        const char* name;
        int colours;
    };
    const Row rows[] = {{"one colour", 1},
                        {"256 colours", 256},
                        {"257 colours", 257},
                        {"a gradient of 4096", 4096}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Framebuffer pixels(300, 200, RGB(240, 240, 240));
        for (int i = 0; i < 300 * 200; ++i) {
            // 7 has no common factor with 256, 257 or 4096, so the 60000 pixels run through every
            // colour of the row. The RGB below keeps them distinct: colour 0 gives (0, 0, 255) and
            // colour 256 gives (0, 16, 255).
            const int colour = (i * 7) % row.colours;
            pixels.SetPixel(i % 300, i / 300,
                            RGB(colour & 0xff, (colour >> 8) * 16, 255 - (colour & 0xff)));
        }
        PictureRequest request;
        request.pixels = &pixels;
        request.size = CSize(300, 200);
        request.format = PictureFormat::Png;
        request.path = (m_folder / "pixels.png").string();
        std::string error;
        ASSERT_TRUE(WritePictureFile(request, error)) << error;
        int width = 0;
        int height = 0;
        std::vector<COLORREF> png;
        ASSERT_TRUE(testinput::ReadPng(request.path, width, height, png));
        ASSERT_EQ(width, 300);
        ASSERT_EQ(height, 200);
        EXPECT_TRUE(std::equal(png.begin(), png.end(), pixels.Pixels()));
    }
}

std::string Hex(COLORREF colour)
{
    // Exactly enough for the number sign, six digits and the closing zero. RGB(240, 240, 240)
    // becomes "#f0f0f0".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

// All four edges count as inside, because a line cut to its clip may end right on the border. The
// dot check in the SVG test uses half-open bounds instead, as it deals with whole pixels.
bool Inside(double x, double y, const CRect& box)
{
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// Whether (x, y) lies on the segment from a to b, to a rounding error.
bool OnSegment(double x, double y, double ax, double ay, double bx, double by)
{
    // The cross product is the point's distance from the line times the segment's length, so
    // comparing it with 1e-3 * length allows a thousandth of a pixel. For a segment from (0, 0) to
    // (10, 0), the point (5, 0.002) gives 0.02 against a limit of 0.01 and is refused. The minimum
    // and maximum checks then keep the point between the ends.
    const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    const double length = std::hypot(bx - ax, by - ay);
    return std::abs(cross) <= 1e-3 * length && x >= std::min(ax, bx) - 1e-3 &&
           x <= std::max(ax, bx) + 1e-3 && y >= std::min(ay, by) - 1e-3 &&
           y <= std::max(ay, by) + 1e-3;
}

TEST_F(ExportTest, SvgHoldsThePassAtItsCoordinates)
{
    // The labels' family, size and baseline are checked against the Qt rasterizer's own answers,
    // so the test cannot go on with another kind.
    auto* rasterizer = dynamic_cast<QtTextRasterizer*>(GetTextRasterizer());
    ASSERT_NE(rasterizer, nullptr);
    struct Row {
        const char* name;
        bool zoomed;  // ranges inside the data's, so that the curve runs out of the plot
    };
    const Row rows[] = {{"data's ranges", false}, {"zoomed in", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartupGraph window(Write("sample.dat", SampleFile()));
        CGraphDialog& graph = window.graph();
        ASSERT_TRUE(graph.CreateHidden(nullptr));
        graph.SetClientSize(500, 300);
        const std::string path = (m_folder / "out.svg").string();
        std::string error;
        if (row.zoomed) {
            ASSERT_TRUE(graph.DrawPictureTo(path, error)) << error;
            // Of the sample's points, (4, 20) lies within these ranges, while its neighbour (5,
            // 35) is above them and (6, 15) below. The curve therefore crosses the border of the
            // plot and gives lines to cut. The picture read back is the one drawn after this
            // change.
            ASSERT_TRUE(graph.TakeRanges({3.5f, 6.5f, 18.0f, 32.0f}));
            graph.KeepRanges();
        }
        ASSERT_TRUE(graph.DrawPictureTo(path, error)) << error;

        const testinput::SvgPicture svg = testinput::ReadSvg(path);
        ASSERT_EQ(svg.error, "");
        EXPECT_EQ(svg.viewBox, "0 0 500 300");
        ASSERT_FALSE(svg.rects.empty());
        const testinput::SvgRect& background = svg.rects.front();
        EXPECT_EQ(
            std::vector<double>({background.x, background.y, background.width, background.height}),
            std::vector<double>({0, 0, 500, 300}));
        EXPECT_EQ(background.fill, "#f0f0f0");

        // Every point of the data inside the plot strip shows as a 1 x 1 dot at its pixel.
        const CRect strip = graph.PlotStripRect();
        int dotsInside = 0;
        for (int i = 0; i < graph.m_count; ++i) {
            const int px = graph.DataToPixelX(window.x()[i]);
            const int py = graph.DataToPixelY(window.y()[i]);
            // Right and bottom are exclusive: a point at pixel strip.right is already outside and
            // no dot is asked for.
            if (px < strip.left || px >= strip.right || py < strip.top || py >= strip.bottom)
                continue;
            ++dotsInside;
            bool found = false;
            for (const testinput::SvgRect& rect : svg.rects)
                found |= rect.x == px && rect.y == py && rect.width == 1 && rect.height == 1 &&
                         rect.fill == Hex(graph.m_dotColour);
            EXPECT_TRUE(found) << "no dot for point " << i << " at " << px << ", " << py;
        }
        if (row.zoomed) {
            EXPECT_GT(dotsInside, 0);
        } else {
            EXPECT_EQ(dotsInside, 7);
        }

        // Lines: each of the pass from the centre of its first pixel to the centre of the one
        // it stops before, cut to its clip; texts in the rasterizer's family and pixel size.
        std::size_t next = 0;
        int cut = 0;
        std::size_t nextText = 0;
        // The record and the picture are walked in step, lines and texts each with their own
        // index, so the SVG must keep the order of the pass as well as its content.
        for (const PaintRecord& record : graph.RecordedPaint()) {
            if (record.kind == PaintRecord::Kind::Text) {
                ASSERT_LT(nextText, svg.texts.size()) << record.text;
                const testinput::SvgText& text = svg.texts[nextText++];
                EXPECT_EQ(text.text, record.text);
                EXPECT_EQ(text.x, record.rect.left) << record.text;
                // An SVG text is placed by its baseline, while the record holds the top of its
                // rectangle; the font's ascent is the difference.
                EXPECT_EQ(text.y, record.rect.top + rasterizer->Ascent(record.font)) << record.text;
                EXPECT_EQ(text.family, rasterizer->ResolvedFamily(record.font));
                EXPECT_EQ(text.size, std::to_string(rasterizer->PixelSize(record.font)));
                EXPECT_EQ(text.fill, Hex(record.colour));
                continue;
            }
            // A line stops before its last pixel, so one whose ends are equal draws nothing and is
            // not looked for in the SVG.
            if (record.kind != PaintRecord::Kind::Line || record.from == record.to)
                continue;
            // Pixel 10 covers 10 to 11, so its centre is at 10.5. A line from (10, 20) to (30, 20)
            // is expected from (10.5, 20.5) to (30.5, 20.5).
            const double ax = record.from.x + 0.5;
            const double ay = record.from.y + 0.5;
            const double bx = record.to.x + 0.5;
            const double by = record.to.y + 0.5;
            // A rectangle is convex, so with both ends inside the clip the whole line is, and it
            // must appear uncut.
            if (Inside(ax, ay, record.clip) && Inside(bx, by, record.clip)) {
                ASSERT_LT(next, svg.lines.size());
                const testinput::SvgLine& line = svg.lines[next++];
                EXPECT_EQ(std::vector<double>({line.x1, line.y1, line.x2, line.y2}),
                          std::vector<double>({ax, ay, bx, by}));
                EXPECT_EQ(line.stroke, Hex(record.colour));
                continue;
            }
            // A line that leaves its clip shows as its part inside, or not at all.
            if (next < svg.lines.size()) {
                // The next SVG line is looked at but not yet used up. If it does not lie on this
                // record's line, the record is taken as wholly clipped away and the SVG line waits
                // for a later record.
                const testinput::SvgLine& line = svg.lines[next];
                if (OnSegment(line.x1, line.y1, ax, ay, bx, by) &&
                    OnSegment(line.x2, line.y2, ax, ay, bx, by)) {
                    EXPECT_TRUE(Inside(line.x1, line.y1, record.clip) &&
                                Inside(line.x2, line.y2, record.clip))
                        << line.x1 << "," << line.y1 << " " << line.x2 << "," << line.y2;
                    ++next;
                    ++cut;
                }
            }
        }
        // An SVG line that fits no record holds next in place, so it shows up here as a difference
        // in the counts.
        EXPECT_EQ(next, svg.lines.size()) << "lines the pass did not draw";
        EXPECT_EQ(nextText, svg.texts.size());
        EXPECT_GT(svg.texts.size(), 4u) << "the tick labels";
        if (row.zoomed) {
            EXPECT_GT(cut, 0) << "the curve runs out of the plot";
        }
        graph.DestroyWindow();
    }
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small disk of its own: a tmpfs mounted on a folder, for as long as the object lives.
class SmallDisk {
public:
    explicit SmallDisk(fs::path folder) : m_folder(std::move(folder))
    {
        fs::create_directories(m_folder);
        m_mounted = geteuid() == 0 && mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return m_mounted; }
    // Writes a file until the disk takes no more.
    void Fill() const
    {
        std::ofstream filler(m_folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

// A full disk, a real one: the export fails with the system's reason on stderr and status 1,
// and the picture written before is there as it was, with nothing beside it.
TEST_F(ExportTest, AFullDiskKeepsThePictureThatWasThere)
{
    const char* const names[] = {"plot.png", "plot.svg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        SmallDisk disk(m_folder / "disk");
        if (!disk.Mounted())
            GTEST_SKIP() << "no tmpfs of our own: the test needs root and the right to mount";
        CommandLineOptions options;
        options.dataFile = Write("sample.dat", SampleFile());
        options.exportPath = (m_folder / "disk" / name).string();
        ASSERT_EQ(ExportPicture(options), 0);
        const std::string before = ReadAll(*options.exportPath);
        ASSERT_FALSE(before.empty());

        disk.Fill();
        testing::internal::CaptureStderr();
        const int status = ExportPicture(options);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(said, std::string(kMessagePrefix) + "cannot write " + *options.exportPath + ": " +
                            std::strerror(ENOSPC) + "\n");
        EXPECT_EQ(ReadAll(*options.exportPath), before);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(m_folder / "disk"))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"filler", name}));
    }
}

// A file without data points gives no picture: an empty frame written with status 0 would pass
// for a plot in a script. The file that was there stays.
TEST_F(ExportTest, AFileWithoutDataPointsWritesNothingAndEndsWithOne)
{
    for (const char* text : {"", "no numbers here\n"}) {
        SCOPED_TRACE(text);
        CommandLineOptions options;
        options.dataFile = Write("words.dat", text);
        options.exportPath = (m_folder / "out.png").string();
        std::ofstream(*options.exportPath) << "old";
        testing::internal::CaptureStderr();
        EXPECT_EQ(ExportPicture(options), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("trazel: cannot write " + *options.exportPath + ": no data points in " +
                            *options.dataFile + "\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(ReadAll(*options.exportPath), "old");
    }
}

TEST_F(ExportTest, OnlyAPassAskedForIsRecorded)
{
    StartupGraph window(Write("sample.dat", SampleFile()));
    CGraphDialog& graph = window.graph();
    ASSERT_TRUE(window.OpenShown(0, 0));
    EXPECT_TRUE(graph.RecordedPaint().empty()) << "an ordinary paint recorded itself";

    // The request has to come before the replot, and the record is read straight after it without
    // processing events.
    graph.RecordNextPaint();
    graph.OnReplot();
    const std::size_t recorded = graph.RecordedPaint().size();
    ASSERT_GT(recorded, 0u);
    EXPECT_EQ(graph.RecordedPaint().front().kind, PaintRecord::Kind::Fill)
        << "the pass begins with clearing the plot";
    // The crosshair drawn after the pass, and the next ordinary pass, leave the record alone.
    testinput::MouseMove(graph, 300, 200);
    // Lets the window handle the mouse move before the second replot, which is made without a new
    // request. The size must then be unchanged: nothing added to the record and nothing cleared
    // from it.
    testinput::ProcessEvents();
    graph.OnReplot();
    EXPECT_EQ(graph.RecordedPaint().size(), recorded);
}

}  // namespace
