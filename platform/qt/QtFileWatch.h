#pragma once
// A file watch through QFileSystemWatcher. The watcher follows an inode, not a name: a file
// that an editor replaces (a new file renamed over the old) or that is removed leaves it
// watching nothing, and a file that is not there cannot be watched at all. So the folder is
// watched as well, which hears of a file coming into being or being renamed into place, and
// after every change the file's name is watched anew, on whatever file it names now.

#include <QFileSystemWatcher>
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
