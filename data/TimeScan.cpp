#include "data/TimeScan.h"

#include <array>
#include <cstdint>

namespace timescan {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where a field's text may end: where the line does, before white space or before a comma.
bool EndsField(const char* p, const char* end)
{
    return p == end || *p == ',' || *p == ' ' || (*p >= '\t' && *p <= '\r');
}

bool IsLeapYear(long long year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(long long year, int month)
{
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// The pieces of a time as its text gives them; what it leaves out is the start of its span.
struct Parts {
    long long year = 1970;
    int month = 1;
    int day = 1;
    int yearDay = 0;  // with %j, the day of the year instead of month and day
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The first digits of the fraction of a second, as a whole number of 10^-fractionDigits:
    // nine of them are a nanosecond, far below what the double of a date holds.
    long long fraction = 0;
    int fractionDigits = 0;
    bool anyFraction = false;  // digits after the first nine count here alone
    int offsetMinutes = 0;
    bool zoned = false;
};

constexpr int kFractionDigitsKept = 9;

bool IsValid(const Parts& parts)
{
    if (parts.month < 1 || parts.month > 12 || parts.minute > 59 || parts.second > 60)
        return false;
    if (parts.yearDay != 0) {
        if (parts.yearDay > (IsLeapYear(parts.year) ? 366 : 365))
            return false;
    } else if (parts.day < 1 || parts.day > DaysInMonth(parts.year, parts.month)) {
        return false;
    }
    // 24:00:00 is the end of the day, which no later time of it follows.
    if (parts.hour == 24)
        return parts.minute == 0 && parts.second == 0 && !parts.anyFraction;
    return parts.hour <= 23;
}

double SecondsOf(const Parts& parts)
{
    const long long days = parts.yearDay != 0 ? DaysFromCivil(parts.year, 1, 1) + parts.yearDay - 1
                                              : DaysFromCivil(parts.year, parts.month, parts.day);
    const long long whole = days * 86400 + parts.hour * 3600LL + parts.minute * 60LL +
                            parts.second - parts.offsetMinutes * 60LL;
    if (parts.fractionDigits == 0)
        return static_cast<double>(whole);
    long long scale = 1;
    for (int i = 0; i < parts.fractionDigits; ++i)
        scale *= 10;
    // Where the time in units of the fraction is a double exactly, one division rounds it
    // once, as a decimal text of those seconds would be rounded; far from 1970 the fraction
    // is added to the whole seconds instead, each rounded on its own.
    constexpr long long kExactLimit = std::int64_t{1} << 53;
    if (whole < kExactLimit / scale && whole > -kExactLimit / scale)
        return static_cast<double>(whole * scale + parts.fraction) / static_cast<double>(scale);
    return static_cast<double>(whole) +
           static_cast<double>(parts.fraction) / static_cast<double>(scale);
}

// n digits exactly at p.
bool FixedDigits(const char*& p, const char* end, int n, int& value)
{
    if (end - p < n)
        return false;
    int read = 0;
    for (int i = 0; i < n; ++i) {
        if (!IsDigit(p[i]))
            return false;
        read = read * 10 + (p[i] - '0');
    }
    value = read;
    p += n;
    return true;
}

// From 1 to `most` digits at p.
bool SomeDigits(const char*& p, const char* end, int most, int& value)
{
    int read = 0;
    int n = 0;
    for (; n < most && p != end && IsDigit(*p); ++n, ++p)
        read = read * 10 + (*p - '0');
    value = read;
    return n > 0;
}

// The digits after a decimal point (at least one), the first nine kept.
bool Fraction(const char*& p, const char* end, Parts& parts)
{
    if (p == end || !IsDigit(*p))
        return false;
    for (; p != end && IsDigit(*p); ++p) {
        parts.anyFraction = parts.anyFraction || *p != '0';
        if (parts.fractionDigits < kFractionDigitsKept) {
            parts.fraction = parts.fraction * 10 + (*p - '0');
            ++parts.fractionDigits;
        }
    }
    return true;
}

// Z, or a sign and hh, hh:mm or hhmm.
bool Offset(const char*& p, const char* end, Parts& parts)
{
    if (p == end)
        return false;
    if (*p == 'Z') {
        ++p;
        parts.zoned = true;
        return true;
    }
    if (*p != '+' && *p != '-')
        return false;
    const bool behind = *p == '-';
    ++p;
    int hours = 0;
    int minutes = 0;
    if (!FixedDigits(p, end, 2, hours))
        return false;
    if (p != end && *p == ':') {
        ++p;
        if (!FixedDigits(p, end, 2, minutes))
            return false;
    } else if (end - p >= 2 && IsDigit(p[0]) && IsDigit(p[1])) {
        FixedDigits(p, end, 2, minutes);
    }
    // An offset out of range is no offset any zone has: the time is not read.
    if (hours > 23 || minutes > 59)
        hours = 99;
    const int total = hours * 60 + minutes;
    parts.offsetMinutes = behind ? -total : total;
    parts.zoned = true;
    return true;
}

bool OffsetIsValid(const Parts& parts)
{
    return parts.offsetMinutes > -24 * 60 && parts.offsetMinutes < 24 * 60;
}

// hh:mm, then :ss and a fraction, then an offset, each if there.
bool IsoTime(const char*& p, const char* end, Parts& parts)
{
    if (!FixedDigits(p, end, 2, parts.hour) || p == end || *p != ':')
        return false;
    ++p;
    if (!FixedDigits(p, end, 2, parts.minute))
        return false;
    if (p != end && *p == ':') {
        ++p;
        if (!FixedDigits(p, end, 2, parts.second))
            return false;
        if (p != end && *p == '.') {
            ++p;
            if (!Fraction(p, end, parts))
                return false;
        }
    }
    if (p != end && (*p == 'Z' || *p == '+' || *p == '-'))
        return Offset(p, end, parts);
    return true;
}

Scan Finish(const char* p, const char* end, const Parts& parts, Time& time)
{
    if (!EndsField(p, end))
        return {};
    const bool valid = IsValid(parts) && OffsetIsValid(parts);
    if (valid)
        time = {SecondsOf(parts), parts.zoned};
    return {p, valid};
}

constexpr std::array<std::string_view, 12> kMonths{"january",   "february", "march",    "april",
                                                   "may",       "june",     "july",     "august",
                                                   "september", "october",  "november", "december"};

// An English month name, its first three letters or all of it, in any case.
bool MonthName(const char*& p, const char* end, int& month)
{
    if (end - p < 3)
        return false;
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        const std::string_view name = kMonths[m];
        if (Lower(p[0]) != name[0] || Lower(p[1]) != name[1] || Lower(p[2]) != name[2])
            continue;
        std::size_t length = 3;
        while (length < name.size() && p + length != end && Lower(p[length]) == name[length])
            ++length;
        // All of the name, or its abbreviation alone.
        p += length == name.size() ? length : 3;
        month = static_cast<int>(m) + 1;
        return true;
    }
    return false;
}

bool Meridiem(const char*& p, const char* end, bool& pm)
{
    if (end - p < 2 || Lower(p[1]) != 'm' || (Lower(p[0]) != 'a' && Lower(p[0]) != 'p'))
        return false;
    pm = Lower(p[0]) == 'p';
    p += 2;
    return true;
}

bool SignedYear(const char*& p, const char* end, long long& year)
{
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    int digits = 0;
    if (!SomeDigits(p, end, 4, digits))
        return false;
    year = negative ? -digits : digits;
    return true;
}

// One conversion of the format, the letter after %, at p.
bool Convert(char conversion, const char*& p, const char* end, Parts& parts, bool& meridiem,
             bool& pm)
{
    int value = 0;
    switch (conversion) {
    case 'Y':
        return SignedYear(p, end, parts.year);
    case 'y':
        if (!SomeDigits(p, end, 2, value))
            return false;
        parts.year = value < 69 ? 2000 + value : 1900 + value;
        return true;
    case 'm':
        return SomeDigits(p, end, 2, parts.month);
    case 'd':
        return SomeDigits(p, end, 2, parts.day);
    case 'H':
    case 'I':
        return SomeDigits(p, end, 2, parts.hour);
    case 'M':
        return SomeDigits(p, end, 2, parts.minute);
    case 'S':
        if (!SomeDigits(p, end, 2, parts.second))
            return false;
        if (end - p >= 2 && *p == '.' && IsDigit(p[1])) {
            ++p;
            Fraction(p, end, parts);
        }
        return true;
    case 'j':
        return SomeDigits(p, end, 3, parts.yearDay) && parts.yearDay > 0;
    case 'b':
    case 'B':
    case 'h':
        return MonthName(p, end, parts.month);
    case 'p':
        meridiem = true;
        return Meridiem(p, end, pm);
    case 'z':
        return Offset(p, end, parts);
    case '%':
        if (p == end || *p != '%')
            return false;
        ++p;
        return true;
    default:
        return false;
    }
}

constexpr std::string_view kConversions = "YymdHIMSjbBhpz%";

}  // namespace

long long DaysFromCivil(long long year, int month, int day)
{
    // Years counted from March, so that a leap day is the last of its year; eras of 400 years,
    // which the Gregorian calendar repeats.
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153LL * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Scan ScanIso(const char* p, const char* end, Time& time)
{
    Parts parts;
    int year = 0;
    // The fixed positions of yyyy-mm-dd, looked at before anything is read.
    if (end - p < 10 || p[4] != '-' || p[7] != '-')
        return {};
    if (!FixedDigits(p, end, 4, year))
        return {};
    ++p;
    if (!FixedDigits(p, end, 2, parts.month))
        return {};
    ++p;
    if (!FixedDigits(p, end, 2, parts.day))
        return {};
    parts.year = year;
    if (p != end && *p == 'T') {
        ++p;
        if (!IsoTime(p, end, parts))
            return {};
    } else if (end - p >= 4 && *p == ' ' && IsDigit(p[1]) && IsDigit(p[2]) && p[3] == ':') {
        ++p;
        if (!IsoTime(p, end, parts))
            return {};
    }
    return Finish(p, end, parts, time);
}

Scan ScanFormatted(const char* p, const char* end, std::string_view format, Time& time)
{
    Parts parts;
    bool meridiem = false;
    bool pm = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char f = format[i];
        if (IsBlank(f)) {
            if (p == end || !IsBlank(*p))
                return {};
            while (p != end && IsBlank(*p))
                ++p;
        } else if (f != '%') {
            if (p == end || *p != f)
                return {};
            ++p;
        } else if (i + 1 == format.size() || !Convert(format[++i], p, end, parts, meridiem, pm)) {
            return {};
        }
    }
    if (meridiem) {
        // A 12-hour clock: 12 AM is midnight, 12 PM noon.
        parts.hour = parts.hour >= 1 && parts.hour <= 12 ? parts.hour % 12 + (pm ? 12 : 0) : 99;
    }
    return Finish(p, end, parts, time);
}

std::string FormatProblem(std::string_view format)
{
    bool anyConversion = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 == format.size())
            return "the time format ends in a lone %";
        const char conversion = format[++i];
        if (kConversions.find(conversion) == std::string_view::npos)
            return std::string("the time format's %") + conversion + " is none this reader knows";
        anyConversion = anyConversion || conversion != '%';
    }
    if (!anyConversion)
        return "the time format has no conversion such as %Y";
    return {};
}

}  // namespace timescan
