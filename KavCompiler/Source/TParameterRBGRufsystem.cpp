// TParameterRBGRufsystem: nothing to read or write yet.
#include "TParameterRBGRufsystem.h"

namespace KavCompiler {

TParameterRBGRufsystem::TParameterRBGRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg), Datenpunkt(pDatenpunktArg)
{
}

TParameterRBGRufsystem::~TParameterRBGRufsystem() = default;

void TParameterRBGRufsystem::Einlesen()
{
}

void TParameterRBGRufsystem::Erstellen()
{
}

} // namespace KavCompiler
