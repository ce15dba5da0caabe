/*
 * Replaces an object's set of global parameters: the map is cleared first, so ids from an earlier
 * call do not linger.
 */
#include "VkGridAnbindung.h"

#include "TGlobalParameter.h"

namespace NobexModulVk {

void SetzeGlobaleParameter(NobexBasic::TDataBasis& Objekt, std::initializer_list<int> aIds)
{
    Objekt.ClearGlobalParameterMap();
    for (const int nId : aIds) {
        auto* pParameter = new NobexBasic::TGlobalParameter;
        pParameter->nId = nId;
        pParameter->bFlag = true;
        Objekt.InsertGlobalParameterDataIntoMap(nId, pParameter); // the map owns it
    }
}

} // namespace NobexModulVk
