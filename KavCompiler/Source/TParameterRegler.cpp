// TParameterRegler: nothing to read or write yet.
#include "TParameterRegler.h"

namespace KavCompiler {

TParameterRegler::TParameterRegler(TCompiler* pCompiler, TAsmBlock* pBlockArg)
    : Compiler(pCompiler), Block(pBlockArg)
{
}

TParameterRegler::~TParameterRegler() = default;

bool TParameterRegler::Einlesen()
{
    return true;
}

void TParameterRegler::Erstellen()
{
}

} // namespace KavCompiler
