// TUniqueId: nothing to read or write yet.
#include "TUniqueId.h"

namespace KavCompiler {

TUniqueId::TUniqueId(TCompiler* pCompiler, TAsmBlock* pBlockArg)
    : Compiler(pCompiler), Block(pBlockArg)
{
}

TUniqueId::~TUniqueId() = default;

void TUniqueId::Einlesen()
{
}

void TUniqueId::Erstellen()
{
}

} // namespace KavCompiler
