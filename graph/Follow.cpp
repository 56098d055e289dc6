// Following the data file: the watch the desktop keeps on it, the reads of what it gains, and
// the sliding window of the newest points.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/DataStream.h"
#include "graph/GraphDialog.h"

void CGraphDialog::OnFollowFile()
{
    if (m_follow.on)
        StopFollowing();
    else
        StartFollowing();
}

void CGraphDialog::StartFollowing()
{
    // Without arrays of its own the window has nowhere to read a file into, as for Data.
    if (m_xValues == nullptr || m_yValues == nullptr)
        return;
    m_follow.on = true;
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->CheckMenuItem(IDM_FOLLOW_FILE, MF_CHECKED);
    if (m_follow.stream) {
        // A stream goes on from where it was: what it gave is gone from it.
        m_follow.watch = WatchReadable(m_follow.stream->Descriptor(),
                                       [this] { return IsWindow() && ReadFollowedStream(); });
        ReadFollowedStream();
        return;
    }
    // The first read is the whole file, from its start, as the reads after it will see it;
    // the watch is on before it, so that nothing written meanwhile goes unheard.
    m_follow.reader.Reset();
    m_follow.reader.SetReadOptions(ExactReadOptions());
    m_follow.watch = WatchFile(m_filePath, [this] {
        if (IsWindow() && m_follow.on)
            ReadFollowedFile();
    });
    ReadFollowedFile();
}

void CGraphDialog::StopFollowing()
{
    m_follow.on = false;
    m_follow.watch.reset();
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->CheckMenuItem(IDM_FOLLOW_FILE, MF_UNCHECKED);
}

void CGraphDialog::ReadFollowedFile()
{
    CFollowReader::Points points;
    const std::size_t keep = m_maxPoints > 0 ? static_cast<std::size_t>(m_maxPoints) : 0;
    const CFollowReader::Result result = m_follow.reader.Read(m_filePath, points, keep);
    // A file that is gone, or has nothing new, keeps the data shown.
    if (result.outcome != CFollowReader::Outcome::Appended &&
        result.outcome != CFollowReader::Outcome::Restarted)
        return;
    TakeFollowedPoints(points, result.outcome == CFollowReader::Outcome::Restarted,
                       result.report.blockStarts);
    if (result.outcome == CFollowReader::Outcome::Restarted)
        TakeTimeAxis(result.report);
    ShowFollowedPoints();
}

void CGraphDialog::ShowFollowedPoints()
{
    const CString noteBefore = m_readNote;
    NoteFollowWindow();
    // Without kept ranges the paint ranges the axes from the data and writes every box; with
    // them the boxes stay, but for the readout's note.
    if (HasOption('&') && m_readNote != noteBefore)
        UpdateData(FALSE);
    m_needsPaint = 1;
    OnPaint();
}

bool CGraphDialog::OpenFollowedStream(const char* path, std::string& error)
{
    const int descriptor = OpenDataStream(path, error);
    if (descriptor < 0)
        return false;
    std::snprintf(m_filePath, sizeof m_filePath, "%s", path);
    m_follow.watch.reset();
    m_follow.stream = std::make_unique<CFollowStream>(descriptor, 0);
    m_follow.stream->SetReadOptions(ExactReadOptions());
    return true;
}

bool CGraphDialog::ReadFollowedStream()
{
    if (!m_follow.on || !m_follow.stream)
        return false;
    CFollowStream& stream = *m_follow.stream;
    CFollowReader::Points points;
    const std::size_t keep = m_maxPoints > 0 ? static_cast<std::size_t>(m_maxPoints) : 0;
    const CFollowReader::Result result = stream.Read(points, keep);
    if (result.outcome == CFollowReader::Outcome::Appended ||
        result.outcome == CFollowReader::Outcome::Restarted) {
        TakeFollowedPoints(points, result.outcome == CFollowReader::Outcome::Restarted,
                           result.report.blockStarts);
        if (result.outcome == CFollowReader::Outcome::Restarted)
            TakeTimeAxis(result.report);
        ShowFollowedPoints();
    }
    if (!stream.Ended())
        return true;
    // The writer is done; a stream that broke off says why, once.
    if (!stream.Problem().empty())
        ShowReadNote(stream.Problem());
    return false;
}

void CGraphDialog::TakeFollowedPoints(CFollowReader::Points& points, bool replace,
                                      const std::vector<std::size_t>& blockStarts)
{
    const int added = static_cast<int>(points.x.size());
    const int before = m_count;
    // The exact values go on beside the floats when the points shown have theirs (or none are
    // kept); the offsets chosen for the first of them stay while the file is followed, so the
    // ranges shown keep their meaning.
    const bool hadExact = m_exact.For(m_xValues, m_yValues, m_count);
    const bool withExact = points.xExact.size() == points.x.size() &&
                           points.yExact.size() == points.y.size() &&
                           (hadExact || replace || before == 0);
    if (withExact) {
        if (!hadExact) {
            m_exact.xOffset = FindAxisOffset(points.xExact.data(), points.xExact.size());
            m_exact.yOffset = FindAxisOffset(points.yExact.data(), points.yExact.size());
        }
        ExactValues::WriteFloats(points.xExact, m_logX ? AxisOffset{} : m_exact.xOffset,
                                 m_logX != 0, points.x.data(), 0, added);
        ExactValues::WriteFloats(points.yExact, m_logY ? AxisOffset{} : m_exact.yOffset,
                                 m_logY != 0, points.y.data(), 0, added);
    } else {
        // The new values as the arrays hold them: logarithms on a log axis.
        if (m_logX)
            ToLogarithms(points.x.data(), added);
        if (m_logY)
            ToLogarithms(points.y.data(), added);
    }

    int kept = replace ? 0 : m_count;
    int gone = 0;  // points shown before that no longer are, from the oldest
    const bool lentHold = m_lentX != nullptr && m_maxPoints > 0 && m_maxPoints <= kMaxDataPoints;
    float* x = m_xValues;
    float* y = m_yValues;
    if (lentHold) {
        if (x != m_lentX) {
            // The points shown are in the window's own arrays; they move back.
            const int moved = std::min(kept, m_maxPoints);
            std::memcpy(m_lentX, x + (kept - moved), sizeof(float) * moved);
            std::memcpy(m_lentY, y + (kept - moved), sizeof(float) * moved);
            gone += kept - moved;
            kept = moved;
            x = m_lentX;
            y = m_lentY;
        }
    } else {
        // Arrays of the window's own: as long as the limit, or as the points without one.
        if (x != m_ownedX.data()) {
            m_ownedX.assign(x, x + kept);
            m_ownedY.assign(y, y + kept);
        }
        const std::size_t room =
            m_maxPoints > 0 ? static_cast<std::size_t>(m_maxPoints) : kept + points.x.size();
        m_ownedX.resize(std::max(room, m_ownedX.size()));
        m_ownedY.resize(m_ownedX.size());
        x = m_ownedX.data();
        y = m_ownedY.data();
    }
    // The sliding window: the oldest go when the limit is passed.
    if (m_maxPoints > 0 && kept + added > m_maxPoints) {
        const int drop = std::min(kept, kept + added - m_maxPoints);
        std::memmove(x, x + drop, sizeof(float) * (kept - drop));
        std::memmove(y, y + drop, sizeof(float) * (kept - drop));
        kept -= drop;
        gone += drop;
    }
    FollowSweepBreaks(replace, gone, kept, blockStarts);
    std::memcpy(x + kept, points.x.data(), sizeof(float) * added);
    std::memcpy(y + kept, points.y.data(), sizeof(float) * added);
    m_xValues = x;
    m_yValues = y;
    m_count = kept + added;
    FollowExactValues(points, withExact && hadExact && !replace ? kept : 0, before, withExact);
    NoteDataChanged();
}

void CGraphDialog::FollowExactValues(CFollowReader::Points& points, int kept, int before,
                                     bool withExact)
{
    if (!withExact) {
        m_exact.Clear();
        m_xOffset = {};
        m_yOffset = {};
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
    follow(m_exact.x, points.xExact);
    follow(m_exact.y, points.yExact);
    m_exact.forX = m_xValues;
    m_exact.forY = m_yValues;
    m_exact.count = m_count;
    m_xOffset = m_logX ? AxisOffset{} : m_exact.xOffset;
    m_yOffset = m_logY ? AxisOffset{} : m_exact.yOffset;
}

// The blocks' starts move with the points: the old ones by the points that went, the new ones
// to where their points now are.
void CGraphDialog::FollowSweepBreaks(bool replace, int gone, int kept,
                                     const std::vector<std::size_t>& blockStarts)
{
    std::vector<std::size_t> breaks;
    if (m_readOptions.allBlocks) {
        if (!replace) {
            for (const std::size_t at : m_sweepBreaks) {
                if (at > static_cast<std::size_t>(gone))
                    breaks.push_back(at - static_cast<std::size_t>(gone));
            }
        }
        for (const std::size_t at : blockStarts) {
            const std::size_t shown = at + static_cast<std::size_t>(kept);
            if (shown > 0 && (breaks.empty() || shown > breaks.back()))
                breaks.push_back(shown);
        }
    }
    m_sweepBreaks = std::move(breaks);
}

void CGraphDialog::NoteFollowWindow()
{
    const long long inFile =
        m_follow.stream ? m_follow.stream->PointsInFile() : m_follow.reader.PointsInFile();
    std::string note;
    if (inFile > m_count) {
        CString window;
        window.Format(kFollowWindowFormat, m_count, inFile);
        note = window.GetString();
    }
    const std::string columns =
        ColumnsNote(m_follow.stream ? m_follow.stream->WidestLine() : m_follow.reader.WidestLine());
    if (!columns.empty())
        note += (note.empty() ? "" : "; ") + columns;
    if (note.empty()) {
        if (!m_readNote.IsEmpty() && m_readout == m_readNote)
            m_readout.Empty();
        m_readNote.Empty();
        return;
    }
    // Said on stderr once as it starts (the window starting to slide, say), not at every line
    // a logger writes; the readout follows the count.
    const bool started = m_readNote.IsEmpty();
    if (started) {
        ShowReadNote(note);
    } else {
        m_readNote = note.c_str();
        m_readout = m_readNote;
    }
}
