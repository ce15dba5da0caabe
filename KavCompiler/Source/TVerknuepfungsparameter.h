// TVerknuepfungsparameter: the logic-gate controller's block "UserParameterVK" - the module driver's
// descriptor, then one 26-byte record per gate - and the marks of every gate object in the object
// table (module index; address: inputs 0..7 and output 8 with the gate number in the high byte, the
// lock object 9).
//
// Driver order: constructed with the input and output builders, Einlesen after theirs, Erstellen after
// theirs (it reads their resolved rows through the compiler); the object table is built later.
//
// Gate record: 0 kind code | inputs << 4; 1 inversion mask; 2 send code (bit 0), output inverted
// (bit 1), lock polarity (bit 2); 3 filter (bits 5-4); 4.. eight input objects, output, lock object,
// 0xFFFF. The block has room for four gates; a fifth makes it longer than its class, which the
// linker refuses.
#pragma once

#include "TDbVerknuepfungsparameter.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TVerknuepfungsparameter : public TDbVerknuepfungsparameter
{
public:
    TVerknuepfungsparameter(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TVerknuepfungsparameter();
    TVerknuepfungsparameter(const TVerknuepfungsparameter&) = delete;
    TVerknuepfungsparameter& operator=(const TVerknuepfungsparameter&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table): header and every gate.
    void Erstellen();
    void ErstellenVerknuepfung(TDbKavVerknuepfung& Gatter);

    TCompiler* pCompiler = nullptr;
    TAsmBlock* pBlock = nullptr;
    std::int32_t nModulHandleBau = 0;
    std::uint8_t bGatterNummer = 0;
};

} // namespace KavCompiler
