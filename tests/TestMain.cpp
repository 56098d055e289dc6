// One main() for every test program above the reader (whose tests need no desktop and run on
// GoogleTest's own main): a headless Qt application exists for the whole run, as it does in
// the program, so windows, fonts and nested dialogs behave as they do for a user.
// Qt takes the C library's locale from the environment here too; the tests run under a
// German locale so that any locale-dependent reading or formatting shows up as a failure.
#include <gtest/gtest.h>

#include "platform/qt/PlatformSession.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PlatformSession session(argc, argv);
    return RUN_ALL_TESTS();
}
