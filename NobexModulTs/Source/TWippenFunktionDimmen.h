// TWippenFunktionDimmen: the dimming function of a rocker: command pattern, dimming steps, stop
// telegram, the time between switching and dimming, telegram repetition.
//
// Record (type 6369), bytes sign-extended into their Param: Param3 telegram repetition, Param4 stop
// telegram, Param5 command, Param6 step brighter, Param7 step darker, Param8 time base between
// switching and dimming, Param9 its factor (32-bit, unchanged), Param10 time between two dimming
// telegrams, Bool3 single-surface operation. The rocker owns the communication objects (variant 2).
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"
#include "T_DB_EnumWippenFunktionDimmen.h"

namespace NobexModulTs {

class TWippenFunktionDimmen : public TFunktionBasis, public T_DB_EnumWippenFunktionDimmen
{
public:
    static constexpr int ncTyp = 6369;

    TWippenFunktionDimmen(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TWippenFunktionDimmen() override;

    int GetQuickHelpIndexOffset() const override; // 1130
    int GetTyp() const override;                  // 6369
    void Write(TDatenStruktur& rDatensatz) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Rows 6 command, 7 single surface (command "Links UM / Rechts UM" only), 9 and 10 the steps, 8
    // stop telegram, 11 time base, 12 time factor, 13 repetition, 14 time between telegrams
    // (repetition on only).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 12 (time factor), from the spin editor.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Command 0, both steps 100 %, stop telegram on, 100 ms x 4, no repetition (200 ms), no single surface.
    void SetDefaultFunctionValues() override;

private:
    void LeseParameter(const TDatenStruktur& rDatensatz);

    int m_nHelpOffset = 1130;
    std::int8_t m_eTelegrammWiederholung = etwNein;
    std::int8_t m_eStoptelegramm = estJa;
    std::int8_t m_eBefehlDrueckenWippe = ebdwLinksHellerRechtsDunkler;
    std::int8_t m_eHellerDimmen = ehd100Prozent;
    std::int8_t m_eDunklerDimmen = ehd100Prozent;
    std::int8_t m_eSchaltenDimmenBasis = esdb100ms;
    int m_nSchaltenDimmenFaktor = 4;
    std::int8_t m_eZeitZwischenDimmtelegrammen = ezzd200ms;
    std::int8_t m_bEinflaechenbedienung = 0;
};

} // namespace NobexModulTs
