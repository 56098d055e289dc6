#pragma once
// A time axis: x values that are seconds since 1970-01-01T00:00:00, counted in the proleptic
// Gregorian calendar with no time zone and no leap seconds, ticked on calendar boundaries (whole
// minutes, midnights, Mondays, firsts of the month, years) and labelled as a person writes
// times down ("12:30", "15 Mar", "Feb", "2004"), with what the labels leave out (the year, the
// date) written once for the whole axis. Also the texts the window shows and reads for a time.
//
// Everything here is plain arithmetic on doubles and 64-bit integers: no time zone, no C
// library calendar, so that a picture is the same on every machine.

#include <cstdint>
#include <string>
#include <vector>

// Days from 1970-01-01 to a date and back (month 1-12, day 1-31).
struct CivilDate {
    std::int64_t year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const CivilDate&) const = default;
};
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
CivilDate CivilFromDays(std::int64_t days);

// Beyond this many seconds from 1970 (about three billion years) there is no calendar to tick
// and no text to write: the axis then ticks as any number axis does.
inline constexpr double kTimeLimitSeconds = 1e17;

// The kinds of calendar step, finest first. A sub-second step counts microseconds.
enum class TimeUnit { SubSecond, Second, Minute, Hour, Day, Week, Month, Year };
struct TimeStep {
    TimeUnit unit = TimeUnit::Year;
    std::int64_t count = 1;
    bool operator==(const TimeStep&) const = default;
};

struct TimeTick {
    double seconds = 0.0;
    // The tick's number along the calendar, counted in steps from a fixed origin, so that
    // every second tick (the ones an x axis labels) is the same one whatever the view's ends.
    std::int64_t index = 0;
    std::string label;
};

struct TimeTicks {
    TimeStep step;
    // From low to high, each exactly on a boundary of the step (to the double nearest it).
    std::vector<TimeTick> ticks;
    // What the labels leave out, written once on the axis: "2003" for months and days,
    // "2003-02-01" for hours to seconds, "2003-02-01 12:30" below a second; empty for years.
    std::string context;
};

// The calendar ticks of a view from `low` to `high` seconds on a plot `widthPixels` wide: the
// finest step that gives no more intervals than a number axis draws and leaves every second
// tick room for its label. No ticks for ends that are not finite, out of order or equal, or
// beyond kTimeLimitSeconds, nor where no step is coarse enough for the doubles there.
TimeTicks ComputeTimeTicks(double low, double high, int widthPixels);

// An instant as ISO 8601 text, as precise as `resolution` (seconds) asks: "2003-02-01" for a
// day or more, "2003-02-01 12:30" for a minute or more, "2003-02-01 12:30:05" for a second or
// more, else with as many decimals as the resolution has, up to microseconds
// ("2003-02-01 12:30:05.123"). Whole units are cut, fractions rounded. Years outside 0000 to
// 9999 take a sign ("-0044-03-15", "+12000-01-01"). A value that is no time ("nan", "inf") or
// beyond kTimeLimitSeconds is written as the number it is.
std::string TimeText(double seconds, double resolution);

// Reads an ISO date or date-time ("2003-02-01", "2003-02-01T12:30", "2003-02-01 12:30:05.25",
// with "Z" or an offset "+01:00", "-0530", "+01" after the time), blanks around it allowed;
// false, and `seconds` untouched, for anything else or a field out of its range.
bool TimeFromText(const std::string& text, double& seconds);
