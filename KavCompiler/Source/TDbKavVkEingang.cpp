// TDbKavVkEingang: reading one input record.
#include "TDbKavVkEingang.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"

namespace KavCompiler {

void TDbKavVkEingang::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavVkEingang::Einlesen()");
    // The side records are only checked for being there; the row takes nothing from them.
    const auto Kette = TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavVkEingang::Einlesen()");
    const NobexBasic::TDatenStruktur* pDs = &Kette.front();
    nParent = pDs->Parent;
    nHandle = pDs->Handle;
    nNummer = pDs->Param1;
    eVerhalten = static_cast<std::uint8_t>(pDs->Param5 & 0xFF);
    wObjektNummer = 0;
}

} // namespace KavCompiler
