/*
 * Words the finding for an enumeration value that has no code and hands it, with the caller's
 * source position, to CompilerFehler, which throws.
 */
#include "RBGeEnumFehler.h"

#include "CompilerFehler.h"

namespace KavCompiler {

AnsiString EnumNichtUnterstuetztText(const char* sEnum, int nWert)
{
    return "Dieses enum '"_ansi + sEnum + " = " + AnsiString(nWert) + " wird nicht unterstützt!"_ansi;
}

void EnumNichtUnterstuetzt(const char* sWo, const char* sEnum, int nWert, const std::source_location& Ort)
{
    CompilerFehler(sWo, EnumNichtUnterstuetztText(sEnum, nWert), Ort);
}

} // namespace KavCompiler
