#pragma once
// What the layer needs from the desktop backend (implemented in platform/qt). A host is the
// desktop's window behind a CWnd: a top-level dialog window, or one control in it. The layer
// above never sees the toolkit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileWatch.h"
#include "platform/PaintRecord.h"
#include "platform/Picture.h"
#include "platform/Types.h"

class CWnd;
class Framebuffer;
struct DialogTemplate;
struct IconResource;
struct FileFilter;

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // Top-level windows.
    virtual void Show(int command) = 0;  // SW_ values
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual CSize ClientSize() const = 0;
    virtual void SetIcon(const IconResource* icon, bool big) = 0;
    // Shows a changed part of the owner's framebuffer (half-open rectangle).
    virtual void Update(const CRect& rect) = 0;
    // Runs a nested event loop until ExitModalLoop; the window is application-modal meanwhile.
    virtual void RunModalLoop() = 0;
    virtual void ExitModalLoop() = 0;
    // Whether local files dropped on the window go to the owner as WM_DROPFILES (an HDROP in
    // wParam, sent after the desktop's drag has ended); other drags are refused. A host
    // without a desktop takes no drops.
    virtual void AcceptDroppedFiles(bool /*accept*/) {}
    // Resizes the client area, shown or hidden; the host resizes the owner's framebuffer and
    // sends WM_SIZE when the size changed, as for a user's resize. A host without a desktop
    // ignores it.
    virtual void SetClientSize(int /*cx*/, int /*cy*/) {}
    // A one-line note beside a client point, over everything in the window, until hidden or
    // shown elsewhere with other text; the desktop takes it away when the pointer leaves the
    // window or the window goes. A host without a desktop shows nothing.
    virtual void ShowToolTip(const std::string& /*text*/, CPoint /*clientPos*/) {}
    virtual void HideToolTip() {}
    // The note shown now, "" when none: for tests.
    virtual std::string ToolTipText() const { return {}; }

    // Both kinds.
    virtual void SetText(const std::string& text) = 0;  // caption or control text
    virtual std::string GetText() const = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;

    // Check boxes.
    virtual int GetCheck() const = 0;
    virtual void SetCheck(int check) = 0;
};

// Makes the top-level window for a dialog with its controls, hidden, its client area the size
// the template's dialog units give, its events sent to `owner` as messages. The hosts of the
// controls are listed in template order in `controls` with their ids; the top-level host owns
// them. `parent` may be null.
//
// The layer's side of the bargain: after the call the owner adopts the host (its m_hWnd is
// null until then, and again while the host is being deleted), sizes its framebuffer to
// ClientSize() and sends the first WM_SIZE and WM_INITDIALOG itself, then Show(SW_SHOW). From
// then on the host resizes the owner's framebuffer (Resize with CWnd::kFaceColour) before each
// WM_SIZE it sends, and sends WM_SIZE only when the client size has changed. Deleting the
// top-level host deletes the control hosts; the layer has let go of them by then.
//
// The functions here take any CWnd as parent: one whose host is not the backend's own kind
// (tests use hosts without a desktop), or a control (the file dialog of the Data command is
// parented to a button), stands for its top-level window or for none.
std::unique_ptr<WindowHost> CreateDialogHost(CWnd& owner, const DialogTemplate& dialog,
                                             CWnd* parent,
                                             std::vector<std::pair<int, WindowHost*>>& controls);

struct FileDialogRequest {
    bool open = true;
    std::string title;
    std::string defaultExtension;  // without the dot
    std::string initialPath;
    std::vector<FileFilter>* filters = nullptr;
    CWnd* parent = nullptr;
    DWORD flags = 0;  // OFN_ values of the program's request
    // With OFN_ALLOWMULTISELECT in an open request: the files chosen after the first, whose
    // path is the chosen path.
    std::vector<std::string>* morePaths = nullptr;
};
// Runs the desktop's file dialog modally. True and the chosen path when the user accepted.
bool RunFileDialog(const FileDialogRequest& request, std::string& chosenPath);

// Runs a message box modally; returns IDOK, IDCANCEL, IDYES or IDNO.
int RunMessageBox(CWnd* parent, const std::string& text, const std::string& caption, UINT type);

// The application's name for captions of message boxes that have none.
std::string ApplicationDisplayName();

// A picture to write: the client area's pixels, and the primitives of its recorded paint for
// the vector form (`size` is the client size they were drawn at).
struct PictureRequest {
    const Framebuffer* pixels = nullptr;
    const std::vector<PaintRecord>* paint = nullptr;
    CSize size;
    PictureFormat format = PictureFormat::Png;
    std::string path;
};
// Both false without a backend, with the reason in `error` for the file.
bool WritePictureFile(const PictureRequest& request, std::string& error);
bool CopyPixelsToClipboard(const Framebuffer& pixels);

// A wait for work that runs on another thread, in a window that goes on painting and
// answering meanwhile: done() is asked as the events come, progress() gives the fraction done
// (0 to 1) for the bar, and cancel() is called once when the user cancels. The bar with `text`
// and a Cancel button shows over the window once the wait has lasted `showAfterMs`; Cancel and
// Escape cancel, and Escape goes no further (the window's own Escape would end it). While it
// waits, nothing else of the window takes input and it cannot be closed. The wait ends only
// when done() says so, cancelled or not.
struct ProgressWait {
    std::string text;
    int showAfterMs = 300;
    std::function<bool()> done;
    std::function<double()> progress;
    std::function<void()> cancel;
};
void WaitWithProgress(CWnd& owner, const ProgressWait& wait);

// The desktop behind the layer: the one backend (platform/qt) installs itself for as long as
// its session lives, and the four functions above reach it through here, so that nothing of
// the layer or above links the toolkit. Without a backend no window can be made
// (CreateDialogHost gives null), a file dialog or message box answers as cancelled, and
// ApplicationDisplayName falls back to the resources' product name, or "".
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    virtual std::unique_ptr<WindowHost>
    CreateDialogHost(CWnd& owner, const DialogTemplate& dialog, CWnd* parent,
                     std::vector<std::pair<int, WindowHost*>>& controls) = 0;
    virtual bool RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) = 0;
    virtual int RunMessageBox(CWnd* parent, const std::string& text, const std::string& caption,
                              UINT type) = 0;
    // The toolkit's own name for the application, used where the resources name none.
    virtual std::string ApplicationName() = 0;
    // Writes the picture to request.path through a temporary file beside it, renamed into
    // place, so that a failure leaves no file; false with a one-line reason.
    virtual bool WritePicture(const PictureRequest& /*request*/, std::string& error)
    {
        error = "no desktop to write pictures with";
        return false;
    }
    virtual bool CopyPicture(const Framebuffer& /*pixels*/) { return false; }
    // Runs the desktop's events until done() says so (see WaitWithProgress below).
    virtual void WaitWithProgress(CWnd& owner, const ProgressWait& wait);
    // A watch on path (platform/FileWatch.h); null when the desktop cannot watch files.
    virtual std::unique_ptr<FileWatch> WatchFile(const std::string& /*path*/,
                                                 std::function<void()> /*changed*/)
    {
        return nullptr;
    }
    // A watch on a descriptor for bytes to read (platform/FileWatch.h); null by default.
    virtual std::unique_ptr<FileWatch> WatchReadable(int /*descriptor*/,
                                                     std::function<bool()> /*readable*/)
    {
        return nullptr;
    }
    // Runs `task` from the desktop's events, once those that are waiting have been handled
    // (a window just made is shown first); without a desktop, at once.
    virtual void RunSoon(std::function<void()> task) { task(); }
};
// The same through the backend installed; without one, the task runs at once.
void RunSoon(std::function<void()> task);

// Installs `backend` (null for none); the caller keeps ownership.
void SetDesktopBackend(DesktopBackend* backend);
