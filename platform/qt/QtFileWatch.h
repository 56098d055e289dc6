#pragma once
// A file watch through QFileSystemWatcher. The watcher follows an inode, not a name: a file
// that an editor replaces (a new file renamed over the old) or that is removed leaves it
// watching nothing, and a file that is not there cannot be watched at all. So the folder is
// watched as well, which hears of a file coming into being or being renamed into place, and
// after every change the file's name is watched anew, on whatever file it names now.

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <string>

#include "platform/FileWatch.h"

class QtFileWatch final : public FileWatch {
public:
    QtFileWatch(const std::string& path, std::function<void()> changed);

private:
    void Rewatch();
    void Changed();

    QString m_path;
    QFileSystemWatcher m_watcher;
    std::function<void()> m_changed;
};

// A watch on a descriptor for reading, through QSocketNotifier, which works on pipes and
// terminals as on sockets. Qt's notifier is level-triggered: while the descriptor stays
// readable it fires again after each call, so a call that leaves bytes unread is called again.
class QtReadableWatch final : public FileWatch {
public:
    QtReadableWatch(int descriptor, std::function<bool()> readable);

private:
    QSocketNotifier m_notifier;
    std::function<bool()> m_readable;
};
