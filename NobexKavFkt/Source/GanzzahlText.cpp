#include "GanzzahlText.h"

#include "Exception.h"
#include "SysUtils.h"

#include <limits>
#include <string>

namespace NobexKavFkt {

long long GanzzahlBegrenzt(const AnsiString& sText)
{
    try
    {
        return StrToInt64(sText);
    }
    catch (const EConvertError&)
    {
        // As the conversion reads a decimal number: blanks before it, a sign, digits to the end.
        const std::string& s = sText.str();
        std::size_t i = s.find_first_not_of(" \t");
        bool bNegativ = false;
        if (i != std::string::npos && (s[i] == '+' || s[i] == '-'))
            bNegativ = s[i++] == '-';
        if (i == std::string::npos || i >= s.size() || s.find_first_not_of("0123456789", i) != std::string::npos)
            throw;
        return bNegativ ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
}

} // namespace NobexKavFkt
