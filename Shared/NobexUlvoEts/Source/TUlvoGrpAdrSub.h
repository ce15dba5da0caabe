// TUlvoGrpAdrSub: the node of a sub group (a group address) of the ETS2 project (type 5003); objects
// are linked to it by dropping them on it.
#pragma once

#include "TUlvoGrpAdrBasis.h"

class TEtsSubGroup;

namespace NobexUlvoEts {

class TUlvoGrpAdrSub : public TUlvoGrpAdrBasis
{
public:
    static constexpr int ncTyp = 5003;
    static constexpr int ncIcon = 92;
    static constexpr int ncIconBelegt = 93;
    // Data-transport code that asks the device for the rows of the linked objects.
    static constexpr int ncCodeObjektDaten = 6;

    // pGroup may be null; it stays the group reader's. The size type starts free (-1); the device
    // instance sets it from the ETS2 sub group.
    TUlvoGrpAdrSub(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle,
                   TEtsSubGroup* pGroup);
    ~TUlvoGrpAdrSub() override;

    TEtsSubGroup* GetGroup() const { return m_pGroup; }

    // Size code of the objects linked to the group (0 to 15), -1 while free. Set by the device
    // instance when it makes the node and when it links an ETS object to it.
    int nSubAdrTyp = -1;
    int GetSubAdrTyp() const;
    void SetSubAdrTyp(int nTyp);

    int GetTyp() const override;
    int GetIcon() const override;
    AnsiString GetName(bool bMitPosition) const override;
    int GetEtsId() const override;
    std::uint16_t GetGrpAddr() const override;
    // lId 0 (or the own id): the address of the own sub group; another id: the address of that sub
    // group, asked from the group reader; 0xFFFF without group or for an unknown id.
    std::uint16_t GetKomplettGrpAdr(long lId) const override;
    // The printed address of the sub group (the group reader's form for its level setting).
    AnsiString GetKomplettGrpAdrString(long lId) const override;

    // Communication objects (806, 807) may be dropped here.
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    // Sends WM_USER_LINKTOSUBGROUP (own ETS id, object handle), then posts WM_USER_UPDATEICON (object, 0).
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    // Lists the linked objects (rows from the device) in the list view; the grid stays empty.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;

private:
    TEtsSubGroup* m_pGroup;
};

} // namespace NobexUlvoEts
