// TParameterRBGePasswort: nothing to read or write yet.
#include "TParameterRBGePasswort.h"

namespace KavCompiler {

TParameterRBGePasswort::TParameterRBGePasswort(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), BlockEEPROM(pBlockEEPROMArg), nHandle(nHandleArg)
{
}

TParameterRBGePasswort::~TParameterRBGePasswort() = default;

void TParameterRBGePasswort::Einlesen()
{
}

void TParameterRBGePasswort::Erstellen()
{
}

} // namespace KavCompiler
