#pragma once
// A file descriptor of a read's own, and the one open every reader starts from.

#include <sys/stat.h>

#include <string>

// Closes the descriptor it holds, if any, when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Opens path for reading without waiting (a FIFO's open would wait for a writer for ever) and
// asks the open descriptor what it is, so that the kind looked at is the file then read, not
// one a name could be swapped for. Returns the descriptor with `info` filled in, or -1 with
// `problem` said: the open's or the look's error, or "Is a directory". Whether the kind is
// one the caller reads is the caller's to say (and to close the descriptor when it is not).
int OpenAndLook(const char* path, struct stat& info, std::string& problem);
