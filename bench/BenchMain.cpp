// One main() for every benchmark program. The platform session lives on main's stack, so Qt
// is set up before the first benchmark and torn down when main returns, before the exit
// handlers run: whatever Qt's own global objects hold is still there while it goes. Anything a
// benchmark makes on the platform (windows, fonts) is made and dropped inside the benchmark.
// Headless unless the caller names a platform.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/qt/PlatformSession.h"

int main(int argc, char** argv)
{
    // The benchmark's own options first: --help and a wrong option end the program before
    // there is a session to end.
    benchmark::Initialize(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatformSession session(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
