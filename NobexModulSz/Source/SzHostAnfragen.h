// SzHostAnfragen: the requests that the scene function and its scenes send to the host window, the
// modify records of their communication objects, the reading of the grid's in-place editors and the
// grid rows both lay out per output.
//
// The request records live on the caller's stack while the message is sent (NobexHostMessages.h).
#pragma once

#include <cstdint>
#include <list>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TObject.h"
#include "WinTypes.h"

namespace NobexModulSz {

using TModifyE2iListe = std::list<NobexBasic::tagRecModifyE2iData>;

// WM_USER_USERDEVICEMESSAGE with the code; nValue1 (the output of codes 59 to 61) and the flag of
// code 59 in the low byte of nParam4, as the host reads them; pData for code 66. True when the host
// answers not 0.
bool SendeUserDevice(NobexBasic::TDataBasis& Sender, std::uint8_t bCode, int nValue1 = 0, bool bParam4Flag = false,
                     void* pData = nullptr);

void PosteAnHost(const NobexBasic::TDataBasis& Objekt, UINT nMsg, WPARAM wParam, LPARAM lParam);
LRESULT SendeAnHost(const NobexBasic::TDataBasis& Objekt, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The communication object of the owner with that identifier (WM_USER_FINDOBJECT), or 0.
bool ObjektVorhanden(const NobexBasic::TDataBasis& Owner, int nIdentifier);

// A modify record of one communication object of the owner: bArt 0, memory 0, DON number and variant 0.
// Flags in the order transmit, communication, read, write, update, status request.
NobexBasic::tagRecModifyE2iData ObjektVorlage(NobexBasic::TDataBasis& Owner, int nIdentifier, const AnsiString& sName,
                                             const AnsiString& sFunktionsName, std::uint8_t eObjektTyp,
                                             const bool (&afFlags)[6], int nPosOffset, bool bAbfrage);

// Sends the list (WM_USER_MODIFYE2IMEMORYDATA); true when the host applied every record.
bool SendeModifyListe(const NobexBasic::TDataBasis& Owner, TModifyE2iListe& lstListe);

// The selected value of a combo editor; false when the sender is no combo or nothing is selected.
bool LiesComboWert(TObject* pEditor, int& nWert);

// A text cut to at most nMax bytes (the panel's texts count Windows-1252 bytes).
AnsiString Kuerze(const AnsiString& sText, int nMax);

// "Ausgang %d" and the like, filled with a number.
AnsiString MitNummer(int nTextId, int nNummer);

// The output number of a row id in [nOffset + 1, nOffset + 12], else 0.
int AusgangVonZeile(int nRowId, int nOffset);

// A click on a group title: every second call is passed over (bUeberspringen toggles). Otherwise the
// general row nRowAllgemein folds with eAllgemein, the caption row of output k with the state that
// fAusgangStatus(k) gives (nullptr when the output is missing), and a changed state refreshes the view.
template <class FAusgangStatus>
void GruppentitelKlick(const NobexBasic::TDataBasis& Objekt, bool& bUeberspringen,
                       TCell::TEnumGroupTitleState& eAllgemein, const TCell& Cell, int nRowAllgemein,
                       int nOffCaption, int nSpalte, int nZeile, FAusgangStatus fAusgangStatus)
{
    if (!bUeberspringen) {
        TCell::TEnumGroupTitleState* pState = nullptr;
        if (Cell.nRowId == nRowAllgemein)
            pState = &eAllgemein;
        else if (const int k = AusgangVonZeile(Cell.nRowId, nOffCaption); k != 0)
            pState = fAusgangStatus(k);
        if (pState != nullptr && NobexBasic::TDataBasis::ChangeGroupTitleState(*pState))
            PosteAnHost(Objekt, NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    }
    bUeberspringen = !bUeberspringen;
}

// Points the property grid's nine value events at the model object's handlers of the same names.
template <class TZiel>
void BindeGridEreignisse(TDrawGridSE* pGrid, TZiel* pZiel)
{
    pGrid->OnComboChange = [pZiel](TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridComboBoxChange(p, c, nCol, nRow);
    };
    pGrid->OnEditChange = [pZiel](TObject* p, TCell& c, int nCol, int nRow) { pZiel->GridEditChange(p, c, nCol, nRow); };
    pGrid->OnEllipsisClick = [pZiel](TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridEllipseClick(p, c, nCol, nRow);
    };
    pGrid->OnExit = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridExit(g, p, c, nCol, nRow);
    };
    pGrid->OnExitCell = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridExitCell(g, p, c, nCol, nRow);
    };
    pGrid->OnSpinChange = [pZiel](TObject* p, TCell& c, int nCol, int nRow) {
        pZiel->GridSpinEditChange(p, c, nCol, nRow);
    };
    pGrid->OnSpinOverflow = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        pZiel->GridSpinEditOverflow(g, p, c, nCol, nRow, d);
    };
    pGrid->OnSpinUnderflow = [pZiel](TDrawGridSE* g, TObject* p, TCell& c, int nCol, int nRow, double d) {
        pZiel->GridSpinEditUnderflow(g, p, c, nCol, nRow, d);
    };
    pGrid->OnGroupTitleClick = [pZiel](TObject* p, TCell& c, int nCol, int nRow, int nState) {
        pZiel->GridGroupTitleClick(p, c, nCol, nRow, nState);
    };
}

} // namespace NobexModulSz
