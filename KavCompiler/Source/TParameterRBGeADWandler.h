// TParameterRBGeADWandler: the display processor's A/D converter parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeADWandler
{
public:
    TParameterRBGeADWandler(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeADWandler();
    TParameterRBGeADWandler(const TParameterRBGeADWandler&) = delete;
    TParameterRBGeADWandler& operator=(const TParameterRBGeADWandler&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
