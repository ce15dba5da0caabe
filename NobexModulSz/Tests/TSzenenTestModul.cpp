/*
 * Plays the host for the scene module in tests: the constructor wires the answers to the device
 * codes, and the create, load and delete calls work on the records and objects behind Host.Kav().
 * No list of scenes is kept here. Szenen and GetTreePosSzene find them again from the records on
 * each call, by parent handle and type, so a scene counts only once its record is written. Spur
 * turns the host's logs into text that reaches back to the last Vergiss, so a test calls Vergiss,
 * acts, and then reads Spur.
 */
#include "TSzenenTestModul.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "AnsiString.h"
#include "MessageBox.h"
#include "Messages.h"
#include "SzTexte.h"
#include "SzTypen.h"

namespace SzTest {

using NobexBasic::tagWmUserDevice;
using NobexModulSz::GetSzText;

TSzenenTestModul::TSzenenTestModul()
{
    // This local lambda hides the member Funktion inside the constructor. Handlers 56 and 59
    // capture it by value because they outlive the constructor. It yields null when pObject is
    // null or is not a scene function, and both handlers then answer 0.
    const auto Funktion = [](tagWmUserDevice& a) { return dynamic_cast<TSzenenFunktion*>(a.pObject); };
    // The handlers keep the this pointer, so the module has to stay at its address for as long as
    // Host can call them.
    Host.SetUserDeviceHandler(53, [this](tagWmUserDevice& a) { return Assoziationen(a); });
    Host.SetUserDeviceHandler(55, [this](tagWmUserDevice& a) { return SzenenLoeschen(a); });
    Host.SetUserDeviceHandler(56, [this, Funktion](tagWmUserDevice& a) -> LRESULT {
        TSzenenFunktion* p = Funktion(a);
        return p != nullptr && CreateSzene(p) ? 1 : 0;
    });
    Host.SetUserDeviceHandler(59, [this, Funktion](tagWmUserDevice& a) -> LRESULT {
        if (Funktion(a) == nullptr)
            return 0;
        // The first scene that refuses ends the loop with 0, and scenes changed before it keep
        // their new values. Without scenes the answer is 1.
        for (TSzene* pSzene : Szenen())
            if (!pSzene->ModifyDefaultValues(a.nValue1, a.bParam4Flag()))
                return 0;
        return 1;
    });
    Host.SetUserDeviceHandler(60, [this](tagWmUserDevice& a) {
        return Frage(a, NobexModulSz::stFrageDatentyp, NobexModulSz::stFrageDatentypSchluss);
    });
    Host.SetUserDeviceHandler(61, [this](tagWmUserDevice& a) {
        return Frage(a, NobexModulSz::stFrageWerteTyp, NobexModulSz::stFrageWerteTypSchluss);
    });
    Host.SetUserDeviceHandler(66, [this](tagWmUserDevice& a) -> LRESULT {
        if (m_nTextFolgtSprache == 0)
            return 0;
        // pData is optional: a caller that passes null still learns from the result 1 that a
        // language is set.
        if (a.pData != nullptr)
            *static_cast<int*>(a.pData) = m_nTextFolgtSprache;
        return 1;
    });
}

// --- Creation ---------------------------------------------------------------------------------------

bool TSzenenTestModul::CreateSzenenFunktion()
{
    // A function record that is already there refuses the call before anything is created, so
    // Funktion keeps its value.
    for (const TDatenStruktur& d : Host.Kav().Datensaetze())
        if (d.Parent == ncRaumbediengeraet && d.Typ == NobexModulSz::ncKavSzenenFunktion)
            return false;
    auto* p = Host.Kav().Uebernehme(std::make_unique<TSzenenFunktion>(
        Host.Host(), ncSystem, ncRaumbediengeraet, GetSzText(NobexModulSz::stStandardName), 0));
    // Set before the steps below, because Szenen returns an empty list as long as Funktion is
    // null.
    Funktion = p;
    p->SetPosId(4);
    p->SetDefaultValues();
    Host.Kav().SchreibeDatensatz(p);
    p->CreateObjects();
    // When the function starts switched on, the result is that of creating the first scene.
    // Otherwise the function alone is enough for true.
    if (p->GetSzenenFunktion() == TSzenenFunktion::TEnumBool::ebTrue)
        return CreateSzene(p);
    return true;
}

// Collects the positions (Param1) of the function's scene records and sorts them, since record
// order says nothing about position. The count includes duplicates and goes to CreateSzene for its
// limit check, while the position comes back through pPos, which must not be null.
int TSzenenTestModul::GetTreePosSzene(const TSzenenFunktion* pFunktion, int* pPos)
{
    std::vector<int> lst;
    for (const TDatenStruktur& d : Host.Kav().Datensaetze())
        if (d.Parent == pFunktion->GetHandle() && d.Typ == NobexModulSz::ncKavSzene)
            lst.push_back(d.Param1);
    std::sort(lst.begin(), lst.end());
    int nPos = 1;
    // With no scenes, or with a lowest position above 1, position 1 is free and nPos stays 1.
    if (!lst.empty() && lst.front() <= 1) {
        nPos = lst.back() + 1;
        // Looks for the first gap; equal neighbours are no gap. For 1, 2, 4 nPos starts at 5, then
        // 4 is neither 2 nor 3, so nPos becomes 3. For 1, 2, 3 no gap is found and 4 remains.
        for (std::size_t i = 1; i < lst.size(); ++i)
            if (lst[i] != lst[i - 1] && lst[i] != lst[i - 1] + 1) {
                nPos = lst[i - 1] + 1;
                break;
            }
    }
    *pPos = nPos;
    return static_cast<int>(lst.size());
}

bool TSzenenTestModul::CreateSzene(TSzenenFunktion* pFunktion)
{
    if (pFunktion == nullptr)
        return false;
    int nPos = 0;
    // The limit is checked before the object exists, so a refusal leaves no record or object
    // behind. nPos is filled by the same call.
    if (GetTreePosSzene(pFunktion, &nPos) >= NobexModulSz::ncMaxSzenen) {
        MessageBox(Host.Handle(), GetSzText(NobexModulSz::stMaxSzenen), Ansi("Hinweis"), MB_OK);
        return false;
    }
    // The name carries the position and not the count: with scenes 1 and 3 present, the new one is
    // number 2.
    const AnsiString sName = GetSzText(NobexModulSz::stLichtszene) + " " + AnsiString(nPos);
    auto* p = Host.Kav().Uebernehme(std::make_unique<TSzene>(Host.Host(), pFunktion->GetSystemHandle(),
                                                             pFunktion->GetHandle(), sName, 0));
    p->SetPosId(nPos);
    p->SetBezeichnungSzene(sName);
    p->SetDefaultValues();
    Host.Kav().SchreibeDatensatz(p);
    p->CreateObjects();
    return true;
}

// Without bFragen, or when no object is linked, no box appears. An owner without objects gives
// true as well, so false means only that the user declined.
bool TSzenenTestModul::EntferneObjekte(int nOwner, bool bFragen)
{
    const auto lstObjekte = Host.Kav().KommObjekteVon(nOwner);
    const bool bVerknuepft =
        std::any_of(lstObjekte.begin(), lstObjekte.end(), [](const auto* k) { return k->bVerknuepft; });
    if (bFragen && bVerknuepft &&
        MessageBox(Host.Handle(), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"), Ansi("Bestätigen"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The identifiers are copied first, so the removal loop does not read through object pointers
    // whose objects it is just removing.
    std::vector<int> lstIds;
    for (const auto* k : lstObjekte)
        lstIds.push_back(k->nIdentifier);
    for (const int nId : lstIds)
        Host.Kav().EntferneKommObjekt(nOwner, nId);
    return true;
}

// Hands the object to the host's standard handling as device code 1, with the object in pData.
// Callers treat the pointer as dead afterwards.
bool TSzenenTestModul::LoescheInstanz(TDataBasis* pObjekt)
{
    tagWmUserDevice Anfrage;
    Anfrage.bCode = 1;
    Anfrage.pData = pObjekt;
    return Host.Kav().StandardUserDevice(Anfrage) != 0;
}

bool TSzenenTestModul::DeleteSzene(TSzene* pSzene)
{
    // The question comes before any removal, so "no" leaves the scene and its objects as they
    // were. The objects go first because they are found through the scene's handle.
    if (pSzene == nullptr || !EntferneObjekte(pSzene->GetHandle(), true))
        return false;
    LoescheInstanz(pSzene);
    PostMessage(Host.Handle(), NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostMessage(Host.Handle(), NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// The result says whether parent and type fit this chain, not whether a scene was made: a refusal
// by CreateSzene still gives true and still posts the message.
bool TSzenenTestModul::AddData(TDataBasis* pEltern, short nTyp)
{
    if (pEltern == nullptr || nTyp != NobexModulSz::ncKavSzenenFunktion)
        return false;
    CreateSzene(dynamic_cast<TSzenenFunktion*>(pEltern));
    PostMessage(Host.Handle(), NobexBasic::WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

// As in AddData, true means that the type was handled. It is also returned when the user answers
// "no" and the scene stays.
bool TSzenenTestModul::DeleteData(TDataBasis* pObjekt)
{
    if (pObjekt == nullptr || pObjekt->GetTyp() != NobexModulSz::ncKavSzene)
        return false;
    DeleteSzene(dynamic_cast<TSzene*>(pObjekt));
    PostMessage(Host.Handle(), NobexBasic::WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

// Rebuilds an object under its stored handle, where the create methods pass 0, and then lets it
// read its values from the record. Loading a function record also points Funktion at the new
// object.
bool TSzenenTestModul::InitDaten(TDatenStruktur& d)
{
    TDataBasis* p = nullptr;
    if (d.Typ == NobexModulSz::ncKavSzenenFunktion)
        p = Funktion = Host.Kav().Uebernehme(
            std::make_unique<TSzenenFunktion>(Host.Host(), d.System, d.Parent, d.Name, d.Handle));
    else if (d.Typ == NobexModulSz::ncKavSzene)
        p = Host.Kav().Uebernehme(std::make_unique<TSzene>(Host.Host(), d.System, d.Parent, d.Name, d.Handle));
    else
        return false;
    p->InitFromDB(d);
    return true;
}

// --- Answers ----------------------------------------------------------------------------------------

LRESULT TSzenenTestModul::Assoziationen(tagWmUserDevice& Anfrage)
{
    auto* pFunktion = dynamic_cast<TSzenenFunktion*>(Anfrage.pObject);
    if (pFunktion == nullptr)
        return 0;
    // The objects of the scenes go with them (code 55): they are asked for here too.
    std::vector<int> lstOwner{pFunktion->GetHandle()};
    for (const TSzene* pSzene : Szenen())
        lstOwner.push_back(pSzene->GetHandle());
    // One box covers all owners: the first linked object asks and its answer is returned at once.
    // If nothing is linked, the answer is 1 without a box.
    for (const int nOwner : lstOwner)
        for (const auto* k : Host.Kav().KommObjekteVon(nOwner))
            if (k->bVerknuepft)
                return MessageBox(Host.Handle(), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"),
                                  Ansi("Bestätigen"), MB_YESNO | MB_ICONQUESTION) == IDYES
                           ? 1
                           : 0;
    return 1;
}

LRESULT TSzenenTestModul::SzenenLoeschen(tagWmUserDevice& Anfrage)
{
    auto* pFunktion = dynamic_cast<TSzenenFunktion*>(Anfrage.pObject);
    // No question is asked here; code 53 is the one that asks. The function object itself stays.
    if (pFunktion == nullptr || !EntferneObjekte(pFunktion->GetHandle(), false))
        return 0;
    // Szenen returns a list of its own, so deleting records inside the loop does not disturb it.
    // If one deletion fails, the scenes before it are already gone and the two messages are not
    // posted.
    for (TSzene* pSzene : Szenen()) {
        EntferneObjekte(pSzene->GetHandle(), false);
        if (!LoescheInstanz(pSzene))
            return 0;
    }
    PostMessage(Host.Handle(), NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostMessage(Host.Handle(), NobexBasic::WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return 1;
}

// Answers 1 when the change may go ahead. The box shows the numbered opening text, one line for
// each scene that needs output nValue1, a blank line and the closing text. With two such scenes it
// lists two names; with none it does not appear.
LRESULT TSzenenTestModul::Frage(tagWmUserDevice& Anfrage, int nFormat, int nSchluss)
{
    if (dynamic_cast<TSzenenFunktion*>(Anfrage.pObject) == nullptr)
        return 0;
    AnsiString sNamen;
    bool bBetroffen = false;
    for (const TSzene* pSzene : Szenen())
        if (pSzene->NeedAusgang(Anfrage.nValue1)) {
            sNamen += pSzene->GetName(true) + "\n\r";
            bBetroffen = true;
        }
    if (!bBetroffen)
        return 1;
    sNamen += "\n\r";
    const AnsiString sText = NobexModulSz::MitNummer(nFormat, Anfrage.nValue1) + sNamen + GetSzText(nSchluss);
    return MessageBox(Host.Handle(), sText, Ansi("Bestätigen"), MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

// --- Looking ----------------------------------------------------------------------------------------

std::vector<TSzene*> TSzenenTestModul::Szenen() const
{
    std::vector<TSzene*> lst;
    if (Funktion == nullptr)
        return lst;
    // Goes by the Funktion member. A record whose object is not found, or is of another class, is
    // left out, so the list holds no null pointers.
    for (const TDatenStruktur& d : const_cast<TSzenenTestModul*>(this)->Host.Kav().Datensaetze())
        if (d.Parent == Funktion->GetHandle() && d.Typ == NobexModulSz::ncKavSzene)
            if (auto* p = dynamic_cast<TSzene*>(Host.Kav().Objekt(d.Handle)))
                lst.push_back(p);
    return lst;
}

TDatenStruktur* TSzenenTestModul::Datensatz(const TDataBasis& Objekt)
{
    return Host.Kav().Finde(Objekt.GetSystemHandle(), Objekt.GetParentHandle(), Objekt.GetHandle());
}

std::vector<TDatenStruktur*> TSzenenTestModul::Kette(const TDatenStruktur& Datensatz)
{
    std::vector<TDatenStruktur*> lst;
    // The start record is not in the result. The chain ends at a Next of 0 or below, or at a
    // handle without a record; the limit of 100 stops a chain that runs in a circle.
    for (int nNext = Datensatz.Next; nNext > 0 && lst.size() < 100;) {
        TDatenStruktur* p = Host.Kav().Finde(Datensatz.System, -1, nNext);
        if (p == nullptr)
            break;
        lst.push_back(p);
        nNext = p->Next;
    }
    return lst;
}

std::vector<int> TSzenenTestModul::Objekte(const TDataBasis& Owner) const
{
    std::vector<int> lst;
    for (const auto* k : Host.Kav().KommObjekteVon(Owner.GetHandle()))
        lst.push_back(k->nIdentifier);
    std::sort(lst.begin(), lst.end());
    return lst;
}

std::vector<std::string> TSzenenTestModul::Spur(int nOwner)
{
    // Posted messages are run first, so that what they set off is in the logs before these are
    // read. Nothing is cleared, and a second call returns the earlier entries again.
    Host.Pump();
    // The message log does not hold the codes, so they are taken from the request log and matched
    // by order. A data transport is stored negative: code 5 becomes -5 and is printed as
    // "TRANSPORT 5".
    std::vector<int> lstCodes;
    for (const auto& a : Host.Aufrufe())
        lstCodes.push_back(a.bDatenTransport ? -a.bCode : a.bCode);
    std::size_t nCode = 0;
    // The modify log keeps its entries over Vergiss, so reading starts behind those already there
    // at that time.
    std::size_t nModify = m_nModifyBasis;
    std::vector<std::string> lst;
    using namespace NobexBasic;
    for (const auto& n : Host.Kav().Nachrichten()) {
        if (!n.bGepostet) {
            switch (n.nMsg) {
            case WM_USER_TREEUPDATE:
                lst.push_back("TREEUPDATE " + std::to_string(n.wParam));
                break;
            case WM_USER_USERDEVICEMESSAGE:
            case WM_USER_DATENTRANSPORT:
                if (nCode < lstCodes.size()) {
                    const int c = lstCodes[nCode++];
                    lst.push_back((c < 0 ? "TRANSPORT " : "CODE ") + std::to_string(c < 0 ? -c : c));
                }
                break;
            case WM_USER_FINDOBJECT:
                if (static_cast<int>(n.lParam) == nOwner)
                    lst.push_back("FIND " + std::to_string(n.wParam & 0xFF));
                break;
            case WM_USER_MODIFYE2IMEMORYDATA:
                if (nModify < Host.Kav().ModifyAufrufe().size())
                    lst.push_back("MODIFY " + std::to_string(Host.Kav().ModifyAufrufe()[nModify++].lstEintraege.size()));
                break;
            default:
                break;
            }
            continue;
        }
        switch (n.nMsg) {
        case WM_USER_TREESORT: // the model's own, not the host's after a modify list
            if (n.pObjekt != nullptr && n.pObjekt->GetHandle() == nOwner)
                lst.push_back("TREESORT");
            break;
        case WM_USER_ABGLEICHFORMVERW:
            lst.push_back("ABGLEICH");
            break;
        case WM_USER_AKTUALISIEREANSICHT:
            lst.push_back("ANSICHT");
            break;
        case WM_USER_AKTUALISIEREANDERE:
            lst.push_back("ANDERE");
            break;
        case WM_USER_UPDATETREENAMES: // the model's (0, 0), not the host's (-1, -1)
            if (n.wParam == 0)
                lst.push_back("TREENAMES");
            break;
        case WM_USER_SETACTIVECELL:
            lst.push_back("ACTIVECELL");
            break;
        case WM_USER_RESSOURCENCHANGED:
            lst.push_back("RESSOURCEN");
            break;
        default:
            break;
        }
    }
    return lst;
}

void TSzenenTestModul::Vergiss()
{
    // Pumping comes before clearing; otherwise messages still waiting would show up in the next
    // trace.
    Host.Pump();
    Host.Kav().ClearNachrichten();
    // Messages and requests must be cleared together, because Spur pairs them by position.
    Host.ClearAufrufe();
    m_nModifyBasis = Host.Kav().ModifyAufrufe().size();
}

} // namespace SzTest
