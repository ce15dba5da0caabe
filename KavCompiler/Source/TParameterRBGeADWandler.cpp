// TParameterRBGeADWandler: nothing to read or write yet.
#include "TParameterRBGeADWandler.h"

namespace KavCompiler {

TParameterRBGeADWandler::TParameterRBGeADWandler(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeADWandler::~TParameterRBGeADWandler() = default;

void TParameterRBGeADWandler::Einlesen()
{
}

void TParameterRBGeADWandler::Erstellen()
{
}

} // namespace KavCompiler
