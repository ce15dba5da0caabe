// CompilerTexte: the compiler's step and message texts 21001 to 21130 (German only).
#pragma once

#include "AnsiString.h"

namespace KavCompiler {

// The text of an identifier, loaded once as Windows-1252; an identifier the table does not hold
// gives an empty text.
const AnsiString& CompilerText(int nId);

} // namespace KavCompiler
