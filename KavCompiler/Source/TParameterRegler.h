// TParameterRegler: the room temperature controller's parameter block. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRegler
{
public:
    TParameterRegler(TCompiler* pCompiler, TAsmBlock* pBlockArg);
    ~TParameterRegler();
    TParameterRegler(const TParameterRegler&) = delete;
    TParameterRegler& operator=(const TParameterRegler&) = delete;

    // Read phase (the pipeline's read table).
    bool Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
