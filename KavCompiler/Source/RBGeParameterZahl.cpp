/*
 * Turns parameter texts into numbers and scales them without silent wrap-around or rounding. The
 * readers answer with a result code or a bool instead of throwing, so the caller decides what a
 * bad text means. It can then pass the code to ParameterBefund, which words the message and ends
 * in CompilerFehler.
 */
#include "RBGeParameterZahl.h"

#include "CompilerFehler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace KavCompiler {

TEnumParameterZahl::TEnum Ganzzahl32(const AnsiString& s, long long nMin, long long nMax, long long& nWert)
{
    const char* p = s.c_str();
    // strtoll would skip leading blanks by itself, so " 5" has to be refused before the call.
    if (*p == '\0' || std::isspace(static_cast<unsigned char>(*p)))
        return TEnumParameterZahl::pzKeineZahl;
    char* pEnde = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &pEnde, 10);
    if (pEnde == p || *pEnde != '\0')
        return TEnumParameterZahl::pzKeineZahl;
    // strtoll answers LLONG_MAX or LLONG_MIN with ERANGE for a number past 64 bits: its sign decides.
    if (v > nMax)
        return TEnumParameterZahl::pzZuGross;
    if (v < nMin)
        return TEnumParameterZahl::pzZuKlein;
    // Written only on success; after another result the caller's variable keeps its old value.
    nWert = v;
    return TEnumParameterZahl::pzZahl;
}

TEnumParameterZahl::TEnum OhneVorzeichen32(const AnsiString& s, std::uint32_t& n)
{
    const char* p = s.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool bMinus = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    const char* pEnde = p;
    while (*pEnde >= '0' && *pEnde <= '9')
        ++pEnde;
    if (p == pEnde)
        return TEnumParameterZahl::pzKeineZahl;
    std::uint32_t v = 0;
    const auto [pBis, ec] = std::from_chars(p, pEnde, v);
    if (ec != std::errc() || pBis != pEnde)
        return TEnumParameterZahl::pzZuGross;
    // Unsigned subtraction wraps by definition: "-1" gives 4294967295.
    n = bMinus ? 0u - v : v;
    return TEnumParameterZahl::pzZahl;
}

bool Dezimalzahl(const AnsiString& s, double& d)
{
    std::string t = s.c_str();
    // With both marks in a text, "1,234.5" becomes "1.234.5"; strtod stops at the second point and
    // the text is refused.
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty() || std::isspace(static_cast<unsigned char>(t[0])))
        return false;
    char* pEnde = nullptr;
    d = std::strtod(t.c_str(), &pEnde);
    // d is already overwritten when this returns false. isfinite refuses "inf", "nan" and
    // overflows such as "1e999".
    return *pEnde == '\0' && std::isfinite(d);
}

TEnumParameterZahl::TEnum MalEinfach(long long nWert, float f, std::uint32_t& dwProdukt)
{
    if (nWert < 0)
        return TEnumParameterZahl::pzZuKlein;
    // f = nMantisse * 2^(nExponent - 24) with a mantissa of 24 bits.
    int nExponent = 0;
    const double dMantisse = std::frexp(static_cast<double>(f), &nExponent);
    const auto nMantisse = static_cast<std::uint64_t>(std::ldexp(dMantisse, 24));
    const int nSchieben = 24 - nExponent;
    // A value past 32 bits, or a factor of 2^24 or more, gives no 32-bit product (but from 0).
    if ((nWert > 0xFFFFFFFFll || nSchieben < 0) && nWert != 0)
        return TEnumParameterZahl::pzZuGross;
    // For 5 times 2.5 the mantissa is 10485760 and the shift 22: 52428800 >> 22 is 12, the
    // fraction of 12.5 falling away.
    const std::uint64_t nProdukt = static_cast<std::uint64_t>(nWert) * nMantisse;
    // Shifting a 64-bit value by 64 or more is undefined, so a tiny factor gives 0 directly. A
    // negative shift gets here only with nWert 0.
    const std::uint64_t nGanz = nSchieben < 0 || nSchieben >= 64 ? 0 : nProdukt >> nSchieben;
    if (nGanz > 0xFFFFFFFFull)
        return TEnumParameterZahl::pzZuGross;
    dwProdukt = static_cast<std::uint32_t>(nGanz);
    return TEnumParameterZahl::pzZahl;
}

void ParameterBefund(const char* sWo, TEnumParameterZahl::TEnum e, std::int32_t nHandle, const char* sParameter,
                     const AnsiString& sWert, const std::source_location& Ort)
{
    const char* sBefund = e == TEnumParameterZahl::pzZuGross   ? "Parameter ist zu groß!"
                          : e == TEnumParameterZahl::pzZuKlein ? "Parameter ist zu klein!"
                                                               : "Parameter enthält ungültige Zeichen!";
    char sz[200];
    // The value is appended outside this fixed buffer, so a long one is not cut, and being an
    // AnsiString already it skips the UTF-8 conversion.
    std::snprintf(sz, sizeof sz, "%s\r\nHandle: %ld\r\nParameter: %s\r\nWert: ", sBefund, static_cast<long>(nHandle),
                  sParameter);
    CompilerFehler(sWo, Utf8ToAnsi(sz) + "\"" + sWert + "\"", Ort);
}

} // namespace KavCompiler
