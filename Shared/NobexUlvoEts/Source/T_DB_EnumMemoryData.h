// T_DB_EnumMemoryData: holder of the enumerations of the memory items (size, memory kind, priority).
#pragma once

#include <cstdint>

namespace NobexUlvoEts {

class T_DB_EnumMemoryData
{
public:
    // Size of a memory item: the value is its size in bytes. The firmware tables accept 0 to 14,
    // 22, 23, 24 and 33.
    enum TEnumSizeType : std::uint8_t
    {
        est0Byte = 0,
        est1Byte = 1,
        est2Byte = 2,
        est3Byte = 3,
        est4Byte = 4,
        est5Byte = 5,
        est6Byte = 6,
        est7Byte = 7,
        est8Byte = 8,
        est9Byte = 9,
        est10Byte = 10,
        est11Byte = 11,
        est12Byte = 12,
        est13Byte = 13,
        est14Byte = 14,
        est22Byte = 22,
        est23Byte = 23,
        est24Byte = 24,
        est33Byte = 33,
    };

    // The kind of device memory an item or a communication object lies in.
    enum TEnumMemoryDirection : std::uint8_t
    {
        emdRam = 0,
        emdEeprom = 3,
        emdEepromKlein = 4, // the small EEPROM area
    };

    // Transmission priority of a memory item (the firmware's two priority bits).
    enum TEnumTransmissionPriority : std::uint8_t
    {
        etpSystem = 0,
        etpAlarm = 1,
        etpHoch = 2,
        etpNiedrig = 3,
    };

    // True for the size types the firmware tables accept.
    static constexpr bool IsValidSizeType(int nSize)
    {
        return (nSize >= 0 && nSize <= 14) || nSize == 22 || nSize == 23 || nSize == 24 || nSize == 33;
    }
};

using TEnumSizeType = T_DB_EnumMemoryData::TEnumSizeType;
using TEnumMemoryDirection = T_DB_EnumMemoryData::TEnumMemoryDirection;
using TEnumTransmissionPriority = T_DB_EnumMemoryData::TEnumTransmissionPriority;

} // namespace NobexUlvoEts
