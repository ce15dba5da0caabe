// TRaumtemperaturMessung: the panel's room temperature measurement: where the temperature comes from
// (internal sensor, external sensor over the bus, or both weighted), the sensor trims, the polling of
// the external sensor and when the measured temperature is sent; objects 72 "Ist-Temperatur" (always)
// and 73 "Externer Temp.-Fuehler" (with an external sensor).
//
// Life (the module editing host drives it; at most one per room panel, parent = the room panel):
//   new:     constructor ("Raumtemperaturmessung", handle 0) -> SetPosId(3) -> record -> Write ->
//            CreateObjects
//   loaded:  constructor (record's handle) -> InitFromDB -> DatenAbgleich; no objects requested
//   grid:    a new sensor choice asks the host for object 73 first and keeps the old choice when the
//            host refuses; every stored change writes the own record at once.
// Shown in the project tree only with the program's full access (IsVisible).
//
// Record 6336 (no side records): Param1 position id, Param3 sensor choice, Param4 weighting, Param5 /
// Param6 internal / external trim (0.1 K, -128..127), Param7 poll time (min), Param8 send on change
// (0.1 K), Param9 cyclic sending (min).
#pragma once

#include <cstdint>

#include "AnsiString.h"
#include "TDataBasis.h"
#include "T_DB_EnumRaumtemperaturMessung.h"

class TObject;

namespace NobexKav {

class TRaumtemperaturMessung : public NobexBasic::TDataBasis, public T_DB_EnumRaumtemperaturMessung
{
public:
    enum TEnumRowId
    {
        rowTemperaturErfassung = 0,
        rowMesswertbildung = 1,
        rowAbgleichIntern = 2,
        rowAbgleichExtern = 3,
        rowAbfragezeitExtern = 4,
        rowSendenBeiAenderung = 5,
        rowZyklischesSenden = 6,
    };
    static constexpr int nQuickHelpIndexOffset = 2100;
    static constexpr int nIdentifierIstTemperatur = 72;
    static constexpr int nIdentifierExternerFuehler = 73;

    TRaumtemperaturMessung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TRaumtemperaturMessung() override;

    int GetQuickHelpIndexOffset() const override;
    AnsiString GetName(bool bMitPosition) const override; // the plain name, whatever the argument
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;             // false
    bool IsVisible() const override;                      // GetAccessMode()
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // The host's standard name of the type ("Raumtemperaturmessung"); false, name kept, without one.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // true
    // Rows 1..6 into another device's record (the sensor choice never); 4, or -9 without table or record.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;

    // Object 73 in line with the sensor choice, then object 72; stops at the first refusal.
    bool CreateObjects() override;
    // Both objects removed (73 first); stops at the first refusal.
    bool DeleteObjects();
    // Object 73 removed (bEntfernen, or internal sensor only) when the host has it, else created when
    // it has not; object 72 likewise without the sensor condition. bAbfrage: the host asks before it
    // removes a linked object. Nothing to do is success without a request; a request the host carried
    // out posts WM_USER_TREESORT (0, this).
    bool ModifyExternerTempFuehlerObjekt(bool bEntfernen, bool bAbfrage);
    bool ModifyIstTemperaturObjekt(bool bEntfernen, bool bAbfrage);
    bool ModifyValueExternerTempFuehler(bool bAbfrage);
    // The program's full-access setting (WM_USER_GETHIGHACCESS).
    bool GetAccessMode() const;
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

    int GetTemperaturErfassung() const { return m_eTemperaturErfassung; }
    void SetTemperaturErfassung(int e) { m_eTemperaturErfassung = static_cast<std::uint8_t>(e); }
    int GetMesswertbildung() const { return m_eMesswertbildung; }
    void SetMesswertbildung(int e) { m_eMesswertbildung = static_cast<std::uint8_t>(e); }
    int GetAbgleichIntern() const { return m_nAbgleichIntern; }
    void SetAbgleichIntern(int n) { m_nAbgleichIntern = n; }
    int GetAbgleichExtern() const { return m_nAbgleichExtern; }
    void SetAbgleichExtern(int n) { m_nAbgleichExtern = n; }
    int GetAbfragezeitExtern() const { return m_nAbfragezeitExtern; }
    void SetAbfragezeitExtern(int n) { m_nAbfragezeitExtern = n; }
    int GetSendenBeiAenderung() const { return m_nSendenBeiAenderung; }
    void SetSendenBeiAenderung(int n) { m_nSendenBeiAenderung = n; }
    int GetZyklischesSenden() const { return m_nZyklischesSenden; }
    void SetZyklischesSenden(int n) { m_nZyklischesSenden = n; }

private:
    bool ModifyObjekt(int nIdentifier, bool bVorhandenSoll, bool bAbfrage);

    int m_nQuickHelpIndexOffset = nQuickHelpIndexOffset;
    std::uint8_t m_eTemperaturErfassung = eteInternerFuehler;
    std::uint8_t m_eMesswertbildung = emw50zu50;
    int m_nAbgleichIntern = 0;
    int m_nAbgleichExtern = 0;
    int m_nAbfragezeitExtern = 0;
    int m_nSendenBeiAenderung = 3;
    int m_nZyklischesSenden = 15;
};

} // namespace NobexKav
