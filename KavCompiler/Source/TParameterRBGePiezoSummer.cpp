/*
 * Translates the buzzer settings into four slots of five bytes each: a pitch word, then volume,
 * duration and pause. Einlesen has to run first, since Erstellen only converts the signal values
 * it finds. A pitch or volume code outside the known ones ends the run through
 * EnumNichtUnterstuetzt.
 */
#include "TParameterRBGePiezoSummer.h"

#include "RBGeEnumFehler.h"
#include "TAsmBlock.h"
#include "TCompilerLog.h"

namespace KavCompiler {

TParameterRBGePiezoSummer::TParameterRBGePiezoSummer(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGePiezoSummer::~TParameterRBGePiezoSummer() = default;

void TParameterRBGePiezoSummer::Einlesen()
{
    CompilerLogEintrag("TParameterRBGePiezoSummer::Einlesen()");
    TDbParameterRBGAllgemein::Einlesen(Compiler);
}

void TParameterRBGePiezoSummer::Erstellen()
{
    CompilerLogEintrag("TParameterRBGePiezoSummer::Erstellen()");
    constexpr const char* sWo = "TParameterRBGePiezoSummer::Erstellen()";
    // Slot 4 repeats signal 3 with a pause of 0.
    for (int nSlot = 0; nSlot < 4; ++nSlot)
    {
        const std::uint8_t* s = bSignal[nSlot < 3 ? nSlot : 2]; // pitch, volume, duration, pause
        std::uint16_t wTon = 0;
        switch (s[0])
        {
        case 0: wTon = 1000; break;
        case 1: wTon = 2000; break;
        case 2: wTon = 3000; break;
        default: EnumNichtUnterstuetzt(sWo, "TEnumTonhoehe", static_cast<std::int8_t>(s[0]));
        }
        Block->AddData(wTon);
        std::uint8_t bLaut = 0;
        switch (s[1])
        {
        // Codes 0 and 1 both write 1, so a volume of 0 does not reach the block.
        case 0:
        case 1: bLaut = 1; break;
        case 2: bLaut = 2; break;
        case 3: bLaut = 3; break;
        default: EnumNichtUnterstuetzt(sWo, "TEnumLautstaerke", static_cast<std::int8_t>(s[1]));
        }
        Block->AddData(bLaut);
        Block->AddData(s[2]);
        // The conditional yields an int; the cast keeps the pause to one byte.
        Block->AddData(static_cast<std::uint8_t>(nSlot < 3 ? s[3] : 0));
    }
}

} // namespace KavCompiler
