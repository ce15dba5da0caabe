// TParameterRBGeSzenen: nothing to read or write yet.
#include "TParameterRBGeSzenen.h"

namespace KavCompiler {

TParameterRBGeSzenen::TParameterRBGeSzenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg, TAsmBlock* pBlockDatenpunktArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), BlockEEPROM(pBlockEEPROMArg), BlockDatenpunkt(pBlockDatenpunktArg), nHandle(nHandleArg)
{
}

TParameterRBGeSzenen::~TParameterRBGeSzenen() = default;

void TParameterRBGeSzenen::Einlesen()
{
}

void TParameterRBGeSzenen::Erstellen()
{
}

} // namespace KavCompiler
