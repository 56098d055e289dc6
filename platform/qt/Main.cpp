// The program's entry: the desktop session, then the one application object's run. The
// program reads nothing from its command line; Qt takes its own options (-platform ...).

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/App.h"
#include "platform/qt/PlatformSession.h"

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

bool NamesPlatform(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// Qt aborts with a long plug-in message when it finds no display; say it in one sentence.
bool HasDesktop(int argc, char** argv)
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM") ||
           NamesPlatform(argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!HasDesktop(argc, argv)) {
        std::fputs("Trazel needs a graphical desktop: run it from a desktop session, or under "
                   "Xvfb with xvfb-run -a trazel.\n",
                   stderr);
        return 1;
    }
    PlatformSession session(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    return app->Run();
}
