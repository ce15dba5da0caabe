// KavTexte: the main program's user-interface texts by text id (German, Windows-1252): the six text
// units, compiled in as UTF-8 and converted once, at the first look-up.
//
// Callers keep the ids, never literal copies of the texts. An id without a text gives an empty text.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "AnsiString.h"

namespace KavConfig {

struct TKavTextEintrag
{
    int nId;
    std::string_view sUtf8;
};

// The six units, each in id order.
std::span<const TKavTextEintrag> KavSpredit();                   // 9000 to 9478
std::span<const TKavTextEintrag> KavSprcheckga();                // 8000 to 8021
std::span<const TKavTextEintrag> KavSprEtsObjekte();             // 1000 to 1047
std::span<const TKavTextEintrag> KavSprdontomultitypeobject();   // 24001 to 24073
std::span<const TKavTextEintrag> KavSprFaultReport();            // 1 to 12
std::span<const TKavTextEintrag> KavSprRecoBase();               // 24201 to 24252

// The text of an id, in Windows-1252.
const AnsiString& GetKavText(int nId);
// Every id of the six units, ascending.
std::vector<int> GetKavTextIds();

} // namespace KavConfig
