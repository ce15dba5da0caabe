/*
 * Lets a user set up a line for a blind drive with six display texts, three in each of two
 * languages. The texts sit in one array whose order ties together grid rows 18 to 23, their
 * captions and the shared parameter ids. Language 1 is kept in the function's own record and
 * language 2 in a side record, so Write, InitFromDB and WriteGlobalParameter each deal with two
 * records. The change handlers take input over at once and pass m_bGeaendert along; GridExitCell
 * handles that flag when a cell is left.
 */
#include "TKavFktJalousie.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "DetailMessageBox.h"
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
constexpr const char* pszQuelle = "KavFktJalousie";

// Row ids of the grid, also the ids of the shared parameters. The text rows 18 to 23 follow the
// order of TKavFktJalousie::TText.
constexpr int nRowGruppe = 15;
constexpr int nRowDrehknopf = 16;
constexpr int nRowXPosition = 17;
// Row id minus 18 is the index into m_asText, so 18 is up in language 1 and 23 is stop in language
// 2. The two bounds must span exactly etAnzahl rows: 23 - 18 + 1 = 6.
constexpr int nRowErsterText = 18;
constexpr int nRowLetzterText = 23;
constexpr int nRowAuswahl = 24;

// The registration runs as a side effect of initialising this constant. Number 7 is the key the
// factory is filed under, and a function made this way starts with handle 0.
const bool bRegistriert = TKavFktRegister::Registriere(7, [](const TKavFktRegister::TErzeugung& e) {
    return std::make_unique<TKavFktJalousie>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
});

} // namespace

// The six texts are empty after construction and wait for SetDefaultFunctionValues or InitFromDB.
// The selection function already has a value from its member initialiser.
TKavFktJalousie::TKavFktJalousie(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                 int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktJalousie::TKavFktJalousie");
    SetGlobalParameter();
}

TKavFktJalousie::~TKavFktJalousie()
{
    LOGFKT("TKavFktJalousie::~TKavFktJalousie");
}

void TKavFktJalousie::SetGlobalParameter()
{
    LOGFKT("TKavFktJalousie::SetGlobalParameter");
    ClearGlobalParameterMap();
    // These are the ids WriteGlobalParameter works with: 18, 20 and 22 for the texts of language
    // 1, 19, 21 and 23 for language 2, then selection function, knob action and value column. The
    // two lists must stay in step.
    for (const int nId : {18, 19, 20, 21, 22, 23, nRowAuswahl, nRowDrehknopf, nRowXPosition})
        InsertGlobalParameter(nId);
}

bool TKavFktJalousie::CheckDisplayLength(int nXPosition)
{
    LOGFKT("TKavFktJalousie::CheckDisplayLength");
    for (const AnsiString& sText : m_asText) {
        // Columns count from 1, so the last character stands at nXPosition + length - 1. A text of
        // 10 characters at column 13 ends at 22 and fits; at column 14 it ends at 23 and is
        // refused. The first text that is too long ends the loop, so the user gets one box and not
        // one for each text.
        if (nXPosition + sText.Length() - 1 > m_nMaxZeilenLaenge) {
            MessageBox(nullptr, Ansi("Die maximale Zeilenlänge wurde überschritten."), AnsiString("Fehler"), MB_OK);
            return false;
        }
    }
    return true;
}

int TKavFktJalousie::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktJalousie::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TKavFktJalousie::GetTyp() const
{
    LOGFKT("TKavFktJalousie::GetTyp");
    return ncKavFktJalousie;
}

int TKavFktJalousie::ListStyle() const
{
    LOGFKT("TKavFktJalousie::ListStyle");
    return 1;
}

int TKavFktJalousie::GetIcon() const
{
    LOGFKT("TKavFktJalousie::GetIcon");
    return 0;
}

bool TKavFktJalousie::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktJalousie::AllowChild");
    return false;
}

void TKavFktJalousie::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktJalousie::Write");
    // Read before the base call, because the base fills the same record, and the old side record
    // has to be found by the Next it had on entry.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.String3 = m_asText[etAuf1];
    rDatensatz.String4 = m_asText[etAb1];
    rDatensatz.String5 = m_asText[etStop1];
    rDatensatz.Param10 = m_eAuswahlfunktion;
    // The side record has room for the language-2 texts in the same three fields that language 1
    // uses in the main record. For null they are skipped; the main record is already filled by
    // then.
    if (TDatenStruktur* pNeben = ErneuereNebenDatensatz(rDatensatz, nAltNext)) {
        pNeben->String3 = m_asText[etAuf2];
        pNeben->String4 = m_asText[etAb2];
        pNeben->String5 = m_asText[etStop2];
    }
}

bool TKavFktJalousie::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktJalousie::AllowDrop");
    return false;
}

void TKavFktJalousie::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktJalousie::Drop");
}

// With the knob allowed and set to the menu, the rows come in the order 15, 18 to 23, 17, 16, 24.
// Each early return leaves out the rest, so a line that does not allow the knob ends with row 17.
void TKavFktJalousie::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                      int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktJalousie::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    // The captions must follow the order of TText, because one index picks caption, text and row.
    // For i = 2 these are the 'Ab' caption of language 1, m_asText[etAb1] and row 20.
    static const char* const apszCaption[etAnzahl] = {
        "Abbildungstext für 'Auf' (Sprache 1)",  "Abbildungstext für 'Auf' (Sprache 2)",
        "Abbildungstext für 'Ab' (Sprache 1)",   "Abbildungstext für 'Ab' (Sprache 2)",
        "Abbildungstext für 'Stop' (Sprache 1)", "Abbildungstext für 'Stop' (Sprache 2)",
    };
    for (int i = 0; i < etAnzahl; ++i)
        AddRowEditFeld(pGrid, Ansi(apszCaption[i]), nRowErsterText + i, m_asText[i], 0, true, m_nMaxZeilenLaenge);
    AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nMaxZeilenLaenge), nRowXPosition,
                   m_nMaxZeilenLaenge, 1, 1, m_nXPositionDesWertes, 0, true);
    if (!GetParamAnwahlUeberDrehknopfMoeglich())
        return;
    AddRowDrehknopf(pGrid, {TComboWert(Ansi("Auswahlmenü"), efdAuswahlmenue, -1, -1, -1)});
    // Without the menu action the selection row is left out, but the member keeps its value and
    // Write still stores it in Param10.
    if (m_eFktDrueckenDesDrehknopfes != efdAuswahlmenue)
        return;
    const std::list<TComboWert> lstAuswahl = {TComboWert("Auf / Stop / Ab ", eafAufStopAb, -1, -1, -1)};
    AddRowComboBox(pGrid, "Auswahlfunktionen", nRowAuswahl, lstAuswahl, m_eAuswahlfunktion, 0, true);
}

void TKavFktJalousie::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktJalousie::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    m_asText[etAuf1] = rDatensatz.String3;
    m_asText[etAb1] = rDatensatz.String4;
    m_asText[etStop1] = rDatensatz.String5;
    // LOBYTE drops everything above the lowest eight bits, and the cast to int8_t restores the
    // sign: 0x0100 gives 0 and 0x00FF gives -1. Without that cast 0x00FF would become 255.
    m_eAuswahlfunktion = static_cast<TEnumAuswahlfunktion>(static_cast<std::int8_t>(LOBYTE(rDatensatz.Param10)));
    // The host answers an empty record for a Next it does not know, so the texts then become empty.
    if (const TDatenStruktur* pNeben = rDatensatz.Next > 0 ? GetDatensatz(m_nSystemHandle, rDatensatz.Next) : nullptr) {
        m_asText[etAuf2] = pNeben->String3;
        m_asText[etAb2] = pNeben->String4;
        m_asText[etStop2] = pNeben->String5;
    }
}

bool TKavFktJalousie::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktJalousie::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktJalousie::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktJalousie::GlobalParameterEnabled");
    return false;
}

int TKavFktJalousie::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                          AnsiString& sMeldung)
{
    LOGFKT("TKavFktJalousie::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The main record is written before the side record is looked for, so the later returns of -9
    // and 0 leave these fields already changed.
    WriteParameter(pDatensatz->Param4, m_eFktDrueckenDesDrehknopfes, nRowDrehknopf);
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, nRowXPosition);
    // Language 1 has the even row ids, because TText puts the two languages of a word side by
    // side: etAb1 is index 2 and so row 18 + 2 = 20.
    WriteParameter(pDatensatz->String3, m_asText[etAuf1], 18);
    WriteParameter(pDatensatz->String4, m_asText[etAb1], 20);
    WriteParameter(pDatensatz->String5, m_asText[etStop1], 22);
    WriteParameter(pDatensatz->Param10, m_eAuswahlfunktion, nRowAuswahl);

    // Deleting the filtered table writes the changed side record back into the table.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pGefiltert = KinderDesZiels(*pTabelle, *pDatensatz);
    if (!pGefiltert)
        return -9;
    // The chain consists of pointers obtained from the filtered table, so pGefiltert has to live
    // until the last WriteParameter below. Its destruction at the return then comes after the
    // edits it has to write back.
    const std::vector<TDatenStruktur*> lstKette = NebenKette(*pGefiltert, pDatensatz->Next);
    if (lstKette.empty()) {
        // The message identifies the target by its handle: a record with handle 45 gives "Handle:
        // 45; Index: 1".
        sMeldung = Format("Handle: %d; Index: %d", pDatensatz->Handle, 1);
        return 0;
    }
    // The first record of the chain takes the language-2 texts. The chain is not empty here, which
    // front() requires.
    TDatenStruktur& Neben = *lstKette.front();
    WriteParameter(Neben.String3, m_asText[etAuf2], 19);
    WriteParameter(Neben.String4, m_asText[etAb2], 21);
    WriteParameter(Neben.String5, m_asText[etStop2], 23);
    sMeldung = "";
    return 4;
}

// The longest default texts, "Down" and "Stop", have 4 characters, so CheckDisplayLength accepts
// them up to column 19. The menu action makes row 24 appear on a line that allows the knob. The
// value column is not set here.
void TKavFktJalousie::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktJalousie::SetDefaultFunctionValues");
    m_eFktDrueckenDesDrehknopfes = efdAuswahlmenue;
    m_asText[etAuf1] = "Auf";
    m_asText[etAuf2] = "Up";
    m_asText[etAb1] = "Ab";
    m_asText[etAb2] = "Down";
    m_asText[etStop1] = "Stop";
    m_asText[etStop2] = "Stop";
    m_eAuswahlfunktion = eafAufStopAb;
}

// --- Grid handlers ----------------------------------------------------------------------------------

AnsiString* TKavFktJalousie::TextVonZeile(int nRowId)
{
    LOGFKT("TKavFktJalousie::TextVonZeile");
    if (nRowId < nRowErsterText || nRowId > nRowLetzterText)
        return nullptr;
    // The range test above keeps the index inside the array: row 17 would give -1 and row 24 would
    // give 6, one past the end. Row 21 gives 3, which is down in language 2.
    return &m_asText[nRowId - nRowErsterText];
}

void TKavFktJalousie::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktJalousie::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    if (pCombo == nullptr)
        return;
    TGridAenderung Aenderung;
    int nWert = -1;
    // Without a value from the combo box there is nothing to take over, so the handler leaves
    // before the closing call.
    if (!pCombo->ItemValue(nWert))
        return;
    if (Cell.nRowId == nRowDrehknopf) {
        UebernimmDrehknopf(nWert, m_bGeaendert, Aenderung); // row 24 follows the knob action
    } else if (Cell.nRowId == nRowAuswahl && nWert != m_eAuswahlfunktion) {
        // Reached when the chosen value differs from the stored one, so picking the current entry
        // again writes nothing. The row offers a single entry, so this applies when a record
        // brought in another value.
        m_eAuswahlfunktion = static_cast<TEnumAuswahlfunktion>(nWert);
        m_bGeaendert = true;
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktJalousie::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktJalousie::GridEditChange");
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
    // One lookup serves the six text rows; a row without a text gives null and ends the handler
    // before anything is dereferenced.
    AnsiString* pText = TextVonZeile(Cell.nRowId);
    if (pEdit == nullptr || pText == nullptr)
        return;
    TGridAenderung Aenderung;
    // m_bGeaendert goes along with the text, so that an accepted edit can be reported when the
    // cell is left and not at each keystroke.
    UebernimmEditText(*pEdit, *pText, m_bGeaendert, Aenderung);
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

// The column is taken over while the spin edit changes. GridExitCell ignores its Cell argument, so
// it could not tell which value to store later.
void TKavFktJalousie::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktJalousie::GridSpinEditChange");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
    if (pSpin == nullptr)
        return;
    TGridAenderung Aenderung;
    if (Cell.nRowId == nRowXPosition)
        UebernimmXPosition(pSpin->Value(), m_bGeaendert, Aenderung);
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

// The change handlers have already stored the values, so leaving a cell just has to deal with the
// pending flag. Texts, value column, knob action and selection function share this one flag.
void TKavFktJalousie::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktJalousie::GridExitCell");
    ZelleVerlassen(pGrid, pSender, m_bGeaendert);
}

void TKavFktJalousie::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow, int /*nState*/)
{
    LOGFKT("TKavFktJalousie::GridGroupTitleClick");
    // The row id is tested so that a click on another title leaves the state of this group alone.
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

void TKavFktJalousie::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktJalousie::GridEllipseClick");
}

void TKavFktJalousie::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                               int /*nRow*/)
{
    LOGFKT("TKavFktJalousie::GridExit");
}

void TKavFktJalousie::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                           int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktJalousie::GridSpinEditOverflow");
}

void TKavFktJalousie::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                            int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktJalousie::GridSpinEditUnderflow");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktJalousie::CreateObjects()
{
    LOGFKT("TKavFktJalousie::CreateObjects");
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktJalousie::CreateObjects", __LINE__);
    if (pZeile == nullptr)
        return false;
    // The drive needs separate objects for moving and stepping, which differ in identifier, 12 and
    // 11. They travel with the register in one list, so SendeEintraege gives one answer for the
    // three entries.
    std::list<tagRecModifyE2iData> lstEintraege = {
        ObjektEintrag(pZeile, "Move, EIS 7", 1, 12, -1500), ObjektEintrag(pZeile, "Step, EIS 7", 1, 11, -1000),
        RegisterEintrag(pZeile, "Zeilenregister: Jalousie", 1)};
    return SendeEintraege(lstEintraege, this);
}

} // namespace NobexKavFkt
