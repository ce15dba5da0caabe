/*
 * Implements a gate connection once for all its kinds, with everything that differs between them
 * read from a descriptor, m_Art, supplied at construction. The object itself adds only a
 * behaviour, normal or inverted, and a memory position, which InitFromDB loads and Write stores.
 * BuildInfoWindow binds the grid events and shows name and behaviour; GridComboBoxChange and
 * GridExitCell take over edits, store the own record and post refresh messages to the host. A
 * rename additionally sends a request to the host for the communication object that CreateObjects
 * asked for.
 */
#include "TLogikgatterAnschluss.h"

#include "MessageBox.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "VkGridAnbindung.h"
#include "VkTexte.h"

namespace NobexModulVk {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

namespace {

// Row ids of the grid, also the global-parameter ids.
constexpr int ncRowVerhalten = 1;
// The ids do not follow the display order: the name is shown first but has id 2, the behaviour
// comes second with id 1. Handlers and global parameters go by the id, so swapping the rows on
// screen needs no change here.
constexpr int ncRowBezeichnung = 2;

// Travels in bCode of the data-transport request that GridExitCell sends; the host has to know the
// same number.
constexpr std::uint8_t ncCodeUmbenennen = 18;

} // namespace

// m_Art is kept as a reference, not a copy. The descriptor must therefore outlive the object, and
// a temporary must not be passed by a derived class.
TLogikgatterAnschluss::TLogikgatterAnschluss(const TAnschlussArt& Art, void* pMainHandle, int nSystemHandle,
                                             int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_Art(Art)
{
    LOGFKT("TLogikgatterAnschluss::TLogikgatterAnschluss");
    SetGlobalParameter();
}

TLogikgatterAnschluss::~TLogikgatterAnschluss()
{
    LOGFKT("TLogikgatterAnschluss::~TLogikgatterAnschluss");
}

int TLogikgatterAnschluss::GetQuickHelpIndexOffset() const
{
    LOGFKT("TLogikgatterAnschluss::GetQuickHelpIndexOffset");
    return m_Art.nQuickHelpIndexOffset;
}

// The position appears only when the caller asks for it and the descriptor permits it. With
// bPositionImNamen false, GetName(true) gives the same text as GetName(false).
AnsiString TLogikgatterAnschluss::GetName(bool bMitPosition) const
{
    LOGFKT("TLogikgatterAnschluss::GetName");
    return TDataBasis::GetName(bMitPosition && m_Art.bPositionImNamen);
}

// The type from the descriptor is also what Einfuegen searches for, so an object accepts only
// records of its own kind.
int TLogikgatterAnschluss::GetTyp() const
{
    LOGFKT("TLogikgatterAnschluss::GetTyp");
    return m_Art.nTyp;
}

int TLogikgatterAnschluss::ListStyle() const
{
    LOGFKT("TLogikgatterAnschluss::ListStyle");
    return 1;
}

// The behaviour selects one of the descriptor's two icons. InitFromDB takes the behaviour
// unchecked, so a record with 0 in Param5 leads to the default branch and -1.
int TLogikgatterAnschluss::GetIcon() const
{
    LOGFKT("TLogikgatterAnschluss::GetIcon");
    switch (m_eVerhalten) {
    case evNormal:
        return m_Art.nIconNormal;
    case evInvertiert:
        return m_Art.nIconInvertiert;
    default:
        return -1;
    }
}

// Refuses every type, in line with AllowDrop, which returns false for every object, and Drop,
// which does nothing.
bool TLogikgatterAnschluss::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TLogikgatterAnschluss::AllowChild");
    return false;
}

bool TLogikgatterAnschluss::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TLogikgatterAnschluss::AllowDrop");
    return false;
}

void TLogikgatterAnschluss::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TLogikgatterAnschluss::Drop");
}

// --- Records ----------------------------------------------------------------------------------------

void TLogikgatterAnschluss::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TLogikgatterAnschluss::Write");
    // The base fills its share first. The two fields below are all that this class adds, and
    // InitFromDB must read the same two.
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param5 = m_eVerhalten;
    rDatensatz.Param4 = m_nSpeicherPosition;
}

void TLogikgatterAnschluss::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TLogikgatterAnschluss::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_nSpeicherPosition = rDatensatz.Param4;
    // Only the low byte counts: 258 (0x0102) is read as 2, which is evInvertiert. The position
    // above is taken over as a whole number.
    m_eVerhalten = LowByte(rDatensatz.Param5);
    // No side record; a Next left in an older record is not looked up (the device would only insert an
    // empty record under that handle).
}

// Looks for the first record of the descriptor's type and then hands the whole map to the base.
// Without a match, also for an empty map, it returns false and the object stays as it was.
bool TLogikgatterAnschluss::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TLogikgatterAnschluss::Einfuegen");
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        if (Datensatz.Typ == m_Art.nTyp)
            return TDataBasis::Einfuegen(mapDatensaetze);
    return false;
}

int TLogikgatterAnschluss::GetSpeicherPosition() const
{
    LOGFKT("TLogikgatterAnschluss::GetSpeicherPosition");
    return m_nSpeicherPosition;
}

void TLogikgatterAnschluss::SetSpeicherPosition(int nPosition)
{
    LOGFKT("TLogikgatterAnschluss::SetSpeicherPosition");
    m_nSpeicherPosition = nPosition;
}

// --- Communication object -------------------------------------------------------------------------

bool TLogikgatterAnschluss::CreateObjects()
{
    LOGFKT("TLogikgatterAnschluss::CreateObjects");
    // Unlike a gate's lock object, this object does not depend on a setting: the last argument is
    // always true, so each call sends a create request. Identifier, function name and flags come
    // from the descriptor.
    return SendeVkObjektAnforderung(
        *this, VkObjektAnforderung(*this, m_Art.nIdentifier, GetVkText(m_Art.nTextFunktion), m_Art.Flags, true));
}

// --- Global parameters ------------------------------------------------------------------------------

void TLogikgatterAnschluss::SetGlobalParameter()
{
    LOGFKT("TLogikgatterAnschluss::SetGlobalParameter");
    // Must list the same ids that WriteGlobalParameter uses below, or a value could not be
    // transferred.
    SetzeGlobaleParameter(*this, {ncRowBezeichnung, ncRowVerhalten});
}

bool TLogikgatterAnschluss::GlobalParameterEnabled() const
{
    LOGFKT("TLogikgatterAnschluss::GlobalParameterEnabled");
    return true;
}

int TLogikgatterAnschluss::WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle,
                                                TDatenStruktur* pDatensatz, AnsiString& sMeldung)
{
    LOGFKT("TLogikgatterAnschluss::WriteGlobalParameter");
    // The table is only tested for null and not used further; the values go directly into the
    // record. On this return sMeldung is left as it was.
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    WriteParameter(pDatensatz->Name, m_sName, ncRowBezeichnung);
    WriteParameter(pDatensatz->Param5, m_eVerhalten, ncRowVerhalten);
    sMeldung = AnsiString();
    return 4;
}

// --- Grid -------------------------------------------------------------------------------------------

void TLogikgatterAnschluss::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                            int nSpalte, int nZeile)
{
    LOGFKT("TLogikgatterAnschluss::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // Column count and event binding come before the rows, so the grid is prepared when the first
    // row is added.
    pGrid->SetColCount(IsGlobalParameter() ? 3 : 2);
    BindeGridEreignisse(*pGrid, *this);

    // This row alone follows bErsteZeileAnhaengen; the behaviour row always passes true. Each row
    // carries its id, by which the handlers recognise it.
    AddRowEditFeld(pGrid, GetVkText(vkBezeichnung), ncRowBezeichnung, m_sName, 0, bErsteZeileAnhaengen, 0);
    AddRowComboBox(pGrid, GetVkText(m_Art.nTextVerhalten), ncRowVerhalten,
                   {TComboWert(GetVkText(vkNormal), evNormal, -1, -1, -1),
                    TComboWert(GetVkText(vkInvertiert), evInvertiert, -1, -1, -1)},
                   m_eVerhalten, 0, true);
    // Two negative coordinates, such as -1 and -1, mean that no cell is to be activated; a single
    // non-negative one is enough to post the message.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TLogikgatterAnschluss::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TLogikgatterAnschluss::GridComboBoxChange");
    auto* pCombo = dynamic_cast<TDrawGridSEComboBox*>(pSender);
    int nWert = -1;
    // The behaviour is the only combo row, so every other row id ends here. ItemValue is asked
    // last, and when it yields nothing the initial -1 is never used.
    if (pCombo == nullptr || Cell.nRowId != ncRowVerhalten || !pCombo->ItemValue(nWert))
        return;
    const auto eNeu = static_cast<std::uint8_t>(nWert);
    // Example: with behaviour 1 stored, choosing 1 stops here without a write, while choosing 2
    // stores 2, so Write puts 2 into Param5 and GetIcon returns the inverted icon.
    if (eNeu == m_eVerhalten)
        return;
    // Set before the record is stored, because Write reads the member.
    m_eVerhalten = eNeu;
    SchreibeEigenenDatensatz();
    PostToHost(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
    PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    // The icon follows the behaviour.
    PostToHost(NobexBasic::WM_USER_UPDATETREENAMES, 0, 0);
}

void TLogikgatterAnschluss::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                         int /*nZeile*/)
{
    LOGFKT("TLogikgatterAnschluss::GridExitCell");
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
    // The order of the tests matters: pEdit is checked for null before its text is read. An
    // unchanged name ends here, so merely passing through the cell sends no request and writes no
    // record.
    if (pGrid == nullptr || pEdit == nullptr || Cell.nRowId != ncRowBezeichnung || pEdit->Text() == m_sName)
        return;
    // Has to come before the request is filled, because Anfrage.sText is taken from m_sName.
    SetName(pEdit->Text());
    // The communication object takes the new name first; a refusal is shown and the name stays.
    NobexBasic::tagRecDatenTransport Anfrage;
    Anfrage.nHandle = GetHandle();
    Anfrage.bCode = ncCodeUmbenennen;
    Anfrage.pObject = this;
    Anfrage.sText = m_sName;
    // The message carries the address of a local variable, so it must be sent and not posted: the
    // host has to finish reading Anfrage before this method returns. The direct answer is needed
    // here too, since 0 brings up the error box.
    if (SendToHost(NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) == 0)
        MessageBox(static_cast<HWND>(GetMainHandle()), GetVkText(vkNichtUmbenannt), GetVkText(vkFehler), MB_OK);
    SchreibeEigenenDatensatz();
    PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    PostToHost(NobexBasic::WM_USER_UPDATETREENAMES, 0, 0);
}

// Typing has no effect on the object yet; the name is taken over in GridExitCell, so the host gets
// one rename request per edit and not one per keystroke.
void TLogikgatterAnschluss::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatterAnschluss::GridEditChange");
}

// The grid has one edit field and one combo box but no spin field, so this and the next two
// handlers stay empty.
void TLogikgatterAnschluss::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatterAnschluss::GridSpinEditChange");
}

void TLogikgatterAnschluss::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TLogikgatterAnschluss::GridSpinEditOverflow");
}

void TLogikgatterAnschluss::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TLogikgatterAnschluss::GridSpinEditUnderflow");
}

// Nothing is pending when the grid is left, as the combo and exit-cell handlers have already
// stored their changes.
void TLogikgatterAnschluss::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatterAnschluss::GridExit");
}

void TLogikgatterAnschluss::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatterAnschluss::GridEllipseClick");
}

} // namespace NobexModulVk
