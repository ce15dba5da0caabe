// BasisTexte: the user-interface texts of the base library (German, Windows-1252), by text id.
//
// The texts of the yes/no combo rows and the two paste messages. The module libraries use them under
// the same ids.
#pragma once

#include "AnsiString.h"

namespace NobexBasic {

enum TEnumBasisText
{
    btNein = 200,
    btJa = 201,
    btAus = 202,
    btEin = 203,
    btGesperrt = 204,
    btFreigegeben = 205,
    bt1Telegramm = 206,
    bt0Telegramm = 207,
    btDatenquelleNichtGefunden = 208,
    btKeineGueltigenDaten = 209
};

// The text of an id; "" for an id that is no base text.
const AnsiString& GetBasisText(int nTextId);

} // namespace NobexBasic
