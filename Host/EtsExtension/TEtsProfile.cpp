/*
 * Carries integers and booleans as text over the link's profile calls. A boolean read goes through
 * the integer read, which hands over the default as text and parses what comes back with
 * ProfileInt, so default and stored value take the same path. Without a link every read and write
 * answers false before any call.
 */
#include "TEtsProfile.h"

#include "TEts2Cdi.h"

#include <climits>

using namespace EtsBridge;

TEtsProfile::TEtsProfile(TEts2Cdi* pLink) : m_pLink(pLink)
{
}

TEtsProfile::~TEtsProfile() = default;

int TEtsProfile::ProfileInt(const AnsiString& sText)
{
    const std::string& s = sText.str();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool bMinus = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        bMinus = s[i++] == '-';
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    {
        n = n * 10 + (s[i] - '0');
        // Held at one above INT_MAX, so n cannot overflow however many digits follow and
        // "-2147483648" still comes out exactly; without a minus, "99999999999" ends as
        // 2147483647.
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (bMinus)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<int>(n);
}

bool TEtsProfile::Read(const AnsiString& sSection, const AnsiString& sKey, int nDefault, int& nWert)
{
    if (!m_pLink)
        return false;
    AnsiString s;
    if (!m_pLink->ProfileRead(sSection, sKey, AnsiString(nDefault), s))
        return false;
    nWert = ProfileInt(s);
    return true;
}

bool TEtsProfile::Read(const AnsiString& sSection, const AnsiString& sKey, bool bDefault, bool& bWert)
{
    // A local takes the number, so bWert stays untouched when the read fails.
    int n = 0;
    if (!Read(sSection, sKey, bDefault ? 1 : 0, n))
        return false;
    bWert = n != 0;
    return true;
}

bool TEtsProfile::Write(const AnsiString& sSection, const AnsiString& sKey, int nWert)
{
    return m_pLink && m_pLink->ProfileWrite(sSection, sKey, AnsiString(nWert));
}

bool TEtsProfile::Write(const AnsiString& sSection, const AnsiString& sKey, bool bWert)
{
    return m_pLink && m_pLink->ProfileWrite(sSection, sKey, AnsiString(bWert ? "1" : "0"));
}
