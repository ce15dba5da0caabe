// TParameterRBGZeilen: nothing to read or write yet.
#include "TParameterRBGZeilen.h"

namespace KavCompiler {

TParameterRBGZeilen::TParameterRBGZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg), Datenpunkt(pDatenpunktArg)
{
}

TParameterRBGZeilen::~TParameterRBGZeilen() = default;

void TParameterRBGZeilen::Einlesen()
{
}

void TParameterRBGZeilen::Erstellen()
{
}

} // namespace KavCompiler
