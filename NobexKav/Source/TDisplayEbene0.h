// TDisplayEbene0: display level 0, the panel's idle screen: the arrangement of its lines, the backdrop
// image, the password query on leaving, the master function (object 62) and three permanent symbols.
//
// Life (the module editing host drives it; one per display, parent = the display):
//   new:     constructor (handle 0) -> SetPosId(1) -> record -> Write -> CreateObjects -> the lines of
//            the current arrangement (TZeileDisplayEbene0, made by the host)
//   loaded:  constructor (record's handle) -> InitFromDB -> DatenAbgleich
//   grid:    the arrangement and image cells open the host's dialogs (user-device codes 46 and 12);
//            the master-function rows ask the host for object 62 first and keep the old value when
//            the host refuses.
//
// Record 6333 (no side records): Param1 position id, Param4 arrangement 0..5, String3 image name,
// Bool4 password query, Bool5 master function, Param8 its data format, Bool6 its switching value,
// Param9 its value 0..255, Bool7 / Bool8 / Bool9 symbols 'Haus', 'Innen-Temperatur', 'Außen-Temperatur'.
#pragma once

#include <cstdint>

#include "AnsiString.h"
#include "TDataBasis.h"
#include "T_DB_EnumDisplayEbene0.h"

class TObject;

namespace NobexKav {

class TDisplayEbene0 : public NobexBasic::TDataBasis, public T_DB_EnumDisplayEbene0
{
public:
    enum TEnumRowId
    {
        rowDarstellung = 1,
        rowHintergrundbild = 2,
        rowPasswortabfrage = 3,
        rowMasterFunktion = 4,
        rowDatenformatMaster = 5,
        rowSchaltwertMaster = 6,
        rowWertMaster = 7,
        rowSymbolHaus = 8,
        rowSymbolInnenTemperatur = 9,
        rowSymbolAussenTemperatur = 10,
    };
    static constexpr int nQuickHelpIndexOffset = 1370;
    static constexpr int nIdentifierMaster = 62;
    // User-device codes: the host's arrangement dialog and image dialog.
    static constexpr std::uint8_t nCodeDarstellung = 46;
    static constexpr std::uint8_t nCodeHintergrundbild = 12;

    TDisplayEbene0(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TDisplayEbene0() override;

    int GetQuickHelpIndexOffset() const override;
    AnsiString GetName(bool bMitPosition) const override; // the plain name, whatever the argument
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;             // false
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // The host's standard name of the type ("Display-Ebene 0"); false, name kept, when it has none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // true
    // Only the password query and the three symbols go into another device's level 0; result 4
    // (-9 without table or record).
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;

    // "Zeilenanordnung 1" .. "Zeilenanordnung 6" for arrangement 0..5, empty for any other number.
    AnsiString GetTextDarstellungDerZeilen() const;
    // Called once by the host for a new level 0: object 62 when the master function is on.
    bool CreateObjects() override;
    // One list: object 62 removed when the host has it, then created with the data format of row 5
    // when the flag is 1. True when the host carried it out (WM_USER_TREESORT (0, this) posted).
    bool ModifyMasterFunktion(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert);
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

    int GetDarstellungDerZeilen() const { return m_nDarstellung; }
    void SetDarstellungDerZeilen(int nDarstellung) { m_nDarstellung = static_cast<std::uint8_t>(nDarstellung); }
    const AnsiString& GetHintergrundbild() const { return m_sHintergrundbild; }
    void SetHintergrundbild(const AnsiString& sName) { m_sHintergrundbild = sName; }
    bool GetPasswortabfrage() const { return m_bPasswortabfrage; }
    void SetPasswortabfrage(bool b) { m_bPasswortabfrage = b; }
    bool GetMasterFunktion() const { return m_bMasterFunktion; }
    void SetMasterFunktion(bool b) { m_bMasterFunktion = b; }
    int GetDatenformatMaster() const { return m_eDatenformatMaster; }
    void SetDatenformatMaster(int e) { m_eDatenformatMaster = static_cast<std::uint8_t>(e); }
    bool GetSchaltwertMaster() const { return m_bSchaltwertMaster; }
    void SetSchaltwertMaster(bool b) { m_bSchaltwertMaster = b; }
    int GetWertMaster() const { return m_nWertMaster; }
    void SetWertMaster(int n) { m_nWertMaster = n; }
    bool GetSymbolHaus() const { return m_bSymbolHaus; }
    void SetSymbolHaus(bool b) { m_bSymbolHaus = b; }
    bool GetSymbolInnenTemperatur() const { return m_bSymbolInnenTemperatur; }
    void SetSymbolInnenTemperatur(bool b) { m_bSymbolInnenTemperatur = b; }
    bool GetSymbolAussenTemperatur() const { return m_bSymbolAussenTemperatur; }
    void SetSymbolAussenTemperatur(bool b) { m_bSymbolAussenTemperatur = b; }

private:
    LRESULT SendeUserDevice(std::uint8_t nCode, int& rWert, void* pData);

    int m_nQuickHelpIndexOffset = nQuickHelpIndexOffset;
    bool m_bGroupTitleToggle = false;
    bool m_bRessourcenGeaendert = false;
    AnsiString m_sDarstellungText;
    AnsiString m_sHintergrundbild;
    std::uint8_t m_nDarstellung = 0;
    bool m_bPasswortabfrage = false;
    bool m_bMasterFunktion = false;
    std::uint8_t m_eDatenformatMaster = edfSchalttelegramm;
    bool m_bSchaltwertMaster = true;
    int m_nWertMaster = 255;
    bool m_bSymbolHaus = false;
    bool m_bSymbolInnenTemperatur = false;
    bool m_bSymbolAussenTemperatur = false;
};

} // namespace NobexKav
