// TParameterRBGRufsystem: the bus-side call-system block "UserParameterRBGRufsystem" (18 bytes) - the
// call system's three objects, the first of the four data points of the free call text and the
// panel's five call-text variables; gives the objects, variables and the four call-text registers
// (-3) the panel's module number, RAM positions and register numbers.
//
// Build order: after the alarm block, so that the call texts take their four numbers last.
#pragma once

#include "TDbParameterRBGRufsystem.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGeDatenpunkt;

class TParameterRBGRufsystem : public TDbParameterRBGRufsystem
{
public:
    TParameterRBGRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg);
    ~TParameterRBGRufsystem();
    TParameterRBGRufsystem(const TParameterRBGRufsystem&) = delete;
    TParameterRBGRufsystem& operator=(const TParameterRBGRufsystem&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulHandle = 0;
    TParameterRBGeDatenpunkt* Datenpunkt = nullptr;
    std::uint8_t bDatenpunktNr = 0xFF; // first of the four call-text data points; 0xFF none
};

} // namespace KavCompiler
