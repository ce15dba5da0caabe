// TKavFktMenuepunkt: the line function "Menüpunkt" (line function 12): it defines what a press on the
// rotary knob does on its line - jump into the line's level-2 menu, to the alarm page, to the
// light-scene page or back - and has the host create or delete that level-2 menu.
//
// The level-2 menu (a folder of type 6384 below the line with its own lines) belongs to the host: the
// menu item only asks for it with the user-device codes 51 (create, answered 0 when there is one
// already) and 52 (delete after asking the user, 0 on No), sender the line (ModifyDisplayEbene2). It
// creates no communication objects or registers.
//
// Calling order: the line's factory constructs it and calls SetDefaultFunctionValues (knob action 3 on a
// level-1 line, 0 on a level-2 line), then CreateObjects, which has the host create the level-2 menu for
// action 3 (RestoreObjects does the same when a replacement of the menu item is taken back). Before the
// host replaces the menu item by another function (code 47) it calls ModifyDisplayEbene2(0).
//
// Record (Typ 6383, Parent = the line): the fields of TFunktionBasisKav (Param4 knob action 0, 3, 4, 5
// or 6; Param7 column of the heading 1..22), Bool4 the line text is shown as heading.
#pragma once

#include "TCell.h"
#include "TFunktionBasisKav.h"

namespace NobexKavFkt {

class TKavFktMenuepunkt : public TFunktionBasisKav
{
public:
    // x position of the heading 3, line text as heading.
    TKavFktMenuepunkt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktMenuepunkt() override;

    // Has the host create (new action 3) or delete (stored action 3, new one not) the line's level-2
    // menu; true, with nothing sent, when neither action is 3. False without the line (detail box) or
    // when the host answers 0 (no new menu, or the user kept the old one). The stored action stays:
    // the caller stores it.
    bool ModifyDisplayEbene2(TEnumFktDrueckenDesDrehknopfes eNeu);
    // Global-parameter map: rows 18 and 17. Called by the constructor.
    void SetGlobalParameter();

    int GetQuickHelpIndexOffset() const override; // 1690
    // The plain name, never with the position prefix.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                  // 6383
    int ListStyle() const override;               // 1
    int GetIcon() const override;                 // 0
    bool AllowChild(int nTyp) const override;     // false
    // Base fields, then Bool4 = line text as heading.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Only when the line allows the rotary knob: group "Funktionsparameter" (15) with the knob action
    // (16; "Sprung in Unterebene" only on level 1), for actions 3 and 5 the heading choice (18) and,
    // with the heading, its x position (17).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields, then line text as heading = Bool4.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6383 and the base takes its name.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // false
    // The marked parameters into the other device's record: -9 without table or record, else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // x position 3, knob action 3 on a level-1 line (code 50) and 0 elsewhere, line text as heading.
    void SetDefaultFunctionValues() override;
    // Row 16: a new knob action after the level-2 menu followed it; row 18: the heading choice.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 17: a new x position of the heading from the spin editor; then a pending change is reported
    // with WM_USER_RESSOURCENCHANGED (0, the line).
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 15: opens or closes the group and has the grid rebuilt.
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // No effect: the x position is taken when its cell is left.
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    // Called by the line's factory after SetDefaultFunctionValues (and through RestoreObjects): for
    // knob action 3 the host creates the line's level-2 menu (ModifyDisplayEbene2); false when it
    // cannot or the line is missing.
    bool CreateObjects() override;

    bool GetZeilentextAlsUeberschrift() const { return m_bZeilentextAlsUeberschrift; }

private:
    int m_nQuickHelpIndexOffset = 1690;
    bool m_bGeaendert = false; // a stored change: reported at the next cell exit
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    int m_nMaxXPosition = 22;  // the length of a display line
    bool m_bZeilentextAlsUeberschrift = true;
};

} // namespace NobexKavFkt
