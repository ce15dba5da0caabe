// TFunktionBasisKav: the base of every function that a menu line of the panel display carries (and of
// the alarm message): value column, rotary-knob action, queries about the carrying line, grid tail.
//
// Life of a line function (the carrying line, TZeile, drives it through its factory):
//   new:      constructor (host window, line's system, line's handle as parent, name, 0)
//             -> SetDefaultFunctionValues -> CreateObjects (false: the line removes the function again)
//             -> registration with the host (user-device code 0), which fetches its record and calls Write
//   loaded:   constructor with the record's handle -> InitFromDB -> DatenAbgleich
//   replaced: the line has the host remove the communication objects and registers below the line,
//             the alarm messages (DeleteAlarmMeldung) and the function object with its records.
// The host (device instance) owns the function object; the line only refers to it.
//
// Record fields shared by every line function: Handle, Name, Typ = GetTyp(), Parent = the line,
// System, Param1 = position id (TDataBasis), Param4 = knob-press function (sign-extended byte),
// Param7 = x position of the value (column from 1). The other fields belong to the derived classes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "T_DB_EnumFunktionBasisKav.h"
#include "TCell.h"
#include "TComboBox.h"
#include "TComboWert.h"
#include "TDatenManager.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"

class TDrawGridSE;
class TDrawGridSEEdit;
class TObject;
class TStringList;

namespace NobexKavFkt {

using NobexBasic::TDatenStruktur;

class TFunktionBasisKav : public NobexBasic::TDataBasis, public T_DB_EnumFunktionBasisKav
{
public:
    // As TDataBasis (handle 0 draws a new handle); x position of the value 18.
    TFunktionBasisKav(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TFunktionBasisKav() override;

    // --- TDataBasis operations.
    int GetQuickHelpIndexOffset() const override = 0;
    // The TDataBasis name, with the position prefix when asked.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override = 0;
    int ListStyle() const override = 0;
    int GetIcon() const override = 0;
    bool AllowChild(int nTyp) const override = 0;
    // Function objects have no tree node of their own.
    bool IsVisible() const override;
    // TDataBasis::Write, then Param4 = knob-press function (sign-extended), Param7 = x position.
    void Write(TDatenStruktur& rDatensatz) override;
    // TDataBasis::InitFromDB, then the knob-press function from the low byte of Param4, the x position
    // from Param7.
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool GlobalParameterEnabled() const override = 0;
    // The global-parameter dialog's calls: the function's own marks (TDataBasis), then those of each
    // function it carries (GetUnterfunktionen); a set is true when any of them changed, a change
    // query when any of them has a mark.
    void BeginGlobalParameter() override;
    void EndGlobalParameter() override;
    bool SetGlobalParameterValue(int nId, NobexBasic::tagEnumGlobalParameterValue eWert) override;
    bool SetGlobalParameterValue(int nId, TComboBox* pComboBox) override;
    bool ChangeGlobalParameter() const override;

    // --- Operations of the line functions.
    // Called by the line's factory after construction of a new function: the values of a new function.
    virtual void SetDefaultFunctionValues() = 0;
    virtual int GetXPositionDesWertes() const;
    // Asked by the line for its icon. Base: false.
    virtual bool HaveAlarm() const;
    // Base: false, arguments untouched.
    virtual bool GetDisplayText(AnsiString& sText, int& nPosition);

    // Grid handlers of the function's rows, called by the line for every row id that is not its own.
    // The change handlers end with the tail of GridHandlerAbschluss; the base's combo handler handles
    // no row (only the tail, with nothing to do), the others do nothing.
    virtual void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    virtual void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    virtual void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow);
    virtual void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    virtual void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    virtual void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    virtual void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                                      double dWert);
    virtual void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow,
                                       double dWert);
    virtual void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState);

    // Called by the line's factory after SetDefaultFunctionValues: asks the host for the function's
    // communication objects and registers (below the line). Base: true, nothing to create.
    bool CreateObjects() override;
    // Called through the host (user-device code 17) before the line removes its function. Base: true.
    virtual bool DeleteAlarmMeldung();
    virtual TEnumFktDrueckenDesDrehknopfes GetDrehknopfFunktion() const;
    // Called by the line's factory when a replacement of this function failed after its communication
    // objects and registers below the line had been removed: creates them again. Base: CreateObjects().
    // A function that owns further objects (its alarm message) recreates theirs as well.
    virtual bool RestoreObjects();

    // --- Queries and helpers.
    // True when the knob-press function is 0; otherwise a warning box explains that the knob row must
    // first be set to "Keine Funktion", and the answer is false.
    bool CheckParamFktDrueckenDrehknopfes();
    // Whether the carrying line allows selection by the rotary knob (user-device code 49). A missing
    // line shows the detail error box and answers false.
    bool GetParamAnwahlUeberDrehknopfMoeglich();
    // Whether the carrying line belongs to display level 1 (code 50); missing line as above.
    bool IsZeileFromDisplayEbene1();
    // True when the length of the text plus the position is at most the width.
    static bool CheckDisplayLength(const AnsiString& sText, int nPosition, int nBreite);
    // Asks the host for its unit texts (code 13) into the list; a host that does not answer empties the
    // list. The index becomes the position of the unit in the list, 0 when it is not there.
    void FillEinheitenListe(TStringList* pListe, AnsiString& sEinheit, int& nIndex);
    // A combo row with the texts of the list as choices (valued by their position), the given style and
    // cell flag; the selected position is chosen and shown. Help index as the TDataBasis builders.
    void AddRowComboBoxStyle(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId, TStringList* pItems,
                             int nSelected, TComboBoxStyle eStyle, bool bCellFlag, int nHelpIndex,
                             bool bAnhaengen);

    int GetMaxDisplayBreite() const { return m_nMaxDisplayBreite; }

protected:
    // The functions this one carries whose global parameters go with its own (a line function's alarm
    // message), asked at every global-parameter call. Base: none.
    virtual std::vector<TFunktionBasisKav*> GetUnterfunktionen() const;

    // The six flags of a grid change, answered in this order by GridHandlerAbschluss.
    struct TGridAenderung
    {
        bool bWrite = false;       // fetch the own record and Write it
        bool bAbgleich = false;    // WM_USER_ABGLEICHFORMVERW (col, row)
        bool bAnsicht = false;     // WM_USER_AKTUALISIEREANSICHT (col, row)
        bool bAndere = false;      // WM_USER_AKTUALISIEREANDERE (0, 0)
        bool bTreeNames = false;   // WM_USER_UPDATETREENAMES (0, 0)
        bool bRessourcen = false;  // WM_USER_RESSOURCENCHANGED (0, this)
    };
    // The common tail of the change handlers.
    void GridHandlerAbschluss(const TGridAenderung& Aenderung, int nCol, int nRow);
    // The cell-exit report of a function whose edits change what the panel must hold: when rGeaendert
    // is set, WM_USER_RESSOURCENCHANGED (0, the carrying line) is posted and rGeaendert cleared. The
    // host uses the pointer only while it names one of its objects.
    void MeldeRessourcenAenderung(bool& rGeaendert);
    // A new x position of the value from the grid: stored, rGeaendert set (reported at the next cell
    // exit) and Write plus WM_USER_AKTUALISIEREANDERE asked for. False, nothing changed, when it
    // equals the stored one.
    bool UebernimmXPosition(int nWert, bool& rGeaendert, TGridAenderung& Aenderung);
    // The side record that a loaded record's Next names, or null when there is none. A record that the
    // host inserts for an unknown handle is no side record (Typ is not 2) and counts as missing.
    TDatenStruktur* GetGeladenenNebenDatensatz(int nNext) const;
    // Sends a user-device request and answers the host's result.
    LRESULT SendeUserDevice(NobexBasic::tagWmUserDevice& Anfrage) const;

    // --- Helpers that the line functions share (each keeps its own operations and traces around them).
    // The records of a side-record chain in a filtered table, from the handle nNext on along Next. A
    // Next that names no record ends the chain, and no record is taken twice (a chain that runs in a
    // circle ends where it closes).
    static std::vector<TDatenStruktur*> NebenKette(NobexBasic::TDatenManager<TDatenStruktur>& Gefiltert, int nNext);
    // The first record of that chain (the target's side record), null when there is none.
    static TDatenStruktur* ErsterNebenDatensatz(NobexBasic::TDatenManager<TDatenStruktur>& Gefiltert, int nNext);
    // WriteGlobalParameter's answer for a target without its side record of that index: the text
    // "Handle: %d; Index: %d" with the target's handle and the index, result 0.
    static int FehlenderNebenDatensatz(const TDatenStruktur& Ziel, int nIndex, AnsiString& sMeldung);
    // The side record of a Write: the old chain (nAltNext, read before the base Write) is deleted
    // through the host, Next set to 0 and a new side record made; null when the host gives none.
    TDatenStruktur* ErneuereNebenDatensatz(TDatenStruktur& rDatensatz, int nAltNext);
    // Einfuegen of a line function: TDataBasis::Einfuegen when the map holds a record of GetTyp().
    bool EinfuegenEigenenTyp(std::map<int, TDatenStruktur>& mapDatensaetze);
    // The carrying line for a request of objects or registers. Without it the detail box "Fehler:
    // Objekt konnte nicht erstellt werden." naming the parent handle, source, line and method; null.
    NobexBasic::TDataBasis* GetZeileFuerObjekte(const char* pszQuelle, const char* pszMethode, int nZeile);
    // A communication object of the line: RAM, the line's name, communication and write set, the
    // transmit flag as given; create flag as given, confirm flag clear.
    static NobexBasic::tagRecModifyE2iData ObjektEintrag(NobexBasic::TDataBasis* pZeile, const AnsiString& sFunktion,
                                                         std::uint8_t eObjektTyp, int nIdentifier, int nPosOffset,
                                                         bool bUebertragen = true, bool bNeu = true);
    // A register of the line: RAM, priority 3, value 3, flags 1, 0, 1, 1, 0; register number -1 unless
    // the owner finds it by its own number.
    static NobexBasic::tagRecModifyE2iData RegisterEintrag(NobexBasic::TDataBasis* pZeile, const AnsiString& sName,
                                                           std::uint8_t eSizeType, bool bNeu = true,
                                                           int nFunktionsNr = -1);
    // Sends the list (WM_USER_MODIFYE2IMEMORYDATA); when the host created the items, posts
    // WM_USER_TREESORT (0, pSortiert) and answers true. The host uses the pointer only while it names
    // one of its objects.
    bool SendeEintraege(std::list<NobexBasic::tagRecModifyE2iData>& lstEintraege, const void* pSortiert);
    // The value chosen in a combo row: the combo editor's, else the cell's (an event without the editor).
    static bool ComboWert(TObject* pSender, const TCell& Cell, int& nWert);
    // Whether a group's rows are listed: the group is open (state 2 or 4) or the object is printing.
    bool GruppeSichtbar(TCell::TEnumGroupTitleState eState) const;
    // The group title row "Funktionsparameter" (15) with the group's state; answers whether the
    // group's rows are listed (GruppeSichtbar).
    bool AddRowFunktionsparameter(TDrawGridSE* pGrid, TCell::TEnumGroupTitleState eState, bool bAnhaengen);
    // The knob row (16) with "Keine Funktion" and the class's own choices, current value selected.
    void AddRowDrehknopf(TDrawGridSE* pGrid, std::initializer_list<TComboWert> lstEigene);
    // A chosen knob-press function: stored, rGeaendert set, Write and view asked for (the rebuilt grid
    // follows the knob). False, nothing changed, when it equals the stored one.
    bool UebernimmDrehknopf(int nWert, bool& rGeaendert, TGridAenderung& Aenderung);
    // A text row's edit: the editor's text becomes the member; a changed text sets rGeaendert, Write and
    // the other windows; the same text again is put back into member and editor and refreshes the view.
    static void UebernimmEditText(TDrawGridSEEdit& Edit, AnsiString& rText, bool& rGeaendert,
                                  TGridAenderung& Aenderung);
    // A group title click on the class's group row: toggles the state, on a change the view is refreshed.
    void KlappeGruppe(TCell::TEnumGroupTitleState& rState, int nCol, int nRow);
    // Code 63: whether the system may hold one more alarm message (the switching and value functions).
    bool AlarmMeldungMoeglich();
    // The alarm-function row of a function that can carry an alarm message: the read-only text
    // "Gesperrt" when no further alarm message is allowed and the function has none switched on, else
    // the combo with the alarm function, followed by the alarm message's rows while it is on.
    void AddRowAlarmfunktion(TDrawGridSE* pGrid, int nRowId, bool bWeitereErlaubt, std::uint8_t eAlarmfunktion,
                             TFunktionBasisKav* pAlarm, TListView* pListView, int nSpalte, int nZeile);
    // The cell exit of a function with one modified flag: with grid and editor, the flag is reported.
    void ZelleVerlassen(TDrawGridSE* pGrid, TObject* pSender, bool& rGeaendert);

    // Number of characters of a display line for the function's text and value; a derived class that
    // uses it sets it (the value function: 22).
    int m_nMaxDisplayBreite = 22;
    int m_nXPositionDesWertes = 18;
    TEnumFktDrueckenDesDrehknopfes m_eFktDrueckenDesDrehknopfes = efdKeineFunktion;

private:
    friend struct TOhneHostVerwerfen;   // reaches the handle manager of a discarded object

    // Codes 49 and 50: the line's answer; a missing line shows the box for the method.
    bool FrageZeile(std::uint8_t bCode, const char* pszMethode, int nZeile);
};

// The owner of a new function object (or alarm message) until the host takes it over (release()):
// an object that no host took is destroyed and its handle given back to the device's handle
// manager, as the host does for the objects it deletes.
struct TOhneHostVerwerfen
{
    void operator()(TFunktionBasisKav* pObjekt) const;
};
template <class T = TFunktionBasisKav>
using TNeuesObjekt = std::unique_ptr<T, TOhneHostVerwerfen>;

} // namespace NobexKavFkt
