/*
 * Builds Motorola S-record text from raw bytes. MakeS0 and MakeS1Block pass type, address and data
 * to MakeRecord, which writes the hex fields and the checksum, while MakeS9 returns a fixed line.
 * MakeS0 and MakeS9 replace their text, so S1 lines may be appended to the header but the end line
 * needs its own string.
 */
#include "TAsmS19.h"

#include <algorithm>

namespace NobexKavPreview {

namespace {
const char* const sS0 = "S0";
const char* const sS1 = "S1";
const char* const sS9 = "S9";
const char* const sCrLf = "\r\n";
constexpr std::uint32_t nS1Laenge = 0x20;
} // namespace

AnsiString TAsmS19::ByteToHex(std::uint8_t b)
{
    static const char aZiffern[] = "0123456789ABCDEF";
    const char s[2] = {aZiffern[b >> 4], aZiffern[b & 0x0F]};
    return AnsiString(s, 2);
}

void TAsmS19::MakeRecord(AnsiString& sOut, const AnsiString& sTyp, std::uint8_t bAnzahl, const std::uint8_t* pDaten,
                         std::uint16_t wAdresse) const
{
    // The count covers two address bytes, the data and the checksum; bAnzahl must not exceed 252,
    // or the count no longer fits its byte.
    const auto bCount = static_cast<std::uint8_t>(bAnzahl + 3);
    const auto bHigh = static_cast<std::uint8_t>(wAdresse >> 8);
    const auto bLow = static_cast<std::uint8_t>(wAdresse & 0xFF);
    unsigned nSumme = bCount + bHigh + bLow;
    std::string s(sTyp.c_str(), static_cast<std::size_t>(sTyp.Length()));
    s.reserve(s.size() + 2 * (bAnzahl + 4) + 2);
    for (std::uint8_t b : {bCount, bHigh, bLow})
        s += ByteToHex(b).c_str();
    for (unsigned i = 0; i < bAnzahl; ++i)
    {
        s += ByteToHex(pDaten[i]).c_str();
        nSumme += pDaten[i];
    }
    s += ByteToHex(static_cast<std::uint8_t>(0xFF - (nSumme & 0xFF))).c_str();
    s += sCrLf;
    sOut = AnsiString(s.c_str(), static_cast<int>(s.size()));
}

void TAsmS19::MakeS0(AnsiString& sOut) const
{
    // Count 6 and these letters sum to 0xE4, so the line is S00600004844521B.
    const std::uint8_t aHdr[] = {'H', 'D', 'R'};
    MakeRecord(sOut, sS0, 3, aHdr, 0);
}

bool TAsmS19::MakeS1Block(AnsiString& sOut, std::uint16_t wAdresse, std::uint32_t nGroesse,
                          const std::uint8_t* pDaten) const
{
    // Added in 64 bits so that a huge nGroesse cannot wrap past the test; 0x20 bytes at 0xFFE0
    // give exactly 0x10000 and pass.
    if (static_cast<std::uint64_t>(wAdresse) + nGroesse > 0x10000)
        return false;
    while (nGroesse > 0)
    {
        const std::uint32_t n = std::min(nGroesse, nS1Laenge);
        AnsiString sZeile;
        MakeRecord(sZeile, sS1, static_cast<std::uint8_t>(n), pDaten, wAdresse);
        sOut += sZeile;
        wAdresse = static_cast<std::uint16_t>(wAdresse + n);
        pDaten += n;
        nGroesse -= n;
    }
    return true;
}

void TAsmS19::MakeS9(AnsiString& sOut) const
{
    // Count 3 and address 0 leave the checksum 0xFF - 3 = 0xFC.
    sOut = AnsiString(sS9) + "030000FC" + sCrLf;
}

} // namespace NobexKavPreview
