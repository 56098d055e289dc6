#pragma once
// A file that replaces its target whole or not at all. The bytes go to a new file beside the
// target; only when every write has been taken, the file is on the disk (fsync) and closed
// without a complaint is it renamed over the target. Anything short of that removes it and
// leaves the target as it was, with the system's reason ("No space left on device").
//
// The path is bytes, as the system takes them: a name that is not text in any encoding is
// written under that name. A symbolic link is followed, so that the file it names is replaced
// and the link stays. A file that replaces another keeps its permissions; a new one gets what
// the umask leaves of rw-rw-rw-.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// The system call every write of an AtomicFile goes through: write(2), unless a test puts in
// one that fails as a full disk does. Returns the call it replaces.
using WriteCall = ssize_t (*)(int descriptor, const void* bytes, std::size_t count);
WriteCall SetWriteCall(WriteCall call);

class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    // A file not committed goes, and the target stays as it was.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file beside the target; false, with the reason, when it cannot be
    // made or the target is a folder or cannot be written.
    bool Open();
    // Buffered; false from the first write that fails on, and nothing more is written.
    bool Write(const char* bytes, std::size_t count);
    // Writes what is buffered, syncs, closes and renames the file over the target; false, with
    // the reason, when any step or any earlier write failed, and then the target is untouched.
    bool Commit();
    // Why the file failed, as the system says it; empty while it has not.
    const std::string& Error() const { return m_error; }

private:
    bool Fail(int error);
    bool Flush();
    bool WriteAll(const char* bytes, std::size_t count);
    void Discard();

    std::string m_target;     // the file replaced in the end, symbolic links followed
    std::string m_temporary;  // the file written; empty when there is none
    int m_descriptor = -1;
    std::vector<char> m_buffer;
    std::string m_error;
};
