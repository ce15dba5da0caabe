/*
 * Turns a function number into a type id, and the type id into a variant and a function object,
 * then hands these steps to the container, which carries out the change. CreateObjects and
 * DeleteObjects read the type from m_pFunktion, so objects are made after it is set and removed
 * before it goes. The DON number depends on the rocker number alone, so a loaded rocker needs
 * InitFromDB before its first object request. A refusal by the host comes back as false and is
 * passed up to the caller.
 */
#include "TTsWippe.h"

#include <list>

#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "TsTexte.h"
#include "TWippenFunktionDimmen.h"
#include "TWippenFunktionJalousie.h"
#include "TWippenFunktionKeineFkt.h"
#include "TWippenFunktionReglerBedienung.h"
#include "TWippenFunktionSchalten.h"

namespace NobexModulTs {

using namespace NobexBasic;

TTsWippe::TTsWippe(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nWippenNummer,
                   int nHandle)
    : TFunktionsContainer(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle),
      m_nWippenNummer(nWippenNummer)
{
    LOGFKT("TTsWippe::TTsWippe");
    m_sFunktionCaption = GetTsText(12053);
    FillFunctionList();
}

TTsWippe::~TTsWippe()
{
    LOGFKT("TTsWippe::~TTsWippe");
}

int TTsWippe::GetTyp() const
{
    LOGFKT("TTsWippe::GetTyp");
    return ncKavTsWippe;
}

int TTsWippe::GetIcon() const
{
    LOGFKT("TTsWippe::GetIcon");
    return 64;
}

void TTsWippe::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsWippe::Write");
    TFunktionsContainer::Write(rDatensatz);
    rDatensatz.Param5 = m_nWippenNummer;
}

void TTsWippe::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsWippe::InitFromDB");
    TFunktionsContainer::InitFromDB(rDatensatz);
    // Until this line a loaded rocker has number 0 and GetDonNummer answers 2000; with Param5 = 3
    // it answers 2300.
    m_nWippenNummer = rDatensatz.Param5;
}

void TTsWippe::FillFunctionList()
{
    LOGFKT("TTsWippe::FillFunctionList");
    // Emptied first, so that a second call does not list the functions twice.
    m_lstFunktionen.clear();
    m_lstFunktionen.emplace_back(GetTsText(12171), ewfKeineFunktion);
    m_lstFunktionen.emplace_back(GetTsText(12174), ewfSchalten);
    m_lstFunktionen.emplace_back(GetTsText(12169), ewfDimmen);
    // ewfReglerBedienung is not offered here although it has a type and a class; CreateFunction
    // therefore finds no name for it and falls back to ewfKeineFunktion.
    m_lstFunktionen.emplace_back(GetTsText(12170), ewfJalousie);
}

int TTsWippe::GetFunctionType() const
{
    LOGFKT("TTsWippe::GetFunctionType");
    return m_pFunktion != nullptr ? m_pFunktion->GetTyp() : -1;
}

int TTsWippe::GetFunctionTypeFromNumber(int nNummer) const
{
    LOGFKT("TTsWippe::GetFunctionTypeFromNumber");
    switch (nNummer) {
    case ewfKeineFunktion:
        return TWippenFunktionKeineFkt::ncTyp;
    case ewfSchalten:
        return TWippenFunktionSchalten::ncTyp;
    case ewfDimmen:
        return TWippenFunktionDimmen::ncTyp;
    case ewfJalousie:
        return TWippenFunktionJalousie::ncTyp;
    case ewfReglerBedienung:
        return TWippenFunktionReglerBedienung::ncTyp;
    default:
        return -1;
    }
}

// Keeps two cases apart: true with -1 is a known type that has no objects, false is a type unknown
// here, and nVariante is then left as it was. A new function type has to be added here, in
// GetFunctionTypeFromNumber, in ErzeugeFunktion and in DeleteObjects.
bool TTsWippe::VarianteVonTyp(int nTyp, int& nVariante)
{
    LOGFKT("TTsWippe::VarianteVonTyp");
    switch (nTyp) {
    case TWippenFunktionKeineFkt::ncTyp:
    case TWippenFunktionReglerBedienung::ncTyp:
        nVariante = -1;
        return true;
    case TWippenFunktionSchalten::ncTyp:
        nVariante = 1;
        return true;
    case TWippenFunktionDimmen::ncTyp:
        nVariante = 2;
        return true;
    case TWippenFunktionJalousie::ncTyp:
        nVariante = 3;
        return true;
    default:
        return false;
    }
}

bool TTsWippe::GetDONObjectDataFromFktType(int nTyp, tagRecModifyObject& rObjekt)
{
    LOGFKT("TTsWippe::GetDONObjectDataFromFktType");
    int nVariante = 0;
    if (!VarianteVonTyp(nTyp, nVariante)) {
        MessageBox(nullptr, "Unknown function", "Error", MB_OK);
        return false;
    }
    // Rocker 3 gives 2300. The cast keeps 16 signed bits, so numbers fit up to rocker 307 (32700).
    rObjekt.wEtsObjektNr = static_cast<std::int16_t>(GetDonNummer());
    rObjekt.nFunktion = nVariante;
    return true;
}

bool TTsWippe::DoRessourcenCheck(int nTyp)
{
    LOGFKT("TTsWippe::DoRessourcenCheck");
    // Catches the -1 that GetFunctionTypeFromNumber gives for an unknown number, so that such a
    // number is refused without the message box of GetDONObjectDataFromFktType.
    if (nTyp < 0)
        return false;
    tagRecModifyObject Objekt;
    if (!GetDONObjectDataFromFktType(nTyp, Objekt))
        return false;
    // A type without objects goes through the check too, with variant -1.
    return CallDONRessourcenCheck(this, std::list<tagRecModifyObject>{Objekt});
}

// The rocker's own handle is passed as parent handle, which makes the function a child of the
// rocker. A restored function has to get its old handle here, because 0 would draw a new one.
std::unique_ptr<TFunktionBasis> TTsWippe::ErzeugeFunktion(int nTyp, const AnsiString& sName, int nHandle) const
{
    LOGFKT("TTsWippe::ErzeugeFunktion");
    void* pHost = m_pMainHandle;
    switch (nTyp) {
    case TWippenFunktionKeineFkt::ncTyp:
        return std::make_unique<TWippenFunktionKeineFkt>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TWippenFunktionSchalten::ncTyp:
        return std::make_unique<TWippenFunktionSchalten>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TWippenFunktionDimmen::ncTyp:
        return std::make_unique<TWippenFunktionDimmen>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TWippenFunktionJalousie::ncTyp:
        return std::make_unique<TWippenFunktionJalousie>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TWippenFunktionReglerBedienung::ncTyp: // only to bring a loaded one back after a refused change
        return std::make_unique<TWippenFunktionReglerBedienung>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    default: // the universal value transmitter cannot be removed, so it never has to come back
        return nullptr;
    }
}

bool TTsWippe::CreateFunction(int nNummer)
{
    LOGFKT("TTsWippe::CreateFunction");
    // The check runs for the type of the requested number, also where the list lacks it (4).
    if (!DoRessourcenCheck(GetFunctionTypeFromNumber(nNummer)))
        return false;

    // The name is settled before the old function goes, so that this step cannot fail halfway.
    int nNeueNummer = nNummer;
    // Number 4 passes the check as type 6371 but has no name in the list, so it goes on as number
    // 0 with type 6367. Number 9 never gets here, since its type is -1.
    AnsiString sName = GetStringFromList(m_lstFunktionen, nNummer);
    if (sName.IsEmpty()) {
        nNeueNummer = ewfKeineFunktion;
        sName = GetStringFromList(m_lstFunktionen, nNeueNummer);
        if (sName.IsEmpty())
            return false;
    }
    // The steps capture this and work on m_pFunktion as it stands when they run, not as it stands
    // now: the same fnObjekteEntfernen removes the old or the new function's objects, depending on
    // which one is set.
    TWechselSchritte Schritte;
    Schritte.fnErzeuge = [this](int nFktTyp, const AnsiString& sFktName, int nHandle) {
        return ErzeugeFunktion(nFktTyp, sFktName, nHandle);
    };
    Schritte.fnVorbereiten = [](TFunktionBasis& Funktion) { Funktion.SetDefaultFunctionValues(); };
    // Neither step asks the user; false is passed for bAbfrage.
    Schritte.fnObjekteAnlegen = [this] { return CreateObjects(false); };
    Schritte.fnObjekteEntfernen = [this] { return DeleteObjects(false); };
    // The type is worked out again, because after the fallback it differs from the one checked
    // above.
    return WechsleFunktion(GetFunctionTypeFromNumber(nNeueNummer), sName, nNeueNummer, Schritte);
}

bool TTsWippe::CreateObjects(bool bAbfrage)
{
    LOGFKT("TTsWippe::CreateObjects");
    if (m_pFunktion == nullptr)
        return false;
    tagRecModifyObject Objekt;
    if (!GetDONObjectDataFromFktType(m_pFunktion->GetTyp(), Objekt))
        return true;
    // A negative variant (types 6367 and 6371) means there is nothing to make. It must not reach
    // the host as a variant, and it counts as success so that a function change can go on.
    if (Objekt.nFunktion < 0)
        return true;
    return ModifyWippenFunktionObjekte(GetDonNummer(), Objekt.nFunktion, -1000, bAbfrage);
}

bool TTsWippe::DeleteObjects(bool bAbfrage)
{
    LOGFKT("TTsWippe::DeleteObjects");
    if (m_pFunktion == nullptr)
        return true;
    // Types without objects succeed without a request. The default case answers false, which makes
    // DeleteFunction stop before the function object is touched, so a function of unknown type
    // stays in place.
    switch (m_pFunktion->GetTyp()) {
    case TWippenFunktionKeineFkt::ncTyp:
    case TWippenFunktionReglerBedienung::ncTyp:
        return true;
    case TWippenFunktionSchalten::ncTyp:
    case TWippenFunktionDimmen::ncTyp:
    case TWippenFunktionJalousie::ncTyp:
        return ModifyWippenFunktionObjekte(GetDonNummer(), 0, 0, bAbfrage);
    default:
        MessageBox(nullptr, "unbekannte Funktion", GetTsText(12192), MB_OK);
        return false;
    }
}

bool TTsWippe::DeleteFunction(bool bAbfrage)
{
    LOGFKT("TTsWippe::DeleteFunction");
    if (m_pFunktion == nullptr)
        return false;
    // The objects go first, while m_pFunktion still tells their type; without a function object
    // DeleteObjects would answer true and send nothing. A refusal here leaves the function object
    // as it was.
    if (!DeleteObjects(bAbfrage))
        return false;
    if (TFunktionsContainer::DeleteFunction(bAbfrage))
        return true;
    // The host kept the function object: it gets its communication objects back.
    CreateObjects(false);
    return false;
}

bool TTsWippe::ModifyWippenFunktionObjekte(int nDonNummer, int nVariante, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TTsWippe::ModifyWippenFunktionObjekte");
    // The variant and the DON number change places in this call. All of them are plain ints, so a
    // mix-up would still compile. Rocker 3 with Dimmen sends variant 2, DON number 2300 and
    // companion value -1000.
    return CallModifyDonToMultiTypeObject(nVariante, nDonNummer, nBegleitwert, bAbfrage);
}

bool TTsWippe::CallCheckCreateFunction(int nNummer)
{
    LOGFKT("TTsWippe::CallCheckCreateFunction");
    return SendeUserDevice(5, nullptr, nNummer) != 0;
}

} // namespace NobexModulTs
