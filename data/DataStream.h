#pragma once
// Data that comes as a stream rather than from a plain file: `-` for standard input
// (`cmd | trazel -`), and a FIFO, a terminal or another character device named as the file
// (`trazel /dev/stdin`, a serial port). A stream has no size and cannot be read twice or from
// an offset; it ends when its writer closes it. It is read only where the user has named it
// explicitly: the reads that pick a file themselves (the default file at start-up, the Data
// dialog) keep to plain files (DataFileOpenProblem in data/DataFile.h).
//
// A whole stream is read with ReadDataStreamPoints (data/OnePassRead.h), on a thread of its own
// (BackgroundRead), and followed as it grows with CFollowStream (data/FollowStream.h).

#include <string>

// The name that stands for standard input.
inline constexpr char kStandardInputName[] = "-";

// Whether path, as the user named it, is to be read as a stream: "-", or a name of a FIFO or a
// character device (a name that does not exist, or names a plain file or a directory, is not).
// Looks at the name only: never opens it, never waits.
bool NamesDataStream(const char* path);

// Why path cannot be read as a stream, in a few words for the user, or an empty text when it
// can: standard input closed, no such file, no permission, or "not a stream" for a plain file
// or a directory. Never opens a FIFO or a device (opening a serial port resets what is on it),
// and never waits.
std::string DataStreamOpenProblem(const char* path);

// Opens path as a stream and returns a descriptor of the caller's own (close-on-exec), which it
// closes when done: for "-" a duplicate of descriptor 0, so that closing it leaves standard
// input alone; for a FIFO, an open that does not wait for a writer (the read waits instead,
// where it can be cancelled). -1, with `problem` said, when it cannot.
int OpenDataStream(const char* path, std::string& problem);
