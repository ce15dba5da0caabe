// TDeviceInstanzKav: the scene module - the panel's light-scene function and its up to eight scenes;
// their records, handler, adding and deleting, and the questions before an output's data type or
// value type changes in a way that touches existing scenes.
#include "TDeviceInstanzKav.h"

#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "SzHostAnfragen.h"
#include "SzTexte.h"
#include "SzTypen.h"
#include "TDataBasis.h"
#include "TEtsObjekt.h"
#include "TSzene.h"
#include "TSzenenFunktion.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexModulSz;

namespace {

// Creates the scene function and its scenes, reloads both from their records and deletes scenes
// again. A new scene gets its number in CreateSzene, whether the function's creation, the project
// window or code 56 asks for it. The scene function's requests arrive as codes in
// UserDeviceMessage_ModulSzenenFunktion. Codes 53, 60 and 61 only put a question to the user and
// change nothing, so the sender has to ask first and act on the answer, as with 53 before the
// deletion by code 55.
constexpr int ncMaxSzenen = 8;

// The text is built on first use and kept, so the reference stays valid and nothing depends on the
// order in which global objects are set up.
const AnsiString& TextBestaetigen() { static const AnsiString s = Ansi("Bestätigen"); return s; }
const AnsiString& TextHinweis() { static const AnsiString s = Ansi("Hinweis"); return s; }

} // namespace

// --- Creation ----------------------------------------------------------------------------------------

bool TDeviceInstanzKav::CreateSzenenFunktion(HWND, TDataBasis* pParent, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateSzenenFunktion");
    // A parent holds at most one scene function; a second call ends here without making anything.
    if (pParent == nullptr || HasChildOfTyp(pParent, ncKavSzenenFunktion))
        return false;
    auto* pFunktion = new TSzenenFunktion(MainHandle(), pParent->GetSystemHandle(), pParent->GetHandle(),
                                          GetSzText(stStandardName), 0);
    // Position and default values are set before the write, so that the first stored record
    // already holds them.
    pFunktion->SetPosId(4);
    pFunktion->SetDefaultValues();
    pFunktion->Write(*GetDatenSatz(pFunktion));
    if (!UebernimmObjekt(pFunktion))
        return false;
    pFunktion->CreateObjects();
    if (bKnoten && !KnotenAnlegen(pParent, pFunktion, "CreateSzenenFunktion"))
        return false;
    // A function whose defaults have it switched on starts with one scene; otherwise it stays
    // empty until a scene is asked for.
    if (pFunktion->GetSzenenFunktion() == T_DB_EnumDataBasis::ebTrue)
        return CreateSzene(pFunktion, true);
    return true;
}

// Gives back two results: the return value, which CreateSzene compares with ncMaxSzenen, and the
// lowest free position through pPos. With scenes at 1, 2 and 4 the position is 3, so a gap left by
// a deletion is filled first.
int TDeviceInstanzKav::GetTreePosSzene(TDataBasis* pFunktion, int* pPos)
{
    LOGFKT("TDeviceInstanzKav::GetTreePosSzene");
    return GetTreePosLowestFree(pFunktion, ncKavSzene, pPos);
}

bool TDeviceInstanzKav::CreateSzene(TDataBasis* pFunktion, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateSzene");
    if (pFunktion == nullptr)
        return false;
    int nPos = 1;
    // The call also sets nPos, so it has to come before the name is put together. With eight
    // scenes present the user gets a hint and no object is made.
    if (GetTreePosSzene(pFunktion, &nPos) >= ncMaxSzenen)
    {
        MessageBox(MainHandle(), GetSzText(stMaxSzenen), TextHinweis(), MB_OK);
        return false;
    }
    // The lowest free position is also the scene's number: a device never holds two scenes of one
    // number, and the numbers stay within 1 to 8.
    const AnsiString sName = GetSzText(stLichtszene) + " " + IntToStr(nPos);
    auto* pSzene = new TSzene(MainHandle(), pFunktion->GetSystemHandle(), pFunktion->GetHandle(), sName, 0);
    pSzene->SetPosId(nPos);
    // The same text serves as the object's name and as the scene's own label, both ending in the
    // position number.
    pSzene->SetBezeichnungSzene(sName);
    pSzene->SetDefaultValues();
    // Written once everything is set and before the device takes the object over; the
    // communication objects follow only for a scene that was accepted.
    pSzene->Write(*GetDatenSatz(pSzene));
    if (!UebernimmObjekt(pSzene))
        return false;
    pSzene->CreateObjects();
    // When no node was asked for, the scene is complete at this point and the result is true.
    return !bKnoten || KnotenAnlegen(pFunktion, pSzene, "CreateSzene");
}

// Filters the children by class, in the order in which the device lists them. The list holds plain
// pointers and does not own the scenes; it is empty when the function has none.
std::list<TSzene*> TDeviceInstanzKav::GetSzenen(TDataBasis* pFunktion)
{
    LOGFKT("TDeviceInstanzKav::GetSzenen");
    std::list<TSzene*> lst;
    for (TDataBasis* p : GetChildObjects(pFunktion))
        if (auto* pSzene = dynamic_cast<TSzene*>(p))
            lst.push_back(pSzene);
    return lst;
}

bool TDeviceInstanzKav::DeleteSzene(TDataBasis* pSzene)
{
    LOGFKT("TDeviceInstanzKav::DeleteSzene");
    // The ETS objects have to go first. If their deletion is refused, the scene stays in the
    // device and no refresh is posted.
    if (pSzene == nullptr || !DeleteAllEtsObjectsFromParent(pSzene, true))
        return false;
    EntferneObjekt(pSzene);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// --- Loading, adding, deleting -----------------------------------------------------------------------

bool TDeviceInstanzKav::InitDaten_ModulSzenenFunktion(TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanzKav::InitDaten_ModulSzenenFunktion");
    TDatenStruktur& d = Datensatz;
    TDataBasis* p = nullptr;
    if (d.Typ == ncKavSzenenFunktion)
        p = new TSzenenFunktion(MainHandle(), d.System, d.Parent, d.Name, d.Handle);
    else if (d.Typ == ncKavSzene)
        p = new TSzene(MainHandle(), d.System, d.Parent, d.Name, d.Handle);
    else
        return false;
    // The object is filled from its record before the device takes it over, as with the controller
    // module.
    p->InitFromDB(d);
    UebernimmObjekt(p); // a refused record was named in the box; the record is this module's all the same
    return true;
}

bool TDeviceInstanzKav::AddData_ModulSzenenFunktion(TDataBasis* pParent, short nTyp)
{
    LOGFKT("TDeviceInstanzKav::AddData_ModulSzenenFunktion");
    // The type expected here is that of the scene function, the parent, and not that of the scene
    // to be added.
    if (pParent == nullptr || nTyp != ncKavSzenenFunktion)
        return false;
    // The result is not passed on: true means that the request was meant for this module. With
    // eight scenes the hint appears and the answer is still true.
    CreateSzene(pParent, true);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

bool TDeviceInstanzKav::DeleteData_ModulSzenenFunktion(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::DeleteData_ModulSzenenFunktion");
    // Only single scenes can be deleted this way; for the scene function itself the answer is
    // false.
    if (pObjekt == nullptr || pObjekt->GetTyp() != ncKavSzene)
        return false;
    DeleteSzene(pObjekt);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

// --- Answers to the scene function ---------------------------------------------------------------------

bool TDeviceInstanzKav::CheckAssoziationenSzenenFunktionsObj(TDataBasis* pFunktion)
{
    LOGFKT("TDeviceInstanzKav::CheckAssoziationenSzenenFunktionsObj");
    if (pFunktion == nullptr)
        return false;
    // The scenes' objects go with the function's when it is switched off: they are asked for too.
    std::list<TDataBasis*> lstOwner{pFunktion};
    for (TSzene* pSzene : GetSzenen(pFunktion))
        lstOwner.push_back(pSzene);
    // The search ends at the first connected object, so the user is asked once at most. If the
    // second of three scenes has a connection, the third is no longer looked at, and the user's
    // reply becomes the result.
    for (TDataBasis* pOwner : lstOwner)
    {
        std::list<NobexUlvoEts::TEtsObjekt*> lstObjekte;
        GetAllObjektPointer(&lstObjekte, pOwner);
        for (NobexUlvoEts::TEtsObjekt* p : lstObjekte)
            if (CheckObjectVerbunden(p))
                return FrageAssoziationenLoeschen();
    }
    // Without any connection there is nothing to lose, so consent is given without a question.
    return true;
}

// Removes the function's own ETS objects and then all its scenes, while the function object itself
// stays. The scenes are not touched if the first step fails.
bool TDeviceInstanzKav::DeleteSzenenInstanzen(TDataBasis* pFunktion)
{
    LOGFKT("TDeviceInstanzKav::DeleteSzenenInstanzen");
    // The question was asked for all these objects before (code 53). Each scene goes through the
    // device's deletion of one object, with its own pair of refresh messages.
    if (pFunktion == nullptr || !DeleteAllEtsObjectsFromParent(pFunktion, false) ||
        !DeleteAllChildsFromDatentyp(pFunktion, static_cast<short>(ncKavSzene), false))
        return false;
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// The scene always gets its tree node here. The limit of eight applies as well, since CreateSzene
// checks it.
bool TDeviceInstanzKav::CreateSzenenInstanz(TDataBasis* pFunktion)
{
    LOGFKT("TDeviceInstanzKav::CreateSzenenInstanz");
    return pFunktion != nullptr && CreateSzene(pFunktion, true);
}

// Passes the change of one output to the scenes in turn and stops at the first that refuses. A
// function without scenes gives true.
bool TDeviceInstanzKav::ModifyDefaultValueSzenenAusgaenge(TDataBasis* pFunktion, int nAusgang, bool bFlag)
{
    LOGFKT("TDeviceInstanzKav::ModifyDefaultValueSzenenAusgaenge");
    if (pFunktion == nullptr)
        return false;
    for (TSzene* pSzene : GetSzenen(pFunktion))
        if (!pSzene->ModifyDefaultValues(nAusgang, bFlag))
            return false;
    return true;
}

// Asks before a change that existing scenes depend on; nFormat and nSchluss choose the opening and
// closing text. It goes through the device's records instead of using GetSzenen, because that list
// would silently leave out a record whose object is missing.
bool TDeviceInstanzKav::FrageSzenenAusgang(TDataBasis* pFunktion, int nAusgang, int nFormat, int nSchluss)
{
    LOGFKT("TDeviceInstanzKav::FrageSzenenAusgang");
    if (pFunktion == nullptr)
        return false;
    AnsiString sNamen;
    bool bBetroffen = false;
    TIteratorPair Paar;
    GetChildIteratorPair(pFunktion, Paar);
    for (auto it = Paar.first; it != Paar.second; ++it)
    {
        if (it->second.Typ != ncKavSzene)
            continue;
        // A scene record without its object: the change is refused.
        auto* pSzene = dynamic_cast<TSzene*>(FindHandle(it->second.Handle));
        if (pSzene == nullptr)
            return false;
        if (pSzene->NeedAusgang(nAusgang))
        {
            sNamen += pSzene->GetName(true) + "\n\r";
            bBetroffen = true;
        }
    }
    // No scene uses this output, so the change may go ahead without a message box.
    if (!bBetroffen)
        return true;
    sNamen += "\n\r";
    // The opening text with the output number comes first, then one line per affected scene, an
    // empty line and the closing text. Two affected scenes thus give two name lines between
    // opening and closing.
    const AnsiString sText = MitNummer(nFormat, nAusgang) + sNamen + GetSzText(nSchluss);
    return MessageBox(MainHandle(), sText, TextBestaetigen(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Shares its search and message box with AskUserBeforModifyWerteTyp; the two differ only in the
// texts.
bool TDeviceInstanzKav::AskUserBeforModifyDatentyp(TDataBasis* pFunktion, int nAusgang)
{
    LOGFKT("TDeviceInstanzKav::AskUserBeforModifyDatentyp");
    return FrageSzenenAusgang(pFunktion, nAusgang, stFrageDatentyp, stFrageDatentypSchluss);
}

bool TDeviceInstanzKav::AskUserBeforModifyWerteTyp(TDataBasis* pFunktion, int nAusgang)
{
    LOGFKT("TDeviceInstanzKav::AskUserBeforModifyWerteTyp");
    return FrageSzenenAusgang(pFunktion, nAusgang, stFrageWerteTyp, stFrageWerteTypSchluss);
}

// --- Handlers -----------------------------------------------------------------------------------------

int TDeviceInstanzKav::UserDeviceMessage_ModulSzenenFunktion(HWND, tagWmUserDevice* pAnfrage, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::UserDeviceMessage_ModulSzenenFunktion");
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    if (pAnfrage == nullptr)
        return 0;
    auto Antwort = [](bool b) { return b ? 1 : 0; };
    // A sender that is no scene function becomes null here. The methods that take pFunktion answer
    // null with false, so such a request gets 0; code 66 works without it.
    auto* pFunktion = dynamic_cast<TSzenenFunktion*>(pAnfrage->pObject);
    int nAntwort = 0;
    switch (pAnfrage->bCode)
    {
    case 53: nAntwort = Antwort(CheckAssoziationenSzenenFunktionsObj(pFunktion)); break;
    case 55: nAntwort = Antwort(DeleteSzenenInstanzen(pFunktion)); break;
    case 56: nAntwort = Antwort(CreateSzenenInstanz(pFunktion)); break;
    case 59:
        nAntwort = Antwort(ModifyDefaultValueSzenenAusgaenge(pFunktion, pAnfrage->nValue1, pAnfrage->bParam4Flag()));
        break;
    case 60: nAntwort = Antwort(AskUserBeforModifyDatentyp(pFunktion, pAnfrage->nValue1)); break;
    case 61: nAntwort = Antwort(AskUserBeforModifyWerteTyp(pFunktion, pAnfrage->nValue1)); break;
    case 66: nAntwort = Antwort(CheckAbgleichZeilenBezeichungZuSprache(static_cast<int*>(pAnfrage->pData))); break;
    // An unknown code leaves *pErgebnis at false, so it counts as not handled. The controller
    // module differs: there the sender's type decides.
    default: return 0;
    }
    // Reached for the known codes only. A No from the user is therefore a handled request with the
    // answer 0, which the sender can tell from one that nobody took.
    if (pErgebnis != nullptr)
        *pErgebnis = true;
    return nAntwort;
}

// Scenes take no part in the data transport, so the request is reported as not handled.
int TDeviceInstanzKav::WmUserDatenTransport_ModulSzenenFunktion(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::WmUserDatenTransport_ModulSzenenFunktion");
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
