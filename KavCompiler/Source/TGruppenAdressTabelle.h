// TGruppenAdressTabelle: the bus coupler's address table in block "BcuGrpAddrTabelle" (image AsmBcu,
// 0x116 .. 0x1FA, words high byte first): the byte N + 1, the device's new physical address, then
// the N external group addresses ascending, each once.
//
// AdressTabelle (made by Erstellen, read by the connection table) holds every address value of the
// device ascending and each once: the external group addresses first, the internal ones (0x80000
// or more) after them. More than 113 external addresses overflow the block, which the linker
// refuses.
#pragma once

#include "TDbGruppenAdressTabelle.h"

class TAsmBlock;

namespace KavCompiler {

class TGruppenAdressTabelle : public TDbGruppenAdressTabelle
{
public:
    TGruppenAdressTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    // Writes the block; answers N + 1 (the entries of the address table, physical address included).
    std::uint16_t Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    std::vector<std::uint32_t> AdressTabelle;
};

} // namespace KavCompiler
