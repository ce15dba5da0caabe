// TKavAlarmMeldung: the alarm message that a switching or value line function can carry: message text
// in two languages, priority, display and buzzer reaction, repeat after acknowledgement, the condition
// that raises it and the acknowledging telegram, with its acknowledgement object and line register.
//
// Life (the owner function drives it; the module host owns the object):
//   new:     constructor (owner's host window and system, the line's handle as parent,
//            "AlarmMeldung-Schalten", 0) -> SetFormat -> SetDefaultFunctionValues -> CreateObjects
//            -> registration with the host (user-device code 0: record and Write)
//   loaded:  constructor with the record's handle -> InitFromDB; a value function passes its format
//            with SetFormat in its DatenAbgleich, a switching alarm keeps the constructor's format
//   removed: the owner sends code 62; the host calls DeleteObjects and, when that succeeds, removes the
//            object and its records. When the owner's function is replaced, the line's objects and
//            registers go through the factory and the owner's DeleteAlarmMeldung has the host delete
//            the object (code 1) without DeleteObjects.
// Its grid rows follow the owner's rows; the owner forwards the events of the rows it does not handle.
//
// Record (Typ 6388, Parent = the line, the alarm message is a sibling of its owner): Param1 position
// id, Param4 knob-press function and Param7 x position (of the base, not shown), Param10 priority
// 1..12, Param11 LCD reaction, Param12 acoustic signal, Param13 repeat after acknowledgement, Param14
// repeat time code, Param15 activating object value, Param16 acknowledging telegram, String3 and
// String4 the message texts, String5 the limit value text. Side record (Typ 2, through Next, replaced
// on every Write): Param7 comparison, String2 and String3 the acknowledgement texts. EIS type, range,
// offset and gain are the owner's and are not stored.
#pragma once

#include <cstdint>

#include "TFunktionWertBasis.h"
#include "T_DB_EnumKavAlarmMeldung.h"

namespace NobexKavFkt {

class TKavAlarmMeldung : public TFunktionWertBasis, public T_DB_EnumKavAlarmMeldung
{
public:
    // As TFunktionWertBasis; display style 0, minimum "0", maximum "1", offset 0, gain 1, empty texts,
    // then the global-parameter map.
    TKavAlarmMeldung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavAlarmMeldung() override;

    // --- TDataBasis operations.
    int GetQuickHelpIndexOffset() const override;  // 1900
    // The plain name, whatever the flag.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                   // 6388
    int ListStyle() const override;                // 1
    int GetIcon() const override;                  // 0
    bool AllowChild(int nTyp) const override;      // false
    void Write(TDatenStruktur& rDatensatz) override;
    // Appends its rows (rows 37 to 46, the condition rows by display style), whatever the append flag.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool GlobalParameterEnabled() const override;  // true
    // Writes the marked ids 37 to 44 and 46 into the target record; -9 without table or record, else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // --- Line function operations.
    void SetDefaultFunctionValues() override;
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // The acknowledgement object and the line register: ModifyObjects(true, false).
    bool CreateObjects() override;

    // --- Own operations.
    // Called by the module host (code 62) before it removes the alarm message: ModifyObjects(false, ask).
    bool DeleteObjects(bool bAbfrage);
    // One modify list with the acknowledgement object (identifier 24) and the line register (number
    // -2), both created or both removed; then WM_USER_TREESORT (0, the line). A missing line shows the
    // detail error box and answers false.
    bool ModifyObjects(bool bNeu, bool bAbfrage);
    // Takes the owner's value format and checks the limit value against it; a value outside the new
    // range is put on the nearest bound, reported ("Verletzung des Wertebereichs") and written.
    void SetFormat(TEnumAlarmAnzeigeStyle eStyle, TEnumEISTyp eEisTyp, const AnsiString& sMinimum,
                   const AnsiString& sMaximum, double dOffset, double dVerstaerkung);
    // Ids 37, 38, 39, 40, 41, 42, 43, 44 and 46.
    void SetGlobalParameter();
    // True when the text behind the value's x position fits the line (22 characters).
    bool CheckAbbTextLength(const AnsiString& sText) const;
    // The alarm message has no number on the line: always true.
    bool CheckXPosition(int nX) const;

    // A new alarm message for the line of a switching or value function (the owner's switch-on of its
    // alarm function): constructed with the owner's host window and system and the line as parent,
    // formatted, given its defaults and objects, and registered with the host (code 0), which owns it
    // from then on. Null when any step failed; what the new alarm message had made in the device (its
    // object, register or record) is removed again and the object destroyed.
    static TKavAlarmMeldung* NeuFuerBesitzer(const TFunktionBasisKav& Besitzer, TEnumAlarmAnzeigeStyle eStyle,
                                             TEnumEISTyp eEisTyp, const AnsiString& sMinimum,
                                             const AnsiString& sMaximum, double dOffset, double dVerstaerkung);

    // The owner's switch-off of its alarm function: the host removes the alarm message (code 62 with
    // the confirm flag; the host deletes the object), then the owner's pointer and handle are cleared.
    // False, nothing changed, when the host refuses. Without an alarm message: true.
    static bool EntferneFuerBesitzer(TKavAlarmMeldung*& rpAlarm, int& rnHandle, bool bAbfrage);
    // The owner's DeleteAlarmMeldung before its line drops the function: code 1 for the alarm message
    // (sender the line), then pointer and handle cleared. False when the host refuses.
    static bool LoescheFuerBesitzer(TKavAlarmMeldung*& rpAlarm, int& rnHandle);
    // The owner's DatenAbgleich: the alarm message of the loaded handle, null when the device holds no
    // alarm message of that handle.
    static TKavAlarmMeldung* FindeFuerBesitzer(const TFunktionBasisKav& Besitzer, int nHandle);
    // The alarm message record below the line of that handle in a filtered copy of the table.
    static TDatenStruktur* DatensatzUnterZeile(NobexBasic::TDatenManager<TDatenStruktur>* pAlarme, int nZeile);

    TEnumAlarmAnzeigeStyle GetAnzeigeStyle() const { return m_eAnzeigeStyle; }
    const AnsiString& GetMeldungstext(int nSprache) const { return nSprache == 2 ? m_sMeldung2 : m_sMeldung1; }
    int GetPrioritaet() const { return m_nPrioritaet; }
    std::uint8_t GetLcdBeleuchtung() const { return m_bLcdBeleuchtung; }
    std::uint8_t GetWiedervorlage() const { return m_bWiedervorlage; }
    std::uint8_t GetVergleich() const { return m_bVergleich; }

private:
    // Undoes what a new alarm message left in the device: its object and register (when CreateObjects
    // had made them) and a record that a range report of SetFormat may have written.
    void Verwerfen(bool bMitObjekten);

    int m_nQuickHelpIndexOffset = 1900;
    bool m_bGeschrieben = false;           // Write ran: the device holds a record of this object
    bool m_bRessourcenGeaendert = false;   // the LCD reaction changed; told to the host at the next exit
    int m_nMaxTextLaenge = 22;
    AnsiString m_sMeldung1;
    AnsiString m_sMeldung2;
    int m_nPrioritaet = 1;
    std::uint8_t m_bLcdBeleuchtung = elbEin;
    std::uint8_t m_bAkustischesSignal = eakSignal1;
    std::uint8_t m_bWiedervorlage = 0;
    std::uint8_t m_bZeitWiedervorlage = et10Min;
    std::uint8_t m_bObjektwert = 1;
    std::uint8_t m_bVergleich = eabGroesserGleich;
    std::uint8_t m_bQuittierTelegramm = 1;
    AnsiString m_sQuittierText1;
    AnsiString m_sQuittierText2;
    TEnumAlarmAnzeigeStyle m_eAnzeigeStyle = eaaObjektwert;
};

} // namespace NobexKavFkt
