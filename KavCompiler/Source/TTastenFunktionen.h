// TTastenFunktionen: the eight key and rocker function slots of the panel's own keys or of one extern push-button module. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TTastenFunktionen
{
public:
    TTastenFunktionen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nModulHandleArg, std::uint16_t wModulTypArg);
    ~TTastenFunktionen();
    TTastenFunktionen(const TTastenFunktionen&) = delete;
    TTastenFunktionen& operator=(const TTastenFunktionen&) = delete;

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
