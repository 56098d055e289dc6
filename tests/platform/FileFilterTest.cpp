// The file dialog's filter text as the desktop's dialog takes it.

#include <gtest/gtest.h>

#include "platform/FileDialog.h"

namespace {

// Checks how a filter of description and pattern pairs, split by bars, becomes the text Qt's file
// dialog takes. ParseFileFilter makes the pairs, stopping at an empty description or one without
// patterns; FileFilterToQtFilter joins them with double semicolons and adds the patterns in
// brackets unless the description already carries them. The last test reads the path of a dialog
// that was never run.
TEST(FileFilterTest, BarFilterBecomesTheDesktopsFilter)
{
    struct Row {
        const char* name;
        const char* filter;
        const char* shown;
    };
    const Row rows[] = {
        {"the Data command's, already bracketed",
         "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||",
         "Data Files (*.dat);;Text Files (*.txt);;All Files (*.*)"},
        {"plain descriptions", "A|*.a|B|*.b||", "A (*.a);;B (*.b)"},
        {"several patterns", "Pictures|*.png;*.jpg||", "Pictures (*.png *.jpg)"},
        {"bracketed as given", "Pictures (*.png;*.jpg)|*.png;*.jpg||", "Pictures (*.png;*.jpg)"},
        {"brackets that are not the patterns", "Data (old)|*.dat||", "Data (old) (*.dat)"},
        {"no closing bars", "A|*.a", "A (*.a)"},
        {"description without patterns dropped", "A|*.a|B", "A (*.a)"},
        {"list ends at an empty description", "A|*.a||B|*.b||", "A (*.a)"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileFilterToQtFilter(ParseFileFilter(row.filter)), row.shown);
    }
}

TEST(FileFilterTest, ParsedPairs)
{
    const std::vector<FileFilter> filters = ParseFileFilter("A|*.a|B|*.b;*.c||");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1].description, "B");
    // The parser keeps the semicolon as given; it turns into a space only when the Qt text is
    // made.
    EXPECT_EQ(filters[1].patterns, "*.b;*.c");
}

TEST(FileDialogTest, PathBeforeAnyRunIsTheInitialName)
{
    CFileDialog dialog(TRUE, "dat", "vexolin.dat", OFN_PATHMUSTEXIST, "A|*.a||");
    EXPECT_EQ(dialog.GetPathName(), "vexolin.dat");
}

}  // namespace
