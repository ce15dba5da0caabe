// TAllgemeineParameter: the general push-button parameters of the panel's own keys (12 bytes,
// "UserParameterRBGTastenAllg") or of one extern push-button module (18 bytes,
// "UserParameterTSAllgemein": descriptor and start register first).
//
// Driver order: Einlesen in the read phase (lock behaviour, sensor function, system, actuation);
// Erstellen after the register table's build and before the object, timer and variable tables,
// which emit the module number and value addresses written into their rows here.
//
//   keys   count code 0x18..0x1B
//   A      bit 7 operating LED, 6 reset value, 5 alarm function, 4-0 display duration code 6..8
//   B      bit 7 alarm data format, 6-5 lock mode code, 4 lock polarity inverted, 3-0 rocker mask
//   value  alarm value; then the words alarm object, lock object, old-key-state variable, timer
#pragma once

#include "TDbBetaetigung.h"
#include "TDbKavSystem.h"
#include "TDbSperrverhalten.h"
#include "TDbTastsensorFunktion.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TAllgemeineParameter : public TDbTastsensorFunktion,
                             public TDbSperrverhalten,
                             public TDbKavSystem,
                             public TDbBetaetigung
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
    std::uint16_t wNrAlarmObjekt = 0;
    std::uint16_t wNrSperrObjekt = 0;
    std::uint16_t wNrAltTastenzustandVar = 0;
    std::uint16_t wNrAllgTastenFktTimer = 0;
    std::uint16_t wModulTyp = 0;
    // The handle the driver gave (also in each reader's nModulHandle).
    std::int32_t nModulHandle = 0;
};

} // namespace KavCompiler
