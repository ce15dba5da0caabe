/*
 * Keeps a controller's operating mode after reset and its presence settings in one record, and
 * derives communication object 3070 from them. InitFromDB and Paste fill the members through
 * LiesWerte, and Write puts them back into the same fields. BuildInfoWindow binds the grid events
 * to this object and lays out rows whose ids tell GridComboBoxChange and GridExitCell which member
 * is meant. Plain changes are stored at once and posted to the host, while a change of the
 * presence detection runs through GeschuetzteAenderung because the object's variant depends on it.
 * Variante reads the member, so the member must hold the new value before the object is checked or
 * modified.
 */
#include "TReglerFunktionalitaet.h"

#include "NobexLogFkt.h"
#include "ReglerHostAnfragen.h"
#include "ReglerTypen.h"
#include "RtrTexte.h"
#include "TDrawGridSE.h"

namespace NobexModulRtr {

using NobexBasic::TComboWert;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

namespace {

// The check in PrepareResCheckPraesenzObjekte and the change in ModifyPraesenzObjekt share this
// number, so that the object checked is the object modified.
constexpr int ncDonPraesenz = 3070;
constexpr int ncBegleitwertPraesenz = -100;

} // namespace

// The controller function is looked up in the body, when the base part is already built. The
// pointer is kept and later handed to GeschuetzteAenderung.
TReglerFunktionalitaet::TReglerFunktionalitaet(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                               AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TReglerFunktionalitaet::TReglerFunktionalitaet");
    m_nHelpOffset = 480;
    m_pReglerFunktion = HoleReglerFunktion(*this);
}

TReglerFunktionalitaet::~TReglerFunktionalitaet()
{
    LOGFKT("TReglerFunktionalitaet::~TReglerFunktionalitaet");
}

int TReglerFunktionalitaet::GetQuickHelpIndexOffset() const
{
    LOGFKT("TReglerFunktionalitaet::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

// The argument is ignored: the base is asked with false, so a caller wanting the position gets the
// same name as one who does not.
AnsiString TReglerFunktionalitaet::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TReglerFunktionalitaet::GetName");
    return TDataBasis::GetName(false);
}

int TReglerFunktionalitaet::GetTyp() const
{
    LOGFKT("TReglerFunktionalitaet::GetTyp");
    return ncKavReglerFunktionalitaet;
}

int TReglerFunktionalitaet::ListStyle() const
{
    LOGFKT("TReglerFunktionalitaet::ListStyle");
    return 1;
}

int TReglerFunktionalitaet::GetIcon() const
{
    LOGFKT("TReglerFunktionalitaet::GetIcon");
    return 47;
}

// Refuses every type and, together with AllowDrop and the empty Drop, makes this object a leaf of
// the tree.
bool TReglerFunktionalitaet::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TReglerFunktionalitaet::AllowChild");
    return false;
}

bool TReglerFunktionalitaet::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerFunktionalitaet::AllowDrop");
    return false;
}

void TReglerFunktionalitaet::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerFunktionalitaet::Drop");
}

// The base comparison comes first; if it fails, the question about the standard name is not
// reached.
bool TReglerFunktionalitaet::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TReglerFunktionalitaet::DatenAbgleich");
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

// One record of the own type is enough, and the base then receives the whole map, not just the
// match. The return inside the loop keeps this to a single base call. An empty map or one without
// the type gives false and the base is not called.
bool TReglerFunktionalitaet::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TReglerFunktionalitaet::Einfuegen");
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        if (Datensatz.Typ == ncKavReglerFunktionalitaet)
            return TDataBasis::Einfuegen(mapDatensaetze);
    return false;
}

int TReglerFunktionalitaet::GetValueOfAnwesenheitsErfassung() const
{
    LOGFKT("TReglerFunktionalitaet::GetValueOfAnwesenheitsErfassung");
    return m_eAnwesenheitsErfassung;
}

// --- Records ----------------------------------------------------------------------------------------

void TReglerFunktionalitaet::LiesWerte(const TDatenStruktur& Datensatz)
{
    LOGFKT("TReglerFunktionalitaet::LiesWerte");
    // This assignment list is the counterpart of the one in Write: a member moved to another field
    // here has to move there too, or saved values come back in the wrong member. The selections
    // are one byte wide and go through LowByte, while the duration stays an int.
    m_eBetriebsmodusNachReset = LowByte(Datensatz.Param3);
    m_eAnwesenheitsErfassung = LowByte(Datensatz.Param4);
    m_nDauerKomfortverlaengerung = Datensatz.Param5;
    m_eArtPraesenz = LowByte(Datensatz.Param6);
    m_bKomfortverlaengerung = Datensatz.Bool3;
}

void TReglerFunktionalitaet::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerFunktionalitaet::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    LiesWerte(rDatensatz);
}

// The base writes first, so the five own fields are set last and keep the values given here.
void TReglerFunktionalitaet::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerFunktionalitaet::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = m_eBetriebsmodusNachReset;
    rDatensatz.Param4 = m_eAnwesenheitsErfassung;
    rDatensatz.Param5 = m_nDauerKomfortverlaengerung;
    rDatensatz.Param6 = m_eArtPraesenz;
    rDatensatz.Bool3 = m_bKomfortverlaengerung;
}

bool TReglerFunktionalitaet::Paste(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TReglerFunktionalitaet::Paste");
    // Only the base decides the return value. The own values are looked for even if it is false,
    // and without a matching record the members stay as they are.
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    TDatenStruktur Kopie;
    if (KopiereErstenDatensatz(pTabelle, ncKavReglerFunktionalitaet, Kopie))
        LiesWerte(Kopie);
    return bErgebnis;
}

// --- Communication object -----------------------------------------------------------------------------

int TReglerFunktionalitaet::Variante(bool bLoeschen) const
{
    LOGFKT("TReglerFunktionalitaet::Variante");
    // The conditional binds weakest, so both conditions together choose the variant. Deleting
    // gives 0 whatever the member holds, which makes a deletion and a switched-off detection the
    // same request.
    return !bLoeschen && m_eAnwesenheitsErfassung == eaePraesenzobjekt ? 1 : 0;
}

bool TReglerFunktionalitaet::ModifyObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage)
{
    LOGFKT("TReglerFunktionalitaet::ModifyObject");
    return CallModifyDonToMultiTypeObject(nVariante, nDon, nBegleitwert, bAbfrage);
}

// The variant is worked out at the moment of the call. With detection on, bLoeschen false asks for
// variant 1 and bLoeschen true for variant 0.
bool TReglerFunktionalitaet::ModifyPraesenzObjekt(bool bLoeschen, bool bAbfrage)
{
    LOGFKT("TReglerFunktionalitaet::ModifyPraesenzObjekt");
    return ModifyObject(Variante(bLoeschen), ncDonPraesenz, ncBegleitwertPraesenz, bAbfrage);
}

bool TReglerFunktionalitaet::PrepareResCheckPraesenzObjekte(TModifyListe* pListe, bool bLoeschen)
{
    LOGFKT("TReglerFunktionalitaet::PrepareResCheckPraesenzObjekte");
    if (pListe == nullptr)
        return false;
    // The entry carries the variant that ModifyPraesenzObjekt would request with the same
    // bLoeschen, so check and change agree.
    HaengeAn(*pListe, ncDonPraesenz, Variante(bLoeschen));
    return true;
}

// The call is made with the detection switched off as well; it then requests variant 0.
bool TReglerFunktionalitaet::CreateObjects()
{
    LOGFKT("TReglerFunktionalitaet::CreateObjects");
    return ModifyPraesenzObjekt(false, false);
}

bool TReglerFunktionalitaet::DeleteObjects()
{
    LOGFKT("TReglerFunktionalitaet::DeleteObjects");
    return ModifyPraesenzObjekt(true, false);
}

// --- Grid -------------------------------------------------------------------------------------------

void TReglerFunktionalitaet::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                             bool bErsteZeileAnhaengen, int nSpalte, int nZeile)
{
    LOGFKT("TReglerFunktionalitaet::BuildInfoWindow");
    // Without a grid there is nothing to bind or fill, and no active cell is requested either.
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    // The handlers capture this, so they may fire only while this object exists. Each rebuild
    // assigns them again and replaces those of the object shown before.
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
    // Drops a handler that an earlier object may have bound; this class has none for group titles.
    pGrid->OnGroupTitleClick = {};

    // nWert is the number that ends up in the member, not the position in the list: the first
    // reset mode has 1, whereas the first presence choice has 0.
    const auto Wahl = [](int nText, int nWert) { return TComboWert(GetRtrText(nText), nWert, -1, -1, -1); };
    // Only this first row follows bErsteZeileAnhaengen. The rows after it pass true, since they
    // have to be added behind it.
    AddRowComboBox(pGrid, GetRtrText(rtBetriebsmodusNachReset), 0,
                   {Wahl(rtKomfortbetrieb, 1), Wahl(rtStandbyBetrieb, 2), Wahl(rtNachtbetrieb, 3),
                    Wahl(rtFrostHitzeBetrieb, 4)},
                   m_eBetriebsmodusNachReset, 0, bErsteZeileAnhaengen);
    AddRowComboBox(pGrid, GetRtrText(rtAnwesenheitserfassung), 1, {Wahl(rtKeine, 0), Wahl(rtPraesenzobjekt, 1)},
                   m_eAnwesenheitsErfassung, 0, true);
    // Each row depends on the one before. Detection 0 shows rows 0 and 1; detection on with a
    // presence button and the extension off shows 0 to 3; switching the extension on adds row 4.
    // Hidden values stay in their members and are still written to the record.
    if (m_eAnwesenheitsErfassung == eaePraesenzobjekt) {
        AddRowComboBox(pGrid, GetRtrText(rtArtPraesenz), 2, {Wahl(rtPraesenztaste, 0), Wahl(rtPraesenzmelder, 1)},
                       m_eArtPraesenz, 0, true);
        if (m_eArtPraesenz == eapPraesenztaste) {
            AddRowComboBoxYes(pGrid, GetRtrText(rtKomfortverlaengerung), 3, m_bKomfortverlaengerung ? 1 : 0, 0, true);
            // The duration is limited to 1 to 255, in steps of 1.
            if (m_bKomfortverlaengerung)
                AddRowSpinEdit(pGrid, GetRtrText(rtDauerKomfortverlaengerung), 4, 255, 1, 1,
                               m_nDauerKomfortverlaengerung, 0, true);
        }
    }
    // One coordinate of 0 or more is enough: column -1 with row 3 still posts, while -1 and -1
    // asks for no cell.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TReglerFunktionalitaet::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TReglerFunktionalitaet::GridComboBoxChange");
    const int nRowId = Cell.nRowId;
    int nWert = 0;
    // Row 3 is the yes/no row and is read as such. If the sender yields no value, the members stay
    // untouched.
    if (!LiesComboWert(pSender, nRowId == 3, nWert))
        return;
    const auto eNeu = static_cast<std::int8_t>(nWert);
    // The record is written before the message goes out, so that whoever reacts to it finds the
    // new value stored.
    const auto Geaendert = [&](UINT nMsg, WPARAM wParam, LPARAM lParam) {
        SchreibeEigenenDatensatz();
        PostToHost(nMsg, wParam, lParam);
    };
    switch (nRowId) {
    case 0:
        // Choosing the value already set causes neither a write nor a message.
        if (m_eBetriebsmodusNachReset != eNeu) {
            m_eBetriebsmodusNachReset = eNeu;
            Geaendert(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
        }
        break;
    case 1: {
        if (m_eAnwesenheitsErfassung == eNeu)
            return;
        // The old value must be saved before the next line overwrites it, because the takeback
        // step needs it.
        const std::int8_t eAlt = m_eAnwesenheitsErfassung;
        m_eAnwesenheitsErfassung = eNeu;
        // Three steps are handed over: list the object for the resource check, modify it, and take
        // the member back. Going from 0 to 1, the first lists 3070 with variant 1 and the last
        // sets the member to 0 again. Unlike the other rows, this one does not call Geaendert.
        GeschuetzteAenderung(
            *this, m_pReglerFunktion, [this](TModifyListe* p) { return PrepareResCheckPraesenzObjekte(p, false); },
            [this] { return ModifyPraesenzObjekt(false, true); }, [this, eAlt] { m_eAnwesenheitsErfassung = eAlt; },
            nSpalte, nZeile);
        break;
    }
    case 2:
        // Rows 2 and 3 decide which rows follow: the own view is rebuilt.
        if (m_eArtPraesenz != eNeu) {
            m_eArtPraesenz = eNeu;
            Geaendert(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
        }
        break;
    case 3:
        // Any value other than 0 counts as yes, so the comparison is made on the bool and not on
        // the number.
        if (m_bKomfortverlaengerung != (nWert != 0)) {
            m_bKomfortverlaengerung = nWert != 0;
            Geaendert(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
        }
        break;
    default:
        break;
    }
}

void TReglerFunktionalitaet::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                          int /*nZeile*/)
{
    LOGFKT("TReglerFunktionalitaet::GridExitCell");
    int nWert = 0;
    // The duration is taken over when the cell is left. The row id is tested before the sender is
    // read, and nWert is compared only after a successful read, since it would otherwise still be
    // the initial 0.
    if (pGrid == nullptr || Cell.nRowId != 4 || !LiesSpinWert(pSender, nWert) || nWert == m_nDauerKomfortverlaengerung)
        return;
    m_nDauerKomfortverlaengerung = nWert;
    SchreibeEigenenDatensatz();
    PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TReglerFunktionalitaet::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerFunktionalitaet::GridEditChange");
}

void TReglerFunktionalitaet::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerFunktionalitaet::GridEllipseClick");
}

void TReglerFunktionalitaet::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TReglerFunktionalitaet::GridExit");
}

// Intermediate values while spinning are not stored; GridExitCell takes the final one.
void TReglerFunktionalitaet::GridSpinEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerFunktionalitaet::GridSpinEditChange");
}

// Reaching a limit changes no member, and the same holds for the underflow handler below.
void TReglerFunktionalitaet::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerFunktionalitaet::GridSpinEditOverflow");
}

void TReglerFunktionalitaet::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerFunktionalitaet::GridSpinEditUnderflow");
}

} // namespace NobexModulRtr
