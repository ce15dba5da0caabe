// TParameterRBGePasswort: the display processor's password. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGePasswort
{
public:
    TParameterRBGePasswort(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg, int nHandleArg);
    ~TParameterRBGePasswort();
    TParameterRBGePasswort(const TParameterRBGePasswort&) = delete;
    TParameterRBGePasswort& operator=(const TParameterRBGePasswort&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    TAsmBlock* BlockEEPROM = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
