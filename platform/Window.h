#pragma once
// Windows: CWnd with its client-area framebuffer, message dispatch through message maps,
// child controls, the system menu and message boxes.
//
// A CWnd object exists before and after its window; between Create (or DoModal) and
// DestroyWindow it has a host (m_hWnd), the backend's window, which turns desktop events into
// messages: show or expose of a window that is not validated -> WM_PAINT; resize -> WM_SIZE
// with the client size (0 x 0 when minimised); mouse -> WM_MOUSEMOVE, WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP in client pixels, moves tracked without a button;
// the wheel -> WM_MOUSEWHEEL with the turn as it comes (WHEEL_DELTA a notch, finer wheels
// less) and the pointer in client pixels; button and check-box clicks
// -> WM_COMMAND with BN_CLICKED and the control id; Enter -> IDOK; Escape and the close box ->
// IDCANCEL; a key of the window's accelerator table -> WM_COMMAND; the system menu (shown as the
// window's context menu) -> WM_SYSCOMMAND; files dropped on a window that takes them ->
// WM_DROPFILES.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/MessageMap.h"
#include "platform/PaintRecord.h"
#include "platform/String.h"
#include "platform/Types.h"

class CWnd;
class CDataExchange;
class WindowHost;
struct CCreateContext;
using HWND = WindowHost*;

class CMenu {
public:
    struct Item {
        UINT flags;
        UINT id;
        std::string text;
    };

    BOOL AppendMenu(UINT flags, UINT id = 0, LPCTSTR text = nullptr);
    const std::vector<Item>& Items() const { return m_items; }
    // Puts the check mark on the item with that command (MF_CHECKED) or takes it off
    // (MF_UNCHECKED); returns the item's state before, or -1 when no item has the command.
    int CheckMenuItem(UINT id, UINT check);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<Item> m_items;
};

// The files of one drop, as WM_DROPFILES carries them: local paths in the desktop's local
// encoding, in the order the drag held them, never empty. Valid while the message is handled.
struct DroppedFiles {
    std::vector<std::string> paths;
    // Shift was held as they were dropped.
    bool shift = false;
};
using HDROP = const DroppedFiles*;

// A key that sends a command: while the window is active, `key` (an upper-case letter, a
// digit, one of the named VK_ keys of platform/Types.h or a function key VK_F1 ... VK_F12,
// which may carry FVIRTKEY in `fVirt`) held with exactly the modifiers in `fVirt` (FCONTROL,
// FSHIFT, FALT) becomes WM_COMMAND with BN_CLICKED and `cmd`, as a menu item's command would.
// A text box keeps the keys it edits with: every key without Ctrl or Alt but the function
// keys (so that typing and moving in it never runs a command), its copy and cut while it has
// selected text, its paste, undo, redo and select-all always.
struct ACCEL {
    BYTE fVirt;
    char key;
    UINT cmd;
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override;

    // Dispatches at once, through WindowProc, and returns the handler's result.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks the message up in the maps from this class to its bases; FALSE when none takes it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The default processing of the message now being handled.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The general creation of a window from a class name. Our layer has no window classes, so
    // this makes nothing and returns FALSE; dialogs override it to create from their template.
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, CCreateContext* context = nullptr);

    HWND GetSafeHwnd() const { return m_hWnd; }
    BOOL IsWindow() const { return m_hWnd != nullptr; }
    // Destroys the window (a host this object made) and lets go of every control host it
    // lent; the object itself lives on and may create a window again.
    virtual BOOL DestroyWindow();
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void GetClientRect(LPRECT rect) const;
    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString& text) const;
    CWnd* GetParent() const { return m_pParent; }
    // The window this one belongs to while it exists: the parent it was made with, or for a
    // modal dialog without one the application's main window; null when there is none.
    CWnd* GetOwner() const { return m_pOwner ? m_pOwner : m_pParent; }
    // Whether files dropped on the window reach it as WM_DROPFILES; a window takes none until
    // it asks. Needs a window; a new window takes none again.
    void DragAcceptFiles(BOOL accept = TRUE);
    CWnd* SetFocus();
    // The child control with this id, or null.
    CWnd* GetDlgItem(int id) const;
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, UINT check);
    // The window's own system menu, filled with the standard items on first use; null while
    // there is no window. revert TRUE restores the standard items and returns null.
    CMenu* GetSystemMenu(BOOL revert);
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
    // A tooltip: one line of text with its top-left corner at a client point, shown until
    // HideToolTip, the next ShowToolTip, the pointer leaving the window or the window going.
    // Nothing while there is no window.
    void ShowToolTip(const std::string& text, CPoint clientPos);
    void HideToolTip();
    // The window's keyboard shortcuts (see ACCEL); the desktop reads them at each key press,
    // so a change takes effect at once. None until set.
    void SetAccelerators(std::vector<ACCEL> table) { m_accelerators = std::move(table); }
    const std::vector<ACCEL>& Accelerators() const { return m_accelerators; }

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* exchange);

    // The client area as pixels. It is the screen as far as the program is concerned.
    Framebuffer& ClientFramebuffer() { return m_framebuffer; }
    const Framebuffer& ClientFramebuffer() const { return m_framebuffer; }
    // Asks the host to show a changed part of the client area.
    void ShowClientPart(const CRect& rect);
    // Paint-cycle bookkeeping: TRUE while a paint request waits to be answered.
    BOOL NeedsValidation() const { return m_needsValidation; }
    void ValidateClient() { m_needsValidation = FALSE; }
    void InvalidateClient() { m_needsValidation = TRUE; }
    // Sets the client size of a window that exists, shown or not: the host resizes the
    // framebuffer and sends WM_SIZE when the size changed, as a user's resize does. A picture
    // of a hidden window is drawn at the size it asks for this way.
    void SetClientSize(int cx, int cy);

    // Paint recording. While a PaintRecording is on, every device-context primitive on this
    // window (fills, lines, pixels, text) is also noted, in order, in RecordedPaint(); the
    // pixels drawn are the same. A window's paint handler opens one around the drawing that
    // makes up its picture when RecordNextPaint asked for it, so that nothing drawn between
    // paints (a crosshair, say) is part of it, and ordinary paints record nothing.
    void RecordNextPaint() { m_recordNextPaint = true; }
    bool TakePaintRecordRequest()
    {
        const bool asked = m_recordNextPaint;
        m_recordNextPaint = false;
        return asked;
    }
    class PaintRecording {
    public:
        // Starts a fresh record when `on`; otherwise does nothing at all.
        PaintRecording(CWnd& window, bool on = true) : m_window(on ? &window : nullptr)
        {
            if (!m_window)
                return;
            m_window->m_recordedPaint.clear();
            m_window->m_recording = &m_window->m_recordedPaint;
        }
        ~PaintRecording()
        {
            if (m_window)
                m_window->m_recording = nullptr;
        }
        PaintRecording(const PaintRecording&) = delete;
        PaintRecording& operator=(const PaintRecording&) = delete;

    private:
        CWnd* m_window;
    };
    // Where device contexts note their primitives now: null while nothing records.
    std::vector<PaintRecord>* ActiveRecording() const { return m_recording; }
    // The primitives of the last recorded paint.
    const std::vector<PaintRecord>& RecordedPaint() const { return m_recordedPaint; }

    // Host side: called by the backend; not for the program. AttachHost only borrows the host;
    // AdoptHost makes this object its owner, so DestroyWindow deletes it.
    void AttachHost(HWND host, int controlId = 0);
    void DetachHost();
    void AdoptHost(std::unique_ptr<WindowHost> host);
    // Attaches `object` to the host of this window's control `id` (data exchange does this for
    // the program's own control objects). The object is detached when this window is
    // destroyed, and forgets this window when it goes first. FALSE when there is no such
    // control.
    BOOL AttachControlObject(int id, CWnd& object);
    // The face colour that new client pixels get.
    static constexpr COLORREF kFaceColour = 0x00F0F0F0;

    HWND m_hWnd = nullptr;
    CWnd* m_pParent = nullptr;
    // Set by the layer while the window exists; see GetOwner.
    CWnd* m_pOwner = nullptr;

    // What data exchange last wrote into each number box of this window, by control id, with
    // the float or double behind it (see DDX_Text). Forgotten with the window.
    struct ShownFloat {
        std::string text;
        double value;
    };
    std::map<int, ShownFloat> m_shownFloats;

protected:
    friend class WindowHost;
    Framebuffer m_framebuffer;
    BOOL m_needsValidation = FALSE;
    int m_controlId = 0;
    CMenu m_systemMenu;
    BOOL m_systemMenuFilled = FALSE;
    std::vector<ACCEL> m_accelerators;
    // Child controls by id, made when the window is created from its template.
    std::map<int, std::unique_ptr<CWnd>> m_controls;
    // The top-level host, when this object made it; a control's host belongs to its dialog's.
    std::unique_ptr<WindowHost> m_ownedHost;
    // The program's objects attached to our controls' hosts, and for such an object the
    // window that lent it the host.
    std::vector<CWnd*> m_borrowers;
    CWnd* m_hostLender = nullptr;

    struct CurrentMessage {
        UINT message = WM_NULL;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    CurrentMessage m_current;

    bool m_recordNextPaint = false;
    std::vector<PaintRecord>* m_recording = nullptr;
    std::vector<PaintRecord> m_recordedPaint;
};

// A push button or check box. DDX_Control attaches one to a dialog's control.
class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
};

class CEdit : public CWnd {};
