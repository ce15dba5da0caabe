// TKavRaumbediengeraet: the room panel device below the panel system object: date and time format,
// the three buzzer signals, and the panel's clock objects "Zeitsignal" and "Datum".
//
// Life (the module editing host drives it):
//   new panel:   constructor (handle 0) -> SetPosId(2) -> record -> Write -> CreateObjects
//                (asks the host for the two clock objects) -> display, sensor, ... below it
//   loaded:      constructor (record's handle) -> InitFromDB -> DatenAbgleich
//   grid:        BuildInfoWindow binds GridComboBoxChange and GridExitCell; an edit is stored, the own
//                record fetched (WM_USER_GETNEBENDATENSATZ) and written, then the refresh is posted.
//
// Record 6331 (the compiler reads it, the reconstruction writes it): Param1 position id, Param4 date
// format, Param5 time format, Param6..9 / Param10..13 / Param14..17 signal 1 / 2 / 3 (pitch, volume,
// duration and pause in 0.1 s), Bool4 AM/PM display, Bool5 date and time request, Bool6 a flag kept
// as it is. No side records (Next 0).
#pragma once

#include <array>

#include "AnsiString.h"
#include "KavTypen.h"
#include "TDataBasis.h"
#include "T_DB_EnumKavRaumbediengeraet.h"

class TObject;

namespace NobexKav {

class TKavRaumbediengeraet : public NobexBasic::TDataBasis, public T_DB_EnumKavRaumbediengeraet
{
public:
    // One buzzer signal. Duration and pause are counted in 0.1 s (3..255 = 0.3..25.5 s).
    struct TSignal
    {
        int eTonhoehe = ethMittel;
        int eLautstaerke = elsMittel;
        int nTondauer = 10;
        int nTonpause = 10;
        friend bool operator==(const TSignal&, const TSignal&) = default;
    };
    static constexpr int nAnzahlSignale = 3;
    // Limits of duration and pause, in 0.1 s.
    static constexpr int nMinZeit = 3;
    static constexpr int nMaxZeit = 255;

    // Identifiers under which the room panel finds its clock objects again (and the compiler places
    // their numbers in the general block).
    static constexpr int nIdentifierZeitsignal = 38;
    static constexpr int nIdentifierDatum = 13;

    // Row ids of the property grid. Signal n (1..3) has its title at nRowSignal(n) and its four rows
    // behind it (pitch, volume, duration, pause).
    enum TEnumRowId
    {
        rowDatum = 0,
        rowUhrzeit = 1,
        rowAnzeigeAmPm = 2,
    };
    static constexpr int nRowSignal(int n) { return 3 + 5 * (n - 1); }

    // As TDataBasis; the defaults are those the reconstruction falls back to: "TT.MM.JJ", 24 hours,
    // no AM/PM, every signal "Mittel" / "Mittel" / 1 s / 1 s.
    TKavRaumbediengeraet(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TKavRaumbediengeraet() override;

    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    int GetQuickHelpIndexOffset() const override;
    bool AllowChild(int nTyp) const override;

    // Record 6331 as above; Write posts WM_USER_SETMODIFIED (base).
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;

    // Called by the module editing host after the new room panel's record was written: the two clock
    // objects (CreateObjZeitsignalAndDatum).
    bool CreateObjects() override;
    // Asks the host, in one memory-data request, to create "Zeitsignal" ("Zeit, EIS 3", identifier 38)
    // and "Datum" ("Datum, EIS 4", identifier 13), both 3-byte objects with the flags K and S. The host
    // leaves out an object that the room panel already has. True when the host carried it out (then
    // WM_USER_TREESORT (0, this) is posted), false when it refused.
    bool CreateObjZeitsignalAndDatum();

    // Called by the project window: the rows "Datum", "Uhrzeit", "Anzeige AM/PM" (12-hour format only)
    // and the three signal groups; column and row name the cell to activate (-1 none).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Grid events (bound by BuildInfoWindow): a combo row changed / a cell was left. Column and row are
    // the grid's, passed on to the refresh messages.
    void GridComboBoxChange(TObject* pEditor, TCell& Cell, int nSpalte, int nZeile);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pEditor, TCell& Cell, int nSpalte, int nZeile);

    int GetDatumFormat() const { return m_eDatumFormat; }
    void SetDatumFormat(int eFormat) { m_eDatumFormat = eFormat; }
    int GetUhrzeitFormat() const { return m_eUhrzeitFormat; }
    void SetUhrzeitFormat(int eFormat) { m_eUhrzeitFormat = eFormat; }
    bool GetAnzeigeAmPm() const { return m_bAnzeigeAmPm; }
    void SetAnzeigeAmPm(bool bAnzeige) { m_bAnzeigeAmPm = bAnzeige; }
    bool GetDatumUhrzeitAnfordern() const { return m_bDatumUhrzeitAnfordern; }
    void SetDatumUhrzeitAnfordern(bool bAnfordern) { m_bDatumUhrzeitAnfordern = bAnfordern; }
    bool GetFlag6() const { return m_bFlag6; }
    void SetFlag6(bool bFlag) { m_bFlag6 = bFlag; }
    // Signal n = 1..3; another n throws E_DataBasis.
    const TSignal& GetSignal(int n) const;
    void SetSignal(int n, const TSignal& Signal);

private:
    TSignal& Signal(int n);
    // The refresh after a stored edit.
    void NachAenderung(bool bAnsicht, int nSpalte, int nZeile);

    int m_eDatumFormat = edfTTMMJJ;
    int m_eUhrzeitFormat = euf24Stunden;
    bool m_bAnzeigeAmPm = false;
    bool m_bDatumUhrzeitAnfordern = false;
    bool m_bFlag6 = false;
    std::array<TSignal, nAnzahlSignale> m_aSignale{};
};

} // namespace NobexKav
