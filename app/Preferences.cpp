// Reading, keeping and applying the preferences. Each is kept under a name of its own, as
// the text "true" or "false", or the dot size's digit, so that the file reads as it is meant.

#include "app/Preferences.h"

#include <optional>
#include <string>

#include "graph/GraphDialog.h"

namespace {

// Reading and writing share these names, so changing one leaves a value kept under the old name
// unread, and that preference falls back to its default.
constexpr char kClipKey[] = "Preferences/clipToFrame";
constexpr char kKeepOpenKey[] = "Preferences/keepOpen";
constexpr char kPreciseReadoutKey[] = "Preferences/preciseReadout";
constexpr char kLightKey[] = "Preferences/light";
constexpr char kDotSizeKey[] = "Preferences/dotSize";
constexpr char kLogValuesKey[] = "Preferences/logValues";
constexpr char kAxisNamesKey[] = "Preferences/axisNames";
constexpr char kRememberKey[] = "Preferences/remember";

// Only the exact texts "true" and "false" change `value`. A missing key or any other text, such as
// "1" or "True", leaves what the caller put there, which is how the defaults survive.
void ReadSwitch(const SettingsStore& store, const char* key, bool& value)
{
    const std::optional<std::string> text = store.Value(key);
    if (text == "true")
        value = true;
    else if (text == "false")
        value = false;
}

const char* SwitchText(bool on) { return on ? "true" : "false"; }

}  // namespace

Preferences ReadPreferences(const SettingsStore* store)
{
    Preferences preferences;
    // Without a store the result is the defaults, so callers need no null check of their own.
    if (store == nullptr)
        return preferences;
    ReadSwitch(*store, kClipKey, preferences.clipToFrame);
    ReadSwitch(*store, kKeepOpenKey, preferences.keepOpen);
    ReadSwitch(*store, kPreciseReadoutKey, preferences.preciseReadout);
    ReadSwitch(*store, kLightKey, preferences.light);
    ReadSwitch(*store, kLogValuesKey, preferences.logValues);
    ReadSwitch(*store, kAxisNamesKey, preferences.axisNames);
    ReadSwitch(*store, kRememberKey, preferences.remember);
    const std::optional<std::string> size = store->Value(kDotSizeKey);
    // The length test comes first, so an empty text is never indexed and "12" is refused rather
    // than read as 1. A digit in range is turned into its number, '3' - '0' giving 3; anything
    // else keeps the default. One character is enough only while kMaxDotSize is at most 9.
    if (size && size->size() == 1 && (*size)[0] >= '0' + kMinDotSize &&
        (*size)[0] <= '0' + kMaxDotSize)
        preferences.dotSize = (*size)[0] - '0';
    return preferences;
}

bool WritePreferences(SettingsStore* store, const Preferences& preferences)
{
    // A missing store counts as a failed write, which OnPreferences reports while still applying
    // the choices to the run.
    if (store == nullptr)
        return false;
    bool written = store->SetValue(kClipKey, SwitchText(preferences.clipToFrame));
    // The call stands before `&& written`, here and below, so that one failed write does not
    // short-circuit the rest: each key is still tried, and a single failure makes the result
    // false.
    written = store->SetValue(kKeepOpenKey, SwitchText(preferences.keepOpen)) && written;
    written =
        store->SetValue(kPreciseReadoutKey, SwitchText(preferences.preciseReadout)) && written;
    written = store->SetValue(kLightKey, SwitchText(preferences.light)) && written;
    written = store->SetValue(kDotSizeKey, std::to_string(preferences.dotSize)) && written;
    written = store->SetValue(kLogValuesKey, SwitchText(preferences.logValues)) && written;
    written = store->SetValue(kAxisNamesKey, SwitchText(preferences.axisNames)) && written;
    written = store->SetValue(kRememberKey, SwitchText(preferences.remember)) && written;
    return written;
}

// The switches are joined with "or", so an option can turn a preference on but not off: kept light
// = true stays true without the option. Only noPreferences drops the kept values, and the options
// still apply over the defaults then.
Preferences RunPreferences(const Preferences& kept, const CommandLineOptions& options)
{
    Preferences run = options.noPreferences ? Preferences{} : kept;
    run.clipToFrame = run.clipToFrame || options.clip;
    run.keepOpen = run.keepOpen || options.keepOpen;
    run.preciseReadout = run.preciseReadout || options.preciseReadout;
    run.light = run.light || options.light;
    run.logValues = run.logValues || options.logValues;
    run.axisNames = run.axisNames || options.axisNames;
    run.remember = run.remember || options.remember;
    // A size outside the range leaves the one already in `run`.
    if (options.dotSize >= kMinDotSize && options.dotSize <= kMaxDotSize)
        run.dotSize = options.dotSize;
    return run;
}

// Only sets fields and paints nothing; for a window already drawn the caller asks for the repaint,
// as OnPreferences does.
void ApplyPreferences(CGraphDialog& graph, const Preferences& preferences)
{
    graph.m_clipToFrame = preferences.clipToFrame;
    graph.m_keepOpen = preferences.keepOpen;
    graph.m_preciseReadout = preferences.preciseReadout;
    graph.m_dotSize = preferences.dotSize;
    // One choice: a view kept across the switch reads best with ticks that name the values.
    graph.m_logKeepsView = preferences.logValues;
    graph.m_logValueLabels = preferences.logValues;
    graph.m_axisNames = preferences.axisNames;
    // Every colour is assigned in both cases, so switching light off again restores the whole dark
    // set.
    const bool light = preferences.light;
    graph.m_backgroundColour = light ? kLightBackground : kPlotBackground;
    graph.m_axisColour = light ? kLightAxis : kAxisColour;
    graph.m_labelColour = light ? kLightLabel : kLabelColour;
    graph.m_curveColour = light ? kLightCurve : kCurveColour;
    graph.m_dotColour = light ? kLightDot : kDotColour;
    graph.m_gridColour = light ? kLightGrid : kGridColour;
    graph.m_invertMask = light ? kLightInvertMask : kInvertMask;
    // Before the first pass sets it, the pen takes the axis colour.
    if (graph.m_beforeFirstPaint)
        graph.m_penColour = graph.m_axisColour;
}
