/*
 * Holds the settings of a room controller's outputs, two messages and a status, and keeps three
 * places in step: the members, the database record and the communication objects. LiesWerte fills
 * the members for both loading and pasting, Write puts them back, and BuildInfoWindow shows those
 * that fit the controller function's current mode. A grid change comes back through the row
 * number, which ties a row to its member. Plain values are written at once, while changes that
 * affect a communication object go through GeschuetzteAenderung with an undo step. The object
 * functions take the wanted variant from the members, so a member has to be set before its object
 * is prepared or modified.
 */
#include "TReglerStellgroessenStatusAusgabe.h"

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

// These numbers select the object in Begleitwert and Variante. A number that is missing in
// Variante gets variant 0, the same value that ModifyDon passes for deleting.
constexpr int ncDonStatus = 3100;
constexpr int ncDonMeldungHeizen = 3110;
constexpr int ncDonMeldungKuehlen = 3120;

// Builds the entries of a combo box from pairs of text number and value. The list order sets the
// order of the entries, and the second number is what the member holds, so entries can be moved as
// long as each pair stays together.
std::list<TComboWert> Auswahl(std::initializer_list<std::pair<int, int>> lstTextWert)
{
    std::list<TComboWert> lst;
    for (const auto& [nText, nWert] : lstTextWert)
        lst.emplace_back(GetRtrText(nText), nWert, -1, -1, -1);
    return lst;
}

// The two values are the ones the direction members hold and Write stores: 0 for inverted, 1 for
// normal.
std::list<TComboWert> Richtungen()
{
    return Auswahl({{rtInvertiert, 0}, {rtNormal, 1}});
}

} // namespace

TReglerStellgroessenStatusAusgabe::TReglerStellgroessenStatusAusgabe(void* pMainHandle, int nSystemHandle,
                                                                     int nParentHandle, AnsiString sName,
                                                                     int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::TReglerStellgroessenStatusAusgabe");
    m_nHelpOffset = 500;
    // Looked up in the constructor body, when the base part that HoleReglerFunktion receives
    // through *this is already built. GridComboBoxChange hands this pointer on, while
    // BuildInfoWindow looks the controller function up again.
    m_pReglerFunktion = HoleReglerFunktion(*this);
}

TReglerStellgroessenStatusAusgabe::~TReglerStellgroessenStatusAusgabe()
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::~TReglerStellgroessenStatusAusgabe");
}

int TReglerStellgroessenStatusAusgabe::GetQuickHelpIndexOffset() const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

// The position flag is ignored: the base is always asked for the name without it.
AnsiString TReglerStellgroessenStatusAusgabe::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GetName");
    return TDataBasis::GetName(false);
}

// The same type number is what Einfuegen and Paste look for among the records, so the three have
// to agree.
int TReglerStellgroessenStatusAusgabe::GetTyp() const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GetTyp");
    return ncKavReglerStellgroessenStatusAusgabe;
}

int TReglerStellgroessenStatusAusgabe::ListStyle() const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ListStyle");
    return 1;
}

int TReglerStellgroessenStatusAusgabe::GetIcon() const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GetIcon");
    return 48;
}

bool TReglerStellgroessenStatusAusgabe::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::AllowChild");
    return false;
}

bool TReglerStellgroessenStatusAusgabe::IsVisible() const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::IsVisible");
    return GetAccessMode();
}

// IsVisible returns this result too, so the object disappears from view as soon as full access is
// missing.
bool TReglerStellgroessenStatusAusgabe::GetAccessMode() const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GetAccessMode");
    return HatVollzugriff(*this);
}

bool TReglerStellgroessenStatusAusgabe::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::AllowDrop");
    return false;
}

void TReglerStellgroessenStatusAusgabe::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::Drop");
}

// The base comparison comes first; if it fails, the standard name is not asked for and the result
// is false.
bool TReglerStellgroessenStatusAusgabe::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::DatenAbgleich");
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

// Looks for at least one record of the own type and then hands the whole map to the base, once,
// however many such records it holds. An empty map or one with only other types gives false
// without calling the base.
bool TReglerStellgroessenStatusAusgabe::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::Einfuegen");
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        if (Datensatz.Typ == ncKavReglerStellgroessenStatusAusgabe)
            return TDataBasis::Einfuegen(mapDatensaetze);
    return false;
}

// --- Records ----------------------------------------------------------------------------------------

void TReglerStellgroessenStatusAusgabe::LiesWerte(const TDatenStruktur& Datensatz, bool bGemeinsameStufen)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::LiesWerte");
    m_nSendenBeiAenderung = Datensatz.Param3;
    m_nZyklusSchaltend = Datensatz.Param4;
    m_nZyklusSenden = Datensatz.Param5;
    // Param6 feeds two members because Write stores only the heating output. With 0 in Param6,
    // both the common and the heating output become inverted.
    m_eAusgabeGem = LowByte(Datensatz.Param6);
    m_eAusgabeHeizen = LowByte(Datensatz.Param6);
    m_eAusgabeKuehlen = LowByte(Datensatz.Param7);
    m_eStatusRegler = LowByte(Datensatz.Param8);
    m_eEinzelStatus = LowByte(Datensatz.Param9);
    m_eAusgabeHeizenRk2 = LowByte(Datensatz.Param10);
    m_eAusgabeKuehlenRk2 = LowByte(Datensatz.Param11);
    m_eAusgabeGrundHeizen = LowByte(Datensatz.Param12);
    m_eAusgabeZusatzHeizen = LowByte(Datensatz.Param13);
    m_eAusgabeGrundKuehlen = LowByte(Datensatz.Param14);
    m_eAusgabeZusatzKuehlen = LowByte(Datensatz.Param15);
    // InitFromDB passes true and Paste passes false, so pasting leaves these two members at their
    // present values. The common output from Param6 is taken in both cases.
    if (bGemeinsameStufen) {
        m_eAusgabeGrundGem = LowByte(Datensatz.Param12);
        m_eAusgabeZusatzGem = LowByte(Datensatz.Param13);
    }
    m_bVerborgen = Datensatz.Bool3;
    m_bMeldungHeizen = Datensatz.Bool4;
    m_bMeldungKuehlen = Datensatz.Bool5;
}

void TReglerStellgroessenStatusAusgabe::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    LiesWerte(rDatensatz, true);
}

// The three common outputs have no field of their own here. They survive saving because
// GridComboBoxChange copies them to the heating and cooling members: choosing 0 in row 6 sets both
// to 0, Param6 and Param7 receive 0, and LiesWerte restores the common output from Param6.
void TReglerStellgroessenStatusAusgabe::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = m_nSendenBeiAenderung;
    rDatensatz.Param4 = m_nZyklusSchaltend;
    rDatensatz.Param5 = m_nZyklusSenden;
    rDatensatz.Param6 = m_eAusgabeHeizen;
    rDatensatz.Param7 = m_eAusgabeKuehlen;
    rDatensatz.Param8 = m_eStatusRegler;
    rDatensatz.Param9 = m_eEinzelStatus;
    rDatensatz.Param10 = m_eAusgabeHeizenRk2;
    rDatensatz.Param11 = m_eAusgabeKuehlenRk2;
    rDatensatz.Param12 = m_eAusgabeGrundHeizen;
    rDatensatz.Param13 = m_eAusgabeZusatzHeizen;
    rDatensatz.Param14 = m_eAusgabeGrundKuehlen;
    rDatensatz.Param15 = m_eAusgabeZusatzKuehlen;
    rDatensatz.Bool3 = m_bVerborgen;
    rDatensatz.Bool4 = m_bMeldungHeizen;
    rDatensatz.Bool5 = m_bMeldungKuehlen;
}

bool TReglerStellgroessenStatusAusgabe::Paste(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle,
                                              AnsiString& sText)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::Paste");
    // The base result alone is returned. Whether a record of the own type is found decides only if
    // the values are taken over, and that happens whatever the base returned.
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    TDatenStruktur Kopie;
    if (KopiereErstenDatensatz(pTabelle, ncKavReglerStellgroessenStatusAusgabe, Kopie))
        LiesWerte(Kopie, false);
    return bErgebnis;
}

// --- Communication objects ----------------------------------------------------------------------------

int TReglerStellgroessenStatusAusgabe::Begleitwert(int nDon)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::Begleitwert");
    // ModifyDon passes this value along with the variant, so a new object needs an entry both here
    // and in Variante; a number not listed gets 0.
    switch (nDon) {
    case ncDonStatus: return -100;
    case ncDonMeldungHeizen: return -300;
    case ncDonMeldungKuehlen: return -200;
    default: return 0;
    }
}

// Translates the current members into the variant the object should have, with 0 standing for no
// object. For the status object, the general controller status gives 1, a single state gives 2 and
// anything else 0. Callers that want the variant for a new setting must therefore change the
// member first.
int TReglerStellgroessenStatusAusgabe::Variante(int nDon) const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::Variante");
    switch (nDon) {
    case ncDonStatus:
        if (m_eStatusRegler == esrReglerAllgemein)
            return 1;
        return m_eStatusRegler == esrEinzelnerZustand ? 2 : 0;
    case ncDonMeldungHeizen:
        return m_bMeldungHeizen ? 1 : 0;
    case ncDonMeldungKuehlen:
        return m_bMeldungKuehlen ? 1 : 0;
    default:
        return 0;
    }
}

// ModifyDon comes through this override, so object changes made by this class and those requested
// through the base interface take the same path.
bool TReglerStellgroessenStatusAusgabe::ModifyObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyObject");
    return CallModifyDonToMultiTypeObject(nVariante, nDon, nBegleitwert, bAbfrage);
}

// Deleting forces variant 0 whatever the members say. Creating with a message switched off also
// yields 0, so one call covers both switching on and switching off. The query flag is passed on
// unchanged.
bool TReglerStellgroessenStatusAusgabe::ModifyDon(int nDon, bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyDon");
    return ModifyObject(bLoeschen ? 0 : Variante(nDon), nDon, Begleitwert(nDon), bAbfrage);
}

bool TReglerStellgroessenStatusAusgabe::PrepareDon(int nDon, TModifyListe* pListe, bool bLoeschen) const
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::PrepareDon");
    if (pListe == nullptr)
        return false;
    // Uses the same variant rule as ModifyDon, so that the resource check is made for exactly the
    // change that would follow. Only the list changes, not the members.
    HaengeAn(*pListe, nDon, bLoeschen ? 0 : Variante(nDon));
    return true;
}

// The two message functions share one signature because GridComboBoxChange passes them as member
// pointers to a common lambda. A changed parameter list has to be changed in both.
bool TReglerStellgroessenStatusAusgabe::ModifyMeldungHeizenObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyMeldungHeizenObjekt");
    return ModifyDon(ncDonMeldungHeizen, bLoeschen, bAbfrage);
}

bool TReglerStellgroessenStatusAusgabe::ModifyMeldungKuehlenObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyMeldungKuehlenObjekt");
    return ModifyDon(ncDonMeldungKuehlen, bLoeschen, bAbfrage);
}

bool TReglerStellgroessenStatusAusgabe::ModifyStatusBetriebsmodusObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyStatusBetriebsmodusObjekt");
    return ModifyDon(ncDonStatus, bLoeschen, bAbfrage);
}

// The same holds for this function and its cooling counterpart: both are handed over as member
// pointers and must keep matching signatures.
bool TReglerStellgroessenStatusAusgabe::PrepareResCheckMeldungHeizenObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::PrepareResCheckMeldungHeizenObjekte");
    return PrepareDon(ncDonMeldungHeizen, pListe, bLoeschen);
}

bool TReglerStellgroessenStatusAusgabe::PrepareResCheckMeldungKuehlenObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::PrepareResCheckMeldungKuehlenObjekte");
    return PrepareDon(ncDonMeldungKuehlen, pListe, bLoeschen);
}

bool TReglerStellgroessenStatusAusgabe::PrepareResCheckStatusBetriebsmodusObjekte(TModifyListe* pListe,
                                                                                  bool bLoeschen)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::PrepareResCheckStatusBetriebsmodusObjekte");
    return PrepareDon(ncDonStatus, pListe, bLoeschen);
}

bool TReglerStellgroessenStatusAusgabe::CreateObjects()
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::CreateObjects");
    // The && chain skips the remaining calls after a failure, and nothing here takes back the
    // calls that had already succeeded. Messages that are off and a status of none pass variant 0,
    // so no separate test is needed.
    return ModifyMeldungHeizenObjekt(false, false) && ModifyMeldungKuehlenObjekt(false, false) &&
           ModifyStatusBetriebsmodusObjekt(false, false);
}

// Only the objects are addressed; the message flags and the status member keep their values, so a
// later CreateObjects asks for the same set again.
bool TReglerStellgroessenStatusAusgabe::DeleteObjects()
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::DeleteObjects");
    return ModifyMeldungHeizenObjekt(true, false) && ModifyMeldungKuehlenObjekt(true, false) &&
           ModifyStatusBetriebsmodusObjekt(true, false);
}

// The position in this list is the index in TAusgabeStand: 0 is the common output, 1 heating, 2
// cooling, up to 9 and 10 for the common basic and additional stages. HoleAusgabeStand and
// SetzeAusgabeStand both go through it, so a new direction member needs an entry here and a larger
// array size. The pointers lead into this object and are valid only as long as it lives.
std::array<std::int8_t*, 11> TReglerStellgroessenStatusAusgabe::Ausgaben()
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::Ausgaben");
    return {&m_eAusgabeGem,         &m_eAusgabeHeizen,        &m_eAusgabeKuehlen,      &m_eAusgabeHeizenRk2,
            &m_eAusgabeKuehlenRk2,  &m_eAusgabeGrundHeizen,   &m_eAusgabeZusatzHeizen, &m_eAusgabeGrundKuehlen,
            &m_eAusgabeZusatzKuehlen, &m_eAusgabeGrundGem, &m_eAusgabeZusatzGem};
}

// Copies values, not pointers, so the snapshot stays unchanged when the members are modified
// afterwards.
TReglerStellgroessenStatusAusgabe::TAusgabeStand TReglerStellgroessenStatusAusgabe::HoleAusgabeStand()
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::HoleAusgabeStand");
    TAusgabeStand Stand;
    const auto apAusgaben = Ausgaben();
    for (std::size_t i = 0; i < apAusgaben.size(); ++i)
        Stand.aeAusgaben[i] = *apAusgaben[i];
    Stand.bMeldungHeizen = m_bMeldungHeizen;
    Stand.bMeldungKuehlen = m_bMeldungKuehlen;
    return Stand;
}

void TReglerStellgroessenStatusAusgabe::SetzeAusgabeStand(const TAusgabeStand& Stand)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::SetzeAusgabeStand");
    // Writes back through the same pointer order that HoleAusgabeStand read with, so index 1
    // returns to the heating output it came from.
    const auto apAusgaben = Ausgaben();
    for (std::size_t i = 0; i < apAusgaben.size(); ++i)
        *apAusgaben[i] = Stand.aeAusgaben[i];
    m_bMeldungHeizen = Stand.bMeldungHeizen;
    m_bMeldungKuehlen = Stand.bMeldungKuehlen;
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueAusgabeStellgroessen()
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyValueAusgabeStellgroessen");
    // Resets the common outputs together with the separate ones, so they agree again whichever
    // rows the new mode shows.
    for (std::int8_t* pAusgabe : Ausgaben())
        *pAusgabe = eagNormal;
    return true;
}

// Expects rMeldung to be the very member that Variante reads for nDon; another pairing would build
// the object from the wrong flag.
bool TReglerStellgroessenStatusAusgabe::ModifyValueMeldung(bool& rMeldung, int nDon, TEnumBool eWert,
                                                           bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyValueMeldung");
    const bool bAlt = rMeldung;
    // Has to be set before ModifyDon, which derives the variant from it. Going from off to on
    // makes Variante return 1; if ModifyDon then fails, the flag goes back to off. After success
    // the new value stays, even when bAbfrage was set.
    rMeldung = eWert != 0;
    if (ModifyDon(nDon, false, bAbfrage))
        return true;
    rMeldung = bAlt;
    return false;
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueMeldungHeizen(TEnumBool eWert, bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyValueMeldungHeizen");
    return ModifyValueMeldung(m_bMeldungHeizen, ncDonMeldungHeizen, eWert, bAbfrage);
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueMeldungKuehlen(TEnumBool eWert, bool bAbfrage)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::ModifyValueMeldungKuehlen");
    return ModifyValueMeldung(m_bMeldungKuehlen, ncDonMeldungKuehlen, eWert, bAbfrage);
}

bool TReglerStellgroessenStatusAusgabe::PrepareResCheckValueMeldung(bool& rMeldung, int nDon, TEnumBool eWert,
                                                                    TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::PrepareResCheckValueMeldung");
    // Only a preparation: the member goes back, so that a refused check leaves the object as it was.
    const bool bAlt = rMeldung;
    // Set for a moment only because PrepareDon reads the variant from the member. With bLoeschen
    // the entry gets variant 0 and eWert has no influence.
    rMeldung = eWert != 0;
    const bool bOk = PrepareDon(nDon, pListe, bLoeschen);
    rMeldung = bAlt;
    return bOk;
}

bool TReglerStellgroessenStatusAusgabe::PrepareResCheckValueMeldungHeizen(TEnumBool eWert, TModifyListe* pListe,
                                                                          bool bLoeschen)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::PrepareResCheckValueMeldungHeizen");
    return PrepareResCheckValueMeldung(m_bMeldungHeizen, ncDonMeldungHeizen, eWert, pListe, bLoeschen);
}

bool TReglerStellgroessenStatusAusgabe::PrepareResCheckValueMeldungKuehlen(TEnumBool eWert, TModifyListe* pListe,
                                                                           bool bLoeschen)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::PrepareResCheckValueMeldungKuehlen");
    return PrepareResCheckValueMeldung(m_bMeldungKuehlen, ncDonMeldungKuehlen, eWert, pListe, bLoeschen);
}

// --- Grid -------------------------------------------------------------------------------------------

std::int8_t* TReglerStellgroessenStatusAusgabe::AusgabeMember(int nRowId)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::AusgabeMember");
    // The row numbers must match those used in BuildInfoWindow and GridComboBoxChange. Both
    // dereference the result without a null test, so an output row added there needs a case here
    // first.
    switch (nRowId) {
    case 4: return &m_eAusgabeHeizen;
    case 5: return &m_eAusgabeKuehlen;
    case 6: return &m_eAusgabeGem;
    case 11: return &m_eAusgabeHeizenRk2;
    case 12: return &m_eAusgabeKuehlenRk2;
    case 13: return &m_eAusgabeGrundHeizen;
    case 14: return &m_eAusgabeZusatzHeizen;
    case 15: return &m_eAusgabeGrundKuehlen;
    case 16: return &m_eAusgabeZusatzKuehlen;
    case 17: return &m_eAusgabeGrundGem;
    case 18: return &m_eAusgabeZusatzGem;
    default: return nullptr;
    }
}

int* TReglerStellgroessenStatusAusgabe::SpinMember(int nRowId)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::SpinMember");
    // Covers the three numeric rows. The null result for other rows is what lets GridExitCell
    // ignore combo box cells.
    switch (nRowId) {
    case 0: return &m_nSendenBeiAenderung;
    case 1: return &m_nZyklusSchaltend;
    case 2: return &m_nZyklusSenden;
    default: return nullptr;
    }
}

void TReglerStellgroessenStatusAusgabe::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                                        bool bErsteZeileAnhaengen, int nSpalte, int nZeile)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    // The handlers capture this, so the object has to outlive their use by the grid. They are
    // bound before the controller function is looked up, so the grid already points to this object
    // even when no rows follow.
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
    // Assigning an empty handler removes one that was bound earlier for other content of the grid.
    pGrid->OnGroupTitleClick = {};

    const TReglerFunktion* pRegler = HoleReglerFunktion(*this);
    if (pRegler == nullptr)
        return;
    // The row conditions below show how the mode m is read: 0 heating, 1 cooling, 2 both, 3
    // heating in two stages, 4 cooling in two stages, 5 both in two stages. The common-object flag
    // matters only in modes 2 and 5, the second circuit only in modes 0 and 1.
    const bool bZwei = pRegler->GetValueOfRegelkreise() == 1;
    const int m = pRegler->GetValueOfReglerBetriebsart();
    const bool bGem = pRegler->GetValueOfStellgrHeizenKuehlenGemObjekt() == 1;
    const bool bAutoSenden = pRegler->GetAutomatischesSenden() == 1;
    const int nZyklusArt = pRegler->GetArtZykluszeit();

    bool bErste = true;
    // Which row comes first depends on the settings, so this is decided while adding: the first
    // call returns the caller's flag, each later one true. It must be called exactly once per
    // added row.
    const auto Anhaengen = [&] {
        const bool b = bErste ? bErsteZeileAnhaengen : true;
        bErste = false;
        return b;
    };
    // The upper limit comes before the lower one, so 100, 0 allows values from 0 to 100. The row
    // number must be known to SpinMember, as its result is dereferenced.
    const auto Spin = [&](int nRowId, int nText, int nMax, int nMin) {
        AddRowSpinEdit(pGrid, GetRtrText(nText), nRowId, nMax, nMin, 1, *SpinMember(nRowId), 0, Anhaengen());
    };
    const auto Ausgabe = [&](int nRowId, int nText) {
        AddRowComboBox(pGrid, GetRtrText(nText), nRowId, Richtungen(), *AusgabeMember(nRowId), 0, Anhaengen());
    };

    if (bAutoSenden)
        Spin(0, rtAutoSendenAenderung, 100, 0);
    // Kind 1 shows the switching cycle, kind 2 the sending cycle and kind 3 both; any other kind
    // shows neither. The switching cycle starts at 1, while the sending cycle may be 0.
    if (nZyklusArt == 1 || nZyklusArt == 3)
        Spin(1, rtZykluszeitSchaltend, 255, 1);
    if (nZyklusArt == 2 || nZyklusArt == 3)
        Spin(2, rtZykluszeitAutoSenden, 255, 0);
    // In mode 2 without a common object, this row and the cooling row 5 both appear. With a common
    // object, row 6 takes their place.
    if (m == 0 || (m == 2 && !bGem))
        Ausgabe(4, rtAusgabeHeizen);
    if (bZwei && m == 0)
        Ausgabe(11, rtAusgabeHeizenRk2);
    if (m == 1 || (m == 2 && !bGem))
        Ausgabe(5, rtAusgabeKuehlen);
    if (bZwei && m == 1)
        Ausgabe(12, rtAusgabeKuehlenRk2);
    if (m == 2 && bGem)
        Ausgabe(6, rtAusgabeStellgroesse);
    // The two-stage modes follow the same pattern: mode 5 shows rows 13 to 16 without a common
    // object, and only 17 and 18 with one.
    if (m == 3 || (m == 5 && !bGem)) {
        Ausgabe(13, rtAusgabeGrundstufeHeizen);
        Ausgabe(14, rtAusgabeZusatzstufeHeizen);
    }
    if (m == 4 || (m == 5 && !bGem)) {
        Ausgabe(15, rtAusgabeGrundstufeKuehlen);
        Ausgabe(16, rtAusgabeZusatzstufeKuehlen);
    }
    if (m == 5 && bGem) {
        Ausgabe(17, rtAusgabeGrundstufe);
        Ausgabe(18, rtAusgabeZusatzstufe);
    }
    // The heating message appears in the modes that include heating, the cooling message in those
    // that include cooling, so modes 2 and 5 get both.
    if (m == 0 || m == 2 || m == 3 || m == 5)
        AddRowComboBoxYes(pGrid, GetRtrText(rtMeldungHeizen), 7, m_bMeldungHeizen ? 1 : 0, 0, Anhaengen());
    if (m == 1 || m == 2 || m == 4 || m == 5)
        AddRowComboBoxYes(pGrid, GetRtrText(rtMeldungKuehlen), 8, m_bMeldungKuehlen ? 1 : 0, 0, Anhaengen());
    AddRowComboBox(pGrid, GetRtrText(rtStatusRegler), 9,
                   Auswahl({{rtKeinStatus, 0}, {rtReglerAllgemein, 1}, {rtEinzelnerZustand, 2}}), m_eStatusRegler, 0,
                   Anhaengen());
    // Tests the same status value for which Variante returns 2, so the single state can be chosen
    // only while the status object reports one.
    if (m_eStatusRegler == esrEinzelnerZustand)
        AddRowComboBox(pGrid, GetRtrText(rtEinzelStatus), 10,
                       Auswahl({{rtKomfortAktiv, 0},
                                {rtStandbyAktiv, 1},
                                {rtNachtAktiv, 2},
                                {rtFrostHitzeAktiv, 3},
                                {rtReglerGesperrt, 4},
                                {rtHeizenKuehlenStatus, 5},
                                {rtReglerInaktiv, 6},
                                {rtFrostalarm, 7}}),
                       m_eEinzelStatus, 0, Anhaengen());
    // One non-negative coordinate is enough to ask for the active cell; with -1 and -1 nothing is
    // posted. This comes last so that the rows are already in place.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// Row changes take one of two ways. Values without influence on an object are set, written and
// announced directly; the messages and the controller status set their member first and then leave
// checking, modifying and undoing to GeschuetzteAenderung.
void TReglerStellgroessenStatusAusgabe::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridComboBoxChange");
    const int nRowId = Cell.nRowId;
    const bool bJaNein = nRowId == 3 || nRowId == 7 || nRowId == 8;
    int nWert = 0;
    // If no value can be read from the control, nothing is changed or written.
    if (!LiesComboWert(pSender, bJaNein, nWert))
        return;
    const auto eNeu = static_cast<std::int8_t>(nWert);
    const bool bNeu = nWert != 0;

    // The record is written before the others are told to refresh, so that anyone reading it in
    // response finds the new value.
    const auto Geaendert = [this] {
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    };
    const auto Meldung = [&](bool& rMeldung, auto fnVorbereiten, auto fnAendern) {
        if (rMeldung == bNeu)
            return;
        // Set before GeschuetzteAenderung because both callbacks derive the variant from the
        // member. Since equal values have already returned, the old value must be !bNeu, and the
        // undo step needs no saved copy. The reference leads to a member of this object, not to a
        // local variable.
        rMeldung = bNeu;
        GeschuetzteAenderung(
            *this, m_pReglerFunktion, [this, fnVorbereiten](TModifyListe* p) { return (this->*fnVorbereiten)(p, false); },
            [this, fnAendern] { return (this->*fnAendern)(false, true); }, [&rMeldung, bNeu] { rMeldung = !bNeu; },
            nSpalte, nZeile);
    };

    switch (nRowId) {
    case 3:
        if (m_bVerborgen != bNeu) {
            m_bVerborgen = bNeu;
            Geaendert();
        }
        break;
    case 4:
    case 5:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 6:
    case 17:
    case 18: {
        std::int8_t* pMember = AusgabeMember(nRowId);
        // An unchanged selection ends here, without writing the record or notifying the others.
        // The pointer cannot be null, as each row number listed above has a case in AusgabeMember.
        if (*pMember == eNeu)
            return;
        *pMember = eNeu;
        // A common output gives its direction to both outputs it stands for.
        if (nRowId == 6)
            m_eAusgabeHeizen = m_eAusgabeKuehlen = eNeu;
        else if (nRowId == 17)
            m_eAusgabeGrundHeizen = m_eAusgabeGrundKuehlen = eNeu;
        else if (nRowId == 18)
            m_eAusgabeZusatzHeizen = m_eAusgabeZusatzKuehlen = eNeu;
        Geaendert();
        break;
    }
    case 10:
        // Variante does not look at the single state: it stays 2 whichever state is chosen. The
        // object therefore needs no change, and the value is simply written.
        if (m_eEinzelStatus != eNeu) {
            m_eEinzelStatus = eNeu;
            Geaendert();
        }
        break;
    case 7:
        Meldung(m_bMeldungHeizen, &TReglerStellgroessenStatusAusgabe::PrepareResCheckMeldungHeizenObjekte,
                &TReglerStellgroessenStatusAusgabe::ModifyMeldungHeizenObjekt);
        break;
    case 8:
        Meldung(m_bMeldungKuehlen, &TReglerStellgroessenStatusAusgabe::PrepareResCheckMeldungKuehlenObjekte,
                &TReglerStellgroessenStatusAusgabe::ModifyMeldungKuehlenObjekt);
        break;
    case 9: {
        if (m_eStatusRegler == eNeu)
            return;
        // The status has three values, so the old one has to be saved; it cannot be inverted as
        // with the messages. Changing from 1 to 2 makes the callbacks work with variant 2, and the
        // undo step sets 1 again.
        const std::int8_t eAlt = m_eStatusRegler;
        m_eStatusRegler = eNeu;
        GeschuetzteAenderung(
            *this, m_pReglerFunktion, [this](TModifyListe* p) { return PrepareResCheckStatusBetriebsmodusObjekte(p, false); },
            [this] { return ModifyStatusBetriebsmodusObjekt(false, true); }, [this, eAlt] { m_eStatusRegler = eAlt; },
            nSpalte, nZeile);
        break;
    }
    default:
        break;
    }
}

// Numeric rows are taken over when the cell is left, not at each step of the spin control, so
// several steps lead to a single write of the record.
void TReglerStellgroessenStatusAusgabe::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell,
                                                     int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridExitCell");
    int nWert = 0;
    int* pMember = SpinMember(Cell.nRowId);
    // The order of the tests matters: the member pointer is checked before the value is read and
    // compared. Combo box rows stop at the null pointer, and an unchanged number causes no write.
    if (pGrid == nullptr || pMember == nullptr || !LiesSpinWert(pSender, nWert) || *pMember == nWert)
        return;
    *pMember = nWert;
    SchreibeEigenenDatensatz();
    PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TReglerStellgroessenStatusAusgabe::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridEditChange");
}

void TReglerStellgroessenStatusAusgabe::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridEllipseClick");
}

void TReglerStellgroessenStatusAusgabe::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridExit");
}

// Intermediate values are deliberately not stored here; GridExitCell reads the final one.
void TReglerStellgroessenStatusAusgabe::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridSpinEditChange");
}

// Going past a limit changes no member, neither here nor in the underflow handler.
void TReglerStellgroessenStatusAusgabe::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridSpinEditOverflow");
}

void TReglerStellgroessenStatusAusgabe::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerStellgroessenStatusAusgabe::GridSpinEditUnderflow");
}

} // namespace NobexModulRtr
