// TParameterRBGeDatenpunkt: the display processor's data points that the line, alarm and call builders add. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeDatenpunkt
{
public:
    TParameterRBGeDatenpunkt(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeDatenpunkt();
    TParameterRBGeDatenpunkt(const TParameterRBGeDatenpunkt&) = delete;
    TParameterRBGeDatenpunkt& operator=(const TParameterRBGeDatenpunkt&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
