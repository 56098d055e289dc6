// The program's entry: the command line, then the desktop session, then the one application
// object's run. Help, the version and a refused command line are answered before anything
// asks for a display; so is a data file that cannot be read, which the application checks.
// An export runs on the offscreen platform unless one is named.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/App.h"
#include "platform/qt/PlatformSession.h"
#include "platform/qt/QtCommandLine.h"

namespace {

// The exit status of a command line that is refused, as command-line tools use it.
constexpr int kUsageStatus = 2;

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
    const ParsedCommandLine commandLine = ParseCommandLine(argc, argv);
    switch (commandLine.outcome) {
    case ParsedCommandLine::Outcome::ShowHelp:
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    case ParsedCommandLine::Outcome::ShowVersion:
        std::printf("%s\n", VersionLine().c_str());
        return 0;
    case ParsedCommandLine::Outcome::Refuse:
        std::fprintf(stderr, "trazel: %s\n%s", commandLine.error.c_str(),
                     CommandLineUsage().c_str());
        return kUsageStatus;
    case ParsedCommandLine::Outcome::Run:
        break;
    }

    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->m_commandLine = commandLine.options;
    if (const int status = app->CheckCommandLine())
        return status;

    // An export opens no window, so it needs no display: without a platform named, Qt's
    // offscreen one is used, whether or not a display is there.
    if (commandLine.options.exportPath && !IsSet("QT_QPA_PLATFORM") && !NamesPlatform(argc, argv))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!HasDesktop(argc, argv)) {
        std::fputs("Trazel needs a graphical desktop: run it from a desktop session, or under "
                   "Xvfb with xvfb-run -a trazel.\n",
                   stderr);
        return 1;
    }
    PlatformSession session(argc, argv);
    return app->Run();
}
