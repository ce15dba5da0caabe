// TVariablenTabelle: the variable table in block "UserVariablenTabelle" (722 bytes, little-endian):
// the highest variable number + 1, then per number its memory word (+80 for memory direction 3),
// its function number, a flag byte (bits 0-1 priority, 2 Bool4, 3 Bool5, 4 Bool7, 5 memory
// direction 3, 6 Bool6, 7 Bool3) and its size type. More than 120 variables overflow the block,
// which the linker refuses.
#pragma once

#include "TDbVariablenTabelle.h"

class TAsmBlock;

namespace KavCompiler {

class TVariablenTabelle : public TDbVariablenTabelle
{
public:
    TVariablenTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    void Erstellen();
    void ErstellenVariablenDeskriptor(const TDbKavVariable& Zeile);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
