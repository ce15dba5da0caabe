// TParameterRBGeZeilen: the display processor's line parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGAllgemein;
class TParameterRBGZeilen;

class TParameterRBGeZeilen
{
public:
    TParameterRBGeZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockDatenpunktArg, int nHandleArg, TParameterRBGZeilen* pRBGZeilenArg, TParameterRBGAllgemein* pRBGAllgemeinArg);
    ~TParameterRBGeZeilen();
    TParameterRBGeZeilen(const TParameterRBGeZeilen&) = delete;
    TParameterRBGeZeilen& operator=(const TParameterRBGeZeilen&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    TAsmBlock* BlockDatenpunkt = nullptr;
    int nHandle = 0;
    TParameterRBGZeilen* RBGZeilen = nullptr;
    TParameterRBGAllgemein* RBGAllgemein = nullptr;
};

} // namespace KavCompiler
