// TDbTastsensorFunktion: reading the push-button sensor function record.
#include "TDbTastsensorFunktion.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbModulTabelle.h"
#include "TDbTsModulDatensatz.h"

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Picks the source of the push-button settings by module type, then copies the first record found
// into the members. For a room control panel the record lies below the module; for an extern
// sensor it is the module's own record. Another module type, a missing record or a broken Next
// chain ends in a finding before any member is set. nModulHandle has to be set beforehand.
void TDbTastsensorFunktion::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbTastsensorFunktion::Einlesen()");
    constexpr const char* sWo = "TDbTastsensorFunktion::Einlesen()";
    const TDbKavModul* pModul = TsModulZeile(pCompiler, nModulHandle);
    // A handle without a module row counts as type 0, so the null row is not dereferenced here.
    const std::uint16_t wTyp = pModul != nullptr ? pModul->wModulTyp : 0;
    std::vector<TDatenStruktur> Saetze;
    if (wTyp == wModulTypRaumbediengeraet)
        Saetze = TsModulDatensaetze(pCompiler, pModul, ncKavTastsensorFunktion, sWo,
                                    "Suchfehler: Src->Filter<int>(Typ, ncKavTastsensorFunktion)");
    else if (wTyp == wModulTypExternTastsensor)
    {
        // The extern module's own record carries its push-button settings.
        auto* pFilter = pCompiler->Src->Filter<int>("Typ", ncKavExternTastsensorFunktion);
        if (pFilter == nullptr)
            CompilerFehler(sWo, "Suchfehler: Src->Filter<int>(Typ, ncKavExternTastsensorFunktion)");
        // The handle is compared directly, not with the below-the-module test of
        // TsModulDatensaetze, because here the record and the module share one handle.
        for (auto* pDs = pFilter->GetFirst(); pDs != nullptr; pDs = pFilter->GetNext())
            if (pDs->Handle == nModulHandle)
                Saetze.push_back(*pDs);
    }
    else
        CompilerFehler(sWo, "Falscher Modultyp für Tastsensorfunktion"_ansi);

    // The builders need the record; without one the module cannot be compiled.
    if (Saetze.empty())
        CompilerFehler(sWo, "Keine Tastsensorfunktion für das Modul mit dem Handle "_ansi + AnsiString(nModulHandle) +
                                " gefunden");
    // The first record counts here, whereas TDbSperrverhalten takes the last. Ds refers into
    // Saetze, so the vector must stay unchanged until the last member is copied.
    const TDatenStruktur& Ds = Saetze.front();
    // A check only: later records of the chain are followed but none of their values are used.
    TsNextKettePruefen(pCompiler, Ds, sWo, "Suchfehler: Src->Find<int>('Handle', pDs->Next, Ds)");
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    nPosId = Ds.Param1;
    eLeuchtdauer = static_cast<std::uint8_t>(Ds.Param5 & 0xFF);
    bBetriebsLed = Ds.Bool6;
    nAnzahlTasten = Ds.Param6;
    eAlarmDatenformat = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
    nAlarmWert = Ds.Param4;
    bAlarmFunktion = Ds.Bool3;
    bSchaltwert = Ds.Bool4;
    bWertZuruecksetzen = Ds.Bool5;
}

} // namespace KavCompiler
