// TDisplay: the panel's display settings (LCD, status symbols, operation, display password) and its
// 16 system texts, with the display's communication objects (identifiers 41 to 61).
//
// Life (the module editing host drives it; one display per room panel, parent = the room panel):
//   new display:  constructor (handle 0) -> SetPosId(1) -> record -> Write -> CreateObjects
//                 (42, 55, 56, 61 with the defaults) -> Write -> display level 0 below it
//   loaded:       constructor (record's handle) -> InitFromDB -> DatenAbgleich; no objects requested
//   grid:         BuildInfoWindow binds the nine handlers; a combo change asks the host for the
//                 objects it needs first (one WM_USER_MODIFYE2IMEMORYDATA list) and keeps the old value
//                 when the host refuses; then the own record is fetched (WM_USER_GETNEBENDATENSATZ) and
//                 written, and the refresh messages are posted. Spin and password cells are taken when
//                 the cell is left; the resource mark of rows 2, 4, 6, 26, 38 and 42 is posted then.
//
// Record 6332 (the compiler reads it, the reconstruction writes it):
//   main  Param1 position id, Param4..Param15 LCD settings (rows 2..6, 8..10, 12..15), Param16..19
//         symbol polarities, Bool4 / Bool5 / Bool6..10 rows 7 / 11 / 16, 18, 22, 23, 24;
//         Next = side record A
//   A     Param4..Param11 rows 26, 27, 28, 29 (0.1 s), 30 (0.1 s), 31, 34, 36; Param12 / Param13
//         rows 40 / 41; Bool4..Bool8 rows 32, 33, 35, 37, 39; String3 the password
//   B..E  String1..String4: system texts 9..12, 13..16, 1..4, 5..8 (RECTexte order); E has Next 0
// Every Write replaces the whole side-record chain (new handles).
//
// The display password: a new display takes the default of the program's settings
// (GetStandardPasswort, "7395" unless the program set another). The grid never shows it: the password
// cell shows a mask; typing four digits over it replaces the password.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "AnsiString.h"
#include "RECTexte.h"
#include "TDataBasis.h"
#include "T_DB_EnumDisplay.h"

class TObject;

namespace NobexKav {

class TDisplay : public NobexBasic::TDataBasis, public T_DB_EnumDisplay
{
public:
    // Row ids of the property grid; they are also the ids of the parameters shared between devices.
    enum TEnumRowId
    {
        rowLcd = 1,
        rowStandbyModus = 2,
        rowPolaritaetStandby = 3,
        rowZeitOhneBedienung = 4,
        rowHintergrundBeleuchtung = 5,
        rowDauerHintergrund = 6,
        rowFreigabeobjektHintergrund = 7,
        rowPolaritaetFreigabeHintergrund = 8,
        rowPolaritaetSchaltHintergrund = 9,
        rowBeleuchtungsstaerkeVorgabe = 10,
        rowBeleuchtungsstaerkeUeberObjekt = 11,
        rowDatenformatBeleuchtungsstaerke = 12,
        rowPolaritaetBeleuchtungsstaerke = 13,
        rowWertBeleuchtungsstaerke = 14,
        rowKontrast = 15,
        rowSymbolHaus = 16,
        rowPolaritaetHaus = 17,
        rowSymbolInnenTemperatur = 18,
        rowPolaritaetInnenTemperatur = 19,
        rowPolaritaetAussenTemperatur = 20,
        rowPolaritaetLuefter = 21,
        rowSymbolAussenTemperatur = 22,
        rowSymbolLuefter = 23,
        rowWertLuefter = 24,
        rowAllgemein = 25,
        rowAutomatischEbene0 = 26,
        rowDrehknopfBeleuchtung = 27,
        rowPolaritaetDrehknopf = 28,
        rowLangerTastendruck = 29,
        rowServicemodus = 30,
        rowEmpfindlichkeit = 31,
        rowDrehknopfAnschlag = 32,
        rowMenueebenenAnzeige = 33,
        rowSprachenVorgabe = 34,
        rowSpracheUeberObjekt = 35,
        rowPolaritaetSprache = 36,
        rowPasswortSchutzObjekt = 37,
        rowPasswort = 38,
        rowPasswortAenderungObjekt = 39,
        rowSymboleReglerstatus = 40,
        rowReglerBetriebsmodus = 41,
        rowSystemtexte = 42,
    };

    // Identifiers under which the display finds its communication objects again.
    enum TEnumObjektId
    {
        oidFreigabeStandby = 41,
        oidKontrast = 42,
        oidHintergrundBeleuchtung = 43,
        oidBeleuchtungsstaerke = 44,
        oidFreigabeHintergrund = 45,
        oidSymbolHaus = 46,
        oidSymbolInnenTemperatur = 47,
        oidSymbolAussenTemperatur = 48,
        oidWertLuefter = 49,
        oidSymbolLuefter = 50,
        oidDrehknopfBeleuchtung = 51,
        oidSprachauswahl = 52,
        oidPasswortSchutz = 53,
        oidPasswortAenderung = 54,
        oidSymbolHeizen = 55,
        oidSymbolKuehlen = 56,
        oidSymbolKomfort = 57,
        oidSymbolStandby = 58,
        oidSymbolNacht = 59,
        oidSymbolFrostHitze = 60,
        oidSymboleReglerAllgemein = 61,
    };

    static constexpr int nQuickHelpIndexOffset = 1320;
    // What the password cell shows instead of the password.
    static constexpr const char* pszPasswortMaske = "****";

    // Setting "default display password": the password a new display starts with. Default "7395"; the
    // program may set another from its settings before it creates displays (the reconstruction falls
    // back to the same setting). SetStandardPasswort takes only 4 digits 0 to 9; anything else throws
    // Exception naming what was wrong, and the setting stays.
    static constexpr const char* pszStandardPasswortVorgabe = "7395";
    static AnsiString GetStandardPasswort();
    static void SetStandardPasswort(const AnsiString& sPasswort);

    // As TDataBasis (handle 0 draws a new handle); the defaults of a new display.
    TDisplay(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TDisplay() override;

    int GetQuickHelpIndexOffset() const override;
    // The plain name, whatever the argument.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override; // false
    // Main record and a new side-record chain A..E (the old chain is deleted through the host).
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // The host's standard name of the type ("Display"); false, name kept, when it has none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Main record and the chain A..E as far as it leads; what a missing record would set keeps its value.
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override; // true
    // Writes the marked rows into another device's display record and its side record A: 4 done, 0
    // with "Handle: %d; Index: %d" when A is missing, -9 without table, record or child records.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;

    // Called once by the host for a new display: the objects of the current settings, then the
    // controller symbols (symbols on, mode "Regler allgemein"). Stops at the first refusal (false).
    bool CreateObjects() override;

    // Grid events (bound by BuildInfoWindow). Column and row are the grid's, passed on to the refresh.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double dWert);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile, int nState);

    // Object requests. Each sends one list (also an empty one) and answers whether the host carried
    // it out (then WM_USER_TREESORT (0, this) is posted). A delete entry is added only for an object
    // that the host reports (WM_USER_FINDOBJECT); a create entry always.
    bool ModifyStandbyModus(TEnumStandbyModus eModus);              // 41 while mode 2
    bool ModifyHintergrundBeleuchtung();                            // 43 while row 5 = 3; 45 while row 5 = 2 and row 7
    bool ModifyDatenformat();                                       // 44 replaced (or removed without row 11)
    bool CreateKontrastObjekt();                                    // 42
    bool ModifySymbolHausUeberObjekt(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert);            // 46
    bool ModifySymbolInnenTemperaturUeberObjekt(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert); // 47
    bool ModifySymbolAussenTemperaturUeberObjekt(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert); // 48
    bool ModifySymbolLuefterUeberObjekt(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert);         // 50
    bool ModifyWertLuefterUeberObjekt(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert);           // 49
    bool ModifySpracheUeberObjekt(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert);               // 52
    bool ModifyPasswortSchutz(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert);                   // 53
    bool ModifyPasswortAenderungUeberObjektwert(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert); // 54
    bool ModifyDrehknopfBeleuchtung(TEnumDrehknopfBeleuchtung eWert); // 51 while 2
    // Controller status symbols: switching them on creates 55, 56 and the objects of mode 0 (61) and
    // sets mode 0; off removes 55..61; a mode change swaps 61 against 57..60. A mode other than 0 or 1
    // answers false and sends nothing. With bUebernehmen (forced when the symbols are switched on)
    // rows 40 and 41 take the new values on success.
    bool ModifyReglerSymbole(NobexBasic::T_DB_EnumDataBasis::TEnumBool eSymbole, TEnumBetriebsmodus eModus,
                             bool bUebernehmen);

    // At most 4 characters, each a digit 0 to 9 (so partial entries pass).
    static bool CheckPasswort(const AnsiString& sText);
    void SetGlobalParameter();

    // The settings of the combo rows by row id (2..13, 15..24, 26..28, 31..37, 39..41); -1 for any
    // other row id. SetEinstellung only stores (no host request); another row id throws ERangeError.
    int GetEinstellung(int nRowId) const;
    void SetEinstellung(int nRowId, int nWert);
    int GetWertBeleuchtungsstaerke() const { return m_nWertBeleuchtungsstaerke; }
    void SetWertBeleuchtungsstaerke(int nWert) { m_nWertBeleuchtungsstaerke = nWert; }
    double GetLangerTastendruck() const { return m_dLangerTastendruck; }          // seconds
    void SetLangerTastendruck(double dSekunden) { m_dLangerTastendruck = dSekunden; }
    int GetServicemodusZeit() const { return m_nServicemodusZeit; }               // seconds
    void SetServicemodusZeit(int nSekunden) { m_nServicemodusZeit = nSekunden; }
    const AnsiString& GetPasswort() const { return m_sPasswort; }
    void SetPasswort(const AnsiString& sPasswort) { m_sPasswort = sPasswort; }
    const RECTexte& GetSystemtexte() const { return m_Texte; }
    void SetSystemtexte(const RECTexte& Texte) { m_Texte = Texte; }
    TCell::TEnumGroupTitleState GetGroupStateLcd() const { return m_eGroupStateLcd; }
    TCell::TEnumGroupTitleState GetGroupStateAllgemein() const { return m_eGroupStateAllgemein; }

private:
    // One combo row: its caption (UTF-8), its choices (none: the yes/no list) and its setting.
    struct TComboZeile
    {
        int nRowId;
        const char* pszCaption;
        std::vector<std::pair<const char*, int>> lstWahl;
        std::uint8_t TDisplay::*pWert;
    };
    static const std::vector<TComboZeile>& ComboZeilen();
    static const TComboZeile* FindeComboZeile(int nRowId);

    // What a handler has to do at its end, in this order.
    struct TAbschluss
    {
        bool bSchreiben = false;   // own record fetched and written
        bool bLayout = false;      // WM_USER_ABGLEICHFORMVERW
        bool bAnsicht = false;     // WM_USER_AKTUALISIEREANSICHT
        bool bAndere = false;      // WM_USER_AKTUALISIEREANDERE
    };
    void Abschliessen(const TAbschluss& Abschluss, int nSpalte, int nZeile);

    void AddComboRow(TDrawGridSE* pGrid, int nRowId);
    // The password cell's editor and the cell show the mask again.
    void ZeigeMaske(TObject* pSender, TCell& Cell);
    void PasswortFehler();

    // Modify entries: a create entry always, a delete entry only for an object the host has.
    NobexBasic::tagRecModifyE2iData Eintrag(int nIdentifier, bool bNeu) const;
    bool ObjektVorhanden(int nIdentifier) const;
    void Anlegen(std::list<NobexBasic::tagRecModifyE2iData>& lstDaten, int nIdentifier) const;
    void Loeschen(std::list<NobexBasic::tagRecModifyE2iData>& lstDaten, int nIdentifier, bool bFragen = true) const;
    void AnlegenOderLoeschen(std::list<NobexBasic::tagRecModifyE2iData>& lstDaten, int nIdentifier, bool bAnlegen) const;
    void HintergrundEintraege(std::list<NobexBasic::tagRecModifyE2iData>& lstDaten) const;
    void DatenformatEintraege(std::list<NobexBasic::tagRecModifyE2iData>& lstDaten) const;
    bool Senden(std::list<NobexBasic::tagRecModifyE2iData>& lstDaten);
    bool ModifyEinObjekt(int nIdentifier, bool bAnlegen);

    int m_nQuickHelpIndexOffset = nQuickHelpIndexOffset;
    bool m_bGroupTitleToggle = false;
    bool m_bRessourcenGeaendert = false;

    TCell::TEnumGroupTitleState m_eGroupStateLcd = TCell::gtsOffen;
    std::uint8_t m_eStandbyModus = esmOhneBedienung;
    std::uint8_t m_nPolaritaetStandby = 1;
    std::uint8_t m_nZeitOhneBedienung = 3;
    std::uint8_t m_eHintergrundBeleuchtung = ehbBeiBetaetigung;
    std::uint8_t m_nDauerHintergrund = 1;
    std::uint8_t m_bFreigabeobjektHintergrund = 0;
    std::uint8_t m_nPolaritaetFreigabeHintergrund = 1;
    std::uint8_t m_nPolaritaetSchaltHintergrund = 1;
    std::uint8_t m_nBeleuchtungsstaerkeVorgabe = 0;
    std::uint8_t m_bBeleuchtungsstaerkeUeberObjekt = 0;
    std::uint8_t m_nDatenformatBeleuchtungsstaerke = 0;
    std::uint8_t m_nPolaritaetBeleuchtungsstaerke = 1;
    int m_nWertBeleuchtungsstaerke = 127;
    std::uint8_t m_nKontrast = 1;
    std::uint8_t m_bSymboleReglerstatus = 0;
    std::uint8_t m_eReglerBetriebsmodus = ebmReglerAllgemein;
    std::uint8_t m_bSymbolHaus = 0;
    std::uint8_t m_nPolaritaetHaus = 1;
    std::uint8_t m_bSymbolInnenTemperatur = 0;
    std::uint8_t m_nPolaritaetInnenTemperatur = 1;
    std::uint8_t m_bSymbolAussenTemperatur = 0;
    std::uint8_t m_nPolaritaetAussenTemperatur = 1;
    std::uint8_t m_bSymbolLuefter = 0;
    std::uint8_t m_nPolaritaetLuefter = 1;
    std::uint8_t m_bWertLuefter = 0;

    TCell::TEnumGroupTitleState m_eGroupStateAllgemein = TCell::gtsOffen;
    std::uint8_t m_nAutomatischEbene0 = 2;
    std::uint8_t m_eDrehknopfBeleuchtung = edbImmerEin;
    std::uint8_t m_nPolaritaetDrehknopf = 1;
    double m_dLangerTastendruck = 0.6;
    int m_nServicemodusZeit = 15;
    std::uint8_t m_nEmpfindlichkeit = 2;
    std::uint8_t m_bDrehknopfAnschlag = 0;
    std::uint8_t m_bMenueebenenAnzeige = 1;
    std::uint8_t m_nSprachenVorgabe = 0;
    std::uint8_t m_bSpracheUeberObjekt = 0;
    std::uint8_t m_nPolaritaetSprache = 1;
    AnsiString m_sPasswort;
    std::uint8_t m_bPasswortSchutzObjekt = 0;
    std::uint8_t m_bPasswortAenderungObjekt = 0;
    RECTexte m_Texte;
};

} // namespace NobexKav
