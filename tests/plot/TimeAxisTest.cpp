// The time axis's ticks and texts against a calendar counted here day by day: every tick on a
// boundary of its step, in order, inside the view, as many as a number axis draws and no more
// than their labels have room for, and labels that, read in order after the axis's context,
// name each tick exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "plot/PlotView.h"
#include "plot/TimeAxis.h"

namespace {

using std::int64_t;

// MonthOf compares a label's month with these exactly, case included, and returns the index plus
// one, so the spelling and the order both count.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Works for years before 1 as well, because only a remainder of zero matters: -44 is a leap year
// here, 1900 fails on the hundred and 2000 comes back in through 400.
bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int MonthLength(int64_t y, int m)
{
    // The month must be 1 to 12, since it indexes the table as m - 1 without a check.
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : lengths[m - 1];
}

// The calendar by counting: whole years from 1970, then months.
CivilDate CountedDate(int64_t days)
{
    CivilDate date{1970, 1, 1};
    // The increment runs after the body, so it adds the length of the year just stepped into. For
    // -1 the year becomes 1969 and days 364, which the loops below turn into 31 December.
    for (; days < 0; days += IsLeap(date.year) ? 366 : 365)
        --date.year;
    // The post-increment in the body hands over the old year, so the length tested is the length
    // taken off.
    while (days >= (IsLeap(date.year) ? 366 : 365))
        days -= IsLeap(date.year++) ? 366 : 365;
    // What is left is less than a year's length, so this ends by December at the latest.
    while (days >= MonthLength(date.year, date.month))
        days -= MonthLength(date.year, date.month++);
    // The remainder counts from zero, the day of the month from one.
    date.day = static_cast<int>(days) + 1;
    return date;
}
// The inverse of CountedDate. At most one of the two year loops runs. For 31 December 1969 it
// takes off 365, then adds 334 for the months and 30 for the day, which gives -1.
int64_t CountedDays(int64_t year, int month, int day)
{
    int64_t days = 0;
    for (int64_t y = 1970; y < year; ++y)
        days += IsLeap(y) ? 366 : 365;
    for (int64_t y = year; y < 1970; ++y)
        days -= IsLeap(y) ? 366 : 365;
    for (int m = 1; m < month; ++m)
        days += MonthLength(year, m);
    return days + day - 1;
}
double CountedSeconds(int64_t year, int month, int day, int64_t secondOfDay = 0)
{
    // The sum is made in 64-bit integers and converted once at the end. 2003-02-01 with 45005
    // (12:30:05) is 12084 days and comes to 1044102605.
    return static_cast<double>(CountedDays(year, month, day) * 86400 + secondOfDay);
}

// The % of C++ takes the sign of the dividend, so -1 % 7 is -1; adding b and reducing again gives
// 6. The divisor must be positive.
int64_t FloorMod(int64_t a, int64_t b) { return ((a % b) + b) % b; }

TEST(TimeAxisTest, CivilConversionMatchesCountedDays)
{
    // Every day from 1890 to 2110 (1900 no leap year, 2000 one), and some far away.
    int64_t counted = CountedDays(1890, 1, 1);
    // The loop header advances the count and the body advances the date, so the two must move by
    // one day in each round. The last day checked is 31 December 2109.
    for (CivilDate date{1890, 1, 1}; date.year < 2110; ++counted) {
        // ASSERT rather than EXPECT: one slip in the conversion would otherwise fail again on
        // nearly every day that follows.
        ASSERT_EQ(DaysFromCivil(date.year, date.month, date.day), counted);
        ASSERT_EQ(CivilFromDays(counted), date);
        if (++date.day > MonthLength(date.year, date.month)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
    // -719528 is 1 January of the year 0, and -1 the last day before the origin. These go one way
    // only, from days to date.
    for (const int64_t days : {-2000000LL, -719528LL, -1LL, 3000000LL})
        EXPECT_EQ(CivilFromDays(days), CountedDate(days)) << days;
}

// What the labels say, read in order after the context as a person reads them: each label sets
// the fields it writes and those below them to their start; a day that comes before the one
// read last is in the next year.
class LabelReader {
public:
    explicit LabelReader(const std::string& context)
    {
        // The number of fields sscanf fills tells the context's shape: 1 for "2003", 3 for
        // "2003-02-01", 5 for "2003-02-01 12:30". An empty context fills none and leaves the
        // defaults of 1 January 1970.
        long long y = 0;
        int mo = 0, d = 0, h = 0, mi = 0;
        const int n = std::sscanf(context.c_str(), "%lld-%d-%d %d:%d", &y, &mo, &d, &h, &mi);
        if (n >= 1)
            m_year = y;
        if (n >= 3) {
            m_month = mo;
            m_day = d;
        }
        if (n == 5)
            m_secondOfDay = h * 3600 + mi * 60;
    }

    // The tick's seconds as the label names it; NaN for a label of no known shape.
    double Read(const std::string& label)
    {
        int a = 0, b = 0, c = 0;
        char name[4] = {};
        // Unlike the other fields, a fraction belongs to its own label and is not carried to the
        // next.
        m_micro = 0;
        // The longer shape comes first because "12:30:05" would also satisfy the two-field scan.
        // The size check rejects trailing characters, which sscanf would ignore.
        if (std::sscanf(label.c_str(), "%2d:%2d:%2d", &a, &b, &c) == 3 && label.size() == 8)
            m_secondOfDay = a * 3600 + b * 60 + c;
        else if (std::sscanf(label.c_str(), "%2d:%2d", &a, &b) == 2 && label.size() == 5)
            m_secondOfDay = a * 3600 + b * 60;
        else if (label.size() >= 6 && label[2] == '.') {
            // A label such as "05.200" gives no minute, so the division keeps the one known so far
            // and drops its old seconds: 45000 becomes 45005.
            m_secondOfDay = m_secondOfDay / 60 * 60 + std::stoi(label.substr(0, 2));
            const std::string fraction = label.substr(3);
            // Three digits are milliseconds, so "200" becomes 200000; a fraction of another length
            // is taken as microseconds as it stands.
            m_micro = std::stoll(fraction) * (fraction.size() == 3 ? 1000 : 1);
        } else if (std::sscanf(label.c_str(), "%d %3s", &a, name) == 2)
            SetDay(MonthOf(name), a);
        else if (label.size() == 3 && MonthOf(label.c_str()) > 0)
            SetDay(MonthOf(label.c_str()), 1);
        else if (label.find_first_not_of("-0123456789") == std::string::npos) {
            // A bare year, perhaps negative, stands for the start of its 1 January.
            m_year = std::stoll(label);
            m_month = m_day = 1;
            m_secondOfDay = 0;
        } else
            return std::numeric_limits<double>::quiet_NaN();
        return CountedSeconds(m_year, m_month, m_day, m_secondOfDay) + m_micro / 1e6;
    }

private:
    static int MonthOf(const char* name)
    {
        for (int m = 0; m < 12; ++m)
            if (std::string(name) == kMonths[m])
                return m + 1;
        return 0;
    }
    void SetDay(int month, int day)
    {
        // A move backwards within the year means that New Year was passed: "1 Jan" after a day in
        // December raises the year. The same day again does not, so a first label "Jan" after the
        // context "2003" stays in 2003.
        if (month < m_month || (month == m_month && day < m_day))
            ++m_year;
        m_month = month;
        m_day = day;
        m_secondOfDay = 0;
    }

    // These fields carry over from label to label, so one reader serves one view and must be given
    // its labels in order.
    int64_t m_year = 1970;
    int m_month = 1;
    int m_day = 1;
    int64_t m_secondOfDay = 0;
    int64_t m_micro = 0;
};

// Whether the tick lies on a boundary of its step, by the counted calendar.
bool OnBoundary(const TimeStep& step, double seconds)
{
    // Floor rather than truncation, so that the fraction is never negative: -0.5 splits into -1
    // and 0.5.
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    // Rounding to a whole microsecond absorbs the noise of the double's last bits before the test
    // for zero below.
    const int64_t micro = std::llround((seconds - static_cast<double>(whole)) * 1e6);
    if (step.unit == TimeUnit::SubSecond) {
        // As close as the doubles there come: far from 1970 they are microseconds apart.
        const double spacing = (std::nextafter(std::fabs(seconds), INFINITY) - std::fabs(seconds));
        // For this unit the step's count is in microseconds.
        const double rest = std::fmod((seconds - static_cast<double>(whole)) * 1e6, step.count);
        // The distance to the nearer boundary, since a double may fall just short of one: a rest
        // of 19999.9999 in a step of 20000 is 0.0001 away, not 19999.9999.
        return std::min(rest, step.count - rest) <= spacing * 1e6 + 1e-6;
    }
    // Taking off the floored remainder first makes the division exact, also before 1970: second -1
    // gives day -1 and second of day 86399.
    const int64_t days = (whole - FloorMod(whole, 86400)) / 86400;
    const int64_t secondOfDay = FloorMod(whole, 86400);
    const CivilDate date = CountedDate(days);
    if (micro != 0)
        return false;
    switch (step.unit) {
    case TimeUnit::Second:
        // Seconds, minutes and hours are counted from midnight, so such a step begins anew each
        // day.
        return secondOfDay % step.count == 0;
    case TimeUnit::Minute:
        return secondOfDay % (60 * step.count) == 0;
    case TimeUnit::Hour:
        return secondOfDay % (3600 * step.count) == 0;
    case TimeUnit::Day:
        // Steps of several days are counted from 1970-01-01 and run on across the ends of months.
        return secondOfDay == 0 && FloorMod(days, step.count) == 0;
    case TimeUnit::Week:
        return secondOfDay == 0 && FloorMod(days - 4, 7) == 0;  // 1970-01-05 was a Monday
    case TimeUnit::Month:
        // Months are numbered through from the year 0, so a step of 3 falls on January, April,
        // July and October: April 2003 is 24039, which 3 divides.
        return secondOfDay == 0 && date.day == 1 &&
               FloorMod(date.year * 12 + date.month - 1, step.count) == 0;
    case TimeUnit::Year:
        return secondOfDay == 0 && date.day == 1 && date.month == 1 &&
               FloorMod(date.year, step.count) == 0;
    default:
        return false;
    }
}

// The most ticks a number axis draws over any span: ComputeTicks's steps from its first tick
// to its last, over a decade of spans (every decade steps alike).
int MostNumberAxisTicks()
{
    CPlotView view(0, nullptr);
    int most = 0;
    for (int k = 0; k <= 1000; ++k) {
        // 1001 spans from 10 to 100, each larger than the last by the same ratio.
        view.ComputeTicks(0.0f, static_cast<float>(std::pow(10.0, 1.0 + k / 1000.0)));
        // Five steps lie between six ticks, hence the one added below; lround takes out the error
        // of the division.
        const double steps = (view.m_lastTick - view.m_firstTick) / view.m_tickStep;
        most = std::max(most, static_cast<int>(std::lround(steps)) + 1);
    }
    return most;
}

TEST(TimeAxisTest, TicksLieOnTheCalendarInOrderAndTheirLabelsNameThem)
{
    const double day = 86400.0, year = 365.2425 * day;
    const double spans[] = {1e-3,       2.5e-3,     0.01,       0.3,      1.0,       4.0,
                            20.0,       90.0,       600.0,      2400.0,   3 * 3600., 10 * 3600.,
                            day,        2.5 * day,  9 * day,    20 * day, 45 * day,  100 * day,
                            200 * day,  year,       2.2 * year, 7 * year, 18 * year, 60 * year,
                            140 * year, 500 * year, 3000 * year};
    // Leap days, a century that is no leap year, New Year, the origin, far back and far ahead.
    const double centres[] = {CountedSeconds(2000, 2, 29),
                              CountedSeconds(2024, 2, 29),
                              CountedSeconds(1900, 3, 1),
                              CountedSeconds(2004, 1, 1),
                              0.0,
                              CountedSeconds(2003, 2, 1, 45005),
                              CountedSeconds(1066, 10, 14, 43200),
                              CountedSeconds(2731, 7, 1)};
    const int clientWidths[] = {200, 722, 1920, 4000};
    const int mostTicks = MostNumberAxisTicks();
    for (const double centre : centres) {
        for (const double span : spans) {
            for (const int clientWidth : clientWidths) {
                // The labels have the plot's width to share, not the client's, so the margins come
                // off first.
                const int width = clientWidth - kPlotLeft - kPlotRightMargin;
                // The centre lies off the middle, at 37 % of the view, so that the calendar's
                // special moments are inside it without making it symmetrical.
                const double low = centre - 0.37 * span, high = centre + 0.63 * span;
                SCOPED_TRACE(::testing::Message() << TimeText(centre, 1e-6) << ", span " << span
                                                  << " s, " << clientWidth << " px");
                const TimeTicks ticks = ComputeTimeTicks(low, high, width);
                const int count = static_cast<int>(ticks.ticks.size());
                ASSERT_GE(count, 1);
                // No more than a number axis draws; on a window of ordinary size at least two,
                // which is the fewest the step between a week and a month leaves.
                EXPECT_LE(count, mostTicks);
                if (clientWidth >= 722) {
                    EXPECT_GE(count, 2);
                }
                // A fresh reader for each view, because what a label leaves out comes from this
                // context and the labels before it.
                LabelReader reader(ticks.context);
                for (int i = 0; i < count; ++i) {
                    const TimeTick& tick = ticks.ticks[i];
                    SCOPED_TRACE(::testing::Message() << "tick " << i << " \"" << tick.label
                                                      << "\" context \"" << ticks.context << "\"");
                    EXPECT_GE(tick.seconds, low);
                    EXPECT_LE(tick.seconds, high);
                    EXPECT_TRUE(OnBoundary(ticks.step, tick.seconds));
                    // Read for the first tick too, before the continue below, as each reading sets
                    // up the next one.
                    const double read = reader.Read(tick.label);
                    // The tolerance grows with the distance from 1970, as the spacing of doubles
                    // does. A label of unknown shape reads as NaN, which fails here.
                    EXPECT_NEAR(read, tick.seconds, 1e-7 + std::fabs(tick.seconds) * 1e-15);
                    if (i == 0)
                        continue;
                    EXPECT_GT(tick.seconds, ticks.ticks[i - 1].seconds);
                    // Indices rise by one even where the steps differ in length, as months do.
                    EXPECT_EQ(tick.index, ticks.ticks[i - 1].index + 1);
                    // Every second tick carries a label: each has room before the next.
                    if (i >= 2) {
                        const double pixels =
                            (tick.seconds - ticks.ticks[i - 2].seconds) / (high - low) * width;
                        // Allows 6.4 pixels a character and a gap of 6: "12:30" needs 38 pixels,
                        // "12:30:05" 57.2.
                        EXPECT_GE(pixels, 6.4 * ticks.ticks[i - 2].label.size() + 6.0);
                    }
                }
                // Stops at the first view that fails; there are 864 of them, and the traces name
                // the one at fault.
                if (HasFailure())
                    return;
            }
        }
    }
}

TEST(TimeAxisTest, LabelsAndContextReadAsAPersonWritesThem)
{
    struct Row {
        double low, high;
        int width;
        const char* context;
        const char* first;  // the first tick's label
        const char* second;
    };
    // Midnight, so the row that starts 1800 seconds earlier has a context of 31 January, while its
    // first tick, the start of a month, reads "Feb".
    const double feb1 = CountedSeconds(2003, 2, 1);
    const Row rows[] = {
        {feb1 + 45000, feb1 + 45000 + 5400, 627, "2003-02-01", "12:30", "12:40"},
        {feb1 + 45005, feb1 + 45005 + 50, 627, "2003-02-01", "12:30:05", "12:30:10"},
        {feb1 + 45005.2, feb1 + 45005.2 + 0.2, 627, "2003-02-01 12:30", "05.200", "05.220"},
        {feb1 - 1800, feb1 + 8 * 3600, 627, "2003-01-31", "Feb", "01:00"},
        {CountedSeconds(2003, 3, 14), CountedSeconds(2003, 3, 24), 627, "2003", "14 Mar", "15 Mar"},
        {CountedSeconds(2003, 11, 15), CountedSeconds(2004, 4, 15), 627, "2003", "Dec", "2004"},
        {CountedSeconds(1995, 6, 1), CountedSeconds(2019, 6, 1), 627, "", "2000", "2005"},
        {CountedSeconds(-44, 3, 1), CountedSeconds(-44, 9, 1), 627, "-44", "Mar", "Apr"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.context);
        const TimeTicks ticks = ComputeTimeTicks(row.low, row.high, row.width);
        // ASSERT, because the lines below index the first two ticks.
        ASSERT_GE(ticks.ticks.size(), 2u);
        EXPECT_EQ(ticks.context, row.context);
        EXPECT_EQ(ticks.ticks[0].label, row.first);
        EXPECT_EQ(ticks.ticks[1].label, row.second);
    }
}

// Each row breaks one condition: finite ends, the low one below the high one, a width above zero,
// a date within reach (1e18 seconds are some 3e10 years) and a span that doubles can resolve.
TEST(TimeAxisTest, ViewsWithoutACalendarHaveNoTicks)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double low, high;
        int width;
    } rows[] = {{nan, 1.0, 627},
                {0.0, inf, 627},
                {5.0, 5.0, 627},
                {6.0, 5.0, 627},
                {0.0, 1.0, 0},
                {0.0, 1e18, 627},
                {-1e18, 0.0, 627},
                // Microseconds apart where the doubles are whole seconds apart.
                {1e16, 1e16 + 1e-6, 627}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.low << " ... " << row.high << ", " << row.width);
        const TimeTicks ticks = ComputeTimeTicks(row.low, row.high, row.width);
        EXPECT_TRUE(ticks.ticks.empty());
    }
}

TEST(TimeAxisTest, TimeTextWritesWhatTheResolutionNeeds)
{
    const double t = CountedSeconds(2003, 2, 1, 45005) + 0.123456;
    const struct {
        // The resolution is in seconds: 0.05 asks for two decimals, 0.004 for three, and anything
        // finer than a microsecond, zero included, stops at six.
        double seconds, resolution;
        const char* text;
    } rows[] = {
        {t, 86400.0, "2003-02-01"},
        {t, 3600.0, "2003-02-01 12:30"},
        {t, 30.0, "2003-02-01 12:30:05"},
        {t, 0.001, "2003-02-01 12:30:05.123"},
        {t, 0.004, "2003-02-01 12:30:05.123"},
        {t, 0.05, "2003-02-01 12:30:05.12"},
        {t, 1e-6, "2003-02-01 12:30:05.123456"},
        {t, 1e-9, "2003-02-01 12:30:05.123456"},
        {t, 0.0, "2003-02-01 12:30:05.123456"},
        // Rounding a fraction carries into the seconds, minutes and the day.
        {CountedSeconds(2003, 12, 31, 86399) + 0.9996, 0.001, "2004-01-01 00:00:00.000"},
        {-0.5, 1.0, "1969-12-31 23:59:59"},
        {CountedSeconds(2000, 2, 29), 86400.0, "2000-02-29"},
        {CountedSeconds(-44, 3, 15), 86400.0, "-0044-03-15"},
        {CountedSeconds(12000, 1, 1), 86400.0, "+12000-01-01"},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, "nan"},
        {-std::numeric_limits<double>::infinity(), 1.0, "-inf"},
        {1e18, 1.0, "1e+18"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(TimeText(row.seconds, row.resolution), row.text);
    }
}

TEST(TimeAxisTest, TimeFromTextReadsIsoDatesAndTimes)
{
    // An offset is taken off to reach UTC: "+01:00" lowers the result by 3600, "-0530" raises it
    // by 19800.
    const double feb1 = CountedSeconds(2003, 2, 1);
    const struct {
        const char* text;
        bool ok;
        double seconds;
    } rows[] = {
        {"2003-02-01", true, feb1},
        {"  2003-02-01T12:30 ", true, feb1 + 45000},
        {"2003-02-01 12:30:05", true, feb1 + 45005},
        {"2003-02-01t12:30:05.25", true, feb1 + 45005.25},
        {"2003-02-01 12:30:05,5", true, feb1 + 45005.5},
        {"2003-02-01T12:30:05Z", true, feb1 + 45005},
        {"2003-02-01T12:30:05+01:00", true, feb1 + 45005 - 3600},
        {"2003-02-01T12:30:05-0530", true, feb1 + 45005 + 19800},
        {"2003-02-01T12:30 +01", true, feb1 + 45000 - 3600},
        {"2000-02-29", true, CountedSeconds(2000, 2, 29)},
        {"-0044-03-15", true, CountedSeconds(-44, 3, 15)},
        {"+12000-01-01", true, CountedSeconds(12000, 1, 1)},
        {"1900-02-29", false, 0},
        {"2003-02-30", false, 0},
        {"2003-13-01", false, 0},
        {"2003-2-1", false, 0},
        {"03-02-01", false, 0},
        {"2003-02-01T24:00", false, 0},
        {"2003-02-01T12:60", false, 0},
        {"2003-02-01T12:30:60", false, 0},
        {"2003-02-01T12", false, 0},
        {"2003-02-01T12:30:05.", false, 0},
        {"2003-02-01T12:30+011", false, 0},
        {"2003-02-01T12:30+24:00", false, 0},
        {"2003-02-01 x", false, 0},
        {"", false, 0},
        {"1044102605", false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A value that no row yields, so the last check shows that a refused text leaves the
        // caller's variable alone.
        double seconds = -7.0;
        EXPECT_EQ(TimeFromText(row.text, seconds), row.ok);
        // Exact equality holds because the fractions used, .25 and .5, are exact in binary.
        EXPECT_EQ(seconds, row.ok ? row.seconds : -7.0);
    }
}

// The range boxes write a time to the microsecond and read it back: the same microsecond, and
// the same text again.
TEST(TimeAxisTest, TextsGiveTheTimeBackToTheMicrosecond)
{
    // A fixed seed gives the same times on every run, so a failure can be repeated.
    std::mt19937_64 random(20030201);
    std::uniform_real_distribution<double> seconds(-3e10, 3e10);
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds take any double within about 950 years of 1970; even rounds take a hundredth
        // of a value rounded to the microsecond, within about ten years.
        const double t = i % 2 ? seconds(random) : std::round(seconds(random) * 1e6) / 1e6 * 1e-2;
        const std::string text = TimeText(t, 1e-6);
        SCOPED_TRACE(text);
        double back = 0.0;
        ASSERT_TRUE(TimeFromText(text, back));
        // Half a microsecond for the rounding in the text, and a few units in the last place for
        // times far from 1970.
        ASSERT_NEAR(back, t, 5e-7 + std::fabs(t) * 4e-16);
        ASSERT_EQ(TimeText(back, 1e-6), text);
    }
}

}  // namespace
