// The controls of every dialog show their whole text at the dialog's font, in the rectangles
// their dialog units give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/Resources.h"
#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/Resources.h"
#include "tests/support/TestInput.h"

namespace {

bool ShowsText(ControlKind kind) { return kind != ControlKind::Edit && kind != ControlKind::Icon; }

TEST(ControlText, EveryTextFitsItsControlAndTheClientAreaKeepsItsSize)
{
    for (const DialogTemplate* dialog : TrazelResources().dialogs) {
        SCOPED_TRACE(dialog->caption);
        CDialog window;
        ASSERT_TRUE(window.Create(dialog->id));
        CRect client;
        window.GetClientRect(&client);
        EXPECT_EQ(CSize(client.Width(), client.Height()), DialogClientSize(*dialog));

        const std::vector<testinput::TextControlWidth> widths =
            testinput::TextControlWidths(window);
        // Every text control is measured, not only those the helper happens to know.
        EXPECT_EQ(static_cast<std::ptrdiff_t>(widths.size()),
                  std::count_if(dialog->controls.begin(), dialog->controls.end(),
                                [](const ControlTemplate& c) { return ShowsText(c.kind); }));
        for (const testinput::TextControlWidth& control : widths) {
            SCOPED_TRACE(control.text);
            EXPECT_LE(control.needed, control.width);
            EXPECT_EQ(control.lostInk, 0) << "a descender or an end of the text is cut off";
        }
        window.DestroyWindow();
    }
}

}  // namespace
