// TDbVkAusgangsparameter: reading the output records.
#include "TDbVkAusgangsparameter.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <vector>

namespace KavCompiler {

// Lists the handles of the logic-gate output records and reads each into a row of AusgangsListe.
// There is no filter by parent, so the outputs of different gates stand together in one list.
void TDbVkAusgangsparameter::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbVkAusgangsparameter::Einlesen()");
    nAnzahl = 0;
    // List and counter start afresh, so nAnzahl matches the list size after each completed read.
    AusgangsListe.clear();
    auto* pFilter = pCompiler->Src->Filter<int>("Typ", ncKavLogikGatterAusgang);
    if (pFilter == nullptr)
        CompilerFehler("TDbVkAusgangsparameter::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncKavLogikGatterAusgang)");
    std::vector<int> aHandles;
    for (auto* pDs = pFilter->GetFirst(); pDs != nullptr; pDs = pFilter->GetNext())
    {
        aHandles.push_back(pDs->Handle);
        ++nAnzahl;
    }
    for (int nHandle : aHandles)
    {
        TDbKavVkAusgang Zeile;
        Zeile.Einlesen(pCompiler, nHandle);
        AusgangsListe.push_back(Zeile);
    }
}

} // namespace KavCompiler
