// ModulGridBedienung: the module tests' reading of a model object's property grid and their user
// input into it (choose, type, write), shared by the test programs of the module libraries.
//
// A row is found by its row id (the caption cell in column 0); the value sits in column 1. A row id
// the grid does not show fails the test.
#pragma once

#include <vector>

#include "AnsiString.h"
#include "TDrawGridSE.h"

namespace ModulTestHost {

// The row ids of the grid's rows (the caption cells), in row order.
std::vector<int> RowIds(const TDrawGridSE& Grid);
// The grid row of a row id; the test fails when there is none.
int Zeile(const TDrawGridSE& Grid, int nRowId);
// The cell that shows the value of a row id.
const TCell& Wertzelle(const TDrawGridSE& Grid, int nRowId);
// Chooses the entry of that value in the combo row, as the user does (raises the change event).
void Waehle(TDrawGridSE& Grid, int nRowId, int nWert);
// Types the value into the spin row and leaves the cell (raises exit cell).
void Tippe(TDrawGridSE& Grid, int nRowId, double dWert);
// Types the text into the edit row and leaves the cell (raises exit cell).
void Schreibe(TDrawGridSE& Grid, int nRowId, const AnsiString& sText);

} // namespace ModulTestHost
