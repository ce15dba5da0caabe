// TParameterRBGZeilen: the panel's bus-side display-line parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGeDatenpunkt;

class TParameterRBGZeilen
{
public:
    TParameterRBGZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg);
    ~TParameterRBGZeilen();
    TParameterRBGZeilen(const TParameterRBGZeilen&) = delete;
    TParameterRBGZeilen& operator=(const TParameterRBGZeilen&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
    TParameterRBGeDatenpunkt* Datenpunkt = nullptr;
};

} // namespace KavCompiler
