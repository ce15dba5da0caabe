// TCell: one cell of the property grid: what it shows, how it is edited, and the row id of its row.
//
// The row builders of the model fill a TCell and put it into the grid (TDrawGridSE::SetCell); the
// grid's in-place editors are made from it when the user enters the cell, and the handlers read its
// row id and group-title state. Only the fields of the cell's kind have a meaning.
#pragma once

#include <cstdint>
#include <vector>

#include "AnsiString.h"
#include "TComboBox.h"
#include "TComboWert.h"

class TCell
{
public:
    // Kind of a cell. The numbers are fixed: the print of the device documentation tells check boxes
    // (5) and group titles (7) apart from the text-like kinds by them.
    enum TEnumCellType : std::uint8_t
    {
        ctLeer = 0,          // nothing to show
        ctCaption = 1,       // the parameter's caption in column 0
        ctText = 2,          // read-only text
        ctEdit = 3,          // free text, edited by TDrawGridSEEdit
        ctComboBox = 4,      // a choice of TComboWert, edited by TDrawGridSEComboBox
        ctCheckBox = 5,
        ctSpinEdit = 6,      // 16-bit number, edited by TNobSpinEdit
        ctGroupTitle = 7,    // the caption cell of a group-title row, holds the group-title state
        ctSpinEditComma = 8, // number with decimal places, edited by TNobSpinEdit
        ctEllipsis = 9,      // text with an ellipsis button that opens the model's dialog
    };

    // State of a group title, kept by the model object and stored as one byte. The rows of a group
    // are shown for gtsOffen and gtsImmerOffen; the model toggles only between gtsZu and gtsOffen.
    enum TEnumGroupTitleState : std::uint8_t
    {
        gtsKeiner = 0,     // no group title
        gtsZu = 1,         // closed: the group's rows are left out
        gtsOffen = 2,      // open: the group's rows follow
        gtsImmerOffen = 4, // open, and a click does not close it
    };

    TEnumCellType eTyp = ctLeer;
    int nRowId = 0;       // the id the model gave the row; every handler finds its parameter by it
    AnsiString sText;     // what the cell shows
    int nHelpIndex = 0;   // section of the quick help shown when the cell is entered
    bool bReadOnly = false;
    bool bChecked = false; // check-box cells
    bool bFlag = false;    // the cell flag that a combo row builder may set; carried, not read by the grid
    TEnumGroupTitleState eGroupTitleState = gtsKeiner;

    // Combo cells: the choices in display order and the position of the chosen one (-1 for none).
    std::vector<TComboWert> lstComboWerte;
    int nComboIndex = -1;
    TComboBoxStyle eComboStyle = csDropDownList;

    // Edit cells: the longest text the editor takes, 0 for no limit.
    int nMaxLength = 0;

    // Integer spin cells keep their limits and value as 16-bit numbers; the step is an int.
    std::int16_t nSpinMin = 0;
    std::int16_t nSpinMax = 0;
    std::int16_t nSpinWert = 0;
    int nSpinStep = 1; // also the step of a decimal spin, counted in units of its last decimal place

    // Decimal spin cells.
    double dSpinMin = 0.0;
    double dSpinMax = 0.0;
    double dSpinWert = 0.0;
    int nDecimals = 0;

    // The chosen choice's value; false (nWert untouched) when nothing is chosen.
    bool ComboValue(int& nWert) const;
    // Chooses the first choice with that value and shows its text; none: no choice and no text.
    void SelectComboValue(int nWert);
    // The text a spin cell shows for a value: decimal digits for ctSpinEdit, nDecimals places for
    // ctSpinEditComma, with the Vcl decimal separator.
    AnsiString SpinText(double dWert) const;
};
