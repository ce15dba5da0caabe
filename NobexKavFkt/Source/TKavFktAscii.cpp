/*
 * Shows a text of limited length at a chosen column of a display line, with a second object in the
 * feedback variant. Two factories are registered during static initialisation; both build the same
 * class and differ only in the flag they set, which later decides about the polarity row in the
 * grid and the feedback object in CreateObjects. InitFromDB and Write move the settings between
 * the record and the members, while the x position goes through the base class. The grid handlers
 * change these members and pass the outcome to GridHandlerAbschluss; a new x position or length
 * also sets a flag that is used when the cell is left.
 */
#include "TKavFktAscii.h"

#include <list>
#include <memory>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TKavFktRegister.h"
#include "TNobSpinEdit.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

// Source unit named in the detail error boxes of this class.
constexpr const char* pszQuelle = "KavFktAscii";

// Row ids of the grid, also the ids of the shared parameters.
constexpr int nRowGruppe = 15;
// Id 17 leads to Param7 here, while the date and time function uses the same number for its time
// column in Param8. An id therefore has a meaning only together with the function type.
constexpr int nRowXPosition = 17;
constexpr int nRowTextLaenge = 18;
constexpr int nRowRueckmeldeArt = 19;

// Limits of the length spin row. The row label spells out 1..14 as fixed text, and the member's
// initial 14 in the header is a literal of its own, so a change here must be repeated in both
// places.
constexpr int nMinTextLaenge = 1;
constexpr int nMaxTextLaenge = 14;

// Names the text object and also forms the end of the register name in CreateObjects, so a change
// renames both.
constexpr const char* pszTextObjekt = "Text, EIS 15";

std::unique_ptr<TFunktionBasisKav> Erzeuge(const TKavFktRegister::TErzeugung& e, std::uint8_t bMitRueckmeldung)
{
    // The variant has to be set while p still has the derived type, because the caller receives a
    // base class pointer. Ownership passes to the caller with the return.
    auto p = std::make_unique<TKavFktAscii>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
    p->SetMitRueckmeldung(bMitRueckmeldung);
    return p;
}

// 8 "ASCII-Text" and 9 "ASCII-Text mit Rückmeldung".
const bool bRegistriert8 =
    TKavFktRegister::Registriere(8, [](const TKavFktRegister::TErzeugung& e) { return Erzeuge(e, 0); });
// Kept apart from the registration of 8, so a false result there does not stop this one.
// Initialising the variable is what runs the call.
const bool bRegistriert9 =
    TKavFktRegister::Registriere(9, [](const TKavFktRegister::TErzeugung& e) { return Erzeuge(e, 1); });

} // namespace

TKavFktAscii::TKavFktAscii(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktAscii::TKavFktAscii");
    // This member is inherited, so it gets its start value here and not by an initialiser in the
    // class as text length and polarity do.
    m_nXPositionDesWertes = 1;
    SetGlobalParameter();
}

TKavFktAscii::~TKavFktAscii()
{
    LOGFKT("TKavFktAscii::~TKavFktAscii");
}

// Tests a candidate length against the stored x position. At x position 8, a length of 14 gives 22
// and returns true; at 9 the sum is 23 and the result is false.
bool TKavFktAscii::CheckAsciiTextLength(int nLaenge) const
{
    LOGFKT("TKavFktAscii::CheckAsciiTextLength");
    return nLaenge + m_nXPositionDesWertes <= m_nMaxXPosition;
}

bool TKavFktAscii::CheckXPosition(int nX) const
{
    LOGFKT("TKavFktAscii::CheckXPosition");
    return m_nTextLaenge + nX <= m_nMaxXPosition;
}

void TKavFktAscii::SetGlobalParameter()
{
    LOGFKT("TKavFktAscii::SetGlobalParameter");
    // Emptying the map first means that a repeated call ends with the same three ids and nothing
    // left over from before.
    ClearGlobalParameterMap();
    for (const int nId : {nRowTextLaenge, nRowRueckmeldeArt, nRowXPosition})
        InsertGlobalParameter(nId);
}

int TKavFktAscii::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktAscii::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TKavFktAscii::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TKavFktAscii::GetName");
    return TFunktionBasisKav::GetName(false);
}

int TKavFktAscii::GetTyp() const
{
    LOGFKT("TKavFktAscii::GetTyp");
    return ncKavFktAscii;
}

int TKavFktAscii::ListStyle() const
{
    LOGFKT("TKavFktAscii::ListStyle");
    return 1;
}

int TKavFktAscii::GetIcon() const
{
    LOGFKT("TKavFktAscii::GetIcon");
    return 0;
}

bool TKavFktAscii::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktAscii::AllowChild");
    return false;
}

void TKavFktAscii::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktAscii::Write");
    // Must be read before Next is set to 0 further down, otherwise the number of the old side
    // record would be lost and the host could not be told to delete it.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.Param8 = m_bMitRueckmeldung;
    rDatensatz.Param9 = m_nTextLaenge;
    rDatensatz.Param10 = m_eRueckmeldeArt;
    // Only a positive number is reported. The low word of the first message parameter takes the
    // lower 16 bits of this handle, the high word those of the system handle: handle 5 and system
    // handle 2 give 0x00020005.
    if (nAltNext > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle)), nAltNext);
    // The side record carries nothing of this function; the compiler and the reconstruction expect one.
    rDatensatz.Next = 0;
    // Runs after the old link is cleared, so the record handed over no longer names the side
    // record just given up for deletion.
    GetNewNebenDatensatz(rDatensatz);
}

bool TKavFktAscii::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktAscii::AllowDrop");
    return false;
}

void TKavFktAscii::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktAscii::Drop");
}

void TKavFktAscii::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                   int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktAscii::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // On false the build ends without any of the rows below. The state passed in is the same
    // member that GridGroupTitleClick hands to KlappeGruppe.
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    // The maximum stands before the minimum in this argument list; swapping them would still
    // compile, since both are int.
    AddRowSpinEdit(pGrid, Ansi("Länge des ASCII-Textes (1..14)"), nRowTextLaenge, nMaxTextLaenge, nMinTextLaenge, 1,
                   m_nTextLaenge, 0, true);
    // The same comparison with 1 guards the feedback object in CreateObjects. Both must stay
    // alike, or the grid would offer a polarity for an object that is not requested.
    if (m_bMitRueckmeldung == 1) {
        const std::list<TComboWert> lstPolaritaet = {
            TComboWert("Nicht Invertiert (Objekt = 1 : EIN)", eraNichtInvertiert, -1, -1, -1),
            TComboWert("Invertiert (Objekt = 0 : EIN)", eraInvertiert, -1, -1, -1)};
        AddRowComboBox(pGrid, Ansi("Polarität Rückmelde-Objekt"), nRowRueckmeldeArt, lstPolaritaet, m_eRueckmeldeArt,
                       0, true);
    }
    // Label and limit come from the same member: with 22 the label reads "X-Position des Wertes
    // (1..22)".
    AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nMaxXPosition), nRowXPosition, m_nMaxXPosition, 1,
                   1, m_nXPositionDesWertes, 0, true);
}

void TKavFktAscii::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktAscii::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    // Only the low byte counts, so a stored 257 (0x0101) is read as 1. The text length below is
    // taken over without such a cut.
    m_bMitRueckmeldung = LOBYTE(rDatensatz.Param8);
    m_nTextLaenge = rDatensatz.Param9;
    m_eRueckmeldeArt = static_cast<TEnumRueckmeldeArt>(LOBYTE(rDatensatz.Param10));
}

bool TKavFktAscii::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktAscii::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktAscii::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktAscii::GlobalParameterEnabled");
    return false;
}

int TKavFktAscii::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                       AnsiString& sMeldung)
{
    LOGFKT("TKavFktAscii::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The ids must match those entered by SetGlobalParameter. Param8 is not passed on, so this
    // method leaves the feedback variant of the target record alone. The message is emptied only
    // on this path; with -9 it keeps its content.
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, nRowXPosition);
    WriteParameter(pDatensatz->Param9, m_nTextLaenge, nRowTextLaenge);
    WriteParameter(pDatensatz->Param10, m_eRueckmeldeArt, nRowRueckmeldeArt);
    sMeldung = "";
    return 4;
}

void TKavFktAscii::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktAscii::SetDefaultFunctionValues");
    // Changes members only; a record receives these values when Write fills it.
    m_eFktDrueckenDesDrehknopfes = efdKeineFunktion;
    m_nMaxXPosition = 22;
    m_nTextLaenge = nMaxTextLaenge;
    m_eRueckmeldeArt = eraNichtInvertiert;
    m_nXPositionDesWertes = 1;
}

// --- Grid handlers ----------------------------------------------------------------------------------

void TKavFktAscii::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktAscii::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    TGridAenderung Aenderung;
    int nWert = -1;
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    // The order of the tests matters: the pointer is checked before ItemValue is called on it, and
    // nWert is compared only after ItemValue has reported success.
    if (Cell.nRowId == nRowRueckmeldeArt && pCombo != nullptr && pCombo->ItemValue(nWert) &&
        nWert != m_eRueckmeldeArt) {
        m_eRueckmeldeArt = static_cast<TEnumRueckmeldeArt>(nWert);
        // Unlike the spin handler, this sets neither bAndere nor m_bGeaendert, so a new polarity
        // alone gives GridExitCell nothing to report.
        Aenderung.bWrite = true;
    }
    // Also reached when nothing changed; Aenderung then still has its default state.
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktAscii::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktAscii::GridSpinEditChange");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
    if (pSpin == nullptr)
        return;
    // Selects the member by row id so that one comparison and one store serve both rows. Another
    // row yields null and changes nothing.
    int* pWert = Cell.nRowId == nRowXPosition ? &m_nXPositionDesWertes
                 : Cell.nRowId == nRowTextLaenge ? &m_nTextLaenge
                                                 : nullptr;
    TGridAenderung Aenderung;
    if (pWert != nullptr && pSpin->Value() != *pWert) {
        *pWert = pSpin->Value();
        // Remains set over several edits in the cell, so stepping the length from 14 to 12 leads
        // to one report on leaving and not to two.
        m_bGeaendert = true;
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktAscii::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktAscii::GridExitCell");
    ZelleVerlassen(pGrid, pSender, m_bGeaendert);
}

void TKavFktAscii::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow, int /*nState*/)
{
    LOGFKT("TKavFktAscii::GridGroupTitleClick");
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

void TKavFktAscii::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktAscii::GridEditChange");
}

void TKavFktAscii::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktAscii::GridEllipseClick");
}

void TKavFktAscii::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                            int /*nRow*/)
{
    LOGFKT("TKavFktAscii::GridExit");
}

void TKavFktAscii::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                        int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktAscii::GridSpinEditOverflow");
}

void TKavFktAscii::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                         int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktAscii::GridSpinEditUnderflow");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktAscii::CreateObjects()
{
    LOGFKT("TKavFktAscii::CreateObjects");
    // Without a line the method ends before a list exists, so the host gets no request at all.
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktAscii::CreateObjects", __LINE__);
    if (pZeile == nullptr)
        return false;

    // The text object (14 bytes) has no transmit flag; the feedback object (1 bit) has it.
    std::list<tagRecModifyE2iData> lstEintraege = {ObjektEintrag(pZeile, pszTextObjekt, 15, 15, -10, false)};
    // Placed between text object and register: variant 1 sends three entries, variant 0 sends two.
    if (m_bMitRueckmeldung == 1)
        lstEintraege.push_back(ObjektEintrag(pZeile, Ansi("Rückmeldung, EIS 1"), 1, 39, -9));
    lstEintraege.push_back(RegisterEintrag(pZeile, AnsiString("Zeilenregister:") + pszTextObjekt, 23));
    return SendeEintraege(lstEintraege, this);
}

} // namespace NobexKavFkt
