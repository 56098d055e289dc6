// What the surface says changed, and the fills it skips. A window shows only the changed parts
// of what was drawn, so a change the surface misses stays off the screen for good; and a fill
// leaves alone the tiles that hold its colour already, so a wrong belief about a tile leaves
// stale pixels on the surface itself. Random drawing of every kind is held against a screen
// that copies only the parts reported, and against a second surface whose fills skip nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/Framebuffer.h"

namespace {

constexpr COLORREF kColours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(10, 200, 30),
                                 RGB(200, 10, 30)};

// The rectangles' promises: inside the part and the surface, in bands of one top and height,
// sorted, apart within a band, and bands that do not overlap.
void ExpectRegionShape(const std::vector<CRect>& parts, const CRect& within)
{
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const CRect& r = parts[i];
        ASSERT_FALSE(r.IsRectEmpty());
        ASSERT_TRUE(r.left >= within.left && r.top >= within.top && r.right <= within.right &&
                    r.bottom <= within.bottom);
        if (i == 0)
            continue;
        const CRect& before = parts[i - 1];
        if (r.top == before.top) {
            ASSERT_EQ(r.bottom, before.bottom) << "one height a band";
            ASSERT_GT(r.left, before.right) << "apart and in order within a band";
        } else {
            ASSERT_GE(r.top, before.bottom) << "bands in order, not overlapping";
        }
    }
}

class ChangedPartsTest : public ::testing::Test {
protected:
    // Odd sizes, so that the last column and row of tiles are partly off the surface.
    static constexpr int kWidth = 77;
    static constexpr int kHeight = 53;

    ChangedPartsTest()
        : surface(kWidth, kHeight, kColours[0]), reference(kWidth, kHeight, kColours[0]),
          screen(static_cast<std::size_t>(kWidth) * kHeight, 0xdeadbeef)
    {
        Show(surface.Bounds());
    }

    // What a window does when it flushes: copies the parts reported for `part`.
    void Show(const CRect& part)
    {
        std::vector<CRect> parts;
        surface.AppendChangedParts(part, parts);
        ExpectRegionShape(parts, surface.ClipRect(part));
        for (const CRect& r : parts)
            for (int py = r.top; py < r.bottom; ++py)
                for (int px = r.left; px < r.right; ++px)
                    screen[py * kWidth + px] = surface.GetPixel(px, py);
        surface.ForgetChanges(surface.Bounds());
    }

    long ScreenMismatches() const
    {
        long mismatches = 0;
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px)
                mismatches += screen[py * kWidth + px] != surface.GetPixel(px, py) ? 1 : 0;
        return mismatches;
    }

    int Coordinate(int size)
    {
        // Mostly on the surface, sometimes a little or far off it.
        const int pick = static_cast<int>(random() % 20);
        if (pick == 0)
            return static_cast<int>(random() % 2000) - 1000;
        return static_cast<int>(random() % (size + 16)) - 8;
    }
    COLORREF Colour() { return kColours[random() % 4]; }

    // A walk of neighbouring points inside the surface: the drawing paths that test no point.
    std::vector<CPoint> Walk(int count, int reach)
    {
        std::vector<CPoint> points;
        CPoint at(static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight));
        for (int i = 0; i < count; ++i) {
            points.push_back(at);
            at.x = std::clamp(at.x + static_cast<int>(random() % (2 * reach + 1)) - reach, 0,
                              kWidth - 1);
            at.y = std::clamp(at.y + static_cast<int>(random() % (2 * reach + 1)) - reach, 0,
                              kHeight - 1);
        }
        return points;
    }

    // One random drawing on both surfaces; the reference's fill is a mask of ones, which never
    // skips a tile.
    void DrawSomething()
    {
        const CRect clip(Coordinate(kWidth), Coordinate(kHeight), Coordinate(kWidth) + 40,
                         Coordinate(kHeight) + 40);
        const COLORREF colour = Colour();
        const int kind = static_cast<int>(random() % 7);
        switch (kind) {
        case 0:
        case 1: {
            // Fills the whole surface, tile-aligned pieces and odd pieces.
            CRect rect = surface.Bounds();
            if (random() % 3 != 0)
                rect = CRect(Coordinate(kWidth), Coordinate(kHeight), Coordinate(kWidth),
                             Coordinate(kHeight));
            if (random() % 3 == 0)
                rect = CRect(rect.left & ~7, rect.top & ~15, (rect.right + 7) & ~7,
                             (rect.bottom + 15) & ~15);
            surface.FillRect(rect, colour);
            const CRect part = reference.ClipRect(rect);
            if (!part.IsRectEmpty()) {
                const std::vector<std::uint8_t> ones(
                    static_cast<std::size_t>(part.Width()) * part.Height(), 1);
                reference.DrawMask(part.left, part.top, part.Width(), part.Height(), ones.data(),
                                   colour);
            }
            break;
        }
        case 2: {
            const int px = Coordinate(kWidth);
            const int py = Coordinate(kHeight);
            surface.SetPixel(px, py, colour);
            reference.SetPixel(px, py, colour);
            break;
        }
        case 3: {
            const int x1 = Coordinate(kWidth), y1 = Coordinate(kHeight);
            const int x2 = Coordinate(kWidth), y2 = Coordinate(kHeight);
            surface.DrawLine(x1, y1, x2, y2, colour, clip);
            reference.DrawLine(x1, y1, x2, y2, colour, clip);
            break;
        }
        case 4:
        case 5: {
            // Dense walks of up to a few hundred points, sparse ones, and wild points.
            std::vector<CPoint> points =
                Walk(1 + static_cast<int>(random() % 400), random() % 4 == 0 ? 30 : 1);
            if (random() % 4 == 0)
                points.emplace_back(Coordinate(kWidth), Coordinate(kHeight));
            const CRect on = random() % 2 == 0 ? surface.Bounds() : clip;
            const int count = static_cast<int>(points.size());
            for (Framebuffer* both : {&surface, &reference}) {
                if (kind == 4)
                    both->DrawPolyline(points.data(), count, colour, on);
                else
                    both->SetPixels(points.data(), count, colour, on);
            }
            break;
        }
        default: {
            const int width = 1 + static_cast<int>(random() % 20);
            const int height = 1 + static_cast<int>(random() % 20);
            std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * height);
            for (std::uint8_t& bit : bits)
                bit = random() % 3 == 0 ? 1 : 0;
            const int left = Coordinate(kWidth), top = Coordinate(kHeight);
            surface.DrawMask(left, top, width, height, bits.data(), colour, clip);
            reference.DrawMask(left, top, width, height, bits.data(), colour, clip);
            break;
        }
        }
    }

    std::mt19937 random{20261222};
    Framebuffer surface;
    Framebuffer reference;
    std::vector<COLORREF> screen;
};

TEST_F(ChangedPartsTest, AScreenCopyingOnlyTheChangedPartsStaysTheSurface)
{
    ASSERT_EQ(ScreenMismatches(), 0) << "after the first showing";
    for (int step = 0; step < 3000; ++step) {
        const int drawings = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < drawings; ++i)
            DrawSomething();
        ASSERT_TRUE(
            std::equal(surface.Pixels(), surface.Pixels() + kWidth * kHeight, reference.Pixels()))
            << "a fill skipped a tile that did not hold its colour, step " << step;
        Show(surface.Bounds());
        ASSERT_EQ(ScreenMismatches(), 0) << "step " << step;
    }
}

// The window asks for the part a drawing touched; what the surface reports stays inside it,
// and the parts outside it wait for their own request.
TEST_F(ChangedPartsTest, APartShowsItsOwnChangesOnly)
{
    surface.FillRect(CRect(0, 0, kWidth, kHeight), kColours[2]);
    std::vector<CRect> parts;
    surface.AppendChangedParts(CRect(10, 5, 30, 40), parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], CRect(10, 5, 30, 40));

    // Off the surface and empty parts give nothing.
    parts.clear();
    surface.AppendChangedParts(CRect(-50, -50, -1, -1), parts);
    surface.AppendChangedParts(CRect(20, 20, 20, 30), parts);
    EXPECT_TRUE(parts.empty());
}

// A window forgets the changes of the part it has shown: those of every tile the part meets,
// and not those of the tiles beside it, which it has not shown. An edge on a tile's edge leaves
// the next tile out; an edge inside a tile takes the whole of that tile. Each row changes a
// pixel at each probe, forgets the part, and asks which probes are still to be shown.
TEST_F(ChangedPartsTest, AForgottenPartKeepsTheChangesOfTheTilesBesideIt)
{
    struct Probe {
        int px, py;
        bool shown;
    };
    const struct {
        const char* what;
        CRect part;
        std::vector<Probe> probes;
    } rows[] = {
        {"right edge on a tile's edge", CRect(16, 16, 32, 32), {{20, 20, false}, {32, 20, true}}},
        {"bottom edge on a tile's edge", CRect(16, 16, 32, 32), {{20, 20, false}, {20, 32, true}}},
        {"left edge on a tile's edge", CRect(16, 16, 32, 32), {{15, 20, true}}},
        {"top edge on a tile's edge", CRect(16, 16, 32, 32), {{20, 20, false}, {20, 15, true}}},
        {"edges inside tiles", CRect(19, 21, 29, 27), {{17, 30, false}, {32, 20, true}}},
        {"the surface's last tiles, partly off it",
         CRect(72, 48, 90, 60),
         {{76, 52, false}, {71, 52, true}, {76, 47, true}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        surface.ForgetChanges(surface.Bounds());
        for (const Probe& probe : row.probes) {
            const COLORREF there = surface.GetPixel(probe.px, probe.py);
            surface.SetPixel(probe.px, probe.py, there == kColours[2] ? kColours[3] : kColours[2]);
        }
        surface.ForgetChanges(row.part);
        std::vector<CRect> parts;
        surface.AppendChangedParts(surface.Bounds(), parts);
        for (const Probe& probe : row.probes) {
            const bool shown = std::any_of(parts.begin(), parts.end(), [&probe](const CRect& r) {
                return probe.px >= r.left && probe.px < r.right && probe.py >= r.top &&
                       probe.py < r.bottom;
            });
            EXPECT_EQ(shown, probe.shown) << "at " << probe.px << ", " << probe.py;
        }
    }
}

TEST_F(ChangedPartsTest, AFillOfTheColourThereChangesNothingAndResizingChangesAll)
{
    surface.FillRect(surface.Bounds(), kColours[1]);
    Show(surface.Bounds());
    // The same colour again, whole and in pieces: nothing to show.
    surface.FillRect(surface.Bounds(), kColours[1]);
    surface.FillRect(CRect(3, 4, 50, 30), kColours[1]);
    std::vector<CRect> parts;
    surface.AppendChangedParts(surface.Bounds(), parts);
    EXPECT_TRUE(parts.empty());

    // One pixel changes one tile; a fill of the old colour over it changes that tile back.
    surface.SetPixel(40, 20, kColours[3]);
    surface.AppendChangedParts(surface.Bounds(), parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], CRect(40, 16, 48, 32));
    Show(surface.Bounds());
    surface.FillRect(surface.Bounds(), kColours[1]);
    parts.clear();
    surface.AppendChangedParts(surface.Bounds(), parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], CRect(40, 16, 48, 32));
    EXPECT_EQ(surface.GetPixel(40, 20), kColours[1]);

    // A resized surface has changed everywhere, and its kept pixels are not taken for one
    // colour.
    surface.SetPixel(1, 1, kColours[3]);
    surface.Resize(kWidth + 9, kHeight + 3, kColours[1]);
    parts.clear();
    surface.AppendChangedParts(surface.Bounds(), parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], surface.Bounds());
    surface.FillRect(surface.Bounds(), kColours[1]);
    EXPECT_EQ(surface.GetPixel(1, 1), kColours[1]);
}

}  // namespace
