// TParameterRBGeSzenen: the display processor's scene parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeSzenen
{
public:
    TParameterRBGeSzenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg, TAsmBlock* pBlockDatenpunktArg, int nHandleArg);
    ~TParameterRBGeSzenen();
    TParameterRBGeSzenen(const TParameterRBGeSzenen&) = delete;
    TParameterRBGeSzenen& operator=(const TParameterRBGeSzenen&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    TAsmBlock* BlockEEPROM = nullptr;
    TAsmBlock* BlockDatenpunkt = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
