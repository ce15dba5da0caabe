// TParameterRBGeDrehgeber: the display processor's rotary-knob block: the long-press and service-mode times and the
// knob's sensitivity, framed by five fixed bytes; 8 bytes.
#pragma once

#include "TDbParameterRBGAllgemein.h"

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeDrehgeber : public TDbParameterRBGAllgemein
{
public:
    TParameterRBGeDrehgeber(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeDrehgeber();
    TParameterRBGeDrehgeber(const TParameterRBGeDrehgeber&) = delete;
    TParameterRBGeDrehgeber& operator=(const TParameterRBGeDrehgeber&) = delete;

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulHandle = 0;
    std::array<std::uint8_t, 5> abFest{}; // 30, 5, 10, 5, 10 after the read phase
};

} // namespace KavCompiler
