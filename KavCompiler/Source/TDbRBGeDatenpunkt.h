// TDbRBGeDatenpunkt: one data point of the display processor (a value a line, an alarm or a call
// message shows or changes), as one 26-byte record of the data point table describes it.
#pragma once

#include <cstdint>

namespace KavCompiler {

class TDbRBGeDatenpunkt
{
public:
    // The six 32-bit members hold an integer or the bits of a single-precision number, as the adder
    // puts them there.
    void SetDatenpunkt(std::int32_t nIndexArg, std::uint8_t eDatentypArg, std::uint8_t nMaxTextIndexArg,
                       std::int32_t nTextAdresseArg, std::uint32_t nMinimumArg, std::uint32_t nMaximumArg,
                       std::uint32_t fOffsetArg, std::uint32_t fFaktorArg, std::uint32_t fSchritt1Arg,
                       std::uint32_t fSchritt2Arg, std::uint8_t nFlagsLowArg, std::uint8_t nFlagsHighArg)
    {
        nIndex = nIndexArg;
        eDatentyp = eDatentypArg;
        nMaxTextIndex = nMaxTextIndexArg;
        nTextAdresse = nTextAdresseArg;
        nMinimum = nMinimumArg;
        nMaximum = nMaximumArg;
        fOffset = fOffsetArg;
        fFaktor = fFaktorArg;
        fSchritt1 = fSchritt1Arg;
        fSchritt2 = fSchritt2Arg;
        nFlagsLow = nFlagsLowArg;
        nFlagsHigh = nFlagsHighArg;
    }

    std::int32_t nIndex = 0;        // data point number 1..180, the record's place in the table
    std::uint8_t eDatentyp = 0;     // TEnumDatentyp: 0 text, 1..8 values, 255 none
    std::uint8_t nMaxTextIndex = 0; // text points: number of texts per language less one
    std::int32_t nTextAdresse = 0;  // text points: address of the first enumeration text (24 bits)
    std::uint32_t nMinimum = 0;
    std::uint32_t nMaximum = 0;
    std::uint32_t fOffset = 0;
    std::uint32_t fFaktor = 0;
    std::uint32_t fSchritt1 = 0;
    std::uint32_t fSchritt2 = 0;
    std::uint8_t nFlagsLow = 0;  // low nibble of record byte 17
    std::uint8_t nFlagsHigh = 0; // high nibble of record byte 17
    std::uint16_t nNaechsterIndex = 1; // next free number; only the table builder's own copy counts
};

} // namespace KavCompiler
