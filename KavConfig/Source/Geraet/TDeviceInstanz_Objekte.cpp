// TDeviceInstanz: communication objects from device parameters, their links to group addresses and
// internal groups, their flags and names in the engineering tool, and the memory items of a module.
#include "TDeviceInstanz.h"

#include <algorithm>

#include "DetailMessageBox.h"
#include "Ets2Protocol.h"
#include "Exception.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TEts2Cdi.h"
#include "TCursorHourGlass.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TFormMain.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TMemoryTimer.h"
#include "TObjektBasis.h"
#include "TRegister.h"
#include "TStatusAnzeige.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "RecObjektData.h"
#include "TVariable.h"
#include "TWertGuard.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

// Module name that the detail boxes print beside the line number and the method name, so that a
// reported error can be traced to its call.
constexpr const char* ncDatei = "DevInst";

const AnsiString& AssoziationsFrage()
{
    // The literal is split after the hex escape because such an escape takes in all the hex digits
    // that follow it; the split ends it after two digits whatever letter comes next.
    static const AnsiString s("Dieser Vorgang wird Assoziationen l\xF6" "schen.\nFortfahren?");
    return s;
}

} // namespace

// True comes only from the Yes button. The callers ask before they change anything, so that a No
// can leave model and tool as they were.
bool TDeviceInstanz::FrageAssoziationenLoeschen()
{
    LOGFKT("TDeviceInstanz::FrageAssoziationenLoeschen");
    return MessageBox(MainHandle(), AssoziationsFrage(), AnsiString("Best\xE4" "tigen"), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

// Takes an object out of the tree view, the pointer list and the record table, in that order.
// Links are not touched here, so callers that delete linked objects run UnLinkAllSubGroups and
// UnLinkAllInternGroups first. The object must still have its record, and the caller must not use
// pObjekt afterwards.
void TDeviceInstanz::EntferneObjekt(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::EntferneObjekt");
    if (m_pFormVerw != nullptr)
        m_pFormVerw->DeleteNode(nullptr, pObjekt);
    const TDatenStruktur* p = GetDatenSatz(pObjekt);
    // The three keys are copied before anything is deleted, because the record delete at the end
    // needs them when the object has already left the list.
    const int nSystem = p->System;
    const int nParent = p->Parent;
    const int nHandle = p->Handle;
    DeletePointerFromList(pObjekt);
    DeleteDatenSatzAndNext(nSystem, nParent, nHandle);
}

// --- Lookups ----------------------------------------------------------------------------------------

TEtsDeviceParam* TDeviceInstanz::GetEtsDeviceParam()
{
    // Built on first use, because it needs a link to the tool. Without a link the result is null
    // and the next call tries again, so callers have to test it. Once built, it keeps the link and
    // the device id it was given then.
    LOGFKT("TDeviceInstanz::GetEtsDeviceParam");
    if (!m_pEtsDeviceParam && Link() != nullptr)
        m_pEtsDeviceParam = std::make_unique<TEtsDeviceParam>(Link(), m_lEtsDeviceId);
    return m_pEtsDeviceParam.get();
}

// Looks at the direct children of nParentHandle and gives the first match in map order, or null.
// Objects that are no TObjektBasis are passed over by the cast. Use FindObjectByIdent when the
// parent does not matter.
TObjektBasis* TDeviceInstanz::FindObject(TEnumObjectIdentifier eIdentifier, int nParentHandle)
{
    LOGFKT("TDeviceInstanz::FindObject");
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        if (pObjekt->GetParentHandle() == nParentHandle)
            if (auto* p = dynamic_cast<TObjektBasis*>(pObjekt.get()); p != nullptr && p->eIdentifier == eIdentifier)
                return p;
    return nullptr;
}

TObjektBasis* TDeviceInstanz::FindObjectByIdent(TEnumObjectIdentifier eIdentifier)
{
    LOGFKT("TDeviceInstanz::FindObjectByIdent");
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        if (auto* p = dynamic_cast<TObjektBasis*>(pObjekt.get()); p != nullptr && p->eIdentifier == eIdentifier)
            return p;
    return nullptr;
}

// A missing object gives 0 rather than an error, so a caller that must tell "not there" from a
// type value has to use FindObject itself.
std::uint8_t TDeviceInstanz::GetObjectType(TEnumObjectIdentifier eIdentifier, int nParentHandle)
{
    LOGFKT("TDeviceInstanz::GetObjectType");
    const TObjektBasis* p = FindObject(eIdentifier, nParentHandle);
    return p ? static_cast<std::uint8_t>(p->GetObjektTyp()) : 0;
}

// Maps an id of the tool to the object of the model. The cheap type test comes before the cast and
// keeps own objects (807) out. Null means that the tool knows the object but the model does not,
// which the callers treat as nothing to do.
TEtsObjekt* TDeviceInstanz::GetObjectFromDeviceObjectId(long lDeviceObjectId)
{
    LOGFKT("TDeviceInstanz::GetObjectFromDeviceObjectId");
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        if (pObjekt->GetTyp() == TEtsObjekt::ncTyp)
            if (auto* p = dynamic_cast<TEtsObjekt*>(pObjekt.get()); p != nullptr && p->GetDeviceObjectId() == lDeviceObjectId)
                return p;
    return nullptr;
}

// --- Objects of device parameters -------------------------------------------------------------------

bool TDeviceInstanz::CheckObjectParamResult(char cErgebnis, short, int)
{
    LOGFKT("TDeviceInstanz::CheckObjectParamResult");
    // Zero is the one success code of the parameter calls. The display order and the value are
    // handed in by the callers but play no part in the answer.
    return cErgebnis == 0;
}

// Changes a device parameter and brings the objects of the model into line with it: read the old
// value with its objects, remove these from the model, set the new value, create the objects the
// tool reports for it. The result is the last object created. Null stands for a failure, but also
// for a new value that brings no objects, so null alone does not prove an error.
TDataBasis* TDeviceInstanz::AddEtsObjectByDisplayOrder(short nDisplayOrder, long lWert, int nPosOffset,
                                                       TDataBasis* pParent, bool bAbfrage, bool bKnoten)
{
    LOGFKT("TDeviceInstanz::AddEtsObjectByDisplayOrder");
    TCursorHourGlass Sanduhr;
    TEtsDeviceParam* pParam = GetEtsDeviceParam();
    if (pParam == nullptr)
        return nullptr;
    std::list<tagDAL_OBJECT_INFO> lstInfos;
    long lAlt = 0;
    char cErgebnis = 0;
    {
        // The inner block ends the status display as soon as the call returns, before the question
        // about associations can open its box.
        const TStatusAnzeige Anzeige(*m_pFormMain, 2);
        cErgebnis = static_cast<char>(pParam->GetDeviceParamData(nDisplayOrder, lAlt, lstInfos));
    }
    if (!CheckObjectParamResult(cErgebnis, nDisplayOrder, static_cast<int>(lAlt)))
        return nullptr;
    if (!lstInfos.empty())
    {
        // The question comes again afterwards, also when unlinking in ETS2 throws.
        const TWertGuard Fragen(bAskAssociations, bAbfrage, true);
        // A No to the question ends the method before the parameter is set, so tool and model both
        // keep the old value.
        if (!DeleteObjektInstanzen(lstInfos))
            return nullptr;
    }
    // The same list receives the objects of the new value. Entries of the old value left in it
    // would be created again by CreateObjects.
    lstInfos.clear();
    {
        const TStatusAnzeige Anzeige(*m_pFormMain, 2);
        cErgebnis = static_cast<char>(pParam->SetDeviceParamData(nDisplayOrder, lWert, lstInfos));
    }
    if (!CheckObjectParamResult(cErgebnis, nDisplayOrder, static_cast<int>(lWert)))
        return nullptr;
    return CreateObjects(lstInfos, nPosOffset, pParent, nDisplayOrder, bKnoten);
}

// Turns the tool's object descriptions into objects of the model and returns the last one that was
// taken over, or null when the list is empty or none was accepted. bKnoten decides both whether
// the object gets a tree node and whether it is marked hidden.
TDataBasis* TDeviceInstanz::CreateObjects(std::list<tagDAL_OBJECT_INFO>& lstInfos, int nPosOffset, TDataBasis* pParent,
                                          long lDisplayOrder, bool bKnoten)
{
    LOGFKT("TDeviceInstanz::CreateObjects");
    TDataBasis* pLetztes = nullptr;
    for (const tagDAL_OBJECT_INFO& Info : lstInfos)
    {
        // The function text goes in brackets behind the name: "Kanal A" with the function
        // "Schalten" becomes "Kanal A [Schalten]", and without a function text the name stays
        // bare.
        AnsiString sName = Info.sObjectName;
        if (!Info.sFunctionText.IsEmpty())
            sName += " [" + Info.sFunctionText + "]";
        // The system handle comes from the device when there is one, otherwise from the parent,
        // and is 0 when both are missing.
        const int nSystem = m_pDevice ? m_pDevice->GetSystemHandle() : (pParent ? pParent->GetSystemHandle() : 0);
        // The object type of the tool counts from 0 and the enumeration used here lies one higher,
        // so type 0 is stored as 1 and type 7 as 8. CreateMultiTypeObject makes the same shift;
        // the two have to stay alike.
        auto* p = new TEtsObjekt(MainHandle(), nSystem, pParent ? pParent->GetHandle() : 0, sName, Info.lObjectId,
                                 Info.lDeviceObjectId, Info.wObjectNumber, Info.lValueA, lDisplayOrder, Info.lValueB,
                                 TEnumEtsObjektArt(0), TEnumObjectType(Info.bObjectType + 1), TEnumIOTyp(2), 0, 0);
        // The offset moves a whole group of objects: object number 3 with offset 100 gets position
        // 103.
        p->SetPosId(Info.wObjectNumber + nPosOffset);
        p->SetHidden(!bKnoten);
        // Tree node, alignment and record follow only after the object has been accepted. A
        // refused one is left out, and the loop goes on with the next description.
        if (!UebernimmObjekt(p))
            continue;
        if (bKnoten && m_pFormVerw != nullptr)
            m_pFormVerw->AddChildNode2Data(pParent, p, true);
        p->DatenAbgleich(true, false);
        // Written last, so that the record takes up what the steps before it have set on the
        // object.
        p->Write(*GetDatenSatz(p));
        pLetztes = p;
    }
    return pLetztes;
}

// Has the same first half as AddEtsObjectByDisplayOrder, then sets the parameter to 0. It returns
// false when there is no link, when a parameter call fails and when the user says No; in the last
// case the parameter has not been changed.
bool TDeviceInstanz::DeleteEtsObjectByDisplayOrder(short nDisplayOrder, bool bAbfrage)
{
    LOGFKT("TDeviceInstanz::DeleteEtsObjectByDisplayOrder");
    TCursorHourGlass Sanduhr;
    TEtsDeviceParam* pParam = GetEtsDeviceParam();
    if (pParam == nullptr)
        return false;
    std::list<tagDAL_OBJECT_INFO> lstInfos;
    long lAlt = 0;
    if (!CheckObjectParamResult(static_cast<char>(pParam->GetDeviceParamData(nDisplayOrder, lAlt, lstInfos)),
                                nDisplayOrder, static_cast<int>(lAlt)))
        return false;
    if (!lstInfos.empty())
    {
        // The question comes again afterwards, also when unlinking in ETS2 throws.
        const TWertGuard Fragen(bAskAssociations, bAbfrage, true);
        if (!DeleteObjektInstanzen(lstInfos))
            return false;
    }
    // Emptied for reuse as the output of the next call. What the tool reports for value 0 is not
    // made into objects here; only the result code counts.
    lstInfos.clear();
    char cErgebnis = 0;
    {
        const TStatusAnzeige Anzeige(*m_pFormMain, 2);
        cErgebnis = static_cast<char>(pParam->SetDeviceParamData(nDisplayOrder, 0, lstInfos));
    }
    return CheckObjectParamResult(cErgebnis, nDisplayOrder, 0);
}

bool TDeviceInstanz::DeleteEtsObjekt(TEtsObjekt*)
{
    LOGFKT("TDeviceInstanz::DeleteEtsObjekt");
    return false;
}

// Switches off the parameters of the ETS objects listed in Tabelle. The records carry the display
// order in Param16 and the object number in Param4. A failure is shown with the name and number
// from the record, and the walk goes on with the next one.
void TDeviceInstanz::LoescheEtsObjekte(TDatenManager<TDatenStruktur>& Tabelle, bool bAbfrage)
{
    LOGFKT("TDeviceInstanz::LoescheEtsObjekte");
    // The table itself keeps the position of this walk, so nothing called in the loop may start
    // another walk over the same table.
    for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
        if (p->Typ == TEtsObjekt::ncTyp &&
            !DeleteEtsObjectByDisplayOrder(static_cast<short>(p->Param16), bAbfrage))
            MessageBox(MainHandle(),
                       Ansi("Beim Löschen des Objektes in der Ets ist ein Fehler aufgetreten.\nObjektname: ") + p->Name +
                           "\nNummer: " + IntToStr(p->Param4),
                       AnsiString("Import"), MB_OK | MB_ICONWARNING);
}

// Reads the value of a parameter into lWert and, if a list is given, adds the model objects that
// belong to it. The list is not cleared first, so a caller can gather several parameters in it.
// True with nothing added is possible, as ids without an object in the model are skipped; callers
// that need an object test for an empty list.
bool TDeviceInstanz::GetEtsObjectByDisplayOrder(short nDisplayOrder, long& lWert, std::list<TEtsObjekt*>* pObjekte)
{
    LOGFKT("TDeviceInstanz::GetEtsObjectByDisplayOrder");
    TCursorHourGlass Sanduhr;
    TEtsDeviceParam* pParam = GetEtsDeviceParam();
    if (pParam == nullptr)
        return false;
    std::list<tagDAL_OBJECT_INFO> lstInfos;
    if (!CheckObjectParamResult(static_cast<char>(pParam->GetDeviceParamData(nDisplayOrder, lWert, lstInfos)),
                                nDisplayOrder, static_cast<int>(lWert)))
        return false;
    if (pObjekte != nullptr)
        for (const tagDAL_OBJECT_INFO& Info : lstInfos)
            if (TEtsObjekt* p = GetObjectFromDeviceObjectId(Info.lDeviceObjectId))
                pObjekte->push_back(p);
    return true;
}

// Sets the parameter wEtsObjektNr to the value nFunktion and creates one object from the answer,
// with name, identifier, parent and flags from the record. Unlike AddEtsObjectByDisplayOrder it
// neither reads the old value nor removes objects that belong to it.
TDataBasis* TDeviceInstanz::CreateMultiTypeObject(tagRecModifyObject* pRec, bool bKnoten)
{
    LOGFKT("TDeviceInstanz::CreateMultiTypeObject");
    TEtsDeviceParam* pParam = GetEtsDeviceParam();
    if (pParam == nullptr || pRec == nullptr)
        return nullptr;
    std::list<tagDAL_OBJECT_INFO> lstInfos;
    char cErgebnis = 0;
    {
        const TStatusAnzeige Anzeige(*m_pFormMain, 2);
        cErgebnis = static_cast<char>(pParam->SetDeviceParamData(pRec->wEtsObjektNr, pRec->nFunktion, lstInfos));
    }
    // An empty answer counts as failure too, since front() below needs at least one entry.
    if (!CheckObjectParamResult(cErgebnis, pRec->wEtsObjektNr, pRec->nFunktion) || lstInfos.empty())
        return nullptr;
    // Just the first description is used; further ones in the answer get no object here.
    const tagDAL_OBJECT_INFO& Info = lstInfos.front();
    const int nSystem = pRec->pParent ? pRec->pParent->GetSystemHandle() : 0;
    auto* p = new TEtsObjekt(MainHandle(), nSystem, pRec->nParentHandle, pRec->sName, Info.lObjectId,
                             Info.lDeviceObjectId, Info.wObjectNumber, Info.lValueA, pRec->wEtsObjektNr, Info.lValueB,
                             TEnumEtsObjektArt(0), TEnumObjectType(Info.bObjectType + 1), TEnumIOTyp(2),
                             static_cast<std::uint8_t>(pRec->eIdentifier), 0);
    // Same rule as in CreateObjects: the object number plus the offset of the caller.
    p->SetPosId(Info.wObjectNumber + pRec->nPosOffset);
    p->SetHidden(!bKnoten);
    if (!UebernimmObjekt(p))
        return nullptr;
    if (bKnoten && m_pFormVerw != nullptr)
        m_pFormVerw->AddChildNode2Data(pRec->pParent, p, true);
    // The flags are set after the object has been taken over and before its record is written, so
    // that the record holds them.
    p->SetFlags(pRec->fKommunikation, pRec->fLesen, pRec->fSchreiben, pRec->fUebertragen, pRec->fAktualisieren,
                pRec->fStatusabfrage, true);
    p->EnableCellFlagStatus(true);
    p->Write(*GetDatenSatz(p));
    return p;
}

// Works in two passes. The first collects the objects and asks the question if needed, the second
// deletes. A No therefore comes before the first change and leaves all objects in place, not just
// the linked one.
bool TDeviceInstanz::DeleteObjektInstanzen(std::list<tagDAL_OBJECT_INFO>& lstInfos)
{
    LOGFKT("TDeviceInstanz::DeleteObjektInstanzen");
    bool bDarfFragen = true;
    std::vector<TEtsObjekt*> lstWeg;
    for (const tagDAL_OBJECT_INFO& Info : lstInfos)
    {
        TEtsObjekt* p = GetObjectFromDeviceObjectId(Info.lDeviceObjectId);
        if (p == nullptr)
            continue;
        // One Yes holds for the whole list: with three linked objects the box appears once.
        // bAskAssociations, which the callers set through a guard, and a bulk operation both
        // suppress it. The link test stands last, so it runs only while a question is still
        // possible.
        if (bDarfFragen && bAskAssociations && !bBulkOperation && CheckObjectVerbunden(p))
        {
            if (!FrageAssoziationenLoeschen())
                return false;
            bDarfFragen = false;
        }
        lstWeg.push_back(p);
    }
    for (TEtsObjekt* p : lstWeg)
    {
        // Links go before the object, because the unlinking methods still need the object and its
        // record, which they write again.
        UnLinkAllSubGroups(p);
        UnLinkAllInternGroups(p);
        EntferneObjekt(p);
    }
    return true;
}

// Only asks and deletes nothing. It searches the objects of all given display orders for a first
// linked one and puts one question for the lot. True means that the caller may go ahead: nothing
// is linked, the user said Yes, or a bulk operation is running.
bool TDeviceInstanz::CheckIfDeleteObjectsAllowed(std::list<int> lstDisplayOrder)
{
    LOGFKT("TDeviceInstanz::CheckIfDeleteObjectsAllowed");
    std::list<TEtsObjekt*> lstObjekte;
    bool bVerbunden = false;
    for (int nDisplayOrder : lstDisplayOrder)
    {
        long lWert = 0;
        // A parameter that cannot be read does not block the answer; the search goes on with the
        // next display order. The list grows over the loop, so objects of earlier orders are
        // tested again, which changes nothing in the result.
        if (!GetEtsObjectByDisplayOrder(static_cast<short>(nDisplayOrder), lWert, &lstObjekte))
            continue;
        for (TEtsObjekt* p : lstObjekte)
        {
            // CheckObjectVerbunden reports an unsuitable object by an exception. Here that counts
            // as not linked, so that one such object does not end the whole check.
            try
            {
                if (CheckObjectVerbunden(p))
                {
                    bVerbunden = true;
                    break;
                }
            }
            catch (const Exception&)
            {
            }
        }
        if (bVerbunden)
            break;
    }
    // In a bulk operation linked objects are accepted without a box.
    if (bVerbunden && !bBulkOperation)
        return FrageAssoziationenLoeschen();
    return true;
}

bool TDeviceInstanz::GetUlvoObject(std::list<TEtsObjekt*>*)
{
    LOGFKT("TDeviceInstanz::GetUlvoObject");
    return false;
}
bool TDeviceInstanz::ModifyUlvoObject(std::list<TEtsObjekt*>* pObjekte)
{
    LOGFKT("TDeviceInstanz::ModifyUlvoObject");
    return pObjekte != nullptr;
}

// --- Links ------------------------------------------------------------------------------------------

bool TDeviceInstanz::CheckObjectVerbunden(TDataBasis* pObjekt)
{
    // Null and objects that are no TObjektBasis raise an exception instead of giving false.
    // Callers with mixed lists have to filter by type first, as CheckUlvoObjectsForDelete does
    // through its handle list.
    LOGFKT("TDeviceInstanz::CheckObjectVerbunden");
    const auto* p = dynamic_cast<const TObjektBasis*>(pObjekt);
    if (p == nullptr)
        throw Exception("TDeviceInstanz::CheckObjectVerbunden : Object not exist");
    // Links to group addresses and links to internal groups count alike; one of either kind is
    // enough.
    return !p->vecGrpAdrId.empty() || !p->vecInternGrp.empty();
}

// Removes one link in the tool, then in the model. The result starts as true, so a missing
// connection to the tool, or an association the tool does not have, still lets the model link go.
bool TDeviceInstanz::UnLinkFromSubGroup(long lSubGroupId, long lDeviceObjectId)
{
    LOGFKT("TDeviceInstanz::UnLinkFromSubGroup");
    bool bErgebnis = true;
    if (EtsBridge::TEts2Cdi* pLink = Link())
    {
        EtsBridge::DAL_SUB_TO_OBJECT Rec;
        // Mode 1 fetches the first association of the object and mode 2 the following ones, until
        // the call returns something other than 0. With links to 11, 12 and 13 and a request for
        // 12, mode 1 gives 11, mode 2 gives 12, and the loop ends there.
        for (int nModus = 1; pLink->DalGetSubgroupToObjectData(nModus, -1, -1, lDeviceObjectId, &Rec) == 0; nModus = 2)
            if (Rec.lSubGroupId == lSubGroupId)
            {
                bErgebnis = pLink->CoUnlinkObjectFromSubGroup(lDeviceObjectId, lSubGroupId, true);
                // The search must stop here, as the unlink has just changed the set of
                // associations it was walking through.
                break;
            }
    }
    // A link that only the model has goes; one that ETS2 refused to remove stays on both sides.
    if (bErgebnis)
        RemoveObjektVerbindung(lSubGroupId, lDeviceObjectId);
    m_pFormMain->UpdateStatusBar();
    return bErgebnis;
}

namespace {

// How often the sub group occurs among the links of the own objects (807).
int AnzahlEigeneLinks(TDeviceInstanz& Instanz, long lSubGroupId)
{
    // GetUsedGaIds keeps repeated ids, and the count rests on that: two own objects linked to sub
    // group 12 give the id twice and the result 2.
    std::list<int> lstIds;
    Instanz.GetUsedGaIds(lstIds, 807);
    return static_cast<int>(std::count(lstIds.begin(), lstIds.end(), static_cast<int>(lSubGroupId)));
}

// The ETS object behind an object of type 806; null after the box that says it is none.
TEtsObjekt* AlsEtsObjekt(TDataBasis* pObjekt, int nZeile, const char* pszMethode)
{
    // The line and the method come from the caller, since __LINE__ in this helper would name the
    // helper and not the place that passed the wrong object.
    auto* p = dynamic_cast<TEtsObjekt*>(pObjekt);
    if (p == nullptr)
        _ShowDetailMessageBox(AnsiString("Beim L\xF6" "schen der Gruppenadresse ist ein Fehler aufgetrreten."),
                              AnsiString("Fehler"),
                              AnsiString("Das \xFC" "bergebene Objekt konnte nicht auf TEtsObjekt gecastet werden"),
                              AnsiString(ncDatei), IntToStr(nZeile), AnsiString(pszMethode), MB_ICONWARNING);
    return p;
}

} // namespace

// Removes one link of an object of either kind. An ETS object goes straight to the overload with
// ids. An own object (807) has no association itself, so the work is done on the ETS object behind
// it. Objects of other types are left alone and count as success; null gives false.
bool TDeviceInstanz::UnLinkFromSubGroup(long lSubGroupId, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::UnLinkFromSubGroup");
    if (pObjekt == nullptr)
        return false;
    bool bErgebnis = true;
    if (pObjekt->GetTyp() == TEtsObjekt::ncTyp)
    {
        auto* p = AlsEtsObjekt(pObjekt, __LINE__, "TDeviceInstanz::UnLinkFromSubGroup");
        if (p == nullptr)
            return false;
        if (!UnLinkFromSubGroup(lSubGroupId, p->GetDeviceObjectId()))
        {
            _ShowDetailMessageBox(AnsiString("Abbinden der Gruppenadresse vom Objekt fehlgeschlagen!"), AnsiString("Fehler"),
                                  AnsiString("Aufruf UnlinkFromSubGroup fehlerhaft"), AnsiString(ncDatei),
                                  IntToStr(__LINE__), AnsiString("TDeviceInstanz::UnLinkFromSubGroup"), MB_ICONWARNING);
            bErgebnis = false;
        }
    }
    else if (pObjekt->GetTyp() == 807)
    {
        // An own object carries its links into the tool through the ETS objects of its display order.
        auto* pEigen = dynamic_cast<TObjektBasis*>(pObjekt);
        // The value of the parameter is not needed here; the variable is there because the lookup
        // returns it together with the objects.
        long lWert = 0;
        std::list<TEtsObjekt*> lstEts;
        if (pEigen != nullptr && GetEtsObjectByDisplayOrder(static_cast<short>(pEigen->nDisplayOrder), lWert, &lstEts))
        {
            if (lstEts.empty())
            {
                MessageBox(MainHandle(), AnsiString("Objekt nicht gefunden."), AnsiString("Fehler"), MB_OK);
                bErgebnis = false;
            }
            else
            {
                TEtsObjekt* pEts = lstEts.front();
                // Several own objects can share one association in the tool. If two of them use
                // sub group 12 the count is 2, the tool is left alone and only the link of this
                // object goes. When the second one is unlinked the count is 1 and the association
                // goes as well. The count includes this object, so it has to be taken before its
                // own link is deleted.
                if (AnzahlEigeneLinks(*this, lSubGroupId) == 1 && !UnLinkFromSubGroup(lSubGroupId, pEts->GetDeviceObjectId()))
                {
                    _ShowDetailMessageBox(AnsiString("Abbinden der Gruppenadresse vom Objekt fehlgeschlagen!"),
                                          AnsiString("Fehler"), AnsiString("Aufruf UnlinkFromSubGroup fehlerhaft"),
                                          AnsiString(ncDatei), IntToStr(__LINE__),
                                          AnsiString("TDeviceInstanz::UnLinkFromSubGroup"), MB_ICONWARNING);
                    bErgebnis = false;
                }
                // The inner call may have changed the links of the ETS object, so its record is
                // written again along with that of the own object.
                pEts->Write(*GetDatenSatz(pEts));
                // The link stays while ETS2 still has its association.
                if (bErgebnis)
                    pEigen->DeleteSubGroupLink(lSubGroupId);
                pEigen->Write(*GetDatenSatz(pEigen));
            }
        }
    }
    m_pFormMain->UpdateStatusBar();
    return bErgebnis;
}

// Removes the links of an object to group addresses. An ETS object stops at the first refusal and
// keeps that link and those after it. An own object goes through all its links and keeps the
// refused ones. Objects of other types that have links in the model are reported as done without a
// change.
bool TDeviceInstanz::UnLinkAllSubGroups(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::UnLinkAllSubGroups");
    auto* p = dynamic_cast<TObjektBasis*>(pObjekt);
    if (p == nullptr)
        return false;
    // A copy, because the calls in the loops take entries out of vecGrpAdrId while it would be
    // walked.
    const std::vector<TObjektBasis::RecGrpAdrId> lstLinks = p->vecGrpAdrId;
    if (pObjekt->GetTyp() == TEtsObjekt::ncTyp)
    {
        auto* pEts = AlsEtsObjekt(pObjekt, __LINE__, "TDeviceInstanz::UnLinkAllSubGroups");
        if (pEts == nullptr)
            return false;
        for (const auto& Link : lstLinks)
            if (!UnLinkFromSubGroup(Link.id, pEts->GetDeviceObjectId()))
                return false;
        // Reached only when no link was refused. It clears what may still be left in the model,
        // and the record is written afterwards so that it shows the empty list.
        p->ClearAllSubGroupLink();
        p->Write(*GetDatenSatz(p));
        return true;
    }
    if (pObjekt->GetTyp() != 807)
        return true;
    // An own object: its links live in the tool on the first ETS object of its display order; a
    // sub group goes there only when no other own object still uses it.
    long lWert = 0;
    std::list<TEtsObjekt*> lstEts;
    if (!GetEtsObjectByDisplayOrder(static_cast<short>(p->nDisplayOrder), lWert, &lstEts))
        return true;
    // Without an ETS object there is nothing on which the tool could be unlinked, so the links of
    // the own object stay and the result is false.
    if (lstEts.empty())
        return false;
    TEtsObjekt* pEts = lstEts.front();
    // One refusal makes the whole result false, but the loop goes on. As the counted link of this
    // object is deleted in the same round, each sub group is judged by the current state of the
    // model.
    bool bErgebnis = true;
    // A link whose association ETS2 refused to remove stays, as on an ETS object.
    for (const auto& Link : lstLinks)
        if (AnzahlEigeneLinks(*this, Link.id) == 1 && !UnLinkFromSubGroup(Link.id, pEts->GetDeviceObjectId()))
            bErgebnis = false;
        else
            p->DeleteSubGroupLink(Link.id);
    pEts->Write(*GetDatenSatz(pEts));
    p->Write(*GetDatenSatz(p));
    return bErgebnis;
}

// Takes the object out of an internal group and frees the group when that was its last member.
// Internal groups exist in the model alone, so no call goes to the tool.
bool TDeviceInstanz::UnLinkFromInternGroup(int nHandle, TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::UnLinkFromInternGroup");
    auto* p = dynamic_cast<TObjektBasis*>(pObjekt);
    if (p == nullptr)
        return false;
    // Has to come before the search below: that search also meets this object, and with its link
    // still in place the group would never be found empty.
    p->DeleteInternGroupLink(nHandle);
    p->Write(*GetDatenSatz(p));
    // Another member is enough to end the method, and the group keeps the type that its members
    // share.
    for (const auto& [h, pAnderes] : m_mapObjekte)
        if (auto* pObj = dynamic_cast<TObjektBasis*>(pAnderes.get()); pObj != nullptr && pObj->ExistInternGroup(nHandle))
            return true;
    if (auto* pGruppe = dynamic_cast<TUlvoInternGrpSub*>(FindHandle(nHandle)))
    {
        // -1 marks a group without a type. LinkToInternGroup then accepts an object of any type as
        // the first member.
        pGruppe->SetGroupTyp(-1);
        pGruppe->Write(*GetDatenSatz(pGruppe));
    }
    m_pFormMain->UpdateStatusBar();
    return true;
}

bool TDeviceInstanz::UnLinkAllInternGroups(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::UnLinkAllInternGroups");
    auto* p = dynamic_cast<TObjektBasis*>(pObjekt);
    if (p == nullptr)
        return false;
    bool bErgebnis = true;
    // A copy, as UnLinkFromInternGroup removes entries from the original list. The call stands to
    // the left of && below, so that the remaining links are still handled after a failure.
    const std::vector<int> lstLinks = p->vecInternGrp;
    for (int nHandle : lstLinks)
        bErgebnis = UnLinkFromInternGroup(nHandle, p) && bErgebnis;
    m_pFormMain->UpdateStatusBar();
    return bErgebnis;
}

// Collects the group address ids of all objects of one type. The list is emptied first, and an id
// comes once per link, not once per address; AnzahlEigeneLinks depends on these repeats.
void TDeviceInstanz::GetUsedGaIds(std::list<int>& lstIds, short nTyp)
{
    LOGFKT("TDeviceInstanz::GetUsedGaIds");
    lstIds.clear();
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        if (pObjekt->GetTyp() == nTyp)
            if (auto* p = dynamic_cast<TObjektBasis*>(pObjekt.get()))
                for (const auto& Link : p->vecGrpAdrId)
                    lstIds.push_back(static_cast<int>(Link.id));
}

// Splits a 16-bit group address into text: four bits for the main group, then three for the middle
// group and eight for the sub group, or eleven for the sub group in the two-level form. The
// address 2563 becomes "1/2/3" with three levels and "1/515" with two, as 2 * 256 + 3 is 515.
AnsiString TDeviceInstanz::GetGroupAddressString(short nAdresse, bool bDreiStufig)
{
    LOGFKT("TDeviceInstanz::GetGroupAddressString");
    // Addresses from 32768 on are negative as a short. The cast to 16 bits without sign comes
    // first, so that the shifts work on the plain bit pattern.
    const unsigned w = static_cast<std::uint16_t>(nAdresse);
    if (bDreiStufig)
        return IntToStr(static_cast<int>((w >> 11) & 0x0F)) + "/" + IntToStr(static_cast<int>((w >> 8) & 0x07)) + "/" +
               IntToStr(static_cast<int>(w & 0xFF));
    return IntToStr(static_cast<int>((w >> 11) & 0x0F)) + "/" + IntToStr(static_cast<int>(w & 0x7FF));
}

// Climbs from the sub group to its middle group and on to the main group, because the address
// needs all three numbers. Each read uses the id found by the one before, and the || chain stops
// at the first failure. In that case lId and wAdresse are left untouched.
bool TDeviceInstanz::GetSubGroupAddressInfo(long lSubGroupId, long& lId, std::uint16_t& wAdresse)
{
    LOGFKT("TDeviceInstanz::GetSubGroupAddressInfo");
    EtsBridge::TEts2Cdi* pLink = Link();
    EtsBridge::DAL_SUBGROUP Sub;
    EtsBridge::DAL_MIDDLEGROUP Middle;
    EtsBridge::DAL_MAINGROUP Main;
    if (pLink == nullptr || pLink->DalGetSubgroupData(3, lSubGroupId, -1, &Sub) != 0 ||
        pLink->DalGetMiddlegroupData(3, Sub.lMiddleGroupId, -1, &Middle) != 0 ||
        pLink->DalGetMaingroupData(3, Middle.lMainGroupId, -1, &Main) != 0)
        return false;
    lId = lSubGroupId;
    // The reverse of GetGroupAddressString: main group 1, middle group 2 and sub group 3 give 2048
    // + 512 + 3 = 2563.
    wAdresse = static_cast<std::uint16_t>(Main.lMainGroupNumber * 2048 + Middle.lMiddleGroupNumber * 256 +
                                          Sub.lSubGroupNumber);
    return true;
}

// Gives the internal group with this number and creates it if needed. For a number already in use
// the existing group is returned, with its own name and without a new node; bWarnen decides only
// whether a box says so. Null comes back without the folder, for a number outside the range, and
// when the new object or its node is refused.
TUlvoInternGrpSub* TDeviceInstanz::CreateInternGrpAdr(int nNummer, const AnsiString& sName, bool bKnoten, bool bWarnen)
{
    LOGFKT("TDeviceInstanz::CreateInternGrpAdr");
    if (m_pGrpAdrOrdnerIntern == nullptr)
        return nullptr;
    // 0 and negative numbers are ruled out, and 32767 is the highest value that a signed 16-bit
    // number can hold.
    if (nNummer < 1 || nNummer > 32767)
    {
        MessageBox(MainHandle(), AnsiString("Ung\xFC" "ltige Eingabe.\nBitte geben Sie eine Zahl zwischen 1 und 32767 ein."),
                   AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        if (pObjekt->GetTyp() == 5006)
            if (auto* p = dynamic_cast<TUlvoInternGrpSub*>(pObjekt.get()); p != nullptr && p->GetGrpAddr() == nNummer)
            {
                if (bWarnen)
                    MessageBox(MainHandle(), AnsiString("Die interne Gruppe ist schon vorhanden."),
                               AnsiString("Interne Gruppe erstellen"), MB_OK | MB_ICONWARNING);
                return p;
            }
    auto* p = new TUlvoInternGrpSub(MainHandle(), m_pGrpAdrOrdnerIntern->GetSystemHandle(),
                                    m_pGrpAdrOrdnerIntern->GetHandle(), sName, static_cast<unsigned short>(nNummer), 0);
    // The number doubles as the position, so the groups can be put in the order of their numbers.
    p->SetPosId(nNummer);
    p->Write(*GetDatenSatz(p));
    if (!UebernimmObjekt(p))
        return nullptr;
    if (bKnoten)
    {
        if (!m_pFormMain->MakeNode(m_pGrpAdrOrdnerIntern, p, 0))
        {
            MessageBox(MainHandle(), AnsiString("creating Treenode - internal Group"),
                       AnsiString("error (TDeviceInstanz::CreateInternGrpAdr)"), MB_OK);
            return nullptr;
        }
        // Posted, not sent: the sorting runs when the message loop gets to it, after this method
        // has returned. The folder whose pointer travels with the message must still exist by
        // then.
        PostMessage(MainHandle(), WM_USER_TREESORT, 1, reinterpret_cast<LPARAM>(m_pGrpAdrOrdnerIntern));
    }
    return p;
}

bool TDeviceInstanz::LinkToInternGroup(int nGruppe, int nObjekt)
{
    LOGFKT("TDeviceInstanz::LinkToInternGroup");
    auto* pGruppe = dynamic_cast<TUlvoInternGrpSub*>(FindHandle(nGruppe));
    auto* pObjekt = dynamic_cast<TObjektBasis*>(FindHandle(nObjekt));
    if (pGruppe != nullptr && pObjekt != nullptr)
    {
        const AnsiString sCaption = "Verbindung Objekt <-> Gruppenadresse";
        // An existing link is reported to the user but counts as success, since the state asked
        // for is already there.
        if (pObjekt->ExistInternGroup(nGruppe))
        {
            MessageBox(MainHandle(), AnsiString("Objekt ist schon mit einer Gruppenadresse verbunden."), sCaption,
                       MB_OK | MB_ICONWARNING);
            return true;
        }
        // All members of an internal group share one type. A group with -1 takes any object; the
        // first link below fixes its type, and from then on other types are refused until
        // UnLinkFromInternGroup has removed the last member.
        if (pGruppe->GetGroupTyp() != -1 && pGruppe->GetGroupTyp() != pObjekt->GetEtsObjektTyp())
        {
            MessageBox(MainHandle(),
                       AnsiString("Herstellen der Verbindung nicht m\xF6" "glich.\n Objekt hat den falschen Typ.\n\nObjekt: ") +
                           pObjekt->GetName(false) + "\nGruppenadressen: " + pGruppe->GetName(true),
                       sCaption, MB_OK | MB_ICONWARNING);
            return false;
        }
        pObjekt->AddInternGroupLink(nGruppe, false);
        // Both ends are written: the object with its new link and the group with the type it has
        // now taken on.
        pObjekt->Write(*GetDatenSatz(pObjekt));
        pGruppe->SetGroupTyp(pObjekt->GetEtsObjektTyp());
        pGruppe->Write(*GetDatenSatz(pGruppe));
    }
    m_pFormMain->UpdateStatusBar();
    return true;
}

// --- Flags and names in the engineering tool --------------------------------------------------------

bool TDeviceInstanz::ChangeObjektFlag(tagRecDatenTransport* pAnfrage)
{
    // The request carries the id of the device object in nValue, the number of the flag in nParam2
    // and the new state in nParam3, where anything but 0 means on.
    LOGFKT("TDeviceInstanz::ChangeObjektFlag");
    EtsBridge::TEts2Cdi* pLink = Link();
    const long lId = pAnfrage->nValue();
    const bool bWert = pAnfrage->nParam3() != 0;
    int nErgebnis = 0;
    // Result 1 is success and 0 is a failure that gets a box; other values give false without a
    // box. A missing link is turned into 0 and so is shown as well.
    switch (pAnfrage->nParam2())
    {
    case 0: nErgebnis = pLink ? pLink->SqlSetDeviceObjectCommFlag(lId, bWert) : 0; break;
    case 1: nErgebnis = pLink ? pLink->SqlSetDeviceObjectReadFlag(lId, bWert) : 0; break;
    case 2: nErgebnis = pLink ? pLink->SqlSetDeviceObjectWriteFlag(lId, bWert) : 0; break;
    case 3: nErgebnis = pLink ? pLink->SqlSetDeviceObjectTransFlag(lId, bWert) : 0; break;
    case 4: nErgebnis = pLink ? pLink->SqlSetDeviceObjectUpdateFlag(lId, bWert) : 0; break;
    // Flag 5 has no call to the tool here and counts as done.
    case 5: nErgebnis = 1; break;
    default: nErgebnis = 0; break;
    }
    if (nErgebnis == 0)
    {
        MessageBox(MainHandle(), "Setting flag: " + IntToStr(pAnfrage->nParam2()),
                   AnsiString("Error: TDeviceInstanz::ChangeObjektFlag"), MB_OK | MB_ICONWARNING);
        return false;
    }
    return nErgebnis == 1;
}

// Compares one flag in the tool with the expected value. False means just that the values differ.
// Failed reads, a missing link and unknown flag numbers show a box and then throw, so a caller
// cannot take an error for a difference.
bool TDeviceInstanz::CheckObjektFlag(tagRecDatenTransport* pAnfrage)
{
    LOGFKT("TDeviceInstanz::CheckObjektFlag");
    const AnsiString sCaption = "Error: TDeviceInstanz::CheckObjektFlag";
    EtsBridge::TEts2Cdi* pLink = Link();
    EtsBridge::DAL_DEVICE_OBJECT Rec;
    // A missing link is given the code 5, so that it runs into the same error branch as a failed
    // read.
    const int nErgebnis = pLink ? pLink->DalGetDeviceObjectData(3, pAnfrage->nValue(), m_lEtsDeviceId, &Rec) : 5;
    if (nErgebnis == 0)
    {
        int nFlag = 0;
        // Same numbering as in ChangeObjektFlag for 0 to 4. Number 5, which that method accepts,
        // is unknown here and throws.
        switch (pAnfrage->nParam2())
        {
        case 0: nFlag = Rec.wCommFlag; break;
        case 1: nFlag = Rec.wReadFlag; break;
        case 2: nFlag = Rec.wWriteFlag; break;
        case 3: nFlag = Rec.wTransFlag; break;
        case 4: nFlag = Rec.wUpdateFlag; break;
        default:
        {
            const AnsiString sText = "unknown flag: " + IntToStr(pAnfrage->nParam2());
            MessageBox(MainHandle(), sText, sCaption, MB_OK);
            throw Exception(sText);
        }
        }
        // The numbers themselves are compared, not just on and off: 1 in the tool against an
        // expected 2 gives false.
        return nFlag == pAnfrage->nParam3();
    }
    if (nErgebnis == 4)
    {
        MessageBox(MainHandle(), AnsiString("DAL_END: DalGetDeviceObjectData"), sCaption, MB_OK);
        throw Exception("Error DAL_END at DalGetDeviceObjectData");
    }
    if (nErgebnis == 5)
    {
        MessageBox(MainHandle(), AnsiString("DAL_ERR: DalGetDeviceObjectData"), sCaption, MB_OK);
        throw Exception("Error DALE_ERR at DalGetDeviceObjectData");
    }
    MessageBox(MainHandle(), AnsiString("unknown return value"), sCaption, MB_OK);
    throw Exception("Error unknown value at DalGetDeviceObjectData");
}

bool TDeviceInstanz::SetObjFktToData(int nHandle, char cWert)
{
    LOGFKT("TDeviceInstanz::SetObjFktToData");
    TDataBasis* p = FindHandle(nHandle);
    // An unknown handle gives false, as does an object that refuses the value.
    return p != nullptr && p->AddObjekt2NeededList(cWert);
}

bool TDeviceInstanz::SetObjectNameInETS3(TEtsObjekt* pObjekt)
{
    LOGFKT("TDeviceInstanz::SetObjectNameInETS3");
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pObjekt == nullptr || pLink == nullptr)
        return false;
    // Fetches the tool's version for this one call. A caller that already holds the information
    // can use the overload below and save the query.
    EtsBridge::tagETSINFO Info;
    pLink->GetEtsInfo(Info);
    return SetObjectNameInETS3(pObjekt, Info);
}

bool TDeviceInstanz::SetObjectNameInETS3(TEtsObjekt* pObjekt, const EtsBridge::tagETSINFO& Info)
{
    LOGFKT("TDeviceInstanz::SetObjectNameInETS3");
    EtsBridge::TEts2Cdi* pLink = Link();
    // Only a tool that reports exactly this version gets the message. For others the result is
    // false and nothing is sent.
    if (pObjekt == nullptr || pLink == nullptr || Info.dwEtsVersion != 1299)
        return false;
    // The block must stay alive and unchanged until SendMessage returns, since lpData points
    // straight into it.
    const std::vector<std::uint8_t> aDaten = NamensBlock(*pObjekt);
    COPYDATASTRUCT cds;
    cds.dwData = EtsBridge::FKT_CoSetDeviceObjectName;
    cds.cbData = static_cast<DWORD>(aDaten.size());
    // The Windows structure wants a pointer without const. The cast is for that signature; the
    // receiver has to treat the data as read-only.
    cds.lpData = const_cast<std::uint8_t*>(aDaten.data());
    // WM_COPYDATA has to be sent and cannot be posted, because the system makes the data available
    // to the receiver only while the call lasts. The first parameter names the sending window.
    SendMessage(pLink->GetServerWnd(), WM_COPYDATA, reinterpret_cast<WPARAM>(pLink->GetClientWnd()),
                reinterpret_cast<LPARAM>(&cds));
    // The reply is awaited with the link's own time-outs, so that it cannot meet the next call.
    if (!pLink->WaitSvAck(EtsBridge::FKT_CoSetDeviceObjectName, EtsBridge::ETS2_ACK_TIMEOUT_MS) ||
        !pLink->WaitSvCopyData(EtsBridge::FKT_CoSetDeviceObjectName,
                               EtsBridge::Ets2ReplyTimeoutMs(EtsBridge::FKT_CoSetDeviceObjectName)))
        return false;
    const std::vector<std::uint8_t>& aAntwort = pLink->GetCdsRx();
    // The answer counts only with the exact size of the return block, which also makes the two
    // index accesses valid. One of its first two bytes other than 0 means success.
    return aAntwort.size() == EtsBridge::BLOCK_CO_RETURN::kSize && (aAntwort[0] != 0 || aAntwort[1] != 0);
}

// Gives all ETS objects directly below the parent the same name, in the model and then in the
// tool. The result does not depend on the tool: false means just a missing parent.
bool TDeviceInstanz::UpdateObjNameFromAllChildObj(TDataBasis* pParent, const AnsiString& sName)
{
    LOGFKT("TDeviceInstanz::UpdateObjNameFromAllChildObj");
    if (pParent == nullptr)
        return false;
    std::list<TEtsObjekt*> lstObjekte;
    GetAllObjektPointer(&lstObjekte, pParent);
    for (TEtsObjekt* p : lstObjekte)
    {
        // The new name is set before the call to the tool, because the message is built from the
        // object itself.
        p->SetName(sName);
        p->Write(*GetDatenSatz(p));
        SetObjectNameInETS3(p);
    }
    return true;
}

// --- Children ---------------------------------------------------------------------------------------

bool TDeviceInstanz::GetAllObjectHandleFromParent(std::list<int>* pHandles, TDataBasis* pOwner, bool bRekursiv)
{
    // Adds the handles of the ETS objects and own objects below pOwner to the list. With bRekursiv
    // it goes down through other nodes, but not below an object it has found. The result tells
    // whether the list holds anything at the end, and that includes entries the caller had in it
    // before.
    LOGFKT("TDeviceInstanz::GetAllObjectHandleFromParent");
    if (pOwner == nullptr || pHandles == nullptr)
        return false;
    TIteratorPair Paar;
    GetChildIteratorPair(pOwner, Paar);
    // The child handles are copied first, so that the lookups and the recursion do not depend on
    // iterators into the record table.
    std::vector<int> lstKinder;
    for (auto it = Paar.first; it != Paar.second; ++it)
        lstKinder.push_back(it->second.Handle);
    for (int nHandle : lstKinder)
    {
        TDataBasis* p = FindHandle(nHandle);
        const int nTyp = p ? p->GetTyp() : 0;
        if (nTyp == TEtsObjekt::ncTyp || nTyp == 807)
            pHandles->push_back(nHandle);
        else if (p != nullptr && bRekursiv)
            GetAllObjectHandleFromParent(pHandles, p, true);
    }
    return !pHandles->empty();
}

// Covers ETS objects as well as own objects, since both come back from the handle search. The
// first linked one brings the question, whose answer is the result. Without a linked object, or
// without an owner, deleting is allowed.
bool TDeviceInstanz::CheckUlvoObjectsForDelete(TDataBasis* pOwner, bool bRekursiv)
{
    LOGFKT("TDeviceInstanz::CheckUlvoObjectsForDelete");
    std::list<int> lstHandles;
    GetAllObjectHandleFromParent(&lstHandles, pOwner, bRekursiv);
    for (int nHandle : lstHandles)
        if (TDataBasis* p = FindHandle(nHandle); p != nullptr && CheckObjectVerbunden(p))
            return FrageAssoziationenLoeschen();
    return true;
}

// Deletes the own objects (807) directly below pOwner, with their links. Other children stay. With
// bAbfrage one question covers them all, and a No returns false before the first deletion.
bool TDeviceInstanz::DeleteAllUlvoObjectsFromParent(TDataBasis* pOwner, bool bAbfrage)
{
    LOGFKT("TDeviceInstanz::DeleteAllUlvoObjectsFromParent");
    TIteratorPair Paar;
    GetChildIteratorPair(pOwner, Paar);
    // Collected before anything is deleted, because EntferneObjekt removes records from the very
    // range that is walked here. A failed cast puts a null into the list, which the loops below
    // skip.
    std::vector<TObjektBasis*> lstObjekte;
    for (auto it = Paar.first; it != Paar.second; ++it)
        if (TDataBasis* p = FindHandle(it->second.Handle); p != nullptr && p->GetTyp() == 807)
            lstObjekte.push_back(dynamic_cast<TObjektBasis*>(p));
    if (bAbfrage)
        for (TObjektBasis* p : lstObjekte)
            if (p != nullptr && CheckObjectVerbunden(p))
            {
                if (!FrageAssoziationenLoeschen())
                    return false;
                break;
            }
    for (TObjektBasis* p : lstObjekte)
    {
        if (p == nullptr)
            continue;
        // Same order as in DeleteObjektInstanzen. Each own object loses its links before the next
        // one is handled, so the last user of a sub group also removes the association in the
        // tool.
        UnLinkAllSubGroups(p);
        UnLinkAllInternGroups(p);
        EntferneObjekt(p);
    }
    m_pFormMain->UpdateStatusBar();
    return true;
}

// Deletes the ETS objects directly below pOwner by setting their parameters to 0. A No to the one
// question ends it before any change. Afterwards the result is false if at least one object is
// still there.
bool TDeviceInstanz::DeleteAllEtsObjectsFromParent(TDataBasis* pOwner, bool bAbfrage)
{
    LOGFKT("TDeviceInstanz::DeleteAllEtsObjectsFromParent");
    if (pOwner == nullptr)
        return false;
    std::list<TEtsObjekt*> lstObjekte;
    GetAllObjektPointer(&lstObjekte, pOwner);
    if (bAbfrage)
        for (TEtsObjekt* p : lstObjekte)
            if (CheckObjectVerbunden(p))
            {
                if (!FrageAssoziationenLoeschen())
                    return false;
                break;
            }
    bool bErgebnis = true;
    // Handles and not pointers, because setting one parameter removes all objects of its display
    // order. Of two objects with the same order the second is gone when its turn comes, and a kept
    // pointer would lead nowhere.
    std::vector<int> lstHandles;
    for (TEtsObjekt* p : lstObjekte)
        lstHandles.push_back(p->GetHandle());
    for (int nHandle : lstHandles)
    {
        auto* p = dynamic_cast<TEtsObjekt*>(FindHandle(nHandle));
        if (p == nullptr)
            continue; // gone with an earlier object of its display order
        UnLinkAllSubGroups(p);
        UnLinkAllInternGroups(p);
        // The question was settled above, so this call does not ask again. The returned pointer
        // says nothing about success, as value 0 normally brings no objects. p must not be used
        // from here on, and the lookup by handle below gives the verdict.
        AddEtsObjectByDisplayOrder(static_cast<short>(p->nDisplayOrder), 0, p->GetPosId(), pOwner, false, true);
        // Success only when the object is gone: a refused parameter leaves it in place.
        if (FindHandle(nHandle) != nullptr)
            bErgebnis = false;
    }
    m_pFormMain->UpdateStatusBar();
    return bErgebnis;
}

// Adds the direct children that are ETS objects, without going deeper and without clearing the
// list. Records of type 2 are left out. The pointers hold only until one of the objects is
// deleted.
bool TDeviceInstanz::GetAllObjektPointer(std::list<TEtsObjekt*>* pObjekte, TDataBasis* pOwner)
{
    LOGFKT("TDeviceInstanz::GetAllObjektPointer");
    TIteratorPair Paar;
    GetChildIteratorPair(pOwner, Paar);
    for (auto it = Paar.first; it != Paar.second; ++it)
        if (auto* p = dynamic_cast<TEtsObjekt*>(FindHandle(it->second.Handle)); p != nullptr && it->second.Typ != 2)
            pObjekte->push_back(p);
    return true;
}

// Collects one change request per object below pOwner and hands them over in a single call, whose
// result is returned. An owner without objects passes on an empty list.
bool TDeviceInstanz::DeleteAllObjectsFromParent(TDataBasis* pOwner, bool bRekursiv)
{
    LOGFKT("TDeviceInstanz::DeleteAllObjectsFromParent");
    if (pOwner == nullptr)
        return false;
    std::list<int> lstHandles;
    GetAllObjectHandleFromParent(&lstHandles, pOwner, bRekursiv);
    std::list<tagRecModifyE2iData> lstListe;
    for (int nHandle : lstHandles)
    {
        auto* p = dynamic_cast<TObjektBasis*>(FindHandle(nHandle));
        if (p == nullptr)
            continue;
        // emplace_back gives a reference to the new entry, which is filled in place. The reference
        // is used up before the next entry is added.
        tagRecModifyE2iData& Rec = lstListe.emplace_back();
        Rec.bArt = ncModifyArtObjekt;
        Rec.emdMemory = 0;
        Rec.recObjekt.nParentHandle = p->GetParentHandle();
        Rec.recObjekt.pObjekt = p;
        Rec.recObjekt.eIdentifier = p->eIdentifier;
        Rec.recObjekt.fNeu = false;
        Rec.recObjekt.fAbfrage = false;
    }
    return ModifyE2IMemoryData(&lstListe);
}

// Adds the children of pOwner in depth-first order, each before its own descendants. For an owner
// with B and D, where B contains C, the recursive result is B, C, D. The list is not cleared, so
// entries already in it also make the result true.
bool TDeviceInstanz::GetAllPointerFromParent(std::list<TDataBasis*>* pObjekte, const TDataBasis* pOwner, bool bRekursiv)
{
    LOGFKT("TDeviceInstanz::GetAllPointerFromParent");
    if (pOwner == nullptr || pObjekte == nullptr)
        return false;
    TIteratorPair Paar;
    GetChildIteratorPair(pOwner, Paar);
    // Pointers are gathered before the recursion starts. Leaving out pOwner matters for a node
    // that is recorded as its own child: the recursion would otherwise not end.
    std::vector<TDataBasis*> lstKinder;
    for (auto it = Paar.first; it != Paar.second; ++it)
        if (TDataBasis* p = FindHandle(it->second.Handle); p != nullptr && p != pOwner)
            lstKinder.push_back(p);
    for (TDataBasis* p : lstKinder)
    {
        pObjekte->push_back(p);
        if (bRekursiv)
            GetAllPointerFromParent(pObjekte, p, true);
    }
    return !pObjekte->empty();
}

bool TDeviceInstanz::GetAllPointerFromParentWithDatentyp(int nTyp, std::list<TDataBasis*>* pObjekte,
                                                         const TDataBasis* pOwner, bool bRekursiv)
{
    LOGFKT("TDeviceInstanz::GetAllPointerFromParentWithDatentyp");
    if (pOwner == nullptr || pObjekte == nullptr)
        return false;
    std::list<TDataBasis*> lstKinder;
    // Fetched without recursion, so that the type test applies to the direct children alone. If A
    // has the type and contains X, while B has another type and contains Y, the recursive result
    // is A, X, Y.
    GetAllPointerFromParent(&lstKinder, pOwner, false);
    for (TDataBasis* p : lstKinder)
    {
        if (p->GetTyp() == nTyp)
            pObjekte->push_back(p);
        // Every descendant follows, whatever its type: the callers pick what they need below the
        // objects of that type.
        if (bRekursiv)
            GetAllPointerFromParent(pObjekte, p, true);
    }
    return !pObjekte->empty();
}

// --- Memory items -----------------------------------------------------------------------------------

namespace {

// Common way to create a variable, a register or a timer: build, fill from the request, write the
// record, hand over to the instance. It relies on the three request types having the same field
// names. Null means that the instance did not accept the item.
template <class TItem, class TRec>
TItem* NeuesItem(TDeviceInstanz& Instanz, HWND hMain, TRec* pRec, std::uint8_t emdMemory, unsigned long dwPosition,
                 unsigned char bBit)
{
    auto* p = new TItem(hMain, pRec->pParent ? pRec->pParent->GetSystemHandle() : 0, pRec->nParentHandle, pRec->sName, 0);
    p->SetDefaultValues(pRec->nFunktionsNr, TEnumSizeType(pRec->eSizeType), TEnumMemoryDirection(emdMemory), dwPosition,
                        bBit, TEnumTransmissionPriority(pRec->ePrioritaet), pRec->fSpeicherFlag1, pRec->fSpeicherFlag2,
                        pRec->fSpeicherFlag3, pRec->fSpeicherFlag4, pRec->fSpeicherFlag5, pRec->nWert);
    // Has to be if constexpr: the branch is dropped for the other item types, so their requests
    // need no such field. It stands before Write, so that the record is written with the value in
    // place.
    if constexpr (std::is_same_v<TItem, TMemoryTimer>)
        p->bTimerArt = pRec->bTimerArt;
    p->Write(*Instanz.GetDatenSatz(p));
    return Instanz.UebernimmObjekt(p) ? p : nullptr;
}

} // namespace

TVariable* TDeviceInstanz::CreateVariable(tagRecModifyVariable* pRec, std::uint8_t emdMemory, unsigned long dwPosition,
                                          unsigned char bBit)
{
    LOGFKT("TDeviceInstanz::CreateVariable");
    // The template takes the request type from pRec and only the item type has to be named. A null
    // request gives null before the template can touch it.
    return pRec ? NeuesItem<TVariable>(*this, MainHandle(), pRec, emdMemory, dwPosition, bBit) : nullptr;
}

TRegister* TDeviceInstanz::CreateRegister(tagRecModifyRegister* pRec, std::uint8_t emdMemory, unsigned long dwPosition,
                                          unsigned char bBit)
{
    LOGFKT("TDeviceInstanz::CreateRegister");
    return pRec ? NeuesItem<TRegister>(*this, MainHandle(), pRec, emdMemory, dwPosition, bBit) : nullptr;
}

TMemoryTimer* TDeviceInstanz::CreateMemoryTimer(tagRecModifyTimer* pRec, std::uint8_t emdMemory,
                                                unsigned long dwPosition, unsigned char bBit)
{
    LOGFKT("TDeviceInstanz::CreateMemoryTimer");
    return pRec ? NeuesItem<TMemoryTimer>(*this, MainHandle(), pRec, emdMemory, dwPosition, bBit) : nullptr;
}

namespace {

// Finds an item by its type and its number below the parent named in the request and removes the
// first match. Without a request, a parent or a match the result is false and nothing changes.
template <class TRec>
bool LoescheItem(TDeviceInstanz& Instanz, TRec* pRec, short nTyp)
{
    if (pRec == nullptr || pRec->pParent == nullptr)
        return false;
    std::list<NobexBasic::TDataBasis*> lstItems;
    Instanz.GetAllPointerFromDatentyp(nTyp, lstItems, pRec->pParent);
    for (NobexBasic::TDataBasis* p : lstItems)
        if (auto* pItem = dynamic_cast<TMemoryData*>(p); pItem != nullptr && pItem->nNummer == pRec->nFunktionsNr)
        {
            Instanz.EntferneObjekt(pItem);
            // Returns at once, since the list still holds the pointer that has just been removed.
            return true;
        }
    return false;
}

} // namespace

bool TDeviceInstanz::DeleteVariable(tagRecModifyVariable* pRec)
{
    LOGFKT("TDeviceInstanz::DeleteVariable");
    // The type matters as much as the number: a register and a variable may both have the number
    // 5, and only the variable may go here.
    return LoescheItem(*this, pRec, TVariable::ncTyp);
}
bool TDeviceInstanz::DeleteRegister(tagRecModifyRegister* pRec)
{
    LOGFKT("TDeviceInstanz::DeleteRegister");
    return LoescheItem(*this, pRec, TRegister::ncTyp);
}
bool TDeviceInstanz::DeleteMemoryTimer(tagRecModifyTimer* pRec)
{
    LOGFKT("TDeviceInstanz::DeleteMemoryTimer");
    return LoescheItem(*this, pRec, TMemoryTimer::ncTyp);
}

} // namespace KavConfig

// --- Object rows of a group and group-address texts -------------------------------------------------

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

constexpr const char* ncDateiZeilen = "DevInst";

AnsiString GroesseText(int nSizeCode)
{
    // The index is the size code of the tool: 0 gives "1 Bit", 7 gives "1 Byte" and 14 gives "14
    // Byte". From 11 on the sizes no longer grow by one, so the text cannot be computed from the
    // code. The range test below has to match the 16 entries.
    static const char* aTexte[] = {"1 Bit",  "2 Bit",  "3 Bit",  "4 Bit",  "5 Bit",   "6 Bit",   "7 Bit",   "1 Byte",
                                   "2 Byte", "3 Byte", "4 Byte", "6 Byte", "8 Byte", "10 Byte", "14 Byte", "VARDATA"};
    if (nSizeCode == -1)
        return "Frei";
    if (nSizeCode >= 0 && nSizeCode <= 15)
        return aTexte[nSizeCode];
    // An unknown code is shown with its number, so that the row still appears and the value can be
    // read off.
    return "unbekannter Objekttyp " + IntToStr(nSizeCode);
}

} // namespace

// Turns a sub group id into its address text. An id that the tool cannot resolve brings a box and
// false, and *pText stays as it was. With a null pText it merely tests whether the address can be
// found.
bool TDeviceInstanz::GetGrpAdrNr(long lSubGroupId, AnsiString* pText)
{
    LOGFKT("TDeviceInstanz::GetGrpAdrNr");
    long lId = 0;
    std::uint16_t wAdresse = 0;
    if (!GetSubGroupAddressInfo(lSubGroupId, lId, wAdresse))
    {
        _ShowDetailMessageBox(AnsiString("Beim Laden der Gruppenadressen ist ein Fehler aufgetreten."),
                              AnsiString("Pertano"), AnsiString("Groupaddress not found"), AnsiString(ncDatei),
                              IntToStr(__LINE__), AnsiString("TDeviceInstanz::GetGrpAdrNr"), MB_ICONERROR);
        return false;
    }
    // Three levels are shown only when the project setting is 3; other settings give the two-level
    // form.
    if (pText != nullptr)
        *pText = GetGroupAddressString(static_cast<short>(wAdresse), DM().GetGrpAdrStufen() == 3);
    return true;
}

bool TDeviceInstanz::GetLinkText(long lSubGroupId, std::uint16_t wAdresse, AnsiString* pText)
{
    LOGFKT("TDeviceInstanz::GetLinkText");
    // A link without an id is an address the project lacks: its address is its text, ETS2 knows none.
    if (lSubGroupId != 0)
        return GetGrpAdrNr(lSubGroupId, pText);
    if (pText != nullptr)
        *pText = GetGroupAddressString(static_cast<short>(wAdresse), DM().GetGrpAdrStufen() == 3);
    return true;
}

// As GetGrpAdrNr, but with the address as a number: 1/2/3 comes out as 2563, the same in the
// two-level and the three-level form.
bool TDeviceInstanz::GetGrpAdrNrAsZahl(long lSubGroupId, int* pAdresse)
{
    LOGFKT("TDeviceInstanz::GetGrpAdrNrAsZahl");
    long lId = 0;
    std::uint16_t wAdresse = 0;
    if (!GetSubGroupAddressInfo(lSubGroupId, lId, wAdresse))
    {
        _ShowDetailMessageBox(AnsiString("Beim Laden der Gruppenadressen ist ein Fehler aufgetreten."),
                              AnsiString("Pertano"), AnsiString("Groupaddress not found"), AnsiString(ncDatei),
                              IntToStr(__LINE__), AnsiString("TDeviceInstanz::GetGrpAdrNrAsZahl"), MB_ICONERROR);
        return false;
    }
    if (pAdresse != nullptr)
        *pAdresse = wAdresse;
    return true;
}

// Lists the objects linked to a group address, one row each. Objects of other devices come from
// the tool, those of this device from the model, which also knows the own objects. Rows are added
// to what the list already holds. Without a link to the tool just the rows of this device appear.
bool TDeviceInstanz::GetObjektDataFromSubGroup(TUlvoGrpAdrSub* pGruppe, std::list<RecObjektData>* pZeilen)
{
    LOGFKT("TDeviceInstanz::GetObjektDataFromSubGroup");
    if (pGruppe == nullptr || pZeilen == nullptr)
        return true;
    const long lId = pGruppe->GetEtsId();
    const bool bDreiStufig = DM().GetGrpAdrStufen() == 3;
    if (EtsBridge::TEts2Cdi* pLink = Link())
    {
        // The ids are collected first, so that the walk with mode 1 and then mode 2 is finished
        // before other reads go over the same link.
        std::vector<long> lstObjekte;
        EtsBridge::DAL_SUB_TO_OBJECT Assoziation;
        for (int nModus = 1; pLink->DalGetSubgroupToObjectData(nModus, -1, lId, -1, &Assoziation) == 0; nModus = 2)
            lstObjekte.push_back(Assoziation.lDeviceObjectId);
        for (long lObjekt : lstObjekte)
        {
            EtsBridge::DAL_DEVICE_OBJECT Rec;
            // Objects of this device are left out here because the second loop adds them from the
            // model; otherwise they would appear twice. An object that cannot be read is skipped
            // without a message.
            if (pLink->DalGetDeviceObjectData(3, lObjekt, -1, &Rec) != 0 || Rec.lDeviceId == m_lEtsDeviceId)
                continue;
            RecObjektData Zeile;
            Zeile.bKommunikation = Rec.wCommFlag != 0;
            Zeile.bLesen = Rec.wReadFlag != 0;
            Zeile.bSchreiben = Rec.wWriteFlag != 0;
            Zeile.bUebertragen = Rec.wTransFlag != 0;
            Zeile.bAktualisieren = Rec.wUpdateFlag != 0;
            Zeile.nObjektNr = Rec.wObjectNumber;
            Zeile.sGruppenAdressen = bDreiStufig ? Rec.sGroupAddress3 : Rec.sGroupAddress2;
            Zeile.sPhysAdr = GetPhysAdr(Rec.lDeviceId);
            // The cast brings the sign back: 0xFFFF in the field becomes -1, which GroesseText
            // shows as "Frei". Without it the text would be that of an unknown type 65535.
            Zeile.sObjektTyp = GroesseText(static_cast<std::int16_t>(Rec.wSizeCode));
            Zeile.nImageIndex = -1;
            EtsBridge::DAL_COMM_OBJECT Comm;
            // Names are an extra. If this read or that of the device fails, the row is still added
            // with the texts left empty.
            if (pLink->DalGetCommunicationObjectData(3, Rec.lCommObjectId, -1, -1, &Comm) == 0)
            {
                Zeile.sObjektName = Comm.sObjectName;
                Zeile.sFunktion = Comm.sFunctionText;
            }
            EtsBridge::DAL_DEVICE Device;
            if (pLink->DalGetDeviceData(3, Rec.lDeviceId, -1, -1, -1, -1, &Device) == 0)
            {
                Zeile.sGeraetName = Device.sName;
                Zeile.sGeraetText2 = Device.sDescription;
            }
            pZeilen->push_back(Zeile);
        }
    }
    // Device data are the same for all rows of this device, so they are fetched once before the
    // loop.
    const tagRecDeviceEtsInfo Info = GetDeviceEtsInfo();
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
    {
        const int nTyp = pObjekt->GetTyp();
        auto* p = dynamic_cast<TObjektBasis*>(pObjekt.get());
        // Keeps visible ETS objects and own objects that are linked to this group. The null test
        // stands before the calls on p, and its place in the || chain is what protects them.
        if ((nTyp != TEtsObjekt::ncTyp && nTyp != 807) || p == nullptr || !p->IsVisible() || !p->ExistSubGroupId(lId))
            continue;
        RecObjektData Zeile;
        for (const auto& Link : p->vecGrpAdrId)
        {
            AnsiString sText;
            // The row shows all addresses of the object, not just the group asked for, separated
            // by blanks. A link whose text cannot be found is left out.
            if (GetLinkText(Link.id, Link.address, &sText))
                Zeile.sGruppenAdressen += sText + " ";
        }
        for (int nIntern : p->vecInternGrp)
            if (auto* pIntern = dynamic_cast<TUlvoInternGrpSub*>(FindHandle(nIntern)))
                Zeile.sGruppenAdressen += pIntern->GetKomplettGrpAdrString(0) + " ";
        // GetFlags returns six flags but the row has room for five; the status flag is read and
        // dropped.
        bool bStatus = false;
        p->GetFlags(Zeile.bLesen, Zeile.bSchreiben, Zeile.bKommunikation, Zeile.bUebertragen, Zeile.bAktualisieren, bStatus);
        Zeile.nObjektNr = p->nObjektNummer;
        Zeile.sObjektTyp = TObjektBasis::GetObjektTypText(p->GetObjektTyp());
        Zeile.sObjektName = p->GetName(false);
        Zeile.sFunktion = p->GetObjFunctionName();
        Zeile.sPhysAdr = Info.sPhysAdr;
        Zeile.sGeraetName = Info.sGeraeteName;
        Zeile.sGeraetText2 = Info.sBeschreibung;
        Zeile.nImageIndex = p->GetIcon();
        pZeilen->push_back(Zeile);
    }
    return true;
}

// The counterpart for internal groups. The tool is not asked for rows, as these groups exist in
// the model alone. Here the internal addresses stand before the group addresses, the reverse of
// the order in GetObjektDataFromSubGroup.
bool TDeviceInstanz::GetObjektDataFromInternGroup(TUlvoInternGrpSub* pGruppe, std::list<RecObjektData>* pZeilen)
{
    LOGFKT("TDeviceInstanz::GetObjektDataFromInternGroup");
    if (pGruppe == nullptr || pZeilen == nullptr)
        return true;
    const tagRecDeviceEtsInfo Info = GetDeviceEtsInfo();
    const int nId = pGruppe->GetEtsId();
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
    {
        const int nTyp = pObjekt->GetTyp();
        auto* p = dynamic_cast<TObjektBasis*>(pObjekt.get());
        if ((nTyp != TEtsObjekt::ncTyp && nTyp != 807) || p == nullptr || !p->IsVisible() || !p->ExistInternGroup(nId))
            continue;
        RecObjektData Zeile;
        // A handle that no longer leads to an internal group is skipped, so the row shows the
        // remaining addresses.
        for (int nIntern : p->vecInternGrp)
            if (auto* pIntern = dynamic_cast<TUlvoInternGrpSub*>(FindHandle(nIntern)))
                Zeile.sGruppenAdressen += pIntern->GetKomplettGrpAdrString(0) + " ";
        for (const auto& Link : p->vecGrpAdrId)
        {
            AnsiString sText;
            if (GetLinkText(Link.id, Link.address, &sText))
                Zeile.sGruppenAdressen += sText + " ";
        }
        bool bStatus = false;
        p->GetFlags(Zeile.bLesen, Zeile.bSchreiben, Zeile.bKommunikation, Zeile.bUebertragen, Zeile.bAktualisieren, bStatus);
        Zeile.nObjektNr = p->nObjektNummer;
        Zeile.sObjektTyp = TObjektBasis::GetObjektTypText(p->GetObjektTyp());
        // The name is requested with true here and with false in the sub group rows, and sFunktion
        // is not filled. Keep this in mind before merging the two loops.
        Zeile.sObjektName = p->GetName(true);
        Zeile.sPhysAdr = Info.sPhysAdr;
        Zeile.sGeraetName = Info.sGeraeteName;
        Zeile.sGeraetText2 = Info.sBeschreibung;
        Zeile.nImageIndex = p->GetIcon();
        pZeilen->push_back(Zeile);
    }
    return true;
}

} // namespace KavConfig
