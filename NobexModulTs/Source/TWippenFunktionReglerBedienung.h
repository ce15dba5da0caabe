// TWippenFunktionReglerBedienung: the controller-operation function of a rocker: pressing it switches
// the room temperature controller between comfort, standby and night operation.
//
// Record (type 6371): the TDataBasis fields, Param3 = command (sign-extended byte, one code). No
// communication object. The rocker's list does not offer it; it comes from stored records only.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"
#include "T_DB_EnumWippenFunktionReglerBedienung.h"

namespace NobexModulTs {

class TWippenFunktionReglerBedienung : public TFunktionBasis, public T_DB_EnumWippenFunktionReglerBedienung
{
public:
    static constexpr int ncTyp = 6371;

    TWippenFunktionReglerBedienung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle);
    ~TWippenFunktionReglerBedienung() override;

    int GetQuickHelpIndexOffset() const override; // 1185
    int GetTyp() const override;                  // 6371
    void Write(TDatenStruktur& rDatensatz) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Row 6 "Befehl beim Drücken der Wippe" with its one choice.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void SetDefaultFunctionValues() override; // command 0

private:
    int m_nHelpOffset = 1185;
    std::int8_t m_eBefehlDrueckenWippe = ebdwUmschaltenBetriebsmodi;
};

} // namespace NobexModulTs
