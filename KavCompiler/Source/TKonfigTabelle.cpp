// TKonfigTabelle: areas and block of the configuration table.
#include "TKonfigTabelle.h"

#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

namespace KavCompiler {

namespace {

constexpr std::uint32_t dwFlagRamEnde = 0x10FF;

} // namespace

TKonfigTabelle::TKonfigTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TKonfigTabelle::Einlesen()
{
    CompilerLogEintrag("TKonfigTabelle::Einlesen()");
    // The table areas lie back to back behind the 52 bytes of this table at 0x6000.
    Bereiche[bUniqueId] = {6, 0xFFF};
    Bereiche[bObjektTabelle] = {0x6034, 0x63F5};
    Bereiche[bVerbindungsTabelle] = {0x63F6, 0x6BF7};
    Bereiche[bRegisterTabelle] = {0x6BF8, 0x75F3};
    Bereiche[bVariablenTabelle] = {0x75F4, 0x78C5};
    Bereiche[bTimerTabelle] = {0x78C6, 0x7AA7};
    Bereiche[bModulTreiberTabelle] = {0x7AA8, 0x7AE5};
    Bereiche[bModulTabelle] = {0x7AE6, 0x7B05};
    // The flag areas grow downwards from the end of the RAM; 32-bit arithmetic as the device has it.
    const auto dwRegister = static_cast<std::uint32_t>(Compiler->RamSizeRegisterFlags);
    const auto dwObjekte = static_cast<std::uint32_t>(Compiler->RamSizeObjectFlags);
    Bereiche[bRegisterFlags] = {dwFlagRamEnde - dwRegister, dwFlagRamEnde};
    Bereiche[bObjektFlags] = {Bereiche[bRegisterFlags].dwStart - 1 - dwObjekte, Bereiche[bRegisterFlags].dwStart - 1};
    Bereiche[bAllgemeinRam] = {0x800, Bereiche[bObjektFlags].dwStart - 1};
}

void TKonfigTabelle::Erstellen()
{
    CompilerLogEintrag("TKonfigTabelle::Erstellen()");
    for (const TBereich& Bereich : Bereiche)
        Block->AddData(Bereich.dwStart);
    for (int i = 0; i < 3; ++i)
        Block->AddData(std::uint16_t(0));
    Block->AddData(bGruppenAdressTabellenLaenge);
    Block->AddData(std::uint8_t(20));
}

} // namespace KavCompiler
