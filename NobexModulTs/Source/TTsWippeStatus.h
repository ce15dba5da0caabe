// TTsWippeStatus: the status LEDs of one rocker: which LEDs show the rocker's status object, and that
// status object itself (DON number 1700 + 10 x (rocker number - 1), variant 1 present, 0 absent).
//
// The host creates it with its rocker (then CreateObjects) and removes it with the rocker (after
// DeleteObjects), or loads it from its record. The object is present exactly while the LED choice is
// 0 to 5; a change of the choice asks the host (user-device code 3, asking before a linked object
// goes) and is undone when the host refuses.
//
// Record (type 6373, child of the rocker's record): the TDataBasis fields, Param3 = LED choice
// (sign-extended byte). The rocker number is not stored: it comes from the constructor or the rocker.
#pragma once

#include <cstdint>
#include <map>

#include "TDataBasis.h"
#include "T_DB_EnumTsWippeStatus.h"

class TCell;
class TDrawGridSE;
class TObject;

namespace NobexModulTs {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenManager;
using NobexBasic::TDatenStruktur;

class TTsWippeStatus : public TDataBasis, public T_DB_EnumTsWippeStatus
{
public:
    static constexpr int ncTs2WippeStatus = 6373;

    // LED choice 0. A rocker number of 0 or less is taken from the parent rocker
    // (WM_USER_GETDATAPOINTER on the parent handle), when the parent is one.
    TTsWippeStatus(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nWippenNummer,
                   int nHandle);
    ~TTsWippeStatus() override;

    int GetQuickHelpIndexOffset() const override; // 1220
    // The name without position, a blank and the rocker number, whatever the flag.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                  // 6373
    int ListStyle() const override;               // 1
    int GetIcon() const override;                 // 65
    bool AllowChild(int nTyp) const override;     // false
    void Write(TDatenStruktur& rDatensatz) override;
    // Renames the object with the host's default name of its type (data-transport code 15); false,
    // name kept, when the host has none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(TDataBasis* pObjekt) override; // false
    void Drop(TDataBasis* pObjekt) override;      // nothing
    // Row 0 "Statusobjekt anzeigen über", appended only with bNeueZeile (else the grid's last row).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bNeueZeile, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    // The LED choice from the first record of type 6373; the status object is not touched.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    // Called by the host after it created the object / before it removes the rocker.
    bool CreateObjects() override;  // ModifyStatusObjekt(false, false)
    bool DeleteObjects();           // ModifyStatusObjekt(true, false)
    // Variant 1 when not bEntfernen and the choice needs the object, else 0; companion value 10. True
    // without sending for a rocker number of 0 or less.
    bool ModifyStatusObjekt(bool bEntfernen, bool bAbfrage);

    int GetWippenNummer() const { return m_nWippenNummer; }
    TEnumStatusObjektAnzeigenUeber GetStatusObjektAnzeigenUeber() const
    {
        return static_cast<TEnumStatusObjektAnzeigenUeber>(m_eStatusObjektAnzeigenUeber);
    }

    // Grid handlers, bound by BuildInfoWindow; only the combo change of row 0 acts.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);

private:

    int m_nWippenNummer = 0;
    int m_nHelpOffset = 1220;
    std::int8_t m_eStatusObjektAnzeigenUeber = esoaLinksUndRechts;
};

} // namespace NobexModulTs
