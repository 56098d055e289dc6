// What helps to read the plot beside the controls: the grid (Ctrl+G), the locked point's exact
// values in a tooltip, and the list of the window's keys and mouse actions (F1).

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "graph/GraphDialog.h"
#include "plot/TimeAxis.h"

namespace {

// The tooltip sits this far right of and below the crosshair's centre, clear of its lines'
// meeting point.
constexpr int kToolTipOffset = 12;

// The shortest text that reads back to the same float or double: to_chars without a precision.
template <typename Number>
std::string ShortestText(Number value)
{
    char text[64];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    if (result.ec != std::errc())
        return {};
    return std::string(text, result.ptr);
}

// A value as the arrays hold it; on a log axis ten to that power follows in brackets.
std::string AxisValueText(float value, bool log)
{
    std::string text = ShortestText(value);
    if (log) {
        const auto power = static_cast<float>(std::pow(10.0, static_cast<double>(value)));
        text += " (" + ShortestText(power) + ")";
    }
    return text;
}

// A value as the file states it, after the float's logarithm on a log axis.
std::string ExactValueText(float shown, double value, bool log)
{
    if (log)
        return ShortestText(shown) + " (" + ShortestText(value) + ")";
    return ShortestText(value);
}

}  // namespace

std::string LockedPointText(int index, float x, float y, double xValue, double yValue, bool logX,
                            bool logY)
{
    return "point " + std::to_string(index) + ": x = " + ExactValueText(x, xValue, logX) +
           ", y = " + ExactValueText(y, yValue, logY);
}

std::string ExactTimeText(double seconds)
{
    // The coarsest text that gives the time back, to the microsecond the texts reach.
    return TimeTextReadingBack(
        seconds, [seconds](double back) { return std::fabs(back - seconds) <= kMicrosecond / 2; });
}

std::string WithTimeX(const std::string& text, double seconds)
{
    const std::size_t x = text.find("x = ");
    const std::size_t y = text.find(", y = ");
    if (x == std::string::npos || y == std::string::npos || y < x)
        return text;
    return text.substr(0, x + 4) + ExactTimeText(seconds) + text.substr(y);
}

std::string LockedPointText(int index, float x, float y, bool logX, bool logY)
{
    return "point " + std::to_string(index) + ": x = " + AxisValueText(x, logX) +
           ", y = " + AxisValueText(y, logY);
}

const std::vector<KeyListRow> kGraphKeyList = {
    {"Mouse over the plot", "crosshair; the box at the top left shows its x and y"},
    {"Left-button drag", "zoom to the rectangle"},
    {"Mouse wheel", "zoom in or out about the pointer"},
    {"Ctrl+wheel", "zoom x only"},
    {"Shift+wheel", "zoom y only"},
    {"Middle-button drag", "pan"},
    {"Arrow keys", "pan"},
    {"Alt+Left, Backspace", "back to the view before"},
    {"Alt+Right", "forward again"},
    {"Right button", "window menu"},
    {"Drop a file", "load it as Data does"},
    {"Shift+drop files", "add their curves to the plot"},
    {"L", "legend on or off, with several curves"},
    {"1 to 9, a click on the legend", "hide or show that curve"},
    {"Ctrl+G", "grid on or off"},
    {"Ctrl+C", "Copy Picture"},
    {"Ctrl+S", "Save Picture As..."},
    {"F1", "this list"},
    {"Ctrl+P", "Preferences: Keep Open, clipping, colours, dot size, log values, remembering"},
    // Keep Open changes what both keys do; one row says it for both.
    {"Enter, Escape",
     "end the window (Enter as OK); with Keep Open, Enter replots and Escape ends a drag"},
};

namespace {

// Where a line of the key list that is too long breaks: at the last blank that keeps the line
// within `width`, the end of a clause (";") when one ends there, and never where the rest would
// be one word alone. npos when no blank does.
std::size_t KeyListBreak(std::string_view line, std::size_t width)
{
    std::size_t blank = std::string_view::npos;
    std::size_t clause = std::string_view::npos;
    for (std::size_t at = line.find(' '); at != std::string_view::npos && at <= width;
         at = line.find(' ', at + 1)) {
        if (line.find(' ', at + 1) == std::string_view::npos)
            break;
        blank = at;
        if (at > 0 && line[at - 1] == ';')
            clause = at;
    }
    return clause != std::string_view::npos ? clause : blank;
}

// A row as lines that fit the key list's width, the lines after its first indented.
void AppendKeyListRow(std::string& text, const std::string& row)
{
    std::string_view rest = row;
    std::size_t width = kKeyListLineLength;
    while (rest.size() > width) {
        const std::size_t cut = KeyListBreak(rest, width);
        if (cut == std::string_view::npos)
            break;
        text.append(rest.substr(0, cut));
        text += '\n';
        text += kKeyListIndent;
        rest.remove_prefix(cut + 1);
        width = kKeyListLineLength - std::string_view(kKeyListIndent).size();
    }
    text.append(rest);
}

}  // namespace

std::string KeyListText()
{
    std::string text;
    for (const KeyListRow& row : kGraphKeyList) {
        if (!text.empty())
            text += '\n';
        AppendKeyListRow(text, std::string(row.keys) + ": " + row.action);
    }
    return text;
}

void CGraphDialog::OnToggleGrid()
{
    m_showGrid = !m_showGrid;
    m_needsPaint = 1;
    OnPaint();
}

void CGraphDialog::OnHelp()
{
    MessageBox(KeyListText().c_str(), kKeyListCaption, MB_OK | MB_ICONINFORMATION);
}

void CGraphDialog::ShowLockedPoint(CPoint pointer, int index)
{
    const bool overPlot = m_left <= pointer.x && pointer.x <= m_left + m_width &&
                          m_top <= pointer.y && pointer.y <= m_top + m_height;
    if (index < 0 || !overPlot) {
        HideToolTip();
        return;
    }
    // The point of the curve Lock to curve found it on; among several, the tooltip names it.
    const auto curve = static_cast<std::size_t>(m_moreCurves.empty() ? 0 : m_lockedCurve);
    const float* xs = curve == 0 ? m_xValues : m_moreCurves[curve - 1].x;
    const float* ys = curve == 0 ? m_yValues : m_moreCurves[curve - 1].y;
    const bool exact =
        curve == 0 ? m_exact.For(m_xValues, m_yValues, m_count) : m_store.HasExactAt(curve);
    const auto at = static_cast<std::size_t>(index);
    const double xValue = exact ? m_store.ExactX(curve)[at] : 0.0;
    const double yValue = exact ? m_store.At(curve).exact.y[at] : 0.0;
    std::string text =
        exact
            ? LockedPointText(index, xs[index], ys[index], xValue, yValue, m_logX != 0, m_logY != 0)
            : LockedPointText(index, xs[index], ys[index], m_logX != 0, m_logY != 0);
    if (TimeOnX() && exact)
        text = WithTimeX(text, xValue);
    if (!m_moreCurves.empty())
        text = (curve == 0 ? m_firstName : m_moreCurves[curve - 1].name) + ": " + text;
    ShowToolTip(text, CPoint(m_cursorX + kToolTipOffset, m_cursorY + kToolTipOffset));
}
