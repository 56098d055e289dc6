// The file dialog draws its list from what a stat tells of each entry, never from the entry's
// contents: a file whose read blocks (a FIFO without a writer, /proc/kmsg once the kernel has
// nothing more to say) must not freeze it. A dialog stuck in such a read never comes back to
// let a test fail, so every run here is watched and ends the test program with a message when
// it has not come back by the deadline.

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileDialog.h"
#include "tests/NonPlainFiles.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

// Far longer than listing a folder takes, even under the sanitizers.
constexpr std::chrono::seconds kDeadline(60);

// Ends the test program when the run it watches has not finished by the deadline.
class HangWatchdog {
public:
    explicit HangWatchdog(std::string what) : m_what(std::move(what)), m_thread([this] { Watch(); })
    {}
    ~HangWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, kDeadline, [this] { return m_done; }))
            return;
        std::fprintf(stderr, "\nFileDialogTest: %s has not come back after %lld s: it hangs\n",
                     m_what.c_str(), static_cast<long long>(kDeadline.count()));
        std::fflush(stderr);
        std::abort();
    }

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;  // last, so that it starts when the rest is ready
};

// The entries of a folder that anything opened while it watched. Listing the folder opens the
// folder itself, which inotify reports without a name.
class OpenWatch {
public:
    explicit OpenWatch(const std::filesystem::path& folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd < 0 || inotify_add_watch(m_fd, folder.c_str(), IN_OPEN) < 0)
            ADD_FAILURE() << "cannot watch " << folder << " for opens";
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    std::set<std::string> Opened()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while (m_fd >= 0 && (got = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    m_opened.insert(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_opened;
    }

private:
    int m_fd;
    std::set<std::string> m_opened;
};

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Inside a file dialog's loop: handles its events until the list shows every one of `names`.
std::vector<std::string> WaitUntilShown(testinput::ModalWindow& window,
                                        const std::vector<std::string>& names)
{
    std::vector<std::string> shown;
    WaitUntil(
        [&] {
            shown = window.ShownNames();
            return std::all_of(names.begin(), names.end(),
                               [&](const std::string& name) { return Holds(shown, name); });
        },
        20000);
    return shown;
}

using DataDialogTest = GraphWindowTest;

// Data on a folder that holds a FIFO without a writer beside plain files: the dialog lists
// the folder without opening a single entry (Qt's own icons read each file to guess its
// type), takes the FIFO's path typed and Return, and the reader refuses it with the usual
// warning, the points kept.
TEST_F(DataDialogTest, TheDataDialogListsAFolderWithAFifoAndOpensNoneOfItsFiles)
{
    TempFolder files;
    files.Write("points.dat", "1 5\n2 7\n");
    files.Write("notes", "no extension, so its type is guessed from what it holds\n");
    std::filesystem::create_directory(files.Path() / "runs");
    const std::string pipe = (files.Path() / "pipe.dat").string();
    specialfiles::Make(specialfiles::Kind::Fifo, pipe);
    std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s",
                  (files.Path() / "start.dat").c_str());
    OpenWatch opens(files.Path());
    const specialfiles::FifoWatch fifo(pipe);
    std::vector<std::string> shown;
    testinput::WhenModalShown([&](testinput::ModalWindow& window) {
        shown = WaitUntilShown(window, {"points.dat", "runs"});
        window.TypeFileName(pipe);
    });
    ModalRecord message;
    AnswerNextModal("", &message);

    {
        const HangWatchdog watchdog("the Data dialog on a folder with a FIFO");
        Click(IDC_DATA);
    }

    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_TRUE(Holds(shown, "points.dat") && Holds(shown, "runs"))
        << "the dialog did not list the folder";
    EXPECT_FALSE(fifo.Caught()) << "something waited for a writer to the FIFO";
    // The reader opens the FIFO it was given, without waiting, to see what it is.
    std::set<std::string> opened = opens.Opened();
    opened.erase("pipe.dat");
    for (const std::string& name : opened)
        ADD_FAILURE() << "the dialog opened " << name;
    EXPECT_EQ(message.kind, testinput::ModalWindow::Kind::MessageBox);
    EXPECT_EQ(message.text, std::string(kNoDataMessage) + "\nnot a regular file");
    EXPECT_EQ(std::string(m_graph.m_filePath), pipe);
    ASSERT_EQ(m_graph.m_count, static_cast<int>(kSampleX.size()));
    EXPECT_EQ(m_data.y()[0], kSampleY[0]);
}

// /proc, as root, holds files whose read waits (kmsg): the dialog lists it, every name shown,
// and takes a path typed in it.
TEST(FileDialogTest, ProcListsAndTakesATypedPathAsRoot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can open /proc/kmsg, whose read waits for the kernel";
    if (!std::filesystem::exists("/proc/kmsg"))
        GTEST_SKIP() << "no /proc/kmsg here";
    const TempFolder elsewhere;
    std::vector<std::string> shown;
    testinput::WhenModalShown([&](testinput::ModalWindow& window) {
        shown = WaitUntilShown(window, {"kmsg", "self"});
        // Qt remembers the last folder shown for the next dialog: not /proc.
        window.TypeFileName(elsewhere.Path().string());
        window.TypeFileName("/proc/self/status");
    });
    // Every name, so that the list shows kmsg.
    CFileDialog dialog(TRUE, nullptr, "/proc/version", 0, "All Files (*)|*||", nullptr);

    int result = IDCANCEL;
    {
        const HangWatchdog watchdog("the file dialog on /proc");
        result = dialog.DoModal();
    }

    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_TRUE(Holds(shown, "kmsg") && Holds(shown, "self")) << "the dialog did not list /proc";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName().GetString()), "/proc/self/status");
}

}  // namespace
}  // namespace graphtest
