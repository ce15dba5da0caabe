// TDbBetaetigung: the actuation record of one push-button module - per rocker whether it has no
// function, acts as two keys or as one rocker.
#pragma once

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavTsBetaetigung = 6355;

class TDbBetaetigung
{
public:
    explicit TDbBetaetigung(std::int32_t nModulHandleArg) : nModulHandle(nModulHandleArg) {}

    // Read phase; a module without its record is a finding naming the module.
    bool Einlesen(TCompiler* pCompiler);

    std::int32_t nModulHandle = 0;
    std::uint8_t eWippenOderTastenFkt[4] = {}; // Param3..Param6: 0 none, 1 two keys, 2 rocker
};

} // namespace KavCompiler
