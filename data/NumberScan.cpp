#include "data/NumberScan.h"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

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

namespace {

// The reference scan for either width: the same syntax, from_chars for the value.
template <class Real>
const char* ScanReference(const char* p, const char* end, Real& value)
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
    Real magnitude = 0;
    const std::from_chars_result r =
        std::from_chars(mantissa, numberEnd, magnitude, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars refuses what strtof and strtod turn into infinity or zero; a double out
        // of range is at least 10^308 or below 10^-323, so the sign tells it as for a float.
        magnitude = ScientificExponent(mantissa, point, mantissaEnd, writtenExponent) > 0
                        ? std::numeric_limits<Real>::infinity()
                        : Real{0};
    }
    value = negative ? -magnitude : magnitude;
    return p;
}

}  // namespace

const char* ScanFloatReference(const char* p, const char* end, float& value)
{
    return ScanReference(p, end, value);
}

const char* ScanDoubleReference(const char* p, const char* end, double& value)
{
    return ScanReference(p, end, value);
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

namespace {

// The word-at-a-time scan, for what the plain loop of ScanFloat does not finish.
const char* ScanFloatWords(const char* p, const char* end, const char* readable, float& value)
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

// The sign, the digits and the fraction of a decimal as the short scans read them: the digits,
// before and after the point, as one integer, and how many of them follow the point. What stops
// the scan (an exponent, the end of the field) is the caller's to look at.
struct PlainDecimal {
    const char* stop;
    const char* mantissa;
    std::uint64_t digits;
    long fraction;
    bool negative;
    bool anyDigit;
    // Nineteen characters of mantissa cannot have wrapped the 64-bit integer.
    bool Wrapped() const { return stop - mantissa > 19; }
};

inline PlainDecimal ScanPlainDecimal(const char* p, const char* end)
{
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const mantissa = p;
    std::uint64_t digits = 0;
    while (p != end && IsDigit(*p)) {
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    bool anyDigit = p != mantissa;
    long fraction = 0;
    if (p != end && *p == '.') {
        const char* const first = ++p;
        while (p != end && IsDigit(*p)) {
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        fraction = static_cast<long>(p - first);
        anyDigit = anyDigit || fraction != 0;
    }
    return {p, mantissa, digits, fraction, negative, anyDigit};
}

}  // namespace

// A short decimal, the common case, in a plain loop: the digits as one integer, then one float
// operation. Anything else (an exponent, too many digits, a long fraction) is the word scan's.
const char* ScanFloat(const char* p, const char* end, const char* readable, float& value)
{
    const PlainDecimal decimal = ScanPlainDecimal(p, end);
    if (!decimal.anyDigit)
        return nullptr;
    const char* const stop = decimal.stop;
    const std::uint64_t digits = decimal.digits;
    const long fraction = decimal.fraction;
    if ((stop != end && (*stop == 'e' || *stop == 'E')) || decimal.Wrapped() ||
        digits >= kExactDigitsLimit || fraction > kExactPowerLimit)
        return ScanFloatWords(p, end, readable, value);
    const float magnitude =
        static_cast<float>(static_cast<std::uint32_t>(digits)) / kExactPowersOfTen[fraction];
    value = decimal.negative ? -magnitude : magnitude;
    return stop;
}

const char* ScanFloat(const char* p, const char* end, float& value)
{
    return ScanFloat(p, end, end, value);
}

namespace {

// Beyond the float's exact range, a decimal whose digits make an integer up to 2^53 and whose
// power of ten is at most 10^22 either way has both as doubles as they stand, so that one
// double operation gives the double nearest the number.
constexpr std::uint64_t kWideDigitsLimit = std::uint64_t{1} << 53;
constexpr double kWideDigitsLimitAsDouble = 0x1p53;
constexpr long kWidePowerLimit = 22;
constexpr double kWidePowersOfTen[kWidePowerLimit + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
// The bits of a double below a normal float's last one, and their pattern at a halfway point.
constexpr std::uint64_t kBelowFloatBits = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t kHalfwayBits = std::uint64_t{1} << 28;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
// The bits of 2^-126, the least normal float, as a double.
constexpr std::uint64_t kLeastNormalFloatBits = std::uint64_t{1023 - 126} << 52;

// The number, its double known: the float is that double rounded, or at a tie the text's own
// float, read as ScanFloat reads it (to the same end), unless the double is known to be the
// number itself, which then rounds as its double does.
const char* FinishExact(const char* start, const char* end, const char* readable,
                        const char* numberEnd, double exact, bool isTheNumber, Exact& number)
{
    float value;
    if (!isTheNumber && IsFloatHalfway(exact))
        ScanFloat(start, end, readable, value);
    else
        value = static_cast<float>(exact);
    number = {exact, value};
    return numberEnd;
}

// What the quick scan below does not take: the double from from_chars.
[[gnu::noinline]] const char* ScanExactLongWay(const char* start, const char* end,
                                               const char* readable, Exact& number)
{
    double exact = 0.0;
    const char* const numberEnd = ScanDoubleReference(start, end, exact);
    return FinishExact(start, end, readable, numberEnd, exact, false, number);
}

}  // namespace

bool IsFloatHalfway(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & ~kSignBit;
    // From 2^-126 up a float has 24 bits, the double's first 24, and a halfway point has the
    // 25th alone set below them. Infinity has none set.
    if (bits >= kLeastNormalFloatBits)
        return (bits & kBelowFloatBits) == kHalfwayBits;
    // Below, the floats are the multiples of 2^-149 and the halfway points the odd multiples of
    // 2^-150; scaled by 2^150, a power of two, the double stays exact and below 2^24.
    const double scaled = std::bit_cast<double>(bits) * 0x1p150;
    const auto whole = static_cast<std::uint64_t>(scaled);
    return static_cast<double>(whole) == scaled && (whole & 1) != 0;
}

// A plain decimal, the common case, in one loop: the digits as one integer, then one double
// operation, where both operands are exact. Anything else goes to from_chars.
const char* ScanExact(const char* p, const char* end, const char* readable, Exact& number)
{
    const char* const start = p;
    const PlainDecimal decimal = ScanPlainDecimal(p, end);
    if (!decimal.anyDigit)
        return nullptr;
    p = decimal.stop;
    const std::uint64_t digits = decimal.digits;
    const bool negative = decimal.negative;
    long exponent = -decimal.fraction;
    const bool wrapped = decimal.Wrapped();
    if (p != end && (*p == 'e' || *p == 'E')) {
        // An exponent letter or sign without digits is taken and adds nothing.
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        long written = 0;
        for (; p != end && IsDigit(*p); ++p) {
            if (written < kExponentLimit)
                written = written * 10 + (*p - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    if (wrapped || digits > kWideDigitsLimit || exponent < -kWidePowerLimit ||
        exponent > kWidePowerLimit)
        return ScanExactLongWay(start, end, readable, number);
    const double whole = static_cast<double>(digits);
    const double magnitude =
        exponent < 0 ? whole / kWidePowersOfTen[-exponent] : whole * kWidePowersOfTen[exponent];
    // A whole number below 2^53 is its double exactly: no tie of its double is a doubt.
    const bool isTheNumber = exponent >= 0 && magnitude < kWideDigitsLimitAsDouble;
    // Negated afterwards, as in the reference, so that "-0" is -0.
    return FinishExact(start, end, readable, p, negative ? -magnitude : magnitude, isTheNumber,
                       number);
}

const char* ScanExact(const char* p, const char* end, Exact& number)
{
    return ScanExact(p, end, end, number);
}

const char* ScanExactReference(const char* p, const char* end, Exact& number)
{
    Exact read;
    const char* const numberEnd = ScanDoubleReference(p, end, read.exact);
    if (numberEnd == nullptr)
        return nullptr;
    ScanFloatReference(p, end, read.value);
    number = read;
    return numberEnd;
}

namespace {

// The pair a character at a time, with the scan it is given.
template <class Number, const char* (*scan)(const char*, const char*, const char*, Number&)>
int ScanPairInSteps(const char* p, const char* end, const char* readable, PairForm form, Number& x,
                    Number& y)
{
    const bool tabIsComma = form == PairForm::TabAsComma;
    auto skipSpace = [end, tabIsComma](const char* q) {
        while (q != end && IsScanSpace(*q) && !(tabIsComma && *q == '\t'))
            ++q;
        return q;
    };
    p = scan(skipSpace(p), end, readable, x);
    if (p == nullptr)
        return 0;
    p = skipSpace(p);
    if (form != PairForm::Blanks) {
        if (p == end || !(*p == ',' || (tabIsComma && *p == '\t')))
            return 1;
        p = skipSpace(p + 1);
    }
    return scan(p, end, readable, y) != nullptr ? 2 : 1;
}

const char* ScanFloatReferenceWithin(const char* p, const char* end, const char*, float& value)
{
    return ScanFloatReference(p, end, value);
}

const char* ScanFloatWithin(const char* p, const char* end, const char* readable, float& value)
{
    return ScanFloat(p, end, readable, value);
}

const char* ScanExactReferenceWithin(const char* p, const char* end, const char*, Exact& number)
{
    return ScanExactReference(p, end, number);
}

const char* ScanExactWithin(const char* p, const char* end, const char* readable, Exact& number)
{
    return ScanExact(p, end, readable, number);
}

// The fields one after another, for either kind of number: the pair's steps, repeated, with
// a separator before every field after the first.
template <class Number, const char* (*scan)(const char*, const char*, const char*, Number&)>
int ScanFieldsInSteps(const char* p, const char* end, const char* readable, PairForm form,
                      int xField, int yField, Number& x, Number& y)
{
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
                    return field - 1;
                p = skipSpace(p + 1);
            }
        }
        Number value{};
        p = scan(p, end, readable, value);
        if (p == nullptr)
            return field - 1;
        if (field == xField)
            x = value;
        if (field == yField)
            y = value;
    }
    return lastField > 0 ? lastField : 0;
}

}  // namespace

int ScanPair(const char* p, const char* end, const char* readable, PairForm form, float& x,
             float& y)
{
    return ScanPairInSteps<float, ScanFloatWithin>(p, end, readable, form, x, y);
}

int ScanFields(const char* p, const char* end, const char* readable, PairForm form, int xField,
               int yField, float& x, float& y)
{
    if (xField == 1 && yField == 2)
        return ScanPair(p, end, readable, form, x, y);
    return ScanFieldsInSteps<float, ScanFloatWithin>(p, end, readable, form, xField, yField, x, y);
}

int ScanPairReference(const char* p, const char* end, PairForm form, float& x, float& y)
{
    return ScanPairInSteps<float, ScanFloatReferenceWithin>(p, end, end, form, x, y);
}

int ScanPair(const char* p, const char* end, const char* readable, PairForm form, Exact& x,
             Exact& y)
{
    return ScanPairInSteps<Exact, ScanExactWithin>(p, end, readable, form, x, y);
}

int ScanFields(const char* p, const char* end, const char* readable, PairForm form, int xField,
               int yField, Exact& x, Exact& y)
{
    if (xField == 1 && yField == 2)
        return ScanPair(p, end, readable, form, x, y);
    return ScanFieldsInSteps<Exact, ScanExactWithin>(p, end, readable, form, xField, yField, x, y);
}

int ScanPairReference(const char* p, const char* end, PairForm form, Exact& x, Exact& y)
{
    return ScanPairInSteps<Exact, ScanExactReferenceWithin>(p, end, end, form, x, y);
}

}  // namespace numberscan
