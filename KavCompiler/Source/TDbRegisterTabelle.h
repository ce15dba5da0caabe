// TDbRegisterTabelle: the registers of the device (records of type 900) as rows TDbKavRegister, in
// the order of the filtered record table. Shared by the bus-side register table (TRegisterTabelle)
// and the display processor's register table.
#pragma once

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;

// One register, from its record; the register base byte from the module that holds the record.
class TDbKavRegister
{
public:
    // Fills the row from the record nSrcHandle; needs the compiler's module table (read before).
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint8_t bNummer = 0;            // Param4, low byte: sort key
    std::uint8_t bRegisterBasis = 0;     // module code of the module below which the record lies
    std::uint16_t wWertAdresse = 0;      // Param11
    std::uint8_t bBitPosition = 0;       // Param12
    std::uint8_t eMemoryDirection = 0;   // Param10
    std::int32_t nZielsystem = 0;        // Param16: 1 bus-side processor, 2 display processor, 3 both
    std::uint16_t wModulIndex = 0;       // set by TRegisterTabelle::ErstellenRegisterDescriptor
    std::int32_t nRegisterNummer = 0;    // Param4
    std::int8_t eSizeType = 0;           // Param8
    std::uint8_t eTransmissionPriority = 0; // Param14, not written into the table
    std::uint8_t bBool3 = 0;
    std::uint8_t bBool4 = 0;
    std::uint8_t bBool5 = 0;
    std::uint8_t bBool6 = 0;
    std::uint8_t bBool7 = 0;
};

class TDbRegisterTabelle : public TDbKavRegister
{
public:
    // Reads every register record into a row.
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahl = 0;
    std::vector<TDbKavRegister> Register;
};

} // namespace KavCompiler
