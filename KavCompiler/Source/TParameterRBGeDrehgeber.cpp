// TParameterRBGeDrehgeber: nothing to read or write yet.
#include "TParameterRBGeDrehgeber.h"

namespace KavCompiler {

TParameterRBGeDrehgeber::TParameterRBGeDrehgeber(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeDrehgeber::~TParameterRBGeDrehgeber() = default;

void TParameterRBGeDrehgeber::Einlesen()
{
}

void TParameterRBGeDrehgeber::Erstellen()
{
}

} // namespace KavCompiler
