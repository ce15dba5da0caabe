// TDeviceInstanz: links of communication objects to sub groups, made in ETS2 and in the model at
// once, the sending address of an association, and the link dialog of one object.
#include "TDeviceInstanz.h"

#include <memory>
#include <vector>

#include "DetailMessageBox.h"
#include "Ets2Protocol.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDM.h"
#include "TEts2Cdi.h"
#include "TEtsGruppenAdressen.h"
#include "TEtsObjekt.h"
#include "TFormMain.h"
#include "TGeraetDialoge.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TObjektBasis.h"
#include "TStatusAnzeige.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

constexpr const char* ncDatei = "TDeviceInstanz_Verbindungen.cpp";
constexpr const char* ncCaptionVerbindung = "Verbindung Objekt <-> Gruppenadresse";
constexpr const char* ncCaptionLink = "Error: TDeviceInstanz::LinkToSubGroup";

// Shared wording for the answer -2 of CoLinkObjectToSubGroup, used by linking, by the change of
// the sending address and by the import, so that the three report a wrong type alike.
AnsiString TextFalscherTyp() { return Ansi("Herstellen der Verbindung nicht möglich.\n Objekt hat den falschen Typ."); }

} // namespace

// Brings the tree node of an object in line with its current icon after its links changed. Without
// a tree manager or an object it returns at once; an object that has no node is passed over, which
// matters for ETS objects made without a tree node.
void TDeviceInstanz::SetzeIcon(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::SetzeIcon");
    if (m_pFormVerw == nullptr || pObjekt == nullptr)
        return;
    if (TTreeNode* pKnoten = m_pFormVerw->GetNodeFromData(pObjekt))
    {
        pKnoten->ImageIndex = pObjekt->GetIcon();
        pKnoten->StateIndex = pObjekt->GetIcon();
        pKnoten->SelectedIndex = pObjekt->GetIcon();
    }
}

// Entry point by id and handle: it resolves both to pointers, checks their classes and hands over
// to the method for the object's type. With bWriteToEts false just the model gets the link. An
// object of another type than the two tested yields false without a message.
bool TDeviceInstanz::LinkToSubGroup(long lSubGroupId, int nObjektHandle, bool bWriteToEts)
{
    LOGFKT("TDeviceInstanz::LinkToSubGroup");
    TDataBasis* pObjekt = FindHandle(nObjektHandle);
    if (pObjekt == nullptr)
    {
        MessageBox(MainHandle(), AnsiString("Object not found.\nAbort function"), AnsiString(ncCaptionLink), MB_OK);
        return false;
    }
    TUlvoGrpAdrBasis* pKnoten = nullptr;
    if (!GetGrpAdrDataPointer(static_cast<int>(lSubGroupId), pKnoten))
    {
        MessageBox(MainHandle(), AnsiString("Group Address not found.\nAbort function"), AnsiString(ncCaptionLink), MB_OK);
        return false;
    }
    // The lookup can deliver any kind of group address node, but a link needs a sub group; for
    // another kind the cast gives null and the check below stops the call.
    auto* pGruppe = dynamic_cast<TUlvoGrpAdrSub*>(pKnoten);
    if (dynamic_cast<TObjektBasis*>(pObjekt) == nullptr || pGruppe == nullptr)
    {
        MessageBox(MainHandle(), AnsiString("Invalid DataPointer"), AnsiString(ncCaptionLink), MB_OK);
        return false;
    }
    bool bErgebnis = false;
    if (pObjekt->GetTyp() == TEtsObjekt::ncTyp)
        bErgebnis = LinkEtsObjToSubGroup(pObjekt, pGruppe, false, bWriteToEts);
    else if (pObjekt->GetTyp() == TUlvoObjekt::ncTyp)
        bErgebnis = LinkUlvoObjToSubGroup(pObjekt, pGruppe, bWriteToEts);
    // Runs after a failed link too, since the outcome is not tested here.
    m_pFormMain->UpdateStatusBar();
    return bErgebnis;
}

// Links in a fixed order: duplicate check, limits, ETS2, model, stored record, icon. Each failure
// returns before the model is touched, so the object does not show a link that ETS2 refused.
// bQuietIfLinked makes an existing link count as success, which LinkUlvoObjToSubGroup needs for
// the ETS object behind an own object.
bool TDeviceInstanz::LinkEtsObjToSubGroup(TDataBasis* pDaten, TUlvoGrpAdrSub* pGruppe, bool bQuietIfLinked,
                                          bool bWriteToEts)
{
    LOGFKT("TDeviceInstanz::LinkEtsObjToSubGroup");
    auto* pObjekt = dynamic_cast<TEtsObjekt*>(pDaten);
    if (pObjekt == nullptr || pGruppe == nullptr)
        return false;
    const long lId = pGruppe->GetEtsId();
    if (pObjekt->ExistSubGroupId(lId))
    {
        if (bQuietIfLinked)
            return true;
        MessageBox(MainHandle(), AnsiString("Objekt ist schon mit einer Gruppenadresse verbunden."),
                   AnsiString(ncCaptionVerbindung), MB_OK | MB_ICONWARNING);
        TCursorHourGlass::SetScreenCursor(TCursorHourGlass::crDefault);
        return false;
    }
    TCursorHourGlass Sanduhr;
    // The limits are checked with bWriteToEts false as well, so a link made in the model alone
    // obeys them too.
    if (!DeviceRessourceCheckVerbindungen(static_cast<int>(lId), true))
        return false;
    // The object's own limit of links is asked before ETS2 makes the association, so that a refused
    // link leaves ETS2 untouched.
    if (!pObjekt->CheckAnzahlVerbindungen(true))
        return false;
    if (bWriteToEts)
    {
        EtsBridge::TEts2Cdi* pLink = Link();
        // The third argument is the place of the association: -1 takes an ordinary place, 1 the
        // sending one as in GrpAdrSendend. A missing connection is turned into -1 and so reported
        // like a failed link; -2 means a wrong type, and any other answer counts as success.
        const short nErgebnis =
            pLink ? pLink->CoLinkObjectToSubGroup(pObjekt->GetDeviceObjectId(), lId, -1, false, true, true) : -1;
        if (nErgebnis == -1)
        {
            MessageBox(MainHandle(), AnsiString("Herstellen der Verbindung fehlgeschlagen."),
                       AnsiString(ncCaptionVerbindung), MB_OK | MB_ICONWARNING);
            return false;
        }
        if (nErgebnis == -2)
        {
            MessageBox(MainHandle(),
                       TextFalscherTyp() + "\n\nObjekt: " + pObjekt->GetName(false) + "\nGruppenadressen: " +
                           pGruppe->GetName(true),
                       AnsiString(ncCaptionVerbindung), MB_OK | MB_ICONWARNING);
            return false;
        }
        // The sub group takes over the type of the object once ETS2 has accepted the link. A link
        // made in the model alone leaves the type of the group as it is.
        pGruppe->SetSubAdrTyp(pObjekt->GetEtsObjektTyp());
    }
    // The address stays 0 when no reader for the group addresses is available; the link is then
    // still entered under its id.
    std::uint16_t wAdresse = 0;
    if (TEtsGruppenAdressen* pLeser = LoadGrpAdr(nullptr))
        wAdresse = pLeser->GetGrpAddr(lId);
    pObjekt->AddSubGroupLink(lId, wAdresse, false);
    pObjekt->Write(*GetDatenSatz(pObjekt));
    SetzeIcon(pObjekt);
    // Posted rather than sent, so the status bar is refreshed from the message loop after the
    // caller has finished its own work.
    PostMessage(MainHandle(), WM_USER_SETSTATUSBAR, 0, 0);
    return true;
}

// An own object has no association in ETS2 itself. With bWriteToEts the ETS object of the same
// display order is linked first, through LinkEtsObjToSubGroup, and then the own object gets the
// same link in the model. Both objects thus pass their own duplicate and limit checks.
bool TDeviceInstanz::LinkUlvoObjToSubGroup(TDataBasis* pDaten, TUlvoGrpAdrSub* pGruppe, bool bWriteToEts)
{
    LOGFKT("TDeviceInstanz::LinkUlvoObjToSubGroup");
    auto* pObjekt = dynamic_cast<TUlvoObjekt*>(pDaten);
    if (pObjekt == nullptr || pGruppe == nullptr)
        return false;
    const long lId = pGruppe->GetEtsId();
    if (pObjekt->ExistSubGroupId(lId))
    {
        MessageBox(MainHandle(), AnsiString("Objekt ist schon mit einer Gruppenadresse verbunden."),
                   AnsiString(ncCaptionVerbindung), MB_OK | MB_ICONWARNING);
        TCursorHourGlass::SetScreenCursor(TCursorHourGlass::crDefault);
        return false;
    }
    TCursorHourGlass Sanduhr;
    if (!DeviceRessourceCheckVerbindungen(static_cast<int>(lId), true))
        return false;
    if (!pObjekt->CheckAnzahlVerbindungen(true))
        return false;
    if (bWriteToEts)
    {
        // The association lives on the first ETS object of the own object's display order.
        const auto nDisplayOrder = static_cast<short>(pObjekt->nDisplayOrder);
        long lWert = 0;
        std::list<TEtsObjekt*> lstEts;
        if (!GetEtsObjectByDisplayOrder(nDisplayOrder, lWert, &lstEts))
        {
            _ShowDetailMessageBox(AnsiString("Objekt nicht gefunden."), AnsiString("Fehler"),
                                  "DisplOrdNr: " + IntToStr(nDisplayOrder) + "\nName: " + pObjekt->GetName(true) +
                                      "\nNr: " + IntToStr(pObjekt->nObjektNummer),
                                  AnsiString(ncDatei), IntToStr(__LINE__),
                                  AnsiString("TDeviceInstanz::LinkUlvoObjToSubGroup"), MB_OK);
            return false;
        }
        if (!lstEts.empty())
        {
            // Quiet mode is needed here: the ETS object may already hold this sub group while the
            // own object does not. That counts as success, and the own object catches up below.
            if (!LinkEtsObjToSubGroup(lstEts.front(), pGruppe, true, true))
                return false;
        }
        else
        {
            // No device object yet: ETS2 makes it with the parameter value 1; it mirrors the own
            // object and gets no tree node of its own.
            if (AddEtsObjectByDisplayOrder(nDisplayOrder, 1, 0, m_pDevice, true, false) == nullptr)
                return false;
            // The new object is fetched by the same lookup as above instead of from the return
            // value, so both branches link the first entry of lstEts.
            lstEts.clear();
            if (GetEtsObjectByDisplayOrder(nDisplayOrder, lWert, &lstEts) &&
                (lstEts.empty() || !LinkEtsObjToSubGroup(lstEts.front(), pGruppe, true, true)))
                return false;
        }
    }
    // From here on the own object is updated, in the same steps as the ETS object before it.
    std::uint16_t wAdresse = 0;
    if (TEtsGruppenAdressen* pLeser = LoadGrpAdr(nullptr))
        wAdresse = pLeser->GetGrpAddr(lId);
    pObjekt->AddSubGroupLink(lId, wAdresse, false);
    pObjekt->Write(*GetDatenSatz(pObjekt));
    SetzeIcon(pObjekt);
    PostMessage(MainHandle(), WM_USER_SETSTATUSBAR, 0, 0);
    return true;
}

// Makes an association the sending one or takes that property away. Taking it away changes a flag
// on the existing association; setting it removes the association and makes it again at place 1.
// On success the link lists of the model are not changed here, so their order is the caller's
// concern.
bool TDeviceInstanz::GrpAdrSendend(long lSubGroupId, long lDeviceObjectId, bool bSendend)
{
    LOGFKT("TDeviceInstanz::GrpAdrSendend");
    TCursorHourGlass Sanduhr;
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr)
        return false;
    EtsBridge::DAL_SUB_TO_OBJECT Rec;
    // Any answer but 0 ends the call without a message. The record read here supplies the link id
    // under which the flag is cleared below.
    if (pLink->DalGetSubgroupToObjectData(1, -1, lSubGroupId, lDeviceObjectId, &Rec) != 0)
        return false;
    if (!bSendend)
    {
        // An answer of 1 is success and 0 is reported to the user; any other value returns false
        // without a message.
        const int nErgebnis = pLink->SqlSetSubGroupToObjectSendFlag(Rec.lLinkId, false);
        if (nErgebnis == 0)
            MessageBox(MainHandle(), "SubGroupId " + IntToStr(lSubGroupId), AnsiString("Error: TDeviceInstanz::GrpAdrSendend"),
                       MB_OK | MB_ICONWARNING);
        return nErgebnis == 1;
    }
    // The place is given when an association is made, so the existing one has to go first. If
    // removing it fails, nothing has changed yet and the call can simply end; after this point a
    // failure has to be repaired.
    if (!pLink->CoUnlinkObjectFromSubGroup(lDeviceObjectId, lSubGroupId, true))
    {
        MessageBox(MainHandle(), AnsiString("Unlink geht nicht"), AnsiString("Fehler"), MB_OK);
        return false;
    }
    const short nErgebnis = pLink->CoLinkObjectToSubGroup(lDeviceObjectId, lSubGroupId, 1, false, true, true);
    if (nErgebnis != -1 && nErgebnis != -2)
        return true;
    MessageBox(MainHandle(), nErgebnis == -1 ? AnsiString("Herstellen der Verbindung fehlgeschlagen.") : TextFalscherTyp(),
               AnsiString(ncCaptionVerbindung), MB_OK | MB_ICONWARNING);
    // The association was removed: it is made again at an ordinary place; should that fail too, the
    // object loses the link as well, so that ETS2 and the model agree.
    const short nWieder = pLink->CoLinkObjectToSubGroup(lDeviceObjectId, lSubGroupId, -1, false, true, true);
    if (nWieder == -1 || nWieder == -2)
        if (TEtsObjekt* pObjekt = GetObjectFromDeviceObjectId(lDeviceObjectId))
        {
            // This takes the link out of the object in memory and renews its icon; the Write after
            // it is needed to carry the change into the stored record.
            RemoveObjektVerbindung(lSubGroupId, lDeviceObjectId);
            pObjekt->Write(*GetDatenSatz(pObjekt));
        }
    // False is also the answer when the second attempt worked: the association exists again, but
    // not at the sending place that was asked for.
    return false;
}

// Makes an association in ETS2 alone and leaves the model untouched, so the caller has to keep the
// two in step. sObjekt and wAdresse serve the error message; the link itself is made from the two
// ids and bSendend.
bool TDeviceInstanz::ImportVerbindungInEts(long lDeviceObjectId, long lSubGroupId, std::uint16_t wAdresse,
                                           const AnsiString& sObjekt, bool bSendend)
{
    LOGFKT("TDeviceInstanz::ImportVerbindungInEts");
    EtsBridge::TEts2Cdi* pLink = Link();
    const short nAntwort =
        pLink != nullptr ? pLink->CoLinkObjectToSubGroup(lDeviceObjectId, lSubGroupId, bSendend ? 1 : -1, false, true, true)
                         : -1;
    if (nAntwort != -1 && nAntwort != -2)
        return true;
    const AnsiString sAnfang =
        nAntwort == -1 ? AnsiString("Herstellen der Verbindung fehlgeschlagen.") : TextFalscherTyp();
    // The cast keeps the bit pattern of the address: 36865 is passed on as -28671. The flag beside
    // it selects the three-level notation when the project uses three levels.
    MessageBox(MainHandle(),
               sAnfang + "\nDie Gruppenadresse wird benutzt von: " + sObjekt + "\n" +
                   GetGroupAddressString(static_cast<short>(wAdresse), DM().GetGrpAdrStufen() == 3),
               AnsiString(ncCaptionVerbindung), MB_OK | MB_ICONWARNING);
    return false;
}

// Removes the link from the ETS object in memory, not from ETS2 and not from the stored record;
// the caller writes the record afterwards, as GrpAdrSendend does.
void TDeviceInstanz::RemoveObjektVerbindung(long lSubGroupId, long lDeviceObjectId)
{
    LOGFKT("TDeviceInstanz::RemoveObjektVerbindung");
    TEtsObjekt* pObjekt = GetObjectFromDeviceObjectId(lDeviceObjectId);
    if (pObjekt == nullptr)
        return;
    pObjekt->DeleteSubGroupLink(lSubGroupId);
    SetzeIcon(pObjekt);
}

// The dialog edits copies of the link lists, so cancelling leaves the object as it was. After OK
// the new lists are compared with the old ones: what is new gets linked, and what remains in the
// old lists was removed by the user and gets unlinked.
bool TDeviceInstanz::OpenDlgGrpAdrToObject(TObjektBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::OpenDlgGrpAdrToObject");
    if (pObjekt == nullptr)
        return false;
    std::vector<TObjektBasis::RecGrpAdrId> lstNeu = pObjekt->vecGrpAdrId;
    std::vector<TObjektBasis::RecGrpAdrId> lstAlt = pObjekt->vecGrpAdrId;
    std::vector<int> lstInternNeu = pObjekt->vecInternGrp;
    std::vector<int> lstInternAlt = pObjekt->vecInternGrp;

    std::list<TUlvoInternGrpSub*> lstInterne;
    // Declared after the lists whose addresses it receives, so that on each way out the dialog is
    // destroyed before them.
    std::unique_ptr<TGeraetDialoge::TDialog> pDialog;
    {
        TCursorHourGlass Sanduhr;
        LoadGrpAdrAll();
        if (m_pGrpAdrOrdnerIntern != nullptr)
        {
            TIteratorPair Paar;
            GetChildIteratorPair(m_pGrpAdrOrdnerIntern, Paar);
            // The folder may hold children of other types; the type in the iterator entry sorts
            // them out before the handle is resolved, and the cast confirms the class.
            for (auto it = Paar.first; it != Paar.second; ++it)
                if (it->second.Typ == TUlvoInternGrpSub::ncTyp)
                    if (auto* p = dynamic_cast<TUlvoInternGrpSub*>(FindHandle(it->second.Handle)))
                        lstInterne.push_back(p);
        }
        const TStatusAnzeige Anzeige(*m_pFormMain, 4);
        pDialog = TGeraetDialoge::Verknuepfungen(m_pFormMain, m_pEtsGruppenAdressen.get(), &m_mapMidSubGrp, &lstNeu,
                                                 pObjekt, DM().GetGrpAdrStufen(), &lstInterne, &lstInternNeu, this);
    }
    if (pDialog->ShowModal() != TGeraetDialoge::mrOk)
        return false;
    const TStatusAnzeige Anzeige(*m_pFormMain, 3);
    // Takes out the first match and no more, so duplicates are counted: if an equal entry stood
    // twice in the old list and once in the new one, one is left over and is treated as removed.
    // The return must follow the erase, which invalidates the iterator.
    const auto Entferne = [](auto& lst, auto Wert) {
        for (auto it = lst.begin(); it != lst.end(); ++it)
            if (*it == Wert)
            {
                lst.erase(it);
                return;
            }
    };
    // The loop runs over the local copy because linking changes the vectors of the object itself.
    for (const TObjektBasis::RecGrpAdrId& Link : lstNeu)
    {
        // A link without an id only comes back from the dialog as it went in: it has no association.
        if (Link.id == 0)
        {
            Entferne(lstAlt, Link);
            continue;
        }
        // With an id the comparison ignores the address, so a link whose address alone differs
        // counts as kept and is not unlinked below.
        std::erase_if(lstAlt, [&Link](const TObjektBasis::RecGrpAdrId& a) { return a.id == Link.id; });
        if (!pObjekt->ExistSubGroupId(Link.id) && LinkToSubGroup(Link.id, pObjekt->GetHandle(), true))
            pObjekt->AddSubGroupLink(Link.id, Link.address, false);
    }
    for (const TObjektBasis::RecGrpAdrId& Link : lstAlt)
    {
        if (Link.id == 0)
        {
            // The user removed an address the project lacks: only the model holds it. When it was
            // the sending one, the new first link sends and ETS2 is told so.
            const bool bSendend = !pObjekt->IsSendIntern() && !pObjekt->vecGrpAdrId.empty() &&
                                  pObjekt->vecGrpAdrId.front() == Link;
            // bSendend had to be determined before this call, because afterwards the front of the
            // vector is already the next link.
            if (!pObjekt->DeleteAddressLink(Link.address))
                continue;
            auto* pEts = dynamic_cast<TEtsObjekt*>(pObjekt);
            // ETS2 is told just for an ETS object, which has the device object id, and when the
            // new first link has an id; a link without one has no association that could send.
            if (bSendend && pEts != nullptr && !pObjekt->IsSendIntern() && !pObjekt->vecGrpAdrId.empty() &&
                pObjekt->vecGrpAdrId.front().id != 0)
                GrpAdrSendend(pObjekt->vecGrpAdrId.front().id, pEts->GetDeviceObjectId(), true);
            pObjekt->Write(*GetDatenSatz(pObjekt));
            SetzeIcon(pObjekt);
            continue;
        }
        if (UnLinkFromSubGroup(Link.id, static_cast<TDataBasis*>(pObjekt)))
            pObjekt->Write(*GetDatenSatz(pObjekt));
    }
    // Internal groups follow the same pattern by handle: kept ones leave the old list, and the
    // rest of that list is unlinked in the last loop.
    for (int nHandle : lstInternNeu)
    {
        Entferne(lstInternAlt, nHandle);
        if (!pObjekt->ExistInternGroup(nHandle) && LinkToInternGroup(nHandle, pObjekt->GetHandle()))
            pObjekt->AddInternGroupLink(nHandle, false);
    }
    for (int nHandle : lstInternAlt)
        UnLinkFromInternGroup(nHandle, pObjekt);
    pDialog.reset();
    PostMessage(MainHandle(), WM_USER_UPDATETREENAMES, 0, 0);
    // True means that the user confirmed the dialog; a single link that failed does not change it.
    return true;
}

} // namespace KavConfig
