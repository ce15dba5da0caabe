// TReglerFunktion: the communication objects of the controller function and their resource checks.
#include "TReglerFunktion.h"

#include "NobexLogFkt.h"
#include "ReglerHostAnfragen.h"

namespace NobexModulRtr {

using NobexBasic::TDataBasis;
using NobexBasic::tagWmUserDevice;

namespace {

// The functions of one operation, in the order of their requests.
const std::vector<int> lstBetriebsmodusUmschaltung = {3050, 3060};
// The first entry matters: ModifyGruppe looks only at its variant when it decides whether to ask.
// The companion values from Begleitwert rise by one in this same order, from -900 for 3160 to -897
// for 3210.
const std::vector<int> lstHeizen = {3160, 3200, 3170, 3210};
// Same layout as the heating list, with 3180 as the deciding entry and companion values from -700
// to -697.
const std::vector<int> lstKuehlen = {3180, 3220, 3190, 3230};

// Highest variant of the first function of an operation; the association question is asked only for
// a variant in range.
constexpr int ncMaxBetriebsmodusUmschaltung = 2;
// Follows from Variante(3160), which hands out four blocks of three, starting at 1, 4, 7 and 10,
// so 12 is the highest result. A further block there needs a higher limit here, or the question is
// skipped for it.
constexpr int ncMaxHeizen = 12;
// Variante(3180) has only two blocks, 1 to 3 and 4 to 6, because the common-object cases yield 0
// for cooling.
constexpr int ncMaxKuehlen = 6;

// Three variants per manipulated variable: two-point control the lowest, PWM the middle, continuous
// control the highest of the three starting at nErste.
constexpr int Drei(int nErste, int eArtRegelung)
{
    // The enum value counts down through the block, so the result depends on the numeric order of
    // the control types. With nErste 4, the values 2, 1 and 0 give 4, 5 and 6. A value outside 0
    // to 2 would land in a neighbouring block, or for nErste 1 on 0, which means no object.
    return nErste + 2 - eArtRegelung;
}

} // namespace

// Gives the fixed companion value that goes with a function number in each object request. Setting
// and removing use the same value, so both requests for a function match. A function missing from
// the table gets 0, so a new function needs an entry here as well as in Variante.
int TReglerFunktion::Begleitwert(int nDon)
{
    LOGFKT("TReglerFunktion::Begleitwert");
    switch (nDon) {
    case 3050: return -1900;
    case 3060: return -1500;
    case 3080: return -1400;
    case 3090: return -1300;
    case 3130: return -1200;
    case 3140: return -1100;
    case 3150: return -1000;
    case 3160: return -900;
    case 3200: return -899;
    case 3170: return -898;
    case 3210: return -897;
    case 3180: return -700;
    case 3220: return -699;
    case 3190: return -698;
    case 3230: return -697;
    case 3265: return -2099;
    default: return 0;
    }
}

// Derives the variant of a function purely from the current settings; 0 means that the function
// has no object. The Modify and PrepareResCheck methods both take their variants from here, so a
// resource check and the later change agree as long as the settings stay the same in between. New
// settings must therefore be stored before either is called.
int TReglerFunktion::Variante(int nDon) const
{
    LOGFKT("TReglerFunktion::Variante");
    const int m = m_eReglerBetriebsart;
    const bool bZwei = m_eRegelkreise == erkZweiRegelkreise;
    const bool bGem = m_bStellgrGemObjekt;
    const int eHeizen = Heizen().eArtRegelung;
    const int eKuehlen = Kuehlen().eArtRegelung;
    const int eZusatzHeizen = ZusatzHeizen().eArtRegelung;
    const int eZusatzKuehlen = ZusatzKuehlen().eArtRegelung;
    // Stage modes on separate objects and on one common object.
    const bool bHeizenGetrennt = m == erbHeizenKuehlen && !bGem;
    const bool bHeizenGemeinsam = m == erbHeizenKuehlen && bGem;
    const bool bStufenGetrennt = m == erbGrundZusatzHeizenKuehlen && !bGem;
    const bool bStufenGemeinsam = m == erbGrundZusatzHeizenKuehlen && bGem;
    // The separate two-stage mode counts as both additional heating and additional cooling, so it
    // shares their variants. The common-object form is in neither flag and is handled by its own
    // branches below.
    const bool bZusatzHeizen = m == erbGrundZusatzHeizen || bStufenGetrennt;
    const bool bZusatzKuehlen = m == erbGrundZusatzKuehlen || bStufenGetrennt;

    switch (nDon) {
    case 3050:
        if (m_eBetriebsmodusUmschaltung == ebmuUeberWert)
            return 1;
        return m_eBetriebsmodusUmschaltung == ebmuUeberSchalten ? 2 : 0;
    case 3060:
        // Tied to 3050: the second object exists only when the switching goes by value. With
        // ebmuUeberSchalten 3050 is 2 and 3060 is 0.
        return Variante(3050) == 1 ? 1 : 0;
    // Each kind of operating mode has its own block of three: heating alone or separate 1 to 3,
    // common object 4 to 6, basic stage 7 to 9, common basic stage 10 to 12. On a common object
    // the shared control type replaces the one for heating. Pure cooling modes fall through to 0.
    case 3160:
        if (m == erbHeizen || bHeizenGetrennt)
            return Drei(1, eHeizen);
        if (bHeizenGemeinsam)
            return Drei(4, m_eArtRegelungGem);
        if (m == erbGrundZusatzHeizen || bStufenGetrennt)
            return Drei(7, eHeizen);
        if (bStufenGemeinsam)
            return Drei(10, m_eArtRegelungGem);
        return 0;
    // Has two uses. With one circuit it is an extra object that exists only under PWM, numbered 1
    // to 4 by mode. In pure heating with two circuits it carries the control type of the second
    // circuit instead, in the block 5 to 7, so PWM there gives 6 and no control type gives 0.
    case 3200:
        if (m == erbHeizen && !bZwei)
            return eHeizen == earSchaltendPwm ? 1 : 0;
        if (m == erbHeizen && bZwei)
            return Drei(5, HeizenRk2().eArtRegelung);
        if (bHeizenGetrennt)
            return eHeizen == earSchaltendPwm ? 1 : 0;
        if (bHeizenGemeinsam)
            return m_eArtRegelungGem == earSchaltendPwm ? 3 : 0;
        if (m == erbGrundZusatzHeizen || bStufenGetrennt)
            return eHeizen == earSchaltendPwm ? 2 : 0;
        if (bStufenGemeinsam)
            return m_eArtRegelungGem == earSchaltendPwm ? 4 : 0;
        return 0;
    // Belongs to the additional heating stage, so it is 0 in modes without one. Separate objects
    // use 1 to 3; a common object uses 4 to 6 with the control type shared by both additional
    // stages.
    case 3170:
        if (bZusatzHeizen)
            return Drei(1, eZusatzHeizen);
        if (bStufenGemeinsam)
            return Drei(4, m_eArtRegelungZusatzstufeGem);
        return 0;
    // Accompanies 3170 only under PWM, as 3200 accompanies 3160 with one circuit.
    case 3210:
        if (bZusatzHeizen)
            return eZusatzHeizen == earSchaltendPwm ? 1 : 0;
        if (bStufenGemeinsam)
            return m_eArtRegelungZusatzstufeGem == earSchaltendPwm ? 2 : 0;
        return 0;
    // Cooling alone and separate heating and cooling share 1 to 3, the stage modes use 4 to 6. On
    // a common object both conditions are false, so the result is 0 and a plain set request
    // removes the cooling object without a delete flag.
    case 3180:
        // On a common object the heating variable carries the cooling one.
        if (m == erbKuehlen || bHeizenGetrennt)
            return Drei(1, eKuehlen);
        if (bZusatzKuehlen)
            return Drei(4, eKuehlen);
        return 0;
    // The cooling counterpart of 3200: 1 or 2 under PWM, or 3 to 5 for the control type of the
    // second circuit when pure cooling runs with two circuits.
    case 3220:
        if (m == erbKuehlen && !bZwei)
            return eKuehlen == earSchaltendPwm ? 1 : 0;
        if (m == erbKuehlen && bZwei)
            return Drei(3, KuehlenRk2().eArtRegelung);
        if (bHeizenGetrennt)
            return eKuehlen == earSchaltendPwm ? 1 : 0;
        if (bZusatzKuehlen)
            return eKuehlen == earSchaltendPwm ? 2 : 0;
        return 0;
    case 3190:
        return bZusatzKuehlen ? Drei(1, eZusatzKuehlen) : 0;
    case 3230:
        return bZusatzKuehlen && eZusatzKuehlen == earSchaltendPwm ? 1 : 0;
    // Only modes that both heat and cool can switch between the two, so any other mode gives 0
    // whatever the switching setting says.
    case 3090:
        if (m != erbHeizenKuehlen && m != erbGrundZusatzHeizenKuehlen)
            return 0;
        if (m_eHeizenKuehlenUmschaltung == ehkuAutomatisch)
            return 1;
        return m_eHeizenKuehlenUmschaltung == ehkuUeberObjekt ? 2 : 0;
    case 3130:
        return m_eReglerBedienungSperrbar == erbsUeberBus ? 1 : 0;
    case 3140:
        return m_eReglerAbschalten == eraUeberBus ? 1 : 0;
    case 3080:
        return m_eFensterstatus == efsObjekt ? 1 : 0;
    // Two circuits take precedence over everything else: the result is 2 in any operating mode and
    // even with m_bSperrobjektZusatzstufe off. With one circuit the object needs both a mode with
    // an additional stage and that setting.
    case 3150:
        if (bZwei)
            return 2;
        return (m == erbGrundZusatzHeizen || m == erbGrundZusatzKuehlen || m == erbGrundZusatzHeizenKuehlen) &&
                       m_bSperrobjektZusatzstufe
                   ? 1
                   : 0;
    // Does not depend on any setting, so this object goes away only through an explicit delete.
    case 3265:
        return 1;
    default:
        return 0;
    }
}

// --- Requests -----------------------------------------------------------------------------------------

bool TReglerFunktion::ModifyObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyObject");
    return CallModifyDonToMultiTypeObject(nVariante, nDon, nBegleitwert, bAbfrage);
}

// Hides the base method so that each request made through this class is counted. The counter goes
// up before the call, so refused requests count too.
bool TReglerFunktion::CallModifyDonToMultiTypeObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::CallModifyDonToMultiTypeObject");
    ++m_nObjektAnfragen;
    return TDataBasis::CallModifyDonToMultiTypeObject(nVariante, nDon, nBegleitwert, bAbfrage);
}

// Asks the host whether the collected changes fit, on behalf of pObjekt or, if that is null, of
// this function. An empty list returns false without a host call, so false does not always mean a
// refusal. The host's answer counts as yes when it is not zero.
bool TReglerFunktion::CallDONRessourcenCheck(TDataBasis* pObjekt, TModifyListe lstListe)
{
    LOGFKT("TReglerFunktion::CallDONRessourcenCheck");
    if (lstListe.empty())
        return false;
    TDataBasis* pSender = pObjekt != nullptr ? pObjekt : this;
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = pSender->GetHandle();
    Anfrage.bCode = 54;
    Anfrage.pObject = pSender;
    // Points to the by-value parameter, which ends with this method. The host must be done with
    // the list when SendToHost returns and may not keep the pointer.
    Anfrage.pData = &lstListe;
    return SendToHost(NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

bool TReglerFunktion::CallUpdateTableSollwerte(bool bAbfrage)
{
    LOGFKT("TReglerFunktion::CallUpdateTableSollwerte");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 42;
    Anfrage.pObject = this;
    Anfrage.bValue = bAbfrage ? 1 : 0;
    return SendToHost(NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

bool TReglerFunktion::CallUpdateTableStellgroessenStatusAusgabe(bool bAbfrage)
{
    LOGFKT("TReglerFunktion::CallUpdateTableStellgroessenStatusAusgabe");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 44;
    Anfrage.pObject = this;
    Anfrage.bValue = bAbfrage ? 1 : 0;
    return SendToHost(NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

// Lets the host work on the caller's own list, unlike CallDONRessourcenCheck, which passes a copy.
// What the host puts in there stays in front of the entries that the PrepareResCheck methods add
// afterwards.
bool TReglerFunktion::CallPrepareResCheckTableStellgroessenStatusAusgabe(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::CallPrepareResCheckTableStellgroessenStatusAusgabe");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 58;
    Anfrage.pObject = this;
    Anfrage.pData = pListe;
    Anfrage.bValue = bLoeschen ? 1 : 0;
    return SendToHost(NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

// --- Single changes ---------------------------------------------------------------------------------

bool TReglerFunktion::ModifyGruppe(const std::vector<int>& lstDon, bool bLoeschen, bool bAbfrage, int nBereichMax)
{
    LOGFKT("TReglerFunktion::ModifyGruppe");
    std::vector<int> lstVarianten;
    for (int nDon : lstDon)
        lstVarianten.push_back(bLoeschen ? 0 : Variante(nDon));
    // A variant of 0 is within the range, so deleting asks as well. All variants are worked out
    // before the question, and a declined question returns false before anything has been
    // requested.
    if (bAbfrage && lstVarianten.front() >= 0 && lstVarianten.front() <= nBereichMax &&
        !FrageObjekteLoeschen(*this, std::list<int>(lstDon.begin(), lstDon.end())))
        return false;
    // The requests go out with bAbfrage false because the question has been dealt with for the
    // whole group. Pure heating with PWM and one circuit sends variants 2, 1, 0, 0 to 3160, 3200,
    // 3170, 3210: two objects are set, and the two of the additional stage are removed.
    for (std::size_t i = 0; i < lstDon.size(); ++i)
        if (!ModifyObject(lstVarianten[i], lstDon[i], Begleitwert(lstDon[i]), false))
            return false;
    return true;
}

// With a single function there is no group question; bAbfrage travels with the request and the
// base class receives it.
bool TReglerFunktion::ModifyEinzeln(int nDon, bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyEinzeln");
    return ModifyObject(bLoeschen ? 0 : Variante(nDon), nDon, Begleitwert(nDon), bAbfrage);
}

bool TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte");
    return ModifyGruppe(lstBetriebsmodusUmschaltung, bLoeschen, bAbfrage, ncMaxBetriebsmodusUmschaltung);
}

// Handles both heating stages and the second circuit in one go, since Variante reads the control
// types of all of them. That is why the methods for the second circuit, the common control type
// and the additional stage simply call this one.
bool TReglerFunktion::ModifyArtHeizregelungObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtHeizregelungObjekte");
    return ModifyGruppe(lstHeizen, bLoeschen, bAbfrage, ncMaxHeizen);
}

bool TReglerFunktion::ModifyArtHeizregelungRk2Objekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtHeizregelungRk2Objekte");
    return ModifyArtHeizregelungObjekte(bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyArtRegelungObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtRegelungObjekte");
    return ModifyArtHeizregelungObjekte(bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyArtZusatzstufeHeizenObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtZusatzstufeHeizenObjekte");
    return ModifyArtHeizregelungObjekte(bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte");
    return ModifyArtHeizregelungObjekte(bLoeschen, bAbfrage);
}

// Covers the additional cooling stage and the second cooling circuit in the same way, so their
// methods end here too.
bool TReglerFunktion::ModifyArtKuehlregelungObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtKuehlregelungObjekte");
    return ModifyGruppe(lstKuehlen, bLoeschen, bAbfrage, ncMaxKuehlen);
}

bool TReglerFunktion::ModifyArtKuehlregelungRk2Objekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtKuehlregelungRk2Objekte");
    return ModifyArtKuehlregelungObjekte(bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyArtZusatzstufeKuehlenObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyArtZusatzstufeKuehlenObjekte");
    return ModifyArtKuehlregelungObjekte(bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyHeizenKuehlenUmschaltungObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyHeizenKuehlenUmschaltungObjekte");
    return ModifyEinzeln(3090, bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyReglerBedienungSperrObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyReglerBedienungSperrObjekte");
    return ModifyEinzeln(3130, bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyReglerSperrObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyReglerSperrObjekte");
    return ModifyEinzeln(3140, bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifySperrobjektZusatzstufe(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifySperrobjektZusatzstufe");
    return ModifyEinzeln(3150, bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyFensterstatusObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyFensterstatusObjekte");
    return ModifyEinzeln(3080, bLoeschen, bAbfrage);
}

bool TReglerFunktion::ModifyReglerStandardObjekte(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyReglerStandardObjekte");
    // Asks only when deleting, as setting always requests the same variant 1. The request itself
    // then goes out with bAbfrage false, so the user is not asked twice.
    if (bLoeschen && bAbfrage && !FrageObjekteLoeschen(*this, {3265}))
        return false;
    return ModifyEinzeln(3265, bLoeschen, false);
}

// --- Compound changes -------------------------------------------------------------------------------
//
// Each step that fails ends the operation with false; a failure is never answered as success. Taking
// back what the earlier steps changed is the grid's work (ObjekteAngleichen), which knows only the
// controller's own objects. The output object (code 44) therefore follows last, once every own step
// has answered true: a refused step leaves the output object, its messages' objects and their links
// as they were, and a failed code 44 leaves only the controller's objects to put back.

bool TReglerFunktion::ModifyStellgrHeizenKuehlenGemObjekt(bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyStellgrHeizenKuehlenGemObjekt");
    // One question covers every function that the whole operation may affect; the steps after it
    // run with bAbfrage false. Declining returns false with nothing changed.
    if (bAbfrage &&
        !FrageObjekteLoeschen(*this, {3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120}))
        return false;
    bool bOk = true;
    if (m_eReglerBetriebsart == erbHeizenKuehlen) {
        // Separate objects: heating first, then cooling; one common object: the cooling objects go first.
        if (!m_bStellgrGemObjekt)
            bOk = ModifyArtHeizregelungObjekte(false, false) && ModifyArtKuehlregelungObjekte(false, false);
        else
            bOk = ModifyArtKuehlregelungObjekte(true, false) && ModifyArtHeizregelungObjekte(false, false);
    }
    return bOk && CallUpdateTableStellgroessenStatusAusgabe(false);
}

bool TReglerFunktion::ModifyReglerBetriebsart(bool bAbfrage)
{
    LOGFKT("TReglerFunktion::ModifyReglerBetriebsart");
    if (bAbfrage &&
        !FrageObjekteLoeschen(*this, {3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120}))
        return false;
    // Comes before the heating and cooling groups and needs no delete flag: Variante(3150) gives 0
    // by itself when the new mode has no additional stage and there is only one circuit.
    if (!ModifySperrobjektZusatzstufe(false, false))
        return false;
    bool bOk = false;
    // In a mode that only heats or only cools, the group no longer needed is removed before the
    // other is set, so the two need not exist side by side. The default branch serves the combined
    // modes; with a common object its cooling step still removes the cooling objects, because
    // their variants are 0.
    switch (m_eReglerBetriebsart) {
    case erbHeizen:
    case erbGrundZusatzHeizen:
        bOk = ModifyArtKuehlregelungObjekte(true, false) && ModifyArtHeizregelungObjekte(false, false);
        break;
    case erbKuehlen:
    case erbGrundZusatzKuehlen:
        bOk = ModifyArtHeizregelungObjekte(true, false) && ModifyArtKuehlregelungObjekte(false, false);
        break;
    default:
        bOk = ModifyArtHeizregelungObjekte(false, false) && ModifyArtKuehlregelungObjekte(false, false);
        break;
    }
    if (!bOk)
        return false;
    // Agrees with Variante(3090), which is 0 outside these two modes. A new combined mode has to
    // be added in both places.
    const bool bMitUmschaltung =
        m_eReglerBetriebsart == erbHeizenKuehlen || m_eReglerBetriebsart == erbGrundZusatzHeizenKuehlen;
    return ModifyHeizenKuehlenUmschaltungObjekte(!bMitUmschaltung, false) &&
           CallUpdateTableStellgroessenStatusAusgabe(false);
}

bool TReglerFunktion::ModifyRegelkreise()
{
    LOGFKT("TReglerFunktion::ModifyRegelkreise");
    // Asks every time, as there is no bAbfrage parameter. The question here covers the operating
    // mode change as well, which is why that is called with false below.
    if (!FrageObjekteLoeschen(*this, {3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120, 3250,
                                      3040, 3010}))
        return false;
    // ModifyReglerBetriebsart requests 3150 again with the same variant, as the settings do not
    // change in between. The setpoint table follows only when all object changes and the output
    // object have succeeded.
    return ModifySperrobjektZusatzstufe(false, false) && ModifyReglerBetriebsart(false) &&
           CallUpdateTableSollwerte(false);
}

// Sets every function in the tables above according to the current settings, without questions.
// Functions with variant 0 are requested too, which clears objects the settings do not call for.
// The chain ends at the first failure, so the steps after it are not run.
bool TReglerFunktion::CreateObjects()
{
    LOGFKT("TReglerFunktion::CreateObjects");
    // The heating and the cooling change run once per stage (circuit 1, additional stage, circuit 2);
    // they set the same functions each time.
    return ModifyBetriebsmodusUmschaltungObjekte(false, false) && ModifyArtHeizregelungObjekte(false, false) &&
           ModifyArtZusatzstufeHeizenObjekte(false, false) && ModifyArtHeizregelungRk2Objekte(false, false) &&
           ModifyArtKuehlregelungObjekte(false, false) && ModifyArtZusatzstufeKuehlenObjekte(false, false) &&
           ModifyArtKuehlregelungRk2Objekte(false, false) && ModifyReglerBedienungSperrObjekte(false, false) &&
           ModifyReglerSperrObjekte(false, false) && ModifyHeizenKuehlenUmschaltungObjekte(false, false) &&
           ModifyReglerStandardObjekte(false, false) && ModifyFensterstatusObjekte(false, false) &&
           ModifySperrobjektZusatzstufe(false, false);
}

// Runs the same steps as CreateObjects with the delete flag, so each function is requested with
// variant 0 whatever the settings are. A refusal ends the chain and leaves the remaining objects
// in place.
bool TReglerFunktion::DeleteObjects()
{
    LOGFKT("TReglerFunktion::DeleteObjects");
    return ModifyBetriebsmodusUmschaltungObjekte(true, false) && ModifyArtHeizregelungObjekte(true, false) &&
           ModifyArtZusatzstufeHeizenObjekte(true, false) && ModifyArtHeizregelungRk2Objekte(true, false) &&
           ModifyArtKuehlregelungObjekte(true, false) && ModifyArtZusatzstufeKuehlenObjekte(true, false) &&
           ModifyArtKuehlregelungRk2Objekte(true, false) && ModifyReglerBedienungSperrObjekte(true, false) &&
           ModifyReglerSperrObjekte(true, false) && ModifyHeizenKuehlenUmschaltungObjekte(true, false) &&
           ModifyReglerStandardObjekte(true, false) && ModifyFensterstatusObjekte(true, false) &&
           ModifySperrobjektZusatzstufe(true, false);
}

// Brings the given functions in line with the current settings, so a caller that undoes a change
// must restore the settings first. Results are ignored: one refused request does not keep the
// others from being tried, and the caller learns nothing of it.
void TReglerFunktion::ObjekteAngleichen(const std::vector<int>& lstDon)
{
    LOGFKT("TReglerFunktion::ObjekteAngleichen");
    // Two passes over the same list: first the functions without an object, then those with one,
    // so that removals make room before anything is set. For 3050 and 3060 with ebmuUeberSchalten,
    // the first pass removes 3060 and the second sets 3050 to variant 2.
    for (const bool bEntfernen : {true, false})
        for (int nDon : lstDon) {
            const int nVariante = Variante(nDon);
            // True in exactly one of the two passes, so each list entry is requested once.
            if ((nVariante <= 0) == bEntfernen)
                ModifyObject(nVariante, nDon, Begleitwert(nDon), false);
        }
}

// --- Resource preparations ----------------------------------------------------------------------------

bool TReglerFunktion::PrepareGruppe(TModifyListe* pListe, const std::vector<int>& lstDon, bool bLoeschen) const
{
    LOGFKT("TReglerFunktion::PrepareGruppe");
    if (pListe == nullptr)
        return false;
    for (int nDon : lstDon)
        HaengeAn(*pListe, nDon, bLoeschen ? 0 : Variante(nDon));
    return true;
}

bool TReglerFunktion::PrepareResCheckBetriebsmodusUmschaltungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckBetriebsmodusUmschaltungObjekte");
    return PrepareGruppe(pListe, lstBetriebsmodusUmschaltung, bLoeschen);
}

// Stands for all heating stages and circuits, like ModifyArtHeizregelungObjekte. The methods that
// forward here describe the same four functions, so calling several of them on one list enters
// these functions repeatedly.
bool TReglerFunktion::PrepareResCheckArtHeizregelungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtHeizregelungObjekte");
    return PrepareGruppe(pListe, lstHeizen, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckArtHeizregelungRk2Objekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtHeizregelungRk2Objekte");
    return PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckArtRegelungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtRegelungObjekte");
    return PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckArtZusatzstufeHeizenObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtZusatzstufeHeizenObjekte");
    return PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckArtRegelungZusatzstufeObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtRegelungZusatzstufeObjekte");
    return PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckArtKuehlregelungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtKuehlregelungObjekte");
    return PrepareGruppe(pListe, lstKuehlen, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckArtKuehlregelungRk2Objekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtKuehlregelungRk2Objekte");
    return PrepareResCheckArtKuehlregelungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckArtZusatzstufeKuehlenObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckArtZusatzstufeKuehlenObjekte");
    return PrepareResCheckArtKuehlregelungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckHeizenKuehlenUmschaltungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckHeizenKuehlenUmschaltungObjekte");
    return PrepareGruppe(pListe, {3090}, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckReglerBedienungSperrObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckReglerBedienungSperrObjekte");
    return PrepareGruppe(pListe, {3130}, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckReglerSperrObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckReglerSperrObjekte");
    return PrepareGruppe(pListe, {3140}, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckSperrobjektZusatzstufeObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckSperrobjektZusatzstufeObjekte");
    return PrepareGruppe(pListe, {3150}, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckFensterstatusObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckFensterstatusObjekte");
    return PrepareGruppe(pListe, {3080}, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckReglerBetriebsartObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckReglerBetriebsartObjekte");
    // The host's part comes first; if it fails, none of the controller's own functions are
    // entered.
    if (pListe == nullptr || !CallPrepareResCheckTableStellgroessenStatusAusgabe(pListe, bLoeschen))
        return false;
    bool bOk = false;
    // Keeps the order of ModifyReglerBetriebsart, with the unneeded group first. No delete flag is
    // forced here, because Variante already gives 0 for cooling in the heating modes and for
    // heating in the cooling modes.
    if (m_eReglerBetriebsart == erbHeizen || m_eReglerBetriebsart == erbGrundZusatzHeizen)
        bOk = PrepareResCheckArtKuehlregelungObjekte(pListe, bLoeschen) &&
              PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen);
    else
        bOk = PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen) &&
              PrepareResCheckArtKuehlregelungObjekte(pListe, bLoeschen);
    return bOk && PrepareResCheckHeizenKuehlenUmschaltungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckStellgrHeizenKuehlenGemObjektObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktion::PrepareResCheckStellgrHeizenKuehlenGemObjektObjekte");
    if (pListe == nullptr || !CallPrepareResCheckTableStellgroessenStatusAusgabe(pListe, bLoeschen) ||
        m_eReglerBetriebsart != erbHeizenKuehlen)
        return false;
    // Same order as in ModifyStellgrHeizenKuehlenGemObjekt. With a common object the cooling
    // functions enter the list with variant 0 even when bLoeschen is false.
    if (!m_bStellgrGemObjekt)
        return PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen) &&
               PrepareResCheckArtKuehlregelungObjekte(pListe, bLoeschen);
    return PrepareResCheckArtKuehlregelungObjekte(pListe, bLoeschen) &&
           PrepareResCheckArtHeizregelungObjekte(pListe, bLoeschen);
}

bool TReglerFunktion::PrepareResCheckRegelkreiseObjekte(TModifyListe* /*pListe*/, bool /*bLoeschen*/)
{
    LOGFKT("TReglerFunktion::PrepareResCheckRegelkreiseObjekte");
    return true;
}

} // namespace NobexModulRtr
