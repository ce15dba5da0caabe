/*
 * Shows a switching value on a display line as one of two texts in two languages, and can carry
 * one alarm message. Values travel from the record through InitFromDB into the members, from there
 * into the grid rows of BuildInfoWindow, back through the Grid handlers, and out again through
 * Write. Row ids tie these steps together: the same numbers build a row, select the member in a
 * handler and mark a global parameter. The alarm message is held as a handle and a pointer; after
 * loading, the pointer stays null until DatenAbgleich has run. Grid events of rows unknown here
 * are passed on to the alarm message.
 */
#include "TKavFktSchalten.h"

#include <list>
#include <memory>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TKavAlarmMeldung.h"
#include "TKavFktRegister.h"
#include "TNobSpinEdit.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

constexpr const char* pszQuelle = "KavFktSchalten";
constexpr const char* pszFunktionsText = "Schalten, EIS 1";

// The variable exists for the side effect of its initialiser, which enters the creator under
// number 5 during static initialisation. Nothing reads it afterwards, hence maybe_unused.
[[maybe_unused]] const bool bRegistriert =
    TKavFktRegister::Registriere(5, [](const TKavFktRegister::TErzeugung& e) -> std::unique_ptr<TFunktionBasisKav> {
        return std::make_unique<TKavFktSchalten>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
    });

} // namespace

TKavFktSchalten::TKavFktSchalten(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                 int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktSchalten::TKavFktSchalten");
    // Fills only the parameter map. The texts stay empty until SetDefaultFunctionValues sets them
    // for a new function or InitFromDB for a stored one.
    SetGlobalParameter();
}

TKavFktSchalten::~TKavFktSchalten()
{
    LOGFKT("TKavFktSchalten::~TKavFktSchalten");
}

int TKavFktSchalten::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktSchalten::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TKavFktSchalten::GetTyp() const
{
    LOGFKT("TKavFktSchalten::GetTyp");
    return ncKavFktSchalten;
}

int TKavFktSchalten::ListStyle() const
{
    LOGFKT("TKavFktSchalten::ListStyle");
    return 1;
}

int TKavFktSchalten::GetIcon() const
{
    LOGFKT("TKavFktSchalten::GetIcon");
    return 0;
}

bool TKavFktSchalten::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktSchalten::AllowChild");
    return false;
}

bool TKavFktSchalten::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktSchalten::GlobalParameterEnabled");
    return true;
}

// Goes by the pointer, not by m_eAlarmfunktion: a function just loaded with a stored alarm handle
// still answers false until DatenAbgleich has found the message.
bool TKavFktSchalten::HaveAlarm() const
{
    LOGFKT("TKavFktSchalten::HaveAlarm");
    return m_pAlarmMeldung != nullptr;
}

// Sets members only; nothing is written and the host is not asked. The object and the line
// register come from the separate call of CreateObjects.
void TKavFktSchalten::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktSchalten::SetDefaultFunctionValues");
    m_sText1Sprache1 = "Ein";
    m_sText1Sprache2 = "On";
    m_sText0Sprache1 = "Aus";
    m_sText0Sprache2 = "Off";
    m_eAlarmfunktion = T_DB_EnumDataBasis::ebFalse;
    m_nAlarmMeldungHandle = 0;
    m_eFktDrueckenDesDrehknopfes = efdAuswahlmenue;
}

// --- Record -----------------------------------------------------------------------------------------

void TKavFktSchalten::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktSchalten::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    m_sText1Sprache1 = rDatensatz.String3;
    m_sText0Sprache1 = rDatensatz.String4;
    // The member is one byte wide, so only the low byte of Param10 counts: a stored 257 (0x101)
    // would be read as 1.
    m_eAlarmfunktion = LOBYTE(rDatensatz.Param10);
    // Only the handle is known at this point; DatenAbgleich turns it into the pointer.
    m_nAlarmMeldungHandle = rDatensatz.Param11;
    // The language 2 texts live in the side record reached through Next. Without a loaded side
    // record they keep the values they had before.
    if (const TDatenStruktur* pNeben = GetGeladenenNebenDatensatz(rDatensatz.Next)) {
        m_sText1Sprache2 = pNeben->String3;
        m_sText0Sprache2 = pNeben->String4;
    }
}

void TKavFktSchalten::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktSchalten::Write");
    // Next must be saved before the base class writes its fields, because ErneuereNebenDatensatz
    // needs the link to the previous side record.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.String3 = m_sText1Sprache1;
    rDatensatz.String4 = m_sText0Sprache1;
    rDatensatz.Param10 = m_eAlarmfunktion;
    rDatensatz.Param11 = m_nAlarmMeldungHandle;
    // The side record takes the same two fields as the main record, for language 2. If none is
    // returned, the main record is still complete but the language 2 texts are not stored.
    if (TDatenStruktur* pNeben = ErneuereNebenDatensatz(rDatensatz, nAltNext)) {
        pNeben->String3 = m_sText1Sprache2;
        pNeben->String4 = m_sText0Sprache2;
    }
}

// Handle 0 means no alarm message, so no search is made. The result is that of the base class
// alone: an alarm message that cannot be found does not turn it into false.
bool TKavFktSchalten::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TKavFktSchalten::DatenAbgleich");
    const bool bErgebnis = TFunktionBasisKav::DatenAbgleich(bParameter1, bParameter2);
    if (m_nAlarmMeldungHandle > 0)
        m_pAlarmMeldung = TKavAlarmMeldung::FindeFuerBesitzer(*this, m_nAlarmMeldungHandle);
    return bErgebnis;
}

// --- Checks -----------------------------------------------------------------------------------------

bool TKavFktSchalten::CheckAbbTextLength(const AnsiString& sText) const
{
    LOGFKT("TKavFktSchalten::CheckAbbTextLength");
    return sText.Length() + m_nXPositionDesWertes <= m_nZeilenBreite;
}

// Tests a proposed column against the texts as they are now and stores nothing. With "Ein", "On",
// "Aus" and "Off" the longest has 3 characters, so column 19 passes (22) and column 20 fails (23).
// If all four texts are empty, any column up to 22 passes.
bool TKavFktSchalten::CheckXPosition(int nX) const
{
    LOGFKT("TKavFktSchalten::CheckXPosition");
    int nLaengste = 0;
    for (const AnsiString* p : {&m_sText1Sprache1, &m_sText1Sprache2, &m_sText0Sprache1, &m_sText0Sprache2})
        if (p->Length() > nLaengste)
            nLaengste = p->Length();
    return nLaengste + nX <= m_nZeilenBreite;
}

// --- Grid -------------------------------------------------------------------------------------------

void TKavFktSchalten::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen,
                                      int nSpalte, int nZeile)
{
    LOGFKT("TKavFktSchalten::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The third column is needed only while global parameters are shown.
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);

    if (AddRowFunktionsparameter(pGrid, m_eGroupTitleState1, bErsteZeileAnhaengen)) {
        // The ids 21 to 24 are the ones GridEditChange maps to the text members and
        // SetGlobalParameter enters in the map. Changing one here means changing it in those
        // places and in WriteGlobalParameter.
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '0' (Sprache 1)"), 23, m_sText0Sprache1, 0, true, m_nZeilenBreite);
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '0' (Sprache 2)"), 24, m_sText0Sprache2, 0, true, m_nZeilenBreite);
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '1' (Sprache 1)"), 21, m_sText1Sprache1, 0, true, m_nZeilenBreite);
        AddRowEditFeld(pGrid, Ansi("Abbildungstext für '1' (Sprache 2)"), 22, m_sText1Sprache2, 0, true, m_nZeilenBreite);
        AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nZeilenBreite), 20, m_nZeilenBreite, 1, 1,
                       m_nXPositionDesWertes, 0, true);
        // The knob row depends on the line allowing the rotary knob; its choice comes back in
        // GridComboBoxChange as row 16.
        if (GetParamAnwahlUeberDrehknopfMoeglich())
            AddRowDrehknopf(pGrid, {TComboWert(Ansi("Auswahlmenü"), efdAuswahlmenue, -1, -1, -1)});
    }

    // The second group title follows the first group: it always gets a row of its own.
    AddRowCaption(pGrid, 26, "Alarmmeldung", "", m_eGroupTitleState2, true);
    // With the group closed, neither the count check nor the alarm message's own rows are needed,
    // so both are skipped.
    if (GruppeSichtbar(m_eGroupTitleState2)) {
        AddRowAlarmfunktion(pGrid, 25, CheckAnzahlAlarmMeldungen(), m_eAlarmfunktion, m_pAlarmMeldung, pListView,
                            nSpalte, nZeile);
    }
}

// Handles the knob action (16) and the alarm function (25) itself. The flags collected in
// Aenderung tell GridHandlerAbschluss what has to follow; after forwarding to the alarm message
// they are still unset.
void TKavFktSchalten::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktSchalten::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    TGridAenderung Aenderung;
    int nWert = -1;
    switch (Cell.nRowId) {
    case 16:
        if (ComboWert(pSender, Cell, nWert))
            UebernimmDrehknopf(nWert, m_bAnzeigeGeaendert, Aenderung);
        break;
    case 25:
        // Choosing the value already set does nothing, so no second create or delete request is
        // made.
        if (ComboWert(pSender, Cell, nWert) && nWert != m_eAlarmfunktion) {
            // The alarm message is created or deleted first and the new value stored only on
            // success, so m_eAlarmfunktion does not claim a change that was refused. The argument
            // true lets the user be asked before a deletion.
            if (ModifyAlarmfunktion(static_cast<T_DB_EnumDataBasis::TEnumBool>(nWert), true)) {
                m_eAlarmfunktion = static_cast<std::uint8_t>(nWert);
                Aenderung.bWrite = true;
                Aenderung.bTreeNames = true;
            }
            // On failure the grid shows the old value again.
            Aenderung.bAnsicht = true;
        }
        break;
    default:
        if (m_pAlarmMeldung != nullptr)
            m_pAlarmMeldung->GridComboBoxChange(pSender, Cell, nCol, nRow);
        break;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktSchalten::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktSchalten::GridEditChange");
    if (pSender == nullptr)
        return;
    // Points to the member that belongs to the edited row. It stays null for a row that is not one
    // of the four texts, and the event then goes to the alarm message.
    AnsiString* pText = nullptr;
    switch (Cell.nRowId) {
    case 21: pText = &m_sText1Sprache1; break;
    case 22: pText = &m_sText1Sprache2; break;
    case 23: pText = &m_sText0Sprache1; break;
    case 24: pText = &m_sText0Sprache2; break;
    default: break;
    }
    TGridAenderung Aenderung;
    if (pText == nullptr) {
        if (m_pAlarmMeldung != nullptr)
            m_pAlarmMeldung->GridEditChange(pSender, Cell, nCol, nRow);
    } else {
        const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
        // The editor's text is preferred; the cell's text serves when the sender is not a
        // TDrawGridSEEdit.
        const AnsiString sNeu = pEdit != nullptr ? pEdit->Text() : Cell.sText;
        // Comparing first avoids a write and a display report when the text has not really
        // changed.
        if (sNeu != *pText) {
            *pText = sNeu;
            Aenderung.bWrite = true;
            Aenderung.bAndere = true;
            // Only remembered here. GridExitCell reports it, so typing several characters does not
            // report each one.
            m_bAnzeigeGeaendert = true;
        }
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktSchalten::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktSchalten::GridSpinEditChange");
    if (pSender == nullptr)
        return;
    TGridAenderung Aenderung;
    // Row 20, the x position, is the one spin editor of this function. The value comes from the
    // control if it is a TNobSpinEdit, otherwise from the cell.
    if (Cell.nRowId == 20) {
        const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
        const int nWert = pSpin != nullptr ? pSpin->Value() : Cell.nSpinWert;
        UebernimmXPosition(nWert, m_bAnzeigeGeaendert, Aenderung);
    } else if (m_pAlarmMeldung != nullptr) {
        m_pAlarmMeldung->GridSpinEditChange(pSender, Cell, nCol, nRow);
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

// None of this function's own rows reacts to the ellipse button, so the click concerns the alarm
// message alone.
void TKavFktSchalten::GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktSchalten::GridEllipseClick");
    if (pSender == nullptr)
        return;
    if (m_pAlarmMeldung != nullptr)
        m_pAlarmMeldung->GridEllipseClick(pSender, Cell, nCol, nRow);
    GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
}

void TKavFktSchalten::GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktSchalten::GridExit");
    if (m_pAlarmMeldung != nullptr)
        m_pAlarmMeldung->GridExit(pGrid, pSender, Cell, nCol, nRow);
}

void TKavFktSchalten::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktSchalten::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    const AnsiString sKlasse = pSender->ClassName();
    // The alarm message hears of the exit only when one of these three editor classes was left.
    // The closing steps below run for any sender.
    const bool bEditor = sKlasse == "TDrawGridSEEdit" || sKlasse == "TDrawGridSEComboBox" || sKlasse == "TNobSpinEdit";
    if (bEditor && m_pAlarmMeldung != nullptr)
        m_pAlarmMeldung->GridExitCell(pGrid, pSender, Cell, nCol, nRow);
    GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
    // Comes last, after the alarm message has dealt with the exit. The flag was set by earlier
    // edits of a text, the x position or the knob action.
    MeldeRessourcenAenderung(m_bAnzeigeGeaendert);
}

void TKavFktSchalten::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                           int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktSchalten::GridSpinEditOverflow");
}

void TKavFktSchalten::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                            int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktSchalten::GridSpinEditUnderflow");
}

// Rows 15 and 26 are this function's own group titles, each with its own state member. For them
// nState is not used; it is only handed on to the alarm message. The view is refreshed only if one
// of the own states changed.
void TKavFktSchalten::GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState)
{
    LOGFKT("TKavFktSchalten::GridGroupTitleClick");
    bool bGeaendert = false;
    if (Cell.nRowId == 15)
        bGeaendert = ChangeGroupTitleState(m_eGroupTitleState1);
    else if (Cell.nRowId == 26)
        bGeaendert = ChangeGroupTitleState(m_eGroupTitleState2);
    else if (m_pAlarmMeldung != nullptr)
        m_pAlarmMeldung->GridGroupTitleClick(pSender, Cell, nCol, nRow, nState);
    if (bGeaendert)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
}

// --- Objects and the alarm message ------------------------------------------------------------------

bool TKavFktSchalten::CreateObjects()
{
    LOGFKT("TKavFktSchalten::CreateObjects");
    // The entries below need the line, so a missing line ends the call before anything is sent.
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktSchalten::CreateObjects", __LINE__);
    if (pZeile == nullptr)
        return false;

    // Object and line register go out in one list, so the host gets both in a single request and
    // one result covers them.
    std::list<tagRecModifyE2iData> lstEintraege = {
        ObjektEintrag(pZeile, pszFunktionsText, 1, 3, -10),
        RegisterEintrag(pZeile, AnsiString("Zeilenregister:") + pszFunktionsText, 1)};
    return SendeEintraege(lstEintraege, this);
}

// The function's own objects come first; if they fail, those of the alarm message are not
// attempted. Having no alarm message counts as success.
bool TKavFktSchalten::RestoreObjects()
{
    LOGFKT("TKavFktSchalten::RestoreObjects");
    if (!CreateObjects())
        return false;
    return m_pAlarmMeldung == nullptr || m_pAlarmMeldung->CreateObjects();
}

// Does the work behind the alarm choice but leaves m_eAlarmfunktion alone: the caller stores the
// new value when this answers true, as GridComboBoxChange does.
bool TKavFktSchalten::ModifyAlarmfunktion(T_DB_EnumDataBasis::TEnumBool eWert, bool bAbfrage)
{
    LOGFKT("TKavFktSchalten::ModifyAlarmfunktion");
    if (eWert == T_DB_EnumDataBasis::ebFalse)
        return TKavAlarmMeldung::EntferneFuerBesitzer(m_pAlarmMeldung, m_nAlarmMeldungHandle, bAbfrage);
    // Switching on again while a message exists succeeds without creating another one. A value
    // that is neither false nor true is also accepted without effect.
    if (eWert != T_DB_EnumDataBasis::ebTrue || m_pAlarmMeldung != nullptr)
        return true;
    // The format of a switching value: a 1-bit object value, shown as 0 and 1.
    m_pAlarmMeldung = TKavAlarmMeldung::NeuFuerBesitzer(*this, TKavAlarmMeldung::eaaObjektwert,
                                                        TFunktionWertBasis::eisEis5, "0", "1", 0.0, 1.0);
    // Handle and pointer are set together: if creation fails the handle becomes 0, so Write does
    // not store a reference to a message that does not exist.
    m_nAlarmMeldungHandle = m_pAlarmMeldung != nullptr ? m_pAlarmMeldung->GetHandle() : 0;
    return m_pAlarmMeldung != nullptr;
}

bool TKavFktSchalten::CheckAnzahlAlarmMeldungen()
{
    LOGFKT("TKavFktSchalten::CheckAnzahlAlarmMeldungen");
    return AlarmMeldungMoeglich();
}

bool TKavFktSchalten::DeleteAlarmMeldung()
{
    LOGFKT("TKavFktSchalten::DeleteAlarmMeldung");
    return TKavAlarmMeldung::LoescheFuerBesitzer(m_pAlarmMeldung, m_nAlarmMeldungHandle);
}

// --- Global parameters ------------------------------------------------------------------------------

void TKavFktSchalten::SetGlobalParameter()
{
    LOGFKT("TKavFktSchalten::SetGlobalParameter");
    // Clearing first lets the method be called again without leaving old entries or marks behind.
    ClearGlobalParameterMap();
    // The alarm function (25) is not among the ids. Whether a line has an alarm message is
    // therefore not transferred, only the parameters of a message both sides have.
    for (const int nId : {21, 22, 23, 24, 16, 20})
        InsertGlobalParameter(nId);
}

// Returns an empty list instead of one holding a null pointer, so callers can use each element
// directly.
std::vector<TFunktionBasisKav*> TKavFktSchalten::GetUnterfunktionen() const
{
    LOGFKT("TKavFktSchalten::GetUnterfunktionen");
    if (m_pAlarmMeldung == nullptr)
        return {};
    return {m_pAlarmMeldung};
}

int TKavFktSchalten::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                          AnsiString& sMeldung)
{
    LOGFKT("TKavFktSchalten::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // Every filtered copy writes its changes back into the table when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pAlarme;
    // Looks for the target's alarm record before anything is written: if this function has an
    // alarm message and the target line has none, the target stays untouched and the answer is 0.
    // Function and alarm message lie below the same line, so the Parent of the target record is
    // the search key.
    if (m_pAlarmMeldung != nullptr) {
        pAlarme.reset(pTabelle->Filter<int>("Typ", ncKavAlarmMeldung));
        if (TKavAlarmMeldung::DatensatzUnterZeile(pAlarme.get(), pDatensatz->Parent) == nullptr)
            return 0;
    }

    // Each call names the id that decides whether its value is transferred. Param10 and Param11
    // are left out, so the target keeps its own alarm function and alarm handle.
    WriteParameter(pDatensatz->Param4, static_cast<int>(m_eFktDrueckenDesDrehknopfes), 16);
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, 20);
    WriteParameter(pDatensatz->String3, m_sText1Sprache1, 21);
    WriteParameter(pDatensatz->String4, m_sText0Sprache1, 23);

    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder = KinderDesZiels(*pTabelle, *pDatensatz);
    if (!pKinder)
        return -9;
    // The language 2 texts belong in the target's own side record, found through the target's Next
    // among its child records.
    TDatenStruktur* pNeben = ErsterNebenDatensatz(*pKinder, pDatensatz->Next);
    if (pNeben == nullptr)
        return FehlenderNebenDatensatz(*pDatensatz, 1, sMeldung);
    WriteParameter(pNeben->String3, m_sText1Sprache2, 22);
    WriteParameter(pNeben->String4, m_sText0Sprache2, 24);

    if (m_pAlarmMeldung == nullptr)
        return 4;
    TDatenStruktur* pAlarm = TKavAlarmMeldung::DatensatzUnterZeile(pAlarme.get(), pDatensatz->Parent);
    // With an alarm message, its result becomes the result of the whole call, so the 4 above
    // applies only to functions without one.
    return pAlarm != nullptr ? m_pAlarmMeldung->WriteGlobalParameter(pTabelle, pAlarm, sMeldung) : 0;
}

} // namespace NobexKavFkt
