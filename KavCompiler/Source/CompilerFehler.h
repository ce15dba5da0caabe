// CompilerFehler: the compiler's error convention - the finding with its source position in a
// message box, then E_ErrorStr with the same text.
//
//   text    = finding + "\nFile: " + source file + "\nLine: " + line + "\n"
//   caption = where + "-Error"   (where: "TClass::Method()", or a step text in the firmware readers)
//   box     = OK button, error icon, set-foreground (0x10010); the exception follows the user's OK.
//
// The source position is the caller's, taken by std::source_location, so a call reads
//   CompilerFehler("TCompiler::GetModulInfo()", "Kein Modul für Datensatz gefunden"_ansi);
#pragma once

#include "AnsiString.h"
#include "E_ErrorStr.h"

#include <source_location>

namespace KavCompiler {

using KavZielsystem::E_ErrorStr;

// The error text of a finding at a source position.
AnsiString CompilerFehlerText(const AnsiString& sBefund,
                              const std::source_location& Ort = std::source_location::current());

// Shows the box and throws E_ErrorStr.
[[noreturn]] void CompilerFehler(const AnsiString& sWo, const AnsiString& sBefund,
                                 const std::source_location& Ort = std::source_location::current());

// The same box as a warning: nothing is thrown and the caller goes on.
void CompilerWarnung(const AnsiString& sWo, const AnsiString& sBefund,
                     const std::source_location& Ort = std::source_location::current());

// Throws E_ErrorStr without a box (the present-descriptor lookup reports this way).
[[noreturn]] void CompilerFehlerOhneBox(const AnsiString& sBefund,
                                        const std::source_location& Ort = std::source_location::current());

} // namespace KavCompiler
