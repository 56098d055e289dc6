#pragma once
// The views the graph window has left, for going back and forward through them as a browser
// goes through its pages. Pure bookkeeping: the window says what it shows and what it left,
// and puts back whatever this hands it.

#include <cstddef>
#include <deque>
#include <optional>

#include "plot/ViewRanges.h"

// What it takes to show a view again: the ranges as the boxes hold them, in the units of the
// axes (logarithms on a log axis), and the check boxes that decide those units and the ranges.
struct GraphView {
    ViewRanges ranges;
    bool logX = false;
    bool logY = false;
    bool includeOrigin = false;
    bool operator==(const GraphView&) const = default;
};

class ViewHistory {
public:
    // Enough to retrace a long session; the oldest views go first.
    static constexpr std::size_t kDefaultCapacity = 100;

    explicit ViewHistory(std::size_t capacity = kDefaultCapacity);

    // The window has left `view` for another: it becomes the newest view behind, and the
    // views ahead, which belonged to the road not taken, are dropped.
    void Record(const GraphView& view);
    // The view to show instead of `current` one step back (or forward); `current` is then
    // the first view ahead (or behind). Nothing when there is no view that way.
    std::optional<GraphView> Back(const GraphView& current);
    std::optional<GraphView> Forward(const GraphView& current);
    void Clear();

    bool CanGoBack() const { return !m_behind.empty(); }
    bool CanGoForward() const { return !m_ahead.empty(); }
    // Views kept, behind and ahead together; never more than the capacity.
    std::size_t Size() const { return m_behind.size() + m_ahead.size(); }

private:
    std::size_t m_capacity;
    // Newest last in both: the next view back is m_behind.back(), forward m_ahead.back().
    std::deque<GraphView> m_behind;
    std::deque<GraphView> m_ahead;
};
