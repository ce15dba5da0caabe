// TFunktionsContainerKav: the abstract base of a display line that carries exactly one line function:
// the function number, the function object with its handle, the list of selectable functions, the
// function choice row, and the hand-over of every grid event of a function row to the function.
//
// Ownership: the function object is a model object of its own with its own record; the device
// instance owns it. The container only refers to it and never deletes it: DeleteFunction asks the
// host (user-device code 1) to remove and destroy it.
//
// Order of work:
//   loaded:  InitFromDB (Param4 number, Param5 function handle) -> DatenAbgleich finds the object
//   grid:    the subclass adds its own rows, then calls BuildInfoWindow of the container (choice row
//            0, then the function's rows); row ids other than the subclass's own go to the handlers
//            of the container, which pass them on to the function.
//   choice:  row 0 changed -> CreateFunction (subclass) -> number stored, record written, refresh.
//
// Record fields written here (the line's record): TDataBasis fields, Param4 = function number,
// Param5 = handle of the function object (0 = none).
#pragma once

#include <list>
#include <map>

#include "AnsiString.h"
#include "T_DB_EnumFunktionsContainerKav.h"
#include "TComboWert.h"
#include "TDataBasis.h"

class TCell;
class TComboBox;
class TDrawGridSE;
class TObject;

namespace NobexKavFkt {
class TFunktionBasisKav;
}

namespace NobexKav {

using NobexBasic::TDatenManager;
using NobexBasic::TDatenStruktur;

class TFunktionsContainerKav : public NobexBasic::TDataBasis, public T_DB_EnumFunktionsContainerKav
{
public:
    // As TDataBasis (handle 0 draws a new handle); no function, empty function list.
    TFunktionsContainerKav(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TFunktionsContainerKav() override;

    // --- TDataBasis operations.
    int GetQuickHelpIndexOffset() const override;  // 1045
    // Own mode, then the function's.
    void BeginGlobalParameter() override;
    void EndGlobalParameter() override;
    // The TDataBasis name, followed by " - " and the function's name when there is a function.
    AnsiString GetName(bool bMitPosition) const override;
    int ListStyle() const override;                // 1
    bool AllowChild(int nTyp) const override;      // false
    // TDataBasis::Write, Param4 = function number, Param5 = function handle.
    void Write(TDatenStruktur& rDatensatz) override;
    // Called by the host after loading: finds the function object by its handle
    // (WM_USER_GETDATAPOINTER). False when the host has none (the function object stays as it was)
    // or the object is no line function (then there is none); else its DatenAbgleich runs, true.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override; // false
    void Drop(NobexBasic::TDataBasis* pObjekt) override;      // nothing
    // The choice row "Zeilenfunktion" and the function's rows; called by the subclass after its
    // rows. A negative function number is reported and replaced by no function.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // TDataBasis::InitFromDB, function handle = Param5, function number = Param4.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    // Paste of a line: the function of the clipboard's first record of the own type is created
    // (CreateFunction with its Param4) and its number stored. E_DataBasis 3 without such a record.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;
    bool Reset(AnsiString& sText) override;
    bool GlobalParameterEnabled() const override;  // true
    bool SetGlobalParameterValue(int nId, NobexBasic::tagEnumGlobalParameterValue eWert) override;
    bool SetGlobalParameterValue(int nId, TComboBox* pComboBox) override;
    bool ChangeGlobalParameter() const override;
    // The function's parameters into the target line's function record of the same type: -9 without
    // table or target, 4 for a line without function, -9 without function object, 0 when the target
    // line has no record of the function's type, else the function's result.
    int WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;

    // --- Function operations.
    // Replaces the function by the one of the number. On return the argument holds the number that
    // the container stores (the old one when refused, 0 when there is no function any more).
    virtual bool CreateFunction(int& rNummer) = 0;
    // Fills the list of selectable functions.
    virtual void FillFunctionList() = 0;
    // Deregisters the function object: user-device code 1 (pointer = the function); the host removes
    // and destroys it with its records. True without function; false when the host refuses.
    virtual bool DeleteFunction();
    virtual void SetParentFunktion(TEnumFunktion eFunktion) = 0;
    virtual bool GetDisplayText(AnsiString& sText, int& nPosition);   // false
    // GetTyp() of the function object, -1 when there is none.
    virtual int GetFunctionType() const;
    virtual bool NeedFunction(int nFunktion);                          // false
    virtual bool ChangeFunction(int nFunktion);                        // false

    TEnumFunktion GetFunktionsNr() const { return m_eFunktionsNr; }
    NobexKavFkt::TFunktionBasisKav* GetFunktionObjekt() const { return m_pFunktionObjekt; }
    int GetFunktionHandle() const { return m_nFunktionHandle; }
    const std::list<TComboWert>& GetFunktionsListe() const { return m_lstFunktionen; }

    // --- Grid handlers for the choice row (0) and the function's rows (passed on).
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState);

protected:
    // Fetches the own record (WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(kept parent, system), handle) and
    // writes into it; false without an answer.
    bool SchreibeZurueck();
    // Sends a user-device request with the own handle and this object as sender.
    LRESULT SendeUserDevice(std::uint8_t bCode, void* pData = nullptr, int nValue1 = 0, std::uint8_t bValue = 0);
    // True for the class names of the grid's edit, combo and spin editors.
    static bool IstEditor(const TObject* pSender);

    int m_nQuickHelpIndexOffsetContainer = 1045;
    int m_nParentHandleContainer = 0;  // the parent of every record request of the grid handlers
    int m_nFunktionHandle = 0;
    TEnumFunktion m_eFunktionsNr = efKeineFunktion;
    NobexKavFkt::TFunktionBasisKav* m_pFunktionObjekt = nullptr;
    std::list<TComboWert> m_lstFunktionen;
};

} // namespace NobexKav
