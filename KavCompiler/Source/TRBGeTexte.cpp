// TRBGeTexte: nothing to read or write yet.
#include "TRBGeTexte.h"

namespace KavCompiler {

TRBGeTexte::TRBGeTexte(TCompiler* pCompiler, TAsmBlock* pBlockSpr1Arg, TAsmBlock* pBlockSpr2Arg, TAsmBlock* pBlockEnumArg, int nHandleArg)
    : Compiler(pCompiler), BlockSpr1(pBlockSpr1Arg), BlockSpr2(pBlockSpr2Arg), BlockEnum(pBlockEnumArg), nHandle(nHandleArg)
{
}

TRBGeTexte::~TRBGeTexte() = default;

void TRBGeTexte::Einlesen()
{
}

void TRBGeTexte::Erstellen()
{
}

} // namespace KavCompiler
