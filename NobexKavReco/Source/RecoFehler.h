// RecoFehler: the reconstruction's exception and its source-location box.
//
// A failed call that the read-out names is shown in a plain message box (error icon, foreground)
// whose caption is the method name followed by "-Error" and whose text is
//     call text "\n" "File: " source unit "\n" "Line: " line "\n"
// and is then thrown as E_ErrorStr with the same text. QuellortFehler is the one place that does it.
#pragma once

#include "AnsiString.h"
#include "E_ErrorStr.h"

#include <source_location>

namespace NobexKavReco {

// The exception both reconstruction libraries throw (one text, no base class).
using NobexRecoBase::E_ErrorStr;

// The source unit the read-out's boxes name.
inline constexpr const char* sQuelleRecoKavZielsystem = "RecoKavZielsystem";

// The box's text for a call that failed at a line of a source unit.
AnsiString QuellortText(const AnsiString& sAufruf, const char* sQuelle, unsigned nZeile);
// Shows the source-location box (caption sMethode + "-Error") and throws E_ErrorStr with its text.
[[noreturn]] void QuellortFehler(const char* sMethode, const AnsiString& sAufruf,
                                 const char* sQuelle = sQuelleRecoKavZielsystem,
                                 std::source_location Ort = std::source_location::current());

} // namespace NobexKavReco
