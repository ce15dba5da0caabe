// TRBGeRegisterTabelle: the display processor's register table - one 6-byte descriptor (size,
// storage kind, address) per register of the display processor, in ascending register number.
//
// Registers 0 to 45 and 254 have fixed places; 46 to 57 and the line registers 58 to 205 get RAM
// addresses from two counters. The write phase walks the compiler's register table, which the
// bus-side register table has sorted by then.
#pragma once

#include "TDbRegisterTabelle.h"

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TRBGeRegisterTabelle : public TDbRegisterTabelle
{
public:
    static constexpr std::uint32_t dwRamRegisterStart = 0xB3A;
    static constexpr std::uint32_t dwRamZeilenregisterStart = 0xB6B; // also the end of 46..57
    static constexpr std::uint32_t dwRamZeilenregisterEnde = 0x10E8; // register 254, exclusive
    static constexpr int nMaxDescriptoren = 204;                     // 1224 bytes

    TRBGeRegisterTabelle(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TRBGeRegisterTabelle();
    TRBGeRegisterTabelle(const TRBGeRegisterTabelle&) = delete;
    TRBGeRegisterTabelle& operator=(const TRBGeRegisterTabelle&) = delete;

    void Einlesen();
    void Erstellen();
    void ErstellenRegisterDescriptor(const TDbKavRegister& Zeile);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0;
    std::uint32_t dwRamPosRegister = 0;
    std::uint32_t dwRamPosZeilenregister = 0;

private:
    int m_nDescriptoren = 0;
};

} // namespace KavCompiler
