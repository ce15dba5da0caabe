/*
 * Gives the line functions their common ground: two values kept in the function's record, the tail
 * of the grid handlers, and the building blocks for side records, objects and registers. A grid
 * handler passes its new value to one of the Uebernimm methods, which mark what follows in a
 * TGridAenderung; GridHandlerAbschluss then writes the record and posts the messages. The separate
 * flag rGeaendert outlives the handler and is reported when the cell is left. Objects and
 * registers are built as entries under the parent line, found through m_nParentHandle, and go to
 * the host as one list. Questions to the host run through SendeUserDevice, where an answer of 0
 * means no.
 */
#include "TFunktionBasisKav.h"

#include <algorithm>
#include <list>
#include <map>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TComboWert.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TEibHandle.h"
#include "TStringList.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

// Source unit named in the detail error boxes of this class.
constexpr const char* pszQuelle = "FunktionBasisKav";

} // namespace

TFunktionBasisKav::TFunktionBasisKav(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                     int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TFunktionBasisKav::TFunktionBasisKav");
    // Start value of a new function; InitFromDB replaces it with Param7 of the record, and Write
    // stores it there again.
    m_nXPositionDesWertes = 18;
}

TFunktionBasisKav::~TFunktionBasisKav()
{
    LOGFKT("TFunktionBasisKav::~TFunktionBasisKav");
}

// Deletes an object and gives its handle back directly at the handle manager; no message to the
// host is sent from here. A null pointer is accepted and does nothing.
void TOhneHostVerwerfen::operator()(TFunktionBasisKav* pObjekt) const
{
    LOGFKT("TOhneHostVerwerfen::operator()");
    if (pObjekt == nullptr)
        return;
    // Manager and handle are read before the delete, as the object can no longer be asked
    // afterwards. The handle is freed last, so it cannot be given out again while the object still
    // exists.
    NobexBasic::TEibHandle* pManager = pObjekt->GetHandleManager();
    const int nHandle = pObjekt->GetHandle();
    delete pObjekt;
    if (pManager != nullptr)
        pManager->FreeHandle(nHandle);
}

AnsiString TFunktionBasisKav::GetName(bool bMitPosition) const
{
    LOGFKT("TFunktionBasisKav::GetName");
    return TDataBasis::GetName(bMitPosition);
}

bool TFunktionBasisKav::IsVisible() const
{
    LOGFKT("TFunktionBasisKav::IsVisible");
    return false;
}

// --- Global parameters: the own marks, then the carried functions'. ----------------------------------

std::vector<TFunktionBasisKav*> TFunktionBasisKav::GetUnterfunktionen() const
{
    LOGFKT("TFunktionBasisKav::GetUnterfunktionen");
    // The base carries no further functions, so the loops of the global parameter methods below
    // end at once and just the object's own marks count. Those loops use each pointer without a
    // test, so a list given here must not hold null.
    return {};
}

// The own marks come first, then each carried function does the same for itself, which also
// reaches functions that those carry in turn.
void TFunktionBasisKav::BeginGlobalParameter()
{
    LOGFKT("TFunktionBasisKav::BeginGlobalParameter");
    TDataBasis::BeginGlobalParameter();
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        p->BeginGlobalParameter();
}

void TFunktionBasisKav::EndGlobalParameter()
{
    LOGFKT("TFunktionBasisKav::EndGlobalParameter");
    TDataBasis::EndGlobalParameter();
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        p->EndGlobalParameter();
}

bool TFunktionBasisKav::SetGlobalParameterValue(int nId, tagEnumGlobalParameterValue eWert)
{
    LOGFKT("TFunktionBasisKav::SetGlobalParameterValue");
    // Every function takes the mark of its own id, so none is skipped once one has answered.
    bool bGeaendert = TDataBasis::SetGlobalParameterValue(nId, eWert);
    // The call stands left of the ||. With bGeaendert in front, a first true would skip the
    // remaining calls, and those functions would miss the new value.
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        bGeaendert = p->SetGlobalParameterValue(nId, eWert) || bGeaendert;
    return bGeaendert;
}

bool TFunktionBasisKav::SetGlobalParameterValue(int nId, TComboBox* pComboBox)
{
    LOGFKT("TFunktionBasisKav::SetGlobalParameterValue");
    bool bGeaendert = TDataBasis::SetGlobalParameterValue(nId, pComboBox);
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        bGeaendert = p->SetGlobalParameterValue(nId, pComboBox) || bGeaendert;
    return bGeaendert;
}

// As a pure query this one may stop at the first function that answers true, unlike the setters
// above.
bool TFunktionBasisKav::ChangeGlobalParameter() const
{
    LOGFKT("TFunktionBasisKav::ChangeGlobalParameter");
    if (TDataBasis::ChangeGlobalParameter())
        return true;
    for (const TFunktionBasisKav* p : GetUnterfunktionen())
        if (p->ChangeGlobalParameter())
            return true;
    return false;
}

void TFunktionBasisKav::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionBasisKav::Write");
    TDataBasis::Write(rDatensatz);
    // Only the low 8 bits are kept, as a signed number: -1 stays -1, while 200 would become -56.
    // InitFromDB reads the value back in the same form, so both casts must change together.
    rDatensatz.Param4 = static_cast<std::int8_t>(m_eFktDrueckenDesDrehknopfes);
    rDatensatz.Param7 = m_nXPositionDesWertes;
}

void TFunktionBasisKav::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionBasisKav::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // Takes the low byte of Param4 and extends its sign: 0xFF gives -1, not 255. Bits above the
    // low byte have no influence on the value.
    m_eFktDrueckenDesDrehknopfes =
        static_cast<TEnumFktDrueckenDesDrehknopfes>(static_cast<std::int8_t>(LOBYTE(rDatensatz.Param4)));
    m_nXPositionDesWertes = rDatensatz.Param7;
}

int TFunktionBasisKav::GetXPositionDesWertes() const
{
    LOGFKT("TFunktionBasisKav::GetXPositionDesWertes");
    return m_nXPositionDesWertes;
}

bool TFunktionBasisKav::HaveAlarm() const
{
    LOGFKT("TFunktionBasisKav::HaveAlarm");
    return false;
}

bool TFunktionBasisKav::GetDisplayText(AnsiString& /*sText*/, int& /*nPosition*/)
{
    LOGFKT("TFunktionBasisKav::GetDisplayText");
    // False tells the caller that there is no text; both reference arguments keep the values they
    // came with.
    return false;
}

// --- Grid handlers ----------------------------------------------------------------------------------

void TFunktionBasisKav::GridComboBoxChange(TObject* pSender, TCell& /*Cell*/, int nCol, int nRow)
{
    LOGFKT("TFunktionBasisKav::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    // The base has no row of its own: the tail runs with nothing to do.
    GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
}

void TFunktionBasisKav::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridEditChange");
}

void TFunktionBasisKav::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridEllipseClick");
}

void TFunktionBasisKav::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                 int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridExit");
}

void TFunktionBasisKav::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                     int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridExitCell");
}

void TFunktionBasisKav::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridSpinEditChange");
}

void TFunktionBasisKav::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                             int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TFunktionBasisKav::GridSpinEditOverflow");
}

void TFunktionBasisKav::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                              int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TFunktionBasisKav::GridSpinEditUnderflow");
}

void TFunktionBasisKav::GridGroupTitleClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/,
                                            int /*nState*/)
{
    LOGFKT("TFunktionBasisKav::GridGroupTitleClick");
}

// Common tail of the handlers. The record is written before any message goes out, so whoever
// handles a message finds the new values in it. With no mark set, nothing is written or posted.
void TFunktionBasisKav::GridHandlerAbschluss(const TGridAenderung& Aenderung, int nCol, int nRow)
{
    LOGFKT("TFunktionBasisKav::GridHandlerAbschluss");
    if (Aenderung.bWrite)
        SchreibeEigenenDatensatz();
    if (Aenderung.bAbgleich)
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
    if (Aenderung.bAnsicht)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
    if (Aenderung.bAndere)
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
    if (Aenderung.bTreeNames)
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
    // Here the message carries this object; MeldeRessourcenAenderung sends the same message with
    // the parent line instead.
    if (Aenderung.bRessourcen)
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void TFunktionBasisKav::MeldeRessourcenAenderung(bool& rGeaendert)
{
    LOGFKT("TFunktionBasisKav::MeldeRessourcenAenderung");
    if (!rGeaendert)
        return;
    PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(GetDataPointerFromHandle(m_nParentHandle)));
    // Cleared after the report, so leaving further cells stays silent until another value is
    // changed.
    rGeaendert = false;
}

// Answers whether the value is a new one. With the start value 18, taking 18 again gives false and
// marks nothing; 20 is stored and marks the record and the other views. The range is not tested
// here, so the caller must pass a valid position.
bool TFunktionBasisKav::UebernimmXPosition(int nWert, bool& rGeaendert, TGridAenderung& Aenderung)
{
    LOGFKT("TFunktionBasisKav::UebernimmXPosition");
    if (nWert == m_nXPositionDesWertes)
        return false;
    m_nXPositionDesWertes = nWert;
    rGeaendert = true;
    Aenderung.bWrite = true;
    Aenderung.bAndere = true;
    return true;
}

TDatenStruktur* TFunktionBasisKav::GetGeladenenNebenDatensatz(int nNext) const
{
    LOGFKT("TFunktionBasisKav::GetGeladenenNebenDatensatz");
    if (nNext <= 0)
        return nullptr;
    TDatenStruktur* pNeben = GetDatensatz(m_nSystemHandle, nNext);
    // A handle can name a record of any type. Only a side record may continue the parameters, so
    // every other type is answered like a missing record, with null.
    if (pNeben == nullptr || pNeben->Typ != ncNebenDatensatz)
        return nullptr;
    return pNeben;
}

LRESULT TFunktionBasisKav::SendeUserDevice(tagWmUserDevice& Anfrage) const
{
    LOGFKT("TFunktionBasisKav::SendeUserDevice");
    // The request goes by address and the answer is the return value, so the structure has to live
    // just until this call returns; a local variable of the caller is enough.
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
}

// --- Helpers of the line functions ------------------------------------------------------------------

std::vector<TDatenStruktur*> TFunktionBasisKav::NebenKette(TDatenManager<TDatenStruktur>& Gefiltert, int nNext)
{
    LOGFKT("TFunktionBasisKav::NebenKette");
    // The index by handle lets the chain be followed in any storage order of the records. Filling
    // it moves the manager's own position, so a caller must not be in the middle of a
    // GetFirst/GetNext loop on the same manager.
    std::map<int, TDatenStruktur*> mapNachHandle;
    for (TDatenStruktur* p = Gefiltert.GetFirst(); p != nullptr; p = Gefiltert.GetNext())
        mapNachHandle.emplace(p->Handle, p);
    std::vector<TDatenStruktur*> lstKette;
    while (nNext != 0) {
        const auto it = mapNachHandle.find(nNext);
        // The chain ends at Next 0, at a handle not among the filtered records, or at a record
        // already taken. With 12 naming 15 and 15 naming 12 again, the result is 12, 15 instead of
        // an endless loop. The pointers lead to the manager's records, not to copies.
        if (it == mapNachHandle.end() || std::find(lstKette.begin(), lstKette.end(), it->second) != lstKette.end())
            break;
        lstKette.push_back(it->second);
        nNext = it->second->Next;
    }
    return lstKette;
}

// Null when nNext is 0 or names no record in the filtered set.
TDatenStruktur* TFunktionBasisKav::ErsterNebenDatensatz(TDatenManager<TDatenStruktur>& Gefiltert, int nNext)
{
    LOGFKT("TFunktionBasisKav::ErsterNebenDatensatz");
    const std::vector<TDatenStruktur*> lstKette = NebenKette(Gefiltert, nNext);
    return lstKette.empty() ? nullptr : lstKette.front();
}

// Puts handle and index into the message text and answers 0 in every case; showing the text is
// left to the caller.
int TFunktionBasisKav::FehlenderNebenDatensatz(const TDatenStruktur& Ziel, int nIndex, AnsiString& sMeldung)
{
    LOGFKT("TFunktionBasisKav::FehlenderNebenDatensatz");
    sMeldung = Format("Handle: %d; Index: %d", Ziel.Handle, nIndex);
    return 0;
}

TDatenStruktur* TFunktionBasisKav::ErneuereNebenDatensatz(TDatenStruktur& rDatensatz, int nAltNext)
{
    LOGFKT("TFunktionBasisKav::ErneuereNebenDatensatz");
    // Both handles share one WPARAM with 16 bits each, so values up to 65535 pass whole; the old
    // side record's handle has the LPARAM to itself. An nAltNext of 0 or less means there is
    // nothing to remove.
    if (nAltNext > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle)), nAltNext);
    // Next is cleared before the new side record is requested, so the record does not go into that
    // call still naming the removed one.
    rDatensatz.Next = 0;
    return GetNewNebenDatensatz(rDatensatz);
}

bool TFunktionBasisKav::EinfuegenEigenenTyp(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TFunktionBasisKav::EinfuegenEigenenTyp");
    // One record of the own type is enough, and then the whole map is passed on, not just that
    // record. The qualified call bypasses an override of Einfuegen, so an override can use this
    // helper without calling itself again.
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        if (Datensatz.Typ == GetTyp())
            return TFunktionBasisKav::Einfuegen(mapDatensaetze);
    return false;
}

// Finds the parent line under which objects and registers are made. When it is missing, the box
// names the caller's class, method and source line, and null comes back; the caller must stop
// then, as the entry builders below use the pointer without a test.
TDataBasis* TFunktionBasisKav::GetZeileFuerObjekte(const char* pszQuelleKlasse, const char* pszMethode, int nZeile)
{
    LOGFKT("TFunktionBasisKav::GetZeileFuerObjekte");
    TDataBasis* pZeile = GetDataPointerFromHandle(m_nParentHandle);
    if (pZeile == nullptr)
        _ShowDetailMessageBox(AnsiString("Fehler: Objekt konnte nicht erstellt werden."), AnsiString("Fehler"),
                              "Parent not found. Handle: " + IntToStr(m_nParentHandle), AnsiString(pszQuelleKlasse),
                              IntToStr(nZeile), AnsiString(pszMethode), MB_ICONWARNING);
    return pZeile;
}

tagRecModifyE2iData TFunktionBasisKav::ObjektEintrag(TDataBasis* pZeile, const AnsiString& sFunktion,
                                                     std::uint8_t eObjektTyp, int nIdentifier, int nPosOffset,
                                                     bool bUebertragen, bool bNeu)
{
    LOGFKT("TFunktionBasisKav::ObjektEintrag");
    tagRecModifyE2iData Eintrag;
    Eintrag.bArt = ncModifyArtObjekt;
    Eintrag.emdMemory = 0;
    tagRecModifyObject& o = Eintrag.recObjekt;
    // The line is the parent of the entry, not this function. A function made again after a failed
    // change has a new handle, while the line keeps its own, so the objects are found under the
    // same parent as before.
    o.nParentHandle = pZeile->GetHandle();
    o.pParent = pZeile;
    o.nPosOffset = nPosOffset;
    o.sName = pZeile->GetName(false);
    o.sFunktionsName = sFunktion;
    o.eObjektTyp = eObjektTyp;
    o.eIdentifier = nIdentifier;
    o.fUebertragen = bUebertragen;
    o.fKommunikation = true;
    o.fSchreiben = true;
    o.fNeu = bNeu;
    return Eintrag;
}

tagRecModifyE2iData TFunktionBasisKav::RegisterEintrag(TDataBasis* pZeile, const AnsiString& sName,
                                                       std::uint8_t eSizeType, bool bNeu, int nFunktionsNr)
{
    LOGFKT("TFunktionBasisKav::RegisterEintrag");
    tagRecModifyE2iData Eintrag;
    Eintrag.bArt = ncModifyArtRegister;
    Eintrag.emdMemory = 0;
    tagRecModifyRegister& r = Eintrag.recRegister;
    // As with the objects, the parent is the line, so pZeile must not be null.
    r.nParentHandle = pZeile->GetHandle();
    r.pParent = pZeile;
    r.sName = sName;
    r.eSizeType = eSizeType;
    r.nFunktionsNr = nFunktionsNr;
    r.fNeu = bNeu;
    // Priority, value and the storage flags are the same for each register built here; callers
    // vary only the name, the size type, the function number and whether it is new.
    r.ePrioritaet = 3;
    r.nWert = 3;
    r.fSpeicherFlag1 = true;
    r.fSpeicherFlag3 = true;
    r.fSpeicherFlag4 = true;
    return Eintrag;
}

bool TFunktionBasisKav::SendeEintraege(std::list<tagRecModifyE2iData>& lstEintraege, const void* pSortiert)
{
    LOGFKT("TFunktionBasisKav::SendeEintraege");
    // The whole list goes out in one message and is accepted or refused as one answer. On 0 the
    // tree is not sorted and the caller gets false, which it has to treat as a failed creation.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstEintraege)) == 0)
        return false;
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pSortiert));
    return true;
}

bool TFunktionBasisKav::ComboWert(TObject* pSender, const TCell& Cell, int& nWert)
{
    LOGFKT("TFunktionBasisKav::ComboWert");
    // The value is -1 until one is found. A combo box as sender decides alone, even when it has no
    // value; for another sender, or null, the cell is asked. The result is valid only when true is
    // returned.
    nWert = -1;
    if (const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender))
        return pCombo->ItemValue(nWert);
    return Cell.ComboValue(nWert);
}

bool TFunktionBasisKav::GruppeSichtbar(TCell::TEnumGroupTitleState eState) const
{
    LOGFKT("TFunktionBasisKav::GruppeSichtbar");
    // While printing, closed groups count as visible too, so their rows reach the paper.
    return eState == TCell::gtsOffen || eState == TCell::gtsImmerOffen || m_bPrinting;
}

bool TFunktionBasisKav::AddRowFunktionsparameter(TDrawGridSE* pGrid, TCell::TEnumGroupTitleState eState,
                                                 bool bAnhaengen)
{
    LOGFKT("TFunktionBasisKav::AddRowFunktionsparameter");
    // The caption row is added in any case, as a closed group still needs its title to be opened;
    // the answer tells the caller whether the rows below it should follow.
    AddRowCaption(pGrid, 15, "Funktionsparameter", "", eState, bAnhaengen);
    return GruppeSichtbar(eState);
}

void TFunktionBasisKav::AddRowDrehknopf(TDrawGridSE* pGrid, std::initializer_list<TComboWert> lstEigene)
{
    LOGFKT("TFunktionBasisKav::AddRowDrehknopf");
    // This entry is offered by every function using the row, ahead of its own choices.
    // CheckParamFktDrueckenDrehknopfes asks the user to select exactly this one.
    std::list<TComboWert> lstKnopf = {TComboWert("Keine Funktion", efdKeineFunktion, -1, -1, -1)};
    lstKnopf.insert(lstKnopf.end(), lstEigene.begin(), lstEigene.end());
    AddRowComboBox(pGrid, Ansi("Funktion bei Drücken des Drehknopfes"), 16, lstKnopf, m_eFktDrueckenDesDrehknopfes,
                   0, true);
}

// Works like UebernimmXPosition, but marks a refresh of the own view instead of the other views.
bool TFunktionBasisKav::UebernimmDrehknopf(int nWert, bool& rGeaendert, TGridAenderung& Aenderung)
{
    LOGFKT("TFunktionBasisKav::UebernimmDrehknopf");
    if (nWert == m_eFktDrueckenDesDrehknopfes)
        return false;
    m_eFktDrueckenDesDrehknopfes = static_cast<TEnumFktDrueckenDesDrehknopfes>(nWert);
    rGeaendert = true;
    Aenderung.bWrite = true;
    Aenderung.bAnsicht = true;
    return true;
}

void TFunktionBasisKav::UebernimmEditText(TDrawGridSEEdit& Edit, AnsiString& rText, bool& rGeaendert,
                                          TGridAenderung& Aenderung)
{
    LOGFKT("TFunktionBasisKav::UebernimmEditText");
    // The old text is copied first because rText is overwritten before the comparison. A different
    // text marks the record and the other views; an equal one writes nothing, is set into the edit
    // again and refreshes just the view.
    const AnsiString sAlt = rText;
    rText = Edit.Text();
    if (rText != sAlt) {
        rGeaendert = true;
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
        return;
    }
    rText = sAlt;
    Edit.SetText(sAlt);
    Aenderung.bAnsicht = true;
}

void TFunktionBasisKav::KlappeGruppe(TCell::TEnumGroupTitleState& rState, int nCol, int nRow)
{
    LOGFKT("TFunktionBasisKav::KlappeGruppe");
    // The view is rebuilt only when the state really changed, as rows appear or vanish only then.
    if (ChangeGroupTitleState(rState))
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
}

bool TFunktionBasisKav::AlarmMeldungMoeglich()
{
    LOGFKT("TFunktionBasisKav::AlarmMeldungMoeglich");
    tagWmUserDevice Anfrage;
    // Asked with the function's own handle and object, whereas FrageZeile asks in the name of the
    // line.
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 63;
    Anfrage.pObject = this;
    return SendeUserDevice(Anfrage) != 0;
}

void TFunktionBasisKav::AddRowAlarmfunktion(TDrawGridSE* pGrid, int nRowId, bool bWeitereErlaubt,
                                            std::uint8_t eAlarmfunktion, TFunktionBasisKav* pAlarm,
                                            TListView* pListView, int nSpalte, int nZeile)
{
    LOGFKT("TFunktionBasisKav::AddRowAlarmfunktion");
    // Locked only when no further alarm is allowed and this function has none. One that is already
    // switched on keeps its combo box, so it can still be switched off when the limit is reached.
    if (!bWeitereErlaubt && eAlarmfunktion == T_DB_EnumDataBasis::ebFalse) {
        AddRowTextFeld(pGrid, "Alarmfunktion", nRowId, "Gesperrt", 0, true);
        return;
    }
    AddRowComboBoxEnableList(pGrid, "Alarmfunktion", nRowId, eAlarmfunktion, 0, true);
    // The alarm message adds its own rows to the same grid, directly below the switch.
    if (eAlarmfunktion == T_DB_EnumDataBasis::ebTrue && pAlarm != nullptr)
        pAlarm->BuildInfoWindow(pGrid, pListView, false, nSpalte, nZeile);
}

// Closes the path of rGeaendert: several changes within a cell lead to one resource message, sent
// when the cell is left.
void TFunktionBasisKav::ZelleVerlassen(TDrawGridSE* pGrid, TObject* pSender, bool& rGeaendert)
{
    LOGFKT("TFunktionBasisKav::ZelleVerlassen");
    if (pGrid != nullptr && pSender != nullptr)
        MeldeRessourcenAenderung(rGeaendert);
}

// --- Objects ----------------------------------------------------------------------------------------

bool TFunktionBasisKav::CreateObjects()
{
    LOGFKT("TFunktionBasisKav::CreateObjects");
    return true;
}

bool TFunktionBasisKav::DeleteAlarmMeldung()
{
    LOGFKT("TFunktionBasisKav::DeleteAlarmMeldung");
    // Having no alarm message counts as success, so a caller can go on with the removal.
    return true;
}

T_DB_EnumFunktionBasisKav::TEnumFktDrueckenDesDrehknopfes TFunktionBasisKav::GetDrehknopfFunktion() const
{
    LOGFKT("TFunktionBasisKav::GetDrehknopfFunktion");
    return m_eFktDrueckenDesDrehknopfes;
}

bool TFunktionBasisKav::RestoreObjects()
{
    LOGFKT("TFunktionBasisKav::RestoreObjects");
    // Making the objects again is the same step as making them the first time; for the base both
    // succeed with nothing to do.
    return CreateObjects();
}

// --- Queries and helpers ----------------------------------------------------------------------------

bool TFunktionBasisKav::CheckParamFktDrueckenDrehknopfes()
{
    LOGFKT("TFunktionBasisKav::CheckParamFktDrueckenDrehknopfes");
    if (m_eFktDrueckenDesDrehknopfes == efdKeineFunktion)
        return true;
    // Caption and entry are repeated here from AddRowDrehknopf as plain texts. Whoever changes
    // them there must change them here, or the message names a row the user cannot find.
    const AnsiString sText = Format(
        Ansi("Es ist eine Funktion für den Drehknopf parametriert, deshalb kann der Drehknopf nicht \n\r"
             "deaktiviert werden.\n\nBevor Sie den Drehknopf deaktivieren, muss die '%s' \n\r"
             "auf '%s' parametriert sein."),
        Ansi("Funktion bei Drücken des Drehknopfes"), Ansi("Keine Funktion"));
    MessageBox(nullptr, sText, Ansi("Drehknopf-Funktion ändern"), MB_OK | MB_ICONWARNING);
    return false;
}

// Sends a yes/no question with the parent line as sender. False means either an answer of 0 or a
// missing line; in the second case the box has already been shown.
bool TFunktionBasisKav::FrageZeile(std::uint8_t bCode, const char* pszMethode, int nZeile)
{
    LOGFKT("TFunktionBasisKav::FrageZeile");
    TDataBasis* pZeile = GetDataPointerFromHandle(m_nParentHandle);
    if (pZeile == nullptr) {
        _ShowDetailMessageBox(AnsiString("Vorgang wurde durch einen Fehler abgebrochen."), AnsiString("Fehler"),
                              "Parent not found. Handle: " + IntToStr(m_nParentHandle), AnsiString(pszQuelle),
                              IntToStr(nZeile), AnsiString(pszMethode), MB_ICONWARNING);
        return false;
    }
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nParentHandle;
    Anfrage.bCode = bCode;
    Anfrage.pObject = pZeile;
    return SendeUserDevice(Anfrage) != 0;
}

bool TFunktionBasisKav::GetParamAnwahlUeberDrehknopfMoeglich()
{
    LOGFKT("TFunktionBasisKav::GetParamAnwahlUeberDrehknopfMoeglich");
    // __LINE__ stands here and not in FrageZeile, so the error box names the asking method's
    // place.
    return FrageZeile(49, "TFunktionBasisKav::GetParamAnwahlUeberDrehknopfMoeglich", __LINE__);
}

bool TFunktionBasisKav::IsZeileFromDisplayEbene1()
{
    LOGFKT("TFunktionBasisKav::IsZeileFromDisplayEbene1");
    return FrageZeile(50, "TFunktionBasisKav::IsZeileFromDisplayEbene1", __LINE__);
}

bool TFunktionBasisKav::CheckDisplayLength(const AnsiString& sText, int nPosition, int nBreite)
{
    LOGFKT("TFunktionBasisKav::CheckDisplayLength");
    // The position counts the characters in front of the text. At position 18 on a width of 20,
    // two characters fit (2 + 18 = 20) and three do not.
    return sText.Length() + nPosition <= nBreite;
}

void TFunktionBasisKav::FillEinheitenListe(TStringList* pListe, AnsiString& sEinheit, int& nIndex)
{
    LOGFKT("TFunktionBasisKav::FillEinheitenListe");
    nIndex = 0;
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 13;
    Anfrage.pObject = this;
    Anfrage.sText = sEinheit;
    Anfrage.pData = pListe;
    const LRESULT nAntwort = SendeUserDevice(Anfrage);
    if (pListe == nullptr)
        return;
    // A refused request leaves no units in the list, not even those the caller had in it; the
    // search below then finds nothing and the index becomes 0.
    if (nAntwort == 0)
        pListe->Clear();
    const int nPos = pListe->IndexOf(sEinheit);
    // An unknown unit selects the first entry, so index 0 alone does not prove that sEinheit was
    // found.
    nIndex = nPos < 0 ? 0 : nPos;
}

void TFunktionBasisKav::AddRowComboBoxStyle(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId,
                                            TStringList* pItems, int nSelected, TComboBoxStyle eStyle,
                                            bool bCellFlag, int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TFunktionBasisKav::AddRowComboBoxStyle");
    if (pGrid == nullptr)
        return;
    std::list<TComboWert> lstWerte;
    const int nAnzahl = pItems != nullptr ? pItems->Count() : 0;
    // Each entry's value is its position in the list, so nSelected is an index from 0. A null list
    // gives a combo box without entries.
    for (int i = 0; i < nAnzahl; ++i)
        lstWerte.emplace_back(pItems->Get(i), i, -1, -1, -1);
    // The TDataBasis combo row gives caption, help index and the transfer mark; style and flag follow.
    AddRowComboBox(pGrid, sCaption, nRowId, lstWerte, nSelected, nHelpIndex, bAnhaengen);
    // The row just added is the last one and has its combo box in column 1, so no other row may be
    // added in between. Style and flag are set directly in the cell, hence the repaint.
    if (TCell* pCombo = pGrid->GetCell(1, pGrid->RowCount() - 1)) {
        pCombo->eComboStyle = eStyle;
        pCombo->bFlag = bCellFlag;
        pGrid->Repaint();
    }
}

} // namespace NobexKavFkt
