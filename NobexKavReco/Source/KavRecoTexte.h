// KavRecoTexte: the reconstruction's user-interface texts by number (24201-24260).
//
// The table belongs to the reconstruction base; until its lookup has landed this unit holds the
// texts the read-out uses, under the same numbers, and answers them through the same call.
#pragma once

#include "AnsiString.h"

namespace NobexKavReco {

// The text of a number; "" for a number this table does not hold.
const AnsiString& RecoText(int nId);

} // namespace NobexKavReco
