// TAsmS19: turns bytes into Motorola S-record lines (S0 header, S1 data, S9 end), each ended by CR LF.
// It has no state; every operation but MakeS1Block replaces the text it is given.
#pragma once

#include <cstdint>

#include "AnsiString.h"

namespace NobexKavPreview {

class TAsmS19
{
public:
    // One record: type, count + 3, address high and low, the data bytes, checksum (0xFF minus the
    // low byte of the sum of count, address bytes and data), CR LF.
    void MakeRecord(AnsiString& sOut, const AnsiString& sTyp, std::uint8_t bAnzahl, const std::uint8_t* pDaten,
                    std::uint16_t wAdresse) const;
    // The S0 record of "HDR" at address 0.
    void MakeS0(AnsiString& sOut) const;
    // Appends S1 records of up to 32 bytes from wAdresse on. False, with sOut untouched, when the
    // bytes would pass 0xFFFF: the 16-bit address would wrap and a reader would overwrite the start.
    bool MakeS1Block(AnsiString& sOut, std::uint16_t wAdresse, std::uint32_t nGroesse, const std::uint8_t* pDaten) const;
    void MakeS9(AnsiString& sOut) const;
    static AnsiString ByteToHex(std::uint8_t b);
};

} // namespace NobexKavPreview
