// TParameterRBGTemperatur: the bus-side temperature measurement block "UserParameterRBGTemperatur"
// (26 bytes) - the two temperature objects, the sensors' mix and calibrations, the send and poll
// intervals and the panel's two timers and five variables of the measurement.
//
// Build order: the last of the bus-side blocks.
#pragma once

#include "TDbParameterRBGTemperatur.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGTemperatur : public TDbParameterRBGTemperatur
{
public:
    TParameterRBGTemperatur(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGTemperatur() override;
    TParameterRBGTemperatur(const TParameterRBGTemperatur&) = delete;
    TParameterRBGTemperatur& operator=(const TParameterRBGTemperatur&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
