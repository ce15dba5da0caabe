// TReglerFunktion: the room temperature controller function of a panel: operating mode, control
// circuits, the control parameters of every stage, its communication objects and its property grid.
//
// One object per controller module; the module editing host creates it together with its three
// children (set points, functionality, output), which find it through WM_USER_GETDATAPOINTER on their
// parent handle and read its settings through the GetValueOf... accessors. The controller never calls
// its children: a change of its circuits or operating mode goes to the host (user-device codes 42, 44,
// 58), which calls the child concerned.
//
// Records: the own record (Typ 6342) and three side records (Typ 2) chained through Next:
//   main  Param3..Param19, Bool3..Bool5      general settings, control type and kind of circuit 1
//   side1 Param2..Param14                    bands, reset times and hysteresis limits of circuit 1,
//                                            control type and kind of the additional stages, window
//   side2 Param2..Param9                     parameters of the additional heating and cooling stages
//   side3 Param2..Param13                    control types, kinds and parameters of circuit 2
// Codes are written sign-extended and read from the low byte; every Write replaces the side chain.
//
// Communication objects: each function of the controller has a DON number of the module's object
// table; the controller computes the variant each function needs and asks the host to set it (code
// 3). A grid edit that changes objects runs: resource preparation into a fresh list ->
// CallDONRessourcenCheck (code 54) -> the change with the association question. A refused edit puts
// the old values back and brings the objects of the edit back in line with them.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TCell.h"
#include "TDataBasis.h"
#include "TDatenStruktur.h"
#include "T_DB_EnumReglerFunktion.h"

class TDrawGridSE;
class TObject;

namespace NobexModulRtr {

class TReglerFunktion : public NobexBasic::TDataBasis, public T_DB_EnumReglerFunktion
{
public:
    using TModifyListe = std::list<NobexBasic::tagRecModifyObject>;

    // The base constructor (handle 0 draws a new handle), the help offset 400 and the defaults.
    TReglerFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    // --- Virtual operations of the base.
    int GetQuickHelpIndexOffset() const override;
    ~TReglerFunktion() override;
    // The name without position, whatever the flag.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    // Nothing may be placed below; the host places the three children itself.
    bool AllowChild(int nTyp) const override;
    // The main record, then the chain of three side records (built anew, the old chain goes after).
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // Takes the host's default name of the type (data-transport code 15); false when none comes.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    // Called by the project window (and the print): the four groups of rows.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // The main record and, as far as the chain reaches, the three side records.
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    // True when the pasted records hold one of Typ 6342 and the base takes its name.
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    // Code 3 through CallModifyDonToMultiTypeObject.
    bool ModifyObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage) override;
    // Called by the host when it creates a new controller: every function of the table gets the
    // variant of the current values; stops at the first failure.
    bool CreateObjects() override;

    // --- Settings read by the host and the three children.
    std::uint8_t GetValueOfRegelkreise() const;
    int GetValueOfReglerBetriebsart() const;
    int GetValueOfReglerBedienungSperrbar() const;
    int GetValueOfStellgrHeizenKuehlenGemObjekt() const;
    // Whether the cycle time of a switching manipulated variable applies: 1 every stage in use is PWM,
    // 3 some are, 2 none is (also when no stage is in use).
    int GetArtZykluszeit() const;
    // 1 when a stage in use has continuous control, else 0.
    int GetAutomatischesSenden() const;
    // WM_USER_GETHIGHACCESS: true with full access.
    bool GetAccessMode() const;

    // --- Mode-dependent values, around a change of the operating mode (grid rows 2, 55).
    void SaveValuesBetriebsart();
    void RestoreValuesBetriebsart();
    // The defaults of the operating mode the object now holds.
    void SetDefaultValuesBetriebsart();

    // --- Communication objects. Each Modify... (bLoeschen, bAbfrage) answers true when every step
    // succeeded; with bLoeschen every function of the operation gets variant 0; with bAbfrage the host
    // first asks about group-address links.
    bool ModifyBetriebsmodusUmschaltungObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtHeizregelungObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtHeizregelungRk2Objekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtRegelungObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtZusatzstufeHeizenObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtRegelungZusatzstufeObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtKuehlregelungObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtKuehlregelungRk2Objekte(bool bLoeschen, bool bAbfrage);
    bool ModifyArtZusatzstufeKuehlenObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyHeizenKuehlenUmschaltungObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyReglerBedienungSperrObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyReglerSperrObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifySperrobjektZusatzstufe(bool bLoeschen, bool bAbfrage);
    bool ModifyFensterstatusObjekte(bool bLoeschen, bool bAbfrage);
    bool ModifyReglerStandardObjekte(bool bLoeschen, bool bAbfrage);
    // Compound changes: the association question first, the controller's own objects, and the output
    // object's update (code 44) last.
    bool ModifyStellgrHeizenKuehlenGemObjekt(bool bAbfrage);
    bool ModifyReglerBetriebsart(bool bAbfrage);
    bool ModifyRegelkreise();
    bool DeleteObjects();

    // --- Resource preparations (list, bLoeschen): append the entries that the matching change would
    // set, change nothing; false without a list.
    bool PrepareResCheckBetriebsmodusUmschaltungObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtHeizregelungObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtHeizregelungRk2Objekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtRegelungObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtZusatzstufeHeizenObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtRegelungZusatzstufeObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtKuehlregelungObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtKuehlregelungRk2Objekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckArtZusatzstufeKuehlenObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckHeizenKuehlenUmschaltungObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckReglerBedienungSperrObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckReglerSperrObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckSperrobjektZusatzstufeObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckFensterstatusObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckReglerBetriebsartObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckStellgrHeizenKuehlenGemObjektObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckRegelkreiseObjekte(TModifyListe* pListe, bool bLoeschen);

    // --- Requests to the host.
    // The resource check (code 54) of any controller object's planned change; the children pass
    // themselves. An empty list answers false without asking.
    bool CallDONRessourcenCheck(NobexBasic::TDataBasis* pObjekt, TModifyListe lstListe);
    // Code 3.
    bool CallModifyDonToMultiTypeObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage);
    // Code 42: with one circuit the host switches the set points of circuit 2 off.
    bool CallUpdateTableSollwerte(bool bAbfrage);
    // Code 44: the host adapts the output object to the operating mode.
    bool CallUpdateTableStellgroessenStatusAusgabe(bool bAbfrage);
    // Code 58: the host appends what adapting the output object would need.
    bool CallPrepareResCheckTableStellgroessenStatusAusgabe(TModifyListe* pListe, bool bLoeschen);

    // --- Grid handlers, bound by BuildInfoWindow.
    // A combo or yes/no row changed: objects rows run the guarded change, kind rows set presets.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    // A spin row was left: a changed value is stored.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    // A group title was clicked (the grid calls twice; every other call acts).
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile, int nState);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                              double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                               double dWert);

private:
    // One control stage: control type, kind (presets), band, reset time and hysteresis limits.
    struct TStufe
    {
        std::int8_t eArtRegelung = earStetigPi;
        std::int8_t eArt = 0;
        int nProportionalbereich = 50;
        int nNachstellzeit = 150;
        int nObereHysterese = 5;
        int nUntereHysterese = -5;
    };
    // The values that a change of the operating mode saves and restores.
    struct TBetriebsartWerte
    {
        bool bStellgrGemObjekt = false;
        TStufe aStufen[6];
        std::int8_t eArtRegelungGem = earStetigPi;
        std::int8_t eArtRegelungZusatzstufeGem = earStetigPi;
        std::int8_t eHeizenKuehlenUmschaltung = ehkuAutomatisch;
        std::int8_t eBetriebsartHeizenKuehlenReset = ehkrHeizen;
    };

    // --- Objects (TReglerFunktionObjekte.cpp).
    // The variant that the function of a DON number needs for the current values (not deleting).
    int Variante(int nDon) const;
    static int Begleitwert(int nDon);
    // A change of several functions: the association question (when bAbfrage and the first variant
    // lies in 0..nBereichMax), then code 3 for each in order, stopping at the first failure.
    bool ModifyGruppe(const std::vector<int>& lstDon, bool bLoeschen, bool bAbfrage, int nBereichMax);
    // A change of one function, passing bAbfrage on to the host.
    bool ModifyEinzeln(int nDon, bool bLoeschen, bool bAbfrage);
    bool PrepareGruppe(TModifyListe* pListe, const std::vector<int>& lstDon, bool bLoeschen) const;
    // After a refused edit: the functions of the edit take the variants of the restored values again,
    // removals first so that the device has room for what comes back.
    void ObjekteAngleichen(const std::vector<int>& lstDon);
    // The stages in use by mode and circuits.
    std::vector<const TStufe*> StufenInBetrieb() const;

    // --- Grid (TReglerFunktionGrid.cpp).
    void ZeileHinzufuegen(TDrawGridSE* pGrid, int nRowId, bool bAnhaengen);
    // The rows of one stage: control-type row (or -1), kind row; band and reset time for the kind
    // "Über Regelparameter"; the hysteresis rows (or -1) with two-point control.
    void StufenZeilen(TDrawGridSE* pGrid, const TStufe& Stufe, std::int8_t eArtRegelung, int nArtRegelungRow,
                      int nArtRow, int nBandRow, int nNachstellRow, int nObenRow, int nUntenRow, bool bHeizen);
    bool GruppeOffen(int nGruppe) const;
    // The member that a spin row edits, null for other rows.
    int* SpinMember(int nRowId);
    // The guarded change of an objects row (see the class comment).
    void ObjektAenderung(const std::function<bool(TModifyListe*)>& fnVorbereiten,
                         const std::function<bool()>& fnAendern, const std::function<void()>& fnZuruecknehmen,
                         const std::function<void()>& fnErfolg, const std::vector<int>& lstDon, int nSpalte,
                         int nZeile);
    void SetzeVoreinstellungHeizen(TStufe& Stufe) const;
    void SetzeVoreinstellungKuehlen(TStufe& Stufe) const;

    TStufe& Heizen() { return m_aStufen[0]; }
    TStufe& Kuehlen() { return m_aStufen[1]; }
    TStufe& ZusatzHeizen() { return m_aStufen[2]; }
    TStufe& ZusatzKuehlen() { return m_aStufen[3]; }
    TStufe& HeizenRk2() { return m_aStufen[4]; }
    TStufe& KuehlenRk2() { return m_aStufen[5]; }
    const TStufe& Heizen() const { return m_aStufen[0]; }
    const TStufe& Kuehlen() const { return m_aStufen[1]; }
    const TStufe& ZusatzHeizen() const { return m_aStufen[2]; }
    const TStufe& ZusatzKuehlen() const { return m_aStufen[3]; }
    const TStufe& HeizenRk2() const { return m_aStufen[4]; }
    const TStufe& KuehlenRk2() const { return m_aStufen[5]; }

    int m_nHelpOffset = 400;

    std::int8_t m_eBetriebsmodusUmschaltung = ebmuUeberWert;          // main Param3
    std::int8_t m_eReglerBetriebsart = erbHeizen;                      // main Param4
    std::int8_t m_eReglerBedienungSperrbar = erbsNein;                 // main Param5
    std::int8_t m_eReglerAbschalten = eraNein;                         // main Param6
    std::int8_t m_eHeizenKuehlenUmschaltung = ehkuAutomatisch;         // main Param8
    std::int8_t m_eBetriebsartHeizenKuehlenReset = ehkrHeizen;         // main Param9
    std::int8_t m_eAutoSendUmschaltung = easuBetriebsart;              // main Param10
    std::int8_t m_eFrostschutzAutomatik = efaAus;                      // main Param11
    int m_nVerzoegerungFensterstatus = 0;                              // main Param12, minutes
    int m_nFrostschutzdauerAutomatik = 20;                             // main Param13, kept as read
    int m_nZyklischesSendenUmschaltung = 0;                            // main Param14, minutes
    std::int8_t m_eRegelkreise = erkEinRegelkreis;                     // main Param15
    bool m_bVentilschutz = false;                                      // main Bool3
    bool m_bStellgrGemObjekt = false;                                  // main Bool4
    bool m_bSperrobjektZusatzstufe = false;                            // main Bool5
    std::int8_t m_eFensterstatus = efsObjekt;                          // side1 Param14

    // Heating and cooling of circuit 1 (or the basic stages), the additional stages, circuit 2.
    TStufe m_aStufen[6];
    // Only in memory: the control type of a common heating/cooling object and of the additional stage.
    std::int8_t m_eArtRegelungGem = earStetigPi;
    std::int8_t m_eArtRegelungZusatzstufeGem = earStetigPi;

    // Editor state, not stored.
    TCell::TEnumGroupTitleState m_aeGruppenStatus[4] = {TCell::gtsOffen, TCell::gtsOffen, TCell::gtsOffen,
                                                        TCell::gtsOffen};
    int m_nGroupTitleToggle = 0;
    TBetriebsartWerte m_Gespeichert;
    // Code-3 requests sent so far; tells a refused edit whether objects may have changed.
    int m_nObjektAnfragen = 0;
};

} // namespace NobexModulRtr
