// VkGridAnbindung: what the logic gate and its inputs and output share when they fill the grid and
// name their global parameters.
#pragma once

#include <initializer_list>

#include "TDataBasis.h"
#include "TDrawGridSE.h"

namespace NobexModulVk {

// Binds every grid event to the object's handler of the same name (GridComboBoxChange, GridEditChange,
// GridSpinEditChange, GridEllipseClick, GridExitCell, GridExit, GridSpinEditOverflow and
// GridSpinEditUnderflow).
template <class TObjekt>
void BindeGridEreignisse(TDrawGridSE& Grid, TObjekt& Objekt)
{
    TObjekt* p = &Objekt;
    Grid.OnComboChange = [p](TObject* s, TCell& c, int x, int y) { p->GridComboBoxChange(s, c, x, y); };
    Grid.OnEditChange = [p](TObject* s, TCell& c, int x, int y) { p->GridEditChange(s, c, x, y); };
    Grid.OnSpinChange = [p](TObject* s, TCell& c, int x, int y) { p->GridSpinEditChange(s, c, x, y); };
    Grid.OnEllipsisClick = [p](TObject* s, TCell& c, int x, int y) { p->GridEllipseClick(s, c, x, y); };
    Grid.OnExitCell = [p](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) { p->GridExitCell(g, s, c, x, y); };
    Grid.OnExit = [p](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) { p->GridExit(g, s, c, x, y); };
    Grid.OnSpinOverflow = [p](TDrawGridSE* g, TObject* s, TCell& c, int x, int y, double d) {
        p->GridSpinEditOverflow(g, s, c, x, y, d);
    };
    Grid.OnSpinUnderflow = [p](TDrawGridSE* g, TObject* s, TCell& c, int x, int y, double d) {
        p->GridSpinEditUnderflow(g, s, c, x, y, d);
    };
}

// Empties the object's global-parameter map and enters each id, marked for transfer.
void SetzeGlobaleParameter(NobexBasic::TDataBasis& Objekt, std::initializer_list<int> aIds);

} // namespace NobexModulVk
