#include "RBGeEnumFehler.h"

#include "CompilerFehler.h"

namespace KavCompiler {

void EnumNichtUnterstuetzt(const char* sWo, const char* sEnum, int nWert, const std::source_location& Ort)
{
    CompilerFehler(sWo, "Dieses enum '"_ansi + sEnum + " = " + AnsiString(nWert) + " wird nicht unterstützt!"_ansi, Ort);
}

} // namespace KavCompiler
