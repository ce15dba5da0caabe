/*
 * Keeps one display line in step in three places: its members, its database record with a side
 * record, and the object and register the host holds for a value line. BuildInfoWindow shows the
 * members as grid rows and binds the grid events. The handlers change a member, have the record
 * written, and either post a refresh or set a mark that GridExitCell later turns into messages. A
 * change of function has to pass the host in ModifyZeilenfunktion before SetZeilenfunktion touches
 * a member. The height determines the longest text and the column limits, so it must be set before
 * texts are cut or rows are built.
 */
#include "TZeileDisplayEbene0.h"

#include <algorithm>
#include <list>
#include <memory>

#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"
#include "T_DB_EnumMemoryData.h"
#include "T_DB_EnumObjektBasis.h"

using namespace NobexBasic;

namespace NobexKav {

namespace {

// Used for the object's function name and, with a prefix, for the register name, which becomes
// "Zeilenregister:Wert, EIS 5". Changing it changes both entries sent to the host.
constexpr const char* pszFunktionWert = "Wert, EIS 5";

// GridExitCell casts the sender statically once this returns true, so the name passed here must be
// that of the class it casts to. A null sender is rejected before its name is asked.
bool IstEditor(const TObject* pSender, const char* pszKlasse)
{
    return pSender != nullptr && pSender->ClassName() == pszKlasse;
}

} // namespace

// The values equal 22 / 1, 22 / 2 and 22 / 4 rounded down. The 0 is a marker and not a usable
// length: SetMaxLength and InitFromDB test for it and then keep the limit they had.
int TZeileDisplayEbene0::MaxLaenge(int eHoehe)
{
    LOGFKT("TZeileDisplayEbene0::MaxLaenge");
    switch (eHoehe) {
    case ezhEinzeilig:
        return 22;
    case ezhZweizeilig:
        return 11;
    case ezhVierzeilig:
        return 5;
    default:
        return 0;
    }
}

TZeileDisplayEbene0::TZeileDisplayEbene0(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                         int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TZeileDisplayEbene0::TZeileDisplayEbene0");
    SetGlobalParameter();
}

TZeileDisplayEbene0::~TZeileDisplayEbene0()
{
    LOGFKT("TZeileDisplayEbene0::~TZeileDisplayEbene0");
}

int TZeileDisplayEbene0::GetQuickHelpIndexOffset() const
{
    LOGFKT("TZeileDisplayEbene0::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

AnsiString TZeileDisplayEbene0::GetName(bool bMitPosition) const
{
    LOGFKT("TZeileDisplayEbene0::GetName");
    // Indexed directly by the height, so the entries must stay in the order of the height enum,
    // whose values have to run from 0 to 2.
    const char* const apszHoehe[] = {"einzeilig", "zweizeilig", "vierzeilig"};
    const AnsiString sName = TDataBasis::GetName(bMitPosition);
    // InitFromDB takes the height from the record unchecked. Without this test a height outside
    // the enum would index past the table; such a line shows its plain base name.
    if (m_eZeilenHoehe < ezhEinzeilig || m_eZeilenHoehe > ezhVierzeilig)
        return sName;
    return sName + " - " + apszHoehe[m_eZeilenHoehe];
}

int TZeileDisplayEbene0::GetTyp() const
{
    LOGFKT("TZeileDisplayEbene0::GetTyp");
    return NobexKavFkt::ncKavZeileDisplayEbene0;
}

int TZeileDisplayEbene0::ListStyle() const
{
    LOGFKT("TZeileDisplayEbene0::ListStyle");
    return 1;
}

int TZeileDisplayEbene0::GetIcon() const
{
    LOGFKT("TZeileDisplayEbene0::GetIcon");
    return 33;
}

bool TZeileDisplayEbene0::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TZeileDisplayEbene0::AllowChild");
    return false;
}

bool TZeileDisplayEbene0::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TZeileDisplayEbene0::AllowDrop");
    return false;
}

void TZeileDisplayEbene0::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TZeileDisplayEbene0::Drop");
}

bool TZeileDisplayEbene0::GlobalParameterEnabled() const
{
    LOGFKT("TZeileDisplayEbene0::GlobalParameterEnabled");
    return true;
}

void TZeileDisplayEbene0::SetGlobalParameter()
{
    LOGFKT("TZeileDisplayEbene0::SetGlobalParameter");
    // Clearing first makes a repeated call end with the same nine ids. They are the row ids that
    // WriteGlobalParameter passes on; the line function is not among them.
    ClearGlobalParameterMap();
    for (int nId : {rowBezeichnung, rowText1, rowText2, rowXPosText, rowVorkommastellen, rowNachkommastellen, rowXPosWert,
                    rowXPosDatum, rowXPosUhrzeit})
        InsertGlobalParameter(nId);
}

// --- Height, texts, function ------------------------------------------------------------------------

void TZeileDisplayEbene0::SetZeilenHoehe(TEnumZeilenHoehe eHoehe)
{
    LOGFKT("TZeileDisplayEbene0::SetZeilenHoehe");
    // The height must be stored before SetMaxLength runs, because the new limit is derived from
    // this member.
    m_eZeilenHoehe = eHoehe;
    SetMaxLength();
}

// The cut is final: a text of 20 characters at the one-line height keeps 5 at the four-line
// height, and going back to 22 does not restore the rest. Only the members change here, so the
// caller has to have the record written.
void TZeileDisplayEbene0::SetMaxLength()
{
    LOGFKT("TZeileDisplayEbene0::SetMaxLength");
    const int nMax = MaxLaenge(m_eZeilenHoehe);
    if (nMax == 0)
        return;
    m_nMaxLength = nMax;
    if (m_sText1.Length() > nMax)
        m_sText1 = m_sText1.SubString(1, nMax);
    if (m_sText2.Length() > nMax)
        m_sText2 = m_sText2.SubString(1, nMax);
}

bool TZeileDisplayEbene0::CheckDisplayLength(const AnsiString& sText1, const AnsiString& sText2, int nX, int nMaximum,
                                             int* pNeuX)
{
    LOGFKT("TZeileDisplayEbene0::CheckDisplayLength");
    // The last column used is nX + length - 1, since columns count from 1. With nX 10, lengths 5
    // and 8 and a maximum of 22, the longer text ends at 17 and fits. On false, pNeuX is left
    // untouched.
    if (nX + sText1.Length() - 1 > nMaximum || nX + sText2.Length() - 1 > nMaximum)
        return false;
    // The longer text decides: lengths 5 and 8 with a maximum of 22 give 22 - 8 + 1 = 15, and a
    // text of 8 from column 15 ends exactly at 22.
    if (pNeuX != nullptr)
        *pNeuX = nMaximum - std::max(sText1.Length(), sText2.Length()) + 1;
    return true;
}

bool TZeileDisplayEbene0::SetZeilenfunktion(TEnumZeilenFunktion eFunktion)
{
    LOGFKT("TZeileDisplayEbene0::SetZeilenfunktion");
    // The columns of the new function start at their defaults. A refused change keeps the function
    // and its columns as they were: resetting them would change what the next edit of the line
    // writes, although the user's request did not take effect.
    if (!ModifyZeilenfunktion(eFunktion))
        return false;
    // Stored only after the host has agreed; the switch below then works on the new function. The
    // record is not written here, that is left to the caller.
    m_eZeilenFunktion = eFunktion;
    switch (m_eZeilenFunktion) {
    // The digit counts are reset, while the value column m_nXPosWert keeps its position.
    case ezfWert:
        m_nVorkommastellen = 3;
        m_nNachkommastellen = 1;
        break;
    case ezfDatum:
        m_nXPosDatum = 1;
        break;
    case ezfUhrzeit:
        m_nXPosUhrzeit = 1;
        break;
    case ezfDatumUhrzeit:
        m_nXPosDatum = 1;
        // Column 15 exists only at the one-line height with its 22 columns; the next height ends
        // at 11. BuildInfoWindow therefore offers this function for the one-line height alone.
        m_nXPosUhrzeit = 15;
        break;
    default:
        break;
    }
    return true;
}

bool TZeileDisplayEbene0::ModifyZeilenfunktion(TEnumZeilenFunktion eFunktion)
{
    LOGFKT("TZeileDisplayEbene0::ModifyZeilenfunktion");
    using NobexUlvoEts::T_DB_EnumObjektBasis;
    // Builds the list entry for the line's communication object. Removal and creation differ only
    // in fNeu, so both describe the same object, and nIdentifierWert must be the identifier that
    // the WM_USER_FINDOBJECT query below asks for.
    auto Objekt = [this](bool bNeu) {
        tagRecModifyE2iData Daten;
        Daten.bArt = ncModifyArtObjekt;
        Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdRam;
        tagRecModifyObject& o = Daten.recObjekt;
        o.nParentHandle = m_nHandle;
        o.pParent = this;
        o.wEtsObjektNr = -1; // filled in by the host
        o.nFunktion = -1;
        o.nPosOffset = -10;
        o.sName = m_sName;
        o.sFunktionsName = pszFunktionWert;
        o.eObjektTyp = T_DB_EnumObjektBasis::eot2Byte;
        o.eIdentifier = nIdentifierWert;
        o.fKommunikation = true;
        o.fSchreiben = true;
        o.fNeu = bNeu;
        o.fAbfrage = true;
        return Daten;
    };
    // Builds the matching entry for the line register, again with fNeu as the only difference
    // between removal and creation.
    auto Register = [this](bool bNeu) {
        tagRecModifyE2iData Daten;
        Daten.bArt = ncModifyArtRegister;
        Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdRam;
        tagRecModifyRegister& r = Daten.recRegister;
        r.nParentHandle = m_nHandle;
        r.pParent = this;
        r.sName = AnsiString("Zeilenregister:") + pszFunktionWert;
        r.eSizeType = 4;
        r.nFunktionsNr = -1;
        r.fNeu = bNeu;
        r.bReserve = 0;
        r.ePrioritaet = 3;
        r.nWert = 3;
        r.fSpeicherFlag1 = true;
        r.fSpeicherFlag2 = false;
        r.fSpeicherFlag3 = true;
        r.fSpeicherFlag4 = true;
        r.fSpeicherFlag5 = false;
        return Daten;
    };
    // The order in the list matters: removal entries come before creation entries. "Wert" to
    // "Datum" gives two removals, "Datum" to "Wert" two creations, and "Wert" again on an existing
    // object all four. Between two functions without an object the list stays empty but is still
    // sent, and the host's answer still decides the result.
    std::list<tagRecModifyE2iData> lstDaten;
    // The host is asked instead of m_eZeilenFunktion, so the list fits what really exists, for
    // example when CreateObjects runs for a stored "Wert" whose object is not there yet. The
    // object stands for the register too, since the two are always listed together.
    if (SendToHost(WM_USER_FINDOBJECT, nIdentifierWert, m_nHandle) != 0) {
        lstDaten.push_back(Objekt(false));
        lstDaten.push_back(Register(false));
    }
    if (eFunktion == ezfWert) {
        lstDaten.push_back(Objekt(true));
        lstDaten.push_back(Register(true));
    }
    // The message carries the address of a local list, so the host can use it only during this
    // call. It must stay a sent message; a posted one would arrive after the list is gone.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstDaten)) == 0)
        return false;
    // The host checks the object against its object list before it uses it.
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

bool TZeileDisplayEbene0::CreateObjects()
{
    LOGFKT("TZeileDisplayEbene0::CreateObjects");
    // Goes past SetZeilenfunktion on purpose of effect: the stored digits and columns stay as they
    // are, where SetZeilenfunktion would reset them.
    return ModifyZeilenfunktion(static_cast<TEnumZeilenFunktion>(m_eZeilenFunktion));
}

bool TZeileDisplayEbene0::DeleteObjects()
{
    LOGFKT("TZeileDisplayEbene0::DeleteObjects");
    // The member m_eZeilenFunktion keeps its value, so a later CreateObjects can build the same
    // object and register again.
    return ModifyZeilenfunktion(ezfKeineFunktion);
}

// --- Record -----------------------------------------------------------------------------------------

void TZeileDisplayEbene0::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TZeileDisplayEbene0::Write");
    // Remembered before the base class writes into the record, because the old side record has to
    // be deleted by this handle further down.
    const int nAltNext = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    // The slots from here on must match those in InitFromDB, and WriteGlobalParameter addresses
    // several of them directly. A changed slot has to be changed in all three.
    rDatensatz.Param4 = m_nXPosText;
    rDatensatz.Param5 = m_eZeilenFunktion;
    rDatensatz.Param6 = m_nArtDesWertes;
    rDatensatz.Param7 = m_nXPosWert;
    rDatensatz.Param8 = m_eZeilenHoehe;
    rDatensatz.Param9 = m_nZeilenNummer;
    rDatensatz.Param10 = m_nXPosUhrzeit;
    rDatensatz.Param11 = m_nXPosDatum;
    rDatensatz.Param12 = m_nVorkommastellen;
    rDatensatz.Param13 = m_nNachkommastellen;
    rDatensatz.String4 = m_sText1;
    // Each write replaces the side record instead of updating it, so its handle must not be kept
    // elsewhere. MAKEWPARAM packs both handles into one parameter, which leaves 16 bits for each.
    if (nAltNext > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle)), nAltNext);
    // The link to the deleted side record is cleared before a new one is requested for this
    // record.
    rDatensatz.Next = 0;
    // The second text lives only in the side record; if none is supplied, it is not stored by this
    // write.
    if (TDatenStruktur* pNeben = GetNewNebenDatensatz(rDatensatz))
        pNeben->String4 = m_sText2;
}

void TZeileDisplayEbene0::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TZeileDisplayEbene0::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_nXPosText = rDatensatz.Param4;
    // Function and kind of value are held as single bytes, so only the low byte of the parameter
    // counts: 257 would be read as 1.
    m_eZeilenFunktion = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param5));
    m_nArtDesWertes = static_cast<std::uint8_t>(LOBYTE(rDatensatz.Param6));
    m_nXPosWert = rDatensatz.Param7;
    m_eZeilenHoehe = rDatensatz.Param8;
    m_nZeilenNummer = rDatensatz.Param9;
    m_nXPosUhrzeit = rDatensatz.Param10;
    m_nXPosDatum = rDatensatz.Param11;
    m_nVorkommastellen = rDatensatz.Param12;
    m_nNachkommastellen = rDatensatz.Param13;
    m_sText1 = rDatensatz.String4;
    // Without a valid side record m_sText2 keeps what it held, which for a newly constructed line
    // is the default "Line".
    if (rDatensatz.Next > 0) {
        // The host answers an unknown handle with a new empty record (Typ 0), which is no side record.
        const TDatenStruktur* pNeben = GetDatensatz(m_nSystemHandle, rDatensatz.Next);
        if (pNeben != nullptr && pNeben->Typ == NobexKavFkt::ncNebenDatensatz)
            m_sText2 = pNeben->String4;
    }
    // Only the limit is taken over here. The loaded texts stay as stored until SetMaxLength runs,
    // for example when BuildInfoWindow builds the rows.
    const int nMax = MaxLaenge(m_eZeilenHoehe);
    if (nMax != 0)
        m_nMaxLength = nMax;
}

bool TZeileDisplayEbene0::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TZeileDisplayEbene0::Einfuegen");
    // An empty map, or one without a record of this line type, yields false, and the base class is
    // then not called at all.
    const bool bDa = std::any_of(mapDatensaetze.begin(), mapDatensaetze.end(), [](const auto& Eintrag) {
        return Eintrag.second.Typ == NobexKavFkt::ncKavZeileDisplayEbene0;
    });
    return bDa && TDataBasis::Einfuegen(mapDatensaetze);
}

// Copies this line's parameters into the record of another line. That record is changed directly,
// without the other line's object, and its function in Param5 is left alone, so no host object or
// register has to follow.
int TZeileDisplayEbene0::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                              AnsiString& sMeldung)
{
    LOGFKT("TZeileDisplayEbene0::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // Text lengths and columns are valid only for the height they were set at: column 20 fits a
    // one-line display but lies outside the 11 columns of the next height.
    if (pDatensatz->Param8 != m_eZeilenHoehe)
        return 0;
    // The row id goes along with each value and must be one registered in SetGlobalParameter.
    WriteParameter(pDatensatz->Name, m_sName, rowBezeichnung);
    WriteParameter(pDatensatz->String4, m_sText1, rowText1);
    WriteParameter(pDatensatz->Param4, m_nXPosText, rowXPosText);
    WriteParameter(pDatensatz->Param12, m_nVorkommastellen, rowVorkommastellen);
    WriteParameter(pDatensatz->Param13, m_nNachkommastellen, rowNachkommastellen);
    WriteParameter(pDatensatz->Param7, m_nXPosWert, rowXPosWert);
    WriteParameter(pDatensatz->Param11, m_nXPosDatum, rowXPosDatum);
    WriteParameter(pDatensatz->Param10, m_nXPosUhrzeit, rowXPosUhrzeit);

    // The filtered copy writes its changes back into the table when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder = KinderDesZiels(*pTabelle, *pDatensatz);
    if (!pKinder)
        return -9;
    // Points into the filtered copy, so it may be used only while pKinder lives, which is until
    // this method returns.
    TDatenStruktur* pNeben = nullptr;
    if (pDatensatz->Next != 0)
        for (TDatenStruktur* p = pKinder->GetFirst(); p != nullptr && pNeben == nullptr; p = pKinder->GetNext())
            if (p->Handle == pDatensatz->Next)
                pNeben = p;
    // The main record's fields have already been handed over at this point; the message names the
    // record whose second text could not be reached.
    if (pNeben == nullptr) {
        sMeldung = Format("Handle: %d; Index: %d", pDatensatz->Handle, 1);
        return 0;
    }
    WriteParameter(pNeben->String4, m_sText2, rowText2);
    sMeldung = "";
    return 4;
}

// --- Grid -------------------------------------------------------------------------------------------

void TZeileDisplayEbene0::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                          int nSpalte, int nZeile)
{
    LOGFKT("TZeileDisplayEbene0::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // The handlers capture a bare this, so the line has to outlive their use by the grid.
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

    // Cuts the texts before they are shown and brings the limit in line with the height, as nMax
    // bounds both the text rows and the column rows.
    SetMaxLength();
    const int nMax = m_nMaxLength;
    // The second argument pair of title and row id is what the handlers depend on: they recognise
    // a row by its id, since its position shifts with the rows shown below.
    AddRowEditFeld(pGrid, "Bezeichnung", rowBezeichnung, m_sName, 0, bErsteZeileAnhaengen, 0);
    AddRowEditFeld(pGrid, "Text (Sprache 1)", rowText1, m_sText1, 0, true, nMax);
    AddRowEditFeld(pGrid, "Text (Sprache 2)", rowText2, m_sText2, 0, true, nMax);
    AddRowSpinEdit(pGrid, Format("X-Position des Textes (1..%d)", nMax), rowXPosText, nMax, 1, 1, m_nXPosText, 0, true);
    std::list<TComboWert> lstFunktionen = {{"Keine Funktion", ezfKeineFunktion, -1, -1, -1},
                                           {"Wert", ezfWert, -1, -1, -1},
                                           {"Datum", ezfDatum, -1, -1, -1},
                                           {"Uhrzeit", ezfUhrzeit, -1, -1, -1}};
    // Date and time together need the width of the one-line height, see the start column 15 in
    // SetZeilenfunktion.
    if (m_eZeilenHoehe == ezhEinzeilig)
        lstFunktionen.emplace_back("Datum + Uhrzeit", ezfDatumUhrzeit, -1, -1, -1);
    AddRowComboBox(pGrid, "Zeilenfunktion", rowZeilenfunktion, lstFunktionen, m_eZeilenFunktion, 0, true);
    // The rows from here on depend on the function held, so a change of function needs the view to
    // be built again; GridComboBoxChange posts that request.
    if (m_eZeilenFunktion == ezfWert) {
        // The upper bound comes before the lower one: 8, 1 here for 1..8, and 2, 0 in the next row
        // for 0..2.
        AddRowSpinEdit(pGrid, "Vorkommastellen (1..8)", rowVorkommastellen, 8, 1, 1, m_nVorkommastellen, 0, true);
        AddRowSpinEdit(pGrid, "Nachkommastellen (0..2)", rowNachkommastellen, 2, 0, 1, m_nNachkommastellen, 0, true);
        AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", nMax), rowXPosWert, nMax, 1, 1, m_nXPosWert, 0, true);
    }
    if (m_eZeilenFunktion == ezfDatum || m_eZeilenFunktion == ezfDatumUhrzeit)
        AddRowSpinEdit(pGrid, "X-Position des Datums", rowXPosDatum, nMax, 1, 1, m_nXPosDatum, 0, true);
    if (m_eZeilenFunktion == ezfUhrzeit || m_eZeilenFunktion == ezfDatumUhrzeit)
        AddRowSpinEdit(pGrid, "X-Position der Uhrzeit", rowXPosUhrzeit, nMax, 1, 1, m_nXPosUhrzeit, 0, true);

    // A negative column and row together mean that no cell is to be activated.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

void TZeileDisplayEbene0::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TZeileDisplayEbene0::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    int nNeu = -1;
    // The order counts: ItemValue fills nNeu, and only then can it be compared with the function
    // held. Choosing the same function again ends here, so the columns are not reset.
    if (pCombo == nullptr || Cell.nRowId != rowZeilenfunktion || !pCombo->ItemValue(nNeu) || nNeu == m_eZeilenFunktion)
        return;
    if (SetZeilenfunktion(static_cast<TEnumZeilenFunktion>(nNeu))) {
        SchreibeEigenenDatensatz();
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
        m_bRessourcenGeaendert = true;
    }
    // Posted after a refusal as well, because the combo box then shows a choice that was not taken
    // over.
    PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
}

void TZeileDisplayEbene0::GridEditChange(TObject* pSender, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TZeileDisplayEbene0::GridEditChange");
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    // The designation row is passed over here; its text is taken in GridExitCell, so the host is
    // not asked to rename at each keystroke.
    if (pEdit == nullptr || (Cell.nRowId != rowText1 && Cell.nRowId != rowText2))
        return;
    // A display line holds at most m_nMaxLength bytes, whatever the editor let through.
    const AnsiString sText = pEdit->Text().SubString(1, m_nMaxLength);
    AnsiString& rText = Cell.nRowId == rowText1 ? m_sText1 : m_sText2;
    // Compared after the cut: a 23rd character at a limit of 22 leaves the text equal, and nothing
    // is written or marked.
    if (sText == rText)
        return;
    rText = sText;
    SchreibeEigenenDatensatz();
    // Both marks wait for GridExitCell, so typing a word causes one refresh instead of one for
    // each letter.
    m_bAndereGeaendert = true;
    m_bRessourcenGeaendert = true;
}

void TZeileDisplayEbene0::GridSpinEditChange(TObject* pSender, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TZeileDisplayEbene0::GridSpinEditChange");
    const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
    if (pSpin == nullptr)
        return;
    // Selects the member that belongs to the row, so comparing, storing and writing exist once for
    // all rows. The value column is not in the list; it falls to the default and is taken in
    // GridExitCell.
    int* pWert = nullptr;
    switch (Cell.nRowId) {
    case rowXPosText:
        pWert = &m_nXPosText;
        break;
    case rowXPosDatum:
        pWert = &m_nXPosDatum;
        break;
    case rowXPosUhrzeit:
        pWert = &m_nXPosUhrzeit;
        break;
    case rowVorkommastellen:
        pWert = &m_nVorkommastellen;
        break;
    case rowNachkommastellen:
        pWert = &m_nNachkommastellen;
        break;
    default:
        return;
    }
    const int nWert = pSpin->Value();
    if (nWert == *pWert)
        return;
    *pWert = nWert;
    SchreibeEigenenDatensatz();
    // The other windows (the preview) follow each step at once; the resources when the cell is left.
    PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
    m_bRessourcenGeaendert = true;
}

// Sends two requests: the rename itself, then the question whether the new designation also goes
// into a language text. It changes members only; the caller writes the record and posts the
// refreshes according to the two flags, which are only ever set here, not cleared.
void TZeileDisplayEbene0::Umbenennen(const AnsiString& sNeu, bool& bAnsicht, bool& bRessourcen)
{
    LOGFKT("TZeileDisplayEbene0::Umbenennen");
    tagRecDatenTransport Umbenennung;
    Umbenennung.nHandle = m_nHandle;
    Umbenennung.bCode = 18;
    Umbenennung.pObject = this;
    Umbenennung.sText = sNeu;
    if (SendToHost(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Umbenennung)) == 0)
        MessageBox(nullptr, AnsiString("Das Objekt konnte nicht umbenannt werden."), AnsiString("Fehler"), MB_OK);

    // The host writes its answer here through pData, so the request must be sent and not posted.
    // If it answers 0, neither the texts nor the flags change.
    int nSprache = 0;
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = nCodeTextFolgtBezeichnung;
    Anfrage.pObject = this;
    Anfrage.pData = &nSprache;
    if (SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0) {
        // The copied text obeys the same limit as a typed one: at a limit of 5, "Wohnzimmer"
        // becomes "Wohnz".
        if (nSprache == 1)
            m_sText1 = sNeu.SubString(1, m_nMaxLength);
        else if (nSprache == 2)
            m_sText2 = sNeu.SubString(1, m_nMaxLength);
        bAnsicht = true;
        bRessourcen = true;
    }
}

void TZeileDisplayEbene0::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TZeileDisplayEbene0::GridExitCell");
    // The branches below only collect what has to be done; the actions follow once, in a fixed
    // order, at the end.
    bool bSchreiben = false;
    bool bAnsicht = false;
    bool bAndere = false;
    bool bBaumNamen = false;
    bool bRessourcen = false;
    if (IstEditor(pSender, "TDrawGridSEEdit") && Cell.nRowId == rowBezeichnung) {
        const AnsiString sNeu = static_cast<const TDrawGridSEEdit*>(pSender)->Text();
        if (sNeu != m_sName) {
            // The new name is set before Umbenennen runs, and the record is written after it, so
            // name and copied text reach the record in one write.
            SetName(sNeu);
            Umbenennen(sNeu, bAnsicht, bRessourcen);
            bSchreiben = bAndere = bBaumNamen = true;
        }
    } else if (IstEditor(pSender, "TNobSpinEdit") && Cell.nRowId == rowXPosWert) {
        // The cast relies on the class check in the condition above.
        const int nWert = static_cast<const TNobSpinEdit*>(pSender)->Value();
        if (nWert != m_nXPosWert) {
            m_nXPosWert = nWert;
            bSchreiben = bAndere = bRessourcen = true;
        }
    }

    // The record is written before the messages are posted, so whoever reacts to them and reads
    // the record finds the new values.
    if (bSchreiben)
        SchreibeEigenenDatensatz();
    if (bAnsicht)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    // Joins this cell's change with the mark left by GridEditChange. Clearing the mark keeps the
    // next cell from triggering the refresh again.
    if (bAndere || m_bAndereGeaendert) {
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
        m_bAndereGeaendert = false;
    }
    if (bBaumNamen)
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
    // The mark may come from the combo box, a text or a spin row. The message names the parent of
    // the line, looked up by its handle at this moment, and not the line itself.
    if (bRessourcen || m_bRessourcenGeaendert) {
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(GetDataPointerFromHandle(m_nParentHandle)));
        m_bRessourcenGeaendert = false;
    }
}

// Leaves the members and the record as they are; a value reaches them only through the change and
// exit handlers.
void TZeileDisplayEbene0::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                               int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TZeileDisplayEbene0::GridSpinEditOverflow");
}

void TZeileDisplayEbene0::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                                int /*nSpalte*/, int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TZeileDisplayEbene0::GridSpinEditUnderflow");
}

void TZeileDisplayEbene0::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                                   int /*nZeile*/)
{
    // Pending marks are not handled here; GridExitCell is the place that turns them into messages.
    LOGFKT("TZeileDisplayEbene0::GridExit");
}

void TZeileDisplayEbene0::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TZeileDisplayEbene0::GridEllipseClick");
}

void TZeileDisplayEbene0::GridGroupTitleClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/,
                                              int /*nState*/)
{
    LOGFKT("TZeileDisplayEbene0::GridGroupTitleClick");
    // No groups; the toggle is kept in step with the grid's double call all the same.
    m_bGroupTitleToggle = !m_bGroupTitleToggle;
}

} // namespace NobexKav
