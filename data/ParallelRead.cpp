#include "data/ParallelRead.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/LinePairScan.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"
#include "data/OnePassRead.h"
#include "data/TextSource.h"

namespace {

// The lines that the chunks read for their numbers: up to 198 characters before the newline,
// 199 for a last line without one, the lines this reader was made and measured for. A file
// with a longer one among them goes to the sequential reader whole, as it always has; that
// reader takes every line whole too, so the points are the same either way.
constexpr std::size_t kLongestChunkLine = 198;
constexpr std::size_t kLongestChunkLastLine = 199;

// Below this a chunk costs more to hand out than to read; a file of a few chunks is read on
// the calling thread alone.
constexpr std::size_t kLeastChunkBytes = 256 * 1024;
// A few chunks a thread, so that a thread slowed by others on the machine holds up little.
constexpr std::size_t kChunksPerThread = 4;
constexpr std::size_t kCacheLine = 64;
// How often the walk through the file's start looks at the cancel flag.
constexpr long kLinesBetweenCancelLooks = 1 << 16;

// A chunk's points start as this NaN; the scan never gives a NaN (no "nan" is a number, and
// every number rounds to a float or an infinity), so a point that still holds it after the
// chunk's pass had that number from before the chunk.
constexpr std::uint32_t kUnsetBits = 0x7fc0beef;

bool IsUnset(float value) { return std::bit_cast<std::uint32_t>(value) == kUnsetBits; }

// A chunk's carried number before its first line: the float marked, and the double beside it
// whatever it is, since the float's mark tells the point.
template <class Number>
Number Unset();
template <>
float Unset<float>()
{
    return std::bit_cast<float>(kUnsetBits);
}
template <>
numberscan::Exact Unset<numberscan::Exact>()
{
    return {0.0, std::bit_cast<float>(kUnsetBits)};
}

bool Cancelled(const ParallelReadOptions& options)
{
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// One line of the loaded text, cut as the line reader cuts it.
struct Line {
    // The text before the newline, without the carriage return of a CR LF; what the rules
    // look at (they answer for it as for the text with its newline).
    std::string_view text;
    // The end of what the scan reads: the text and one byte more where a newline follows, as
    // long as the line reader's line (the byte is the newline, or the carriage return of a CR
    // LF, white space either way).
    const char* scanEnd;
    const char* next;    // the start of the next line
    std::size_t length;  // the bytes before the newline, as the line reader measures a line
    bool longForChunks;  // longer than the chunks read (kLongestChunkLine)
};

Line CutLine(const char* p, const char* end)
{
    const auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (newline == nullptr) {
        const std::size_t length = end - p;
        return {{p, length}, end, end, length, length > kLongestChunkLastLine};
    }
    const char* textEnd = newline > p && newline[-1] == '\r' ? newline - 1 : newline;
    const std::size_t length = textEnd - p;
    return {{p, length},
            textEnd + 1,
            newline + 1,
            static_cast<std::size_t>(newline - p),
            length > kLongestChunkLine};
}

// How many lines [p, end) holds, a last one without its newline too.
std::size_t LinesIn(const char* p, const char* end)
{
    if (p == end)
        return 0;
    return static_cast<std::size_t>(CountNewlines(p, end)) + (end[-1] != '\n' ? 1 : 0);
}

// Whether every line of [p, end) is blank or a comment; it stops at the first that is not.
bool OnlyBlankLines(const char* p, const char* end, char comment)
{
    while (p < end) {
        const Line line = CutLine(p, end);
        if (!datafile::IsBlank(line.text) && !datafile::IsComment(line.text, comment))
            return false;
        p = line.next;
    }
    return true;
}

// Room after a chunk's text, in zeros, for the scans to read a word at a time past a line.
constexpr std::size_t kSlack = 4096;

// Reads up to `want` bytes of fd from `from` into `to`: how many there were, fewer where the file
// ends first, or -1 when a read fails.
long long ReadAt(int fd, std::size_t from, std::size_t want, char* to)
{
    std::size_t have = 0;
    while (have < want) {
        const ssize_t n = pread(fd, to + have, want - have, static_cast<off_t>(from + have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(have);
}

// Where the chunks take the file's text from: a small file held whole in memory, read once; a
// big one from the file itself, a chunk at a time by each thread, so that the read never holds
// more of it than its threads' chunks. Not a mapping: a file cut short under a mapping ends the
// process with SIGBUS at the next touch of a page that is gone, while a file cut short under a
// read just reads shorter.
class FileText {
public:
    FileText(int fd, std::size_t size) : m_fd(fd), m_size(size) {}

    // Reads the file whole into memory; false when a read fails. A file cut short meanwhile is
    // as long as the read found it.
    bool Hold()
    {
        m_held.assign(m_size + kSlack, '\0');
        const long long got = ReadAt(m_fd, 0, m_size, m_held.data());
        if (got < 0)
            return false;
        m_size = static_cast<std::size_t>(got);
        m_isHeld = true;
        return true;
    }
    bool Held() const { return m_isHeld; }
    const char* HeldBegin() const { return m_held.data(); }
    const char* HeldReadable() const { return m_held.data() + m_size + kSlack; }
    std::size_t Size() const { return m_size; }
    int Descriptor() const { return m_fd; }

    // Bytes [from, from + want) into `to`, from any thread: true when they were all there.
    bool Read(std::size_t from, std::size_t want, char* to) const
    {
        if (!m_isHeld)
            return ReadAt(m_fd, from, want, to) == static_cast<long long>(want);
        if (from > m_size || want > m_size - from)
            return false;
        std::memcpy(to, m_held.data() + from, want);
        return true;
    }

private:
    int m_fd;
    std::size_t m_size;
    bool m_isHeld = false;
    std::vector<char> m_held;
};

// A reading thread's room for one chunk's text at a time, and the zeros after it that the scans
// may read; it grows for a chunk whose last line reaches far past the chunk's bytes.
class ChunkBuffer {
public:
    // Room for `bytes` bytes and the slack after them, keeping what the room held.
    char* Room(std::size_t bytes)
    {
        if (m_bytes.size() < bytes + kSlack)
            m_bytes.resize(bytes + kSlack);
        return m_bytes.data();
    }
    // Once `bytes` bytes are in: the end of what may be read, past the zeroed slack.
    const char* Seal(std::size_t bytes)
    {
        std::memset(m_bytes.data() + bytes, 0, kSlack);
        return m_bytes.data() + bytes + kSlack;
    }

private:
    std::vector<char> m_bytes;
};

// One chunk's lines in a thread's buffer: those that begin in the chunk's bytes of the file,
// the last of them whole however far past them it goes.
struct ChunkText {
    std::size_t from = 0;  // where in the file its first line begins
    std::size_t to = 0;    // and where its last line ends
    const char* begin = nullptr;
    const char* end = nullptr;
    const char* readable = nullptr;
    bool complete = true;  // false when the file no longer held those bytes
};

// The lines that begin in [from, to) of the text, which ends at textEnd. Unless a line begins at
// `from` (atLineStart), the first one begins after the first newline from the byte before it.
// A last line is read on to its newline, or for a line that long, to past the longest line the
// read takes (the rules then need only its length, which is too long).
ChunkText ReadOwnedLines(const FileText& text, std::size_t from, std::size_t to,
                         std::size_t textEnd, bool atLineStart, std::size_t longestLine,
                         ChunkBuffer& buffer)
{
    ChunkText chunk;
    const std::size_t start = atLineStart ? from : from - 1;
    std::size_t have = to - start;
    char* room = buffer.Room(have);
    if (!text.Read(start, have, room)) {
        chunk.complete = false;
        return chunk;
    }
    std::size_t first = 0;
    if (!atLineStart) {
        const void* const newline = std::memchr(room, '\n', have - 1);
        if (newline == nullptr) {  // the chunk's bytes are all of a line begun before them
            chunk.from = chunk.to = to;
            chunk.begin = chunk.end = room;
            chunk.readable = buffer.Seal(0);
            return chunk;
        }
        first = static_cast<std::size_t>(static_cast<const char*>(newline) - room) + 1;
    }
    if (room[have - 1] != '\n') {
        const std::size_t beyondMost = longestLine < SIZE_MAX - kLongestChunkLastLine - 2
                                           ? std::max(longestLine, kLongestChunkLastLine) + 2
                                           : SIZE_MAX;
        std::size_t beyond = 0;
        std::size_t piece = 256;
        while (start + have < textEnd && beyond < beyondMost) {
            const std::size_t want =
                std::min({piece, textEnd - (start + have), beyondMost - beyond});
            room = buffer.Room(have + want);
            if (!text.Read(start + have, want, room + have)) {
                chunk.complete = false;
                return chunk;
            }
            if (const void* const newline = std::memchr(room + have, '\n', want)) {
                have = static_cast<std::size_t>(static_cast<const char*>(newline) - room) + 1;
                break;
            }
            have += want;
            beyond += want;
            piece = std::min(piece * 2, std::size_t{1} << 20);
        }
    }
    chunk.from = start + first;
    chunk.to = start + have;
    chunk.begin = room + first;
    chunk.end = room + have;
    chunk.readable = buffer.Seal(have);
    return chunk;
}

// Exactly the bytes [from, to) of the text, as a chunk's lines that the first pass found there.
ChunkText ReadSpan(const FileText& text, std::size_t from, std::size_t to, ChunkBuffer& buffer)
{
    ChunkText chunk;
    char* const room = buffer.Room(to - from);
    if (to != from && !text.Read(from, to - from, room)) {
        chunk.complete = false;
        return chunk;
    }
    chunk.from = from;
    chunk.to = to;
    chunk.begin = room;
    chunk.end = room + (to - from);
    chunk.readable = buffer.Seal(to - from);
    return chunk;
}

// How many threads read: the options' count, or one per hardware thread.
unsigned ThreadCount(const ParallelReadOptions& options)
{
    return options.threads != 0 ? options.threads
                                : std::max(1u, std::thread::hardware_concurrency());
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The end of what is read of the loaded text [begin, end) of fd: all of it, unless its last
// line lacks a newline and the file is no longer as long as the text (a writer in the middle
// of that line, or a file cut while it was read), when that line is left out, as the
// sequential reader leaves it.
const char* EndOfWholeLines(const char* begin, const char* end, int fd)
{
    if (begin == end || end[-1] == '\n' || FileEndsAt(fd, static_cast<std::uint64_t>(end - begin)))
        return end;
    const void* const newline = memrchr(begin, '\n', static_cast<std::size_t>(end - begin));
    return newline != nullptr ? static_cast<const char*>(newline) + 1 : begin;
}

// Runs work(i, buffer) for every i < count on up to `threads` threads, the calling thread among
// them, each taking the next i as it comes free with a buffer of its own (ChunkBuffer), and none
// once the read is cancelled. afterOwn(done)
// runs on the calling thread after each of its own, with how many are done. Returns false when
// the read was cancelled.
template <class Work, class AfterOwn>
bool ForEachChunk(std::size_t count, unsigned threads, const ParallelReadOptions& options,
                  const Work& work, const AfterOwn& afterOwn)
{
    // Each counter on a cache line of its own: taking a chunk must not slow the other threads'
    // reads of what lies beside them on the calling thread's stack.
    alignas(kCacheLine) std::atomic<std::size_t> next{0};
    alignas(kCacheLine) std::atomic<std::size_t> done{0};
    auto take = [&](bool own) {
        ChunkBuffer buffer;
        while (!Cancelled(options)) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            work(i, buffer);
            const std::size_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (own)
                afterOwn(finished);
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>(threads, count);
    for (std::size_t t = 1; t < wanted; ++t) {
        try {
            helpers.emplace_back(take, false);
        } catch (const std::system_error&) {
            break;  // out of threads: the ones there are read it all the same
        }
    }
    take(true);
    for (std::thread& helper : helpers)
        helper.join();
    return !Cancelled(options);
}

using datafile::LineRole;
using datafile::Phase;

// What a chunk's first pass finds, read from one phase it may begin in: how many of its lines
// are points, the phase it ends in, and where the read stops in it, if it does. Lines are
// counted from the chunk's first, from 1.
struct ChunkPass {
    std::size_t points = 0;
    Phase exit = Phase::InBlock;
    std::size_t lastPointLine = 0;  // 0: no point
    ReadStop stop = ReadStop::FileEnd;
    std::size_t stopLine = 0;
    bool restBlank = true;  // after the stop, only blank and comment lines in the chunk
    bool handOver = false;  // a point's line is longer than the chunks read
};

// A chunk's first pass from each phase the chunk may begin in: in a block, and with every
// block read, between blocks; which one holds is known once the chunks before it are. The
// chunk's lines are the same from either.
struct ChunkCount {
    ChunkPass fromBlock;
    ChunkPass fromSeeking;
    std::size_t lines = 0;
    // Where its lines are in the file, for the second pass to read them again.
    std::size_t from = 0;
    std::size_t to = 0;
    bool complete = true;   // the file still held the bytes it held when the read began
    bool onlyBlank = true;  // every line blank or a comment
    bool lastOpen = false;  // its last line lacks a newline
};

ChunkPass PassChunk(const char* p, const char* end, Phase phase, const DataReadOptions& options,
                    std::size_t& lines)
{
    ChunkPass pass;
    std::size_t line = 0;
    while (p < end && phase != Phase::Ended) {
        const Line cut = CutLine(p, end);
        ++line;
        p = cut.next;
        if (cut.length > options.longestLine) {
            pass.stop = ReadStop::LongLine;
            pass.stopLine = line;
            phase = Phase::Ended;
            break;
        }
        const LineRole role = datafile::JudgeLine(cut.text, phase, options);
        if (role == LineRole::EndsBlock) {
            pass.stop = datafile::IsBlank(cut.text) ? ReadStop::BlankLine : ReadStop::NotData;
            pass.stopLine = line;
        } else if (role == LineRole::Point || role == LineRole::BlockStart) {
            if (cut.longForChunks) {
                // The chunk's lines are still counted: a chunk after the data's end counts
                // them alone.
                pass.handOver = true;
                lines = line + LinesIn(p, end);
                return pass;
            }
            ++pass.points;
            pass.lastPointLine = line;
        }
    }
    pass.exit = phase;
    if (phase == Phase::Ended) {
        // The rest of the chunk only for its lines, and whether they are blank.
        CRestScan rest(options.comment);
        rest.Take(p, end);
        pass.restBlank = rest.Blank(true);
        lines = line + static_cast<std::size_t>(rest.Newlines()) + (rest.LineOpen() ? 1 : 0);
    } else {
        lines = line;
    }
    return pass;
}

// The common chunk, told from its bytes alone, 16 at a time: every line a point that goes on the
// block, so that its points are its lines. That holds when no line holds the comment character,
// every line starts with a character that goes on the block (with every block read, not a space,
// which leaves no line blank), none is longer than the chunks read, and the last ends in its
// newline. Returns the chunk's lines when it holds, or 0 for the pass a line at a time, which
// decides any other chunk, and this one too where this cannot tell.
#if defined(__SSE2__)
// The characters a line that goes on the block starts with, as the SIMD test below tells them:
// '+' to '9' but ',' and '/', and the space.
bool InSimdStartSet(unsigned char c, bool space)
{
    return (c >= '+' && c <= '9' && c != ',' && c != '/') || (space && c == ' ');
}

// Whether that set is the rules' own (datafile::ContinuesBlock), checked once for every byte,
// so that a change to the rules turns the fast count off rather than making it wrong.
bool SimdStartSetIsTheRules()
{
    static const bool same = [] {
        for (int c = 0; c < 256; ++c) {
            const char byte = static_cast<char>(c);
            if (datafile::ContinuesBlock(std::string_view(&byte, 1)) !=
                InSimdStartSet(static_cast<unsigned char>(c), true))
                return false;
        }
        return true;
    }();
    return same;
}

std::size_t CountPlainLines(const ChunkText& text, const DataReadOptions& options)
{
    const char* const p = text.begin;
    const std::size_t n = static_cast<std::size_t>(text.end - text.begin);
    // A line may be as long as this before its newline; two newlines in one step of 32 bytes
    // are then never too far apart, and the test looks only from one step's last newline to the
    // next step's first.
    const std::size_t longest = std::min(options.longestLine, kLongestChunkLine);
    // The loads read up to 16 bytes past the text, into its zeroed slack.
    if (n == 0 || text.end[-1] != '\n' || longest < 32 ||
        static_cast<std::size_t>(text.readable - text.end) < 16 || !SimdStartSetIsTheRules())
        return 0;
    const bool space = !options.allBlocks;
    if (!InSimdStartSet(static_cast<unsigned char>(p[0]), space))
        return 0;

    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i plus = _mm_set1_epi8('+');
    const __m128i nine = _mm_set1_epi8('9');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i spaceStarts = _mm_set1_epi8(static_cast<char>(space ? 0xff : 0));
    const __m128i comment = _mm_set1_epi8(options.comment);
    const __m128i commentLooked =
        _mm_set1_epi8(static_cast<char>(options.comment != '\0' ? 0xff : 0));
    const auto farthest = static_cast<std::ptrdiff_t>(longest) + 1;

    // The 16 bytes at `at`: their newlines, and in `wrong` the newlines followed by no start
    // of a line that goes on the block, and the comment characters.
    auto look = [&](const char* at, __m128i& wrong) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const __m128i newlines = _mm_cmpeq_epi8(bytes, newline);
        const __m128i inRange = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(next, plus), next),
                                              _mm_cmpeq_epi8(_mm_min_epu8(next, nine), next));
        const __m128i notNumber =
            _mm_or_si128(_mm_cmpeq_epi8(next, comma), _mm_cmpeq_epi8(next, slash));
        const __m128i starts =
            _mm_or_si128(_mm_andnot_si128(notNumber, inRange),
                         _mm_and_si128(_mm_cmpeq_epi8(next, blank), spaceStarts));
        wrong = _mm_or_si128(_mm_andnot_si128(starts, newlines),
                             _mm_and_si128(_mm_cmpeq_epi8(bytes, comment), commentLooked));
        return newlines;
    };
    bool tooLong = false;  // a line longer than `longest`
    std::ptrdiff_t lastNewline = -1;
    // The newlines of the bytes from i on, as bits; the line that ends at the first of them
    // must be no longer than `longest`.
    auto measure = [&](std::size_t i, std::uint32_t bits) {
        if (bits == 0)
            return;
        const auto first = static_cast<std::ptrdiff_t>(i) + std::countr_zero(bits);
        tooLong |= first - lastNewline > farthest;
        lastNewline = static_cast<std::ptrdiff_t>(i) + 31 - std::countl_zero(bits);
    };

    std::size_t lines = 0;
    __m128i wrongAll = _mm_setzero_si128();
    // Each byte's count of newlines at its place, until it might overflow: 2 a step.
    __m128i counted = _mm_setzero_si128();
    int steps = 0;
    auto addCounted = [&] {
        alignas(16) std::uint64_t sums[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums),
                        _mm_sad_epu8(counted, _mm_setzero_si128()));
        lines += static_cast<std::size_t>(sums[0] + sums[1]);
        counted = _mm_setzero_si128();
        steps = 0;
    };
    std::size_t i = 0;
    // Steps whose every byte has a line after it in the text: all but the last newline.
    for (; i + 33 <= n; i += 32) {
        __m128i wrongLow;
        __m128i wrongHigh;
        const __m128i low = look(p + i, wrongLow);
        const __m128i high = look(p + i + 16, wrongHigh);
        wrongAll = _mm_or_si128(wrongAll, _mm_or_si128(wrongLow, wrongHigh));
        counted = _mm_sub_epi8(_mm_sub_epi8(counted, low), high);
        measure(i, static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
                       static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16);
        if (++steps == 127)
            addCounted();
    }
    addCounted();
    bool wrong = _mm_movemask_epi8(wrongAll) != 0;
    // The last bytes, 16 at a time, as bits: `inText` marks those in the text, `followed`
    // those with a line after them.
    for (; i < n; i += 16) {
        const std::size_t left = n - i;
        const std::uint32_t inText = left >= 16 ? 0xffffu : (1u << left) - 1u;
        const std::uint32_t followed = left - 1 >= 16 ? 0xffffu : (1u << (left - 1)) - 1u;
        __m128i wrongHere;
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(look(p + i, wrongHere)));
        const auto wrongBits = static_cast<std::uint32_t>(_mm_movemask_epi8(wrongHere));
        const auto newlineBits = bits & inText;
        // A wrong newline is wrong only with a line after it; a comment character in the text.
        wrong |= (wrongBits & newlineBits & followed) != 0 || (wrongBits & ~bits & inText) != 0;
        lines += static_cast<std::size_t>(std::popcount(newlineBits));
        measure(i, newlineBits);
    }
    return !wrong && !tooLong ? lines : 0;
}
#else
std::size_t CountPlainLines(const ChunkText&, const DataReadOptions&) { return 0; }
#endif

ChunkCount CountChunk(const ChunkText& text, const DataReadOptions& options)
{
    ChunkCount count;
    count.from = text.from;
    count.to = text.to;
    count.complete = text.complete;
    if (!text.complete)
        return count;
    const char* const p = text.begin;
    const char* const end = text.end;
    count.onlyBlank = OnlyBlankLines(p, end, options.comment);
    count.lastOpen = p != end && end[-1] != '\n';
    if (const std::size_t lines = CountPlainLines(text, options)) {
        // Every line a point in the block, as the pass a line at a time would find them.
        count.lines = lines;
        count.fromBlock.points = lines;
        count.fromBlock.lastPointLine = lines;
        if (options.allBlocks) {
            // From between blocks, the first line either starts one, and the rest go on it as
            // from within a block, or the chunk is judged a line at a time.
            Phase phase = Phase::Seeking;
            if (datafile::JudgeLine(CutLine(p, end).text, phase, options) == LineRole::BlockStart) {
                count.fromSeeking = count.fromBlock;
            } else {
                std::size_t seekingLines = 0;
                count.fromSeeking = PassChunk(p, end, Phase::Seeking, options, seekingLines);
            }
        }
        return count;
    }
    count.fromBlock = PassChunk(p, end, Phase::InBlock, options, count.lines);
    if (options.allBlocks) {
        std::size_t lines = 0;
        count.fromSeeking = PassChunk(p, end, Phase::Seeking, options, lines);
    }
    return count;
}

// Where the points go once their number is known: the caller's arrays, or owned ones.
class PointSink {
public:
    virtual ~PointSink() = default;
    // Whether the doubles are kept beside the floats.
    virtual bool KeepsExact() const = 0;
    // Room for `count` of the file's `inFile` points, or false with `error` said.
    virtual bool Place(std::size_t count, long long inFile, datafile::PointArrays& to,
                       std::string& error) = 0;
};

// Compressed: a file with no offsets into its text, for a reader that decompresses it.
enum class Outcome { Read, Sequential, Compressed, Cancelled, Failed };

struct LoadedRead {
    Outcome outcome = Outcome::Read;
    std::size_t stored = 0;
    long long inFile = 0;
    int widestLine = 0;
    DataReadReport report;
    std::string error;
};

// The file's start, a line at a time, as the sequential reader walks it: the skipped lines,
// the header, and the first data line, whose point it reads.
struct FileStart {
    std::optional<Outcome> outcome;   // set when the read ends here
    const char* blockText = nullptr;  // the text after the first data line
    long long lines = 0;              // the lines walked, the first data line among them
    numberscan::PairForm form = numberscan::PairForm::Blanks;
    // The floats alone, or with `exact` the doubles beside them too.
    numberscan::Exact x;
    numberscan::Exact y;
    int fields = 0;
    // The read's options as the first data line settles how x is read (SettleTime), and what
    // that line's time scan found.
    DataReadOptions settled;
    datafile::TimeTally tally;
    // The more y columns' numbers of the first data line (DataReadOptions::moreYColumns), and
    // what the line lacked of all its values.
    std::vector<numberscan::Exact> more;
    int missing = 0;
};

// The first data line's point, its more y columns too where the read has them.
void ScanFirstPoint(const Line& line, const char* readable, bool exact, FileStart& start)
{
    const DataReadOptions& read = start.settled;
    const char* const text = line.text.data();
    if (read.moreYColumns.empty()) {
        start.fields = exact ? datafile::ScanPoint(text, line.scanEnd, readable, start.form, read,
                                                   start.x, start.y, start.tally)
                             : datafile::ScanPoint(text, line.scanEnd, readable, start.form, read,
                                                   start.x.value, start.y.value, start.tally);
        start.missing = datafile::MissingValues(start.fields, read);
        return;
    }
    const datafile::FieldPlan plan(read);
    start.more.assign(plan.Count(), {});
    if (read.gaps) {
        for (numberscan::Exact& value : start.more)
            datafile::MakeGap(value);
    }
    if (exact) {
        start.fields =
            datafile::ScanPointWithMore(text, line.scanEnd, readable, start.form, read, plan,
                                        start.x, start.y, start.more.data(), start.tally);
    } else {
        std::vector<float> more(plan.Count());
        for (std::size_t i = 0; i < more.size(); ++i)
            more[i] = start.more[i].value;
        start.fields =
            datafile::ScanPointWithMore(text, line.scanEnd, readable, start.form, read, plan,
                                        start.x.value, start.y.value, more.data(), start.tally);
        for (std::size_t i = 0; i < more.size(); ++i)
            start.more[i].value = more[i];
    }
    start.missing = plan.Missing(start.fields, read);
}

FileStart WalkStart(const char* p, const char* end, const char* readable, long long skipLines,
                    const ParallelReadOptions& options, bool exact, DataReadReport& report)
{
    FileStart start;
    const DataReadOptions& read = options.read;
    Line line{};
    // A line to go on with, or what ends the walk instead.
    auto walk = [&]() -> std::optional<Outcome> {
        if (p == end)
            return Outcome::Read;  // no more lines: nothing to read, as there
        if ((start.lines + 1) % kLinesBetweenCancelLooks == 0 && Cancelled(options))
            return Outcome::Cancelled;
        line = CutLine(p, end);
        if (line.length > read.longestLine) {
            report.stop = ReadStop::LongLine;
            report.stopLine = start.lines + 1;
            report.linesInFile = static_cast<long long>(start.lines + LinesIn(p, end));
            return Outcome::Read;
        }
        if (line.longForChunks)
            return Outcome::Sequential;
        ++start.lines;
        p = line.next;
        return std::nullopt;
    };
    // A walk that meets the end has counted every line of the file.
    auto ended = [&] {
        start.outcome = walk();
        if (start.outcome && report.stop == ReadStop::FileEnd)
            report.linesInFile = start.lines;
        return start.outcome.has_value();
    };
    // The header line, whose text is in memory: the last line before the data that is not blank.
    std::string_view header;
    auto offer = [&header, &line] {
        if (!datafile::IsBlank(line.text))
            header = line.text;
    };
    for (long long i = 0; i < skipLines; ++i) {
        if (ended())
            return start;
        offer();
    }
    Phase phase = Phase::Seeking;
    for (;;) {
        if (ended())
            return start;
        if (datafile::JudgeLine(line.text, phase, read) == LineRole::BlockStart)
            break;
        offer();
    }

    start.settled = datafile::SettleTime(read, line.text);
    report.xTime = start.settled.xTime;
    report.fieldNames = datafile::FieldNamesOf(header, line.text, start.settled);
    start.form = datafile::FormOf(datafile::ChooseSeparator(line.text));
    if (read.gaps) {
        datafile::MakeGap(start.x);
        datafile::MakeGap(start.y);
    }
    ScanFirstPoint(line, readable, exact, start);
    start.blockText = p;
    return start;
}

// The chunks in file order, once each has been counted: which of their passes holds, where
// each chunk's first point goes, where the data ends and why, and the file's lines.
struct ChunkPlan {
    std::vector<Phase> enter;             // the phase each chunk of the data begins in
    std::vector<std::size_t> firstPoint;  // the index of each such chunk's first point
    std::vector<std::size_t> points;      // how many points each has
    std::size_t dataChunks = 0;           // the chunks that hold points or the data's end
    std::size_t inFile = 0;
    bool handOver = false;
};

ChunkPlan PlanChunks(const std::vector<ChunkCount>& counts, long long startLines,
                     DataReadReport& report)
{
    ChunkPlan plan;
    Phase phase = Phase::InBlock;
    long long linesBefore = startLines;
    plan.inFile = 1;  // the first data line
    report.lastLine = startLines;
    // After a blank line that ended the data: whether all that follows is blank too.
    bool onlyBlankAfter = false;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const ChunkCount& count = counts[i];
        if (phase != Phase::Ended) {
            const ChunkPass& pass = phase == Phase::InBlock ? count.fromBlock : count.fromSeeking;
            if (pass.handOver) {
                plan.handOver = true;
                return plan;
            }
            plan.enter.push_back(phase);
            plan.firstPoint.push_back(plan.inFile);
            plan.points.push_back(pass.points);
            plan.inFile += pass.points;
            if (pass.points > 0)
                report.lastLine = linesBefore + static_cast<long long>(pass.lastPointLine);
            if (pass.stop != ReadStop::FileEnd) {
                report.stop = pass.stop;
                report.stopLine = linesBefore + static_cast<long long>(pass.stopLine);
                onlyBlankAfter = pass.stop == ReadStop::BlankLine && pass.restBlank;
            }
            phase = pass.exit;
        } else if (onlyBlankAfter) {
            onlyBlankAfter = count.onlyBlank;
        }
        linesBefore += static_cast<long long>(count.lines);
    }
    plan.dataChunks = plan.enter.size();
    report.linesInFile = linesBefore;
    if (report.stop == ReadStop::BlankLine && onlyBlankAfter) {
        report.stop = ReadStop::FileEnd;
        report.stopLine = 0;
    }
    return plan;
}

// What a chunk's second pass gives besides its points.
struct ChunkResult {
    int widest = 0;
    long long missing = 0;
    std::vector<std::size_t> blockStarts;
    datafile::TimeTally tally;
    // The chunk's lines were not those the first pass counted: the file changed between the
    // passes.
    bool changed = false;
};

// The second pass over one chunk: its points [first, last) into x and y. Those of its first
// lines that lack a number are marked (kUnsetBits), for the caller to give them the number the
// point before the chunk had; with gaps, a missing number is a gap instead.
struct ChunkParse {
    const char* at;
    const char* chunkEnd;
    const char* readable;
    numberscan::PairForm form;
    const DataReadOptions& options;
    Phase phase;
    std::size_t first;
    std::size_t last;
    datafile::PointArrays to;
    // Every line of the chunk is a point to store: the last of them ends where the chunk does.
    bool allPoints;
};

// Whether a point's line is read with the pair scan of the sequential reader's loop over its
// buffer (numberscan::ScanLinePair): the first two fields of numbers, the line's newline after
// it. What the pair scan does not take it leaves to the scan of every line, as there; the two
// give the same numbers, so where it is used changes no point.
bool PairScans(const DataReadOptions& options)
{
    return options.DefaultColumns() && !datafile::ScansTime(options);
}

// A line's point by the pair scan where it can be, otherwise by the scan of its fields; what the
// line lacked is added to `missing`. Returns the fields it read.
template <bool kPair, class Number>
int ScanChunkLine(const Line& line, const char* readable, numberscan::PairForm form,
                  const DataReadOptions& options, Number& x, Number& y, long long& missing,
                  datafile::TimeTally& tally)
{
    const char* const text = line.text.data();
    if constexpr (kPair) {
        // The line's own newline ends what the pair scan reads; a last line without one is read
        // by the other scan.
        if (line.scanEnd != text + line.text.size() && numberscan::ScanLinePair(text, form, x, y))
            return 2;
    }
    if (options.gaps) {
        datafile::MakeGap(x);
        datafile::MakeGap(y);
    }
    const int fields =
        kPair ? numberscan::ScanPair(text, line.scanEnd, readable, form, x, y)
              : datafile::ScanPoint(text, line.scanEnd, readable, form, options, x, y, tally);
    missing += datafile::MissingValues(fields, options);
    return fields;
}

// The common chunk: every line a point, as long as the data goes on. Number is float, or
// numberscan::Exact where the doubles are kept too.
template <bool kPair, class Number>
void ParsePlainChunk(const ChunkParse& c, ChunkResult& result)
{
    // What the loop needs, in registers and on this thread's stack only.
    const char* at = c.at;
    const char* const chunkEnd = c.chunkEnd;
    const char* const readableEnd = c.readable;
    const numberscan::PairForm lineForm = c.form;
    const DataReadOptions& options = c.options;
    const datafile::PointArrays to = c.to;
    Number lastX = Unset<Number>();
    Number lastY = Unset<Number>();
    int chunkWidest = 0;
    long long missing = 0;
    datafile::TimeTally tally;
    for (std::size_t k = c.first; k < c.last; ++k) {
        if (at == chunkEnd) {
            result.changed = true;  // fewer lines than the first pass counted
            break;
        }
        const Line pointLine = CutLine(at, chunkEnd);
        const int fields = ScanChunkLine<kPair>(pointLine, readableEnd, lineForm, options, lastX,
                                                lastY, missing, tally);
        chunkWidest = std::max(chunkWidest, fields);
        datafile::StorePoint(to, k, lastX, lastY);
        at = pointLine.next;
    }
    result.changed = result.changed || (c.allPoints && at != chunkEnd);
    result.widest = chunkWidest;
    result.missing = missing;
    result.tally = tally;
}

// A chunk of comments, or of several blocks: each line judged as the first pass judged it.
template <bool kPair, class Number>
void ParseJudgedChunk(const ChunkParse& c, ChunkResult& result)
{
    const char* at = c.at;
    Phase phase = c.phase;
    Number lastX = Unset<Number>();
    Number lastY = Unset<Number>();
    // The first pass counted the points among these lines; the end of the chunk bounds the
    // walk all the same.
    std::size_t k = c.first;
    while (k < c.last && at < c.chunkEnd) {
        const Line line = CutLine(at, c.chunkEnd);
        at = line.next;
        const LineRole role = datafile::JudgeLine(line.text, phase, c.options);
        if (role != LineRole::Point && role != LineRole::BlockStart)
            continue;
        if (role == LineRole::BlockStart)
            result.blockStarts.push_back(k);
        const int fields = ScanChunkLine<kPair>(line, c.readable, c.form, c.options, lastX, lastY,
                                                result.missing, result.tally);
        result.widest = std::max(result.widest, fields);
        datafile::StorePoint(c.to, k, lastX, lastY);
        ++k;
    }
    result.changed = result.changed || k < c.last;
}

// A chunk of a read with more y columns (DataReadOptions::moreYColumns): each line judged as
// the first pass judged it, and its fields scanned once for x, y and the more columns, whose
// numbers are marked as x's and y's are where the chunk's first lines lack them. Without
// comments or blocks (kPlain) every line is a point, as long as the data goes on.
template <class Number, bool kPlain>
void ParseChunkWithMore(const ChunkParse& c, const datafile::FieldPlan& plan, ChunkResult& result)
{
    const char* at = c.at;
    Phase phase = c.phase;
    Number lastX = Unset<Number>();
    Number lastY = Unset<Number>();
    std::vector<Number> more(plan.Count(), Unset<Number>());
    std::size_t k = c.first;
    while (k < c.last && at < c.chunkEnd) {
        const Line line = CutLine(at, c.chunkEnd);
        at = line.next;
        if constexpr (!kPlain) {
            const LineRole role = datafile::JudgeLine(line.text, phase, c.options);
            if (role != LineRole::Point && role != LineRole::BlockStart)
                continue;
            if (role == LineRole::BlockStart)
                result.blockStarts.push_back(k);
        }
        if (c.options.gaps) {
            datafile::MakeGap(lastX);
            datafile::MakeGap(lastY);
            for (Number& value : more)
                datafile::MakeGap(value);
        }
        const int fields =
            datafile::ScanPointWithMore(line.text.data(), line.scanEnd, c.readable, c.form,
                                        c.options, plan, lastX, lastY, more.data(), result.tally);
        result.widest = std::max(result.widest, fields);
        result.missing += plan.Missing(fields, c.options);
        datafile::StorePoint(c.to, k, lastX, lastY);
        datafile::StoreMore(c.to, k, more.data(), more.size());
        ++k;
    }
    result.changed = k < c.last;
}

// The marked numbers of one axis from first on, and the doubles beside them where kept.
void FillCarried(float* values, double* exact, std::size_t first, std::size_t last)
{
    std::size_t k = first;
    for (; k < last && IsUnset(values[k]); ++k)
        values[k] = values[first - 1];
    if (exact != nullptr)
        std::fill(exact + first, exact + k, exact[first - 1]);
}

// In file order, a marked number is the one the point before the chunk ended with.
void FillCarriedValues(const ChunkPlan& plan, std::size_t parseChunks, std::size_t stored,
                       const datafile::PointArrays& to, std::size_t moreColumns)
{
    for (std::size_t i = 0; i < parseChunks; ++i) {
        const std::size_t first = plan.firstPoint[i];
        const std::size_t last = std::min(first + plan.points[i], stored);
        FillCarried(to.x, to.xExact, first, last);
        FillCarried(to.y, to.yExact, first, last);
        for (std::size_t column = 0; to.moreY != nullptr && column < moreColumns; ++column)
            FillCarried(to.moreY[column],
                        to.moreYExact != nullptr ? to.moreYExact[column] : nullptr, first, last);
    }
}

// Whether the file open on fd is compressed (data/Decompress.h): its bytes are not its text.
bool IsCompressed(int fd)
{
    unsigned char start[kCompressionMagicBytes];
    const ssize_t got = pread(fd, start, sizeof start, 0);
    return got > 0 && CompressionOfStart(start, static_cast<std::size_t>(got)) != Compression::None;
}

// What loaded bytes are when they are no text to cut into chunks: a file that is no text at
// all (data/TextSource.h), which has no points, or one that has become compressed since it was
// looked at.
std::optional<Outcome> NotPlainText(const char* begin, const char* end)
{
    const auto size = static_cast<std::size_t>(end - begin);
    if (CompressionOfStart(reinterpret_cast<const unsigned char*>(begin), size) !=
        Compression::None)
        return Outcome::Compressed;
    if (HoldsNulInTextLook(begin, size))
        return Outcome::Read;
    return std::nullopt;
}

// What each reading thread holds of a big file at once by default: a chunk's bytes are at most
// this many. A file no longer than this is held whole instead, read in one go.
constexpr std::size_t kBufferBytes = std::size_t{4} << 20;
// The most of a big file's start held for the walk through its skipped lines and header; a file
// whose start is longer is the sequential reader's, which reads it a line at a time.
constexpr std::size_t kLongestStart = std::size_t{64} << 20;

// What the file's first bytes say it is, when that is no text to cut into chunks: UTF-16, whose
// text is not these bytes, and what NotPlainText finds.
std::optional<Outcome> LookAtStart(const FileText& text)
{
    const std::size_t size = std::min(text.Size(), kTextLookBytes);
    std::vector<char> look(size);
    if (!text.Read(0, size, look.data()))
        return Outcome::Sequential;
    const char* const p = look.data();
    if (size >= 2 && ((p[0] == '\xff' && p[1] == '\xfe') || (p[0] == '\xfe' && p[1] == '\xff')))
        return Outcome::Sequential;
    return NotPlainText(p, p + size);
}

// The file's start walked (WalkStart), where the block's text begins after it, and where the
// text ends: settled once the walk has seen the file's end (the last line without its newline,
// FileEndsAt), otherwise the file's size for now.
struct TextStart {
    FileStart start;
    std::size_t blockStart = 0;
    std::size_t textEnd = 0;
    bool endSettled = false;
};

// The mark at the start of UTF-8 text, which is no part of it.
const char* AfterMark(const char* p, const char* end)
{
    return end - p >= 3 && std::memcmp(p, "\xef\xbb\xbf", 3) == 0 ? p + 3 : p;
}

// The walk through the start of the text, from as much of it as the walk needs: all of a file
// held whole; of a big one, its first `bytes` (whole lines), twice as many while the walk meets
// their end.
TextStart WalkTextStart(const FileText& text, std::size_t bytes, long long skipLines,
                        const ParallelReadOptions& options, bool exact, DataReadReport& report)
{
    TextStart walked;
    const int fd = text.Descriptor();
    if (text.Held()) {
        const char* const begin = text.HeldBegin();
        const char* const end = EndOfWholeLines(begin, begin + text.Size(), fd);
        walked.start = WalkStart(AfterMark(begin, end), end, text.HeldReadable(), skipLines,
                                 options, exact, report);
        if (!walked.start.outcome)
            walked.blockStart = static_cast<std::size_t>(walked.start.blockText - begin);
        walked.textEnd = static_cast<std::size_t>(end - begin);
        walked.endSettled = true;
        return walked;
    }
    std::vector<char> prefix;
    for (std::size_t want = std::max<std::size_t>(bytes, 1);; want *= 2) {
        const std::size_t size = std::min(want, text.Size());
        prefix.assign(size + kSlack, '\0');
        if (!text.Read(0, size, prefix.data())) {
            walked.start.outcome = Outcome::Sequential;  // the file has shrunk meanwhile
            return walked;
        }
        const char* const begin = prefix.data();
        const bool whole = size == text.Size();
        const char* end = begin;
        if (whole) {
            end = EndOfWholeLines(begin, begin + size, fd);
        } else if (const void* const newline = memrchr(begin, '\n', size)) {
            end = static_cast<const char*>(newline) + 1;
        }
        DataReadReport walkReport;
        FileStart start = WalkStart(AfterMark(begin, end), end, begin + size + kSlack, skipLines,
                                    options, exact, walkReport);
        if (whole || !start.outcome || *start.outcome == Outcome::Cancelled) {
            report = std::move(walkReport);
            walked.start = std::move(start);
            if (!walked.start.outcome)
                walked.blockStart = static_cast<std::size_t>(walked.start.blockText - begin);
            walked.textEnd = whole ? static_cast<std::size_t>(end - begin) : text.Size();
            walked.endSettled = whole;
            return walked;
        }
        // Only a walk that met the end of the lines in memory reads on; one that would count the
        // lines of the rest of the file for its report is the sequential reader's.
        if (size >= kLongestStart || *start.outcome != Outcome::Read ||
            walkReport.stop != ReadStop::FileEnd) {
            walked.start.outcome = Outcome::Sequential;
            return walked;
        }
    }
}

// The chunk that holds the text's last line, when that line lacks its newline and the file no
// longer ends where it did (FileEndsAt): counted again without it, as the sequential reader
// leaves it out.
void LeaveOutOpenLastLine(const FileText& text, std::size_t textEnd, const DataReadOptions& read,
                          std::vector<ChunkCount>& counts)
{
    auto last = std::find_if(counts.rbegin(), counts.rend(),
                             [](const ChunkCount& count) { return count.from < count.to; });
    if (last == counts.rend() || !last->lastOpen || last->to != textEnd ||
        FileEndsAt(text.Descriptor(), textEnd))
        return;
    ChunkBuffer buffer;
    const ChunkText whole = ReadSpan(text, last->from, last->to, buffer);
    if (!whole.complete) {
        last->complete = false;
        return;
    }
    const void* const newline =
        memrchr(whole.begin, '\n', static_cast<std::size_t>(whole.end - whole.begin));
    const std::size_t to =
        newline != nullptr
            ? last->from +
                  static_cast<std::size_t>(static_cast<const char*>(newline) - whole.begin) + 1
            : last->from;
    *last = CountChunk(ReadSpan(text, last->from, to, buffer), read);
}

// The read itself. maxPoints 0 is no cap.
LoadedRead ReadChunked(const char* path, int skipLines, std::size_t maxPoints, PointSink& sink,
                       const ParallelReadOptions& options)
{
    LoadedRead result;
    std::string problem;
    const std::unique_ptr<std::FILE, FileCloser> file(datafile::OpenPlainFile(path, problem));
    if (!file)
        return result;  // as the sequential reader: nothing to read
    const int fd = fileno(file.get());
    if (IsCompressed(fd)) {
        result.outcome = Outcome::Compressed;
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size <= 0) {
        result.outcome = Outcome::Sequential;
        return result;
    }
    const std::size_t bufferBytes = options.bufferBytes != 0 ? options.bufferBytes : kBufferBytes;
    FileText text(fd, static_cast<std::size_t>(info.st_size));
    if (text.Size() <= bufferBytes) {
        if (!text.Hold()) {
            result.outcome = Outcome::Sequential;
            return result;
        }
        if (options.loaded)
            options.loaded();
    }
    if (const std::optional<Outcome> other = LookAtStart(text)) {
        result.outcome = *other;
        return result;
    }

    DataReadReport& report = result.report;
    const bool exact = sink.KeepsExact();
    const TextStart walked = WalkTextStart(
        text, bufferBytes, datafile::LinesToSkip(skipLines, options.read), options, exact, report);
    const FileStart& start = walked.start;
    if (start.outcome) {
        result.outcome = *start.outcome;
        return result;
    }
    // The chunks' lines are judged and read as the first data line settled.
    const DataReadOptions& read = start.settled;
    report.firstLine = start.lines;
    report.blockStarts.push_back(0);

    // The rest of the text in chunks of bytes, each the lines that begin in it.
    const unsigned threads = ThreadCount(options);
    const std::size_t blockStart = walked.blockStart;
    const std::size_t textEnd = walked.textEnd;
    const std::size_t blockBytes = textEnd - blockStart;
    const std::size_t chunkBytes =
        options.chunkBytes != 0
            ? options.chunkBytes
            : std::clamp(blockBytes / (threads * kChunksPerThread) + 1, kLeastChunkBytes,
                         std::max(kLeastChunkBytes, bufferBytes));
    const std::size_t chunks = blockBytes / chunkBytes + (blockBytes % chunkBytes != 0 ? 1 : 0);

    // Reporting weighs the second pass, which reads the numbers, as three of the first.
    const auto report25 = [&](double countedPart, double parsedPart) {
        if (options.progress)
            options.progress(0.25 * countedPart + 0.75 * parsedPart);
    };

    // First pass: the lines of each chunk that are points, and where its lines are.
    std::vector<ChunkCount> counts(chunks);
    const auto count = [&](std::size_t i, ChunkBuffer& buffer) {
        const std::size_t from = blockStart + i * chunkBytes;
        const std::size_t to = textEnd - from <= chunkBytes ? textEnd : from + chunkBytes;
        counts[i] = CountChunk(
            ReadOwnedLines(text, from, to, textEnd, i == 0, read.longestLine, buffer), read);
    };
    if (!ForEachChunk(chunks, threads, options, count, [&](std::size_t done) {
            report25(static_cast<double>(done) / chunks, 0.0);
        })) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    if (!text.Held() && options.loaded)
        options.loaded();
    if (!walked.endSettled)
        LeaveOutOpenLastLine(text, textEnd, read, counts);
    // A file that shrank while it was read is the sequential reader's, which reads it as far as
    // it then goes.
    if (std::any_of(counts.begin(), counts.end(),
                    [](const ChunkCount& chunk) { return !chunk.complete; })) {
        result.outcome = Outcome::Sequential;
        return result;
    }
    const ChunkPlan plan = PlanChunks(counts, start.lines, report);
    if (plan.handOver) {
        result.outcome = Outcome::Sequential;
        return result;
    }
    const std::size_t inFile = plan.inFile;
    const std::size_t stored = maxPoints != 0 ? std::min(inFile, maxPoints) : inFile;
    result.inFile = static_cast<long long>(inFile);

    datafile::PointArrays to;
    if (!sink.Place(stored, result.inFile, to, result.error)) {
        result.outcome = Outcome::Failed;
        return result;
    }
    if (exact)
        datafile::StorePoint(to, 0, start.x, start.y);
    else
        datafile::StorePoint(to, 0, start.x.value, start.y.value);
    datafile::StoreMore(to, 0, start.more.data(), start.more.size());
    std::size_t parseChunks = 0;
    while (parseChunks < plan.dataChunks && plan.firstPoint[parseChunks] < stored)
        ++parseChunks;

    // Second pass: each chunk's points, and what it says of them.
    const bool plain = read.comment == '\0' && !read.allBlocks;
    const bool pair = PairScans(read);
    const datafile::FieldPlan fieldPlan(read);
    const bool more = fieldPlan.Count() > 0;
    std::vector<ChunkResult> parsed(parseChunks);
    const auto parse = [&](std::size_t i, ChunkBuffer& buffer) {
        const ChunkCount& counted = counts[i];
        const ChunkText lines = ReadSpan(text, counted.from, counted.to, buffer);
        // The chunk's last line ends where it ended, with a newline where it had one.
        if (!lines.complete ||
            (lines.begin != lines.end && (lines.end[-1] != '\n') != counted.lastOpen)) {
            parsed[i].changed = true;
            return;
        }
        const std::size_t first = plan.firstPoint[i];
        const std::size_t points = std::min(plan.points[i], stored - first);
        const ChunkParse chunk{
            lines.begin,   lines.end, lines.readable, start.form, read,
            plan.enter[i], first,     first + points, to,         points == counted.lines};
        if (more && exact && plain)
            ParseChunkWithMore<numberscan::Exact, true>(chunk, fieldPlan, parsed[i]);
        else if (more && exact)
            ParseChunkWithMore<numberscan::Exact, false>(chunk, fieldPlan, parsed[i]);
        else if (more && plain)
            ParseChunkWithMore<float, true>(chunk, fieldPlan, parsed[i]);
        else if (more)
            ParseChunkWithMore<float, false>(chunk, fieldPlan, parsed[i]);
        else if (exact && plain)
            pair ? ParsePlainChunk<true, numberscan::Exact>(chunk, parsed[i])
                 : ParsePlainChunk<false, numberscan::Exact>(chunk, parsed[i]);
        else if (exact)
            pair ? ParseJudgedChunk<true, numberscan::Exact>(chunk, parsed[i])
                 : ParseJudgedChunk<false, numberscan::Exact>(chunk, parsed[i]);
        else if (plain)
            pair ? ParsePlainChunk<true, float>(chunk, parsed[i])
                 : ParsePlainChunk<false, float>(chunk, parsed[i]);
        else
            pair ? ParseJudgedChunk<true, float>(chunk, parsed[i])
                 : ParseJudgedChunk<false, float>(chunk, parsed[i]);
    };
    if (!ForEachChunk(parseChunks, threads, options, parse, [&](std::size_t done) {
            report25(1.0, static_cast<double>(done) / parseChunks);
        })) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    // A file whose lines moved between the passes is read again, as it is now, by the
    // sequential reader.
    if (std::any_of(parsed.begin(), parsed.end(),
                    [](const ChunkResult& chunk) { return chunk.changed; })) {
        result.outcome = Outcome::Sequential;
        return result;
    }
    FillCarriedValues(plan, parseChunks, stored, to, fieldPlan.Count());
    report25(1.0, 1.0);

    result.stored = stored;
    result.widestLine = start.fields;
    report.missing = start.missing;
    start.tally.AddTo(report);
    for (const ChunkResult& chunk : parsed) {
        result.widestLine = std::max(result.widestLine, chunk.widest);
        report.missing += chunk.missing;
        chunk.tally.AddTo(report);
        report.blockStarts.insert(report.blockStarts.end(), chunk.blockStarts.begin(),
                                  chunk.blockStarts.end());
    }
    return result;
}

// From this many points on, an owned read's arrays are sized each on a thread of its own.
constexpr std::size_t kSizeApartPoints = std::size_t{1} << 20;

// Asks for huge pages under [data, data + bytes), whose pages are not yet touched; a system that
// gives none, or only always, ignores it.
void AdviseHugePages(void* data, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0 || data == nullptr)
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

class CallerArrays : public PointSink {
public:
    explicit CallerArrays(const datafile::PointArrays& to) : m_to(to) {}
    bool KeepsExact() const override { return m_to.KeepsExact(); }
    bool Place(std::size_t, long long, datafile::PointArrays& to, std::string&) override
    {
        to = m_to;
        return true;
    }

private:
    datafile::PointArrays m_to;
};

class OwnedArrays : public PointSink {
public:
    OwnedArrays(DataFilePoints& points, std::size_t limit, bool exact, std::size_t moreColumns)
        : m_points(points), m_limit(std::min(limit, kMostOwnedPoints)), m_exact(exact),
          m_moreY(moreColumns), m_moreYExact(exact ? moreColumns : 0)
    {
        m_points.moreY.resize(moreColumns);
        m_points.moreYExact.resize(exact ? moreColumns : 0);
    }
    bool KeepsExact() const override { return m_exact; }
    bool Place(std::size_t count, long long inFile, datafile::PointArrays& to,
               std::string& error) override
    {
        if (count > m_limit) {
            error = datafile::TooManyPoints(inFile);
            return false;
        }
        try {
            if (!m_moreY.empty() || count >= kSizeApartPoints) {
                SizeSideBySide(count);
            } else {
                m_points.x.resize(count);
                m_points.y.resize(count);
                if (m_exact) {
                    m_points.xExact.resize(count);
                    m_points.yExact.resize(count);
                }
            }
        } catch (const std::bad_alloc&) {
            m_points.Drop();
            error = datafile::TooManyPoints(inFile);
            return false;
        }
        to = {m_points.x.data(), m_points.y.data(), m_exact ? m_points.xExact.data() : nullptr,
              m_exact ? m_points.yExact.data() : nullptr};
        for (std::size_t i = 0; i < m_moreY.size(); ++i)
            m_moreY[i] = m_points.moreY[i].data();
        for (std::size_t i = 0; i < m_moreYExact.size(); ++i)
            m_moreYExact[i] = m_points.moreYExact[i].data();
        if (!m_moreY.empty()) {
            to.moreY = m_moreY.data();
            to.moreYExact = m_exact ? m_moreYExact.data() : nullptr;
        }
        return true;
    }
    // The arrays of a big read, or of one with more y columns, each sized on a thread of its
    // own: the zeros a vector's room starts with are written to every page of it, which for a
    // hundred million points is most of a gigabyte that one thread alone would take longer to
    // write than the read takes to parse. The room is asked for first and its pages marked for
    // huge pages where the system gives them on request: the zeros then fault in a page of two
    // megabytes at a time instead of one of four kilobytes, which is most of their cost.
    void SizeSideBySide(std::size_t count)
    {
        std::vector<std::function<void()>> sizes;
        auto add = [&sizes, count](auto& values) {
            sizes.push_back([&values, count] {
                values.reserve(count);
                AdviseHugePages(values.data(), count * sizeof values[0]);
                values.resize(count);
            });
        };
        add(m_points.x);
        add(m_points.y);
        if (m_exact) {
            add(m_points.xExact);
            add(m_points.yExact);
        }
        for (std::vector<float>& column : m_points.moreY)
            add(column);
        for (std::vector<double>& column : m_points.moreYExact)
            add(column);
        std::atomic<bool> failed{false};
        std::vector<std::thread> helpers;
        std::size_t own = 0;
        for (std::size_t i = 1; i < sizes.size(); ++i) {
            try {
                helpers.emplace_back([&sizes, &failed, i] {
                    try {
                        sizes[i]();
                    } catch (const std::bad_alloc&) {
                        failed.store(true);
                    }
                });
            } catch (const std::system_error&) {
                own = i;  // out of threads: this one sizes the rest
                break;
            }
        }
        try {
            sizes[0]();
            for (std::size_t i = own; own != 0 && i < sizes.size(); ++i)
                sizes[i]();
        } catch (const std::bad_alloc&) {
            failed.store(true);
        }
        for (std::thread& helper : helpers)
            helper.join();
        if (failed.load())
            throw std::bad_alloc();
    }

    // Cuts the arrays to the points a read stored.
    void Fit(std::size_t count)
    {
        m_points.x.resize(count);
        m_points.y.resize(count);
        if (m_exact) {
            m_points.xExact.resize(count);
            m_points.yExact.resize(count);
        }
        for (std::vector<float>& column : m_points.moreY)
            column.resize(count);
        for (std::vector<double>& column : m_points.moreYExact)
            column.resize(count);
    }

private:
    DataFilePoints& m_points;
    std::size_t m_limit;
    bool m_exact;
    // Where each more y column's values go, for the readers' arrays of arrays.
    std::vector<float*> m_moreY;
    std::vector<double*> m_moreYExact;
};

}  // namespace

ParallelDataFileRead ReadAndCountDataFileParallel(const char* path, int skipLines, float* xValues,
                                                  float* yValues, int maxPoints,
                                                  const ParallelReadOptions& options)
{
    return ReadAndCountDataFileParallel(path, skipLines, xValues, yValues, nullptr, nullptr,
                                        maxPoints, options);
}

ParallelDataFileRead ReadAndCountDataFileParallel(const char* path, int skipLines, float* xValues,
                                                  float* yValues, double* xExact, double* yExact,
                                                  int maxPoints, const ParallelReadOptions& options)
{
    ParallelDataFileRead result;
    if (maxPoints <= 0)
        return result;
    CallerArrays sink({xValues, yValues, xExact, yExact});
    const LoadedRead read =
        ReadChunked(path, skipLines, static_cast<std::size_t>(maxPoints), sink, options);
    switch (read.outcome) {
    case Outcome::Read:
        result.stored = static_cast<int>(read.stored);
        result.inFile = read.inFile;
        result.widestLine = read.widestLine;
        result.report = read.report;
        break;
    case Outcome::Sequential:
    case Outcome::Compressed: {
        const DataFileRead sequential = ReadAndCountDataFile(
            path, skipLines, xValues, yValues, xExact, yExact, maxPoints, options.read);
        result.stored = sequential.stored;
        result.inFile = sequential.inFile;
        result.widestLine = sequential.widestLine;
        result.report = sequential.report;
        result.sequential = true;
        break;
    }
    case Outcome::Cancelled:
    case Outcome::Failed:  // the caller's arrays never fail to be there
        result.cancelled = read.outcome == Outcome::Cancelled;
        break;
    }
    return result;
}

namespace {

// The sequential reader wants its room beforehand: a first read learns how many points there
// are, a second stores them. The file may have changed between the two; what the second
// stored is what there is.
void ReadSequentially(const char* path, int skipLines, std::size_t maxPoints,
                      const ParallelReadOptions& options, OwnedArrays& sink, DataFilePoints& points)
{
    points.sequential = true;
    float x = 0.0f;
    float y = 0.0f;
    const DataFileRead counted = ReadAndCountDataFile(path, skipLines, &x, &y, 1, options.read);
    points.inFile = counted.inFile;
    points.report = counted.report;
    const auto inFile = static_cast<std::size_t>(counted.inFile);
    const std::size_t stored = maxPoints != 0 ? std::min(inFile, maxPoints) : inFile;
    datafile::PointArrays to;
    if (stored == 0 || !sink.Place(stored, counted.inFile, to, points.error))
        return;
    // Within kMostOwnedPoints, which Place holds to, the count is an int.
    const DataFileRead read =
        datafile::ReadFilePoints(path, skipLines, to, static_cast<int>(stored), true, options.read);
    sink.Fit(static_cast<std::size_t>(read.stored));
    points.inFile = read.inFile;
    points.widestLine = read.widestLine;
    points.report = read.report;
}

}  // namespace

void DataFilePoints::Drop()
{
    x = {};
    y = {};
    xExact = {};
    yExact = {};
    for (std::vector<float>& column : moreY)
        column = {};
    for (std::vector<double>& column : moreYExact)
        column = {};
}

DataFilePoints ReadDataFilePoints(const char* path, int skipLines, std::size_t maxPoints,
                                  const ParallelReadOptions& options)
{
    DataFilePoints points;
    const bool exact = options.read.exact;
    const std::size_t moreColumns = options.read.moreYColumns.size();
    const std::size_t limit = options.pointLimit != 0
                                  ? options.pointLimit
                                  : datafile::HalfOfMemoryInPoints(exact, moreColumns);
    OwnedArrays sink(points, limit, exact, moreColumns);
    LoadedRead read = ReadChunked(path, skipLines, maxPoints, sink, options);
    switch (read.outcome) {
    case Outcome::Read:
        points.inFile = read.inFile;
        points.widestLine = read.widestLine;
        points.report = std::move(read.report);
        break;
    case Outcome::Sequential:
        ReadSequentially(path, skipLines, maxPoints, options, sink, points);
        break;
    case Outcome::Compressed:
        points = ReadCompressedDataFilePoints(path, skipLines, maxPoints, options);
        break;
    case Outcome::Cancelled:
        points.cancelled = true;
        points.Drop();
        break;
    case Outcome::Failed:
        points.inFile = read.inFile;
        points.report = std::move(read.report);
        points.error = std::move(read.error);
        break;
    }
    return points;
}

namespace datafile {

std::size_t HalfOfMemoryInPoints(bool exact, std::size_t moreColumns)
{
    const std::size_t valueBytes = sizeof(float) + (exact ? sizeof(double) : 0);
    const std::size_t pointBytes = (2 + moreColumns) * valueBytes;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return SIZE_MAX / pointBytes;
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize) / pointBytes;
}

std::string TooManyPoints(long long inFile)
{
    return "The file holds " + std::to_string(inFile) + " points, more than there is memory for.";
}

}  // namespace datafile
