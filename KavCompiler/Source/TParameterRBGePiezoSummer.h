// TParameterRBGePiezoSummer: the display processor's buzzer parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGePiezoSummer
{
public:
    TParameterRBGePiezoSummer(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGePiezoSummer();
    TParameterRBGePiezoSummer(const TParameterRBGePiezoSummer&) = delete;
    TParameterRBGePiezoSummer& operator=(const TParameterRBGePiezoSummer&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
