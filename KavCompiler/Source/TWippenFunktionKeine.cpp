// TWippenFunktionKeine: the empty rocker side record.
#include "TWippenFunktionKeine.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Builds the record for a rocker side without a function, which can still have a status object and
// a status LED. Einlesen loads the common and status data; Erstellen checks the object, marks it
// with module index and address, and writes the record, mostly zeros.
TWippenFunktionKeine::TWippenFunktionKeine(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock), bSeite(bSeiteArg)
{
    bFunktionsCode = 0;
}

void TWippenFunktionKeine::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TWippenFunktionKeine::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    TDbWippeStatus::Einlesen(Compiler->Src.get(), Ds.Parent);
    // This must follow the status read, so that the 0 replaces whatever that read put there.
    eFktStatusLed = 0;
}

void TWippenFunktionKeine::Erstellen()
{
    CompilerLogEintrag("TWippenFunktionKeine::Erstellen()");
    constexpr const char* sWo = "TWippenFunktionKeine::Erstellen()";
    const std::uint16_t M = ModulNummer();
    const auto Objekte = EigeneObjekte(nParent, nStatusHandle);
    // No object is allowed and leaves 0xFFFF in the record; one must have identifier 32, and two
    // are an error.
    if (Objekte.size() > 1)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion keine Funktion"_ansi);
    wStatusObjektNr = 0xFFFF;
    if (!Objekte.empty())
    {
        if (Objekte[0]->eObjectIdentifier != 32)
            CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        wStatusObjektNr = Objekte[0]->wObjektNummer;
        Objekte[0]->wModulIndex = M;
        Objekte[0]->wAdresse = Fenster(nPaarIndex);
    }
    TTastenFunktionBasis::Erstellen();
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
    // Bit 3 is set whatever the LED value in bits 0-2: an LED value of 5 gives 0x0D.
    TFunktionen::SetBitfeld(b, 1, 3, 1);
    Block->AddData(b);
    // The ten zeros keep the status object at its place: 13 bytes are written here after the base
    // part.
    for (int i = 0; i < 10; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wStatusObjektNr);
}

} // namespace KavCompiler
