// TTimerTabelle: the timer table in block "UserTimerTabelle" (482 bytes, little-endian): the number
// of timers, then per timer in row order its memory word (+80 for memory direction 3), its module
// index, a byte with the time-base code (bits 0-2) and bits 8-11 of the function number (bits 3-6),
// and the low byte of the function number. More than 80 timers overflow the block, which the
// linker refuses.
#pragma once

#include "TDbTimerTabelle.h"

class TAsmBlock;

namespace KavCompiler {

class TTimerTabelle : public TDbTimerTabelle
{
public:
    TTimerTabelle(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen();
    void Erstellen();
    void ErstellenTimerDescriptor(const TDbKavTimer& Zeile);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
};

} // namespace KavCompiler
