// TWippenFunktionUniversalwertgeber: the universal value transmitter function of a rocker: a value run
// from a start to a target value in steps, over two parts divided by a support value.
//
// Record (type 6372): the TDataBasis fields, Param3 direction of the left key, Param4 reaction to a
// key press, Param6 time base of the run (bytes, sign-extended), Param5 steps per part, Param7 and
// Param8 the time factors of part 1 and 2, Param9 start, Param10 support, Param11 target value (32-bit).
// No communication object; no relation among the values is checked. The rocker's list does not offer
// it; it comes from stored records only.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"
#include "T_DB_EnumWippenFunktionUniversalwertgeber.h"

namespace NobexModulTs {

class TWippenFunktionUniversalwertgeber : public TFunktionBasis, public T_DB_EnumWippenFunktionUniversalwertgeber
{
public:
    static constexpr int ncTyp = 6372;

    TWippenFunktionUniversalwertgeber(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                      int nHandle);
    ~TWippenFunktionUniversalwertgeber() override;

    int GetQuickHelpIndexOffset() const override; // 1170
    int GetTyp() const override;                  // 6372
    void Write(TDatenStruktur& rDatensatz) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Rows 6 to 14, always all nine.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    // Rows 6, 7 and 9.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 8 and 10 to 14, from the spin editor.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Start to target, start/stop, 0.5 s, 10 steps, factors 10 and 10, values 0 / 127 / 255.
    void SetDefaultFunctionValues() override;

private:
    void LeseParameter(const TDatenStruktur& rDatensatz);

    int m_nHelpOffset = 1170;
    std::int8_t m_eWirkungssinnLinkeTaste = ewltStartZumZielwert;
    std::int8_t m_eReaktionAufTastendruck = eratDurchlaufStartenStoppen;
    std::int8_t m_eZeitbasisDurchlauf = ezbd0_5s;
    int m_nAnzahlStufen = 10;
    int m_nZeitfaktorTeilbereich1 = 10;
    int m_nZeitfaktorTeilbereich2 = 10;
    int m_nStartwert = 0;
    int m_nStuetzwert = 127;
    int m_nZielwert = 255;
};

} // namespace NobexModulTs
