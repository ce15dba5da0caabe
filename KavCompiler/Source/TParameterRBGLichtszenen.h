// TParameterRBGLichtszenen: the panel's bus-side light-scene parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGLichtszenen
{
public:
    TParameterRBGLichtszenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGLichtszenen();
    TParameterRBGLichtszenen(const TParameterRBGLichtszenen&) = delete;
    TParameterRBGLichtszenen& operator=(const TParameterRBGLichtszenen&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
