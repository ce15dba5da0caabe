// TCtrlGrid: the property-grid controller of a project window.
#include "TCtrlGrid.h"
#include "NobexLogFkt.h"

#include <algorithm>

#include "TDrawGridSE.h"
#include "NobexLogFkt.h"

namespace KavConfig {

// The grid must exist already and outlive the controller: Init uses it at once, and the pointer is
// never checked.
TCtrlGrid::TCtrlGrid(TDrawGridSE* pGrid) : m_pGrid(pGrid)
{
    LOGFKT("TCtrlGrid::TCtrlGrid");
    Init();
}

void TCtrlGrid::Init()
{
    LOGFKT("TCtrlGrid::Init");
    m_pGrid->SetColCount(1);
    m_pGrid->SetRowCount(1);
}

void TCtrlGrid::LoadColor(int nCommon, int nCell, int nTitle, int nCellReadOnly, int nGitterlinien)
{
    LOGFKT("TCtrlGrid::LoadColor");
    m_pGrid->nColor = nCommon;
    m_pGrid->nCellColor = nCell;
    m_pGrid->nFixedColor = nTitle;
    m_pGrid->nCellReadOnlyColor = nCellReadOnly;
    m_pGrid->nGridLineWidth = nGitterlinien;
    m_pGrid->Repaint();
}

void TCtrlGrid::LoadSize(bool bAutoSize, int nColWidth)
{
    LOGFKT("TCtrlGrid::LoadSize");
    // Compared before the new value is stored; afterwards the two would always be equal and cell
    // (0, 0) would never be activated.
    const bool bUnveraendert = m_pGrid->bAutoSize == bAutoSize;
    m_pGrid->bAutoSize = bAutoSize;
    m_pGrid->nDefaultColWidth = bAutoSize ? 1 : nColWidth;
    if (bUnveraendert)
        m_pGrid->ResizeAktivFeld();
    else
        m_pGrid->SetActiveCell(0, 0);
    m_pGrid->Repaint();
}

void TCtrlGrid::DeactivateActiveGridCell()
{
    LOGFKT("TCtrlGrid::DeactivateActiveGridCell");
    m_pGrid->DeleteZellenKomponente();
}

void TCtrlGrid::MouseWheel(bool bAbwaerts, bool& bHandled)
{
    LOGFKT("TCtrlGrid::MouseWheel");
    const int nNeu = m_pGrid->nTopRow + (bAbwaerts ? 1 : -1);
    // Keeps the top row between 0 and the last row: with 10 rows, scrolling down from 9 gives 10
    // and is held at 9. The inner max keeps the upper bound from going below 0 when the grid has
    // no rows, as clamp requires.
    m_pGrid->nTopRow = std::clamp(nNeu, 0, std::max(0, m_pGrid->RowCount() - 1));
    m_pGrid->Repaint();
    bHandled = true;
}

} // namespace KavConfig
