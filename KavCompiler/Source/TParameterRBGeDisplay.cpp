// TParameterRBGeDisplay: nothing to read or write yet.
#include "TParameterRBGeDisplay.h"

namespace KavCompiler {

TParameterRBGeDisplay::TParameterRBGeDisplay(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeDisplay::~TParameterRBGeDisplay() = default;

void TParameterRBGeDisplay::Einlesen()
{
}

void TParameterRBGeDisplay::Erstellen()
{
}

} // namespace KavCompiler
