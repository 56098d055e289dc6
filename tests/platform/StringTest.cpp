// CString formatting and the string table.

#include <gtest/gtest.h>

#include <locale.h>

#include <cstdio>

#include "platform/Resources.h"
#include "platform/String.h"

namespace {

// Checks that CString formats numbers alike in any locale, can be formatted from its own text and
// loads strings by id from the table in force. The thread's locale and the resource table are
// shared state, so the tests that change them put them back at the end.
TEST(StringTest, FormatUsesADecimalPointInAnyLocale)
{
    // The test program runs under a German locale when one is installed; this makes sure of
    // it for this thread.
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    const locale_t previous = german ? uselocale(german) : static_cast<locale_t>(0);
    CString text;
    text.Format("x = %8.3g, y = %.2f", 1234.5, -0.25);
    EXPECT_EQ(text, "x = 1.23e+03, y = -0.25");
    if (german) {
        char check[16];
        std::snprintf(check, sizeof check, "%.1f", 1.5);
        EXPECT_STREQ(check, "1,5") << "the locale is in force outside Format";
        // The thread must leave the locale before it is freed; freeing one in use is undefined.
        uselocale(previous);
        freelocale(german);
    }
}

TEST(StringTest, FormatMayTakeItsOwnText)
{
    CString text = "abc";
    // Both arguments point into the text being replaced, so the result must be complete before the
    // old text goes.
    text.Format("%s-%s", text.GetString(), text.GetString());
    EXPECT_EQ(text, "abc-abc");
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
}

TEST(StringTest, LoadStringFromTheTable)
{
    const StringResource strings[] = {{101, "&About Trazel..."}, {102, ""}};
    const ResourceTable table{{}, strings, {}, nullptr};
    const ResourceTable* previous = AfxGetResourceTable();
    AfxSetResourceTable(&table);

    CString text = "old";
    EXPECT_TRUE(text.LoadString(101));
    EXPECT_EQ(text, "&About Trazel...");
    EXPECT_TRUE(text.LoadString(102));
    EXPECT_TRUE(text.IsEmpty());
    text = "old";
    // Strings 102 and 103 both leave the text empty; only the return value tells an empty string
    // from a missing one.
    EXPECT_FALSE(text.LoadString(103));
    EXPECT_TRUE(text.IsEmpty());

    AfxSetResourceTable(previous);
}

}  // namespace
