/*
 * Hands out a read descriptor only once fstat has shown it is no directory; every failure returns
 * -1 with nothing left open.
 */
#include "data/Descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        close(m_fd);
}

int OpenAndLook(const char* path, struct stat& info, std::string& problem)
{
    // O_NONBLOCK stays set on the descriptor returned, so later reads do not wait either.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        problem = std::strerror(EISDIR);
    else
        return fd;
    // The message is already stored, so close may change errno.
    close(fd);
    return -1;
}
