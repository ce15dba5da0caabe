// TVkAusgangsparameter: the communication objects of the logic-gate outputs (writes no bytes of its own). Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TVkAusgangsparameter
{
public:
    TVkAusgangsparameter(TCompiler* pCompiler);
    ~TVkAusgangsparameter();
    TVkAusgangsparameter(const TVkAusgangsparameter&) = delete;
    TVkAusgangsparameter& operator=(const TVkAusgangsparameter&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;

};

} // namespace KavCompiler
