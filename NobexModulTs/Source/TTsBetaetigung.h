// TTsBetaetigung: the actuation of a push-button sensor: for each pair of keys whether it works as two
// keys, as one rocker or not at all, and which key or rocker serves a key position.
//
// Pair n is keys 2n-1 and 2n or rocker n; the number of pairs is the number of keys / 2 (remainder
// dropped). The keys and rockers are the actuation's children; the host makes them (user-device code
// 41) when a pair's choice changes in the grid, and the choice is undone when the host refuses. The
// number of keys comes from the host (constructor, SetAnzahlTasten), never from the record.
//
// Record (type 6355, child of the sensor node's record): the TDataBasis fields, Param3 to Param6 =
// the codes of pairs 1 to 4 (sign-extended bytes).
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "TDataBasis.h"
#include "T_DB_EnumTsBetaetigung.h"

class TCell;
class TDrawGridSE;
class TObject;

namespace NobexModulTs {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenManager;
using NobexBasic::TDatenStruktur;

class TTsBetaetigung : public TDataBasis, public T_DB_EnumTsBetaetigung
{
public:
    static constexpr int ncKavTsBetaetigung = 6355;

    // Every pair "Tasten".
    TTsBetaetigung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nAnzahlTasten,
                   int nHandle);
    ~TTsBetaetigung() override;

    int GetQuickHelpIndexOffset() const override; // 1035
    AnsiString GetName(bool bMitPosition) const override; // the name, never with position
    int GetTyp() const override;                  // 6355
    int ListStyle() const override;               // 1
    int GetIcon() const override;                 // 62
    bool AllowChild(int nTyp) const override;     // false
    void Write(TDatenStruktur& rDatensatz) override;
    // Renames the object with the host's default name of its type (data-transport code 15); false,
    // name kept, when the host has none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(TDataBasis* pObjekt) override; // false
    void Drop(TDataBasis* pObjekt) override;      // nothing
    // One row per pair (row id pair - 1); no row and nothing posted for fewer than 1 or more than 4.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    // The four codes from the first record of type 6355; keys and rockers are not changed.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    // Called by the host when the number of rockers changes; a negative number is ignored.
    void SetAnzahlTasten(int nAnzahlTasten);
    int GetAnzahlTasten() const { return m_nAnzahlTasten; }
    // The choice of a pair: false when there are no pairs or the pair lies above them; for pairs 1 to 4
    // the code is set, for any other pair number it stays untouched.
    bool GetTsWippenOderTastenFkt(int nPaar, TEnumTsWippenOderTastenFkt& eCode) const;
    // The key or rocker of a key position 1 .. number of keys: code of its pair, and the rocker number
    // (code 2) or the key number (otherwise). False, nothing written, for any other position.
    bool GetTastenWippenNummer(int nTastenPosition, TEnumTsWippenOderTastenFkt& eCode, int& nNummer) const;
    // User-device code 41 (integer 1 = pair, integer 2 = code): the host makes the pair's keys and
    // rocker match the code. True on a nonzero answer.
    bool CallModifyBetaetigung(int nPaar, TEnumTsWippenOderTastenFkt eCode);

    // The choice of pair 1 to 4, as the host reads and sets it when it adds or removes pairs; other
    // pair numbers answer "Ohne Funktion" and are not stored.
    TEnumTsWippenOderTastenFkt GetPaar(int nPaar) const;
    void SetPaar(int nPaar, TEnumTsWippenOderTastenFkt eCode);

    // Grid handlers, bound by BuildInfoWindow; only the combo change of rows 0 to 3 acts.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);

private:
    int AnzahlPaare() const { return m_nAnzahlTasten / 2; }

    int m_nHelpOffset = 1035;
    int m_nAnzahlTasten = 0;
    std::array<std::int8_t, 4> m_aePaar = {ewtfTasten, ewtfTasten, ewtfTasten, ewtfTasten};
};

} // namespace NobexModulTs
