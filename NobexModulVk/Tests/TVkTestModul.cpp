/*
 * Builds, reloads and deletes logic gates on the host's store of objects and records. A gate, an
 * input and an output are made in the same order: count and place by the stored records, check the
 * limit of communication objects, hand the object to the host, set its positions, write its
 * record, then create its communication objects. The record must be written before the next
 * sibling is placed, because the search reads records and not objects. Deletion asks first, then
 * removes communication objects, then the owner, children before their gate. View refreshes are
 * only posted; Refreshs and Vergiss pump the host before they read or clear its message log.
 */
#include "TVkTestModul.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>

#include "AnsiString.h"
#include "DetailMessageBox.h"
#include "Exception.h"
#include "MessageBox.h"
#include "Messages.h"
#include "VkTexte.h"
#include "VkTypen.h"

namespace VkTest {

using NobexBasic::tagRecModifyE2iData;
using NobexBasic::tagWmUserDevice;
using namespace NobexModulVk;

namespace {

const AnsiString& Hinweis()
{
    static const AnsiString s("Hinweis");
    return s;
}

// The lowest free number of a sorted list: the first gap between neighbours, else the largest + 1.
int ErsteLuecke(const std::vector<int>& lstSortiert)
{
    // Equal neighbours count as no gap, so {1, 2, 2, 4} gives 3. Numbers missing before the first
    // entry are not seen: {2, 3} gives 4, not 1. The list must not be empty, since both the first
    // gap and the fallback rest on an existing entry.
    for (std::size_t i = 1; i < lstSortiert.size(); ++i) {
        const int a = lstSortiert[i - 1];
        const int b = lstSortiert[i];
        if (b != a && b != a + 1)
            return a + 1;
    }
    return lstSortiert.back() + 1;
}

} // namespace

// Has to come before any object is created: a new object that got handle 2 would be taken for the
// software-module folder, below which Ordner() searches.
TVkTestModul::TVkTestModul()
{
    // The system and the software-module folder are no objects of this module; their handles are taken.
    Host.Kav().HandleManager().SetUsed(ncSystem);
    Host.Kav().HandleManager().SetUsed(ncSoftwareOrdner);
    Host.SetStandardName(ncKavVerknuepfungsKontroller, Ansi("Verknüpfungs-Kontroller"));
}

// --- Free positions ---------------------------------------------------------------------------------

int TVkTestModul::GetSpeicherAndTreePosModulVk(TDataBasis* pParent, int& nPosId, int nStart, short nTyp,
                                               int& nSpeicher)
{
    // Another type throws before nPosId and nSpeicher are written. pParent is dereferenced in the
    // loop below, so callers test it for null first.
    if (nTyp != ncKavLogikgatter && nTyp != ncKavLogikGatterEingang && nTyp != ncKavLogikGatterAusgang)
        throw Exception(AnsiString("TDeviceInstanzKav::GetSpeicherAndTreePosModulVk - Unbekannter Datentyp"));
    std::vector<int> lstPos;
    std::vector<int> lstSpeicher;
    // Param1 supplies the position ids and Param4 the memory positions of the siblings with the
    // same type; children of another type neither count nor occupy a number.
    for (const TDatenStruktur& d : Host.Kav().Datensaetze()) {
        if (d.Parent != pParent->GetHandle() || d.Typ != nTyp)
            continue;
        lstPos.push_back(d.Param1);
        lstSpeicher.push_back(d.Param4);
    }
    std::sort(lstPos.begin(), lstPos.end());
    // Both lists are sorted separately, since ErsteLuecke compares neighbours only; after this an
    // index no longer ties a position id to its memory position.
    std::sort(lstSpeicher.begin(), lstSpeicher.end());
    // The position id fills a gap below the smallest id in use; the memory position does not.
    if (lstPos.empty())
        nPosId = 1;
    else if (lstPos.front() > nStart)
        nPosId = nStart;
    else
        nPosId = ErsteLuecke(lstPos);
    // With nStart 1, siblings holding 2 and 3 in both columns give position id 1 but memory
    // position 4; siblings holding 1 and 3 give 2 for both.
    nSpeicher = lstSpeicher.empty() ? 1 : ErsteLuecke(lstSpeicher);
    // Callers compare this count with their maximum or minimum; it is the number of siblings
    // before the planned creation or deletion.
    return static_cast<int>(lstPos.size());
}

// --- Creation ---------------------------------------------------------------------------------------

bool TVkTestModul::CreateVerknuepfungsKontroller(int nParent)
{
    if (nParent == 0)
        return false;
    // One controller per parent: an existing one ends the call before anything is made, so a
    // repeated call adds neither a folder nor variables.
    for (TDataBasis* pKind : Host.Kav().KinderVon(nParent))
        if (pKind->GetTyp() == ncKavVerknuepfungsKontroller)
            return false;
    auto* pOrdner = Host.Kav().Uebernehme(std::make_unique<TOrdnerVerknuepfungsKontroller>(
        Host.Host(), ncSystem, nParent, Ansi("Verknüpfungs-Kontroller"), 0));
    pOrdner->SetPosId(4);
    // The position id is set before this, as the record is written from the object; the handle for
    // the variables is read from the object the host has taken over.
    Host.Kav().SchreibeDatensatz(pOrdner);
    return CreateVerknuepfungsKontrollerVariablen(pOrdner->GetHandle(), pOrdner);
}

bool TVkTestModul::CreateVerknuepfungsKontrollerVariablen(int nHandle, TDataBasis* pObjekt)
{
    // Without an object the entries would carry a null pParent, so the message box replaces the
    // request and nothing is sent.
    if (pObjekt == nullptr) {
        _ShowDetailMessageBox(Ansi("Fehler beim Anlegen der Variablen."), AnsiString("Fehler"), AnsiString(),
                              AnsiString("TVkTestModul"), AnsiString("0"),
                              AnsiString("TDeviceInstanzKav::CreateVerknuepfungsKontrollerVariablen"), MB_ICONWARNING);
        return false;
    }
    std::list<tagRecModifyE2iData> lst;
    // Four entries, one per possible gate, matching the limit in CreateLogikgatter: Gatter1 to
    // Gatter4 with function numbers 256, 512, 768 and 1024. The reference from emplace_back is
    // filled in place, so no entry is copied afterwards.
    for (int i = 1; i <= 4; ++i) {
        tagRecModifyE2iData& e = lst.emplace_back();
        e.bArt = NobexBasic::ncModifyArtVariable;
        e.emdMemory = 0;
        auto& v = e.recVariable;
        v.nParentHandle = nHandle;
        v.pParent = pObjekt;
        v.sName = AnsiString("Gatter") + AnsiString(i);
        v.nFunktionsNr = 256 * i;
        v.eSizeType = 1;
        v.fNeu = true;
        v.ePrioritaet = 3;
        v.nWert = 1;
    }
    // The list is local and travels as a bare address, so it must be sent and not posted:
    // SendMessage returns only after the handler has finished with it. A result of 0 counts as
    // failure.
    return SendMessage(Host.Handle(), NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lst)) != 0;
}

bool TVkTestModul::RessourcenCheck(int nNeueObjekte)
{
    // A negative limit switches the check off. Otherwise the objects present plus the new ones may
    // reach the limit but not pass it: with limit 5 and 3 present, 2 more are allowed and 3 more
    // bring the box.
    if (m_nMaxKommObjekte < 0 ||
        static_cast<int>(Host.Kav().KommObjekte().size()) + nNeueObjekte <= m_nMaxKommObjekte)
        return true;
    // The box of the panel's resource manager, which the host's check uses.
    _ShowDetailMessageBox(Ansi("Nicht genügend System-Resourcen vorhanden."), AnsiString("Fehler"), AnsiString(),
                          AnsiString("TVkTestModul"), AnsiString("0"),
                          AnsiString("TRessourcenManager::CheckSystemRessourcen"), MB_ICONWARNING);
    return false;
}

bool TVkTestModul::CreateLogikgatter(TDataBasis* pOrdner)
{
    if (pOrdner == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    // The count is taken before the new gate exists, so 4 or more refuses a fifth gate; the same
    // call fills in the numbers for the new one.
    if (GetSpeicherAndTreePosModulVk(pOrdner, nPos, 1, ncKavLogikgatter, nSpeicher) >= 4) {
        MessageBox(nullptr, GetVkText(vkMaxLogikgatter), Hinweis(), MB_OK);
        return false;
    }
    // The gate's two inputs and its output, before anything is made.
    if (!RessourcenCheck(3))
        return false;
    // The host takes ownership here and the raw pointer is only borrowed. System and parent handle
    // come from the folder, which makes the gate its child.
    auto* pGatter = Host.Kav().Uebernehme(std::make_unique<TLogikgatter>(
        Host.Host(), pOrdner->GetSystemHandle(), pOrdner->GetHandle(), GetVkText(vkLogikgatter), 0));
    pGatter->SetPosId(nPos);
    pGatter->SetSpeicherPosition(nSpeicher);
    Host.Kav().SchreibeDatensatz(pGatter);
    pGatter->CreateObjects();
    // The operands run from left to right and stop at the first false. In a new gate the first
    // input gets position id 1; its record is then stored, so the second gets 2. Each call repeats
    // the resource check for its own single object.
    return CreateLogikgatterEingang(pGatter) && CreateLogikgatterEingang(pGatter) && CreateLogikgatterAusgang(pGatter);
}

bool TVkTestModul::CreateLogikgatterEingang(TDataBasis* pGatter)
{
    if (pGatter == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    // Eight inputs are the maximum. As the lowest free id is taken, a gate with inputs 1, 2 and 4
    // gets its next one at 3, not at the end.
    if (GetSpeicherAndTreePosModulVk(pGatter, nPos, 1, ncKavLogikGatterEingang, nSpeicher) >= 8) {
        MessageBox(nullptr, GetVkText(vkMaxEingaenge), Hinweis(), MB_OK);
        return false;
    }
    if (!RessourcenCheck(1))
        return false;
    auto* pEingang = Host.Kav().Uebernehme(std::make_unique<TLogikgatterEingang>(
        Host.Host(), pGatter->GetSystemHandle(), pGatter->GetHandle(), GetVkText(vkEingang), 0));
    pEingang->SetPosId(nPos);
    pEingang->SetSpeicherPosition(nSpeicher);
    // Stored before CreateObjects, so a refusal there has to remove the record as well as the
    // object; NimmHeraus does both.
    Host.Kav().SchreibeDatensatz(pEingang);
    if (!pEingang->CreateObjects()) {
        // An input without its object is taken out again.
        NimmHeraus(pEingang);
        return false;
    }
    Poste(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    Poste(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    // This message carries the gate's address, not its handle, and waits in the queue, so the gate
    // has to be alive when a handler uses it.
    Poste(NobexBasic::WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pGatter));
    return true;
}

bool TVkTestModul::CreateLogikgatterAusgang(TDataBasis* pGatter)
{
    if (pGatter == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    // Only the count matters here: one output per gate. The two numbers found are not used, as the
    // output's places are fixed below.
    if (GetSpeicherAndTreePosModulVk(pGatter, nPos, 1, ncKavLogikGatterAusgang, nSpeicher) >= 1) {
        MessageBox(nullptr, GetVkText(vkMaxAusgaenge), Hinweis(), MB_OK);
        return false;
    }
    if (!RessourcenCheck(1))
        return false;
    auto* pAusgang = Host.Kav().Uebernehme(std::make_unique<TLogikgatterAusgang>(
        Host.Host(), pGatter->GetSystemHandle(), pGatter->GetHandle(), GetVkText(vkAusgang), 0));
    // Position id 9 lies behind the ids 1 to 8 that CreateLogikgatterEingang hands out, so it
    // cannot collide with an input. Memory position 1 may equal an input's, because these numbers
    // are searched per type.
    pAusgang->SetPosId(9);
    pAusgang->SetSpeicherPosition(1);
    Host.Kav().SchreibeDatensatz(pAusgang);
    // Like an input: an output without its object does not stay (the gate may get one again).
    if (!pAusgang->CreateObjects()) {
        NimmHeraus(pAusgang);
        return false;
    }
    Poste(NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// --- Deletion ---------------------------------------------------------------------------------------

bool TVkTestModul::CheckLogikgatterChildObjVerbunden(TDataBasis* pGatter)
{
    if (pGatter == nullptr)
        return false;
    // Links can hang on the gate itself, its inputs or its output, so all these owners are
    // gathered before the search.
    std::vector<int> lstOwner{pGatter->GetHandle()};
    for (TLogikgatterEingang* p : Eingaenge(*pGatter))
        lstOwner.push_back(p->GetHandle());
    if (TLogikgatterAusgang* p = Ausgang(*pGatter))
        lstOwner.push_back(p->GetHandle());
    // The first linked object decides: the question is put at once and its answer returned, so the
    // user sees it at most once however many links exist. Without a link there is no question.
    for (const int nOwner : lstOwner)
        for (const auto* pObjekt : Host.Kav().KommObjekteVon(nOwner))
            if (pObjekt->bVerknuepft)
                return MessageBox(nullptr, Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"),
                                  Ansi("Bestätigen"), MB_YESNO | MB_ICONQUESTION) == IDYES;
    return true;
}

bool TVkTestModul::DeleteAllEtsObjectsFromParent(TDataBasis* pParent, bool bFragen)
{
    if (pParent == nullptr)
        return false;
    const auto lstObjekte = Host.Kav().KommObjekteVon(pParent->GetHandle());
    const bool bVerknuepft =
        std::any_of(lstObjekte.begin(), lstObjekte.end(), [](const auto* p) { return p->bVerknuepft; });
    // A refusal leaves every object in place, as the question comes before the first removal. With
    // bFragen false the caller has already asked. An owner without communication objects passes
    // straight through to true.
    if (bFragen && bVerknuepft &&
        MessageBox(nullptr, Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"), Ansi("Bestätigen"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The identifiers are copied out first, so the removal loop does not read through pointers to
    // objects that are being taken away.
    std::vector<int> lstIdentifier;
    for (const auto* p : lstObjekte)
        lstIdentifier.push_back(p->nIdentifier);
    for (const int nIdentifier : lstIdentifier)
        Host.Kav().EntferneKommObjekt(pParent->GetHandle(), nIdentifier);
    return true;
}

// Sends the host's own request with code 1 and the object as its data, as a direct call and not a
// posted message. The caller must not use pObjekt afterwards; messages posted after a removal
// therefore carry only numbers.
void TVkTestModul::NimmHeraus(TDataBasis* pObjekt)
{
    tagWmUserDevice Anfrage;
    Anfrage.bCode = 1;
    Anfrage.pData = pObjekt;
    Host.Kav().StandardUserDevice(Anfrage);
}

// The single question covers the whole gate, so the later steps run with bFragen false. Inputs are
// taken out directly and not through DeleteLogikgatterEingang, whose minimum of one input would
// keep the last one and the gate.
bool TVkTestModul::DeleteLogikgatter(TDataBasis* pGatter)
{
    if (pGatter == nullptr || !CheckLogikgatterChildObjVerbunden(pGatter))
        return false;
    if (!DeleteAllEtsObjectsFromParent(pGatter, false))
        return false;
    // The children are found through the gate's handle and collected before the first removal, so
    // the host's child list is not walked while it changes.
    std::vector<TDataBasis*> lstKinder;
    for (TLogikgatterEingang* p : Eingaenge(*pGatter))
        lstKinder.push_back(p);
    if (TLogikgatterAusgang* p = Ausgang(*pGatter))
        lstKinder.push_back(p);
    // Each child loses its communication objects before it is removed, because they are looked up
    // by the child's handle. A gate with two inputs and an output posts two refreshes for each of
    // its three children and two for itself, eight in all.
    for (TDataBasis* pKind : lstKinder) {
        if (!DeleteAllEtsObjectsFromParent(pKind, false))
            return false;
        NimmHeraus(pKind);
        Poste(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
        Poste(NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    }
    NimmHeraus(pGatter);
    Poste(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    Poste(NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

bool TVkTestModul::DeleteLogikgatterEingang(TDataBasis* pEingang)
{
    if (pEingang == nullptr)
        return false;
    // The gate is looked up by the stored parent handle; an input whose parent is unknown to the
    // host is refused, since its siblings could not be counted.
    TDataBasis* pGatter = Host.Kav().Objekt(pEingang->GetParentHandle());
    if (pGatter == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    // The count includes the input to be deleted: of two inputs one may go, after which the count
    // is 1 and the other stays. Position and memory number are not used here.
    if (GetSpeicherAndTreePosModulVk(pGatter, nPos, 1, ncKavLogikGatterEingang, nSpeicher) <= 1) {
        MessageBox(nullptr, GetVkText(vkEingangNichtLoeschbar), Hinweis(), MB_OK);
        return false;
    }
    // No earlier question was put on this path, so this call asks for itself; declining keeps the
    // input and its objects.
    if (!DeleteAllEtsObjectsFromParent(pEingang, true))
        return false;
    NimmHeraus(pEingang);
    Poste(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    Poste(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    Poste(NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// Unlike the inputs there is no minimum: a gate may stand without an output, and
// CreateLogikgatterAusgang then finds a count of 0 and can make one again.
bool TVkTestModul::DeleteLogikgatterAusgang(TDataBasis* pAusgang)
{
    if (pAusgang == nullptr || !DeleteAllEtsObjectsFromParent(pAusgang, true))
        return false;
    NimmHeraus(pAusgang);
    Poste(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    Poste(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    Poste(NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// --- Loader and chains ------------------------------------------------------------------------------

bool TVkTestModul::InitDaten_VerknuepfungsKontroller(TDatenStruktur& d)
{
    std::unique_ptr<TDataBasis> pObjekt;
    switch (d.Typ) {
    case ncKavVerknuepfungsKontroller:
        pObjekt = std::make_unique<TOrdnerVerknuepfungsKontroller>(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
        break;
    case ncKavLogikgatter:
        pObjekt = std::make_unique<TLogikgatter>(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
        break;
    case ncKavLogikGatterEingang:
        pObjekt = std::make_unique<TLogikgatterEingang>(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
        break;
    case ncKavLogikGatterAusgang:
        pObjekt = std::make_unique<TLogikgatterAusgang>(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
        break;
    default:
        return false;
    }
    // Filled from the record before the host takes it over; after the move pObjekt is empty.
    pObjekt->InitFromDB(d);
    Host.Kav().Uebernehme(std::move(pObjekt));
    return true;
}

bool TVkTestModul::AddData_VerknuepfungsKontroller(TDataBasis* pParent, short nTyp)
{
    if (pParent == nullptr)
        return false;
    // The result says whether the type belongs here, not whether something was made: with the
    // limit box shown, the answer is still true and the refresh is still posted. An output is not
    // added by this way and gives false.
    if (nTyp == ncKavLogikgatter)
        CreateLogikgatter(pParent);
    else if (nTyp == ncKavLogikGatterEingang)
        CreateLogikgatterEingang(pParent);
    else
        return false;
    Poste(NobexBasic::WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

bool TVkTestModul::DeleteData_VerknuepfungsKontroller(TDataBasis* pObjekt)
{
    if (pObjekt == nullptr)
        return false;
    bool bGeloescht = false;
    switch (pObjekt->GetTyp()) {
    case ncKavLogikgatter:
        bGeloescht = DeleteLogikgatter(pObjekt);
        break;
    case ncKavLogikGatterEingang:
        bGeloescht = DeleteLogikgatterEingang(pObjekt);
        break;
    case ncKavLogikGatterAusgang:
        bGeloescht = DeleteLogikgatterAusgang(pObjekt);
        break;
    default:
        return false;
    }
    Poste(NobexBasic::WM_USER_ABGLEICHFORMVERW, 0, 0);
    // Here the result does tell whether the object went, so a declined question gives false just
    // as a foreign type does; the refresh is posted only for the three known types. pObjekt may be
    // gone by now and is not touched.
    return bGeloescht;
}

// --- Helpers ----------------------------------------------------------------------------------------

void TVkTestModul::Poste(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    PostMessage(Host.Handle(), nMsg, wParam, lParam);
}

// The limit is kept twice: RessourcenCheck reads the member before a creation, the host applies
// its own to modify lists. Setting one alone would let the two disagree.
void TVkTestModul::SetMaxKommObjekte(int nMax)
{
    m_nMaxKommObjekte = nMax;
    Host.SetMaxKommObjekte(nMax);
}

TOrdnerVerknuepfungsKontroller* TVkTestModul::Ordner() const
{
    // Looks only below ncSoftwareOrdner; a controller created under another parent is not found,
    // and Gatter() then returns an empty list.
    for (TDataBasis* p : Host.Kav().KinderVon(ncSoftwareOrdner))
        if (auto* pOrdner = dynamic_cast<TOrdnerVerknuepfungsKontroller*>(p))
            return pOrdner;
    return nullptr;
}

std::vector<TLogikgatter*> TVkTestModul::Gatter() const
{
    std::vector<TLogikgatter*> lst;
    if (const TOrdnerVerknuepfungsKontroller* pOrdner = Ordner())
        for (TDataBasis* p : Host.Kav().KinderVon(pOrdner->GetHandle()))
            if (auto* pGatter = dynamic_cast<TLogikgatter*>(p))
                lst.push_back(pGatter);
    // Sorted by position id, so an index in a test means a place in the tree and not the order of
    // creation; a gate that filled a gap appears in that gap.
    std::sort(lst.begin(), lst.end(), [](const auto* a, const auto* b) { return a->GetPosId() < b->GetPosId(); });
    return lst;
}

std::vector<TLogikgatterEingang*> TVkTestModul::Eingaenge(const TDataBasis& Gatter) const
{
    std::vector<TLogikgatterEingang*> lst;
    for (TDataBasis* p : Host.Kav().KinderVon(Gatter.GetHandle()))
        if (auto* pEingang = dynamic_cast<TLogikgatterEingang*>(p))
            lst.push_back(pEingang);
    std::sort(lst.begin(), lst.end(), [](const auto* a, const auto* b) { return a->GetPosId() < b->GetPosId(); });
    return lst;
}

TLogikgatterAusgang* TVkTestModul::Ausgang(const TDataBasis& Gatter) const
{
    for (TDataBasis* p : Host.Kav().KinderVon(Gatter.GetHandle()))
        if (auto* pAusgang = dynamic_cast<TLogikgatterAusgang*>(p))
            return pAusgang;
    return nullptr;
}

TDatenStruktur* TVkTestModul::Datensatz(const TDataBasis& Objekt)
{
    return Host.Kav().Finde(Objekt.GetSystemHandle(), Objekt.GetParentHandle(), Objekt.GetHandle());
}

std::vector<UINT> TVkTestModul::Refreshs()
{
    // Pumped first, so that refreshes posted in turn by the handlers are in the log too. The log
    // is not emptied here; a test that wants the refreshes of one step calls Vergiss before it.
    Host.Pump();
    static const UINT aRefresh[] = {NobexBasic::WM_USER_ABGLEICHFORMVERW, NobexBasic::WM_USER_AKTUALISIEREANSICHT,
                                    NobexBasic::WM_USER_AKTUALISIEREANDERE, NobexBasic::WM_USER_UPDATETREENAMES,
                                    NobexBasic::WM_USER_SETACTIVECELL, NobexBasic::WM_USER_TREESORT};
    std::vector<UINT> lst;
    for (const auto& Nachricht : Host.Kav().Nachrichten())
        if (Nachricht.bGepostet && std::find(std::begin(aRefresh), std::end(aRefresh), Nachricht.nMsg) != std::end(aRefresh))
            lst.push_back(Nachricht.nMsg);
    return lst;
}

void TVkTestModul::Vergiss()
{
    // Messages still waiting would otherwise run after the clearing and show up in the log of the
    // next step.
    Host.Pump();
    Host.Kav().ClearNachrichten();
    Host.ClearAufrufe();
}

} // namespace VkTest
