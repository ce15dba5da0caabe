// TUlvoInternGrpSub: an internal group of the device (type 5006): a numbered group that links
// communication objects inside the device and never reaches ETS2.
//
// Number 1 to 32767; its address value is number | 0x8000 and it prints as "int/" followed by the
// whole number (the old code printed and compared the low 12 bits only, so that 4097 showed as 1).
// Record (Typ 5006, Parent = the internal-group folder): Param1 position id (= the number),
// Param10 number | 0x8000, Param11 size type (size code of the linked objects, -1 free).
#pragma once

#include "TUlvoGrpAdrBasis.h"

namespace NobexUlvoEts {

class TUlvoInternGrpSub : public TUlvoGrpAdrBasis
{
public:
    static constexpr int ncTyp = 5006;
    static constexpr int ncIcon = 94;
    static constexpr int ncIconBelegt = 95;
    // Data-transport code that asks the device for the rows of the linked objects.
    static constexpr int ncCodeObjektDaten = 13;

    // A number with bit 15 set throws E_UlvoEts "max. internal GroupAddress: 32767". The device
    // instance makes a loaded group with number 0; InitFromDB takes the number from the record.
    TUlvoInternGrpSub(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                      unsigned short wNummer, int nHandle);
    ~TUlvoInternGrpSub() override;

    // Size code of the linked objects (0 to 15), -1 until an object is linked.
    int GetGroupTyp() const;
    void SetGroupTyp(int nTyp);

    int GetTyp() const override;
    int GetIcon() const override;
    // The object handle (internal groups have no ETS2 id).
    int GetEtsId() const override;
    // The group number.
    std::uint16_t GetGrpAddr() const override;
    // With 0: the number with bit 15 set.
    std::uint16_t GetKomplettGrpAdr(long lId) const override;
    // With 0: "int/" followed by the number in decimal.
    AnsiString GetKomplettGrpAdrString(long lId) const override;

    // Communication objects (806, 807) may be dropped here.
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    // Sends WM_USER_LINKTOINTERNGROUP (own handle, object handle), then posts WM_USER_UPDATEICON (object, 0).
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;

    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // The number from Param10 (without bit 15; Param1 when Param10 holds none), the size type from
    // Param11.
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;

private:
    std::uint16_t m_wNummer;
    int m_nGroupTyp = -1;
};

} // namespace NobexUlvoEts
