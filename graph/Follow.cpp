// Following the data file: the watch the desktop keeps on it, the reads of what it gains, and
// the sliding window of the newest points.

#include <cstdio>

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
    // Every other file shown, each with its own reader and watch.
    m_follow.more.clear();
    for (std::size_t k = 0; k < m_moreFiles.size(); ++k) {
        auto file = std::make_unique<Following::File>();
        file->reader.SetReadOptions(ExactReadOptions());
        file->watch = WatchFile(m_moreFiles[k].c_str(), [this, k] {
            if (IsWindow() && m_follow.on)
                ReadFollowedMoreFile(k);
        });
        m_follow.more.push_back(std::move(file));
        ReadFollowedMoreFile(k);
    }
}

void CGraphDialog::ReadFollowedMoreFile(std::size_t k)
{
    const std::size_t owner = m_store.OwnerOfFile(k + 1);
    if (k >= m_follow.more.size() || k >= m_moreFiles.size() || owner >= m_store.Size())
        return;
    CFollowReader::Points points;
    const std::size_t keep = m_maxPoints > 0 ? static_cast<std::size_t>(m_maxPoints) : 0;
    const CFollowReader::Result result =
        m_follow.more[k]->reader.Read(m_moreFiles[k].c_str(), points, keep);
    if (result.outcome != CFollowReader::Outcome::Appended &&
        result.outcome != CFollowReader::Outcome::Restarted)
        return;
    const FollowRules rules{m_maxPoints, m_readOptions.allBlocks, Logs()};
    WriteSeries([&](SeriesStore& store) {
        store.TakeFollowRead(owner, points, result.outcome == CFollowReader::Outcome::Restarted,
                             result.report.blockStarts, rules);
    });
    ShowFollowedPoints();
}

void CGraphDialog::StopFollowing()
{
    m_follow.on = false;
    m_follow.watch.reset();
    m_follow.more.clear();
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
    const FollowRules rules{m_maxPoints, m_readOptions.allBlocks, Logs()};
    WriteSeries(
        [&](SeriesStore& store) { store.TakeFollowRead(points, replace, blockStarts, rules); });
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
