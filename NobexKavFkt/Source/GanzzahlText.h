// GanzzahlText: a whole number as the line functions' grids take it from a typed text.
#pragma once

#include "AnsiString.h"

namespace NobexKavFkt {

// The platform's integer conversion (StrToInt64), except that a decimal number beyond what 64 bits
// hold gives the nearest limit instead of the conversion's error: a grid then refuses it with its
// own German range text, as any other number outside its range ("4294967295" in a field of 0 to
// 100). A text that is no number still raises EConvertError with the conversion's text.
long long GanzzahlBegrenzt(const AnsiString& sText);

} // namespace NobexKavFkt
