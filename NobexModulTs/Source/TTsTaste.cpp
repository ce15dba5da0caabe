/*
 * Represents one key of a push-button sensor, which holds one function object and the
 * communication objects that go with it. A function number chosen from the list is turned into a
 * type, and the type into a variant for the host; removing the objects uses variant 0.
 * CreateFunction settles side, resources and name first, then hands the create, prepare and undo
 * steps to WechsleFunktion. Adding a function therefore means extending the list, both mappings
 * and ErzeugeFunktion together.
 */
#include "TTsTaste.h"

#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "TTastenFunktionAnalogWertgeber.h"
#include "TTastenFunktionDimmen.h"
#include "TTastenFunktionJalousie.h"
#include "TTastenFunktionKeineFkt.h"
#include "TTastenFunktionLichtszenennebenstelle.h"
#include "TTastenFunktionReglerBedienung.h"
#include "TTastenFunktionSchalten.h"
#include "TTastenFunktionWertgeber.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

TTsTaste::TTsTaste(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nTastenNummer,
                   int nHandle)
    : TFunktionsContainer(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle),
      m_nTastenNummer(nTastenNummer)
{
    LOGFKT("TTsTaste::TTsTaste");
    m_sFunktionCaption = GetTsText(12041);
    // The list must be filled before CreateFunction is used, which takes the new function's name
    // from it.
    FillFunctionList();
}

TTsTaste::~TTsTaste()
{
    LOGFKT("TTsTaste::~TTsTaste");
}

int TTsTaste::GetTyp() const
{
    LOGFKT("TTsTaste::GetTyp");
    return ncTyp;
}

int TTsTaste::GetIcon() const
{
    LOGFKT("TTsTaste::GetIcon");
    return 63;
}

bool TTsTaste::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TTsTaste::AllowChild");
    return false;
}

bool TTsTaste::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TTsTaste::AllowDrop");
    return false;
}

void TTsTaste::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsTaste::Write");
    TFunktionsContainer::Write(rDatensatz);
    // The key number is set after the base class has filled the record, so it is what remains in
    // Param5.
    rDatensatz.Param5 = m_nTastenNummer;
}

void TTsTaste::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTsTaste::InitFromDB");
    TFunktionsContainer::InitFromDB(rDatensatz);
    // The number is not checked here; CreateFunction refuses to work with one of 0 or less.
    m_nTastenNummer = rDatensatz.Param5;
}

void TTsTaste::FillFunctionList()
{
    LOGFKT("TTsTaste::FillFunctionList");
    // The codes are function numbers, not types. The analogue value transmitter is missing on
    // purpose of the mapping below: it has a type but no variant. Assigning the whole list keeps a
    // repeated call from doubling the entries.
    m_lstFunktionen = {
        {GetTsText(12171), etfKeineFunktion},
        {GetTsText(12175), etfSchalten},
        {GetTsText(12169), etfDimmen},
        {GetTsText(12170), etfJalousie},
        {GetTsText(12176), etfWertgeber},
        {GetTsText(12172), etfLichtszenennebenstelle},
        {GetTsText(12173), etfReglerBedienung},
    };
}

int TTsTaste::GetFunctionType() const
{
    LOGFKT("TTsTaste::GetFunctionType");
    return m_pFunktion != nullptr ? m_pFunktion->GetTyp() : -1;
}

int TTsTaste::GetFunctionTypeFromNumber(int nNummer) const
{
    LOGFKT("TTsTaste::GetFunctionTypeFromNumber");
    switch (nNummer) {
    case etfKeineFunktion:
        return TTastenFunktionKeineFkt::ncTyp;
    case etfSchalten:
        return TTastenFunktionSchalten::ncTyp;
    case etfDimmen:
        return TTastenFunktionDimmen::ncTyp;
    case etfJalousie:
        return TTastenFunktionJalousie::ncTyp;
    case etfLichtszenennebenstelle:
        return TTastenFunktionLichtszenennebenstelle::ncTyp;
    case etfWertgeber:
        return TTastenFunktionWertgeber::ncTyp;
    case etfAnalogWertgeber:
        return TTastenFunktionAnalogWertgeber::ncTyp;
    case etfReglerBedienung:
        return TTastenFunktionReglerBedienung::ncTyp;
    default:
        // An unknown number gives -1, which DoRessourcenCheck turns down without a message.
        return -1;
    }
}

// Maps a function type to the host's variant. None of the variants is 0, which DeleteObjects uses
// for removal, so a type without a variant is reported as an empty optional.
std::optional<int> TTsTaste::VarianteVonTyp(int nTyp)
{
    LOGFKT("TTsTaste::VarianteVonTyp");
    switch (nTyp) {
    case TTastenFunktionKeineFkt::ncTyp:
        return 9;
    case TTastenFunktionSchalten::ncTyp:
        return 1;
    case TTastenFunktionDimmen::ncTyp:
        return 2;
    case TTastenFunktionJalousie::ncTyp:
        return 3;
    case TTastenFunktionLichtszenennebenstelle::ncTyp:
        return 5;
    case TTastenFunktionWertgeber::ncTyp:
        return 4;
    case TTastenFunktionReglerBedienung::ncTyp:
        return 10;
    default: // the analogue value transmitter (6364) among them: no entry in the host's table
        return std::nullopt;
    }
}

bool TTsTaste::GetDONObjectDataFromFktType(int nTyp, tagRecModifyObject& rObjekt)
{
    LOGFKT("TTsTaste::GetDONObjectDataFromFktType");
    // Without a variant the user sees a message and rObjekt stays as it was, so callers must not
    // use it after false.
    const std::optional<int> nVariante = VarianteVonTyp(nTyp);
    if (!nVariante) {
        MessageBox(nullptr, "Unknown function", "Error", MB_OK);
        return false;
    }
    rObjekt.wEtsObjektNr = static_cast<std::int16_t>(GetDonNummer());
    rObjekt.nFunktion = *nVariante;
    return true;
}

bool TTsTaste::DoRessourcenCheck(int nTyp)
{
    LOGFKT("TTsTaste::DoRessourcenCheck");
    // Negative types are caught here, before the lookup below would show its message box.
    if (nTyp < 0)
        return false;
    tagRecModifyObject Objekt;
    if (!GetDONObjectDataFromFktType(nTyp, Objekt))
        return false;
    return CallDONRessourcenCheck(this, {Objekt});
}

bool TTsTaste::CreateObjects(bool bAbfrage)
{
    LOGFKT("TTsTaste::CreateObjects");
    // A key without a function cannot create objects and answers false, whereas DeleteObjects
    // answers true because nothing is left to remove.
    if (m_pFunktion == nullptr)
        return false;
    tagRecModifyObject Objekt;
    if (!GetDONObjectDataFromFktType(m_pFunktion->GetTyp(), Objekt))
        return false;
    return ModifyTastenFunktionObjekte(Objekt.wEtsObjektNr, Objekt.nFunktion, -1000, bAbfrage);
}

bool TTsTaste::DeleteObjects(bool bAbfrage)
{
    LOGFKT("TTsTaste::DeleteObjects");
    if (m_pFunktion == nullptr)
        return true;
    const int nTyp = m_pFunktion->GetTyp();
    // The test goes by the range of type codes and not by VarianteVonTyp, as removal needs no
    // variant of the function. A new function type with a code outside this range would be refused
    // here.
    if (nTyp < TTastenFunktionKeineFkt::ncTyp || nTyp > TTastenFunktionReglerBedienung::ncTyp) {
        MessageBox(nullptr, "Unknown Function", "Error", MB_OK);
        return false;
    }
    return ModifyTastenFunktionObjekte(GetDonNummer(), 0, 0, bAbfrage);
}

bool TTsTaste::ModifyTastenFunktionObjekte(int nDonNummer, int nVariante, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TTsTaste::ModifyTastenFunktionObjekte");
    return CallModifyDonToMultiTypeObject(nVariante, nDonNummer, nBegleitwert, bAbfrage);
}

bool TTsTaste::DeleteFunction(bool bAbfrage)
{
    LOGFKT("TTsTaste::DeleteFunction");
    if (m_pFunktion == nullptr)
        return false;
    // The communication objects go first; if that is refused, the function object is still
    // untouched and the key stays as it was.
    if (!DeleteObjects(bAbfrage))
        return false;
    if (TFunktionsContainer::DeleteFunction(bAbfrage))
        return true;
    // The host kept the function object: it gets its communication objects back.
    ObjekteAnlegen();
    return false;
}

int TTsTaste::GetTastenSeite(int nTastenNummer) const
{
    LOGFKT("TTsTaste::GetTastenSeite");
    // Numbers of 0 or less are sorted out before the remainder is taken, since -3 % 2 is -1 in C++
    // and would count as side 1. Valid keys alternate: 5 gives side 0, 6 gives side 1.
    if (nTastenNummer <= 0)
        return -1;
    return nTastenNummer % 2 == 1 ? 0 : 1;
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTsTaste::GetFktStatusLed() const
{
    LOGFKT("TTsTaste::GetFktStatusLed");
    // A key without a function reports the same status LED setting as one whose LED is always off.
    return m_pFunktion != nullptr ? m_pFunktion->GetFktStatusLed() : efslImmerAus;
}

// Builds the object for a type with this key as its parent and passes ownership to the caller;
// m_pFunktion is not changed. An unknown type gives a null pointer.
std::unique_ptr<TFunktionBasis> TTsTaste::ErzeugeFunktion(int nTyp, const AnsiString& sName, int nHandle) const
{
    LOGFKT("TTsTaste::ErzeugeFunktion");
    void* pHost = m_pMainHandle;
    switch (nTyp) {
    case TTastenFunktionKeineFkt::ncTyp:
        return std::make_unique<TTastenFunktionKeineFkt>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TTastenFunktionSchalten::ncTyp:
        return std::make_unique<TTastenFunktionSchalten>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TTastenFunktionDimmen::ncTyp:
        return std::make_unique<TTastenFunktionDimmen>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TTastenFunktionJalousie::ncTyp:
        return std::make_unique<TTastenFunktionJalousie>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TTastenFunktionLichtszenennebenstelle::ncTyp:
        return std::make_unique<TTastenFunktionLichtszenennebenstelle>(pHost, m_nSystemHandle, m_nHandle, sName,
                                                                       nHandle);
    case TTastenFunktionWertgeber::ncTyp:
        return std::make_unique<TTastenFunktionWertgeber>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TTastenFunktionAnalogWertgeber::ncTyp: // only to bring a loaded one back after a refused change
        return std::make_unique<TTastenFunktionAnalogWertgeber>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    case TTastenFunktionReglerBedienung::ncTyp:
        return std::make_unique<TTastenFunktionReglerBedienung>(pHost, m_nSystemHandle, m_nHandle, sName, nHandle);
    default:
        return nullptr;
    }
}

// Creates the communication objects of the current function, also when an earlier function is
// restored. Without a function the call runs on into CreateObjects and answers false.
bool TTsTaste::ObjekteAnlegen()
{
    LOGFKT("TTsTaste::ObjekteAnlegen");
    // A loaded analogue value transmitter has no variant: there is nothing the key could make for it.
    if (m_pFunktion != nullptr && !VarianteVonTyp(m_pFunktion->GetTyp()))
        return true;
    return CreateObjects(false);
}

// Replaces the key's function by the one with the given number. The checks up to the name change
// nothing, so a false from them leaves the old function in place.
bool TTsTaste::CreateFunction(int nNummer)
{
    LOGFKT("TTsTaste::CreateFunction");
    const int nSeite = GetTastenSeite(m_nTastenNummer);
    if (nSeite < 0)
        return false;
    const int nTyp = GetFunctionTypeFromNumber(nNummer);
    // The check runs while the old function still exists. It also stops the analogue value
    // transmitter, which has a type but no variant.
    if (!DoRessourcenCheck(nTyp))
        return false;

    // The name is settled before the old function goes, so that this step cannot fail halfway.
    AnsiString sName = GetStringFromList(m_lstFunktionen, nNummer);
    // A number without a name in the list falls back to etfKeineFunktion. Name and number change
    // together so that the new object's type and its name agree.
    if (sName.IsEmpty()) {
        sName = GetStringFromList(m_lstFunktionen, etfKeineFunktion);
        nNummer = etfKeineFunktion;
        if (sName.IsEmpty())
            return false;
    }
    TWechselSchritte Schritte;
    Schritte.fnErzeuge = [this](int nFktTyp, const AnsiString& sFktName, int nHandle) {
        return ErzeugeFunktion(nFktTyp, sFktName, nHandle);
    };
    // The side is set before the defaults, so SetDefaultFunctionValues already runs with the right
    // one. nSeite is captured by value and does not depend on this call's stack frame.
    Schritte.fnVorbereiten = [nSeite](TFunktionBasis& Funktion) {
        Funktion.SetTastenSeite(nSeite);
        Funktion.SetDefaultFunctionValues();
    };
    // ObjekteAnlegen is used instead of CreateObjects so that bringing back a loaded analogue
    // value transmitter does not count as a failure.
    Schritte.fnObjekteAnlegen = [this] { return ObjekteAnlegen(); };
    // DeleteObjects answers true for a key that has no function yet, so a first assignment is not
    // held up by this step.
    Schritte.fnObjekteEntfernen = [this] { return DeleteObjects(false); };
    // The type is worked out again because nNummer may have become etfKeineFunktion since nTyp was
    // determined.
    return WechsleFunktion(GetFunctionTypeFromNumber(nNummer), sName, nNummer, Schritte);
}

} // namespace NobexModulTs
