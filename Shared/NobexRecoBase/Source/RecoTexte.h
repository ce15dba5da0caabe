// RecoTexte: the user-interface texts of the reconstruction (German, Windows-1252), by text id.
//
// 24201 to 24260 serve both reconstruction libraries (the panel reconstruction reads its menu
// entries, progress steps and messages here too); the few ids below 24201 are the communication-
// object texts that the object tables put into the error list. Callers keep the ids, never copies of
// the texts.
#pragma once

#include "AnsiString.h"
#include "TTextTabelle.h"

#include <span>
#include <vector>

namespace NobexRecoBase {

// The text of an id; "" for an id that is no reconstruction text.
const AnsiString& GetRecoText(int nTextId);
// Every id of the table, ascending.
std::vector<int> GetRecoTextIds();
// The rows of the table as written (UTF-8), by ascending id: the one table of these texts, which
// the main program reads too.
std::span<const NobexBasic::TTextEintrag> GetRecoTextEintraege();

} // namespace NobexRecoBase
