// TDbVerknuepfungsparameter: reading the gates.
#include "TDbVerknuepfungsparameter.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

namespace KavCompiler {

// Reads the gates of one controller: the gate records are filtered by type, then by nModulHandle
// as parent, and each remaining handle is read into a row of VerknuepfungsListe. A controller
// without gates gives an empty list and no finding.
void TDbVerknuepfungsparameter::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbVerknuepfungsparameter::Einlesen()");
    nAnzahl = 0;
    // Emptied together with the counter, so a repeated read replaces the gates instead of adding
    // to them.
    VerknuepfungsListe.clear();
    auto* pDmfilter = pCompiler->Src->Filter<int>("Typ", ncKavLogikgatter);
    if (pDmfilter == nullptr)
        CompilerFehler("TDbVerknuepfungsparameter::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncKavLogikgatter)");
    auto* pGatter = pDmfilter->Filter<int>("Parent", nModulHandle);
    if (pGatter == nullptr)
        CompilerFehler("TDbVerknuepfungsparameter::Einlesen()",
                       "Suchfehler: pDmfilter->Filter<int>(Parent, nModulHandle)");
    std::vector<int> aHandles;
    for (auto* pDs = pGatter->GetFirst(); pDs != nullptr; pDs = pGatter->GetNext())
    {
        aHandles.push_back(pDs->Handle);
        ++nAnzahl;
    }
    // Reading starts after the walk has ended; the rows keep the order of the handles.
    for (int nHandle : aHandles)
    {
        TDbKavVerknuepfung Zeile;
        Zeile.Einlesen(pCompiler, nHandle);
        VerknuepfungsListe.push_back(Zeile);
    }
}

} // namespace KavCompiler
