// TParameterRBGeRufsystem: the display processor's call-system parameters. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGRufsystem;

class TParameterRBGeRufsystem
{
public:
    TParameterRBGeRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg, TParameterRBGRufsystem* pRBGRufsystemArg);
    ~TParameterRBGeRufsystem();
    TParameterRBGeRufsystem(const TParameterRBGeRufsystem&) = delete;
    TParameterRBGeRufsystem& operator=(const TParameterRBGeRufsystem&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
    TParameterRBGRufsystem* RBGRufsystem = nullptr;
};

} // namespace KavCompiler
