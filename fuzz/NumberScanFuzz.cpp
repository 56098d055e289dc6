// Fuzz target for the number scan: numberscan::ScanFloat, with and without room to read past
// the text, against numberscan::ScanFloatReference, the scan whose rules are the rules, on any
// bytes.
//
// Checked on every input, from each of the first few positions of the text: both give the same
// end, nullptr included, and the same float bit for bit (the sign of a zero too); where there
// is no number, the value is left alone. The text as a line of two numbers, in each form, must
// give numberscan::ScanPair's x and y as numberscan::ScanPairReference gives them. The bytes live
// in an allocation of their own size, so that a read beyond what may be read is AddressSanitizer's
// to see.
//
// The quick scans of a line that a newline ends (data/LinePairScan.h) are held to the same
// references on the text cut at its first newline (or given one at its end), with digits past
// the newline to catch a scan that takes them: numberscan::ScanShortDecimalInLine, where it
// takes a number, must give ScanFloatReference's end and value, and numberscan::ScanLinePair,
// where it takes the line, ScanPairReference's x and y; where they do not, nothing is touched.
//
// The exact scans are held to theirs the same way: numberscan::ScanExact, with and without room,
// must give numberscan::ScanExactReference's end, double and float (whose double is
// std::from_chars's and whose float is ScanFloatReference's, each from the text), and its float
// must be ScanFloat's; the exact pair and line scans must give the exact reference pair's. The
// reference double is held to the C library's strtod, and its float to strtof, wherever they
// take the same text (they differ on purpose on "inf", "nan", hexadecimal numbers and an
// exponent letter without digits).
//
// The first byte of the input says how many of the bytes after it, at their end, are no part
// of the text but may be read (0 to 31); the rest is the text.
//
// Build and run: fuzz/build-and-run.sh <seconds> <build folder>.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "data/LinePairScan.h"
#include "data/NumberScan.h"

namespace {

constexpr std::uint32_t kSentinelBits = 0x7fc0dead;  // a NaN that no scan produces
constexpr std::size_t kStarts = 8;

float Sentinel()
{
    float f;
    std::memcpy(&f, &kSentinelBits, sizeof f);
    return f;
}

std::uint32_t Bits(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::uint64_t Bits(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

constexpr std::uint64_t kExactSentinelBits = 0x7ff8dead0000beefULL;

numberscan::Exact ExactSentinel()
{
    numberscan::Exact number;
    std::memcpy(&number.exact, &kExactSentinelBits, sizeof number.exact);
    number.value = Sentinel();
    return number;
}

void CompareExact(const char* what, const char* text, const char* p, const char* gotEnd,
                  const numberscan::Exact& got, const char* wantEnd, const numberscan::Exact& want)
{
    if (gotEnd == wantEnd && Bits(got.exact) == Bits(want.exact) &&
        Bits(got.value) == Bits(want.value))
        return;
    std::fprintf(stderr,
                 "%s from offset %td: end %td, value %a and %a (0x%016llx, 0x%08x); the "
                 "reference: end %td, value %a and %a (0x%016llx, 0x%08x)\n",
                 what, p - text, gotEnd == nullptr ? -1 : gotEnd - text, got.exact,
                 static_cast<double>(got.value), static_cast<unsigned long long>(Bits(got.exact)),
                 Bits(got.value), wantEnd == nullptr ? -1 : wantEnd - text, want.exact,
                 static_cast<double>(want.value), static_cast<unsigned long long>(Bits(want.exact)),
                 Bits(want.value));
    std::abort();
}

// The reference's number against the C library's, where the C library takes the same text: a
// copy of it that a NUL ends, for strtod and strtof. Leading white space is no number to the
// reference, which the C library would pass over.
void CompareWithCLibrary(const char* p, const char* end, const char* wantEnd,
                         const numberscan::Exact& want)
{
    if (wantEnd == nullptr)
        return;
    static std::string copy;
    copy.assign(p, end);
    char* theirEnd = nullptr;
    const double exact = std::strtod(copy.c_str(), &theirEnd);
    if (theirEnd - copy.c_str() != wantEnd - p)
        return;
    const float value = std::strtof(copy.c_str(), &theirEnd);
    if (Bits(exact) != Bits(want.exact) || Bits(value) != Bits(want.value)) {
        std::fprintf(stderr, "the reference scan of %.*s gives %a and %a, strtod %a, strtof %a\n",
                     static_cast<int>(wantEnd - p), p, want.exact, static_cast<double>(want.value),
                     exact, static_cast<double>(value));
        std::abort();
    }
}

void Compare(const char* what, const char* text, const char* p, const char* gotEnd, float got,
             const char* wantEnd, float want)
{
    if (gotEnd == wantEnd && Bits(got) == Bits(want))
        return;
    std::fprintf(stderr,
                 "%s from offset %td: end %td, value %a (0x%08x); the reference: end %td, "
                 "value %a (0x%08x)\n",
                 what, p - text, gotEnd == nullptr ? -1 : gotEnd - text, got, Bits(got),
                 wantEnd == nullptr ? -1 : wantEnd - text, want, Bits(want));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t bytes = size - 1;
    const std::size_t beyond = data[0] % 32 < bytes ? data[0] % 32 : bytes;
    const std::unique_ptr<char[]> copy(new char[bytes == 0 ? 1 : bytes]);
    std::memcpy(copy.get(), data + 1, bytes);
    const char* const text = copy.get();
    const char* const end = text + (bytes - beyond);
    const char* const readable = text + bytes;

    for (std::size_t start = 0; start < kStarts && text + start <= end; ++start) {
        const char* const p = text + start;
        float want = Sentinel();
        const char* const wantEnd = numberscan::ScanFloatReference(p, end, want);
        if (wantEnd == nullptr && Bits(want) != kSentinelBits)
            std::abort();
        float got = Sentinel();
        Compare("ScanFloat", text, p, numberscan::ScanFloat(p, end, got), got, wantEnd, want);
        got = Sentinel();
        Compare("ScanFloat with room past the text", text, p,
                numberscan::ScanFloat(p, end, readable, got), got, wantEnd, want);

        numberscan::Exact wantExact = ExactSentinel();
        const char* const wantExactEnd = numberscan::ScanExactReference(p, end, wantExact);
        if (wantExactEnd != wantEnd || (wantEnd != nullptr && Bits(wantExact.value) != Bits(want)))
            std::abort();
        if (wantExactEnd == nullptr && Bits(wantExact.exact) != kExactSentinelBits)
            std::abort();
        CompareWithCLibrary(p, end, wantExactEnd, wantExact);
        numberscan::Exact gotExact = ExactSentinel();
        CompareExact("ScanExact", text, p, numberscan::ScanExact(p, end, gotExact), gotExact,
                     wantExactEnd, wantExact);
        gotExact = ExactSentinel();
        CompareExact("ScanExact with room past the text", text, p,
                     numberscan::ScanExact(p, end, readable, gotExact), gotExact, wantExactEnd,
                     wantExact);
    }
    // The line at once against the pair a character at a time, in each form, from values that
    // the line leaves alone or not.
    const numberscan::PairForm forms[] = {numberscan::PairForm::Blanks, numberscan::PairForm::Comma,
                                          numberscan::PairForm::TabAsComma};
    for (const numberscan::PairForm form : forms) {
        float x = Sentinel();
        float y = -0.0f;
        float wantX = x;
        float wantY = y;
        numberscan::ScanPair(text, end, readable, form, x, y);
        numberscan::ScanPairReference(text, end, form, wantX, wantY);
        Compare("ScanPair x", text, text, end, x, end, wantX);
        Compare("ScanPair y", text, text, end, y, end, wantY);

        numberscan::Exact exactX = ExactSentinel();
        numberscan::Exact exactY{-0.0, -0.0f};
        numberscan::Exact wantExactX = exactX;
        numberscan::Exact wantExactY = exactY;
        numberscan::ScanPair(text, end, readable, form, exactX, exactY);
        numberscan::ScanPairReference(text, end, form, wantExactX, wantExactY);
        CompareExact("exact ScanPair x", text, text, end, exactX, end, wantExactX);
        CompareExact("exact ScanPair y", text, text, end, exactY, end, wantExactY);
        Compare("exact ScanPair's float x", text, text, end, exactX.value, end, wantX);
        Compare("exact ScanPair's float y", text, text, end, exactY.value, end, wantY);
    }

    // The text as a line of a buffer: up to its first newline, then the newline and digits.
    const std::string_view whole(text, bytes);
    const std::size_t lineLength = std::min(whole.find('\n'), whole.size());
    static std::string line;
    line.assign(text, lineLength);
    line += '\n';
    line.append(numberscan::kLinePairSlack, '7');
    const char* const lineText = line.data();
    const char* const newline = lineText + lineLength;
    for (std::size_t start = 0; start < kStarts && start <= lineLength; ++start) {
        const char* const p = lineText + start;
        float got = Sentinel();
        const char* const gotEnd = numberscan::ScanShortDecimalInLine(p, got);
        if (gotEnd == nullptr) {
            if (Bits(got) != kSentinelBits)
                std::abort();
            continue;
        }
        float want = Sentinel();
        const char* const wantEnd = numberscan::ScanFloatReference(p, newline, want);
        Compare("ScanShortDecimalInLine", lineText, p, gotEnd, got, wantEnd, want);
    }
    for (std::size_t start = 0; start < kStarts && start <= lineLength; ++start) {
        const char* const p = lineText + start;
        numberscan::Exact got = ExactSentinel();
        const char* const gotEnd = numberscan::ScanShortDecimalInLine(p, got);
        if (gotEnd == nullptr) {
            if (Bits(got.exact) != kExactSentinelBits || Bits(got.value) != kSentinelBits)
                std::abort();
            continue;
        }
        numberscan::Exact want = ExactSentinel();
        const char* const wantEnd = numberscan::ScanExactReference(p, newline, want);
        CompareExact("exact ScanShortDecimalInLine", lineText, p, gotEnd, got, wantEnd, want);
    }
    for (const numberscan::PairForm form : forms) {
        float x = Sentinel();
        float y = Sentinel();
        if (!numberscan::ScanLinePair(lineText, form, x, y)) {
            if (Bits(x) != kSentinelBits || Bits(y) != kSentinelBits)
                std::abort();
            continue;
        }
        float wantX = Sentinel();
        float wantY = Sentinel();
        numberscan::ScanPairReference(lineText, newline, form, wantX, wantY);
        Compare("ScanLinePair x", lineText, lineText, newline, x, newline, wantX);
        Compare("ScanLinePair y", lineText, lineText, newline, y, newline, wantY);
    }
    for (const numberscan::PairForm form : forms) {
        numberscan::Exact x = ExactSentinel();
        numberscan::Exact y = ExactSentinel();
        if (!numberscan::ScanLinePair(lineText, form, x, y)) {
            if (Bits(x.exact) != kExactSentinelBits || Bits(y.exact) != kExactSentinelBits ||
                Bits(x.value) != kSentinelBits || Bits(y.value) != kSentinelBits)
                std::abort();
            continue;
        }
        numberscan::Exact wantX = ExactSentinel();
        numberscan::Exact wantY = ExactSentinel();
        numberscan::ScanPairReference(lineText, newline, form, wantX, wantY);
        CompareExact("exact ScanLinePair x", lineText, lineText, newline, x, newline, wantX);
        CompareExact("exact ScanLinePair y", lineText, lineText, newline, y, newline, wantY);
    }
    return 0;
}
