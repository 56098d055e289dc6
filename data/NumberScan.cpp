#include "data/NumberScan.h"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace numberscan {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p, const char* end)
{
    while (p != end && IsDigit(*p))
        ++p;
    return p;
}

// The decimal exponent k of the number written as d.ddd x 10^k, for a mantissa of digits
// [begin, point), an optional "." and digits up to mantissaEnd, and a written exponent. Only its
// sign is used: a float out of range is either at least 10^38 or below 10^-45, so the sign
// tells an overflow from an underflow without any further arithmetic.
long ScientificExponent(const char* begin, const char* point, const char* mantissaEnd,
                        long writtenExponent)
{
    const char* p = begin;
    while (p != point && *p == '0')
        ++p;
    if (p != point)
        return writtenExponent + static_cast<long>(point - p) - 1;
    long position = 0;
    for (p = point == mantissaEnd ? point : point + 1; p != mantissaEnd; ++p) {
        --position;
        if (*p != '0')
            return writtenExponent + position;
    }
    return 0;  // all zeros never get here: zero is in range
}

// Reads the digits of an exponent, saturating far beyond any float exponent so that a line of
// digits cannot overflow the count.
long ReadExponent(const char* p, const char* end, bool negative)
{
    constexpr long kSaturation = 100000;
    long e = 0;
    for (; p != end && IsDigit(*p); ++p) {
        if (e < kSaturation)
            e = e * 10 + (*p - '0');
    }
    return negative ? -e : e;
}

// A decimal is worked out in one float operation, exactly rounded as IEEE arithmetic rounds
// every operation, when both of its operands are floats as they stand: its digits as an integer
// below 2^24, and a power of ten up to 10^10 (5^10 is below 2^24 too).
constexpr std::uint32_t kExactDigitsLimit = std::uint32_t{1} << 24;
constexpr long kExactPowerLimit = 10;
constexpr float kExactPowersOfTen[kExactPowerLimit + 1] = {
    1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f,
};
// An exponent beyond this is far outside the float range whatever the digits before it are.
constexpr long kExponentLimit = 100000;

}  // namespace

const char* SkipScanSpace(const char* p, const char* end)
{
    while (p != end && IsScanSpace(*p))
        ++p;
    return p;
}

const char* ScanFloatReference(const char* p, const char* end, float& value)
{
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* mantissa = p;
    p = SkipDigits(p, end);
    const char* point = p;
    bool anyDigit = p != mantissa;
    if (p != end && *p == '.') {
        const char* fraction = p + 1;
        p = SkipDigits(fraction, end);
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit)
        return nullptr;
    const char* mantissaEnd = p;

    // What from_chars is given stops before an exponent that has no digits, which is what
    // glibc's strtof makes of the text that its scanf took.
    const char* numberEnd = mantissaEnd;
    long writtenExponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        const char* digits = p;
        p = SkipDigits(p, end);
        if (p != digits) {
            numberEnd = p;
            writtenExponent = ReadExponent(digits, p, negativeExponent);
        }
    }

    // from_chars knows no '+', so the sign is applied afterwards; rounding to nearest is
    // symmetric, so negating the rounded magnitude gives the rounded negative number.
    float magnitude = 0.0f;
    const std::from_chars_result r =
        std::from_chars(mantissa, numberEnd, magnitude, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars refuses what strtof turns into infinity or zero.
        magnitude = ScientificExponent(mantissa, point, mantissaEnd, writtenExponent) > 0
                        ? std::numeric_limits<float>::infinity()
                        : 0.0f;
    }
    value = negative ? -magnitude : magnitude;
    return p;
}

namespace {

// The part after the mantissa, for a mantissa whose digits make `digits` x 10^exponent: the
// exponent, then the value in one float operation when both operands are exact, or else the
// reference scan of the whole number from start. p is just after the mantissa.
inline const char* FinishShortDecimal(const char* start, const char* p, const char* end,
                                      std::uint32_t digits, long exponent, bool negative,
                                      float& value)
{
    // An exponent letter or sign without digits is taken and adds nothing, as in the reference.
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        long written = 0;
        for (; p != end && IsDigit(*p); ++p) {
            written = written * 10 + (*p - '0');
            if (written > kExponentLimit)
                return ScanFloatReference(start, end, value);
        }
        exponent += negativeExponent ? -written : written;
    }
    if (exponent < -kExactPowerLimit || exponent > kExactPowerLimit)
        return ScanFloatReference(start, end, value);

    const float exact = static_cast<float>(digits);
    const float magnitude =
        exponent < 0 ? exact / kExactPowersOfTen[-exponent] : exact * kExactPowersOfTen[exponent];
    // Negated afterwards, as in the reference, so that "-0" is -0.
    value = negative ? -magnitude : magnitude;
    return p;
}

// The short-decimal scan a character at a time, for a number too near the end of what may be
// read for a word at a time, and for a run of eight digits or more.
const char* ScanShortDecimalBytes(const char* p, const char* end, float& value)
{
    const char* const start = p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // The mantissa's digits as one integer, the point aside; leading zeros add nothing to it.
    // At the first digit that takes it to the limit, the number is the reference scan's.
    std::uint32_t digits = 0;
    const char* const mantissa = p;
    for (; p != end && IsDigit(*p); ++p) {
        digits = digits * 10 + static_cast<std::uint32_t>(*p - '0');
        if (digits >= kExactDigitsLimit)
            return ScanFloatReference(start, end, value);
    }
    bool anyDigit = p != mantissa;
    long exponent = 0;  // of ten, for the integer `digits`
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        for (; p != end && IsDigit(*p); ++p) {
            digits = digits * 10 + static_cast<std::uint32_t>(*p - '0');
            if (digits >= kExactDigitsLimit)
                return ScanFloatReference(start, end, value);
        }
        anyDigit = anyDigit || p != fraction;
        exponent = -static_cast<long>(p - fraction);
    }
    if (!anyDigit)
        return nullptr;
    return FinishShortDecimal(start, p, end, digits, exponent, negative, value);
}

// A run of up to eight digits read as one word: how many digits start at p, and their value.
// The eight bytes from p may be read; only the first `room` of them are text.
struct DigitRun {
    int length;
    std::uint32_t value;
};

constexpr std::uint64_t kEachByte = 0x0101010101010101;

DigitRun ReadDigitRun(const char* p, std::ptrdiff_t room)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // A byte's top bit is set in one of the two when it is no digit. A borrow or a carry only
    // leaves a byte that is no digit, so the lowest flagged byte is the first that is not one.
    const std::uint64_t offDigits = word - '0' * kEachByte;
    std::uint64_t notDigit = ((word + 0x46 * kEachByte) | offDigits) & (0x80 * kEachByte);
    if (room < 8)
        notDigit |= (0x80 * kEachByte) << (8 * room);
    const int length = notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
    // The digits moved to the top of the word, zeros below them, make an eight-digit number
    // with leading zeros, which three multiplications read. Two shifts, for a shift of 64.
    const unsigned shift = 8 * static_cast<unsigned>(8 - length);
    std::uint64_t v = (offDigits << (shift / 2)) << (shift - shift / 2);
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
        32;
    return {length, static_cast<std::uint32_t>(v)};
}

constexpr std::uint64_t kPowersOfTen[9] = {1,      10,      100,      1000,     10000,
                                           100000, 1000000, 10000000, 100000000};

// Adds the run of digits at p to `digits`, a word at a time, and returns the end of the run;
// returns nullptr when the digits reach the limit, or the run comes too near `readable` for a
// word to be read.
const char* AddDigitRun(const char* p, const char* end, const char* readable, std::uint64_t& digits)
{
    for (;;) {
        if (readable - p < 8)
            return nullptr;
        const DigitRun run = ReadDigitRun(p, end - p);
        digits = digits * kPowersOfTen[run.length] + run.value;
        p += run.length;
        if (digits >= kExactDigitsLimit)
            return nullptr;
        if (run.length < 8)
            return p;
    }
}

}  // namespace

const char* ScanFloat(const char* p, const char* end, const char* readable, float& value)
{
    if (readable - p < 1)
        return ScanShortDecimalBytes(p, end, value);
    const char* const start = p;
    // Without a branch: the sign of numbers in a column comes and goes with no pattern.
    const char c = *p;
    const bool sign = (p != end) & ((c == '+') | (c == '-'));
    const bool negative = sign & (c == '-');
    p += sign;

    // Where the word scan cannot go on, the character scan starts the number afresh; it hands
    // the reference scan what it cannot take either.
    std::uint64_t digits = 0;
    const char* const mantissa = p;
    p = AddDigitRun(p, end, readable, digits);
    if (p == nullptr)
        return ScanShortDecimalBytes(start, end, value);
    bool anyDigit = p != mantissa;
    long exponent = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        p = AddDigitRun(p, end, readable, digits);
        if (p == nullptr)
            return ScanShortDecimalBytes(start, end, value);
        anyDigit = anyDigit || p != fraction;
        exponent = -static_cast<long>(p - fraction);
    }
    if (!anyDigit)
        return nullptr;
    return FinishShortDecimal(start, p, end, static_cast<std::uint32_t>(digits), exponent, negative,
                              value);
}

const char* ScanFloat(const char* p, const char* end, float& value)
{
    return ScanFloat(p, end, end, value);
}

namespace {

// The pair a character at a time, with the scan it is given.
template <const char* (*scan)(const char*, const char*, const char*, float&)>
void ScanPairInSteps(const char* p, const char* end, const char* readable, PairForm form, float& x,
                     float& y)
{
    const bool tabIsComma = form == PairForm::TabAsComma;
    auto skipSpace = [end, tabIsComma](const char* q) {
        while (q != end && IsScanSpace(*q) && !(tabIsComma && *q == '\t'))
            ++q;
        return q;
    };
    p = scan(skipSpace(p), end, readable, x);
    if (p == nullptr)
        return;
    p = skipSpace(p);
    if (form != PairForm::Blanks) {
        if (p == end || !(*p == ',' || (tabIsComma && *p == '\t')))
            return;
        p = skipSpace(p + 1);
    }
    scan(p, end, readable, y);
}

const char* ScanFloatReferenceWithin(const char* p, const char* end, const char*, float& value)
{
    return ScanFloatReference(p, end, value);
}

const char* ScanFloatWithin(const char* p, const char* end, const char* readable, float& value)
{
    return ScanFloat(p, end, readable, value);
}

#if defined(__SSE2__)

// A line of up to this many characters is looked at whole: one bit a character for each kind
// of character that the pair's syntax tells apart, so that the numbers are found by bit
// arithmetic, with no character-by-character loop whose end the processor must guess.
constexpr std::ptrdiff_t kWholeLine = 32;
// Reading a whole line, and two words of digits from its last character, needs this much room.
constexpr std::ptrdiff_t kWholeLineRoom = kWholeLine + 32;

struct LineBits {
    std::uint64_t digit, space, point, plus, minus, exponent, comma;
};

std::uint64_t Bits(__m128i low, __m128i high)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(high))) << 16;
}

LineBits ClassifyLine(const char* p, std::ptrdiff_t length, bool tabIsComma)
{
    const __m128i v[2] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))};
    auto is = [&v](char c) {
        const __m128i b = _mm_set1_epi8(c);
        return Bits(_mm_cmpeq_epi8(v[0], b), _mm_cmpeq_epi8(v[1], b));
    };
    // Signed compares: a byte of 0x80 and above is below every character looked for.
    auto within = [&v](char low, char high) {
        const __m128i below = _mm_set1_epi8(static_cast<char>(low - 1));
        const __m128i above = _mm_set1_epi8(static_cast<char>(high + 1));
        auto in = [&](__m128i x) {
            return _mm_and_si128(_mm_cmpgt_epi8(x, below), _mm_cmplt_epi8(x, above));
        };
        return Bits(in(v[0]), in(v[1]));
    };
    const std::uint64_t inLine = (std::uint64_t{1} << length) - 1;
    const std::uint64_t tab = is('\t');
    LineBits bits;
    bits.digit = within('0', '9') & inLine;
    bits.space = (is(' ') | within('\t', '\r')) & ~(tabIsComma ? tab : 0) & inLine;
    bits.point = is('.') & inLine;
    bits.plus = is('+') & inLine;
    bits.minus = is('-') & inLine;
    bits.exponent = (is('e') | is('E')) & inLine;
    bits.comma = (is(',') | (tabIsComma ? tab : 0)) & inLine;
    return bits;
}

// The value of the `count` digits (0 to 8) at p, with eight bytes from p readable.
std::uint32_t DigitsValue(const char* p, int count)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const unsigned shift = 8 * static_cast<unsigned>(8 - count);
    std::uint64_t v = ((word - '0' * kEachByte) << (shift / 2)) << (shift - shift / 2);
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

// The first position from i on that does not hold a character of `set`.
int SkipSet(std::uint64_t set, int i) { return i + std::countr_zero(~(set >> i)); }

constexpr int kNoNumber = -1;
constexpr int kScanText = -2;

// The number at position i of the line: its end, with its value stored; kNoNumber; or
// kScanText for a number with an exponent or with more digits than a word, which the
// character scan reads from its text.
int NumberAt(const LineBits& bits, const char* line, int i, float& value)
{
    const int sign = static_cast<int>(((bits.plus | bits.minus) >> i) & 1);
    const bool negative = (bits.minus >> i) & 1;
    const int whole = i + sign;
    const int point = SkipSet(bits.digit, whole);
    const int hasPoint = static_cast<int>((bits.point >> point) & 1);
    const int fraction = point + hasPoint;
    const int mantissaEnd = hasPoint != 0 ? SkipSet(bits.digit, fraction) : point;
    const int wholeDigits = point - whole;
    const int fractionDigits = mantissaEnd - fraction;
    if (wholeDigits + fractionDigits == 0)
        return kNoNumber;
    if (((bits.exponent >> mantissaEnd) & 1) != 0 || wholeDigits > 8 ||
        fractionDigits > kExactPowerLimit)
        return kScanText;
    // The fraction in two words, the second of them empty for eight digits or fewer.
    const int firstWord = fractionDigits < 8 ? fractionDigits : 8;
    const int secondWord = fractionDigits - firstWord;
    const std::uint64_t digits =
        (static_cast<std::uint64_t>(DigitsValue(line + whole, wholeDigits)) *
             kPowersOfTen[firstWord] +
         DigitsValue(line + fraction, firstWord)) *
            kPowersOfTen[secondWord] +
        DigitsValue(line + fraction + 8, secondWord);
    if (digits >= kExactDigitsLimit)
        return kScanText;
    // At most ten decimals: the power of ten is exact.
    const float magnitude =
        static_cast<float>(static_cast<std::uint32_t>(digits)) / kExactPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return mantissaEnd;
}

// The pair of a line of at most kWholeLine characters, with kWholeLineRoom readable from p.
void ScanPairWholeLine(const char* p, const char* end, const char* readable, PairForm form,
                       float& x, float& y)
{
    const LineBits bits = ClassifyLine(p, end - p, form == PairForm::TabAsComma);
    int i = SkipSet(bits.space, 0);
    int next = NumberAt(bits, p, i, x);
    if (next == kScanText) {
        ScanPairInSteps<ScanFloatWithin>(p + i, end, readable, form, x, y);
        return;
    }
    if (next == kNoNumber)
        return;
    i = SkipSet(bits.space, next);
    if (form != PairForm::Blanks) {
        if (((bits.comma >> i) & 1) == 0)
            return;
        i = SkipSet(bits.space, i + 1);
    }
    if (NumberAt(bits, p, i, y) == kScanText)
        ScanFloat(p + i, end, readable, y);
}

#endif

}  // namespace

void ScanPair(const char* p, const char* end, const char* readable, PairForm form, float& x,
              float& y)
{
#if defined(__SSE2__)
    if (end - p <= kWholeLine && readable - p >= kWholeLineRoom) {
        ScanPairWholeLine(p, end, readable, form, x, y);
        return;
    }
#endif
    ScanPairInSteps<ScanFloatWithin>(p, end, readable, form, x, y);
}

void ScanFields(const char* p, const char* end, const char* readable, PairForm form, int xField,
                int yField, float& x, float& y)
{
    if (xField == 1 && yField == 2) {
        ScanPair(p, end, readable, form, x, y);
        return;
    }
    // The pair's steps, repeated: a separator before every field after the first.
    const bool tabIsComma = form == PairForm::TabAsComma;
    auto skipSpace = [end, tabIsComma](const char* q) {
        while (q != end && IsScanSpace(*q) && !(tabIsComma && *q == '\t'))
            ++q;
        return q;
    };
    const int lastField = xField > yField ? xField : yField;
    p = skipSpace(p);
    for (int field = 1; field <= lastField; ++field) {
        if (field > 1) {
            p = skipSpace(p);
            if (form != PairForm::Blanks) {
                if (p == end || !(*p == ',' || (tabIsComma && *p == '\t')))
                    return;
                p = skipSpace(p + 1);
            }
        }
        float value = 0.0f;
        p = ScanFloat(p, end, readable, value);
        if (p == nullptr)
            return;
        if (field == xField)
            x = value;
        if (field == yField)
            y = value;
    }
}

void ScanPairReference(const char* p, const char* end, PairForm form, float& x, float& y)
{
    ScanPairInSteps<ScanFloatReferenceWithin>(p, end, end, form, x, y);
}

}  // namespace numberscan
