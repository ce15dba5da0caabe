// TKavFktHelligkeitswert: the line function that shows a brightness value (EIS 6, 1 byte) and, when
// the line may be selected with the rotary knob, lets the user change it with the knob between a
// minimum and a maximum in steps (line function 6).
//
// CreateObjects asks the host for one communication object (identifier 9, "Helligkeitswert, EIS 6")
// and one line register below the line; the line's factory removes them again with the function.
//
// Record (Typ 6376, Parent = the line, no side record): the fields of TFunktionBasisKav (Param4 knob
// action 0 or 1 "Editieren", Param7 value column 1..22), String3 = minimum, String4 = maximum,
// String5 = step, each the decimal integer text as typed (0..100, 0..100, 1..50).
#pragma once

#include "TCell.h"
#include "TFunktionBasisKav.h"

namespace NobexKavFkt {

class TKavFktHelligkeitswert : public TFunktionBasisKav
{
public:
    TKavFktHelligkeitswert(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktHelligkeitswert() override;

    // Checks a typed minimum (row 17), maximum (18) or step (19) against the fixed limits and the
    // current other bound; a refusal is shown in a box "Fehler" and answers false. Any other row is
    // false without a box.
    bool CheckWert(const AnsiString& sWert, const TCell& Cell);
    // Global-parameter map: rows 17, 18, 19, 16 and 20. Called by the constructor.
    void SetGlobalParameter();

    int GetQuickHelpIndexOffset() const override;   // 1480
    // The plain name, never with the position prefix.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                    // 6376
    int ListStyle() const override;                 // 1
    int GetIcon() const override;                   // 0
    bool AllowChild(int nTyp) const override;       // false
    // Base fields, then String3, String4, String5 = minimum, maximum, step.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Group "Funktionsparameter" (15): value column (20); the knob row (16) when the line allows the
    // knob; minimum, maximum and step (17 to 19) while the knob edits the value.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields, then minimum, maximum and step from String3 to String5.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6376 and the base takes its name.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override;   // false
    // The marked parameters into the other device's record: -9 without table or record, else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // Minimum "0", maximum "100", step "1", knob action 1 (edit).
    void SetDefaultFunctionValues() override;
    // Row 16: a new knob action is stored and written, and the grid rebuilt.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Takes over a typed minimum, maximum or step (checked) or a new value column, then reports a
    // pending change with WM_USER_RESSOURCENCHANGED (0, this).
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 15: opens or closes the group and has the grid rebuilt.
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // Edits are taken over when the cell is left; these handlers do nothing.
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    // The object (identifier 9, 1 byte) and the line register in one list; false without the line
    // (detail box) or when the host refuses. Posts WM_USER_TREESORT (0, this) on success.
    bool CreateObjects() override;

    const AnsiString& GetMinWert() const { return m_sMinWert; }
    const AnsiString& GetMaxWert() const { return m_sMaxWert; }
    const AnsiString& GetSchrittweite() const { return m_sSchrittweite; }

private:
    int m_nQuickHelpIndexOffset = 1480;
    int m_nMinGrenze = 0;        // brightness in percent
    int m_nMaxGrenze = 100;
    int m_nMinSchrittweite = 1;
    int m_nMaxSchrittweite = 50;
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    int m_nMaxXPosition = 22;    // the length of a display line
    bool m_bRessourcenGeaendert = false; // reported at the next cell exit
    AnsiString m_sMinWert;
    AnsiString m_sMaxWert;
    AnsiString m_sSchrittweite;
};

} // namespace NobexKavFkt
