// TDbSperrverhalten: the lock-behaviour record of one push-button module (the last one below it);
// without one the module reads as mode 0 with every rocker free and polarity 0.
#pragma once

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavTsSperrverhalten = 6354;

class TDbSperrverhalten
{
public:
    explicit TDbSperrverhalten(std::int32_t nModulHandleArg) : nModulHandle(nModulHandleArg) {}

    bool Einlesen(TCompiler* pCompiler);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;             // owner of the module's lock object
    std::int32_t nPosId = 0;
    std::int32_t nModulHandle = 0;
    std::uint8_t eSperrverhalten = 0;     // Param3: 0 single rockers, 1 whole sensor, 2 never, 3 like one rocker
    std::uint8_t eVerhaltenWieWippe = 0;  // Param4: rocker 1..4 as 0..3
    std::uint8_t bPolaritaet = 0;         // Bool3: 1 a 1 telegram locks
    std::uint8_t bWippeGesperrt[4] = {};  // Bool4..Bool7
};

} // namespace KavCompiler
