// TZeilenFunktionsKatalog: the functions that a menu line can carry - number, text of the function
// choice and record type of the function class - in the order of the choice row "Zeilenfunktion".
//
// The classes themselves are created through NobexKavFkt::TKavFktRegister, where each class enters the
// numbers it serves; the catalogue is complete whether or not a class is built.
#pragma once

#include <vector>

#include "AnsiString.h"

namespace NobexKav {

class TZeilenFunktionsKatalog
{
public:
    struct TEintrag
    {
        int nNummer = 0;      // T_DB_EnumFunktionsContainerKav::TEnumFunktion
        AnsiString sText;     // Windows-1252
        int nTyp = 0;         // record type of the function class, 0 for "Keine Funktion"
    };

    // The 14 entries, numbers 0 to 13 in this order.
    static const std::vector<TEintrag>& Eintraege();
    // The entry of a number, null for a number outside the catalogue.
    static const TEintrag* Finde(int nNummer);
};

} // namespace NobexKav
