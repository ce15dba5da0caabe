/*
 * Runs the scene function: its on/off switch, its delay and its outputs with data type, value type
 * and texts. A change that affects scenes or objects asks the user first and lets the host act
 * before the new state is stored, so a refusal leaves the old one in place. The object methods
 * find the object to delete through the data type still held in m_lstAusgaenge, which is why that
 * type may change only after them. Scenes are reached solely through host requests. An output's
 * place in the list is its number and also fixes its row ids, its object identifiers and its pair
 * of side records.
 */
#include "TSzenenFunktion.h"

#include <set>

#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SzTexte.h"
#include "SzTypen.h"
#include "TAmEnde.h"
#include "TDrawGridSE.h"
#include "TNobSpinEdit.h"
#include "TDrawGridSEEdit.h"

namespace NobexModulSz {

using NobexBasic::TComboWert;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

namespace {

// Row ids: 1 caption "Allgemein", 2 on/off, 3 delay; per output k the rows k + offset.
constexpr int ncRowAllgemein = 1;
constexpr int ncRowEinAus = 2;
constexpr int ncRowVerzoegerung = 3;
// The offsets lie 14 apart for at most 12 outputs, so no row id belongs to two settings. Captions
// are rows 5 to 16, data types 19 to 30, value types 33 to 44, and the last range ends at row 128.
// An added setting needs a range of its own.
constexpr int ncOffCaption = 4;
constexpr int ncOffDatentyp = 18;
constexpr int ncOffWerteTyp = 32;
constexpr int ncOffText1 = 46;
constexpr int ncOffText2 = 60;
constexpr int ncOffAbb1 = 74;
constexpr int ncOffAbb2 = 88;
constexpr int ncOffAbb3 = 102;
constexpr int ncOffAbb4 = 116;

// The limits apply to the edit rows and to the shortening in GridEditChange, so both have to use
// the same constant for a field.
constexpr int ncMaxText = 16;
constexpr int ncMaxAbbildungstext = 6;
// A value output of 0..100 % is stored as its text padded to 21 bytes and a "%".
constexpr int ncProzentBreite = 21;

constexpr bool afEingangFlags[6] = {false, true, false, true, false, false};
constexpr bool afAusgangFlags[6] = {true, true, false, true, false, false};

// A text of 9 gets 12 blanks and the "%", 22 in all, so the sign stands in the same place for each
// text up to the full width. A longer text would get no blanks and push the sign to the right.
AnsiString Gepolstert(const AnsiString& sText)
{
    AnsiString s = sText;
    for (int i = sText.Length(); i < ncProzentBreite; ++i)
        s += " ";
    return s + "%";
}

// Turns pairs of text id and value into the entries of a combo box, in the order given. The value
// is what the change handler later gets back, so it has to be the enum value and not the place in
// the list.
std::list<TComboWert> Auswahl(std::initializer_list<std::pair<int, int>> lstTextWert)
{
    std::list<TComboWert> lst;
    for (const auto& [nText, nWert] : lstTextWert)
        lst.emplace_back(GetSzText(nText), nWert, -1, -1, -1);
    return lst;
}

} // namespace

TSzenenFunktion::TSzenenFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                 int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TSzenenFunktion::TSzenenFunktion");
}

TSzenenFunktion::~TSzenenFunktion()
{
    LOGFKT("TSzenenFunktion::~TSzenenFunktion");
}

int TSzenenFunktion::GetQuickHelpIndexOffset() const
{
    LOGFKT("TSzenenFunktion::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

// The position is left out even when the caller asks for it, unlike in a scene, which passes the
// wish on.
AnsiString TSzenenFunktion::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TSzenenFunktion::GetName");
    return TDataBasis::GetName(false);
}

int TSzenenFunktion::GetTyp() const
{
    LOGFKT("TSzenenFunktion::GetTyp");
    return ncKavSzenenFunktion;
}

int TSzenenFunktion::ListStyle() const
{
    LOGFKT("TSzenenFunktion::ListStyle");
    return 1;
}

int TSzenenFunktion::GetIcon() const
{
    LOGFKT("TSzenenFunktion::GetIcon");
    return 35;
}

bool TSzenenFunktion::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TSzenenFunktion::AllowChild");
    return false;
}

bool TSzenenFunktion::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TSzenenFunktion::AllowDrop");
    return false;
}

void TSzenenFunktion::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TSzenenFunktion::Drop");
}

// The base class does its part first and its result is not used. What the caller gets is the
// answer of FrageStandardName.
bool TSzenenFunktion::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TSzenenFunktion::DatenAbgleich");
    TDataBasis::DatenAbgleich(bParameter1, bParameter2);
    return FrageStandardName();
}

bool TSzenenFunktion::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TSzenenFunktion::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

bool TSzenenFunktion::CreateObjects()
{
    LOGFKT("TSzenenFunktion::CreateObjects");
    return ModifySzenenFunktion(m_eSzenenFunktion);
}

// --- Outputs ----------------------------------------------------------------------------------------

TSzenenFunktion::tagRecParamFunktionAusgang* TSzenenFunktion::Ausgang(int nAusgang)
{
    LOGFKT("TSzenenFunktion::Ausgang");
    // Numbers count from 1 and have to lie within the list as it was loaded. Otherwise the result
    // is null, which callers must check.
    if (nAusgang < 1 || nAusgang > static_cast<int>(m_lstAusgaenge.size()))
        return nullptr;
    // The pointer ends with the next clear of the list, so it must not be kept across
    // SetDefaultValues, InitFromDB or switching the function off.
    return &*std::next(m_lstAusgaenge.begin(), nAusgang - 1);
}

const TSzenenFunktion::tagRecParamFunktionAusgang* TSzenenFunktion::Ausgang(int nAusgang) const
{
    LOGFKT("TSzenenFunktion::Ausgang");
    return const_cast<TSzenenFunktion*>(this)->Ausgang(nAusgang);
}

// Scenes ask this while they build their grid, and their list may be longer than this one. An
// output that is not there gives 0 instead of an error, as it does for the value type below.
int TSzenenFunktion::GetDatentypAusgang(int nAusgang) const
{
    LOGFKT("TSzenenFunktion::GetDatentypAusgang");
    const tagRecParamFunktionAusgang* p = nAusgang <= ncAnzahlAusgaenge ? Ausgang(nAusgang) : nullptr;
    return p != nullptr ? p->eDatentyp : 0;
}

int TSzenenFunktion::GetWerteTypAusgang(int nAusgang) const
{
    LOGFKT("TSzenenFunktion::GetWerteTypAusgang");
    const tagRecParamFunktionAusgang* p = nAusgang <= ncAnzahlAusgaenge ? Ausgang(nAusgang) : nullptr;
    return p != nullptr ? p->eWerteTyp : 0;
}

// Texts 1 and 2 name the first state in two languages, texts 3 and 4 the second. Every type other
// than edaSchalten gets the words for up and down. That includes a value output, for which the
// grid shows none of these rows.
void TSzenenFunktion::SetzeAbbildungstexte(tagRecParamFunktionAusgang& a, int eDatentyp)
{
    LOGFKT("TSzenenFunktion::SetzeAbbildungstexte");
    const bool bSchalten = eDatentyp == edaSchalten;
    a.sAbbildungstext1 = GetSzText(bSchalten ? stAus : stAuf);
    a.sAbbildungstext2 = GetSzText(bSchalten ? stOff : stUp);
    a.sAbbildungstext3 = GetSzText(bSchalten ? stEin : stAb);
    a.sAbbildungstext4 = GetSzText(bSchalten ? stOn : stDown);
}

bool TSzenenFunktion::SetDefaultValues()
{
    LOGFKT("TSzenenFunktion::SetDefaultValues");
    // All earlier outputs go, along with their types, texts and group states. Nothing is written
    // here, the caller has to save the record.
    m_lstAusgaenge.clear();
    for (int n = 1; n <= ncAnzahlAusgaenge; ++n) {
        tagRecParamFunktionAusgang& a = m_lstAusgaenge.emplace_back();
        // Output 3 gets the word for output and "3" as its first text, and the word for port and
        // "3" as its second.
        a.sText1 = GetSzText(stAusgang) + " " + AnsiString(n);
        a.sText2 = GetSzText(stPort) + " " + AnsiString(n);
        SetzeAbbildungstexte(a, edaSchalten);
    }
    return true;
}

// A text of exactly nMax is accepted.
bool TSzenenFunktion::CheckTextLength(const AnsiString& sText, int nMax) const
{
    LOGFKT("TSzenenFunktion::CheckTextLength");
    return sText.Length() <= nMax;
}

// --- Records ----------------------------------------------------------------------------------------

void TSzenenFunktion::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TSzenenFunktion::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_eSzenenFunktion = rDatensatz.Bool4 ? TEnumBool::ebTrue : TEnumBool::ebFalse;
    // Write converts back with the same second argument. If only one side changes, a stored delay
    // comes back on another scale.
    m_dVerzoegerungszeit = MakeIntToDouble(rDatensatz.Param3, 1);
    m_lstAusgaenge.clear();

    // A chain that comes back to a record already read ends there.
    std::set<int> setGelesen;
    // Each output takes two records of the chain: the first holds the types and the two texts, the
    // second the four display texts.
    const TDatenStruktur* pA = HoleNebenDatensatz(rDatensatz.Next);
    while (pA != nullptr && setGelesen.insert(pA->Handle).second) {
        // A first record without its second, or with one already read, ends the reading. The half
        // output is dropped, the complete ones before it stay.
        const TDatenStruktur* pB = HoleNebenDatensatz(pA->Next);
        if (pB == nullptr || !setGelesen.insert(pB->Handle).second)
            break;
        // The output is built aside and joins the list only when both records are there.
        tagRecParamFunktionAusgang a;
        a.eDatentyp = static_cast<std::uint8_t>(pA->Param4 & 0xFF);
        a.eWerteTyp = static_cast<std::uint8_t>(pA->Param5 & 0xFF);
        a.sText1 = Kuerze(pA->String2, ncMaxText);
        a.sText2 = Kuerze(pA->String3, ncMaxText);
        a.sAbbildungstext1 = pB->String2;
        a.sAbbildungstext2 = pB->String3;
        a.sAbbildungstext3 = pB->String4;
        a.sAbbildungstext4 = pB->String5;
        m_lstAusgaenge.push_back(std::move(a));
        pA = HoleNebenDatensatz(pB->Next);
    }
}

void TSzenenFunktion::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TSzenenFunktion::Write");
    // Taken before the base class fills the record, so that the old chain is still known when the
    // new one is written.
    const int nAlteKette = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    rDatensatz.Bool4 = m_eSzenenFunktion != TEnumBool::ebFalse;
    rDatensatz.Param3 = MakeDoubleToInt(m_dVerzoegerungszeit, 1);

    // Two writers per output, so twelve outputs give 24 side records. InitFromDB reads them as
    // pairs, therefore the order within a pair and between the outputs has to stay. The writers
    // refer to the list's elements and need the list unchanged until they have run.
    std::vector<TNebenSchreiber> lstSchreiber;
    for (const tagRecParamFunktionAusgang& a : m_lstAusgaenge) {
        lstSchreiber.emplace_back([&a](TDatenStruktur& r) {
            r.Param4 = a.eDatentyp;
            r.Param5 = a.eWerteTyp;
            // The padding exists only in the record. The model keeps the short text, so changing
            // the type later leaves no "%" behind in it.
            const bool bProzent = a.eDatentyp == edaWert && a.eWerteTyp == ewtProzent;
            r.String2 = bProzent ? Gepolstert(a.sText1) : a.sText1;
            r.String3 = bProzent ? Gepolstert(a.sText2) : a.sText2;
        });
        lstSchreiber.emplace_back([&a](TDatenStruktur& r) {
            r.String2 = a.sAbbildungstext1;
            r.String3 = a.sAbbildungstext2;
            r.String4 = a.sAbbildungstext3;
            r.String5 = a.sAbbildungstext4;
        });
    }
    SchreibeNebenDatensaetze(rDatensatz, nAlteKette, lstSchreiber);
}

// --- Objects and host requests ----------------------------------------------------------------------

bool TSzenenFunktion::FillDatentypAusgangObjektList(TModifyE2iListe* pListe, TEnumDatentypAusgang eTyp, int k,
                                                    bool bNurLoeschen)
{
    LOGFKT("TSzenenFunktion::FillDatentypAusgangObjektList");
    // Entries are only added to the caller's list and nothing is sent, so several outputs can go
    // to the host in one request.
    if (pListe == nullptr || k < 1 || k > ncAnzahlAusgaenge)
        return false;
    const auto Vorlage = [&](int nIdentifier, int nFunktion, std::uint8_t eObjektTyp, bool bNeu) {
        auto e = ObjektVorlage(*this, nIdentifier, MitNummer(stAusgangObjekt, k), GetSzText(nFunktion), eObjektTyp,
                               afAusgangFlags, -2000, !bNurLoeschen);
        e.recObjekt.fNeu = bNeu;
        return e;
    };
    int nVorhanden = 0;
    // The present type comes from the model, not from eTyp, which is the wanted one. If output 3
    // goes from switching to value, this finds identifier 149 to delete and the part below creates
    // 162. Had the caller already stored the new type, object 149 would stay behind.
    switch (GetDatentypAusgang(k)) {
    case edaSchalten:
        nVorhanden = ncIdAusgangSchalten + k;
        break;
    case edaWert:
        nVorhanden = ncIdAusgangWert + k;
        break;
    case edaJalousie:
        nVorhanden = ncIdAusgangJalousie + k;
        break;
    default:
        break;
    }
    // The host reads only the identifier of a delete record.
    if (nVorhanden != 0 && ObjektVorhanden(*this, nVorhanden))
        pListe->push_back(Vorlage(nVorhanden, stSchaltenEis1, 1, false));
    // The delete entry is already in the list at this point. With an unchanged type the same
    // identifier is deleted and created again, and the other order would remove the new object.
    if (!bNurLoeschen) {
        switch (eTyp) {
        case edaSchalten:
            pListe->push_back(Vorlage(ncIdAusgangSchalten + k, stSchaltenEis1, 1, true));
            break;
        case edaWert:
            pListe->push_back(Vorlage(ncIdAusgangWert + k, stWertgeberEis6, 8, true));
            break;
        case edaJalousie:
            pListe->push_back(Vorlage(ncIdAusgangJalousie + k, stJalousieEis1, 1, true));
            break;
        }
    }
    return true;
}

// Exchanges the object of one output and has the tree sorted again. The new type is not stored
// here: the caller does that after a true result.
bool TSzenenFunktion::ModifyDatentypAusgang(TEnumDatentypAusgang eTyp, int nAusgang, bool bNurLoeschen)
{
    LOGFKT("TSzenenFunktion::ModifyDatentypAusgang");
    TModifyE2iListe lstListe;
    if (!FillDatentypAusgangObjektList(&lstListe, eTyp, nAusgang, bNurLoeschen) || !SendeModifyListe(*this, lstListe))
        return false;
    PosteAnHost(*this, NobexBasic::WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(this));
    return true;
}

bool TSzenenFunktion::ModifySzenenFunktion(TEnumBool eEin)
{
    LOGFKT("TSzenenFunktion::ModifySzenenFunktion");
    return AendereObjekte(eEin, false);
}

// Builds one list for the scene-extension input and all outputs, so that the host gets the whole
// change in a single request. bAssoziationenGefragt says that the caller has already put the
// association question, so the user does not see it twice. m_eSzenenFunktion is left to the
// caller.
bool TSzenenFunktion::AendereObjekte(TEnumBool eEin, bool bAssoziationenGefragt)
{
    LOGFKT("TSzenenFunktion::AendereObjekte");
    const bool bEin = eEin == TEnumBool::ebTrue;
    const auto Eingang = [&](bool bNeu) {
        auto e = ObjektVorlage(*this, ncIdNebenstellenEingang, GetSzText(stNebenstellenEingang),
                               GetSzText(stEingangFunktion), 8, afEingangFlags, -1000, false);
        e.recObjekt.fNeu = bNeu;
        return e;
    };
    TModifyE2iListe lstListe;
    // The question is needed only if the input exists and is about to be deleted. A "No" returns
    // before anything has been sent.
    if (ObjektVorhanden(*this, ncIdNebenstellenEingang)) {
        if (!bAssoziationenGefragt && !CheckAssoziationenChildObj())
            return false;
        lstListe.push_back(Eingang(false));
    }
    if (bEin)
        lstListe.push_back(Eingang(true));
    // The present type is passed as the wanted one, so switching on creates the objects the
    // outputs already stand for. Switching off sets bNurLoeschen and leaves only the delete
    // entries.
    for (int k = 1; k <= static_cast<int>(m_lstAusgaenge.size()); ++k)
        if (!FillDatentypAusgangObjektList(&lstListe, static_cast<TEnumDatentypAusgang>(GetDatentypAusgang(k)), k,
                                           !bEin))
            return false;
    if (!SendeModifyListe(*this, lstListe))
        return false;
    // Has to wait until the list is built and sent, since the delete entries depend on the old
    // data types. After a refusal by the host the outputs keep their settings.
    if (!bEin)
        SetDefaultValues();
    PosteAnHost(*this, NobexBasic::WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(this));
    return true;
}

// Only an explicit yes counts, any other result of the box keeps the function on.
bool TSzenenFunktion::FrageAusschalten() const
{
    LOGFKT("TSzenenFunktion::FrageAusschalten");
    return MessageBox(static_cast<HWND>(GetMainHandle()), GetSzText(stFrageAusschalten), GetSzText(stAchtung),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Has the host create or remove the scenes. Only removal can ask, and bFragen false leaves the
// question out when it was already answered or when a failed switch is being undone.
bool TSzenenFunktion::ModifySzenen(TEnumBool eEin, bool bFragen)
{
    LOGFKT("TSzenenFunktion::ModifySzenen");
    if (eEin != TEnumBool::ebFalse)
        return SendeUserDevice(*this, 56);
    if (bFragen && !FrageAusschalten())
        return false;
    return SendeUserDevice(*this, 55);
}

// True means that the work may go on. The callers put this before the deletion, as a link to a
// deleted object could not be kept by a later "No".
bool TSzenenFunktion::CheckAssoziationenChildObj()
{
    LOGFKT("TSzenenFunktion::CheckAssoziationenChildObj");
    return SendeUserDevice(*this, 53);
}

// Reaches ModifyDefaultValues of the scenes through the host. True also takes the output out of
// the scenes' sending, false resets only its values.
bool TSzenenFunktion::ModifyDefaultValueSzenenAusgaenge(int nAusgang, bool bResetSenden)
{
    LOGFKT("TSzenenFunktion::ModifyDefaultValueSzenenAusgaenge");
    return SendeUserDevice(*this, 59, nAusgang, bResetSenden);
}

bool TSzenenFunktion::AskUserBeforModifyDatentyp(int nAusgang)
{
    LOGFKT("TSzenenFunktion::AskUserBeforModifyDatentyp");
    return SendeUserDevice(*this, 60, nAusgang);
}

bool TSzenenFunktion::AskUserBeforModifyWerteTyp(int nAusgang)
{
    LOGFKT("TSzenenFunktion::AskUserBeforModifyWerteTyp");
    return SendeUserDevice(*this, 61, nAusgang);
}

// --- Grid -------------------------------------------------------------------------------------------

bool TSzenenFunktion::GruppeOffen(TCell::TEnumGroupTitleState eState) const
{
    // On paper closed groups appear with all their rows, while their stored state stays as it is.
    LOGFKT("TSzenenFunktion::GruppeOffen");
    return eState == TCell::gtsOffen || eState == TCell::gtsImmerOffen || m_bPrinting;
}

void TSzenenFunktion::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                      int nSpalte, int nZeile)
{
    LOGFKT("TSzenenFunktion::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    BindeGridEreignisse(pGrid, this);

    // The stored setting decides about the rows, so after a refused switch a rebuilt view shows
    // the old state again.
    const bool bEin = m_eSzenenFunktion == TEnumBool::ebTrue;
    AddRowCaption(pGrid, ncRowAllgemein, GetSzText(stAllgemein), AnsiString(), m_eGroupTitleState, bErsteZeileAnhaengen);
    if (GruppeOffen(m_eGroupTitleState)) {
        AddRowComboBoxOnList(pGrid, GetSzText(stLichtszenenFunktion), ncRowEinAus, m_eSzenenFunktion, 0, true);
        if (bEin)
            AddRowSpinEditComma(pGrid, GetSzText(stVerzoegerungszeit), ncRowVerzoegerung, 25.5, 0.0, 1,
                                m_dVerzoegerungszeit, 1, 0, true);
    }
    // With the function off no output rows are built, only the general group with its switch.
    if (bEin) {
        int k = 0;
        for (const tagRecParamFunktionAusgang& a : m_lstAusgaenge) {
            // Stands before the continue, so closed groups keep their number and the rows after
            // them their ids.
            ++k;
            AddRowCaption(pGrid, k + ncOffCaption, MitNummer(stAusgangNr, k), AnsiString(), a.eGroupTitleState, true);
            if (!GruppeOffen(a.eGroupTitleState))
                continue;
            AddRowComboBox(pGrid, GetSzText(stDatentyp), k + ncOffDatentyp,
                           Auswahl({{stSchalten, edaSchalten}, {stWertDatentyp, edaWert}, {stJalousie, edaJalousie}}),
                           a.eDatentyp, 1818, true);
            if (a.eDatentyp == edaWert)
                AddRowComboBox(pGrid, GetSzText(stWerteTyp), k + ncOffWerteTyp,
                               Auswahl({{stProzent, ewtProzent}, {stByte, ewtByte}}), a.eWerteTyp, 1832, true);
            AddRowEditFeld(pGrid, GetSzText(stText1), k + ncOffText1, a.sText1, 1846, true, ncMaxText);
            AddRowEditFeld(pGrid, GetSzText(stText2), k + ncOffText2, a.sText2, 1860, true, ncMaxText);
            // Only these two types have two named states. The rows are the same for both, just the
            // captions differ, so the four texts keep their fields when the type changes.
            if (a.eDatentyp == edaSchalten || a.eDatentyp == edaJalousie) {
                const bool bJal = a.eDatentyp == edaJalousie;
                AddRowEditFeld(pGrid, GetSzText(bJal ? stAbbAuf1 : stAbb0Sprache1), k + ncOffAbb1, a.sAbbildungstext1,
                               1874, true, ncMaxAbbildungstext);
                AddRowEditFeld(pGrid, GetSzText(bJal ? stAbbAuf2 : stAbb0Sprache2), k + ncOffAbb2, a.sAbbildungstext2,
                               1888, true, ncMaxAbbildungstext);
                AddRowEditFeld(pGrid, GetSzText(bJal ? stAbbAb1 : stAbb1Sprache1), k + ncOffAbb3, a.sAbbildungstext3,
                               1902, true, ncMaxAbbildungstext);
                AddRowEditFeld(pGrid, GetSzText(bJal ? stAbbAb2 : stAbb1Sprache2), k + ncOffAbb4, a.sAbbildungstext4,
                               1916, true, ncMaxAbbildungstext);
            }
        }
    }
    if (nSpalte >= 0 || nZeile >= 0)
        PosteAnHost(*this, NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// Switches the function on or off as a whole. The two flags stay as the caller set them unless
// every step succeeded, so a refused switch is neither written nor reported.
void TSzenenFunktion::SchalteFunktion(int nWert, bool& bSchreiben, bool& bAbgleich)
{
    LOGFKT("TSzenenFunktion::SchalteFunktion");
    if (nWert == TEnumBool::ebTrue) {
        // The scenes come first, because they are the step that can be taken back if the objects
        // fail afterwards.
        if (!ModifySzenen(TEnumBool::ebTrue, true))
            return;
        if (!AendereObjekte(TEnumBool::ebTrue, false)) {
            // The scene made in this step goes again, without asking.
            ModifySzenen(TEnumBool::ebFalse, false);
            return;
        }
        m_eSzenenFunktion = TEnumBool::ebTrue;
    } else {
        // Both questions come before anything is deleted: the user's own question, then the host's
        // association question for the objects of the function and of its scenes. Only then go the
        // scenes and the objects, so that a "No" keeps them with their links.
        if (!FrageAusschalten() || !CheckAssoziationenChildObj())
            return;
        // No question is left open here: false keeps ModifySzenen from asking again, true does the
        // same for AendereObjekte. The setting changes only when both have succeeded.
        if (!ModifySzenen(TEnumBool::ebFalse, false) || !AendereObjekte(TEnumBool::ebFalse, true))
            return;
        m_eSzenenFunktion = TEnumBool::ebFalse;
    }
    bSchreiben = true;
    bAbgleich = true;
}

// Handles the switch, the data type and the value type. The flags gather the consequences, and the
// end of the method carries them out in one fixed order: record, form comparison, own view, other
// views.
void TSzenenFunktion::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TSzenenFunktion::GridComboBoxChange");
    int v = 0;
    if (pSender == nullptr || !LiesComboWert(pSender, v))
        return;
    const int nRowId = Cell.nRowId;
    bool bSchreiben = false;
    bool bAbgleich = false;
    bool bAnsicht = false;
    bool bAndere = false;

    if (nRowId == ncRowEinAus) {
        if (v == m_eSzenenFunktion || (v != TEnumBool::ebFalse && v != TEnumBool::ebTrue))
            return;
        // Opens an update of the trees, which the 0 in the block below has to close again, because
        // switching can create or delete many nodes.
        SendeAnHost(*this, NobexBasic::WM_USER_TREEUPDATE, 1, 0);
        {
            // The trees' update ends also when a handler of the host throws.
            TAmEnde Ende([this] { SendeAnHost(*this, NobexBasic::WM_USER_TREEUPDATE, 0, 0); });
            // The guard lives in this block only, so the update of the trees is closed before the
            // record is written and the messages are posted.
            SchalteFunktion(v, bSchreiben, bAbgleich);
        }
        // Set even if the switch was refused, so that the combo box returns to the stored setting.
        // The data type below does the same.
        bAnsicht = true;
    } else if (const int k = AusgangVonZeile(nRowId, ncOffDatentyp); k != 0) {
        tagRecParamFunktionAusgang* pAusgang = Ausgang(k);
        // Checked against the range before the cast to the enum, so no foreign number gets into
        // the model or the object list.
        if (pAusgang == nullptr || v == pAusgang->eDatentyp || v < edaSchalten || v > edaJalousie)
            return;
        bAnsicht = true;
        // The order matters: the question comes first, then the exchange of the objects using the
        // old type, and only then the new type. After a "No" the host is not asked to change
        // anything.
        if (AskUserBeforModifyDatentyp(k) && ModifyDatentypAusgang(static_cast<TEnumDatentypAusgang>(v), k, false)) {
            pAusgang->eDatentyp = static_cast<std::uint8_t>(v);
            // The old words belong to the old type, so texts the user has typed are replaced too.
            SetzeAbbildungstexte(*pAusgang, v);
            ModifyDefaultValueSzenenAusgaenge(k, true);
            bSchreiben = true;
            bAbgleich = true;
        }
    } else if (const int k = AusgangVonZeile(nRowId, ncOffWerteTyp); k != 0) {
        tagRecParamFunktionAusgang* pAusgang = Ausgang(k);
        if (pAusgang == nullptr || v == pAusgang->eWerteTyp || v < ewtProzent || v > ewtByte)
            return;
        // The value type changes no object, so the question alone decides. The scenes keep sending
        // the output with default values, because a percent value means something else as a byte.
        if (AskUserBeforModifyWerteTyp(k)) {
            ModifyDefaultValueSzenenAusgaenge(k, false);
            pAusgang->eWerteTyp = static_cast<std::uint8_t>(v);
            bSchreiben = true;
            // The function's own rows do not depend on the value type, but the scenes' value rows
            // do. Only a refusal needs a refresh of this view, to put the old choice back.
            bAndere = true;
        } else {
            bAnsicht = true;
        }
    } else {
        return;
    }

    // The record comes before the messages, so that views that reload find the new state.
    if (bSchreiben)
        SchreibeEigenenDatensatz();
    if (bAbgleich)
        PosteAnHost(*this, NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
    if (bAnsicht)
        PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    if (bAndere)
        PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TSzenenFunktion::GridEditChange(TObject* pSender, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TSzenenFunktion::GridEditChange");
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
    if (pEdit == nullptr)
        return;
    const int nRowId = Cell.nRowId;
    // One line of the table per text field: where its rows begin, which member it fills and how
    // long it may be. A new text field needs a line here and a row in BuildInfoWindow.
    struct TFeld
    {
        int nOffset;
        AnsiString tagRecParamFunktionAusgang::*pFeld;
        int nMax;
    };
    static const TFeld aFelder[] = {
        {ncOffText1, &tagRecParamFunktionAusgang::sText1, ncMaxText},
        {ncOffText2, &tagRecParamFunktionAusgang::sText2, ncMaxText},
        {ncOffAbb1, &tagRecParamFunktionAusgang::sAbbildungstext1, ncMaxAbbildungstext},
        {ncOffAbb2, &tagRecParamFunktionAusgang::sAbbildungstext2, ncMaxAbbildungstext},
        {ncOffAbb3, &tagRecParamFunktionAusgang::sAbbildungstext3, ncMaxAbbildungstext},
        {ncOffAbb4, &tagRecParamFunktionAusgang::sAbbildungstext4, ncMaxAbbildungstext},
    };
    // Row 49 gives output 3 for the offset 46, so it is that output's first text. The ranges do
    // not overlap, so at most one line fits and the loop can end there.
    for (const TFeld& f : aFelder) {
        const int k = AusgangVonZeile(nRowId, f.nOffset);
        if (k == 0)
            continue;
        tagRecParamFunktionAusgang* pAusgang = Ausgang(k);
        if (pAusgang == nullptr)
            return;
        const AnsiString sNeu = Kuerze(pEdit->Text(), f.nMax);
        AnsiString& sFeld = pAusgang->*f.pFeld;
        // Compared after the shortening, so input beyond the limit that leaves the text the same
        // causes no write.
        if (sNeu == sFeld)
            return;
        sFeld = sNeu;
        // The record follows each keystroke, the other views only when GridExitCell finds this
        // flag.
        m_bTextChanged = true;
        SchreibeEigenenDatensatz();
        return;
    }
}

// Takes over the delay, which is read only on leaving its cell, and passes on text changes made
// since the last exit.
void TSzenenFunktion::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                   int /*nZeile*/)
{
    LOGFKT("TSzenenFunktion::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    bool bAndere = false;
    if (auto* pSpin = dynamic_cast<TNobSpinEdit*>(pSender); pSpin != nullptr && Cell.nRowId == ncRowVerzoegerung) {
        const double dNeu = pSpin->ValueAsDouble();
        if (dNeu != m_dVerzoegerungszeit) {
            m_dVerzoegerungszeit = dNeu;
            SchreibeEigenenDatensatz();
            bAndere = true;
        }
    }
    // Cleared here, so a later exit without a new edit does not refresh the other views again.
    if (m_bTextChanged) {
        bAndere = true;
        m_bTextChanged = false;
    }
    if (bAndere)
        PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TSzenenFunktion::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nSpalte, int nZeile, int /*nState*/)
{
    LOGFKT("TSzenenFunktion::GridGroupTitleClick");
    // Caption row 7 belongs to output 3, as the offset is 4. The lambda hands out the group state
    // to toggle, or null if the list has no such output.
    GruppentitelKlick(*this, m_bGroupTitleClickSkip, m_eGroupTitleState, Cell, ncRowAllgemein, ncOffCaption, nSpalte,
                      nZeile, [this](int k) {
                          auto* p = Ausgang(k);
                          return p != nullptr ? &p->eGroupTitleState : nullptr;
                      });
}

void TSzenenFunktion::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TSzenenFunktion::GridEllipseClick");
}

void TSzenenFunktion::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TSzenenFunktion::GridExit");
}

// The delay is not followed while it is being spun, GridExitCell takes the final value.
void TSzenenFunktion::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TSzenenFunktion::GridSpinEditChange");
}

void TSzenenFunktion::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TSzenenFunktion::GridSpinEditOverflow");
}

void TSzenenFunktion::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TSzenenFunktion::GridSpinEditUnderflow");
}

} // namespace NobexModulSz
