// TWippenFunktionJalousie: the blind function of a rocker: telegram sequence, the time between
// short-time and long-time operation, command pattern and slat adjustment time.
//
// Record (type 6370), bytes sign-extended into their Param: Param3 operating concept, Param4 time base
// short/long, Param5 its factor (32-bit), Param6 command, Param7 slat time base, Param8 its factor
// (32-bit), Bool3 single-surface operation. Both time bases use the codes 0, 1 and 4. The rocker owns
// the communication objects (variant 3).
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"
#include "T_DB_EnumWippenFunktionJalousie.h"

namespace NobexModulTs {

class TWippenFunktionJalousie : public TFunktionBasis, public T_DB_EnumWippenFunktionJalousie
{
public:
    static constexpr int ncTyp = 6370;

    TWippenFunktionJalousie(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TWippenFunktionJalousie() override;

    int GetQuickHelpIndexOffset() const override; // 1160
    int GetTyp() const override;                  // 6370
    void Write(TDatenStruktur& rDatensatz) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Rows 6 concept, 8 and 9 the time between short-time and long-time operation (Step-Move-Step
    // only), 10 command, 7 single surface (only for a stored command 2, which the list does not
    // offer), 11 and 12 the slat adjustment time.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 9 and 12 (the factors), from the spin editor.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Step-Move-Step, 100 ms x 3, up on the left, slats 100 ms x 6, no single surface.
    void SetDefaultFunctionValues() override;

private:
    void LeseParameter(const TDatenStruktur& rDatensatz);

    int m_nHelpOffset = 1160;
    std::int8_t m_eBedienKonzept = ebkStepMoveStep;
    std::int8_t m_eStepMoveZeitBasis = esmb100ms;
    int m_nStepMoveZeitFaktor = 3;
    std::int8_t m_eBefehlDrueckenWippe = ebdwLinksAufRechtsAb;
    std::int8_t m_eLamellenverstellzeitBasis = elvb100ms;
    int m_nLamellenverstellzeitFaktor = 6;
    std::int8_t m_bEinflaechenbedienung = 0;
};

} // namespace NobexModulTs
