// TKavFktJalousie: the line function that operates a blind or shutter drive: the line shows one of
// three texts for up, down and stop, each in two languages (line function 7).
//
// CreateObjects asks the host for the drive's two 1-bit objects below the line, "Move, EIS 7"
// (identifier 12) and "Step, EIS 7" (identifier 11), and one line register; the line's factory
// removes them again with the function.
//
// Records (Typ 6378, Parent = the line): the fields of TFunktionBasisKav (Param4 knob action 0 or 2
// "Auswahlmenü", Param7 value column 1..22), Param10 = selection function, String3, String4, String5 =
// up, down, stop in language 1; the side record that Next names (Typ 2) holds String3, String4,
// String5 = up, down, stop in language 2. Every Write replaces the side record by a new one.
#pragma once

#include "TCell.h"
#include "TFunktionBasisKav.h"
#include "T_DB_EnumKavFktJalousie.h"

namespace NobexKavFkt {

class TKavFktJalousie : public TFunktionBasisKav, public T_DB_EnumKavFktJalousie
{
public:
    TKavFktJalousie(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktJalousie() override;

    // Global-parameter map: rows 18 to 24, 16 and 17. Called by the constructor.
    void SetGlobalParameter();
    // True when each of the six texts fits into the line from that column on; otherwise a box
    // "Die maximale Zeilenlänge wurde überschritten." and false. Nothing changes.
    bool CheckDisplayLength(int nXPosition);
    using TFunktionBasisKav::CheckDisplayLength;

    int GetQuickHelpIndexOffset() const override;   // 1630
    int GetTyp() const override;                    // 6378
    int ListStyle() const override;                 // 1
    int GetIcon() const override;                   // 0
    bool AllowChild(int nTyp) const override;       // false
    // Base fields, language-1 texts and Param10; the old side record chain is deleted and a new side
    // record made for the language-2 texts.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Group "Funktionsparameter" (15): the six texts (18 to 23), the value column (17), the knob row
    // (16) when the line allows the knob, the selection row (24) while the knob opens the menu.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields, language-1 texts, selection function (low byte of Param10), and the language-2
    // texts from the side record that Next names (left as they are when there is none).
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6378 and the base takes its name.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override;   // false
    // The marked parameters into the other device's record and its side record: -9 without table or
    // record (or when the table cannot be filtered), 0 with "Handle: %d; Index: 1" when the target has
    // no side record (its main record is written all the same), else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // Knob action 2 (selection menu), "Auf"/"Up", "Ab"/"Down", "Stop"/"Stop", selection function 0.
    void SetDefaultFunctionValues() override;
    // Rows 16 (knob action, the grid is rebuilt) and 24 (selection function).
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 18 to 23: the text is stored and written on every keystroke.
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 17: the value column.
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Posts WM_USER_RESSOURCENCHANGED (0, the line) once after accepted edits.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 15: opens or closes the group and has the grid rebuilt.
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState) override;
    // Nothing to do for these events.
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                              double dWert) override;
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                               double dWert) override;
    // The two objects and the line register in one list; false without the line (detail box) or
    // when the host refuses. Posts WM_USER_TREESORT (0, this) on success.
    bool CreateObjects() override;

    // The six texts in the order up L1, up L2, down L1, down L2, stop L1, stop L2.
    enum TText
    {
        etAuf1,
        etAuf2,
        etAb1,
        etAb2,
        etStop1,
        etStop2,
        etAnzahl
    };
    const AnsiString& GetText(TText eText) const { return m_asText[eText]; }
    TEnumAuswahlfunktion GetAuswahlfunktion() const { return m_eAuswahlfunktion; }

private:
    // The text member that a text row edits, null for any other row.
    AnsiString* TextVonZeile(int nRowId);

    int m_nQuickHelpIndexOffset = 1630;
    bool m_bGeaendert = false;  // an accepted edit since the last cell exit
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    AnsiString m_asText[etAnzahl];
    TEnumAuswahlfunktion m_eAuswahlfunktion = eafAufStopAb;
    int m_nMaxZeilenLaenge = 22; // the length of a display line
};

} // namespace NobexKavFkt
