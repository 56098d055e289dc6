#pragma once
// The pair of a data line read at once, for the reader's loop over the lines of its buffer
// (data/DataFile.cpp): the common line, an x and a y that are short decimals with blanks or a
// comma between them, costs about half of what numberscan::ScanPair costs, which reads every
// line there is. Inline, so that the loop and the scan are one stretch of code.
//
// A line here is one that a newline ends: its text runs from p to the first '\n' after it, and
// every number, blank and separator stops at that newline, so no bound is needed. What it
// reads is the rule's own (numberscan::ScanFloatReference and numberscan::ScanPair); whatever
// it is not sure to read exactly so, it leaves to ScanPair.

#include <bit>
#include <cstdint>
#include <cstring>

#include "data/NumberScan.h"

namespace numberscan {

// How many bytes past a line's newline ScanLinePair may read, never take.
constexpr int kLinePairSlack = 40;

namespace lineimpl {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Decimals whose digits make an integer below 2^24 and whose power of ten is at most 10^10
// either way: both are floats as they stand, so one float operation gives the number
// correctly rounded, which is what the reference gives.
constexpr std::uint64_t kExactDigitsLimit = std::uint64_t{1} << 24;
constexpr long kExactPowerLimit = 10;
constexpr float kExactPowersOfTen[kExactPowerLimit + 1] = {
    1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f,
};
constexpr std::uint64_t kPowersOfTen[9] = {1,      10,      100,      1000,     10000,
                                           100000, 1000000, 10000000, 100000000};

// The run of up to eight digits that starts at p: how many, and their value. The eight bytes
// from p are read; the run ends at the first byte that is no digit.
struct DigitRun {
    int length;
    std::uint32_t value;
};

inline DigitRun ReadDigitRun(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // A byte's top bit is set in one of the two when it is no digit. A borrow or a carry only
    // leaves a byte that is no digit, so the lowest flagged byte is the first that is not one.
    const std::uint64_t offDigits = word - '0' * kEachByte;
    const std::uint64_t notDigit = ((word + 0x46 * kEachByte) | offDigits) & (0x80 * kEachByte);
    // The flag is bit 8 * length + 7, or 64 when all eight are digits.
    const int flag = std::countr_zero(notDigit);
    // The digits moved to the top of the word, zeros below them, make an eight-digit number
    // with leading zeros, which three multiplications read. A shift by 64 - 8 * length, made
    // of two so that no length needs a shift of 64.
    std::uint64_t v = notDigit == 0 ? offDigits : (offDigits << 1) << (70 - flag);
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
        32;
    return {flag >> 3, static_cast<std::uint32_t>(v)};
}

// Beyond those, a decimal whose digits make an integer below 2^53 and whose power of ten is at
// most 10^22 either way has both as doubles as they stand, so one double operation gives the
// number correctly rounded to a double. That double rounded to a float is the float nearest
// the number itself unless the double lies exactly halfway between two floats: every such
// halfway point is a double, and a correctly rounded operation never crosses a double, so the
// number and its double are on the same side of each halfway point, or the double is on one.
// 2^53 times 10^22 is well inside the float range, as 10^-22 is far above its denormals.
constexpr std::uint64_t kWideDigitsLimit = std::uint64_t{1} << 53;
constexpr long kWidePowerLimit = 22;
constexpr double kWidePowersOfTen[kWidePowerLimit + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
// The bits of a double below a float's last one, and their pattern at a halfway point.
constexpr std::uint64_t kBelowFloatBits = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t kHalfwayBits = std::uint64_t{1} << 28;

// digits x 10^exponent as a float, stored in magnitude, for a decimal beyond the exact float
// range; false, magnitude untouched, where it is beyond this range too or halfway. Out of
// line: such numbers are few (the smallest values of a column written with "%g"), and the
// common path stays short.
[[gnu::noinline]] inline bool ScanWideDecimal(std::uint64_t digits, long exponent, float& magnitude)
{
    if (digits >= kWideDigitsLimit || exponent < -kWidePowerLimit || exponent > kWidePowerLimit)
        return false;
    const double exact = static_cast<double>(digits);
    const double wide =
        exponent < 0 ? exact / kWidePowersOfTen[-exponent] : exact * kWidePowersOfTen[exponent];
    if ((std::bit_cast<std::uint64_t>(wide) & kBelowFloatBits) == kHalfwayBits)
        return false;
    magnitude = static_cast<float>(wide);
    return true;
}

}  // namespace lineimpl

// A short decimal at p, on a line that a newline ends: returns its end and stores its value, as
// numberscan::ScanFloat does, or returns nullptr, value untouched, for anything else (no
// number, eight digits or more before the point, more than sixteen after it, eight exponent
// digits, digits or a power of ten beyond the exact range of a double, a double halfway
// between two floats), which ScanFloat then reads.
// The 36 bytes from p may be read.
//
// The whole part is read a digit at a time: it is short, and its length stays the same from
// line to line in a column, so the loop's end is foreseen and the place of the fraction is
// known at once; the fraction, whose length comes and goes with the value, is read a word at a
// time, with no branch on its length.
inline const char* ScanShortDecimalInLine(const char* p, float& value)
{
    using namespace lineimpl;
    const char c = *p;
    const bool sign = (c == '+') | (c == '-');
    const bool negative = c == '-';
    const char* q = p + sign;
    const char* const mantissa = q;
    std::uint64_t digits = 0;
    while (IsDigit(*q)) {
        digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
        if (++q - mantissa == 8)
            return nullptr;
    }
    long exponent = 0;
    bool anyDigit = q != mantissa;
    if (*q == '.') {
        const DigitRun fraction = ReadDigitRun(q + 1);
        digits = digits * kPowersOfTen[fraction.length] + fraction.value;
        exponent = -fraction.length;
        anyDigit = anyDigit || fraction.length != 0;
        q += 1 + fraction.length;
        if (fraction.length == 8) {
            // Eight digits fill the word, and a second one takes up to eight more; digits that
            // have reached the limit already only grow.
            if (digits >= kExactDigitsLimit)
                return nullptr;
            const DigitRun more = ReadDigitRun(q);
            if (more.length == 8)
                return nullptr;
            digits = digits * kPowersOfTen[more.length] + more.value;
            exponent -= more.length;
            q += more.length;
        }
    }
    if (!anyDigit)
        return nullptr;
    float magnitude;
    if (*q == 'e' || *q == 'E') {
        // An exponent letter or sign without digits is taken and adds nothing.
        const char* r = q + 1;
        const char s = *r;
        const bool exponentSign = (s == '+') | (s == '-');
        const bool negativeExponent = s == '-';
        r += exponentSign;
        const DigitRun written = ReadDigitRun(r);
        if (written.length == 8)
            return nullptr;
        exponent +=
            negativeExponent ? -static_cast<long>(written.value) : static_cast<long>(written.value);
        q = r + written.length;
        if (digits >= kExactDigitsLimit || exponent < -kExactPowerLimit ||
            exponent > kExactPowerLimit) {
            if (!ScanWideDecimal(digits, exponent, magnitude))
                return nullptr;
        } else {
            const float exact = static_cast<float>(static_cast<std::uint32_t>(digits));
            magnitude = exponent < 0 ? exact / kExactPowersOfTen[-exponent]
                                     : exact * kExactPowersOfTen[exponent];
        }
    } else {
        // At most sixteen digits after the point, and no exponent: a power of ten to divide
        // by, within the exact range up to ten of them.
        if (digits >= kExactDigitsLimit || exponent < -kExactPowerLimit) {
            if (!ScanWideDecimal(digits, exponent, magnitude))
                return nullptr;
        } else {
            magnitude = static_cast<float>(static_cast<std::uint32_t>(digits)) /
                        kExactPowersOfTen[-exponent];
        }
    }
    // Negated afterwards, as in the reference, so that "-0" is -0; negation turns the sign
    // bit over, done here without a branch, since the sign in a column comes and goes.
    value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) ^
                                 (static_cast<std::uint32_t>(negative) << 31));
    return q;
}

namespace lineimpl {

// The exact scan takes whole parts of up to fifteen digits, below 2^53 whatever they are:
// dates written as yyyymmdd and seconds since 1970 are whole numbers of eight and ten digits,
// and such columns are what a double is kept for.
constexpr long kLongestExactWholePart = 15;
// Nineteen digits cannot have wrapped the 64-bit integer.
constexpr long kMostExactDigits = 19;
constexpr double kWideDigitsLimitAsDouble = 0x1p53;

}  // namespace lineimpl

// The same at a double's precision (numberscan::ScanExact): returns its end and stores the
// double and the float, or returns nullptr, number untouched, for what ScanExact then reads:
// no number, sixteen digits or more before the point, more than fifteen after it, nineteen in
// all, eight exponent digits, digits above 2^53 or a power of ten beyond 10^22 either way, and
// a double halfway between two floats (numberscan::IsFloatHalfway) that may not be the number
// itself. The double is then one operation on two exact doubles, which is the double nearest
// the number; where it is no halfway point, or is the number, that double rounded is the float
// nearest the number. What it reads beyond the newline is within the eight bytes of a word read
// from a character of the line.
inline const char* ScanShortDecimalInLine(const char* p, Exact& number)
{
    using namespace lineimpl;
    const char c = *p;
    const bool sign = (c == '+') | (c == '-');
    const bool negative = c == '-';
    const char* q = p + sign;
    const char* const mantissa = q;
    std::uint64_t digits = 0;
    while (IsDigit(*q)) {
        digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
        if (++q - mantissa > kLongestExactWholePart)
            return nullptr;
    }
    long count = q - mantissa;
    long exponent = 0;
    bool anyDigit = count != 0;
    if (*q == '.') {
        const DigitRun fraction = ReadDigitRun(q + 1);
        digits = digits * kPowersOfTen[fraction.length] + fraction.value;
        exponent = -fraction.length;
        count += fraction.length;
        anyDigit = anyDigit || fraction.length != 0;
        q += 1 + fraction.length;
        if (fraction.length == 8) {
            const DigitRun more = ReadDigitRun(q);
            if (more.length == 8)
                return nullptr;
            // Digits that have wrapped are refused by their count below.
            digits = digits * kPowersOfTen[more.length] + more.value;
            exponent -= more.length;
            count += more.length;
            q += more.length;
        }
    }
    if (!anyDigit)
        return nullptr;
    if (*q == 'e' || *q == 'E') {
        // An exponent letter or sign without digits is taken and adds nothing.
        const char* r = q + 1;
        const char s = *r;
        const bool exponentSign = (s == '+') | (s == '-');
        const bool negativeExponent = s == '-';
        r += exponentSign;
        const DigitRun written = ReadDigitRun(r);
        if (written.length == 8)
            return nullptr;
        exponent +=
            negativeExponent ? -static_cast<long>(written.value) : static_cast<long>(written.value);
        q = r + written.length;
    }
    if (count > kMostExactDigits || digits > kWideDigitsLimit || exponent < -kWidePowerLimit ||
        exponent > kWidePowerLimit)
        return nullptr;
    const double whole = static_cast<double>(digits);
    const double magnitude =
        exponent < 0 ? whole / kWidePowersOfTen[-exponent] : whole * kWidePowersOfTen[exponent];
    // Between 10^-22 and 2^53 x 10^22, 0 aside, a double is among the normal floats, where a
    // halfway point has this pattern. A whole number below 2^53 is its double exactly, so that
    // the double's float is the number's even there: every odd date written as yyyymmdd from
    // 1677 on is halfway between two floats.
    if ((std::bit_cast<std::uint64_t>(magnitude) & kBelowFloatBits) == kHalfwayBits &&
        !(exponent >= 0 && magnitude < kWideDigitsLimitAsDouble))
        return nullptr;
    const float rounded = static_cast<float>(magnitude);
    number.exact = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) ^
                                         (static_cast<std::uint64_t>(negative) << 63));
    number.value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(rounded) ^
                                        (static_cast<std::uint32_t>(negative) << 31));
    return q;
}

// Reads the line's x and y as numberscan::ScanPair does with the same form, and returns true,
// when the line is the common one: blanks (spaces, and tabs where a tab is white space), a
// short decimal, then blanks (Blanks), or blanks, the comma and blanks (Comma and TabAsComma,
// where a tab is the comma), and a second short decimal; what follows does not matter. Returns
// false, touching neither, for any other line, which ScanPair then reads: the other white
// space, a missing number, a number that is not a short decimal. The line's text runs from p
// to a newline, and kLinePairSlack bytes past that newline may be read. With exact numbers
// (numberscan::Exact), each is read at a double's precision, beside its float.
template <class Number>
inline bool ScanLinePair(const char* p, PairForm form, Number& x, Number& y)
{
    const bool tabIsBlank = form != PairForm::TabAsComma;
    auto skipBlanks = [tabIsBlank](const char* q) {
        while (*q == ' ' || (tabIsBlank && *q == '\t'))
            ++q;
        return q;
    };
    Number first;
    const char* const firstEnd = ScanShortDecimalInLine(skipBlanks(p), first);
    if (firstEnd == nullptr)
        return false;
    const char* q = skipBlanks(firstEnd);
    if (form == PairForm::Blanks) {
        if (q == firstEnd)
            return false;
    } else {
        if (!(*q == ',' || (!tabIsBlank && *q == '\t')))
            return false;
        q = skipBlanks(q + 1);
    }
    Number second;
    if (ScanShortDecimalInLine(q, second) == nullptr)
        return false;
    x = first;
    y = second;
    return true;
}

}  // namespace numberscan
