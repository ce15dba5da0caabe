// TDeviceInstanzKav: the logic-gate module - the gate controller folder below the software-module
// folder with its four gate variables; up to four gates, each with two to eight inputs and one
// output, placed by the free-position rules; deleting with the association question; the loader
// and the add and delete chain members.
#include "TDeviceInstanzKav.h"

#include <algorithm>
#include <vector>

#include "Exception.h"
#include "MessageBox.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TEtsObjekt.h"
#include "TFormMain.h"
#include "TLogikgatter.h"
#include "TLogikgatterAusgang.h"
#include "TLogikgatterEingang.h"
#include "TOrdnerVerknuepfungsKontroller.h"
#include "VkTexte.h"
#include "VkTypen.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexModulVk;

namespace {

constexpr const char* ncUnit = "DevInstKav_VerknuepfungsKontroller";
// A folder already holding this many gates refuses another. The gate variables come from a loop
// with its own literal 4, so raising this constant alone would allow more gates than there are
// variables.
constexpr int ncMaxGatter = 4;
constexpr int ncMaxEingaenge = 8;
// Inputs take the first free id from 1 upwards and stop at ncMaxEingaenge, so eight inputs fill 1
// to 8 and the fixed 9 stays clear of them. A higher input limit means moving this id too.
constexpr int ncPosAusgang = 9;

const AnsiString& TextHinweis() { static const AnsiString s = Ansi("Hinweis"); return s; }

// The resource-check entries of n new 1-bit objects in RAM (each input and output has one).
std::list<tagRecObjectType> EinBitObjekte(int n)
{
    // The parenthesised constructor yields n equal entries: 3 for a whole new gate (two inputs and
    // the output), 1 for a single input or output.
    return std::list<tagRecObjectType>(static_cast<std::size_t>(n), tagRecObjectType{1, 0});
}

// The first gap of a sorted list (equal neighbours are no gap), else the largest + 1.
int ErsteLuecke(const std::vector<int>& lstSortiert)
{
    // Needs at least one element in ascending order; the caller sorts and handles the empty list
    // itself. Example: 1, 2, 2, 4 steps over the equal pair, stops at 4 and returns 3; 1, 2, 3
    // returns 4. Room below the first element is not looked at, so 3, 4 returns 5.
    for (std::size_t i = 1; i < lstSortiert.size(); ++i)
        if (lstSortiert[i] != lstSortiert[i - 1] && lstSortiert[i] != lstSortiert[i - 1] + 1)
            return lstSortiert[i - 1] + 1;
    return lstSortiert.back() + 1;
}

} // namespace

// The window handle argument is ignored in favour of MainHandle(). A parent holds at most one such
// folder, so a second request returns false just as a null parent does.
bool TDeviceInstanzKav::CreateVerknuepfungsKontroller(HWND, TDataBasis* pParent, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateVerknuepfungsKontroller");
    if (pParent == nullptr || HasChildOfTyp(pParent, ncKavVerknuepfungsKontroller))
        return false;
    auto* pOrdner = new TOrdnerVerknuepfungsKontroller(MainHandle(), pParent->GetSystemHandle(), pParent->GetHandle(),
                                                       Ansi("Verknüpfungs-Kontroller"), 0);
    if (!NeuesObjektEintragen(pOrdner, 4))
        return false;
    // The variables are created under the folder's handle, so this follows its registration. The
    // tree node comes last and appears only for a folder that got its variables.
    if (!CreateVerknuepfungsKontrollerVariablen(pOrdner->GetHandle(), pOrdner))
        return false;
    if (bKnoten)
        GetFormMain()->MakeNode(pParent, pOrdner, 1);
    return true;
}

// Collects all four entries first and hands them over in a single call, so the one result and the
// one error text stand for the whole set.
bool TDeviceInstanzKav::CreateVerknuepfungsKontrollerVariablen(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateVerknuepfungsKontrollerVariablen");
    std::list<tagRecModifyE2iData> lst;
    for (int i = 1; i <= 4; ++i)
    {
        tagRecModifyE2iData& d = lst.emplace_back();
        d.bArt = ncModifyArtVariable;
        d.emdMemory = 0;
        d.recVariable.sName = "Gatter" + IntToStr(i);
        // The gate number sits in the second byte: 256, 512, 768 and 1024 for Gatter1 to Gatter4,
        // with the low byte 0 each time.
        d.recVariable.nFunktionsNr = 256 * i;
        d.recVariable.eSizeType = 1;
        d.recVariable.fNeu = true;
        d.recVariable.bReserve = 0;
        d.recVariable.ePrioritaet = 3;
        d.recVariable.nWert = 1;
    }
    return SpeicherDatenAnlegen(nHandle, pObjekt, lst, "Fehler beim Anlegen der Variablen.", ncUnit, __LINE__,
                                "CreateVerknuepfungsKontrollerVariablen");
}

// --- Free positions ----------------------------------------------------------------------------------

int TDeviceInstanzKav::GetSpeicherAndTreePosModulVk(TDataBasis* pParent, int& nPosId, int nStart, short nTyp,
                                                    int& nSpeicher)
{
    // Returns how many children of type nTyp the parent has and hands back the free id and the
    // free memory position through the references. Callers compare the count with their limit
    // before they use either value. A null parent counts as one without children: 0, with both
    // positions 1.
    LOGFKT("TDeviceInstanzKav::GetSpeicherAndTreePosModulVk");
    std::vector<int> lstPos;
    std::vector<int> lstSpeicher;
    if (pParent != nullptr)
    {
        TIteratorPair Paar;
        GetChildIteratorPair(pParent, Paar);
        for (auto it = Paar.first; it != Paar.second; ++it)
            if (it->second.Typ == nTyp)
            {
                // Only the gate classes keep a memory position.
                if (nTyp != ncKavLogikgatter && nTyp != ncKavLogikGatterEingang && nTyp != ncKavLogikGatterAusgang)
                    throw Exception(AnsiString("TDeviceInstanzKav::GetSpeicherAndTreePosModulVk - Unbekannter Datentyp"));
                // The two numberings can drift apart, so each gets its own list, sorted and
                // searched by itself. Duplicates stay in, which keeps the list size equal to the
                // number of children.
                lstPos.push_back(it->second.Param1);
                lstSpeicher.push_back(it->second.Param4);
            }
    }
    std::sort(lstPos.begin(), lstPos.end());
    std::sort(lstSpeicher.begin(), lstSpeicher.end());
    // The position id fills a gap below the smallest id in use; the memory position does not.
    if (lstPos.empty())
        nPosId = 1;
    else if (lstPos.front() > nStart)
        nPosId = nStart;
    else
        nPosId = ErsteLuecke(lstPos);
    // With nStart 1 and both lists holding 2 and 3, the id becomes 1 but the memory position 4.
    // With 1, 2 and 4 in both lists, each becomes 3.
    nSpeicher = lstSpeicher.empty() ? 1 : ErsteLuecke(lstSpeicher);
    return static_cast<int>(lstPos.size());
}

// --- Gates, inputs, output ---------------------------------------------------------------------------

bool TDeviceInstanzKav::CreateLogikgatter(HWND, TDataBasis* pOrdner, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateLogikgatter");
    if (pOrdner == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    // One call answers two questions: whether there is room for another gate, and where it goes.
    // At the limit the user gets a notice and the two positions go unused.
    if (GetSpeicherAndTreePosModulVk(pOrdner, nPos, 1, ncKavLogikgatter, nSpeicher) >= ncMaxGatter)
    {
        MessageBox(MainHandle(), GetVkText(vkMaxLogikgatter), TextHinweis(), MB_OK);
        return false;
    }
    // The objects of the two inputs and the output, before anything is made.
    if (!DeviceRessourceCheckObjects(EinBitObjekte(3), {}))
        return false;
    auto* pGatter = new TLogikgatter(MainHandle(), pOrdner->GetSystemHandle(), pOrdner->GetHandle(),
                                     GetVkText(vkLogikgatter), 0);
    pGatter->SetPosId(nPos);
    if (bKnoten)
        GetFormMain()->MakeNode(pOrdner, pGatter, 1);
    pGatter->SetSpeicherPosition(nSpeicher);
    if (!NeuesObjektEintragen(pGatter, nPos))
        return false;
    pGatter->CreateObjects();
    // The order counts. Each input call searches the gate's children again, so the first input
    // must be registered at position 1 before the second looks and takes 2. The && stops at the
    // first failure, and each call repeats the resource check for its own single object.
    return CreateLogikgatterEingang(pGatter) && CreateLogikgatterEingang(pGatter) && CreateLogikgatterAusgang(pGatter);
}

// Serves both the two starting inputs of a new gate and a single input added later through
// AddData_VerknuepfungsKontroller; limit and resources are therefore checked here and not left to
// the caller.
bool TDeviceInstanzKav::CreateLogikgatterEingang(TDataBasis* pGatter)
{
    LOGFKT("TDeviceInstanzKav::CreateLogikgatterEingang");
    if (pGatter == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    if (GetSpeicherAndTreePosModulVk(pGatter, nPos, 1, ncKavLogikGatterEingang, nSpeicher) >= ncMaxEingaenge)
    {
        MessageBox(MainHandle(), GetVkText(vkMaxEingaenge), TextHinweis(), MB_OK);
        return false;
    }
    if (!DeviceRessourceCheckObjects(EinBitObjekte(1), {}))
        return false;
    auto* pEingang = new TLogikgatterEingang(MainHandle(), pGatter->GetSystemHandle(), pGatter->GetHandle(),
                                             GetVkText(vkEingang), 0);
    pEingang->SetPosId(nPos);
    GetFormMain()->MakeNode(pGatter, pEingang, 1);
    pEingang->SetSpeicherPosition(nSpeicher);
    if (!NeuesObjektEintragen(pEingang, nPos))
        return false;
    // By now the input is registered and has its tree node, so a plain return would leave it
    // behind.
    if (!pEingang->CreateObjects())
    {
        // An input without its object is taken out again.
        EntferneObjekt(pEingang);
        return false;
    }
    PostRefresh(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    // An input that fills a gap has a lower id than some made before it: with inputs 1 and 3 the
    // new one gets 2. The gate is therefore named as the branch to sort.
    PostRefresh(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pGatter));
    return true;
}

bool TDeviceInstanzKav::CreateLogikgatterAusgang(TDataBasis* pGatter)
{
    LOGFKT("TDeviceInstanzKav::CreateLogikgatterAusgang");
    if (pGatter == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    // The search serves as a mere count here, since a gate takes one output; id and memory
    // position are fixed below. Memory positions are searched per child type, so the first input
    // and the output may both hold 1.
    if (GetSpeicherAndTreePosModulVk(pGatter, nPos, 1, ncKavLogikGatterAusgang, nSpeicher) >= 1)
    {
        MessageBox(MainHandle(), GetVkText(vkMaxAusgaenge), TextHinweis(), MB_OK);
        return false;
    }
    if (!DeviceRessourceCheckObjects(EinBitObjekte(1), {}))
        return false;
    auto* pAusgang = new TLogikgatterAusgang(MainHandle(), pGatter->GetSystemHandle(), pGatter->GetHandle(),
                                             GetVkText(vkAusgang), 0);
    pAusgang->SetPosId(ncPosAusgang);
    GetFormMain()->MakeNode(pGatter, pAusgang, 1);
    pAusgang->SetSpeicherPosition(1);
    if (!NeuesObjektEintragen(pAusgang, ncPosAusgang))
        return false;
    if (!pAusgang->CreateObjects())
    {
        // Like an input: an output without its object does not stay.
        EntferneObjekt(pAusgang);
        return false;
    }
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// --- Deletion ----------------------------------------------------------------------------------------

bool TDeviceInstanzKav::CheckLogikgatterChildObjVerbunden(TDataBasis* pGatter)
{
    // True means the deletion may go on: either nothing is connected or the question was answered
    // that way. A list that cannot be gathered gives false, so the gate is then left alone.
    LOGFKT("TDeviceInstanzKav::CheckLogikgatterChildObjVerbunden");
    if (pGatter == nullptr)
        return false;
    // The gate's own objects, then those of its inputs, then those of its output.
    std::list<NobexUlvoEts::TEtsObjekt*> lstObjekte;
    std::list<TDataBasis*> lstEingaenge;
    std::list<TDataBasis*> lstAusgaenge;
    if (!GetAllObjektPointer(&lstObjekte, pGatter) ||
        !GetAllPointerFromDatentyp(static_cast<short>(ncKavLogikGatterEingang), lstEingaenge, pGatter) ||
        !GetAllPointerFromDatentyp(static_cast<short>(ncKavLogikGatterAusgang), lstAusgaenge, pGatter))
        return false;
    // Splicing moves the outputs behind the inputs without copying and leaves lstAusgaenge empty,
    // so a single loop gathers the objects of both.
    lstEingaenge.splice(lstEingaenge.end(), lstAusgaenge);
    for (TDataBasis* pKind : lstEingaenge)
        if (!GetAllObjektPointer(&lstObjekte, pKind))
            return false;
    // The first connected object settles it: the question comes up once and its answer is
    // returned, however many further objects are connected.
    for (NobexUlvoEts::TEtsObjekt* p : lstObjekte)
        if (CheckObjectVerbunden(p))
            return FrageAssoziationenLoeschen();
    return true;
}

bool TDeviceInstanzKav::DeleteLogikgatter(TDataBasis* pGatter)
{
    LOGFKT("TDeviceInstanzKav::DeleteLogikgatter");
    // The check runs before anything is removed, so a refused question leaves the gate and its
    // connections untouched.
    if (pGatter == nullptr || !CheckLogikgatterChildObjVerbunden(pGatter))
        return false;
    // Asked once above for the gate and its connections: its objects, every input, then the output,
    // each connection with its objects as the device deletes one object.
    if (!DeleteAllEtsObjectsFromParent(pGatter, false) ||
        !DeleteAllChildsFromDatentyp(pGatter, static_cast<short>(ncKavLogikGatterEingang), false) ||
        !DeleteAllChildsFromDatentyp(pGatter, static_cast<short>(ncKavLogikGatterAusgang), false))
        return false;
    // The gate goes last, after its own objects and its children; when a step above fails, it is
    // still registered.
    EntferneObjekt(pGatter);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

bool TDeviceInstanzKav::DeleteLogikgatterEingang(TDataBasis* pEingang)
{
    LOGFKT("TDeviceInstanzKav::DeleteLogikgatterEingang");
    if (pEingang == nullptr)
        return false;
    // The limit depends on the sibling inputs, so the gate has to be found through the parent
    // handle first; an input whose gate cannot be found is not deleted.
    TDataBasis* pGatter = FindHandle(pEingang->GetParentHandle());
    if (pGatter == nullptr)
        return false;
    int nPos = 0;
    int nSpeicher = 0;
    // The count includes the input to be deleted, so 1 means it is the gate's last, which stays.
    // The two positions found are not needed.
    if (GetSpeicherAndTreePosModulVk(pGatter, nPos, 1, ncKavLogikGatterEingang, nSpeicher) <= 1)
    {
        MessageBox(MainHandle(), GetVkText(vkEingangNichtLoeschbar), TextHinweis(), MB_OK);
        return false;
    }
    // DeleteLogikgatter passes false because it has already asked about the whole gate; nothing
    // has been asked yet for a single input, so this passes true. The input itself is removed only
    // once its objects are gone.
    if (!DeleteAllEtsObjectsFromParent(pEingang, true))
        return false;
    EntferneObjekt(pEingang);
    PostRefresh(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

bool TDeviceInstanzKav::DeleteLogikgatterAusgang(TDataBasis* pAusgang)
{
    LOGFKT("TDeviceInstanzKav::DeleteLogikgatterAusgang");
    // Unlike an input, the output has no minimum number to respect, so the gate is not looked up.
    // A failure to delete its objects keeps the output in place.
    if (pAusgang == nullptr || !DeleteAllEtsObjectsFromParent(pAusgang, true))
        return false;
    EntferneObjekt(pAusgang);
    PostRefresh(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// --- Loading, adding, deleting -------------------------------------------------------------------------

bool TDeviceInstanzKav::InitDaten_VerknuepfungsKontroller(TDatenStruktur& Datensatz)
{
    // Loader for one stored record: picks the class by the record's type and returns false for a
    // foreign type, so that another module can claim it.
    LOGFKT("TDeviceInstanzKav::InitDaten_VerknuepfungsKontroller");
    TDatenStruktur& d = Datensatz;
    TDataBasis* p = nullptr;
    switch (d.Typ)
    {
    case ncKavVerknuepfungsKontroller:
        // The record's stored handle is passed on here, where the Create methods pass 0 for a new
        // object.
        p = new TOrdnerVerknuepfungsKontroller(MainHandle(), d.System, d.Parent, d.Name, d.Handle);
        break;
    case ncKavLogikgatter:
        p = new TLogikgatter(MainHandle(), d.System, d.Parent, d.Name, d.Handle);
        break;
    case ncKavLogikGatterEingang:
        p = new TLogikgatterEingang(MainHandle(), d.System, d.Parent, d.Name, d.Handle);
        break;
    case ncKavLogikGatterAusgang:
        p = new TLogikgatterAusgang(MainHandle(), d.System, d.Parent, d.Name, d.Handle);
        break;
    default:
        return false;
    }
    // The stored values are read in before the object is taken over, so it is entered with them
    // already in place.
    p->InitFromDB(d);
    UebernimmObjekt(p); // a refused record was named in the box; the record is this module's all the same
    return true;
}

bool TDeviceInstanzKav::AddData_VerknuepfungsKontroller(TDataBasis* pParent, short nTyp)
{
    LOGFKT("TDeviceInstanzKav::AddData_VerknuepfungsKontroller");
    if (pParent == nullptr)
        return false;
    // The results of the two calls are not passed on: true says that the type belongs to this
    // module, even when a limit or the resource check stopped the creation. Outputs are not added
    // here, as each new gate brings its own.
    if (nTyp == ncKavLogikgatter)
        CreateLogikgatter(MainHandle(), pParent, true);
    else if (nTyp == ncKavLogikGatterEingang)
        CreateLogikgatterEingang(pParent);
    else
        return false;
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    return true;
}

bool TDeviceInstanzKav::DeleteData_VerknuepfungsKontroller(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::DeleteData_VerknuepfungsKontroller");
    if (pObjekt == nullptr)
        return false;
    bool bGeloescht = false;
    // The controller folder has no case and so is not deleted here. False stands for a foreign
    // type as well as for a deletion that was refused or failed, unlike the add method, where true
    // means the type was recognised.
    switch (pObjekt->GetTyp())
    {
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
    // Posted after a refused deletion too, not just after a successful one.
    PostRefresh(WM_USER_ABGLEICHFORMVERW, 0, 0);
    return bGeloescht;
}

// The logic gates answer no device message.
int TDeviceInstanzKav::UserDeviceMessage_VerknuepfungsKontroller(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::UserDeviceMessage_VerknuepfungsKontroller");
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
// Same contract as above for data transport: the result flag is cleared if the caller gave one,
// and 0 is returned.
int TDeviceInstanzKav::WmUserDatenTransport_VerknuepfungsKontroller(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::WmUserDatenTransport_VerknuepfungsKontroller");
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}

} // namespace KavConfig
