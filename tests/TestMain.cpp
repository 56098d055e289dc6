// One main() for every test program above the reader (whose tests need no desktop and run on
// GoogleTest's own main): a headless Qt application exists for the whole run, as it does in
// the program, so windows, fonts and nested dialogs behave as they do for a user.
// Qt takes the C library's locale from the environment here too; the tests run under a
// German locale so that any locale-dependent reading or formatting shows up as a failure.
// The user's kept preferences are never the tests' business: every run keeps its settings in a
// folder of its own, empty at the start, which goes at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/qt/PlatformSession.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string config = (std::filesystem::temp_directory_path() / "trazel-config-XXXXXX").string();
    const bool ownConfig = mkdtemp(config.data()) != nullptr;
    if (ownConfig)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    int status = 0;
    {
        PlatformSession session(argc, argv);
        status = RUN_ALL_TESTS();
    }
    if (ownConfig) {
        std::error_code ignored;
        std::filesystem::remove_all(config, ignored);
    }
    return status;
}
