// TVkAusgangsparameter: resolves the one communication object of every logic-gate output and marks it with
// its address inside the gate (the output is 8 whatever its number); writes no bytes of its own.
//
// Driver order: the outputs' Einlesen and Erstellen run before the gate builder's, which reads the rows
// and adds the gate number and module index; the object table is built after all of them.
#pragma once

#include "TDbVkAusgangsparameter.h"

#include <cstdint>

namespace KavCompiler {

class TCompiler;

class TVkAusgangsparameter : public TDbVkAusgangsparameter
{
public:
    explicit TVkAusgangsparameter(TCompiler* pCompiler);
    ~TVkAusgangsparameter();
    TVkAusgangsparameter(const TVkAusgangsparameter&) = delete;
    TVkAusgangsparameter& operator=(const TVkAusgangsparameter&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table): every row in list order.
    void Erstellen();
    void ErstellenVkAusgang(TDbKavVkAusgang& Zeile);

    TCompiler* pCompiler = nullptr;
};

} // namespace KavCompiler
