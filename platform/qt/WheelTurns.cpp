#include "platform/qt/WheelTurns.h"

#include <algorithm>
#include <climits>

bool WheelTurns::Merge(const Turn& turn, std::uint64_t stamp, std::int64_t nowMs)
{
    // Only a turn the window took is followed by more of the same: one over a box or the
    // strip goes on as Qt's, which must hear of it.
    if (stamp == 0 || !m_haveLast || !m_lastTaken || stamp > m_busyUntil)
        return false;
    const Turn& like = m_haveMerged ? m_merged : m_last;
    if (turn.px != like.px || turn.py != like.py || turn.keys != like.keys)
        return false;
    // A turn back the other way is a new one: the user changed their mind.
    if (m_haveMerged && (m_merged.delta > 0) != (turn.delta > 0))
        return false;
    if (!m_haveMerged) {
        m_merged = turn;
        m_merged.delta = 0;
        m_haveMerged = true;
    }
    // The message carries a short; far beyond any real turn, the rest waits for another.
    const int room = turn.delta > 0 ? SHRT_MAX - m_merged.delta : SHRT_MIN - m_merged.delta;
    if (turn.delta > 0 ? turn.delta > room : turn.delta < room)
        return false;
    m_merged.delta += turn.delta;
    m_mergedStamp = stamp;
    m_mergedArrival = nowMs;
    return true;
}

bool WheelTurns::TakeMerged(Turn& turn)
{
    if (!m_haveMerged)
        return false;
    turn = m_merged;
    m_haveMerged = false;
    return true;
}

void WheelTurns::NoteHandled(const Turn& turn, bool taken, std::uint64_t stamp,
                             std::int64_t beganMs, std::int64_t endedMs)
{
    m_haveLast = true;
    m_last = turn;
    m_lastTaken = taken;
    // The event came no later than its handling began, so its time plus the handling's length
    // is no later than the handling's end: a turn stamped up to then came while it lasted.
    const std::int64_t took = std::max<std::int64_t>(0, endedMs - beganMs);
    m_busyUntil = stamp == 0 ? 0 : stamp + static_cast<std::uint64_t>(took);
}
