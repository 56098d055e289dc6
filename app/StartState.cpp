// Setting the start state the way a user would: the first picture, the clicks, the typing.

#include "app/StartState.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "app/Preferences.h"
#include "data/DataStream.h"
#include "graph/GraphDialog.h"
#include "platform/DataExchange.h"
#include "platform/Settings.h"

namespace {

// What a range box takes: a number, or on the x boxes of a time axis a date and time.
bool IsBoxNumber(const std::string& text, bool time = false)
{
    // Both results are dropped, as only whether the text converts matters here. The date form is
    // tried only when the number form fails and the caller allows it.
    float value = 0.0f;
    double seconds = 0.0;
    return BoxTextToFloat(text, value) || (time && TimeFromText(text, seconds));
}

bool IsTakenByTheBoxes(const std::optional<CommandLineOptions::TypedRange>& range,
                       bool time = false)
{
    // A range not given passes, since nothing will be typed for it.
    return !range || (IsBoxNumber(range->min, time) && IsBoxNumber(range->max, time));
}

void Click(CGraphDialog& graph, int id)
{
    // SendMessage returns once the handler has run, so one click has taken effect before the next
    // step of the start state begins.
    graph.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED));
}

// An automatic check box flips its own mark before its handler hears of the click.
void Check(CGraphDialog& graph, int id, bool wanted)
{
    // A click toggles, so a box that is already checked must not get one. An option can turn a box
    // on but not off.
    if (!wanted || graph.IsDlgButtonChecked(id))
        return;
    graph.CheckDlgButton(id, 1);
    Click(graph, id);
}

void Type(CGraphDialog& graph, int id, const std::string& text)
{
    // This changes the text alone; the plot takes it when Replot is clicked.
    if (CWnd* box = graph.GetDlgItem(id))
        box->SetWindowText(text.c_str());
}

}  // namespace

bool ApplyStartState(CGraphDialog& graph, const CommandLineOptions& options)
{
    // The texts are tested before the preferences are applied, because the steps below are not
    // undone on failure. Only the x range is tested with the time flag, so a date given for y is
    // refused.
    if (!graph.IsWindow() || !IsTakenByTheBoxes(options.xRange, graph.TimeOnX()) ||
        !IsTakenByTheBoxes(options.yRange))
        return false;
    // This stands before the early return so that a run without a start state still gets its
    // preferences, and before the first paint so that the first picture is drawn with them.
    ApplyPreferences(graph, RunPreferences(ReadPreferences(UserSettings()), options));
    if (!options.HasStartState())
        return true;

    // The paint message's own road, so the pass validates the client area as it would.
    if (graph.m_beforeFirstPaint)
        graph.SendMessage(WM_PAINT);

    // The clicks come before the typing, so that nothing a check box handler writes into the range
    // boxes can replace the ranges asked for.
    Check(graph, IDC_LOGY, options.logY);
    Check(graph, IDC_LOGX, options.logX);
    Check(graph, IDC_ORIGIN, options.includeOrigin);
    Check(graph, IDC_DOTS, options.dots);

    if (options.xRange) {
        Type(graph, IDC_XMIN, options.xRange->min);
        Type(graph, IDC_XMAX, options.xRange->max);
    }
    if (options.yRange) {
        Type(graph, IDC_YMIN, options.yRange->min);
        Type(graph, IDC_YMAX, options.yRange->max);
    }
    // One click serves both ranges, so no picture is drawn with the new x range and the old y
    // range.
    if (options.xRange || options.yRange)
        Click(graph, IDC_REPLOT);
    return true;
}

namespace {

// The reader and the writer below share these keys. A renamed key makes what was kept under the
// old name read as missing, and without the file key nothing is remembered at all.
constexpr char kFileKey[] = "Remembered/file";
constexpr char kWidthKey[] = "Remembered/width";
constexpr char kHeightKey[] = "Remembered/height";
constexpr char kLogXKey[] = "Remembered/logX";
constexpr char kLogYKey[] = "Remembered/logY";
constexpr char kOriginKey[] = "Remembered/includeOrigin";
constexpr char kXMinKey[] = "Remembered/xMin";
constexpr char kXMaxKey[] = "Remembered/xMax";
constexpr char kYMinKey[] = "Remembered/yMin";
constexpr char kYMaxKey[] = "Remembered/yMax";

// A side of the client size as kept: one to five digits within `least` and the most.
int ReadSide(const SettingsStore& store, const char* key, int least)
{
    const std::optional<std::string> text = store.Value(key);
    // Digits alone, and at most five of them, keep std::stoi from throwing: the largest value is
    // 99999. "00300" reads as 300, while "-300" and "16385" give 0, the mark of an unknown size.
    if (!text || text->empty() || text->size() > 5 ||
        text->find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int side = std::stoi(*text);
    return side >= least && side <= kMaxRememberedSide ? side : 0;
}

bool ReadFlag(const SettingsStore& store, const char* key, bool& value)
{
    const std::optional<std::string> text = store.Value(key);
    // A missing key equals neither text, so it fails just as a misspelt value does.
    value = text == "true";
    return text == "true" || text == "false";
}

// A range kept as two texts: both empty for one not remembered, else both numbers the boxes
// take; false for anything else.
bool ReadRange(const SettingsStore& store, const char* minKey, const char* maxKey,
               std::optional<CommandLineOptions::TypedRange>& range)
{
    // A missing key counts as an empty text. No time flag is passed below, so dates are refused,
    // in step with RememberedOf, which leaves a time axis's range out.
    const std::string min = store.Value(minKey).value_or("");
    const std::string max = store.Value(maxKey).value_or("");
    if (min.empty() && max.empty())
        return true;
    if (!IsBoxNumber(min) || !IsBoxNumber(max))
        return false;
    range = CommandLineOptions::TypedRange{min, max};
    return true;
}

std::optional<CommandLineOptions> ReadView(const SettingsStore& store)
{
    // The parts are gathered in a local, so a failure halfway drops the whole view instead of
    // handing back its first flags.
    CommandLineOptions view;
    if (!ReadFlag(store, kLogXKey, view.logX) || !ReadFlag(store, kLogYKey, view.logY) ||
        !ReadFlag(store, kOriginKey, view.includeOrigin) ||
        !ReadRange(store, kXMinKey, kXMaxKey, view.xRange) ||
        !ReadRange(store, kYMinKey, kYMaxKey, view.yRange))
        return std::nullopt;
    return view;
}

const char* FlagText(bool on) { return on ? "true" : "false"; }

// An end of the view as the boxes take it: the file's value on an axis drawn through an offset,
// otherwise the float itself, in the shortest text that reads back to it exactly.
std::string EndText(float end, const AxisOffset& offset)
{
    if (!offset.Identity())
        return DoubleToBoxText(offset.ToData(end));
    // The shortest text of a float fits easily in 32 characters: 0.1f gives "0.1". std::to_chars
    // writes no terminating null, so the string is built from the two pointers.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, end);
    return std::string(text, written.ptr);
}

CommandLineOptions::TypedRange RangeText(float min, float max, const AxisOffset& offset)
{
    return {EndText(min, offset), EndText(max, offset)};
}

}  // namespace

std::optional<RememberedWindow> ReadRememberedWindow(const SettingsStore* store)
{
    if (store == nullptr)
        return std::nullopt;
    RememberedWindow remembered;
    remembered.file = store->Value(kFileKey).value_or("");
    // A relative name would depend on the folder the later run starts in.
    if (remembered.file.empty() || !std::filesystem::path(remembered.file).is_absolute())
        return std::nullopt;
    remembered.width = ReadSide(*store, kWidthKey, kMinRememberedWidth);
    remembered.height = ReadSide(*store, kHeightKey, kMinRememberedHeight);
    // One bad side discards both: 800 by 0 becomes 0 by 0, so a kept width is not paired with a
    // made-up height.
    if (remembered.width == 0 || remembered.height == 0)
        remembered.width = remembered.height = 0;
    // A view that does not read leaves the defaults in place, and the file and size are still
    // returned.
    if (const std::optional<CommandLineOptions> view = ReadView(*store))
        remembered.view = *view;
    return remembered;
}

bool WriteRememberedWindow(SettingsStore* store, const RememberedWindow& remembered)
{
    if (store == nullptr)
        return false;
    const CommandLineOptions& view = remembered.view;
    // A range not given is written as empty texts, which ReadRange takes as not remembered, so a
    // range kept by an earlier run does not linger.
    const CommandLineOptions::TypedRange none;
    const CommandLineOptions::TypedRange& x = view.xRange.value_or(none);
    const CommandLineOptions::TypedRange& y = view.yRange.value_or(none);
    bool written = store->SetValue(kFileKey, remembered.file);
    // SetValue stands left of && in the loop, so one failed write does not stop the later ones,
    // yet still makes the result false.
    for (const auto& [key, text] :
         {std::pair<const char*, std::string>{kLogXKey, FlagText(view.logX)},
          {kLogYKey, FlagText(view.logY)},
          {kOriginKey, FlagText(view.includeOrigin)},
          {kXMinKey, x.min},
          {kXMaxKey, x.max},
          {kYMinKey, y.min},
          {kYMaxKey, y.max}})
        written = store->SetValue(key, text) && written;
    // An unknown size leaves the size keys alone, so a size kept earlier stays in force.
    if (remembered.width > 0 && remembered.height > 0) {
        written = store->SetValue(kWidthKey, std::to_string(remembered.width)) && written;
        written = store->SetValue(kHeightKey, std::to_string(remembered.height)) && written;
    }
    return written;
}

std::optional<RememberedWindow> RememberedOf(const CGraphDialog& graph)
{
    const char* path = graph.m_filePath;
    std::error_code error;
    // The error_code form makes a path that cannot be examined count as no regular file instead of
    // throwing.
    if (graph.m_count < 1 || path[0] == '\0' || NamesDataStream(path) ||
        !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    RememberedWindow remembered;
    // The path is resolved against the current folder now, while that is still this run's. The
    // clean-up works on the text only: "/data/run/../a.dat" becomes "/data/a.dat".
    remembered.file = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error)
        return std::nullopt;
    // The client size, as OnSize took the plot area from it.
    const int width = graph.m_width + kPlotLeft + kPlotRightMargin;
    const int height = graph.m_height + graph.m_top + kPlotBottomMargin;
    // Outside the bounds both sides stay 0, which WriteRememberedWindow skips.
    if (width >= kMinRememberedWidth && height >= kMinRememberedHeight &&
        width <= kMaxRememberedSide && height <= kMaxRememberedSide) {
        remembered.width = width;
        remembered.height = height;
    }
    CommandLineOptions& view = remembered.view;
    view.logX = graph.m_logX != 0;
    view.logY = graph.m_logY != 0;
    view.includeOrigin = graph.m_includeOrigin != 0;
    // ReadView rejects the view as a whole, so a date kept here would cost the flags and the y
    // range as well.
    if (!graph.TimeOnX())
        view.xRange = RangeText(graph.m_xMin, graph.m_xMax, graph.m_xOffset);
    view.yRange = RangeText(graph.m_yMin, graph.m_yMax, graph.m_yOffset);
    return remembered;
}

CommandLineOptions WithRememberedView(const CommandLineOptions& options,
                                      const RememberedWindow& remembered)
{
    // The two views are not merged: a single view option on the command line sets aside the whole
    // remembered one. Dots is not part of this test, so asking for dots alone still brings the
    // remembered view back.
    if (options.logX || options.logY || options.includeOrigin || options.xRange || options.yRange)
        return options;
    // Starting from a copy keeps the options that are not part of the view, dots among them.
    CommandLineOptions run = options;
    run.logX = remembered.view.logX;
    run.logY = remembered.view.logY;
    run.includeOrigin = remembered.view.includeOrigin;
    run.xRange = remembered.view.xRange;
    run.yRange = remembered.view.yRange;
    return run;
}
