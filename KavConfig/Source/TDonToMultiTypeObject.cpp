/*
 * Groups modify records by object number and key, then hands out copies stamped with the caller's
 * parent, ask flag and selection.
 */
#include "TDonToMultiTypeObject.h"

#include "NobexLogFkt.h"

namespace KavConfig {

using namespace NobexBasic;

TDonToMultiTypeObject::TDonToMultiTypeObject() = default;
TDonToMultiTypeObject::~TDonToMultiTypeObject() = default;

void TDonToMultiTypeObject::AddZeile(const tagRecModifyE2iData& Zeile)
{
    // A repeated key adds a further variant instead of replacing the earlier one.
    m_mapTabelle[Zeile.recObjekt.wEtsObjektNr].emplace(Zeile.recObjekt.nFunktion, Zeile);
}

bool TDonToMultiTypeObject::GetModifyDataList(std::list<tagRecModifyE2iData>* pListe, int nParentHandle,
                                              short nObjektNr, long lAuswahl, bool bAbfrage)
{
    LOGFKT("TDonToMultiTypeObject::GetModifyDataList");
    if (pListe == nullptr)
        return false;
    // Unlike operator[], find leaves no empty entry behind for an unknown number.
    const auto it = m_mapTabelle.find(nObjektNr);
    if (it == m_mapTabelle.end())
        return true;
    for (const auto& [lKey, Zeile] : it->second)
    {
        tagRecModifyE2iData& Neu = pListe->emplace_back(Zeile);
        Neu.recObjekt.nParentHandle = nParentHandle;
        Neu.recObjekt.fAbfrage = bAbfrage;
        // Rows under keys 1, 2, 2 with lAuswahl 2 get false, true, true.
        Neu.recObjekt.fNeu = lKey == lAuswahl;
    }
    return true;
}

} // namespace KavConfig
