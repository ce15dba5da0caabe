// TParameterRBGeHeizungsUhr: nothing to read or write yet.
#include "TParameterRBGeHeizungsUhr.h"

namespace KavCompiler {

TParameterRBGeHeizungsUhr::TParameterRBGeHeizungsUhr(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeHeizungsUhr::~TParameterRBGeHeizungsUhr() = default;

void TParameterRBGeHeizungsUhr::Einlesen()
{
}

void TParameterRBGeHeizungsUhr::Erstellen()
{
}

} // namespace KavCompiler
