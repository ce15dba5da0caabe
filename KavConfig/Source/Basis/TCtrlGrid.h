// TCtrlGrid: the property-grid controller of a project window: sets the grid up, applies the colour
// and size settings and ends an edit in progress. The model objects fill the grid themselves.
// GUI thread only.
#pragma once

class TDrawGridSE;

namespace KavConfig {

class TCtrlGrid
{
public:
    // Stores the grid and runs Init.
    explicit TCtrlGrid(TDrawGridSE* pGrid);

    // One column, one row.
    void Init();
    void LoadColor(int nCommon, int nCell, int nTitle, int nCellReadOnly, int nGitterlinien);
    // Same auto-size value: the editor is fitted to its cell again; another: cell (0, 0) becomes active.
    void LoadSize(bool bAutoSize, int nColWidth);
    void DeactivateActiveGridCell();
    // One wheel message scrolls one line, whatever its distance; the event counts as handled.
    void MouseWheel(bool bAbwaerts, bool& bHandled);

private:
    TDrawGridSE* m_pGrid;
};

} // namespace KavConfig
