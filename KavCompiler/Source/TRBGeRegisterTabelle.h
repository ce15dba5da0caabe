// TRBGeRegisterTabelle: the display processor's register table. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TRBGeRegisterTabelle
{
public:
    TRBGeRegisterTabelle(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TRBGeRegisterTabelle();
    TRBGeRegisterTabelle(const TRBGeRegisterTabelle&) = delete;
    TRBGeRegisterTabelle& operator=(const TRBGeRegisterTabelle&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
