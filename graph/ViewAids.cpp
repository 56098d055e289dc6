// What helps to read the plot beside the controls: the grid (Ctrl+G).

#include "graph/GraphDialog.h"

void CGraphDialog::OnToggleGrid()
{
    m_showGrid = !m_showGrid;
    m_needsPaint = 1;
    OnPaint();
}
