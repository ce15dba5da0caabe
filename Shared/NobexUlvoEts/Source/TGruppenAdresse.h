// TGruppenAdresse: the 16-bit address words of group addresses, internal groups and physical addresses.
//
//   group address, three levels   main << 11 | middle << 8 | sub     main 0..15, middle 0..7, sub 0..255
//   group address, two levels     main << 11 | sub                   main 0..15, sub 0..2047
//   internal group                number | 0x8000                    number 1..32767, printed "int/" + number
//   physical address              area << 12 | line << 8 | device    area 0..15, line 0..15, device 0..255
//
// The shift by 12 belongs to physical addresses only; a group address always keeps its main group
// in bits 11 to 14 (bit 15 is no part of it and is ignored when it is printed).
#pragma once

#include "AnsiString.h"

#include <cstdint>

namespace NobexUlvoEts {

class TGruppenAdresse
{
public:
    static constexpr std::uint16_t nInternBit = 0x8000;
    static constexpr int nMaxIntern = 0x7FFF;

    // Word of a three-level address; parts outside their ranges are masked to their bits.
    static std::uint16_t Wort(int nHaupt, int nMittel, int nUnter);
    // Word of a two-level address (sub group 0..2047).
    static std::uint16_t Wort2(int nHaupt, int nUnter);

    static int Hauptgruppe(std::uint16_t w) { return (w >> 11) & 0x0F; }
    static int Mittelgruppe(std::uint16_t w) { return (w >> 8) & 0x07; }
    static int Untergruppe(std::uint16_t w, bool bDreiStufig) { return bDreiStufig ? (w & 0xFF) : (w & 0x7FF); }

    // "main/middle/sub" or "main/sub", decimal without leading zeros: 0x0A05 gives "1/2/5" and "1/517".
    static AnsiString Text(std::uint16_t w, bool bDreiStufig);
    // "int/" followed by the whole internal group number: 4097 gives "int/4097".
    static AnsiString InternText(int nNummer);

    // Word of a physical address: 1.1.5 gives 0x1105.
    static std::uint16_t PhysAdrWort(int nBereich, int nLinie, int nTeilnehmer);
    // "area.line.device": 0x1105 gives "1.1.5".
    static AnsiString PhysAdrText(std::uint16_t w);
};

} // namespace NobexUlvoEts
