// TVkEingangsparameter: resolves the one communication object of every logic-gate input and marks it with
// its address inside the gate (input n gets n - 1); writes no bytes of its own.
//
// Driver order: the inputs' Einlesen and Erstellen run before the gate builder's, which reads the rows
// and adds the gate number and module index; the object table is built after all of them.
#pragma once

#include "TDbVkEingangsparameter.h"

#include <cstdint>

namespace KavCompiler {

class TCompiler;

class TVkEingangsparameter : public TDbVkEingangsparameter
{
public:
    explicit TVkEingangsparameter(TCompiler* pCompiler);
    ~TVkEingangsparameter();
    TVkEingangsparameter(const TVkEingangsparameter&) = delete;
    TVkEingangsparameter& operator=(const TVkEingangsparameter&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table): every row in list order.
    void Erstellen();
    void ErstellenVkEingang(TDbKavVkEingang& Zeile);

    TCompiler* pCompiler = nullptr;
};

} // namespace KavCompiler
