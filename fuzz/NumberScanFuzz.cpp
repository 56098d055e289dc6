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
    return 0;
}
