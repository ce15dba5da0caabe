// TTastenFunktionKeineFkt: the key function "Keine Funktion": only the key's status LED is set. The key
// also falls back to it for a function number that its list lacks.
//
// Record (type 6358): Param3 status LED.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class TTastenFunktionKeineFkt : public TFunktionBasis
{
public:
    static constexpr int ncTyp = 6358;

    TTastenFunktionKeineFkt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TTastenFunktionKeineFkt() override;

    int GetQuickHelpIndexOffset() const override;  // 1055
    int GetTyp() const override;                   // 6358
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes nothing (the status LED stays the key's own): only the table is checked.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

private:
    int m_nQuickHelpIndexOffset = 1055;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eStatusLed = efslStatusanzeige;
};

} // namespace NobexModulTs
