// TParameterRBGTemperatur: the panel's bus-side temperature-measurement parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGTemperatur
{
public:
    TParameterRBGTemperatur(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    virtual ~TParameterRBGTemperatur();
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
