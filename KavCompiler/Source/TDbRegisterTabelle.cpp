// TDbRegisterTabelle: reading the register records.
#include "TDbRegisterTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"
#include "TModulTabelle.h"

#include <algorithm>
#include <memory>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Turns the register records of the source into rows. The table reader filters the records by
// type, notes their handles and has each row read itself by handle; a row takes its fields from
// the front record of its chain and its base byte from the module table. That table must therefore
// be filled first, with each module's ChildList in ascending order for the binary search.
void TDbKavRegister::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavRegister::Einlesen()");
    const std::vector<TDatenStruktur> Kette =
        TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavRegister::Einlesen()");
    const TDatenStruktur& Ds = Kette.front();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    bNummer = static_cast<std::uint8_t>(Ds.Param4);
    // Remains 0 when there is no module table or no module lists this handle.
    bRegisterBasis = 0;
    wWertAdresse = static_cast<std::uint16_t>(Ds.Param11);
    bBitPosition = static_cast<std::uint8_t>(Ds.Param12);
    eMemoryDirection = static_cast<std::uint8_t>(Ds.Param10);
    nZielsystem = Ds.Param16;
    wModulIndex = 0;
    // The same parameter as bNummer, but unshortened: 300 gives 300 here and 44 there.
    nRegisterNummer = Ds.Param4;
    eSizeType = static_cast<std::int8_t>(Ds.Param8);
    eTransmissionPriority = static_cast<std::uint8_t>(Ds.Param14);
    bBool3 = Ds.Bool3;
    bBool4 = Ds.Bool4;
    bBool5 = Ds.Bool5;
    bBool6 = Ds.Bool6;
    bBool7 = Ds.Bool7;
    // The module whose records hold this one gives the base byte; a later match replaces an earlier.
    if (pCompiler->ModulTabelle)
        for (const TDbKavModul& Modul : pCompiler->ModulTabelle->ModulListe)
            if (std::binary_search(Modul.ChildList.begin(), Modul.ChildList.end(), nHandle))
                bRegisterBasis = Modul.bModulKennung;
}

// Fills Register and nAnzahl; the row members inherited from TDbKavRegister are not touched.
void TDbRegisterTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbRegisterTabelle::Einlesen()");
    std::unique_ptr<TCompiler::TDaten> pRegister(pCompiler->Src->Filter<int>("Typ", ncRegister));
    if (!pRegister)
        CompilerFehler("TDbRegisterTabelle::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncRegister)");
    // The handles are copied out so that the walk over the filtered records is complete before any
    // row is read.
    std::vector<int> Handles;
    for (const TDatenStruktur* p = pRegister->GetFirst(); p; p = pRegister->GetNext())
        Handles.push_back(p->Handle);
    nAnzahl = static_cast<std::int32_t>(Handles.size());
    for (int nHandleRegister : Handles)
    {
        TDbKavRegister Zeile;
        Zeile.Einlesen(pCompiler, nHandleRegister);
        Register.push_back(Zeile);
    }
}

} // namespace KavCompiler
