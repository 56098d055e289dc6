// Calendar ticks and time texts. Instants are split into whole seconds and microseconds as soon
// as they are taken in, so that a tick is placed and labelled from integers; only the tick's
// own value is a double.

#include "plot/TimeAxis.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMicrosPerSecond = 1000000;
// 1970-01-05, the first Monday after the origin: weeks start there.
constexpr std::int64_t kFirstMonday = 4;
// Months and years as long as they are on average, for choosing a step, and at their shortest,
// for the room a label gets.
constexpr double kMeanMonthSeconds = 2629746.0;
constexpr double kShortestMonthSeconds = 28.0 * kSecondsPerDay;
constexpr double kMeanYearSeconds = 31556952.0;
constexpr double kShortestYearSeconds = 365.0 * kSecondsPerDay;

// A number axis draws 6 to 13 intervals; a calendar step is the finest with at most this many.
constexpr double kMaxIntervals = 12.0;
// The axes label every second x tick, and a label is estimated at this many pixels a character
// (the tick label font's estimate at its 16 pixels), with this gap before the next one.
constexpr double kLabelledEvery = 2.0;
constexpr double kLabelCharPixels = 6.4;
constexpr double kLabelGapPixels = 6.0;
// A step must be this many doubles wide where the view lies, or its ticks would not be apart.
constexpr double kMinStepUlps = 4.0;
// Years beyond kTimeLimitSeconds's three billion need no coarser step than this.
constexpr std::int64_t kMaxYearDecade = 1000000000;

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

// An instant of the calendar: whole seconds from 1970 and the microseconds after them.
struct Instant {
    std::int64_t whole = 0;
    std::int64_t micro = 0;

    std::int64_t Days() const { return FloorDiv(whole, kSecondsPerDay); }
    std::int64_t SecondOfDay() const { return whole - Days() * kSecondsPerDay; }
    double Seconds() const
    {
        return static_cast<double>(whole) + static_cast<double>(micro) / kMicrosPerSecond;
    }
};

// The whole second at or below `seconds`, and no microseconds.
Instant FloorInstant(double seconds) { return {static_cast<std::int64_t>(std::floor(seconds)), 0}; }

// `seconds` rounded to the nearest microsecond.
Instant RoundedInstant(double seconds)
{
    Instant instant = FloorInstant(seconds);
    instant.micro = std::llround((seconds - static_cast<double>(instant.whole)) * 1e6);
    if (instant.micro >= kMicrosPerSecond) {
        instant.micro -= kMicrosPerSecond;
        ++instant.whole;
    }
    return instant;
}

// The characters of a short text put together in place and made a string once: a tick's label
// is built for every tick of every pass, and appending to a string a piece at a time costs
// more than the calendar arithmetic.
class ShortText {
public:
    ShortText& operator+=(char c)
    {
        if (m_size < kRoom)
            m_chars[m_size++] = c;
        return *this;
    }
    ShortText& operator+=(const char* text)
    {
        for (; *text != '\0'; ++text)
            *this += *text;
        return *this;
    }
    void append(const char* from, const char* to)
    {
        for (; from != to; ++from)
            *this += *from;
    }
    std::string Str() const { return std::string(m_chars, static_cast<std::size_t>(m_size)); }

private:
    // Longer than any label or context: a sign, a year of 18 digits, the date and a time.
    static constexpr int kRoom = 48;
    char m_chars[kRoom];  // the first m_size are set
    int m_size = 0;
};

template <typename Text>
void AppendDigits(Text& text, std::int64_t value, int width)
{
    // The clock's and the date's two-digit fields, the most of them, without a conversion.
    if (width == 2 && value >= 0 && value < 100) {
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
        return;
    }
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (int pad = width - static_cast<int>(result.ptr - digits); pad > 0; --pad)
        text += '0';
    text.append(digits, result.ptr);
}

// ISO's year: four digits from 0000 to 9999, a sign outside them.
template <typename Text>
void AppendIsoYear(Text& text, std::int64_t year)
{
    if (year < 0)
        text += '-';
    else if (year > 9999)
        text += '+';
    AppendDigits(text, year < 0 ? -year : year, 4);
}

template <typename Text>
void AppendIsoDate(Text& text, std::int64_t days)
{
    const CivilDate date = CivilFromDays(days);
    AppendIsoYear(text, date.year);
    text += '-';
    AppendDigits(text, date.month, 2);
    text += '-';
    AppendDigits(text, date.day, 2);
}

template <typename Text>
void AppendClock(Text& text, std::int64_t secondOfDay, bool withSeconds)
{
    AppendDigits(text, secondOfDay / 3600, 2);
    text += ':';
    AppendDigits(text, secondOfDay / 60 % 60, 2);
    if (withSeconds) {
        text += ':';
        AppendDigits(text, secondOfDay % 60, 2);
    }
}

std::string YearLabel(std::int64_t year)
{
    ShortText text;
    if (year < 0)
        text += '-';
    AppendDigits(text, year < 0 ? -year : year, 1);
    return text.Str();
}

// A day as its tick says it: "15 Mar", the month alone on its first day, the year alone on
// New Year's Day.
std::string DayLabel(std::int64_t days)
{
    const CivilDate date = CivilFromDays(days);
    if (date.month == 1 && date.day == 1)
        return YearLabel(date.year);
    if (date.day == 1)
        return kMonthNames[date.month - 1];
    ShortText text;
    AppendDigits(text, date.day, 1);
    text += ' ';
    text += kMonthNames[date.month - 1];
    return text.Str();
}

// The label of a tick of the step at `at`: the step's own field, or the larger unit where the
// tick begins one (midnight among hours, the whole minute among fractions of a second).
std::string TickLabel(const TimeStep& step, const Instant& at)
{
    const std::int64_t secondOfDay = at.SecondOfDay();
    const bool midnight = secondOfDay == 0 && at.micro == 0;
    switch (step.unit) {
    case TimeUnit::Year:
        return YearLabel(CivilFromDays(at.Days()).year);
    case TimeUnit::Month: {
        const CivilDate date = CivilFromDays(at.Days());
        return date.month == 1 ? YearLabel(date.year) : kMonthNames[date.month - 1];
    }
    case TimeUnit::Week:
    case TimeUnit::Day:
        return DayLabel(at.Days());
    default:
        break;
    }
    if (midnight)
        return DayLabel(at.Days());
    ShortText text;
    if (step.unit != TimeUnit::SubSecond || (secondOfDay % 60 == 0 && at.micro == 0)) {
        AppendClock(text, secondOfDay, step.unit == TimeUnit::Second);
        return text.Str();
    }
    AppendDigits(text, secondOfDay % 60, 2);
    text += '.';
    const bool millis = step.count % 1000 == 0;
    AppendDigits(text, millis ? at.micro / 1000 : at.micro, millis ? 3 : 6);
    return text.Str();
}

std::string Context(const TimeStep& step, double low)
{
    const Instant at = FloorInstant(low);
    std::string text;
    switch (step.unit) {
    case TimeUnit::Year:
        break;
    case TimeUnit::Month:
    case TimeUnit::Week:
    case TimeUnit::Day:
        text = YearLabel(CivilFromDays(at.Days()).year);
        break;
    case TimeUnit::SubSecond:
        AppendIsoDate(text, at.Days());
        text += ' ';
        AppendClock(text, at.SecondOfDay(), false);
        break;
    default:
        AppendIsoDate(text, at.Days());
        break;
    }
    return text;
}

// A step as it is chosen: its length on average and at its shortest, and its longest label.
struct Candidate {
    TimeStep step;
    double seconds;
    double shortest;
    int labelChars;
};

// Steps of fixed length, finest first; the month and year steps follow them.
constexpr std::int64_t kSubSecondCounts[] = {1,     2,     5,     10,     20,     50,
                                             100,   200,   500,   1000,   2000,   5000,
                                             10000, 20000, 50000, 100000, 200000, 500000};
constexpr std::int64_t kSecondCounts[] = {1, 2, 5, 10, 15, 30};
constexpr std::int64_t kMinuteCounts[] = {1, 2, 5, 10, 15, 30};
constexpr std::int64_t kHourCounts[] = {1, 2, 3, 6, 12};
constexpr std::int64_t kDayCounts[] = {1, 2};
constexpr std::int64_t kMonthCounts[] = {1, 2, 3, 6};

std::int64_t UnitSeconds(TimeUnit unit)
{
    switch (unit) {
    case TimeUnit::Second:
        return 1;
    case TimeUnit::Minute:
        return 60;
    case TimeUnit::Hour:
        return 3600;
    case TimeUnit::Day:
        return kSecondsPerDay;
    case TimeUnit::Week:
        return 7 * kSecondsPerDay;
    default:
        return 0;
    }
}

class StepChooser {
public:
    StepChooser(double low, double high, int widthPixels)
        : m_span(high - low), m_pixelsPerSecond(widthPixels / (high - low)),
          m_minStep(kMinStepUlps * std::max(std::fabs(low), std::fabs(high)) *
                    std::numeric_limits<double>::epsilon())
    {}

    // Whether the step gives few enough intervals, room for its labels and distinct ticks.
    bool Fits(const Candidate& candidate) const
    {
        const double room = kLabelledEvery * candidate.shortest * m_pixelsPerSecond;
        return m_span / candidate.seconds <= kMaxIntervals &&
               room >= candidate.labelChars * kLabelCharPixels + kLabelGapPixels &&
               candidate.shortest >= m_minStep;
    }

private:
    double m_span;
    double m_pixelsPerSecond;
    double m_minStep;
};

int YearChars(double low, double high)
{
    const auto chars = [](double seconds) {
        return static_cast<int>(YearLabel(CivilFromDays(FloorInstant(seconds).Days()).year).size());
    };
    return std::max({chars(low), chars(high), 4});
}

TimeStep ChooseStep(double low, double high, int widthPixels)
{
    const StepChooser chooser(low, high, widthPixels);
    for (const std::int64_t count : kSubSecondCounts) {
        const double seconds = static_cast<double>(count) / kMicrosPerSecond;
        const Candidate candidate{
            {TimeUnit::SubSecond, count}, seconds, seconds, count % 1000 == 0 ? 6 : 9};
        if (chooser.Fits(candidate))
            return candidate.step;
    }
    const auto fixed = [&](TimeUnit unit, const auto& counts, int chars, TimeStep& chosen) {
        for (const std::int64_t count : counts) {
            const double seconds = static_cast<double>(count * UnitSeconds(unit));
            if (chooser.Fits({{unit, count}, seconds, seconds, chars})) {
                chosen = {unit, count};
                return true;
            }
        }
        return false;
    };
    TimeStep chosen;
    // Labels at midnight name the day ("15 Mar"), the longest of a minute's or an hour's.
    if (fixed(TimeUnit::Second, kSecondCounts, 8, chosen) ||
        fixed(TimeUnit::Minute, kMinuteCounts, 6, chosen) ||
        fixed(TimeUnit::Hour, kHourCounts, 6, chosen) ||
        fixed(TimeUnit::Day, kDayCounts, 6, chosen) ||
        fixed(TimeUnit::Week, std::array<std::int64_t, 1>{1}, 6, chosen))
        return chosen;
    const int yearChars = YearChars(low, high);
    for (const std::int64_t count : kMonthCounts) {
        const double n = static_cast<double>(count);
        if (chooser.Fits({{TimeUnit::Month, count},
                          n * kMeanMonthSeconds,
                          n * kShortestMonthSeconds,
                          yearChars}))
            return {TimeUnit::Month, count};
    }
    // Years in 1, 2, 5, 10, 20, 50 ... steps; the limit on the ends keeps the count finite.
    for (std::int64_t decade = 1;; decade *= 10) {
        for (const std::int64_t mantissa : {1, 2, 5}) {
            const std::int64_t count = mantissa * decade;
            const double n = static_cast<double>(count);
            if (decade > kMaxYearDecade || chooser.Fits({{TimeUnit::Year, count},
                                                         n * kMeanYearSeconds,
                                                         n * kShortestYearSeconds,
                                                         yearChars}))
                return {TimeUnit::Year, count};
        }
    }
}

void Emit(TimeTicks& out, const TimeStep& step, const Instant& at, std::int64_t index, double low,
          double high)
{
    const double seconds = at.Seconds();
    if (seconds >= low && seconds <= high)
        out.ticks.push_back({seconds, index, TickLabel(step, at)});
}

// Steps of a fixed number of microseconds, each a divisor of a second: counted from the whole
// second below `low`, whose ticks they share.
void SubSecondTicks(TimeTicks& out, double low, double high)
{
    const std::int64_t count = out.step.count;
    const Instant origin = FloorInstant(low);
    const double from = static_cast<double>(origin.whole);
    const auto first = static_cast<std::int64_t>(std::ceil((low - from) * 1e6 / count)) - 1;
    const auto last = static_cast<std::int64_t>(std::floor((high - from) * 1e6 / count)) + 1;
    const std::int64_t perSecond = kMicrosPerSecond / count;
    for (std::int64_t k = first; k <= last; ++k) {
        const std::int64_t micros = k * count;
        const Instant at{origin.whole + FloorDiv(micros, kMicrosPerSecond),
                         micros - FloorDiv(micros, kMicrosPerSecond) * kMicrosPerSecond};
        Emit(out, out.step, at, origin.whole * perSecond + k, low, high);
    }
}

// Steps of whole seconds up to a week: multiples of the step from the origin (for weeks, from
// the first Monday). Each divides a day or is days, so midnights are among them.
void FixedTicks(TimeTicks& out, double low, double high)
{
    const std::int64_t step = out.step.count * UnitSeconds(out.step.unit);
    const std::int64_t origin = out.step.unit == TimeUnit::Week ? kFirstMonday * kSecondsPerDay : 0;
    const double length = static_cast<double>(step);
    const auto first =
        static_cast<std::int64_t>(std::ceil((low - static_cast<double>(origin)) / length)) - 1;
    const auto last =
        static_cast<std::int64_t>(std::floor((high - static_cast<double>(origin)) / length)) + 1;
    for (std::int64_t k = first; k <= last; ++k)
        Emit(out, out.step, {origin + k * step, 0}, k, low, high);
}

// Firsts of the month (months counted from year 0, so that the steps fall on January), or
// New Year's Days of the years that are multiples of the step.
void CalendarTicks(TimeTicks& out, double low, double high)
{
    const std::int64_t count = out.step.count;
    const bool months = out.step.unit == TimeUnit::Month;
    const CivilDate start = CivilFromDays(FloorInstant(low).Days());
    const std::int64_t unitOfLow = months ? start.year * 12 + (start.month - 1) : start.year;
    for (std::int64_t k = FloorDiv(unitOfLow, count);; ++k) {
        const std::int64_t unit = k * count;
        const std::int64_t year = months ? FloorDiv(unit, 12) : unit;
        const int month = months ? static_cast<int>(unit - year * 12) + 1 : 1;
        const Instant at{DaysFromCivil(year, month, 1) * kSecondsPerDay, 0};
        const double seconds = at.Seconds();
        if (seconds > high)
            break;
        // The label from the month and year at hand, as TickLabel would find them again.
        if (seconds >= low) {
            out.ticks.push_back(
                {seconds, k,
                 months && month != 1 ? std::string(kMonthNames[month - 1]) : YearLabel(year)});
        }
    }
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // Years counted from March, so that the leap day ends the year; in 400-year eras of
    // 146097 days, day 0 of era 0 being 0000-03-01.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t fromMarch = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * fromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(fromMarch < 10 ? fromMarch + 3 : fromMarch - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

TimeTicks ComputeTimeTicks(double low, double high, int widthPixels)
{
    TimeTicks out;
    if (!std::isfinite(low) || !std::isfinite(high) || !(low < high) || widthPixels <= 0 ||
        std::fabs(low) > kTimeLimitSeconds || std::fabs(high) > kTimeLimitSeconds)
        return out;
    out.step = ChooseStep(low, high, widthPixels);
    out.ticks.reserve(16);
    switch (out.step.unit) {
    case TimeUnit::SubSecond:
        SubSecondTicks(out, low, high);
        break;
    case TimeUnit::Month:
    case TimeUnit::Year:
        CalendarTicks(out, low, high);
        break;
    default:
        FixedTicks(out, low, high);
        break;
    }
    out.context = Context(out.step, low);
    return out;
}

std::string TimeText(double seconds, double resolution)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > kTimeLimitSeconds) {
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, seconds);
        return std::string(digits, result.ptr);
    }
    // No resolution, or none that makes sense, asks for all there is.
    if (!(resolution > 0.0))
        resolution = 1e-6;
    std::string text;
    if (resolution >= 1.0) {
        const Instant at = FloorInstant(seconds);
        AppendIsoDate(text, at.Days());
        if (resolution < kSecondsPerDay) {
            text += ' ';
            AppendClock(text, at.SecondOfDay(), resolution < 60.0);
        }
        return text;
    }
    const int decimals =
        std::clamp(static_cast<int>(std::ceil(-std::log10(resolution) - 1e-9)), 1, 6);
    std::int64_t unit = 1;
    for (int d = decimals; d < 6; ++d)
        unit *= 10;
    Instant at = RoundedInstant(seconds);
    at.micro = (at.micro + unit / 2) / unit * unit;
    if (at.micro >= kMicrosPerSecond) {
        at.micro -= kMicrosPerSecond;
        ++at.whole;
    }
    AppendIsoDate(text, at.Days());
    text += ' ';
    AppendClock(text, at.SecondOfDay(), true);
    text += '.';
    AppendDigits(text, at.micro / unit, decimals);
    return text;
}

namespace {

// A cursor over the text being read as a time.
class TimeScanner {
public:
    explicit TimeScanner(const std::string& text)
        : m_at(text.data()), m_end(text.data() + text.size())
    {}

    void SkipBlanks()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t'))
            ++m_at;
    }
    bool AtEnd() const { return m_at == m_end; }
    bool NextIsDigit() const { return m_at != m_end && *m_at >= '0' && *m_at <= '9'; }
    bool Take(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    bool TakeAny(const char* set)
    {
        for (; *set; ++set)
            if (Take(*set))
                return true;
        return false;
    }
    // Between `least` and `most` digits, as a number.
    bool Number(int least, int most, std::int64_t& value)
    {
        value = 0;
        int n = 0;
        while (m_at != m_end && n < most && *m_at >= '0' && *m_at <= '9') {
            value = value * 10 + (*m_at++ - '0');
            ++n;
        }
        return n >= least;
    }
    // The digits of a fraction, as the fraction they write (the first 18 count).
    bool Fraction(double& value)
    {
        std::int64_t digits = 0;
        double scale = 1.0;
        int n = 0;
        for (; m_at != m_end && *m_at >= '0' && *m_at <= '9'; ++m_at, ++n) {
            if (n < 18) {
                digits = digits * 10 + (*m_at - '0');
                scale *= 10.0;
            }
        }
        value = static_cast<double>(digits) / scale;
        return n > 0;
    }

private:
    const char* m_at;
    const char* m_end;
};

int DaysInMonth(std::int64_t year, int month)
{
    return static_cast<int>(
        DaysFromCivil(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) -
        DaysFromCivil(year, month, 1));
}

bool ReadDate(TimeScanner& scan, std::int64_t& days)
{
    const bool negative = scan.Take('-');
    const bool signedYear = negative || scan.Take('+');
    std::int64_t year = 0, month = 0, day = 0;
    // A signed year may have more than four digits; up to a billion years either way.
    if (!scan.Number(4, signedYear ? 10 : 4, year) || !scan.Take('-') ||
        !scan.Number(2, 2, month) || !scan.Take('-') || !scan.Number(2, 2, day))
        return false;
    if (negative)
        year = -year;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, static_cast<int>(month)))
        return false;
    days = DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day));
    return true;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff", as seconds of the day and a fraction.
bool ReadClock(TimeScanner& scan, std::int64_t& secondOfDay, double& fraction)
{
    std::int64_t hour = 0, minute = 0, second = 0;
    if (!scan.Number(2, 2, hour) || !scan.Take(':') || !scan.Number(2, 2, minute))
        return false;
    fraction = 0.0;
    if (scan.Take(':')) {
        if (!scan.Number(2, 2, second))
            return false;
        if (scan.TakeAny(".,") && !scan.Fraction(fraction))
            return false;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    secondOfDay = hour * 3600 + minute * 60 + second;
    return true;
}

// "Z", or "+hh:mm", "+hhmm", "+hh" and the same with "-": seconds east of UTC.
bool ReadZone(TimeScanner& scan, std::int64_t& east)
{
    east = 0;
    if (scan.TakeAny("Zz"))
        return true;
    const bool west = scan.Take('-');
    if (!west && !scan.Take('+'))
        return true;
    std::int64_t hours = 0, minutes = 0;
    if (!scan.Number(2, 2, hours))
        return false;
    // The minutes are optional, with or without their colon, but two digits when written.
    const bool colon = scan.Take(':');
    if ((colon || scan.NextIsDigit()) && !scan.Number(2, 2, minutes))
        return false;
    if (hours > 23 || minutes > 59)
        return false;
    east = (west ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

}  // namespace

bool TimeFromText(const std::string& text, double& seconds)
{
    TimeScanner scan(text);
    scan.SkipBlanks();
    std::int64_t days = 0, secondOfDay = 0, east = 0;
    double fraction = 0.0;
    if (!ReadDate(scan, days))
        return false;
    if (scan.TakeAny("Tt ")) {
        scan.SkipBlanks();
        if (!ReadClock(scan, secondOfDay, fraction))
            return false;
        scan.SkipBlanks();
        if (!ReadZone(scan, east))
            return false;
    }
    scan.SkipBlanks();
    if (!scan.AtEnd())
        return false;
    seconds = static_cast<double>(days * kSecondsPerDay + secondOfDay - east) + fraction;
    return true;
}
