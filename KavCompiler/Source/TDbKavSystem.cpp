// TDbKavSystem: reading the system record.
#include "TDbKavSystem.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbTsModulDatensatz.h"

namespace KavCompiler {

// Takes the first record of the system type and copies the alarm settings from it. The search and
// the chain check come before the first assignment to the row.
void TDbKavSystem::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbKavSystem::Einlesen()");
    constexpr const char* sWo = "TDbKavSystem::Einlesen()";
    NobexBasic::TDatenStruktur Ds;
    if (!pCompiler->Src->Find<int>("Typ", ncKavSystem, Ds))
        CompilerFehler(sWo, "Suchfehler: Src->Find<int>(typ, ncKavSystem)");
    TsNextKettePruefen(pCompiler, Ds, sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    bAlarmFunktion = Ds.Bool3;
    bAlarmDatenformat = Ds.Bool4;
    bSchaltwert = Ds.Bool5;
    // Unlike the flags around it, this value comes from a number, of which the low byte is kept:
    // 300 would become 44.
    bAlarmWert = static_cast<std::uint8_t>(Ds.Param7 & 0xFF);
    bWertZuruecksetzen = Ds.Bool6;
}

} // namespace KavCompiler
