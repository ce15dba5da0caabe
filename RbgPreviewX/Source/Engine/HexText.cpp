#include "HexText.h"

namespace RbgPreviewEngine {

namespace {
int Ziffer(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

TBytes HexZuBytes(std::string_view sHex)
{
    TBytes a;
    a.reserve(sHex.size() / 2);
    int nHoch = -1;
    for (char c : sHex)
    {
        const int n = Ziffer(c);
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
