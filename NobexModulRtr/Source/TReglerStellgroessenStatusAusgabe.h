// TReglerStellgroessenStatusAusgabe: the output object of the room temperature controller: how the
// manipulated variables are sent and output, the heating and cooling messages and the controller status.
//
// A child of the controller function (its parent handle). Which rows exist follows the controller
// function's mode, circuits, common-object flag, automatic sending and cycle-time kind, asked each time.
// The host calls ModifyValueAusgabeStellgroessen, ModifyValueMeldung... and PrepareResCheckValueMeldung...
// when the controller function changes its operating mode or its common-object option.
//
// Record: the own record (Typ 6345): Param3..Param15, Bool3..Bool5; no side record. The three common
// output members are not stored: they are read from Param6, Param12 and Param13.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "T_DB_EnumDataBasis.h"
#include "T_DB_EnumReglerStellgroessenStatusAusgabe.h"

class TDrawGridSE;
class TObject;
class TCell;

namespace NobexModulRtr {

class TReglerFunktion;

class TReglerStellgroessenStatusAusgabe : public NobexBasic::TDataBasis, public T_DB_EnumReglerStellgroessenStatusAusgabe
{
public:
    using TModifyListe = std::list<NobexBasic::tagRecModifyObject>;
    using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

    // The base constructor, the help offset 500 and the defaults.
    TReglerStellgroessenStatusAusgabe(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                      int nHandle);

    int GetQuickHelpIndexOffset() const override;
    ~TReglerStellgroessenStatusAusgabe() override;
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;
    // Shown in the tree only with full access.
    bool IsVisible() const override;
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
    // Takes the values of the first record of Typ 6345; the common basic and additional outputs, the
    // objects and the record stay. E_DataBasis 3 when the clipboard holds none.
    bool Paste(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle, AnsiString& sText) override;
    // Heating message, cooling message, controller status; stops at the first failure.
    bool CreateObjects() override;
    bool DeleteObjects();

    bool GetAccessMode() const;

    // Communication objects (bLoeschen, bAbfrage).
    bool ModifyMeldungHeizenObjekt(bool bLoeschen, bool bAbfrage);
    bool ModifyMeldungKuehlenObjekt(bool bLoeschen, bool bAbfrage);
    bool ModifyStatusBetriebsmodusObjekt(bool bLoeschen, bool bAbfrage);
    // One entry each; false without a list.
    bool PrepareResCheckMeldungHeizenObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckMeldungKuehlenObjekte(TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckStatusBetriebsmodusObjekte(TModifyListe* pListe, bool bLoeschen);

    // The eleven output directions and the two messages: what the host's update after a change of the
    // controller function changes, so that a failed update can put the object back as it was.
    struct TAusgabeStand
    {
        std::array<std::int8_t, 11> aeAusgaben{};
        bool bMeldungHeizen = false;
        bool bMeldungKuehlen = false;
    };
    TAusgabeStand HoleAusgabeStand();
    // Sets the members only; the objects and the record stay (the caller writes).
    void SetzeAusgabeStand(const TAusgabeStand& Stand);

    // Called by the host after a change of the controller function's mode or common-object option.
    // Every output direction becomes "Normal"; nothing is created or written.
    bool ModifyValueAusgabeStellgroessen();
    // Sets the message and its object; on failure the old value returns. The caller writes the record.
    bool ModifyValueMeldungHeizen(TEnumBool eWert, bool bAbfrage);
    bool ModifyValueMeldungKuehlen(TEnumBool eWert, bool bAbfrage);
    // What setting the message would need; the member is left as it was.
    bool PrepareResCheckValueMeldungHeizen(TEnumBool eWert, TModifyListe* pListe, bool bLoeschen);
    bool PrepareResCheckValueMeldungKuehlen(TEnumBool eWert, TModifyListe* pListe, bool bLoeschen);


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
    int Variante(int nDon) const;
    static int Begleitwert(int nDon);
    bool ModifyDon(int nDon, bool bLoeschen, bool bAbfrage);
    bool PrepareDon(int nDon, TModifyListe* pListe, bool bLoeschen) const;
    bool ModifyValueMeldung(bool& rMeldung, int nDon, TEnumBool eWert, bool bAbfrage);
    bool PrepareResCheckValueMeldung(bool& rMeldung, int nDon, TEnumBool eWert, TModifyListe* pListe,
                                     bool bLoeschen);
    std::int8_t* AusgabeMember(int nRowId);
    // The eleven direction members, in the order of TAusgabeStand.
    std::array<std::int8_t*, 11> Ausgaben();
    int* SpinMember(int nRowId);
    // The stored values; the common basic and additional outputs only with bGemeinsameStufen.
    void LiesWerte(const NobexBasic::TDatenStruktur& Datensatz, bool bGemeinsameStufen);

    int m_nHelpOffset = 500;
    // The parent controller function, taken once in the constructor; null when the host knew none.
    TReglerFunktion* m_pReglerFunktion = nullptr;
    std::int8_t m_eAusgabeGem = eagNormal;            // not stored; read from Param6
    std::int8_t m_eAusgabeHeizen = eagNormal;         // Param6
    std::int8_t m_eAusgabeKuehlen = eagNormal;        // Param7
    std::int8_t m_eAusgabeHeizenRk2 = eagNormal;      // Param10
    std::int8_t m_eAusgabeKuehlenRk2 = eagNormal;     // Param11
    std::int8_t m_eAusgabeGrundHeizen = eagNormal;    // Param12
    std::int8_t m_eAusgabeZusatzHeizen = eagNormal;   // Param13
    std::int8_t m_eAusgabeGrundKuehlen = eagNormal;   // Param14
    std::int8_t m_eAusgabeZusatzKuehlen = eagNormal;  // Param15
    std::int8_t m_eAusgabeGrundGem = eagNormal;       // not stored; read from Param12
    std::int8_t m_eAusgabeZusatzGem = eagNormal;      // not stored; read from Param13
    std::int8_t m_eStatusRegler = esrReglerAllgemein; // Param8
    std::int8_t m_eEinzelStatus = eesKomfort;         // Param9
    bool m_bMeldungHeizen = false;                    // Bool4
    bool m_bMeldungKuehlen = false;                   // Bool5
    bool m_bVerborgen = true;                         // Bool3, no grid row
    int m_nSendenBeiAenderung = 3;                    // Param3, percent
    int m_nZyklusSchaltend = 15;                      // Param4, minutes
    int m_nZyklusSenden = 10;                         // Param5, minutes
};

} // namespace NobexModulRtr
