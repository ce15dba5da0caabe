// TTastenFunktionSchalten: the switching key record.
#include "TTastenFunktionSchalten.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Encodes a switching key with separate commands for press and release. Einlesen copies both
// commands and the LED function from the record; Erstellen finds the switching and status objects,
// writes their addresses and module index back into the object rows, checks the commands and
// appends the record to the block.
TTastenFunktionSchalten::TTastenFunktionSchalten(TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 1;
}

void TTastenFunktionSchalten::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionSchalten::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    eFktStatusLed = static_cast<std::uint8_t>(Ds.Param5 & 0xFF);
    eFktTasteGedrueckt = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
    eFktTasteLosgelassen = static_cast<std::uint8_t>(Ds.Param4 & 0xFF);
}

void TTastenFunktionSchalten::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionSchalten::Erstellen()");
    constexpr const char* sWo = "TTastenFunktionSchalten::Erstellen()";
    const std::uint16_t M = ModulNummer();
    const auto Objekte = EigeneObjekte(nParent);
    if (Objekte.size() > 2)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion Schalten"_ansi);
    // Both numbers are set back before the search, so a repeated build cannot keep the number of
    // an object that is no longer there.
    wObjNrSchalten = 0xFFFF;
    wObjNrStatus = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        // The identifier alone decides the role of an object, so the order of the rows does not
        // matter.
        switch (pObjekt->eObjectIdentifier)
        {
        case 3: wObjNrSchalten = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex) + 1; break;
        case 32: wObjNrStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex); break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }
    TTastenFunktionBasis::Erstellen();
    // Each command has only two bits in the record, which is just enough for 0..3.
    if (eFktTasteGedrueckt > 3)
        CompilerFehler(sWo, "Dieses enum 'TEnumFktTasteGedrueckt' wird nicht unterstuetzt!");
    if (eFktTasteLosgelassen > 3)
        CompilerFehler(sWo, "Dieses enum 'TEnumFktTasteLosgelassen' wird nicht unterstuetzt!");
    std::uint8_t b = 0;
    // Press goes to bits 6-7 and release to bits 4-5: on when pressed (1), off when released (3)
    // and LED value 0 give 0x70.
    TFunktionen::SetBitfeld(b, 2, 6, eFktTasteGedrueckt);
    TFunktionen::SetBitfeld(b, 2, 4, eFktTasteLosgelassen);
    TFunktionen::SetBitfeld(b, 1, 3, 0);
    TFunktionen::SetBitfeld(b, 3, 0, GetStatusLedByte());
    Block->AddData(b);
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(static_cast<std::uint8_t>(0)); // a key has no single-surface operation
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrSchalten);
    // These four bytes are where the value-sender record carries its variable and timer numbers; a
    // switching key has neither and writes zeros.
    for (int i = 0; i < 4; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrStatus);
}

} // namespace KavCompiler
