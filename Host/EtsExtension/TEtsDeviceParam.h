// TEtsDeviceParam: the device parameters of one ETS2 device and the device objects they make appear.
//
// A device parameter is known by its display order (or by its name). Setting its value makes ETS2
// create the device objects that the value calls for and remove the others; the object list then
// holds the objects the parameter carries. Result codes of every operation:
//   0 done, 1 the parameter (or its device) is not in the project database, 2 ETS2 refused to set
//   the value (the objects could not be made), 3 reading the project database failed.
// Failures of the link itself are the link's exceptions and pass through. GUI thread only.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <list>
#include <map>

#include "Ets2Protocol.h"

namespace EtsBridge {
class TEts2Cdi;
}

// One device object that a parameter carries.
struct tagDAL_OBJECT_INFO
{
    AnsiString sObjectName;        // name of its communication object
    AnsiString sFunctionText;      // function text of its communication object
    std::int32_t lObjectId = 0;    // ETS communication-object id
    std::int32_t lDeviceObjectId = 0;
    std::uint16_t wObjectNumber = 0;
    std::uint8_t bObjectType = 0;  // size code of the object (0 to 15)
    std::int32_t lValueA = 0;      // the device-parameter id of the parameter that carries it
    std::int32_t lValueB = 0;      // the parameter value that makes it appear
};

class TEtsDeviceParam
{
public:
    static constexpr std::uint8_t nOk = 0;
    static constexpr std::uint8_t nNichtGefunden = 1;
    static constexpr std::uint8_t nFehlerErzeugen = 2;
    static constexpr std::uint8_t nFehlerLesen = 3;

    TEtsDeviceParam(EtsBridge::TEts2Cdi* pLink, long lDeviceId);
    ~TEtsDeviceParam();

    // The parameter's value and the objects it carries now (appended to lstObjekte).
    std::uint8_t GetDeviceParamData(short nDisplayOrder, long& lWert, std::list<tagDAL_OBJECT_INFO>& lstObjekte);
    // Sets the value; afterwards lstObjekte gets the objects the parameter carries.
    std::uint8_t SetDeviceParamData(short nDisplayOrder, long lWert, std::list<tagDAL_OBJECT_INFO>& lstObjekte);
    // Sets the parameter of that name (compared as it stands).
    std::uint8_t SetDeviceParamData(const AnsiString& sName, long lWert);

    long GetDeviceId() const { return m_lDeviceId; }

private:
    struct RecParam
    {
        std::int32_t lDeviceParamId = 0;
        std::int32_t lParameterId = 0;
        std::int32_t lWert = 0;
    };
    // Finds the device parameter of a display order; result code as above.
    std::uint8_t FindByDisplayOrder(short nDisplayOrder, RecParam& rec);
    std::uint8_t FindByName(const AnsiString& sName, RecParam& rec);
    std::uint8_t ReadObjects(const RecParam& rec, std::list<tagDAL_OBJECT_INFO>& lstObjekte);
    std::uint8_t SetValue(const RecParam& rec, long lWert);

    EtsBridge::TEts2Cdi* m_pLink;
    long m_lDeviceId;
    // What stays while the device exists: its parameters by display order, and the communication
    // objects of each parameter of the product (by parameter id).
    std::map<short, RecParam> m_mapDisplayOrder;
    long m_lProduktId = -1;
    std::map<std::int32_t, RecParam> m_mapGeraeteParameter;   // by parameter id
    std::map<std::int32_t, std::map<std::int32_t, EtsBridge::DAL_COMM_OBJECT>> m_mapCommObjekte;
};
