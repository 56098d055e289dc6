#pragma once
// Reading a date or a time out of a data line's x field, as seconds since 1970-01-01T00:00:00.
//
// The calendar is the proleptic Gregorian one, for every year from 0000 to 9999, and no locale
// or time-zone database is asked: a time without an offset is taken as written, as if it were
// UTC, so that a file reads the same on every machine; one with an offset is brought to UTC.
// The seconds are a double: whole seconds, exact, then the fraction, so that a time within a
// few centuries of 1970 keeps its microseconds.

#include <string>
#include <string_view>

namespace timescan {

// A time read: its seconds since 1970, and whether its text gave an offset (Z, +hh:mm ...).
struct Time {
    double seconds = 0.0;
    bool zoned = false;
};

// What a scan of a field found: the end of the text it took, or nullptr where the text has
// not the form asked for; `valid` says whether the date and time it holds exist (no
// 2003-02-30, no 25:00). A text of the form that holds no real time is still taken whole, so
// that the fields after it are found.
struct Scan {
    const char* end = nullptr;
    bool valid = false;
};

// Days from 1970-01-01 to the given day (negative before it), for month 1-12 and any day of
// it; the year may be any from -999999 to 999999.
long long DaysFromCivil(long long year, int month, int day);

// An ISO 8601 date or date-time that starts right at p: yyyy-mm-dd, then optionally T or one
// blank and hh:mm, :ss, a fraction of any number of digits, and Z, +hh:mm, +hhmm or +hh (or
// with -). The blank joins the date to the time only when hh: follows it; otherwise the date
// ends before it. 24:00:00 is the end of the day; a second of 60 (a leap second) is the next
// minute's first, as seconds since 1970 count none. The text must end after the time: at
// `end`, white space or a comma.
Scan ScanIso(const char* p, const char* end, Time& time);

// The same with a strftime-style format: %Y (1-4 digits, a sign allowed), %y (69-99 is 19xx,
// 00-68 20xx), %m, %d, %H, %I, %M, %S (1 or 2 digits, %S with a fraction), %j (day of the
// year, 1-3 digits), %b, %B and %h (an English month name, abbreviated or whole, in any case),
// %p (AM or PM in any case, with %I), %z (as the ISO offset), %% for a percent sign. A blank
// (space or tab) in the format matches one or more blanks of the text; any other character
// matches itself. What the format leaves out is the start of its span: 1970, January, the 1st,
// midnight.
Scan ScanFormatted(const char* p, const char* end, std::string_view format, Time& time);

// Why a format cannot be read with (a conversion this reader has not, a % at the end, or a
// format with no conversion at all), in a few words for the user; empty when it can.
std::string FormatProblem(std::string_view format);

}  // namespace timescan
