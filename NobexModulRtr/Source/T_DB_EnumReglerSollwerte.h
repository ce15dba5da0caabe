// T_DB_EnumReglerSollwerte: holder of the codes of the controller's set points.
#pragma once

namespace NobexModulRtr {

class T_DB_EnumReglerSollwerte
{
public:
    // Also the codes of the standby change, the night change and the dead-zone shift. The grid offers
    // 0 and 2; 1 and 3 come only from stored records.
    enum TEnumAenderungSollwertBasisTemp
    {
        easDeaktiviert = 0,
        easAmGeraet = 1,
        easUeberBus = 2,
        easAmGeraetUndUeberBus = 3
    };
    enum TEnumTotzonenPosition
    {
        etzSymmetrisch = 0,
        etzAsymmetrisch = 1
    };
};

} // namespace NobexModulRtr
