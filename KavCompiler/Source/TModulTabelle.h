// TModulTabelle: the module table in block "UserModulTabelle" (32 bytes, little-endian): the number
// of modules as a 16-bit word, then per row the start of its parameter area shifted right by one.
// More than 15 modules overflow the block, which the linker refuses.
//
// The driver reads it at once after creating it and keeps it for the whole run; it is built near
// the end of the build phase.
#pragma once

#include "TDbModulTabelle.h"

class TAsmBlock;

namespace KavCompiler {

class TModulTabelle : public TDbModulTabelle
{
public:
    TModulTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
