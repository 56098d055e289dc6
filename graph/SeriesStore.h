#pragma once
// The one owner of the points the window shows: a store of series, each a curve's floats as
// the plot draws them, the values beside them as the file states them, and where its blocks
// begin. Every read, follow and log switch goes through here, and every write moves the
// store's change count, so the plot's caches hear of each change without anyone noting it.
//
// The first series is the window's curve; the others are drawn over it, each in its own
// colour (several fields of a file, several files). The plot's own members (m_xValues,
// m_yValues, m_count, m_sweepBreaks, the offsets) are the first series' view, written from
// here after each change, and its m_moreCurves the others'. All series draw through the same
// offsets, chosen for the values of all of them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "data/FollowRead.h"
#include "graph/ExactValues.h"
#include "plot/AxisOffset.h"

// What a log axis stores for each value (log10, or kLogOfNonPositive), in place: what the log
// check boxes make of the arrays, and of points that come while one is checked.
void ToLogarithms(float* values, int count);

// Which axes draw logarithms; the check boxes, whose states the plot keeps, say.
struct LogAxes {
    bool x = false;
    bool y = false;
};

// One curve's points.
struct Series {
    // The field's name in its file's header (empty where it has none), the file and the
    // field, which the legend names the curve by.
    std::string name;
    std::string file;
    int field = 0;
    // Whether the curve is drawn; a hidden one still has its place in the legend.
    bool shown = true;
    // The series whose x this one draws with: its own index, or that of the first series read
    // from the same file, whose x arrays it shares (its own x arrays are then empty, and the
    // x values are that series').
    std::size_t xOwner = 0;
    // The floats the plot draws, and how many: in the arrays a caller lent, in the series' own,
    // or in arrays a caller shows without lending them.
    float* x = nullptr;
    float* y = nullptr;
    int count = 0;
    // The arrays the caller lent (SetData), each with room for kMaxDataPoints values. While
    // following, a limit that they cannot hold, or none, has the points kept in the series'
    // own arrays (ownedX, ownedY); at most the limit, the newest.
    float* lentX = nullptr;
    float* lentY = nullptr;
    // The arrays of the series' own, for every point count but kMaxDataPoints; x and y point
    // into them once a read has stored points there.
    std::vector<float> ownedX;
    std::vector<float> ownedY;
    // The values of the points as the file states them, when a read brought them; empty for
    // points a caller lent with SetData.
    ExactValues exact;
    // The offsets the plot draws the floats through: the exact values' on a linear axis, none
    // on a log axis or without exact values.
    AxisOffset xDrawn;
    AxisOffset yDrawn;
    // Where each block of the file begins among the points, when every block is read: the
    // curve lifts its pen there.
    std::vector<std::size_t> blockStarts;

    bool HasExact() const { return exact.For(x, y, count); }
};

// What a follow read keeps: at most maxPoints of the newest (0: all), the blocks' starts when
// every block is read, and the new floats as the log axes draw them.
struct FollowRules {
    int maxPoints = 0;
    bool allBlocks = false;
    LogAxes log;
};

class SeriesStore {
public:
    SeriesStore();

    // The series the window shows. The store holds its series in a deque, so that a reference
    // to one stays good while more are added.
    Series& First() { return m_series.front(); }
    const Series& First() const { return m_series.front(); }
    std::size_t Size() const { return m_series.size(); }
    Series& Add(std::string name);
    Series& At(std::size_t index) { return m_series[index]; }
    const Series& At(std::size_t index) const { return m_series[index]; }
    // Every series but the first goes.
    void DropMore();
    // A curve of another field of series `owner`'s file: its y (and their values), drawn with
    // the owner's x.
    Series& AddField(std::size_t owner, std::string name, std::vector<float> y,
                     std::vector<double> yExact);
    // A curve of another file, with x and y of its own.
    Series& AddFile(std::string name, std::vector<float> x, std::vector<float> y,
                    std::vector<double> xExact, std::vector<double> yExact,
                    const std::vector<std::size_t>& blockStarts, bool allBlocks);
    // The first series of file `file` (0 the first file), in the order the files came: the
    // series whose x the file's others share; Size() when there is no such file.
    std::size_t OwnerOfFile(std::size_t file) const;
    // Whether series `index` has the values of its points as the file states them, x (its
    // owner's) and y both.
    bool HasExactAt(std::size_t index) const;
    // The x values of series `index` as the file states them: its owner's.
    const std::vector<double>& ExactX(std::size_t index) const
    {
        return m_series[m_series[index].xOwner].exact.x;
    }
    // After the series have come in: one offset for each axis, chosen for the values of all
    // of them, since the plot draws them all through the same. Without the values of every
    // series, the floats are drawn as they are. One series keeps the offsets it took.
    void ChooseCommonOffsets();
    // How many writes the store has taken; every operation below but Shown moves it.
    std::uint64_t Changes() const { return m_changes; }

    // The first series as the plot shows it now, for a caller that set the plot's arrays
    // directly. Not a write: the points are the ones already drawn.
    void Shown(float* x, float* y, int count);

    // SetData's arrays: a caller's are lent, as the room of later reads of kMaxDataPoints; the
    // series' own hold only what was read into them, shown but never lent, so that following
    // and Data do not take them for the caller's room.
    void Lend(float* x, float* y);
    // Shows `count` points of x and y. Their exact values stay only with `keepExact` and when
    // they belong to these arrays; returns whether they did.
    bool ShowArrays(float* x, float* y, int count, bool keepExact, LogAxes log);
    // Where a read of kMaxDataPoints goes: the caller's arrays, as it always has, also when
    // following has kept the points shown in the series' own; those are shown until the read
    // has stored points. Without lent arrays, the ones shown.
    std::pair<float*, float*> ReadRoom() const;
    // A whole read of `count` points into x and y (the lent arrays, or a caller's), with their
    // exact values; the points shown become those. A read that stored nothing may still have
    // written into the arrays: a change, with the points shown as they were.
    void TakeRead(float* x, float* y, int count, std::vector<double> xExact,
                  std::vector<double> yExact, const std::vector<std::size_t>& blockStarts,
                  bool allBlocks);
    // A whole read into new arrays of the series' own, which become the points shown.
    void TakeOwnRead(std::vector<float> x, std::vector<float> y, std::vector<double> xExact,
                     std::vector<double> yExact, const std::vector<std::size_t>& blockStarts,
                     bool allBlocks);
    // Points a read has just stored, brought to the axes' states: drawn from their exact
    // values, or their floats made logarithms where a log box is checked.
    void ShowReadValues(LogAxes log);
    // Brings the offsets and the floats to the exact values and the log states: the floats of
    // an axis that draws through an offset or a log are written anew from the values. Without
    // exact values for the points shown, there are no offsets and the floats stay as they are.
    void DrawFromExact(LogAxes log);
    // One axis switched to or from logarithms, `log` its new state: from the exact values where
    // there are some, otherwise the floats in place (ToLogarithms, and ten to their power back).
    void SwitchLogarithms(bool xAxis, LogAxes log);
    // The points of a follow read: after the ones shown, or in place of them (`replace`), the
    // oldest dropped beyond the limit; the blocks' starts move with them.
    void TakeFollowRead(CFollowReader::Points& points, bool replace,
                        const std::vector<std::size_t>& blockStarts, const FollowRules& rules);
    // The same for the file whose first series is `owner` (the first of its file, whose x
    // the others of the file share): its points, and those of its other fields in step.
    void TakeFollowRead(std::size_t owner, CFollowReader::Points& points, bool replace,
                        const std::vector<std::size_t>& blockStarts, const FollowRules& rules);

private:
    void Changed() { ++m_changes; }
    void FollowExactValues(Series& s, CFollowReader::Points& points, int kept, int before,
                           bool withExact, LogAxes log);
    void FollowBlockStarts(Series& s, bool replace, int gone, int kept,
                           const std::vector<std::size_t>& blockStarts, bool allBlocks);
    // The series that share `owner`'s x after a follow read of its file: the newest of their
    // values that the owner kept, then the read's values of their fields.
    void FollowFields(std::size_t owner, CFollowReader::Points& points, bool replace, LogAxes log);
    // DrawFromExact and SwitchLogarithms for the first series, and for those after it.
    void DrawFirstFromExact(LogAxes log);
    void DrawMoreFromExact(LogAxes log);
    void SwitchFirstLogarithms(bool xAxis, LogAxes log);
    void SwitchMoreLogarithms(bool xAxis, LogAxes log);
    // One axis of one series switched; `exact`: from its values, else its floats in place.
    static void SwitchSeriesLogarithms(Series& s, bool exact, bool xAxis, bool toLog);
    // The series that share another's x point at its arrays and draw through its offset.
    void ShareX();

    std::deque<Series> m_series;
    std::uint64_t m_changes = 0;
};
