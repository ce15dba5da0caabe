// TParameterRBGeDatenpunkt: nothing to read or write yet.
#include "TParameterRBGeDatenpunkt.h"

namespace KavCompiler {

TParameterRBGeDatenpunkt::TParameterRBGeDatenpunkt(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeDatenpunkt::~TParameterRBGeDatenpunkt() = default;

void TParameterRBGeDatenpunkt::Einlesen()
{
}

void TParameterRBGeDatenpunkt::Erstellen()
{
}

} // namespace KavCompiler
