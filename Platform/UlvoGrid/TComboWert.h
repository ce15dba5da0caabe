// TComboWert: one choice of a combo cell of the property grid: its text, its value and three further ints.
#pragma once

#include "AnsiString.h"

class TComboWert
{
public:
    TComboWert() = default;
    TComboWert(AnsiString sText, int nWert) : sText(std::move(sText)), nWert(nWert) {}
    TComboWert(AnsiString sText, int nWert, int nZusatz1, int nZusatz2, int nZusatz3)
        : sText(std::move(sText)), nWert(nWert), nZusatz1(nZusatz1), nZusatz2(nZusatz2), nZusatz3(nZusatz3)
    {
    }

    friend bool operator==(const TComboWert&, const TComboWert&) = default;

    AnsiString sText; // shown in the combo's list
    int nWert = 0;    // answered by TDrawGridSEComboBox::ItemValue when this choice is chosen
    // Carried along for the callers; the grid does not read them (every caller passes -1).
    int nZusatz1 = -1;
    int nZusatz2 = -1;
    int nZusatz3 = -1;
};
