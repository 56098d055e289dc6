// The x field of a data line read as a time (DataReadOptions::xTime): the line rules and the
// scan of data/DataFileRules.h that a time column adds to those of numbers.

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/DataFileRules.h"
#include "data/NumberScan.h"
#include "data/TimeScan.h"

namespace datafile {

namespace {

using numberscan::PairForm;

// The time at p in the options' reading; Automatic looks for an ISO date, as it does on the
// first data line.
timescan::Scan ScanTime(const char* p, const char* end, const DataReadOptions& options,
                        timescan::Time& time)
{
    if (options.xTime == TimeReading::Format)
        return timescan::ScanFormatted(p, end, options.xTimeFormat, time);
    return timescan::ScanIso(p, end, time);
}

// The white space scanf skips, but for a tab that is the comma.
const char* SkipSpace(const char* p, const char* end, PairForm form)
{
    const bool tabIsComma = form == PairForm::TabAsComma;
    while (p != end && numberscan::IsScanSpace(*p) && !(tabIsComma && *p == '\t'))
        ++p;
    return p;
}

// Before every field after the first: the white space and, in the comma forms, the comma and
// the white space after it. nullptr where no comma is there.
const char* SkipSeparator(const char* p, const char* end, PairForm form)
{
    p = SkipSpace(p, end, form);
    if (form == PairForm::Blanks)
        return p;
    if (p == end || !(*p == ',' || (form == PairForm::TabAsComma && *p == '\t')))
        return nullptr;
    return SkipSpace(p + 1, end, form);
}

// Past a field that holds no time: up to its separator, so that the fields after it are read.
const char* SkipField(const char* p, const char* end, PairForm form)
{
    while (p != end && *p != ',' && !(form == PairForm::TabAsComma && *p == '\t') &&
           !(form == PairForm::Blanks && numberscan::IsScanSpace(*p)))
        ++p;
    return p;
}

// The start of field `field` (from 1), the fields before it read as numbers; nullptr where
// the line does not reach it.
const char* FindField(const char* p, const char* end, PairForm form, int field)
{
    if (field < 1)
        return nullptr;
    p = SkipSpace(p, end, form);
    for (int f = 1; f < field; ++f) {
        float ignored = 0.0f;
        p = numberscan::ScanFloat(p, end, ignored);
        if (p == nullptr)
            return nullptr;
        p = SkipSeparator(p, end, form);
        if (p == nullptr)
            return nullptr;
    }
    return p;
}

void Assign(float& value, double seconds) { value = static_cast<float>(seconds); }
void Assign(numberscan::Exact& value, double seconds)
{
    value = {seconds, static_cast<float>(seconds)};
}

const char* ScanNumber(const char* p, const char* end, const char* readable, float& value)
{
    return numberscan::ScanFloat(p, end, readable, value);
}
const char* ScanNumber(const char* p, const char* end, const char* readable,
                       numberscan::Exact& value)
{
    return numberscan::ScanExact(p, end, readable, value);
}

// numberscan::ScanFields's steps, with x's field a time.
template <class Number>
int ScanTimeFields(const char* p, const char* end, const char* readable, PairForm form,
                   const DataReadOptions& options, Number& x, Number& y, TimeTally& tally)
{
    const int xField = options.xColumn;
    const int yField = options.yColumn;
    const int lastField = xField > yField ? xField : yField;
    p = SkipSpace(p, end, form);
    for (int field = 1; field <= lastField; ++field) {
        if (field > 1) {
            p = SkipSeparator(p, end, form);
            if (p == nullptr)
                return field - 1;
        }
        if (field != xField) {
            Number value{};
            p = ScanNumber(p, end, readable, value);
            if (p == nullptr)
                return field - 1;
            if (field == yField)
                y = value;
            continue;
        }
        timescan::Time time;
        const timescan::Scan scan = ScanTime(p, end, options, time);
        p = scan.end != nullptr ? scan.end : SkipField(p, end, form);
        if (!scan.valid) {
            ++tally.unreadable;
            continue;
        }
        ++(time.zoned ? tally.zoned : tally.unzoned);
        Assign(x, time.seconds);
        if (field == yField)
            y = x;
    }
    return lastField > 0 ? lastField : 0;
}

// ScanTimeFields and numberscan::ScanFields at once, for every field up to the plan's last:
// each field is scanned as those scan it, the x field as a time where the options say, and its
// number goes to whichever of x, y and the more columns it is.
template <class Number>
int ScanFieldsWithMore(const char* p, const char* end, const char* readable, PairForm form,
                       const DataReadOptions& options, const FieldPlan& plan, Number& x, Number& y,
                       Number* more, TimeTally& tally)
{
    const bool time = ScansTime(options);
    const int xField = options.xColumn;
    const int yField = options.yColumn;
    const int lastField = plan.LastField();
    const std::vector<FieldPlan::Column>& columns = plan.ByField();
    auto column = columns.begin();
    p = SkipSpace(p, end, form);
    for (int field = 1; field <= lastField; ++field) {
        if (field > 1) {
            p = SkipSeparator(p, end, form);
            if (p == nullptr)
                return field - 1;
        }
        Number value{};
        bool read = true;
        if (time && field == xField) {
            timescan::Time when;
            const timescan::Scan scan = ScanTime(p, end, options, when);
            p = scan.end != nullptr ? scan.end : SkipField(p, end, form);
            read = scan.valid;
            if (read) {
                ++(when.zoned ? tally.zoned : tally.unzoned);
                Assign(value, when.seconds);
            } else {
                ++tally.unreadable;
            }
        } else {
            p = ScanNumber(p, end, readable, value);
            if (p == nullptr)
                return field - 1;
        }
        // A field that holds no time leaves every value it would give alone.
        for (; column != columns.end() && column->field == field; ++column) {
            if (read)
                more[column->index] = value;
        }
        if (!read)
            continue;
        if (field == xField)
            x = value;
        if (field == yField)
            y = value;
    }
    return lastField > 0 ? lastField : 0;
}

}  // namespace

FieldPlan::FieldPlan(const DataReadOptions& options)
    : m_columns(options.moreYColumns), m_lastField(LastFieldOf(options)),
      m_count(options.moreYColumns.size())
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] >= 1)
            m_byField.push_back({m_columns[i], i});
        else
            ++m_neverReached;
    }
    std::stable_sort(m_byField.begin(), m_byField.end(),
                     [](const Column& a, const Column& b) { return a.field < b.field; });
}

int FieldPlan::Missing(int fields, const DataReadOptions& options) const
{
    int missing = MissingValues(fields, options) + m_neverReached;
    // A line that reached the last field lacks only the fields no line has.
    if (fields >= m_lastField)
        return missing;
    for (const Column& column : m_byField)
        missing += column.field > fields ? 1 : 0;
    return missing;
}

int LastFieldOf(const DataReadOptions& options)
{
    int last = std::max(options.xColumn, options.yColumn);
    for (int field : options.moreYColumns)
        last = std::max(last, field);
    return last;
}

int ScanPointWithMore(const char* p, const char* end, const char* readable, PairForm form,
                      const DataReadOptions& options, const FieldPlan& plan, float& x, float& y,
                      float* more, TimeTally& tally)
{
    return ScanFieldsWithMore(p, end, readable, form, options, plan, x, y, more, tally);
}

int ScanPointWithMore(const char* p, const char* end, const char* readable, PairForm form,
                      const DataReadOptions& options, const FieldPlan& plan, numberscan::Exact& x,
                      numberscan::Exact& y, numberscan::Exact* more, TimeTally& tally)
{
    return ScanFieldsWithMore(p, end, readable, form, options, plan, x, y, more, tally);
}

int CountFields(std::string_view line, const DataReadOptions& settled, int most)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    const PairForm form = FormOf(ChooseSeparator(line));
    const bool time = ScansTime(settled);
    p = SkipSpace(p, end, form);
    for (int field = 1; field <= most; ++field) {
        if (field > 1) {
            p = SkipSeparator(p, end, form);
            if (p == nullptr)
                return field - 1;
        }
        if (time && field == settled.xColumn) {
            timescan::Time when;
            const timescan::Scan scan = ScanTime(p, end, settled, when);
            p = scan.end != nullptr ? scan.end : SkipField(p, end, form);
            continue;
        }
        float ignored = 0.0f;
        p = numberscan::ScanFloat(p, end, ignored);
        if (p == nullptr)
            return field - 1;
    }
    return most;
}

bool HasTimeField(std::string_view line, const DataReadOptions& options)
{
    const char* const end = line.data() + line.size();
    const PairForm form = FormOf(ChooseSeparator(line));
    const char* const field = FindField(line.data(), end, form, options.xColumn);
    timescan::Time time;
    return field != nullptr && ScanTime(field, end, options, time).valid;
}

bool IsTimeDataLine(std::string_view line, const DataReadOptions& options)
{
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const PairForm form = FormOf(ChooseSeparator(line));
    const char* const field = FindField(begin, end, form, options.xColumn);
    if (field == nullptr)
        return false;
    timescan::Time time;
    const timescan::Scan scan = ScanTime(field, end, options, time);
    return scan.valid &&
           IsMadeOfDataCharacters(
               std::string_view(begin, static_cast<std::size_t>(field - begin))) &&
           IsMadeOfDataCharacters(
               std::string_view(scan.end, static_cast<std::size_t>(end - scan.end)));
}

DataReadOptions SettleTime(const DataReadOptions& options, std::string_view firstDataLine)
{
    DataReadOptions settled = options;
    if (options.xTime == TimeReading::Automatic)
        settled.xTime =
            IsTimeDataLine(firstDataLine, options) ? TimeReading::Iso : TimeReading::None;
    return settled;
}

int ScanPoint(const char* p, const char* end, const char* readable, PairForm form,
              const DataReadOptions& options, float& x, float& y, TimeTally& tally)
{
    if (!ScansTime(options))
        return numberscan::ScanFields(p, end, readable, form, options.xColumn, options.yColumn, x,
                                      y);
    return ScanTimeFields(p, end, readable, form, options, x, y, tally);
}

int ScanPoint(const char* p, const char* end, const char* readable, PairForm form,
              const DataReadOptions& options, numberscan::Exact& x, numberscan::Exact& y,
              TimeTally& tally)
{
    if (!ScansTime(options))
        return numberscan::ScanFields(p, end, readable, form, options.xColumn, options.yColumn, x,
                                      y);
    return ScanTimeFields(p, end, readable, form, options, x, y, tally);
}

}  // namespace datafile
