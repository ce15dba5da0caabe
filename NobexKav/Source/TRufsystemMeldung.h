// TRufsystemMeldung: one message of the call system: the four display lines (22 characters each) the
// panel shows for a call, in both languages. Its number is its position id 1..5; it has no objects.
//
// Life (the module editing host makes all five with a new call system; parent = the call system):
//   new:     constructor ("Meldung", handle 0) -> SetPosId(lowest free) -> record -> Write
//   loaded:  constructor (record's handle) -> InitFromDB -> DatenAbgleich
//   grid:    two groups ("Sprache 1", "Sprache 2") of four line rows; a line is taken when its cell
//            is left and written at once.
//
// Record 6341: Param1 position id, String2..String5 language-1 lines 1..4; Next = a side record
// (Typ 2) with the language-2 lines in String2..String5. Every Write replaces the side record.
#pragma once

#include <array>

#include "AnsiString.h"
#include "TDataBasis.h"

class TObject;

namespace NobexKav {

class TRufsystemMeldung : public NobexBasic::TDataBasis
{
public:
    enum TEnumRowId
    {
        rowSprache1 = 1,
        rowSprache2 = 2,
        rowZeile1Sprache1 = 3, // 3..6: lines 1..4 of language 1
        rowZeile1Sprache2 = 7, // 7..10: lines 1..4 of language 2
    };
    static constexpr int nQuickHelpIndexOffset = 360;
    static constexpr int nAnzahlZeilen = 4;
    static constexpr int nMaxLaenge = 22;

    TRufsystemMeldung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TRufsystemMeldung() override;

    int GetQuickHelpIndexOffset() const override;
    // The plain name, a blank and the number (position id 1..5); the name and a blank for another id.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;             // 40..44 for positions 1..5, else -1
    bool AllowChild(int nTyp) const override; // false
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // The host's standard name of the type ("Meldung"); false, name kept, without one.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // true
    // Lines of language 1 into the target record, of language 2 into its side record: 4; 0 with
    // "Handle: %d; Index: %d" when it has no side record (language 1 written all the same); -9 without
    // table, record or child table.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;
    bool CreateObjects() override; // nothing: a message has no objects
    void SetGlobalParameter();

    // Grid events (bound by BuildInfoWindow).
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double dWert);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile, int nState);

    // Line n = 1..4 of language 1 or 2; another n or language throws ERangeError.
    const AnsiString& GetZeile(int nSprache, int n) const;
    void SetZeile(int nSprache, int n, const AnsiString& sText);
    TCell::TEnumGroupTitleState GetGroupState(int nSprache) const { return nSprache == 1 ? m_eGroupState1 : m_eGroupState2; }

private:
    AnsiString& Zeile(int nSprache, int n);

    int m_nQuickHelpIndexOffset = nQuickHelpIndexOffset;
    bool m_bClickFilter = false;
    TCell::TEnumGroupTitleState m_eGroupState1 = TCell::gtsOffen;
    TCell::TEnumGroupTitleState m_eGroupState2 = TCell::gtsOffen;
    std::array<AnsiString, nAnzahlZeilen> m_asZeilen1{"Zeile 1", "Zeile 2", "Zeile 3", "Zeile 4"};
    std::array<AnsiString, nAnzahlZeilen> m_asZeilen2{"Line 1", "Line 2", "Line 3", "Line 4"};
};

} // namespace NobexKav
