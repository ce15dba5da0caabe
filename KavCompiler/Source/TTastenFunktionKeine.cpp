// TTastenFunktionKeine: the empty key record.
#include "TTastenFunktionKeine.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Writes the record of a slot that has no key function but may still have a status LED and a
// status object. Einlesen takes the LED setting from the parameters, and Erstellen looks up the
// single permitted object, places it in the slot's window and appends a record of the usual
// length.
TTastenFunktionKeine::TTastenFunktionKeine(TCompiler* pCompiler, TAsmBlock* pBlock) : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 0xFF;
}

void TTastenFunktionKeine::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionKeine::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    eFktStatusLed = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
}

void TTastenFunktionKeine::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionKeine::Erstellen()");
    constexpr const char* sWo = "TTastenFunktionKeine::Erstellen()";
    const std::uint16_t M = ModulNummer();
    // A filler has no record (nParent 0): no object belongs to it.
    const auto Objekte = nParent != 0 ? EigeneObjekte(nParent) : std::vector<TDbKavObjekt*>{};
    if (Objekte.size() > 1)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion keine Funktion"_ansi);
    // Without an object the record ends in 0xFFFF.
    wStatusObjektNr = 0xFFFF;
    if (!Objekte.empty())
    {
        if (Objekte[0]->eObjectIdentifier != 32)
            CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        wStatusObjektNr = Objekte[0]->wObjektNummer;
        Objekte[0]->wModulIndex = M;
        // The status object takes the start of the window, for example 0x310 in slot 0.
        Objekte[0]->wAdresse = Fenster(nTastenIndex);
    }
    TTastenFunktionBasis::Erstellen();
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 3, 0, GetStatusLedByte());
    Block->AddData(b);
    // Ten zero bytes bring the object number to bytes 12 and 13, where the dimming and blind
    // records also have their status object, and fill the record to 14 bytes without Auffuellen.
    for (int i = 0; i < 10; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wStatusObjektNr);
}

} // namespace KavCompiler
