// CompilerFehler: the compiler's error convention - the finding with its source position in a
// message box, then E_ErrorStr with the same text.
//
//   text    = finding + "\nFile: " + source unit + "\nLine: " + line + "\n"
//   caption = where + "-Error"   (where: "TClass::Method()", or a step text in the firmware readers)
//
// The source unit of a builder is its class without the leading T, the key and rocker makers with
// "Cm" before it ("CmTastenFunktionDimmen", "DbKavModul", "ParameterRegler"); the driver's own
// reports (TCompiler, the step texts) give the path of the source file.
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

// The error text of a finding at a source position (with its path), or with the unit given.
AnsiString CompilerFehlerText(const AnsiString& sBefund,
                              const std::source_location& Ort = std::source_location::current());
AnsiString CompilerFehlerText(const AnsiString& sBefund, const AnsiString& sQuelle, const std::source_location& Ort);
// The source unit a report of caption sWo names.
AnsiString CompilerQuelle(const AnsiString& sWo, const std::source_location& Ort);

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
