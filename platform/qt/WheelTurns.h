#pragma once
// Wheel turns that queue up while the window is busy with one: a notch over millions of
// points can take most of a second to draw, and the desktop keeps every notch the user gave
// meanwhile. Handled one by one, ten quick notches would freeze the window for ten draws;
// merged, the view ends where those ten notches take it after one.
//
// Times are the desktop's event times in milliseconds; a turn without one (0) is never
// merged, as a turn that arrives on its own is not.

#include <cstdint>

#include "platform/Types.h"

class WheelTurns {
public:
    struct Turn {
        int delta = 0;  // in Qt's angle units, 120 a notch
        int px = 0;
        int py = 0;
        WPARAM keys = 0;
    };

    // Whether `turn` of event time `stamp`, arriving at `nowMs` on the window's own clock,
    // came while the last turn was handled, over the same point with the same keys: then it
    // is added to the merged turn, and true is returned.
    bool Merge(const Turn& turn, std::uint64_t stamp, std::int64_t nowMs);
    // The merged turn, handed on once; false when there is none.
    bool TakeMerged(Turn& turn);
    // After a turn was handled: what it was, whether the window took it, and when, on the
    // window's clock, the turn's handling began and ended. `stamp` is its event time, or for a
    // merged turn the last merged event's.
    void NoteHandled(const Turn& turn, bool taken, std::uint64_t stamp, std::int64_t beganMs,
                     std::int64_t endedMs);
    // The event time of the last turn merged, and when it arrived.
    std::uint64_t MergedStamp() const { return m_mergedStamp; }
    std::int64_t MergedArrival() const { return m_mergedArrival; }

private:
    bool m_haveLast = false;
    Turn m_last;
    bool m_lastTaken = false;
    // Up to this event time the window was handling the last turn.
    std::uint64_t m_busyUntil = 0;
    bool m_haveMerged = false;
    Turn m_merged;
    std::uint64_t m_mergedStamp = 0;
    std::int64_t m_mergedArrival = 0;
};
