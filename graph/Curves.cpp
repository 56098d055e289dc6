// Several curves in one plot: the other fields of a file, other files, their names, the
// legend's keys and clicks, and Lock to curve among them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "data/BackgroundRead.h"
#include "graph/GraphDialog.h"
#include "platform/WindowHost.h"

namespace {

// The longest name the legend writes, in characters; longer ones end in "...".
constexpr std::size_t kLongestCurveName = 40;

// A name from a file's header as the plot can write it: its text is drawn in Latin-1, so the
// characters of UTF-8 that Latin-1 has become those, others a '?', and control characters go.
// A byte that is no UTF-8 is taken as the Latin-1 character it is.
std::string PrintableName(const std::string& text)
{
    // One character past the limit is enough to know that the name is too long, so the loop stops
    // there and a huge header line is not walked to its end.
    std::string name;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size() && characters <= kLongestCurveName;) {
        const auto byte = static_cast<unsigned char>(text[i]);
        unsigned code = byte;
        std::size_t length = 1;
        const auto continuation = [&](std::size_t k) {
            return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        };
        // 0xC0 and 0xC1 are left out because UTF-8 never starts a character with them. The bytes
        // C3 A9 give (3 << 6) | 0x29 = 0xE9, an e with an acute accent.
        if (byte >= 0xC2 && byte <= 0xDF && continuation(1)) {
            code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF && continuation(1) && continuation(2)) {
            code = 0x100;  // beyond Latin-1
            length = 3;
        } else if (byte >= 0xF0 && byte <= 0xF4 && continuation(1) && continuation(2) &&
                   continuation(3)) {
            code = 0x100;
            length = 4;
        }
        i += length;
        // Dropped characters are not counted, so they take nothing from the name's length.
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0))
            continue;
        // Each character adds exactly one byte, so the size of the name is its count of characters
        // and the cut below cannot split one.
        name += code <= 0xFF ? static_cast<char>(code) : '?';
        ++characters;
    }
    // 41 characters become 37 and the three dots, 40 in all; a name of exactly 40 stays whole.
    if (characters > kLongestCurveName) {
        name.resize(kLongestCurveName - 3);
        name += "...";
    }
    return name;
}

std::string BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return PrintableName(slash ? slash + 1 : path);
}

}  // namespace

std::string CGraphDialog::TooManyCurvesMessage(int curves)
{
    // An empty message means that the curves fit; kMostCurves itself is still allowed.
    if (curves <= kMostCurves)
        return {};
    char text[160];
    std::snprintf(text, sizeof text, "Too many curves: %d asked for, and a plot draws at most %d.",
                  curves, kMostCurves);
    return text;
}

std::string CGraphDialog::CurveName(const Series& series) const
{
    // A curve without a header name goes by its file and field number, as in "run.dat: 3".
    if (series.name.empty())
        return BaseName(series.file.c_str()) + ": " + std::to_string(series.field);
    // Two files may have the same header names, so the file goes in front as soon as there are
    // others.
    return m_moreFiles.empty() ? series.name : BaseName(series.file.c_str()) + ": " + series.name;
}

namespace {

// The header's name of `field`, as the legend can write it; empty where there is none.
std::string HeaderName(const DataReadReport& report, int field)
{
    // Fields count from 1 and the names from 0. A field of 0 wraps to a huge index here, but the
    // test of `field` comes before any use of it.
    const auto at = static_cast<std::size_t>(field - 1);
    return field >= 1 && at < report.fieldNames.size() ? PrintableName(report.fieldNames[at]) : "";
}

}  // namespace

void CGraphDialog::NameCurve(std::size_t series, const char* path, const DataReadReport& report,
                             int field)
{
    Series& s = m_store.At(series);
    s.name = HeaderName(report, field);
    // The first curve also names the axes; the curves after it leave those names alone.
    if (series == 0) {
        m_xName = HeaderName(report, m_readOptions.xColumn);
        m_yName = s.name;
    }
    s.file = path;
    s.field = field;
}

DataFilePoints CGraphDialog::WaitForRead(BackgroundRead& background, bool* cancelled)
{
    // The callbacks hold `background` by reference, so they must not outlive this call. The points
    // are taken only after the wait has returned.
    ProgressWait wait;
    wait.text = kReadingText;
    wait.showAfterMs = m_progressAfterMs;
    wait.done = [&background] { return background.Done(); };
    wait.progress = [&background] { return background.Progress(); };
    wait.cancel = [&background] { background.Cancel(); };
    WaitWithProgress(*this, wait);
    DataFilePoints points = background.Take();
    if (cancelled)
        *cancelled = points.cancelled;
    return points;
}

void CGraphDialog::TakeMoreFields(std::size_t owner, const char* path, DataFilePoints& points)
{
    const std::vector<int>& fields = m_readOptions.moreYColumns;
    NameCurve(owner, path, points.report, m_readOptions.yColumn);
    // The values at i belong to the field number at i in the options. A read may bring fewer
    // fields than were asked for, so both lengths bound the loop.
    for (std::size_t i = 0; i < fields.size() && i < points.moreY.size(); ++i) {
        std::vector<double> exact;
        if (i < points.moreYExact.size())
            exact = std::move(points.moreYExact[i]);
        m_store.AddField(owner, {}, std::move(points.moreY[i]), std::move(exact));
        // AddField must put the new series last, as the name goes to whichever series is at the
        // end.
        NameCurve(m_store.Size() - 1, path, points.report, fields[i]);
    }
}

bool CGraphDialog::AddFileCurves(const char* path, std::string& problem)
{
    // A limit of zero or below becomes 0 before the cast, which would turn a negative one into a
    // huge count.
    const std::size_t most = m_maxPoints > 0 ? static_cast<std::size_t>(m_maxPoints) : 0;
    BackgroundRead background(path, 0, most, ExactReadOptions(), m_pointLimit);
    bool cancelled = false;
    DataFilePoints points = WaitForRead(background, &cancelled);
    // False with an empty `problem` means that the user cancelled, and both callers then say
    // nothing. Each other failure fills it in.
    problem.clear();
    if (cancelled)
        return false;
    if (!points.error.empty()) {
        problem = std::string(path) + ": " + points.error;
        return false;
    }
    if (points.x.empty()) {
        const std::string reason = DataFileReadProblem(path);
        problem = std::string(path) + ": " + (reason.empty() ? kNoDataMessage : reason);
        return false;
    }
    // One x axis: its times and its numbers do not mix.
    if ((points.report.xTime != TimeReading::None) != m_xTime) {
        problem = std::string(path) + (m_xTime ? ": x holds numbers, not times as the first file"
                                               : ": x holds times, not numbers as the first file");
        return false;
    }
    // The store is touched only after every check has passed, so a refused file leaves the curves
    // as they were.
    WriteSeries([&](SeriesStore& store) {
        // The size before the file is added is the index its first series gets, and TakeMoreFields
        // hangs the other fields on that index.
        const std::size_t owner = store.Size();
        store.AddFile({}, std::move(points.x), std::move(points.y), std::move(points.xExact),
                      std::move(points.yExact), points.report.blockStarts, m_readOptions.allBlocks);
        TakeMoreFields(owner, path, points);
    });
    return true;
}

void CGraphDialog::ReadMoreFiles()
{
    std::vector<std::string> read;
    for (const std::string& path : m_moreFiles) {
        std::string problem;
        if (AddFileCurves(path.c_str(), problem)) {
            read.push_back(path);
            continue;
        }
        if (problem.empty())
            continue;
        std::fprintf(stderr, "%s%s\n", kMessagePrefix, problem.c_str());
        if (IsWindow())
            MessageBox(problem.c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
    }
    // Only the files that were read stay in the list. Following pairs m_moreFiles[k] with file k +
    // 1 of the store, so a name without curves would shift every file after it.
    m_moreFiles = std::move(read);
    WriteSeries([](SeriesStore& store) { store.ChooseCommonOffsets(); });
}

void CGraphDialog::AddDataFiles(const std::vector<std::string>& paths)
{
    // The whole list is counted before the first file is read, so a list that is too long adds
    // nothing at all.
    const std::string tooMany = TooManyCurvesMessage(CurveCount() + CurvesOf(paths.size()));
    if (!tooMany.empty()) {
        MessageBox(tooMany.c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
        return;
    }
    // The curves shown are the window's own from here on, whoever's arrays they were in.
    for (const std::string& path : paths) {
        std::string problem;
        if (AddFileCurves(path.c_str(), problem)) {
            // A file that fails is passed over and the rest are still read; the names are added in
            // the order of their curves in the store.
            m_moreFiles.push_back(path);
        } else if (!problem.empty()) {
            MessageBox(problem.c_str(), kWarningCaption, MB_ICONWARNING | MB_OK);
        }
    }
    WriteSeries([](SeriesStore& store) { store.ChooseCommonOffsets(); });
    // The floats are written again after the common offsets are chosen, since those already there
    // went through the earlier ones.
    DrawFromExact();
    // Following goes on with every file shown.
    if (m_follow.on)
        StartFollowing();
    OnFull();
}

void CGraphDialog::ShowMoreSeries()
{
    // The store must hold at least the first curve, or this would wrap. Entry k of m_moreCurves is
    // series k + 1 of the store.
    const std::size_t more = m_store.Size() - 1;
    m_moreCurves.resize(more);
    // The searches are kept while the number of curves is the same, so hiding a curve does not
    // throw their work away.
    if (m_moreNearest.size() != more)
        m_moreNearest.assign(more, NearestPointSearch{});
    m_firstName = CurveName(m_store.First());
    m_firstShown = m_store.First().shown;
    for (std::size_t k = 0; k < more; ++k) {
        const Series& s = m_store.At(k + 1);
        MoreCurve& c = m_moreCurves[k];
        // These are pointers to the store's arrays and not copies, so this method has to run again
        // whenever the arrays are replaced.
        c.x = s.x;
        c.y = s.y;
        c.count = s.count;
        // Every change of the store is one of every curve's: what the pass kept goes.
        c.generation = m_dataGeneration;
        c.sweepBreaks = s.blockStarts;
        c.shown = s.shown;
        c.name = CurveName(s);
    }
}

void CGraphDialog::OnToggleLegend()
{
    if (m_moreCurves.empty())
        return;
    m_showLegend = !m_showLegend;
    m_needsPaint = 1;
    OnPaint();
}

void CGraphDialog::ToggleCurve(int curve)
{
    // A plot of one curve has no legend, and its curve cannot be hidden.
    if (m_moreCurves.empty() || curve < 0 || curve >= CurveCount())
        return;
    Series& series = m_store.At(static_cast<std::size_t>(curve));
    series.shown = !series.shown;
    // The flag is changed in the store and copied from there; set on the copy alone, it would be
    // lost at the next call.
    ShowMoreSeries();
    m_needsPaint = 1;
    OnPaint();
}

bool CGraphDialog::ClickLegend(CPoint point)
{
    for (const LegendEntry& entry : m_legendEntries) {
        const CRect& r = entry.rect;
        // The right and bottom edges are outside, so a click on the edge two entries share belongs
        // to one of them.
        if (r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom) {
            ToggleCurve(entry.curve);
            return true;
        }
    }
    return false;
}

std::pair<int, int> CGraphDialog::NearestShownPoint(CPoint pointer)
{
    // Each curve offers its point nearest to the pointer in x alone; the distances on the screen
    // then decide between the curves.
    const float t = static_cast<float>(PixelToDataX(pointer.x));
    // The specified search on one curve: the kept index among many points.
    const auto nearestOn = [&](const float* x, int count, std::uint64_t generation,
                               NearestPointSearch& search) {
        return count >= kSummaryFromPoints ? search.Find(x, count, generation, t)
                                           : NearestPointIndex(x, count, t);
    };
    // Both stay -1 when no curve is shown or none has points.
    int bestCurve = -1;
    int bestIndex = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int curve = 0; curve < CurveCount(); ++curve) {
        if (!CurveShown(curve))
            continue;
        const bool first = curve == 0;
        const MoreCurve* c = first ? nullptr : &m_moreCurves[static_cast<std::size_t>(curve - 1)];
        const float* x = first ? m_xValues : c->x;
        const float* y = first ? m_yValues : c->y;
        const int count = first ? m_count : c->count;
        if (x == nullptr || y == nullptr || count < 1)
            continue;
        // Every curve has a search of its own, because what a search keeps belongs to one x array.
        const int k =
            nearestOn(x, count, first ? m_dataGeneration : c->generation,
                      first ? m_nearest : m_moreNearest[static_cast<std::size_t>(curve - 1)]);
        // Pixels make x and y comparable, which their data units are not. Offsets of 3 and 4 give
        // 25 and win over 1 and 6, which give 37, though the second is nearer in x.
        const double dx = static_cast<double>(DataToPixelX(x[k])) - pointer.x;
        const double dy = static_cast<double>(DataToPixelY(y[k])) - pointer.y;
        const double distance = dx * dx + dy * dy;
        // On a tie the earlier curve keeps the point.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestCurve = curve;
            bestIndex = k;
        }
    }
    return {bestCurve, bestIndex};
}
