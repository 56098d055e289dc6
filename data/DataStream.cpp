#include "data/DataStream.h"

#include "data/Descriptor.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kNotAStream[] = "not a stream";
constexpr char kStandardInputClosed[] = "standard input is closed";

bool IsStandardInput(const char* path) { return std::strcmp(path, kStandardInputName) == 0; }

bool IsStreamKind(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

std::string StandardInputProblem()
{
    const int flags = fcntl(STDIN_FILENO, F_GETFL);
    if (flags < 0)
        return kStandardInputClosed;
    if ((flags & O_ACCMODE) == O_WRONLY)
        return "standard input is not open for reading";
    return {};
}

}  // namespace

bool NamesDataStream(const char* path)
{
    if (IsStandardInput(path))
        return true;
    struct stat info {};
    return stat(path, &info) == 0 && IsStreamKind(info.st_mode);
}

std::string DataStreamOpenProblem(const char* path)
{
    if (IsStandardInput(path))
        return StandardInputProblem();
    struct stat info {};
    if (stat(path, &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    if (!IsStreamKind(info.st_mode))
        return kNotAStream;
    if (access(path, R_OK) != 0)
        return std::strerror(errno);
    return {};
}

int OpenDataStream(const char* path, std::string& problem)
{
    if (IsStandardInput(path)) {
        problem = StandardInputProblem();
        if (!problem.empty())
            return -1;
        // Past the three standard descriptors, so that nothing takes it for one of them.
        const int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
        if (fd < 0)
            problem = std::strerror(errno);
        return fd;
    }
    // Without waiting: a FIFO's open would wait for a writer, where no cancel reaches it; the
    // reads wait instead, a little at a time. The descriptor is the read's own, so it may stay
    // so.
    struct stat info {};
    const int fd = OpenAndLook(path, info, problem);
    if (fd < 0)
        return -1;
    if (IsStreamKind(info.st_mode))
        return fd;
    problem = kNotAStream;
    close(fd);
    return -1;
}
