// TFunktionsContainer: the common base of a key (TTsTaste) and a rocker (TTsWippe): the one function
// object, the list of functions that may be chosen, the chosen function's number, the name and
// function rows of the property grid, the hand-over of the function's grid events and the resource
// check before a function is created.
//
// Ownership: the function object is a model object with its own record. Once registered with the host
// (user-device code 0) the device instance owns it; the container only refers to it and never deletes
// it: DeleteFunction asks the host (code 1) to remove it with its record. Only a new function object
// that the host has not (yet) accepted belongs to the container, which discards it on failure.
//
// Order of work:
//   new:     subclass constructor (caption, FillFunctionList) -> host calls CreateFunction(number)
//   loaded:  InitFromDB (Param3 function handle, Param4 number) -> DatenAbgleich finds the object
//   grid:    BuildInfoWindow: row 0 name, row 1 function choice, then the function's rows; the
//            container binds the grid's eight events and hands every row but 0 and 1 on to the
//            function.
//   choice:  row 1 -> CreateFunction (subclass) -> number stored, own record written,
//            WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES.
//
// Record fields written here: the TDataBasis fields, Param3 = handle of the function object,
// Param4 = function number. The key and the rocker add Param5 (their number).
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TComboWert.h"
#include "TFunktionBasis.h"
#include "T_DB_EnumFunktionsContainer.h"

class TCell;
class TDrawGridSE;
class TObject;

namespace NobexModulTs {

using NobexBasic::tagRecModifyObject;

class TFunktionsContainer : public TDataBasis, public T_DB_EnumFunktionsContainer
{
public:
    // As TDataBasis (handle 0 draws a new handle); keeps the parent handle for its own record
    // requests. No function (number -1, handle 0), empty caption and list.
    TFunktionsContainer(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    // Releases caption and list; the function object is the device's.
    ~TFunktionsContainer() override;

    // --- TDataBasis operations.
    int GetQuickHelpIndexOffset() const override;  // 1045
    // The name; with a function object followed by " [", the function's GetName (same flag) and "]".
    AnsiString GetName(bool bMitPosition) const override;
    int ListStyle() const override;                 // 1
    bool AllowChild(int nTyp) const override;       // false
    // TDataBasis::Write, Param3 = the function object's handle (when there is one, taken fresh),
    // Param4 = function number.
    void Write(TDatenStruktur& rDatensatz) override;
    // Called by the host after loading: the object of the function handle (WM_USER_GETDATAPOINTER)
    // becomes the function object when it is a TFunktionBasis; false otherwise.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(TDataBasis* pObjekt) override;   // false
    void Drop(TDataBasis* pObjekt) override;        // nothing
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // TDataBasis::InitFromDB, function handle = Param3, function number = Param4.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    // The function of the clipboard's first record of the own type is created (CreateFunction with
    // its Param4); false when that fails. E_DataBasis 3 without such a record (texts as TDataBasis).
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;
    bool Reset(AnsiString& sText) override;         // nothing, true

    // --- Function operations.
    // Makes the function of the number exist (resource check, old function removed, new one created
    // and registered); true when it does. Called by the function row, SetFunctionType, Paste, the
    // repair of a negative number in BuildInfoWindow and the host after it created a key or rocker.
    virtual bool CreateFunction(int nNummer) = 0;
    // GetTyp of the function object, -1 without one.
    virtual int GetFunctionType() const = 0;
    // Empties and fills the function list.
    virtual void FillFunctionList() = 0;
    // Asks the host to remove the function object (user-device code 1, pointer = the function). True
    // without function object or when the host removed it (then no function, handle 0); false, all
    // kept, when the host refuses. The flag is not evaluated here.
    virtual bool DeleteFunction(bool bAbfrage);

    // The same number answers true at once. Otherwise CreateFunction must succeed; then the number is
    // stored, the own record written and WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE and
    // WM_USER_UPDATETREENAMES (all 0, 0) posted.
    bool SetFunctionType(int nNummer);
    // The text of the first entry of the list with that value; "" when none has it.
    AnsiString GetStringFromList(const std::list<TComboWert>& lstFunktionen, int nWert) const;
    // True when the list has an entry with that value.
    bool IsValidValue(const std::list<TComboWert>& lstFunktionen, int nWert) const;
    // Resource check (user-device code 54, sender object = pObjekt, pointer = the list): true when
    // the host finds the device's resources sufficient. An empty list answers false and sends nothing.
    bool CallDONRessourcenCheck(TDataBasis* pObjekt, std::list<tagRecModifyObject> lstObjekte);

    TFunktionBasis* GetFunktionObjekt() const { return m_pFunktion; }
    int GetFunktionHandle() const { return m_nFunktionHandle; }
    int GetFunktionsNummer() const { return m_nFunktionsNummer; }
    const std::list<TComboWert>& GetFunktionsListe() const { return m_lstFunktionen; }
    const AnsiString& GetFunktionCaption() const { return m_sFunktionCaption; }

    // --- Grid handlers, bound by BuildInfoWindow. Rows 0 (name) and 1 (function) are the
    // container's; every other event goes to the function object's handler of the same name.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);

protected:
    // Fetches the own record (WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(kept parent, system), handle) and
    // writes into it; false without a record.
    bool SchreibeEigenenDatensatz();
    // A user-device request with the own handle and this object as sender.
    LRESULT SendeUserDevice(std::uint8_t bCode, void* pData = nullptr, int nValue1 = 0, int nValue2 = 0,
                            int nValue3 = 0, std::uint8_t bValue = 0);

    // What a subclass's CreateFunction hands over for a function change.
    struct TWechselSchritte
    {
        // A function object of the type id with that name and handle (0 draws a new handle), not
        // registered; null for a type the subclass has no class for.
        std::function<std::unique_ptr<TFunktionBasis>(int nTyp, const AnsiString& sName, int nHandle)> fnErzeuge;
        // Side and default values of a newly made function object. Null: nothing.
        std::function<void(TFunktionBasis&)> fnVorbereiten;
        // Creates / removes the communication objects of the current function object, without asking.
        std::function<bool()> fnObjekteAnlegen;
        std::function<bool()> fnObjekteEntfernen;
    };
    // The function change after the resource check, for the function of the type (nNummer, name sName):
    //   1. with a current function: its type, number, side and a copy of its record are kept; the
    //      virtual DeleteFunction (asking) removes its objects (code 3) and the object itself
    //      (code 1); refused: false, the old function as it was.
    //   2. the new object (handle 0), its objects (fnObjekteAnlegen), fnVorbereiten, registration
    //      (code 0); all accepted: it is the function object, nNummer the number, true.
    //   3. otherwise the new object's objects are removed again, the object discarded (handle given
    //      back), and the old function comes back: an object of its class with its old handle when
    //      that is free, its record's values, registered (code 0), its objects created; the number
    //      and, when the handle changed, the own record follow it.
    //   4. when even that fails, the container is left without function (handle 0, number -1, its
    //      record written so that it names none); the grid's next build reports the number and
    //      repairs it to function 0.
    bool WechsleFunktion(int nTyp, const AnsiString& sName, int nNummer, const TWechselSchritte& Schritte);
    // Destroys a function object that the host never accepted and gives its handle back.
    void VerwerfeFunktion(std::unique_ptr<TFunktionBasis> pFunktion);

    int m_nQuickHelpIndexOffset = 1045;
    AnsiString m_sFunktionCaption;
    int m_nParentHandleContainer = 0;
    int m_nFunktionHandle = 0;
    int m_nFunktionsNummer = ncKeineFunktionsNummer;
    TFunktionBasis* m_pFunktion = nullptr;  // the device's once registered
    std::list<TComboWert> m_lstFunktionen;

private:
    // The old function, as a refused change brings it back.
    struct TAlteFunktion
    {
        TDatenStruktur Datensatz;  // its record (Typ, Name, Handle and its values)
        int nNummer = ncKeineFunktionsNummer;
        int nSeite = -1;
    };
    TAlteFunktion MerkeFunktion() const;
    // A function object of the subclass's factory; null when it has no class or no handle is left.
    std::unique_ptr<TFunktionBasis> ErzeugeFunktion(const TWechselSchritte& Schritte, int nTyp,
                                                    const AnsiString& sName, int nHandle) const;
    // Step 3 and 4 of WechsleFunktion.
    void StelleWiederHer(const TAlteFunktion& Alt, const TWechselSchritte& Schritte);
};

} // namespace NobexModulTs
