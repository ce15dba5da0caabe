// TParameterRBGePiezoSummer: the display processor's buzzer block: pitch word, volume code, tone duration and
// pause of the three signals, and a fourth slot of signal 3 with pause 0; 20 bytes.
#pragma once

#include "TDbParameterRBGAllgemein.h"

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGePiezoSummer : public TDbParameterRBGAllgemein
{
public:
    TParameterRBGePiezoSummer(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGePiezoSummer();
    TParameterRBGePiezoSummer(const TParameterRBGePiezoSummer&) = delete;
    TParameterRBGePiezoSummer& operator=(const TParameterRBGePiezoSummer&) = delete;

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulHandle = 0;
};

} // namespace KavCompiler
