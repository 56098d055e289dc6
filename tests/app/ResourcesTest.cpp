// The program's resource table: set before main() runs, every id the program asks for found
// in it, and the pictures and templates usable as they stand.

#include <gtest/gtest.h>

#include <string>

#include "app/ResourceIds.h"
#include "app/Resources.h"
#include "app/Templates.h"
#include "platform/DialogTemplate.h"
#include "platform/Resources.h"
#include "platform/WindowHost.h"

namespace {

TEST(TrazelResources, AreHandedToTheLayerBeforeMainRuns)
{
    // The application object's constructor sets the table during static initialisation; the
    // session, made in main(), named the application from its version block.
    EXPECT_EQ(AfxGetResourceTable(), &TrazelResources());
    EXPECT_EQ(ApplicationDisplayName(), "Trazel Application");
}

TEST(TrazelResources, FindEveryIdTheProgramAsksFor)
{
    struct DialogCase {
        UINT id;
        const char* caption;
        CSize clientPixels;
    };
    // Sizes in pixels through the font's base units: 8-point "MS Sans Serif" is 6 x 13,
    // 10-point "System" 8 x 16.
    const DialogCase dialogs[] = {
        {IDD_ABOUT, "About Trazel", {326, 89}},
        {IDD_MAIN, "Trazel", {370, 184}},
        {IDD_GRAPH, "Graph", {722, 484}},
    };
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.caption);
        const DialogTemplate* dialog = FindDialogTemplate(c.id);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->caption, c.caption);
        EXPECT_EQ(DialogClientSize(*dialog), c.clientPixels);
    }
    ASSERT_NE(FindStringResource(IDS_ABOUT), nullptr);
    EXPECT_STREQ(FindStringResource(IDS_ABOUT), "&About Trazel...");
    EXPECT_NE(FindIconResource(IDR_MAINICON), nullptr);

    const VersionInfo* version = TrazelResources().version;
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version->productName, "Trazel Application");
}

TEST(TrazelResources, EveryControlFitsItsDialogAndEveryIconControlNamesAnIcon)
{
    for (const DialogTemplate* dialog : TrazelResources().dialogs) {
        SCOPED_TRACE(dialog->caption);
        for (const ControlTemplate& control : dialog->controls) {
            SCOPED_TRACE(control.text);
            EXPECT_GE(control.x, 0);
            EXPECT_GE(control.y, 0);
            EXPECT_LE(control.x + control.cx, dialog->cx);
            EXPECT_LE(control.y + control.cy, dialog->cy);
            if (control.kind == ControlKind::Icon) {
                EXPECT_NE(FindIconResource(static_cast<UINT>(std::stoi(control.text))), nullptr);
            }
        }
    }
}

TEST(TrazelResources, TheIconHasBothSizesAndOnlyPaletteIndices)
{
    const IconResource* icon = FindIconResource(IDR_MAINICON);
    ASSERT_NE(icon, nullptr);
    struct Case {
        const char* name;
        const IconImage& image;
        int size;
    };
    const Case cases[] = {{"large", icon->large, 32}, {"small", icon->small, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.image.size, c.size);
        ASSERT_NE(c.image.palette, nullptr);
        ASSERT_NE(c.image.pixels, nullptr);
        bool seen[16] = {};
        for (int i = 0; i < c.size * c.size; ++i) {
            ASSERT_LT(c.image.pixels[i], 16) << "pixel " << i;
            seen[c.image.pixels[i]] = true;
        }
        // The picture is a plot in the graph window's colours: black field, axis green frame,
        // yellow curve, white dots.
        for (COLORREF colour :
             {RGB(0, 0, 0), RGB(0, 200, 0), RGB(255, 255, 0), RGB(255, 255, 255)}) {
            bool used = false;
            for (int index = 0; index < 16; ++index)
                used = used || (seen[index] && c.image.palette[index] == colour);
            EXPECT_TRUE(used) << "colour 0x" << std::hex << colour;
        }
    }
}

}  // namespace
