#pragma once
// Paths that name something other than a plain file, as a user may pick or leave lying where
// the program looks for its data, and a guard that keeps a reader stuck on a FIFO from hanging
// the test.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace specialfiles {

enum class Kind { Fifo, Socket, Directory, SymlinkLoop };

inline const char* Name(Kind kind)
{
    switch (kind) {
    case Kind::Fifo:
        return "FIFO without a writer";
    case Kind::Socket:
        return "socket";
    case Kind::Directory:
        return "directory";
    case Kind::SymlinkLoop:
        return "symbolic link to itself";
    }
    return "?";
}

inline constexpr Kind kAllKinds[] = {Kind::Fifo, Kind::Socket, Kind::Directory, Kind::SymlinkLoop};

// Makes `path` (which must not exist) a thing of the given kind; throws when it cannot.
inline void Make(Kind kind, const std::filesystem::path& path)
{
    const std::string name = path.string();
    bool made = false;
    switch (kind) {
    case Kind::Fifo:
        made = mkfifo(name.c_str(), 0600) == 0;
        break;
    case Kind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= sizeof address.sun_path)
            throw std::runtime_error("socket path too long: " + name);
        std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // The socket's name stays in the folder once the socket is closed; opening it fails
        // all the same.
        made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        break;
    }
    case Kind::Directory:
        made = std::filesystem::create_directory(path);
        break;
    case Kind::SymlinkLoop:
        std::filesystem::create_symlink(path.filename(), path);
        made = true;
        break;
    }
    if (!made)
        throw std::runtime_error("cannot make " + name + ": " + std::strerror(errno));
}

// Catches a reader that waits in the open of a FIFO for a writer. After a deadline far longer
// than any reading takes, it opens the FIFO for writing now and then, which only succeeds
// while a reader holds the FIFO open, and at once closes it again: the waiting open returns
// and its reading sees the end of the file, so the test goes on, and Caught() tells it that
// the reader had waited.
class FifoWatch {
public:
    explicit FifoWatch(std::string path, std::chrono::seconds deadline = std::chrono::seconds(5))
        : m_path(std::move(path)), m_thread([this, deadline] { Watch(deadline); })
    {}
    ~FifoWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool Caught() const { return m_caught; }

private:
    void Watch(std::chrono::seconds deadline)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, deadline, [this] { return m_stop; }))
            return;
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) {
            const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_caught = true;
                close(fd);
            }
        }
    }

    std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_caught{false};
    std::thread m_thread;  // last, so that it starts when the rest is ready
};

}  // namespace specialfiles
