// TParameterRBGeZeilen: nothing to read or write yet.
#include "TParameterRBGeZeilen.h"

namespace KavCompiler {

TParameterRBGeZeilen::TParameterRBGeZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockDatenpunktArg, int nHandleArg, TParameterRBGZeilen* pRBGZeilenArg, TParameterRBGAllgemein* pRBGAllgemeinArg)
    : Compiler(pCompiler), Block(pBlockArg), BlockDatenpunkt(pBlockDatenpunktArg), nHandle(nHandleArg), RBGZeilen(pRBGZeilenArg), RBGAllgemein(pRBGAllgemeinArg)
{
}

TParameterRBGeZeilen::~TParameterRBGeZeilen() = default;

void TParameterRBGeZeilen::Einlesen()
{
}

void TParameterRBGeZeilen::Erstellen()
{
}

} // namespace KavCompiler
