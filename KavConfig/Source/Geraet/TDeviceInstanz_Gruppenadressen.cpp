// TDeviceInstanz: the group-address tree of the ETS2 project as nodes made on demand, new group
// addresses and the proposal of the next one, the conversion of an address into its ETS id, and the
// internal groups of the device.
#include "TDeviceInstanz.h"

#include <set>
#include <vector>

#include "DetailMessageBox.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TEtsGruppenAdressen.h"
#include "TEtsObjekt.h"
#include "TFormMain.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TObjektBasis.h"
#include "TStatusAnzeige.h"
#include "TUlvoGrpAdrMain.h"
#include "TUlvoGrpAdrMiddle.h"
#include "TUlvoGrpAdrSub.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

constexpr const char* ncDatei = "TDeviceInstanz_Gruppenadressen.cpp";

// Both object types can hold links to group addresses. The callers still cast to TObjektBasis
// afterwards, as the type number alone gives no usable pointer.
bool IstObjekt(const TDataBasis& Objekt)
{
    return Objekt.GetTyp() == TEtsObjekt::ncTyp || Objekt.GetTyp() == TUlvoObjekt::ncTyp;
}

// The node of a middle group in the group map, made when it is missing.
TUlvoGrpAdrBasis* MiddleKnoten(TFormVerw::MGrpAdr& mapGruppen, HWND hMain, TEtsMiddleGroup* pMiddle)
{
    // Middle and sub groups share this map, keyed by their ETS id, so whoever walks it has to
    // check the node type. The index operator inserts an empty slot for a new id, which is filled
    // right below; a node that already exists is handed back unchanged.
    auto& pKnoten = mapGruppen[static_cast<int>(pMiddle->GetEtsId())];
    if (!pKnoten)
    {
        auto pNeu = std::make_unique<TUlvoGrpAdrMiddle>(hMain, 0, 0, AnsiString(), 1, pMiddle);
        pNeu->SetPosId(pNeu->GetGrpAddr());
        pKnoten = std::move(pNeu);
    }
    return pKnoten.get();
}

// The node of a sub group in the group map, made when it is missing: its position id is its number
// below the middle group, with two levels the 11-bit sub number; it takes the group's size type.
TUlvoGrpAdrBasis* SubKnoten(TFormVerw::MGrpAdr& mapGruppen, HWND hMain, TEtsSubGroup* pSub, bool bDreiStufig)
{
    auto& pKnoten = mapGruppen[static_cast<int>(pSub->GetEtsId())];
    if (!pKnoten)
    {
        auto pNeu = std::make_unique<TUlvoGrpAdrSub>(hMain, 0, 0, AnsiString(), 1, pSub);
        // The mask drops the main group and keeps the 11 bits below it: address 0x0A05 gives
        // 0x205, that is sub number 517 of main group 1.
        pNeu->SetPosId(bDreiStufig ? pNeu->GetGrpAddr() : (pNeu->GetKomplettGrpAdr(0) & 0x7FF));
        pNeu->SetSubAdrTyp(pSub->GetSizeType());
        pKnoten = std::move(pNeu);
    }
    return pKnoten.get();
}

} // namespace

// The level count is asked from the project on each call and not kept here. Anything other than 3
// is handled as two levels.
bool TDeviceInstanz::DreiStufig() const
{
    LOGFKT("TDeviceInstanz::DreiStufig");
    return DM().GetGrpAdrStufen() == 3;
}

// Gives what is there and loads nothing: null until the reader has been made, for example by
// LoadGrpAdr. The instance keeps ownership.
TEtsGruppenAdressen* TDeviceInstanz::GetEtsGruppenAdressen() const
{
    LOGFKT("TDeviceInstanz::GetEtsGruppenAdressen");
    return m_pEtsGruppenAdressen.get();
}

// The node can be missing simply because its group was not read yet, so the address is resolved
// first: GetAddrFromSubId makes nodes for what the reader holds, and only then is the map
// searched. On a miss pKnoten is set to null; a node that is found stays owned by the map.
bool TDeviceInstanz::GetGrpAdrDataPointer(int nSubGroupId, TUlvoGrpAdrBasis*& pKnoten)
{
    LOGFKT("TDeviceInstanz::GetGrpAdrDataPointer");
    GetAddrFromSubId(nSubGroupId);
    const auto it = m_mapMidSubGrp.find(nSubGroupId);
    pKnoten = it != m_mapMidSubGrp.end() ? it->second.get() : nullptr;
    return pKnoten != nullptr;
}

// Loads one step of the tree below the given node, then has InitNewGrpAdr make the nodes. Without
// a node nothing further is read and only the groups the reader already holds get their nodes; a
// node of another type loads nothing. Null comes back only when there is no reader.
TEtsGruppenAdressen* TDeviceInstanz::LoadGrpAdr(TDataBasis* pKnoten)
{
    LOGFKT("TDeviceInstanz::LoadGrpAdr");
    if (!m_pEtsGruppenAdressen)
        GetGrpAdrFromServer();
    TEtsGruppenAdressen* pLeser = m_pEtsGruppenAdressen.get();
    if (pLeser == nullptr)
        return nullptr;
    if (pKnoten == nullptr)
    {
        InitNewGrpAdr();
        return pLeser;
    }
    auto* pGruppe = dynamic_cast<TUlvoGrpAdrBasis*>(pKnoten);
    if (pGruppe == nullptr)
        return pLeser;
    if (pGruppe->GetTyp() == TUlvoGrpAdrMain::ncTyp)
    {
        // With three levels just the middle groups of this main group are read. With two levels
        // there is no middle level to open step by step, so middle and sub groups are read
        // together.
        if (DreiStufig())
        {
            // A failed load also answers with the reader; only the making of nodes is left out.
            if (!pLeser->LoadMiddleGroups(pGruppe->GetEtsId()))
                return pLeser;
        }
        else
            pLeser->LoadMidSubGroups();
        InitNewGrpAdr();
    }
    else if (pGruppe->GetTyp() == TUlvoGrpAdrMiddle::ncTyp)
    {
        pLeser->LoadSubGroups(pGruppe->GetEtsId());
        InitNewGrpAdr();
    }
    return pLeser;
}

// Reads the whole tree once. The flag is set only after a reader was there to load from, so a call
// without one is tried again the next time.
TEtsGruppenAdressen* TDeviceInstanz::LoadGrpAdrAll()
{
    LOGFKT("TDeviceInstanz::LoadGrpAdrAll");
    const TStatusAnzeige Anzeige(*m_pFormMain, 1);
    if (!m_bGrpAdrAllGeladen)
    {
        if (!m_pEtsGruppenAdressen)
            GetGrpAdrFromServer();
        if (m_pEtsGruppenAdressen)
        {
            m_pEtsGruppenAdressen->LoadMidSubGroups();
            InitNewGrpAdr();
            m_bGrpAdrAllGeladen = true;
        }
    }
    return m_pEtsGruppenAdressen.get();
}

// Answers 0 when no reader can be made.
int TDeviceInstanz::GetAddrFromSubId(long lSubGroupId)
{
    LOGFKT("TDeviceInstanz::GetAddrFromSubId");
    if (!m_pEtsGruppenAdressen)
        GetGrpAdrFromServer();
    if (!m_pEtsGruppenAdressen)
        return 0;
    const int nAdresse = m_pEtsGruppenAdressen->GetAddrFromSubId(lSubGroupId);
    // Resolving the id may have brought new groups into the reader; their nodes are made before
    // returning, which GetGrpAdrDataPointer relies on.
    InitNewGrpAdr();
    return nAdresse;
}

// Brings the node map up to what the reader holds, in two passes: middle groups below the known
// main nodes, then sub groups below the known middle nodes. Nodes already there are kept, so it
// can be called after any load. It reads nothing itself, and having no reader counts as success.
bool TDeviceInstanz::InitNewGrpAdr()
{
    LOGFKT("TDeviceInstanz::InitNewGrpAdr");
    TEtsGruppenAdressen* pLeser = m_pEtsGruppenAdressen.get();
    if (pLeser == nullptr)
        return true;
    const bool bDreiStufig = DreiStufig();
    for (const auto& [nId, pMain] : m_mapMainGrp)
    {
        auto* pKnoten = dynamic_cast<TUlvoGrpAdrMain*>(pMain.get());
        if (pKnoten == nullptr || pKnoten->GetGroup() == nullptr)
            continue;
        for (TEtsMiddleGroup* p = pLeser->GetMiddleGroupFirst(pKnoten->GetGroup()); p != nullptr;
             p = pLeser->GetMiddleGroupNext(pKnoten->GetGroup()))
            MiddleKnoten(m_mapMidSubGrp, MainHandle(), p);
    }
    // The middle groups are collected first because SubKnoten inserts into the same map this walk
    // runs over. They are needed with two levels as well, since the reader gives sub groups only
    // by their middle group.
    std::vector<TEtsMiddleGroup*> lstMiddle;
    for (const auto& [nId, pKnoten] : m_mapMidSubGrp)
        if (pKnoten->GetTyp() == TUlvoGrpAdrMiddle::ncTyp)
            if (TEtsMiddleGroup* p = static_cast<TUlvoGrpAdrMiddle*>(pKnoten.get())->GetGroup())
                lstMiddle.push_back(p);
    for (TEtsMiddleGroup* pMiddle : lstMiddle)
        for (TEtsSubGroup* p = pLeser->GetSubGroupFirst(pMiddle); p != nullptr; p = pLeser->GetSubGroupNext(pMiddle))
            SubKnoten(m_mapMidSubGrp, MainHandle(), p, bDreiStufig);
    return true;
}

// Searches the nodes made so far, so the groups must have been loaded before. When no node has the
// address, lEtsId is left untouched: a caller that wants to recognise this has to set it to 0
// beforehand, as KonvertEtsGAIds does.
bool TDeviceInstanz::KonvertEtsGAId(long& lEtsId, short nAdresse, int nTypPlusEins, AnsiString& sMeldung)
{
    LOGFKT("TDeviceInstanz::KonvertEtsGAId");
    // An address from 0x8000 up arrives as a negative short; the cast restores its 16-bit value
    // for the comparison.
    const auto wAdresse = static_cast<std::uint16_t>(nAdresse);
    for (const auto& [nId, pKnoten] : m_mapMidSubGrp)
    {
        auto* pSub = dynamic_cast<TUlvoGrpAdrSub*>(pKnoten.get());
        if (pSub == nullptr || pSub->GetKomplettGrpAdr(0) != wAdresse)
            continue;
        // Set before the type check, so the id is delivered even when the type does not fit and
        // the result is false. KonvertEtsGAIds goes by the id and ignores the result.
        lEtsId = pSub->GetEtsId();
        const int nTyp = pSub->GetSubAdrTyp();
        // A group without a size type (-1) fits any object. Otherwise the caller's value is one
        // higher than the type: 2 fits a group of type 1, and 0 fits only a group without a type.
        if (nTyp == -1 || nTyp == nTypPlusEins - 1)
            return true;
        sMeldung = "Gruppenadresse konnte nicht konvertiert werden.\n" + GetGroupAddressString(nAdresse, DreiStufig()) +
                   "\nDer Typ der Gruppenadresse kann nicht dem Objekt zugewiesen werden.";
        return false;
    }
    sMeldung = "Gruppenadresse nicht gefunden.\nGruppenadresse: " + GetGroupAddressString(nAdresse, true);
    return false;
}

// Needs a reader that already exists and does not make one. A negative part means no address was
// given and yields null. The node returned belongs to the group map.
TUlvoGrpAdrSub* TDeviceInstanz::CreateGrpAddr(short nMain, short nMiddle, short nSub, const AnsiString& sName)
{
    LOGFKT("TDeviceInstanz::CreateGrpAddr");
    if (nMain < 0 || nMiddle < 0 || nSub < 0 || !m_pEtsGruppenAdressen)
        return nullptr;
    m_pEtsGruppenAdressen->bDreiStufig = DreiStufig();
    TEtsSubGroup* pSub = nullptr;
    if (!m_pEtsGruppenAdressen->CreateGroupAddress(pSub, nMain, nMiddle, nSub, sName) || pSub == nullptr)
        return nullptr;
    // Only the sub group is known here; InsertGrpAddr finds its main and middle group by the
    // address. It does not hand back the node, so that is fetched from the map by its ETS id.
    InsertGrpAddr(pSub->GetGrpAddr(), nullptr, nullptr, pSub);
    const auto it = m_mapMidSubGrp.find(static_cast<int>(pSub->GetEtsId()));
    if (auto* pKnoten = it != m_mapMidSubGrp.end() ? dynamic_cast<TUlvoGrpAdrSub*>(it->second.get()) : nullptr)
        return pKnoten;
    MessageBox(MainHandle(), AnsiString("Gruppenadresse nicht erstellt, neu starten"),
               AnsiString("FEHLER: TDeviceInstanz::CreateGrpAddr"), MB_OK);
    return nullptr;
}

bool TDeviceInstanz::InsertGrpAddr(unsigned short wAdresse, TEtsMainGroup* pMain, TEtsMiddleGroup* pMiddle,
                                   TEtsSubGroup* pSub)
{
    LOGFKT("TDeviceInstanz::InsertGrpAddr");
    // The main number sits in bits 11 to 14, the middle number in bits 8 to 10: 0x0A05 gives main
    // 1 and middle 2.
    const int nMain = (wAdresse & 0x7800) >> 11;
    const int nMiddle = (wAdresse & 0x700) >> 8;
    const bool bDreiStufig = DreiStufig();
    TEtsGruppenAdressen* pLeser = m_pEtsGruppenAdressen.get();
    if (pLeser != nullptr)
    {
        // Groups not given are looked up by the address among what the reader holds.
        for (TEtsMainGroup* p = pMain ? nullptr : pLeser->GetMainGroupFirst(); p != nullptr; p = pLeser->GetMainGroupNext())
            if (p->GetNummer() == nMain)
            {
                pMain = p;
                break;
            }
        // Each lookup needs the group above it, so the order is main, middle, sub. The middle
        // group is looked up with two levels too, as the way to the sub group leads through it.
        if (pMiddle == nullptr && pMain != nullptr)
            for (TEtsMiddleGroup* p = pLeser->GetMiddleGroupFirst(pMain); p != nullptr; p = pLeser->GetMiddleGroupNext(pMain))
                if (p->GetNummer() == nMiddle)
                {
                    pMiddle = p;
                    break;
                }
        if (pSub == nullptr && pMiddle != nullptr)
            for (TEtsSubGroup* p = pLeser->GetSubGroupFirst(pMiddle); p != nullptr; p = pLeser->GetSubGroupNext(pMiddle))
                if (p->GetGrpAddr() == wAdresse)
                {
                    pSub = p;
                    break;
                }
    }
    TUlvoGrpAdrBasis* pMainKnoten = nullptr;
    TUlvoGrpAdrBasis* pMiddleKnoten = nullptr;
    TUlvoGrpAdrBasis* pSubKnoten = nullptr;
    if (pMain != nullptr)
    {
        auto& p = m_mapMainGrp[static_cast<int>(pMain->GetEtsId())];
        if (!p)
        {
            auto pNeu = std::make_unique<TUlvoGrpAdrMain>(MainHandle(), 0, 0, AnsiString(), 1, pMain);
            pNeu->SetPosId(pNeu->GetGrpAddr());
            p = std::move(pNeu);
        }
        pMainKnoten = p.get();
    }
    // With two levels the tree shows no middle groups.
    if (bDreiStufig && pMiddle != nullptr)
        pMiddleKnoten = MiddleKnoten(m_mapMidSubGrp, MainHandle(), pMiddle);
    if (pSub != nullptr)
        pSubKnoten = SubKnoten(m_mapMidSubGrp, MainHandle(), pSub, bDreiStufig);
    // A level that was neither given nor found is passed on as null, and so is the middle level of
    // a two-level project.
    m_pFormMain->CreateGroupAddressNodes(pMainKnoten, pMiddleKnoten, pSubKnoten);
    return true;
}

void TDeviceInstanz::LinkObjectToGrpAddr(TObjektBasis* pObjekt, short nMain, short nMiddle, short nSub,
                                         const AnsiString& sName)
{
    LOGFKT("TDeviceInstanz::LinkObjectToGrpAddr");
    if (nMain < 0 || nMiddle < 0 || nSub < 0 || pObjekt == nullptr)
        return;
    TUlvoGrpAdrSub* pGruppe = CreateGrpAddr(nMain, nMiddle, nSub, sName);
    if (pGruppe == nullptr)
        return;
    // An object that already has the group is not linked a second time, but its record is still
    // written and the views refreshed. If linking fails, the record stays as it was.
    if (!pObjekt->ExistSubGroupId(pGruppe->GetEtsId()) &&
        !LinkToSubGroup(pGruppe->GetEtsId(), pObjekt->GetHandle(), true))
        return;
    pObjekt->Write(*GetDatenSatz(pObjekt));
    // Posted, not sent: the views refresh once the message loop gets to it, after the record has
    // been written.
    PostMessage(MainHandle(), WM_USER_AKTUALISIEREANSICHT, 0, 0);
    PostMessage(MainHandle(), WM_USER_UPDATETREENAMES, 0, 0);
}

AnsiString TDeviceInstanz::GetNextHighestAndFreeGrpAdr(bool& bDreiStufig)
{
    LOGFKT("TDeviceInstanz::GetNextHighestAndFreeGrpAdr");
    // The whole tree is needed, or an address in a group not read yet would pass for free.
    LoadGrpAdrAll();
    bDreiStufig = DreiStufig();
    std::set<std::uint16_t> setBelegt;
    for (const auto& [nId, pKnoten] : m_mapMidSubGrp)
        if (pKnoten->GetTyp() == TUlvoGrpAdrSub::ncTyp)
            setBelegt.insert(pKnoten->GetKomplettGrpAdr(pKnoten->GetEtsId()));
    std::uint16_t wVorschlag = 1;
    if (!setBelegt.empty())
    {
        // The set is ordered, so its last element is the highest address. Gaps below it are
        // ignored: with 0x0A05 as the highest the proposal is 0x0A06. Without any sub group it
        // stays at 1.
        const std::uint16_t wHoechste = *setBelegt.rbegin();
        if (wHoechste != 0x7FFF)
            wVorschlag = static_cast<std::uint16_t>(wHoechste + 1);
        else
        {
            // The top is taken: the first gap below 4096.
            wVorschlag = 0;
            // With 1, 2, 4 and 0x7FFF taken this finds 3. The value 0 stands for "nothing found
            // yet", as the search starts at 1; if it is still 0 afterwards, an empty string tells
            // the caller there is no proposal.
            for (std::uint16_t w = 1; w <= 0xFFF && wVorschlag == 0; ++w)
                if (setBelegt.count(w) == 0)
                    wVorschlag = w;
            if (wVorschlag == 0)
                return AnsiString();
        }
    }
    return GetGroupAddressString(static_cast<short>(wVorschlag), bDreiStufig);
}

// Appends to the caller's list without clearing it. The objects stay owned by the device.
void TDeviceInstanz::GetUlvoObjWithLinkedSubGrp(long lSubGroupId, std::list<TObjektBasis*>* pObjekte)
{
    LOGFKT("TDeviceInstanz::GetUlvoObjWithLinkedSubGrp");
    if (pObjekte == nullptr)
        return;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
        if (IstObjekt(*pDaten))
            if (auto* p = dynamic_cast<TObjektBasis*>(pDaten.get()); p != nullptr && p->ExistSubGroupId(lSubGroupId))
                pObjekte->push_back(p);
}

// Internal groups lie among the device's objects, not in the group map. The result is the highest
// number plus one, without filling gaps: 1, 2 and 5 give 6, and no group at all gives 1.
AnsiString TDeviceInstanz::GetNextHighestAndFreeInternGrp()
{
    LOGFKT("TDeviceInstanz::GetNextHighestAndFreeInternGrp");
    int nHoechste = 0;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
        if (pDaten->GetTyp() == TUlvoInternGrpSub::ncTyp)
            if (auto* p = dynamic_cast<TUlvoInternGrpSub*>(pDaten.get()))
                nHoechste = std::max(nHoechste, static_cast<int>(p->GetGrpAddr()));
    return IntToStr(nHoechste + 1);
}

bool TDeviceInstanz::CreateAndLinkInternGrpAdr(TObjektBasis* pObjekt, int nNummer, const AnsiString& sName)
{
    LOGFKT("TDeviceInstanz::CreateAndLinkInternGrpAdr");
    TUlvoInternGrpSub* pGruppe = CreateInternGrpAdr(nNummer, sName, true, false);
    if (pGruppe == nullptr || pObjekt == nullptr)
        return false;
    const bool bErgebnis = LinkToInternGroup(pGruppe->GetHandle(), pObjekt->GetHandle());
    // The form and its tree are brought up to date only after the link succeeded.
    if (bErgebnis)
    {
        PostMessage(MainHandle(), WM_USER_ABGLEICHFORMVERW, 0, 0);
        PostMessage(MainHandle(), WM_USER_AKTUALISIEREANSICHT, 2, 3);
        if (m_pFormVerw != nullptr)
            m_pFormVerw->UpdateTreeNamesAndIcon();
    }
    return bErgebnis;
}

// The user is always asked first; bFragenWennVerbunden only controls the second question, put when
// objects are still linked. Then the links go, then the tree node, and last the object and its
// record, so that no object keeps a link to a group that is gone.
bool TDeviceInstanz::DeleteInternGrpAdr(TUlvoInternGrpSub* pGruppe, bool bFragenWennVerbunden)
{
    LOGFKT("TDeviceInstanz::DeleteInternGrpAdr");
    if (pGruppe == nullptr)
        return false;
    if (MessageBox(MainHandle(), Ansi("Interne Gruppe wirklich löschen?\n") + pGruppe->GetName(true),
                   Ansi("Bestätigen"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const int nGruppe = pGruppe->GetHandle();
    // Collected before anything is changed: the second question depends on whether there are
    // linked objects at all, and a refusal must leave the links as they are.
    std::vector<TObjektBasis*> lstObjekte;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
        if (IstObjekt(*pDaten))
            if (auto* p = dynamic_cast<TObjektBasis*>(pDaten.get()); p != nullptr && p->ExistInternGroup(nGruppe))
                lstObjekte.push_back(p);
    if (!lstObjekte.empty() && bFragenWennVerbunden && !FrageAssoziationenLoeschen())
        return false;
    // The first link that cannot be removed ends the deletion: the group and its record stay,
    // while objects handled before it have already lost their link.
    for (TObjektBasis* p : lstObjekte)
        if (!UnLinkFromInternGroup(nGruppe, p))
        {
            _ShowDetailMessageBox(Ansi("Beim Löschen der internen Adresse ist ein Fehler aufgetreten."),
                                  AnsiString("Fehler"),
                                  "Fehler: Trennen Adresse vom Objekt\nName: " + p->GetName(true) + "\nNummer: " +
                                      IntToStr(p->nObjektNummer),
                                  AnsiString(ncDatei), IntToStr(__LINE__), AnsiString("TDeviceInstanz::DeleteInternGrpAdr"),
                                  MB_OK);
            return false;
        }
    if (m_pFormVerw != nullptr)
        m_pFormVerw->DeleteNode(nullptr, pGruppe);
    // Taken as a copy while pGruppe is still listed, because the record is looked up through the
    // object. The last step then works without the pointer.
    const TDatenStruktur Datensatz = *GetDatenSatz(pGruppe);
    DeletePointerFromList(pGruppe);
    DeleteDatensatz(Datensatz);
    return true;
}

} // namespace KavConfig
