// The whole process of an export, from its start to its exit, beside gnuplot drawing the same
// 10,000 points with lines and points into a PNG of the same size. Both are started the same
// way and timed by the same clock, so that their ratio holds on a busy machine; the figure to
// read is the median of each. gnuplot's benchmark is skipped where it is not installed.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A folder with a measured-looking curve of 10,000 points and gnuplot's script for it.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "trazel-export-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const fs::path made = pattern;
        std::ofstream data(made / "points.dat");
        data << "t signal\n";
        for (int i = 0; i < 10000; ++i) {
            const double t = i * 0.001;
            data << t << ' '
                 << std::sin(2 * M_PI * 3 * t) * std::exp(-t / 4) + 0.05 * std::sin(97 * t) << '\n';
        }
        std::ofstream script(made / "plot.gp");
        script << "set terminal png size 722,484\n"
                  "set output 'gnuplot.png'\n"
                  "plot 'points.dat' using 1:2 with linespoints pointtype 0\n";
        std::atexit([] { fs::remove_all(Folder()); });
        return made;
    }();
    return folder;
}

// Runs the command in the folder with its output thrown away; its exit status.
int Run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return 127;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& arguments)
{
    const fs::path before = fs::current_path();
    fs::current_path(Folder());
    for (auto _ : state) {
        if (Run(arguments) != 0) {
            state.SkipWithError(("could not run " + arguments.front()).c_str());
            break;
        }
    }
    fs::current_path(before);
}

// The export as a script runs it: no platform named, so the program picks the offscreen one.
void BM_TrazelExportPng(benchmark::State& state)
{
    unsetenv("QT_QPA_PLATFORM");
    TimeProcess(state, {TRAZEL_BINARY, "--export", "trazel.png", "points.dat"});
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void BM_GnuplotPng(benchmark::State& state) { TimeProcess(state, {"gnuplot", "plot.gp"}); }

}  // namespace

BENCHMARK(BM_TrazelExportPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GnuplotPng)->Unit(benchmark::kMillisecond)->UseRealTime();
