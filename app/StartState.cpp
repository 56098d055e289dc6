// Setting the start state the way a user would: the first picture, the clicks, the typing.

#include "app/StartState.h"

#include <string>

#include "app/Preferences.h"
#include "graph/GraphDialog.h"
#include "platform/DataExchange.h"
#include "platform/Settings.h"

namespace {

bool IsBoxNumber(const std::string& text)
{
    float value = 0.0f;
    return BoxTextToFloat(text, value);
}

bool IsTakenByTheBoxes(const std::optional<CommandLineOptions::TypedRange>& range)
{
    return !range || (IsBoxNumber(range->min) && IsBoxNumber(range->max));
}

void Click(CGraphDialog& graph, int id)
{
    graph.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED));
}

// An automatic check box flips its own mark before its handler hears of the click.
void Check(CGraphDialog& graph, int id, bool wanted)
{
    if (!wanted || graph.IsDlgButtonChecked(id))
        return;
    graph.CheckDlgButton(id, 1);
    Click(graph, id);
}

void Type(CGraphDialog& graph, int id, const std::string& text)
{
    if (CWnd* box = graph.GetDlgItem(id))
        box->SetWindowText(text.c_str());
}

}  // namespace

bool ApplyStartState(CGraphDialog& graph, const CommandLineOptions& options)
{
    if (!graph.IsWindow() || !IsTakenByTheBoxes(options.xRange) ||
        !IsTakenByTheBoxes(options.yRange))
        return false;
    ApplyPreferences(graph, RunPreferences(ReadPreferences(UserSettings()), options));
    if (!options.HasStartState())
        return true;

    // The paint message's own road, so the pass validates the client area as it would.
    if (graph.m_beforeFirstPaint)
        graph.SendMessage(WM_PAINT);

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
    if (options.xRange || options.yRange)
        Click(graph, IDC_REPLOT);
    return true;
}
