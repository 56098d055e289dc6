#include "platform/qt/QtFileWatch.h"

#include <QFileInfo>

#include <utility>

QtFileWatch::QtFileWatch(const std::string& path, std::function<void()> changed)
    : m_path(QFileInfo(QString::fromLocal8Bit(path)).absoluteFilePath()),
      m_changed(std::move(changed))
{
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    Rewatch();
    // Both come on the thread that made the watcher, the windows' thread, from its event loop.
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this] { Changed(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this] { Changed(); });
}

void QtFileWatch::Rewatch()
{
    // The watch may still be on a file that has been renamed over or unlinked, so it is taken
    // off and put back on the name.
    if (m_watcher.files().contains(m_path))
        m_watcher.removePath(m_path);
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void QtFileWatch::Changed()
{
    Rewatch();
    // Last: the call may end the watch.
    if (m_changed)
        m_changed();
}

QtReadableWatch::QtReadableWatch(int descriptor, std::function<bool()> readable)
    : m_notifier(descriptor, QSocketNotifier::Read), m_readable(std::move(readable))
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] {
        if (m_readable && !m_readable())
            m_notifier.setEnabled(false);
    });
}
