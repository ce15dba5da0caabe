#include "TZeile.h"

#include <algorithm>
#include <memory>

#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TEibHandle.h"
#include "TFunktionBasisKav.h"
#include "TKavAlarmMeldung.h"
#include "TKavFktMenuepunkt.h"
#include "TKavFktRegister.h"
#include "TKavFktSchalten.h"
#include "TKavFktWert.h"
#include "TNobSpinEdit.h"
#include "TZeilenFunktionsKatalog.h"

namespace NobexKav {

using namespace NobexBasic;
using NobexKavFkt::TFunktionBasisKav;
using NobexKavFkt::TNeuesObjekt;
using NobexKavFkt::TKavAlarmMeldung;
using NobexKavFkt::TKavFktRegister;
using NobexKavFkt::TKavFktSchalten;
using NobexKavFkt::TKavFktWert;

TZeile::TZeile(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TFunktionsContainerKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TZeile::TZeile");
    FillFunctionList();
    SetGlobalParameter();
}

TZeile::~TZeile()
{
    LOGFKT("TZeile::~TZeile");
}

int TZeile::GetQuickHelpIndexOffset() const
{
    LOGFKT("TZeile::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TZeile::GetName(bool bMitPosition) const
{
    LOGFKT("TZeile::GetName");
    return TDataBasis::GetName(bMitPosition);
}

int TZeile::GetTyp() const
{
    LOGFKT("TZeile::GetTyp");
    return NobexKavFkt::ncKavZeileDisplayEbene1;
}

int TZeile::ListStyle() const
{
    LOGFKT("TZeile::ListStyle");
    return 1;
}

int TZeile::GetIcon() const
{
    LOGFKT("TZeile::GetIcon");
    return m_pFunktionObjekt != nullptr && m_pFunktionObjekt->HaveAlarm() ? 66 : 33;
}

bool TZeile::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TZeile::AllowChild");
    return false;
}

bool TZeile::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TZeile::AllowDrop");
    return false;
}

void TZeile::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TZeile::Drop");
}

bool TZeile::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TZeile::DatenAbgleich");
    return TFunktionsContainerKav::DatenAbgleich(bParameter1, bParameter2);
}

bool TZeile::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TZeile::Einfuegen");
    return TFunktionsContainerKav::Einfuegen(mapDatensaetze);
}

bool TZeile::GlobalParameterEnabled() const
{
    LOGFKT("TZeile::GlobalParameterEnabled");
    return true;
}

bool TZeile::CreateObjects()
{
    LOGFKT("TZeile::CreateObjects");
    return true;
}

bool TZeile::DeleteObjects()
{
    LOGFKT("TZeile::DeleteObjects");
    return true;
}

void TZeile::SetParentFunktion(TEnumFunktion /*eFunktion*/)
{
    LOGFKT("TZeile::SetParentFunktion");
}

int TZeile::GetDrehknopfFunktion() const
{
    LOGFKT("TZeile::GetDrehknopfFunktion");
    return m_pFunktionObjekt != nullptr ? m_pFunktionObjekt->GetDrehknopfFunktion() : 0;
}

bool TZeile::CheckDisplayLength(const AnsiString& sText1, const AnsiString& sText2, int nX, int nMaximum, int* pNeuX)
{
    LOGFKT("TZeile::CheckDisplayLength");
    if (nX + sText1.Length() - 1 > nMaximum || nX + sText2.Length() - 1 > nMaximum)
        return false;
    if (pNeuX != nullptr)
        *pNeuX = nMaximum - std::max(sText1.Length(), sText2.Length()) + 1;
    return true;
}

void TZeile::SetGlobalParameter()
{
    LOGFKT("TZeile::SetGlobalParameter");
    ClearGlobalParameterMap();
    for (int nId : {2, 3, 4, 5, 8, 9}) {
        auto* pEintrag = new TGlobalParameter;
        pEintrag->bFlag = true;
        pEintrag->nId = nId;
        InsertGlobalParameterDataIntoMap(nId, pEintrag);
    }
}

// --- Record -----------------------------------------------------------------------------------------

void TZeile::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TZeile::InitFromDB");
    TFunktionsContainerKav::InitFromDB(rDatensatz);
    m_sText1 = rDatensatz.String4;
    m_nXPosition = rDatensatz.Param6;
    m_nZeilenNummer = rDatensatz.Param9;
    m_nGespeicherterWert = static_cast<std::int8_t>(LOBYTE(rDatensatz.Param8));
    m_bAnwahlUeberDrehknopf = rDatensatz.Bool4;
    m_bServiceZeile = rDatensatz.Bool5;
    m_bPasswortSchutz = rDatensatz.Bool6;
    m_eDisplayEbene = static_cast<TEnumDisplayEbene>(LOBYTE(rDatensatz.Param12));
    if (rDatensatz.Next > 0) {
        // A record that the host inserts for an unknown handle is empty (Typ 0), not the side record:
        // then text 2 keeps its value.
        const TDatenStruktur* pNeben = GetDatensatz(m_nSystemHandle, rDatensatz.Next);
        if (pNeben != nullptr && pNeben->Typ == NobexKavFkt::ncNebenDatensatz)
            m_sText2 = pNeben->String4;
    }
}

void TZeile::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TZeile::Write");
    const int nAltNext = rDatensatz.Next;
    TFunktionsContainerKav::Write(rDatensatz);
    rDatensatz.String4 = m_sText1;
    rDatensatz.Param6 = m_nXPosition;
    rDatensatz.Param9 = m_nZeilenNummer;
    rDatensatz.Param8 = m_nGespeicherterWert;
    rDatensatz.Bool4 = m_bAnwahlUeberDrehknopf;
    rDatensatz.Bool5 = m_bServiceZeile;
    rDatensatz.Bool6 = m_bPasswortSchutz;
    rDatensatz.Param12 = m_eDisplayEbene;
    if (nAltNext > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle)), nAltNext);
    rDatensatz.Next = 0;
    if (TDatenStruktur* pNeben = GetNewNebenDatensatz(rDatensatz))
        pNeben->String4 = m_sText2;
}

int TZeile::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                 AnsiString& sMeldung)
{
    LOGFKT("TZeile::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    const int nFunktion = TFunktionsContainerKav::WriteGlobalParameter(pTabelle, pDatensatz, sMeldung);
    if (nFunktion != 4)
        return nFunktion;

    WriteParameter(pDatensatz->Name, m_sName, 2);
    WriteParameter(pDatensatz->String4, m_sText1, 3);
    WriteParameter(pDatensatz->Param6, m_nXPosition, 5);
    WriteParameter(pDatensatz->Bool5, m_bServiceZeile, 8);
    WriteParameter(pDatensatz->Bool6, m_bPasswortSchutz, 9);

    // The target's side record: the record below the target that its Next names. The filtered copy
    // writes its change back into the table when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder(pTabelle->Filter<int>("Parent", pDatensatz->Handle));
    if (!pKinder)
        return -9;
    TDatenStruktur* pNeben = nullptr;
    if (pDatensatz->Next != 0)
        for (TDatenStruktur* p = pKinder->GetFirst(); p != nullptr && pNeben == nullptr; p = pKinder->GetNext())
            if (p->Handle == pDatensatz->Next)
                pNeben = p;
    if (pNeben == nullptr) {
        sMeldung = Format("Handle: %d; Index: %d", pDatensatz->Handle, 1);
        return 0;
    }
    WriteParameter(pNeben->String4, m_sText2, 4);
    sMeldung = "";
    return 4;
}

// --- Grid -------------------------------------------------------------------------------------------

void TZeile::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                             int nZeile)
{
    LOGFKT("TZeile::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    pGrid->OnComboChange = [this](TObject* s, TCell& c, int x, int y) { GridComboBoxChange(s, c, x, y); };
    pGrid->OnEditChange = [this](TObject* s, TCell& c, int x, int y) { GridEditChange(s, c, x, y); };
    pGrid->OnSpinChange = [this](TObject* s, TCell& c, int x, int y) { GridSpinEditChange(s, c, x, y); };
    // Ellipsis, exit, spin overflow and underflow have no effect on a line and are not passed on.
    pGrid->OnSpinOverflow = [](TDrawGridSE*, TObject*, TCell&, int, int, double) {};
    pGrid->OnSpinUnderflow = [](TDrawGridSE*, TObject*, TCell&, int, int, double) {};
    pGrid->OnExitCell = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) { GridExitCell(g, s, c, x, y); };
    pGrid->OnExit = [](TDrawGridSE*, TObject*, TCell&, int, int) {};
    pGrid->OnEllipsisClick = [](TObject*, TCell&, int, int) {};
    pGrid->OnGroupTitleClick = [this](TObject* s, TCell& c, int x, int y, int n) { GridGroupTitleClick(s, c, x, y, n); };

    AddRowCaption(pGrid, 1, "Allgemein", "", m_eGroupTitleState, bErsteZeileAnhaengen);
    if (m_eGroupTitleState == TCell::gtsOffen || m_eGroupTitleState == TCell::gtsImmerOffen || m_bPrinting) {
        AddRowEditFeld(pGrid, "Bezeichnung", 2, m_sName, 0, true, 0);
        AddRowEditFeld(pGrid, "Text (Sprache 1)", 3, m_sText1, 0, true, m_nMaxTextLaenge);
        AddRowEditFeld(pGrid, "Text (Sprache 2)", 4, m_sText2, 0, true, m_nMaxTextLaenge);
        AddRowSpinEdit(pGrid, Format("X-Position des Textes (1..%d)", m_nMaxTextLaenge), 5, m_nMaxTextLaenge, 1, 1,
                       m_nXPosition, 0, true);
        AddRowComboBoxYesList(pGrid, "Service-Zeile", 8, m_bServiceZeile ? 1 : 0, 0, true);
        AddRowComboBoxYesList(pGrid, "Passwort-Schutz", 9, m_bPasswortSchutz ? 1 : 0, 0, true);
    }
    TFunktionsContainerKav::BuildInfoWindow(pGrid, pListView, true, nSpalte, nZeile);
}

void TZeile::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TZeile::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    if (Cell.nRowId != 8 && Cell.nRowId != 9) {
        TFunktionsContainerKav::GridComboBoxChange(pSender, Cell, nCol, nRow);
        return;
    }
    int nWert = -1;
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    if (pCombo != nullptr ? !pCombo->ItemValue(nWert) : !Cell.ComboValue(nWert))
        return;
    bool& rFlag = Cell.nRowId == 8 ? m_bServiceZeile : m_bPasswortSchutz;
    if ((nWert != 0) == rFlag)
        return;
    rFlag = nWert != 0;
    m_bGeaendert = true;
    SchreibeZurueck();
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TZeile::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TZeile::GridEditChange");
    if (pSender == nullptr)
        return;
    if (Cell.nRowId != 3 && Cell.nRowId != 4) {
        TFunktionsContainerKav::GridEditChange(pSender, Cell, nCol, nRow);
        return;
    }
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    const AnsiString sText = (pEdit != nullptr ? pEdit->Text() : Cell.sText).SubString(1, m_nMaxTextLaenge);
    AnsiString& rText = Cell.nRowId == 3 ? m_sText1 : m_sText2;
    if (sText == rText)
        return;
    rText = sText;
    m_bTexteGeaendert = true;
    m_bGeaendert = true;
    SchreibeZurueck();
}

void TZeile::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TZeile::GridSpinEditChange");
    if (pSender == nullptr)
        return;
    if (Cell.nRowId != 5) {
        TFunktionsContainerKav::GridSpinEditChange(pSender, Cell, nCol, nRow);
        return;
    }
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
    const int nWert = pSpin != nullptr ? pSpin->Value() : Cell.nSpinWert;
    if (nWert == m_nXPosition)
        return;
    m_nXPosition = nWert;
    m_bGeaendert = true;
    SchreibeZurueck();
}

void TZeile::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TZeile::GridExitCell");
    if (pSender == nullptr)
        return;
    bool bSchreiben = false;
    bool bCode66 = false;
    const bool bEdit = pSender->ClassName() == "TDrawGridSEEdit";
    if (bEdit && Cell.nRowId == 2) {
        const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
        Umbenennen(pEdit != nullptr ? pEdit->Text() : Cell.sText, bSchreiben, bCode66);
    } else if (IstEditor(pSender)) {
        TFunktionsContainerKav::GridExitCell(pGrid, pSender, Cell, nCol, nRow);
    }

    if (bSchreiben)
        SchreibeZurueck();
    if (bCode66)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, 0, 0);
    if (m_bTexteGeaendert) {
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
        m_bTexteGeaendert = false;
    }
    if (bSchreiben) {
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
    }
    if (bCode66 || m_bGeaendert) {
        TDataBasis* pParent = GetDataPointerFromHandle(m_nParentHandleContainer);
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(pParent));
        m_bGeaendert = false;
    }
}

void TZeile::Umbenennen(const AnsiString& sNeu, bool& bSchreiben, bool& bCode66)
{
    LOGFKT("TZeile::Umbenennen");
    if (sNeu == m_sName)
        return;
    SetName(sNeu);

    tagRecDatenTransport Umbenennung;
    Umbenennung.nHandle = m_nHandle;
    Umbenennung.bCode = 18;
    Umbenennung.pObject = this;
    Umbenennung.sText = sNeu;
    if (SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Umbenennung)) == 0)
        MessageBox(nullptr, AnsiString("Das Objekt konnte nicht umbenannt werden."), AnsiString("Fehler"), MB_OK);

    int nSprache = 0;
    if (SendeUserDevice(66, &nSprache) != 0) {
        bCode66 = true;
        if (nSprache == 1)
            m_sText1 = sNeu.SubString(1, m_nMaxTextLaenge);
        else if (nSprache == 2)
            m_sText2 = sNeu.SubString(1, m_nMaxTextLaenge);
    }
    bSchreiben = true;
}

void TZeile::GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState)
{
    LOGFKT("TZeile::GridGroupTitleClick");
    // The grid raises every click twice: only the first of two successive calls acts.
    if (!m_bGroupTitleFilter) {
        if (Cell.nRowId == 1) {
            if (ChangeGroupTitleState(m_eGroupTitleState))
                PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
        } else {
            TFunktionsContainerKav::GridGroupTitleClick(pSender, Cell, nCol, nRow, nState);
        }
    }
    m_bGroupTitleFilter = !m_bGroupTitleFilter;
}

// --- Factory ----------------------------------------------------------------------------------------

void TZeile::FillFunctionList()
{
    LOGFKT("TZeile::FillFunctionList");
    m_lstFunktionen.clear();
    for (const auto& Eintrag : TZeilenFunktionsKatalog::Eintraege())
        m_lstFunktionen.emplace_back(Eintrag.sText, Eintrag.nNummer, -1, -1, -1);
}

AnsiString TZeile::FunktionsText(int nNummer) const
{
    LOGFKT("TZeile::FunktionsText");
    for (const auto& Wert : m_lstFunktionen)
        if (Wert.nWert == nNummer)
            return Wert.sText;
    return "---";
}

bool TZeile::CheckCreateFunction(int nNummer)
{
    LOGFKT("TZeile::CheckCreateFunction");
    return SendeUserDevice(47, nullptr, nNummer) != 0;
}

bool TZeile::DeleteFunction()
{
    LOGFKT("TZeile::DeleteFunction");
    return DeleteFunction(true);
}

bool TZeile::DeleteFunction(bool bAbfrage)
{
    LOGFKT("TZeile::DeleteFunction");
    return EntferneFunktion(bAbfrage) == TEntfernung::Fertig;
}

TZeile::TEntfernung TZeile::EntferneFunktion(bool bAbfrage)
{
    LOGFKT("TZeile::EntferneFunktion");
    if (SendeUserDevice(48, nullptr, 0, bAbfrage ? 1 : 0) == 0)
        return TEntfernung::Abgelehnt;
    bool bErgebnis = true;
    if (SendeUserDevice(17, nullptr, m_eFunktionsNr) == 0)
        bErgebnis = false;
    else
        bErgebnis = TFunktionsContainerKav::DeleteFunction();
    if (SendeUserDevice(64) == 0)
        bErgebnis = false;
    return bErgebnis ? TEntfernung::Fertig : TEntfernung::Teilweise;
}

void TZeile::EntferneObjekteUnterZeile()
{
    LOGFKT("TZeile::EntferneObjekteUnterZeile");
    // What a function made during a change is not linked to group addresses yet: nothing is asked.
    SendeUserDevice(48, nullptr, 0, 0);
    SendeUserDevice(64);
}

// --- Copy of the old function -----------------------------------------------------------------------

TZeile::TObjektKopie TZeile::KopiereObjekt(const TDataBasis& Objekt) const
{
    LOGFKT("TZeile::KopiereObjekt");
    TObjektKopie Kopie;
    Kopie.nHandle = Objekt.GetHandle();
    const TDatenStruktur* pDatensatz = GetDatensatz(m_nSystemHandle, Objekt.GetHandle());
    if (pDatensatz == nullptr)
        return Kopie;
    // The name the object was made with, as loading takes it from the record.
    Kopie.sName = pDatensatz->Name;
    Kopie.lstDatensaetze.push_back(*pDatensatz);
    // The side records as the object's InitFromDB follows them: Typ 2 below the object, by Next, until
    // a handle leads nowhere (or back into the chain).
    for (int h = pDatensatz->Next; h > 0;) {
        const TDatenStruktur* pNeben = GetDatensatz(m_nSystemHandle, h);
        if (pNeben == nullptr || pNeben->Typ != NobexKavFkt::ncNebenDatensatz || pNeben->Parent != Objekt.GetHandle())
            break;
        const bool bSchonDa = std::any_of(Kopie.lstDatensaetze.begin(), Kopie.lstDatensaetze.end(),
                                          [&](const TDatenStruktur& d) { return d.Handle == pNeben->Handle; });
        if (bSchonDa)
            break;
        Kopie.lstDatensaetze.push_back(*pNeben);
        h = pNeben->Next;
    }
    return Kopie;
}

std::optional<TZeile::TFunktionsKopie> TZeile::KopiereFunktion() const
{
    LOGFKT("TZeile::KopiereFunktion");
    if (m_pFunktionObjekt == nullptr)
        return std::nullopt;
    TFunktionsKopie Kopie;
    Kopie.nNummer = m_eFunktionsNr;
    Kopie.nTyp = m_pFunktionObjekt->GetTyp();
    Kopie.Funktion = KopiereObjekt(*m_pFunktionObjekt);
    // The switching and value functions carry an alarm message; code 17 removes it with its records.
    TKavAlarmMeldung* pAlarm = nullptr;
    if (const auto* pSchalten = dynamic_cast<const TKavFktSchalten*>(m_pFunktionObjekt))
        pAlarm = pSchalten->GetAlarmMeldung();
    else if (const auto* pWert = dynamic_cast<const TKavFktWert*>(m_pFunktionObjekt))
        pAlarm = pWert->GetAlarmMeldung();
    if (pAlarm != nullptr)
        Kopie.Alarm = KopiereObjekt(*pAlarm);
    return Kopie;
}

// --- Restoring the old function ---------------------------------------------------------------------

bool TZeile::LeseKopie(TDataBasis& Objekt, const TObjektKopie& Kopie)
{
    LOGFKT("TZeile::LeseKopie");
    if (Kopie.lstDatensaetze.empty())
        return false;
    // The side records go back first under their own handles (the host gave them back when it deleted
    // them), so that InitFromDB finds them by Next.
    int nErster = 0;
    TDatenStruktur* pVorher = nullptr;
    bool bFrei = true;
    for (std::size_t i = 1; i < Kopie.lstDatensaetze.size() && bFrei; ++i) {
        const TDatenStruktur& Neben = Kopie.lstDatensaetze[i];
        TDatenStruktur* pPlatz = GetDatensatz(m_nSystemHandle, Neben.Handle);
        // A record that the host had to insert is empty; any other belongs to someone else.
        bFrei = pPlatz != nullptr && pPlatz->Typ == 0;
        if (bFrei) {
            *pPlatz = Neben;
            nErster = nErster != 0 ? nErster : Neben.Handle;
            pVorher = pPlatz;
        } else if (pVorher != nullptr) {
            pVorher->Next = 0; // the chain that goes again ends before the foreign record
        }
    }
    if (bFrei) {
        TDatenStruktur Datensatz = Kopie.lstDatensaetze.front();
        Objekt.InitFromDB(Datensatz);
    }
    // Registration writes a new chain into a new record, so the copies go again.
    if (nErster != 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(Kopie.nHandle), LOWORD(m_nSystemHandle)), nErster);
    return bFrei;
}

TKavAlarmMeldung* TZeile::StelleAlarmWiederHer(const TObjektKopie& Kopie)
{
    LOGFKT("TZeile::StelleAlarmWiederHer");
    // The function's record names the alarm message by its handle: it comes back with that handle,
    // unless another object holds it by now.
    if (Kopie.nHandle <= 0 || GetDataPointerFromHandle(Kopie.nHandle) != nullptr)
        return nullptr;
    // Made, it marks that handle used; refused, it gives the handle back, unless something else
    // (a record) held it before.
    TEibHandle* pManager = GetHandleManager();
    const bool bHandleFrei = pManager != nullptr && !pManager->IsUsed(Kopie.nHandle);
    auto pAlarm = std::make_unique<TKavAlarmMeldung>(m_pMainHandle, m_nSystemHandle, m_nHandle, Kopie.sName, Kopie.nHandle);
    if (!LeseKopie(*pAlarm, Kopie) || SendeUserDevice(0, pAlarm.get()) == 0) {
        pAlarm.reset();
        if (bHandleFrei)
            pManager->FreeHandle(Kopie.nHandle);
        return nullptr;
    }
    // The host owns the alarm message from here on.
    TKavAlarmMeldung* pRegistriert = pAlarm.release();
    pRegistriert->DatenAbgleich(false, false);
    return pRegistriert;
}

bool TZeile::StelleFunktionWiederHer(const TFunktionsKopie& Kopie, TKavAlarmMeldung*& pAlarm)
{
    LOGFKT("TZeile::StelleFunktionWiederHer");
    pAlarm = nullptr;
    const TKavFktRegister::TErzeuger* pErzeuger = TKavFktRegister::Finde(Kopie.nNummer);
    if (pErzeuger == nullptr)
        return false;
    // Made with a new handle, which goes back when the host does not take the object.
    TNeuesObjekt<> pFunktion((*pErzeuger)({m_pMainHandle, m_nSystemHandle, m_nHandle, Kopie.Funktion.sName}).release());
    if (!pFunktion || pFunktion->GetTyp() != Kopie.nTyp || !LeseKopie(*pFunktion, Kopie.Funktion))
        return false;
    if (SendeUserDevice(0, pFunktion.get()) == 0)
        return false;
    // Registered: the host owns it, and the line carries it again.
    m_pFunktionObjekt = pFunktion.release();
    m_nFunktionHandle = m_pFunktionObjekt->GetHandle();
    if (Kopie.Alarm) {
        pAlarm = StelleAlarmWiederHer(*Kopie.Alarm);
        if (pAlarm == nullptr)
            return false;
    }
    // As after loading: the function finds its alarm message by its handle.
    m_pFunktionObjekt->DatenAbgleich(false, false);
    return m_pFunktionObjekt->RestoreObjects();
}

void TZeile::RaeumeAuf(TKavAlarmMeldung* pAlarm, int nAlarmHandle)
{
    LOGFKT("TZeile::RaeumeAuf");
    if (m_pFunktionObjekt != nullptr)
        DeleteFunction(false); // its DeleteAlarmMeldung takes the alarm message it found
    else
        EntferneObjekteUnterZeile();
    // An alarm message that its function did not reach goes by itself. The pointer is compared with
    // the host's object of that handle only, never used when the host no longer lists it.
    if (pAlarm != nullptr && GetDataPointerFromHandle(nAlarmHandle) == pAlarm)
        SendeUserDevice(1, pAlarm);
}

int TZeile::NachFehlschlag(const std::optional<TFunktionsKopie>& Kopie, int nAlteNummer)
{
    LOGFKT("TZeile::NachFehlschlag");
    if (m_pFunktionObjekt != nullptr) {
        // The old function's removal was refused after its objects had gone: it makes them again.
        if (m_pFunktionObjekt->RestoreObjects())
            return nAlteNummer;
        DeleteFunction(false);
        return m_pFunktionObjekt != nullptr ? nAlteNummer : static_cast<int>(efKeineFunktion);
    }
    if (!Kopie)
        return efKeineFunktion;
    TKavAlarmMeldung* pAlarm = nullptr;
    if (StelleFunktionWiederHer(*Kopie, pAlarm))
        return Kopie->nNummer;
    RaeumeAuf(pAlarm, Kopie->Alarm ? Kopie->Alarm->nHandle : 0);
    return m_pFunktionObjekt != nullptr ? nAlteNummer : static_cast<int>(efKeineFunktion);
}

// --- The change -------------------------------------------------------------------------------------

bool TZeile::CreateFunction(int& rNummer)
{
    LOGFKT("TZeile::CreateFunction");
    // Returned whenever a refusal leaves the line as it was.
    const int nAlteNummer = m_eFunktionsNr;

    if (!CheckCreateFunction(rNummer)) {
        rNummer = nAlteNummer;
        return false;
    }

    // A number outside the list, or a class this build lacks, is reported before anything goes.
    const TZeilenFunktionsKatalog::TEintrag* pEintrag = TZeilenFunktionsKatalog::Finde(rNummer);
    if (pEintrag == nullptr) {
        MessageBox(nullptr, AnsiString("unbekannte Funktion"), AnsiString("Fehler"), MB_OK);
        rNummer = nAlteNummer;
        return false;
    }
    // The new function draws a new handle; every road on which the host does not take it over gives
    // the handle back.
    TNeuesObjekt<> pNeu;
    if (rNummer != efKeineFunktion) {
        const TKavFktRegister::TErzeuger* pErzeuger = TKavFktRegister::Finde(rNummer);
        if (pErzeuger != nullptr)
            pNeu.reset((*pErzeuger)({m_pMainHandle, m_nSystemHandle, m_nHandle, FunktionsText(rNummer)}).release());
        if (!pNeu || pNeu->GetTyp() != pEintrag->nTyp) {
            MessageBox(nullptr,
                       Format(Ansi("Die Zeilenfunktion \"%s\" (Typ %d) ist in diesem Programm nicht verfügbar."),
                              pEintrag->sText, pEintrag->nTyp),
                       AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
            rNummer = nAlteNummer;
            return false;
        }
    }

    // An old function goes with everything below the line; the copy can bring it back. A line
    // without a function object has nothing to remove, and the host is not asked to.
    const std::optional<TFunktionsKopie> Kopie = KopiereFunktion();
    if (m_pFunktionObjekt != nullptr) {
        switch (EntferneFunktion(true)) {
        case TEntfernung::Abgelehnt:
            rNummer = nAlteNummer;
            return false;
        case TEntfernung::Teilweise:
            rNummer = NachFehlschlag(Kopie, nAlteNummer);
            return false;
        case TEntfernung::Fertig:
            break;
        }
    }
    if (!pNeu) {
        rNummer = efKeineFunktion;
        return true;
    }

    pNeu->SetDefaultFunctionValues();
    bool bErzeugt = pNeu->CreateObjects();
    if (bErzeugt && SendeUserDevice(0, pNeu.get()) != 0) {
        // The host owns the new function from here on.
        m_pFunktionObjekt = pNeu.release();
        m_nFunktionHandle = m_pFunktionObjekt->GetHandle();
        PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(this));
        return true;
    }
    // Without its objects, or not registered: what it made below the line goes, and so does the object.
    // A menu item that made its level-2 menu before the host refused it takes that menu back (code 52,
    // asked as every removal of a level-2 menu is), so that the restored function has none below it.
    if (bErzeugt)
        if (auto* pMenue = dynamic_cast<NobexKavFkt::TKavFktMenuepunkt*>(pNeu.get()))
            pMenue->ModifyDisplayEbene2(NobexKavFkt::TKavFktMenuepunkt::efdKeineFunktion);
    DeleteFunction(true);
    pNeu.reset();
    rNummer = NachFehlschlag(Kopie, nAlteNummer);
    return false;
}

} // namespace NobexKav
