/*
 * Converts between hex text and bytes, pairing digits on the way in and splitting each byte into
 * two digits on the way out.
 */
#include "HexText.h"

#include "HexDigit.h"

namespace RbgPreviewEngine {

TBytes HexZuBytes(std::string_view sHex)
{
    TBytes a;
    a.reserve(sHex.size() / 2);
    // Holds the high digit until its partner comes, -1 meaning none: "4 1F" gives 0x41 and the F
    // is dropped.
    int nHoch = -1;
    for (char c : sHex)
    {
        const int n = HexDigitValue(c);
        if (n < 0)
            continue;
        if (nHoch < 0)
            nHoch = n;
        else
        {
            a.push_back(static_cast<std::uint8_t>(nHoch << 4 | n));
            nHoch = -1;
        }
    }
    return a;
}

std::string BytesZuHex(const std::uint8_t* p, std::size_t n)
{
    static constexpr char acZiffern[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i)
    {
        s += acZiffern[p[i] >> 4];
        s += acZiffern[p[i] & 15];
    }
    return s;
}

} // namespace RbgPreviewEngine
