// TsTexte: the user-interface texts of the push-button sensor module (German, Windows-1252), by text id.
//
// The module's own texts have the ids 12000 to 12194; the base texts (200 to 209) and the editor
// caption 9199 "Fehler" are answered under their ids as well, so that every text of the module is
// reached the same way. Texts are converted once, when first asked for.
#pragma once

#include "AnsiString.h"

namespace NobexModulTs {

// The text of an id; "" for an id that the module does not know.
const AnsiString& GetTsText(int nTextId);

} // namespace NobexModulTs
