// TKavFktWert: the value line function (line function 4): the line shows the value of one
// communication object as a number (offset, gain, digits, decimals), or an EIS 6 value bit-oriented
// as one of two texts; with the knob function "Editieren" the user edits it on the panel between a
// minimum and a maximum in steps; the function may carry one alarm message raised at a limit value.
//
// Life: as every line function (TFunktionBasisKav.h). The value object and the line register follow
// the EIS type: CreateObjects asks for those of the current type, a change of type replaces both
// through one modify list and then sets the defaults of the new type. The alarm message belongs to
// the host; the function passes every change of its value format on to it.
//
// Record (Typ 6387): the fields of TFunktionBasisKav (Param4 knob-press function 0 or 1, Param7 x
// position), Param8/9 offset, Param10/11 gain (doubles: low 32 bits first), Param12 EIS 6 display
// format, Param13 EIS type, Param14 digits, Param15 decimals, Param16 evaluated bit, Param17/18 step
// width, String3 text for '0' and String4 text for '1' (language 1). Side record (Typ 2, through Next,
// replaced on every Write): String1 minimum text, String2 maximum text, String3 text for '0' and
// String4 text for '1' (language 2), Param2 alarm function, Param3 alarm message handle. Byte members
// are written sign-extended and read from the low byte.
#pragma once

#include <cstdint>

#include "TCell.h"
#include "TFunktionWertBasis.h"

namespace NobexKavFkt {

class TKavAlarmMeldung;

class TKavFktWert : public TFunktionWertBasis
{
public:
    // As TFunktionWertBasis, display width 22, both groups open, no alarm; the global-parameter map.
    TKavFktWert(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktWert() override;

    // --- TDataBasis operations.
    int GetQuickHelpIndexOffset() const override;  // 1720
    int GetTyp() const override;                   // 6387
    int ListStyle() const override;                // 1
    int GetIcon() const override;                  // 0
    bool AllowChild(int nTyp) const override;      // false
    void Write(TDatenStruktur& rDatensatz) override;
    // Finds the alarm message of the stored handle and gives it the value format.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    // Groups "Funktionsparameter" (15) and "Alarmmeldung" (34); the rows follow type, format and knob
    // function; the alarm group is left out while the value is shown bit-oriented.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // No value is checked while loading.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool GlobalParameterEnabled() const override;  // true
    // Only into a target of the same EIS type (and EIS 6 format): the marked ids into the function
    // record and its side record, then the alarm message's into the alarm record of the target line.
    // 4; 0 for another type or format, a missing alarm record or side record ("Handle: %d; Index: %d");
    // -9 without table, target or side-record lookup.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // --- Line function operations.
    // EIS 5 with 3 digits and 2 decimals at column 17, format 1, "Aus"/"Ein" and "Off"/"On", no knob
    // function, no alarm, the full EIS 5 range as minimum and maximum.
    void SetDefaultFunctionValues() override;
    bool HaveAlarm() const override;
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Offset, gain, step width, minimum, maximum and the evaluated bit are checked and stored when
    // their cell is left; an accepted edit posts WM_USER_RESSOURCENCHANGED with the line once.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // ModifyEisTyp with the current type: its objects; the values stay as they are.
    bool CreateObjects() override;
    // Has the host delete the alarm message (code 1); false when it refuses.
    bool DeleteAlarmMeldung() override;
    // The objects of CreateObjects, and those of the alarm message when there is one.
    bool RestoreObjects() override;
    // Asks the host (code 29); false also without a line.
    bool CheckChangeEisTyp(TEnumEISTyp eNeu) override;

    // --- Own operations.
    // Replaces the value object and the line register by those of the new type (one modify list,
    // removing the current type's when the line has them; WM_USER_TREESORT (0, this) posted when the
    // host carried it out), then, for a type other than the current one, the type's defaults (Init).
    // False, nothing changed, without the line (the detail box), for a type the value function does
    // not show, or when the host refuses. The bool has no effect.
    bool ModifyEisTyp(TEnumEISTyp eNeu, bool bUnbenutzt = false);
    // 0: the host deletes the alarm message (code 62, asking when bAbfrage); 1: a new alarm message with
    // this function's format is created and registered. False (nothing changed) when the host refuses.
    bool ModifyAlarmfunktion(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert, bool bAbfrage);
    bool CheckAnzahlAlarmMeldungen();
    // Passes the value format to the alarm message; a bit-oriented value deletes it. True.
    bool UpdateAlarmMeldung();
    // The bit-oriented format allows no alarm message: the user confirms its removal first. Then the
    // format is stored and applied (ModifyEis6AnzeigeFormat).
    bool ModifyEis6AnzeigeFormatAndCheckAlarm(TEnumEis6AnzeigeFormat eFormat);
    // Ids 21, 22, 32, 33, 30, 31, 17, 29, 25, 26, 27, 28, 16, 18.
    void SetGlobalParameter();

    const AnsiString& GetText0(int nSprache) const { return nSprache == 2 ? m_sText0Sprache2 : m_sText0Sprache1; }
    const AnsiString& GetText1(int nSprache) const { return nSprache == 2 ? m_sText1Sprache2 : m_sText1Sprache1; }
    int GetAuszuwertendesBit() const { return m_nAuszuwertendesBit; }
    int GetAlarmfunktion() const { return m_eAlarmfunktion; }
    int GetAlarmMeldungHandle() const { return m_nAlarmMeldungHandle; }
    TKavAlarmMeldung* GetAlarmMeldung() const { return m_pAlarmMeldung; }

protected:
    // The alarm message, while there is one: its global parameters go with the function's.
    std::vector<TFunktionBasisKav*> GetUnterfunktionen() const override;

private:
    int m_nQuickHelpIndexOffset = 1720;
    bool m_bAnzeigeGeaendert = false;  // an accepted edit; told to the host when the cell is left
    bool m_bBitorientiert = false;     // BuildInfoWindow: the value is shown bit-oriented
    TCell::TEnumGroupTitleState m_eGroupTitleState1 = TCell::gtsOffen;
    TCell::TEnumGroupTitleState m_eGroupTitleState2 = TCell::gtsOffen;
    std::uint8_t m_eAlarmfunktion = NobexBasic::T_DB_EnumDataBasis::ebFalse;
    int m_nAlarmMeldungHandle = 0;
    TKavAlarmMeldung* m_pAlarmMeldung = nullptr;  // the host's object
};

} // namespace NobexKavFkt
