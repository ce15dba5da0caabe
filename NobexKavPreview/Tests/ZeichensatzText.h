// ZeichensatzText: writes a character-set text by the format's rules, for tests (the editor's writer
// is not part of this library): header line, S0, the glyph image as S1 records of 32 bytes, S9 and
// an empty line, every line ended by CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ZeichensatzText {

inline std::string Record(const char* sTyp, std::uint16_t wAdresse, const std::uint8_t* pDaten, unsigned n)
{
    char sz[8];
    const unsigned nCount = n + 3;
    unsigned nSumme = nCount + (wAdresse >> 8) + (wAdresse & 0xFF);
    std::string s = sTyp;
    std::snprintf(sz, sizeof sz, "%02X%04X", nCount, wAdresse);
    s += sz;
    for (unsigned i = 0; i < n; ++i)
    {
        std::snprintf(sz, sizeof sz, "%02X", pDaten[i]);
        s += sz;
        nSumme += pDaten[i];
    }
    std::snprintf(sz, sizeof sz, "%02X", 0xFF - (nSumme & 0xFF));
    return s + sz + "\r\n";
}

// The glyph image: 3072 bytes, glyph c at 12 c, column k as a big-endian word.
inline std::vector<std::uint8_t> Bild(std::uint16_t (*fnWort)(int nCode, int nSpalte))
{
    std::vector<std::uint8_t> aBild(3072);
    for (int c = 0; c < 256; ++c)
        for (int k = 0; k < 6; ++k)
        {
            const std::uint16_t w = fnWort(c, k);
            aBild[12 * c + 2 * k] = static_cast<std::uint8_t>(w >> 8);
            aBild[12 * c + 2 * k + 1] = static_cast<std::uint8_t>(w & 0xFF);
        }
    return aBild;
}

inline std::string Text(const std::vector<std::uint8_t>& aBild,
                        const std::string& sKopf = "SX Version: 1. 0 Typ:ULVO/Characterset_Pertano")
{
    std::string s = sKopf + "\r\n";
    const std::uint8_t aHdr[] = {'H', 'D', 'R'};
    s += Record("S0", 0, aHdr, 3);
    for (std::size_t a = 0; a < aBild.size(); a += 32)
        s += Record("S1", static_cast<std::uint16_t>(a), aBild.data() + a,
                    static_cast<unsigned>(std::min<std::size_t>(32, aBild.size() - a)));
    s += "S9030000FC\r\n\r\n";
    return s;
}

// Glyph words that tell every code and column apart (10 pixel rows, bits 10 to 15 clear).
inline std::uint16_t MusterWort(int nCode, int nSpalte)
{
    return static_cast<std::uint16_t>((nCode * 6 + nSpalte) & 0x3FF);
}

} // namespace ZeichensatzText
