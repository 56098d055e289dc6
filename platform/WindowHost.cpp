// The layer's side of the desktop: the four desktop functions hand over to the installed
// backend, and answer as the desktop would for a cancelled request when there is none.

#include "platform/WindowHost.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/Resources.h"

namespace {

// One backend a process, installed by the session of platform/qt (or by a test).
DesktopBackend* g_backend = nullptr;

}  // namespace

void SetDesktopBackend(DesktopBackend* backend) { g_backend = backend; }

std::unique_ptr<WindowHost> CreateDialogHost(CWnd& owner, const DialogTemplate& dialog,
                                             CWnd* parent,
                                             std::vector<std::pair<int, WindowHost*>>& controls)
{
    controls.clear();
    return g_backend ? g_backend->CreateDialogHost(owner, dialog, parent, controls) : nullptr;
}

bool RunFileDialog(const FileDialogRequest& request, std::string& chosenPath)
{
    return g_backend && g_backend->RunFileDialog(request, chosenPath);
}

int RunMessageBox(CWnd* parent, const std::string& text, const std::string& caption, UINT type)
{
    return g_backend ? g_backend->RunMessageBox(parent, text, caption, type) : IDCANCEL;
}

bool WritePictureFile(const PictureRequest& request, std::string& error)
{
    if (!g_backend) {
        error = "no desktop to write pictures with";
        return false;
    }
    return g_backend->WritePicture(request, error);
}

bool CopyPixelsToClipboard(const Framebuffer& pixels)
{
    return g_backend && g_backend->CopyPicture(pixels);
}

namespace {

// Without a desktop there are no events to run and nothing to show: the work is waited for.
void WaitForWork(const ProgressWait& wait)
{
    while (!wait.done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

void DesktopBackend::WaitWithProgress(CWnd& /*owner*/, const ProgressWait& wait)
{
    WaitForWork(wait);
}

void WaitWithProgress(CWnd& owner, const ProgressWait& wait)
{
    if (g_backend)
        g_backend->WaitWithProgress(owner, wait);
    else
        WaitForWork(wait);
}

void RunSoon(std::function<void()> task)
{
    if (g_backend)
        g_backend->RunSoon(std::move(task));
    else
        task();
}

std::unique_ptr<FileWatch> WatchFile(const std::string& path, std::function<void()> changed)
{
    return g_backend ? g_backend->WatchFile(path, std::move(changed)) : nullptr;
}

std::unique_ptr<FileWatch> WatchReadable(int descriptor, std::function<bool()> readable)
{
    return g_backend ? g_backend->WatchReadable(descriptor, std::move(readable)) : nullptr;
}

std::string ApplicationDisplayName()
{
    const ResourceTable* table = AfxGetResourceTable();
    if (table && table->version && table->version->productName)
        return table->version->productName;
    return g_backend ? g_backend->ApplicationName() : std::string();
}
