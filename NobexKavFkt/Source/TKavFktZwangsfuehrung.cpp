/*
 * Keeps the twelve state texts of one display line in a single array and moves them between three
 * chained records, the property grid and the records of another device. The array index is the
 * shared key: text i belongs to grid row 18 + i, and each record carries a block of four starting
 * at index 0, 4 or 8. InitFromDB and Write move the blocks in and out along the Next chain, and
 * WriteGlobalParameter does the same under the row ids. The grid handlers change the members and
 * all pass their result to helpers of the base. The enum TText, the captions, the default texts
 * and the record fields therefore have to change together.
 */
#include "TKavFktZwangsfuehrung.h"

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
constexpr const char* pszQuelle = "KavFktZwangsfuehrung";

// Row ids of the grid, also the ids of the shared parameters. The text rows 18 to 29 follow the
// order of TKavFktZwangsfuehrung::TText.
constexpr int nRowGruppe = 15;
constexpr int nRowDrehknopf = 16;
constexpr int nRowXPosition = 17;
constexpr int nRowErsterText = 18;
// Has to stay nRowErsterText + etAnzahl - 1, here 18 + 12 - 1 = 29, because TextVonZeile uses both
// limits to keep its array index in range.
constexpr int nRowLetzterText = 29;

// The four texts of one record: String2..String5 in the main record, String1..String4 in a side record.
std::vector<AnsiString*> TextFelder(TDatenStruktur& d, bool bHauptsatz)
{
    // The pointers lead into d itself, so they serve for reading and writing alike and are valid
    // only as long as d is. String1 of the main record is left out, so the texts never touch it.
    if (bHauptsatz)
        return {&d.String2, &d.String3, &d.String4, &d.String5};
    return {&d.String1, &d.String2, &d.String3, &d.String4};
}

// Runs during static initialisation and enters the factory for line function 11. The constant
// exists to give that call a place to run. Objects made this way start with handle 0.
const bool bRegistriert = TKavFktRegister::Registriere(11, [](const TKavFktRegister::TErzeugung& e) {
    return std::make_unique<TKavFktZwangsfuehrung>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
});

} // namespace

// Fills only the parameter map. The texts stay empty until InitFromDB or SetDefaultFunctionValues
// is called, and neither happens here.
TKavFktZwangsfuehrung::TKavFktZwangsfuehrung(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                             AnsiString sName, int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktZwangsfuehrung::TKavFktZwangsfuehrung");
    SetGlobalParameter();
}

TKavFktZwangsfuehrung::~TKavFktZwangsfuehrung()
{
    LOGFKT("TKavFktZwangsfuehrung::~TKavFktZwangsfuehrung");
}

void TKavFktZwangsfuehrung::SetGlobalParameter()
{
    LOGFKT("TKavFktZwangsfuehrung::SetGlobalParameter");
    // Clearing first lets a repeated call rebuild the map instead of adding to the old entries.
    ClearGlobalParameterMap();
    std::vector<int> lstIds;
    // The bound is inclusive, so this gives twelve ids. With the two added below they are the same
    // fourteen ids that WriteGlobalParameter hands to WriteParameter; a new row has to be added in
    // both places.
    for (int nId = nRowErsterText; nId <= nRowLetzterText; ++nId)
        lstIds.push_back(nId);
    lstIds.push_back(nRowDrehknopf);
    lstIds.push_back(nRowXPosition);
    for (const int nId : lstIds)
        InsertGlobalParameter(nId);
}

bool TKavFktZwangsfuehrung::CheckDisplayLength(int nXPosition)
{
    LOGFKT("TKavFktZwangsfuehrung::CheckDisplayLength");
    for (const AnsiString& sText : m_asText) {
        // The sum is the last column the text occupies. From column 3 a text of 20 characters ends
        // at 3 + 20 - 1 = 22 and fits, one of 21 ends at 23 and does not. The first text that is
        // too long ends the loop, so one box appears however many are too long.
        if (nXPosition + sText.Length() - 1 > m_nMaxZeilenLaenge) {
            MessageBox(nullptr, Ansi("Die maximale Zeilenlänge wurde überschritten."), AnsiString("Fehler"), MB_OK);
            return false;
        }
    }
    return true;
}

int TKavFktZwangsfuehrung::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktZwangsfuehrung::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TKavFktZwangsfuehrung::GetTyp() const
{
    LOGFKT("TKavFktZwangsfuehrung::GetTyp");
    return ncKavFktZwangsfuehrung;
}

int TKavFktZwangsfuehrung::ListStyle() const
{
    LOGFKT("TKavFktZwangsfuehrung::ListStyle");
    return 1;
}

int TKavFktZwangsfuehrung::GetIcon() const
{
    LOGFKT("TKavFktZwangsfuehrung::GetIcon");
    return 0;
}

bool TKavFktZwangsfuehrung::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktZwangsfuehrung::AllowChild");
    return false;
}

void TKavFktZwangsfuehrung::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktZwangsfuehrung::Write");
    // Read before the base writes its fields into the record, because ErneuereNebenDatensatz needs
    // the Next that stood there on entry to find the old side records.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    // Copies four consecutive texts into one record. With nErsterText = etEin1 (4) and i = 2, text
    // 6 (etAus1) goes into String3 of the side record.
    const auto Schreibe = [this](TDatenStruktur& d, bool bHauptsatz, int nErsterText) {
        const std::vector<AnsiString*> lstFelder = TextFelder(d, bHauptsatz);
        for (std::size_t i = 0; i < lstFelder.size(); ++i)
            *lstFelder[i] = m_asText[nErsterText + static_cast<int>(i)];
    };
    Schreibe(rDatensatz, true, etZwangEin1);
    TDatenStruktur* pNeben1 = ErneuereNebenDatensatz(rDatensatz, nAltNext);
    if (pNeben1 == nullptr)
        return; // no record to chain the second one from
    Schreibe(*pNeben1, false, etEin1);
    // The first side record has no follower at this point, so its Next is cleared before the
    // second one is requested from it. If that request yields null, the chain ends here and the
    // last four texts are not stored.
    pNeben1->Next = 0;
    if (TDatenStruktur* pNeben2 = GetNewNebenDatensatz(*pNeben1))
        Schreibe(*pNeben2, false, etUm1);
}

bool TKavFktZwangsfuehrung::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktZwangsfuehrung::AllowDrop");
    return false;
}

void TKavFktZwangsfuehrung::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktZwangsfuehrung::Drop");
}

void TKavFktZwangsfuehrung::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                            int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktZwangsfuehrung::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // On false the rows below the group title are not added.
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    // The caption of row 27 has always lacked its closing parenthesis.
    static const char* const apszCaption[etAnzahl] = {
        "Abbildungstext für 'Zwangsgeführt EIN' (Sprache 1)",
        "Abbildungstext für 'Zwangsgeführt EIN' (Sprache 2)",
        "Abbildungstext für 'Zwangsgeführt AUS' (Sprache 1)",
        "Abbildungstext für 'Zwangsgeführt AUS' (Sprache 2)",
        "Abbildungstext für 'Nicht zwangsgeführt EIN' (Sprache 1)",
        "Abbildungstext für 'Nicht zwangsgeführt EIN' (Sprache 2)",
        "Abbildungstext für 'Nicht zwangsgeführt AUS' (Sprache 1)",
        "Abbildungstext für 'Nicht zwangsgeführt AUS' (Sprache 2)",
        "Abbildungstext für 'Nicht zwangsgeführt UM' (Sprache 1)",
        "Abbildungstext für 'Nicht zwangsgeführt UM' (Sprache 2",
        "Abbildungstext für 'Zwangsführung aus' (Sprache 1)",
        "Abbildungstext für 'Zwangsführung aus' (Sprache 2)",
    };
    // One index ties caption, row id and text together: i = 6 gives row 24, the caption for 'Nicht
    // zwangsgeführt AUS' (Sprache 1) and etAus1. The length limit passed is the whole line of 22,
    // whatever the value column is.
    for (int i = 0; i < etAnzahl; ++i)
        AddRowEditFeld(pGrid, Ansi(apszCaption[i]), nRowErsterText + i, m_asText[i], 0, true, m_nMaxZeilenLaenge);
    AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nMaxZeilenLaenge), nRowXPosition,
                   m_nMaxZeilenLaenge, 1, 1, m_nXPositionDesWertes, 0, true);
    // The knob row comes last, so returning here drops that row alone.
    if (!GetParamAnwahlUeberDrehknopfMoeglich())
        return;
    AddRowDrehknopf(pGrid, {TComboWert(Ansi("Auswahlmenü"), efdAuswahlmenue, -1, -1, -1)});
}

void TKavFktZwangsfuehrung::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktZwangsfuehrung::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    // Mirror of the lambda in Write; both go through TextFelder, so a text is read from the same
    // field it was written to.
    const auto Lies = [this](TDatenStruktur& d, bool bHauptsatz, int nErsterText) {
        const std::vector<AnsiString*> lstFelder = TextFelder(d, bHauptsatz);
        for (std::size_t i = 0; i < lstFelder.size(); ++i)
            m_asText[nErsterText + static_cast<int>(i)] = *lstFelder[i];
    };
    Lies(rDatensatz, true, etZwangEin1);
    // The host answers an empty record for a Next it does not know: its texts become empty, and its
    // Next 0 ends the chain.
    const auto Neben = [this](int nNext) { return nNext > 0 ? GetDatensatz(m_nSystemHandle, nNext) : nullptr; };
    TDatenStruktur* pNeben1 = Neben(rDatensatz.Next);
    // The second side record can be reached only through the first, so without it the texts from
    // index 4 on keep their present contents.
    if (pNeben1 == nullptr)
        return;
    Lies(*pNeben1, false, etEin1);
    if (TDatenStruktur* pNeben2 = Neben(pNeben1->Next))
        Lies(*pNeben2, false, etUm1);
}

bool TKavFktZwangsfuehrung::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktZwangsfuehrung::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktZwangsfuehrung::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktZwangsfuehrung::GlobalParameterEnabled");
    return false;
}

int TKavFktZwangsfuehrung::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                                AnsiString& sMeldung)
{
    LOGFKT("TKavFktZwangsfuehrung::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The four texts of one record from nErsterText on, each under the id of its row.
    const auto Schreibe = [this](TDatenStruktur& d, bool bHauptsatz, int nErsterText) {
        const std::vector<AnsiString*> lstFelder = TextFelder(d, bHauptsatz);
        for (std::size_t i = 0; i < lstFelder.size(); ++i) {
            // The index in the array also gives the row id. For String3 of the second side record,
            // i = 2 and nErsterText = 8 make text 10, which is row 28.
            const int nText = nErsterText + static_cast<int>(i);
            WriteParameter(*lstFelder[i], m_asText[nText], nRowErsterText + nText);
        }
    };
    // Param4, Param7 and the main texts are handled before the chain is looked up, so a missing
    // side record does not hold them back.
    WriteParameter(pDatensatz->Param4, m_eFktDrueckenDesDrehknopfes, nRowDrehknopf);
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, nRowXPosition);
    Schreibe(*pDatensatz, true, etZwangEin1);

    // Deleting the filtered table writes the changed side records back into the table.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pGefiltert = KinderDesZiels(*pTabelle, *pDatensatz);
    if (!pGefiltert)
        return -9;
    // The chain is searched in the filtered table, which must live until the texts are in. It is
    // destroyed on return, on the early returns below as well, so a change to the first side
    // record still reaches pTabelle when the second is missing.
    const std::vector<TDatenStruktur*> lstKette = NebenKette(*pGefiltert, pDatensatz->Next);
    if (lstKette.empty())
        return FehlenderNebenDatensatz(*pDatensatz, 1, sMeldung);
    Schreibe(*lstKette[0], false, etEin1);
    if (lstKette.size() < 2)
        return FehlenderNebenDatensatz(*pDatensatz, 2, sMeldung);
    Schreibe(*lstKette[1], false, etUm1);
    // Removes whatever message the caller passed in, so text in it after the call goes with a
    // missing side record.
    sMeldung = "";
    return 4;
}

void TKavFktZwangsfuehrung::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktZwangsfuehrung::SetDefaultFunctionValues");
    m_eFktDrueckenDesDrehknopfes = efdAuswahlmenue;
    // In the order of TText, German before English for each state.
    static const char* const apszText[etAnzahl] = {"Zw. EIN", "Force ON", "Zw. AUS", "Force OFF", "EIN",     "ON",
                                                   "AUS",     "OFF",      "UM",      "TOGGLE",    "Zw. aus", "Force off"};
    for (int i = 0; i < etAnzahl; ++i)
        m_asText[i] = apszText[i];
    // Leaves room for all defaults: the longest, "Force OFF", has 9 characters and ends at column
    // 3 + 9 - 1 = 11 of 22.
    m_nXPositionDesWertes = 3;
}

// --- Grid handlers ----------------------------------------------------------------------------------

AnsiString* TKavFktZwangsfuehrung::TextVonZeile(int nRowId)
{
    LOGFKT("TKavFktZwangsfuehrung::TextVonZeile");
    // Keeps the index within 0 to 11; row 24, for example, gives index 6. The result points at the
    // member itself, so GridEditChange can have the text replaced in place.
    if (nRowId < nRowErsterText || nRowId > nRowLetzterText)
        return nullptr;
    return &m_asText[nRowId - nRowErsterText];
}

void TKavFktZwangsfuehrung::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktZwangsfuehrung::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    if (pCombo == nullptr)
        return;
    TGridAenderung Aenderung;
    int nWert = -1;
    // ItemValue fills nWert, and the value is used only when the call reports success, so the
    // initial -1 is not taken over.
    if (Cell.nRowId == nRowDrehknopf && pCombo->ItemValue(nWert))
        UebernimmDrehknopf(nWert, m_bGeaendert, Aenderung);
    // Reached for other rows too; Aenderung then still has its initial state.
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktZwangsfuehrung::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktZwangsfuehrung::GridEditChange");
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
    AnsiString* pText = TextVonZeile(Cell.nRowId);
    // A null or foreign sender makes the cast null. Rows without a text also leave here, before
    // the closing step that the combo and spin handlers run for any row.
    if (pEdit == nullptr || pText == nullptr)
        return;
    TGridAenderung Aenderung;
    UebernimmEditText(*pEdit, *pText, m_bGeaendert, Aenderung);
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktZwangsfuehrung::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktZwangsfuehrung::GridSpinEditChange");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
    if (pSpin == nullptr)
        return;
    TGridAenderung Aenderung;
    if (Cell.nRowId == nRowXPosition)
        UebernimmXPosition(pSpin->Value(), m_bGeaendert, Aenderung);
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktZwangsfuehrung::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& /*Cell*/, int /*nCol*/,
                                         int /*nRow*/)
{
    LOGFKT("TKavFktZwangsfuehrung::GridExitCell");
    // Uses the same m_bGeaendert that the three change handlers pass on, which is how an edit made
    // earlier is known when the cell is left.
    ZelleVerlassen(pGrid, pSender, m_bGeaendert);
}

void TKavFktZwangsfuehrung::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow, int /*nState*/)
{
    LOGFKT("TKavFktZwangsfuehrung::GridGroupTitleClick");
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

void TKavFktZwangsfuehrung::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktZwangsfuehrung::GridEllipseClick");
}

void TKavFktZwangsfuehrung::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                     int /*nRow*/)
{
    LOGFKT("TKavFktZwangsfuehrung::GridExit");
}

void TKavFktZwangsfuehrung::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                 int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktZwangsfuehrung::GridSpinEditOverflow");
}

void TKavFktZwangsfuehrung::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                  int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktZwangsfuehrung::GridSpinEditUnderflow");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktZwangsfuehrung::CreateObjects()
{
    LOGFKT("TKavFktZwangsfuehrung::CreateObjects");
    // Function name and line number are passed along for the detail box that appears when the line
    // cannot be found.
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktZwangsfuehrung::CreateObjects", __LINE__);
    if (pZeile == nullptr)
        return false;

    // Used for both the object and its register, so the two names stay alike. Ansi is applied
    // because the literal contains an umlaut.
    const AnsiString sZwangsfuehrung = Ansi("Zwangsführung, EIS 8");
    // The two numbers after each object name are its size in bits and its identifier: 1 and 3 for
    // switching, 2 and 18 for forced operation.
    std::list<tagRecModifyE2iData> lstEintraege = {ObjektEintrag(pZeile, "Schalten, EIS 8", 1, 3, -10),
                                                   ObjektEintrag(pZeile, sZwangsfuehrung, 2, 18, -10),
                                                   RegisterEintrag(pZeile, "Zeilenregister:" + sZwangsfuehrung, 1)};
    return SendeEintraege(lstEintraege, this);
}

} // namespace NobexKavFkt
