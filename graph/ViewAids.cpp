// What helps to read the plot beside the controls: the grid (Ctrl+G) and the list of the
// window's keys and mouse actions (F1).

#include <string>

#include "graph/GraphDialog.h"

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
    {"Ctrl+G", "grid on or off"},
    {"Ctrl+C", "Copy Picture"},
    {"Ctrl+S", "Save Picture As..."},
    {"F1", "this list"},
    {"Enter", "close the window (OK)"},
    {"Escape", "close the window"},
};

std::string KeyListText()
{
    std::string text;
    for (const KeyListRow& row : kGraphKeyList) {
        if (!text.empty())
            text += '\n';
        text += row.keys;
        text += ": ";
        text += row.action;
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
