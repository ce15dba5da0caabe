// TEts2DalLeser: the link's record reads (Dal...) with their walk modes over the project database.
//
// Mode 1 gives the first record that matches id and filters (-1 matches all) and starts a walk of
// that table; mode 2 gives the next record of the walk, with the id and filters of its mode 1;
// mode 3 gives the record of one id (filters still apply). Results: 0 a record was delivered,
// DAL_END (4) no (further) record, DAL_ERR (5) an unknown mode, mode 2 without a walk, mode 3
// without an id, or a failure of the database. Each table has a walk of its own, so reading
// other tables (or single records by id) in the middle of a walk does not disturb it, and a walk
// goes on correctly when the current record was deleted meanwhile (it continues after its id).
// One reader per client; not shared between threads.
#pragma once

#include "TEts2Datenbank.h"

#include <array>

namespace Ets2
{

class TEts2DalLeser
{
public:
    static constexpr int DAL_OK = 0;
    static constexpr int DAL_END = 4;
    static constexpr int DAL_ERR = 5;

    explicit TEts2DalLeser(TEts2Datenbank& db) : m_db(db) {}

    int GetProject(int nMode, const RecDalFilter& f, RecProject& rec);
    int GetArea(int nMode, const RecDalFilter& f, RecArea& rec);
    int GetLine(int nMode, const RecDalFilter& f, RecLine& rec);
    int GetDevice(int nMode, const RecDalFilter& f, RecDevice& rec);
    int GetDeviceObject(int nMode, const RecDalFilter& f, RecDeviceObject& rec);
    int GetDeviceParam(int nMode, const RecDalFilter& f, RecDeviceParam& rec);
    int GetParameter(int nMode, const RecDalFilter& f, RecParameter& rec);
    int GetCommObject(int nMode, const RecDalFilter& f, RecCommObject& rec);
    int GetMainGroup(int nMode, const RecDalFilter& f, RecMainGroup& rec);
    int GetMiddleGroup(int nMode, const RecDalFilter& f, RecMiddleGroup& rec);
    int GetSubGroup(int nMode, const RecDalFilter& f, RecSubGroup& rec);
    int GetSubToObject(int nMode, const RecDalFilter& f, RecSubToObject& rec);

    // Forgets every walk (a new client).
    void Reset();

private:
    enum TEnumTabelle
    {
        tProject, tArea, tLine, tDevice, tDeviceObject, tDeviceParam, tParameter, tCommObject,
        tMainGroup, tMiddleGroup, tSubGroup, tSubToObject, tCount
    };
    struct RecWalk
    {
        bool bActive = false;
        RecDalFilter filter;
        std::int64_t nLastId = 0;
    };

    template <typename Rec, typename Find>
    int Read(TEnumTabelle eTabelle, int nMode, const RecDalFilter& f, Rec& rec, Find find);

    TEts2Datenbank& m_db;
    std::array<RecWalk, tCount> m_aWalk;
};

} // namespace Ets2
