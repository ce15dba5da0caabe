// TWippenFunktionSchalten: the switching function of a rocker: the command pattern of its two halves
// and single-surface operation.
//
// Record (type 6368): the TDataBasis fields, Param3 = command (sign-extended byte), Bool3 = single-
// surface operation allowed. The rocker (TTsWippe) owns the communication object (variant 1).
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"
#include "T_DB_EnumWippenFunktionSchalten.h"

namespace NobexModulTs {

class TWippenFunktionSchalten : public TFunktionBasis, public T_DB_EnumWippenFunktionSchalten
{
public:
    static constexpr int ncTyp = 6368;

    // As TFunktionBasis; the values are set by SetDefaultFunctionValues or InitFromDB.
    TWippenFunktionSchalten(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TWippenFunktionSchalten() override;

    int GetQuickHelpIndexOffset() const override; // 1125
    int GetTyp() const override;                  // 6368
    void Write(TDatenStruktur& rDatensatz) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Rows 6 "Befehl beim Drücken der Wippe", and 7 "Einflächenbedienung zulassen" while the command
    // is "Links UM / Rechts UM".
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // The parameters of the first record of type 6368 (position id excepted); writes no record.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Command "Links EIN / Rechts AUS", no single-surface operation.
    void SetDefaultFunctionValues() override;

private:
    void LeseParameter(const TDatenStruktur& rDatensatz);

    int m_nHelpOffset = 1125;
    std::int8_t m_eBefehlDrueckenWippe = ebdwLinksEinRechtsAus; // TEnumBefehlDrueckenWippe
    std::int8_t m_bEinflaechenbedienung = 0;
};

} // namespace NobexModulTs
