// TRufsystem: the panel's call system: how the display backlight and the buzzer react to a call, and
// the two objects that receive the call's number (144) and text (145). Its children are the
// call-system messages (TRufsystemMeldung), at most five.
//
// Life (the module editing host drives it; at most one per room panel, parent = the room panel):
//   new:     constructor ("Rufsystem", handle 0) -> SetPosId(6) -> record -> Write -> CreateObjects
//            -> five messages below it
//   loaded:  constructor (record's handle) -> InitFromDB -> DatenAbgleich; no objects requested
//   grid:    two combo rows; every change writes the own record at once.
//
// Record 6340 (no side records): Param1 position id, Param4 backlight on a call, Param5 signal.
#pragma once

#include <cstdint>

#include "AnsiString.h"
#include "TDataBasis.h"
#include "T_DB_EnumRufsystem.h"

class TObject;

namespace NobexKav {

class TRufsystem : public NobexBasic::TDataBasis, public T_DB_EnumRufsystem
{
public:
    enum TEnumRowId
    {
        rowLcdBeleuchtung = 1,
        rowAkustischesSignal = 2,
    };
    static constexpr int nQuickHelpIndexOffset = 350;
    static constexpr int nIdentifierMeldungsnummer = 144;
    static constexpr int nIdentifierText = 145;

    TRufsystem(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TRufsystem() override;

    int GetQuickHelpIndexOffset() const override;
    AnsiString GetName(bool bMitPosition) const override; // the plain name, whatever the argument
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;             // false
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // The host's standard name of the type ("Rufsystem"); false, name kept, without one.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // true
    // Rows 1 and 2 into another device's record; 4, or -9 without table or record.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;

    // Called once by the host for a new call system: objects 144 "Meldungsnummer, EIS 6" (1 byte) and
    // 145 "Text, EIS 15" (14 bytes), both named with the call system's current name, in one list. True
    // when the host carried it out (WM_USER_TREESORT (0, this) posted).
    bool CreateObjects() override;
    void SetGlobalParameter();

    // Grid events (bound by BuildInfoWindow); only the combo change acts.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double dWert);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile, int nState);

    int GetLcdBeleuchtung() const { return m_eLcdBeleuchtung; }
    void SetLcdBeleuchtung(int e) { m_eLcdBeleuchtung = static_cast<std::uint8_t>(e); }
    int GetAkustischesSignal() const { return m_eAkustischesSignal; }
    void SetAkustischesSignal(int e) { m_eAkustischesSignal = static_cast<std::uint8_t>(e); }

private:
    int m_nQuickHelpIndexOffset = nQuickHelpIndexOffset;
    std::uint8_t m_eLcdBeleuchtung = eclEin;
    std::uint8_t m_eAkustischesSignal = ecaSignal1;
};

} // namespace NobexKav
