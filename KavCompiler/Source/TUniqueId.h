// TUniqueId: the 80-byte block of module unique ids. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TUniqueId
{
public:
    TUniqueId(TCompiler* pCompiler, TAsmBlock* pBlockArg);
    ~TUniqueId();
    TUniqueId(const TUniqueId&) = delete;
    TUniqueId& operator=(const TUniqueId&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
