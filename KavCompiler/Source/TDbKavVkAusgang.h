// TDbKavVkAusgang: one logic-gate output record - its gate, number, behaviour and, after the build, the
// object number of its communication object.
#pragma once

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavLogikGatterAusgang = 6350;

class TDbKavVkAusgang
{
public:
    // Fills the row from the record nSrcHandle; its Next chain must exist (nothing is taken from it).
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;         // the gate record
    std::int32_t nHandle = 0;
    std::int32_t nNummer = 0;         // Param1, 1..8 (9 for an output)
    std::uint8_t eVerhalten = 0;      // TEnumVerhaltenEingang, Param5: 1 normal, 2 inverted
    std::uint16_t wObjektNummer = 0;  // 0xFFFF while unresolved
};

} // namespace KavCompiler
