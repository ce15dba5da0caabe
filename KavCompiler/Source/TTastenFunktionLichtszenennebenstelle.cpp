// TTastenFunktionLichtszenennebenstelle: the light-scene extension key record.
#include "TTastenFunktionLichtszenennebenstelle.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Turns one light-scene extension record into the bytes of a key slot. Einlesen copies the
// parameters and makes the scene number zero-based; Erstellen encodes what Einlesen left in the
// fields, so it has to run second. On the way it looks up the key's objects, stamps address and
// module index into their rows and appends the record to the block.
TTastenFunktionLichtszenennebenstelle::TTastenFunktionLichtszenennebenstelle(TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 4;
}

void TTastenFunktionLichtszenennebenstelle::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionLichtszenennebenstelle::Einlesen()");
    constexpr const char* sWo = "TTastenFunktionLichtszenennebenstelle::Einlesen()";
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    eFktStatusLed = static_cast<std::uint8_t>(Ds.Param4 & 0xFF);
    eSzNebenStTastenFunktion = Ds.Bool3;
    nSzenenNummer = Ds.Param5;
    // The limits apply to the number as configured, 1 to 64, so they are tested before the
    // decrement; 64 is then kept as 63 and written as 0x3F.
    if (nSzenenNummer < 1)
        CompilerFehler(sWo, "nSzenenNummer < 1");
    if (nSzenenNummer > 64)
        CompilerFehler(sWo, "nSzenenNummer > 64");
    --nSzenenNummer;
}

void TTastenFunktionLichtszenennebenstelle::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionLichtszenennebenstelle::Erstellen()");
    constexpr const char* sWo = "TTastenFunktionLichtszenennebenstelle::Erstellen()";
    const std::uint16_t M = ModulNummer();
    const auto Objekte = EigeneObjekte(nParent);
    if (Objekte.size() > 2)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion Lichtszenennebenstelle"_ansi);
    // 0xFFFF marks an object the key does not have, so a key without a status object still writes
    // a record of full length.
    wObjNrLichtszene = 0xFFFF;
    wObjNrStatus = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        switch (pObjekt->eObjectIdentifier)
        {
        case 20: wObjNrLichtszene = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex) + 1; break;
        case 32: wObjNrStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex); break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }
    TTastenFunktionBasis::Erstellen();
    if (eSzNebenStTastenFunktion > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumSzNebenStTastenFunktion' wird nicht unterstuetzt!");
    std::uint8_t b = 0;
    // Bits 4-6 hold the key function, bit 3 stays 0 and bits 0-2 hold the LED value: function 1
    // with LED value 2 gives 0x12.
    TFunktionen::SetBitfeld(b, 3, 4, eSzNebenStTastenFunktion);
    TFunktionen::SetBitfeld(b, 1, 3, 0);
    TFunktionen::SetBitfeld(b, 3, 0, GetStatusLedByte());
    Block->AddData(b);
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(static_cast<std::uint8_t>(nSzenenNummer & 0xFF));
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrLichtszene);
    for (int i = 0; i < 4; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrStatus);
}

} // namespace KavCompiler
