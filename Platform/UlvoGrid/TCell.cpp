// TCell: one cell of the property grid.
#include "TCell.h"

#include <cmath>
#include <cstdio>

#include "SysUtils.h"

bool TCell::ComboValue(int& nWert) const
{
    // Rejects -1 and also a position past the end, since both fields are public and the list can
    // shrink without the index following.
    if (nComboIndex < 0 || nComboIndex >= static_cast<int>(lstComboWerte.size()))
        return false;
    nWert = lstComboWerte[static_cast<std::size_t>(nComboIndex)].nWert;
    return true;
}

void TCell::SelectComboValue(int nWert)
{
    nComboIndex = -1;
    sText = AnsiString();
    for (std::size_t i = 0; i < lstComboWerte.size(); ++i)
        if (lstComboWerte[i].nWert == nWert)
        {
            nComboIndex = static_cast<int>(i);
            sText = lstComboWerte[i].sText;
            return;
        }
}

AnsiString TCell::SpinText(double dWert) const
{
    // llround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    if (eTyp != ctSpinEditComma)
        return IntToStr(static_cast<long long>(std::llround(dWert)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", nDecimals < 0 ? 0 : nDecimals, dWert);
    AnsiString s(buf);
    // AnsiString counts from 1. With two places 1.5 prints as 1.50 and becomes 1,50 for a comma
    // separator.
    for (int i = 1; i <= s.Length(); ++i)
        if (s[i] == '.')
            s[i] = DecimalSeparator;
    return s;
}
