// TObjektTabelle: the communication-object table in block "UserObjectTabelle" (962 bytes,
// little-endian): a 16-bit word with the highest object number + 1, then one 8-byte entry per
// number from 0 on; a number without object gets 8 bytes 0xFF.
//
// Entry: 0 value address (+0x50 for memory direction 3), 2 module index, 4 bit position (bits 0-3)
// and bits 8-11 of wAdresse (bits 4-7), 5 bits 0-7 of wAdresse, 6 flags (bits 0-1 priority 3,
// 2 communication, 3 read, 4 write, 5 memory, 6 transmit, 7 status request), 7 type code.
// An object number used twice is refused: the table has one entry per number. Numbers above 119
// overflow the block, which the linker refuses.
#pragma once

#include "TDbObjektTabelle.h"

class TAsmBlock;

namespace KavCompiler {

class TObjektTabelle : public TDbObjektTabelle
{
public:
    TObjektTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    // Build phase, after every parameter builder has set module index and wAdresse.
    void Erstellen();
    void ErstellenObjektDeskriptor(const TDbKavObjekt& Objekt);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
