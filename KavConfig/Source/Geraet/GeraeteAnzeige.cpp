/*
 * Prints device addresses as text, splitting the packed form into its parts first, and folds line
 * breaks.
 */
#include "GeraeteAnzeige.h"

#include "SysUtils.h"

namespace KavConfig {

AnsiString PhysAdrText(int nBereich, int nLinie, int nGeraet, char cTrenner)
{
    const char sFormat[] = {'%', '0', '2', 'd', cTrenner, '%', '0', '2', 'l', 'd', cTrenner, '%', '0', '3', 'l', 'd', '\0'};
    return VclFormat::FormatC(sFormat, nBereich, static_cast<long>(nLinie), static_cast<long>(nGeraet));
}

AnsiString PhysAdrText(std::uint16_t wAdresse, char cTrenner)
{
    if (wAdresse == 0)
        return "-.-.-";
    // 0x1106 is 4358: 4358 / 4096 = 1, 17 % 16 = 1 and 4358 % 256 = 6, so 01.01.006.
    return PhysAdrText(wAdresse / 4096, (wAdresse / 256) % 16, wAdresse % 256, cTrenner);
}

AnsiString EinZeilig(const AnsiString& sText)
{
    std::string s = sText.str();
    for (std::size_t n = 0; (n = s.find("\r\n", n)) != std::string::npos;)
        s.replace(n, 2, " ");
    return AnsiString(s);
}

} // namespace KavConfig
