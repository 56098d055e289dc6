#include "graph/SeriesStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "graph/GraphConstants.h"

void ToLogarithms(float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const float v = values[i];
        // A NaN fails the test and counts as not positive.
        values[i] =
            v > 0.0f ? static_cast<float>(std::log10(static_cast<double>(v))) : kLogOfNonPositive;
    }
}

namespace {

void FromLogarithms(float* values, int count)
{
    for (int i = 0; i < count; ++i)
        values[i] = static_cast<float>(std::pow(10.0, static_cast<double>(values[i])));
}

// The blocks' starts of a whole read: the first block begins at the first point, where there
// is no pen to lift.
std::vector<std::size_t> ReadBlockStarts(const std::vector<std::size_t>& blockStarts,
                                         bool allBlocks)
{
    std::vector<std::size_t> starts;
    if (!allBlocks)
        return starts;
    for (const std::size_t at : blockStarts) {
        if (at > 0)
            starts.push_back(at);
    }
    return starts;
}

}  // namespace

SeriesStore::SeriesStore() : m_series(1) {}

Series& SeriesStore::Add(std::string name)
{
    Series& series = m_series.emplace_back();
    series.name = std::move(name);
    Changed();
    return series;
}

void SeriesStore::DropMore()
{
    if (m_series.size() > 1)
        m_series.erase(m_series.begin() + 1, m_series.end());
    Changed();
}

Series& SeriesStore::AddField(std::size_t owner, std::string name, std::vector<float> y,
                              std::vector<double> yExact)
{
    const Series& from = m_series[owner];
    Series& series = Add(std::move(name));
    series.xOwner = from.xOwner;
    series.ownedY = std::move(y);
    series.x = from.x;
    series.y = series.ownedY.data();
    series.count = static_cast<int>(series.ownedY.size());
    series.exact.y = std::move(yExact);
    series.blockStarts = from.blockStarts;
    return series;
}

Series& SeriesStore::AddFile(std::string name, std::vector<float> x, std::vector<float> y,
                             std::vector<double> xExact, std::vector<double> yExact,
                             const std::vector<std::size_t>& blockStarts, bool allBlocks)
{
    Series& series = Add(std::move(name));
    series.xOwner = m_series.size() - 1;
    series.ownedX = std::move(x);
    series.ownedY = std::move(y);
    series.x = series.ownedX.data();
    series.y = series.ownedY.data();
    series.count = static_cast<int>(series.ownedY.size());
    series.exact.Take(std::move(xExact), std::move(yExact), series.x, series.y);
    series.blockStarts = ReadBlockStarts(blockStarts, allBlocks);
    return series;
}

std::size_t SeriesStore::OwnerOfFile(std::size_t file) const
{
    std::size_t owners = 0;
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        if (m_series[i].xOwner == i && owners++ == file)
            return i;
    }
    return m_series.size();
}

bool SeriesStore::HasExactAt(std::size_t index) const
{
    if (index == 0)
        return First().HasExact();
    const Series& s = m_series[index];
    const auto count = static_cast<std::size_t>(s.count);
    return s.count > 0 && s.exact.y.size() == count && ExactX(index).size() == count;
}

void SeriesStore::ChooseCommonOffsets()
{
    if (m_series.size() < 2)
        return;
    bool all = true;
    for (std::size_t i = 0; i < m_series.size(); ++i)
        all = all && HasExactAt(i);
    AxisOffset x;
    AxisOffset y;
    if (all) {
        std::vector<std::span<const double>> xs;
        std::vector<std::span<const double>> ys;
        for (std::size_t i = 0; i < m_series.size(); ++i) {
            if (m_series[i].xOwner == i)
                xs.emplace_back(m_series[i].exact.x);
            ys.emplace_back(m_series[i].exact.y);
        }
        x = FindAxisOffset(xs);
        y = FindAxisOffset(ys);
    }
    for (Series& s : m_series) {
        s.exact.xOffset = x;
        s.exact.yOffset = y;
    }
    Changed();
}

void SeriesStore::DrawMoreFromExact(LogAxes log)
{
    for (std::size_t i = 1; i < m_series.size(); ++i) {
        Series& s = m_series[i];
        if (!HasExactAt(i)) {
            s.xDrawn = {};
            s.yDrawn = {};
            continue;
        }
        const AxisOffset x = log.x ? AxisOffset{} : s.exact.xOffset;
        const AxisOffset y = log.y ? AxisOffset{} : s.exact.yOffset;
        // A shared x is written by the series that owns it.
        if (s.xOwner == i && (log.x || !x.Identity() || !(s.xDrawn == x)))
            ExactValues::WriteFloats(s.exact.x, x, log.x, s.x, 0, s.count);
        if (log.y || !y.Identity() || !(s.yDrawn == y))
            ExactValues::WriteFloats(s.exact.y, y, log.y, s.y, 0, s.count);
        s.xDrawn = x;
        s.yDrawn = y;
    }
    ShareX();
}

void SeriesStore::SwitchMoreLogarithms(bool xAxis, LogAxes log)
{
    const bool toLog = xAxis ? log.x : log.y;
    for (std::size_t i = 1; i < m_series.size(); ++i) {
        Series& s = m_series[i];
        if (xAxis && s.xOwner != i)
            continue;
        SwitchSeriesLogarithms(s, HasExactAt(i), xAxis, toLog);
    }
    ShareX();
}

void SeriesStore::ShareX()
{
    // The x a series shares is its owner's, offset and all.
    for (std::size_t i = 1; i < m_series.size(); ++i) {
        Series& s = m_series[i];
        if (s.xOwner != i) {
            s.x = m_series[s.xOwner].x;
            s.xDrawn = m_series[s.xOwner].xDrawn;
        }
    }
}

void SeriesStore::Shown(float* x, float* y, int count)
{
    Series& s = First();
    s.x = x;
    s.y = y;
    s.count = count;
}

void SeriesStore::Lend(float* x, float* y)
{
    Series& s = First();
    const bool ownArrays = x != nullptr && x == s.ownedX.data();
    s.lentX = ownArrays ? nullptr : x;
    s.lentY = ownArrays ? nullptr : y;
    Changed();
}

bool SeriesStore::ShowArrays(float* x, float* y, int count, bool keepExact, LogAxes log)
{
    Series& s = First();
    s.x = x;
    s.y = y;
    s.count = count;
    const bool kept = keepExact && s.HasExact();
    if (!kept)
        s.exact.Clear();
    DrawFromExact(log);
    return kept;
}

std::pair<float*, float*> SeriesStore::ReadRoom() const
{
    const Series& s = First();
    const bool intoLent = s.lentX != nullptr && s.x != s.lentX;
    return intoLent ? std::pair{s.lentX, s.lentY} : std::pair{s.x, s.y};
}

void SeriesStore::TakeRead(float* x, float* y, int count, std::vector<double> xExact,
                           std::vector<double> yExact, const std::vector<std::size_t>& blockStarts,
                           bool allBlocks)
{
    Changed();
    // The reader has left the points shown alone.
    if (count <= 0)
        return;
    Series& s = First();
    s.x = x;
    s.y = y;
    s.count = count;
    xExact.resize(static_cast<std::size_t>(count));
    yExact.resize(static_cast<std::size_t>(count));
    s.exact.Take(std::move(xExact), std::move(yExact), x, y);
    s.blockStarts = ReadBlockStarts(blockStarts, allBlocks);
    // The floats as read stand for the values through no offset.
    s.xDrawn = {};
    s.yDrawn = {};
}

void SeriesStore::TakeOwnRead(std::vector<float> x, std::vector<float> y,
                              std::vector<double> xExact, std::vector<double> yExact,
                              const std::vector<std::size_t>& blockStarts, bool allBlocks)
{
    Series& s = First();
    // The new arrays are whole before the old ones go, so a failed read leaves the old data.
    s.ownedX = std::move(x);
    s.ownedY = std::move(y);
    s.x = s.ownedX.data();
    s.y = s.ownedY.data();
    s.count = static_cast<int>(s.ownedY.size());
    s.exact.Take(std::move(xExact), std::move(yExact), s.x, s.y);
    s.blockStarts = ReadBlockStarts(blockStarts, allBlocks);
    s.xDrawn = {};
    s.yDrawn = {};
    Changed();
}

void SeriesStore::ShowReadValues(LogAxes log)
{
    Series& s = First();
    // The log check boxes stay as they are, so the new values are brought to what they say.
    if (s.HasExact()) {
        DrawFromExact(log);
        return;
    }
    s.xDrawn = {};
    s.yDrawn = {};
    if (log.x)
        ToLogarithms(s.x, s.count);
    if (log.y)
        ToLogarithms(s.y, s.count);
    for (std::size_t i = 1; i < m_series.size(); ++i) {
        Series& more = m_series[i];
        if (HasExactAt(i))
            continue;
        if (log.x && more.xOwner == i)
            ToLogarithms(more.x, more.count);
        if (log.y)
            ToLogarithms(more.y, more.count);
    }
    DrawMoreFromExact(log);
    Changed();
}

void SeriesStore::DrawFromExact(LogAxes log)
{
    DrawFirstFromExact(log);
    DrawMoreFromExact(log);
}

void SeriesStore::DrawFirstFromExact(LogAxes log)
{
    Series& s = First();
    Changed();
    if (!s.HasExact()) {
        s.exact.Clear();
        s.xDrawn = {};
        s.yDrawn = {};
        return;
    }
    // A log axis draws the values' logarithms, which floats hold well; a linear one through
    // the offset found for the values. The floats as read are the values through no offset.
    const AxisOffset x = log.x ? AxisOffset{} : s.exact.xOffset;
    const AxisOffset y = log.y ? AxisOffset{} : s.exact.yOffset;
    // Written from the values, never from the floats, so that doing it again changes nothing;
    // floats drawn through another offset before (one chosen for fewer curves) are written
    // anew too.
    if (log.x || !x.Identity() || !(s.xDrawn == x))
        ExactValues::WriteFloats(s.exact.x, x, log.x, s.x, 0, s.count);
    if (log.y || !y.Identity() || !(s.yDrawn == y))
        ExactValues::WriteFloats(s.exact.y, y, log.y, s.y, 0, s.count);
    s.xDrawn = x;
    s.yDrawn = y;
}

void SeriesStore::SwitchLogarithms(bool xAxis, LogAxes log)
{
    SwitchFirstLogarithms(xAxis, log);
    SwitchMoreLogarithms(xAxis, log);
}

void SeriesStore::SwitchFirstLogarithms(bool xAxis, LogAxes log)
{
    Series& s = First();
    Changed();
    SwitchSeriesLogarithms(s, s.HasExact(), xAxis, xAxis ? log.x : log.y);
}

void SeriesStore::SwitchSeriesLogarithms(Series& s, bool exact, bool xAxis, bool toLog)
{
    float* const floats = xAxis ? s.x : s.y;
    if (!exact) {
        if (toLog)
            ToLogarithms(floats, s.count);
        else
            FromLogarithms(floats, s.count);
        return;
    }
    // From the values both ways: the floats' logarithms and ten to their power would not
    // give back the floats as read.
    const AxisOffset offset = toLog ? AxisOffset{} : xAxis ? s.exact.xOffset : s.exact.yOffset;
    ExactValues::WriteFloats(xAxis ? s.exact.x : s.exact.y, offset, toLog, floats, 0, s.count);
    (xAxis ? s.xDrawn : s.yDrawn) = offset;
}

void SeriesStore::TakeFollowRead(CFollowReader::Points& points, bool replace,
                                 const std::vector<std::size_t>& blockStarts,
                                 const FollowRules& rules)
{
    TakeFollowRead(0, points, replace, blockStarts, rules);
}

void SeriesStore::TakeFollowRead(std::size_t owner, CFollowReader::Points& points, bool replace,
                                 const std::vector<std::size_t>& blockStarts,
                                 const FollowRules& rules)
{
    Series& s = m_series[owner];
    const int added = static_cast<int>(points.x.size());
    const int before = s.count;
    const int maxPoints = rules.maxPoints;
    // The exact values go on beside the floats when the points shown have theirs (or none are
    // kept); the offsets chosen for the first of them stay while the file is followed, so the
    // ranges shown keep their meaning.
    const bool hadExact = s.HasExact();
    const bool withExact = points.xExact.size() == points.x.size() &&
                           points.yExact.size() == points.y.size() &&
                           (hadExact || replace || before == 0);
    if (withExact) {
        if (!hadExact) {
            s.exact.xOffset = FindAxisOffset(points.xExact.data(), points.xExact.size());
            s.exact.yOffset = FindAxisOffset(points.yExact.data(), points.yExact.size());
        }
        ExactValues::WriteFloats(points.xExact, rules.log.x ? AxisOffset{} : s.exact.xOffset,
                                 rules.log.x, points.x.data(), 0, added);
        ExactValues::WriteFloats(points.yExact, rules.log.y ? AxisOffset{} : s.exact.yOffset,
                                 rules.log.y, points.y.data(), 0, added);
    } else {
        // The new values as the arrays hold them: logarithms on a log axis.
        if (rules.log.x)
            ToLogarithms(points.x.data(), added);
        if (rules.log.y)
            ToLogarithms(points.y.data(), added);
    }

    int kept = replace ? 0 : s.count;
    int gone = 0;  // points shown before that no longer are, from the oldest
    const bool lentHold = s.lentX != nullptr && maxPoints > 0 && maxPoints <= kMaxDataPoints;
    float* x = s.x;
    float* y = s.y;
    if (lentHold) {
        if (x != s.lentX) {
            // The points shown are in the series' own arrays; they move back.
            const int moved = std::min(kept, maxPoints);
            std::memcpy(s.lentX, x + (kept - moved), sizeof(float) * moved);
            std::memcpy(s.lentY, y + (kept - moved), sizeof(float) * moved);
            gone += kept - moved;
            kept = moved;
            x = s.lentX;
            y = s.lentY;
        }
    } else {
        // Arrays of the series' own: as long as the limit, or as the points without one.
        if (x != s.ownedX.data()) {
            s.ownedX.assign(x, x + kept);
            s.ownedY.assign(y, y + kept);
        }
        const std::size_t room =
            maxPoints > 0 ? static_cast<std::size_t>(maxPoints) : kept + points.x.size();
        s.ownedX.resize(std::max(room, s.ownedX.size()));
        s.ownedY.resize(s.ownedX.size());
        x = s.ownedX.data();
        y = s.ownedY.data();
    }
    // The sliding window: the oldest go when the limit is passed.
    if (maxPoints > 0 && kept + added > maxPoints) {
        const int drop = std::min(kept, kept + added - maxPoints);
        std::memmove(x, x + drop, sizeof(float) * (kept - drop));
        std::memmove(y, y + drop, sizeof(float) * (kept - drop));
        kept -= drop;
        gone += drop;
    }
    FollowBlockStarts(s, replace, gone, kept, blockStarts, rules.allBlocks);
    std::memcpy(x + kept, points.x.data(), sizeof(float) * added);
    std::memcpy(y + kept, points.y.data(), sizeof(float) * added);
    s.x = x;
    s.y = y;
    s.count = kept + added;
    FollowExactValues(s, points, withExact && hadExact && !replace ? kept : 0, before, withExact,
                      rules.log);
    FollowFields(owner, points, replace, rules.log);
    Changed();
}

void SeriesStore::FollowFields(std::size_t owner, CFollowReader::Points& points, bool replace,
                               LogAxes log)
{
    const Series& from = m_series[owner];
    const auto added = static_cast<int>(points.x.size());
    std::size_t field = 0;
    for (std::size_t i = owner + 1; i < m_series.size(); ++i) {
        Series& s = m_series[i];
        if (s.xOwner != owner)
            continue;
        // The fields of the read come in the order the series were made in.
        std::vector<float> floats;
        std::vector<double> values;
        if (field < points.moreY.size())
            floats = std::move(points.moreY[field]);
        if (field < points.moreYExact.size())
            values = std::move(points.moreYExact[field]);
        ++field;
        floats.resize(static_cast<std::size_t>(added));
        // The newest of the points shown before that the owner keeps, then the new ones.
        const int kept = replace ? 0 : std::clamp(from.count - added, 0, s.count);
        // Its own values as they were, the owner's x already followed.
        const bool hadExact = s.count > 0 && s.exact.y.size() == static_cast<std::size_t>(s.count);
        const bool withExact = values.size() == floats.size() && (hadExact || kept == 0);
        if (withExact) {
            ExactValues::WriteFloats(values, log.y ? AxisOffset{} : s.exact.yOffset, log.y,
                                     floats.data(), 0, added);
            std::vector<double> exact(s.exact.y.end() - kept, s.exact.y.end());
            exact.insert(exact.end(), values.begin(), values.end());
            s.exact.y = std::move(exact);
        } else {
            if (log.y)
                ToLogarithms(floats.data(), added);
            s.exact.y.clear();
        }
        std::vector<float> y(s.y + (s.count - kept), s.y + s.count);
        y.insert(y.end(), floats.begin(), floats.end());
        s.ownedY = std::move(y);
        s.y = s.ownedY.data();
        s.count = from.count;
        s.x = from.x;
        s.xDrawn = from.xDrawn;
        s.yDrawn = withExact && !log.y ? s.exact.yOffset : AxisOffset{};
        s.blockStarts = from.blockStarts;
    }
}

// The exact values beside the floats after a follow read: the newest `kept` of the `before`
// shown, then the read's; none when the read brought none.
void SeriesStore::FollowExactValues(Series& s, CFollowReader::Points& points, int kept, int before,
                                    bool withExact, LogAxes log)
{
    if (!withExact) {
        s.exact.Clear();
        s.xDrawn = {};
        s.yDrawn = {};
        return;
    }
    // The newest `kept` of the values shown before, then the new ones: as the floats lie.
    const auto follow = [&](std::vector<double>& values, const std::vector<double>& added) {
        if (kept == 0)
            values.clear();
        else
            values.erase(values.begin(), values.begin() + (before - kept));
        values.insert(values.end(), added.begin(), added.end());
    };
    follow(s.exact.x, points.xExact);
    follow(s.exact.y, points.yExact);
    s.exact.forX = s.x;
    s.exact.forY = s.y;
    s.exact.count = s.count;
    s.xDrawn = log.x ? AxisOffset{} : s.exact.xOffset;
    s.yDrawn = log.y ? AxisOffset{} : s.exact.yOffset;
}

// The blocks' starts move with the points: the old ones by the points that went, the new ones
// to where their points now are.
void SeriesStore::FollowBlockStarts(Series& s, bool replace, int gone, int kept,
                                    const std::vector<std::size_t>& blockStarts, bool allBlocks)
{
    std::vector<std::size_t> starts;
    if (allBlocks) {
        if (!replace) {
            for (const std::size_t at : s.blockStarts) {
                if (at > static_cast<std::size_t>(gone))
                    starts.push_back(at - static_cast<std::size_t>(gone));
            }
        }
        for (const std::size_t at : blockStarts) {
            const std::size_t shown = at + static_cast<std::size_t>(kept);
            if (shown > 0 && (starts.empty() || shown > starts.back()))
                starts.push_back(shown);
        }
    }
    s.blockStarts = std::move(starts);
}
