// TRegisterTabelle: the bus-side register table in block "UserRegisterTabelle" (2556 bytes,
// little-endian): a 16-bit count of all register records, then one 10-byte entry per register of
// target system 1 or 3, sorted by register base byte and number byte (stable: equal keys keep the
// reading order).
//
// Entry: 0 register base byte, 1 number byte, 2 value address (+0x50 for memory direction 3),
// 4 module index, 6 register number (low 16 bits), 8 flags (bits 0-1 = 3, 2 Bool4, 3 Bool5,
// 4 Bool7, 5 memory, 6 Bool6, 7 Bool3), 9 size type. More than 255 entries overflow the block,
// which the linker refuses.
#pragma once

#include "TDbRegisterTabelle.h"

class TAsmBlock;

namespace KavCompiler {

class TRegisterTabelle : public TDbRegisterTabelle
{
public:
    TRegisterTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    // Writes the block and leaves the rows sorted (the display processor's table walks them so).
    void Erstellen();
    void ErstellenRegisterDescriptor(TDbKavRegister& Zeile);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
