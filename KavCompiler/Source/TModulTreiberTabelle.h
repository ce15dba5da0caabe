// TModulTreiberTabelle: the module-driver table in block "UserModulTreiberTabelle" (62 bytes,
// little-endian): the number of drivers, then per driver its module type (16 bit), the two
// descriptor bytes of its wanted descriptor and the word address of its code (start / 2).
// More than 10 drivers overflow the block, which the linker refuses.
//
// Read at once after it is created: its counts decide which firmware the compiler loads, and
// GetdwAdrRange gives the block map each driver's code area.
#pragma once

#include "TDbModulTreiberTabelle.h"

class TAsmBlock;

namespace KavCompiler {

// A driver's code area; start, end and size are 0xFFFFFFFF until a row matched.
struct tagAdrRange
{
    std::uint32_t dwStart = 0xFFFFFFFF;
    std::uint32_t dwEnd = 0xFFFFFFFF;
    std::uint32_t dwSize = 0xFFFFFFFF;
    std::uint16_t wModulTyp = 0;
};

class TModulTreiberTabelle : public TDbModulTreiberTabelle
{
public:
    TModulTreiberTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    void Erstellen();
    // The code area of the last row with this module type and descriptor byte 1.
    tagAdrRange GetdwAdrRange(std::uint16_t wModulTypArg, std::uint8_t bDescriptorByte1Arg) const;

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
