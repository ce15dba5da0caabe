// TParameterRBGeAnzeige: nothing to read or write yet.
#include "TParameterRBGeAnzeige.h"

namespace KavCompiler {

TParameterRBGeAnzeige::TParameterRBGeAnzeige(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeAnzeige::~TParameterRBGeAnzeige() = default;

void TParameterRBGeAnzeige::Einlesen()
{
}

void TParameterRBGeAnzeige::Erstellen()
{
}

} // namespace KavCompiler
