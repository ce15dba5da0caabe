// TKavFktZwangsfuehrung: the line function of a switched load with forced operation (EIS 8): the line
// shows one of six texts, each in two languages, for forced on, forced off, not forced on, not forced
// off, not forced toggling and forced operation off (line function 11).
//
// CreateObjects asks the host for the switching object "Schalten, EIS 8" (identifier 3, 1 bit), the
// forced-operation object "Zwangsführung, EIS 8" (identifier 18, 2 bits) and one line register below
// the line; the line's factory removes them again with the function.
//
// Records (Parent = the line), four texts in each, in the order of TText:
//   main (Typ 6379)   the fields of TFunktionBasisKav (Param4 knob action 0 or 2 "Auswahlmenü",
//                     Param7 value column 1..22), String2..String5 = forced on L1, L2, forced off L1, L2
//   side 1 (Typ 2)    named by the main record's Next: String1..String4 = on L1, L2, off L1, L2
//   side 2 (Typ 2)    named by side 1's Next: String1..String4 = toggle L1, L2, forced operation off L1, L2
// Every Write replaces both side records by new ones.
#pragma once

#include "TCell.h"
#include "TFunktionBasisKav.h"

namespace NobexKavFkt {

class TKavFktZwangsfuehrung : public TFunktionBasisKav
{
public:
    TKavFktZwangsfuehrung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavFktZwangsfuehrung() override;

    // Global-parameter map: rows 18 to 29, 16 and 17. Called by the constructor.
    void SetGlobalParameter();
    // True when each of the twelve texts fits into the line from that column on; otherwise a box
    // "Die maximale Zeilenlänge wurde überschritten." and false. Nothing changes.
    bool CheckDisplayLength(int nXPosition);
    using TFunktionBasisKav::CheckDisplayLength;

    int GetQuickHelpIndexOffset() const override;   // 1660
    int GetTyp() const override;                    // 6379
    int ListStyle() const override;                 // 1
    int GetIcon() const override;                   // 0
    bool AllowChild(int nTyp) const override;       // false
    // Base fields and the main record's texts; the old side records are deleted and two new ones
    // made. Without a first side record no second one is asked for.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // Group "Funktionsparameter" (15): the twelve texts (18 to 29), the value column (17) and the
    // knob row (16) when the line allows the knob.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Base fields and the texts of the three records; the texts of a side record that is not there
    // (and of the one behind it) are left as they are.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // True when the map holds a record of type 6379 and the base takes its name.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override;   // false
    // The marked parameters into the other device's three records: -9 without table or record (or
    // when the table cannot be filtered), 0 with "Handle: %d; Index: n" when side record n (1 or 2)
    // is missing (what comes before it is written all the same), else 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // Knob action 2 (selection menu), the twelve default texts, value column 3.
    void SetDefaultFunctionValues() override;
    // Row 16: a new knob action is stored and written, and the grid rebuilt.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 18 to 29: the text is stored and written on every keystroke.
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

    // The twelve texts, language 1 then 2 for each state; rows 18 to 29 and the record fields follow
    // this order.
    enum TText
    {
        etZwangEin1,
        etZwangEin2,
        etZwangAus1,
        etZwangAus2,
        etEin1,
        etEin2,
        etAus1,
        etAus2,
        etUm1,
        etUm2,
        etZwangsfuehrungAus1,
        etZwangsfuehrungAus2,
        etAnzahl
    };
    const AnsiString& GetText(TText eText) const { return m_asText[eText]; }

private:
    // The text member that a text row edits, null for any other row.
    AnsiString* TextVonZeile(int nRowId);

    int m_nQuickHelpIndexOffset = 1660;
    bool m_bGeaendert = false;  // an accepted edit since the last cell exit
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    AnsiString m_asText[etAnzahl];
    int m_nMaxZeilenLaenge = 22; // the length of a display line
};

} // namespace NobexKavFkt
