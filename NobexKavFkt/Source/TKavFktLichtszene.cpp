/*
 * Moves the settings of a light-scene line function between its data record, the parameter grid
 * and the host. SetDefaultFunctionValues or InitFromDB fills the fields, BuildInfoWindow turns
 * them into rows, and the grid handlers take edits back and end in GridHandlerAbschluss with a
 * TGridAenderung that says what has to follow. Texts, column and knob action are taken over on
 * change, scene number and selection functions only when the cell is left. m_bGeaendert gathers
 * display changes until GridExitCell passes it on. Language 2 lives in a side record, so saving,
 * loading and sharing each handle two records.
 */
#include "TKavFktLichtszene.h"

#include <algorithm>
#include <list>
#include <memory>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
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
constexpr const char* pszQuelle = "KavFktLichtszene";

// Row ids of the grid, also the ids of the shared parameters.
constexpr int nRowGruppe = 15;
// One number ties together the row added in BuildInfoWindow, the Cell.nRowId tested in the
// handlers and the id given to WriteParameter. The ids must stay distinct, since the handlers tell
// the rows apart by them alone.
constexpr int nRowDrehknopf = 16;
constexpr int nRowXPosition = 17;
constexpr int nRowAbrufen1 = 18;
constexpr int nRowAbrufen2 = 19;
constexpr int nRowSpeichern1 = 20;
constexpr int nRowSpeichern2 = 21;
constexpr int nRowSzenenNummer = 22;
constexpr int nRowAuswahlfunktionen = 23;

// Limits for the spin edit in BuildInfoWindow. The row title there spells out 1..64 as fixed text,
// so it has to change together with these two values.
constexpr int nMinSzene = 1;
constexpr int nMaxSzene = 64;

// Names the scene object and, behind a prefix, the register entry, so a change here renames both
// in CreateObjects.
constexpr const char* pszSzenenObjekt = "Lichtszenennebenestelle, EIS 6";

// The initialiser registers the factory under number 10 during static initialisation; no code in
// this unit reads the flag. A function made this way starts with handle 0.
const bool bRegistriert = TKavFktRegister::Registriere(10, [](const TKavFktRegister::TErzeugung& e) {
    return std::make_unique<TKavFktLichtszene>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
});

} // namespace

TKavFktLichtszene::TKavFktLichtszene(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                     int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktLichtszene::TKavFktLichtszene");
    SetGlobalParameter();
}

TKavFktLichtszene::~TKavFktLichtszene()
{
    LOGFKT("TKavFktLichtszene::~TKavFktLichtszene");
}

bool TKavFktLichtszene::CheckTextLength(const AnsiString& sText) const
{
    LOGFKT("TKavFktLichtszene::CheckTextLength");
    // The column counts in full: at x = 13 a text of 9 characters gives 22 and passes, one of 10
    // gives 23 and fails.
    return sText.Length() + m_nXPositionDesWertes <= m_nMaxXPosition;
}

bool TKavFktLichtszene::CheckXPosition(int nX) const
{
    LOGFKT("TKavFktLichtszene::CheckXPosition");
    // There is one column for all four texts, so the longest decides. The default texts have 7, 4,
    // 9 and 5 characters, which makes nLaengste 9. With four empty texts it is 0, and columns up
    // to 22 pass.
    const int nLaengste = std::max({m_sTextAbrufen1.Length(), m_sTextAbrufen2.Length(), m_sTextSpeichern1.Length(),
                                    m_sTextSpeichern2.Length()});
    return nLaengste + nX <= m_nMaxXPosition;
}

void TKavFktLichtszene::SetGlobalParameter()
{
    LOGFKT("TKavFktLichtszene::SetGlobalParameter");
    // Emptied first so that a repeated call starts afresh. The ids inserted below are the ones
    // WriteGlobalParameter hands to WriteParameter; a new shared field needs an entry in both
    // places.
    ClearGlobalParameterMap();
    for (const int nId : {nRowAbrufen1, nRowAbrufen2, nRowSpeichern1, nRowSpeichern2, nRowSzenenNummer,
                          nRowAuswahlfunktionen, nRowDrehknopf, nRowXPosition})
        InsertGlobalParameter(nId);
}

int TKavFktLichtszene::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktLichtszene::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TKavFktLichtszene::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TKavFktLichtszene::GetName");
    return TFunktionBasisKav::GetName(false);
}

int TKavFktLichtszene::GetTyp() const
{
    LOGFKT("TKavFktLichtszene::GetTyp");
    return ncKavFktLichtszene;
}

int TKavFktLichtszene::ListStyle() const
{
    LOGFKT("TKavFktLichtszene::ListStyle");
    return 1;
}

int TKavFktLichtszene::GetIcon() const
{
    LOGFKT("TKavFktLichtszene::GetIcon");
    return 0;
}

bool TKavFktLichtszene::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktLichtszene::AllowChild");
    return false;
}

void TKavFktLichtszene::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktLichtszene::Write");
    // Read before the base class fills the record, because ErneuereNebenDatensatz needs the link
    // to the previous side record, whatever happens to Next in between.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    rDatensatz.String4 = m_sTextAbrufen1;
    rDatensatz.String5 = m_sTextSpeichern1;
    rDatensatz.Param9 = m_nSzenenNummer;
    rDatensatz.Param10 = m_eAuswahlfunktionen;
    // The main record has no field for the texts of language 2. Both records use String4 for
    // recall and String5 for store, and InitFromDB and WriteGlobalParameter depend on the same
    // layout.
    if (TDatenStruktur* pNeben = ErneuereNebenDatensatz(rDatensatz, nAltNext)) {
        pNeben->String4 = m_sTextAbrufen2;
        pNeben->String5 = m_sTextSpeichern2;
    }
}

bool TKavFktLichtszene::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktLichtszene::AllowDrop");
    return false;
}

void TKavFktLichtszene::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktLichtszene::Drop");
}

void TKavFktLichtszene::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                        int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktLichtszene::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // Takes the group state that GridGroupTitleClick changes; on false the rows below are left
    // out.
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    AddRowEditFeld(pGrid, Ansi("Abbildungstext für 'Abrufen' (Sprache 1)"), nRowAbrufen1, m_sTextAbrufen1, 0, true,
                   m_nMaxXPosition);
    AddRowEditFeld(pGrid, Ansi("Abbildungstext für 'Abrufen' (Sprache 2)"), nRowAbrufen2, m_sTextAbrufen2, 0, true,
                   m_nMaxXPosition);
    AddRowEditFeld(pGrid, Ansi("Abbildungstext für 'Speichern' (Sprache 1)"), nRowSpeichern1, m_sTextSpeichern1, 0,
                   true, m_nMaxXPosition);
    AddRowEditFeld(pGrid, Ansi("Abbildungstext für 'Speichern' (Sprache 2)"), nRowSpeichern2, m_sTextSpeichern2, 0,
                   true, m_nMaxXPosition);
    AddRowSpinEdit(pGrid, "Lichtszenennummer (1..64)", nRowSzenenNummer, nMaxSzene, nMinSzene, 1, m_nSzenenNummer, 0,
                   true);
    AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nMaxXPosition), nRowXPosition, m_nMaxXPosition, 1,
                   1, m_nXPositionDesWertes, 0, true);
    // The rows above do not depend on the knob. The knob row needs a line that allows it, and row
    // 23 also needs the selection menu as knob action, so a new knob action changes which rows
    // exist.
    if (!GetParamAnwahlUeberDrehknopfMoeglich())
        return;
    AddRowDrehknopf(pGrid, {TComboWert(Ansi("Auswahlmenü"), efdAuswahlmenue, -1, -1, -1)});
    if (m_eFktDrueckenDesDrehknopfes != efdAuswahlmenue)
        return;
    // The second argument of each entry is the enum value that GridExitCell gets through ItemValue
    // and casts to TEnumLichtszene, so it must be a valid enumerator.
    const std::list<TComboWert> lstAuswahl = {TComboWert("Abrufen", elsAbrufen, -1, -1, -1),
                                              TComboWert("Abrufen / Speichern", elsAbrufenSpeichern, -1, -1, -1)};
    AddRowComboBox(pGrid, "Auswahlfunktionen", nRowAuswahlfunktionen, lstAuswahl, m_eAuswahlfunktionen, 0, true);
}

void TKavFktLichtszene::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktLichtszene::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    m_sTextAbrufen1 = rDatensatz.String4;
    m_sTextSpeichern1 = rDatensatz.String5;
    m_nSzenenNummer = rDatensatz.Param9;
    // Only the low byte of Param10 is used: a stored 257 (0x0101) loads as 1.
    m_eAuswahlfunktionen = static_cast<TEnumLichtszene>(LOBYTE(rDatensatz.Param10));
    if (const TDatenStruktur* pNeben = GetGeladenenNebenDatensatz(rDatensatz.Next)) {
        m_sTextAbrufen2 = pNeben->String4;
        m_sTextSpeichern2 = pNeben->String5;
    }
}

bool TKavFktLichtszene::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktLichtszene::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktLichtszene::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktLichtszene::GlobalParameterEnabled");
    return false;
}

int TKavFktLichtszene::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                            AnsiString& sMeldung)
{
    LOGFKT("TKavFktLichtszene::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    WriteParameter(pDatensatz->Param4, m_eFktDrueckenDesDrehknopfes, nRowDrehknopf);
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, nRowXPosition);
    WriteParameter(pDatensatz->String4, m_sTextAbrufen1, nRowAbrufen1);
    WriteParameter(pDatensatz->String5, m_sTextSpeichern1, nRowSpeichern1);
    WriteParameter(pDatensatz->Param9, m_nSzenenNummer, nRowSzenenNummer);
    WriteParameter(pDatensatz->Param10, m_eAuswahlfunktionen, nRowAuswahlfunktionen);

    // The target's side record: the record below the target that its Next names. The filtered copy
    // writes its change back into the table when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder = KinderDesZiels(*pTabelle, *pDatensatz);
    // pNeben below points into pKinder, so pKinder has to live until both texts are written. It is
    // destroyed on return, and that is when the side record reaches the table.
    if (!pKinder)
        return -9;
    TDatenStruktur* pNeben = ErsterNebenDatensatz(*pKinder, pDatensatz->Next);
    if (pNeben == nullptr)
        return FehlenderNebenDatensatz(*pDatensatz, 1, sMeldung);
    WriteParameter(pNeben->String4, m_sTextAbrufen2, nRowAbrufen2);
    WriteParameter(pNeben->String5, m_sTextSpeichern2, nRowSpeichern2);
    sMeldung = "";
    return 4;
}

void TKavFktLichtszene::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktLichtszene::SetDefaultFunctionValues");
    m_sTextAbrufen1 = "Abrufen";
    m_sTextAbrufen2 = "Call";
    m_sTextSpeichern1 = "Speichern";
    m_sTextSpeichern2 = "Store";
    m_nSzenenNummer = 1;
    m_eAuswahlfunktionen = elsAbrufen;
    m_eFktDrueckenDesDrehknopfes = efdAuswahlmenue;
    // The highest column at which the default texts still pass CheckXPosition: "Speichern" has 9
    // characters, and 9 + 13 = 22. A longer default text needs a smaller column.
    m_nXPositionDesWertes = 13;
}

// --- Grid handlers ----------------------------------------------------------------------------------

AnsiString* TKavFktLichtszene::TextVonZeile(int nRowId)
{
    LOGFKT("TKavFktLichtszene::TextVonZeile");
    // Hands out the address of the member itself, so the assignment in GridEditChange changes the
    // stored text. A further text row needs its own case here, or its edits are ignored.
    switch (nRowId) {
    case nRowAbrufen1:
        return &m_sTextAbrufen1;
    case nRowAbrufen2:
        return &m_sTextAbrufen2;
    case nRowSpeichern1:
        return &m_sTextSpeichern1;
    case nRowSpeichern2:
        return &m_sTextSpeichern2;
    default:
        return nullptr;
    }
}

void TKavFktLichtszene::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktLichtszene::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    TGridAenderung Aenderung;
    int nWert = -1;
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    // ItemValue is asked last, so it is called only for the knob row. Row 23 is a combo box too,
    // but its choice is taken over in GridExitCell.
    if (Cell.nRowId == nRowDrehknopf && pCombo != nullptr && pCombo->ItemValue(nWert))
        UebernimmDrehknopf(nWert, m_bGeaendert, Aenderung); // row 23 follows the knob action
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktLichtszene::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktLichtszene::GridEditChange");
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    if (pEdit == nullptr)
        return;
    TGridAenderung Aenderung;
    AnsiString* pText = TextVonZeile(Cell.nRowId);
    // A display text is at most one line long, whatever the editor let through.
    const AnsiString sNeu = pEdit->Text().SubString(1, m_nMaxXPosition);
    // The comparison uses the shortened text: if 22 characters are stored and a 23rd is added at
    // the end, the cut result equals the stored text and nothing is written.
    if (pText != nullptr && sNeu != *pText) {
        *pText = sNeu;
        m_bGeaendert = true;
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktLichtszene::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktLichtszene::GridSpinEditChange");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
    if (pSpin == nullptr)
        return;
    TGridAenderung Aenderung;
    // The scene number is a spin row as well but waits for GridExitCell, so values passed on the
    // way to the final one are not stored.
    if (Cell.nRowId == nRowXPosition)
        UebernimmXPosition(pSpin->Value(), m_bGeaendert, Aenderung);
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktLichtszene::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktLichtszene::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    TGridAenderung Aenderung;
    if (const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
        pCombo != nullptr && Cell.nRowId == nRowAuswahlfunktionen) {
        int nWert = -1;
        // The stored value is compared only after ItemValue succeeded, so the initial -1 is never
        // taken over as a choice.
        if (pCombo->ItemValue(nWert) && nWert != m_eAuswahlfunktionen) {
            m_eAuswahlfunktionen = static_cast<TEnumLichtszene>(nWert);
            m_bGeaendert = true;
            Aenderung.bWrite = true;
            Aenderung.bAndere = true;
        }
    } else if (const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
               pSpin != nullptr && Cell.nRowId == nRowSzenenNummer) {
        // The scene number does not change what the panel must hold: no resources mark.
        if (pSpin->Value() != m_nSzenenNummer) {
            m_nSzenenNummer = pSpin->Value();
            Aenderung.bWrite = true;
            Aenderung.bAndere = true;
        }
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
    // m_bGeaendert may stem from an earlier text, column or knob change, so the call is made even
    // when the cell being left changed nothing.
    MeldeRessourcenAenderung(m_bGeaendert);
}

void TKavFktLichtszene::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow, int /*nState*/)
{
    LOGFKT("TKavFktLichtszene::GridGroupTitleClick");
    // The state kept here is what BuildInfoWindow hands to AddRowFunktionsparameter when the grid
    // is built again.
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

void TKavFktLichtszene::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktLichtszene::GridEllipseClick");
}

void TKavFktLichtszene::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                 int /*nRow*/)
{
    LOGFKT("TKavFktLichtszene::GridExit");
}

void TKavFktLichtszene::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                             int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktLichtszene::GridSpinEditOverflow");
}

void TKavFktLichtszene::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                              int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktLichtszene::GridSpinEditUnderflow");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktLichtszene::CreateObjects()
{
    LOGFKT("TKavFktLichtszene::CreateObjects");
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktLichtszene::CreateObjects", __LINE__);
    if (pZeile == nullptr)
        return false;

    // Both entries go out in one call, so one result stands for object and register together.
    std::list<tagRecModifyE2iData> lstEintraege = {
        ObjektEintrag(pZeile, pszSzenenObjekt, 8, 16, -10), // 1 byte
        RegisterEintrag(pZeile, AnsiString("Zeilenregister:") + pszSzenenObjekt, 1)};
    return SendeEintraege(lstEintraege, this);
}

} // namespace NobexKavFkt
