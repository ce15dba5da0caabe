// TsGridEreignisse: points the property grid's eight value events at a model object's handlers of the
// same names (GridComboBoxChange ... GridSpinEditUnderflow), as every BuildInfoWindow of the rocker
// status, the actuation and the lock behaviour does.
//
// The grid keeps the handlers until the project window resets it before the next object fills it, so
// the object must outlive the grid's current content, as the device's objects do.
#pragma once

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TObject.h"

namespace NobexModulTs {

template <class TZiel>
void BindeGridEreignisse(TDrawGridSE* pGrid, TZiel* pZiel)
{
    LOGFKT("BindeGridEreignisse");
    if (pGrid == nullptr || pZiel == nullptr)
        return;
    pGrid->OnComboChange = [pZiel](TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridComboBoxChange(p, c, nCol, nRow);
    };
    pGrid->OnEditChange = [pZiel](TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridEditChange(p, c, nCol, nRow);
    };
    pGrid->OnEllipsisClick = [pZiel](TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridEllipseClick(p, c, nCol, nRow);
    };
    pGrid->OnExit = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridExit(g, p, c, nCol, nRow);
    };
    pGrid->OnExitCell = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridExitCell(g, p, c, nCol, nRow);
    };
    pGrid->OnSpinChange = [pZiel](TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridSpinEditChange(p, c, nCol, nRow);
    };
    pGrid->OnSpinOverflow = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        pZiel->GridSpinEditOverflow(g, p, c, nCol, nRow, d);
    };
    pGrid->OnSpinUnderflow = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        pZiel->GridSpinEditUnderflow(g, p, c, nCol, nRow, d);
    };
}

} // namespace NobexModulTs
