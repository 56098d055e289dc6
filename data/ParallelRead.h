#pragma once
// The data file reader of data/DataFile.h on every core, for big files: the same rules and the
// same points, bit for bit, as ReadAndCountDataFile, in a fraction of the time.
//
// The file is never held whole unless it is small (ParallelReadOptions::bufferBytes). Its start
// is read line by line as the sequential reader reads it (the skipped lines, the header lines,
// the first data line and the separator that line decides); the rest is read twice, in chunks of
// its bytes that threads read side by side, each into a buffer of its own: once to count each
// chunk's points, which tells where in the arrays they go, and once to read them there. A chunk
// holds the lines that begin in its bytes, its last one whole. So a read holds its points and a
// few megabytes a thread. A number that a line does not supply keeps the previous point's value
// even across a chunk's edge (its double too, where the values are kept exactly:
// data/DataFile.h), and the block ends at the first line that does not go on with it, in
// whichever chunk that line is.
//
// Some files are handed to ReadAndCountDataFile whole: a file that reports a size of 0 (as
// files of /proc do), a UTF-16 file, one with a line longer than 198 characters among the
// skipped lines, the header and the points, which the chunks do not read, and a big file whose
// start (skipped lines and header) runs past 64 MB or holds a line longer than the read takes.
// The result says when that happened. A UTF-8 byte-order mark is passed over here as it is
// there. The read options (skipped lines, comments, every block, gaps) are the chunks' too, and
// the report of the read (DataReadReport) is the sequential reader's. A compressed file has no
// offsets into its text: the caller's arrays get ReadAndCountDataFile's read of it, and
// ReadDataFilePoints reads it in one pass (data/OnePassRead.h). A file that is no text
// (data/TextSource.h) gives no points.
//
// A file that shrinks while it is read is read as far as it then goes (a big one by
// ReadAndCountDataFile); a file that grows is read as long as it was when the read began. A big
// file whose lines move between the two passes (a chunk's bytes no longer there, its last line no
// longer ending where it did, fewer lines in it than it had) is read again by
// ReadAndCountDataFile, as it then is. Its last line, should it lack a newline, is read only when
// the file, looked at once its bytes are in, still ends where they do (FileEndsAt in
// data/TextSource.h), as the sequential reader does.

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/DataFile.h"

struct ParallelReadOptions {
    // When set, from any thread, the read stops: every reading thread looks at it before each
    // chunk it takes, and the caller's thread does between lines of the file's start. A read
    // handed to the sequential reader is not stopped once that has begun.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread only, never on another, with the fraction of the work done
    // (rising, at most 1): between the chunks that the calling thread reads itself, and with 1
    // when the points are all in place. Not called for a read handed to the sequential reader.
    std::function<void(double)> progress;
    // How many threads read, the calling thread among them; 0 for one per hardware thread.
    unsigned threads = 0;
    // How many bytes a chunk holds at least before it is cut at the next line end; 0 to choose
    // from the file's size and the threads. The tests make it tiny, so that every line's edge
    // is a chunk's.
    std::size_t chunkBytes = 0;
    // What each reading thread holds of the file at once: a file no longer than this is read
    // into memory whole, once; a longer one is read from the file twice, a chunk at a time by
    // each thread (the chunks are then at most this long, unless chunkBytes says otherwise), and
    // its start, for the walk through the header, this much first and twice as much while the
    // walk needs more. 0 for a few megabytes. The tests make it tiny, so that every file is read
    // a chunk at a time and every line crosses the edge of what is held.
    std::size_t bufferBytes = 0;
    // The most points an owned read (ReadDataFilePoints) allocates room for; 0 for as many as
    // half of the computer's memory holds. Never more than kMostOwnedPoints.
    std::size_t pointLimit = 0;
    // Which fields of a line are x and y (data/DataFile.h); every chunk's lines are read with
    // them, and a read handed to the sequential reader is given them too.
    DataReadOptions read;
    // Called on the calling thread once the file's bytes are in memory, before anything is
    // made of them, for the tests: the file may be changed there as a writer would change it
    // while a read is under way. For a file read a chunk at a time: once the first pass has
    // read every chunk, before the second reads them again.
    std::function<void()> loaded;
};

// The most points an owned read stores, whatever the limit: the window counts its points in an
// int. A file that holds more, read without a cap, is refused as one too big for memory is.
constexpr std::size_t kMostOwnedPoints = std::numeric_limits<int>::max();

struct ParallelDataFileRead {
    int stored = 0;           // as ReadAndCountDataFile's DataFileRead
    long long inFile = 0;     // as ReadAndCountDataFile's DataFileRead
    int widestLine = 0;       // as ReadAndCountDataFile's DataFileRead
    DataReadReport report;    // as ReadAndCountDataFile's DataFileRead
    bool cancelled = false;   // stopped by options.cancel; stored and inFile are then 0
    bool sequential = false;  // read by ReadAndCountDataFile (see the top of this file)
};

// ReadAndCountDataFile's read: up to maxPoints points into xValues[0..stored) and
// yValues[0..stored), and the count of the whole block. Elements from stored onward are never
// touched, except by a read that was cancelled, which may have written any of the first
// maxPoints, and one whose file changed between its passes (the top of this file), which may
// have written any of those the first pass found.
ParallelDataFileRead ReadAndCountDataFileParallel(const char* path, int skipLines, float* xValues,
                                                  float* yValues, int maxPoints,
                                                  const ParallelReadOptions& options = {});
// The same with each value also kept exactly, as ReadAndCountDataFile keeps it
// (data/DataFile.h): the doubles into xExact and yExact beside the floats, each of them may be
// null, and a carried number carries its double across a chunk's edge too. A cancelled read may
// have written any of the first maxPoints of these too.
ParallelDataFileRead ReadAndCountDataFileParallel(const char* path, int skipLines, float* xValues,
                                                  float* yValues, double* xExact, double* yExact,
                                                  int maxPoints,
                                                  const ParallelReadOptions& options);

struct DataFilePoints {
    std::vector<float> x;
    std::vector<float> y;
    // With options.read.exact (DataReadOptions::exact), each value as a double beside its float,
    // as many as x and y hold; empty otherwise.
    std::vector<double> xExact;
    std::vector<double> yExact;
    // One array for each of DataReadOptions::moreYColumns, in their order, each as long as y:
    // the y of the read with that field as yColumn, bit for bit; and with exact, the doubles of
    // each (empty otherwise). They are read in the same pass as x and y.
    std::vector<std::vector<float>> moreY;
    std::vector<std::vector<double>> moreYExact;
    long long inFile = 0;
    int widestLine = 0;     // as ReadAndCountDataFile's DataFileRead, for the points read
    DataReadReport report;  // as ReadAndCountDataFile's DataFileRead
    bool cancelled = false;
    bool sequential = false;
    // Why the points are not there when they do not fit in memory (more than the point limit,
    // or an allocation that failed), in a sentence for the user that says how many points the
    // file holds; empty otherwise.
    std::string error;

    // Forgets the points, their memory too; the more y columns keep their count of arrays,
    // empty.
    void Drop();
};

// The same read into arrays of its own, as long as the points need: maxPoints 0 reads every
// point of the block, as long as they are no more than kMostOwnedPoints.
DataFilePoints ReadDataFilePoints(const char* path, int skipLines, std::size_t maxPoints = 0,
                                  const ParallelReadOptions& options = {});
