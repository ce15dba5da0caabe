// TKavFktSchalten: the switching line function (line function 5): the line shows a one-bit value
// (EIS 1) as one of two texts in both panel languages at a column of its own; the knob can open a
// selection menu; the function may carry one alarm message raised by the switching value.
//
// Life: as every line function (TFunktionBasisKav.h). CreateObjects asks the host for the object
// "Schalten, EIS 1" (identifier 3) and a line register; switching the alarm function on creates and
// registers a TKavAlarmMeldung below the same line, switching it off has the host delete it (code 62).
// The alarm message belongs to the host; the function only refers to it (DatenAbgleich finds it again
// after loading).
//
// Record (Typ 6377): the fields of TFunktionBasisKav (Param4 knob-press function 0 or 2, Param7 x
// position), Param10 alarm function, Param11 alarm message handle, String3 text for '1' and String4
// text for '0' (language 1). Side record (Typ 2, through Next, replaced on every Write): String3 text
// for '1' and String4 text for '0' (language 2).
#pragma once

#include <cstdint>

#include "TCell.h"
#include "TFunktionBasisKav.h"

namespace NobexKavFkt {

class TKavAlarmMeldung;

class TKavFktSchalten : public TFunktionBasisKav
{
public:
    // As TFunktionBasisKav; both groups open, empty texts, no alarm; the global-parameter map.
    TKavFktSchalten(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktSchalten() override;

    // --- TDataBasis operations.
    int GetQuickHelpIndexOffset() const override;  // 1510
    int GetTyp() const override;                   // 6377
    int ListStyle() const override;                // 1
    int GetIcon() const override;                  // 0
    bool AllowChild(int nTyp) const override;      // false
    void Write(TDatenStruktur& rDatensatz) override;
    // Finds the alarm message of the stored handle (null when that is no alarm message).
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    // Groups "Funktionsparameter" (15) and "Alarmmeldung" (26), the alarm message's rows behind row 25.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool GlobalParameterEnabled() const override;  // true
    // Marked ids into the target function record and its side record, then the alarm message's into
    // the alarm record of the target line: 4, 0 when the target lacks the alarm record or the side
    // record ("Handle: %d; Index: %d"), -9 without table, target or side-record lookup.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // --- Line function operations.
    // "Ein"/"On", "Aus"/"Off", no alarm, knob-press function 2 ("Auswahlmenü").
    void SetDefaultFunctionValues() override;
    bool HaveAlarm() const override;
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Passes the exit to the alarm message; a changed display posts WM_USER_RESSOURCENCHANGED with the
    // line once.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // The object "Schalten, EIS 1" (identifier 3) and the line register in one list; posts
    // WM_USER_TREESORT (0, this) when the host carried it out.
    bool CreateObjects() override;
    // Has the host delete the alarm message (code 1); false when it refuses.
    bool DeleteAlarmMeldung() override;
    // The objects of CreateObjects, and those of the alarm message when there is one.
    bool RestoreObjects() override;

    // --- Own operations.
    // 0: the host deletes the alarm message (code 62, asking when bAbfrage); 1: a new alarm message is
    // created and registered. False (nothing changed) when the host refuses.
    bool ModifyAlarmfunktion(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert, bool bAbfrage);
    // Whether the device may hold another alarm message (code 63).
    bool CheckAnzahlAlarmMeldungen();
    bool CheckAbbTextLength(const AnsiString& sText) const;
    // Whether the longest of the four texts fits behind column x.
    bool CheckXPosition(int nX) const;
    // Ids 21, 22, 23, 24, 16, 20.
    void SetGlobalParameter();

    const AnsiString& GetText1(int nSprache) const { return nSprache == 2 ? m_sText1Sprache2 : m_sText1Sprache1; }
    const AnsiString& GetText0(int nSprache) const { return nSprache == 2 ? m_sText0Sprache2 : m_sText0Sprache1; }
    int GetAlarmfunktion() const { return m_eAlarmfunktion; }
    int GetAlarmMeldungHandle() const { return m_nAlarmMeldungHandle; }
    TKavAlarmMeldung* GetAlarmMeldung() const { return m_pAlarmMeldung; }

protected:
    // The alarm message, while there is one: its global parameters go with the function's.
    std::vector<TFunktionBasisKav*> GetUnterfunktionen() const override;

private:
    int m_nQuickHelpIndexOffset = 1510;
    bool m_bAnzeigeGeaendert = false;  // the line shows something else; told to the host at the exit
    TCell::TEnumGroupTitleState m_eGroupTitleState1 = TCell::gtsOffen;
    TCell::TEnumGroupTitleState m_eGroupTitleState2 = TCell::gtsOffen;
    int m_nZeilenBreite = 22;
    AnsiString m_sText1Sprache1;
    AnsiString m_sText1Sprache2;
    AnsiString m_sText0Sprache1;
    AnsiString m_sText0Sprache2;
    std::uint8_t m_eAlarmfunktion = NobexBasic::T_DB_EnumDataBasis::ebFalse;
    int m_nAlarmMeldungHandle = 0;
    TKavAlarmMeldung* m_pAlarmMeldung = nullptr;  // the host's object
};

} // namespace NobexKavFkt
