#pragma once
// The Qt desktop behind the layer: dialog windows as QtDialogHost, the file dialog as
// QFileDialog, message boxes as QMessageBox. The platform session installs one.
//
// Implemented: everything DesktopBackend asks. Missing: native file dialogs (Qt's own is used on
// every desktop, so that it behaves the same everywhere and tests can answer it).

#include "platform/WindowHost.h"

class QtDesktopBackend final : public DesktopBackend {
public:
    std::unique_ptr<WindowHost>
    CreateDialogHost(CWnd& owner, const DialogTemplate& dialog, CWnd* parent,
                     std::vector<std::pair<int, WindowHost*>>& controls) override;
    bool RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) override;
    int RunMessageBox(CWnd* parent, const std::string& text, const std::string& caption,
                      UINT type) override;
    std::string ApplicationName() override;
    // PNG through Qt's image writer, SVG through Qt SVG's generator (see QtPicture.h).
    bool WritePicture(const PictureRequest& request, std::string& error) override;
    bool CopyPicture(const Framebuffer& pixels) override;
    // A local event loop with a progress panel over the window (QtProgress.cpp).
    void WaitWithProgress(CWnd& owner, const ProgressWait& wait) override;
    // QFileSystemWatcher on the file and its folder (see QtFileWatch.h).
    std::unique_ptr<FileWatch> WatchFile(const std::string& path,
                                         std::function<void()> changed) override;
    // QSocketNotifier on the descriptor (see QtFileWatch.h).
    std::unique_ptr<FileWatch> WatchReadable(int descriptor,
                                             std::function<bool()> readable) override;
    // A call queued on the application's event loop.
    void RunSoon(std::function<void()> task) override;
};
