// RBGeEnumFehler: the display-processor builders' finding for an enumeration value outside a code
// table, through the compiler's error convention.
#pragma once

#include <source_location>

namespace KavCompiler {

// "Dieses enum '" + name + " = " + value + " wird nicht unterstützt!" (the quote opened before the
// name stays open, as the system writes it).
[[noreturn]] void EnumNichtUnterstuetzt(const char* sWo, const char* sEnum, int nWert,
                                        const std::source_location& Ort = std::source_location::current());

} // namespace KavCompiler
