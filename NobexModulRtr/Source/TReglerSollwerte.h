// TReglerSollwerte: the set points of the room temperature controller: base temperature, frost and
// heat protection, standby and night lowering and raising, dead zone, and the set points of circuit 2.
//
// A child of the controller function (its parent handle); it asks the host for the controller function
// once, when it is made, and keeps that pointer for its operating mode and number of circuits.
//
// Records: the own record (Typ 6343, Param3..Param19, Bool3, Bool4) and one side record (Typ 2: Bool1,
// Param1..Param7). The two temperatures are stored in tenths of a degree (21.0 as 210).
//
// Options that allow a change over the bus need a communication object: an edit of such an option runs
// the guarded change (resource preparation, the controller function's resource check, the object change
// with the association question); a refused change puts the old value back.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "T_DB_EnumDataBasis.h"
#include "T_DB_EnumReglerSollwerte.h"

class TDrawGridSE;
class TObject;
class TCell;

namespace NobexModulRtr {

class TReglerFunktion;

class TReglerSollwerte : public NobexBasic::TDataBasis, public T_DB_EnumReglerSollwerte
{
public:
    using TModifyListe = std::list<NobexBasic::tagRecModifyObject>;
    using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

    // The base constructor (handle 0 draws a new handle), the help offset 450 and the defaults.
    TReglerSollwerte(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    int GetQuickHelpIndexOffset() const override;
    ~TReglerSollwerte() override;
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;
    // The main record and the side record (built anew; the old one goes after).
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    // No rows while the host knows no controller function.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool ModifyObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage) override;
    // Takes the main-record values of the first record of Typ 6343; side-record values, objects and
    // records stay. E_DataBasis 3 when the clipboard holds none.
    bool Paste(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle, AnsiString& sText) override;
    // Set temperature, base shift, base set point and the two circuit-2 objects; stops at the first
    // failure.
    bool CreateObjects() override;
    bool DeleteObjects();

    // Communication objects (bLoeschen, bAbfrage); bLoeschen gives variant 0. The circuit-2 objects and
    // the dead-zone shift need the controller function and answer false without it.
    bool ModifySollTemperaturObjekt(bool bLoeschen, bool bAbfrage);
    bool ModifyBasisSollwertVerschiebungObjekt(bool bLoeschen, bool bAbfrage);
    bool ModifyBasisSollwertObjekt(bool bLoeschen, bool bAbfrage);
    bool ModifyBasisSollwertRk2Objekt(bool bLoeschen, bool bAbfrage);
    bool ModifySollTempRk2Objekt(bool bLoeschen, bool bAbfrage);
    bool ModifyStandbyTempAenderungObjekt(bool bLoeschen, bool bAbfrage);
    bool ModifyNachtTempAenderungObjekt(bool bLoeschen, bool bAbfrage);
    bool ModifyTotzonenVerschiebungObjekt(bool bLoeschen, bool bAbfrage);

    // Resource preparations: one entry each; false without a list, and for the circuit-2 ones without
    // the controller function (the dead-zone one then needs no object and answers true).
    bool PrepareResCheckSollTempRk2Objekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckBasisSollwertObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckBasisSollwertRk2Objekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckStandbyTempAenderungObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckNachtTempAenderungObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckTotzonenVerschiebungObjekte(TModifyListe* pListe, bool bLoeschen);

    // Called by the host when the controller function runs one circuit (value 0) and by the grid: sets
    // the own set points of circuit 2 and its objects; on failure the old value and its objects return.
    // The caller writes the record.
    bool ModifyValueEigeneSollwerteRk2(TEnumBool eWert, bool bAbfrage);
    // What that change would need; the member is left as it was.
    bool PrepareResCheckValueEigeneSollwerteRk2(TEnumBool eWert, TModifyListe* pListe, bool bLoeschen);


    // Grid handlers, bound by BuildInfoWindow.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                              double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                               double dWert);

private:
    // The variant of a DON number for the current values (0 when deleting); false when the number
    // depends on the controller function (3040, 3250, 3290) and pRegler is null.
    bool Variante(int nDon, bool bLoeschen, const TReglerFunktion* pRegler, int& nVariante) const;
    static int Begleitwert(int nDon);
    bool ModifyDon(int nDon, bool bLoeschen, bool bAbfrage);
    // The change of ModifyValueEigeneSollwerteRk2 to bNeu from objects made for bAlt: on failure the
    // member becomes bAlt and an object already changed is made for bAlt again.
    bool AendereEigeneSollwerteRk2(bool bNeu, bool bAlt, bool bAbfrage);
    bool PrepareDon(int nDon, TModifyListe* pListe, bool bLoeschen) const;
    void ZeileHinzufuegen(TDrawGridSE* pGrid, int nRowId, bool bAnhaengen);
    int* SpinMember(int nRowId);

    int m_nHelpOffset = 450;
    // The parent controller function, taken once in the constructor; null when the host knew none.
    TReglerFunktion* m_pReglerFunktion = nullptr;
    std::int8_t m_eStandbyAenderung = easDeaktiviert;        // main Param5
    std::int8_t m_eNachtAenderung = easDeaktiviert;          // main Param4
    std::int8_t m_eTotzonenVerschiebung = easDeaktiviert;    // main Param19
    std::int8_t m_eTotzonenPosition = etzSymmetrisch;        // main Param8
    std::int8_t m_eAenderungBasis = easUeberBus;             // main Param18
    std::int8_t m_eAenderungBasisRk2 = easUeberBus;          // side Param1
    bool m_bEigeneSollwerteRk2 = false;                      // side Bool1
    bool m_bVerschiebungDauerhaft = false;                   // main Bool4
    bool m_bAenderungBasisDauerhaft = false;                 // main Bool3
    double m_dBasistemperatur = 21.0;                        // main Param3, tenths
    double m_dBasistemperaturRk2 = 21.0;                     // side Param2, tenths
    int m_nFrostschutz = 7;                                  // main Param6, °C
    int m_nHitzeschutz = 35;                                 // main Param7, °C
    int m_nTotzone = 20;                                     // main Param9, 0.1 K
    int m_nStufenabstand = 20;                               // side Param3, 0.1 K
    int m_nSendenBeiAenderung = 1;                           // main Param10, 0.1 K
    int m_nZyklischesSenden = 0;                             // main Param11, minutes
    int m_nVerstellungOben = 3;                              // main Param12, K
    int m_nVerstellungUnten = -3;                            // main Param13, K
    int m_nAbsenkenStandby = -20;                            // main Param14
    int m_nAbsenkenNacht = -40;                              // main Param15
    int m_nAnhebenStandby = 20;                              // main Param16
    int m_nAnhebenNacht = 40;                                // main Param17
    int m_nAbsenkenStandbyRk2 = -20;                         // side Param4
    int m_nAbsenkenNachtRk2 = -40;                           // side Param5
    int m_nAnhebenStandbyRk2 = 20;                           // side Param6
    int m_nAnhebenNachtRk2 = 40;                             // side Param7
};

} // namespace NobexModulRtr
