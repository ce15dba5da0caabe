// TParameterRBGLichtszenen: nothing to read or write yet.
#include "TParameterRBGLichtszenen.h"

namespace KavCompiler {

TParameterRBGLichtszenen::TParameterRBGLichtszenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGLichtszenen::~TParameterRBGLichtszenen() = default;

void TParameterRBGLichtszenen::Einlesen()
{
}

void TParameterRBGLichtszenen::Erstellen()
{
}

} // namespace KavCompiler
