// The graph window's commands: zoom out and in, Data (and a dropped file), log y, log x,
// Include Origin, Dots and Lock to curve. Each changes ranges, data or a flag and redraws
// through Replot or Full.

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/ParallelRead.h"
#include "graph/GraphDialog.h"
#include "platform/FileDialog.h"
#include "platform/WindowHost.h"

void CGraphDialog::ZoomAboutCentre(double factor)
{
    ViewChange change(*this);
    // An axis whose ends would leave the float range keeps its ends, so zooming out at the
    // limits does nothing.
    const AxisRanges shown = CurrentRanges();
    SetAxisRangesOrKeep(shown.ZoomedAboutCentre(factor), shown);
    UpdateData(FALSE);
    // Replot reads the boxes back and rounds the ranges a second time.
    OnReplot();
}

void CGraphDialog::OnZoomOut() { ZoomAboutCentre(kZoomOutFactor); }

void CGraphDialog::OnZoomIn() { ZoomAboutCentre(kZoomInFactor); }

void CGraphDialog::OnData()
{
    // Without arrays of its own the window has nowhere to read a file into.
    if (m_xValues == nullptr || m_yValues == nullptr)
        return;
    CFileDialog dialog(TRUE, "dat", m_filePath,
                       OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT,
                       kDataFileFilter, &m_dataButton);
    // Cancel gives back the initial name, so the current file is read again.
    dialog.DoModal();
    const std::vector<CString> chosen = dialog.GetPathNames();
    // One file replaces the data; several are added to the curves shown.
    if (chosen.size() > 1) {
        std::vector<std::string> paths;
        for (const CString& path : chosen)
            paths.emplace_back(path.GetString());
        AddDataFiles(paths);
        return;
    }
    OpenDataFile(dialog.GetPathName());
}

void CGraphDialog::OnDropFiles(HDROP drop)
{
    if (m_xValues == nullptr || m_yValues == nullptr || drop == nullptr || drop->paths.empty())
        return;
    // With Shift the files are added to the curves shown; otherwise the window shows one data
    // set, and of several files the first is read.
    if (drop->shift) {
        AddDataFiles(drop->paths);
        return;
    }
    OpenDataFile(drop->paths.front().c_str());
}

void CGraphDialog::OpenDataFile(const CString& path)
{
    if (!FitsFilePath(static_cast<std::size_t>(path.GetLength()))) {
        // Cutting the name would read some other file; the current one stays.
        MessageBox(PathTooLongMessage().c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
    } else {
        // The new name stays whatever the reading gives, so the next dialog offers it.
        std::memcpy(m_filePath, path.GetString(), path.GetLength() + 1);
        // A stream followed from the command line gives way to the file: its watch first.
        m_follow.watch.reset();
        m_follow.stream.reset();
        // The file replaces every file shown, unless it gives nothing: the data then stays.
        std::vector<std::string> moreFiles = std::move(m_moreFiles);
        m_moreFiles.clear();
        if (!LoadDataFile())
            m_moreFiles = std::move(moreFiles);
        // Following goes on with the file now shown.
        if (m_follow.on)
            StartFollowing();
    }
    OnFull();
}

DataFileRead CGraphDialog::ReadIntoOwnArrays(std::string& error, bool* cancelled)
{
    // 0 is all: a file of more points than the window counts is refused, not cut.
    const std::size_t most = m_maxPoints > 0 ? static_cast<std::size_t>(m_maxPoints) : 0;
    // On a thread of its own, so that the window paints and answers while a big file comes
    // in, and the user may cancel it.
    auto background =
        std::make_unique<BackgroundRead>(m_filePath, 0, most, ExactReadOptions(), m_pointLimit);
    // A start read that outlasts the progress panel's wait goes on once the window is open,
    // which shows the panel over it and the curve when it comes.
    if (m_deferSlowStartRead && !IsWindow() && !WaitBriefly(*background)) {
        m_startRead = std::move(background);
        return {};
    }
    const DataFileRead read = TakeBackgroundRead(*background, error, cancelled);
    if (read.stored > 0 && SeveralCurves())
        ReadMoreFiles();
    return read;
}

bool CGraphDialog::WaitBriefly(const BackgroundRead& background) const
{
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_progressAfterMs);
    while (!background.Done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return background.Done();
}

void CGraphDialog::FinishStartRead()
{
    if (!m_startRead || !IsWindow())
        return;
    std::string error;
    bool cancelled = false;
    const DataFileRead read = TakeBackgroundRead(*m_startRead, error, &cancelled);
    m_startRead.reset();
    if (cancelled) {
        ShowReadNote(kStartReadCancelled);
        UpdateData(FALSE);
    } else if (!error.empty()) {
        std::fprintf(stderr, "%s%s: %s\n", kMessagePrefix, m_filePath, error.c_str());
        MessageBox(error.c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
    } else if (read.stored == 0) {
        std::fprintf(stderr, "%s%s: %s\n", kMessagePrefix, m_filePath, kNoDataMessage);
        MessageBox(NoDataMessage(m_filePath).c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
    } else {
        if (SeveralCurves())
            ReadMoreFiles();
        NoteRead(read);
        ShowReadValues();
        OnFull();
    }
    // The start state and following, as they come once the points are there.
    if (m_afterStartRead) {
        const std::function<void(CGraphDialog&)> after = std::move(m_afterStartRead);
        m_afterStartRead = nullptr;
        after(*this);
    }
}

DataFileRead CGraphDialog::ReadStreamIntoOwnArrays(int descriptor, std::string& error)
{
    // A stream has no cap of the window's arrays: it is read into the window's own, up to the
    // point count, to its end (or until the user cancels).
    const std::size_t most = m_maxPoints > 0 ? static_cast<std::size_t>(m_maxPoints) : 0;
    auto background = std::make_unique<BackgroundRead>(DataStreamToRead{descriptor}, 0, most,
                                                       ExactReadOptions(), m_pointLimit);
    // A writer that takes its time has the window open meanwhile, as a slow file does.
    if (m_deferSlowStartRead && !IsWindow() && !WaitBriefly(*background)) {
        m_startRead = std::move(background);
        m_startedOwn = true;
        return {};
    }
    const DataFileRead read = TakeBackgroundRead(*background, error, nullptr);
    m_startedOwn = read.stored > 0;
    if (read.stored > 0 && SeveralCurves())
        ReadMoreFiles();
    return read;
}

DataFileRead CGraphDialog::TakeBackgroundRead(BackgroundRead& background, std::string& error,
                                              bool* cancelled)
{
    DataFilePoints points = WaitForRead(background, cancelled);
    error = points.error;
    DataFileRead read;
    // A cancelled read keeps the data shown, as a read without points does.
    if (!error.empty() || points.cancelled || points.x.empty())
        return read;
    read.stored = static_cast<int>(points.x.size());
    read.inFile = points.inFile;
    read.widestLine = points.widestLine;
    read.report = points.report;
    WriteSeries([&](SeriesStore& store) {
        store.TakeOwnRead(std::move(points.x), std::move(points.y), std::move(points.xExact),
                          std::move(points.yExact), read.report.blockStarts,
                          m_readOptions.allBlocks);
        // The file's other fields; other files come after them (ReadMoreFiles).
        store.DropMore();
        TakeMoreFields(0, m_filePath, points);
    });
    TakeTimeAxis(read.report);
    return read;
}

void CGraphDialog::TakeTimeAxis(const DataReadReport& report)
{
    m_xTime = report.xTime != TimeReading::None;
    m_xTimeUtc = m_xTime && report.XZones() == DataReadReport::Zones::AllUtc;
    // A time axis has no logarithm: a log x box checked before goes back, and the floats are
    // written anew from the times.
    if (m_xTime && m_logX) {
        m_logX = 0;
        CheckDlgButton(IDC_LOGX, 0);
        DrawFromExact();
    }
}

std::string PathTooLongMessage() { return std::string(kNoDataMessage) + "\n" + kNameTooLong; }

std::string NoDataMessage(const char* path)
{
    // Why the file gave nothing, when it could not be read at all, as the command line says it;
    // a compressed file is looked at whole, so that damage anywhere in it is named.
    const std::string problem = DataFileReadProblem(path);
    return problem.empty() ? std::string(kNoDataMessage)
                           : std::string(kNoDataMessage) + "\n" + problem;
}

bool CGraphDialog::LoadDataFile()
{
    if (ReadsIntoOwnArrays()) {
        std::string error;
        bool cancelled = false;
        const DataFileRead read = ReadIntoOwnArrays(error, &cancelled);
        // The user stopped it: the data shown stays, and nothing more needs saying.
        if (cancelled)
            return false;
        if (!error.empty()) {
            const std::string message = error + " Old data kept";
            MessageBox(message.c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
            return false;
        }
        if (read.stored == 0) {
            MessageBox(NoDataMessage(m_filePath).c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
            return false;
        }
        NoteRead(read);
        ShowReadValues();
        return true;
    }
    // Data reads into the caller's arrays, as it always has (SeriesStore::ReadRoom).
    m_store.Shown(m_xValues, m_yValues, m_count);
    // Named arrays, not a structured binding: the lambda below takes them, which not every
    // compiler allows of a binding.
    const auto room = m_store.ReadRoom();
    float* const xValues = room.first;
    float* const yValues = room.second;
    std::vector<double> xExact(kMaxDataPoints);
    std::vector<double> yExact(kMaxDataPoints);
    const DataFileRead read =
        ReadAndCountDataFile(m_filePath, 0, xValues, yValues, xExact.data(), yExact.data(),
                             kMaxDataPoints, ExactReadOptions());
    // Even a read that stores nothing may have written into the arrays: the store counts it.
    WriteSeries([&](SeriesStore& store) {
        store.TakeRead(xValues, yValues, read.stored, std::move(xExact), std::move(yExact),
                       read.report.blockStarts, m_readOptions.allBlocks);
        // The file is the one curve now.
        if (read.stored > 0) {
            store.DropMore();
            NameCurve(0, m_filePath, read.report, m_readOptions.yColumn);
        }
    });
    if (read.stored == 0) {
        MessageBox(NoDataMessage(m_filePath).c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
        return false;
    }
    TakeTimeAxis(read.report);
    NoteRead(read);
    ShowReadValues();
    return true;
}

void CGraphDialog::ShowReadValues()
{
    WriteSeries([this](SeriesStore& store) { store.ShowReadValues(Logs()); });
}

void CGraphDialog::DrawFromExact()
{
    WriteSeries([this](SeriesStore& store) { store.DrawFromExact(Logs()); });
}

void CGraphDialog::SwitchLogarithms(bool xAxis)
{
    int& flag = xAxis ? m_logX : m_logY;
    flag = !flag;
    WriteSeries([&](SeriesStore& store) { store.SwitchLogarithms(xAxis, Logs()); });
}

std::string CGraphDialog::ColumnsNote(int widestLine) const
{
    // The first two fields are the specified read, where a missing second number is a rule of
    // the file; only fields the user named are worth a word when no line has them.
    if (m_readOptions.DefaultColumns())
        return {};
    return ColumnsNotReachedNote(m_readOptions, widestLine);
}

void CGraphDialog::ShowReadNote(const std::string& note)
{
    m_readNote = note.c_str();
    m_readout = m_readNote;
    std::fprintf(stderr, "%s%s: %s\n", kMessagePrefix, m_filePath, m_readNote.GetString());
}

void CGraphDialog::NoteRead(const DataFileRead& read)
{
    std::string note;
    if (read.inFile > read.stored) {
        CString capped;
        capped.Format(kCappedReadFormat, read.stored, read.inFile);
        note = capped.GetString();
    }
    const std::string columns = ColumnsNote(read.widestLine);
    if (!columns.empty())
        note += (note.empty() ? "" : "; ") + columns;
    // Where the read stopped short of the file's end, and values filled in: nothing of the
    // file is left out without a word.
    // Fields no line has are missing on every line, which the note above says already.
    DataReadReport report = read.report;
    if (!columns.empty())
        report.missing = 0;
    const std::string how = DataReadNote(report, m_readOptions);
    if (!how.empty() && read.inFile <= read.stored)
        note += (note.empty() ? "" : "; ") + how;
    if (!note.empty()) {
        // The boxes are written by the next replot, which follows every read.
        ShowReadNote(note);
        return;
    }
    // The note spoke of data that is gone; coordinates the mouse wrote stay.
    if (!m_readNote.IsEmpty() && m_readout == m_readNote)
        m_readout.Empty();
    m_readNote.Empty();
}

void CGraphDialog::OnLogY()
{
    ViewChange change(*this);
    if (m_logKeepsView)
        SwitchLogarithmsKeepingView(false);
    else
        SwitchLogarithms(false);
    OnReplot();
}

void CGraphDialog::SwitchLogarithmsKeepingView(bool xAxis)
{
    float& low = xAxis ? m_xMin : m_yMin;
    float& high = xAxis ? m_xMax : m_yMax;
    const bool wasLog = (xAxis ? m_logX : m_logY) != 0;
    // The ends as values of the file, before the axis changes its units.
    const AxisOffset before = xAxis ? m_xOffset : m_yOffset;
    const double lowValue = wasLog ? std::pow(10.0, static_cast<double>(low)) : before.ToData(low);
    const double highValue =
        wasLog ? std::pow(10.0, static_cast<double>(high)) : before.ToData(high);
    SwitchLogarithms(xAxis);
    if (wasLog) {
        const AxisOffset after = xAxis ? m_xOffset : m_yOffset;
        low = after.ToView(lowValue);
        high = after.ToView(highValue);
    } else {
        // An end at or below zero has no logarithm: the view starts at the smallest value
        // that has one, or ends at the largest.
        const float* values = xAxis ? m_xValues : m_yValues;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (int i = 0; i < m_count; ++i) {
            if (values[i] > kLogOfNonPositive) {
                smallest = std::min(smallest, values[i]);
                largest = std::max(largest, values[i]);
            }
        }
        if (!(smallest <= largest))
            return;
        low = lowValue > 0.0 ? static_cast<float>(std::log10(lowValue)) : smallest;
        high = highValue > 0.0 ? static_cast<float>(std::log10(highValue)) : largest;
    }
    // Replot reads the boxes: they take the ends in the new units.
    UpdateData(FALSE);
}

void CGraphDialog::OnLogX()
{
    // The x values are the point numbers, or times, which have no logarithm: there is nothing
    // to switch, and the check box, which has already flipped itself, goes back.
    if (m_xValues == nullptr || m_xTime) {
        CheckDlgButton(IDC_LOGX, m_logX);
        return;
    }
    ViewChange change(*this);
    if (m_logKeepsView)
        SwitchLogarithmsKeepingView(true);
    else
        SwitchLogarithms(true);
    OnReplot();
}

void CGraphDialog::OnIncludeOrigin()
{
    ViewChange change(*this);
    m_includeOrigin = !m_includeOrigin;
    OnReplot();
}

void CGraphDialog::OnDots()
{
    m_linesOff = !m_linesOff;
    OnReplot();
}

// The next mouse move uses the new state; nothing is redrawn now.
void CGraphDialog::OnLockToCurve()
{
    m_lockToCurve = !m_lockToCurve;
    // The locked point's values go with the lock.
    if (!m_lockToCurve)
        HideToolTip();
}

// A view of the history back on the screen: the log axes and Include Origin as they were, with
// their check boxes, then its ranges exactly as they were shown.
void CGraphDialog::ShowView(const GraphView& view)
{
    if (view.logX != (m_logX != 0) && m_xValues != nullptr)
        SwitchLogarithms(true);
    if (view.logY != (m_logY != 0) && m_yValues != nullptr)
        SwitchLogarithms(false);
    m_includeOrigin = view.includeOrigin ? 1 : 0;
    CheckDlgButton(IDC_LOGX, m_logX);
    CheckDlgButton(IDC_LOGY, m_logY);
    CheckDlgButton(IDC_ORIGIN, m_includeOrigin);
    if (!ShowRanges(view.ranges)) {
        // Ranges the plot area cannot show now (it has shrunk to nothing, say): the states
        // change all the same, on the ranges shown.
        UpdateData(FALSE);
        m_needsPaint = 1;
        OnPaint();
    }
}
