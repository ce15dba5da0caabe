// TParameterRBGTemperatur: nothing to read or write yet.
#include "TParameterRBGTemperatur.h"

namespace KavCompiler {

TParameterRBGTemperatur::TParameterRBGTemperatur(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGTemperatur::~TParameterRBGTemperatur() = default;

void TParameterRBGTemperatur::Einlesen()
{
}

void TParameterRBGTemperatur::Erstellen()
{
}

} // namespace KavCompiler
