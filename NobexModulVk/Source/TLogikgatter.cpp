/*
 * Implements one logic gate as a node that can be stored, shown in a tree and edited in a grid.
 * The gate's settings live in its members: InitFromDB loads them from a record, Write copies them
 * back, and GetName and GetIcon derive the display from the kind. BuildInfoWindow binds the grid
 * events and adds the rows; GridComboBoxChange and GridExitCell then take over a changed value,
 * store the own record and post messages so the host can refresh. The row ids link the grid, the
 * handlers and the global parameters, so all three must use the same numbers. The lock object is
 * created or deleted only by request to the host.
 */
#include "TLogikgatter.h"

#include "Messages.h"
#include "NobexLogFkt.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "VkGridAnbindung.h"
#include "VkHostAnfragen.h"
#include "VkTexte.h"
#include "VkTypen.h"

namespace NobexModulVk {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

namespace {

// Row ids of the grid, also the global-parameter ids.
constexpr int ncRowBezeichnung = 1;
// These numbers identify rows and do not give their place in the grid, so gaps are allowed: the
// third row added has id 5. A new id must be added in SetGlobalParameter, WriteGlobalParameter and
// BuildInfoWindow, and in the handler that reacts to its editor.
constexpr int ncRowArt = 2;
constexpr int ncRowSendenBei = 5;

// Sent with the create request and the delete request alike. With a changed number, a delete would
// no longer name the object that an earlier create had asked for.
constexpr int ncIdentifierSperrobjekt = 25;

} // namespace

TLogikgatter::TLogikgatter(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TLogikgatter::TLogikgatter");
    // Needs the finished base part, because the ids are registered on this object. The settings
    // still hold the header's defaults here; InitFromDB replaces them later for a stored gate.
    SetGlobalParameter();
}

TLogikgatter::~TLogikgatter()
{
    LOGFKT("TLogikgatter::~TLogikgatter");
}

int TLogikgatter::GetQuickHelpIndexOffset() const
{
    LOGFKT("TLogikgatter::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

// The suffix is derived from the kind at each call and is not part of m_sName, so the stored name,
// the edit field and the global parameter carry the plain name. A kind outside the three cases
// ends in the bare separator.
AnsiString TLogikgatter::GetName(bool bMitPosition) const
{
    LOGFKT("TLogikgatter::GetName");
    AnsiString sName = TDataBasis::GetName(bMitPosition) + " - ";
    switch (m_eArtDerVerknuepfung) {
    case eavUnd:
        return sName + GetVkText(vkUndSuffix);
    case eavOder:
        return sName + GetVkText(vkOderSuffix);
    case eavExclusivOder:
        return sName + GetVkText(vkXor);
    default:
        return sName;
    }
}

int TLogikgatter::GetTyp() const
{
    LOGFKT("TLogikgatter::GetTyp");
    return ncKavLogikgatter;
}

int TLogikgatter::ListStyle() const
{
    LOGFKT("TLogikgatter::ListStyle");
    return 1;
}

// Reads the same member as GetName, so a change of kind alters both; that is why
// GridComboBoxChange asks for a tree update only for the kind row.
int TLogikgatter::GetIcon() const
{
    LOGFKT("TLogikgatter::GetIcon");
    switch (m_eArtDerVerknuepfung) {
    case eavUnd:
        return 50;
    case eavOder:
        return 51;
    case eavExclusivOder:
        return 52;
    default:
        return -1;
    }
}

// Refuses every type. AllowDrop and Drop match this: the first returns false for every object and
// the second does nothing.
bool TLogikgatter::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TLogikgatter::AllowChild");
    return false;
}

bool TLogikgatter::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TLogikgatter::AllowDrop");
    return false;
}

void TLogikgatter::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TLogikgatter::Drop");
}

// --- Records ----------------------------------------------------------------------------------------

void TLogikgatter::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TLogikgatter::Write");
    // The base fills its share first, then the gate adds its own fields. Param8 is not set here. A
    // field added below needs its counterpart in InitFromDB, or the setting is lost on the next
    // load.
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param4 = m_nSpeicherPosition;
    rDatensatz.Param5 = m_eArtDerVerknuepfung;
    rDatensatz.Param6 = m_eSperrobjektVorhanden;
    rDatensatz.Param7 = m_eVerhaltenSperrobjekt;
    rDatensatz.Param9 = m_eSendenBei;
    rDatensatz.Param10 = m_eFiltern;
}

void TLogikgatter::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TLogikgatter::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // The memory position is taken over as a whole number, while the settings below are single
    // bytes. A field value of 258 (0x0102) therefore yields 2. The byte is not checked against the
    // known values, so the switches in GetName and GetIcon need their default branch.
    m_nSpeicherPosition = rDatensatz.Param4;
    m_eArtDerVerknuepfung = LowByte(rDatensatz.Param5);
    m_eSperrobjektVorhanden = LowByte(rDatensatz.Param6);
    m_eVerhaltenSperrobjekt = LowByte(rDatensatz.Param7);
    m_eSendenBei = LowByte(rDatensatz.Param9);
    m_eFiltern = LowByte(rDatensatz.Param10);
    // A gate has no side record. A Next left in an older record is not looked up: asking the device
    // for it would only make the device insert an empty record under that handle.
}

bool TLogikgatter::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TLogikgatter::Einfuegen");
    // The loop only looks for a record of the gate's type; the key plays no part. On the first
    // match the whole map goes to the base, not just the matching record. An empty map or one
    // without a gate returns false and leaves the object unchanged.
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        if (Datensatz.Typ == ncKavLogikgatter)
            return TDataBasis::Einfuegen(mapDatensaetze);
    return false;
}

int TLogikgatter::GetSpeicherPosition() const
{
    LOGFKT("TLogikgatter::GetSpeicherPosition");
    return m_nSpeicherPosition;
}

void TLogikgatter::SetSpeicherPosition(int nPosition)
{
    LOGFKT("TLogikgatter::SetSpeicherPosition");
    m_nSpeicherPosition = nPosition;
}

// --- Lock object --------------------------------------------------------------------------------------

bool TLogikgatter::CreateObjects()
{
    LOGFKT("TLogikgatter::CreateObjects");
    // Passing true for bNurErzeugen limits the call to creation. With the stored setting 0 the
    // method returns true and sends nothing; with 1 it sends one create request and returns its
    // result.
    return ModifySperrobjektVorhanden(static_cast<NobexBasic::T_DB_EnumDataBasis::TEnumBool>(m_eSperrobjektVorhanden),
                                      true);
}

bool TLogikgatter::ModifySperrobjektVorhanden(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert, bool bNurErzeugen)
{
    LOGFKT("TLogikgatter::ModifySperrobjektVorhanden");
    // Only ebTrue counts as create; any other value means delete. The two arguments give three
    // outcomes: create whenever eWert is ebTrue, delete when it is not and bNurErzeugen is false,
    // and no request when it is not and bNurErzeugen is true.
    const bool bErzeugen = eWert == NobexBasic::T_DB_EnumDataBasis::ebTrue;
    if (!bErzeugen && bNurErzeugen)
        return true;
    // Creating and deleting share one request and differ only in bErzeugen, so the flags go along
    // with a delete as well.
    const TVkObjektFlags Flags{.fUebertragen = false, .fKommunikation = true, .fLesen = false, .fSchreiben = true};
    return SendeVkObjektAnforderung(
        *this, VkObjektAnforderung(*this, ncIdentifierSperrobjekt, GetVkText(vkSperrobjekt), Flags, bErzeugen));
}

// --- Global parameters ------------------------------------------------------------------------------

void TLogikgatter::SetGlobalParameter()
{
    LOGFKT("TLogikgatter::SetGlobalParameter");
    // Must name the same ids that WriteGlobalParameter passes to WriteParameter; an id missing on
    // one side could not be transferred.
    SetzeGlobaleParameter(*this, {ncRowBezeichnung, ncRowArt, ncRowSendenBei});
}

bool TLogikgatter::GlobalParameterEnabled() const
{
    LOGFKT("TLogikgatter::GlobalParameterEnabled");
    return true;
}

int TLogikgatter::WriteGlobalParameter(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle,
                                       TDatenStruktur* pDatensatz, AnsiString& sMeldung)
{
    LOGFKT("TLogikgatter::WriteGlobalParameter");
    // The table is only checked for null; the values go straight into the record. On this early
    // return sMeldung keeps what the caller had in it.
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    WriteParameter(pDatensatz->Name, m_sName, ncRowBezeichnung);
    WriteParameter(pDatensatz->Param5, m_eArtDerVerknuepfung, ncRowArt);
    WriteParameter(pDatensatz->Param9, m_eSendenBei, ncRowSendenBei);
    sMeldung = AnsiString();
    return 4;
}

// --- Grid -------------------------------------------------------------------------------------------

void TLogikgatter::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                   int nSpalte, int nZeile)
{
    LOGFKT("TLogikgatter::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The column count is set and the events are bound before the first row is added, so the rows
    // are built in a grid that is already prepared.
    pGrid->SetColCount(IsGlobalParameter() ? 3 : 2);
    BindeGridEreignisse(*pGrid, *this);

    // Pairs a caption with the enum value that the combo box later hands back through ItemValue.
    // GridComboBoxChange relies on that value and not on the position in the list, so entries may
    // be reordered.
    const auto Wahl = [](int nText, int nWert) { return TComboWert(GetVkText(nText), nWert, -1, -1, -1); };
    // Only this first row follows bErsteZeileAnhaengen; the two combo rows below always pass true.
    AddRowEditFeld(pGrid, GetVkText(vkBezeichnung), ncRowBezeichnung, m_sName, 0, bErsteZeileAnhaengen, 33);
    AddRowComboBox(pGrid, GetVkText(vkArtDerVerknuepfung), ncRowArt,
                   {Wahl(vkUnd, eavUnd), Wahl(vkOder, eavOder), Wahl(vkExclusivOder, eavExclusivOder)},
                   m_eArtDerVerknuepfung, 0, true);
    AddRowComboBox(pGrid, GetVkText(vkSendenBei), ncRowSendenBei,
                   {Wahl(vkJedemEingangsereignis, esbJedemEingangsereignis),
                    Wahl(vkAenderungDesAusgangs, esbAenderungDesAusgangs)},
                   m_eSendenBei, 0, true);
    // One non-negative coordinate is enough to post the message: 0 and -1 still post, and only two
    // negative values, such as -1 and -1, leave the active cell alone.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TLogikgatter::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TLogikgatter::GridComboBoxChange");
    auto* pCombo = dynamic_cast<TDrawGridSEComboBox*>(pSender);
    int nWert = -1;
    // Ends the call for a sender that is not a combo box and for one that yields no value, so the
    // initial -1 never reaches the cast below.
    if (pCombo == nullptr || !pCombo->ItemValue(nWert))
        return;
    const auto eNeu = static_cast<std::uint8_t>(nWert);
    switch (Cell.nRowId) {
    case ncRowArt:
        // Choosing the current value again ends here, without a record write or messages to the
        // host.
        if (eNeu == m_eArtDerVerknuepfung)
            return;
        // The member has to change before the record is stored, because Write takes the values
        // from the members.
        m_eArtDerVerknuepfung = eNeu;
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
        // The name suffix and the icon follow the kind.
        PostToHost(NobexBasic::WM_USER_UPDATETREENAMES, 0, 0);
        break;
    case ncRowSendenBei:
        if (eNeu == m_eSendenBei)
            return;
        // Same steps as for the kind, but without the tree update: neither GetName nor GetIcon
        // reads the send-on setting.
        m_eSendenBei = eNeu;
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
        break;
    default:
        break;
    }
}

// Takes over the name when the edit cell is left. Combo boxes also end up here on leaving, but
// fail the cast and are ignored, since their value was already stored on change.
void TLogikgatter::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TLogikgatter::GridExitCell");
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
    if (pGrid == nullptr || pEdit == nullptr || Cell.nRowId != ncRowBezeichnung)
        return;
    // The editor's limit of 33 characters is the only bound; the lock object keeps its name.
    if (pEdit->Text() == m_sName)
        return;
    SetName(pEdit->Text());
    SchreibeEigenenDatensatz();
    PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    PostToHost(NobexBasic::WM_USER_UPDATETREENAMES, 0, 0);
}

// Typing changes nothing in the gate yet; the text is read once in GridExitCell, which avoids a
// record write for each keystroke.
void TLogikgatter::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatter::GridEditChange");
}

// BuildInfoWindow adds one edit field and two combo boxes but no spin field, so this and the next
// two handlers have nothing to do.
void TLogikgatter::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatter::GridSpinEditChange");
}

void TLogikgatter::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TLogikgatter::GridSpinEditOverflow");
}

void TLogikgatter::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TLogikgatter::GridSpinEditUnderflow");
}

// Nothing is left to store when the grid loses focus: GridComboBoxChange and GridExitCell write
// each change themselves.
void TLogikgatter::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatter::GridExit");
}

void TLogikgatter::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TLogikgatter::GridEllipseClick");
}

} // namespace NobexModulVk
