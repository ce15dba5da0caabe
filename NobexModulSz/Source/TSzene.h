// TSzene: one light scene below the scene function: a name, two display texts, an optional call
// object, and per output of the scene function whether the scene sends it and which value.
//
// The value rows a scene shows follow the data type and value type of the output in the scene
// function, which the scene asks the host for (WM_USER_GETDATAPOINTER of its parent) whenever it
// builds its grid; it keeps no pointer to it.
//
// The module host numbers a new scene by the lowest free position among its siblings (1 to 8), which
// becomes its position id (Param1, the scene number that the compiler reads) and its name
// "Lichtszene n". The model never changes the position id.
//
// Records: the own record (Typ 6386: String4/5 texts, Bool4 call via object, Param4 polarity) and one
// side record per output (Bool3 sent, Bool4 switching value, Param3 percent, Param4 value, Param5
// blind position), chained through Next. A new chain is written before the old one goes.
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
#include "T_DB_EnumSzene.h"

class TDrawGridSE;
class TObject;

namespace NobexModulSz {

class TSzenenFunktion;

class TSzene : public NobexBasic::TDataBasis, public T_DB_EnumSzene
{
public:
    using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

    struct tagRecParamAusgang
    {
        TCell::TEnumGroupTitleState eGroupTitleState = TCell::gtsOffen;
        TEnumBool eAusgangSenden = TEnumBool::ebFalse;
        TEnumBool eWert = TEnumBool::ebTrue;  // switching: 0 "Aus", 1 "Ein"
        int nWertProzent = 0;                 // value type 1: 0..100
        int nWert = 0;                        // value type 2: 0..255
        std::uint8_t eJalousiePosition = ejpAb;
    };

    TSzene(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    int GetQuickHelpIndexOffset() const override;
    ~TSzene() override;
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    // Without a scene function above it, only rows 1 to 6.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    // ModifySzenenabrufUeberObjekt(the stored setting).
    bool CreateObjects() override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile, int nState);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double d);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile, double d);

    // Creates or deletes the call object (identifier 16) through the host; true when applied.
    bool ModifySzenenabrufUeberObjekt(TEnumBool eEin);
    // The name; no record update.
    void SetBezeichnungSzene(const AnsiString& sName);
    // Twelve default elements (not sent, "Ein", 0 %, 0, "Ab"), both texts = the name; writes nothing.
    void SetDefaultValues();
    // Called by the host (code 59) after output k of the scene function changed: the element's values
    // go back to their defaults, the send flag too with bResetSenden, and the record is written, so
    // that a save or a compile sees what the user was told. False for k outside the list.
    bool ModifyDefaultValues(int nAusgang, bool bResetSenden);
    // Whether the scene sends output k (1 to 12).
    bool NeedAusgang(int nAusgang) const;
    bool CheckTextLength(const AnsiString& sText, int nMax) const;

    const AnsiString& GetText1() const { return m_sText1; }
    const AnsiString& GetText2() const { return m_sText2; }
    TEnumBool GetSzenenabrufUeberObjekt() const { return m_eSzenenabrufUeberObjekt; }
    std::uint8_t GetPolaritaet() const { return m_ePolaritaet; }
    const std::list<tagRecParamAusgang>& GetAusgaenge() const { return m_lstAusgaenge; }

private:
    tagRecParamAusgang* Element(int nAusgang);
    const tagRecParamAusgang* Element(int nAusgang) const;
    static void Standardwerte(tagRecParamAusgang& e, bool bResetSenden);
    TSzenenFunktion* HoleSzenenFunktion() const;
    bool GruppeOffen(TCell::TEnumGroupTitleState eState) const;
    void Umbenennen(const AnsiString& sNeu, bool& bAnsicht, bool& bRessourcen);

    int m_nQuickHelpIndexOffset = 1850;
    bool m_bGroupTitleClickSkip = false;
    bool m_bTextChanged = false;
    AnsiString m_sText1;
    AnsiString m_sText2;
    TEnumBool m_eSzenenabrufUeberObjekt = TEnumBool::ebFalse;
    std::uint8_t m_ePolaritaet = epNichtInvertiert;
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    std::list<tagRecParamAusgang> m_lstAusgaenge;
};

} // namespace NobexModulSz
