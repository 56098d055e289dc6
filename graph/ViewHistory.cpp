// The back and forward lists. A step moves one view from one list to the other and puts the
// view it leaves on the other one, so the count kept changes only when a view is recorded.

#include "graph/ViewHistory.h"

ViewHistory::ViewHistory(std::size_t capacity) : m_capacity(capacity) {}

void ViewHistory::Record(const GraphView& view)
{
    m_ahead.clear();
    if (m_capacity == 0)
        return;
    m_behind.push_back(view);
    while (m_behind.size() > m_capacity)
        m_behind.pop_front();
}

std::optional<GraphView> ViewHistory::Back(const GraphView& current)
{
    if (m_behind.empty())
        return std::nullopt;
    const GraphView view = m_behind.back();
    m_behind.pop_back();
    m_ahead.push_back(current);
    return view;
}

std::optional<GraphView> ViewHistory::Forward(const GraphView& current)
{
    if (m_ahead.empty())
        return std::nullopt;
    const GraphView view = m_ahead.back();
    m_ahead.pop_back();
    m_behind.push_back(current);
    return view;
}

void ViewHistory::Clear()
{
    m_behind.clear();
    m_ahead.clear();
}
