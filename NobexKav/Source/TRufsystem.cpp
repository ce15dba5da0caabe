/*
 * Represents one call system in the project tree and keeps two settings, the backlight and the
 * sound for an incoming call, as single bytes. These two members are the shared state: Write and
 * InitFromDB carry them to and from Param4 and Param5 of the record, BuildInfoWindow shows them as
 * combo rows, and GridComboBoxChange takes a new choice, stores the own record and then tells the
 * others. WriteGlobalParameter hands the same two values to a foreign record. CreateObjects asks
 * the host for the two communication objects and depends on m_nHandle and m_sName being set by
 * then.
 */
#include "TRufsystem.h"

#include <algorithm>
#include <list>
#include <memory>

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "T_DB_EnumMemoryData.h"
#include "T_DB_EnumObjektBasis.h"

using namespace NobexBasic;

namespace NobexKav {

// The two settings start with the header defaults, eclEin and ecaSignal1; a loaded call system
// gets its stored values later through InitFromDB.
TRufsystem::TRufsystem(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TRufsystem::TRufsystem");
    SetGlobalParameter();
}

TRufsystem::~TRufsystem()
{
    LOGFKT("TRufsystem::~TRufsystem");
}

int TRufsystem::GetQuickHelpIndexOffset() const
{
    LOGFKT("TRufsystem::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TRufsystem::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TRufsystem::GetName");
    return TDataBasis::GetName(false);
}

// Einfuegen searches the records for this same constant, so the two must change together.
int TRufsystem::GetTyp() const
{
    LOGFKT("TRufsystem::GetTyp");
    return NobexKavFkt::ncKavRufsystem;
}

int TRufsystem::ListStyle() const
{
    LOGFKT("TRufsystem::ListStyle");
    return 1;
}

int TRufsystem::GetIcon() const
{
    LOGFKT("TRufsystem::GetIcon");
    return 38;
}

// Refuses the message type too, although messages sit below a call system: the host makes them
// along with a new one.
bool TRufsystem::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TRufsystem::AllowChild");
    return false;
}

bool TRufsystem::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TRufsystem::AllowDrop");
    return false;
}

// Stays empty because AllowDrop turns down whatever object is offered.
void TRufsystem::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TRufsystem::Drop");
}

bool TRufsystem::GlobalParameterEnabled() const
{
    LOGFKT("TRufsystem::GlobalParameterEnabled");
    return true;
}

// Rebuilds the list of parameters that can be applied globally. The ids are the grid row ids which
// WriteGlobalParameter passes to WriteParameter, so a new setting needs an entry in both places.
// Clearing first keeps a repeated call from adding the ids a second time.
void TRufsystem::SetGlobalParameter()
{
    LOGFKT("TRufsystem::SetGlobalParameter");
    ClearGlobalParameterMap();
    for (int nId : {rowLcdBeleuchtung, rowAkustischesSignal})
        InsertGlobalParameter(nId);
}

void TRufsystem::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TRufsystem::Write");
    // The base part goes first, so that the two values set below are the last word on Param4 and
    // Param5.
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param4 = m_eLcdBeleuchtung;
    rDatensatz.Param5 = m_eAkustischesSignal;
}

void TRufsystem::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TRufsystem::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // LOBYTE keeps the low eight bits, which is the width of the member: a stored 2 stays 2, and
    // 258 (0x102) would also be read as 2.
    m_eLcdBeleuchtung = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param4));
    m_eAkustischesSignal = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param5));
}

bool TRufsystem::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TRufsystem::DatenAbgleich");
    // A false from the base ends the matching here, and the standard name is then not asked for.
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

bool TRufsystem::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TRufsystem::Einfuegen");
    // Looks at the Typ of the records and ignores the map keys. An empty map gives false, and
    // without a call-system record the base insertion is not started.
    const bool bDa = std::any_of(mapDatensaetze.begin(), mapDatensaetze.end(),
                                 [](const auto& Eintrag) { return Eintrag.second.Typ == NobexKavFkt::ncKavRufsystem; });
    return bDa && TDataBasis::Einfuegen(mapDatensaetze);
}

int TRufsystem::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                     AnsiString& sMeldung)
{
    LOGFKT("TRufsystem::WriteGlobalParameter");
    // Both pointers are checked before anything is changed; on -9 the record and sMeldung stay as
    // they were.
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    WriteParameter(pDatensatz->Param4, m_eLcdBeleuchtung, rowLcdBeleuchtung);
    WriteParameter(pDatensatz->Param5, m_eAkustischesSignal, rowAkustischesSignal);
    sMeldung = "";
    return 4;
}

bool TRufsystem::CreateObjects()
{
    LOGFKT("TRufsystem::CreateObjects");
    using NobexUlvoEts::T_DB_EnumObjektBasis;
    // Builds the entry for one new object. Both objects share parent, name, memory kind and flags,
    // so the caller passes just what differs: identifier, function text, value size and position
    // offset.
    auto Eintrag = [this](int nIdentifier, const char* pszFunktion, std::uint8_t eTyp, int nPosOffset) {
        tagRecModifyE2iData Daten;
        Daten.bArt = ncModifyArtObjekt;
        Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdRam;
        tagRecModifyObject& o = Daten.recObjekt;
        o.nParentHandle = m_nHandle;
        o.pParent = this;
        o.wEtsObjektNr = -1; // filled in by the host
        o.nFunktion = -1;
        o.nPosOffset = nPosOffset;
        o.sName = m_sName;
        o.sFunktionsName = pszFunktion;
        o.eObjektTyp = eTyp;
        o.eIdentifier = nIdentifier;
        o.fKommunikation = true;
        o.fSchreiben = true;
        o.fNeu = true;
        o.fAbfrage = false;
        return Daten;
    };
    std::list<tagRecModifyE2iData> lstDaten;
    lstDaten.push_back(Eintrag(nIdentifierMeldungsnummer, "Meldungsnummer, EIS 6", T_DB_EnumObjektBasis::eot1Byte, -1500));
    lstDaten.push_back(Eintrag(nIdentifierText, "Text, EIS 15", T_DB_EnumObjektBasis::eot14Byte, -1000));
    // The host receives the address of a local list, so this has to be a send that finishes before
    // the function returns; a posted message would find the list destroyed. A result of 0 counts
    // as refusal, and the tree sort is then not requested.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstDaten)) == 0)
        return false;
    // The host checks the object against its object list before it uses it.
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

void TRufsystem::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen, int nSpalte,
                                 int nZeile)
{
    LOGFKT("TRufsystem::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The third column exists only while global parameters are being edited.
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // The handlers capture this as a plain pointer, so the object must stay alive for as long as
    // the grid can raise these events.
    pGrid->OnComboChange = [this](TObject* s, TCell& c, int x, int y) { GridComboBoxChange(s, c, x, y); };
    pGrid->OnEditChange = [this](TObject* s, TCell& c, int x, int y) { GridEditChange(s, c, x, y); };
    pGrid->OnSpinChange = [this](TObject* s, TCell& c, int x, int y) { GridSpinEditChange(s, c, x, y); };
    pGrid->OnSpinOverflow = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y, double d) {
        GridSpinEditOverflow(g, s, c, x, y, d);
    };
    pGrid->OnSpinUnderflow = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y, double d) {
        GridSpinEditUnderflow(g, s, c, x, y, d);
    };
    pGrid->OnExitCell = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) { GridExitCell(g, s, c, x, y); };
    pGrid->OnExit = [this](TDrawGridSE* g, TObject* s, TCell& c, int x, int y) { GridExit(g, s, c, x, y); };
    pGrid->OnEllipsisClick = [this](TObject* s, TCell& c, int x, int y) { GridEllipseClick(s, c, x, y); };
    pGrid->OnGroupTitleClick = [this](TObject* s, TCell& c, int x, int y, int n) { GridGroupTitleClick(s, c, x, y, n); };

    // The first row follows the caller's wish to append or not; the second is appended in either
    // case, so that it joins the first. Each choice carries its enum value, which comes back
    // through ItemValue in GridComboBoxChange.
    AddRowComboBox(pGrid, "LCD-Beleuchtung bei Eintreffen eines Rufes", rowLcdBeleuchtung,
                   {{"Aus", eclAus, -1, -1, -1}, {"Ein", eclEin, -1, -1, -1}, {"Blinken", eclBlinken, -1, -1, -1}},
                   m_eLcdBeleuchtung, 0, bErsteZeileAnhaengen);
    AddRowComboBox(pGrid, "Akustisches Signal", rowAkustischesSignal,
                   {{"Nein", ecaNein, -1, -1, -1},
                    {"Signal 1", ecaSignal1, -1, -1, -1},
                    {"Signal 2", ecaSignal2, -1, -1, -1},
                    {"Signal 3", ecaSignal3, -1, -1, -1}},
                   m_eAkustischesSignal, 0, true);

    // One coordinate of 0 or more is enough to ask for an active cell; with -1 for both, no
    // message goes out.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TRufsystem::GridComboBoxChange(TObject* pSender, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystem::GridComboBoxChange");
    // The cast gives null for a null sender or another control, and ItemValue may report that it
    // has no value; both cases leave the setting alone.
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nNeu = -1;
    if (pCombo == nullptr || !pCombo->ItemValue(nNeu))
        return;
    // Maps the row id to the member it edits. Another row gives null and is ignored below, so a
    // further combo row needs its own branch here.
    std::uint8_t* pWert = Cell.nRowId == rowLcdBeleuchtung      ? &m_eLcdBeleuchtung
                          : Cell.nRowId == rowAkustischesSignal ? &m_eAkustischesSignal
                                                                : nullptr;
    // Choosing the value already set, such as 2 when the member holds 2, causes neither a record
    // write nor a refresh.
    if (pWert == nullptr || nNeu == *pWert)
        return;
    *pWert = static_cast<std::uint8_t>(nNeu);
    // The record is stored before the message is posted, so the new value is already in place when
    // the others refresh.
    SchreibeEigenenDatensatz();
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// The grid of a call system has combo rows only, so the edit and spin handlers have no value to
// take.
void TRufsystem::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystem::GridEditChange");
}

void TRufsystem::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystem::GridSpinEditChange");
}

void TRufsystem::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                                      int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TRufsystem::GridSpinEditOverflow");
}

void TRufsystem::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                                       int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TRufsystem::GridSpinEditUnderflow");
}

// Nothing is pending when a cell is left, because GridComboBoxChange has stored the choice
// already.
void TRufsystem::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                              int /*nZeile*/)
{
    LOGFKT("TRufsystem::GridExitCell");
}

void TRufsystem::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystem::GridExit");
}

void TRufsystem::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRufsystem::GridEllipseClick");
}

// BuildInfoWindow adds no caption rows here, so there is no group to open or close.
void TRufsystem::GridGroupTitleClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/,
                                     int /*nState*/)
{
    LOGFKT("TRufsystem::GridGroupTitleClick");
}

} // namespace NobexKav
