// TTastsensorFunktion: the root object of one push-button sensor module, the panel's own (type 6352) or
// an external one (6353): the number of rockers and keys, the alarm message after pulling off the user
// module, the operating LED and the lighting time of the actuation display, and the module's own
// communication object, the alarm message (object number 30).
//
// The module editing host creates it (SetAnzahlTasten, record, CreateObjects) or loads it
// (InitFromDB), and creates, counts and removes the objects below it: the actuation with the keys and
// rockers and the lock behaviour. The node accepts no children and no drops.
//
// Record: Param1 position id, Param3 data format, Param4 value (0..255), Param5 lighting time,
// Param6 number of keys (recomputed from the number of rockers at every Write), Bool3 alarm function,
// Bool4 switch value, Bool5 reset value, Bool6 operating LED, String2 extra text. No side record.
#pragma once

#include <cstdint>
#include <map>

#include "AnsiString.h"
#include "TDataBasis.h"
#include "T_DB_EnumTastsensorFunktion.h"

class TCell;
class TDrawGridSE;
class TObject;

namespace NobexModulTs {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

class TTastsensorFunktion : public TDataBasis, public T_DB_EnumTastsensorFunktion
{
public:
    static constexpr int ncTyp = 6352;        // the panel's own push-button sensor
    static constexpr int ncTypExtern = 6353;  // an external one
    static constexpr int ncAlarmObjektNr = 30;

    // As TDataBasis (handle 0 draws a new handle); the defaults and the external flag, which never
    // changes.
    TTastsensorFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle,
                        bool bExtern);
    ~TTastsensorFunktion() override;

    int GetQuickHelpIndexOffset() const override;  // 1000
    // The name with position prefix exactly when the node is external; the argument is not used.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                   // 6352, or 6353 when external
    int ListStyle() const override;                // 1
    int GetIcon() const override;                  // 59
    bool AllowChild(int nTyp) const override;      // false
    void Write(TDatenStruktur& rDatensatz) override;
    // Takes the host's default name (data-transport code 15); false, name kept, when it has none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(TDataBasis* pObjekt) override;  // false
    void Drop(TDataBasis* pObjekt) override;       // nothing
    // The internal node shows its name and the lighting time; the external one all its rows.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    // Creates the alarm message object when the alarm function is on.
    bool CreateObjects() override;

    // --- Grid handlers, bound by BuildInfoWindow.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);

    // --- Rockers and keys: number of keys = 2 x (number of rockers + 1).
    // Keys for a number of rockers; -1 for a code outside 0..3.
    int GetAnzahlTastenFromWippen(int eAnzahlWippen) const;
    // Sets the number of keys by the table; another code changes nothing.
    void SetAnzahlTastenFromWippen(int eAnzahlWippen);
    // Rockers for 2, 4, 6 or 8 keys; 0 (one rocker) for any other count.
    int GetWippenFromAnzahlTasten(int nAnzahlTasten) const;
    // Sets the number of rockers for 2, 4, 6 or 8 keys; another count changes nothing.
    void SetWippenFromAnzahlTasten(int nAnzahlTasten);
    // A different count sets the number of keys (any count is kept) and the rockers from it.
    void SetAnzahlTasten(int nAnzahlTasten);
    // Whether three rockers may be chosen: never.
    bool Wippe3IsPresent() const;

    int GetAnzahlTasten() const { return m_nAnzahlTasten; }
    TEnumAnzahlWippen GetAnzahlWippen() const { return static_cast<TEnumAnzahlWippen>(m_eAnzahlWippen); }
    bool IsExtern() const { return m_bExtern; }

    // Removes the alarm message object.
    bool DeleteObjects();
    // Brings the alarm message object in line with the parameters in one modify list: the existing
    // object deleted, a new one created when bLoeschen is false and the alarm function is on. True
    // when the host accepted or nothing had to change; then WM_USER_TREESORT (0, this) is posted.
    bool ModifyAlarmmeldungObjekt(bool bLoeschen, bool bAbfrage);
    // Asks the host (user-device code 65) to bring the keys and rockers to the number of rockers now
    // set; true when it accepted.
    bool CallModifyTastsensorFunktion();

private:
    struct TFolge
    {
        bool bSchreiben = false;
        bool bAbgleich = false;
        bool bAnsicht = false;
        bool bAndere = false;
        bool bTreeNames = false;
        bool bPreview = false;
    };
    // Carries out the follow-up of an edit in the fixed order.
    void Folge(const TFolge& f, int nCol, int nRow);

    int m_nQuickHelpIndexOffset = 1000;
    std::int8_t m_bAlarmfunktion = 0;
    std::int8_t m_bSchaltwert = 1;
    std::int8_t m_bWertZuruecksetzen = 0;
    std::int8_t m_bBetriebsLed = 1;
    std::int8_t m_eDatenformat = edfSchalttelegramm1Bit;
    std::int8_t m_eLeuchtdauer = eld3s;
    int m_nWert = 255;
    std::int8_t m_eAnzahlWippen = eawVierWippen;
    int m_nAnzahlTasten = -1;
    AnsiString m_sZusatzText;  // kept in String2; shown and changed nowhere
    bool m_bExtern = false;
};

} // namespace NobexModulTs
