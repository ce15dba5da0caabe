// TProjektId: the placeholder project id.
#include "TProjektId.h"

#include "TAsmBlock.h"
#include "TCompilerLog.h"

namespace KavCompiler {

TProjektId::TProjektId(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TProjektId::Einlesen()
{
    CompilerLogEintrag("TProjektId::Einlesen()");
    // Repeats the member's initial value, so a build without this call, or after a second one,
    // still appends the same four 0xFF bytes.
    dwProjektId = 0xFFFFFFFF;
}

void TProjektId::Erstellen()
{
    CompilerLogEintrag("TProjektId::Erstellen()");
    Block->AddData(dwProjektId);
}

} // namespace KavCompiler
