// The platform session: the Qt application, its name and icon from the resources, the text
// rasterizer and the desktop backend it installs for the layer, and event processing for
// callers outside an event loop.

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QTimer>

#include <clocale>
#include <utility>

#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/TextRaster.h"
#include "platform/WindowHost.h"
#include "platform/qt/PlatformSession.h"
#include "platform/qt/QtDesktopBackend.h"
#include "platform/qt/QtIcons.h"
#include "platform/qt/QtSettings.h"
#include "platform/qt/QtTextRasterizer.h"

namespace {

// The session's own objects; there is one session per process. Plain pointers, not owners:
// only the session's destructor ends them. An owner at namespace scope would destroy the
// application among the exit handlers, after Qt's own global objects have gone, and so crash
// at exit a program that leaves without ending its session (exit(), a session made with new).
QApplication* g_application = nullptr;
QtTextRasterizer* g_rasterizer = nullptr;
QtDesktopBackend* g_backend = nullptr;
QtSettingsStore* g_settings = nullptr;

QString VersionText(const WORD (&version)[4])
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version[0])
        .arg(version[1])
        .arg(version[2])
        .arg(version[3]);
}

// The name the desktop files, the task bar and message boxes know the program by. Only the
// application name is set, not the display name: Qt would append that to every caption.
void NameFromResources()
{
    const ResourceTable* table = AfxGetResourceTable();
    if (!table)
        return;
    if (const VersionInfo* version = table->version) {
        if (version->productName)
            QCoreApplication::setApplicationName(QString::fromUtf8(version->productName));
        QCoreApplication::setApplicationVersion(VersionText(version->productVersion));
        // The desktop entry goes by the internal name in lower case ("trazel.desktop"); it
        // links the task-bar entry to the installed icon.
        if (version->internalName)
            QGuiApplication::setDesktopFileName(QString::fromUtf8(version->internalName).toLower());
    }
    // The first icon of the resources is the program's: windows without an icon of their own
    // show it rather than the window manager's generic picture.
    if (!table->icons.empty() && table->icons.front())
        QApplication::setWindowIcon(IconResourceToQIcon(*table->icons.front()));
}

}  // namespace

PlatformSession::PlatformSession(int& argc, char** argv)
{
    if (!QCoreApplication::instance())
        g_application = new QApplication(argc, argv);
    // Qt has just set every category of the C library's locale from the environment. Data
    // files, range boxes and tick labels write numbers with a decimal point whatever the
    // user's language ("1.5" in a German session too), and they are read and written with
    // sscanf, strtod and sprintf, which follow LC_NUMERIC: that one category goes back to "C".
    // The others stay as the desktop set them, so text and messages keep the user's encoding.
    std::setlocale(LC_NUMERIC, "C");
    // Our windows refuse Qt's close and end their own loops; Qt must never quit the
    // application behind them when the last window goes.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    NameFromResources();

    g_rasterizer = new QtTextRasterizer;
    SetTextRasterizer(g_rasterizer);
    g_backend = new QtDesktopBackend;
    SetDesktopBackend(g_backend);
    g_settings = new QtSettingsStore;
    SetUserSettings(g_settings);
}

PlatformSession::~PlatformSession()
{
    SetUserSettings(nullptr);
    delete std::exchange(g_settings, nullptr);
    SetDesktopBackend(nullptr);
    delete std::exchange(g_backend, nullptr);
    SetTextRasterizer(nullptr);
    delete std::exchange(g_rasterizer, nullptr);
    // Windows that were destroyed inside their own handlers are deleted now, while Qt still
    // runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete std::exchange(g_application, nullptr);
}

void PlatformSession::ProcessEvents(int waitMs)
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (waitMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
