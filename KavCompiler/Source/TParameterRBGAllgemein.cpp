// TParameterRBGAllgemein: nothing to read or write yet.
#include "TParameterRBGAllgemein.h"

namespace KavCompiler {

TParameterRBGAllgemein::TParameterRBGAllgemein(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGAllgemein::~TParameterRBGAllgemein() = default;

void TParameterRBGAllgemein::Einlesen()
{
}

void TParameterRBGAllgemein::Erstellen()
{
}

} // namespace KavCompiler
