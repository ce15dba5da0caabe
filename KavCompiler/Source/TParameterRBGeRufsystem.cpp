// TParameterRBGeRufsystem: nothing to read or write yet.
#include "TParameterRBGeRufsystem.h"

namespace KavCompiler {

TParameterRBGeRufsystem::TParameterRBGeRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGRufsystem* pRBGRufsystemArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg), RBGRufsystem(pRBGRufsystemArg)
{
}

TParameterRBGeRufsystem::~TParameterRBGeRufsystem() = default;

void TParameterRBGeRufsystem::Einlesen()
{
}

void TParameterRBGeRufsystem::Erstellen()
{
}

} // namespace KavCompiler
