// TKavSystem: the panel system object, root of a panel device's objects and records (type 109), on
// the ETS device root: the device's ETS2 id, object counter and physical address, and the panel's
// alarm function after the user module is pulled off with its communication object "Alarmmeldung".
//
// Life (the device instance drives it):
//   new device:  constructor (system 0, parent 0, the device name, ETS device id, -1, handle 0)
//                -> SetPosId(1) -> record -> Write -> CreateObjects; then the room panel and the module
//                folders are made below it
//   loaded:      constructor (the record's handle, ETS device id 0) -> InitFromDB -> DatenAbgleich
//   grid:        BuildInfoWindow binds GridComboBoxChange and GridExitCell; a change of the alarm
//                function or its data format asks the host first (ModifyAlarmmeldungObjekt) and is
//                taken back when the host refuses.
//
// Record 109: Param1 position id, Param4 device number, Param5 object counter, String1 physical
// address (TUlvoEtsDevice), Bool3 alarm function, Bool4 alarm data format (0 switching, 1 value),
// Bool5 switching value, Param7 value of the value telegram (0..255), Bool6 reset value.
#pragma once

#include "AnsiString.h"
#include "KavTypen.h"
#include "TUlvoEtsDevice.h"
#include "T_DB_EnumKavSystem.h"

class TObject;

namespace NobexKav {

class TKavSystem : public NobexUlvoEts::TUlvoEtsDevice, public T_DB_EnumKavSystem
{
public:
    // Identifier of the alarm message object below the system object.
    static constexpr int nIdentifierAlarmmeldung = 30;

    // Row ids of the property grid.
    enum TEnumRowId
    {
        rowAlarmfunktion = 0,
        rowDatenformat = 1,
        rowSchaltwert = 2,
        rowWert = 3,
        rowWertZuruecksetzen = 4,
    };

    // As TUlvoEtsDevice; the system handle becomes the own handle. Alarm function off, switching
    // telegram, switching value "Ein", value 255, no reset: what a read-back panel shows by default.
    TKavSystem(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, long lEtsDeviceId,
               long lObjektCounter, int nHandle);
    ~TKavSystem() override;

    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    int GetQuickHelpIndexOffset() const override;
    bool AllowChild(int nTyp) const override;

    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;

    // Called by the device instance for a new device: the alarm message object when the alarm function
    // is on (ModifyAlarmmeldungObjekt without asking); true when nothing had to change.
    bool CreateObjects() override;
    // Brings the alarm message object (identifier 30) in line with the settings in one memory-data
    // request: an existing object is deleted (bAbfrage: the host asks before links to group addresses
    // are lost); unless bLoeschen, a new one is created while the alarm function is on, "Schalten,
    // EIS 1" (1 bit) or "Wert, EIS 6" (1 byte) by the data format. Nothing to do: true without a
    // request. Otherwise true when the host carried it out (then WM_USER_TREESORT (0, this)).
    bool ModifyAlarmmeldungObjekt(bool bLoeschen, bool bAbfrage);

    // Called by the project window: "Alarmfunktion nach Abziehen des Anwendermoduls", and while it is
    // on "Datenformat", "Schaltwert" (switching telegram) or "Wert (0..255)" (value telegram) and
    // "Wert zurücksetzen". Column and row name the cell to activate (-1 none).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Grid events (bound by BuildInfoWindow).
    void GridComboBoxChange(TObject* pEditor, TCell& Cell, int nSpalte, int nZeile);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pEditor, TCell& Cell, int nSpalte, int nZeile);

    bool GetAlarmFunktion() const { return m_bAlarmFunktion; }
    void SetAlarmFunktion(bool bAn) { m_bAlarmFunktion = bAn; }
    int GetAlarmDatenformat() const { return m_eAlarmDatenformat; }
    void SetAlarmDatenformat(int eFormat) { m_eAlarmDatenformat = eFormat; }
    bool GetSchaltwert() const { return m_bSchaltwert; }
    void SetSchaltwert(bool bWert) { m_bSchaltwert = bWert; }
    int GetAlarmWert() const { return m_nAlarmWert; }
    void SetAlarmWert(int nWert) { m_nAlarmWert = nWert; }
    bool GetWertZuruecksetzen() const { return m_bWertZuruecksetzen; }
    void SetWertZuruecksetzen(bool bWert) { m_bWertZuruecksetzen = bWert; }

private:
    bool m_bAlarmFunktion = false;
    int m_eAlarmDatenformat = eadSchalttelegramm;
    bool m_bSchaltwert = true;
    int m_nAlarmWert = 255;
    bool m_bWertZuruecksetzen = false;
};

} // namespace NobexKav
