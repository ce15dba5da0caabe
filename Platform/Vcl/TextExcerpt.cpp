/*
 * Copies text byte by byte into a bounded, printable form for quoting in messages.
 */
#include "TextExcerpt.h"

#include <cstdio>

std::string TextExcerpt(std::string_view s, std::size_t nMax)
{
    std::string r;
    std::size_t i = 0;
    for (; i < s.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char sz[8] = {static_cast<char>(c), '\0'};
        if (c < 0x20 || c >= 0x7F)
            std::snprintf(sz, sizeof sz, "\\x%02X", c);
        const std::string_view sZeichen(sz);
        if (r.size() + sZeichen.size() > nMax)
            break;
        r += sZeichen;
    }
    // Bytes remain only if the bound ended the loop early.
    if (i < s.size())
        r += "...";
    return r;
}
