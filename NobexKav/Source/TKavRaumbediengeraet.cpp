/*
 * Keeps the panel's settings in members, copies them to and from one record, and lets a two-column
 * grid edit them. BuildInfoWindow fills the rows from the members and binds both grid handlers:
 * combo rows come back through GridComboBoxChange, spin rows through GridExitCell. Both find the
 * edited field from the row id, store only a changed value and end in NachAenderung. Creating the
 * two clock objects is a separate request to the host that touches none of these members.
 */
#include "TKavRaumbediengeraet.h"

#include <algorithm>
#include <list>

#include "Exception.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TNobSpinEdit.h"
#include "T_DB_EnumMemoryData.h"
#include "T_DB_EnumObjektBasis.h"

using namespace NobexBasic;

namespace NobexKav {

namespace {

// Offsets of a signal's rows behind its group title.
constexpr int nOffsetTonhoehe = 1;
constexpr int nOffsetLautstaerke = 2;
constexpr int nOffsetTondauer = 3;
// With the title this makes five rows per signal, which is the step in nRowSignal and the 5 in
// both handlers; a further row means changing all of them.
constexpr int nOffsetTonpause = 4;

// The number beside each text is the value kept in m_eDatumFormat and Param4, so entries may be
// reordered but not renumbered without changing what existing records mean.
std::list<TComboWert> DatumFormatListe()
{
    return {{"TT.MM.JJ", 0}, {"TT.MM.JJJJ", 1}, {"MM.TT.JJ", 2}, {"MM.TT.JJJJ", 3}};
}

std::list<TComboWert> UhrzeitFormatListe()
{
    return {{"12 Stunden", 0}, {"24 Stunden", 1}};
}

std::list<TComboWert> TonhoeheListe()
{
    return {{"Niedrig", 0}, {"Mittel", 1}, {"Hoch", 2}};
}

std::list<TComboWert> LautstaerkeListe()
{
    return {{"Sehr leise", 0}, {"Leise", 1}, {"Mittel", 2}, {"Laut", 3}};
}

// One create entry of a 3-byte clock object of the room panel, flags K and S.
tagRecModifyE2iData UhrObjekt(TDataBasis* pBesitzer, const AnsiString& sName, const AnsiString& sFunktion,
                              int nIdentifier, int nPosOffset)
{
    tagRecModifyE2iData Daten;
    Daten.bArt = ncModifyArtObjekt;
    Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdRam;
    tagRecModifyObject& Objekt = Daten.recObjekt;
    Objekt.nParentHandle = pBesitzer->GetHandle();
    Objekt.pParent = pBesitzer;
    Objekt.wEtsObjektNr = -1; // no row of the host's object table; the host numbers the object
    Objekt.nFunktion = -1;
    Objekt.nPosOffset = nPosOffset;
    Objekt.sName = sName;
    Objekt.sFunktionsName = sFunktion;
    Objekt.eObjektTyp = NobexUlvoEts::T_DB_EnumObjektBasis::eot3Byte;
    Objekt.eIdentifier = nIdentifier;
    Objekt.fKommunikation = true;
    Objekt.fSchreiben = true;
    // Marks the entry as a creation; TKavSystem sends the same structure with false to remove an
    // object.
    Objekt.fNeu = true;
    return Daten;
}

} // namespace

TKavRaumbediengeraet::TKavRaumbediengeraet(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                           AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavRaumbediengeraet::TKavRaumbediengeraet");
}

TKavRaumbediengeraet::~TKavRaumbediengeraet()
{
    LOGFKT("TKavRaumbediengeraet::~TKavRaumbediengeraet");
}

int TKavRaumbediengeraet::GetTyp() const
{
    LOGFKT("TKavRaumbediengeraet::GetTyp");
    return ncKavRaumbediengeraet;
}

int TKavRaumbediengeraet::ListStyle() const
{
    LOGFKT("TKavRaumbediengeraet::ListStyle");
    return 1;
}

int TKavRaumbediengeraet::GetIcon() const
{
    LOGFKT("TKavRaumbediengeraet::GetIcon");
    return 35;
}

int TKavRaumbediengeraet::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavRaumbediengeraet::GetQuickHelpIndexOffset");
    return 1300;
}

bool TKavRaumbediengeraet::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavRaumbediengeraet::AllowChild");
    return false;
}

const TKavRaumbediengeraet::TSignal& TKavRaumbediengeraet::GetSignal(int n) const
{
    LOGFKT("TKavRaumbediengeraet::GetSignal");
    // Checked before the cast below: n = 0 would turn -1 into a huge unsigned index, and
    // operator[] of std::array promises no range check of its own.
    if (n < 1 || n > nAnzahlSignale)
        throw ERangeError("TKavRaumbediengeraet: Signal " + IntToStr(n) + " gibt es nicht (1..3)");
    return m_aSignale[static_cast<std::size_t>(n - 1)];
}

TKavRaumbediengeraet::TSignal& TKavRaumbediengeraet::Signal(int n)
{
    LOGFKT("TKavRaumbediengeraet::Signal");
    return const_cast<TSignal&>(GetSignal(n));
}

void TKavRaumbediengeraet::SetSignal(int n, const TSignal& Wert)
{
    LOGFKT("TKavRaumbediengeraet::SetSignal");
    Signal(n) = Wert;
}

void TKavRaumbediengeraet::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavRaumbediengeraet::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param4 = m_eDatumFormat;
    rDatensatz.Param5 = m_eUhrzeitFormat;
    // One row per signal, columns in the order pitch, volume, duration, pause. Signal 2 is i = 1,
    // so its pause goes to Param13. InitFromDB uses the same layout, and both must change
    // together.
    int* const apFelder[nAnzahlSignale][4] = {
        {&rDatensatz.Param6, &rDatensatz.Param7, &rDatensatz.Param8, &rDatensatz.Param9},
        {&rDatensatz.Param10, &rDatensatz.Param11, &rDatensatz.Param12, &rDatensatz.Param13},
        {&rDatensatz.Param14, &rDatensatz.Param15, &rDatensatz.Param16, &rDatensatz.Param17}};
    for (int i = 0; i < nAnzahlSignale; ++i) {
        const TSignal& s = m_aSignale[static_cast<std::size_t>(i)];
        *apFelder[i][0] = s.eTonhoehe;
        *apFelder[i][1] = s.eLautstaerke;
        *apFelder[i][2] = s.nTondauer;
        *apFelder[i][3] = s.nTonpause;
    }
    rDatensatz.Bool4 = m_bAnzeigeAmPm;
    // No grid row edits Bool5 or Bool6; they are carried from InitFromDB to here so that saving an
    // edit does not lose them.
    rDatensatz.Bool5 = m_bDatumUhrzeitAnfordern;
    rDatensatz.Bool6 = m_bFlag6;
}

void TKavRaumbediengeraet::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavRaumbediengeraet::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_eDatumFormat = rDatensatz.Param4;
    m_eUhrzeitFormat = rDatensatz.Param5;
    const int anFelder[nAnzahlSignale][4] = {
        {rDatensatz.Param6, rDatensatz.Param7, rDatensatz.Param8, rDatensatz.Param9},
        {rDatensatz.Param10, rDatensatz.Param11, rDatensatz.Param12, rDatensatz.Param13},
        {rDatensatz.Param14, rDatensatz.Param15, rDatensatz.Param16, rDatensatz.Param17}};
    // The braces fill TSignal in declaration order, so reordering its members would silently swap
    // the loaded values.
    for (int i = 0; i < nAnzahlSignale; ++i)
        m_aSignale[static_cast<std::size_t>(i)] = {anFelder[i][0], anFelder[i][1], anFelder[i][2], anFelder[i][3]};
    m_bAnzeigeAmPm = rDatensatz.Bool4;
    m_bDatumUhrzeitAnfordern = rDatensatz.Bool5;
    m_bFlag6 = rDatensatz.Bool6;
}

bool TKavRaumbediengeraet::CreateObjects()
{
    LOGFKT("TKavRaumbediengeraet::CreateObjects");
    return CreateObjZeitsignalAndDatum();
}

bool TKavRaumbediengeraet::CreateObjZeitsignalAndDatum()
{
    LOGFKT("TKavRaumbediengeraet::CreateObjZeitsignalAndDatum");
    // Position offsets as the reconstruction places the two objects: the time signal before the date.
    std::list<tagRecModifyE2iData> lstDaten;
    // Both entries travel in one list, so one answer covers both. The host receives the address of
    // this local list, which is why it is sent and not posted: a posted message could arrive after
    // the list is gone.
    lstDaten.push_back(UhrObjekt(this, "Zeitsignal", "Zeit, EIS 3", nIdentifierZeitsignal, -1500));
    lstDaten.push_back(UhrObjekt(this, "Datum", "Datum, EIS 4", nIdentifierDatum, -1000));
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstDaten)) == 0)
        return false;
    // The cast to TDataBasis comes first because the class has two bases and the receiver must get
    // the address of that part.
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

void TKavRaumbediengeraet::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                           int nSpalte, int nZeile)
{
    LOGFKT("TKavRaumbediengeraet::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    // The handlers hold a bare this, so they may fire only while this object exists.
    pGrid->OnComboChange = [this](TObject* pEditor, TCell& Cell, int nCol, int nRow) {
        GridComboBoxChange(pEditor, Cell, nCol, nRow);
    };
    pGrid->OnExitCell = [this](TDrawGridSE* pG, TObject* pEditor, TCell& Cell, int nCol, int nRow) {
        GridExitCell(pG, pEditor, Cell, nCol, nRow);
    };

    // Only this first row follows the caller's wish to append or not; the later rows pass true and
    // line up behind it.
    AddRowComboBox(pGrid, "Datum", rowDatum, DatumFormatListe(), m_eDatumFormat, 0, bErsteZeileAnhaengen);
    AddRowComboBox(pGrid, "Uhrzeit", rowUhrzeit, UhrzeitFormatListe(), m_eUhrzeitFormat, 0, true);
    // This row comes and goes with the time format, which is why a change of rowUhrzeit asks for a
    // rebuilt view.
    if (m_eUhrzeitFormat == euf12Stunden)
        AddRowComboBoxYesList(pGrid, "Anzeige AM/PM", rowAnzeigeAmPm, m_bAnzeigeAmPm ? 1 : 0, 0, true);
    for (int n = 1; n <= nAnzahlSignale; ++n) {
        const TSignal& s = GetSignal(n);
        const int nTitel = nRowSignal(n);
        AddRowCaption(pGrid, nTitel, "Signal " + IntToStr(n), "", TCell::gtsImmerOffen, true);
        AddRowComboBox(pGrid, Ansi("Tonhöhe"), nTitel + nOffsetTonhoehe, TonhoeheListe(), s.eTonhoehe, 0, true);
        AddRowComboBox(pGrid, Ansi("Lautstärke"), nTitel + nOffsetLautstaerke, LautstaerkeListe(), s.eLautstaerke,
                       0, true);
        // Members count tenths, the grid shows seconds: 10 appears as 1.0. The limits 0.3 and 25.5
        // are nMinZeit and nMaxZeit in seconds and must be kept in step with them.
        AddRowSpinEditComma(pGrid, "Tondauer (0,3..25,5) * 1 sek", nTitel + nOffsetTondauer, 25.5, 0.3, 1,
                            MakeIntToDouble(s.nTondauer, 1), 1, 0, true);
        AddRowSpinEditComma(pGrid, "Tonpause (0,3..25,5) * 1 sek", nTitel + nOffsetTonpause, 25.5, 0.3, 1,
                            MakeIntToDouble(s.nTonpause, 1), 1, 0, true);
    }
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TKavRaumbediengeraet::GridComboBoxChange(TObject* /*pEditor*/, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TKavRaumbediengeraet::GridComboBoxChange");
    int nWert = 0;
    if (!Cell.ComboValue(nWert))
        return;
    const int nRowId = Cell.nRowId;
    if (nRowId == rowDatum) {
        // An unchanged value stops here, so that no record is written and no refresh is posted.
        if (nWert == m_eDatumFormat)
            return;
        m_eDatumFormat = nWert;
        NachAenderung(false, nSpalte, nZeile);
    } else if (nRowId == rowUhrzeit) {
        if (nWert == m_eUhrzeitFormat)
            return;
        m_eUhrzeitFormat = nWert;
        // AM/PM belongs to the 12-hour format: a panel read back never shows it with 24 hours.
        if (m_eUhrzeitFormat != euf12Stunden)
            m_bAnzeigeAmPm = false;
        // True rebuilds the own view, since the AM/PM row appears or disappears.
        NachAenderung(true, nSpalte, nZeile);
    } else if (nRowId == rowAnzeigeAmPm) {
        if ((nWert != 0) == m_bAnzeigeAmPm)
            return;
        m_bAnzeigeAmPm = nWert != 0;
        NachAenderung(false, nSpalte, nZeile);
    } else if (nRowId > nRowSignal(1) && nRowId < nRowSignal(nAnzahlSignale) + 5) {
        // The condition lets rows 4 to 17 in. Row 10 gives (10 - 3) / 5 + 1 = signal 2, whose
        // title is row 8, so the offset is 2, the volume.
        const int n = (nRowId - nRowSignal(1)) / 5 + 1;
        const int nOffset = nRowId - nRowSignal(n);
        TSignal& s = Signal(n);
        // Titles inside the range (rows 8 and 13, offset 0) and the two time rows yield no field
        // and are ignored; the times are taken in GridExitCell.
        int* pFeld = nOffset == nOffsetTonhoehe ? &s.eTonhoehe : nOffset == nOffsetLautstaerke ? &s.eLautstaerke : nullptr;
        if (pFeld == nullptr || *pFeld == nWert)
            return;
        *pFeld = nWert;
        NachAenderung(false, nSpalte, nZeile);
    }
}

void TKavRaumbediengeraet::GridExitCell(TDrawGridSE* pGrid, TObject* pEditor, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TKavRaumbediengeraet::GridExitCell");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pEditor);
    if (pGrid == nullptr || pSpin == nullptr)
        return;
    const int nRowId = Cell.nRowId;
    if (nRowId <= nRowSignal(1) || nRowId >= nRowSignal(nAnzahlSignale) + 5)
        return;
    // Same arithmetic as in GridComboBoxChange: row 16 belongs to signal 3 with title row 13, so
    // the offset is 3, the duration.
    const int n = (nRowId - nRowSignal(1)) / 5 + 1;
    const int nOffset = nRowId - nRowSignal(n);
    TSignal& s = Signal(n);
    int* pFeld = nOffset == nOffsetTondauer ? &s.nTondauer : nOffset == nOffsetTonpause ? &s.nTonpause : nullptr;
    if (pFeld == nullptr)
        return;
    // Back to tenths and into the permitted range: 2.5 becomes 25, while 0.1 becomes 1 and is
    // raised to 3.
    const int nWert = std::clamp(MakeDoubleToInt(pSpin->ValueAsDouble(), 1), nMinZeit, nMaxZeit);
    if (nWert == *pFeld)
        return;
    *pFeld = nWert;
    NachAenderung(false, nSpalte, nZeile);
}

void TKavRaumbediengeraet::NachAenderung(bool bAnsicht, int nSpalte, int nZeile)
{
    LOGFKT("TKavRaumbediengeraet::NachAenderung");
    // Written before the posts, so that whoever handles them reads the new values.
    SchreibeEigenenDatensatz();
    if (bAnsicht)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

} // namespace NobexKav
