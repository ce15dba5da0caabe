/*
 * Reads and sets the parameters of one ETS2 device through the link and can report the device
 * objects that belong to them. The get and set calls first find the parameter, by display order or
 * by name, and work on with the record found. Ids and product data are kept in maps between calls,
 * while values and device objects are read from the link each time. The find step also catches a
 * null link, so the later steps must run only after it has succeeded.
 */
#include "TEtsDeviceParam.h"

#include "TEts2Cdi.h"

#include <map>

using namespace EtsBridge;

TEtsDeviceParam::TEtsDeviceParam(TEts2Cdi* pLink, long lDeviceId) : m_pLink(pLink), m_lDeviceId(lDeviceId)
{
}

TEtsDeviceParam::~TEtsDeviceParam() = default;

std::uint8_t TEtsDeviceParam::FindByDisplayOrder(short nDisplayOrder, RecParam& rec)
{
    if (!m_pLink)
        return nFehlerLesen;
    // The product and the ids of the device's parameters stay while the device exists: they are read
    // once; the value is read every time.
    if (const auto it = m_mapDisplayOrder.find(nDisplayOrder); it != m_mapDisplayOrder.end())
    {
        DAL_DEVICE_PARAM dp;
        // The kept ids count only if the record read back still names the same parameter; the
        // device-parameter id alone would not show a change.
        if (m_pLink->DalGetDeviceParamData(DAL_MODE_BY_ID, it->second.lDeviceParamId, m_lDeviceId, &dp) == DAL_OK &&
            dp.lParameterId == it->second.lParameterId)
        {
            rec = it->second;
            rec.lWert = dp.lValue;
            return nOk;
        }
        m_mapDisplayOrder.erase(it);   // gone meanwhile: searched anew
    }
    int nResult = DAL_OK;
    // A negative id means the product is not yet known, so after a failed read the next call tries
    // again.
    if (m_lProduktId < 0)
    {
        DAL_DEVICE dev;
        nResult = m_pLink->DalGetDeviceData(DAL_MODE_BY_ID, m_lDeviceId, -1, -1, -1, -1, &dev);
        if (nResult != DAL_OK)
            return nResult == DAL_END ? nNichtGefunden : nFehlerLesen;
        m_lProduktId = dev.lProductId;
    }
    DAL_PARAMETER par;
    nResult = m_pLink->DalGetParameterData(DAL_MODE_FIRST, -1, m_lProduktId, nDisplayOrder, &par);
    if (nResult != DAL_OK)
        return nResult == DAL_END ? nNichtGefunden : nFehlerLesen;
    // The device's parameters are listed once; a parameter not in that list is looked for anew.
    auto it = m_mapGeraeteParameter.find(par.lParameterId);
    if (it == m_mapGeraeteParameter.end())
    {
        // The list is rebuilt whole, so entries from an earlier walk do not linger beside the new
        // ones.
        m_mapGeraeteParameter.clear();
        DAL_DEVICE_PARAM dp;
        int nMode = DAL_MODE_FIRST;
        while ((nResult = m_pLink->DalGetDeviceParamData(nMode, -1, m_lDeviceId, &dp)) == DAL_OK)
        {
            m_mapGeraeteParameter[dp.lParameterId] = RecParam{dp.lDeviceParamId, dp.lParameterId, dp.lValue};
            nMode = DAL_MODE_NEXT;
        }
        if (nResult != DAL_END)
        {
            m_mapGeraeteParameter.clear();
            return nFehlerLesen;
        }
        it = m_mapGeraeteParameter.find(par.lParameterId);
        if (it == m_mapGeraeteParameter.end())
            return nNichtGefunden;
        rec = it->second;
    }
    else
    {
        DAL_DEVICE_PARAM dp;
        // This list comes from an earlier call: its ids are used again, but the value needs a new
        // read.
        nResult = m_pLink->DalGetDeviceParamData(DAL_MODE_BY_ID, it->second.lDeviceParamId, m_lDeviceId, &dp);
        if (nResult != DAL_OK)
            return nResult == DAL_END ? nNichtGefunden : nFehlerLesen;
        rec = it->second;
        rec.lWert = dp.lValue;
    }
    m_mapDisplayOrder[nDisplayOrder] = rec;
    return nOk;
}

// Walks the device's parameters and looks up the name of each by its parameter id, stopping at the
// first match. Nothing is kept, so the next call walks again.
std::uint8_t TEtsDeviceParam::FindByName(const AnsiString& sName, RecParam& rec)
{
    if (!m_pLink)
        return nFehlerLesen;
    DAL_DEVICE_PARAM dp;
    int nMode = DAL_MODE_FIRST;
    int nResult;
    while ((nResult = m_pLink->DalGetDeviceParamData(nMode, -1, m_lDeviceId, &dp)) == DAL_OK)
    {
        DAL_PARAMETER par;
        const int nPar = m_pLink->DalGetParameterData(DAL_MODE_BY_ID, dp.lParameterId, -1, -1, &par);
        // A missing parameter record (DAL_END) only rules out this entry, whereas another failure
        // ends the search.
        if (nPar != DAL_OK && nPar != DAL_END)
            return nFehlerLesen;
        if (nPar == DAL_OK && par.sName == sName)
        {
            rec.lDeviceParamId = dp.lDeviceParamId;
            rec.lParameterId = dp.lParameterId;
            rec.lWert = dp.lValue;
            return nOk;
        }
        nMode = DAL_MODE_NEXT;
    }
    return nResult == DAL_END ? nNichtGefunden : nFehlerLesen;
}

std::uint8_t TEtsDeviceParam::ReadObjects(const RecParam& rec, std::list<tagDAL_OBJECT_INFO>& lstObjekte)
{
    // The communication objects of the parameter (the product's, read once), then the device's
    // objects made from them (read every time: a value makes ETS2 add and remove them).
    int nMode = DAL_MODE_FIRST;
    int nResult;
    auto itComm = m_mapCommObjekte.find(rec.lParameterId);
    if (itComm == m_mapCommObjekte.end())
    {
        // Collected apart and stored only after a complete walk, so a failed read is not
        // remembered as a shorter list. A parameter without communication objects gets an empty
        // map and is not asked for again.
        std::map<std::int32_t, DAL_COMM_OBJECT> mapNeu;
        DAL_COMM_OBJECT co;
        while ((nResult = m_pLink->DalGetCommunicationObjectData(nMode, -1, rec.lParameterId, -1, &co)) == DAL_OK)
        {
            mapNeu[co.lCommObjectId] = co;
            nMode = DAL_MODE_NEXT;
        }
        if (nResult != DAL_END)
            return nFehlerLesen;
        itComm = m_mapCommObjekte.emplace(rec.lParameterId, std::move(mapNeu)).first;
    }
    const std::map<std::int32_t, DAL_COMM_OBJECT>& mapComm = itComm->second;
    DAL_DEVICE_OBJECT obj;
    nMode = DAL_MODE_FIRST;
    while ((nResult = m_pLink->DalGetDeviceObjectData(nMode, -1, m_lDeviceId, &obj)) == DAL_OK)
    {
        // Switched before the filter below; a skipped object would otherwise restart the walk at
        // the first record without end.
        nMode = DAL_MODE_NEXT;
        const auto it = mapComm.find(obj.lCommObjectId);
        if (it == mapComm.end())
            continue;
        tagDAL_OBJECT_INFO info;
        info.sObjectName = it->second.sObjectName;
        info.sFunctionText = it->second.sFunctionText;
        info.lObjectId = obj.lCommObjectId;
        info.lDeviceObjectId = obj.lDeviceObjectId;
        info.wObjectNumber = obj.wObjectNumber;
        info.bObjectType = static_cast<std::uint8_t>(obj.wSizeCode);
        info.lValueA = rec.lDeviceParamId;
        info.lValueB = it->second.lParamValue;
        // Entries are appended one by one, so after nFehlerLesen the caller's list can hold part
        // of the objects.
        lstObjekte.push_back(info);
    }
    return nResult == DAL_END ? nOk : nFehlerLesen;
}

std::uint8_t TEtsDeviceParam::SetValue(const RecParam& rec, long lWert)
{
    const int nResult = m_pLink->CoSetDeviceParameterValueLong(rec.lDeviceParamId, lWert, false, true);
    // Results 1 and 2 both count as set; any other becomes nFehlerErzeugen.
    return (nResult == 1 || nResult == 2) ? nOk : nFehlerErzeugen;
}

std::uint8_t TEtsDeviceParam::GetDeviceParamData(short nDisplayOrder, long& lWert,
                                                 std::list<tagDAL_OBJECT_INFO>& lstObjekte)
{
    RecParam rec;
    const std::uint8_t nResult = FindByDisplayOrder(nDisplayOrder, rec);
    if (nResult != nOk)
        return nResult;
    // lWert stays untouched when the parameter is not found, but is already filled if reading the
    // objects fails.
    lWert = rec.lWert;
    return ReadObjects(rec, lstObjekte);
}

std::uint8_t TEtsDeviceParam::SetDeviceParamData(short nDisplayOrder, long lWert,
                                                 std::list<tagDAL_OBJECT_INFO>& lstObjekte)
{
    RecParam rec;
    std::uint8_t nResult = FindByDisplayOrder(nDisplayOrder, rec);
    if (nResult != nOk)
        return nResult;
    // The value goes first because it decides which objects exist. If the read after it fails,
    // nFehlerLesen comes back although the value is already set.
    nResult = SetValue(rec, lWert);
    if (nResult != nOk)
        return nResult;
    return ReadObjects(rec, lstObjekte);
}

std::uint8_t TEtsDeviceParam::SetDeviceParamData(const AnsiString& sName, long lWert)
{
    RecParam rec;
    const std::uint8_t nResult = FindByName(sName, rec);
    if (nResult != nOk)
        return nResult;
    return SetValue(rec, lWert);
}
