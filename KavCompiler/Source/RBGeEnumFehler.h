// RBGeEnumFehler: the compiler's finding for an enumeration value outside a code table, through the
// compiler's error convention. Every builder that reports a value with its enumeration uses this one text.
#pragma once

#include "AnsiString.h"

#include <source_location>

namespace KavCompiler {

// "Dieses enum '" + name + " = " + value + " wird nicht unterstützt!" (the quote opened before the
// name stays open, as the system writes it). The caller decides how the value is read (signed byte,
// unsigned byte, int) and passes it as a number.
AnsiString EnumNichtUnterstuetztText(const char* sEnum, int nWert);

// Reports that finding under sWo (box, then E_ErrorStr) at the caller's source position.
[[noreturn]] void EnumNichtUnterstuetzt(const char* sWo, const char* sEnum, int nWert,
                                        const std::source_location& Ort = std::source_location::current());

} // namespace KavCompiler
