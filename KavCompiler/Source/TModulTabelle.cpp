// TModulTabelle: building the module table.
#include "TModulTabelle.h"

#include "TAsmBlock.h"
#include "TCompilerLog.h"

namespace KavCompiler {

// Takes the module rows from the base class reader and writes their count and halved start
// addresses, so Einlesen must come before Erstellen.
TModulTabelle::TModulTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TModulTabelle::Einlesen()
{
    CompilerLogEintrag("TModulTabelle::Einlesen()");
    TDbModulTabelle::Einlesen(Compiler);
}

void TModulTabelle::Erstellen()
{
    CompilerLogEintrag("TModulTabelle::Erstellen()");
    Block->AddData(static_cast<std::uint16_t>(nAnzahl));
    // The shift drops the lowest bit: start 0x1234 is stored as 0x091A.
    for (const TDbKavModul& Modul : ModulListe)
        Block->AddData(static_cast<std::uint16_t>(Modul.nStartAdresse >> 1));
}

} // namespace KavCompiler
