// TVerknuepfungsparameter: nothing to read or write yet.
#include "TVerknuepfungsparameter.h"

namespace KavCompiler {

TVerknuepfungsparameter::TVerknuepfungsparameter(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TVerknuepfungsparameter::~TVerknuepfungsparameter() = default;

void TVerknuepfungsparameter::Einlesen()
{
}

void TVerknuepfungsparameter::Erstellen()
{
}

} // namespace KavCompiler
