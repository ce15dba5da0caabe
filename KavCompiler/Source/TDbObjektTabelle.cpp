// TDbObjektTabelle: reading the communication-object records.
#include "TDbObjektTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"

#include <memory>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Turns each communication-object record into a row by copying its parameters, flags and text into
// typed fields. The table collects the handles first, then every row reads its own record together
// with the chain behind it. The first record of that chain supplies the memory direction. Module
// index and address start at zero and are filled in later by the parameter builders, which change
// the rows in place.
void TDbKavObjekt::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavObjekt::Einlesen()");
    // The front of the chain is the object record itself, so the first side record has index 1.
    const std::vector<TDatenStruktur> Kette = TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavObjekt::Einlesen()");
    const TDatenStruktur& Ds = Kette.front();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    // The casts keep only the low bits of the wider parameters: 65541 would become object number
    // 5.
    wObjektNummer = static_cast<std::uint16_t>(Ds.Param4);
    wModulIndex = 0;
    wAdresse = 0;
    eIOTyp = static_cast<std::uint8_t>(Ds.Param6);
    // This field is signed, unlike its neighbours: a parameter of 254 is stored as -2, and
    // comparisons must use the negative value.
    eObjectType = static_cast<std::int8_t>(Ds.Param8);
    eObjectIdentifier = static_cast<std::uint8_t>(Ds.Param9);
    wWertAdresse = static_cast<std::uint16_t>(Ds.Param11);
    bBitPosition = static_cast<std::uint8_t>(Ds.Param12);
    wErsteVerknuepfungId = static_cast<std::uint16_t>(Ds.Param14);
    wErsteVerknuepfungAdresse = static_cast<std::uint16_t>(Ds.Param15);
    wModellWert16 = static_cast<std::uint16_t>(Ds.Param16);
    wModellWert17 = static_cast<std::uint16_t>(Ds.Param17);
    wFlagZugriff = static_cast<std::uint16_t>(Ds.Param18);
    wErsteInterneVerknuepfung = static_cast<std::uint16_t>(Ds.Param19);
    bStatusRequestFlag = Ds.Bool3;
    bKommunikationsFlag = Ds.Bool4;
    bLeseFlag = Ds.Bool5;
    bUebertragenFlag = Ds.Bool6;
    bSchreibFlag = Ds.Bool7;
    bAktualisierenFlag = Ds.Bool8;
    bBool9 = Ds.Bool9;
    bBool10 = Ds.Bool10;
    wEtsObjektId = static_cast<std::uint16_t>(Ds.Param3);
    wModellWert5 = static_cast<std::uint16_t>(Ds.Param5);
    eEtsObjektArt = static_cast<std::uint8_t>(Ds.Param7);
    wEtsDeviceObjektId = static_cast<std::uint16_t>(Ds.Param10);
    nWaehlbareAdressen = Ds.Param13;
    sFunktionsText = Ds.String2;
    if (Kette.size() > 1)
        eMemoryDirection = static_cast<std::uint8_t>(Kette[1].Param1);
    else
    {
        // No side record: direction 0, noted in the log, reading goes on.
        eMemoryDirection = 0;
        // The log entry carries the file and line of this very statement, so moving it changes the
        // logged text.
        const std::source_location Ort = std::source_location::current();
        pCompiler->LogFile->Write(AnsiString("out_of_range:") + Ort.file_name() + " " +
                                  AnsiString(static_cast<unsigned>(Ort.line())));
    }
}

void TDbObjektTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbObjektTabelle::Einlesen()");
    std::unique_ptr<TCompiler::TDaten> pObjekte(pCompiler->Src->Filter<int>("Typ", ncEtsObjekt));
    if (!pObjekte)
        CompilerFehler("TDbObjektTabelle::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncEtsObjekt)");
    // The handles are gathered before any row is read, so the lookups made while reading cannot
    // disturb the walk through the filtered table.
    std::vector<int> Handles;
    for (const TDatenStruktur* p = pObjekte->GetFirst(); p; p = pObjekte->GetNext())
        Handles.push_back(p->Handle);
    // No objects at all is a valid result with count 0; only a failed filter is an error.
    nAnzahl = static_cast<std::int32_t>(Handles.size());
    for (int nHandleObjekt : Handles)
    {
        TDbKavObjekt Objekt;
        Objekt.Einlesen(pCompiler, nHandleObjekt);
        Objekte.push_back(Objekt);
    }
}

} // namespace KavCompiler
