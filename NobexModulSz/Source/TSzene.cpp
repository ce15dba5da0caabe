/*
 * Holds one scene's settings, shows them as grid rows, takes the user's changes back and keeps
 * records and call object in step. Row ids link both directions: BuildInfoWindow gives a row a
 * fixed id, and the grid handlers work out the setting and the output from it. The position in
 * m_lstAusgaenge is the output number, so the order of the list, of the side records and of the
 * captions is the same. An accepted change goes into the fields first, then into the record, and
 * only then are the host's views told to refresh. Names and numbers are taken over on leaving a
 * cell, the two display texts while typing.
 */
#include "TSzene.h"

#include <iterator>
#include <set>

#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SzTexte.h"
#include "SzTypen.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"
#include "TSzenenFunktion.h"

namespace NobexModulSz {

using NobexBasic::TComboWert;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

namespace {

// Rows 1 to 6 exist once per scene. The offsets below are added to an output number from 1 to 12
// and lie 14 apart, so the ranges do not meet: captions are rows 8 to 19, the send rows 22 to 33,
// the switching values 36 to 47. Row 38 is therefore the switching value of output 3. More than 13
// outputs would make neighbouring ranges overlap.
constexpr int ncRowAllgemein = 1;
constexpr int ncRowName = 2;
constexpr int ncRowText1 = 3;
constexpr int ncRowText2 = 4;
constexpr int ncRowAbruf = 5;
constexpr int ncRowPolaritaet = 6;
constexpr int ncOffCaption = 7;
constexpr int ncOffSenden = 21;
constexpr int ncOffWert = 35;
constexpr int ncOffProzent = 49;
constexpr int ncOffByte = 63;
constexpr int ncOffJalousie = 77;

// Limit for both display texts. The grid's edit rows and the shortening in GridEditChange and
// Umbenennen share it, so a text taken from a long scene name obeys the same limit as a typed one.
constexpr int ncMaxSzenenText = 22;
constexpr bool afAbrufFlags[6] = {false, true, false, true, false, false};

// Any number other than 0 counts as true. The grid handlers check for 0 or 1 before they call it,
// while InitFromDB passes the stored flag as it is.
TSzene::TEnumBool AlsBool(int n)
{
    return n != 0 ? TSzene::TEnumBool::ebTrue : TSzene::TEnumBool::ebFalse;
}

} // namespace

// The two texts start with fixed wordings from the text table. SetDefaultValues replaces them by
// the scene's name, InitFromDB by the stored texts.
TSzene::TSzene(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle),
      m_sText1(GetSzText(stLichtszene1)),
      m_sText2(GetSzText(stLightscene1))
{
    LOGFKT("TSzene::TSzene");
}

TSzene::~TSzene()
{
    LOGFKT("TSzene::~TSzene");
}

int TSzene::GetQuickHelpIndexOffset() const
{
    LOGFKT("TSzene::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TSzene::GetName(bool bMitPosition) const
{
    LOGFKT("TSzene::GetName");
    return TDataBasis::GetName(bMitPosition);
}

int TSzene::GetTyp() const
{
    LOGFKT("TSzene::GetTyp");
    return ncKavSzene;
}

int TSzene::ListStyle() const
{
    LOGFKT("TSzene::ListStyle");
    return 1;
}

int TSzene::GetIcon() const
{
    LOGFKT("TSzene::GetIcon");
    return 36;
}

bool TSzene::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TSzene::AllowChild");
    return false;
}

bool TSzene::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TSzene::AllowDrop");
    return false;
}

void TSzene::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TSzene::Drop");
}

bool TSzene::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TSzene::Einfuegen");
    return TDataBasis::Einfuegen(mapDatensaetze);
}

bool TSzene::CreateObjects()
{
    LOGFKT("TSzene::CreateObjects");
    return ModifySzenenabrufUeberObjekt(m_eSzenenabrufUeberObjekt);
}

// --- Elements ---------------------------------------------------------------------------------------

TSzene::tagRecParamAusgang* TSzene::Element(int nAusgang)
{
    LOGFKT("TSzene::Element");
    // Output numbers count from 1. Both ends are checked here, so callers may pass a number worked
    // out from a row id or received from the host, but they have to test the result for null.
    if (nAusgang < 1 || nAusgang > static_cast<int>(m_lstAusgaenge.size()))
        return nullptr;
    // Output 1 is the first node and output 12 lies eleven steps on. The pointer stays valid while
    // the list grows, but not after the clear in InitFromDB.
    return &*std::next(m_lstAusgaenge.begin(), nAusgang - 1);
}

const TSzene::tagRecParamAusgang* TSzene::Element(int nAusgang) const
{
    LOGFKT("TSzene::Element");
    // The cast selects the non-const overload, without it the method would call itself for ever.
    // That overload only looks up the element and changes nothing.
    return const_cast<TSzene*>(this)->Element(nAusgang);
}

// Shared by new elements and by resets after a change in the scene function. A new data type
// resets the send flag as well, a new value type passes false, so that the scene goes on sending
// the output but with default values. The output's group is opened in both cases.
void TSzene::Standardwerte(tagRecParamAusgang& e, bool bResetSenden)
{
    LOGFKT("TSzene::Standardwerte");
    e.eGroupTitleState = TCell::gtsOffen;
    e.eWert = TEnumBool::ebTrue;
    e.nWertProzent = 0;
    e.nWert = 0;
    e.eJalousiePosition = ejpAb;
    if (bResetSenden)
        e.eAusgangSenden = TEnumBool::ebFalse;
}

void TSzene::SetBezeichnungSzene(const AnsiString& sName)
{
    LOGFKT("TSzene::SetBezeichnungSzene");
    SetName(sName);
}

void TSzene::SetDefaultValues()
{
    LOGFKT("TSzene::SetDefaultValues");
    // The elements are appended, so the list has to be empty when this is called. An element's
    // number is its place in the list, and leftovers in front would shift the numbers.
    for (int n = 1; n <= ncAnzahlAusgaenge; ++n)
        Standardwerte(m_lstAusgaenge.emplace_back(), true);
    // The name is read without its position, so the display texts start as the plain name.
    m_sText1 = TDataBasis::GetName(false);
    m_sText2 = TDataBasis::GetName(false);
}

bool TSzene::ModifyDefaultValues(int nAusgang, bool bResetSenden)
{
    LOGFKT("TSzene::ModifyDefaultValues");
    tagRecParamAusgang* pElement = Element(nAusgang);
    if (pElement == nullptr)
        return false;
    Standardwerte(*pElement, bResetSenden);
    // The record follows at once: the scene function has just told the user that the output is off
    // or has new values in every scene, and a save or a compile must not send the old ones.
    SchreibeEigenenDatensatz();
    return true;
}

// The length of the list comes from the stored chain, so the upper bound is checked here too: 13
// gives false even if a thirteenth element was read. Numbers below 1 are turned down by Element.
bool TSzene::NeedAusgang(int nAusgang) const
{
    LOGFKT("TSzene::NeedAusgang");
    const tagRecParamAusgang* pElement = nAusgang <= ncAnzahlAusgaenge ? Element(nAusgang) : nullptr;
    return pElement != nullptr && pElement->eAusgangSenden != TEnumBool::ebFalse;
}

// The limit itself is still allowed: with nMax 22 a text of 22 passes and one of 23 does not.
bool TSzene::CheckTextLength(const AnsiString& sText, int nMax) const
{
    LOGFKT("TSzene::CheckTextLength");
    return sText.Length() <= nMax;
}

// Null when the parent handle leads to no object or to one of another type, so each caller has to
// check before using the result.
TSzenenFunktion* TSzene::HoleSzenenFunktion() const
{
    LOGFKT("TSzene::HoleSzenenFunktion");
    return dynamic_cast<TSzenenFunktion*>(GetDataPointerFromHandle(m_nParentHandle));
}

// --- Records ----------------------------------------------------------------------------------------

void TSzene::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TSzene::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_sText1 = rDatensatz.String4;
    m_sText2 = rDatensatz.String5;
    // The flag is only taken over here, no object is created while loading. CreateObjects does
    // that from the stored setting.
    m_eSzenenabrufUeberObjekt = AlsBool(rDatensatz.Bool4);
    m_ePolaritaet = static_cast<std::uint8_t>(rDatensatz.Param4 & 0xFF);
    // A second load replaces the elements instead of adding to them. Pointers from Element are
    // invalid from here on.
    m_lstAusgaenge.clear();
    // Handles already visited. Inserting a handle a second time fails and ends the loop, so a
    // chain that runs back into itself does not load for ever.
    std::set<int> setGelesen;
    for (const TDatenStruktur* p = HoleNebenDatensatz(rDatensatz.Next);
         p != nullptr && setGelesen.insert(p->Handle).second; p = HoleNebenDatensatz(p->Next)) {
        // The element starts from its member defaults. The state of its group is not stored, so
        // each output is shown open after loading.
        tagRecParamAusgang& e = m_lstAusgaenge.emplace_back();
        e.eAusgangSenden = AlsBool(p->Bool3);
        e.eWert = AlsBool(p->Bool4);
        e.nWertProzent = p->Param3;
        e.nWert = p->Param4;
        e.eJalousiePosition = static_cast<std::uint8_t>(p->Param5 & 0xFF);
    }
}

void TSzene::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TSzene::Write");
    // The head of the old chain is noted before the base class fills the record, because
    // SchreibeNebenDatensaetze needs it together with the new chain.
    const int nAlteKette = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    rDatensatz.String4 = m_sText1;
    rDatensatz.String5 = m_sText2;
    rDatensatz.Bool4 = m_eSzenenabrufUeberObjekt != TEnumBool::ebFalse;
    rDatensatz.Param4 = m_ePolaritaet;
    // One writer per output, in list order, since InitFromDB numbers the outputs by their place in
    // the chain. Each writer refers to its element instead of copying it, so the list must not
    // change before the writers have run.
    std::vector<TNebenSchreiber> lstSchreiber;
    for (const tagRecParamAusgang& e : m_lstAusgaenge)
        lstSchreiber.emplace_back([&e](TDatenStruktur& r) {
            // Both numbers and the blind position are stored whatever the output's present type
            // is, so the fields must match those read in InitFromDB one by one.
            r.Bool3 = e.eAusgangSenden != TEnumBool::ebFalse;
            r.Bool4 = e.eWert != TEnumBool::ebFalse;
            r.Param3 = e.nWertProzent;
            r.Param4 = e.nWert;
            r.Param5 = e.eJalousiePosition;
        });
    SchreibeNebenDatensaetze(rDatensatz, nAlteKette, lstSchreiber);
}

// --- Object -----------------------------------------------------------------------------------------

bool TSzene::ModifySzenenabrufUeberObjekt(TEnumBool eEin)
{
    LOGFKT("TSzene::ModifySzenenabrufUeberObjekt");
    // Builds the entry for the call object. fNeu decides its meaning for the host: true creates
    // the object, false deletes it.
    const auto Vorlage = [&](bool bNeu) {
        auto e = ObjektVorlage(*this, ncIdSzenenabruf, TDataBasis::GetName(false), GetSzText(stAbrufFunktion), 1,
                               afAbrufFlags, -1000, true);
        e.recObjekt.fNeu = bNeu;
        return e;
    };
    TModifyE2iListe lstListe;
    // An existing object is always deleted first, also when the setting is on. Switching on with
    // object 16 present thus sends two entries, delete 16 and create 16, in this order, because
    // the identifier must be unique per owner.
    if (ObjektVorhanden(*this, ncIdSzenenabruf))
        lstListe.push_back(Vorlage(false));
    if (eEin == TEnumBool::ebTrue)
        lstListe.push_back(Vorlage(true));
    // The stored setting is not touched here. The caller changes it after success, so a refusal by
    // the host leaves the model as it was.
    if (!SendeModifyListe(*this, lstListe))
        return false;
    PosteAnHost(*this, NobexBasic::WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(this));
    return true;
}

// --- Grid -------------------------------------------------------------------------------------------

bool TSzene::GruppeOffen(TCell::TEnumGroupTitleState eState) const
{
    // Printing shows the rows of closed groups too, without changing their stored state.
    LOGFKT("TSzene::GruppeOffen");
    return eState == TCell::gtsOffen || eState == TCell::gtsImmerOffen || m_bPrinting;
}

// Builds the rows from the model anew each time. Which rows exist depends on the group states, the
// send flags and the types in the scene function, so a change to one of these needs a rebuilt view
// and not just a new cell value.
void TSzene::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen, int nSpalte,
                             int nZeile)
{
    LOGFKT("TSzene::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    BindeGridEreignisse(pGrid, this);

    AddRowCaption(pGrid, ncRowAllgemein, GetSzText(stAllgemein), AnsiString(), m_eGroupTitleState, bErsteZeileAnhaengen);
    if (GruppeOffen(m_eGroupTitleState)) {
        AddRowEditFeld(pGrid, GetSzText(stBezeichnung), ncRowName, TDataBasis::GetName(false), 0, true, 0);
        AddRowEditFeld(pGrid, GetSzText(stSzenenText1), ncRowText1, m_sText1, 0, true, ncMaxSzenenText);
        AddRowEditFeld(pGrid, GetSzText(stSzenenText2), ncRowText2, m_sText2, 0, true, ncMaxSzenenText);
        AddRowComboBoxYesList(pGrid, GetSzText(stAbrufUeberObjekt), ncRowAbruf, m_eSzenenabrufUeberObjekt, 0, true);
        // The polarity belongs to the call object, so its row appears only with the object. The
        // value itself is kept while the row is hidden.
        if (m_eSzenenabrufUeberObjekt == TEnumBool::ebTrue) {
            const std::list<TComboWert> lstPolaritaet = {TComboWert(GetSzText(stInvertiert), epInvertiert, -1, -1, -1),
                                                         TComboWert(GetSzText(stNichtInvertiert), epNichtInvertiert,
                                                                    -1, -1, -1)};
            AddRowComboBox(pGrid, GetSzText(stPolaritaetAbrufObjekt), ncRowPolaritaet, lstPolaritaet, m_ePolaritaet, 0,
                           true);
        }
    }

    const TSzenenFunktion* pFunktion = HoleSzenenFunktion();
    if (pFunktion == nullptr)
        return;
    int k = 0;
    for (const tagRecParamAusgang& e : m_lstAusgaenge) {
        // Counted before the first continue, so that closed groups and unsent outputs do not shift
        // the numbers of those after them.
        ++k;
        AddRowCaption(pGrid, k + ncOffCaption, MitNummer(stAusgangNr, k), AnsiString(), e.eGroupTitleState, true);
        if (!GruppeOffen(e.eGroupTitleState))
            continue;
        AddRowComboBoxYesList(pGrid, GetSzText(stAusgangSenden), k + ncOffSenden, e.eAusgangSenden, 1871, true);
        if (e.eAusgangSenden != TEnumBool::ebTrue)
            continue;
        // One value row at most per output. Percent and byte values have separate fields and
        // separate row ranges, for output 2 the rows 51 and 65, so that GridExitCell can tell from
        // the row which field is meant.
        switch (pFunktion->GetDatentypAusgang(k)) {
        case TSzenenFunktion::edaSchalten:
            AddRowComboBoxOnList(pGrid, GetSzText(stWert), k + ncOffWert, e.eWert, 1885, true);
            break;
        case TSzenenFunktion::edaWert:
            if (pFunktion->GetWerteTypAusgang(k) == TSzenenFunktion::ewtProzent)
                AddRowSpinEdit(pGrid, GetSzText(stWertProzent), k + ncOffProzent, 100, 0, 1, e.nWertProzent, 1899, true);
            else if (pFunktion->GetWerteTypAusgang(k) == TSzenenFunktion::ewtByte)
                AddRowSpinEdit(pGrid, GetSzText(stWert0bis255), k + ncOffByte, 255, 0, 1, e.nWert, 1913, true);
            break;
        case TSzenenFunktion::edaJalousie: {
            const std::list<TComboWert> lstPosition = {TComboWert(GetSzText(stAufPosition), ejpAuf, -1, -1, -1),
                                                       TComboWert(GetSzText(stAbPosition), ejpAb, -1, -1, -1)};
            AddRowComboBox(pGrid, GetSzText(stJalousiePosition), k + ncOffJalousie, lstPosition, e.eJalousiePosition,
                           1927, true);
            break;
        }
        default:
            break;
        }
    }
    // With both coordinates negative the active cell is left alone.
    if (nSpalte >= 0 || nZeile >= 0)
        PosteAnHost(*this, NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// The row id selects the setting. Values that are unchanged or outside the choices end the handler
// early, without a write or a message. bAnsicht is for changes that add or remove rows of this
// view, bAndere for those that only other views have to follow.
void TSzene::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TSzene::GridComboBoxChange");
    int v = 0;
    if (pSender == nullptr || !LiesComboWert(pSender, v))
        return;
    const int nRowId = Cell.nRowId;
    bool bAbgleich = false;
    bool bAnsicht = false;
    bool bAndere = false;
    if (nRowId == ncRowAbruf) {
        if (v == m_eSzenenabrufUeberObjekt || (v != 0 && v != 1))
            return;
        bAnsicht = true;
        // The host must apply the object change before the setting is stored. If it does not, the
        // view is refreshed so that the combo box shows the old setting again.
        if (!ModifySzenenabrufUeberObjekt(AlsBool(v))) {
            PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
            return;
        }
        m_eSzenenabrufUeberObjekt = AlsBool(v);
        bAbgleich = true;
    } else if (nRowId == ncRowPolaritaet) {
        if (v == m_ePolaritaet || (v != epInvertiert && v != epNichtInvertiert))
            return;
        m_ePolaritaet = static_cast<std::uint8_t>(v);
        bAndere = true;
    } else if (const int k = AusgangVonZeile(nRowId, ncOffSenden); k != 0) {
        tagRecParamAusgang* p = Element(k);
        if (p == nullptr || v == p->eAusgangSenden || (v != 0 && v != 1))
            return;
        p->eAusgangSenden = AlsBool(v);
        // The value row below appears or disappears with the send flag, hence the rebuild of this
        // view.
        bAnsicht = true;
    } else if (const int k = AusgangVonZeile(nRowId, ncOffWert); k != 0) {
        tagRecParamAusgang* p = Element(k);
        if (p == nullptr || v == p->eWert || (v != 0 && v != 1))
            return;
        p->eWert = AlsBool(v);
        bAndere = true;
    } else if (const int k = AusgangVonZeile(nRowId, ncOffJalousie); k != 0) {
        tagRecParamAusgang* p = Element(k);
        if (p == nullptr || v == p->eJalousiePosition || (v != ejpAuf && v != ejpAb))
            return;
        p->eJalousiePosition = static_cast<std::uint8_t>(v);
        bAndere = true;
    } else {
        return;
    }
    // Written before the messages, so that whoever reads the record in answer to them finds the
    // new values.
    SchreibeEigenenDatensatz();
    if (bAbgleich)
        PosteAnHost(*this, NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
    if (bAnsicht)
        PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    if (bAndere)
        PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TSzene::GridEditChange(TObject* pSender, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TSzene::GridEditChange");
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
    if (pEdit == nullptr)
        return;
    // Only the two display texts are taken while typing. The name row ends at the null check and
    // is handled in GridExitCell, as renaming involves the host.
    AnsiString* pFeld = Cell.nRowId == ncRowText1 ? &m_sText1 : (Cell.nRowId == ncRowText2 ? &m_sText2 : nullptr);
    if (pFeld == nullptr)
        return;
    const AnsiString sNeu = Kuerze(pEdit->Text(), ncMaxSzenenText);
    if (sNeu == *pFeld)
        return;
    *pFeld = sNeu;
    // Remembers for GridExitCell that other views are out of date, so they refresh once on leaving
    // the cell and not at each keystroke.
    m_bTextChanged = true;
    SchreibeEigenenDatensatz();
}

// Sets the new name, reports it to the host and lets one display text follow. The two flags are
// only ever set to true here, the caller sends the messages and writes the record.
void TSzene::Umbenennen(const AnsiString& sNeu, bool& bAnsicht, bool& bRessourcen)
{
    LOGFKT("TSzene::Umbenennen");
    SetName(sNeu);
    NobexBasic::tagRecDatenTransport Anfrage;
    Anfrage.nHandle = GetHandle();
    Anfrage.bCode = 18;
    Anfrage.pObject = this;
    Anfrage.sText = sNeu;
    // Has to be sent and not posted: the request lives on the stack and the answer is needed at
    // once. An answer of 0 brings up the message.
    if (SendeAnHost(*this, NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) == 0)
        MessageBox(static_cast<HWND>(GetMainHandle()), GetSzText(stNichtUmbenannt), GetSzText(stFehler), MB_OK);

    int nSprache = 0;
    // The host's answer names the language: 1 lets the first text follow the name, 2 the second,
    // and any other number leaves both. Without an answer the texts stay and no refresh is
    // requested for them.
    if (SendeUserDevice(*this, 66, 0, false, &nSprache)) {
        if (nSprache == 1)
            m_sText1 = Kuerze(sNeu, ncMaxSzenenText);
        else if (nSprache == 2)
            m_sText2 = Kuerze(sNeu, ncMaxSzenenText);
        bAnsicht = true;
        bRessourcen = true;
    }
}

// Takes over what is settled only on leaving a cell: the name and the numbers. The flags collect
// what has to follow, so that one write and at most one message of each kind result.
void TSzene::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TSzene::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    bool bAnsicht = false;
    bool bAndere = false;
    bool bNamen = false;
    bool bRessourcen = false;
    bool bSchreiben = false;
    if (auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender); pEdit != nullptr && Cell.nRowId == ncRowName) {
        if (pEdit->Text() != TDataBasis::GetName(false)) {
            Umbenennen(pEdit->Text(), bAnsicht, bRessourcen);
            bSchreiben = bAndere = bNamen = true;
        }
    } else if (auto* pSpin = dynamic_cast<TNobSpinEdit*>(pSender)) {
        const int nNeu = pSpin->Value();
        // Output 4 has its percent value in row 53 and its byte value in row 67. The row alone
        // decides the field, the scene function is not asked again.
        if (const int k = AusgangVonZeile(Cell.nRowId, ncOffProzent); k != 0) {
            if (tagRecParamAusgang* p = Element(k); p != nullptr && p->nWertProzent != nNeu) {
                p->nWertProzent = nNeu;
                bSchreiben = bAndere = true;
            }
        } else if (const int k2 = AusgangVonZeile(Cell.nRowId, ncOffByte); k2 != 0) {
            if (tagRecParamAusgang* p = Element(k2); p != nullptr && p->nWert != nNeu) {
                p->nWert = nNeu;
                bSchreiben = bAndere = true;
            }
        }
    }
    // The texts were already written by GridEditChange, so only the refresh of the other views is
    // left to do.
    if (m_bTextChanged) {
        bAndere = true;
        m_bTextChanged = false;
    }
    if (bSchreiben)
        SchreibeEigenenDatensatz();
    if (bAnsicht)
        PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    if (bAndere)
        PosteAnHost(*this, NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    if (bNamen)
        PosteAnHost(*this, NobexBasic::WM_USER_UPDATETREENAMES, 0, 0);
    if (bRessourcen)
        PosteAnHost(*this, NobexBasic::WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void TSzene::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nSpalte, int nZeile, int /*nState*/)
{
    LOGFKT("TSzene::GridGroupTitleClick");
    // The lambda lets the shared helper reach the state of output k without knowing the element
    // type. Null tells it that there is no such output.
    GruppentitelKlick(*this, m_bGroupTitleClickSkip, m_eGroupTitleState, Cell, ncRowAllgemein, ncOffCaption, nSpalte,
                      nZeile, [this](int k) {
                          auto* p = Element(k);
                          return p != nullptr ? &p->eGroupTitleState : nullptr;
                      });
}

void TSzene::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TSzene::GridEllipseClick");
}

void TSzene::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TSzene::GridExit");
}

// Steps of a spin edit are not followed one by one, GridExitCell reads the final value.
void TSzene::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TSzene::GridSpinEditChange");
}

void TSzene::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TSzene::GridSpinEditOverflow");
}

void TSzene::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TSzene::GridSpinEditUnderflow");
}

} // namespace NobexModulSz
