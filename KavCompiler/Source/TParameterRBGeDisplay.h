// TParameterRBGeDisplay: the display processor's display parameters and character set. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeDisplay
{
public:
    TParameterRBGeDisplay(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeDisplay();
    TParameterRBGeDisplay(const TParameterRBGeDisplay&) = delete;
    TParameterRBGeDisplay& operator=(const TParameterRBGeDisplay&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
