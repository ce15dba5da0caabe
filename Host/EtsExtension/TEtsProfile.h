// TEtsProfile: reads and writes the module profile (the settings file ETS2 keeps for the module)
// through the link.
//
// Values are stored as text: integers in decimal, booleans as "1" and "0". Reading an integer
// follows the profile rules: a missing key gives the default, a stored text that starts with no
// number gives 0 (the leading digits count: "12abc" is 12). A boolean is true for every stored
// number but 0. Every operation answers false when the profile cannot be reached (the link is down);
// the value is then left as it was. Made for one reading or writing pass, on the GUI thread.
#pragma once

#include "AnsiString.h"

namespace EtsBridge {
class TEts2Cdi;
}

class TEtsProfile
{
public:
    explicit TEtsProfile(EtsBridge::TEts2Cdi* pLink);
    ~TEtsProfile();

    bool Read(const AnsiString& sSection, const AnsiString& sKey, int nDefault, int& nWert);
    bool Read(const AnsiString& sSection, const AnsiString& sKey, bool bDefault, bool& bWert);
    bool Write(const AnsiString& sSection, const AnsiString& sKey, int nWert);
    bool Write(const AnsiString& sSection, const AnsiString& sKey, bool bWert);

    // The integer value of a stored text by the profile rules above.
    static int ProfileInt(const AnsiString& sText);

private:
    EtsBridge::TEts2Cdi* m_pLink;
};
