// TParameterRBGeAnzeige: the display processor's indication parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeAnzeige
{
public:
    TParameterRBGeAnzeige(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeAnzeige();
    TParameterRBGeAnzeige(const TParameterRBGeAnzeige&) = delete;
    TParameterRBGeAnzeige& operator=(const TParameterRBGeAnzeige&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
