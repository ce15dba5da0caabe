// TModulTreiberTabelle: building the module-driver table and the drivers' code areas.
#include "TModulTreiberTabelle.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"

namespace KavCompiler {

// Reads the driver rows through the base class, writes them as the driver table and looks up code
// areas in them. Erstellen and GetdwAdrRange both work on the list Treiber, so Einlesen has to run
// first. The lookup doesn't need the block to be written.
TModulTreiberTabelle::TModulTreiberTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TModulTreiberTabelle::Einlesen()
{
    CompilerLogEintrag("TModulTreiberTabelle::Einlesen()");
    TDbModulTreiberTabelle::Einlesen(Compiler);
}

void TModulTreiberTabelle::Erstellen()
{
    CompilerLogEintrag("TModulTreiberTabelle::Erstellen()");
    Block->AddData(static_cast<std::uint16_t>(nAnzahl));
    for (const TDbKavModulTreiber& Zeile : Treiber)
    {
        Block->AddData(Zeile.wModulTyp);
        Block->AddData(Zeile.bDescriptorByte1);
        Block->AddData(Zeile.bDescriptorByte2);
        // Halving lets a 16-bit word reach code starts up to 0x1FFFE, which is stored as 0xFFFF.
        Block->AddData(static_cast<std::uint16_t>(Zeile.dwCodeStart >> 1));
    }
}

tagAdrRange TModulTreiberTabelle::GetdwAdrRange(std::uint16_t wModulTypArg, std::uint8_t bDescriptorByte1Arg) const
{
    CompilerLogEintrag("TModulTreiberTabelle::GetdwAdrRange()");
    tagAdrRange Bereich;
    // The loop has no break, so a later matching row overwrites an earlier one.
    for (const TDbKavModulTreiber& Zeile : Treiber)
        if (Zeile.wModulTyp == wModulTypArg && Zeile.bDescriptorByte1 == bDescriptorByte1Arg)
        {
            Bereich.dwStart = Zeile.dwCodeStart;
            Bereich.dwEnd = Zeile.dwCodeEnd;
            // The end address belongs to the area, hence the + 1: 0x8000 to 0x80FF is 0x100 bytes.
            Bereich.dwSize = Zeile.dwCodeEnd - Zeile.dwCodeStart + 1;
            Bereich.wModulTyp = Zeile.wModulTyp;
        }
    // The start value 0xFFFFFFFF survives when no row matched; a matched row that itself holds
    // 0xFFFFFFFF ends here too.
    if (Bereich.dwStart == 0xFFFFFFFF)
        CompilerFehler("TModulTreiberTabelle::GetdwAdrRange()", "Keine CodeAdresse zum Modul gefunden!");
    if (Bereich.dwEnd == 0xFFFFFFFF)
        CompilerFehler("TModulTreiberTabelle::GetdwAdrRange()", "Keine CodeEndeAdresse zum Modul gefunden!");
    return Bereich;
}

} // namespace KavCompiler
