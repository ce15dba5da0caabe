/*
 * Gives functions their neutral behaviour and a set of helpers for their grid code. The defaults
 * refuse children and drops, report no changes and ignore grid input, so a derived class supplies
 * only what it needs. The reading helpers take the sender of a grid event, check its class and
 * return false without touching the output when it does not fit. After a changed value,
 * NachAenderung writes the record and then posts one refresh message to the host.
 */
#include "TFunktionBasis.h"

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "NobexLogFkt.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

TFunktionBasis::TFunktionBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TFunktionBasis::TFunktionBasis");
}

TFunktionBasis::~TFunktionBasis()
{
    LOGFKT("TFunktionBasis::~TFunktionBasis");
}

AnsiString TFunktionBasis::GetName(bool bMitPosition) const
{
    LOGFKT("TFunktionBasis::GetName");
    return TDataBasis::GetName(bMitPosition);
}

int TFunktionBasis::ListStyle() const
{
    LOGFKT("TFunktionBasis::ListStyle");
    return 1;
}

int TFunktionBasis::GetIcon() const
{
    LOGFKT("TFunktionBasis::GetIcon");
    return 0;
}

// Refuses every type; a function that takes children has to answer for itself.
bool TFunktionBasis::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TFunktionBasis::AllowChild");
    return false;
}

bool TFunktionBasis::IsVisible() const
{
    LOGFKT("TFunktionBasis::IsVisible");
    return false;
}

bool TFunktionBasis::AllowDrop(TDataBasis* pObjekt)
{
    LOGFKT("TFunktionBasis::AllowDrop");
    if (pObjekt != nullptr)
        (void)pObjekt->GetTyp(); // asked, as every function does, and not used
    return false;
}

void TFunktionBasis::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TFunktionBasis::Drop");
}

bool TFunktionBasis::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TFunktionBasis::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

// Clears bGeaendert itself, so an old value in the caller's variable is not taken for a change.
// True means that the values are in order.
bool TFunktionBasis::CheckFunctionValues(bool& bGeaendert, bool /*bParameter*/)
{
    LOGFKT("TFunktionBasis::CheckFunctionValues");
    bGeaendert = false;
    return true;
}

// This and the grid handlers below do nothing but log, so a function without editable cells need
// not supply them.
void TFunktionBasis::GridComboBoxChange(TObject*, TCell&, int, int)
{
    LOGFKT("TFunktionBasis::GridComboBoxChange");
}

void TFunktionBasis::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TFunktionBasis::GridEditChange");
}

void TFunktionBasis::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TFunktionBasis::GridEllipseClick");
}

void TFunktionBasis::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TFunktionBasis::GridExit");
}

void TFunktionBasis::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TFunktionBasis::GridExitCell");
}

void TFunktionBasis::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TFunktionBasis::GridSpinEditChange");
}

void TFunktionBasis::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TFunktionBasis::GridSpinEditOverflow");
}

void TFunktionBasis::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TFunktionBasis::GridSpinEditUnderflow");
}

// A fixed answer: SetFktStatusLed stores nothing, so a function with a real status LED setting has
// to supply both.
T_DB_EnumFunktionBasis::TEnumFktStatusLed TFunktionBasis::GetFktStatusLed() const
{
    LOGFKT("TFunktionBasis::GetFktStatusLed");
    return efslImmerAus;
}

void TFunktionBasis::SetFktStatusLed(TEnumFktStatusLed /*eStatusLed*/)
{
    LOGFKT("TFunktionBasis::SetFktStatusLed");
}

// Only stores the value: there is no range check, no record is written and no message is posted.
void TFunktionBasis::SetTastenSeite(int nSeite)
{
    LOGFKT("TFunktionBasis::SetTastenSeite");
    m_nTastenSeite = nSeite;
}

// --- Helpers of the members -------------------------------------------------------------------------

void TFunktionBasis::PostAktualisiereAnsicht(int nCol, int nRow) const
{
    LOGFKT("TFunktionBasis::PostAktualisiereAnsicht");
    // The column travels as WPARAM, which is unsigned. A column of -1 arrives as a huge number
    // unless the receiver casts it back to a signed type.
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
}

void TFunktionBasis::PostAktualisiereAndere() const
{
    LOGFKT("TFunktionBasis::PostAktualisiereAndere");
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TFunktionBasis::PostSetActiveCell(int nCol, int nRow) const
{
    LOGFKT("TFunktionBasis::PostSetActiveCell");
    // Skipped only when both are negative: (-1, -1) posts nothing, while (-1, 3) is still sent.
    if (nCol >= 0 || nRow >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nCol), nRow);
}

void TFunktionBasis::NachAenderung(bool bAnsicht, int nCol, int nRow)
{
    LOGFKT("TFunktionBasis::NachAenderung");
    // The record is written before the refresh is posted, so a view that reads it again finds the
    // new value. nCol and nRow count only with bAnsicht.
    SchreibeEigenenDatensatz();
    if (bAnsicht)
        PostAktualisiereAnsicht(nCol, nRow);
    else
        PostAktualisiereAndere();
}

// False means that there is no grid, and the caller must not add rows. Otherwise the grid is set
// to two columns.
bool TFunktionBasis::BeginneGrid(TDrawGridSE* pGrid)
{
    LOGFKT("TFunktionBasis::BeginneGrid");
    if (pGrid == nullptr)
        return false;
    pGrid->SetColCount(2);
    return true;
}

bool TFunktionBasis::ComboWert(TObject* pSender, int& nWert)
{
    LOGFKT("TFunktionBasis::ComboWert");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    if (pCombo == nullptr)
        return false;
    // Reads into a local first, so nWert keeps its old value when no item value is available.
    int nGewaehlt = -1;
    if (!pCombo->ItemValue(nGewaehlt))
        return false;
    nWert = nGewaehlt;
    return true;
}

// Gives the position in the list, where ComboWert gives the value attached to the item. A negative
// ItemIndex means that nothing is selected and counts as failure.
bool TFunktionBasis::ComboIndex(TObject* pSender, int& nIndex)
{
    LOGFKT("TFunktionBasis::ComboIndex");
    const auto* pCombo = dynamic_cast<const TComboBox*>(pSender);
    if (pCombo == nullptr || pCombo->ItemIndex() < 0)
        return false;
    nIndex = pCombo->ItemIndex();
    return true;
}

// Null when the sender is null or another kind of control; SpinWert relies on this for its check.
TNobSpinEdit* TFunktionBasis::SpinEditor(TObject* pSender)
{
    LOGFKT("TFunktionBasis::SpinEditor");
    return dynamic_cast<TNobSpinEdit*>(pSender);
}

bool TFunktionBasis::SpinWert(TObject* pSender, int& nWert)
{
    LOGFKT("TFunktionBasis::SpinWert");
    const TNobSpinEdit* pSpin = SpinEditor(pSender);
    if (pSpin == nullptr)
        return false;
    nWert = pSpin->Value();
    return true;
}

bool TFunktionBasis::EditText(TObject* pSender, AnsiString& sText)
{
    LOGFKT("TFunktionBasis::EditText");
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    // Only the class of the sender decides: an empty edit field still gives true, with an empty
    // text.
    if (pEdit == nullptr)
        return false;
    sText = pEdit->Text();
    return true;
}

const AnsiString& TFunktionBasis::StatusLedText(int nCode)
{
    LOGFKT("TFunktionBasis::StatusLedText");
    // Static because a reference is returned, which must stay valid after the call for unknown
    // codes too.
    static const AnsiString sLeer;
    switch (nCode) {
    case efslImmerAus:
        return GetTsText(12078);
    case efslImmerEin:
        return GetTsText(12079);
    case efslStatusanzeige:
        return GetTsText(12080);
    case efslInvertierteStatusanzeige:
        return GetTsText(12081);
    case efslBetaetigungsanzeige:
        return GetTsText(12077);
    default:
        return sLeer;
    }
}

void TFunktionBasis::AddRowStatusLed(TDrawGridSE* pGrid, const std::list<int>& lstCodes, int nWert, int nHelpIndex)
{
    LOGFKT("TFunktionBasis::AddRowStatusLed");
    std::list<TComboWert> lstWerte;
    // The entries keep the order of lstCodes, and each carries its code beside the text, so the
    // order can differ from row to row. A code that StatusLedText does not know gets an entry with
    // empty text and is not skipped.
    for (const int nCode : lstCodes)
        lstWerte.emplace_back(StatusLedText(nCode), nCode);
    AddRowComboBox(pGrid, GetTsText(12019), 6, lstWerte, nWert, nHelpIndex, true);
}

} // namespace NobexModulTs
