/*
 * Keeps the settings of a display's idle level, moves them to and from the database record, and
 * lets the user edit them in a property grid. BuildInfoWindow fills the grid and binds its events.
 * The combo box, ellipsis and cell-exit handlers then change the members, store the record and
 * post update messages to the host. The master function also needs a communication object on the
 * host side, so its on/off state and data format go through ModifyMasterFunktion, which can
 * refuse. Changes that affect resources only set a flag, and the parent is reported when a cell is
 * left.
 */
#include "TDisplayEbene0.h"

#include <algorithm>
#include <list>
#include <memory>

#include "KavDatenTypen.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TNobSpinEdit.h"
#include "T_DB_EnumMemoryData.h"
#include "T_DB_EnumObjektBasis.h"

using namespace NobexBasic;

namespace NobexKav {

TDisplayEbene0::TDisplayEbene0(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TDisplayEbene0::TDisplayEbene0");
    SetGlobalParameter();
}

TDisplayEbene0::~TDisplayEbene0()
{
    LOGFKT("TDisplayEbene0::~TDisplayEbene0");
}

int TDisplayEbene0::GetQuickHelpIndexOffset() const
{
    LOGFKT("TDisplayEbene0::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TDisplayEbene0::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TDisplayEbene0::GetName");
    return TDataBasis::GetName(false);
}

int TDisplayEbene0::GetTyp() const
{
    LOGFKT("TDisplayEbene0::GetTyp");
    return NobexKavFkt::ncKavDisplayEbene0;
}

int TDisplayEbene0::ListStyle() const
{
    LOGFKT("TDisplayEbene0::ListStyle");
    return 1;
}

int TDisplayEbene0::GetIcon() const
{
    LOGFKT("TDisplayEbene0::GetIcon");
    return 32;
}

bool TDisplayEbene0::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TDisplayEbene0::AllowChild");
    return false;
}

bool TDisplayEbene0::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDisplayEbene0::AllowDrop");
    return false;
}

void TDisplayEbene0::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDisplayEbene0::Drop");
}

bool TDisplayEbene0::GlobalParameterEnabled() const
{
    LOGFKT("TDisplayEbene0::GlobalParameterEnabled");
    return true;
}

// Registers the row ids that may be transferred to another device. WriteGlobalParameter passes the
// same four ids, so a parameter added here needs a matching line there. The map is cleared first,
// so a repeated call starts from an empty map.
void TDisplayEbene0::SetGlobalParameter()
{
    LOGFKT("TDisplayEbene0::SetGlobalParameter");
    ClearGlobalParameterMap();
    for (int nId : {rowPasswortabfrage, rowSymbolHaus, rowSymbolInnenTemperatur, rowSymbolAussenTemperatur})
        InsertGlobalParameter(nId);
}

AnsiString TDisplayEbene0::GetTextDarstellungDerZeilen() const
{
    LOGFKT("TDisplayEbene0::GetTextDarstellungDerZeilen");
    // Only the upper bound needs a check because the member is unsigned. A number too large can
    // arrive from the record or the setter, as neither checks the range.
    if (m_nDarstellung >= nAnzahlDarstellungen)
        return AnsiString();
    return "Zeilenanordnung " + IntToStr(m_nDarstellung + 1);
}

// --- Record -----------------------------------------------------------------------------------------

void TDisplayEbene0::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TDisplayEbene0::Write");
    // The base class fills its part of the record first, then the fields of this level are added.
    // InitFromDB reads the same fields back, so a change to the mapping must be made in both
    // methods.
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param4 = m_nDarstellung;
    rDatensatz.String3 = m_sHintergrundbild;
    rDatensatz.Bool4 = m_bPasswortabfrage;
    rDatensatz.Bool5 = m_bMasterFunktion;
    rDatensatz.Param8 = m_eDatenformatMaster;
    rDatensatz.Bool6 = m_bSchaltwertMaster;
    rDatensatz.Param9 = m_nWertMaster;
    rDatensatz.Bool7 = m_bSymbolHaus;
    rDatensatz.Bool8 = m_bSymbolInnenTemperatur;
    rDatensatz.Bool9 = m_bSymbolAussenTemperatur;
}

void TDisplayEbene0::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TDisplayEbene0::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // Only the low byte is kept, since the member is eight bits wide: 5 stays 5, while 261 would
    // also become 5. The data format below is narrowed in the same way, but the master value is
    // taken over as a full int.
    m_nDarstellung = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param4));
    m_sHintergrundbild = rDatensatz.String3;
    m_bPasswortabfrage = rDatensatz.Bool4;
    m_bMasterFunktion = rDatensatz.Bool5;
    m_eDatenformatMaster = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param8));
    m_bSchaltwertMaster = rDatensatz.Bool6;
    m_nWertMaster = rDatensatz.Param9;
    m_bSymbolHaus = rDatensatz.Bool7;
    m_bSymbolInnenTemperatur = rDatensatz.Bool8;
    m_bSymbolAussenTemperatur = rDatensatz.Bool9;
}

bool TDisplayEbene0::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TDisplayEbene0::DatenAbgleich");
    // When the base comparison fails, the host is not asked for the standard name and the failure
    // is passed on.
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

bool TDisplayEbene0::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TDisplayEbene0::Einfuegen");
    // The base class gets the records only if at least one of them has this level's type. An empty
    // map yields false without any insertion.
    const bool bDa = std::any_of(mapDatensaetze.begin(), mapDatensaetze.end(), [](const auto& Eintrag) {
        return Eintrag.second.Typ == NobexKavFkt::ncKavDisplayEbene0;
    });
    return bDa && TDataBasis::Einfuegen(mapDatensaetze);
}

int TDisplayEbene0::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                         AnsiString& sMeldung)
{
    LOGFKT("TDisplayEbene0::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The row id goes along with each value and ties it to its entry from SetGlobalParameter. The
    // result 4 below is a constant matching these four calls; it does not depend on what they did.
    WriteParameter(pDatensatz->Bool4, m_bPasswortabfrage, rowPasswortabfrage);
    WriteParameter(pDatensatz->Bool7, m_bSymbolHaus, rowSymbolHaus);
    WriteParameter(pDatensatz->Bool8, m_bSymbolInnenTemperatur, rowSymbolInnenTemperatur);
    WriteParameter(pDatensatz->Bool9, m_bSymbolAussenTemperatur, rowSymbolAussenTemperatur);
    sMeldung = "";
    return 4;
}

// --- Master object ----------------------------------------------------------------------------------

bool TDisplayEbene0::CreateObjects()
{
    LOGFKT("TDisplayEbene0::CreateObjects");
    // Also runs when the master function is off. In that case an object the host still holds under
    // the identifier is removed, and none is created.
    return ModifyMasterFunktion(m_bMasterFunktion ? T_DB_EnumDataBasis::ebTrue : T_DB_EnumDataBasis::ebFalse);
}

// Changes only the host's object, never m_bMasterFunktion. The wanted state comes in as an
// argument, so callers can set the flag after the host has agreed. The data format, however, is
// read from the member and must be set before the call.
bool TDisplayEbene0::ModifyMasterFunktion(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplayEbene0::ModifyMasterFunktion");
    using NobexUlvoEts::T_DB_EnumObjektBasis;
    // Builds one list entry, for removal as well as for creation; the two differ only in fNeu.
    // Both describe the object with the current m_eDatenformatMaster, so after a format change the
    // removal entry already carries the new format.
    auto Eintrag = [this](bool bNeu) {
        tagRecModifyE2iData Daten;
        Daten.bArt = ncModifyArtObjekt;
        Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdRam;
        tagRecModifyObject& o = Daten.recObjekt;
        o.nParentHandle = m_nHandle;
        o.pParent = this;
        o.wEtsObjektNr = -1; // filled in by the host
        o.nFunktion = -1;
        o.nPosOffset = -1000;
        o.sName = "Master-Funktion";
        // Any format other than edfWerttelegramm gives the one-bit switching object, so name and
        // object type always match each other.
        const bool bWert = m_eDatenformatMaster == edfWerttelegramm;
        o.sFunktionsName = bWert ? "Wert, EIS 6" : "Schalten, EIS 1";
        o.eObjektTyp = bWert ? T_DB_EnumObjektBasis::eot1Byte : T_DB_EnumObjektBasis::eot1Bit;
        o.eIdentifier = nIdentifierMaster;
        o.fUebertragen = true;
        o.fKommunikation = true;
        o.fNeu = bNeu;
        o.fAbfrage = true;
        return Daten;
    };
    // Delete first, so that a format change replaces the object.
    std::list<tagRecModifyE2iData> lstDaten;
    if (SendToHost(WM_USER_FINDOBJECT, nIdentifierMaster, m_nHandle) != 0)
        lstDaten.push_back(Eintrag(false));
    if (eWert == T_DB_EnumDataBasis::ebTrue)
        lstDaten.push_back(Eintrag(true));
    // The list lives on this stack frame, so it has to be sent and not posted: the host must be
    // done with it before the method returns. It is sent even when empty, for example when
    // switching off with no object present, and the host's answer still decides the result.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstDaten)) == 0)
        return false;
    // The host checks the object against its object list before it uses it.
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

// --- Grid -------------------------------------------------------------------------------------------

void TDisplayEbene0::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                     int nSpalte, int nZeile)
{
    LOGFKT("TDisplayEbene0::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The third column is added only while global parameters are being shown.
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // All handlers capture this, so the grid must not fire them after the object has been
    // destroyed.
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

    m_sDarstellungText = GetTextDarstellungDerZeilen();
    // Only the first row follows bErsteZeileAnhaengen; the rows after it pass true so that they
    // are appended behind it.
    AddRowEllipse(pGrid, "Darstellung der Zeilen", rowDarstellung, m_sDarstellungText, 0, bErsteZeileAnhaengen);
    AddRowEllipse(pGrid, "Hintergrundbild", rowHintergrundbild, m_sHintergrundbild, 0, true);
    AddRowComboBoxYesList(pGrid, "Passwortabfrage beim Verlassen ", rowPasswortabfrage, m_bPasswortabfrage, 0, true);
    AddRowComboBoxYesList(pGrid, "Master-Funktion", rowMasterFunktion, m_bMasterFunktion, 0, true);
    // These rows depend on the master function and its format: a value format shows the spin edit,
    // a switching format the on/off list, and with the function off all of them are absent. That
    // is why GridComboBoxChange requests a new layout after changing either setting.
    if (m_bMasterFunktion) {
        AddRowComboBox(pGrid, "Datenformat Master-Funktion", rowDatenformatMaster,
                       {{"Schalttelegramm, 1 Bit", 0, -1, -1, -1}, {"Werttelegramm, 1 Byte, EIS 6", 1, -1, -1, -1}},
                       m_eDatenformatMaster, 0, true);
        if (m_eDatenformatMaster == edfWerttelegramm)
            AddRowSpinEdit(pGrid, "Wert Master-Funktion (0..255)", rowWertMaster, 255, 0, 1, m_nWertMaster, 0, true);
        else if (m_eDatenformatMaster == edfSchalttelegramm)
            AddRowComboBoxOnList(pGrid, "Schaltwert Master-Funktion", rowSchaltwertMaster, m_bSchaltwertMaster, 0, true);
    }
    AddRowComboBoxOnList(pGrid, "Symbol 'Haus'", rowSymbolHaus, m_bSymbolHaus, 0, true);
    AddRowComboBoxOnList(pGrid, "Symbol 'Innen-Temperatur'", rowSymbolInnenTemperatur, m_bSymbolInnenTemperatur, 0, true);
    AddRowComboBoxOnList(pGrid, "Symbol 'Außen-Temperatur'"_ansi, rowSymbolAussenTemperatur, m_bSymbolAussenTemperatur,
                         0, true);

    // One non-negative coordinate is enough to restore the active cell. With -1 for both, the
    // selection is left alone.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TDisplayEbene0::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TDisplayEbene0::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nNeu = -1;
    // A sender that is not a combo box, or one that yields no item value, leaves all settings
    // untouched.
    if (pCombo == nullptr || !pCombo->ItemValue(nNeu))
        return;
    bool bSchreiben = false;
    bool bLayout = false;
    bool bAnsicht = false;
    bool bAndere = false;
    // Shared path for plain yes/no rows. It reports whether the flag really changed, and only then
    // requests the record write and the update of other views. With the flag false, a selection of
    // 1 sets it and returns true, while 0 returns false and nothing is written or posted.
    auto Flag = [&](bool& rFlag) {
        if (rFlag == (nNeu != 0))
            return false;
        rFlag = nNeu != 0;
        bSchreiben = bAndere = true;
        return true;
    };
    switch (Cell.nRowId) {
    case rowPasswortabfrage:
        // Of the plain flags, only this one marks the resources as changed. The message itself
        // waits until GridExitCell.
        if (Flag(m_bPasswortabfrage))
            m_bRessourcenGeaendert = true;
        break;
    case rowMasterFunktion:
        // Leaving early on an unchanged selection avoids deleting and recreating the host's object
        // for nothing.
        if (m_bMasterFunktion == (nNeu != 0))
            return;
        // The host is asked before the member changes. If it refuses, nothing is stored and only
        // the view is refreshed, so that the row shows the kept value again.
        if (ModifyMasterFunktion(nNeu != 0 ? T_DB_EnumDataBasis::ebTrue : T_DB_EnumDataBasis::ebFalse)) {
            m_bMasterFunktion = nNeu != 0;
            bSchreiben = bAnsicht = bLayout = true;
        } else {
            bAnsicht = true;
        }
        break;
    case rowDatenformatMaster: {
        if (nNeu == m_eDatenformatMaster)
            return;
        const std::uint8_t eAlt = m_eDatenformatMaster;
        // Here the member has to change first, because ModifyMasterFunktion reads the format from
        // it. The old value is kept for the case that the host refuses. Passing ebTrue fits, as
        // this row is shown only while the master function is on.
        m_eDatenformatMaster = static_cast<std::uint8_t>(nNeu);
        if (!ModifyMasterFunktion(T_DB_EnumDataBasis::ebTrue))
            m_eDatenformatMaster = eAlt;
        // Set after a refusal too: the record is then written with the restored format, and the
        // refresh brings the grid back to it.
        bSchreiben = bAnsicht = bLayout = true;
        break;
    }
    case rowSchaltwertMaster:
        Flag(m_bSchaltwertMaster);
        break;
    case rowSymbolHaus:
        Flag(m_bSymbolHaus);
        break;
    case rowSymbolInnenTemperatur:
        Flag(m_bSymbolInnenTemperatur);
        break;
    case rowSymbolAussenTemperatur:
        Flag(m_bSymbolAussenTemperatur);
        break;
    default:
        return;
    }
    // The record is written before any message is posted. Switching the master function on, for
    // instance, writes the record, then posts the layout and view messages, but not the one for
    // other views.
    if (bSchreiben)
        SchreibeEigenenDatensatz();
    if (bLayout)
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
    if (bAnsicht)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    if (bAndere)
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// Asks the host synchronously, since the request structure lies on the stack. rWert works in both
// directions: it carries the current value in and is overwritten with whatever the structure holds
// afterwards, whatever the host answers.
LRESULT TDisplayEbene0::SendeUserDevice(std::uint8_t nCode, int& rWert, void* pData)
{
    LOGFKT("TDisplayEbene0::SendeUserDevice");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = nCode;
    Anfrage.pObject = this;
    Anfrage.pData = pData;
    Anfrage.nValue1 = rWert;
    const LRESULT nAntwort = SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    rWert = Anfrage.nValue1;
    return nAntwort;
}

void TDisplayEbene0::GridEllipseClick(TObject* /*pSender*/, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TDisplayEbene0::GridEllipseClick");
    if (Cell.nRowId == rowDarstellung) {
        // The host rebuilds the lines when the user confirms its dialog and answers the arrangement.
        int nDarstellung = m_nDarstellung;
        // The answer is not used here; an unchanged number means there is nothing to do. If the
        // arrangement was 2 and comes back as 4, then 4 is stored and the views are updated; if it
        // comes back as 2, the method ends.
        SendeUserDevice(nCodeDarstellung, nDarstellung, nullptr);
        if (nDarstellung == m_nDarstellung)
            return;
        m_nDarstellung = static_cast<std::uint8_t>(nDarstellung);
        SchreibeEigenenDatensatz();
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
        m_bRessourcenGeaendert = true;
    } else if (Cell.nRowId == rowHintergrundbild) {
        int nUnbenutzt = 0;
        // The host receives the address of the member itself, so a new image name arrives there
        // directly. The answer 0 means no change, and neither record nor view is touched.
        if (SendeUserDevice(nCodeHintergrundbild, nUnbenutzt, &m_sHintergrundbild) == 0)
            return;
        SchreibeEigenenDatensatz();
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
        m_bRessourcenGeaendert = true;
    }
}

void TDisplayEbene0::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                  int /*nZeile*/)
{
    LOGFKT("TDisplayEbene0::GridExitCell");
    // The class name is checked before the static_cast because the cast itself verifies nothing.
    // The row id keeps the value from being taken from some other spin edit.
    if (pSender != nullptr && pSender->ClassName() == "TNobSpinEdit" && Cell.nRowId == rowWertMaster) {
        const int nWert = static_cast<const TNobSpinEdit*>(pSender)->Value();
        if (nWert != m_nWertMaster) {
            // The master value is taken over only here, on leaving the cell, so stepping through
            // numbers causes a single record write, and an unchanged value causes none.
            m_nWertMaster = nWert;
            SchreibeEigenenDatensatz();
            PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
        }
    }
    // Checked for every cell that is left, whatever its row. Several changes made before that
    // collapse into one message, which names the parent object and not this level; clearing the
    // flag prevents a repeat.
    if (m_bRessourcenGeaendert) {
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(GetDataPointerFromHandle(m_nParentHandle)));
        m_bRessourcenGeaendert = false;
    }
}

void TDisplayEbene0::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TDisplayEbene0::GridEditChange");
}

// Deliberately without effect on the settings: intermediate values are ignored until GridExitCell
// reads the final one.
void TDisplayEbene0::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TDisplayEbene0::GridSpinEditChange");
}

void TDisplayEbene0::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                          int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TDisplayEbene0::GridSpinEditOverflow");
}

void TDisplayEbene0::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                           int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TDisplayEbene0::GridSpinEditUnderflow");
}

void TDisplayEbene0::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                              int /*nZeile*/)
{
    LOGFKT("TDisplayEbene0::GridExit");
}

void TDisplayEbene0::GridGroupTitleClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/,
                                         int /*nState*/)
{
    LOGFKT("TDisplayEbene0::GridGroupTitleClick");
    // No groups; the toggle is kept in step with the grid's double call all the same.
    m_bGroupTitleToggle = !m_bGroupTitleToggle;
}

} // namespace NobexKav
