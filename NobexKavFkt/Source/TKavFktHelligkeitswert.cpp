/*
 * Lets a user set up a brightness value for a display line: InitFromDB takes the settings from a
 * record, BuildInfoWindow shows them as grid rows, and Write puts them back. Minimum, maximum and
 * step stay texts throughout; CheckWert turns them into numbers just to compare them. Typed values
 * are taken over in GridExitCell, a new knob action in GridComboBoxChange, and both collect their
 * effects in a TGridAenderung for GridHandlerAbschluss. m_bRessourcenGeaendert carries a change
 * from one handler to the next cell exit, where it is passed on and cleared.
 */
#include "TKavFktHelligkeitswert.h"

#include <list>
#include <memory>

#include "DetailMessageBox.h"
#include "GanzzahlText.h"
#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TKavFktRegister.h"
#include "TNobSpinEdit.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

// Source unit named in the detail error boxes of this class.
constexpr const char* pszQuelle = "KavFktHelligkeitswert";

// Row ids of the grid, also the ids of the shared parameters.
constexpr int nRowGruppe = 15;
constexpr int nRowDrehknopf = 16;
// Rows 17 to 19 are matched by id in BuildInfoWindow, CheckWert, GridExitCell and both
// global-parameter methods. A further value row without its own case in CheckWert would have its
// input refused.
constexpr int nRowMinWert = 17;
constexpr int nRowMaxWert = 18;
constexpr int nRowSchrittweite = 19;
constexpr int nRowXPosition = 20;

// Names the communication object and, behind "Zeilenregister:", the line register in
// CreateObjects, so a change here renames both entries.
constexpr const char* pszFunktionsText = "Helligkeitswert, EIS 6";

// The texts are stored as typed and read by the compiler as decimal numbers. The platform's StrToInt
// also takes '$' and 0x hexadecimal, which the compiler could not read: those are refused as well,
// with the conversion's own message. A decimal number of any size is a number: one beyond the range
// is refused with the range text below, as the value line's grid does.
long long DezimalZahl(const AnsiString& sText)
{
    // The conversion runs first, so text that is no number fails with the conversion's own error.
    // The loop then looks for hexadecimal marks in text that was accepted: "50" passes, while
    // "$32" and "0x32" are refused although they mean the same number.
    const long long nWert = GanzzahlBegrenzt(sText);
    for (const char c : sText.str())
        if (c == '$' || c == 'x' || c == 'X')
            throw EConvertError("'" + sText + "' is not a valid integer value");
    return nWert;
}

// Initialising this constant runs the registration during static initialisation, without a call
// from elsewhere. The factory filed under number 6 builds the object with handle 0 and takes the
// other constructor arguments from the request.
const bool bRegistriert = TKavFktRegister::Registriere(6, [](const TKavFktRegister::TErzeugung& e) {
    return std::make_unique<TKavFktHelligkeitswert>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
});

} // namespace

// The three value texts are empty after construction. InitFromDB or SetDefaultFunctionValues has
// to fill them before the grid shows them or CheckWert compares with them.
TKavFktHelligkeitswert::TKavFktHelligkeitswert(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                               AnsiString sName, int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktHelligkeitswert::TKavFktHelligkeitswert");
    SetGlobalParameter();
}

TKavFktHelligkeitswert::~TKavFktHelligkeitswert()
{
    LOGFKT("TKavFktHelligkeitswert::~TKavFktHelligkeitswert");
}

// Emptying the map before filling it gives the same result however often this runs. The ids are
// the ones WriteGlobalParameter passes to WriteParameter, so a parameter added there needs its id
// here as well.
void TKavFktHelligkeitswert::SetGlobalParameter()
{
    LOGFKT("TKavFktHelligkeitswert::SetGlobalParameter");
    ClearGlobalParameterMap();
    for (const int nId : {nRowMinWert, nRowMaxWert, nRowSchrittweite, nRowDrehknopf, nRowXPosition})
        InsertGlobalParameter(nId);
}

int TKavFktHelligkeitswert::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktHelligkeitswert::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TKavFktHelligkeitswert::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TKavFktHelligkeitswert::GetName");
    return TFunktionBasisKav::GetName(false);
}

int TKavFktHelligkeitswert::GetTyp() const
{
    LOGFKT("TKavFktHelligkeitswert::GetTyp");
    return ncKavFktHelligkeitswert;
}

int TKavFktHelligkeitswert::ListStyle() const
{
    LOGFKT("TKavFktHelligkeitswert::ListStyle");
    return 1;
}

int TKavFktHelligkeitswert::GetIcon() const
{
    LOGFKT("TKavFktHelligkeitswert::GetIcon");
    return 0;
}

// The function is a leaf in the tree: the entries that CreateObjects requests are built from the
// line and not from this object.
bool TKavFktHelligkeitswert::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktHelligkeitswert::AllowChild");
    return false;
}

// The texts go out as typed, without conversion. InitFromDB and WriteGlobalParameter use the same
// fields String3 to String5, so the three methods must change together.
void TKavFktHelligkeitswert::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktHelligkeitswert::Write");
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.String3 = m_sMinWert;
    rDatensatz.String4 = m_sMaxWert;
    rDatensatz.String5 = m_sSchrittweite;
}

bool TKavFktHelligkeitswert::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktHelligkeitswert::AllowDrop");
    return false;
}

void TKavFktHelligkeitswert::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktHelligkeitswert::Drop");
}

// Each condition that fails ends the build early. With the knob allowed and set to edit, the rows
// come in the order 15, 20, 16, 17, 18, 19; on a line without knob selection the build stops after
// 20.
void TKavFktHelligkeitswert::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                             int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktHelligkeitswert::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nMaxXPosition), nRowXPosition, m_nMaxXPosition,
                   1, 1, m_nXPositionDesWertes, 0, true);
    if (!GetParamAnwahlUeberDrehknopfMoeglich())
        return;
    AddRowDrehknopf(pGrid, {TComboWert("Editieren", efdEditieren, -1, -1, -1)});
    // Minimum, maximum and step matter just while the knob edits the value. Their members keep
    // their texts when the rows are hidden, so Write still stores them.
    if (m_eFktDrueckenDesDrehknopfes != efdEditieren)
        return;
    AddRowEditFeld(pGrid, "Minimalwert", nRowMinWert, m_sMinWert, 0, true, 0);
    AddRowEditFeld(pGrid, "Maximalwert", nRowMaxWert, m_sMaxWert, 0, true, 0);
    AddRowEditFeld(pGrid, "Schrittweite", nRowSchrittweite, m_sSchrittweite, 0, true, 0);
}

void TKavFktHelligkeitswert::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktHelligkeitswert::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    m_sMinWert = rDatensatz.String3;
    m_sMaxWert = rDatensatz.String4;
    m_sSchrittweite = rDatensatz.String5;
}

bool TKavFktHelligkeitswert::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktHelligkeitswert::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktHelligkeitswert::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktHelligkeitswert::GlobalParameterEnabled");
    return false;
}

int TKavFktHelligkeitswert::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                                 AnsiString& sMeldung)
{
    LOGFKT("TKavFktHelligkeitswert::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The null test has to come before this line, which dereferences the record. The table itself
    // is not used further: this function has no side record, so its values fit into the one record
    // passed in.
    WriteParameter(pDatensatz->Param4, m_eFktDrueckenDesDrehknopfes, nRowDrehknopf);
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, nRowXPosition);
    WriteParameter(pDatensatz->String3, m_sMinWert, nRowMinWert);
    WriteParameter(pDatensatz->String4, m_sMaxWert, nRowMaxWert);
    WriteParameter(pDatensatz->String5, m_sSchrittweite, nRowSchrittweite);
    sMeldung = "";
    return 4;
}

// The defaults are built as texts, like typed ones, and meet the rules of CheckWert: 0 and 100 are
// the fixed limits themselves, and 1 is the smallest step allowed. The value column is left as it
// is.
void TKavFktHelligkeitswert::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktHelligkeitswert::SetDefaultFunctionValues");
    m_sMinWert = IntToStr(0);
    m_sMaxWert = IntToStr(100);
    m_sSchrittweite = IntToStr(1);
    m_eFktDrueckenDesDrehknopfes = efdEditieren;
}

// GridExitCell calls this before it stores the typed text, so m_sMinWert and m_sMaxWert still hold
// the previous values here. The row id in Cell decides which limits apply.
bool TKavFktHelligkeitswert::CheckWert(const AnsiString& sWert, const TCell& Cell)
{
    LOGFKT("TKavFktHelligkeitswert::CheckWert");
    long long nWert = 0;
    long long nMin = 0;
    long long nMax = 0;
    try {
        // The typed text and both stored bounds are converted whatever the row is. The first one
        // that is not a decimal number ends the check with its message in the box, so the
        // comparisons below work on three valid numbers.
        nWert = DezimalZahl(sWert);
        nMin = DezimalZahl(m_sMinWert);
        nMax = DezimalZahl(m_sMaxWert);
    } catch (const EConvertError& e) {
        MessageBox(nullptr, e.Message, AnsiString("Fehler"), MB_OK);
        return false;
    }

    const AnsiString sBereich = Ansi("\n\rGültiger Wertebereich: ");
    AnsiString sProblem;
    switch (Cell.nRowId) {
    case nRowMinWert:
        // The upper bound is the smaller of the fixed limit and the stored maximum. With a maximum
        // of "60", a minimum of 60 passes, while 61 is refused and the box names 0..60.
        if (nWert < m_nMinGrenze || nWert > m_nMaxGrenze || nWert > nMax)
            sProblem = Ansi("Wert auserhalb des gültigen Wertebereichs.") + sBereich + IntToStr(m_nMinGrenze) + ".." +
                       m_sMaxWert;
        break;
    case nRowMaxWert:
        // The mirror case: with a minimum of "20", a maximum of 20 passes and 19 is refused with
        // 20..100 in the box. 101 is refused as well, by the fixed limit.
        if (nWert < m_nMinGrenze || nWert > m_nMaxGrenze || nWert < nMin)
            sProblem = Ansi("Wert auserhalb des gültigen Wertebereichs.") + sBereich + m_sMinWert + ".." +
                       IntToStr(m_nMaxGrenze);
        break;
    case nRowSchrittweite:
        // The step has fixed limits of its own and is not tied to the two bounds: 1 and 50 pass, 0
        // and 51 are refused.
        if (nWert < m_nMinSchrittweite || nWert > m_nMaxSchrittweite)
            sProblem = Ansi("Schrittweite auserhalb des gültigen Wertebereichs.") + sBereich +
                       IntToStr(m_nMinSchrittweite) + ".." + IntToStr(m_nMaxSchrittweite);
        break;
    default:
        return false;
    }
    // An empty problem text is the sign that the range test of the row was passed.
    if (sProblem.IsEmpty())
        return true;
    MessageBox(nullptr, sProblem, AnsiString("Fehler"), MB_OK);
    return false;
}

// --- Grid handlers ----------------------------------------------------------------------------------

void TKavFktHelligkeitswert::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktHelligkeitswert::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    if (pCombo == nullptr)
        return;
    TGridAenderung Aenderung;
    int nWert = -1;
    // ItemValue is asked just for the knob row. When it yields no value, Aenderung stays as
    // constructed and the closing call gets no change from here.
    if (Cell.nRowId == nRowDrehknopf && pCombo->ItemValue(nWert))
        UebernimmDrehknopf(nWert, m_bRessourcenGeaendert, Aenderung); // rows 17 to 19 follow the knob action
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktHelligkeitswert::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktHelligkeitswert::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    TGridAenderung Aenderung;
    // Points at the member that the row edits, so comparing, storing and restoring below are
    // written once for three texts. For row 20 it is null, which leads the spin edit to the second
    // branch.
    AnsiString* pText = Cell.nRowId == nRowMinWert        ? &m_sMinWert
                        : Cell.nRowId == nRowMaxWert      ? &m_sMaxWert
                        : Cell.nRowId == nRowSchrittweite ? &m_sSchrittweite
                                                          : nullptr;
    if (auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender); pEdit != nullptr && pText != nullptr) {
        // An unchanged text skips the check, so merely passing through a cell shows no box and
        // sets no write flag.
        if (pEdit->Text() != *pText) {
            if (CheckWert(pEdit->Text(), Cell)) {
                *pText = pEdit->Text();
                m_bRessourcenGeaendert = true;
            } else {
                // The cell shows the stored text again.
                pEdit->SetText(*pText);
                Cell.sText = *pText;
            }
            // Reached after both outcomes, so the view is also refreshed when the stored text was
            // put back into the cell.
            Aenderung.bWrite = true;
            Aenderung.bAnsicht = true;
        }
    } else if (const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
               pSpin != nullptr && Cell.nRowId == nRowXPosition) {
        UebernimmXPosition(pSpin->Value(), m_bRessourcenGeaendert, Aenderung);
    }
    // A knob action changed earlier has set the flag without reporting it. It is handed on here
    // whichever cell is left, and clearing it keeps the same change from being reported again at
    // the next exit.
    if (m_bRessourcenGeaendert) {
        Aenderung.bRessourcen = true;
        m_bRessourcenGeaendert = false;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktHelligkeitswert::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow,
                                                 int /*nState*/)
{
    LOGFKT("TKavFktHelligkeitswert::GridGroupTitleClick");
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

// Checking on each keystroke would refuse half-typed numbers: with a minimum of 20, a maximum of
// 100 is typed as 1, 10, 100, and the first two lie below the minimum.
void TKavFktHelligkeitswert::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktHelligkeitswert::GridEditChange");
}

void TKavFktHelligkeitswert::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktHelligkeitswert::GridEllipseClick");
}

void TKavFktHelligkeitswert::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                      int /*nRow*/)
{
    LOGFKT("TKavFktHelligkeitswert::GridExit");
}

// The value column is read when the cell is left: GridExitCell takes it from the spin edit of row
// 20.
void TKavFktHelligkeitswert::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktHelligkeitswert::GridSpinEditChange");
}

void TKavFktHelligkeitswert::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                  int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktHelligkeitswert::GridSpinEditOverflow");
}

void TKavFktHelligkeitswert::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                   int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktHelligkeitswert::GridSpinEditUnderflow");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktHelligkeitswert::CreateObjects()
{
    LOGFKT("TKavFktHelligkeitswert::CreateObjects");
    // Source name, method and line number go along for the detail box shown when the line is not
    // found.
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktHelligkeitswert::CreateObjects", __LINE__);
    if (pZeile == nullptr)
        return false;

    // Object and register travel in one list, so SendeEintraege gives one answer for both.
    std::list<tagRecModifyE2iData> lstEintraege = {
        ObjektEintrag(pZeile, pszFunktionsText, 8, 9, -10), // 1 byte
        RegisterEintrag(pZeile, AnsiString("Zeilenregister:") + pszFunktionsText, 1)};
    return SendeEintraege(lstEintraege, this);
}

} // namespace NobexKavFkt
