/*
 * Forwards each desktop request to the Qt function or class that does the work and keeps no state
 * of its own, so results and failures go back to the caller unchanged.
 */
#include "platform/qt/QtDesktopBackend.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtFileWatch.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPicture.h"

// Null when the application object is not a QApplication, with `controls` left empty. Otherwise
// `controls` is refilled with plain pointers into the returned host, which owns them, so they must
// not be used once it is destroyed.
std::unique_ptr<WindowHost>
QtDesktopBackend::CreateDialogHost(CWnd& owner, const DialogTemplate& dialog, CWnd* parent,
                                   std::vector<std::pair<int, WindowHost*>>& controls)
{
    return CreateQtDialogHost(owner, dialog, parent, controls);
}

bool QtDesktopBackend::RunFileDialog(const FileDialogRequest& request, std::string& chosenPath)
{
    return RunQtFileDialog(request, chosenPath);
}

int QtDesktopBackend::RunMessageBox(CWnd* parent, const std::string& text,
                                    const std::string& caption, UINT type)
{
    return RunQtMessageBox(parent, text, caption, type);
}

std::string QtDesktopBackend::ApplicationName() { return QtApplicationName(); }

bool QtDesktopBackend::WritePicture(const PictureRequest& request, std::string& error)
{
    return WriteQtPicture(request, error);
}

bool QtDesktopBackend::CopyPicture(const Framebuffer& pixels) { return CopyQtPicture(pixels); }

std::unique_ptr<FileWatch> QtDesktopBackend::WatchFile(const std::string& path,
                                                       std::function<void()> changed)
{
    return std::make_unique<QtFileWatch>(path, std::move(changed));
}

std::unique_ptr<FileWatch> QtDesktopBackend::WatchReadable(int descriptor,
                                                           std::function<bool()> readable)
{
    return std::make_unique<QtReadableWatch>(descriptor, std::move(readable));
}

void QtDesktopBackend::RunSoon(std::function<void()> task)
{
    // Queued even when called from the application's own thread, so the task never runs inside the
    // caller: it waits until control is back in an event loop, a nested modal one included.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}
