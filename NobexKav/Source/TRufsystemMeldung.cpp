/*
 * Keeps one call message as two sets of four text lines, one set per language, and moves them
 * between members, records and grid. Language 1 lives in the main record and language 2 in a side
 * record reached through Next, so Write, InitFromDB and WriteGlobalParameter each work in two
 * stages. In the grid, BuildInfoWindow lays out the two groups, GridExitCell takes a line when its
 * cell is left and stores the record, and GridGroupTitleClick opens or closes a group. Line
 * numbers run from 1 to 4 throughout, while the arrays count from 0 and the grid uses its own row
 * ids.
 */
#include "TRufsystemMeldung.h"

#include <algorithm>
#include <memory>

#include "Exception.h"
#include "KavDatenTypen.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEEdit.h"

using namespace NobexBasic;

namespace NobexKav {

namespace {

// String2..String5 of a record by line 1..4.
AnsiString& Feld(TDatenStruktur& d, int n)
{
    AnsiString* const ap[4] = {&d.String2, &d.String3, &d.String4, &d.String5};
    return *ap[n - 1];
}

} // namespace

// Both languages start with the placeholder texts from the header until InitFromDB or an edit
// replaces them.
TRufsystemMeldung::TRufsystemMeldung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                     int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TRufsystemMeldung::TRufsystemMeldung");
    SetGlobalParameter();
}

TRufsystemMeldung::~TRufsystemMeldung()
{
    LOGFKT("TRufsystemMeldung::~TRufsystemMeldung");
}

int TRufsystemMeldung::GetQuickHelpIndexOffset() const
{
    LOGFKT("TRufsystemMeldung::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TRufsystemMeldung::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TRufsystemMeldung::GetName");
    const AnsiString sName = TDataBasis::GetName(false) + " ";
    return m_nPosId >= 1 && m_nPosId <= 5 ? sName + IntToStr(m_nPosId) : sName;
}

// Einfuegen looks for this same constant in the records it is given.
int TRufsystemMeldung::GetTyp() const
{
    LOGFKT("TRufsystemMeldung::GetTyp");
    return NobexKavFkt::ncKavRufsystemMeldung;
}

int TRufsystemMeldung::ListStyle() const
{
    LOGFKT("TRufsystemMeldung::ListStyle");
    return 1;
}

int TRufsystemMeldung::GetIcon() const
{
    LOGFKT("TRufsystemMeldung::GetIcon");
    return m_nPosId >= 1 && m_nPosId <= 5 ? 39 + m_nPosId : -1;
}

bool TRufsystemMeldung::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TRufsystemMeldung::AllowChild");
    return false;
}

bool TRufsystemMeldung::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TRufsystemMeldung::AllowDrop");
    return false;
}

void TRufsystemMeldung::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TRufsystemMeldung::Drop");
}

bool TRufsystemMeldung::GlobalParameterEnabled() const
{
    LOGFKT("TRufsystemMeldung::GlobalParameterEnabled");
    return true;
}

// Reports success because there is nothing that could fail; in TRufsystem a false means that the
// host refused the objects.
bool TRufsystemMeldung::CreateObjects()
{
    LOGFKT("TRufsystemMeldung::CreateObjects");
    return true;
}

void TRufsystemMeldung::SetGlobalParameter()
{
    LOGFKT("TRufsystemMeldung::SetGlobalParameter");
    ClearGlobalParameterMap();
    // Runs over the ids 3 to 10 in one go, since 7 + 4 = 11 is the excluded end. This relies on
    // the line rows of language 2 following directly after those of language 1. The caption rows 1
    // and 2 hold no value and are left out.
    for (int nId = rowZeile1Sprache1; nId < rowZeile1Sprache2 + nAnzahlZeilen; ++nId)
        InsertGlobalParameter(nId);
}

const AnsiString& TRufsystemMeldung::GetZeile(int nSprache, int n) const
{
    LOGFKT("TRufsystemMeldung::GetZeile");
    // The check stands before the array access, so a wrong number ends in an exception and not in
    // a read outside the array.
    if ((nSprache != 1 && nSprache != 2) || n < 1 || n > nAnzahlZeilen)
        throw ERangeError("TRufsystemMeldung: Zeile " + IntToStr(n) + " der Sprache " + IntToStr(nSprache) +
                          " gibt es nicht");
    return (nSprache == 1 ? m_asZeilen1 : m_asZeilen2)[static_cast<std::size_t>(n - 1)];
}

AnsiString& TRufsystemMeldung::Zeile(int nSprache, int n)
{
    LOGFKT("TRufsystemMeldung::Zeile");
    // Reuses the range check of GetZeile. Removing the const is allowed because this method is not
    // const itself, so the object it works on may be changed.
    return const_cast<AnsiString&>(GetZeile(nSprache, n));
}

// Changes the member alone: unlike GridExitCell it neither stores the record nor posts a refresh.
void TRufsystemMeldung::SetZeile(int nSprache, int n, const AnsiString& sText)
{
    LOGFKT("TRufsystemMeldung::SetZeile");
    Zeile(nSprache, n) = sText;
}

// --- Record -----------------------------------------------------------------------------------------

void TRufsystemMeldung::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TRufsystemMeldung::Write");
    // The old link is remembered before the base class and the lines below touch the record; it is
    // needed to delete the previous side record.
    const int nAltNext = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    for (int n = 1; n <= nAnzahlZeilen; ++n)
        Feld(rDatensatz, n) = m_asZeilen1[static_cast<std::size_t>(n - 1)];
    // The old side record goes before a new one is requested, so that repeated writes do not pile
    // up side records. With Next = 17, the host is told to delete 17, Next becomes 0, and then a
    // new record is requested. The message carries the low 16 bits of the own handle and the
    // system handle.
    if (nAltNext > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle)), nAltNext);
    // Clears the link so that the record does not go on pointing to the side record just given up
    // for deletion.
    rDatensatz.Next = 0;
    if (TDatenStruktur* pNeben = GetNewNebenDatensatz(rDatensatz))
        for (int n = 1; n <= nAnzahlZeilen; ++n)
            Feld(*pNeben, n) = m_asZeilen2[static_cast<std::size_t>(n - 1)];
}

void TRufsystemMeldung::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TRufsystemMeldung::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    for (int n = 1; n <= nAnzahlZeilen; ++n)
        m_asZeilen1[static_cast<std::size_t>(n - 1)] = Feld(rDatensatz, n);
    if (rDatensatz.Next <= 0)
        return;
    // The host answers an unknown handle with a new empty record (Typ 0), which is no side record.
    TDatenStruktur* pNeben = GetDatensatz(m_nSystemHandle, rDatensatz.Next);
    // Without the type check, the blank fields of such an empty record would overwrite the
    // language-2 lines.
    if (pNeben == nullptr || pNeben->Typ != NobexKavFkt::ncNebenDatensatz)
        return;
    for (int n = 1; n <= nAnzahlZeilen; ++n)
        m_asZeilen2[static_cast<std::size_t>(n - 1)] = Feld(*pNeben, n);
}

bool TRufsystemMeldung::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TRufsystemMeldung::DatenAbgleich");
    // The standard name is asked for only after the base class has agreed.
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

bool TRufsystemMeldung::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TRufsystemMeldung::Einfuegen");
    // An empty map, or one without a message record, gives false before the base class inserts
    // anything.
    const bool bDa = std::any_of(mapDatensaetze.begin(), mapDatensaetze.end(), [](const auto& Eintrag) {
        return Eintrag.second.Typ == NobexKavFkt::ncKavRufsystemMeldung;
    });
    return bDa && TDataBasis::Einfuegen(mapDatensaetze);
}

int TRufsystemMeldung::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                            AnsiString& sMeldung)
{
    LOGFKT("TRufsystemMeldung::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    for (int n = 1; n <= nAnzahlZeilen; ++n)
        WriteParameter(Feld(*pDatensatz, n), m_asZeilen1[static_cast<std::size_t>(n - 1)], rowZeile1Sprache1 + n - 1);

    // The filtered copy writes its changes back into the table when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder = KinderDesZiels(*pTabelle, *pDatensatz);
    // Language 1 has already been handed over at this point, so -9 from here does not mean that
    // the target record is untouched.
    if (!pKinder)
        return -9;
    TDatenStruktur* pNeben = nullptr;
    // Finds the side record by comparing handles with Next. Next = 0 means there is none; the
    // search is skipped and the message below is returned.
    if (pDatensatz->Next != 0)
        for (TDatenStruktur* p = pKinder->GetFirst(); p != nullptr && pNeben == nullptr; p = pKinder->GetNext())
            if (p->Handle == pDatensatz->Next)
                pNeben = p;
    if (pNeben == nullptr) {
        sMeldung = Format("Handle: %d; Index: %d", pDatensatz->Handle, 1);
        return 0;
    }
    // pNeben comes from pKinder, so pKinder has to live until these lines are done. It is deleted
    // when the function returns, and that is when the changes reach the table.
    for (int n = 1; n <= nAnzahlZeilen; ++n)
        WriteParameter(Feld(*pNeben, n), m_asZeilen2[static_cast<std::size_t>(n - 1)], rowZeile1Sprache2 + n - 1);
    sMeldung = "";
    return 4;
}

// --- Grid -------------------------------------------------------------------------------------------

void TRufsystemMeldung::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                        int nSpalte, int nZeile)
{
    LOGFKT("TRufsystemMeldung::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    pGrid->OnComboChange = [this](TObject* s, TCell& c, int x, int y) { GridComboBoxChange(s, c, x, y); };
    pGrid->OnEditChange = [this](TObject* s, TCell& c, int x, int y) { GridEditChange(s, c, x, y); };
    pGrid->OnSpinChange = [this](TObject* s, TCell& c, int x, int y) { GridSpinEditChange(s, c, x, y); };
    pGrid->OnSpinOverflow = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y, double d) {
        GridSpinEditOverflow(g, s, c, x, y, d);
    };
    pGrid->OnSpinUnderflow = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y, double d) {
        GridSpinEditUnderflow(g, s, c, x, y, d);
    };
    pGrid->OnExitCell = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) { GridExitCell(g, s, c, x, y); };
    pGrid->OnExit = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) { GridExit(g, s, c, x, y); };
    pGrid->OnEllipsisClick = [this](TObject* s, TCell& c, int x, int y) { GridEllipseClick(s, c, x, y); };
    pGrid->OnGroupTitleClick = [this](TObject* s, TCell& c, int x, int y, int n) { GridGroupTitleClick(s, c, x, y, n); };

    // Adds one language group: the caption row, then its four line rows if the group is open. The
    // caption appears for a closed group as well, since it is what the user clicks to open it.
    auto Gruppe = [&](int nSprache, TCell::TEnumGroupTitleState eState, bool bAnhaengen) {
        AddRowCaption(pGrid, nSprache == 1 ? rowSprache1 : rowSprache2, "Sprache " + IntToStr(nSprache), "", eState,
                      bAnhaengen);
        // Printing shows the lines of closed groups too, so a printout does not depend on what is
        // folded on screen.
        if (eState != TCell::gtsOffen && eState != TCell::gtsImmerOffen && !m_bPrinting)
            return;
        const int nErste = nSprache == 1 ? rowZeile1Sprache1 : rowZeile1Sprache2;
        for (int n = 1; n <= nAnzahlZeilen; ++n)
            AddRowEditFeld(pGrid, "Zeile " + IntToStr(n), nErste + n - 1, GetZeile(nSprache, n), 0, true, nMaxLaenge);
    };
    // The caller decides for the first group whether it is appended; the second has to follow it
    // in any case.
    Gruppe(1, m_eGroupState1, bErsteZeileAnhaengen);
    Gruppe(2, m_eGroupState2, true);

    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TRufsystemMeldung::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                     int /*nZeile*/)
{
    LOGFKT("TRufsystemMeldung::GridExitCell");
    // The class name is compared before the static_cast below, which does no checking of its own.
    // A null sender or another control is ignored.
    if (pSender == nullptr || pSender->ClassName() != "TDrawGridSEEdit")
        return;
    // Lets through the line rows 3 to 10; the captions 1 and 2 have no text to take.
    if (Cell.nRowId < rowZeile1Sprache1 || Cell.nRowId >= rowZeile1Sprache2 + nAnzahlZeilen)
        return;
    // Turns the row id back into language and line: row 9 is not below 7, so it belongs to
    // language 2, and 9 - 7 + 1 = 3 is its line.
    const int nSprache = Cell.nRowId < rowZeile1Sprache2 ? 1 : 2;
    const int n = Cell.nRowId - (nSprache == 1 ? rowZeile1Sprache1 : rowZeile1Sprache2) + 1;
    // A display line holds 22 bytes, whatever the editor let through.
    const AnsiString sText = static_cast<const TDrawGridSEEdit*>(pSender)->Text().SubString(1, nMaxLaenge);
    // Must be a reference, so that the assignment below reaches the member and not a copy.
    AnsiString& rZeile = Zeile(nSprache, n);
    // Merely passing through a cell changes nothing. This spares a write, which for this record
    // would also mean replacing the side record.
    if (sText == rZeile)
        return;
    rZeile = sText;
    // Stored first and announced afterwards, so that the others refresh from the new text.
    SchreibeEigenenDatensatz();
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TRufsystemMeldung::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nSpalte, int nZeile, int /*nState*/)
{
    LOGFKT("TRufsystemMeldung::GridGroupTitleClick");
    // The grid raises every click twice: only the first of two successive calls acts.
    if (!m_bClickFilter) {
        // Stays false for a row that is no caption and for a state that did not change; the view
        // is then not rebuilt.
        bool bGeaendert = false;
        if (Cell.nRowId == rowSprache1)
            bGeaendert = ChangeGroupTitleState(m_eGroupState1);
        else if (Cell.nRowId == rowSprache2)
            bGeaendert = ChangeGroupTitleState(m_eGroupState2);
        // The new state is already in the member, where BuildInfoWindow reads it when the view is
        // built again. Column and row go along with the message.
        if (bGeaendert)
            PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    }
    // Flips on each call, whether or not it acted: the first call finds false and acts, the second
    // finds true and just resets it. An early return above would break this pairing.
    m_bClickFilter = !m_bClickFilter;
}

// This grid has no combo or spin rows, so their handlers have nothing to do.
void TRufsystemMeldung::GridComboBoxChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystemMeldung::GridComboBoxChange");
}

// Typing is deliberately not stored key by key; GridExitCell takes the finished line.
void TRufsystemMeldung::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystemMeldung::GridEditChange");
}

void TRufsystemMeldung::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystemMeldung::GridSpinEditChange");
}

void TRufsystemMeldung::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                             int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TRufsystemMeldung::GridSpinEditOverflow");
}

void TRufsystemMeldung::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                              int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TRufsystemMeldung::GridSpinEditUnderflow");
}

void TRufsystemMeldung::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                                 int /*nZeile*/)
{
    LOGFKT("TRufsystemMeldung::GridExit");
}

void TRufsystemMeldung::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystemMeldung::GridEllipseClick");
}

} // namespace NobexKav
