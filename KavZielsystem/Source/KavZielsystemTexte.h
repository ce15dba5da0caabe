// KavZielsystemTexte: the texts 23000 to 23075 of the panel's target-system object (German only).
#pragma once

#include "AnsiString.h"

namespace KavZielsystem {

// The text of an identifier, loaded once as Windows-1252; an unknown identifier gives "".
const AnsiString& KavZielsystemText(int nId);

} // namespace KavZielsystem
