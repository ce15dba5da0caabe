// TProjektId: the placeholder project id.
#include "TProjektId.h"

#include "TAsmBlock.h"

namespace KavCompiler {

TProjektId::TProjektId(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TProjektId::Einlesen()
{
    dwProjektId = 0xFFFFFFFF;
}

void TProjektId::Erstellen()
{
    Block->AddData(dwProjektId);
}

} // namespace KavCompiler
