// TDeviceInstanzKav: message dispatch, multi-type objects, object-table changes (modify lists through
// the resource manager) and the tree operations they use.
#include "TDeviceInstanzKav.h"

#include <algorithm>

#include "DetailMessageBox.h"
#include "Exception.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TCursorHourGlass.h"
#include "TDonToMultiTypeObject.h"
#include "TEtsObjekt.h"
#include "TFormMain.h"
#include "TMemoryData.h"
#include "TMemoryStream.h"
#include "TObjektBasis.h"
#include "TRegister.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

// The module name that FehlerBox and ModifyDatensatz hand to the detail message box, next to the
// line number and the method name.
constexpr const char* ncDatei = "DevInstKav";

// The type number of the sender decides the path in WmUserDatenTransport. The live object is asked
// first and the sender record stands in when there is no object.
int SenderTyp(tagRecHostAnfrage& Anfrage)
{
    if (Anfrage.pSender() != nullptr)
        return Anfrage.pSender()->GetTyp();
    if (Anfrage.pSenderRecord() != nullptr)
        return Anfrage.pSenderRecord()->Typ;
    // Neither object nor record is there. WmUserDatenTransport takes -1 as "no sender" and refuses
    // the request before it looks at the code.
    return -1;
}

} // namespace

// nZeile has to come from the caller as its own __LINE__; taken in here, it would name this
// function instead of the place that failed.
void TDeviceInstanzKav::FehlerBox(const AnsiString& sMeldung, const AnsiString& sDetails, int nZeile, const char* sMethode)
{
    LOGFKT("TDeviceInstanzKav::FehlerBox");
    _ShowDetailMessageBox(sMeldung, AnsiString("Fehler"), sDetails, AnsiString(ncDatei), IntToStr(nZeile),
                          AnsiString(sMethode), MB_ICONWARNING);
}

// The answer true means that the links may go. CheckObjVerbundenMessageBox, ModifyObject and
// CheckUlvoObjectsForDeleteWithIdentifier all ask through here, so the three ways to a deletion
// put the same question.
bool TDeviceInstanzKav::FrageAssoziationen()
{
    LOGFKT("TDeviceInstanzKav::FrageAssoziationen");
    return FrageAssoziationenLoeschen();
}

// --- Dispatch ---------------------------------------------------------------------------------------

template <class TRec>
bool TDeviceInstanzKav::FrageModule(HWND hMain, TRec* pAnfrage,
                                    std::initializer_list<int (TDeviceInstanzKav::*)(HWND, TRec*, bool*)> lstHandler)
{
    LOGFKT("TDeviceInstanzKav::FrageModule");
    // The first module handler that answers the request with non-zero ends the dispatch; a code that
    // a module handles with 0 goes on to the later modules.
    for (const auto fnHandler : lstHandler)
    {
        // The flag starts anew for each handler, so a handler that leaves it alone counts as not
        // responsible, even if it returns a non-zero value.
        bool bBehandelt = false;
        const int nAntwort = (this->*fnHandler)(hMain, pAnfrage, &bBehandelt);
        if (bBehandelt && nAntwort != 0)
            return true;
    }
    return false;
}

// The codes in the switch are answered here for good: a false from one of them is the final answer
// and the module handlers are not tried. Other codes go through the handlers in the order of the
// list, where the first non-zero answer wins.
bool TDeviceInstanzKav::UserDeviceMessage(HWND hMain, tagWmUserDevice* pAnfrage)
{
    LOGFKT("TDeviceInstanzKav::UserDeviceMessage");
    if (pAnfrage == nullptr)
        return false;
    switch (pAnfrage->bCode)
    {
    case 3:
        return ModifyDonToMultiTypeObject(pAnfrage->nValue(), pAnfrage->nParam1(),
                                          static_cast<short>(pAnfrage->nParam2()), pAnfrage->nParam3(),
                                          pAnfrage->bParam4Flag());
    case 25:
        return CheckUlvoObjectsForDelete(pAnfrage->pSender(), pAnfrage->bParam4Flag());
    // pData arrives untyped, so the sender of code 30 has to supply a list of
    // TEnumObjectIdentifier. With a null list no object can match and the check answers true
    // without a question.
    case 30:
        return CheckUlvoObjectsForDeleteWithIdentifier(pAnfrage->pSender(), pAnfrage->bParam4Flag(),
                                                       static_cast<std::list<TEnumObjectIdentifier>*>(pAnfrage->pData));
    // The result of ModifyTreePosId is not passed on; the request counts as handled even when
    // there was nothing to renumber.
    case 38:
        ModifyTreePosId(pAnfrage->pSender(), static_cast<short>(pAnfrage->nParam1()));
        return true;
    default:
        break;
    }
    return FrageModule(hMain, pAnfrage,
                       {&TDeviceInstanzKav::UserDeviceMessage_System, &TDeviceInstanzKav::UserDeviceMessage_Raumbediengeraet,
                        &TDeviceInstanzKav::UserDeviceMessage_ModulTastsensorFunktion,
                        &TDeviceInstanzKav::UserDeviceMessage_VerknuepfungsKontroller,
                        &TDeviceInstanzKav::UserDeviceMessage_ModulReglerFunktion,
                        &TDeviceInstanzKav::UserDeviceMessage_ModulSzenenFunktion});
}

// The type of the sender is looked at before the code. Types 5003 and 5006 each have one code they
// may send; for other senders the switch decides, and codes it does not know go on to the module
// handlers.
bool TDeviceInstanzKav::WmUserDatenTransport(HWND hMain, tagRecDatenTransport* pAnfrage)
{
    LOGFKT("TDeviceInstanzKav::WmUserDatenTransport");
    if (pAnfrage == nullptr)
        return false;
    const int nTyp = SenderTyp(*pAnfrage);
    if (nTyp == -1)
        return false;
    // A sender of type 5003 gets no further than this line: with code 6 the group's object data is
    // collected, with code 8, for instance, the answer is false although the switch below knows
    // that code. If the type came from the sender record, pSender() is null and the cast passes
    // null on.
    if (nTyp == 5003)
        return pAnfrage->bCode == 6 && GetObjektDataFromSubGroup(dynamic_cast<TUlvoGrpAdrSub*>(pAnfrage->pSender()),
                                                                  static_cast<std::list<RecObjektData>*>(pAnfrage->pData));
    // The same rule for type 5006, whose one code is 13.
    if (nTyp == 5006)
        return pAnfrage->bCode == 13 &&
               GetObjektDataFromInternGroup(dynamic_cast<TUlvoInternGrpSub*>(pAnfrage->pSender()),
                                            static_cast<std::list<RecObjektData>*>(pAnfrage->pData));
    switch (pAnfrage->bCode)
    {
    case 8:
        return AddEtsObjectByDisplayOrder(static_cast<short>(pAnfrage->nParam2()), pAnfrage->nParam3(), pAnfrage->nParam4(),
                                          pAnfrage->pSender(), pAnfrage->bFlag() != 0, true) != nullptr;
    // The value goes in through a local copy, so the request keeps its own nParam1 whatever the
    // call does with the variable.
    case 9:
    {
        long lWert = pAnfrage->nParam1();
        return GetEtsObjectByDisplayOrder(static_cast<short>(pAnfrage->nParam2()), lWert,
                                          static_cast<std::list<TEtsObjekt*>*>(pAnfrage->pData));
    }
    // The list is dereferenced for the call, so a missing one is caught first and reads as "not
    // allowed".
    case 10:
        return pAnfrage->pData != nullptr && CheckIfDeleteObjectsAllowed(*static_cast<std::list<int>*>(pAnfrage->pData));
    case 11:
        return ModifyUlvoObject(static_cast<std::list<TEtsObjekt*>*>(pAnfrage->pData));
    case 12:
        return GetUlvoObject(static_cast<std::list<TEtsObjekt*>*>(pAnfrage->pData));
    case 14:
        return DeleteAllUlvoObjectsFromParent(pAnfrage->pSender(), pAnfrage->bFlag() != 0);
    case 15:
        return GetDefaultName(pAnfrage->pSender(), static_cast<AnsiString*>(pAnfrage->pData));
    // Code 16 is refused here on purpose of its own case: without it the code would fall to
    // default and be offered to the module handlers.
    case 16:
        return false;
    // As with code 10, a missing list reads as "not allowed" and is never dereferenced.
    case 17:
        return pAnfrage->pData != nullptr &&
               CheckIfDeleteMultiTypeObjectsAllowed(*static_cast<std::list<int>*>(pAnfrage->pData));
    case 18:
        return UpdateObjNameFromAllChildObj(pAnfrage->pSender(), pAnfrage->sText);
    default:
        break;
    }
    // Reached just by codes without a case above. The order of the handlers matters when two of
    // them know the same code, because the first non-zero answer ends the search.
    return FrageModule(hMain, pAnfrage,
                       {&TDeviceInstanzKav::WmUserDatenTransport_System,
                        &TDeviceInstanzKav::WmUserDatenTransport_Raumbediengeraet,
                        &TDeviceInstanzKav::WmUserDatenTransport_ModulTastsensorFunktion,
                        &TDeviceInstanzKav::WmUserDatenTransport_VerknuepfungsKontroller,
                        &TDeviceInstanzKav::WmUserDatenTransport_ModulReglerFunktion,
                        &TDeviceInstanzKav::WmUserDatenTransport_ModulSzenenFunktion});
}


// --- Multi-type objects -----------------------------------------------------------------------------

bool TDeviceInstanzKav::ModifyDonToMultiTypeObject(int nParentHandle, long lAuswahl, short nObjektNr, int, bool bAbfrage)
{
    // The selection for one object number is turned into a list of single changes, which
    // ModifyE2IMemoryData then carries out. With bAbfrage the user is asked about linked objects
    // first, while nothing has been changed yet.
    LOGFKT("TDeviceInstanzKav::ModifyDonToMultiTypeObject");
    if (!m_pDonToMultiTypeObject)
        return false;
    std::list<tagRecModifyE2iData> lstListe;
    m_pDonToMultiTypeObject->GetModifyDataList(&lstListe, nParentHandle, nObjektNr, lAuswahl, bAbfrage);
    // No changes for this number and selection means that the request could not be served, so the
    // answer is false and not "nothing to do".
    if (lstListe.empty())
        return false;
    if (bAbfrage)
    {
        std::list<TEtsObjekt*> lstObjekte;
        // Besides collecting the objects, this call clears fAbfrage in the records of lstListe.
        // ModifyObject therefore does not put the question a second time when it deletes the same
        // objects.
        FillObjectListFromE2iData(&lstObjekte, &lstListe);
        for (TEtsObjekt* p : lstObjekte)
        {
            // Answer 0 means not linked and the loop goes on, 1 is a Yes that covers the remaining
            // objects, 2 is a No that ends the request. With three objects of which the second and
            // third are linked, the first gives 0, the second asks, and after a Yes the third is
            // not asked about.
            const int nAntwort = CheckObjVerbundenMessageBox(p);
            if (nAntwort == 1)
                break;
            if (nAntwort == 2)
                return false;
        }
    }
    return ModifyE2IMemoryData(&lstListe);
}

bool TDeviceInstanzKav::CheckIfDeleteMultiTypeObjectsAllowed(std::list<int> lstObjektNr)
{
    // Works out which identifiers a deletion of these object numbers would touch and asks once if
    // one of them is linked. It changes no objects. An empty number list, or numbers for which
    // there are no changes, gives false.
    LOGFKT("TDeviceInstanzKav::CheckIfDeleteMultiTypeObjectsAllowed");
    if (lstObjektNr.empty() || !m_pDonToMultiTypeObject)
        return false;
    std::list<tagRecModifyE2iData> lstListe;
    // Numbers of zero or below are passed over. The others are queried with parent 0 and selection
    // 0, and without the prompt flag.
    for (int nNummer : lstObjektNr)
        if (nNummer > 0)
            m_pDonToMultiTypeObject->GetModifyDataList(&lstListe, 0, static_cast<short>(nNummer), 0, false);
    if (lstListe.empty())
        return false;
    std::list<TEnumObjectIdentifier> lstIdents;
    FillListWithObjectIdentFromE2iData(&lstIdents, &lstListe);
    if (lstIdents.empty())
        return true;
    // The identifiers carry no parent, so the search starts at the device and goes down
    // recursively: a linked object with a matching identifier counts wherever it hangs in the
    // tree.
    return CheckUlvoObjectsForDeleteWithIdentifier(GetDevice(), true, &lstIdents);
}

bool TDeviceInstanzKav::FillObjectListFromE2iData(std::list<TEtsObjekt*>* pObjekte, std::list<tagRecModifyE2iData>* pListe)
{
    // Looks up the live object for each record by identifier and parent handle. Records whose
    // object does not exist, or is no TEtsObjekt, are passed over, so true says that the list was
    // processed, not that an object was found.
    LOGFKT("TDeviceInstanzKav::FillObjectListFromE2iData");
    if (pObjekte == nullptr || pListe == nullptr || pListe->empty())
        return false;
    for (tagRecModifyE2iData& Rec : *pListe)
    {
        // Rec is a reference, so the prompt flag is cleared in the caller's list, and also for
        // records whose object is not found below.
        Rec.recObjekt.fAbfrage = false;
        if (auto* p = dynamic_cast<TEtsObjekt*>(
                FindObject(static_cast<TEnumObjectIdentifier>(Rec.recObjekt.eIdentifier), Rec.recObjekt.nParentHandle)))
            pObjekte->push_back(p);
    }
    return true;
}

bool TDeviceInstanzKav::FillListWithObjectIdentFromE2iData(std::list<TEnumObjectIdentifier>* pIdents,
                                                           std::list<tagRecModifyE2iData>* pListe)
{
    // In contrast to FillObjectListFromE2iData nothing is looked up here: each record yields its
    // identifier, whether or not the object exists, and duplicates stay in the list. The prompt
    // flag of the records is cleared here too.
    LOGFKT("TDeviceInstanzKav::FillListWithObjectIdentFromE2iData");
    if (pIdents == nullptr || pListe == nullptr || pListe->empty())
        return false;
    for (tagRecModifyE2iData& Rec : *pListe)
    {
        Rec.recObjekt.fAbfrage = false;
        pIdents->push_back(static_cast<TEnumObjectIdentifier>(Rec.recObjekt.eIdentifier));
    }
    return true;
}

// Depth-first search below pParent for the first object of the type; pParent itself is not a
// candidate. A match deep under an earlier child comes before a later direct child: if child A has
// another type but a child of type 20, and its sibling B is of type 20, a search for 20 returns
// the one under A.
TDataBasis* TDeviceInstanzKav::GetPointerFromDatenTyp(TDataBasis* pParent, short nTyp)
{
    LOGFKT("TDeviceInstanzKav::GetPointerFromDatenTyp");
    if (pParent == nullptr)
        return nullptr;
    TIteratorPair Paar;
    GetChildIteratorPair(pParent, Paar);
    // The handles are copied out first, so the iterator pair is no longer in use when the
    // recursion starts, and each child is looked up freshly by its handle.
    std::vector<int> lstKinder;
    for (auto it = Paar.first; it != Paar.second; ++it)
        lstKinder.push_back(it->second.Handle);
    for (int nHandle : lstKinder)
    {
        TDataBasis* p = FindHandle(nHandle);
        // A handle without object is passed over. So is a child that is the parent itself, which
        // would otherwise send the recursion round without end.
        if (p == nullptr || p == pParent)
            continue;
        if (p->GetTyp() == nTyp)
            return p;
        if (TDataBasis* pTiefer = GetPointerFromDatenTyp(p, nTyp))
            return pTiefer;
    }
    return nullptr;
}

// Gives 0 when there is nothing to ask, 1 for Yes and 2 for No. Null and objects that are no
// TObjektBasis fail the cast and count as not linked. One entry in either group list is enough to
// bring up the question.
int TDeviceInstanzKav::CheckObjVerbundenMessageBox(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CheckObjVerbundenMessageBox");
    const auto* p = dynamic_cast<const TObjektBasis*>(pObjekt);
    if (p == nullptr || (p->vecGrpAdrId.empty() && p->vecInternGrp.empty()))
        return 0;
    return FrageAssoziationen() ? 1 : 2;
}

// --- Object-table changes ---------------------------------------------------------------------------

struct TDeviceInstanzKav::TAufteilung
{
    // The first two lists hold copies of the records to be carried out; ModifyE2IMemoryData works
    // on these copies and not on the caller's records.
    std::list<tagRecModifyE2iData> lstLoeschen;
    std::list<tagRecModifyE2iData> lstAnlegen;
    // From here on the lists serve the resource check alone: type and memory kind of what comes
    // and what goes, with registers and variables together as items and timers apart.
    std::list<tagRecObjectType> lstNeueObjekte;
    std::list<tagRecObjectType> lstAlteObjekte;
    std::list<tagRecSizeType> lstNeueItems;
    std::list<tagRecSizeType> lstAlteItems;
    std::list<tagRecSizeType> lstNeueTimer;
    std::list<tagRecSizeType> lstAlteTimer;
};

// Sorts the changes into deletions and creations, drops those that are already fulfilled, and lets
// the resource manager judge the whole set at once. The device is not changed, but a deletion
// record gets its object type filled in. False means an unknown kind of change, no manager, or not
// enough resources.
bool TDeviceInstanzKav::Aufteilen(std::list<tagRecModifyE2iData>& lstListe, TAufteilung& e)
{
    LOGFKT("TDeviceInstanzKav::Aufteilen");
    for (tagRecModifyE2iData& Rec : lstListe)
    {
        switch (Rec.bArt)
        {
        case ncModifyArtObjekt:
        {
            tagRecModifyObject& o = Rec.recObjekt;
            // The type the object has in the device now; the deletion branch below reads 0 as "no
            // such object".
            const std::uint8_t eDa = GetObjectType(static_cast<TEnumObjectIdentifier>(o.eIdentifier), o.nParentHandle);
            if (o.fNeu)
            {
                // An object that already exists with the wanted type needs neither memory nor
                // creation. If the device reports type 3 and the record asks for 3, it is dropped;
                // if it reports 0, the record goes into both lists below.
                if (eDa == o.eObjektTyp)
                    continue;
                e.lstNeueObjekte.push_back({o.eObjektTyp, Rec.emdMemory});
                e.lstAnlegen.push_back(Rec);
            }
            else
            {
                // For a deletion the type comes from the device, whatever the record said. It has
                // to be set before the record is copied into lstLoeschen, so that the check and
                // the copy name what is really there.
                o.eObjektTyp = eDa;
                // An object that is not there counts as already deleted; the record is dropped
                // without an error.
                if (eDa == 0)
                    continue;
                e.lstAlteObjekte.push_back({o.eObjektTyp, Rec.emdMemory});
                e.lstLoeschen.push_back(Rec);
            }
            break;
        }
        case ncModifyArtRegister:
        {
            const tagRecModifyRegister& r = Rec.recRegister;
            if (r.fNeu)
            {
                // A new register is entered without a look at whether one with the same parent and
                // function number exists.
                e.lstNeueItems.push_back({r.eSizeType, Rec.emdMemory});
                e.lstAnlegen.push_back(Rec);
            }
            else if (GetRegister(r.nParentHandle, r.nFunktionsNr) != nullptr)
            {
                // Only a register that is found gets here. A missing one is left out of both
                // lists, so its deletion raises no error box later in ModifyRegister.
                e.lstAlteItems.push_back({r.eSizeType, Rec.emdMemory});
                e.lstLoeschen.push_back(Rec);
            }
            break;
        }
        // Variables are taken as the record states them, without a look-up in the device, and
        // share the item lists with the registers.
        case ncModifyArtVariable:
            (Rec.recVariable.fNeu ? e.lstNeueItems : e.lstAlteItems).push_back({Rec.recVariable.eSizeType, Rec.emdMemory});
            (Rec.recVariable.fNeu ? e.lstAnlegen : e.lstLoeschen).push_back(Rec);
            break;
        // Timers are also taken without a look-up, but are counted in lists of their own.
        case ncModifyArtTimer:
            (Rec.recTimer.fNeu ? e.lstNeueTimer : e.lstAlteTimer).push_back({Rec.recTimer.eSizeType, Rec.emdMemory});
            (Rec.recTimer.fNeu ? e.lstAnlegen : e.lstLoeschen).push_back(Rec);
            break;
        // One record of unknown kind rejects the whole list, before the manager is asked and
        // before a change is made.
        default:
            return false;
        }
    }
    TRessourcenManager* pManager = GetPointerRessourcenManager();
    if (pManager == nullptr)
        return false;
    // The check gets what goes away together with what comes, so an exchange is judged as one step
    // and not as a pure addition.
    return pManager->CheckSystemRessourcen(e.lstNeueObjekte, e.lstAlteObjekte, e.lstNeueItems, e.lstAlteItems,
                                           e.lstNeueTimer, e.lstAlteTimer);
}

// The trial run for ModifyE2IMemoryData: the same split and the same check, but the sorted lists
// are thrown away and nothing is carried out.
bool TDeviceInstanzKav::RessourcenCheckE2IMemoryData(std::list<tagRecModifyE2iData>* pListe)
{
    LOGFKT("TDeviceInstanzKav::RessourcenCheckE2IMemoryData");
    if (pListe == nullptr)
        return false;
    TAufteilung e;
    return Aufteilen(*pListe, e);
}

// Carries out a list of changes after the resource check has accepted it as a whole. The first
// record that fails ends the run with false; what was done before it stays done, and the two
// window messages at the end are not posted.
bool TDeviceInstanzKav::ModifyE2IMemoryData(std::list<tagRecModifyE2iData>* pListe)
{
    LOGFKT("TDeviceInstanzKav::ModifyE2IMemoryData");
    if (pListe == nullptr)
        return false;
    TCursorHourGlass Sanduhr;
    TAufteilung e;
    if (!Aufteilen(*pListe, e))
        return false;
    // Shared by all ModifyObject calls of this run: after one Yes the later deletions go ahead
    // without a further question.
    bool bGefragt = false;
    // Deletions run before creations, because each creation looks for its memory position in the
    // device data as it is at that moment; the other way round, the space to be freed would still
    // be taken.
    for (std::list<tagRecModifyE2iData>* pTeil : {&e.lstLoeschen, &e.lstAnlegen})
        for (tagRecModifyE2iData& Rec : *pTeil)
        {
            bool bOk = false;
            switch (Rec.bArt)
            {
            case ncModifyArtObjekt: bOk = ModifyObject(&Rec.recObjekt, Rec.emdMemory, &bGefragt); break;
            case ncModifyArtRegister: bOk = ModifyRegister(&Rec.recRegister, Rec.emdMemory); break;
            case ncModifyArtVariable: bOk = ModifyVariable(&Rec.recVariable, Rec.emdMemory); break;
            case ncModifyArtTimer: bOk = ModifyMemoryTimer(&Rec.recTimer, Rec.emdMemory); break;
            default: break;
            }
            if (!bOk)
                return false;
        }
    // Posted and not sent, so the main window sorts the tree and renews the names after this call
    // has returned, and once for the whole list instead of once per record.
    PostMessage(MainHandle(), WM_USER_TREESORT, 1, 0);
    PostMessage(MainHandle(), WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// Creates or deletes one object, depending on fNeu. pGefragt has to be a valid pointer for a
// deletion, since it is read when the object is linked and set after a Yes.
bool TDeviceInstanzKav::ModifyObject(tagRecModifyObject* pRec, std::uint8_t emdMemory, bool* pGefragt)
{
    LOGFKT("TDeviceInstanzKav::ModifyObject");
    const char* sMethode = "TDeviceInstanzKav::ModifyObject";
    if (pRec->fNeu)
    {
        const AnsiString sMeldung = "Fehler beim Anlegen des Objekts.";
        // A record may bring just the parent's handle. The pointer found is stored in the record,
        // because CreateMultiTypeObject gets its data from there.
        if (pRec->pParent == nullptr)
        {
            pRec->pParent = FindHandle(pRec->nParentHandle);
            if (pRec->pParent == nullptr)
            {
                FehlerBox(sMeldung, "Parent not found \n", __LINE__, sMethode);
                return false;
            }
        }
        TRessourcenManager* pManager = GetPointerRessourcenManager();
        if (pManager == nullptr)
            return false;
        int nPosition = 0;
        unsigned char bBit = 0;
        int nObjektNr = 0;
        std::list<tagRecModifiedMemoryPos> lstMoves;
        bool bOptimiert = false;
        AnsiString sFehler;
        // A refusal has two meanings. With bOptimiert false there is no place and the error is
        // final. With bOptimiert true, lstMoves holds shifts of existing items that can make room;
        // they are applied and the search runs a second time, and a second refusal is final.
        if (!pManager->GetObjNrAndMemoryPos(pRec, emdMemory, nPosition, bBit, nObjektNr, &lstMoves, bOptimiert, sFehler))
        {
            if (!bOptimiert)
            {
                FehlerBox(sMeldung, sFehler, __LINE__, sMethode);
                return false;
            }
            // The text of the first attempt is kept, so that a failure of the second shows both
            // reasons.
            const AnsiString sErster = sFehler + "\n\r";
            if (!ModifyDatensatz(lstMoves))
                return false;
            // Fetching the manager again is what gives it the shifted positions:
            // GetPointerRessourcenManager copies the device data into it on each call. Without
            // this the second search would still see the old layout.
            pManager = GetPointerRessourcenManager();
            lstMoves.clear();
            sFehler = AnsiString();
            if (pManager == nullptr ||
                !pManager->GetObjNrAndMemoryPos(pRec, emdMemory, nPosition, bBit, nObjektNr, &lstMoves, bOptimiert, sFehler))
            {
                FehlerBox(sMeldung, sErster + sFehler, __LINE__, sMethode);
                return false;
            }
        }
        // The number from the manager is stored with an offset of 1000, so 5 becomes 1005.
        pRec->wEtsObjektNr = static_cast<std::int16_t>(nObjektNr + 1000);
        pRec->nFunktion = pRec->eObjektTyp;
        TDataBasis* pNeu = CreateMultiTypeObject(pRec, true);
        auto* pObjekt = dynamic_cast<TObjektBasis*>(pNeu);
        if (pObjekt == nullptr)
        {
            MessageBox(MainHandle(), AnsiString("Objekt konnte nicht erzeugt werden."), AnsiString("Fehler"), MB_OK);
            return false;
        }
        // Memory kind, position and both names are set before Write, so that the data record takes
        // them over in one go.
        pObjekt->SetMemory(emdMemory);
        pObjekt->SetRamPosition(static_cast<unsigned long>(nPosition), bBit);
        pObjekt->SetName(pRec->sName);
        pObjekt->SetObjFunctionName(pRec->sFunktionsName);
        pObjekt->Write(*GetDatenSatz(pObjekt));
        // When called from ModifyE2IMemoryData, pRec points into the copy held by TAufteilung, so
        // the object pointer does not show up in the list its caller passed in.
        pRec->pObjekt = pObjekt;
        SetObjectNameInETS3(dynamic_cast<TEtsObjekt*>(pObjekt));
        GetFormMain()->UpdateStatusBar();
        return true;
    }

    TObjektBasis* pObjekt = FindObjectByIdentifier(static_cast<std::uint8_t>(pRec->eIdentifier), pRec->nParentHandle);
    if (pObjekt == nullptr)
    {
        const AnsiString sMeldung = AnsiString("Fehler beim Objekt l\xF6" "schen .");
        FehlerBox(sMeldung, sMeldung + "\nObjekt nicht gefunden.", __LINE__, sMethode);
        return false;
    }
    // The question comes only if the object is linked, the record wants it, the general setting
    // allows it, no bulk operation is running and no Yes was given earlier in this run. If one of
    // these fails, the deletion goes ahead unasked.
    if (CheckObjectVerbunden(pObjekt) && pRec->fAbfrage && bAskAssociations && !bBulkOperation && !*pGefragt)
    {
        // After a No the object still has its links, because they are cut further down.
        if (!FrageAssoziationen())
        {
            GetFormMain()->UpdateStatusBar();
            return false;
        }
        *pGefragt = true;
    }
    // The handle is noted while the object exists; after the deletion pObjekt must not be used,
    // and the check at the end needs the handle.
    const int nHandle = pObjekt->GetHandle();
    // The links to group addresses and to internal groups are cut before the object goes, so that
    // no group is left pointing to it.
    UnLinkAllSubGroups(pObjekt);
    UnLinkAllInternGroups(pObjekt);
    // The deletion uses the same call as code 8 of WmUserDatenTransport, here with 0 as the second
    // argument. Its return value is not used; the look-up of the handle decides about success.
    AddEtsObjectByDisplayOrder(static_cast<short>(pObjekt->nDisplayOrder), 0, pRec->nPosOffset, pRec->pParent,
                               pRec->fAbfrage, true);
    GetFormMain()->UpdateStatusBar();
    // The deletion succeeded only when the object is gone.
    return FindHandle(nHandle) == nullptr;
}

namespace {

struct TFamilie
{
    const char* sAnlegen;
    const char* sLoeschen;
    const char* sFormat;
};

} // namespace

// One body for registers, variables and timers, with the same two-step search for a position as in
// ModifyObject. MANAGERCALL is inserted twice as text and uses the local names pManager,
// nPosition, bBit, nNummer, lstMoves, bOptimiert and sFehler, so renaming one of them breaks the
// uses below. __LINE__ gives the place where the macro is used, so the error boxes of one method
// share a line number and differ by their text. A deletion asks no question about links.
#define KAV_MODIFY_ITEM(NAME, TREC, MANAGERCALL, CREATE, DELETE, ANLEGEN, LOESCHEN, FORMAT)                         \
    bool TDeviceInstanzKav::NAME(TREC* pRec, std::uint8_t emdMemory)                                                 \
    {                                                                                                                \
        LOGFKT("TDeviceInstanzKav::" #NAME);                                                                         \
        const char* sMethode = "TDeviceInstanzKav::" #NAME;                                                          \
        const AnsiString sAnlegen(ANLEGEN);                                                                          \
        if (!pRec->fNeu)                                                                                             \
        {                                                                                                            \
            if (!DELETE(pRec))                                                                                       \
            {                                                                                                        \
                FehlerBox(AnsiString(LOESCHEN), VclFormat::FormatC(FORMAT, pRec->nFunktionsNr, pRec->sName.c_str()), \
                          __LINE__, sMethode);                                                                       \
                return false;                                                                                        \
            }                                                                                                        \
            GetFormMain()->UpdateStatusBar();                                                                        \
            return true;                                                                                             \
        }                                                                                                            \
        if (pRec->pParent == nullptr)                                                                                \
        {                                                                                                            \
            pRec->pParent = FindHandle(pRec->nParentHandle);                                                         \
            if (pRec->pParent == nullptr)                                                                            \
            {                                                                                                        \
                FehlerBox(sAnlegen, "Parent not found \n", __LINE__, sMethode);                                      \
                return false;                                                                                        \
            }                                                                                                        \
        }                                                                                                            \
        TRessourcenManager* pManager = GetPointerRessourcenManager();                                                \
        if (pManager == nullptr)                                                                                     \
            return false;                                                                                            \
        int nPosition = 0;                                                                                           \
        unsigned char bBit = 0;                                                                                      \
        [[maybe_unused]] int nNummer = 0;                                                                            \
        std::list<tagRecModifiedMemoryPos> lstMoves;                                                                 \
        bool bOptimiert = false;                                                                                     \
        AnsiString sFehler;                                                                                          \
        if (!(MANAGERCALL))                                                                                          \
        {                                                                                                            \
            if (!bOptimiert)                                                                                         \
            {                                                                                                        \
                FehlerBox(sAnlegen, sFehler, __LINE__, sMethode);                                                    \
                return false;                                                                                        \
            }                                                                                                        \
            const AnsiString sErster = sFehler + "\n\r";                                                             \
            if (!ModifyDatensatz(lstMoves))                                                                          \
                return false;                                                                                        \
            pManager = GetPointerRessourcenManager();                                                                \
            lstMoves.clear();                                                                                        \
            sFehler = AnsiString();                                                                                  \
            if (pManager == nullptr || !(MANAGERCALL))                                                               \
            {                                                                                                        \
                FehlerBox(sAnlegen, sErster + sFehler, __LINE__, sMethode);                                          \
                return false;                                                                                        \
            }                                                                                                        \
        }                                                                                                            \
        if (CREATE(pRec, emdMemory, static_cast<unsigned long>(nPosition), bBit) == nullptr)                         \
        {                                                                                                            \
            MessageBox(MainHandle(), sAnlegen, AnsiString("Fehler"), MB_OK);                                         \
            return false;                                                                                            \
        }                                                                                                            \
        GetFormMain()->UpdateStatusBar();                                                                            \
        return true;                                                                                                 \
    }

// The manager call may contain commas because they stand within its own parentheses and so do not
// split the macro argument. FORMAT must take an integer and then a C string, in that order. Only
// the timer call fills nNummer, which is why the macro marks it as possibly unused.
KAV_MODIFY_ITEM(ModifyRegister, tagRecModifyRegister,
                pManager->GetRegisterMemoryPos(pRec, emdMemory, nPosition, bBit, &lstMoves, bOptimiert, sFehler),
                CreateRegister, DeleteRegister, "Fehler beim Anlegen des Registers.", "Fehler beim L\xF6schen der Register.",
                "Funktions-Nummer Register: %d, Registername: %s")
KAV_MODIFY_ITEM(ModifyVariable, tagRecModifyVariable,
                pManager->GetVariableMemoryPos(pRec, emdMemory, nPosition, bBit, &lstMoves, bOptimiert, sFehler),
                CreateVariable, DeleteVariable, "Fehler beim Anlegen der Variablen.",
                "Fehler beim L\xF6schen der Variablen.", "Funktions-Nummer Variable: %d, Variablenname: %s")
KAV_MODIFY_ITEM(ModifyMemoryTimer, tagRecModifyTimer,
                pManager->GetTimerNrAndMemoryPos(pRec, emdMemory, nPosition, bBit, nNummer, &lstMoves, bOptimiert,
                                                 sFehler),
                CreateMemoryTimer, DeleteMemoryTimer, "Fehler beim Anlegen des Timers.",
                "Fehler beim L\xF6schen des Timers.", "Funktions-Nummer Timer: %d, Timername: %s")

#undef KAV_MODIFY_ITEM

bool TDeviceInstanzKav::ModifyDatensatz(std::list<tagRecModifiedMemoryPos> lstMoves)
{
    LOGFKT("TDeviceInstanzKav::ModifyDatensatz");
    // The moves of an optimisation are applied as a whole: every entry is checked before the first
    // is applied, so that a faulty entry never leaves items half moved and lying over each other.
    AnsiString sFehler;
    // This pass only reads. It stops at the first faulty entry, so the message names that one and
    // not those after it.
    for (const tagRecModifiedMemoryPos& Move : lstMoves)
    {
        TDataBasis* p = FindHandle(Move.nHandle);
        if (p == nullptr)
        {
            sFehler += "Datensatz wurde nicht gefunden.\n\rHandle: " + IntToStr(Move.nHandle);
            break;
        }
        // These two classes are the ones the second pass can give a position; a further class with
        // a memory position has to be added in both places.
        if (dynamic_cast<TObjektBasis*>(p) == nullptr && dynamic_cast<TMemoryData*>(p) == nullptr)
        {
            sFehler += "Klasse hat den falschen Typ.\n\r\n\rType: " + IntToStr(p->GetTyp()) + "\n\rName: " +
                       p->GetName(true) + "\n\rHandle: " + IntToStr(p->GetHandle());
            break;
        }
    }
    if (!sFehler.IsEmpty())
    {
        _ShowDetailMessageBox(AnsiString("Bei der Bearbeitung sind Fehler aufgetreten."), AnsiString("Fehler"), sFehler,
                              AnsiString(ncDatei), IntToStr(__LINE__), AnsiString("TDeviceInstanzKav::ModifyDatensatz"),
                              MB_ICONWARNING);
        return false;
    }
    for (const tagRecModifiedMemoryPos& Move : lstMoves)
    {
        // The first pass has shown that the handle leads to an object of one of the two classes,
        // so p is not tested again here.
        TDataBasis* p = FindHandle(Move.nHandle);
        if (auto* pObjekt = dynamic_cast<TObjektBasis*>(p))
            pObjekt->SetRamPosition(static_cast<unsigned long>(Move.nPosition), Move.bBit);
        else if (auto* pItem = dynamic_cast<TMemoryData*>(p))
            pItem->SetMemoryPos(static_cast<unsigned long>(Move.nPosition), Move.bBit);
        // The data record is written right after the shift, so that it does not keep the old
        // position.
        p->Write(*GetDatenSatz(p));
    }
    return true;
}

bool TDeviceInstanzKav::DoDonRessourcenCheck(TDataBasis* pObjekt, std::list<tagRecModifyObject>* pListe)
{
    // Asks whether the listed objects would fit under pObjekt, without creating them. The changes
    // for all entries are gathered in one list and checked together, since entries that fit singly
    // may not fit as a set.
    LOGFKT("TDeviceInstanzKav::DoDonRessourcenCheck");
    if (pObjekt == nullptr || pListe == nullptr || pListe->empty() || !m_pDonToMultiTypeObject ||
        GetPointerRessourcenManager() == nullptr)
        return false;
    std::list<tagRecModifyE2iData> lstListe;
    // The handle of pObjekt serves as parent for each entry; the number and the function of the
    // entry choose the changes.
    for (const tagRecModifyObject& Rec : *pListe)
        m_pDonToMultiTypeObject->GetModifyDataList(&lstListe, pObjekt->GetHandle(), Rec.wEtsObjektNr, Rec.nFunktion, false);
    if (lstListe.empty())
        return false;
    return RessourcenCheckE2IMemoryData(&lstListe);
}

TRessourcenManager* TDeviceInstanzKav::GetPointerRessourcenManager()
{
    // The manager is made once, but its data is a copy of the device, renewed on each call. After
    // a change to the device it has to be fetched again through here; a pointer kept from before
    // works on old data until then.
    LOGFKT("TDeviceInstanzKav::GetPointerRessourcenManager");
    // The limits are fixed at the first call, including the number of group addresses, which is
    // not read again later.
    if (!m_pRessourcenManager)
        m_pRessourcenManager =
            std::make_unique<TRessourcenManager>(102, 200, DM().GetAnzGrpAdr(), 1280, 3504, 80, 80);
    // The table starts from an empty stream, so it holds just what CopyStrukturDatenToDB puts in.
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    CopyStrukturDatenToDB(&Tabelle, nullptr);
    m_pRessourcenManager->SetUpdatedDmData(&Tabelle, MainHandle());
    return m_pRessourcenManager.get();
}

TObjektBasis* TDeviceInstanzKav::FindObjectByIdentifier(std::uint8_t bIdentifier, int nParentHandle)
{
    LOGFKT("TDeviceInstanzKav::FindObjectByIdentifier");
    return FindObject(bIdentifier, nParentHandle);
}

TRegister* TDeviceInstanzKav::GetRegister(int nParentHandle, int nFunktionsNr)
{
    // A register is identified by its parent and its function number together. The whole object
    // list is walked and the first match returned, or null; Aufteilen uses this to tell whether a
    // deletion has anything to do.
    LOGFKT("TDeviceInstanzKav::GetRegister");
    for (const auto& [nHandle, pObjekt] : GetPointerList())
        if (pObjekt->GetTyp() == TRegister::ncTyp && pObjekt->GetParentHandle() == nParentHandle)
            if (auto* p = dynamic_cast<TRegister*>(pObjekt.get()); p != nullptr && p->GetFunktionsNr() == nFunktionsNr)
                return p;
    return nullptr;
}

bool TDeviceInstanzKav::CheckUlvoObjectsForDeleteWithIdentifier(TDataBasis* pObjekt, bool bRekursiv,
                                                                 std::list<TEnumObjectIdentifier>* pIdents)
{
    // The answer true means that the deletion may go on. It comes without a question when no
    // linked object has one of the identifiers.
    LOGFKT("TDeviceInstanzKav::CheckUlvoObjectsForDeleteWithIdentifier");
    try
    {
        std::list<int> lstHandles;
        GetAllObjectHandleFromParent(&lstHandles, pObjekt, bRekursiv);
        for (int nHandle : lstHandles)
        {
            auto* p = dynamic_cast<TObjektBasis*>(FindHandle(nHandle));
            if (p == nullptr || !CheckObjectVerbunden(p) || pIdents == nullptr)
                continue;
            // The first linked object that matches brings up the question, and the answer stands
            // for all the others. With the identifiers 72 and 88, a linked object 61 is passed
            // over, a linked 88 asks, and a linked 72 after it is not looked at.
            if (std::find(pIdents->begin(), pIdents->end(), p->eIdentifier) != pIdents->end())
                return FrageAssoziationen();
        }
    }
    catch (const Exception&)
    {
    }
    return true;
}

// --- Tree operations --------------------------------------------------------------------------------

bool TDeviceInstanzKav::GetDefaultName(TDataBasis* pObjekt, AnsiString* pName)
{
    LOGFKT("TDeviceInstanzKav::GetDefaultName");
    if (pObjekt == nullptr || pName == nullptr)
        return false;
    // The table is built at the first call and kept. A hex escape swallows all hex digits that
    // follow it, which is why one literal is split before "en-": joined, the "e" would be read as
    // part of the character code. New names with an umlaut before a letter from a to f, or before
    // a digit, need the same split.
    static const std::map<int, const char*> mapNamen = {
        {204, "interne Gruppenadressen"},
        {6331, "Raumbedienger\xE4t"},
        {6332, "Display"},
        {6333, "Display-Ebene 0"},
        {6336, "Raumtemperaturmessung"},
        {6340, "Rufsystem"},
        {6341, "Meldung"},
        {6342, "Raumtemperaturregler-Funktion"},
        {6343, "Sollwerte"},
        {6344, "Funktionalit\xE4t"},
        {6345, "Stellgr\xF6\xDF" "en- und Status-Ausgabe"},
        {6346, "Verkn\xFCpfungs-Kontroller"},
        {6354, "Sperren"},
        {6355, "Bet\xE4tigung"},
        {6374, "Display-Ebene 1"},
        {6385, "Lichtszenen-Funktion"},
        {6390, "Software-Module"},
        {6391, "e2i-Module"},
    };
    const auto it = mapNamen.find(pObjekt->GetTyp());
    // For a type without an entry the caller's name is left as it was.
    if (it == mapNamen.end())
        return false;
    *pName = it->second;
    return true;
}

bool TDeviceInstanzKav::ModifyTreePosId(TDataBasis* pParent, short nTyp)
{
    // Numbers the children of one type below pParent from 1 upwards, in the order of their Param1.
    // It works on a copy of the device data for selection and sorting and changes the live objects
    // afterwards.
    LOGFKT("TDeviceInstanzKav::ModifyTreePosId");
    if (pParent == nullptr)
        return false;
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    CopyStrukturDatenToDB(&Tabelle, nullptr);
    // The filtered tables are new objects that belong to this method; the unique_ptr frees them on
    // each return.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder(Tabelle.Filter("Parent", pParent->GetHandle()));
    if (!pKinder)
        return false;
    // No children of this type is a success with nothing to do, unlike a missing parent or a
    // failed first filter.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pTyp(pKinder->Filter("Typ", static_cast<int>(nTyp)));
    if (!pTyp || pTyp->Count() == 0)
        return true;
    pTyp->Sort("Param1");
    std::vector<TDataBasis*> lstObjekte;
    // Records without a live object are left out before the numbering starts, so they leave no
    // gap.
    for (TDatenStruktur* p = pTyp->GetFirst(); p != nullptr; p = pTyp->GetNext())
        if (TDataBasis* pObjekt = FindHandle(p->Handle))
            lstObjekte.push_back(pObjekt);
    int n = 1;
    for (TDataBasis* p : lstObjekte)
    {
        // Three children found get 1, 2 and 3, whatever numbers they had. The record is written at
        // once, so that object and record agree.
        p->SetPosId(n++);
        p->Write(*GetDatenSatz(p));
    }
    return true;
}

bool TDeviceInstanzKav::AutoLink()
{
    // Joins fixed pairs of objects through one internal group per pair. The result tells whether
    // both objects of each pair were found.
    LOGFKT("TDeviceInstanzKav::AutoLink");
    struct TPaar
    {
        TEnumObjectIdentifier eErstes;
        TEnumObjectIdentifier eZweites;
        int nGruppe;
        const char* sName;
    };
    // Each row holds two identifiers, the number of the group and its name: the objects 72 and 143
    // meet in group 1, "Ist-Temperatur".
    static const TPaar aPaare[] = {
        {72, 143, 1, "Ist-Temperatur"}, {88, 61, 2, "Statusmeldung allgemein"}, {90, 55, 3, "Meldung Heizen"}};
    bool bAlle = true;
    for (const TPaar& Paar : aPaare)
    {
        TObjektBasis* pErstes = FindObjectByIdent(Paar.eErstes);
        TObjektBasis* pZweites = FindObjectByIdent(Paar.eZweites);
        // A pair with a missing half is left out before its group is created, so no group arises
        // for it, and the remaining pairs are still linked.
        if (pErstes == nullptr || pZweites == nullptr)
        {
            bAlle = false;
            continue;
        }
        if (TUlvoInternGrpSub* pGruppe = CreateInternGrpAdr(Paar.nGruppe, Paar.sName, false, false))
        {
            LinkToInternGroup(pGruppe->GetHandle(), pErstes->GetHandle());
            LinkToInternGroup(pGruppe->GetHandle(), pZweites->GetHandle());
        }
    }
    return bAlle;
}

} // namespace KavConfig
