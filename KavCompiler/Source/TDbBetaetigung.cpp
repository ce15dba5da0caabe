// TDbBetaetigung: reading the actuation record.
#include "TDbBetaetigung.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbModulTabelle.h"
#include "TDbTsModulDatensatz.h"

namespace KavCompiler {

// Reads in three steps: check the module's type, fetch its actuation records, then copy four
// fields of the first one. CompilerFehler is relied on not to return, since Saetze.front() needs a
// non-empty list. The result is true whenever the end is reached.
bool TDbBetaetigung::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbBetaetigung::Einlesen()");
    constexpr const char* sWo = "TDbBetaetigung::Einlesen()";
    const TDbKavModul* pModul = TsModulZeile(pCompiler, nModulHandle);
    // A null row counts as type 0, so the type test below needs no dereference.
    const std::uint16_t wTyp = pModul != nullptr ? pModul->wModulTyp : 0;
    if (wTyp != wModulTypRaumbediengeraet && wTyp != wModulTypExternTastsensor)
        CompilerFehler(sWo, "Falscher Modultyp für Tastsensorfunktion"_ansi);
    const auto Saetze =
        TsModulDatensaetze(pCompiler, pModul, ncKavTsBetaetigung, sWo, "Suchfehler: Src->Filter<int>(Typ, ncKavTsBetaetigung)");
    if (Saetze.empty())
        CompilerFehler(sWo, "Keine Betätigung für das Modul mit dem Handle "_ansi + AnsiString(nModulHandle) +
                                " gefunden");
    // Only the first record is used; further ones are ignored.
    const NobexBasic::TDatenStruktur& Ds = Saetze.front();
    TsNextKettePruefen(pCompiler, Ds, sWo, "Suchfehler: Src->Find<int>('Handle', pDs->Next, Ds)");
    // Only the low byte is kept, so 0x102 is stored as 2.
    eWippenOderTastenFkt[0] = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
    eWippenOderTastenFkt[1] = static_cast<std::uint8_t>(Ds.Param4 & 0xFF);
    eWippenOderTastenFkt[2] = static_cast<std::uint8_t>(Ds.Param5 & 0xFF);
    eWippenOderTastenFkt[3] = static_cast<std::uint8_t>(Ds.Param6 & 0xFF);
    return true;
}

} // namespace KavCompiler
