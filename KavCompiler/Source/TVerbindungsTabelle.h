// TVerbindungsTabelle: the connection table in block "UserVerbindungsTabelle" (2050 bytes,
// little-endian): the number of links, then per link the group-address reference and the object
// number as 16-bit words.
//
// Reference: the 1-based position P of the link's address in the group-address table's
// AdressTabelle; for an internal group address (0x80000 or more, as the group-address table counts
// it) P + 0x8000; 0 for an address not in the table. Built after the group-address table. More than
// 512 links overflow the block, which the linker refuses.
#pragma once

#include "TDbVerbindungsTabelle.h"

class TAsmBlock;

namespace KavCompiler {

class TVerbindungsTabelle : public TDbVerbindungsTabelle
{
public:
    TVerbindungsTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
