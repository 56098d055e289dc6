// The program's start, in process: from the application's command-line check and
// InitInstance to the graph window's first paint, then Escape. Once on the default file
// (vexolin.dat in the working folder), once on the same data named as FILE, and once on a
// FILE of 52,000 points, which the read cuts at 10,000 and counts to the end.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/GraphApp.h"
#include "app/MainDialog.h"
#include "platform/qt/PlatformSession.h"
#include "tests/support/TestInput.h"

extern CGraphApp theApp;

namespace {

namespace fs = std::filesystem;

// A working folder with the example data under the default name and under another, and a
// big file; the process works in it for as long as it lives.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "trazel-start-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const fs::path made = pattern;
        const fs::path example = fs::path(TRAZEL_SOURCE_DIR) / "examples" / "vexolin.dat";
        fs::copy_file(example, made / "vexolin.dat");
        fs::copy_file(example, made / "named.dat");
        std::ofstream big(made / "big.dat");
        big << "n y\n";
        for (int i = 0; i < 52000; ++i)
            big << i << ' ' << (i % 97) * 0.5 << '\n';
        fs::current_path(made);
        std::atexit([] { fs::remove_all(Folder()); });
        return made;
    }();
    return folder;
}

// Answers the graph window once it has painted: Escape, which ends the run.
void CloseAfterFirstPaint()
{
    testinput::WhenModalShown([](testinput::ModalWindow& window) {
        auto* main = dynamic_cast<CMainDialog*>(theApp.m_pMainWnd);
        if (main == nullptr)
            std::abort();
        for (int i = 0; i < 5000 && main->m_graph.m_beforeFirstPaint; ++i)
            PlatformSession::ProcessEvents(1);
        testinput::PressKey(*window.Dialog(), testinput::Key::Escape);
    });
}

void Start(benchmark::State& state, std::optional<std::string> file)
{
    Folder();
    theApp.m_commandLine.dataFile = file;
    for (auto _ : state) {
        CloseAfterFirstPaint();
        if (theApp.CheckCommandLine() != 0 || theApp.Run() != 0)
            std::abort();
    }
    theApp.m_commandLine.dataFile.reset();
}

void BM_StartDefaultFile(benchmark::State& state) { Start(state, std::nullopt); }
void BM_StartNamedFile(benchmark::State& state) { Start(state, "named.dat"); }
void BM_StartNamedCappedFile(benchmark::State& state) { Start(state, "big.dat"); }

}  // namespace

BENCHMARK(BM_StartDefaultFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartNamedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartNamedCappedFile)->Unit(benchmark::kMillisecond);
