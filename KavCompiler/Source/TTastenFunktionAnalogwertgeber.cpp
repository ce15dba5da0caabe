// TTastenFunktionAnalogwertgeber: the analogue value-sender key record.
#include "TTastenFunktionAnalogwertgeber.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"
#include "TTastenFunktionWertgeber.h"

namespace KavCompiler {

// Builds the key record that sends one preset analogue value, in a read phase and a build phase.
// Einlesen copies the parameters unchecked, and Erstellen checks them as it packs them. Erstellen
// first finds the key's objects and timer and gives the object rows their address and module
// index, then opens the record through the base class, appends the fields and pads. The function
// choice decides which of three stored values is sent and what the low half of the third byte
// means.
TTastenFunktionAnalogwertgeber::TTastenFunktionAnalogwertgeber(TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 6;
}

void TTastenFunktionAnalogwertgeber::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionAnalogwertgeber::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    // The enum parameters are cut to their low byte here and range-checked in Erstellen; a
    // parameter of -1 becomes 0xFF, which those checks report.
    eFktStatusLed = static_cast<std::uint8_t>(Ds.Param5 & 0xFF);
    eWerteVerstellungLang = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
    eAnalogWertgeberFunktion = static_cast<std::uint8_t>(Ds.Param4 & 0xFF);
    eZeitZwTelegrammen = static_cast<std::uint8_t>(Ds.Param6 & 0xFF);
    nHelligkeitswert = Ds.Param8;
    nTemperaturwert = Ds.Param10;
    eSchrittweiteEis10 = static_cast<std::uint8_t>(Ds.Param11 & 0xFF);
    nWertEis10 = Ds.Param12;
}

void TTastenFunktionAnalogwertgeber::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionAnalogwertgeber::Erstellen()");
    constexpr const char* sWo = "TTastenFunktionAnalogwertgeber::Erstellen()";
    const std::uint16_t M = ModulNummer();
    const auto Objekte = EigeneObjekte(nParent);
    if (Objekte.size() > 2)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion Wert EIS5 oder EIS10"_ansi);
    // Both numbers start at 0xFFFF, so a key without one of the objects writes 0xFFFF in that
    // place.
    wObjNrAnalogwert = 0xFFFF;
    wObjNrStatus = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        switch (pObjekt->eObjectIdentifier)
        {
        case 19:
        case 33: // the object table gives the EIS 10 value object its own identifier
            wObjNrAnalogwert = pObjekt->wObjektNummer;
            // Slot 2 has its window at 0x330, so the value object gets 0x331 and the status object
            // 0x330.
            pObjekt->wAdresse = Fenster(nTastenIndex) + 1;
            break;
        case 32: wObjNrStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex); break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }
    const std::uint16_t wTimer =
        TastenTimer(*this, M, sWo, "Keinen Timer für Tastenfunktion Analogwertgeber EIS5 / EIS10 gefunden!"_ansi);

    // The base call notes the current block length as the record start, so this method must append
    // nothing before it.
    TTastenFunktionBasis::Erstellen();
    if (eWerteVerstellungLang > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumWerteVerstellungLang' wird nicht unterstuetzt!");
    // The stored choice is not the code in the record: 0, 1 and 2 become 3, 2 and 5.
    std::uint8_t bFunktion = 0;
    switch (eAnalogWertgeberFunktion)
    {
    case 0: bFunktion = 3; break;
    case 1: bFunktion = 2; break;
    case 2: bFunktion = 5; break;
    default: CompilerFehler(sWo, "Dieses enum 'TEnumAnalogWertgeberFunktion' wird nicht unterstuetzt!");
    }
    // Long-press setting 1, a temperature (code 3) and LED code 2 give 0x80 + 0x30 + 0x02 = 0xB2.
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 1, 7, eWerteVerstellungLang);
    TFunktionen::SetBitfeld(b, 3, 4, bFunktion);
    TFunktionen::SetBitfeld(b, 1, 3, 0);
    TFunktionen::SetBitfeld(b, 3, 0, GetStatusLedByte());
    Block->AddData(b);

    if (eZeitZwTelegrammen > 3)
        CompilerFehler(sWo, "Dieses enum 'TEnumZeitZwTelegrammen' wird nicht unterstuetzt!");
    // The interval goes as the value sender writes it, 0..3 in bits 7-4, which the panel's read-back
    // takes; the codes 4, 6, 7, 8 through a two-bit field would make 0.5 s and 3 s alike.
    b = 0;
    TFunktionen::SetBitfeld(b, 4, 4, eZeitZwTelegrammen);
    std::int32_t nWert = 0;
    // Temperature and brightness put a fixed 1 in the low four bits, while EIS 10 puts its step
    // code there. The step code is therefore range-checked in the EIS 10 branch alone, and a
    // leftover step in another function has no effect.
    switch (eAnalogWertgeberFunktion)
    {
    case 0: TFunktionen::SetBitfeld(b, 4, 0, 1); nWert = nTemperaturwert; break;
    case 1: TFunktionen::SetBitfeld(b, 4, 0, 1); nWert = nHelligkeitswert; break;
    default:
        if (static_cast<std::int8_t>(eSchrittweiteEis10) < 0 || eSchrittweiteEis10 > 11)
            CompilerFehler(sWo, "Dieses enum 'eSchrittweiteWertgeberEis10' wird nicht unterstuetzt!");
        TFunktionen::SetBitfeld(b, 4, 0, eSchrittweiteEis10);
        nWert = nWertEis10;
    }
    Block->AddData(b);
    // The value is split by hand into two single bytes, and bits above the low 16 are dropped: 300
    // (0x012C) is written as 01 2C.
    Block->AddData(static_cast<std::uint8_t>((nWert >> 8) & 0xFF)); // the value high byte first
    Block->AddData(static_cast<std::uint8_t>(nWert & 0xFF));
    Block->AddData(wTimer);
    Block->AddData(wObjNrAnalogwert);
    // This word is 0xFFFF in every record of this kind and keeps the status object number at its
    // place behind it.
    Block->AddData(static_cast<std::uint16_t>(0xFFFF));
    Block->AddData(wObjNrStatus);
    // Thirteen bytes are written by now, so the padding adds one.
    Auffuellen();
}

} // namespace KavCompiler
