// TParameterRBGeDrehgeber: the display processor's rotary-knob parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeDrehgeber
{
public:
    TParameterRBGeDrehgeber(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeDrehgeber();
    TParameterRBGeDrehgeber(const TParameterRBGeDrehgeber&) = delete;
    TParameterRBGeDrehgeber& operator=(const TParameterRBGeDrehgeber&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
