// TDbTimerTabelle: the memory timers of the device (records of type 901) as rows TDbKavTimer,
// numbered by their reading position. The parameter builders find their timers by nParent and
// wFunctionNumber, carry wNr in their blocks and set wModulIndex.
#pragma once

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;

constexpr int ncMemoryTimer = 901;

class TDbKavTimer
{
public:
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint16_t wNr = 0;              // reading position
    std::uint16_t wAdresse = 0;         // Param11
    std::uint8_t eMemoryDirection = 0;  // Param10
    std::uint16_t wModulIndex = 0;      // set by the parameter builders
    std::uint16_t wFunctionNumber = 0;  // Param4
    std::uint8_t eTime = 0;             // Param15
};

class TDbTimerTabelle : public TDbKavTimer
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahl = 0;
    std::vector<TDbKavTimer> Timer;
};

} // namespace KavCompiler
