// TKavFktLichtszene: the line function that makes a menu line a light-scene extension unit: it recalls
// (and, through the knob's selection menu, stores) the light scene of a number 1..64 over a 1-byte
// scene object (EIS 6) and shows a text for each, in the panel's two languages (line function 10).
//
// CreateObjects asks the host for the scene object (identifier 16) and the line register
// "Zeilenregister:Lichtszenennebenestelle, EIS 6" below the line.
//
// Record (Typ 6381, Parent = the line): the fields of TFunktionBasisKav (Param4 knob action 0 or 2,
// Param7 column of the text 1..22), Param9 scene number, Param10 selection functions (TEnumLichtszene),
// String4 recall text and String5 store text of language 1. The side record (Typ 2, Next) holds the
// texts of language 2 in String4 and String5; every Write replaces it.
#pragma once

#include "TCell.h"
#include "TFunktionBasisKav.h"
#include "T_DB_EnumKavFktLichtszene.h"

namespace NobexKavFkt {

class TKavFktLichtszene : public TFunktionBasisKav, public T_DB_EnumKavFktLichtszene
{
public:
    // Empty texts, scene number 1, selection functions 0; the values of a new function come from
    // SetDefaultFunctionValues.
    TKavFktLichtszene(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktLichtszene() override;

    // True when the text fits the line at the current x position (length + x <= 22).
    bool CheckTextLength(const AnsiString& sText) const;
    // True when the longest of the four texts fits the line at column x.
    bool CheckXPosition(int nX) const;
    // Global-parameter map: rows 18, 19, 20, 21, 22, 23, 16 and 17. Called by the constructor.
    void SetGlobalParameter();

    int GetQuickHelpIndexOffset() const override; // 1570
    // The plain name, never with the position prefix.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                  // 6381
    int ListStyle() const override;               // 1
    int GetIcon() const override;                 // 0
    bool AllowChild(int nTyp) const override;     // false
    // Base fields, String4, String5, Param9, Param10, and a new side record with the texts of
    // language 2 in place of the old chain.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Group "Funktionsparameter" (15): the four texts (18 to 21), scene number (22), x position (17);
    // when the line allows the knob, the knob row (16) and, with the selection menu, row 23.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields, the texts of language 1, scene number and selection functions; the texts of
    // language 2 from the side record when there is one (else they stay).
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6381 and the base takes its name.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // false
    // The marked parameters into the other device's record and its side record: -9 without table,
    // record or child table; 0 with "Handle: %d; Index: 1" when the side record is missing; else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // "Abrufen"/"Call", "Speichern"/"Store", scene 1, selection functions 0, knob action 2, x position 13.
    void SetDefaultFunctionValues() override;
    // Row 16: a new knob action is stored and written, and the grid rebuilt.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 18 to 21: a changed text is stored and written.
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 17: a new x position is stored and written.
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Takes over the selection functions (23) and the scene number (22); reports a pending change of
    // the line's display with WM_USER_RESSOURCENCHANGED (0, the line).
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 15: opens or closes the group and has the grid rebuilt.
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // No effect.
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    // The scene object and the line register in one list; false without the line (detail box) or
    // when the host refuses. Posts WM_USER_TREESORT (0, this) on success.
    bool CreateObjects() override;

    const AnsiString& GetTextAbrufen1() const { return m_sTextAbrufen1; }
    const AnsiString& GetTextAbrufen2() const { return m_sTextAbrufen2; }
    const AnsiString& GetTextSpeichern1() const { return m_sTextSpeichern1; }
    const AnsiString& GetTextSpeichern2() const { return m_sTextSpeichern2; }
    int GetSzenenNummer() const { return m_nSzenenNummer; }
    TEnumLichtszene GetAuswahlfunktionen() const { return m_eAuswahlfunktionen; }

private:
    // The text of an edit row 18 to 21, null for any other row.
    AnsiString* TextVonZeile(int nRowId);

    int m_nQuickHelpIndexOffset = 1570;
    bool m_bGeaendert = false; // the line's display changed: reported at the next cell exit
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    int m_nMaxXPosition = 22;  // the length of a display line and of every text
    AnsiString m_sTextAbrufen1;
    AnsiString m_sTextAbrufen2;
    AnsiString m_sTextSpeichern1;
    AnsiString m_sTextSpeichern2;
    int m_nSzenenNummer = 1;
    TEnumLichtszene m_eAuswahlfunktionen = elsAbrufen;
};

} // namespace NobexKavFkt
