// TKavFktDatumUhrzeit: the line function that shows the panel's date, its time, or both, each at a
// column of the display line chosen by the user (line functions 1, 2 and 3).
//
// The date and time reach the panel through the room panel's own time-signal and date objects, so
// this function creates no communication objects or registers. The factory sets the variant right
// after construction (SetArtZeilenFunktion); a loaded function takes it from its record, and it never
// changes afterwards.
//
// Record (Typ 6375, Parent = the line, no side record): the fields of TFunktionBasisKav (Param4 knob
// action, always 0 here; Param7 value column, unused here), Param6 = variant (low byte read back),
// Param8 = column of the time, Param9 = column of the date (both from 1, both stored for every variant).
#pragma once

#include "TCell.h"
#include "TFunktionBasisKav.h"
#include "T_DB_EnumKavFktDatumUhrzeit.h"

namespace NobexKavFkt {

class TKavFktDatumUhrzeit : public TFunktionBasisKav, public T_DB_EnumKavFktDatumUhrzeit
{
public:
    TKavFktDatumUhrzeit(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktDatumUhrzeit() override;

    // Variant and the default columns: date 1 and time 1 for a date line, date 1 and time 15 for the
    // other two; a value outside the enumeration leaves the columns as they are.
    void SetArtZeilenFunktion(TEnumArtZeilenFunktion eArt);
    // Global-parameter map: the two columns (ids 16 and 17). Called by the constructor.
    void SetGlobalParameter();

    int GetQuickHelpIndexOffset() const override;   // 1450
    // The plain name, never with the position prefix.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                    // 6375
    int ListStyle() const override;                 // 1
    int GetIcon() const override;                   // 0
    bool AllowChild(int nTyp) const override;       // false
    // Base fields, then Param6 = variant, Param9 = date column, Param8 = time column.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Group "Funktionsparameter" (row 15) with the spin rows of the columns the variant shows:
    // 16 date (variants 0 and 2), 17 time (variants 1 and 2), each 1..22.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields, then variant (low byte of Param6), date column (Param9), time column (Param8), as stored.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6375 (its name is taken, nothing else).
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override;   // false
    // The marked columns into the other device's record: -9 without table or record, else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // No knob action.
    void SetDefaultFunctionValues() override;
    // A changed column is stored and written at once and reported at the next cell exit.
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Posts WM_USER_RESSOURCENCHANGED (0, the line) once after column changes.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 15: opens or closes the group and has the grid rebuilt.
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // The grid of this function has no combo, text or ellipsis rows, and the spin limits are the
    // columns' range: these handlers do nothing.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    // Nothing to create: true.
    bool CreateObjects() override;

    TEnumArtZeilenFunktion GetArtZeilenFunktion() const { return m_eArtZeilenFunktion; }
    int GetXPositionDatum() const { return m_nXPositionDatum; }
    int GetXPositionUhrzeit() const { return m_nXPositionUhrzeit; }

private:
    bool ZeigtDatum() const;
    bool ZeigtUhrzeit() const;

    int m_nQuickHelpIndexOffset = 1450;
    bool m_bGeaendert = false;  // a column changed since the last cell exit
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    TEnumArtZeilenFunktion m_eArtZeilenFunktion = eazfDatum;
    int m_nXPositionDatum = 1;
    int m_nXPositionUhrzeit = 1;
    int m_nMaxXPosition = 22;   // the length of a display line
};

} // namespace NobexKavFkt
