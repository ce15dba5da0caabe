/*
 * Serves record reads one row at a time: the Get methods pass their table's walk slot and the
 * matching Find method of TEts2Datenbank to Read, which turns the mode into a search and the
 * outcome into a result code. Between calls a walk is only a stored filter and the id delivered
 * last, so mode 2 depends on an earlier successful mode 1 for the same table. The database is held
 * by reference and must outlive the reader.
 */
#include "TEts2DalLeser.h"

#include <exception>

namespace Ets2
{

template <typename Rec, typename Find>
int TEts2DalLeser::Read(TEnumTabelle eTabelle, int nMode, const RecDalFilter& f, Rec& rec, Find find)
{
    RecWalk& walk = m_aWalk[eTabelle];
    try
    {
        switch (nMode)
        {
        case 1:
            // Switched off before the search, so that neither a miss nor an exception leaves the
            // previous walk to be continued.
            walk.bActive = false;
            if (!(m_db.*find)(f, -1, rec))
                return DAL_END;
            walk.bActive = true;
            walk.filter = f;
            walk.nLastId = rec.nId;
            return DAL_OK;
        case 2:
            if (!walk.bActive)
                return DAL_ERR;
            // The filter f of this call is ignored; the stored one applies.
            if (!(m_db.*find)(walk.filter, walk.nLastId, rec))
            {
                // A further mode 2 after the end therefore gives DAL_ERR, not DAL_END again.
                walk.bActive = false;
                return DAL_END;
            }
            walk.nLastId = rec.nId;
            return DAL_OK;
        case 3:
            // An id of -1 would match any record.
            if (f.nId == -1)
                return DAL_ERR;
            return (m_db.*find)(f, -1, rec) ? DAL_OK : DAL_END;
        default:
            return DAL_ERR;
        }
    }
    catch (const std::exception&)
    {
        // A failure ends this table's walk in any mode, mode 3 included.
        walk.bActive = false;
        return DAL_ERR;
    }
}

int TEts2DalLeser::GetProject(int nMode, const RecDalFilter& f, RecProject& rec)
{
    return Read(tProject, nMode, f, rec, &TEts2Datenbank::FindProject);
}

int TEts2DalLeser::GetArea(int nMode, const RecDalFilter& f, RecArea& rec)
{
    return Read(tArea, nMode, f, rec, &TEts2Datenbank::FindArea);
}

int TEts2DalLeser::GetLine(int nMode, const RecDalFilter& f, RecLine& rec)
{
    return Read(tLine, nMode, f, rec, &TEts2Datenbank::FindLine);
}

int TEts2DalLeser::GetDevice(int nMode, const RecDalFilter& f, RecDevice& rec)
{
    return Read(tDevice, nMode, f, rec, &TEts2Datenbank::FindDevice);
}

int TEts2DalLeser::GetDeviceObject(int nMode, const RecDalFilter& f, RecDeviceObject& rec)
{
    return Read(tDeviceObject, nMode, f, rec, &TEts2Datenbank::FindDeviceObject);
}

int TEts2DalLeser::GetDeviceParam(int nMode, const RecDalFilter& f, RecDeviceParam& rec)
{
    return Read(tDeviceParam, nMode, f, rec, &TEts2Datenbank::FindDeviceParam);
}

int TEts2DalLeser::GetParameter(int nMode, const RecDalFilter& f, RecParameter& rec)
{
    return Read(tParameter, nMode, f, rec, &TEts2Datenbank::FindParameter);
}

int TEts2DalLeser::GetCommObject(int nMode, const RecDalFilter& f, RecCommObject& rec)
{
    return Read(tCommObject, nMode, f, rec, &TEts2Datenbank::FindCommObject);
}

int TEts2DalLeser::GetMainGroup(int nMode, const RecDalFilter& f, RecMainGroup& rec)
{
    return Read(tMainGroup, nMode, f, rec, &TEts2Datenbank::FindMainGroup);
}

int TEts2DalLeser::GetMiddleGroup(int nMode, const RecDalFilter& f, RecMiddleGroup& rec)
{
    return Read(tMiddleGroup, nMode, f, rec, &TEts2Datenbank::FindMiddleGroup);
}

int TEts2DalLeser::GetSubGroup(int nMode, const RecDalFilter& f, RecSubGroup& rec)
{
    return Read(tSubGroup, nMode, f, rec, &TEts2Datenbank::FindSubGroup);
}

int TEts2DalLeser::GetSubToObject(int nMode, const RecDalFilter& f, RecSubToObject& rec)
{
    return Read(tSubToObject, nMode, f, rec, &TEts2Datenbank::FindSubToObject);
}

void TEts2DalLeser::Reset()
{
    m_aWalk = {};
}

} // namespace Ets2
