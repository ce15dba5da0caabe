// TParameterRBGAllgemein: the panel's general bus-side parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGAllgemein
{
public:
    TParameterRBGAllgemein(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGAllgemein();
    TParameterRBGAllgemein(const TParameterRBGAllgemein&) = delete;
    TParameterRBGAllgemein& operator=(const TParameterRBGAllgemein&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
