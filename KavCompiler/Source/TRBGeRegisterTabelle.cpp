// TRBGeRegisterTabelle: nothing to read or write yet.
#include "TRBGeRegisterTabelle.h"

namespace KavCompiler {

TRBGeRegisterTabelle::TRBGeRegisterTabelle(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TRBGeRegisterTabelle::~TRBGeRegisterTabelle() = default;

void TRBGeRegisterTabelle::Einlesen()
{
}

void TRBGeRegisterTabelle::Erstellen()
{
}

} // namespace KavCompiler
