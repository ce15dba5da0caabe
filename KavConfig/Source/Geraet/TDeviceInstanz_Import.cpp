// TDeviceInstanz: the import, copy and reconstruction requests of the engineering tool - the device
// is built from data made for another ETS2 device, then the ids of its ETS objects and of its links
// are converted into those of this device and project.
#include "TDeviceInstanz.h"

#include <algorithm>
#include <set>
#include <vector>

#include "DetailMessageBox.h"
#include "Ets2Protocol.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TEts2Cdi.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TEtsProgressDialog.h"
#include "TMemoryStream.h"
#include "TObjektBasis.h"
#include "TStringList.h"
#include "TUlvoEtsDevice.h"
#include "TWertGuard.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

constexpr const char* ncDatei = "DevInst";
constexpr int ncTypEtsObjekt = 806;
constexpr int ncTypEigenesObjekt = 807;

// The request's meter; a missing meter shows nothing and is never aborted.
class TMeter
{
public:
    explicit TMeter(TEtsProgressDialog* pMeter) : m_pMeter(pMeter)
    {
        LOGFKT("TMeter::TMeter");
    }
    void Text(const AnsiString& s)
    {
        LOGFKT("TMeter::Text");
        if (m_pMeter)
            m_pMeter->EtsMeterSetText(s);
    }
    void Text1(const AnsiString& s)
    {
        LOGFKT("TMeter::Text1");
        if (m_pMeter)
            m_pMeter->EtsMeterSetText1(s);
    }
    void Text2(const AnsiString& s)
    {
        LOGFKT("TMeter::Text2");
        if (m_pMeter)
            m_pMeter->EtsMeterSetText2(s);
    }
    // Moves the meter; true while the user has not aborted.
    bool Position(int nPosition)
    {
        LOGFKT("TMeter::Position");
        if (m_pMeter == nullptr)
            return true;
        m_pMeter->EtsMeterSetPosition(static_cast<unsigned short>(nPosition));
        return !m_pMeter->EtsGetAbortFlag();
    }
    bool Abgebrochen()
    {
        LOGFKT("TMeter::Abgebrochen");
        return m_pMeter != nullptr && m_pMeter->EtsGetAbortFlag();
    }

private:
    TEtsProgressDialog* m_pMeter;
};

void FehlerKonvertieren(const AnsiString& sDetail, int nZeile)
{
    _ShowDetailMessageBox(AnsiString("Fehler beim Konvertieren der Objektdaten aufgetreten."), AnsiString("Fehler"),
                          sDetail, AnsiString(ncDatei), IntToStr(nZeile), AnsiString("TDeviceInstanz::KonvertEtsIds"),
                          MB_ICONWARNING);
}

} // namespace

// --- Entry points -----------------------------------------------------------------------------------

bool TDeviceInstanz::UlvoCdiImport(TMemoryStream* pBlob, TEtsProgressDialog* pMeterDialog, const AnsiString& sQuelle)
{
    LOGFKT("TDeviceInstanz::UlvoCdiImport");
    TMeter Meter(pMeterDialog);
    if (pBlob == nullptr || !Meter.Position(10))
        return false;
    if (!GeraeteTextLaden(*pBlob, sQuelle))
        return false;
    Meter.Text("Lade Gruppenadressen...");
    if (!Meter.Position(15))
        return false;
    LoadGrpAdrAll();
    Meter.Text(Ansi("Konvertiere Ets-Datenbank Einträge ..."));
    if (!Meter.Position(20))
        return false;
    return KonvertEtsIds(0, pMeterDialog);
}

bool TDeviceInstanz::UlvoCdiCopy(TMemoryStream* pBlob, bool, TEtsProgressDialog* pMeterDialog, const AnsiString& sQuelle)
{
    LOGFKT("TDeviceInstanz::UlvoCdiCopy");
    TMeter Meter(pMeterDialog);
    if (pBlob == nullptr || !Meter.Position(10))
        return false;
    if (!GeraeteTextLaden(*pBlob, sQuelle))
        return false;
    // The copy loses its links: the tree is needed only as far as the reader holds it.
    Meter.Text("Lade Gruppenadressen...");
    Meter.Position(15);
    LoadGrpAdr(nullptr);
    Meter.Text(Ansi("Konvertiere Ets-Datenbank Einträge ..."));
    Meter.Position(20);
    return KonvertEtsIds(1, pMeterDialog);
}

bool TDeviceInstanz::ReconstructionItToolImport(TMemoryStream* pText, TEtsProgressDialog* pMeterDialog)
{
    LOGFKT("TDeviceInstanz::ReconstructionItToolImport");
    TMeter Meter(pMeterDialog);
    try
    {
        bool bErgebnis = true;
        if (pText == nullptr)
            return false;
        Meter.Text("Lade Ets Daten...");
        if (!Meter.Position(10))
            return false;

        // The new device's objects leave ETS2. A failure is reported only when the parameter could
        // not be set (a parameter that carries no object at 0 is the usual case, no failure); the
        // loop goes on in any case.
        {
            TMemoryStream Leer;
            TDatenManager<TDatenStruktur> Vorhanden(&Leer);
            CopyStrukturDatenToDB(&Vorhanden, nullptr);
            LoescheEtsObjekte(Vorhanden, false);
        }

        // The device objects of the reconstructed configuration are selected in ETS2.
        TEtsDeviceParam* pParam = GetEtsDeviceParam();
        TMemoryStream Db;
        ParseData(pText, &Db, m_sDB);
        TDatenManager<TDatenStruktur> Rekonstruiert(&Db);
        for (TDatenStruktur* p = Rekonstruiert.GetFirst(); p != nullptr; p = Rekonstruiert.GetNext())
        {
            if (p->Typ != ncTypEtsObjekt)
                continue;
            std::list<tagDAL_OBJECT_INFO> lstInfos;
            const char cErgebnis =
                pParam != nullptr
                    ? static_cast<char>(pParam->SetDeviceParamData(static_cast<short>(p->Param16), p->Param17, lstInfos))
                    : static_cast<char>(TEtsDeviceParam::nFehlerLesen);
            if (!CheckObjectParamResult(cErgebnis, static_cast<short>(p->Param16), p->Param17))
                bErgebnis = false;
        }

        ClearDatenStream();
        m_pBlob->Write(pText->Memory(), static_cast<int>(pText->Size()));
        if (!InitDataMitErsteller())
            return false;
        Meter.Text("Lade Gruppenadressen...");
        if (!Meter.Position(15))
            return false;
        LoadGrpAdrAll();
        Meter.Text(Ansi("Konvertiere Ets-Datenbank Einträge ..."));
        if (!Meter.Position(20))
            return false;
        if (!KonvertEtsIds(0, pMeterDialog))
            return false;
        // The device objects were selected anew and carry the product's flags: the rebuilt
        // objects' flags go to ETS2, or the next load's comparison would put ETS2's over them.
        std::vector<TEtsObjekt*> lstObjekte;
        for (const auto& [nHandle, pDaten] : m_mapObjekte)
            if (auto* p = dynamic_cast<TEtsObjekt*>(pDaten.get()))
                lstObjekte.push_back(p);
        for (TEtsObjekt* p : lstObjekte)
        {
            bool bLesen = false, bSchreiben = false, bKommunikation = false, bUebertragen = false,
                 bAktualisieren = false, bStatus = false;
            p->GetFlags(bLesen, bSchreiben, bKommunikation, bUebertragen, bAktualisieren, bStatus);
            if (!p->SetFlags(bKommunikation, bLesen, bSchreiben, bUebertragen, bAktualisieren, bStatus, true))
                bErgebnis = false;
        }
        return bErgebnis;
    }
    catch (...)
    {
        // The reconstruction road answers every failure, also one of the link, with false.
        return false;
    }
}

// --- The check of an imported or copied text ------------------------------------------------------

AnsiString TDeviceInstanz::GeraeteTextFehler(TMemoryStream& Text)
{
    LOGFKT("TDeviceInstanz::GeraeteTextFehler");
    if (Text.Size() == 0)
        return "keine Daten (0 Bytes)";
    // The blob load's check: a text cut short leaves a section without its end.
    if (const AnsiString sOffen = OffeneSektion(Text); !sOffen.IsEmpty())
        return "<" + sOffen + "> ohne </" + sOffen + ">";
    const std::string_view sText = TextVon(Text);
    const TSektion Version = FindeSektion(sText, m_sVersion.str());
    if (!Version.bGeschlossen)
        return "<" + m_sVersion + "> fehlt";
    TMemoryStream Inhalt;
    Inhalt.Write(Version.sInhalt.data(), static_cast<int>(Version.sInhalt.size()));
    TStringList Zeilen;
    Inhalt.Seek(0, soFromBeginning);
    Zeilen.LoadFromStream(&Inhalt);
    if (Zeilen.GetValue("Version").IsEmpty())
        return "<" + m_sVersion + "> ohne Version=";
    // A damaged tag leaves the records without their section: read as none, they would empty the device.
    if (!FindeSektion(sText, m_sDB.str()).bGeschlossen)
        return "<" + m_sDB + "> fehlt";
    // Bytes after the last section are no part of the device: the device would keep them in its blob.
    return RestNachLetzterSektion(Text);
}

AnsiString TDeviceInstanz::DatensatzFehler()
{
    LOGFKT("TDeviceInstanz::DatensatzFehler");
    AnsiString sFehler;
    const auto Zeile = [&sFehler](const AnsiString& s) { sFehler += (sFehler.IsEmpty() ? "" : "\n") + s; };
    for (const AnsiString& s : m_lstUnbekannteTypen)
        Zeile(s);
    for (const TDatenStruktur& d : Waisen())
        Zeile("Parent " + IntToStr(d.Parent) + " nicht gefunden\nHandle: " + IntToStr(d.Handle) + " / Name: " + d.Name);
    if (m_pDevice == nullptr)
        Zeile("Der Systemdatensatz fehlt.");
    return sFehler;
}

bool TDeviceInstanz::GeraeteTextLaden(TMemoryStream& Text, const AnsiString& sQuelle)
{
    LOGFKT("TDeviceInstanz::GeraeteTextLaden");
    AnsiString sFehler = GeraeteTextFehler(Text);
    if (sFehler.IsEmpty())
    {
        ClearDatenStream();
        m_pBlob->Write(Text.Memory(), static_cast<int>(Text.Size()));
        // The unknown types go into the one refusal below; the collecting ends also when the load throws.
        {
            const TWertGuard Sammeln(m_bTypenSammeln, true, false);
            if (!InitData())
                return false;
        }
        sFehler = DatensatzFehler();
    }
    if (sFehler.IsEmpty())
        return true;
    _ShowDetailMessageBox(GetKavText(9416), AnsiString("Pertano"),
                          "Error Read Blob\n" + (sQuelle.IsEmpty() ? AnsiString() : sQuelle + ":\n") + sFehler,
                          AnsiString(ncDatei), IntToStr(__LINE__), AnsiString("TDeviceInstanz::GeraeteTextLaden"),
                          MB_ICONERROR);
    return false;
}

// --- Conversion of the ids --------------------------------------------------------------------------

bool TDeviceInstanz::KonvertEtsIds(char cModus, TEtsProgressDialog* pMeterDialog)
{
    LOGFKT("TDeviceInstanz::KonvertEtsIds");
    TMeter Meter(pMeterDialog);
    int nPosition = 21;
    Meter.Text1(Ansi("Gerät"));
    if (!Meter.Position(nPosition++))
        return false;
    if (auto* pSystem = dynamic_cast<TUlvoEtsDevice*>(m_pDevice))
    {
        pSystem->SetDeviceNr(m_lEtsDeviceId);
        pSystem->Write(*GetDatenSatz(pSystem));
    }
    Meter.Text1("Objekt");
    if (!Meter.Position(nPosition++))
        return false;

    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    CopyStrukturDatenToDB(&Tabelle, nullptr);
    std::list<EtsBridge::DAL_DEVICE_PARAM> lstParams;
    std::list<EtsBridge::DAL_DEVICE_OBJECT> lstObjekte;
    CreateEtsDBList(lstParams, lstObjekte);

    for (TDatenStruktur* d = Tabelle.GetFirst(); d != nullptr; d = Tabelle.GetNext())
    {
        if (d->Typ != ncTypEtsObjekt && d->Typ != ncTypEigenesObjekt)
            continue;
        auto* pObjekt = dynamic_cast<TObjektBasis*>(FindHandle(d->Handle));
        if (pObjekt == nullptr)
            continue;
        const AnsiString sName = pObjekt->GetName(true);
        Meter.Text2(sName);
        if (!Meter.Position(nPosition++))
            return false;

        const int nTyp = pObjekt->GetTyp();
        if (nTyp == ncTypEtsObjekt)
        {
            auto* pEts = dynamic_cast<TEtsObjekt*>(pObjekt);
            if (pEts == nullptr)
            {
                FehlerKonvertieren(Ansi("Das übergebene Objekt konnte nicht auf TEtsObjekt gecastet werden"), __LINE__);
                return false;
            }
            if (Meter.Abgebrochen())
                return false;
            long lCommObjectId = 0, lDeviceObjectId = 0, lParameterId = 0;
            if (!GetEtsIdFromObjNr(lstParams, lstObjekte, pEts->GetObjektNummer(),
                                   static_cast<char>(pEts->GetObjektTyp() - 1), lCommObjectId, lDeviceObjectId,
                                   lParameterId))
            {
                MessageBox(MainHandle(), "Objekt nicht gefunden.\n" + sName, AnsiString("Fehler"), MB_OK);
                return false;
            }
            pEts->SetObjectId(lCommObjectId);
            pEts->SetDeviceObjectId(lDeviceObjectId);
            pEts->SetParameterId(lParameterId);
        }
        else if (nTyp != ncTypEigenesObjekt)
        {
            FehlerKonvertieren("unbekannter Objekttyp\nName" + sName + "\nTyp" + IntToStr(nTyp), __LINE__);
            return false;
        }
        // An own object keeps its parameter id: it names no device object of its own.

        if (cModus == 0)
        {
            bool bUnbekannt = false;
            if (!KonvertEtsGAIds(pObjekt, bUnbekannt))
                return false;
            // The associations the model lacks go first: removing a sending one hands ETS2's mark on
            // to another, which the links made next then set as the model has it.
            if (bUnbekannt && !UnlinkUnknownGA(pObjekt))
                return false;
            // Each link is made in ETS2. A refused one is shown and left like an unknown address;
            // the conversion goes on.
            if (nTyp == ncTypEtsObjekt)
                ImportLinksInEts(*dynamic_cast<TEtsObjekt*>(pObjekt));
        }
        else if (cModus == 1)
            pObjekt->ClearAllSubGroupLink();
        else
            MessageBox(MainHandle(), "Groupaddress: Unknown convert.\nNumber: " + IntToStr(static_cast<int>(cModus)),
                       AnsiString("TDeviceInstanz::KonvertEtsIds"), MB_OK);
        pObjekt->Write(*GetDatenSatz(pObjekt));
    }
    return true;
}

bool TDeviceInstanz::KonvertEtsGAIds(TDataBasis* pObjekt, bool& bUnbekannt)
{
    LOGFKT("TDeviceInstanz::KonvertEtsGAIds");
    auto* p = dynamic_cast<TObjektBasis*>(pObjekt);
    if (p == nullptr)
        return false;
    bUnbekannt = false;
    const bool bDreiStufig = DM().GetGrpAdrStufen() == 3;
    // Each link takes the id of this project's sub group of its address; the ids it brought name
    // the source project's groups (a read-back image brings none). The sending address stays as it
    // was: an internal group sends on, and an external sending address keeps its place - by its
    // address alone when this project has no group of it, so that no other link takes its place.
    const std::vector<TObjektBasis::RecGrpAdrId> lstAlt = p->vecGrpAdrId;
    const bool bExternSendend = !p->IsSendIntern() && !lstAlt.empty();
    std::vector<TObjektBasis::RecGrpAdrId> lstNeu;
    for (std::size_t i = 0; i < lstAlt.size(); ++i)
    {
        const TObjektBasis::RecGrpAdrId& Link = lstAlt[i];
        // The lookup gives the id of a sub group with that address whatever its size type.
        long lId = 0;
        AnsiString sUnbenutzt;
        KonvertEtsGAId(lId, static_cast<short>(Link.address), 0, sUnbenutzt);
        if (lId == 0)
        {
            MessageBox(MainHandle(),
                       "Gruppenadresse konnte nicht konvertiert werden.\n" +
                           GetGroupAddressString(static_cast<short>(Link.address), bDreiStufig) +
                           "\nDie Gruppenadresse wird benutzt von: " + p->GetName(true),
                       AnsiString("Fehler"), MB_OK);
            bUnbekannt = true;
            if (i == 0 && bExternSendend)
                lstNeu.push_back({0, Link.address});
            continue;
        }
        lstNeu.push_back({lId, Link.address});
    }
    p->ReplaceSubGroupLinks(lstNeu);
    return true;
}

bool TDeviceInstanz::ImportLinksInEts(TEtsObjekt& Objekt)
{
    LOGFKT("TDeviceInstanz::ImportLinksInEts");
    const bool bIntern = Objekt.IsSendIntern();
    const std::vector<TObjektBasis::RecGrpAdrId> lstLinks = Objekt.vecGrpAdrId;
    const long lDeviceObjectId = Objekt.GetDeviceObjectId();
    std::vector<TObjektBasis::RecGrpAdrId> lstVerbunden;
    bool bAlle = true;
    for (std::size_t i = 0; i < lstLinks.size(); ++i)
    {
        const TObjektBasis::RecGrpAdrId& Link = lstLinks[i];
        const bool bSendend = i == 0 && !bIntern;
        if (Link.id == 0 || ImportVerbindungInEts(lDeviceObjectId, Link.id, Link.address, Objekt.GetName(true), bSendend))
            lstVerbunden.push_back(Link);
        else
        {
            // A refused sending address keeps its place by its address alone, as an unknown one.
            bAlle = false;
            if (bSendend)
                lstVerbunden.push_back({0, Link.address});
        }
    }
    // A sending address that has no association in ETS2.
    const bool bOhneEts = !bIntern && !lstVerbunden.empty() && lstVerbunden.front().id == 0;
    // ETS2 marks the first association of an object as its sending one: none may claim it while the
    // object sends on an address that ETS2 does not hold.
    if (bOhneEts)
        for (const TObjektBasis::RecGrpAdrId& Link : lstVerbunden)
            if (Link.id != 0 && !GrpAdrSendend(Link.id, lDeviceObjectId, false))
                bAlle = false;
    // ETS2 holds no association of a refused link: the model must not claim one.
    if (lstVerbunden != lstLinks)
        Objekt.ReplaceSubGroupLinks(lstVerbunden);
    return bAlle;
}

bool TDeviceInstanz::UnlinkUnknownGA(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanz::UnlinkUnknownGA");
    auto* p = dynamic_cast<TObjektBasis*>(pObjekt);
    if (p == nullptr)
        return false;
    long lDeviceObjectId = 0;
    long lDisplayOrder = -1;
    if (p->GetTyp() == ncTypEtsObjekt)
    {
        auto* pEts = dynamic_cast<TEtsObjekt*>(p);
        if (pEts == nullptr)
            return false;
        lDeviceObjectId = pEts->GetDeviceObjectId();
    }
    else if (p->GetTyp() == ncTypEigenesObjekt)
    {
        long lWert = 0;
        std::list<TEtsObjekt*> lstEts;
        lDisplayOrder = p->nDisplayOrder;
        if (GetEtsObjectByDisplayOrder(static_cast<short>(p->nDisplayOrder), lWert, &lstEts) && !lstEts.empty())
            lDeviceObjectId = lstEts.front()->GetDeviceObjectId();
    }
    else
        return false;

    // The associations of that device object that some model object holds: the object's own links,
    // and those of the ETS object and of the own objects whose links live on the same device object.
    std::set<long> setGehalten;
    for (const auto& Link : p->vecGrpAdrId)
        setGehalten.insert(Link.id);
    for (const auto& [nHandle, pAnderes] : m_mapObjekte)
    {
        const auto* q = dynamic_cast<const TObjektBasis*>(pAnderes.get());
        if (q == nullptr || q == p)
            continue;
        const auto* qEts = dynamic_cast<const TEtsObjekt*>(q);
        const bool bSelbes = (qEts != nullptr && lDeviceObjectId != 0 && qEts->GetDeviceObjectId() == lDeviceObjectId) ||
                             (q->GetTyp() == ncTypEigenesObjekt && lDisplayOrder >= 0 && q->nDisplayOrder == lDisplayOrder);
        if (bSelbes)
            for (const auto& Link : q->vecGrpAdrId)
                setGehalten.insert(Link.id);
    }

    // Collected first, removed afterwards: the walk does not run over records it removes.
    std::vector<long> lstUeberzaehlig;
    if (EtsBridge::TEts2Cdi* pLink = Link())
    {
        EtsBridge::DAL_SUB_TO_OBJECT Rec;
        for (int nModus = 1; pLink->DalGetSubgroupToObjectData(nModus, -1, -1, lDeviceObjectId, &Rec) == 0; nModus = 2)
            if (setGehalten.count(Rec.lSubGroupId) == 0)
                lstUeberzaehlig.push_back(Rec.lSubGroupId);
    }
    // An ETS object goes through the object's unlink, which reports its own failure first. An own
    // object's unlink would leave an association that no own object holds in ETS2 (it unlinks only
    // sub groups that exactly one own object uses), so its device object's association is removed.
    for (long lSubGroupId : lstUeberzaehlig)
        if (p->GetTyp() == ncTypEtsObjekt ? !UnLinkFromSubGroup(lSubGroupId, pObjekt)
                                          : !UnLinkFromSubGroup(lSubGroupId, lDeviceObjectId))
        {
            MessageBox(MainHandle(), Ansi("Verbindung konnte nicht gelöscht werden.\n") + p->GetName(true),
                       AnsiString("Fehler"), MB_OK | MB_ICONSTOP);
            return false;
        }
    return true;
}

} // namespace KavConfig
