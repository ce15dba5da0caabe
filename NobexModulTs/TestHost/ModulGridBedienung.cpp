/*
 * Lets tests read and operate a property grid by row id instead of row position. Each input helper
 * finds the row through Zeile, selects its value cell and then replays the user's action on the
 * grid.
 */
#include "ModulGridBedienung.h"

#include <gtest/gtest.h>

namespace ModulTestHost {

std::vector<int> RowIds(const TDrawGridSE& Grid)
{
    std::vector<int> lst;
    for (int nRow = 0; nRow < Grid.RowCount(); ++nRow)
        if (const TCell* pCell = Grid.GetCell(0, nRow))
            lst.push_back(pCell->nRowId);
    return lst;
}

// ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on with row 0.
int Zeile(const TDrawGridSE& Grid, int nRowId)
{
    for (int nRow = 0; nRow < Grid.RowCount(); ++nRow)
        if (const TCell* pCell = Grid.GetCell(0, nRow); pCell != nullptr && pCell->nRowId == nRowId)
            return nRow;
    ADD_FAILURE() << "no grid row with id " << nRowId;
    return 0;
}

const TCell& Wertzelle(const TDrawGridSE& Grid, int nRowId)
{
    // Static so that the returned reference stays valid when the cell is missing.
    static const TCell Leer;
    const TCell* pCell = Grid.GetCell(1, Zeile(Grid, nRowId));
    return pCell != nullptr ? *pCell : Leer;
}

void Waehle(TDrawGridSE& Grid, int nRowId, int nWert)
{
    const int nRow = Zeile(Grid, nRowId);
    const TCell* pCell = Grid.GetCell(1, nRow);
    // A failed ASSERT leaves only this helper; the calling test continues.
    ASSERT_NE(pCell, nullptr);
    int nIndex = -1;
    for (std::size_t i = 0; i < pCell->lstComboWerte.size(); ++i)
        if (pCell->lstComboWerte[i].nWert == nWert)
            nIndex = static_cast<int>(i);
    ASSERT_GE(nIndex, 0) << "row " << nRowId << " offers no value " << nWert;
    Grid.UserSelectCell(1, nRow);
    Grid.UserSelectComboItem(nIndex);
}

void Tippe(TDrawGridSE& Grid, int nRowId, double dWert)
{
    Grid.UserSelectCell(1, Zeile(Grid, nRowId));
    Grid.UserSetSpinValue(dWert);
    Grid.UserLeaveCell();
}

void Schreibe(TDrawGridSE& Grid, int nRowId, const AnsiString& sText)
{
    Grid.UserSelectCell(1, Zeile(Grid, nRowId));
    Grid.UserEditText(sText);
    Grid.UserLeaveCell();
}

} // namespace ModulTestHost
