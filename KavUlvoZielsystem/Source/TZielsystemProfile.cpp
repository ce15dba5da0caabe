/*
 * Turns typed settings into profile text and back, with the link doing the actual storing. The
 * numeric and bool reads go through ReadZahl and are then narrowed to their type; the numeric
 * writes all end in the 32-bit overload. ProfileRW relies on both directions, so it writes back
 * the narrowed value: a text "300" read as 8 bits is stored as "44".
 */
#include "TZielsystemProfile.h"

#include "SysUtils.h"
#include "TEts2Cdi.h"

namespace KavUlvoZielsystem {

// The link deals only in text, so the default goes in as decimal text and takes the same way
// through StrToInt as a stored value.
std::int32_t TZielsystemProfile::ReadZahl(const AnsiString& sSection, const AnsiString& sKey, std::uint32_t dwDefault)
{
    AnsiString sDefault;
    sDefault.printf("%lu", static_cast<unsigned long>(dwDefault));
    AnsiString sWert;
    pEts2Cdi->ProfileRead(sSection, sKey, sDefault, sWert);
    return StrToInt(sWert);
}

// Any number but 0 counts as true; after ProfileRW a stored "2" therefore stands as "1".
bool TZielsystemProfile::ProfileRead(const AnsiString& sSection, const AnsiString& sKey, bool bDefault)
{
    return ReadZahl(sSection, sKey, bDefault ? 1 : 0) != 0;
}

std::uint8_t TZielsystemProfile::ProfileRead(const AnsiString& sSection, const AnsiString& sKey, std::uint8_t bDefault)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(ReadZahl(sSection, sKey, bDefault)));
}

std::uint16_t TZielsystemProfile::ProfileRead(const AnsiString& sSection, const AnsiString& sKey,
                                              std::uint16_t wDefault)
{
    // Keeps the low 16 bits without a range check: "70000" yields 4464, "-1" yields 65535.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadZahl(sSection, sKey, wDefault)));
}

std::uint32_t TZielsystemProfile::ProfileRead(const AnsiString& sSection, const AnsiString& sKey,
                                              std::uint32_t dwDefault)
{
    return static_cast<std::uint32_t>(ReadZahl(sSection, sKey, dwDefault));
}

AnsiString TZielsystemProfile::ProfileRead(const AnsiString& sSection, const AnsiString& sKey,
                                           const AnsiString& sDefault)
{
    AnsiString sWert;
    pEts2Cdi->ProfileRead(sSection, sKey, sDefault, sWert);
    return sWert;
}

void TZielsystemProfile::ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, bool b)
{
    pEts2Cdi->ProfileWrite(sSection, sKey, b ? "1" : "0");
}

void TZielsystemProfile::ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, std::uint8_t b)
{
    // The cast picks the 32-bit overload; without it the call would resolve to this method again
    // and never end.
    ProfileWrite(sSection, sKey, static_cast<std::uint32_t>(b));
}

void TZielsystemProfile::ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, std::uint16_t w)
{
    ProfileWrite(sSection, sKey, static_cast<std::uint32_t>(w));
}

void TZielsystemProfile::ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, std::uint32_t dw)
{
    AnsiString s;
    s.printf("%lu", static_cast<unsigned long>(dw));
    pEts2Cdi->ProfileWrite(sSection, sKey, s);
}

// Needs a real AnsiString: a bare string literal as value would choose the bool overload, because
// C++ prefers the pointer-to-bool conversion to a constructor call.
void TZielsystemProfile::ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& s)
{
    pEts2Cdi->ProfileWrite(sSection, sKey, s);
}

} // namespace KavUlvoZielsystem
