// The atomic file: its own descriptor and buffer over POSIX calls, because every write must
// be checked and its error kept. A writer that buffers and renames on its own terms can
// rename a file whose last write failed, putting a cut or empty file in place of a whole one.

#include "platform/qt/AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace {

std::atomic<WriteCall> g_writeCall{&::write};

// Whole chunks go to the system at once: the image writer hands over a few bytes at a time.
constexpr std::size_t kBufferSize = 64 * 1024;
// As many links as the system itself follows before it calls the path a loop.
constexpr int kMostLinks = 40;
constexpr int kNameTries = 100;

// The file a path names after its symbolic links, the path itself when it is none (or names
// nothing yet). A link's relative target is taken from the link's folder.
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(PATH_MAX);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        std::string next(target.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.find_last_of('/');
        if (next.front() != '/' && slash != std::string::npos)
            next = path.substr(0, slash + 1) + next;
        path = std::move(next);
    }
    return path;
}

std::string RandomSuffix()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = kLetters[pick(generator)];
    return suffix;
}

}  // namespace

WriteCall SetWriteCall(WriteCall call) { return g_writeCall.exchange(call ? call : &::write); }

AtomicFile::AtomicFile(std::string path) : m_target(FollowLinks(std::move(path))) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open()
{
    struct stat existing {};
    const bool replaces = stat(m_target.c_str(), &existing) == 0;
    if (replaces && S_ISDIR(existing.st_mode))
        return Fail(EISDIR);
    // A file the user may not write is not replaced behind its back, though its folder would
    // allow the rename.
    if (replaces && access(m_target.c_str(), W_OK) != 0)
        return Fail(errno);
    for (int attempt = 0; attempt < kNameTries && m_descriptor < 0; ++attempt) {
        const std::string name = m_target + "." + RandomSuffix();
        // 0666 lets the umask decide a new file's permissions, as for any file made here.
        m_descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            return Fail(errno);
    }
    if (m_descriptor < 0)
        return Fail(EEXIST);
    const mode_t kept = existing.st_mode & 0777;
    struct stat made {};
    if (replaces && fstat(m_descriptor, &made) == 0 && (made.st_mode & 0777) != kept &&
        fchmod(m_descriptor, kept) != 0)
        return Fail(errno);
    m_buffer.reserve(kBufferSize);
    return true;
}

bool AtomicFile::Write(const char* bytes, std::size_t count)
{
    if (m_descriptor < 0 || !m_error.empty())
        return false;
    if (m_buffer.size() + count > kBufferSize) {
        if (!Flush())
            return false;
        if (count >= kBufferSize)
            return WriteAll(bytes, count);
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    return true;
}

bool AtomicFile::Commit()
{
    if (m_descriptor < 0 || !m_error.empty() || !Flush())
        return false;
    // The data is on the disk before the name says it is there, so that a crash leaves the
    // old picture or the new one. A file system that cannot sync says EINVAL.
    if (fsync(m_descriptor) != 0 && errno != EINVAL)
        return Fail(errno);
    const int descriptor = std::exchange(m_descriptor, -1);
    // A network file system may report a failed write only here. EINTR still closed it.
    if (close(descriptor) != 0 && errno != EINTR)
        return Fail(errno);
    if (rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    m_temporary.clear();
    return true;
}

bool AtomicFile::Fail(int error)
{
    if (m_error.empty())
        m_error = std::strerror(error);
    Discard();
    return false;
}

bool AtomicFile::Flush()
{
    const bool written = WriteAll(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return written;
}

// write(2) may take part of what it is given, or be interrupted before it takes anything.
bool AtomicFile::WriteAll(const char* bytes, std::size_t count)
{
    const WriteCall call = g_writeCall.load();
    while (count > 0) {
        const ssize_t written = call(m_descriptor, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Fail(errno);
        // A plain file that takes no byte more is full.
        if (written == 0)
            return Fail(ENOSPC);
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

void AtomicFile::Discard()
{
    if (m_descriptor >= 0)
        close(std::exchange(m_descriptor, -1));
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
    m_buffer.clear();
}
