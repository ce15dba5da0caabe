// TDbGruppenAdressTabelle: reading the links of the communication objects.
#include "TDbGruppenAdressTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"

#include <memory>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Clears the row and refills it from the object record and every record of its chain, so a row can
// be read again without keeping old addresses. Each record gives at most two addresses, one
// external and one internal. A chain without addresses gives 0 and an empty list.
std::uint16_t TDbKavGruppenAdresse::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavGruppenAdresse::Einlesen()");
    const std::vector<TDatenStruktur> Kette =
        TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavGruppenAdresse::Einlesen()");
    wAnzahl = 0;
    AdressListe.clear();
    // The order flag and the object number come from the object record alone; the flag then holds
    // for the side records too.
    bInternZuerst = Kette.front().Bool10;
    wObjektNr = static_cast<std::uint16_t>(Kette.front().Param4);
    for (const TDatenStruktur& Ds : Kette)
    {
        const auto dwExtern = static_cast<std::uint32_t>(Ds.Param15);
        std::uint32_t dwIntern = 0;
        const auto wHandleInternGA = static_cast<std::uint16_t>(Ds.Param19);
        if (wHandleInternGA != 0)
        {
            TDatenStruktur Gruppe;
            if (!pCompiler->Src->Find<int>("Handle", wHandleInternGA, Gruppe))
                CompilerFehler("TDbKavGruppenAdresse::Einlesen()", "Suchfehler: Src->Find<int>(Handle, wHandleInternGA)");
            // The offset marks the address as internal: a Param10 of 5 becomes 0x80005.
            dwIntern = static_cast<std::uint32_t>(Gruppe.Param10) + dwInterneGruppenAdresse;
        }
        // With Param15 = 0x1201 and an internal address 0x80005, the flag set gives 0x80005,
        // 0x1201; clear, it gives 0x1201, 0x80005. A 0 stands for no address and is skipped below.
        const std::uint32_t aFolge[2] = {bInternZuerst ? dwIntern : dwExtern, bInternZuerst ? dwExtern : dwIntern};
        for (std::uint32_t dwAdresse : aFolge)
            if (dwAdresse != 0)
            {
                AdressListe.push_back(dwAdresse);
                ++wAnzahl;
            }
    }
    return wAnzahl;
}

void TDbGruppenAdressTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbGruppenAdressTabelle::Einlesen()");
    std::unique_ptr<TCompiler::TDaten> pObjekte(pCompiler->Src->Filter<int>("Typ", ncEtsObjekt));
    if (!pObjekte)
        CompilerFehler("TDbGruppenAdressTabelle::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncEtsObjekt)");
    // The handles are collected first, so the walk over the filter result has ended before the
    // rows start their own lookups in Src.
    std::vector<int> Handles;
    for (const TDatenStruktur* p = pObjekte->GetFirst(); p; p = pObjekte->GetNext())
        Handles.push_back(p->Handle);
    nAnzahlObjekte = static_cast<std::int32_t>(Handles.size());
    for (int nHandle : Handles)
    {
        TDbKavGruppenAdresse Zeile;
        Zeile.Einlesen(pCompiler, nHandle);
        // An object without addresses still gets its row, which keeps ObjektListe in step with the
        // object records.
        ObjektListe.push_back(Zeile);
    }
}

} // namespace KavCompiler
