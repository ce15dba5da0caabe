// T_DB_EnumFunktionBasis: holder of the enumerations shared by every key and rocker function.
#pragma once

namespace NobexModulTs {

class T_DB_EnumFunktionBasis
{
public:
    // Function of a key's status LED. A record may hold any signed byte here; the members keep it.
    enum TEnumFktStatusLed : int
    {
        efslImmerAus = 0,
        efslImmerEin = 1,
        efslStatusanzeige = 2,             // "Statusanzeige (Schaltobjekt)"
        efslInvertierteStatusanzeige = 3,  // "Invertierte Statusanzeige (Schaltobjekt)"
        efslBetaetigungsanzeige = 4
    };
};

} // namespace NobexModulTs
