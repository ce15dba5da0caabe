// TTastenFunktionReglerBedienung: the controller-operation key record.
#include "TTastenFunktionReglerBedienung.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Encodes a key that selects a controller operating mode. Einlesen takes the mode and the LED
// function from the parameters without judging the mode; Erstellen resolves the objects first,
// then checks the mode and appends the record, so an unsupported mode is reported only in the
// build phase.
TTastenFunktionReglerBedienung::TTastenFunktionReglerBedienung(TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock)
{
    bFunktionsCode = 8;
}

void TTastenFunktionReglerBedienung::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TTastenFunktionReglerBedienung::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    eBetriebsmodus = static_cast<std::uint8_t>(Ds.Param5 & 0xFF);
    eFktStatusLed = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
}

void TTastenFunktionReglerBedienung::Erstellen()
{
    CompilerLogEintrag("TTastenFunktionReglerBedienung::Erstellen()");
    constexpr const char* sWo = "TTastenFunktionReglerBedienung::Erstellen()";
    const std::uint16_t M = ModulNummer();
    const auto Objekte = EigeneObjekte(nParent);
    if (Objekte.size() > 2)
        CompilerFehler(sWo, "Zu viele Objekte für Tastenfunktion Reglerbedienung"_ansi);
    wObjNrBetriebsmodus = 0xFFFF;
    wObjNrStatus = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        // The row itself is changed here: the mode object gets the second address of the slot's
        // window and the status object the first, and an identifier other than these two is an
        // error.
        switch (pObjekt->eObjectIdentifier)
        {
        case 78: wObjNrBetriebsmodus = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex) + 1; break;
        case 32: wObjNrStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nTastenIndex); break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }
    TTastenFunktionBasis::Erstellen();
    // With the mode limited to 0..3, the stored value mode + 2 stays within 2..5 and fits its four
    // bits: mode 3 with LED value 1 gives 0x51.
    if (eBetriebsmodus > 3)
        CompilerFehler(sWo, "Dieses enum 'TEnumBetriebsmodus' wird nicht unterstuetzt!");
    std::uint8_t b = 0;
    TFunktionen::SetBitfeld(b, 4, 4, eBetriebsmodus + 2u); // comfort 2 .. frost/heat protection 5
    TFunktionen::SetBitfeld(b, 1, 3, 0);
    TFunktionen::SetBitfeld(b, 3, 0, GetStatusLedByte());
    Block->AddData(b);
    // The zero bytes keep the object numbers at their fixed places; leaving one out would shift
    // the slots that follow.
    for (int i = 0; i < 4; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrBetriebsmodus);
    for (int i = 0; i < 4; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrStatus);
}

} // namespace KavCompiler
