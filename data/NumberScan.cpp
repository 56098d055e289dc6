#include "data/NumberScan.h"

#include <charconv>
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

}  // namespace

const char* SkipScanSpace(const char* p, const char* end)
{
    while (p != end && IsScanSpace(*p))
        ++p;
    return p;
}

const char* ScanFloat(const char* p, const char* end, float& value)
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

}  // namespace numberscan
