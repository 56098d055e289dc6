#pragma once
// Message maps: each class has a static table of entries (message, notification code,
// control id, handler), found through the virtual GetMessageMap. Dispatch walks from the
// class to its bases; what no entry takes gets the default processing.
//
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//       ON_BN_CLICKED(IDC_GO, &CMyDialog::OnGo)
//       ON_WM_SIZE()
//   END_MESSAGE_MAP()

#include "platform/Types.h"

class CCmdTarget;
struct IconResource;
struct DroppedFiles;

// How a handler is called: which arguments it takes from wParam and lParam.
enum class HandlerKind {
    End,
    Command,     // void ()              WM_COMMAND with a code and a control id
    Paint,       // void ()              WM_PAINT
    Size,        // void (UINT, int, int)          WM_SIZE: type, cx, cy
    Mouse,       // void (UINT, CPoint)            mouse messages: key flags, client point
    SysCommand,  // void (UINT, LPARAM)            WM_SYSCOMMAND
    QueryIcon,   // const IconResource* ()          WM_QUERYDRAGICON
    InitDialog,  // BOOL ()                         WM_INITDIALOG
    DropFiles,   // void (const DroppedFiles*)      WM_DROPFILES
    MouseWheel,  // BOOL (UINT, short, CPoint)      WM_MOUSEWHEEL: key flags, delta, client point
};

union MessageHandler {
    void (CCmdTarget::*command)();
    void (CCmdTarget::*size)(UINT, int, int);
    void (CCmdTarget::*mouse)(UINT, CPoint);
    void (CCmdTarget::*sysCommand)(UINT, LPARAM);
    const IconResource* (CCmdTarget::*queryIcon)();
    BOOL (CCmdTarget::*initDialog)();
    void (CCmdTarget::*dropFiles)(const DroppedFiles*);
    BOOL (CCmdTarget::*mouseWheel)(UINT, short, CPoint);
};

struct MessageMapEntry {
    UINT message;
    UINT code;  // notification code for WM_COMMAND, else 0
    UINT id;    // control or command id for WM_COMMAND, else 0
    HandlerKind kind;
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* (*base)();  // null for the root
    const MessageMapEntry* entries;
};

// The map macros are laid out by hand, one entry field a line where it helps.
// clang-format off
#define DECLARE_MESSAGE_MAP()                         \
public:                                               \
    static const MessageMap* GetThisMessageMap();     \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                  \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                             \
    {                                                                           \
        using ThisClass [[maybe_unused]] = theClass;                            \
        using TheBaseClass = baseClass;                                         \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                       \
        {0, 0, 0, HandlerKind::End, {.command = nullptr}}                       \
        };                                                                      \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                            \
    }

#define ON_COMMAND(id, memberFxn)                                               \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), HandlerKind::Command,       \
     {.command = static_cast<void (CCmdTarget::*)()>(                           \
          static_cast<void (ThisClass::*)()>(memberFxn))}},
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)

#define ON_WM_PAINT()                                                           \
    {WM_PAINT, 0, 0, HandlerKind::Paint,                                        \
     {.command = static_cast<void (CCmdTarget::*)()>(                           \
          static_cast<void (ThisClass::*)()>(&ThisClass::OnPaint))}},
#define ON_WM_SIZE()                                                            \
    {WM_SIZE, 0, 0, HandlerKind::Size,                                          \
     {.size = static_cast<void (CCmdTarget::*)(UINT, int, int)>(                \
          static_cast<void (ThisClass::*)(UINT, int, int)>(&ThisClass::OnSize))}},
#define TRAZEL_ON_MOUSE(msg, memberName)                                        \
    {msg, 0, 0, HandlerKind::Mouse,                                             \
     {.mouse = static_cast<void (CCmdTarget::*)(UINT, CPoint)>(                 \
          static_cast<void (ThisClass::*)(UINT, CPoint)>(&ThisClass::memberName))}},
#define ON_WM_MOUSEMOVE() TRAZEL_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() TRAZEL_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() TRAZEL_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_MBUTTONDOWN() TRAZEL_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() TRAZEL_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEWHEEL()                                                      \
    {WM_MOUSEWHEEL, 0, 0, HandlerKind::MouseWheel,                              \
     {.mouseWheel = static_cast<BOOL (CCmdTarget::*)(UINT, short, CPoint)>(     \
          static_cast<BOOL (ThisClass::*)(UINT, short, CPoint)>(&ThisClass::OnMouseWheel))}},
#define ON_WM_SYSCOMMAND()                                                      \
    {WM_SYSCOMMAND, 0, 0, HandlerKind::SysCommand,                              \
     {.sysCommand = static_cast<void (CCmdTarget::*)(UINT, LPARAM)>(            \
          static_cast<void (ThisClass::*)(UINT, LPARAM)>(&ThisClass::OnSysCommand))}},
#define ON_WM_QUERYDRAGICON()                                                   \
    {WM_QUERYDRAGICON, 0, 0, HandlerKind::QueryIcon,                            \
     {.queryIcon = static_cast<const IconResource* (CCmdTarget::*)()>(          \
          static_cast<const IconResource* (ThisClass::*)()>(&ThisClass::OnQueryDragIcon))}},
#define ON_WM_INITDIALOG()                                                      \
    {WM_INITDIALOG, 0, 0, HandlerKind::InitDialog,                              \
     {.initDialog = static_cast<BOOL (CCmdTarget::*)()>(                        \
          static_cast<BOOL (ThisClass::*)()>(&ThisClass::OnInitDialog))}},
#define ON_WM_DROPFILES()                                                       \
    {WM_DROPFILES, 0, 0, HandlerKind::DropFiles,                                \
     {.dropFiles = static_cast<void (CCmdTarget::*)(const DroppedFiles*)>(      \
          static_cast<void (ThisClass::*)(const DroppedFiles*)>(&ThisClass::OnDropFiles))}},
// clang-format on

// The root of every map.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
    // Runs the handler for a command id (WM_COMMAND with BN_CLICKED) if the map has one.
    virtual BOOL OnCmdMsg(UINT id, UINT code);
};
