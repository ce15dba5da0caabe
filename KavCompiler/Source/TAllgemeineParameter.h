// TAllgemeineParameter: the general push-button parameters of the panel's own keys or of one extern push-button module. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TAllgemeineParameter
{
public:
    TAllgemeineParameter(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nModulHandleArg, std::uint16_t wModulTypArg);
    ~TAllgemeineParameter();
    TAllgemeineParameter(const TAllgemeineParameter&) = delete;
    TAllgemeineParameter& operator=(const TAllgemeineParameter&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulHandle = 0;
    std::uint16_t wModulTyp = 0;
};

} // namespace KavCompiler
