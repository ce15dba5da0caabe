// T_DB_EnumReglerStellgroessenStatusAusgabe: holder of the codes of the controller's output object.
#pragma once

namespace NobexModulRtr {

class T_DB_EnumReglerStellgroessenStatusAusgabe
{
public:
    // Output direction of a manipulated variable.
    enum TEnumAusgabe
    {
        eagInvertiert = 0,
        eagNormal = 1
    };
    enum TEnumStatusRegler
    {
        esrKeinStatus = 0,
        esrReglerAllgemein = 1,
        esrEinzelnerZustand = 2
    };
    enum TEnumEinzelStatus
    {
        eesKomfort = 0,
        eesStandby = 1,
        eesNacht = 2,
        eesFrostHitze = 3,
        eesReglerGesperrt = 4,
        eesHeizenKuehlen = 5,
        eesReglerInaktiv = 6,
        eesFrostalarm = 7
    };
};

} // namespace NobexModulRtr
