/*
 * Manages the setpoint temperatures of a controller, including those of a second control circuit,
 * and derives eight communication objects from them. The values live in a main record and one side
 * record linked through Next. Variante alone decides which variant an object needs; ModifyDon
 * carries that out and PrepareDon lists it for the resource check, so both follow the same rule.
 * Since Variante reads the members, the grid handlers set a member first and hand
 * GeschuetzteAenderung a step that takes it back. Row ids tie together aSpinZeilen, SpinMember,
 * ZeileHinzufuegen and the handlers, while BuildInfoWindow picks the rows by operating mode and
 * number of circuits.
 */
#include "TReglerSollwerte.h"

#include "NobexLogFkt.h"
#include "ReglerHostAnfragen.h"
#include "ReglerTypen.h"
#include "RtrTexte.h"
#include "TDrawGridSE.h"
#include "TReglerFunktion.h"

namespace NobexModulRtr {

using NobexBasic::TComboWert;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

namespace {

// Modes 2 and 5 satisfy this test and IstKuehlBetriebsart, so they get the rows of both. A mode
// outside 0 to 5 satisfies none of the four tests and gets only the rows common to all modes.
bool IstHeizBetriebsart(int m)
{
    return m == 0 || m == 2 || m == 3 || m == 5;
}

bool IstKuehlBetriebsart(int m)
{
    return m == 1 || m == 2 || m == 4 || m == 5;
}

// These are exactly the modes that both heat and cool; a dead zone needs both sides.
bool IstTotzonenBetriebsart(int m)
{
    return m == 2 || m == 5;
}

// Mode 3 is staged heating, 4 staged cooling and 5 both, which is why 5 also appears in the other
// three tests.
bool IstStufenBetriebsart(int m)
{
    return m == 3 || m == 4 || m == 5;
}

// The change options the grid offers: "Deaktiviert" and "Über Bus zulassen".
std::list<TComboWert> AenderungsAuswahl()
{
    // The values are 0 and 2, not list positions: the second entry stores 2 in the member.
    return {TComboWert(GetRtrText(rtDeaktiviert), 0, -1, -1, -1),
            TComboWert(GetRtrText(rtUeberBusZulassen), 2, -1, -1, -1)};
}

// Integer spin rows: text, maximum, minimum.
struct TSpinGrenzen
{
    // Every id used in the table below needs a case in SpinMember, because ZeileHinzufuegen
    // dereferences the pointer it gets for it.
    int nRowId;
    int nText;
    int nMax;
    int nMin;
};

// Lowering rows run from -128 to 0 and raising rows from 0 to 127, so the sign is part of the
// stored value: a reduction by 2 is held as -2. The two base temperatures are missing here because
// they are doubles and get their own row type.
constexpr TSpinGrenzen aSpinZeilen[] = {
    {6, rtFrostschutz, 40, 7},
    {7, rtHitzeschutz, 45, 7},
    {9, rtTotzone, 127, 0},
    {23, rtStufenabstand, 127, 0},
    {12, rtSendenSolltempAenderung, 255, 0},
    {13, rtZyklSendenSolltemp, 255, 0},
    {14, rtVerstellungOben, 10, 0},
    {15, rtVerstellungUnten, 0, -10},
    {16, rtAbsenkenStandbyHeizen, 0, -128},
    {17, rtAbsenkenNachtHeizen, 0, -128},
    {18, rtAnhebenStandbyKuehlen, 127, 0},
    {19, rtAnhebenNachtKuehlen, 127, 0},
    {24, rtAbsenkenStandbyHeizenRk2, 0, -128},
    {25, rtAbsenkenNachtHeizenRk2, 0, -128},
    {26, rtAnhebenStandbyKuehlenRk2, 127, 0},
    {27, rtAnhebenNachtKuehlenRk2, 127, 0},
};

} // namespace

// The pointer fetched here serves the grid changes, the check entries and the objects other than
// 3040 and 3250. BuildInfoWindow and those two objects look the controller function up again.
TReglerSollwerte::TReglerSollwerte(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TReglerSollwerte::TReglerSollwerte");
    m_nHelpOffset = 450;
    m_pReglerFunktion = HoleReglerFunktion(*this);
}

TReglerSollwerte::~TReglerSollwerte()
{
    LOGFKT("TReglerSollwerte::~TReglerSollwerte");
}

int TReglerSollwerte::GetQuickHelpIndexOffset() const
{
    LOGFKT("TReglerSollwerte::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

// Always the name without position, whatever the caller asks for.
AnsiString TReglerSollwerte::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TReglerSollwerte::GetName");
    return TDataBasis::GetName(false);
}

int TReglerSollwerte::GetTyp() const
{
    LOGFKT("TReglerSollwerte::GetTyp");
    return ncKavReglerSollwerte;
}

int TReglerSollwerte::ListStyle() const
{
    LOGFKT("TReglerSollwerte::ListStyle");
    return 1;
}

int TReglerSollwerte::GetIcon() const
{
    LOGFKT("TReglerSollwerte::GetIcon");
    return 46;
}

bool TReglerSollwerte::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TReglerSollwerte::AllowChild");
    return false;
}

bool TReglerSollwerte::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerSollwerte::AllowDrop");
    return false;
}

void TReglerSollwerte::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerSollwerte::Drop");
}

// The standard name is asked for only after the base comparison has succeeded.
bool TReglerSollwerte::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TReglerSollwerte::DatenAbgleich");
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

// Looks for one record of the own type and then passes the complete map to the base; without a
// match the insertion is refused.
bool TReglerSollwerte::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TReglerSollwerte::Einfuegen");
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        if (Datensatz.Typ == ncKavReglerSollwerte)
            return TDataBasis::Einfuegen(mapDatensaetze);
    return false;
}

// --- Records ----------------------------------------------------------------------------------------

void TReglerSollwerte::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerSollwerte::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // The record holds temperatures as integers. The second argument has to be the same here, in
    // Paste and in Write, or a value would change its scale between saving and loading.
    m_dBasistemperatur = MakeIntToDouble(rDatensatz.Param3, 1);
    m_eNachtAenderung = LowByte(rDatensatz.Param4);
    m_eStandbyAenderung = LowByte(rDatensatz.Param5);
    m_nFrostschutz = rDatensatz.Param6;
    m_nHitzeschutz = rDatensatz.Param7;
    m_eTotzonenPosition = LowByte(rDatensatz.Param8);
    m_nTotzone = rDatensatz.Param9;
    m_nSendenBeiAenderung = rDatensatz.Param10;
    m_nZyklischesSenden = rDatensatz.Param11;
    m_nVerstellungOben = rDatensatz.Param12;
    m_nVerstellungUnten = rDatensatz.Param13;
    m_nAbsenkenStandby = rDatensatz.Param14;
    m_nAbsenkenNacht = rDatensatz.Param15;
    m_nAnhebenStandby = rDatensatz.Param16;
    m_nAnhebenNacht = rDatensatz.Param17;
    m_eAenderungBasis = LowByte(rDatensatz.Param18);
    m_eTotzonenVerschiebung = LowByte(rDatensatz.Param19);
    m_bAenderungBasisDauerhaft = rDatensatz.Bool3;
    m_bVerschiebungDauerhaft = rDatensatz.Bool4;

    // The side record is reached through the Next link of the main record.
    const TDatenStruktur* pNeben = HoleNebenDatensatz(rDatensatz.Next);
    // Without a side record the main values are already taken over, and the members kept there
    // retain what they had.
    if (pNeben == nullptr)
        return;
    m_bEigeneSollwerteRk2 = pNeben->Bool1;
    m_eAenderungBasisRk2 = LowByte(pNeben->Param1);
    m_dBasistemperaturRk2 = MakeIntToDouble(pNeben->Param2, 1);
    m_nStufenabstand = pNeben->Param3;
    m_nAbsenkenStandbyRk2 = pNeben->Param4;
    m_nAbsenkenNachtRk2 = pNeben->Param5;
    m_nAnhebenStandbyRk2 = pNeben->Param6;
    m_nAnhebenNachtRk2 = pNeben->Param7;
}

void TReglerSollwerte::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerSollwerte::Write");
    // The link is saved before the base writes, so that SchreibeNebenDatensaetze receives the
    // chain as it was on entry, whatever the base does to the record.
    const int nAlteKette = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = MakeDoubleToInt(m_dBasistemperatur, 1);
    rDatensatz.Param4 = m_eNachtAenderung;
    rDatensatz.Param5 = m_eStandbyAenderung;
    rDatensatz.Param6 = m_nFrostschutz;
    rDatensatz.Param7 = m_nHitzeschutz;
    rDatensatz.Param8 = m_eTotzonenPosition;
    rDatensatz.Param9 = m_nTotzone;
    rDatensatz.Param10 = m_nSendenBeiAenderung;
    rDatensatz.Param11 = m_nZyklischesSenden;
    rDatensatz.Param12 = m_nVerstellungOben;
    rDatensatz.Param13 = m_nVerstellungUnten;
    rDatensatz.Param14 = m_nAbsenkenStandby;
    rDatensatz.Param15 = m_nAbsenkenNacht;
    rDatensatz.Param16 = m_nAnhebenStandby;
    rDatensatz.Param17 = m_nAnhebenNacht;
    rDatensatz.Param18 = m_eAenderungBasis;
    rDatensatz.Param19 = m_eTotzonenVerschiebung;
    rDatensatz.Bool3 = m_bAenderungBasisDauerhaft;
    rDatensatz.Bool4 = m_bVerschiebungDauerhaft;
    // One function in the list stands for one side record. Its fields start again at Param1 and
    // must match the reading part of InitFromDB field by field.
    SchreibeNebenDatensaetze(rDatensatz, nAlteKette, {[this](TDatenStruktur& r) {
                                 r.Bool1 = m_bEigeneSollwerteRk2;
                                 r.Param1 = m_eAenderungBasisRk2;
                                 r.Param2 = MakeDoubleToInt(m_dBasistemperaturRk2, 1);
                                 r.Param3 = m_nStufenabstand;
                                 r.Param4 = m_nAbsenkenStandbyRk2;
                                 r.Param5 = m_nAbsenkenNachtRk2;
                                 r.Param6 = m_nAnhebenStandbyRk2;
                                 r.Param7 = m_nAnhebenNachtRk2;
                             }});
}

bool TReglerSollwerte::Paste(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TReglerSollwerte::Paste");
    // The result of the base is returned in both cases; finding no record of this type only means
    // that no values are taken over.
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    TDatenStruktur Kopie;
    if (!KopiereErstenDatensatz(pTabelle, ncKavReglerSollwerte, Kopie))
        return bErgebnis;
    // Only main-record values are copied. The members kept in the side record, such as
    // m_bEigeneSollwerteRk2 and m_nStufenabstand, stay as they are. A new main field has to be
    // added here, in InitFromDB and in Write.
    m_dBasistemperatur = MakeIntToDouble(Kopie.Param3, 1);
    m_eNachtAenderung = LowByte(Kopie.Param4);
    m_eStandbyAenderung = LowByte(Kopie.Param5);
    m_nFrostschutz = Kopie.Param6;
    m_nHitzeschutz = Kopie.Param7;
    m_eTotzonenPosition = LowByte(Kopie.Param8);
    m_nTotzone = Kopie.Param9;
    m_nSendenBeiAenderung = Kopie.Param10;
    m_nZyklischesSenden = Kopie.Param11;
    m_nVerstellungOben = Kopie.Param12;
    m_nVerstellungUnten = Kopie.Param13;
    m_nAbsenkenStandby = Kopie.Param14;
    m_nAbsenkenNacht = Kopie.Param15;
    m_nAnhebenStandby = Kopie.Param16;
    m_nAnhebenNacht = Kopie.Param17;
    m_eAenderungBasis = LowByte(Kopie.Param18);
    m_eTotzonenVerschiebung = LowByte(Kopie.Param19);
    m_bAenderungBasisDauerhaft = Kopie.Bool3;
    m_bVerschiebungDauerhaft = Kopie.Bool4;
    return bErgebnis;
}

// --- Communication objects ----------------------------------------------------------------------------

int TReglerSollwerte::Begleitwert(int nDon)
{
    LOGFKT("TReglerSollwerte::Begleitwert");
    // Each of the eight object numbers has its own value, which ModifyDon passes along with the
    // variant. A number not listed gives 0.
    switch (nDon) {
    case 3240: return -800;
    case 3260: return -700;
    case 3030: return -500;
    case 3040: return -400;
    case 3250: return -600;
    case 3270: return -300;
    case 3280: return -200;
    case 3290: return -100;
    default: return 0;
    }
}

// The return value says whether the variant could be determined, and nVariante carries it. False
// comes only from a missing controller function. nDon must be one of the eight numbers listed in
// Begleitwert.
bool TReglerSollwerte::Variante(int nDon, bool bLoeschen, const TReglerFunktion* pRegler, int& nVariante) const
{
    LOGFKT("TReglerSollwerte::Variante");
    // Set before any return, so callers find 0 even when the result is false; PrepareDon relies on
    // this for 3290.
    nVariante = 0;
    // These three depend on settings of the controller function. The test also protects the
    // dereference further down, because the other five numbers have returned by then.
    const bool bBrauchtRegler = nDon == 3040 || nDon == 3250 || nDon == 3290;
    if (bBrauchtRegler && pRegler == nullptr)
        return false;
    // Deleting means variant 0 for every object. The test stands after the one for the controller
    // function, so deleting 3040 without one still fails.
    if (bLoeschen)
        return true;
    switch (nDon) {
    // These two do not depend on any setting: they have variant 1 unless they are being deleted.
    case 3240:
    case 3260:
        nVariante = 1;
        return true;
    case 3030:
        // Two settings allow the base value to come over the bus, and either one is enough.
        nVariante = m_eAenderungBasis == easUeberBus || m_eAenderungBasis == easAmGeraetUndUeberBus ? 1 : 0;
        return true;
    case 3270:
        nVariante = m_eStandbyAenderung == easUeberBus ? 1 : 0;
        return true;
    case 3280:
        nVariante = m_eNachtAenderung == easUeberBus ? 1 : 0;
        return true;
    default:
        break;
    }
    // The value is a selection and not a count: 1 stands for two circuits.
    const bool bZweiRegelkreise = pRegler->GetValueOfRegelkreise() == 1;
    switch (nDon) {
    case 3040:
        // All three conditions must hold. With two circuits and the bus change allowed but own
        // setpoints switched off, the variant is 0.
        nVariante = bZweiRegelkreise && m_bEigeneSollwerteRk2 && m_eAenderungBasisRk2 == easUeberBus ? 1 : 0;
        return true;
    case 3250:
        // Needs one condition less than 3040: the setpoint object exists even if the base value
        // may not be changed over the bus.
        nVariante = bZweiRegelkreise && m_bEigeneSollwerteRk2 ? 1 : 0;
        return true;
    case 3290:
        // Only operating mode 2 combined with a change over the bus gives variant 1.
        nVariante = pRegler->GetValueOfReglerBetriebsart() == 2 && m_eTotzonenVerschiebung == easUeberBus ? 1 : 0;
        return true;
    default:
        return true;
    }
}

bool TReglerSollwerte::ModifyObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyObject");
    return CallModifyDonToMultiTypeObject(nVariante, nDon, nBegleitwert, bAbfrage);
}

bool TReglerSollwerte::ModifyDon(int nDon, bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyDon");
    // The circuit-2 objects ask the host for the controller function afresh, also when deleting.
    const TReglerFunktion* pRegler = nDon == 3040 || nDon == 3250 ? HoleReglerFunktion(*this) : m_pReglerFunktion;
    int nVariante = 0;
    // If the variant cannot be determined, the method returns before any modification is
    // requested.
    if (!Variante(nDon, bLoeschen, pRegler, nVariante))
        return false;
    return ModifyObject(nVariante, nDon, Begleitwert(nDon), bAbfrage);
}

// This and the seven methods after it only fix the object number. Their common signature lets
// GridComboBoxChange pass them on as member pointers.
bool TReglerSollwerte::ModifySollTemperaturObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifySollTemperaturObjekt");
    return ModifyDon(3240, bLoeschen, bAbfrage);
}

bool TReglerSollwerte::ModifyBasisSollwertVerschiebungObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyBasisSollwertVerschiebungObjekt");
    return ModifyDon(3260, bLoeschen, bAbfrage);
}

bool TReglerSollwerte::ModifyBasisSollwertObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyBasisSollwertObjekt");
    return ModifyDon(3030, bLoeschen, bAbfrage);
}

bool TReglerSollwerte::ModifyBasisSollwertRk2Objekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyBasisSollwertRk2Objekt");
    return ModifyDon(3040, bLoeschen, bAbfrage);
}

// Follows m_bEigeneSollwerteRk2, so AendereEigeneSollwerteRk2 calls it again after every change of
// that member, including a takeback.
bool TReglerSollwerte::ModifySollTempRk2Objekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifySollTempRk2Objekt");
    return ModifyDon(3250, bLoeschen, bAbfrage);
}

bool TReglerSollwerte::ModifyStandbyTempAenderungObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyStandbyTempAenderungObjekt");
    return ModifyDon(3270, bLoeschen, bAbfrage);
}

bool TReglerSollwerte::ModifyNachtTempAenderungObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyNachtTempAenderungObjekt");
    return ModifyDon(3280, bLoeschen, bAbfrage);
}

// Fails without the kept controller function, even for deleting, since the operating mode comes
// from there.
bool TReglerSollwerte::ModifyTotzonenVerschiebungObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyTotzonenVerschiebungObjekt");
    return ModifyDon(3290, bLoeschen, bAbfrage);
}

bool TReglerSollwerte::CreateObjects()
{
    LOGFKT("TReglerSollwerte::CreateObjects");
    // The chain stops at the first failure, and objects already handled stay as they are. The two
    // circuit-2 objects come last; with a single circuit their calls still run and request variant
    // 0.
    return ModifySollTemperaturObjekt(false, false) && ModifyBasisSollwertVerschiebungObjekt(false, false) &&
           ModifyBasisSollwertObjekt(false, false) && ModifySollTempRk2Objekt(false, false) &&
           ModifyBasisSollwertRk2Objekt(false, false);
}

// Same order as CreateObjects, with variant 0 throughout. The circuit-2 calls need a controller
// function here too, so without one the result is false after the first three have been handled.
bool TReglerSollwerte::DeleteObjects()
{
    LOGFKT("TReglerSollwerte::DeleteObjects");
    return ModifySollTemperaturObjekt(true, false) && ModifyBasisSollwertVerschiebungObjekt(true, false) &&
           ModifyBasisSollwertObjekt(true, false) && ModifySollTempRk2Objekt(true, false) &&
           ModifyBasisSollwertRk2Objekt(true, false);
}

bool TReglerSollwerte::PrepareDon(int nDon, TModifyListe* pListe, bool bLoeschen) const
{
    LOGFKT("TReglerSollwerte::PrepareDon");
    // Tested first, so a missing list gives false for every object, 3290 included.
    if (pListe == nullptr)
        return false;
    int nVariante = 0;
    // Without the kept controller function only the circuit-2 preparations fail; the dead-zone shift
    // then needs no object.
    if (!Variante(nDon, bLoeschen, m_pReglerFunktion, nVariante) && nDon != 3290)
        return false;
    // For 3290 without a controller function, nVariante is still the 0 set at the start of
    // Variante, so the entry reads 3290 with variant 0.
    HaengeAn(*pListe, nDon, nVariante);
    return true;
}

// The PrepareResCheck methods mirror the Modify methods: each pair uses the same object number,
// and GridComboBoxChange passes the two together.
bool TReglerSollwerte::PrepareResCheckSollTempRk2Objekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerSollwerte::PrepareResCheckSollTempRk2Objekte");
    return PrepareDon(3250, pListe, bLoeschen);
}

bool TReglerSollwerte::PrepareResCheckBasisSollwertObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerSollwerte::PrepareResCheckBasisSollwertObjekte");
    return PrepareDon(3030, pListe, bLoeschen);
}

bool TReglerSollwerte::PrepareResCheckBasisSollwertRk2Objekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerSollwerte::PrepareResCheckBasisSollwertRk2Objekte");
    return PrepareDon(3040, pListe, bLoeschen);
}

bool TReglerSollwerte::PrepareResCheckStandbyTempAenderungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerSollwerte::PrepareResCheckStandbyTempAenderungObjekte");
    return PrepareDon(3270, pListe, bLoeschen);
}

bool TReglerSollwerte::PrepareResCheckNachtTempAenderungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerSollwerte::PrepareResCheckNachtTempAenderungObjekte");
    return PrepareDon(3280, pListe, bLoeschen);
}

bool TReglerSollwerte::PrepareResCheckTotzonenVerschiebungObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerSollwerte::PrepareResCheckTotzonenVerschiebungObjekte");
    return PrepareDon(3290, pListe, bLoeschen);
}

// The member still holds the old value here and serves as the value to return to. An unchanged
// value is not filtered out: the objects are requested again.
bool TReglerSollwerte::ModifyValueEigeneSollwerteRk2(TEnumBool eWert, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::ModifyValueEigeneSollwerteRk2");
    return AendereEigeneSollwerteRk2(eWert != 0, m_bEigeneSollwerteRk2, bAbfrage);
}

// The old value is a parameter because the member may already hold the new one, as it does when
// the call comes from the grid.
bool TReglerSollwerte::AendereEigeneSollwerteRk2(bool bNeu, bool bAlt, bool bAbfrage)
{
    LOGFKT("TReglerSollwerte::AendereEigeneSollwerteRk2");
    m_bEigeneSollwerteRk2 = bNeu;
    // With bAbfrage false nobody is asked. A refusal skips both modifications, so only the member
    // has to be set back.
    bool bOk = !bAbfrage || FrageObjekteLoeschen(*this, {3250, 3040});
    // Remembers whether the first object was really changed, since only then is there something to
    // undo.
    bool bSollTempGeaendert = false;
    if (bOk) {
        // bLoeschen stays false even when own setpoints are switched off: the member is then false
        // and Variante yields 0 by itself.
        bOk = ModifySollTempRk2Objekt(false, false);
        bSollTempGeaendert = bOk;
    }
    // Suppose own setpoints go from off to on with two circuits: 3250 gets variant 1, then 3040
    // fails. The member returns to false, 3250 is requested again with variant 0, and the method
    // reports false.
    if (bOk)
        bOk = ModifyBasisSollwertRk2Objekt(false, false);
    if (bOk)
        return true;
    // This has to come before the repeated call below, because that call takes its variant from
    // the member.
    m_bEigeneSollwerteRk2 = bAlt;
    // The set temperature of circuit 2 follows the value its objects were made for again.
    if (bSollTempGeaendert)
        ModifySollTempRk2Objekt(false, false);
    return false;
}

bool TReglerSollwerte::PrepareResCheckValueEigeneSollwerteRk2(TEnumBool eWert, TModifyListe* pListe,
                                                              bool bLoeschen)
{
    LOGFKT("TReglerSollwerte::PrepareResCheckValueEigeneSollwerteRk2");
    // Only a preparation: the value serves for the entries and the member goes back, so that a
    // refused check leaves the object as it was.
    const bool bAlt = m_bEigeneSollwerteRk2;
    // When the call comes from the grid, the member already equals eWert, so putting it back later
    // leaves the new value in place for the change that follows.
    m_bEigeneSollwerteRk2 = eWert != 0;
    // If the first entry cannot be made, for example because the list is null, the second is not
    // tried. The member is restored in either case.
    const bool bOk =
        PrepareResCheckSollTempRk2Objekte(pListe, bLoeschen) && PrepareResCheckBasisSollwertRk2Objekte(pListe, bLoeschen);
    m_bEigeneSollwerteRk2 = bAlt;
    return bOk;
}

// --- Grid -------------------------------------------------------------------------------------------

int* TReglerSollwerte::SpinMember(int nRowId)
{
    LOGFKT("TReglerSollwerte::SpinMember");
    // Covers only the integer members; the base temperatures are doubles and are handled
    // separately in GridExitCell. An id without an integer member gives nullptr, which
    // GridExitCell uses to recognise rows that are not its concern.
    switch (nRowId) {
    case 6: return &m_nFrostschutz;
    case 7: return &m_nHitzeschutz;
    case 9: return &m_nTotzone;
    case 12: return &m_nSendenBeiAenderung;
    case 13: return &m_nZyklischesSenden;
    case 14: return &m_nVerstellungOben;
    case 15: return &m_nVerstellungUnten;
    case 16: return &m_nAbsenkenStandby;
    case 17: return &m_nAbsenkenNacht;
    case 18: return &m_nAnhebenStandby;
    case 19: return &m_nAnhebenNacht;
    case 23: return &m_nStufenabstand;
    case 24: return &m_nAbsenkenStandbyRk2;
    case 25: return &m_nAbsenkenNachtRk2;
    case 26: return &m_nAnhebenStandbyRk2;
    case 27: return &m_nAnhebenNachtRk2;
    default: return nullptr;
    }
}

void TReglerSollwerte::ZeileHinzufuegen(TDrawGridSE* pGrid, int nRowId, bool bAnhaengen)
{
    LOGFKT("TReglerSollwerte::ZeileHinzufuegen");
    // The table is searched first, and a hit ends the method. Row 16, for example, gets maximum 0,
    // minimum -128 and the current m_nAbsenkenStandby.
    for (const TSpinGrenzen& Zeile : aSpinZeilen)
        if (Zeile.nRowId == nRowId) {
            AddRowSpinEdit(pGrid, GetRtrText(Zeile.nText), nRowId, Zeile.nMax, Zeile.nMin, 1, *SpinMember(nRowId), 0,
                           bAnhaengen);
            return;
        }
    // These ids do not occur in the table. An id known to neither adds no row.
    switch (nRowId) {
    case 20:
        AddRowComboBoxYes(pGrid, GetRtrText(rtEigeneSollwerteRk2), nRowId, m_bEigeneSollwerteRk2 ? 1 : 0, 0,
                          bAnhaengen);
        break;
    case 0:
        // Both base temperatures share the limits 7.0 to 40.0, given with the maximum first as in
        // the table.
        AddRowSpinEditComma(pGrid, GetRtrText(rtBasistemperatur), nRowId, 40.0, 7.0, 1, m_dBasistemperatur, 1, 0,
                            bAnhaengen);
        break;
    case 21:
        AddRowSpinEditComma(pGrid, GetRtrText(rtBasistemperaturRk2), nRowId, 40.0, 7.0, 1, m_dBasistemperaturRk2, 1,
                            0, bAnhaengen);
        break;
    case 1:
        AddRowComboBoxYes(pGrid, GetRtrText(rtVerschiebungDauerhaft), nRowId, m_bVerschiebungDauerhaft ? 1 : 0, 0,
                          bAnhaengen);
        break;
    case 2:
        AddRowComboBox(pGrid, GetRtrText(rtAenderungBasis), nRowId, AenderungsAuswahl(), m_eAenderungBasis, 0,
                       bAnhaengen);
        break;
    case 22:
        AddRowComboBox(pGrid, GetRtrText(rtAenderungBasisRk2), nRowId, AenderungsAuswahl(), m_eAenderungBasisRk2, 0,
                       bAnhaengen);
        break;
    case 3:
        AddRowComboBoxYes(pGrid, GetRtrText(rtAenderungBasisDauerhaft), nRowId, m_bAenderungBasisDauerhaft ? 1 : 0,
                          0, bAnhaengen);
        break;
    case 4:
        AddRowComboBox(pGrid, GetRtrText(rtAenderungStandby), nRowId, AenderungsAuswahl(), m_eStandbyAenderung, 0,
                       bAnhaengen);
        break;
    case 5:
        AddRowComboBox(pGrid, GetRtrText(rtAenderungNacht), nRowId, AenderungsAuswahl(), m_eNachtAenderung, 0,
                       bAnhaengen);
        break;
    case 8:
        AddRowComboBox(pGrid, GetRtrText(rtTotzonenposition), nRowId,
                       {TComboWert(GetRtrText(rtSymmetrisch), 0, -1, -1, -1),
                        TComboWert(GetRtrText(rtAsymmetrisch), 1, -1, -1, -1)},
                       m_eTotzonenPosition, 0, bAnhaengen);
        break;
    case 10:
        AddRowComboBox(pGrid, GetRtrText(rtTotzonenverschiebung), nRowId, AenderungsAuswahl(),
                       m_eTotzonenVerschiebung, 0, bAnhaengen);
        break;
    default:
        break;
    }
}

// Handlers and columns are set up first, then the controller function is asked which rows apply.
// The row order follows the calls below, not the ids.
void TReglerSollwerte::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                       int nSpalte, int nZeile)
{
    LOGFKT("TReglerSollwerte::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The lambdas hold this and are meant to fire only during the lifetime of this object; every
    // rebuild replaces them.
    pGrid->OnComboChange = [this](TObject* p, TCell& c, int s, int z) { GridComboBoxChange(p, c, s, z); };
    pGrid->OnEditChange = [this](TObject* p, TCell& c, int s, int z) { GridEditChange(p, c, s, z); };
    pGrid->OnSpinChange = [this](TObject* p, TCell& c, int s, int z) { GridSpinEditChange(p, c, s, z); };
    pGrid->OnEllipsisClick = [this](TObject* p, TCell& c, int s, int z) { GridEllipseClick(p, c, s, z); };
    pGrid->OnExitCell = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z) { GridExitCell(g, p, c, s, z); };
    pGrid->OnExit = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z) { GridExit(g, p, c, s, z); };
    pGrid->OnSpinOverflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z, double d) {
        GridSpinEditOverflow(g, p, c, s, z, d);
    };
    pGrid->OnSpinUnderflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z, double d) {
        GridSpinEditUnderflow(g, p, c, s, z, d);
    };
    pGrid->OnGroupTitleClick = {};
    pGrid->SetColCount(2);

    // Fetched afresh so that the rows follow the current controller. Without it the grid has its
    // handlers and columns, but no rows are added and no active cell is requested.
    const TReglerFunktion* pRegler = HoleReglerFunktion(*this);
    if (pRegler == nullptr)
        return;
    const int m = pRegler->GetValueOfReglerBetriebsart();
    const bool bZwei = pRegler->GetValueOfRegelkreise() == 1;
    // Own values of circuit 2 count only while there are two circuits; the member may still be
    // true from earlier when there is just one.
    const bool bRk2Eigene = bZwei && m_bEigeneSollwerteRk2;

    bool bErste = true;
    // The first row is 20 with two circuits and 0 with one, so a flag and not an id decides which
    // row gets bErsteZeileAnhaengen. All later ones are appended.
    const auto Zeile = [&](int nRowId) {
        ZeileHinzufuegen(pGrid, nRowId, bErste ? bErsteZeileAnhaengen : true);
        bErste = false;
    };
    if (bZwei)
        Zeile(20);
    Zeile(0);
    if (bRk2Eigene)
        Zeile(21);
    Zeile(1);
    Zeile(2);
    if (bRk2Eigene)
        Zeile(22);
    // The permanence question makes sense once at least one base value can be changed. The
    // circuit-2 setting counts only if its row 22 is visible as well.
    if (m_eAenderungBasis != easDeaktiviert || (bRk2Eigene && m_eAenderungBasisRk2 != easDeaktiviert))
        Zeile(3);
    Zeile(4);
    Zeile(5);
    // From here on the mode decides. Mode 4, for example, yields rows 7, 23, 12, 13, 18 and 19,
    // while mode 2 yields 6 to 10, 12, 13 and 16 to 19.
    if (IstHeizBetriebsart(m))
        Zeile(6);
    if (IstKuehlBetriebsart(m))
        Zeile(7);
    if (IstTotzonenBetriebsart(m)) {
        Zeile(8);
        Zeile(9);
        Zeile(10);
    }
    if (IstStufenBetriebsart(m))
        Zeile(23);
    Zeile(12);
    Zeile(13);
    if (IstHeizBetriebsart(m)) {
        Zeile(16);
        Zeile(17);
    }
    if (IstKuehlBetriebsart(m)) {
        Zeile(18);
        Zeile(19);
    }
    // The circuit-2 offsets are offered only in pure heating mode 0 or pure cooling mode 1. In the
    // other modes the members keep their values without a row.
    if (m == 0 && bRk2Eigene) {
        Zeile(24);
        Zeile(25);
    }
    if (m == 1 && bRk2Eigene) {
        Zeile(26);
        Zeile(27);
    }
    // A request with just one valid coordinate is passed on too; only two negative values mean
    // that no cell is wanted.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TReglerSollwerte::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TReglerSollwerte::GridComboBoxChange");
    const int nRowId = Cell.nRowId;
    // These three rows were added with AddRowComboBoxYes, and their values have to be read
    // accordingly.
    const bool bJaNein = nRowId == 1 || nRowId == 3 || nRowId == 20;
    int nWert = 0;
    if (!LiesComboWert(pSender, bJaNein, nWert))
        return;
    // The same number is prepared in two forms: eNeu for the selections and bNeu for the yes/no
    // members.
    const auto eNeu = static_cast<std::int8_t>(nWert);
    const bool bNeu = nWert != 0;

    // For values that no communication object depends on: store, write the record, then tell the
    // other views. An unchanged value ends the step before anything is written.
    const auto Einfach = [&](auto& rMember, auto neu) {
        if (rMember == neu)
            return;
        rMember = neu;
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    };
    // For values that decide an object's variant. fnVorbereiten and fnAendern must belong to the
    // same object, or the check would cover a different one than the change.
    const auto Geschuetzt = [&](std::int8_t& rMember, auto fnVorbereiten, auto fnAendern) {
        if (rMember == eNeu)
            return;
        const std::int8_t eAlt = rMember;
        // Set before the check, since both steps derive the variant from the member. Going from 0
        // to 2, eAlt keeps 0 and the takeback step restores it.
        rMember = eNeu;
        // Both steps get false for bLoeschen, so switching an option off leads to variant 0
        // through the member and not through a deletion.
        GeschuetzteAenderung(
            *this, m_pReglerFunktion, [this, fnVorbereiten](TModifyListe* p) { return (this->*fnVorbereiten)(p, false); },
            [this, fnAendern] { return (this->*fnAendern)(false, true); }, [&rMember, eAlt] { rMember = eAlt; },
            nSpalte, nZeile);
    };

    switch (nRowId) {
    case 1:
        Einfach(m_bVerschiebungDauerhaft, bNeu);
        break;
    case 3:
        Einfach(m_bAenderungBasisDauerhaft, bNeu);
        break;
    case 8:
        Einfach(m_eTotzonenPosition, eNeu);
        break;
    case 2:
        Geschuetzt(m_eAenderungBasis, &TReglerSollwerte::PrepareResCheckBasisSollwertObjekte,
                   &TReglerSollwerte::ModifyBasisSollwertObjekt);
        break;
    case 4:
        Geschuetzt(m_eStandbyAenderung, &TReglerSollwerte::PrepareResCheckStandbyTempAenderungObjekte,
                   &TReglerSollwerte::ModifyStandbyTempAenderungObjekt);
        break;
    case 5:
        Geschuetzt(m_eNachtAenderung, &TReglerSollwerte::PrepareResCheckNachtTempAenderungObjekte,
                   &TReglerSollwerte::ModifyNachtTempAenderungObjekt);
        break;
    case 10:
        Geschuetzt(m_eTotzonenVerschiebung, &TReglerSollwerte::PrepareResCheckTotzonenVerschiebungObjekte,
                   &TReglerSollwerte::ModifyTotzonenVerschiebungObjekt);
        break;
    case 22:
        Geschuetzt(m_eAenderungBasisRk2, &TReglerSollwerte::PrepareResCheckBasisSollwertRk2Objekte,
                   &TReglerSollwerte::ModifyBasisSollwertRk2Objekt);
        break;
    // Not handled by Geschuetzt because the member is a bool and two objects, 3250 and 3040,
    // depend on it.
    case 20: {
        if (m_bEigeneSollwerteRk2 == bNeu)
            return;
        m_bEigeneSollwerteRk2 = bNeu;
        const auto eWert = bNeu ? TEnumBool::ebTrue : TEnumBool::ebFalse;
        GeschuetzteAenderung(
            *this, m_pReglerFunktion, [this, eWert](TModifyListe* p) { return PrepareResCheckValueEigeneSollwerteRk2(eWert, p, false); },
            // The member already holds the new value: the change is told the value the objects were
            // made for, so that a failure takes back what it did.
            [this, bNeu] { return AendereEigeneSollwerteRk2(bNeu, !bNeu, true); },
            [this, bNeu] { m_bEigeneSollwerteRk2 = !bNeu; }, nSpalte, nZeile);
        break;
    }
    default:
        break;
    }
}

void TReglerSollwerte::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                    int /*nZeile*/)
{
    LOGFKT("TReglerSollwerte::GridExitCell");
    if (pGrid == nullptr)
        return;
    const auto Geaendert = [this] {
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    };
    // The two base temperatures are read as doubles, so they are dealt with before the integer
    // rows.
    if (Cell.nRowId == 0 || Cell.nRowId == 21) {
        double dWert = 0.0;
        if (!LiesSpinWert(pSender, dWert))
            return;
        // A reference, so that the comparison and the assignment below work on the chosen member
        // itself.
        double& rMember = Cell.nRowId == 0 ? m_dBasistemperatur : m_dBasistemperaturRk2;
        // An exact comparison is enough, as it only avoids a write when the cell is left without a
        // change.
        if (rMember == dWert)
            return;
        rMember = dWert;
        Geaendert();
        return;
    }
    int nWert = 0;
    // Combo rows give nullptr here and are left to GridComboBoxChange.
    int* pMember = SpinMember(Cell.nRowId);
    // The pointer is tested first and nWert is compared only after a successful read, so the order
    // of the conditions matters.
    if (pMember == nullptr || !LiesSpinWert(pSender, nWert) || *pMember == nWert)
        return;
    *pMember = nWert;
    Geaendert();
}

void TReglerSollwerte::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerSollwerte::GridEditChange");
}

void TReglerSollwerte::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerSollwerte::GridEllipseClick");
}

void TReglerSollwerte::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TReglerSollwerte::GridExit");
}

// Values passed through while spinning are not stored; leaving the cell takes over the final one
// and writes the record once.
void TReglerSollwerte::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerSollwerte::GridSpinEditChange");
}

// Running into a limit does not alter any member, here or in the underflow handler.
void TReglerSollwerte::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerSollwerte::GridSpinEditOverflow");
}

void TReglerSollwerte::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerSollwerte::GridSpinEditUnderflow");
}

} // namespace NobexModulRtr
