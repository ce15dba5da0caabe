// TDonToMultiTypeObject: the communication-object table of the panel's modules: for each DON (the
// table block of a key, rocker, rocker status, the push-button lock or a controller part) the rows
// of every selection, each a modify record of one communication object.
//
// The constructor builds the whole table; it never changes afterwards and every query works on
// copies. Iteration runs by DON ascending, within a DON by selection ascending, and rows of one
// selection keep the order in which they were added. One table per panel instance.
#pragma once

#include <list>
#include <map>

#include "NobexHostMessages.h"

namespace KavConfig {

class TDonToMultiTypeObject
{
public:
    using TMuMapMultiTypeObjectData = std::multimap<std::int32_t, NobexBasic::tagRecModifyE2iData>;
    using TMapTabelle = std::map<std::int16_t, TMuMapMultiTypeObjectData>;

    TDonToMultiTypeObject();
    ~TDonToMultiTypeObject();

    // Enters one more row under its DON (recObjekt.wEtsObjektNr) and selection (recObjekt.nFunktion).
    void AddZeile(const NobexBasic::tagRecModifyE2iData& Zeile);

    // The DON's rows with the owner handle and the ask flag, create set on the rows of the selection;
    // empty for a DON the table lacks.
    void GetObjectList(std::int32_t nOwnerHandle, std::int16_t nDon, TMuMapMultiTypeObjectData& mapErgebnis,
                       std::uint8_t bAbfrage, std::int32_t lAuswahl) const;

    // Appends GetObjectList's rows in table order (nothing for a DON the table lacks). False only for
    // a null list.
    bool GetModifyDataList(std::list<NobexBasic::tagRecModifyE2iData>* pListe, int nParentHandle, short nObjektNr,
                           long lAuswahl, bool bAbfrage);

    const TMapTabelle& GetTabelle() const { return m_mapTabelle; }

private:
    // One row under its selection: kind 0, memory class 0, no owner, the DON as number.
    static void MakeObjData(TMuMapMultiTypeObjectData& mapArbeit, std::int16_t nDon, std::uint8_t bAbfrage,
                            std::uint8_t bNeu, std::uint8_t bStatus, std::uint8_t bAktualisieren,
                            std::uint8_t bUebertragen, std::uint8_t bKommunikation, std::uint8_t bSchreiben,
                            std::uint8_t bLesen, std::uint8_t bReserve, std::int32_t eIdentifier,
                            std::uint8_t eObjektTyp, const AnsiString& sFunktionsName, const AnsiString& sName,
                            std::int32_t nSlot, std::int32_t nPosOffset, std::int32_t lAuswahl);
    void BaueTabelle();

    TMapTabelle m_mapTabelle;
};

} // namespace KavConfig
