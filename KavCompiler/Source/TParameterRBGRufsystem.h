// TParameterRBGRufsystem: the panel's bus-side call-system parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGeDatenpunkt;

class TParameterRBGRufsystem
{
public:
    TParameterRBGRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGeDatenpunkt* pDatenpunktArg);
    ~TParameterRBGRufsystem();
    TParameterRBGRufsystem(const TParameterRBGRufsystem&) = delete;
    TParameterRBGRufsystem& operator=(const TParameterRBGRufsystem&) = delete;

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
