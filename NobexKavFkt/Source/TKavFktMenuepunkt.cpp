/*
 * Keeps the knob action of a menu line in step with the level-2 menu below that line.
 * ModifyDisplayEbene2 asks the host to create or delete this menu: CreateObjects calls it for a
 * new function, GridComboBoxChange for a changed action, which is stored only after the host
 * agreed. Which rows BuildInfoWindow shows depends on the action and the heading flag, so a change
 * of either asks for a new view. m_bGeaendert collects display changes until GridExitCell passes
 * it on.
 */
#include "TKavFktMenuepunkt.h"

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
constexpr const char* pszQuelle = "KavFktMenuepunkt";

// Row ids of the grid, also the ids of the shared parameters.
constexpr int nRowGruppe = 15;
constexpr int nRowDrehknopf = 16;
constexpr int nRowXPosition = 17;
// Row 18 is the heading flag here but a text row in TKavFktLichtszene: row ids hold only within
// one function class.
constexpr int nRowUeberschrift = 18;

// User-device codes of the level-2 menu below the line.
constexpr std::uint8_t bCodeDisplayEbene2Anlegen = 51;
constexpr std::uint8_t bCodeDisplayEbene2Loeschen = 52;

const bool bRegistriert = TKavFktRegister::Registriere(12, [](const TKavFktRegister::TErzeugung& e) {
    return std::make_unique<TKavFktMenuepunkt>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
});

} // namespace

TKavFktMenuepunkt::TKavFktMenuepunkt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                     int nHandle)
    : TFunktionBasisKav(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktMenuepunkt::TKavFktMenuepunkt");
    // Same column as in SetDefaultFunctionValues, so the field holds 3 even before defaults or a
    // record are applied.
    m_nXPositionDesWertes = 3;
    SetGlobalParameter();
}

TKavFktMenuepunkt::~TKavFktMenuepunkt()
{
    LOGFKT("TKavFktMenuepunkt::~TKavFktMenuepunkt");
}

// Returns true when the host made the change to the level-2 menu or none was needed. It must be
// called while m_eFktDrueckenDesDrehknopfes still holds the old action: going from
// efdSprungInUnterebene to efdKeineFunktion sends 52, but with the member already overwritten the
// shortcut would return true and the menu would stay.
bool TKavFktMenuepunkt::ModifyDisplayEbene2(TEnumFktDrueckenDesDrehknopfes eNeu)
{
    LOGFKT("TKavFktMenuepunkt::ModifyDisplayEbene2");
    TDataBasis* pZeile = GetDataPointerFromHandle(m_nParentHandle);
    // Checked before the shortcut below, so a missing line fails the call even when the menu would
    // not have to change.
    if (pZeile == nullptr) {
        _ShowDetailMessageBox(AnsiString("Vorgang wurde durch einen Fehler abgebrochen."), AnsiString("Fehler"),
                              "Parent not found. Handle: " + IntToStr(m_nParentHandle), AnsiString(pszQuelle),
                              IntToStr(__LINE__), AnsiString("TKavFktMenuepunkt::ModifyDisplayEbene2"),
                              MB_ICONWARNING);
        return false;
    }
    // No request if neither the old nor the new action is the submenu jump, for example from no
    // function to the alarm page. If both are, 51 is sent; CreateObjects relies on that.
    if (eNeu != efdSprungInUnterebene && m_eFktDrueckenDesDrehknopfes != efdSprungInUnterebene)
        return true;
    tagWmUserDevice Anfrage;
    // Handle and pointer both name the line, not this function, because the level-2 menu hangs
    // below the line.
    Anfrage.nHandle = m_nParentHandle;
    Anfrage.bCode = eNeu == efdSprungInUnterebene ? bCodeDisplayEbene2Anlegen : bCodeDisplayEbene2Loeschen;
    Anfrage.pObject = pZeile;
    return SendeUserDevice(Anfrage) != 0;
}

void TKavFktMenuepunkt::SetGlobalParameter()
{
    LOGFKT("TKavFktMenuepunkt::SetGlobalParameter");
    ClearGlobalParameterMap();
    // The knob action, row 16, is not shared, unlike in the light-scene function.
    // WriteGlobalParameter sends no request to the host, so a copied submenu jump would arrive
    // without its level-2 menu.
    for (const int nId : {nRowUeberschrift, nRowXPosition})
        InsertGlobalParameter(nId);
}

int TKavFktMenuepunkt::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktMenuepunkt::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TKavFktMenuepunkt::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TKavFktMenuepunkt::GetName");
    return TFunktionBasisKav::GetName(false);
}

int TKavFktMenuepunkt::GetTyp() const
{
    LOGFKT("TKavFktMenuepunkt::GetTyp");
    return ncKavFktMenuepunkt;
}

int TKavFktMenuepunkt::ListStyle() const
{
    LOGFKT("TKavFktMenuepunkt::ListStyle");
    return 1;
}

int TKavFktMenuepunkt::GetIcon() const
{
    LOGFKT("TKavFktMenuepunkt::GetIcon");
    return 0;
}

bool TKavFktMenuepunkt::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktMenuepunkt::AllowChild");
    return false;
}

void TKavFktMenuepunkt::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktMenuepunkt::Write");
    TFunktionBasisKav::Write(rDatensatz);
    // The one field added to those of the base class; InitFromDB reads it back from the same
    // place, so both must change together.
    rDatensatz.Bool4 = m_bZeilentextAlsUeberschrift;
}

bool TKavFktMenuepunkt::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktMenuepunkt::AllowDrop");
    return false;
}

void TKavFktMenuepunkt::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TKavFktMenuepunkt::Drop");
}

void TKavFktMenuepunkt::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                        int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TKavFktMenuepunkt::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // Stands before the group title, so a line that does not allow the knob gets no rows at all.
    if (!GetParamAnwahlUeberDrehknopfMoeglich())
        return;
    if (!AddRowFunktionsparameter(pGrid, m_eGroupTitleState, bErsteZeileAnhaengen))
        return;
    std::list<TComboWert> lstKnopf = {TComboWert("Keine Funktion", efdKeineFunktion, -1, -1, -1)};
    // The submenu jump is offered only on a line of display level 1, in keeping with the default
    // in SetDefaultFunctionValues.
    if (IsZeileFromDisplayEbene1())
        lstKnopf.emplace_back("Sprung in Unterebene", efdSprungInUnterebene, -1, -1, -1);
    lstKnopf.emplace_back("Sprung zur Alarmseite", efdSprungZurAlarmseite, -1, -1, -1);
    lstKnopf.emplace_back("Sprung zur Lichtszenenseite", efdSprungZurLichtszenenseite, -1, -1, -1);
    lstKnopf.emplace_back(Ansi("Sprung 'Zurück'"), efdSprungZurueck, -1, -1, -1);
    AddRowComboBox(pGrid, Ansi("Funktion bei Drücken des Drehknopfes"), nRowDrehknopf, lstKnopf,
                   m_eFktDrueckenDesDrehknopfes, 0, true);
    // For the other actions the heading flag and the column keep their values but are not shown.
    if (m_eFktDrueckenDesDrehknopfes != efdSprungInUnterebene &&
        m_eFktDrueckenDesDrehknopfes != efdSprungZurLichtszenenseite)
        return;
    AddRowComboBoxYesList(pGrid, Ansi("Zeilentext als Überschrift"), nRowUeberschrift,
                          m_bZeilentextAlsUeberschrift ? 1 : 0, 0, true);
    // The column row exists only while the heading is on, which is why toggling the flag sets
    // bAnsicht in GridComboBoxChange.
    if (!m_bZeilentextAlsUeberschrift)
        return;
    AddRowSpinEdit(pGrid, Format(Ansi("X-Position der Überschrift (1..%d)"), m_nMaxXPosition), nRowXPosition,
                   m_nMaxXPosition, 1, 1, m_nXPositionDesWertes, 0, true);
}

void TKavFktMenuepunkt::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktMenuepunkt::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    m_bZeilentextAlsUeberschrift = rDatensatz.Bool4;
}

bool TKavFktMenuepunkt::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TKavFktMenuepunkt::Einfuegen");
    return EinfuegenEigenenTyp(mapDatensaetze);
}

bool TKavFktMenuepunkt::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktMenuepunkt::GlobalParameterEnabled");
    return false;
}

int TKavFktMenuepunkt::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                            AnsiString& sMeldung)
{
    LOGFKT("TKavFktMenuepunkt::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, nRowXPosition);
    WriteParameter(pDatensatz->Bool4, m_bZeilentextAlsUeberschrift, nRowUeberschrift);
    sMeldung = "";
    return 4;
}

void TKavFktMenuepunkt::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktMenuepunkt::SetDefaultFunctionValues");
    m_nXPositionDesWertes = 3;
    // Sets the field without asking the host; that waits for CreateObjects. A level-1 line then
    // sends 51, while another line has efdKeineFunktion and sends nothing.
    m_eFktDrueckenDesDrehknopfes = IsZeileFromDisplayEbene1() ? efdSprungInUnterebene : efdKeineFunktion;
    m_bZeilentextAlsUeberschrift = true;
}

// --- Grid handlers ----------------------------------------------------------------------------------

void TKavFktMenuepunkt::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktMenuepunkt::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nWert = -1;
    if (pCombo == nullptr || !pCombo->ItemValue(nWert))
        return;
    TGridAenderung Aenderung;
    // Comparing with the stored action keeps a repeated choice of the submenu jump from sending 51
    // again, since ModifyDisplayEbene2 does not filter that case.
    if (Cell.nRowId == nRowDrehknopf && nWert != m_eFktDrueckenDesDrehknopfes) {
        const auto eNeu = static_cast<TEnumFktDrueckenDesDrehknopfes>(nWert);
        // The host is asked before the field is set: the call needs the old action, and after a
        // refusal the stored action is unchanged.
        if (ModifyDisplayEbene2(eNeu)) {
            m_eFktDrueckenDesDrehknopfes = eNeu;
            m_bGeaendert = true;
            Aenderung.bWrite = true;
            Aenderung.bAbgleich = true; // the level-2 menu came or went
        }
        // Also after a refusal: the grid shows the stored action again.
        Aenderung.bAnsicht = true;
    } else if (Cell.nRowId == nRowUeberschrift && (nWert != 0) != m_bZeilentextAlsUeberschrift) {
        m_bZeilentextAlsUeberschrift = nWert != 0;
        m_bGeaendert = true;
        Aenderung.bWrite = true;
        Aenderung.bAnsicht = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

void TKavFktMenuepunkt::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktMenuepunkt::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    TGridAenderung Aenderung;
    if (const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender); pSpin != nullptr && Cell.nRowId == nRowXPosition)
        UebernimmXPosition(pSpin->Value(), m_bGeaendert, Aenderung);
    GridHandlerAbschluss(Aenderung, nCol, nRow);
    // GridComboBoxChange sets m_bGeaendert too, so a change made there is passed on when a cell is
    // left, whichever row that is.
    MeldeRessourcenAenderung(m_bGeaendert);
}

void TKavFktMenuepunkt::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nCol, int nRow, int /*nState*/)
{
    LOGFKT("TKavFktMenuepunkt::GridGroupTitleClick");
    if (Cell.nRowId == nRowGruppe)
        KlappeGruppe(m_eGroupTitleState, nCol, nRow);
}

void TKavFktMenuepunkt::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktMenuepunkt::GridEditChange");
}

void TKavFktMenuepunkt::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktMenuepunkt::GridEllipseClick");
}

void TKavFktMenuepunkt::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                 int /*nRow*/)
{
    LOGFKT("TKavFktMenuepunkt::GridExit");
}

void TKavFktMenuepunkt::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    // The column is taken over in GridExitCell, so stepping through values does not write each
    // one.
    LOGFKT("TKavFktMenuepunkt::GridSpinEditChange");
}

void TKavFktMenuepunkt::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                             int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktMenuepunkt::GridSpinEditOverflow");
}

void TKavFktMenuepunkt::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                              int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktMenuepunkt::GridSpinEditUnderflow");
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktMenuepunkt::CreateObjects()
{
    // New and stored action are the same value here, so the call sends 51 for the submenu jump or
    // returns true without a request; 52 cannot occur. A missing line still makes it fail.
    LOGFKT("TKavFktMenuepunkt::CreateObjects");
    // The level-2 menu is asked for here rather than with the defaults: the line's factory acts only on
    // this result, so a menu the host refuses fails the change of function, where a refusal noticed
    // with the defaults would leave "Sprung in Unterebene" with no level 2 below it.
    return ModifyDisplayEbene2(m_eFktDrueckenDesDrehknopfes);
}

} // namespace NobexKavFkt
