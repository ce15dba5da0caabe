// TDbVkEingangsparameter: reading the input records.
#include "TDbVkEingangsparameter.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <vector>

namespace KavCompiler {

// Collects the records of type ncKavLogikGatterEingang in two passes: the filter walk gathers
// their handles and the count, then each handle is read into a TDbKavVkEingang and appended in the
// same order. Count and list start empty on each call, so a second run does not add to the first.
void TDbVkEingangsparameter::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbVkEingangsparameter::Einlesen()");
    nAnzahl = 0;
    EingangsListe.clear();
    auto* pFilter = pCompiler->Src->Filter<int>("Typ", ncKavLogikGatterEingang);
    if (pFilter == nullptr)
        CompilerFehler("TDbVkEingangsparameter::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncKavLogikGatterEingang)");
    std::vector<int> aHandles;
    for (auto* pDs = pFilter->GetFirst(); pDs != nullptr; pDs = pFilter->GetNext())
    {
        // No row is read while the GetFirst/GetNext walk is still under way.
        aHandles.push_back(pDs->Handle);
        ++nAnzahl;
    }
    for (int nHandle : aHandles)
    {
        TDbKavVkEingang Zeile;
        Zeile.Einlesen(pCompiler, nHandle);
        EingangsListe.push_back(Zeile);
    }
}

} // namespace KavCompiler
