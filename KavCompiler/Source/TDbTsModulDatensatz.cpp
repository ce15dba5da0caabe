// TDbTsModulDatensatz: the push-button readers' shared lookups.
#include "TDbTsModulDatensatz.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TDbModulTabelle.h"
#include "TModulTabelle.h"

#include <memory>
#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Serves the push-button readers with three steps that build on each other: find the module's row,
// collect the records of one type below it, and check the Next chain of the record chosen. The row
// returned here may be null and can be passed on as it is, since the record lookup accepts that.
// The pointer leads into ModulListe, so it holds only while that row stays in place.
const TDbKavModul* TsModulZeile(TCompiler* pCompiler, std::int32_t nModulHandle)
{
    const TDbKavModul* pZeile = nullptr;
    // No early exit: with a duplicate handle the later row replaces the earlier one.
    for (const TDbKavModul& Modul : pCompiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nModulHandle)
            pZeile = &Modul;
    return pZeile;
}

std::vector<TDatenStruktur> TsModulDatensaetze(TCompiler* pCompiler, const TDbKavModul* pModul, int nTyp,
                                               const AnsiString& sWo, const AnsiString& sFilterBefund,
                                               const std::source_location& Ort)
{
    // The filtered table is released when the records are copied out (it writes nothing back).
    const std::unique_ptr<TCompiler::TDaten> pFilter(pCompiler->Src->Filter<int>("Typ", nTyp));
    // Tested before the module, so a missing table is reported even when pModul is null.
    if (pFilter == nullptr)
        CompilerFehler(sWo, sFilterBefund, Ort);
    std::vector<TDatenStruktur> Ergebnis;
    // No module means no records, not a finding. The caller decides: TDbSperrverhalten falls back
    // to defaults, while TDbTastsensorFunktion rejects the missing row itself.
    if (pModul == nullptr)
        return Ergebnis;
    for (auto* pDs = pFilter->GetFirst(); pDs != nullptr; pDs = pFilter->GetNext())
        if (TDbModulTabelle::GehoertZuModul(*pModul, pDs->Handle))
            Ergebnis.push_back(*pDs);
    return Ergebnis;
}

void TsNextKettePruefen(TCompiler* pCompiler, const TDatenStruktur& Ds, const AnsiString& sWo,
                        const AnsiString& sBefund, const std::source_location& Ort)
{
    // Starts with the record's own handle so that a chain leading back to it is caught as well:
    // for 5 -> 7 -> 5, 7 is inserted and the second 5 is refused. A Next of 0 ends the chain
    // normally.
    std::set<int> Gesehen{Ds.Handle};
    for (int nNext = Ds.Next; nNext != 0;)
    {
        const TDatenStruktur* pNaechster = pCompiler->Src->GetHandle(nNext);
        if (pNaechster == nullptr)
            CompilerFehler(sWo, sBefund, Ort);
        // A Next loop would be followed for ever: stop at the first record met twice.
        if (!Gesehen.insert(pNaechster->Handle).second)
            CompilerFehler(sWo,
                           "Schleife in der Next-Kette: der Datensatz mit dem Handle " + AnsiString(pNaechster->Handle) +
                               " kommt zweimal vor",
                           Ort);
        nNext = pNaechster->Next;
    }
}

} // namespace KavCompiler
