// TextZentrieren: centres the shorter of two display texts on the longer one (the two languages of
// one fixed text).
#pragma once

#include "AnsiString.h"

namespace KavCompiler {

// Puts (d + 1) / 2 blanks in front of the shorter text, d being the length difference; texts of
// equal length stay as they are, the longer text is never changed.
void TextZentrieren(AnsiString& sText1, AnsiString& sText2);

} // namespace KavCompiler
