// TFunktionBasis: the abstract base of the key and rocker functions: the key side, the grid handlers
// through which the key or rocker passes on the events of the function's rows, the status LED and the
// default values, plus the helpers that every function's edits and paste share.
//
// Life of a function object:
//   new:     the key or rocker constructs it (handle 0, parent = the key's or rocker's handle, name =
//            the chosen list text), makes its communication objects, SetTastenSeite (keys only),
//            SetDefaultFunctionValues, then registers it with the host (user-device code 0), which
//            writes its record and owns it from then on.
//   loaded:  the host constructs it with the record's handle and calls InitFromDB; the key or rocker
//            finds it again by its handle (DatenAbgleich of TFunktionsContainer).
//   grid:    the key's or rocker's BuildInfoWindow calls the function's BuildInfoWindow, which appends
//            its rows (it does not bind the grid's events); the container hands every event of a row
//            that is not its own to the function's Grid... handler of the same name.
//   edit:    a handler stores a changed value, SchreibeEigenenDatensatz (the own record through
//            WM_USER_GETNEBENDATENSATZ and Write), then posts WM_USER_AKTUALISIEREANSICHT (column,
//            row) when the rows shown change, else WM_USER_AKTUALISIEREANDERE (0, 0). An unchanged
//            value, an unknown row id, a missing sender or grid does nothing.
//
// Record of every function: the TDataBasis fields (Handle, Name, Typ, Parent = key or rocker, System,
// Next = 0, Param1 = position id), then the member's parameters from Param3 on and in Bool fields.
// A code or flag member is a signed byte: read from the low byte of its Param, written sign-extended.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <source_location>

#include "AnsiString.h"
#include "TComboWert.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "T_DB_EnumFunktionBasis.h"

class TCell;
class TDrawGridSE;
class TNobSpinEdit;
class TObject;

namespace NobexModulTs {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenManager;
using NobexBasic::TDatenStruktur;

class TFunktionBasis : public TDataBasis, public T_DB_EnumFunktionBasis
{
public:
    // As TDataBasis (handle 0 draws a new handle); key side -1.
    TFunktionBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TFunktionBasis() override;

    // --- TDataBasis operations common to all functions.
    AnsiString GetName(bool bMitPosition) const override;  // the base name
    int ListStyle() const override;                         // 1
    int GetIcon() const override;                           // 0
    bool AllowChild(int nTyp) const override;               // false
    bool IsVisible() const override;                        // false: no tree node of its own
    bool AllowDrop(TDataBasis* pObjekt) override;           // false
    void Drop(TDataBasis* pObjekt) override;                // nothing
    // The first record of the own type gives the name (TDataBasis::Einfuegen); false without one.
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;

    // --- Function operations, called by the key or rocker.
    // Sets bGeaendert false and answers true; no function overrides it.
    virtual bool CheckFunctionValues(bool& bGeaendert, bool bParameter);
    // Grid events of the function's rows, passed on by the container (TFunktionsContainer). Base:
    // nothing. A member acts only for its own row ids.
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
    // The status LED of a key function; rocker functions keep the base: 0 and nothing stored.
    virtual TEnumFktStatusLed GetFktStatusLed() const;
    // Every parameter to its default; writes no record, posts nothing.
    virtual void SetDefaultFunctionValues() = 0;
    virtual void SetFktStatusLed(TEnumFktStatusLed eStatusLed);

    // 0 or 1 for the two sides of a key, -1 until set.
    void SetTastenSeite(int nSeite);
    int GetTastenSeite() const { return m_nTastenSeite; }

    // Signed byte of a record field (its low byte) and back (sign-extended).
    static std::int8_t ByteAusParam(int nParam) { return static_cast<std::int8_t>(nParam & 0xFF); }
    static int ParamAusByte(std::int8_t nByte) { return nByte; }

protected:
    // The follow-up of an accepted edit: WM_USER_AKTUALISIEREANSICHT (column, row) when the rows shown
    // change, else WM_USER_AKTUALISIEREANDERE (0, 0).
    void PostAktualisiereAnsicht(int nCol, int nRow) const;
    void PostAktualisiereAndere() const;
    // The end of every BuildInfoWindow: WM_USER_SETACTIVECELL (column, row) when either is 0 or more.
    void PostSetActiveCell(int nCol, int nRow) const;
    // The start of every BuildInfoWindow: two columns, the rows already there kept. False for no grid.
    static bool BeginneGrid(TDrawGridSE* pGrid);
    // Stores a new value into a member; false, nothing stored, when it equals the old one.
    template <class T>
    static bool Uebernimm(T& rFeld, int nNeu)
    {
        if (static_cast<int>(rFeld) == nNeu)
            return false;
        rFeld = static_cast<T>(nNeu);
        return true;
    }
    // The end of an accepted edit: the own record written, then WM_USER_AKTUALISIEREANSICHT (column,
    // row) when bAnsicht, else WM_USER_AKTUALISIEREANDERE (0, 0).
    void NachAenderung(bool bAnsicht, int nCol, int nRow);

    // Value of the grid's combo editor: the chosen choice's stored code (ItemValue). False when the
    // sender is no combo or nothing is chosen.
    static bool ComboWert(TObject* pSender, int& nWert);
    // Position of the chosen choice (the yes/no, on/off and enable rows). False as above.
    static bool ComboIndex(TObject* pSender, int& nIndex);
    // The 16-bit value of the grid's spin editor; false when the sender is none.
    static bool SpinWert(TObject* pSender, int& nWert);
    // The spin editor itself, or null.
    static TNobSpinEdit* SpinEditor(TObject* pSender);
    // The text of the grid's edit; false when the sender is none.
    static bool EditText(TObject* pSender, AnsiString& sText);

    // The status-LED row of a key function: row 6 "Funktion der Status-LED", the codes offered in code
    // order, the given help index.
    void AddRowStatusLed(TDrawGridSE* pGrid, const std::list<int>& lstCodes, int nWert, int nHelpIndex);
    // Text of a status-LED code.
    static const AnsiString& StatusLedText(int nCode);

    int m_nTastenSeite = -1;
};

} // namespace NobexModulTs
