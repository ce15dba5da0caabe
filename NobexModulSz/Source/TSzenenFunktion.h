// TSzenenFunktion: the panel's light-scene function: on or off, the delay between a scene's
// telegrams and twelve scene outputs (switching, value or blind), each a communication object with
// two display texts and four picture texts.
//
// The module host creates at most one per room panel (position id 4, switched off) and creates and
// deletes its scenes (TSzene) on its requests:
//   53  may the objects of the function and of its scenes lose their group-address links?
//   55  delete every scene (the host also deletes the function's objects)
//   56  create a scene
//   59  every scene resets output nValue1 (low byte of nParam4: also its send flag)
//   60  / 61  ask before output nValue1 changes its data type / value type
// The function never keeps a pointer to a scene.
//
// Switching off asks first (text 16038), then the host's association question (53); only when both
// agree are the scenes deleted (55) and the objects removed, so a "No" leaves scenes, objects, links
// and records as they were.
//
// Records: the own record (Typ 6385: Param1 position id 4, Param3 delay in 0.1 s, Bool4 on) and two
// side records per output (A: Param4 data type, Param5 value type, String2/3 texts; B: String2..5
// picture texts), chained through Next. A new chain is written before the old one goes.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "AnsiString.h"
#include "SzHostAnfragen.h"
#include "TCell.h"
#include "TDataBasis.h"
#include "TDatenStruktur.h"
#include "T_DB_EnumDataBasis.h"
#include "T_DB_EnumSzenenFunktion.h"

class TDrawGridSE;
class TObject;

namespace NobexModulSz {

class TSzenenFunktion : public NobexBasic::TDataBasis, public T_DB_EnumSzenenFunktion
{
public:
    using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

    struct tagRecParamFunktionAusgang
    {
        TCell::TEnumGroupTitleState eGroupTitleState = TCell::gtsOffen;
        std::uint8_t eDatentyp = edaSchalten;
        std::uint8_t eWerteTyp = ewtProzent;
        AnsiString sText1;           // at most 16 bytes
        AnsiString sText2;
        AnsiString sAbbildungstext1; // '0' / 'Auf', language 1, at most 6 bytes
        AnsiString sAbbildungstext2;
        AnsiString sAbbildungstext3; // '1' / 'Ab'
        AnsiString sAbbildungstext4;
    };

    // The base constructor (handle 0 draws a new handle), help offset 1800, off, no outputs.
    TSzenenFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    int GetQuickHelpIndexOffset() const override;
    ~TSzenenFunktion() override;
    // The plain name, never with the position prefix.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    // Takes the host's default name (data-transport code 15); false, the name kept, when none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // A chain that breaks keeps the outputs read so far; an output without its part B is dropped.
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    // ModifySzenenFunktion(the stored on/off).
    bool CreateObjects() override;

    // Grid handlers, bound by BuildInfoWindow.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile, int nState);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double d);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double d);

    // Appends the delete record of output k's present object (when the host has it) and, unless
    // bNurLoeschen, the create record of its object for eTyp. False for a null list or k outside 1..12.
    bool FillDatentypAusgangObjektList(TModifyE2iListe* pListe, TEnumDatentypAusgang eTyp, int nAusgang,
                                       bool bNurLoeschen);
    // Output k's object change through the host (one list); true when applied.
    bool ModifyDatentypAusgang(TEnumDatentypAusgang eTyp, int nAusgang, bool bNurLoeschen);
    // Creates (on) or deletes (off) the input and every output object in one list. An existing input
    // is deleted only after the host's association question (53). Off: the outputs return to their
    // defaults.
    bool ModifySzenenFunktion(TEnumBool eEin);
    // On: the host creates the first scene (56). Off: with bFragen the question 16038 comes first, then
    // the host deletes every scene (55).
    bool ModifySzenen(TEnumBool eEin, bool bFragen);
    // Code 53.
    bool CheckAssoziationenChildObj();
    // Code 59 (nValue1 output, reset flag in the low byte of nParam4).
    bool ModifyDefaultValueSzenenAusgaenge(int nAusgang, bool bResetSenden);
    // Codes 60 and 61.
    bool AskUserBeforModifyDatentyp(int nAusgang);
    bool AskUserBeforModifyWerteTyp(int nAusgang);
    bool CheckTextLength(const AnsiString& sText, int nMax) const;
    // 0 for an output outside 1..12 or beyond the list.
    int GetDatentypAusgang(int nAusgang) const;
    int GetWerteTypAusgang(int nAusgang) const;
    // Twelve switching outputs "Ausgang n" / "Port n", "Aus", "Off", "Ein", "On".
    bool SetDefaultValues();

    // Read access for the host and the tests.
    TEnumBool GetSzenenFunktion() const { return m_eSzenenFunktion; }
    double GetVerzoegerungszeit() const { return m_dVerzoegerungszeit; }
    const std::list<tagRecParamFunktionAusgang>& GetAusgaenge() const { return m_lstAusgaenge; }

private:
    tagRecParamFunktionAusgang* Ausgang(int nAusgang);
    const tagRecParamFunktionAusgang* Ausgang(int nAusgang) const;
    static void SetzeAbbildungstexte(tagRecParamFunktionAusgang& Ausgang, int eDatentyp);
    // ModifySzenenFunktion; bAssoziationenGefragt: the association question has been answered.
    bool AendereObjekte(TEnumBool eEin, bool bAssoziationenGefragt);
    bool FrageAusschalten() const;
    // Grid row 2: switches the function on or off; says whether the record is to be written and the
    // project windows brought into line.
    void SchalteFunktion(int nWert, bool& bSchreiben, bool& bAbgleich);
    bool GruppeOffen(TCell::TEnumGroupTitleState eState) const;

    int m_nQuickHelpIndexOffset = 1800;
    bool m_bGroupTitleClickSkip = false;
    bool m_bTextChanged = false;
    TEnumBool m_eSzenenFunktion = TEnumBool::ebFalse;
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    double m_dVerzoegerungszeit = 0.0;
    std::list<tagRecParamFunktionAusgang> m_lstAusgaenge;
};

} // namespace NobexModulSz
