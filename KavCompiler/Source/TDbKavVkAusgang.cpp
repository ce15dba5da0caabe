// TDbKavVkAusgang: reading one output record.
#include "TDbKavVkAusgang.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"

namespace KavCompiler {

void TDbKavVkAusgang::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavVkAusgang::Einlesen()");
    // The side records are only checked for being there; the row takes nothing from them.
    const auto Kette = TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavVkAusgang::Einlesen()");
    const NobexBasic::TDatenStruktur* pDs = &Kette.front();
    nParent = pDs->Parent;
    nHandle = pDs->Handle;
    nNummer = pDs->Param1;
    eVerhalten = static_cast<std::uint8_t>(pDs->Param5 & 0xFF);
    wObjektNummer = 0;
}

} // namespace KavCompiler
