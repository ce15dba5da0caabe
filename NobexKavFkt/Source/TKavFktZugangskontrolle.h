// TKavFktZugangskontrolle: the line function that shows what an access-control device reports in its
// 4-byte telegram (EIS 12): the code number, or one bit of the status byte as one of two texts in each of
// the panel's two languages (line function 13).
//
// CreateObjects asks the host for the line register "Zeilenregister:Zugangskontrolle, EIS 12" (size type
// 4 for the code number, 1 for a status bit) and then for the access-control object (identifier 40,
// 4 bytes) below the line. A change of the display kind replaces the register (CreateRegister).
//
// Record (Typ 6382, Parent = the line): the fields of TFunktionBasisKav (Param4 knob action, always 0;
// Param7 column of the value 1..22), Param9 display kind, Param10 status bit, String4 and String5 the
// texts for 0 and 1 in language 1. The side record (Typ 2, Next) holds the texts of language 2 in String4
// and String5; every Write replaces it.
#pragma once

#include "TCell.h"
#include "TFunktionBasisKav.h"
#include "T_DB_EnumKavFktZugangskontrolle.h"

namespace NobexKavFkt {

class TKavFktZugangskontrolle : public TFunktionBasisKav, public T_DB_EnumKavFktZugangskontrolle
{
public:
    // Display kind 0, status bit 6, empty texts, x position 18; the values of a new function come from
    // SetDefaultFunctionValues.
    TKavFktZugangskontrolle(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktZugangskontrolle() override;

    // Sets the four texts of the bit (4 to 7; any other bit keeps them) and moves the x position left
    // until the longest text fits the line; when none fits, the x position stays and the texts become
    // empty. Always true.
    bool ModifyStatusByte(TEnumStatusByte eBit);
    // Applies a new display kind: x position 1, for a status bit the texts of the stored bit, and the
    // line register of the kind (CreateRegister). False, with x position and texts as they were, when
    // the host refuses the register or the kind is unknown. The caller stores the kind.
    bool ModifyAnzeigeArt(TEnumAnzeigeArt eArt);
    // Replaces the line's register by the one of the display kind: one list that creates it and
    // removes the old one. False without the line (detail box) or when the host refuses.
    bool CreateRegister(TEnumAnzeigeArt eArt);
    // True when the text fits the line at the current x position (length + x <= 22).
    bool CheckAbbTextLength(const AnsiString& sText) const;
    // True when the longest of the four texts fits the line at column x.
    bool CheckXPosition(int nX) const;
    // Global-parameter map: rows 22, 17, 18, 19, 20, 21 and 16. Called by the constructor.
    void SetGlobalParameter();

    int GetQuickHelpIndexOffset() const override; // 1600
    int GetTyp() const override;                  // 6382
    int ListStyle() const override;               // 1
    int GetIcon() const override;                 // 0
    bool AllowChild(int nTyp) const override;     // false
    // Base fields, Param9, Param10, String4, String5, and a new side record with the texts of
    // language 2 in place of the old chain.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Group "Funktionsparameter" (15): display kind (22); for a status bit the bit (17) and the four
    // texts (18, 20, 19, 21); the x position (16).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields, display kind, status bit, the texts of language 1; those of language 2 from the
    // side record when there is one (else they stay).
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6382 and the base takes its name.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // false
    // The marked parameters into the other device's record and its side record: -9 without table,
    // record or child table; 0 with "Handle: %d; Index: 1" when the side record is missing; else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // Display kind 0, status bit 6 with its texts (x position 6), knob action 0.
    void SetDefaultFunctionValues() override;
    // Row 17: a new bit with its texts; row 22: a new display kind (taken back when the host refuses
    // its register). A stored change is written and the grid rebuilt.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 18 to 21: a changed text is stored and written on every keystroke.
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 16: a new x position is stored and written; an unchanged one is put back into the editor.
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Reports a pending change with WM_USER_RESSOURCENCHANGED (0, the line).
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
    // The line register of the display kind, then the access-control object; false without the line,
    // when the register is refused (detail box each) or when the object is refused. Posts
    // WM_USER_TREESORT (0, this) on success.
    bool CreateObjects() override;

    TEnumAnzeigeArt GetAnzeigeArt() const { return m_eAnzeigeArt; }
    TEnumStatusByte GetStatusByte() const { return m_eStatusByte; }
    const AnsiString& GetText0Sprache1() const { return m_sText0Sprache1; }
    const AnsiString& GetText1Sprache1() const { return m_sText1Sprache1; }
    const AnsiString& GetText0Sprache2() const { return m_sText0Sprache2; }
    const AnsiString& GetText1Sprache2() const { return m_sText1Sprache2; }

private:
    // The text of an edit row 18 to 21, null for any other row.
    AnsiString* TextVonZeile(int nRowId);
    // The longest of the four texts, the first of equally long ones.
    const AnsiString& LaengsterText() const;

    int m_nQuickHelpIndexOffset = 1600;
    int m_nMaxXPosition = 22;  // the length of a display line and of every text
    bool m_bGeaendert = false; // a stored change: reported at the next cell exit
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    TEnumAnzeigeArt m_eAnzeigeArt = eaaCodenummer;
    TEnumStatusByte m_eStatusByte = esbBerechtigung;
    AnsiString m_sText0Sprache1;
    AnsiString m_sText1Sprache1;
    AnsiString m_sText0Sprache2;
    AnsiString m_sText1Sprache2;
};

} // namespace NobexKavFkt
