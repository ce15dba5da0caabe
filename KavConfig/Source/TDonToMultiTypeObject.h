// TDonToMultiTypeObject: the communication-object table of the panel's modules: for each object
// number (the table block of a key, rocker or controller part) the variants its objects can take,
// each variant a modify record of one object, under the function key that selects it.
//
// The rows are entered by the module-host issue's table (and by tests through AddZeile); one table
// per panel instance.
#pragma once

#include <list>
#include <map>

#include "NobexHostMessages.h"

namespace KavConfig {

class TDonToMultiTypeObject
{
public:
    TDonToMultiTypeObject();
    ~TDonToMultiTypeObject();

    // Enters a row under its object number (recObjekt.wEtsObjektNr) and key (recObjekt.nFunktion).
    void AddZeile(const NobexBasic::tagRecModifyE2iData& Zeile);

    // Appends one modify record per variant of the object number (nothing when it has none), each with
    // the parent handle and the ask flag, fNeu set on the variants of the selected key and cleared on
    // the others. False only for a null list.
    bool GetModifyDataList(std::list<NobexBasic::tagRecModifyE2iData>* pListe, int nParentHandle, short nObjektNr,
                           long lAuswahl, bool bAbfrage);

private:
    // Object number -> (key -> rows, in the order entered).
    std::map<int, std::multimap<long, NobexBasic::tagRecModifyE2iData>> m_mapTabelle;
};

} // namespace KavConfig
