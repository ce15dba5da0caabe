// TDbVariablenTabelle: the variables of the device (records of type 902) as rows TDbKavVariable,
// numbered by their reading position. The parameter builders find their variables by nParent and
// wFunctionNumber and carry wNr in their blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;

constexpr int ncVariable = 902;

class TDbKavVariable
{
public:
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint16_t wNr = 0;                   // reading position
    std::uint16_t wAdresse = 0;              // Param11
    std::uint8_t eMemoryDirection = 0;       // Param10
    std::uint16_t wFunctionNumber = 0;       // Param4
    std::uint16_t wModulIndex = 0;           // set by the parameter builders; not in the table's bytes
    std::uint8_t eSizeType = 0;              // Param8
    std::uint8_t eTransmissionPriority = 0;  // Param14
    std::uint8_t bBool3 = 0;
    std::uint8_t bBool4 = 0;
    std::uint8_t bBool5 = 0;
    std::uint8_t bBool6 = 0;
    std::uint8_t bBool7 = 0;
};

class TDbVariablenTabelle : public TDbKavVariable
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahl = 0;
    std::vector<TDbKavVariable> Variablen;
};

} // namespace KavCompiler
