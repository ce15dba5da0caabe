/*
 * Holds the settings of a temperature measurement, edits them in a property grid and keeps them in
 * step with a database record and with two communication objects at the host. InitFromDB fills the
 * members, BuildInfoWindow shows them and binds the grid events, and the combo box and cell exit
 * handlers take changes back and store them. The sensor choice is the central state: it decides
 * which rows appear and whether the external sensor object should exist. All creation and removal
 * of objects runs through ModifyObjekt, which compares the wanted state with what the host reports
 * and sends a request only when they differ.
 */
#include "TRaumtemperaturMessung.h"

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

TRaumtemperaturMessung::TRaumtemperaturMessung(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                               AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TRaumtemperaturMessung::TRaumtemperaturMessung");
    SetGlobalParameter();
}

TRaumtemperaturMessung::~TRaumtemperaturMessung()
{
    LOGFKT("TRaumtemperaturMessung::~TRaumtemperaturMessung");
}

int TRaumtemperaturMessung::GetQuickHelpIndexOffset() const
{
    LOGFKT("TRaumtemperaturMessung::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TRaumtemperaturMessung::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TRaumtemperaturMessung::GetName");
    return TDataBasis::GetName(false);
}

int TRaumtemperaturMessung::GetTyp() const
{
    LOGFKT("TRaumtemperaturMessung::GetTyp");
    return NobexKavFkt::ncKavRaumtemperaturMessung;
}

int TRaumtemperaturMessung::ListStyle() const
{
    LOGFKT("TRaumtemperaturMessung::ListStyle");
    return 1;
}

int TRaumtemperaturMessung::GetIcon() const
{
    LOGFKT("TRaumtemperaturMessung::GetIcon");
    return 34;
}

bool TRaumtemperaturMessung::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TRaumtemperaturMessung::AllowChild");
    return false;
}

bool TRaumtemperaturMessung::IsVisible() const
{
    LOGFKT("TRaumtemperaturMessung::IsVisible");
    return GetAccessMode();
}

// The host is asked on each call and nothing is cached, so IsVisible follows a change of the
// setting without further action here. Any answer other than 0 counts as access.
bool TRaumtemperaturMessung::GetAccessMode() const
{
    LOGFKT("TRaumtemperaturMessung::GetAccessMode");
    return SendToHost(WM_USER_GETHIGHACCESS, 0, 0) != 0;
}

bool TRaumtemperaturMessung::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TRaumtemperaturMessung::AllowDrop");
    return false;
}

void TRaumtemperaturMessung::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TRaumtemperaturMessung::Drop");
}

bool TRaumtemperaturMessung::GlobalParameterEnabled() const
{
    LOGFKT("TRaumtemperaturMessung::GlobalParameterEnabled");
    return true;
}

// Registers rows 1 to 6 as global parameters. The loop relies on the row ids being consecutive, so
// a new row placed between them is registered too. Row 0, the sensor choice, lies outside the
// range because it is tied to a communication object. The map is cleared first, so a repeated call
// starts from an empty one.
void TRaumtemperaturMessung::SetGlobalParameter()
{
    LOGFKT("TRaumtemperaturMessung::SetGlobalParameter");
    ClearGlobalParameterMap();
    for (int nId = rowMesswertbildung; nId <= rowZyklischesSenden; ++nId)
        InsertGlobalParameter(nId);
}

// --- Record -----------------------------------------------------------------------------------------

void TRaumtemperaturMessung::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TRaumtemperaturMessung::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = m_eTemperaturErfassung;
    rDatensatz.Param4 = m_eMesswertbildung;
    rDatensatz.Param5 = m_nAbgleichIntern;
    rDatensatz.Param6 = m_nAbgleichExtern;
    rDatensatz.Param7 = m_nAbfragezeitExtern;
    rDatensatz.Param8 = m_nSendenBeiAenderung;
    rDatensatz.Param9 = m_nZyklischesSenden;
}

void TRaumtemperaturMessung::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TRaumtemperaturMessung::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    // Only the low byte of the two selections is kept, since the members are 8 bits wide: a stored
    // 0x0102 would be read as 2. The numeric settings below are taken over as full integers.
    m_eTemperaturErfassung = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param3));
    m_eMesswertbildung = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param4));
    m_nAbgleichIntern = rDatensatz.Param5;
    m_nAbgleichExtern = rDatensatz.Param6;
    m_nAbfragezeitExtern = rDatensatz.Param7;
    m_nSendenBeiAenderung = rDatensatz.Param8;
    m_nZyklischesSenden = rDatensatz.Param9;
}

// The standard name is requested only after the base class has succeeded; the result of that
// request is then the result of the whole call.
bool TRaumtemperaturMessung::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TRaumtemperaturMessung::DatenAbgleich");
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

// Insertion goes ahead only if the map holds at least one record of this type. Without one, for
// example with an empty map, the base class is not called and the result is false.
bool TRaumtemperaturMessung::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TRaumtemperaturMessung::Einfuegen");
    const bool bDa = std::any_of(mapDatensaetze.begin(), mapDatensaetze.end(), [](const auto& Eintrag) {
        return Eintrag.second.Typ == NobexKavFkt::ncKavRaumtemperaturMessung;
    });
    return bDa && TDataBasis::Einfuegen(mapDatensaetze);
}

int TRaumtemperaturMessung::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                                 AnsiString& sMeldung)
{
    LOGFKT("TRaumtemperaturMessung::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // Each value travels with its row id, the same id that SetGlobalParameter registered, so the
    // pairing of field, member and row must stay intact. Param3 is left alone: changing the sensor
    // choice in a foreign record would not adjust that device's communication object.
    WriteParameter(pDatensatz->Param4, m_eMesswertbildung, rowMesswertbildung);
    WriteParameter(pDatensatz->Param5, m_nAbgleichIntern, rowAbgleichIntern);
    WriteParameter(pDatensatz->Param6, m_nAbgleichExtern, rowAbgleichExtern);
    WriteParameter(pDatensatz->Param7, m_nAbfragezeitExtern, rowAbfragezeitExtern);
    WriteParameter(pDatensatz->Param8, m_nSendenBeiAenderung, rowSendenBeiAenderung);
    WriteParameter(pDatensatz->Param9, m_nZyklischesSenden, rowZyklischesSenden);
    sMeldung = "";
    return 4;
}

// --- Communication objects --------------------------------------------------------------------------

bool TRaumtemperaturMessung::ModifyObjekt(int nIdentifier, bool bVorhandenSoll, bool bAbfrage)
{
    LOGFKT("TRaumtemperaturMessung::ModifyObjekt");
    const bool bIst = nIdentifier == nIdentifierIstTemperatur;
    tagRecModifyE2iData Daten;
    Daten.bArt = ncModifyArtObjekt;
    Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdRam;
    tagRecModifyObject& o = Daten.recObjekt;
    o.nParentHandle = m_nHandle;
    o.pParent = this;
    o.wEtsObjektNr = -1; // filled in by the host
    o.nFunktion = -1;
    o.nPosOffset = bIst ? 10 : 20;
    o.eIdentifier = nIdentifier;
    o.fKommunikation = true;
    o.fUebertragen = true;
    // The two objects differ in direction: the actual temperature can be read from the bus but not
    // written, the external sensor value can be written but not read. Both may transmit.
    o.fLesen = bIst;
    o.fSchreiben = !bIst;
    o.fAbfrage = bAbfrage;

    // The search uses the identifier together with the own handle, so the handle must already be
    // the final one when objects are created or removed.
    const bool bVorhanden = SendToHost(WM_USER_FINDOBJECT, static_cast<WPARAM>(nIdentifier), m_nHandle) != 0;
    std::list<tagRecModifyE2iData> lstDaten;
    if (!bVorhandenSoll && bVorhanden) {
        // A removal carries no name, function name or object type; the identifier, the parent and
        // the cleared fNeu are what mark it.
        o.fNeu = false;
        lstDaten.push_back(Daten);
    } else if (bVorhandenSoll && !bVorhanden) {
        o.sName = bIst ? "Ist-Temperatur" : "Externer Temp.-Fuehler";
        o.sFunktionsName = "Temperaturwert, EIS 5";
        o.eObjektTyp = NobexUlvoEts::T_DB_EnumObjektBasis::eot2Byte;
        o.fNeu = true;
        lstDaten.push_back(Daten);
    }
    if (lstDaten.empty())
        return true;
    // The host receives the address of a local list, so this must remain a call that waits for the
    // answer; a posted message would arrive after the list is gone. The tree message further down
    // can be posted because it carries the object itself, cast to TDataBasis first so that the
    // pointer has the type of the base class.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstDaten)) == 0)
        return false;
    // The host checks the object against its object list before it uses it.
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

bool TRaumtemperaturMessung::ModifyExternerTempFuehlerObjekt(bool bEntfernen, bool bAbfrage)
{
    LOGFKT("TRaumtemperaturMessung::ModifyExternerTempFuehlerObjekt");
    // Any choice other than the internal sensor needs the object. Going from internal to external
    // creates it, going from external to both finds it present and sends nothing, and going back
    // to internal removes it. The member is read here, so a new choice must be stored before the
    // call.
    return ModifyObjekt(nIdentifierExternerFuehler, !bEntfernen && m_eTemperaturErfassung != eteInternerFuehler,
                        bAbfrage);
}

bool TRaumtemperaturMessung::ModifyIstTemperaturObjekt(bool bEntfernen, bool bAbfrage)
{
    LOGFKT("TRaumtemperaturMessung::ModifyIstTemperaturObjekt");
    return ModifyObjekt(nIdentifierIstTemperatur, !bEntfernen, bAbfrage);
}

bool TRaumtemperaturMessung::ModifyValueExternerTempFuehler(bool bAbfrage)
{
    LOGFKT("TRaumtemperaturMessung::ModifyValueExternerTempFuehler");
    return ModifyExternerTempFuehlerObjekt(false, bAbfrage);
}

// With the default internal sensor the first step finds nothing to do and succeeds, and only the
// actual temperature object is requested. If the second step is refused, the result of the first
// one stays; a later call skips what already exists.
bool TRaumtemperaturMessung::CreateObjects()
{
    LOGFKT("TRaumtemperaturMessung::CreateObjects");
    return ModifyExternerTempFuehlerObjekt(false, false) && ModifyIstTemperaturObjekt(false, false);
}

// Passing true for removal overrides the sensor choice, so the external sensor object goes even
// while the choice would call for it. The host is told not to ask.
bool TRaumtemperaturMessung::DeleteObjects()
{
    LOGFKT("TRaumtemperaturMessung::DeleteObjects");
    return ModifyExternerTempFuehlerObjekt(true, false) && ModifyIstTemperaturObjekt(true, false);
}

// --- Grid -------------------------------------------------------------------------------------------

void TRaumtemperaturMessung::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                             int nSpalte, int nZeile)
{
    LOGFKT("TRaumtemperaturMessung::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // A third column is present only while the grid edits global parameters.
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // The handlers capture this object by plain pointer, so it must outlive their use by the grid,
    // or they must be rebound before it is destroyed.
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

    const bool bIntern = m_eTemperaturErfassung == eteInternerFuehler || m_eTemperaturErfassung == eteInternUndExternFuehler;
    const bool bExtern = m_eTemperaturErfassung == eteExternerFuehler || m_eTemperaturErfassung == eteInternUndExternFuehler;
    // The item values 0 to 2 are stored directly as the sensor choice and must agree with its
    // enumeration. Only this first row follows bErsteZeileAnhaengen; the later rows are always
    // appended.
    AddRowComboBox(pGrid, "Temperaturerfassung", rowTemperaturErfassung,
                   {{Ansi("Interner Fühler"), 0, -1, -1, -1},
                    {Ansi("Externer Fühler"), 1, -1, -1, -1},
                    {Ansi("Interner und externer Fühler"), 2, -1, -1, -1}},
                   m_eTemperaturErfassung, 0, bErsteZeileAnhaengen);
    // The weighting has a meaning only with two sensors. Rows hidden by the sensor choice keep
    // their member values, which Write still stores, so they reappear unchanged when the choice is
    // switched back.
    if (m_eTemperaturErfassung == eteInternUndExternFuehler) {
        std::list<TComboWert> lstWerte;
        // The index is the stored value and the text is derived from it: 0 gives "10% zu 90%", 4
        // gives "50% zu 50%" and 8 gives "90% zu 10%". The two shares add up to 100 for each
        // index.
        for (int n = 0; n <= emw90zu10; ++n)
            lstWerte.emplace_back(IntToStr(10 * (n + 1)) + "% zu " + IntToStr(90 - 10 * n) + "%", n, -1, -1, -1);
        AddRowComboBox(pGrid, "Messwertbildung intern zu extern", rowMesswertbildung, lstWerte, m_eMesswertbildung, 0, true);
    }
    if (bIntern)
        AddRowSpinEdit(pGrid, Ansi("Abgleich interner Fühler (-128..127) * 0.1 K"), rowAbgleichIntern, 127, -128, 1,
                       m_nAbgleichIntern, 0, true);
    if (bExtern) {
        AddRowSpinEdit(pGrid, Ansi("Abgleich externer Fühler (-128..127) * 0.1 K"), rowAbgleichExtern, 127, -128, 1,
                       m_nAbgleichExtern, 0, true);
        AddRowSpinEdit(pGrid, Ansi("Abfragezeit für externen Fühler (0..255) * 1 min; 0 = inaktiv"), rowAbfragezeitExtern,
                       255, 0, 1, m_nAbfragezeitExtern, 0, true);
    }
    AddRowSpinEdit(pGrid, Ansi("Senden bei Raumtemperatur-Änderung um (0..255) * 0.1 K; 0 = kein autom. Senden"),
                   rowSendenBeiAenderung, 255, 0, 1, m_nSendenBeiAenderung, 0, true);
    AddRowSpinEdit(pGrid, "Zyklisches Senden der Raumtemperatur (0..255) * 1 min; 0 = inaktiv", rowZyklischesSenden, 255,
                   0, 1, m_nZyklischesSenden, 0, true);

    // The cell is activated by a posted message, so the request is handled after this method has
    // finished adding rows. With both arguments at -1 no cell is activated.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TRaumtemperaturMessung::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TRaumtemperaturMessung::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nNeu = -1;
    if (pCombo == nullptr || !pCombo->ItemValue(nNeu))
        return;
    if (Cell.nRowId == rowTemperaturErfassung) {
        const std::uint8_t eAlt = m_eTemperaturErfassung;
        if (nNeu == eAlt)
            return;
        // The new choice is stored provisionally because the object check reads the member. If the
        // host refuses, the old value is put back and no record is written.
        m_eTemperaturErfassung = static_cast<std::uint8_t>(nNeu);
        if (ModifyExternerTempFuehlerObjekt(false, true)) {
            SchreibeEigenenDatensatz();
            PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
        } else {
            m_eTemperaturErfassung = eAlt;
        }
        // Posted after a refusal as well, since the combo box then still shows the rejected choice
        // while the member holds the old one.
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    } else if (Cell.nRowId == rowMesswertbildung) {
        if (nNeu == m_eMesswertbildung)
            return;
        // The weighting affects no communication object, so it is stored without asking the host.
        m_eMesswertbildung = static_cast<std::uint8_t>(nNeu);
        SchreibeEigenenDatensatz();
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    }
}

// Takes over a spin value when its cell is left. The row id selects the member; combo box rows are
// handled in GridComboBoxChange and return here through the default branch, so the pointer is set
// whenever it is used. An unchanged value causes neither a record write nor a message.
void TRaumtemperaturMessung::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                          int /*nZeile*/)
{
    LOGFKT("TRaumtemperaturMessung::GridExitCell");
    // The class name is compared exactly and justifies the static_cast below. A control derived
    // from TNobSpinEdit that reports another name would be ignored.
    if (pSender == nullptr || pSender->ClassName() != "TNobSpinEdit")
        return;
    int* pWert = nullptr;
    switch (Cell.nRowId) {
    case rowAbgleichIntern:
        pWert = &m_nAbgleichIntern;
        break;
    case rowAbgleichExtern:
        pWert = &m_nAbgleichExtern;
        break;
    case rowAbfragezeitExtern:
        pWert = &m_nAbfragezeitExtern;
        break;
    case rowSendenBeiAenderung:
        pWert = &m_nSendenBeiAenderung;
        break;
    case rowZyklischesSenden:
        pWert = &m_nZyklischesSenden;
        break;
    default:
        return;
    }
    const int nWert = static_cast<const TNobSpinEdit*>(pSender)->Value();
    if (nWert == *pWert)
        return;
    *pWert = nWert;
    SchreibeEigenenDatensatz();
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TRaumtemperaturMessung::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRaumtemperaturMessung::GridEditChange");
}

// Intermediate spin steps are not stored; the value counts only when GridExitCell reads it.
// Stepping from 3 to 10 thus leads to one record write instead of seven.
void TRaumtemperaturMessung::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRaumtemperaturMessung::GridSpinEditChange");
}

// Nothing is corrected here or in the underflow handler; the limits are those given to the spin
// rows in BuildInfoWindow.
void TRaumtemperaturMessung::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                  int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TRaumtemperaturMessung::GridSpinEditOverflow");
}

void TRaumtemperaturMessung::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                   int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TRaumtemperaturMessung::GridSpinEditUnderflow");
}

// Does not store anything itself; a spin value reaches its member through GridExitCell.
void TRaumtemperaturMessung::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                                      int /*nZeile*/)
{
    LOGFKT("TRaumtemperaturMessung::GridExit");
}

void TRaumtemperaturMessung::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TRaumtemperaturMessung::GridEllipseClick");
}

} // namespace NobexKav
