// TFunktionen: the base of the compiler - the bit-field writers and the block filler every builder
// shares.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TFunktionen
{
public:
    // Writes the low nBreite bits of Wert into bits nPosition ... of the target; the other bits stay.
    // A width of 0, or a position that moves the whole field out of the target, changes nothing.
    static void SetBitfeld(std::uint8_t& bZiel, int nBreite, int nPosition, std::uint32_t Wert);
    static void SetBitfeld(std::uint16_t& wZiel, int nBreite, int nPosition, std::uint32_t Wert);

    // Appends the fill byte until the block is as long as its class; a block that long, or longer,
    // stays as it is.
    static void BlockAuffuellen(TAsmBlock* pBlock, std::uint8_t bFuellByte);

protected:
    // Set to 0 by the constructor and at the start of every run; no step reads them.
    std::uint32_t dwFunktionen1 = 0;
    std::uint32_t dwFunktionen2 = 0;
};

} // namespace KavCompiler
