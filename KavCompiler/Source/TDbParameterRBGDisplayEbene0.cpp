#include "TDbParameterRBGDisplayEbene0.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"
#include "TModulTabelle.h"

#include <algorithm>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

TDbParameterRBGDisplayEbene0::TDbParameterRBGDisplayEbene0(std::int32_t nModulHandleArg)
    : nModulHandle(nModulHandleArg)
{
}

void TDbParameterRBGDisplayEbene0::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterRBGDisplayEbene0::Einlesen()");
    constexpr const char* sWo = "TDbParameterRBGDisplayEbene0::Einlesen()";
    // Of several rows of the module the last one counts.
    const TDbKavModul* pModul = nullptr;
    for (const TDbKavModul& Zeile : pCompiler->ModulTabelle->ModulListe)
        if (Zeile.nHandle == nModulHandle)
            pModul = &Zeile;
    TCompilerQuelle& Src = *pCompiler->Src;
    auto* pGefiltert = Src.Filter<int>("Typ", ncKavDisplayEbene0);
    if (pGefiltert == nullptr)
        CompilerFehler(sWo, "Suchfehler: Src->Filter<int>(Typ, ncKavDisplayEbene0)");
    const TDatenStruktur* pErster = nullptr;
    for (const TDatenStruktur* p = pGefiltert->GetFirst(); p != nullptr && pErster == nullptr; p = pGefiltert->GetNext())
        if (pModul != nullptr && std::binary_search(pModul->ChildList.begin(), pModul->ChildList.end(), p->Handle))
            pErster = p;
    // The rest of the compiler relies on the record: without one the run ends here, naming the module.
    if (pErster == nullptr)
        CompilerFehler(sWo, "Keine Anzeigeebene 0 für das Modul mit dem Handle "_ansi + AnsiString(nModulHandle) +
                                " gefunden");
    const TDatenStruktur Ds = *pErster;
    // The continuation records give no field, but the chain must hold; a loop is a finding as in
    // every other reader.
    TDatensatzKette::Lesen(pCompiler, Ds.Handle, sWo);
    nParentEbene0 = Ds.Parent;
    nHandleEbene0 = Ds.Handle;
    eZeilenAnordnung = static_cast<std::uint8_t>(Ds.Param4);
    eMasterDatenformat = static_cast<std::uint8_t>(Ds.Param8);
    bMasterWert = static_cast<std::uint8_t>(Ds.Param9);
    bPasswortBeimVerlassen = Ds.Bool4;
    bMasterFunktion = Ds.Bool5;
    bMasterSchaltwert = Ds.Bool6;
    bSymbolHaus = Ds.Bool7;
    bSymbolInnenTemperatur = Ds.Bool8;
    bSymbolAussenTemperatur = Ds.Bool9;
    sHintergrundBild = Ds.String3;
}

} // namespace KavCompiler
