/*
 * Turns typed group address text into main, middle and sub group numbers, and addresses back into
 * a search or display form. Text is taken apart from its right end: the last delimiter splits off
 * the final part, and the remainder goes through the same step for the next level. Parsing itself
 * is silent; the public parser adds the message box, which keeps blank text quiet and reports
 * wrong text. No state is kept between calls.
 */
#include "TGrpAddrText.h"
#include "NobexLogFkt.h"

#include <cstring>

#include "KavTexte.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TGruppenAdresse.h"

namespace KavConfig {

namespace {

// strchr also matches the terminating zero of the list, so '\0' is ruled out first; otherwise a
// zero character would count as a delimiter.
bool IstTrenner(char c) { return c != '\0' && std::strchr(TGrpAddrText::pszTrenner, c) != nullptr; }

// 1-based position of the last delimiter of s, 0 when it has none.
int LetzterTrenner(const AnsiString& s)
{
    for (int i = s.Length(); i >= 1; --i)
        if (IstTrenner(s[i]))
            return i;
    return 0;
}

// A whole decimal number (digits with an optional sign); false for anything else.
bool GanzeZahl(const AnsiString& s, long long& n)
{
    const std::string& t = s.str();
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    // A lone sign has no digits and is refused; the limit of 12 digits keeps n far inside long
    // long.
    if (i == t.size() || t.size() - i > 12)
        return false;
    n = 0;
    for (std::size_t k = i; k < t.size(); ++k)
    {
        if (t[k] < '0' || t[k] > '9')
            return false;
        n = n * 10 + (t[k] - '0');
    }
    if (t[0] == '-')
        n = -n;
    return true;
}

// With p = 0 Rest gives the whole text and Vor an empty one, which is how a missing delimiter is
// handled.
AnsiString Rest(const AnsiString& s, int p) { return s.SubString(p + 1, s.Length() - p); }
AnsiString Vor(const AnsiString& s, int p) { return s.SubString(1, p > 0 ? p - 1 : 0); }

// The parse without the message: true with the parts.
bool Lesen(const AnsiString& sText, bool bDrei, TGrpAddrText::EForm eForm, short& nMain, short& nMiddle, short& nSub)
{
    AnsiString s = sText.Trim();
    const int nInt = s.Pos("int");
    if (nInt > 1)
        return false;
    if (nInt == 1)
    {
        if (eForm != TGrpAddrText::EForm::MitIntern)
            return false;
        const AnsiString r = Rest(s, 3);
        long long n = 0;
        // "int/5" leaves r = "/5" and n = 5. "int/-5" is refused because '-' is itself a delimiter
        // and stands at position 2.
        if (r.IsEmpty() || !IstTrenner(r[1]) || LetzterTrenner(r) != 1 || !GanzeZahl(Rest(r, 1), n) || n < 0 ||
            n > 32767)
            return false;
        nMain = 0;
        nMiddle = 0;
        nSub = static_cast<short>(n);
        return true;
    }
    int p = LetzterTrenner(s);
    long long nLast = 0, nMid = 0, nM = 0;
    if (p == 0 || !GanzeZahl(Rest(s, p), nLast))
        return false;
    s = Vor(s, p);
    if (bDrei)
    {
        p = LetzterTrenner(s);
        if (p == 0 || !GanzeZahl(Rest(s, p), nMid))
            return false;
        s = Vor(s, p);
    }
    if (!GanzeZahl(s, nM) || nM < 0 || nM > 15)
        return false;
    if (bDrei ? (nMid < 0 || nMid > 7 || nLast < 0 || nLast > 255) : (nLast < 0 || nLast > 2047))
        return false;
    if (!bDrei)
    {
        // A two-level sub number of 1000 becomes middle 3 and sub 232 (3 * 256 + 232).
        nMid = nLast >> 8;
        nLast &= 255;
    }
    if (eForm == TGrpAddrText::EForm::OhneNull && nM == 0 && nMid == 0 && nLast == 0)
        return false;
    nMain = static_cast<short>(nM);
    nMiddle = static_cast<short>(nMid);
    nSub = static_cast<short>(nLast);
    return true;
}

} // namespace

bool TGrpAddrText::StringToGrpAddr(const AnsiString& sText, int nStufen, EForm eForm, short& nMain, short& nMiddle,
                                   short& nSub)
{
    LOGFKT("TGrpAddrText::StringToGrpAddr");
    if (sText.Trim().IsEmpty())
        return false;
    // An nStufen other than 3 is read as two levels. The parts are written on success alone, so
    // they keep their values after a refusal.
    if (Lesen(sText, nStufen == 3, eForm, nMain, nMiddle, nSub))
        return true;
    MessageBox(nullptr, GetKavText(9180), GetKavText(9003), MB_OK);
    return false;
}

AnsiString TGrpAddrText::StringToSearchGrpAddr(const AnsiString& sText, const AnsiString& sTrenner, int nStufen)
{
    LOGFKT("TGrpAddrText::StringToSearchGrpAddr");
    AnsiString s = sText.Trim();
    if (s.IsEmpty() || (nStufen != 2 && nStufen != 3))
        return AnsiString();
    int p = LetzterTrenner(s);
    const AnsiString b = Rest(s, p);
    s = Vor(s, p);
    AnsiString c;
    if (nStufen == 3)
    {
        p = LetzterTrenner(s);
        c = Rest(s, p);
        s = Vor(s, p);
    }
    if (nStufen == 2)
        return s + sTrenner + b;
    // "2/7" with three levels leaves b = "7", c = "2" and s empty, which gives "2/7" without a
    // leading separator.
    return (s.IsEmpty() ? AnsiString() : s + sTrenner) + c + sTrenner + b;
}

bool TGrpAddrText::ChangeKeyAllowed(char cKey)
{
    LOGFKT("TGrpAddrText::ChangeKeyAllowed");
    return (cKey >= '0' && cKey <= '9') || cKey == '\b' || IstTrenner(cKey);
}

bool TGrpAddrText::SelectionKeyAllowed(char cKey)
{
    LOGFKT("TGrpAddrText::SelectionKeyAllowed");
    return ChangeKeyAllowed(cKey) || cKey == 'i' || cKey == 'n' || cKey == 't';
}

AnsiString TGrpAddrText::GrpAddrString(std::uint16_t wAdresse, bool bDreiStufig)
{
    LOGFKT("TGrpAddrText::GrpAddrString");
    return wAdresse == 0 ? AnsiString() : NobexUlvoEts::TGruppenAdresse::Text(wAdresse, bDreiStufig);
}

} // namespace KavConfig
