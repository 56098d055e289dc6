#pragma once
// The whole-file read of data/ParallelRead.h for a text that cannot be read by offsets: a
// compressed file, whose bytes are not its text, and a stream (a pipe, a terminal, a device),
// which can be read only once and has no size. The text is read once, from start to end, by
// the sequential reader's rules (data/DataFile.h: the same points, bit for bit, as reading the
// same text from a plain file), into room for the points that costs memory only as the points
// come. A compressed text is decompressed on a thread of its own, ahead of the reading, so
// that the two go on side by side.
//
// A read that meets a problem with the text (a damaged compressed file, a file that is no
// text: data/TextSource.h) stores nothing, and says why.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "data/Decompress.h"
#include "data/ParallelRead.h"

// How the plain file at path is compressed, from its first bytes; None for a plain text, and
// for anything that is not a plain file or cannot be read.
Compression DataFileCompression(const char* path);

// The points of the compressed file at path, as ReadDataFilePoints gives those of a plain file:
// the same cap (maxPoints 0 for all), limit, fields, doubles (DataReadOptions::exact), cancel and
// progress (the part of the file's bytes decompressed). A file that is damaged or no text stores
// nothing and sets `problem`
// ("gzip data is damaged: ...", "not a text data file"), when given; one that cannot be opened
// stores nothing and leaves it alone.
DataFilePoints ReadCompressedDataFilePoints(const char* path, int skipLines,
                                            std::size_t maxPoints = 0,
                                            const ParallelReadOptions& options = {},
                                            std::string* problem = nullptr);

// The points of the stream open on descriptor (data/DataStream.h: OpenDataStream), read to its
// end (its writer closes it), which stays the caller's to close. The stream may be compressed.
// As ReadCompressedDataFilePoints, except for its progress: options.progress is not called, and
// `bytesRead`, when given, is called now and then on the calling thread with the bytes read so
// far, since a stream has no size to be a part of. A cancel is seen within a tenth of a second
// however silent the stream's writer is.
DataFilePoints ReadDataStreamPoints(int descriptor, int skipLines, std::size_t maxPoints = 0,
                                    const ParallelReadOptions& options = {},
                                    const std::function<void(std::uint64_t)>& bytesRead = {},
                                    std::string* problem = nullptr);
