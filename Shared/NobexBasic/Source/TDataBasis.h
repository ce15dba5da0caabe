// TDataBasis: the base of every model object: handles, name, position id, its project record, its
// property-grid rows and the parameters that may be transferred into other devices.
//
// A model object never calls the main program. It sends and posts the messages of
// NobexHostMessages.h to the host window given to its constructor (the main window), which hands the
// requests on to the open device instance.
//
// Life of an object (the module editing host and the device instance drive it):
//   new object:     constructor with handle 0 (a new handle from the device's handle manager)
//                   -> SetPosId -> record fetched (WM_USER_GETNEBENDATENSATZ) -> Write -> CreateObjects
//   loaded object:  constructor with the record's handle -> InitFromDB(record) -> DatenAbgleich
//   grid:           BuildInfoWindow(grid, ...) adds the rows through the AddRow... builders; the
//                   object's grid handlers store an edit, fetch the own record, Write it and post the
//                   refresh messages.
//   global-parameter dialog:
//                   BeginGlobalParameter -> BuildInfoWindow (three columns, the marks in column 2)
//                   -> SetGlobalParameterValue ... -> WriteGlobalParameter(other device's record)
//                   -> EndGlobalParameter
// The device instance owns the records and the objects; an object only refers to records by handle.
//
// Handles are 16-bit values 1 to 0xFFFE kept in ints; 0xFFFF means none.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <source_location>
#include <vector>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "T_DB_EnumDataBasis.h"
#include "TCell.h"
#include "TComboWert.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TGlobalParameter.h"
#include "TListViewModel.h"
#include "WinTypes.h"

class TDrawGridSE;
class TComboBox;
class TNobSpinEdit;

namespace NobexBasic {

class TEibHandle;

// The choice of a combo row belongs to the grid library; the model classes name it from here too.
using ::TComboWert;

class TDataBasis
{
public:
    // Keeps the host window, the system and parent handles and the name. Handle 0 draws a new handle
    // from the handle manager of the open device (WM_USER_GETHANDLEMANAGER); without a manager it
    // throws E_DataBasis 1 "HandleManagment not found", and when the manager has no handle left
    // E_DataBasis 2 " New Handle is Invalid : " followed by the number. Any other handle is taken as
    // it is and, when a handle manager answers, entered there as in use. Position id 0, error-log key
    // "0", printing and global-parameter flags false.
    TDataBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    TDataBasis(const TDataBasis&) = delete;
    TDataBasis& operator=(const TDataBasis&) = delete;

    // ---------------------------------------------------------------------------------------------
    // Virtual operations, in slot order. Unless said otherwise they run on the GUI thread, called by
    // the project window, the module editing host or the device instance.

    // Added to a row id to give the row's help index (row builders, help index below 1). Base: 0.
    virtual int GetQuickHelpIndexOffset() const;
    // The device instance deletes the objects it owns; records and handles stay its business.
    virtual ~TDataBasis();

    // Called by the global-parameter dialog before and after it shows the object's grid; while set,
    // BuildInfoWindow gives the grid a third column with the transfer marks.
    virtual void BeginGlobalParameter();
    virtual void EndGlobalParameter();

    // The name shown in the tree: "[" + position id + "] " + name when bMitPosition is true and the
    // position id is 1 or more, else the name. The host asks without position when it renames.
    virtual AnsiString GetName(bool bMitPosition) const;
    // Rename in the tree, Einfuegen, UlvoImport.
    virtual void SetName(const AnsiString& sName);

    // The object's type id, equal to its record's Typ; asked by the device instance, its module
    // handlers (the type of a request) and the project window.
    virtual int GetTyp() const = 0;
    // How a project window shows the selected object: 0 the list of its children, 1 its grid.
    virtual int ListStyle() const = 0;
    // Image index of the tree node, -1 for none.
    virtual int GetIcon() const = 0;
    // Whether an object of that type may become a child (tree drops). Base: false.
    virtual bool AllowChild(int nTyp) const;
    // Whether the object gets a tree node. Base: true.
    virtual bool IsVisible() const;

    // Writes the object into its record (called after every stored change and by the device instance
    // when it saves): Handle, Typ = GetTyp(), Next = 0, Name, Parent, System and Param1 = position id;
    // every other field stays. Posts WM_USER_SETMODIFIED (0, 0). A class with side records reads the
    // old Next before it calls this.
    virtual void Write(TDatenStruktur& rDatensatz);
    // Called by the device instance after all objects of a device exist: brings the object in step
    // with the engineering tool's project. False reports a failure. Base: true, changes nothing.
    virtual bool DatenAbgleich(bool bParameter1, bool bParameter2);
    // Tree drag and drop: whether pObjekt may be dropped here (base: AllowChild of its type) and the
    // drop itself (base: nothing).
    virtual bool AllowDrop(TDataBasis* pObjekt);
    virtual void Drop(TDataBasis* pObjekt);
    // Called by the project window (and the global-parameter dialog, the print) to fill the property
    // grid; column and row name the cell to activate (-1 none). Base: empties grid and list view.
    virtual void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen,
                                 int nSpalte, int nZeile);
    // Called by the device instance for a loaded object: position id = Param1 (through SetPosId).
    virtual void InitFromDB(TDatenStruktur& rDatensatz);
    // Paste command of the main window: the Name of the first record (key order) whose Typ equals
    // GetTyp() becomes the name; false, nothing changed, when there is none.
    virtual bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze);
    // Import of device data: as Einfuegen, and the position id from that record's Param1.
    virtual bool UlvoImport(std::map<int, TDatenStruktur>& mapDatensaetze, bool bMitGruppenadressen);
    // Creates, retypes or deletes the communication objects of a display order (data-transport code
    // 8 to the host: nValue2 = display order, nValue3 = parameter value, nValue4 = position offset,
    // bValue = ask before links to group addresses are lost). True when the host answers not 0.
    // Classes whose objects come from the module table override it with user-device code 3.
    virtual bool ModifyObject(int nWert, int nDisplayOrder, int nPosOffset, bool bAbfrage);
    // Paste of the clipboard records: true when the table holds a record of the own Typ (nothing of
    // it is taken over here; the classes copy their fields). Else E_DataBasis 3 with GetName(true),
    // ":\n" and "Datenquelle für den Import wurde nicht gefunden." (no table) or "Es wurden keine
    // gültigen Daten gefunden." (no record of the type). Neither the object nor sText change.
    virtual bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText);
    // Reset command of the main window. Base: nothing, true.
    virtual bool Reset(AnsiString& sText);

    // Parameters shared between devices (called by the global-parameter dialog).
    // Whether the object takes part in the dialog. Base: false.
    virtual bool GlobalParameterEnabled() const;
    // Mark a parameter for transfer or leave it; true when the mark changed. An id that is not in the
    // map, or whose entry is not enabled, changes nothing.
    virtual bool SetGlobalParameterValue(int nId, tagEnumGlobalParameterValue eWert);
    // The mark from the dialog's combo box: its chosen position, 0 leave, 1 transfer.
    virtual bool SetGlobalParameterValue(int nId, TComboBox* pComboBox);
    // True when at least one parameter is marked for transfer.
    virtual bool ChangeGlobalParameter() const;
    // Writes the marked parameters into the record of another device's table (pDatensatz, within
    // pTabelle) and sets sMeldung. A positive answer asks the caller to write that table back, 0 means
    // nothing was written, a negative value is an error (-9: table or record missing). Base: 1.
    virtual int WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                     AnsiString& sMeldung);
    // Gives the parameters that depend on nId (and those depending on them) the same mark.
    virtual void SetGlobalParameterDependenciesToValue(int nId, tagEnumGlobalParameterValue eWert);
    // True when nId is marked for transfer.
    virtual bool ChangeParameter(int nId) const;

    // Help index of the object as a whole. Base: 10.
    virtual int GetHelpIndex() const;
    virtual bool AllowDelete() const;      // base: true
    virtual bool AllowNameEdit() const;    // base: true
    // Called by the host for WM_USER_OBJECTTOGRID: shows extra data. Base: nothing.
    virtual void UpdateGrid(TDrawGridSE* pGrid, TListView* pListView);
    // Base: false, nothing done.
    virtual bool AddObjekt2NeededList(int nWert);
    // Links between objects (drag and drop of the project tree). Base: false, nothing done.
    virtual bool RemoveLink(TDataBasis* pObjekt);
    virtual bool AllowLink(TDataBasis* pObjekt);
    virtual bool SetLink(TDataBasis* pObjekt);
    // Member objects that the object holds itself (not in the device's object map). Base: none.
    virtual int HasMember(bool bAlle) const;
    virtual TDataBasis* GetMember(int nIndex, bool bAlle) const;
    // Whether the position id may be exchanged with pObjekt (move up/down). Base: false.
    virtual bool AllowIdMove(TDataBasis* pObjekt) const;
    // Memory position; base: the position id.
    virtual int GetSpeicherPosition() const;
    virtual void SetSpeicherPosition(int nPosition);
    // Called by the print of the device documentation around BuildInfoWindow: while set, grouped
    // rows are listed whatever their group state.
    virtual void BeginPrinting();
    virtual void EndPrinting();
    // This object when nHandle is its own handle, else null.
    virtual TDataBasis* GetPointerFromHandle(int nHandle);
    // Converts handle, parent and system through the conversion list of the handle manager (import
    // and copy of device data). False, nothing changed, without manager or when one of them was not
    // converted; a parent or system of 0 stays 0.
    virtual bool KonvertHandle(TEibHandle* pHandleManager);
    // Sends WM_USER_DELETEDS (MAKEWPARAM(parent, system), own handle); the host ignores it.
    virtual void DeleteDS();
    // Called by the module editing host after a new object's record was written: creates the
    // object's communication objects through the host. Base: true, creates nothing.
    virtual bool CreateObjects();
    // Asks the device (data-transport code 16) for the object of a type; true when the host answers
    // not 0. The object pointer goes through pData.
    virtual bool GetPointerFromDatentyp(int nTyp, TDataBasis** ppObjekt);
    // Position id among the siblings; Write stores it in Param1.
    virtual int GetPosId() const;
    virtual void SetPosId(int nPosId);
    virtual int GetParentHandle() const;
    virtual void SetParentHandle(int nParentHandle);

    // ---------------------------------------------------------------------------------------------
    // Non-virtual operations.

    int GetHandle() const { return m_nHandle; }
    int GetSystemHandle() const { return m_nSystemHandle; }
    void* GetMainHandle() const { return m_pMainHandle; }
    const AnsiString& GetErrorLogKey() const { return m_sErrorLogKey; }
    bool IsPrinting() const { return m_bPrinting; }
    bool IsGlobalParameter() const { return m_bGlobalParameter; }
    // A refresh of the other windows that an operation left pending for the object's next cell exit.
    bool GetAktualisiereAndere() const { return m_bAktualisiereAndere; }
    void SetAktualisiereAndere(bool b) { m_bAktualisiereAndere = b; }

    // User-device code 3 for the objects of the module table: the object's communication objects of
    // the DON number take the variant (0 or negative: none); the companion value is carried, the host
    // does not read it; bAbfrage lets the host ask before objects linked to group addresses go.
    // Handle and second handle are the own handle. True when the host answers not 0.
    bool CallModifyDonToMultiTypeObject(int nVariante, int nDonNummer, int nBegleitwert, bool bAbfrage);

    // Exchanges the position ids of the two objects; a null partner throws E_DataBasis 4
    // "Error: change PositionsId".
    void SetPosId(TDataBasis* pAnderes);

    // The model object of a handle (WM_USER_GETDATAPOINTER), null when the device holds none.
    TDataBasis* GetDataPointerFromHandle(int nHandle) const;
    // The device's record of (system, handle) under any parent, found or newly inserted
    // (WM_USER_GETDATENSATZBYHANDLE); null only without a device. The record stays the device's.
    TDatenStruktur* GetDatensatz(int nSystemHandle, int nHandle) const;
    // The side record that rDatensatz.Next names, or a new one (WM_USER_GETNEBENDATENSATZ with
    // MAKEWPARAM(own handle, own system), Next). A new one gets a new handle from the handle manager
    // (errors as the constructor), which also becomes rDatensatz.Next. Then Typ = 2,
    // Name = "Next from " + GetName(false) + " " + own handle, Parent = own handle, System = own system.
    // Null only without a device. The record stays the device's.
    TDatenStruktur* GetNewNebenDatensatz(TDatenStruktur& rDatensatz);

    // x * 10^nStellen rounded to the nearest integer, halves away from zero, from the decimal value
    // the double stands for (its shortest decimal form), so 1.005 with 2 places gives 101 although
    // the double is a little below 1.005. NaN gives 0; a result outside int is clamped.
    static int MakeDoubleToInt(double dWert, int nStellen);
    // n / 10^nStellen.
    static double MakeIntToDouble(int nWert, int nStellen);
    // Puts the spin editor's value on the multiple of its increment nearest to it (halves away from
    // zero). False, nothing changed, for a null editor or an increment of 0 or outside -32767..32767.
    static bool SetValidSpinEditPosition(TNobSpinEdit* pEditor);
    // Group-title click: 1 (closed) becomes 2 (open) and 2 becomes 1, answering true; any other
    // state stays and the answer is false.
    static bool ChangeGroupTitleState(TCell::TEnumGroupTitleState& eState);

    // Global-parameter map (id -> entry). The model classes fill it in their constructors.
    void ClearGlobalParameterMap();
    // Enters the entry under nId; the map owns it from then on (an entry already there is replaced,
    // a null entry is ignored).
    void InsertGlobalParameterDataIntoMap(int nId, TGlobalParameter* pEintrag);
    // Enters an enabled entry (flag set, no dependent ids) under nId, replacing one already there.
    void InsertGlobalParameter(int nId);
    // The entry of an id, null when none.
    TGlobalParameter* GetGlobalParameter(int nId) const;
    // rFeld = Wert only when nId is marked for transfer (for WriteGlobalParameter).
    void WriteParameter(int& rFeld, int nWert, int nId) const;
    void WriteParameter(bool& rFeld, bool bWert, int nId) const;
    void WriteParameter(AnsiString& rFeld, const AnsiString& sWert, int nId) const;
    // The records below a target record of another device (for WriteGlobalParameter): the table
    // filtered by Parent = the target's handle, which writes its changes back into pTabelle when it is
    // deleted; null when there are none (a target without records below it has no side record to
    // follow).
    static std::unique_ptr<TDatenManager<TDatenStruktur>> KinderDesZiels(TDatenManager<TDatenStruktur>& Tabelle,
                                                                         const TDatenStruktur& Ziel);

    // ---------------------------------------------------------------------------------------------
    // Row builders of the property grid. Each fills the grid's last row, or with bAnhaengen first adds
    // a row at the end. Column 0 holds the caption, column 1 the value; both cells carry the row id
    // and the help index, which is the given one when it is 1 or more, else row id +
    // GetQuickHelpIndexOffset(). In global-parameter mode, with three columns, a row whose id is an
    // enabled global parameter gets its transfer mark in column 2 (a combo "Nein" 0 / "Ja" 1 with the
    // row id). A null grid is left alone.

    // Group title: the caption cell holds the caption, the row id and the state; the text cell shows
    // two blanks followed by the text. No help index.
    void AddRowCaption(TDrawGridSE* pGrid, int nRowId, const AnsiString& sCaption, const AnsiString& sText,
                       TCell::TEnumGroupTitleState eState, bool bAnhaengen);
    // A combo with the choices in list order, showing the text of the choice valued nWert (no text
    // when none is).
    void AddRowComboBox(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId,
                        const std::list<TComboWert>& lstWerte, int nWert, int nHelpIndex, bool bAnhaengen);
    // Combos with two fixed choices valued 0 and 1.
    void AddRowComboBoxYesList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                               int nHelpIndex, bool bAnhaengen);      // "Nein" / "Ja"
    void AddRowComboBoxOnList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                              int nHelpIndex, bool bAnhaengen);       // "Aus" / "Ein"
    void AddRowComboBoxEnableList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                                  int nHelpIndex, bool bAnhaengen);   // "Gesperrt" / "Freigegeben"
    void AddRowComboBoxTelegramList(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                                    int nHelpIndex, bool bAnhaengen); // "0-Telegramm" / "1-Telegramm"
    // The same rows under their shorter names.
    void AddRowComboBoxYes(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                           int nHelpIndex, bool bAnhaengen)
    {
        AddRowComboBoxYesList(pGrid, sCaption, nRowId, nWert, nHelpIndex, bAnhaengen);
    }
    void AddRowComboBoxOn(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                          int nHelpIndex, bool bAnhaengen)
    {
        AddRowComboBoxOnList(pGrid, sCaption, nRowId, nWert, nHelpIndex, bAnhaengen);
    }
    void AddRowComboBoxEnable(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert,
                              int nHelpIndex, bool bAnhaengen)
    {
        AddRowComboBoxEnableList(pGrid, sCaption, nRowId, nWert, nHelpIndex, bAnhaengen);
    }
    // A text edit; nMaxLength 0 is no limit.
    void AddRowEditFeld(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, const AnsiString& sText,
                        int nHelpIndex, bool bAnhaengen, int nMaxLength = 0);
    // A text with an ellipsis button.
    void AddRowEllipse(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, const AnsiString& sText,
                       int nHelpIndex, bool bAnhaengen);
    // A read-only text.
    void AddRowTextFeld(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, const AnsiString& sText,
                        int nHelpIndex, bool bAnhaengen);
    // An integer spin: limits and value kept as 16-bit numbers, the value shown in decimal.
    void AddRowSpinEdit(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nMaximum, int nMinimum,
                        int nSchritt, int nWert, int nHelpIndex, bool bAnhaengen);
    // A decimal spin, the value shown with nNachkommastellen places.
    void AddRowSpinEditComma(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, double dMaximum,
                             double dMinimum, int nSchritt, double dWert, int nNachkommastellen, int nHelpIndex,
                             bool bAnhaengen);

protected:
    // The handle manager of the open device, null when none.
    TEibHandle* GetHandleManager() const;
    // A new handle from the handle manager; E_DataBasis 1 or 2 as the constructor.
    int GetNewHandle() const;
    // SendMessage / PostMessage to the host window.
    LRESULT SendToHost(UINT nMsg, WPARAM wParam, LPARAM lParam) const;
    void PostToHost(UINT nMsg, WPARAM wParam, LPARAM lParam) const;

    // Asks the host for the object's default name (data-transport code 15, the name answered into a
    // text) and takes it through SetName; false, the name unchanged, when the host answers 0.
    bool FrageStandardName();
    // Fetches the own record (WM_USER_GETNEBENDATENSATZ with MAKEWPARAM(parent, system), own handle)
    // and writes the object into it; false when the host has no record (no device open).
    bool SchreibeEigenenDatensatz();

    // Writes the chain of side records behind rHaupt: one writer per side record, in chain order. The
    // new chain is built completely before the old one (first handle nAlteKette, 0 none) is deleted
    // (WM_USER_DELETENEXTDATENSATZ), so that a write that cannot finish (no device, no handle left)
    // keeps the stored chain: the part already built goes again and rHaupt.Next names the old chain.
    // A failure of the handle manager is passed on after that.
    using TNebenSchreiber = std::function<void(TDatenStruktur&)>;
    void SchreibeNebenDatensaetze(TDatenStruktur& rHaupt, int nAlteKette,
                                  const std::vector<TNebenSchreiber>& lstSchreiber);
    // The side record that nNext names (GetDatensatz with the own system handle), null when nNext is
    // not above 0 or the host has no side record there. The host inserts an empty record for a handle
    // it does not know; such a record is no side record (its Typ is not 2) and is not read.
    TDatenStruktur* HoleNebenDatensatz(int nNext) const;
    // The common start of a Paste: a copy of the first record of the own Typ in the clipboard table.
    // No table from the filter: E_DataBasis 3 with GetName(true) + ":\n" + "Datenquelle für den
    // Import wurde nicht gefunden."; no record: the same with "Es wurden keine gültigen Daten
    // gefunden.". The filtered table is released in every case; the error carries the caller's place.
    TDatenStruktur PasteQuelle(TDatenManager<TDatenStruktur>* pTabelle,
                               const std::source_location& Ort = std::source_location::current()) const;

    int m_nHandle = 0;
    int m_nParentHandle = 0;
    int m_nSystemHandle = 0;
    AnsiString m_sName;
    int m_nPosId = 0;
    void* m_pMainHandle = nullptr;   // the host window
    AnsiString m_sErrorLogKey = "0";
    bool m_bPrinting = false;
    bool m_bGlobalParameter = false;
    bool m_bAktualisiereAndere = false;
    std::map<int, std::unique_ptr<TGlobalParameter>> m_mapGlobalParameter;

private:
    // The last row of the grid (after adding one with bAnhaengen), -1 for a null grid.
    int ZielZeile(TDrawGridSE* pGrid, bool bAnhaengen) const;
    int HelpIndex(int nHelpIndex, int nRowId) const;
    // Caption in column 0, the value cell in column 1, the mark in column 2.
    void SetzeZeile(TDrawGridSE* pGrid, int nZeile, const AnsiString& sCaption, TCell Wert, int nHelpIndex);
    void AddRowZweiWerte(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, int nWert, int nHelpIndex,
                         bool bAnhaengen, int nText0, int nText1);
};

} // namespace NobexBasic
