// TParameterRBGeHeizungsUhr: the display processor's heating clock. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeHeizungsUhr
{
public:
    TParameterRBGeHeizungsUhr(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeHeizungsUhr();
    TParameterRBGeHeizungsUhr(const TParameterRBGeHeizungsUhr&) = delete;
    TParameterRBGeHeizungsUhr& operator=(const TParameterRBGeHeizungsUhr&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
