// TWippenFunktionSchalten: the switching rocker half record.
#include "TWippenFunktionSchalten.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Builds the half record of a switching rocker side. Einlesen() stores the command pattern and the
// single-surface flag; Erstellen() then finds the rocker's objects, enters address and module
// index in their table rows and writes their numbers into the block. Each half does this for
// itself, and bSeite decides which command of the pattern it gets.
TWippenFunktionSchalten::TWippenFunktionSchalten(std::uint8_t bSeiteArg, TCompiler* pCompiler, TAsmBlock* pBlock)
    : TTastenFunktionBasis(pCompiler, pBlock), bSeite(bSeiteArg)
{
    bFunktionsCode = 1;
}

void TWippenFunktionSchalten::Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex)
{
    CompilerLogEintrag("TWippenFunktionSchalten::Einlesen()");
    TTastenFunktionBasis::Einlesen(Ds, nIndex);
    TDbWippeStatus::Einlesen(Compiler->Src.get(), nParent);
    eBefehlDrueckenWippe = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
    eEinflaechenbedienung = Ds.Bool3;
}

void TWippenFunktionSchalten::Erstellen()
{
    CompilerLogEintrag("TWippenFunktionSchalten::Erstellen()");
    constexpr const char* sWo = "TWippenFunktionSchalten::Erstellen()";
    const std::uint16_t M = ModulNummer();
    const auto Objekte = EigeneObjekte(nParent, nStatusHandle);
    if (Objekte.size() > 2)
        CompilerFehler(sWo, "Zu viele Objekte für Wippenfunktion Schalten"_ansi);
    // Both numbers start at 0xFFFF on each run, so an object the rocker lacks is written as
    // 0xFFFF.
    wObjNrSchalten = 0xFFFF;
    wObjNrStatus = 0xFFFF;
    for (TDbKavObjekt* pObjekt : Objekte)
    {
        switch (pObjekt->eObjectIdentifier)
        {
        // The switching object sits one address above the status object. Of two objects with the
        // same identifier both rows get the address, but the later number is the one written.
        case 3: wObjNrSchalten = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nPaarIndex) + 1; break;
        case 32: wObjNrStatus = pObjekt->wObjektNummer; pObjekt->wAdresse = Fenster(nPaarIndex); break;
        default: CompilerFehler(sWo, "Ungültiger Objekttyp!"_ansi);
        }
        pObjekt->wModulIndex = M;
    }
    TTastenFunktionBasis::Erstellen();
    // Press command of the left and the right half per pattern: none, off/on, on/off, toggle,
    // off/off, on/on.
    static constexpr std::uint8_t aBefehl[6][2] = {{0, 0}, {3, 1}, {1, 3}, {2, 2}, {3, 3}, {1, 1}};
    // Has to come before the table access below, which has rows 0 to 5.
    if (eBefehlDrueckenWippe > 5)
        CompilerFehler(sWo, "Dieses enum 'TEnumBefehlDrueckenWippe' wird nicht unterstuetzt!");
    std::uint8_t b = 0;
    // Pattern 1 gives 3 for side 0 and 1 for the other side, so with bit 3 set the byte is 0xC8 or
    // 0x48 plus the LED bits.
    TFunktionen::SetBitfeld(b, 2, 6, aBefehl[eBefehlDrueckenWippe][bSeite != 0 ? 1 : 0]);
    TFunktionen::SetBitfeld(b, 2, 4, 0);
    TFunktionen::SetBitfeld(b, 1, 3, 1);
    TFunktionen::SetBitfeld(b, 3, 0, TDbWippeStatus::GetStatusLedByte(bSeite));
    Block->AddData(b);
    Block->AddData(static_cast<std::uint8_t>(0));
    if (eEinflaechenbedienung > 1)
        CompilerFehler(sWo, "Dieses enum 'TEnumBool' wird nicht unterstuetzt!");
    b = 0;
    TFunktionen::SetBitfeld(b, 1, 7, eEinflaechenbedienung);
    Block->AddData(b);
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrSchalten);
    for (int i = 0; i < 4; ++i)
        Block->AddData(static_cast<std::uint8_t>(0));
    Block->AddData(wObjNrStatus);
}

} // namespace KavCompiler
