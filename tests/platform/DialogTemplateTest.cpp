// Dialog units to pixels, and what a dialog does without a template.

#include <gtest/gtest.h>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"

namespace {

// Checks the arithmetic from dialog units to pixels: the font gives the base units, and a length
// is multiplied by them and divided by 4 across or 8 down. Template builds a bare template with a
// size and a font for DialogClientSize to measure, while the other tests pass the units directly
// or ask for a dialog that has no template.
DialogTemplate Template(int cx, int cy, int points, const char* face)
{
    return DialogTemplate{1, "T", cx, cy, points, face, 0, {}};
}

TEST(DialogTemplateTest, ClientSizesOfTheFonts)
{
    struct Row {
        const char* name;
        DialogTemplate dialog;
        CSize pixels;
    };
    // The system font at 10 points counts as 8 x 16: 185 * 8 / 4 = 370. At 8 points it measures 6
    // x 13 like the rest: 277.5 becomes 278.
    const Row rows[] = {
        // 481 * 6 / 4 = 721.5 and 298 * 13 / 8 = 484.25.
        {"graph window", Template(481, 298, 8, "MS Sans Serif"), {722, 484}},
        {"main dialog in the system font", Template(185, 92, 10, "System"), {370, 184}},
        {"about box", Template(217, 55, 8, "MS Sans Serif"), {326, 89}},
        {"other font measures as the first", Template(481, 298, 9, "Arial"), {722, 484}},
        {"system face at another size", Template(185, 92, 8, "System"), {278, 150}},
        {"no face", Template(4, 8, 8, nullptr), {6, 13}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DialogClientSize(row.dialog), row.pixels);
    }
}

TEST(DialogTemplateTest, UnitsRoundToNearestWithHalvesAwayFromZero)
{
    const DialogUnits units{6, 13};
    struct Row {
        int dlu;
        int x;
        int y;
    };
    // Across, -3 units are -4.5 pixels and become -5; rounding halves upwards would give -4.
    const Row rows[] = {
        {0, 0, 0}, {1, 2, 2}, {2, 3, 3}, {3, 5, 5}, {4, 6, 7}, {12, 18, 20}, {-3, -5, -5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dlu);
        EXPECT_EQ(DluToPixelsX(row.dlu, units), row.x);
        EXPECT_EQ(DluToPixelsY(row.dlu, units), row.y);
    }
}

TEST(DialogTemplateTest, ControlEdgesAreMappedEachOnTheirOwn)
{
    // The x max box of the graph window: 371, 12, 40 x 12 units. Its bottom edge is the
    // mapped 24 (39), not the mapped top plus the mapped height (20 + 20).
    const ControlTemplate box{1002, ControlKind::Edit, "", 371, 12, 40, 12, 0};
    // Across, the edges 371 and 411 give 556.5 and 616.5, hence 557 and 617.
    EXPECT_EQ(ControlRectPixels(box, DialogUnits{6, 13}), CRect(557, 20, 617, 39));
}

TEST(DialogTemplateTest, NoTemplateNoWindow)
{
    CDialog dialog(9999);
    // The failure value -1 differs from both IDOK and IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create(9999u));
    EXPECT_FALSE(dialog.Create("named"));
    EXPECT_FALSE(dialog.IsWindow());
}

}  // namespace
