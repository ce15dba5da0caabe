// TVerknuepfungsparameter: the logic-gate block. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TVerknuepfungsparameter
{
public:
    TVerknuepfungsparameter(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TVerknuepfungsparameter();
    TVerknuepfungsparameter(const TVerknuepfungsparameter&) = delete;
    TVerknuepfungsparameter& operator=(const TVerknuepfungsparameter&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
