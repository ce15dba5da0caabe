/*
 * Describes a panel product in the database: two single parameters, then 120 parameters with
 * fifteen communication objects each, 1800 in all, so that a parameter's value picks the object a
 * device shows.
 */
#include "TEts2PanelProdukt.h"

#include "SysUtils.h"
#include "TEts2Datenbank.h"

namespace Ets2 {

void AddPanelProdukt(TEts2Datenbank& Db, std::int32_t nProductId)
{
    RecParameter Tasten;
    Tasten.nProductId = nProductId;
    Tasten.sName = "Anzahl Tasten";
    Tasten.nDisplayOrder = ncPanelDisplayOrderTasten;
    Tasten.nDefaultValue = 8;
    Db.AddParameter(Tasten);

    RecParameter DeviceId;
    DeviceId.nProductId = nProductId;
    DeviceId.sName = "DeviceId";
    DeviceId.nDisplayOrder = ncPanelDisplayOrderDeviceId;
    DeviceId.nDefaultValue = 0;
    Db.AddParameter(DeviceId);

    for (int n = 0; n < ncPanelObjekte; ++n)
    {
        RecParameter Param;
        Param.nProductId = nProductId;
        Param.sName = "Objekt " + IntToStr(n);
        Param.nDisplayOrder = ncPanelDisplayOrderBasis + n;
        Param.nDefaultValue = 0;
        // The id must be there before the objects are built, since each of them refers to its
        // parameter by it.
        const std::int32_t nParam = Db.AddParameter(Param);
        // No object is entered for value 0, the default. With n = 5 and v = 9, value 9 of "Objekt
        // 5" (display order 1005) selects object 5 with size code 8.
        for (int v = 1; v <= 15; ++v)
        {
            RecCommObject Objekt;
            Objekt.nProductId = nProductId;
            Objekt.nParameterId = nParam;
            Objekt.nParameterValue = v;
            Objekt.nNumber = n;
            Objekt.nSizeCode = v - 1;
            Objekt.sName = "Objekt " + IntToStr(n);
            Db.AddCommObject(Objekt);
        }
    }
}

} // namespace Ets2
