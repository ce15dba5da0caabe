/*
 * Edits, stores and registers the alarm message that belongs to a line function. The members hold
 * the working state: InitFromDB fills them from the record and its side record, the grid handlers
 * change them, and Write puts them back. Numeric row ids tie the code together, because
 * BuildInfoWindow, the change handlers and the global parameter methods must agree on which id
 * means which field. A new message is formatted, given its defaults, given its device objects and
 * then registered with the host; a failure in the last two steps is undone by Verwerfen. The
 * static functions work for the owning function and clear its pointer and handle once the host has
 * accepted a removal.
 */
#include "TKavAlarmMeldung.h"

#include <list>
#include <memory>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

// Source name handed to GetZeileFuerObjekte together with the method name and line, for the case
// that the line cannot be found.
constexpr const char* pszQuelle = "KavAlarmMeldung";

// The chosen value of a combo edit: from the in-place editor, else from the cell.
std::list<TComboWert> Auswahl(std::initializer_list<std::pair<const char*, int>> lstWerte)
{
    std::list<TComboWert> lst;
    // The entries keep the order of the braces, and the number of each pair is what ends up in the
    // byte field and the record. Changing a number here changes the meaning of stored records;
    // changing a text does not.
    for (const auto& [pszText, nWert] : lstWerte)
        lst.emplace_back(Ansi(pszText), nWert, -1, -1, -1);
    return lst;
}

} // namespace

TKavAlarmMeldung::TKavAlarmMeldung(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle)
    : TFunktionWertBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavAlarmMeldung::TKavAlarmMeldung");
    // Start format for an alarm that is raised by a 0 or 1 object value. It stays in force until
    // SetFormat replaces it, and it makes BuildInfoWindow show row 44 instead of the limit value
    // rows 49 and 45.
    m_eAnzeigeStyle = eaaObjektwert;
    m_sMinWert = "0";
    m_sMaxWert = "1";
    m_dOffset = 0.0;
    m_dVerstaerkung = 1.0;
    SetGlobalParameter();
}

TKavAlarmMeldung::~TKavAlarmMeldung()
{
    LOGFKT("TKavAlarmMeldung::~TKavAlarmMeldung");
}

int TKavAlarmMeldung::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavAlarmMeldung::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TKavAlarmMeldung::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TKavAlarmMeldung::GetName");
    // The flag is dropped on purpose of the override: the base is asked with false even when the
    // caller passes true.
    return TFunktionWertBasis::GetName(false);
}

int TKavAlarmMeldung::GetTyp() const
{
    LOGFKT("TKavAlarmMeldung::GetTyp");
    return ncKavAlarmMeldung;
}

int TKavAlarmMeldung::ListStyle() const
{
    LOGFKT("TKavAlarmMeldung::ListStyle");
    return 1;
}

int TKavAlarmMeldung::GetIcon() const
{
    LOGFKT("TKavAlarmMeldung::GetIcon");
    return 0;
}

bool TKavAlarmMeldung::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavAlarmMeldung::AllowChild");
    return false;
}

bool TKavAlarmMeldung::GlobalParameterEnabled() const
{
    LOGFKT("TKavAlarmMeldung::GlobalParameterEnabled");
    return true;
}

void TKavAlarmMeldung::SetDefaultFunctionValues()
{
    // Leaves the display style, the value format and m_sWert alone, so it can run after SetFormat
    // without undoing it. The repeat time is preset although repeating is off; it shows up in row
    // 43 once row 42 is set to 1.
    LOGFKT("TKavAlarmMeldung::SetDefaultFunctionValues");
    m_sMeldung1 = "Alarmmeldung";
    m_sMeldung2 = "Alarmmessage";
    m_nPrioritaet = 1;
    m_bLcdBeleuchtung = elbEin;
    m_bAkustischesSignal = eakSignal1;
    m_bWiedervorlage = 0;
    m_bZeitWiedervorlage = et10Min;
    m_bObjektwert = 1;
    m_bVergleich = eabGroesserGleich;
    m_bQuittierTelegramm = 1;
    m_sQuittierText1 = "Quittieren";
    m_sQuittierText2 = "Confirm";
}

// --- Record -----------------------------------------------------------------------------------------

void TKavAlarmMeldung::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavAlarmMeldung::InitFromDB");
    // Only the line function part: the value format is the owner's (SetFormat).
    TFunktionBasisKav::InitFromDB(rDatensatz);
    m_nPrioritaet = rDatensatz.Param10;
    // LOBYTE keeps the low eight bits because the members are bytes: a stored 2 comes back as 2, a
    // stored 257 would come back as 1.
    m_bLcdBeleuchtung = LOBYTE(rDatensatz.Param11);
    m_bAkustischesSignal = LOBYTE(rDatensatz.Param12);
    m_bWiedervorlage = LOBYTE(rDatensatz.Param13);
    m_bZeitWiedervorlage = LOBYTE(rDatensatz.Param14);
    m_bObjektwert = LOBYTE(rDatensatz.Param15);
    m_bQuittierTelegramm = LOBYTE(rDatensatz.Param16);
    m_sMeldung1 = rDatensatz.String3;
    m_sMeldung2 = rDatensatz.String4;
    // The limit text is taken over unchecked, since the owner's range is not known at this point.
    // SetFormat checks it later against the format it receives.
    m_sWert = rDatensatz.String5;
    // Without its side record the comparison and the acknowledgement texts keep their values.
    if (const TDatenStruktur* pNeben = GetGeladenenNebenDatensatz(rDatensatz.Next)) {
        m_bVergleich = LOBYTE(pNeben->Param7);
        m_sQuittierText1 = pNeben->String2;
        m_sQuittierText2 = pNeben->String3;
    }
}

void TKavAlarmMeldung::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavAlarmMeldung::Write");
    // Verwerfen reads this flag to decide whether there is a record to delete, so it has to be set
    // on every path that writes one.
    m_bGeschrieben = true;
    // Taken before the base class writes into the same record, so that the link to the old side
    // record is still known when ErneuereNebenDatensatz replaces it.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.Param10 = m_nPrioritaet;
    rDatensatz.Param11 = m_bLcdBeleuchtung;
    rDatensatz.Param12 = m_bAkustischesSignal;
    rDatensatz.Param13 = m_bWiedervorlage;
    rDatensatz.Param14 = m_bZeitWiedervorlage;
    rDatensatz.Param15 = m_bObjektwert;
    rDatensatz.Param16 = m_bQuittierTelegramm;
    rDatensatz.String3 = m_sMeldung1;
    rDatensatz.String4 = m_sMeldung2;
    rDatensatz.String5 = m_sWert;
    // These three values live in the side record alone. If none is returned, the main record is
    // still written, but the comparison and the acknowledgement texts are not stored.
    if (TDatenStruktur* pNeben = ErneuereNebenDatensatz(rDatensatz, nAltNext)) {
        pNeben->Param7 = m_bVergleich;
        pNeben->String2 = m_sQuittierText1;
        pNeben->String3 = m_sQuittierText2;
    }
}

// --- Grid -------------------------------------------------------------------------------------------

void TKavAlarmMeldung::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool /*bErsteZeileAnhaengen*/,
                                       int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavAlarmMeldung::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The third column appears only in global parameter mode; otherwise a row has two columns.
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // The number after the label is the row id that comes back as Cell.nRowId in the handlers. A
    // new row needs an id that is free there and, if it is to be globally writable, an entry in
    // SetGlobalParameter and WriteGlobalParameter too.
    AddRowEditFeld(pGrid, "Meldungstext (Sprache 1)", 37, m_sMeldung1, 0, true, m_nMaxTextLaenge);
    AddRowEditFeld(pGrid, "Meldungstext (Sprache 2)", 38, m_sMeldung2, 0, true, m_nMaxTextLaenge);
    AddRowSpinEdit(pGrid, Ansi("Priorität (1..12); 1=niedrigste"), 39, 12, 1, 1, m_nPrioritaet, 0, true);
    AddRowComboBox(pGrid, "LCD-Beleuchtung bei Eintreffen eines Alarms", 40,
                   Auswahl({{"Aus", 0}, {"Ein", 1}, {"Blinken", 2}}), m_bLcdBeleuchtung, 0, true);
    AddRowComboBox(pGrid, "Akustisches Signal", 41,
                   Auswahl({{"Nein", 0}, {"Signal 1", 1}, {"Signal 2", 2}, {"Signal 3", 3}}), m_bAkustischesSignal,
                   0, true);
    AddRowComboBoxYesList(pGrid, "Alarmwiedervorlage nach Quittierung", 42, m_bWiedervorlage, 0, true);
    // The repeat time has a meaning only while repeating is on. GridComboBoxChange therefore asks
    // for a rebuilt view when row 42 changes.
    if (m_bWiedervorlage == 1)
        AddRowComboBox(pGrid, "Zeit bis zur Wiedervorlage", 43,
                       Auswahl({{"1 min", et1Min}, {"5 min", et5Min}, {"10 min", et10Min}, {"30 min", et30Min},
                                {"60 min", et60Min}, {"90 min", et90Min}}),
                       m_bZeitWiedervorlage, 0, true);
    // The display style picks the condition rows: an object value alarm gets row 44, a limit alarm
    // gets rows 49 and 45. A style that is neither gets no condition row.
    if (m_eAnzeigeStyle == eaaObjektwert)
        AddRowComboBoxTelegramList(pGrid, "Objektwert zur Aktivierung des Alarms", 44, m_bObjektwert, 0, true);
    if (m_eAnzeigeStyle == eaaGrenzwert) {
        AddRowEditFeld(pGrid, "Grenzwert zur Aktivierung des Alarms", 49, m_sWert, 0, true, 0);
        AddRowComboBox(pGrid, "Alarm aktiv, wenn Objektwert", 45, Auswahl({{">=", 0}, {"<", 1}}), m_bVergleich, 0,
                       true);
    }
    AddRowComboBoxTelegramList(pGrid, "Quittieren des Alarms mit", 46, m_bQuittierTelegramm, 0, true);
}

void TKavAlarmMeldung::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavAlarmMeldung::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    // The combo rows all edit byte members, so one pointer lets them share the comparison, the
    // assignment and the closing call. An id outside this switch leaves the method before anything
    // is changed.
    std::uint8_t* pFeld = nullptr;
    switch (Cell.nRowId) {
    case 40: pFeld = &m_bLcdBeleuchtung; break;
    case 41: pFeld = &m_bAkustischesSignal; break;
    case 42: pFeld = &m_bWiedervorlage; break;
    case 43: pFeld = &m_bZeitWiedervorlage; break;
    case 44: pFeld = &m_bObjektwert; break;
    case 45: pFeld = &m_bVergleich; break;
    case 46: pFeld = &m_bQuittierTelegramm; break;
    default: return;
    }
    int nWert = -1;
    // Choosing the value that is already set ends here, so it causes no write. Example for row 41:
    // with the field at 1, picking "Signal 2" gives nWert 2, which is stored and written; picking
    // "Signal 1" again does nothing.
    if (!ComboWert(pSender, Cell, nWert) || nWert == *pFeld)
        return;
    *pFeld = static_cast<std::uint8_t>(nWert);
    // Only remembered here; GridExitCell passes the flag on through MeldeRessourcenAenderung.
    if (Cell.nRowId == 40)
        m_bRessourcenGeaendert = true;
    TGridAenderung Aenderung;
    Aenderung.bWrite = true;
    // Row 42 shows or hides row 43: the whole grid is built again.
    if (Cell.nRowId == 42)
        Aenderung.bAnsicht = true;
    else
        Aenderung.bAndere = true;
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavAlarmMeldung::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavAlarmMeldung::GridEditChange");
    // Handles the two message texts. The limit text of row 49 is left to GridExitCell, where it
    // must first pass CheckAndSetWert.
    if (pSender == nullptr || (Cell.nRowId != 37 && Cell.nRowId != 38))
        return;
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    // The editor holds the current input; the cell text is the fallback when the sender is not an
    // edit control.
    const AnsiString sNeu = pEdit != nullptr ? pEdit->Text() : Cell.sText;
    // A reference to the member, so the assignment below changes the message text itself. Binding
    // it to a copy would lose the input.
    AnsiString& rText = Cell.nRowId == 37 ? m_sMeldung1 : m_sMeldung2;
    if (sNeu == rText)
        return;
    rText = sNeu;
    TGridAenderung Aenderung;
    Aenderung.bWrite = true;
    Aenderung.bAndere = true;
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavAlarmMeldung::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavAlarmMeldung::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    const AnsiString sKlasse = pSender->ClassName();
    // Both flags are expected to stay unset unless a branch below accepts a new value; a refused
    // or unchanged input therefore asks for no write.
    TGridAenderung Aenderung;
    if (sKlasse == "TDrawGridSEEdit" && Cell.nRowId == 49) {
        auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
        // Copied before the check, because CheckAndSetWert works on m_sWert and the old text is
        // needed to restore the display after a refusal.
        const AnsiString sVorher = m_sWert;
        AnsiString sError;
        if (CheckAndSetWert(pEdit != nullptr ? pEdit->Text() : Cell.sText, ewWert, true, sError, false)) {
            Aenderung.bWrite = true;
            Aenderung.bAndere = true;
        } else {
            // The refused text has to be replaced in the cell as well as in the open editor,
            // otherwise one of them would go on showing it. The repaint then makes the restored
            // cell visible.
            Cell.sText = sVorher;
            if (pEdit != nullptr)
                pEdit->SetText(sVorher);
            pGrid->Repaint();
        }
    } else if (sKlasse == "TNobSpinEdit" && Cell.nRowId == 39) {
        const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
        const int nWert = pSpin != nullptr ? pSpin->Value() : Cell.nSpinWert;
        // Leaving the cell with the same priority writes nothing. Example: with priority 3, a spin
        // value of 3 leaves the flags unset, while 4 is stored and written.
        if (nWert != m_nPrioritaet) {
            m_nPrioritaet = nWert;
            Aenderung.bWrite = true;
            Aenderung.bAndere = true;
        }
    }
    // Runs for any cell that is left, even when neither branch matched; in that case it receives a
    // change without flags.
    GridHandlerAbschluss(Aenderung, nCol, nRow);
    MeldeRessourcenAenderung(m_bRessourcenGeaendert);
}

void TKavAlarmMeldung::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavAlarmMeldung::GridEllipseClick");
}

void TKavAlarmMeldung::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                int /*nRow*/)
{
    LOGFKT("TKavAlarmMeldung::GridExit");
}

void TKavAlarmMeldung::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    // The priority is not taken over while the spinner is being changed; GridExitCell reads the
    // final value.
    LOGFKT("TKavAlarmMeldung::GridSpinEditChange");
}

void TKavAlarmMeldung::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                            int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavAlarmMeldung::GridSpinEditOverflow");
}

void TKavAlarmMeldung::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                             int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavAlarmMeldung::GridSpinEditUnderflow");
}

void TKavAlarmMeldung::GridGroupTitleClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/,
                                           int /*nState*/)
{
    LOGFKT("TKavAlarmMeldung::GridGroupTitleClick");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavAlarmMeldung::CreateObjects()
{
    LOGFKT("TKavAlarmMeldung::CreateObjects");
    return ModifyObjects(true, false);
}

bool TKavAlarmMeldung::DeleteObjects(bool bAbfrage)
{
    LOGFKT("TKavAlarmMeldung::DeleteObjects");
    return ModifyObjects(false, bAbfrage);
}

bool TKavAlarmMeldung::ModifyObjects(bool bNeu, bool bAbfrage)
{
    LOGFKT("TKavAlarmMeldung::ModifyObjects");
    // Both entries below are attached to this line and the register text uses its name, so without
    // the line nothing is sent.
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavAlarmMeldung::ModifyObjects", __LINE__);
    if (pZeile == nullptr)
        return false;

    // The acknowledgement object has to stay first in the list, because the confirm flag below is
    // set through front(). Both entries get the same bNeu, so they are created or removed
    // together.
    std::list<tagRecModifyE2iData> lstEintraege = {
        ObjektEintrag(pZeile, "Quittierung, EIS 1", 1, 24, -10, true, bNeu),
        RegisterEintrag(pZeile, "Zeilenregister: Alarmmeldung" + pZeile->GetName(true), 1, bNeu, -2)};
    lstEintraege.front().recObjekt.fAbfrage = bAbfrage;
    // The sort names the alarm message itself. It may be gone before the message is handled (code 62
    // deletes it right after the removal, a refused registration right after the creation): the host
    // sorts only an object it still holds.
    return SendeEintraege(lstEintraege, this);
}

TKavAlarmMeldung* TKavAlarmMeldung::NeuFuerBesitzer(const TFunktionBasisKav& Besitzer, TEnumAlarmAnzeigeStyle eStyle,
                                                     TEnumEISTyp eEisTyp, const AnsiString& sMinimum,
                                                     const AnsiString& sMaximum, double dOffset, double dVerstaerkung)
{
    LOGFKT("TKavAlarmMeldung::NeuFuerBesitzer");
    // Refused, it goes with its new handle given back.
    TNeuesObjekt<TKavAlarmMeldung> pNeu(new TKavAlarmMeldung(Besitzer.GetMainHandle(), Besitzer.GetSystemHandle(),
                                                             Besitzer.GetParentHandle(), "AlarmMeldung-Schalten", 0));
    // The format comes first because it may already write a record when the limit value does not
    // fit. That is why a failure further down goes through Verwerfen and does not simply drop the
    // object.
    pNeu->SetFormat(eStyle, eEisTyp, sMinimum, sMaximum, dOffset, dVerstaerkung);
    pNeu->SetDefaultFunctionValues();
    if (!pNeu->CreateObjects()) {
        // CreateObjects did not succeed, so the removal of object and register is skipped and at
        // most the record from SetFormat is deleted.
        pNeu->Verwerfen(false);
        return nullptr;
    }
    tagWmUserDevice Anfrage;
    // For a registration the request names the line as handle and sender, and the new alarm
    // message travels in pData. LoescheFuerBesitzer fills its request the same way, while the code
    // 62 request names the alarm message itself.
    Anfrage.nHandle = Besitzer.GetParentHandle();
    Anfrage.bCode = 0;
    Anfrage.pObject = Besitzer.GetDataPointerFromHandle(Besitzer.GetParentHandle());
    Anfrage.pData = pNeu.get();
    if (pNeu->SendeUserDevice(Anfrage) == 0) {
        // Without this, the acknowledgement object and the register -2 would stay below the line.
        pNeu->Verwerfen(true);
        return nullptr;
    }
    return pNeu.release(); // the host owns it now
}

bool TKavAlarmMeldung::EntferneFuerBesitzer(TKavAlarmMeldung*& rpAlarm, int& rnHandle, bool bAbfrage)
{
    LOGFKT("TKavAlarmMeldung::EntferneFuerBesitzer");
    // Without an alarm message no request is sent, but the handle is still set to 0 and the answer
    // is true.
    if (rpAlarm != nullptr) {
        tagWmUserDevice Anfrage;
        Anfrage.nHandle = rpAlarm->GetHandle();
        Anfrage.bCode = 62;
        Anfrage.pObject = rpAlarm;
        Anfrage.bValue = bAbfrage ? 1 : 0;
        // On refusal the pointer and handle stay as they were, so the owner keeps a usable alarm
        // message. After acceptance rpAlarm must not be dereferenced any more.
        if (rpAlarm->SendeUserDevice(Anfrage) == 0)
            return false;
    }
    // The host has destroyed the alarm message.
    rpAlarm = nullptr;
    rnHandle = 0;
    return true;
}

bool TKavAlarmMeldung::LoescheFuerBesitzer(TKavAlarmMeldung*& rpAlarm, int& rnHandle)
{
    LOGFKT("TKavAlarmMeldung::LoescheFuerBesitzer");
    // Nothing to delete counts as success; unlike in EntferneFuerBesitzer, rnHandle is not touched
    // in this case.
    if (rpAlarm == nullptr)
        return true;
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = rpAlarm->GetParentHandle();
    Anfrage.bCode = 1;
    // The line is looked up through the alarm message, so the whole request must be filled before
    // it is sent; afterwards the object may be gone.
    Anfrage.pObject = rpAlarm->GetDataPointerFromHandle(rpAlarm->GetParentHandle());
    Anfrage.pData = rpAlarm;
    if (rpAlarm->SendeUserDevice(Anfrage) == 0)
        return false;
    rpAlarm = nullptr;
    rnHandle = 0;
    return true;
}

TKavAlarmMeldung* TKavAlarmMeldung::FindeFuerBesitzer(const TFunktionBasisKav& Besitzer, int nHandle)
{
    LOGFKT("TKavAlarmMeldung::FindeFuerBesitzer");
    // A handle of 0 is what the removal functions leave behind and stands for no alarm message, so
    // the host is not asked.
    if (nHandle <= 0)
        return nullptr;
    // The cast also gives null when the handle belongs to an object of another class.
    return dynamic_cast<TKavAlarmMeldung*>(Besitzer.GetDataPointerFromHandle(nHandle));
}

TDatenStruktur* TKavAlarmMeldung::DatensatzUnterZeile(TDatenManager<TDatenStruktur>* pAlarme, int nZeile)
{
    LOGFKT("TKavAlarmMeldung::DatensatzUnterZeile");
    if (pAlarme == nullptr)
        return nullptr;
    // Returns the first record whose parent is the line and does not look at its type, so the
    // caller must pass a table holding alarm records. GetFirst and GetNext move the table's own
    // position, so this must not be called inside another such loop over the same table.
    for (TDatenStruktur* p = pAlarme->GetFirst(); p != nullptr; p = pAlarme->GetNext())
        if (p->Parent == nZeile)
            return p;
    return nullptr;
}

void TKavAlarmMeldung::Verwerfen(bool bMitObjekten)
{
    LOGFKT("TKavAlarmMeldung::Verwerfen");
    // The device objects go first, while the alarm message and its line can still be addressed.
    // The result is ignored, so the record is cleaned up even if this removal fails.
    if (bMitObjekten)
        ModifyObjects(false, false);
    if (!m_bGeschrieben)
        return;
    // The record that SetFormat wrote: first its side records (below this object), then itself.
    auto* pDatensatz = reinterpret_cast<TDatenStruktur*>(SendToHost(
        WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(LOWORD(m_nParentHandle), LOWORD(m_nSystemHandle)), m_nHandle));
    if (pDatensatz == nullptr)
        return;
    // Next must be read before the main record is deleted, since it is the only link used here to
    // reach the side record. A value of 0 or less means there is none.
    if (pDatensatz->Next > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle)),
                   pDatensatz->Next);
    SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nParentHandle), LOWORD(m_nSystemHandle)), m_nHandle);
}

// --- Format -----------------------------------------------------------------------------------------

void TKavAlarmMeldung::SetFormat(TEnumAlarmAnzeigeStyle eStyle, TEnumEISTyp eEisTyp, const AnsiString& sMinimum,
                                 const AnsiString& sMaximum, double dOffset, double dVerstaerkung)
{
    LOGFKT("TKavAlarmMeldung::SetFormat");
    // The new format has to be in place before CheckAndSetWert runs, because the limit value is
    // checked against these members.
    m_eAnzeigeStyle = eStyle;
    m_eEisTyp = eEisTyp;
    m_sMinWert = sMinimum;
    m_sMaxWert = sMaximum;
    m_dOffset = dOffset;
    m_dVerstaerkung = dVerstaerkung;
    AnsiString sProblem;
    // A separate copy, so that the text handed to the check does not alias m_sWert, which the
    // check may set.
    const AnsiString sGrenzwert = m_sWert;
    if (CheckAndSetWert(sGrenzwert, ewWert, false, sProblem, true))
        return;
    MessageBox(nullptr,
               AnsiString("Folgendes Problem ist beim Grenzwert aufgetreten:") + "\n\n" + sProblem + "\n\n" +
                   "Der Grenzwert wird angepasst.",
               AnsiString("Verletzung des Wertebereichs"), MB_OK);
    // Reached only after a failed check: the adjusted limit value is written at once, so the
    // record does not keep the old one, and then the view is asked to refresh.
    SchreibeEigenenDatensatz();
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
}

bool TKavAlarmMeldung::CheckAbbTextLength(const AnsiString& sText) const
{
    LOGFKT("TKavAlarmMeldung::CheckAbbTextLength");
    // The limit is inclusive. With 22 characters and the value at x position 5, a text of 17 fits
    // (5 + 17 = 22) and one of 18 does not.
    return sText.Length() + m_nXPositionDesWertes <= m_nMaxTextLaenge;
}

bool TKavAlarmMeldung::CheckXPosition(int /*nX*/) const
{
    LOGFKT("TKavAlarmMeldung::CheckXPosition");
    return true;
}

// --- Global parameters ------------------------------------------------------------------------------

void TKavAlarmMeldung::SetGlobalParameter()
{
    LOGFKT("TKavAlarmMeldung::SetGlobalParameter");
    // Cleared first so that a repeated call leaves exactly these ids. Rows 45 and 49 are left out,
    // which matches WriteGlobalParameter.
    ClearGlobalParameterMap();
    for (const int nId : {37, 38, 39, 40, 41, 42, 43, 44, 46})
        InsertGlobalParameter(nId);
}

int TKavAlarmMeldung::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                           AnsiString& sMeldung)
{
    LOGFKT("TKavAlarmMeldung::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The pairing of record field and member must stay the same as in Write and InitFromDB,
    // otherwise a global change would land in the wrong field. The id lets WriteParameter tell
    // whether the value is marked for copying. The side record is not touched.
    WriteParameter(pDatensatz->String3, m_sMeldung1, 37);
    WriteParameter(pDatensatz->String4, m_sMeldung2, 38);
    WriteParameter(pDatensatz->Param10, m_nPrioritaet, 39);
    WriteParameter(pDatensatz->Param11, m_bLcdBeleuchtung, 40);
    WriteParameter(pDatensatz->Param12, m_bAkustischesSignal, 41);
    WriteParameter(pDatensatz->Param13, m_bWiedervorlage, 42);
    WriteParameter(pDatensatz->Param14, m_bZeitWiedervorlage, 43);
    WriteParameter(pDatensatz->Param15, m_bObjektwert, 44);
    WriteParameter(pDatensatz->Param16, m_bQuittierTelegramm, 46);
    // The message is emptied only on this path; a return of -9 leaves the caller's text as it was.
    // The result 4 does not depend on how many ids were marked.
    sMeldung = "";
    return 4;
}

} // namespace NobexKavFkt
