// TTastenFunktionDimmen: the dimming key record, and the part a dimming rocker half shares with it.
#include "TTastenFunktionDimmen.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"
#include "TTimerTabelle.h"

namespace KavCompiler {

namespace {

// Packs the dimming settings of a key, or of one half of a rocker, into a 14-byte record. For a
// key, Einlesen stores the parameters and Erstellen copies them into a TDimmenDaten and hands that
// to DimmenErstellen, which does the actual work for both kinds. There the objects and the timer
// are resolved first, because their numbers end the record, and the packed setting bytes follow.
// The object numbers go back to the caller through the reference parameters.
std::uint8_t Niedrig(std::int32_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

} // namespace

TTastenFunktionDimmen::TTastenFunktionDimmen(TCompiler* pCompiler, TAsmBlock* pBlock) : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 2;
}

void TTastenFunktionDimmen::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionDimmen::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    nSchaltenDimmenFaktor = Ds.Param10;
    eTelegrammWiederholung = Niedrig(Ds.Param3);
    eStoptelegramm = Niedrig(Ds.Param4);
    eDimmenTastenFunktion = Niedrig(Ds.Param5);
    eFktStatusLed = Niedrig(Ds.Param6);
    eHellerDimmen = Niedrig(Ds.Param7);
    eDunklerDimmen = Niedrig(Ds.Param8);
    eSchaltenDimmenBasis = Niedrig(Ds.Param9);
    eZeitZwischenDimmtelegrammen = Niedrig(Ds.Param11);
}

void TTastenFunktionDimmen::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionDimmen::Erstellen()");
    // The two rocker fields of the structure keep their 0, since DimmenErstellen does not read
    // them when the status reader is null.
    TDimmenDaten d;
    d.nSchaltenDimmenFaktor = nSchaltenDimmenFaktor;
    d.eTelegrammWiederholung = eTelegrammWiederholung;
    d.eStoptelegramm = eStoptelegramm;
    d.bBefehl = eDimmenTastenFunktion;
    d.eHellerDimmen = eHellerDimmen;
    d.eDunklerDimmen = eDunklerDimmen;
    d.eSchaltenDimmenBasis = eSchaltenDimmenBasis;
    d.eZeitZwischenDimmtelegrammen = eZeitZwischenDimmtelegrammen;
    DimmenErstellen(*this, d, nullptr, "TTastenFunktionDimmen::Erstellen()", wObjNrSchalten, wObjNrDimmen, wObjNrStatus);
}

// A null pWippe selects the key form. A rocker half also takes in the objects of its status
// record, uses the pair's window, sets the rocker bit and gets its LED code from pWippe.
void DimmenErstellen(TTastenFunktionBasis& Fkt, const TDimmenDaten& d, const TDbWippeStatus* pWippe, const char* sWo,
                     std::uint16_t& wSchalten, std::uint16_t& wDimmen, std::uint16_t& wStatus)
{
    const bool bWippe = pWippe != nullptr;
    const std::int32_t nStatusHandle = bWippe ? pWippe->nStatusHandle : -1;
    const std::uint16_t M = Fkt.ModulNummer();
    const auto Objekte = Fkt.EigeneObjekte(Fkt.nParent, bWippe ? nStatusHandle : -1);
    if (Objekte.size() > 3)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion Dimmen"_ansi);
    wSchalten = wDimmen = wStatus = 0xFFFF;
    // A rocker half in slot 5 uses the window of slot 4, 0x350, while a plain key in slot 5 uses
    // 0x360.
    const std::uint16_t wFenster = TTastenFunktionBasis::Fenster(bWippe ? Fkt.nPaarIndex : Fkt.nTastenIndex);
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        switch (pObjekt->eObjectIdentifier)
        {
        // The status object sits at the window start, switching one above it and dimming two above
        // it.
        case 31: wSchalten = pObjekt->wObjektNummer; pObjekt->wAdresse = static_cast<std::uint16_t>(wFenster + 1); break;
        case 8: wDimmen = pObjekt->wObjektNummer; pObjekt->wAdresse = static_cast<std::uint16_t>(wFenster + 2); break;
        case 32: wStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = wFenster; break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }

    // The counter covers the timers of the whole module, not just this key's: twelve are accepted,
    // and the error is raised once, at the thirteenth.
    int nTimer = 0;
    std::uint16_t wTimer = 0xFFFF;
    for (TDbKavTimer& Timer : Fkt.Compiler->TimerTabelle->Timer)
        if (Timer.nParent == Fkt.nModulHandle)
        {
            if (++nTimer == 13)
                CompilerFehler(sWo, "Zu viele Timer für Tastenfunktion Dimmen"_ansi);
            // The function number is compared with the half's own slot, not the pair's, so the two
            // halves of a rocker use separate timers even though they share a window.
            if (Timer.wFunctionNumber == static_cast<std::uint16_t>(Fkt.nTastenIndex))
            {
                wTimer = Timer.wNr;
                Timer.wModulIndex = M;
            }
        }
    // 0xFFFF doubles as the mark for "not found", so a timer cannot have that number.
    if (wTimer == 0xFFFF)
        CompilerFehler(sWo, "Keinen Timer für Tastenfunktion Dimmen gefunden!"_ansi);

    // Darker, brighter and toggle (0, 1, 2) become 3, 1 and 2.
    std::uint8_t bBefehlCode = 0;
    switch (d.bBefehl)
    {
    case 0: bBefehlCode = 3; break;
    case 1: bBefehlCode = 1; break;
    case 2: bBefehlCode = 2; break;
    default: break; // checked below, after the code byte
    }
    if (bWippe && d.bBefehl == 0xFF)
        CompilerFehler(sWo, "Dieses enum 'TEnumBefehlDrueckenWippe' wird nicht unterstuetzt!");
    // The qualified name bypasses the virtual call. A plain Fkt.Erstellen() would, for a key, run
    // TTastenFunktionDimmen::Erstellen again and recurse without end.
    Fkt.TTastenFunktionBasis::Erstellen();
    TAsmBlock* pBlock = Fkt.Block;
    if (d.eStoptelegramm > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumBool' wird nicht unterstuetzt!");
    if (!bWippe && d.bBefehl > 2)
        CompilerFehler(sWo, "Dieses enum 'TEnumDimmenTastenFunktion' wird nicht unterstuetzt!");
    // A key with stop telegram 1, command darker (code 3) and LED code 0 gives 0x40 + 0x30 = 0x70;
    // a rocker half adds 0x08.
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 1, 6, d.eStoptelegramm);
    TFunktionen::SetBitfeld(b, 2, 4, bBefehlCode);
    TFunktionen::SetBitfeld(b, 1, 3, bWippe ? 1 : 0);
    TFunktionen::SetBitfeld(b, 3, 0, bWippe ? pWippe->GetStatusLedByte(d.bSeite) : Fkt.GetStatusLedByte());
    pBlock->AddData(b);

    if (d.eHellerDimmen > 6)
        CompilerFehler(sWo, "Dieses enum 'TEnumHellerDimmen' wird nicht unterstuetzt!");
    if (d.eDunklerDimmen > 6)
        CompilerFehler(sWo, "Dieses enum 'TEnumDunklerDimmen' wird nicht unterstuetzt!");
    // Both steps are stored counting down, brighter from 15 to 9 and darker from 7 to 1, so bit 3
    // of each half tells the direction. Brighter 2 and darker 3 give 0xD4. The limit of 6 checked
    // above keeps the two ranges apart and the unsigned subtraction from wrapping.
    b = 0;
    TFunktionen::SetBitfeld(b, 4, 4, 15u - d.eHellerDimmen);
    TFunktionen::SetBitfeld(b, 4, 0, 7u - d.eDunklerDimmen);
    pBlock->AddData(b);

    if (bWippe && d.eEinflaechenbedienung > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumBool' wird nicht unterstuetzt!");
    if (d.eSchaltenDimmenBasis > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumSchaltenDimmenBasis' wird nicht unterstuetzt!");
    if (d.eTelegrammWiederholung > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumTelegrammWiederholung' wird nicht unterstuetzt!");
    if (d.eZeitZwischenDimmtelegrammen > 6)
        CompilerFehler(sWo, "Dieses enum 'TEnumZeitZwischenDimmtelegrammen' wird nicht unterstuetzt!");
    // The interval is stored one higher, so 0 to 6 become 1 to 7, which just fits three bits. A
    // key with base 1, repetition 1 and interval 2 gives 0x10 + 0x08 + 0x03 = 0x1B.
    b = 0;
    TFunktionen::SetBitfeld(b, 1, 7, bWippe ? d.eEinflaechenbedienung : 0);
    TFunktionen::SetBitfeld(b, 3, 4, d.eSchaltenDimmenBasis);
    TFunktionen::SetBitfeld(b, 1, 3, d.eTelegrammWiederholung);
    TFunktionen::SetBitfeld(b, 3, 0, d.eZeitZwischenDimmtelegrammen + 1u);
    pBlock->AddData(b);
    pBlock->AddData(static_cast<std::uint8_t>(d.nSchaltenDimmenFaktor & 0xFF));
    // Byte 5 differs between the two forms: 0x00 for a rocker half and 0xFF for a key.
    pBlock->AddData(static_cast<std::uint8_t>(bWippe ? 0x00 : 0xFF));
    pBlock->AddData(wSchalten);
    pBlock->AddData(wDimmen);
    pBlock->AddData(wTimer);
    pBlock->AddData(wStatus);
    // Code byte, five setting bytes and four words already make 14, so the padding adds nothing
    // with the present fields.
    if (!bWippe)
        Fkt.Auffuellen();
}

} // namespace KavCompiler
