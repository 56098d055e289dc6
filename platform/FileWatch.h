#pragma once
// Being told when a file changes: what the graph window needs to follow a data file that a
// logger or an editor writes while it is shown, or a stream as its writer writes it. The desktop
// backend (platform/qt) makes the watches; the layer above sees only this.

#include <functional>
#include <memory>
#include <string>

// A watch on one path, for as long as the object lives. The call it was made with runs on the
// thread of the windows, between their messages, whenever the file may have changed: written,
// cut short, replaced by another file renamed over it, removed, or made again after it was
// gone. It may run when nothing changed; the one called looks for itself.
class FileWatch {
public:
    virtual ~FileWatch() = default;
    FileWatch() = default;
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
};

// Watches `path` (in the system's encoding, as the reader opens it), also while no file is
// there. Null without a desktop backend, or when the desktop cannot watch files.
std::unique_ptr<FileWatch> WatchFile(const std::string& path, std::function<void()> changed);

// Watches an open descriptor (a pipe, a terminal, a socket) for bytes to read: the call runs
// on the thread of the windows, between their messages, while the descriptor is readable,
// which includes its end once the writer has closed it, so the one called reads without
// waiting. It returns whether to go on: false once nothing more can come (an ended stream
// stays readable for ever), and the watch then stays quiet until it goes. The call must not
// destroy the watch itself. The descriptor stays the caller's.
// Null without a desktop backend.
std::unique_ptr<FileWatch> WatchReadable(int descriptor, std::function<bool()> readable);
