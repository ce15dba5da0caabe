// TZeileDisplayEbene0: one line of display level 0: a text in two languages at a column, and the
// value, date and/or time it shows, each at its own column. A "Wert" line owns a 2-byte object
// (identifier 19) and a line register.
//
// Life (only the module editing host creates and deletes lines, as the arrangement of level 0 asks):
//   new:     constructor ("Zeile", handle 0) -> SetPosId -> SetZeilenNummer -> SetZeilenHoehe -> record
//            -> tree node -> SetZeilenfunktion(the arrangement's function) -> record
//   loaded:  constructor (record's handle) -> InitFromDB
//   grid:    texts and spin columns are stored while they are edited; the other windows and the
//            resource mark are refreshed when the cell is left. The designation is taken when its cell
//            is left: the host renames the line's objects and may copy it into a language text.
//
// Record 6334: Param1 position id, Param4 text column, Param5 line function, Param6 kind of value
// (kept, no grid row), Param7 value column, Param8 height, Param9 line number, Param10 time column,
// Param11 date column, Param12 / Param13 digits before / after the point, String4 text in language 1;
// side record (Typ 2, Next of the record): String4 text in language 2. Columns count from 1.
#pragma once

#include <cstdint>

#include "AnsiString.h"
#include "TDataBasis.h"
#include "T_DB_EnumZeileDisplayEbene0.h"

class TObject;

namespace NobexKav {

class TZeileDisplayEbene0 : public NobexBasic::TDataBasis, public T_DB_EnumZeileDisplayEbene0
{
public:
    enum TEnumRowId
    {
        rowBezeichnung = 1,
        rowText1 = 2,
        rowText2 = 3,
        rowXPosText = 4,
        rowZeilenfunktion = 5,
        rowXPosWert = 7,
        rowXPosDatum = 8,
        rowXPosUhrzeit = 9,
        rowVorkommastellen = 10,
        rowNachkommastellen = 11,
    };
    static constexpr int nQuickHelpIndexOffset = 1390;
    static constexpr int nIdentifierWert = 19;
    // User-device code: does the line's designation follow into a language text (answers 1 or 2).
    static constexpr std::uint8_t nCodeTextFolgtBezeichnung = 66;

    // The longest text of a height (22, 11, 5), 0 for another height.
    static int MaxLaenge(int eHoehe);

    TZeileDisplayEbene0(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TZeileDisplayEbene0() override;

    int GetQuickHelpIndexOffset() const override;
    // The base name followed by " - einzeilig", " - zweizeilig" or " - vierzeilig".
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;                 // false
    // Main record and a new side record (the old one is deleted through the host first).
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // true
    // Only into a line of the same height (else 0, nothing written); 4 done, 0 with
    // "Handle: %d; Index: %d" without its side record, -9 without table, record or child records.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;

    void SetZeilenNummer(int nNummer) { m_nZeilenNummer = nNummer; }
    int GetZeilenNummer() const { return m_nZeilenNummer; }
    // Stores the height and cuts the texts to its length (SetMaxLength).
    void SetZeilenHoehe(TEnumZeilenHoehe eHoehe);
    int GetZeilenHoehe() const { return m_eZeilenHoehe; }
    // The longest text of the height held (another height leaves it); both texts are cut to it.
    void SetMaxLength();
    int GetMaxLength() const { return m_nMaxLength; }
    // Asks the host for the function's object and register (ModifyZeilenfunktion) and stores the
    // function when it agreed. Then, whatever the answer, the columns of the function now held are
    // reset: value 3 and 1 digits; date column 1; time column 1; date and time columns 1 and 15.
    bool SetZeilenfunktion(TEnumZeilenFunktion eFunktion);
    int GetZeilenfunktion() const { return m_eZeilenFunktion; }
    // One list: object 19 and the line register removed when the host has the object, then both
    // created for "Wert". True when the host carried it out (WM_USER_TREESORT (0, this) posted).
    bool ModifyZeilenfunktion(TEnumZeilenFunktion eFunktion);
    bool CreateObjects() override;  // the stored function's object and register
    bool DeleteObjects();           // as function 0
    // False when either text does not fit from column nX within nMaximum; else true and, with
    // pNeuX, the largest column at which both still fit.
    static bool CheckDisplayLength(const AnsiString& sText1, const AnsiString& sText2, int nX, int nMaximum,
                                   int* pNeuX);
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

    const AnsiString& GetText1() const { return m_sText1; }
    void SetText1(const AnsiString& s) { m_sText1 = s; }
    const AnsiString& GetText2() const { return m_sText2; }
    void SetText2(const AnsiString& s) { m_sText2 = s; }
    int GetXPosText() const { return m_nXPosText; }
    void SetXPosText(int n) { m_nXPosText = n; }
    int GetArtDesWertes() const { return m_nArtDesWertes; }
    void SetArtDesWertes(int n) { m_nArtDesWertes = static_cast<std::uint8_t>(n); }
    int GetXPosWert() const { return m_nXPosWert; }
    void SetXPosWert(int n) { m_nXPosWert = n; }
    int GetXPosDatum() const { return m_nXPosDatum; }
    void SetXPosDatum(int n) { m_nXPosDatum = n; }
    int GetXPosUhrzeit() const { return m_nXPosUhrzeit; }
    void SetXPosUhrzeit(int n) { m_nXPosUhrzeit = n; }
    int GetVorkommastellen() const { return m_nVorkommastellen; }
    void SetVorkommastellen(int n) { m_nVorkommastellen = n; }
    int GetNachkommastellen() const { return m_nNachkommastellen; }
    void SetNachkommastellen(int n) { m_nNachkommastellen = n; }

private:
    void Umbenennen(const AnsiString& sNeu, bool& bAnsicht, bool& bRessourcen);

    int m_nQuickHelpIndexOffset = nQuickHelpIndexOffset;
    bool m_bGroupTitleToggle = false;
    bool m_bAndereGeaendert = false;
    bool m_bRessourcenGeaendert = false;
    AnsiString m_sText1 = "Zeile";
    AnsiString m_sText2 = "Line";
    int m_nXPosText = 1;
    std::uint8_t m_eZeilenFunktion = ezfKeineFunktion;
    std::uint8_t m_nArtDesWertes = 0;
    int m_nXPosWert = 1;
    int m_nZeilenNummer = 1;
    int m_eZeilenHoehe = ezhEinzeilig;
    int m_nXPosDatum = 1;
    int m_nXPosUhrzeit = 1;
    int m_nVorkommastellen = 3;
    int m_nNachkommastellen = 1;
    int m_nMaxLength = 22;
};

} // namespace NobexKav
