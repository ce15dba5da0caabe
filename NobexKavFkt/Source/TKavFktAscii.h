// TKavFktAscii: the line function that shows a text of up to 14 characters received over the bus through
// a 14-byte text object (EIS 15), optionally with a 1-bit feedback object (line functions 8 and 9).
//
// The line's factory constructs it, sets the feedback variant (SetMitRueckmeldung: 0 for function 8,
// 1 for function 9; it never changes afterwards), then calls SetDefaultFunctionValues and CreateObjects.
// CreateObjects asks the host for the text object (identifier 15), the feedback object (identifier 39,
// variant 1 only) and the line register "Zeilenregister:Text, EIS 15" (size type 23), all below the line.
//
// Record (Typ 6380, Parent = the line): the fields of TFunktionBasisKav (Param4 knob action, always 0;
// Param7 column of the text 1..22), Param8 feedback variant, Param9 text length 1..14, Param10
// polarity of the feedback object; Next names a side record that every Write renews and that holds
// nothing of this function.
#pragma once

#include <cstdint>

#include "TCell.h"
#include "TFunktionBasisKav.h"
#include "T_DB_EnumKavFktAscii.h"

namespace NobexKavFkt {

class TKavFktAscii : public TFunktionBasisKav, public T_DB_EnumKavFktAscii
{
public:
    // x position of the value 1, text length 14, polarity 0, feedback variant 0.
    TKavFktAscii(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktAscii() override;

    // Set by the line's factory right after construction: 0 text only, 1 text with feedback object.
    void SetMitRueckmeldung(std::uint8_t bMitRueckmeldung) { m_bMitRueckmeldung = bMitRueckmeldung; }
    std::uint8_t GetMitRueckmeldung() const { return m_bMitRueckmeldung; }
    int GetTextLaenge() const { return m_nTextLaenge; }
    TEnumRueckmeldeArt GetRueckmeldeArt() const { return m_eRueckmeldeArt; }

    // True when a text of that length fits the line at the current x position (length + x <= 22).
    bool CheckAsciiTextLength(int nLaenge) const;
    // True when the current text length fits the line at column x (length + x <= 22).
    bool CheckXPosition(int nX) const;
    // Global-parameter map: rows 18, 19 and 17. Called by the constructor.
    void SetGlobalParameter();

    int GetQuickHelpIndexOffset() const override; // 1540
    // The plain name, never with the position prefix.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                  // 6380
    int ListStyle() const override;               // 1
    int GetIcon() const override;                 // 0
    bool AllowChild(int nTyp) const override;     // false
    // Base fields, Param8 to Param10, and a new (empty) side record in place of the old chain.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Group "Funktionsparameter" (15) with text length (18), polarity (19, feedback variant 1 only)
    // and x position (17).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields, then variant (low byte of Param8), text length (Param9), polarity (low byte of Param10).
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6380 and the base takes its name.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // false
    // The marked parameters into the other device's record: -9 without table or record, else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // Knob action 0, text length 14, polarity 0, x position 1; the feedback variant stays.
    void SetDefaultFunctionValues() override;
    // Row 19: a new polarity is stored and written.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 17 and 18: a new x position or text length is stored and written; the change is reported
    // when the cell is left.
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Posts WM_USER_RESSOURCENCHANGED (0, the line) once after a change of x position or text length.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 15: opens or closes the group and has the grid rebuilt.
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // No effect.
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    // The text object, the feedback object (variant 1) and the line register in one list; false without
    // the line (detail box) or when the host refuses. Posts WM_USER_TREESORT (0, this) on success.
    bool CreateObjects() override;

private:
    int m_nQuickHelpIndexOffset = 1540;
    bool m_bGeaendert = false; // x position or text length changed: reported at the next cell exit
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    int m_nMaxXPosition = 22;  // the length of a display line
    std::uint8_t m_bMitRueckmeldung = 0;
    int m_nTextLaenge = 14;
    TEnumRueckmeldeArt m_eRueckmeldeArt = eraNichtInvertiert;
};

} // namespace NobexKavFkt
