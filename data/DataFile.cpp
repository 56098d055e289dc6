#include "data/DataFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/DataFileRules.h"
#include "data/LinePairScan.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"

namespace {

// A header line holds a letter other than e and E, or some other mark; what a first data line
// may hold is only what numbers and their separators are made of.
constexpr std::string_view kDataLineCharacters = "+-.0123456789 eE,\t\n";
// A line goes on the block when it starts like a number or with a space; a tab, a comma, an
// exponent letter or a bare newline at the start ends it.
constexpr std::string_view kBlockStartCharacters = "+-.0123456789 ";
constexpr char kNotRegularFile[] = "not a regular file";

using CharacterSet = std::array<bool, 256>;

constexpr CharacterSet MakeSet(std::string_view members)
{
    CharacterSet set{};
    for (char c : members)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr CharacterSet kDataLineSet = MakeSet(kDataLineCharacters);
constexpr CharacterSet kBlockStartSet = MakeSet(kBlockStartCharacters);

bool InSet(const CharacterSet& set, char c) { return set[static_cast<unsigned char>(c)]; }

}  // namespace

namespace datafile {

bool IsFirstDataLine(std::string_view line)
{
    for (char c : line) {
        if (!InSet(kDataLineSet, c))
            return false;
    }
    return true;
}

// The reader never hands out an empty line, but an empty view would not start a number.
bool ContinuesBlock(std::string_view line)
{
    return !line.empty() && InSet(kBlockStartSet, line.front());
}

Separator ChooseSeparator(std::string_view firstDataLine)
{
    if (firstDataLine.find('\t') != std::string_view::npos)
        return Separator::Tab;
    if (firstDataLine.find(',') != std::string_view::npos)
        return Separator::Comma;
    return Separator::Whitespace;
}

// Each line is read as scanf reads it with " %f %f" (white space) or " %f , %f" (comma). A
// tab line is read as the same line with its tabs made commas (TabsToCommas), which is the
// comma form with a tab taken as the comma and not as white space; that the replacement stops
// at a NUL makes no difference, since the parse stops at one too.
numberscan::PairForm FormOf(Separator separator)
{
    switch (separator) {
    case Separator::Comma:
        return numberscan::PairForm::Comma;
    case Separator::Tab:
        return numberscan::PairForm::TabAsComma;
    case Separator::Whitespace:
        break;
    }
    return numberscan::PairForm::Blanks;
}

// Opens path for reading when it names a plain file, and only then; otherwise says why in
// `problem`. Opening a FIFO for reading waits for a writer, for ever when none comes, so the
// open must not wait, and the kind of file is asked of the open descriptor, which is the file
// that is then read (a name looked at first could be swapped for another between the look and
// the open). A socket and a loop of symbolic links fail the open; a directory, a FIFO and a
// device such as /dev/zero, which never ends and would keep the header search reading for
// ever, are refused here.
int OpenPlainDescriptor(const char* path, std::string& problem, std::size_t& size)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = std::strerror(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        problem = kNotRegularFile;
    } else {
        size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
        return fd;
    }
    close(fd);
    return -1;
}

std::FILE* OpenPlainFile(const char* path, std::string& problem)
{
    std::size_t size = 0;
    const int fd = OpenPlainDescriptor(path, problem, size);
    if (fd < 0)
        return nullptr;
    // Reading a plain file never waits anyway, but the stream is given an ordinary descriptor.
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(fd, "r");
    if (file != nullptr)
        return file;
    problem = std::strerror(errno);
    close(fd);
    return nullptr;
}

long long CountRestOfBlock(CLineReader& reader, long long counted)
{
    std::string_view line;
    while (reader.ReadLine(line) && ContinuesBlock(line))
        ++counted;
    return counted;
}

}  // namespace datafile

using namespace datafile;

namespace {

// Closes the descriptor it holds, if any, when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

void TabsToCommas(char* line)
{
    for (; *line != '\0'; ++line) {
        if (*line == '\t')
            *line = ',';
    }
}

namespace {

// Skips skipLines lines, then reads on to the first data line; false when the file ends first.
bool FindFirstDataLine(CLineReader& reader, int skipLines, std::string_view& line)
{
    for (int i = 0; i < skipLines; ++i) {
        if (!reader.ReadLine(line))
            return false;
    }
    do {
        if (!reader.ReadLine(line))
            return false;
    } while (!IsFirstDataLine(line));
    return true;
}

// The first newline in [p, p + window), or nullptr. Lines of data are short: the 32 bytes from
// p, which may be read, are looked at in two compares, and memchr, a call, is for the rest.
inline const char* FindNewline(const char* p, std::size_t window)
{
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, newline))) |
                      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, newline)))
                          << 16;
    if (mask != 0) {
        const auto at = static_cast<std::size_t>(std::countr_zero(mask));
        return at < window ? p + at : nullptr;
    }
    if (window <= 32)
        return nullptr;
    return static_cast<const char*>(std::memchr(p + 32, '\n', window - 32));
#else
    return static_cast<const char*>(std::memchr(p, '\n', window));
#endif
}

// How a block line is read: the pair scan for the first two fields, the common case, which
// goes to it without a call between, or the scan of the fields asked for.
// Returns how many fields it read (numberscan::ScanFields).
template <bool kFirstTwo>
int ScanLine(const char* begin, const char* end, const char* readable, numberscan::PairForm form,
             const DataReadOptions& options, float& x, float& y)
{
    if constexpr (kFirstTwo)
        return numberscan::ScanPair(begin, end, readable, form, x, y);
    else
        return numberscan::ScanFields(begin, end, readable, form, options.xColumn, options.yColumn,
                                      x, y);
}

// The same for a line of the buffer that a newline ends: the common pair at once
// (numberscan::ScanLinePair, which reads both fields or none), anything else as above.
template <bool kFirstTwo>
int ScanBufferedLine(const char* begin, const char* newline, const char* readable,
                     numberscan::PairForm form, const DataReadOptions& options, float& x, float& y)
{
    if constexpr (kFirstTwo) {
        if (numberscan::ScanLinePair(begin, form, x, y))
            return 2;
    }
    return ScanLine<kFirstTwo>(begin, newline, readable, form, options, x, y);
}

// What the loop below reads past a buffered line: the newline search 32 bytes from the line's
// start, the pair scan its slack past the newline.
static_assert(CLineReader::kReadableSlack >= 32 &&
              CLineReader::kReadableSlack >= numberscan::kLinePairSlack);

// The points of the block, from the line after the first data line on.
//
// Most lines are read straight from the reader's buffer, without a call to ReadLine: a line
// that starts in the buffer, continues the block and has its newline within the first 199
// bytes (198 characters before it) is a line that ReadLine would give whole, and it is the
// same line to the scan. The scan is given the text up to the newline, without it: a newline
// at the end of a line, and a carriage return right before one, are white space that ends
// the numbers and after which the scan looks for nothing, so whether they are there or not
// changes no number. Anything else (a longer line, which ReadLine cuts into pieces, a line
// whose newline is not buffered yet, a last line without one) goes to ReadLine, one line at a
// time, and the buffer is taken up again after it.
//
// With kCountFields, `widest` becomes the most fields a line read had, and the loop stops once
// a line has reached the later of the two fields, for the loop without the count to go on: the
// count, small as it is, shows in this loop's time. `over` says that the block or the file has
// ended.
template <bool kFirstTwo, bool kCountFields>
int ReadBlock(CLineReader& reader, numberscan::PairForm form, const DataReadOptions& options,
              float& x, float& y, int& widest, bool& over, float* xValues, float* yValues,
              int count, int maxPoints)
{
    const int lastField = std::max(options.xColumn, options.yColumn);
    auto reached = [&] { return kCountFields && widest >= lastField; };
    while (count < maxPoints && !reached()) {
        const char* const begin = reader.BufferedBegin();
        const char* const end = reader.BufferedEnd();
        const char* const readable = reader.ReadableEnd();
        const char* p = begin;
        bool ended = false;
        while (count < maxPoints && p != end) {
            if (!InSet(kBlockStartSet, *p)) {
                ended = true;
                break;
            }
            const std::size_t window = std::min<std::size_t>(end - p, CLineReader::kMaxLine);
            const char* const newline = FindNewline(p, window);
            if (newline == nullptr)
                break;
            const int fields =
                ScanBufferedLine<kFirstTwo>(p, newline, readable, form, options, x, y);
            xValues[count] = x;
            yValues[count] = y;
            ++count;
            p = newline + 1;
            if constexpr (kCountFields) {
                widest = std::max(widest, fields);
                if (reached())
                    break;
            }
        }
        reader.Take(static_cast<std::size_t>(p - begin));
        over = ended;
        if (ended || count == maxPoints || reached())
            break;
        std::string_view line;
        if (!reader.ReadLine(line) || !ContinuesBlock(line)) {
            over = true;
            break;
        }
        const int fields = ScanLine<kFirstTwo>(line.data(), line.data() + line.size(),
                                               reader.ReadableEnd(), form, options, x, y);
        if constexpr (kCountFields)
            widest = std::max(widest, fields);
        xValues[count] = x;
        yValues[count] = y;
        ++count;
    }
    return count;
}

// The loop that counts, out of line: inlined beside the one that does not, it costs that one
// a tenth of its time, which the read of every ordinary file would pay.
template <bool kFirstTwo>
[[gnu::noinline]] int ReadCountingFields(CLineReader& reader, numberscan::PairForm form,
                                         const DataReadOptions& options, float& x, float& y,
                                         int& widest, bool& over, float* xValues, float* yValues,
                                         int maxPoints)
{
    return ReadBlock<kFirstTwo, true>(reader, form, options, x, y, widest, over, xValues, yValues,
                                      1, maxPoints);
}

// The points of the block after the first data line, whose fields are in `widest`: counted
// while no line has reached the later field, then read without the count. In a file of the
// fields asked for, the first line has reached it, and the count is over before it starts.
template <bool kFirstTwo>
int ReadRestOfBlock(CLineReader& reader, numberscan::PairForm form, const DataReadOptions& options,
                    float& x, float& y, int& widest, float* xValues, float* yValues, int maxPoints)
{
    bool over = false;
    const int count = ReadCountingFields<kFirstTwo>(reader, form, options, x, y, widest, over,
                                                    xValues, yValues, maxPoints);
    if (over)
        return count;
    return ReadBlock<kFirstTwo, false>(reader, form, options, x, y, widest, over, xValues, yValues,
                                       count, maxPoints);
}

// The reader's one loop. With countRest, a read that stops at maxPoints goes on through the
// rest of the block to count its points: the lines are cut as for reading, and only their
// first character is looked at.
DataFileRead ReadPoints(const char* path, int skipLines, float* xValues, float* yValues,
                        int maxPoints, bool countRest, const DataReadOptions& options)
{
    DataFileRead result;
    if (maxPoints <= 0)
        return result;
    std::string problem;
    std::size_t size = 0;
    const Descriptor file(OpenPlainDescriptor(path, problem, size));
    if (file.Get() < 0)
        return result;
    CLineReader reader(file.Get(), size);
    std::string_view line;
    if (!FindFirstDataLine(reader, skipLines, line))
        return result;

    const numberscan::PairForm form = FormOf(ChooseSeparator(line));
    // The parse values carry over from point to point; what the first data line leaves
    // unsupplied is 0.
    float x = 0.0f;
    float y = 0.0f;
    const bool firstTwo = options.DefaultColumns();
    int widest = firstTwo ? ScanLine<true>(line.data(), line.data() + line.size(),
                                           reader.ReadableEnd(), form, options, x, y)
                          : ScanLine<false>(line.data(), line.data() + line.size(),
                                            reader.ReadableEnd(), form, options, x, y);
    xValues[0] = x;
    yValues[0] = y;
    const int count = firstTwo ? ReadRestOfBlock<true>(reader, form, options, x, y, widest, xValues,
                                                       yValues, maxPoints)
                               : ReadRestOfBlock<false>(reader, form, options, x, y, widest,
                                                        xValues, yValues, maxPoints);
    result.stored = count;
    result.inFile = countRest && count == maxPoints ? CountRestOfBlock(reader, count) : count;
    result.widestLine = widest;
    return result;
}

}  // namespace

namespace datafile {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

DataFileRead ReadLineByLine(const char* path, int skipLines, float* xValues, float* yValues,
                            int maxPoints, bool countRest, const DataReadOptions& options)
{
    DataFileRead result;
    if (maxPoints <= 0)
        return result;
    std::string problem;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenPlainFile(path, problem));
    if (!file)
        return result;
    CLineReader reader(file.get());
    std::string_view line;
    if (!FindFirstDataLine(reader, skipLines, line))
        return result;

    const numberscan::PairForm form = FormOf(ChooseSeparator(line));
    float x = 0.0f;
    float y = 0.0f;
    int count = 0;
    int widest = 0;
    for (;;) {
        const char* const end = line.data() + line.size();
        const int fields = options.DefaultColumns()
                               ? numberscan::ScanPairReference(line.data(), end, form, x, y)
                               : numberscan::ScanFields(line.data(), end, end, form,
                                                        options.xColumn, options.yColumn, x, y);
        widest = std::max(widest, fields);
        xValues[count] = x;
        yValues[count] = y;
        ++count;
        if (count == maxPoints || !reader.ReadLine(line) || !ContinuesBlock(line))
            break;
    }
    result.stored = count;
    result.inFile = countRest && count == maxPoints ? CountRestOfBlock(reader, count) : count;
    result.widestLine = widest;
    return result;
}

}  // namespace datafile

int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, false, {}).stored;
}

DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, true, {});
}

int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints,
                 const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, false, options).stored;
}

DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints, const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, true, options);
}

std::string ColumnsNotReachedNote(const DataReadOptions& options, int widestLine)
{
    // The fields never read: past the widest line, or below the first field.
    auto missed = [widestLine](int field) { return field < 1 || field > widestLine; };
    const int low = std::min(options.xColumn, options.yColumn);
    const int high = std::max(options.xColumn, options.yColumn);
    std::string fields;
    if (missed(low))
        fields = std::to_string(low);
    if (missed(high) && high != low)
        fields += (fields.empty() ? "" : " or ") + std::to_string(high);
    if (fields.empty())
        return {};
    const std::string most =
        widestLine > 0 ? "the most is " + std::to_string(widestLine) : "none has a number";
    return "no line has field " + fields + " (" + most + ")";
}

std::string DataFileOpenProblem(const char* path)
{
    std::string problem;
    std::size_t size = 0;
    const Descriptor file(OpenPlainDescriptor(path, problem, size));
    return problem;
}
