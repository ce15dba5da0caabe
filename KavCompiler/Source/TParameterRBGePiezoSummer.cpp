// TParameterRBGePiezoSummer: nothing to read or write yet.
#include "TParameterRBGePiezoSummer.h"

namespace KavCompiler {

TParameterRBGePiezoSummer::TParameterRBGePiezoSummer(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGePiezoSummer::~TParameterRBGePiezoSummer() = default;

void TParameterRBGePiezoSummer::Einlesen()
{
}

void TParameterRBGePiezoSummer::Erstellen()
{
}

} // namespace KavCompiler
