#include "TParameterRBGePiezoSummer.h"

#include "TAsmBlock.h"

namespace KavCompiler {

TParameterRBGePiezoSummer::TParameterRBGePiezoSummer(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nModulHandle(nHandleArg)
{
}

TParameterRBGePiezoSummer::~TParameterRBGePiezoSummer() = default;

void TParameterRBGePiezoSummer::Einlesen()
{
    TRBGeAllgemeinLeser::Einlesen(Compiler);
}

void TParameterRBGePiezoSummer::Erstellen()
{
    constexpr const char* sWo = "TParameterRBGePiezoSummer::Erstellen()";
    // Slot 4 repeats signal 3 with a pause of 0.
    for (int nSlot = 0; nSlot < 4; ++nSlot)
    {
        const tagSignal& s = Signale[static_cast<std::size_t>(nSlot < 3 ? nSlot : 2)];
        std::uint16_t wTon = 0;
        switch (s.eTonhoehe)
        {
        case 0: wTon = 1000; break;
        case 1: wTon = 2000; break;
        case 2: wTon = 3000; break;
        default: EnumNichtUnterstuetzt(sWo, "TEnumTonhoehe", static_cast<std::int8_t>(s.eTonhoehe));
        }
        Block->AddData(wTon);
        std::uint8_t bLaut = 0;
        switch (s.eLautstaerke)
        {
        case 0:
        case 1: bLaut = 1; break;
        case 2: bLaut = 2; break;
        case 3: bLaut = 3; break;
        default: EnumNichtUnterstuetzt(sWo, "TEnumLautstaerke", static_cast<std::int8_t>(s.eLautstaerke));
        }
        Block->AddData(bLaut);
        Block->AddData(s.bTondauer);
        Block->AddData(static_cast<std::uint8_t>(nSlot < 3 ? s.bTonpause : 0));
    }
}

} // namespace KavCompiler
