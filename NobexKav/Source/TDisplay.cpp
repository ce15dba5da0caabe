/*
 * Models one display of the panel: its settings live in members, are stored in the display's
 * record and a chain of side records, and decide which communication objects the host keeps.
 * BuildInfoWindow fills the grid from the members and hooks the grid's events. A changed combo box
 * goes through GridComboBoxChange, which requests object changes where needed and keeps the new
 * value only if the host agrees; Abschliessen then writes the record and posts the refreshes. Spin
 * edits and the password are taken in GridExitCell instead. Write and InitFromDB must stay mirror
 * images, field by field.
 */
#include "TDisplay.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "Exception.h"
#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TFDlgSysText.h"
#include "TNobSpinEdit.h"
#include "T_DB_EnumMemoryData.h"
#include "T_DB_EnumObjektBasis.h"

using namespace NobexBasic;

namespace NobexKav {

namespace {

using NobexUlvoEts::T_DB_EnumObjektBasis;

// One communication object of the display as the host creates it.
struct TObjektDaten
{
    // Search key of ObjektDaten and the identity under which the host finds the object again, so
    // it must be unique in the table.
    int nIdentifier;
    const char* pszName;      // UTF-8
    const char* pszFunktion;
    std::uint8_t eObjektTyp;
    // Handed unchanged to the host with each entry. It is no unique key: the heating and the
    // cooling symbol share -4990.
    int nPosOffset;
};

// Object 44 takes its function text and size from row 12; the table holds the 1-bit form.
// The controller symbols 55..60 are written "EIS1" without a blank, as the panel has always named them.
const TObjektDaten g_aObjekte[] = {
    {TDisplay::oidFreigabeStandby, "Freigabe Standby-Modus", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -9000},
    {TDisplay::oidKontrast, "LCD-Kontrast", "Wert, EIS 6", T_DB_EnumObjektBasis::eot1Byte, -7000},
    {TDisplay::oidHintergrundBeleuchtung, "Hintergrundbeleuchtung", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -8000},
    {TDisplay::oidBeleuchtungsstaerke, "LCD-Beleuchtungsstärke", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -7500},
    {TDisplay::oidFreigabeHintergrund, "Freigabe Hintergrundbeleuchtung", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -8500},
    {TDisplay::oidSymbolHaus, "Symbol 'Haus'", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -6500},
    {TDisplay::oidSymbolInnenTemperatur, "Symbol 'Innen-Temperatur'", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -6000},
    {TDisplay::oidSymbolAussenTemperatur, "Symbol 'Außen-Temperatur'", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -5500},
    {TDisplay::oidWertLuefter, "Wert 'Lüfter'", "Wert, EIS 6", T_DB_EnumObjektBasis::eot1Byte, -4500},
    {TDisplay::oidSymbolLuefter, "Symbol 'Lüfter'", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -5000},
    {TDisplay::oidDrehknopfBeleuchtung, "Drehknopfbeleuchtung", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -4000},
    {TDisplay::oidSprachauswahl, "Sprachauswahl", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -3500},
    {TDisplay::oidPasswortSchutz, "Aufheben Passwort-Schutz", "Schalten, EIS 1", T_DB_EnumObjektBasis::eot1Bit, -3000},
    {TDisplay::oidPasswortAenderung, "Passwort-Änderung", "Wert, EIS 10", T_DB_EnumObjektBasis::eot2Byte, -3250},
    {TDisplay::oidSymbolHeizen, "Symbol Heizen", "Schalten, EIS1", T_DB_EnumObjektBasis::eot1Bit, -4990},
    {TDisplay::oidSymbolKuehlen, "Symbol Kühlen", "Schalten, EIS1", T_DB_EnumObjektBasis::eot1Bit, -4990},
    {TDisplay::oidSymbolKomfort, "Symbol Komfortbetrieb", "Schalten, EIS1", T_DB_EnumObjektBasis::eot1Bit, -4960},
    {TDisplay::oidSymbolStandby, "Symbol Standby-Betrieb", "Schalten, EIS1", T_DB_EnumObjektBasis::eot1Bit, -4950},
    {TDisplay::oidSymbolNacht, "Symbol Nachtbetrieb", "Schalten, EIS1", T_DB_EnumObjektBasis::eot1Bit, -4940},
    {TDisplay::oidSymbolFrostHitze, "Symbol Frost-/Hitzeschutz", "Schalten, EIS1", T_DB_EnumObjektBasis::eot1Bit, -4930},
    {TDisplay::oidSymboleReglerAllgemein, "Symbole Regler allgemein", "Statusmeldung allgemein", T_DB_EnumObjektBasis::eot1Byte, -4970},
};

// Searches the table from the front and throws for an identifier without a row. A new object
// identifier therefore needs a row in g_aObjekte before an entry for it can be built, even one
// that only deletes. The returned reference stays valid, as the table is static.
const TObjektDaten& ObjektDaten(int nIdentifier)
{
    for (const TObjektDaten& d : g_aObjekte)
        if (d.nIdentifier == nIdentifier)
            return d;
    throw ERangeError("TDisplay: kein Objekt mit dem Identifier " + IntToStr(nIdentifier));
}

// The system texts of a new display (RECTexte order).
const char* const g_apszStandardTexte[RECTexte::nAnzahl] = {
    "Zurück", "back", "Speichern", "Save", "Alarmliste", "Alarmlist", "Alarmliste ist leer", "Alarmlist is empty",
    "Passwort", "Password", "  * * * * ", "  * * * * ", "Ok", "ok", "NN", "nn"};

// The side records B..E: for each, the RECTexte indices of its String1..String4.
constexpr int g_anTextIndex[4][4] = {{8, 9, 10, 11}, {12, 13, 14, 15}, {0, 1, 2, 3}, {4, 5, 6, 7}};

// The password masks (RECTexte 10 and 11) are fixed: the system-text dialog neither shows nor returns them.
constexpr int nIndexMaske1 = 10;
constexpr int nIndexMaske2 = 11;

// Guards the one default password shared by all displays; GetStandardPasswort and
// SetStandardPasswort take it before they touch the text.
std::mutex g_mutexStandardPasswort;
// Hands out a reference to the shared text, so the caller must hold g_mutexStandardPasswort for as
// long as it uses the reference. The local static is set up from the built-in default on first
// use, whichever of the two accessors comes first.
AnsiString& StandardPasswort()
{
    static AnsiString s_sPasswort(TDisplay::pszStandardPasswortVorgabe);
    return s_sPasswort;
}

// String1..String4 of a side record by index 0..3.
AnsiString& Feld(TDatenStruktur& d, int n)
{
    // n is not checked; the loops in Write and InitFromDB keep it in 0..3.
    AnsiString* const ap[4] = {&d.String1, &d.String2, &d.String3, &d.String4};
    return *ap[n];
}

// Compares the exact class name, which the callers rely on for the static_cast that follows. A
// sender whose ClassName() is different, even a derived one, counts as no match, and so does a
// null sender.
bool IstEditor(const TObject* pSender, const char* pszKlasse)
{
    return pSender != nullptr && pSender->ClassName() == pszKlasse;
}

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255. Settings read from the record's
// int fields pass through here before they go into the byte members.
std::uint8_t Byte(int nWert)
{
    return static_cast<std::uint8_t>(nWert & 0xFF);
}

} // namespace

// --- Setting: default password ----------------------------------------------------------------------

AnsiString TDisplay::GetStandardPasswort()
{
    LOGFKT("TDisplay::GetStandardPasswort");
    std::lock_guard<std::mutex> Sperre(g_mutexStandardPasswort);
    // The copy for the caller is made before the lock is released, so a concurrent
    // SetStandardPasswort cannot change it halfway.
    return StandardPasswort();
}

// Replaces the default for displays constructed from now on; existing displays keep the copy they
// took in their constructor. CheckPasswort also accepts shorter texts, so the length of exactly 4
// is tested separately. A text of 3 characters is reported by its length, one of 4 characters with
// a letter in it by the second wording.
void TDisplay::SetStandardPasswort(const AnsiString& sPasswort)
{
    LOGFKT("TDisplay::SetStandardPasswort");
    // The value itself is a secret and stays out of the message.
    if (sPasswort.Length() != 4 || !CheckPasswort(sPasswort))
        throw Exception(Ansi("Standard-Passwort für Display-Ebenen: erwartet werden 4 Ziffern von 0 bis 9, gefunden ") +
                        (sPasswort.Length() != 4 ? IntToStr(sPasswort.Length()) + " Zeichen"
                                                 : AnsiString("4 Zeichen, die nicht alle Ziffern sind")));
    // Taken only after the check, so a refused value throws without touching the lock or the old
    // default.
    std::lock_guard<std::mutex> Sperre(g_mutexStandardPasswort);
    StandardPasswort() = sPasswort;
}

// --- Construction -----------------------------------------------------------------------------------

TDisplay::TDisplay(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TDisplay::TDisplay");
    // A starting value only: InitFromDB replaces it when the loaded record has a side record A.
    m_sPasswort = GetStandardPasswort();
    // Fills both languages, including the two masks at 10 and 11. Loading a record with a broken
    // side record chain leaves these texts in place for the missing part.
    for (int i = 0; i < RECTexte::nAnzahl; ++i)
        m_Texte.Text(i) = Ansi(g_apszStandardTexte[i]);
    // Called from the constructor, this runs TDisplay's own version, even if a derived class were
    // to override it.
    SetGlobalParameter();
}

TDisplay::~TDisplay()
{
    LOGFKT("TDisplay::~TDisplay");
}

int TDisplay::GetQuickHelpIndexOffset() const
{
    LOGFKT("TDisplay::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

// Ignores the caller's wish for a position and asks the base class for the name without it.
AnsiString TDisplay::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TDisplay::GetName");
    return TDataBasis::GetName(false);
}

// The same id that Einfuegen looks for in the Typ of the records.
int TDisplay::GetTyp() const
{
    LOGFKT("TDisplay::GetTyp");
    return NobexKavFkt::ncKavDisplay;
}

int TDisplay::ListStyle() const
{
    LOGFKT("TDisplay::ListStyle");
    return 1;
}

int TDisplay::GetIcon() const
{
    LOGFKT("TDisplay::GetIcon");
    return 31;
}

// Refuses every type, and AllowDrop and Drop match that: a display takes up no other object,
// neither as a child nor by dragging. The side records do not pass through here; they hang on the
// display's record through Next.
bool TDisplay::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TDisplay::AllowChild");
    return false;
}

bool TDisplay::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDisplay::AllowDrop");
    return false;
}

void TDisplay::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TDisplay::Drop");
}

bool TDisplay::GlobalParameterEnabled() const
{
    LOGFKT("TDisplay::GlobalParameterEnabled");
    return true;
}

void TDisplay::SetGlobalParameter()
{
    LOGFKT("TDisplay::SetGlobalParameter");
    // Emptied first, so that a repeated call gives the same set instead of adding to an older one.
    ClearGlobalParameterMap();
    // These 23 row ids go with the 23 WriteParameter calls in WriteGlobalParameter. A setting
    // added to one place needs its counterpart in the other.
    for (int nId : {3, 4, 6, 8, 9, 10, 13, 14, 15, 17, 19, 20, 21, 26, 28, 29, 30, 31, 32, 33, 34, 36, 38})
        InsertGlobalParameter(nId);
}

// --- Settings by row id -----------------------------------------------------------------------------

const std::vector<TDisplay::TComboZeile>& TDisplay::ComboZeilen()
{
    LOGFKT("TDisplay::ComboZeilen");
    using W = std::vector<std::pair<const char*, int>>;
    // Shared by the four symbol polarity rows; the other polarity rows write out their own
    // wording.
    const W Polaritaet = {{"Invertiert (Objekt = 0: EIN)", 0}, {"Nicht Invertiert (Objekt = 1: EIN)", 1}};
    const W Stufen = {{"Niedrig", 0}, {"Mittel", 1}, {"Hoch", 2}};
    // Built once and then shared by all displays, which works because each row names its setting
    // by a member pointer and not by an address. An empty choice list marks a yes/no row. The
    // number beside each choice is the value stored in the member and the record: picking "10 min"
    // for the time without operation stores 2. Renumbering a choice would therefore change the
    // meaning of saved records.
    static const std::vector<TComboZeile> s_lstZeilen = {
        {rowStandbyModus, "Standby-Modus",
         {{"Inaktiv", 0}, {"Aktiviert ohne Bedienung innerhalb Zeitspanne", 1}, {"Freigabe über Objekt", 2}},
         &TDisplay::m_eStandbyModus},
        {rowPolaritaetStandby, "Polarität Freigabeobjekt Standby-Modus",
         {{"Invertiert (Objekt = 0 : Aktiviert)", 0}, {"Nicht Invertiert (Objekt = 1 : Aktiviert)", 1}},
         &TDisplay::m_nPolaritaetStandby},
        {rowZeitOhneBedienung, "Zeit ohne Bedienung",
         {{"2 min", 0}, {"5 min", 1}, {"10 min", 2}, {"30 min", 3}, {"60 min", 4}}, &TDisplay::m_nZeitOhneBedienung},
        {rowHintergrundBeleuchtung, "Hintergrundbeleuchtung",
         {{"Immer AUS", 0}, {"Immer EIN", 1}, {"Bei Betätigung des Bedienknopfes", 2}, {"Schalten über Objekt", 3}},
         &TDisplay::m_eHintergrundBeleuchtung},
        {rowDauerHintergrund, "Dauer Hintergrundbeleuchtung", {{"1 min", 0}, {"3 min", 1}}, &TDisplay::m_nDauerHintergrund},
        {rowFreigabeobjektHintergrund, "Freigabeobjekt Hintergrundbeleuchtung", {}, &TDisplay::m_bFreigabeobjektHintergrund},
        {rowPolaritaetFreigabeHintergrund, "Polarität Freigabeobjekt Hintergrundbel.",
         {{"Invertiert (Objekt = 0 : Freigabe)", 0}, {"Nicht Invertiert (Objekt = 1 : Freigabe)", 1}},
         &TDisplay::m_nPolaritaetFreigabeHintergrund},
        {rowPolaritaetSchaltHintergrund, "Polarität Schaltobjekt Hintergrundbel.",
         {{"Invertiert (Objekt = 0 : EIN)", 0}, {"Nicht Invertiert (Objekt = 1 : EIN)", 1}},
         &TDisplay::m_nPolaritaetSchaltHintergrund},
        {rowBeleuchtungsstaerkeVorgabe, "Beleuchtungsstärken-Vorgabe", {{"Normal", 0}, {"Hell", 1}},
         &TDisplay::m_nBeleuchtungsstaerkeVorgabe},
        {rowBeleuchtungsstaerkeUeberObjekt, "Beleuchtungsstärke über Objekt", {}, &TDisplay::m_bBeleuchtungsstaerkeUeberObjekt},
        {rowDatenformatBeleuchtungsstaerke, "Datenformat Beleuchtungsstärke",
         {{"Schalttelegramm, 1 Bit", 0}, {"Werttelegramm, 1 Byte, EIS 6", 1}}, &TDisplay::m_nDatenformatBeleuchtungsstaerke},
        {rowPolaritaetBeleuchtungsstaerke, "Polarität Schaltobjekt Beleuchtungsstärke",
         {{"Invertiert (Objekt = 0: Hell)", 0}, {"Nicht Invertiert (Objekt = 1: Hell)", 1}},
         &TDisplay::m_nPolaritaetBeleuchtungsstaerke},
        {rowKontrast, "Kontrast", Stufen, &TDisplay::m_nKontrast},
        {rowSymboleReglerstatus, "Symbole Reglerstatus", {}, &TDisplay::m_bSymboleReglerstatus},
        {rowReglerBetriebsmodus, "Reglerbetriebsmodus", {{"Regler allgemein", 0}, {"Standard", 1}},
         &TDisplay::m_eReglerBetriebsmodus},
        {rowSymbolHaus, "Symbol 'Haus' über Objekt", {}, &TDisplay::m_bSymbolHaus},
        {rowPolaritaetHaus, "Polarität Symbol 'Haus'-Objekt", Polaritaet, &TDisplay::m_nPolaritaetHaus},
        {rowSymbolInnenTemperatur, "Symbol 'Innen-Temperatur' über Objekt", {}, &TDisplay::m_bSymbolInnenTemperatur},
        {rowPolaritaetInnenTemperatur, "Polarität Symbol 'Innen-Temperatur'-Objekt", Polaritaet,
         &TDisplay::m_nPolaritaetInnenTemperatur},
        {rowSymbolAussenTemperatur, "Symbol 'Außen-Temperatur' über Objekt", {}, &TDisplay::m_bSymbolAussenTemperatur},
        {rowPolaritaetAussenTemperatur, "Polarität Symbol 'Außen-Temperatur'-Objekt", Polaritaet,
         &TDisplay::m_nPolaritaetAussenTemperatur},
        {rowSymbolLuefter, "Symbol 'Lüfter' über Objekt", {}, &TDisplay::m_bSymbolLuefter},
        {rowPolaritaetLuefter, "Polarität Symbol 'Lüfter'-Objekt", Polaritaet, &TDisplay::m_nPolaritaetLuefter},
        {rowWertLuefter, "Wert 'Lüfter' über Objekt", {}, &TDisplay::m_bWertLuefter},
        {rowAutomatischEbene0, "Automatisch zur Display-Ebene 0",
         {{"Nein", 0}, {"2 min", 1}, {"5 min", 2}, {"10 min", 3}, {"30 min", 4}, {"60 min", 5}},
         &TDisplay::m_nAutomatischEbene0},
        {rowDrehknopfBeleuchtung, "Drehknopf-Beleuchtung",
         {{"Immer AUS", 0}, {"Immer EIN", 1}, {"Schalten über Objekt", 2}}, &TDisplay::m_eDrehknopfBeleuchtung},
        {rowPolaritaetDrehknopf, "Polarität Schaltobjekt Drehknopf-Beleuchtung",
         {{"Invertiert (Objekt = 0 : EIN)", 0}, {"Nicht Invertiert (Objekt = 1 : EIN)", 1}},
         &TDisplay::m_nPolaritaetDrehknopf},
        {rowEmpfindlichkeit, "Empfindlichkeit des Drehknopfes", Stufen, &TDisplay::m_nEmpfindlichkeit},
        {rowDrehknopfAnschlag, "Drehknopf-Anschlag", {}, &TDisplay::m_bDrehknopfAnschlag},
        {rowMenueebenenAnzeige, "Menüebenen-Anzeige", {{"Deaktiviert", 0}, {"Aktiviert", 1}},
         &TDisplay::m_bMenueebenenAnzeige},
        {rowSprachenVorgabe, "Sprachen-Vorgabe", {{"Sprache 1", 0}, {"Sprache 2", 1}}, &TDisplay::m_nSprachenVorgabe},
        {rowSpracheUeberObjekt, "Sprachauswahl über Objekt", {}, &TDisplay::m_bSpracheUeberObjekt},
        {rowPolaritaetSprache, "Polarität Schaltobjekt Sprachauswahl",
         {{"Invertiert (Objekt = 0: Sprache 2)", 0}, {"Nicht Invertiert (Objekt = 1: Sprache 2)", 1}},
         &TDisplay::m_nPolaritaetSprache},
        {rowPasswortSchutzObjekt, "Aufheben Passwort-Schutz über Objekt", {}, &TDisplay::m_bPasswortSchutzObjekt},
        {rowPasswortAenderungObjekt, "Passwort-Änderung über Objektwert", {}, &TDisplay::m_bPasswortAenderungObjekt},
    };
    return s_lstZeilen;
}

// Returns null for rows that are no choice, such as the spin edits, the password and the group
// captions. The pointer leads into the static table and stays valid.
const TDisplay::TComboZeile* TDisplay::FindeComboZeile(int nRowId)
{
    LOGFKT("TDisplay::FindeComboZeile");
    for (const TComboZeile& Zeile : ComboZeilen())
        if (Zeile.nRowId == nRowId)
            return &Zeile;
    return nullptr;
}

int TDisplay::GetEinstellung(int nRowId) const
{
    LOGFKT("TDisplay::GetEinstellung");
    const TComboZeile* pZeile = FindeComboZeile(nRowId);
    // The members are bytes and hold 0..255, so -1 cannot be mistaken for a stored value.
    return pZeile != nullptr ? this->*(pZeile->pWert) : -1;
}

// Changes the member alone: no record is written, no communication object is requested and no view
// refreshed. A caller that needs those must see to them itself. The value is reduced to its low
// byte and not compared with the row's choices.
void TDisplay::SetEinstellung(int nRowId, int nWert)
{
    LOGFKT("TDisplay::SetEinstellung");
    const TComboZeile* pZeile = FindeComboZeile(nRowId);
    if (pZeile == nullptr)
        throw ERangeError("TDisplay: die Zeile " + IntToStr(nRowId) + " ist keine Auswahl");
    this->*(pZeile->pWert) = Byte(nWert);
}

// --- Record -----------------------------------------------------------------------------------------

void TDisplay::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TDisplay::Write");
    // Remembered before the base class fills the record, because the old chain of side records is
    // still to be deleted through this handle further down.
    const int nAltNext = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    // Which setting sits in which numbered field is fixed by the saved data. InitFromDB and
    // WriteGlobalParameter use the same places, so a field moved here must move there too.
    rDatensatz.Param4 = m_eStandbyModus;
    rDatensatz.Param5 = m_nPolaritaetStandby;
    rDatensatz.Param6 = m_nZeitOhneBedienung;
    rDatensatz.Param7 = m_eHintergrundBeleuchtung;
    rDatensatz.Param8 = m_nDauerHintergrund;
    rDatensatz.Param9 = m_nPolaritaetFreigabeHintergrund;
    rDatensatz.Param10 = m_nPolaritaetSchaltHintergrund;
    rDatensatz.Param11 = m_nBeleuchtungsstaerkeVorgabe;
    rDatensatz.Param12 = m_nDatenformatBeleuchtungsstaerke;
    rDatensatz.Param13 = m_nPolaritaetBeleuchtungsstaerke;
    rDatensatz.Param14 = m_nWertBeleuchtungsstaerke;
    rDatensatz.Param15 = m_nKontrast;
    rDatensatz.Param16 = m_nPolaritaetHaus;
    rDatensatz.Param17 = m_nPolaritaetInnenTemperatur;
    rDatensatz.Param18 = m_nPolaritaetAussenTemperatur;
    rDatensatz.Param19 = m_nPolaritaetLuefter;
    rDatensatz.Bool4 = m_bFreigabeobjektHintergrund != 0;
    rDatensatz.Bool5 = m_bBeleuchtungsstaerkeUeberObjekt != 0;
    rDatensatz.Bool6 = m_bSymbolHaus != 0;
    rDatensatz.Bool7 = m_bSymbolInnenTemperatur != 0;
    rDatensatz.Bool8 = m_bSymbolAussenTemperatur != 0;
    rDatensatz.Bool9 = m_bSymbolLuefter != 0;
    rDatensatz.Bool10 = m_bWertLuefter != 0;

    // Drops the old side records before new ones are created; otherwise every save would leave
    // another chain behind. Both handles travel as their low 16 bits packed into one WPARAM, the
    // start of the chain as LPARAM.
    if (nAltNext > 0)
        SendToHost(WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(LOWORD(m_nHandle), LOWORD(m_nSystemHandle)), nAltNext);
    // The old chain is gone, so its handle must not stay in the record, not even when creating the
    // new side record fails below.
    rDatensatz.Next = 0;

    // Creates side record A, reached from the main record's Next. If the host gives none, the main
    // record keeps its own fields and ends without a chain; InitFromDB copes with that.
    TDatenStruktur* pA = GetNewNebenDatensatz(rDatensatz);
    if (pA == nullptr)
        return;
    pA->Param4 = m_nAutomatischEbene0;
    pA->Param5 = m_eDrehknopfBeleuchtung;
    pA->Param6 = m_nPolaritaetDrehknopf;
    // Stored as a whole number with one decimal place; InitFromDB turns it back with the same
    // digit count.
    pA->Param7 = MakeDoubleToInt(m_dLangerTastendruck, 1);
    // Stored times ten: 6 seconds go into the record as 60, and InitFromDB divides by ten again.
    pA->Param8 = m_nServicemodusZeit * 10;
    pA->Param9 = m_nEmpfindlichkeit;
    pA->Param10 = m_nSprachenVorgabe;
    pA->Param11 = m_nPolaritaetSprache;
    // Unlike the neighbouring yes/no settings, this one sits in a numeric field, so it is read
    // back with Byte() and not as a bool.
    pA->Param12 = m_bSymboleReglerstatus;
    pA->Param13 = m_eReglerBetriebsmodus;
    pA->Bool4 = m_bDrehknopfAnschlag != 0;
    pA->Bool5 = m_bMenueebenenAnzeige != 0;
    pA->Bool6 = m_bSpracheUeberObjekt != 0;
    pA->Bool7 = m_bPasswortSchutzObjekt != 0;
    pA->Bool8 = m_bPasswortAenderungObjekt != 0;
    pA->String3 = m_sPasswort;

    // B..E, each linked from the one before it.
    TDatenStruktur* pVorher = pA;
    // The records carry no mark of which texts they hold; only their place in the chain tells. B
    // takes the texts 8..11, C 12..15, D 0..3 and E 4..7. The order of g_anTextIndex is therefore
    // part of the saved format.
    for (const auto& anIndex : g_anTextIndex) {
        // Cleared before the next record is requested, so that a failure leaves a properly ended,
        // shorter chain.
        pVorher->Next = 0;
        TDatenStruktur* pNeben = GetNewNebenDatensatz(*pVorher);
        if (pNeben == nullptr)
            return;
        // String3 of A holds the password, but in B..E the four strings are system texts, placed
        // by the row of g_anTextIndex.
        for (int n = 0; n < 4; ++n)
            Feld(*pNeben, n) = m_Texte.Text(anIndex[n]);
        pVorher = pNeben;
    }
    // Ends the chain at E, where InitFromDB would stop reading anyway.
    pVorher->Next = 0;
}

void TDisplay::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TDisplay::InitFromDB");
    // The base class reads its own part of the record first; the lines below take only the
    // display's fields.
    TDataBasis::InitFromDB(rDatensatz);
    m_eStandbyModus = Byte(rDatensatz.Param4);
    m_nPolaritaetStandby = Byte(rDatensatz.Param5);
    m_nZeitOhneBedienung = Byte(rDatensatz.Param6);
    m_eHintergrundBeleuchtung = Byte(rDatensatz.Param7);
    m_nDauerHintergrund = Byte(rDatensatz.Param8);
    m_nPolaritaetFreigabeHintergrund = Byte(rDatensatz.Param9);
    m_nPolaritaetSchaltHintergrund = Byte(rDatensatz.Param10);
    m_nBeleuchtungsstaerkeVorgabe = Byte(rDatensatz.Param11);
    m_nDatenformatBeleuchtungsstaerke = Byte(rDatensatz.Param12);
    m_nPolaritaetBeleuchtungsstaerke = Byte(rDatensatz.Param13);
    // Kept as the full int, not cut to a byte, because this member is edited by a spin edit and
    // not through the combo table.
    m_nWertBeleuchtungsstaerke = rDatensatz.Param14;
    m_nKontrast = Byte(rDatensatz.Param15);
    m_nPolaritaetHaus = Byte(rDatensatz.Param16);
    m_nPolaritaetInnenTemperatur = Byte(rDatensatz.Param17);
    m_nPolaritaetAussenTemperatur = Byte(rDatensatz.Param18);
    m_nPolaritaetLuefter = Byte(rDatensatz.Param19);
    // Turned into exactly 1 or 0, since BuildInfoWindow compares several of these members with 1.
    m_bFreigabeobjektHintergrund = rDatensatz.Bool4 ? 1 : 0;
    m_bBeleuchtungsstaerkeUeberObjekt = rDatensatz.Bool5 ? 1 : 0;
    m_bSymbolHaus = rDatensatz.Bool6 ? 1 : 0;
    m_bSymbolInnenTemperatur = rDatensatz.Bool7 ? 1 : 0;
    m_bSymbolAussenTemperatur = rDatensatz.Bool8 ? 1 : 0;
    m_bSymbolLuefter = rDatensatz.Bool9 ? 1 : 0;
    m_bWertLuefter = rDatensatz.Bool10 ? 1 : 0;

    // The chain A..E. The host answers an unknown handle with a new empty record (Typ 0), which is no
    // side record: the chain ends there.
    auto Naechster = [this](int nNext) -> TDatenStruktur* {
        // Zero or a negative handle means that no further side record follows.
        if (nNext <= 0)
            return nullptr;
        TDatenStruktur* p = GetDatensatz(m_nSystemHandle, nNext);
        return p != nullptr && p->Typ == NobexKavFkt::ncNebenDatensatz ? p : nullptr;
    };
    TDatenStruktur* pA = Naechster(rDatensatz.Next);
    // Without side record A the settings below keep the values they had, for a new object those of
    // the constructor. That is no error, and the main record's settings stay loaded.
    if (pA == nullptr)
        return;
    m_nAutomatischEbene0 = Byte(pA->Param4);
    m_eDrehknopfBeleuchtung = Byte(pA->Param5);
    m_nPolaritaetDrehknopf = Byte(pA->Param6);
    m_dLangerTastendruck = MakeIntToDouble(pA->Param7, 1);
    // Whole-number division, the inverse of the factor ten in Write: 60 gives 6 again, and 65
    // would give 6 as well.
    m_nServicemodusZeit = pA->Param8 / 10;
    m_nEmpfindlichkeit = Byte(pA->Param9);
    m_nSprachenVorgabe = Byte(pA->Param10);
    m_nPolaritaetSprache = Byte(pA->Param11);
    m_bSymboleReglerstatus = Byte(pA->Param12);
    m_eReglerBetriebsmodus = Byte(pA->Param13);
    m_bDrehknopfAnschlag = pA->Bool4 ? 1 : 0;
    m_bMenueebenenAnzeige = pA->Bool5 ? 1 : 0;
    m_bSpracheUeberObjekt = pA->Bool6 ? 1 : 0;
    m_bPasswortSchutzObjekt = pA->Bool7 ? 1 : 0;
    m_bPasswortAenderungObjekt = pA->Bool8 ? 1 : 0;
    m_sPasswort = pA->String3;

    const TDatenStruktur* pVorher = pA;
    // Walks the chain in the order in which Write built it. If it breaks off, say after C, the
    // texts 8..15 are loaded and 0..7 stay as they were.
    for (const auto& anIndex : g_anTextIndex) {
        TDatenStruktur* pNeben = Naechster(pVorher->Next);
        if (pNeben == nullptr)
            return;
        for (int n = 0; n < 4; ++n)
            m_Texte.Text(anIndex[n]) = Feld(*pNeben, n);
        pVorher = pNeben;
    }
}

bool TDisplay::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TDisplay::DatenAbgleich");
    // The base class check comes first; only when it passes does the question about the standard
    // name decide the result.
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

// Goes ahead only if the map holds at least one display record. Otherwise it returns false without
// calling the base class, which then never sees the foreign records.
bool TDisplay::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TDisplay::Einfuegen");
    const bool bDa = std::any_of(mapDatensaetze.begin(), mapDatensaetze.end(),
                                 [](const auto& Eintrag) { return Eintrag.second.Typ == NobexKavFkt::ncKavDisplay; });
    return bDa && TDataBasis::Einfuegen(mapDatensaetze);
}

// Copies this display's plain settings into the record of another display. Settings that bring
// communication objects with them, such as the standby mode or the backlight mode, are left out,
// because this path sends the host no object requests. Returns -9 if a pointer is null or the side
// records cannot be had, 0 if side record A is missing and 4 when it ran to the end.
int TDisplay::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                   AnsiString& sMeldung)
{
    LOGFKT("TDisplay::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // Each call names the target field, this display's value and the row the value belongs to. The
    // main record is handled before the side records are looked up, so these calls have already
    // run when one of the later returns is taken.
    WriteParameter(pDatensatz->Param5, m_nPolaritaetStandby, rowPolaritaetStandby);
    WriteParameter(pDatensatz->Param6, m_nZeitOhneBedienung, rowZeitOhneBedienung);
    WriteParameter(pDatensatz->Param8, m_nDauerHintergrund, rowDauerHintergrund);
    WriteParameter(pDatensatz->Param9, m_nPolaritaetFreigabeHintergrund, rowPolaritaetFreigabeHintergrund);
    WriteParameter(pDatensatz->Param10, m_nPolaritaetSchaltHintergrund, rowPolaritaetSchaltHintergrund);
    WriteParameter(pDatensatz->Param11, m_nBeleuchtungsstaerkeVorgabe, rowBeleuchtungsstaerkeVorgabe);
    WriteParameter(pDatensatz->Param13, m_nPolaritaetBeleuchtungsstaerke, rowPolaritaetBeleuchtungsstaerke);
    WriteParameter(pDatensatz->Param14, m_nWertBeleuchtungsstaerke, rowWertBeleuchtungsstaerke);
    WriteParameter(pDatensatz->Param15, m_nKontrast, rowKontrast);
    WriteParameter(pDatensatz->Param16, m_nPolaritaetHaus, rowPolaritaetHaus);
    WriteParameter(pDatensatz->Param17, m_nPolaritaetInnenTemperatur, rowPolaritaetInnenTemperatur);
    WriteParameter(pDatensatz->Param18, m_nPolaritaetAussenTemperatur, rowPolaritaetAussenTemperatur);
    WriteParameter(pDatensatz->Param19, m_nPolaritaetLuefter, rowPolaritaetLuefter);

    // The target's side records; the filtered copy writes its changes back into the table when deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder = KinderDesZiels(*pTabelle, *pDatensatz);
    if (!pKinder)
        return -9;
    // Searches the copy from the start each time. The returned pointer leads into pKinder and is
    // good only while that copy lives.
    auto Suche = [&pKinder](int nHandle) -> TDatenStruktur* {
        if (nHandle == 0)
            return nullptr;
        for (TDatenStruktur* p = pKinder->GetFirst(); p != nullptr; p = pKinder->GetNext())
            if (p->Handle == nHandle)
                return p;
        return nullptr;
    };
    // Only A is needed: B..E hold system texts, which are not transferred.
    TDatenStruktur* pA = Suche(pDatensatz->Next);
    if (pA == nullptr) {
        // Tells the caller which record had no side record: for handle 17 the text is "Handle: 17;
        // Index: 1".
        sMeldung = Format("Handle: %d; Index: %d", pDatensatz->Handle, 1);
        return 0;
    }
    WriteParameter(pA->Param4, m_nAutomatischEbene0, rowAutomatischEbene0);
    WriteParameter(pA->Param6, m_nPolaritaetDrehknopf, rowPolaritaetDrehknopf);
    // Converted exactly as in Write, here and for the service time below, because the target field
    // holds the stored form and not seconds.
    WriteParameter(pA->Param7, MakeDoubleToInt(m_dLangerTastendruck, 1), rowLangerTastendruck);
    WriteParameter(pA->Param8, m_nServicemodusZeit * 10, rowServicemodus);
    WriteParameter(pA->Param9, m_nEmpfindlichkeit, rowEmpfindlichkeit);
    WriteParameter(pA->Bool4, m_bDrehknopfAnschlag != 0, rowDrehknopfAnschlag);
    WriteParameter(pA->Bool5, m_bMenueebenenAnzeige != 0, rowMenueebenenAnzeige);
    WriteParameter(pA->Param10, m_nSprachenVorgabe, rowSprachenVorgabe);
    WriteParameter(pA->Param11, m_nPolaritaetSprache, rowPolaritaetSprache);
    WriteParameter(pA->String3, m_sPasswort, rowPasswort);
    // An empty message goes with the full run, so a text left over from an earlier call cannot be
    // taken for a result of this one.
    sMeldung = "";
    return 4;
}

// --- Grid -------------------------------------------------------------------------------------------

void TDisplay::AddComboRow(TDrawGridSE* pGrid, int nRowId)
{
    LOGFKT("TDisplay::AddComboRow");
    const TComboZeile* pZeile = FindeComboZeile(nRowId);
    // An id without a table row adds nothing to the grid and raises no error, unlike
    // SetEinstellung, which throws.
    if (pZeile == nullptr)
        return;
    const int nWert = this->*(pZeile->pWert);
    // A table row without choices becomes a yes/no box on the same member.
    if (pZeile->lstWahl.empty()) {
        AddRowComboBoxYesList(pGrid, Ansi(pZeile->pszCaption), nRowId, nWert, 0, true);
        return;
    }
    std::list<TComboWert> lstWerte;
    for (const auto& [pszText, nWahl] : pZeile->lstWahl)
        lstWerte.emplace_back(Ansi(pszText), nWahl, -1, -1, -1);
    AddRowComboBox(pGrid, Ansi(pZeile->pszCaption), nRowId, lstWerte, nWert, 0, true);
}

void TDisplay::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen, int nSpalte,
                               int nZeile)
{
    LOGFKT("TDisplay::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    // The third column exists only while global parameters are shown.
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);
    // The handlers capture this, so the grid must not raise events any more once this display is
    // destroyed. They are set before the first row is added.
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

    // A group's rows are added when it is open; while printing, closed groups are written out as
    // well.
    auto Offen = [this](TCell::TEnumGroupTitleState e) {
        return e == TCell::gtsOffen || e == TCell::gtsImmerOffen || m_bPrinting;
    };

    // Only the first caption follows the caller's flag for appending; every later row is appended.
    AddRowCaption(pGrid, rowLcd, "LCD", "", m_eGroupStateLcd, bErsteZeileAnhaengen);
    if (Offen(m_eGroupStateLcd)) {
        AddComboRow(pGrid, rowStandbyModus);
        // Rows that depend on a setting are added only while it has the matching value. A change
        // of such a setting must therefore have the grid built anew, which the combo handler asks
        // for through the flags in TAbschluss.
        if (m_eStandbyModus == esmFreigabeUeberObjekt)
            AddComboRow(pGrid, rowPolaritaetStandby);
        if (m_eStandbyModus != esmInaktiv)
            AddComboRow(pGrid, rowZeitOhneBedienung);
        AddComboRow(pGrid, rowHintergrundBeleuchtung);
        // Duration and release object belong to the mode in which the knob switches the light on;
        // the polarity of the release comes only with that object.
        if (m_eHintergrundBeleuchtung == ehbBeiBetaetigung) {
            AddComboRow(pGrid, rowDauerHintergrund);
            AddComboRow(pGrid, rowFreigabeobjektHintergrund);
            if (m_bFreigabeobjektHintergrund == 1)
                AddComboRow(pGrid, rowPolaritaetFreigabeHintergrund);
        }
        if (m_eHintergrundBeleuchtung == ehbSchaltenUeberObjekt)
            AddComboRow(pGrid, rowPolaritaetSchaltHintergrund);
        // With the light always off, the brightness has no rows. GridComboBoxChange removes the
        // brightness object in that case too, so none is left without a row to control it.
        if (m_eHintergrundBeleuchtung != ehbImmerAus) {
            AddComboRow(pGrid, rowBeleuchtungsstaerkeVorgabe);
            AddComboRow(pGrid, rowBeleuchtungsstaerkeUeberObjekt);
            if (m_bBeleuchtungsstaerkeUeberObjekt == 1) {
                AddComboRow(pGrid, rowDatenformatBeleuchtungsstaerke);
                // The data format decides which row follows: 0 is a switching telegram and needs a
                // polarity, 1 is a byte value and needs the number to compare or set, 0..255.
                if (m_nDatenformatBeleuchtungsstaerke == 0)
                    AddComboRow(pGrid, rowPolaritaetBeleuchtungsstaerke);
                else if (m_nDatenformatBeleuchtungsstaerke == 1)
                    AddRowSpinEdit(pGrid, Ansi("Wert Beleuchtungsstärke (0..255) (0 => Aus)"), rowWertBeleuchtungsstaerke,
                                   255, 0, 1, m_nWertBeleuchtungsstaerke, 0, true);
            }
        }
        AddComboRow(pGrid, rowKontrast);
        AddComboRow(pGrid, rowSymboleReglerstatus);
        if (m_bSymboleReglerstatus == 1)
            AddComboRow(pGrid, rowReglerBetriebsmodus);
        // Each symbol is paired with its polarity, which is shown only while the symbol is driven
        // by an object. The fan value below has no polarity and stands outside the loop.
        const std::pair<int, int> aSymbole[] = {{rowSymbolHaus, rowPolaritaetHaus},
                                                 {rowSymbolInnenTemperatur, rowPolaritaetInnenTemperatur},
                                                 {rowSymbolAussenTemperatur, rowPolaritaetAussenTemperatur},
                                                 {rowSymbolLuefter, rowPolaritaetLuefter}};
        for (const auto& [nSymbol, nPolaritaet] : aSymbole) {
            AddComboRow(pGrid, nSymbol);
            if (GetEinstellung(nSymbol) == 1)
                AddComboRow(pGrid, nPolaritaet);
        }
        AddComboRow(pGrid, rowWertLuefter);
    }

    AddRowCaption(pGrid, rowAllgemein, "Allgemein", "", m_eGroupStateAllgemein, true);
    if (Offen(m_eGroupStateAllgemein)) {
        AddComboRow(pGrid, rowAutomatischEbene0);
        AddComboRow(pGrid, rowDrehknopfBeleuchtung);
        if (m_eDrehknopfBeleuchtung == edbSchaltenUeberObjekt)
            AddComboRow(pGrid, rowPolaritaetDrehknopf);
        // The upper limit comes before the lower one in these calls: 5.0 and 0.4 here, 15 and 6
        // for the service time.
        AddRowSpinEditComma(pGrid, "Zeit für 'Langen Tastendruck' (0,4..5) * 1 sek"_ansi, rowLangerTastendruck, 5.0, 0.4, 1,
                            m_dLangerTastendruck, 1, 0, true);
        AddRowSpinEdit(pGrid, "Zeit für Tastendruck 'Servicemodus' (6..15) * 1 sek"_ansi, rowServicemodus, 15, 6, 1,
                       m_nServicemodusZeit, 0, true);
        AddComboRow(pGrid, rowEmpfindlichkeit);
        AddComboRow(pGrid, rowDrehknopfAnschlag);
        AddComboRow(pGrid, rowMenueebenenAnzeige);
        AddComboRow(pGrid, rowSprachenVorgabe);
        AddComboRow(pGrid, rowSpracheUeberObjekt);
        if (m_bSpracheUeberObjekt == 1)
            AddComboRow(pGrid, rowPolaritaetSprache);
        // The cell gets the mask and not the password. The handlers take the mask as "not edited",
        // so it must be the same constant everywhere.
        AddRowEditFeld(pGrid, "Passwort für Display-Ebenen (4 Ziffern)"_ansi, rowPasswort, pszPasswortMaske, 0, true, 4);
        AddComboRow(pGrid, rowPasswortSchutzObjekt);
        AddComboRow(pGrid, rowPasswortAenderungObjekt);
        AddRowEllipse(pGrid, "Systemtexte", rowSystemtexte, "Systemtexte", 0, true);
    }

    // With both coordinates negative there is no cell to return to, and no request is posted.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// Common end of the grid handlers. The record is written first, so that whatever the host does on
// the posted messages starts from the new data. Each flag stands for one step, and with no flag
// set nothing happens.
void TDisplay::Abschliessen(const TAbschluss& Abschluss, int nSpalte, int nZeile)
{
    LOGFKT("TDisplay::Abschliessen");
    if (Abschluss.bSchreiben) {
        SchreibeEigenenDatensatz();
    }
    if (Abschluss.bLayout)
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
    if (Abschluss.bAnsicht)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    if (Abschluss.bAndere)
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// Finds the setting by the cell's row id, lets the host create or delete objects where the setting
// needs it, and stores the value only on success. Some cases put the new value into the member
// beforehand because the list builders read members; Ergebnis takes it back if the host refuses.
void TDisplay::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TDisplay::GridComboBoxChange");
    const auto* pCombo = dynamic_cast<const TDrawGridSEComboBox*>(pSender);
    if (pCombo == nullptr)
        return;
    const TComboZeile* pZeile = FindeComboZeile(Cell.nRowId);
    if (pZeile == nullptr)
        return;
    // Stays -1 unless the box delivers a value; without one the member is left alone.
    int nNeu = -1;
    if (!pCombo->ItemValue(nNeu))
        return;
    std::uint8_t& rWert = this->*(pZeile->pWert);
    // Kept as a copy, because rWert refers to the member itself and some cases overwrite it before
    // the outcome is known.
    const std::uint8_t nAlt = rWert;
    // Choosing the same entry again ends here, without a request to the host and without writing
    // the record.
    if (nNeu == nAlt)
        return;
    const std::uint8_t bNeu = Byte(nNeu);
    const auto eBool = nNeu != 0 ? T_DB_EnumDataBasis::ebTrue : T_DB_EnumDataBasis::ebFalse;

    TAbschluss Ende;
    // A request that the host carried out stores the value: W and what the row shows besides.
    auto Ergebnis = [&](bool bErfolg, bool bAnsicht, bool bLayout, bool bAndere) {
        // After a refusal the box still shows the new choice, so the view is refreshed to bring
        // back the old one. Nothing is written.
        if (!bErfolg) {
            rWert = nAlt;
            Ende.bAnsicht = true;
            return;
        }
        rWert = bNeu;
        Ende.bSchreiben = true;
        Ende.bAnsicht = bAnsicht;
        Ende.bLayout = bLayout;
        Ende.bAndere = bAndere;
    };

    switch (Cell.nRowId) {
    case rowStandbyModus:
        // The new mode goes in as an argument, so the member still holds the old one until
        // Ergebnis stores it.
        Ergebnis(ModifyStandbyModus(static_cast<TEnumStandbyModus>(bNeu)), true, true, false);
        // Set only when the mode was really stored. The flag is collected here and reported when
        // the cell is left.
        if (Ende.bSchreiben)
            m_bRessourcenGeaendert = true;
        break;
    case rowZeitOhneBedienung:
    case rowDauerHintergrund:
    case rowAutomatischEbene0:
        Ergebnis(true, false, false, true);
        m_bRessourcenGeaendert = true;
        break;
    case rowPolaritaetBeleuchtungsstaerke:
        Ergebnis(true, false, true, true);
        break;
    case rowHintergrundBeleuchtung: {
        // HintergrundEintraege reads the mode from the member, so it has to be in place before the
        // list is built.
        rWert = bNeu;
        bool bErfolg = false;
        if (bNeu == ehbImmerAus) {
            // "Immer AUS" also drops the brightness object. Backlight and brightness objects go in one
            // list, so that a refusal leaves every object as it was and both rows go back with them.
            const std::uint8_t nAltObjekt = m_bBeleuchtungsstaerkeUeberObjekt;
            // With 0 in the member, DatenformatEintraege only deletes the brightness object and
            // does not create it again.
            m_bBeleuchtungsstaerkeUeberObjekt = 0;
            std::list<tagRecModifyE2iData> lstDaten;
            HintergrundEintraege(lstDaten);
            DatenformatEintraege(lstDaten);
            bErfolg = Senden(lstDaten);
            // Only this second member has to be restored here; the mode itself is put back by
            // Ergebnis.
            if (!bErfolg)
                m_bBeleuchtungsstaerkeUeberObjekt = nAltObjekt;
        } else {
            bErfolg = ModifyHintergrundBeleuchtung();
        }
        Ergebnis(bErfolg, true, true, false);
        break;
    }
    case rowFreigabeobjektHintergrund:
        // Stored first for the same reason as the backlight mode: the release object is derived
        // from both members.
        rWert = bNeu;
        Ergebnis(ModifyHintergrundBeleuchtung(), true, true, false);
        break;
    case rowBeleuchtungsstaerkeUeberObjekt:
    case rowDatenformatBeleuchtungsstaerke:
        // Both members feed DatenformatEintraege and Eintrag, so a new format set too late would
        // create the object in the old size.
        rWert = bNeu;
        Ergebnis(ModifyDatenformat(), true, true, false);
        break;
    case rowSymbolHaus:
        Ergebnis(ModifySymbolHausUeberObjekt(eBool), true, false, false);
        break;
    case rowSymbolInnenTemperatur:
        Ergebnis(ModifySymbolInnenTemperaturUeberObjekt(eBool), true, false, false);
        break;
    case rowSymbolAussenTemperatur:
        Ergebnis(ModifySymbolAussenTemperaturUeberObjekt(eBool), true, false, false);
        break;
    case rowSymbolLuefter:
        Ergebnis(ModifySymbolLuefterUeberObjekt(eBool), true, false, false);
        break;
    case rowWertLuefter:
        Ergebnis(ModifyWertLuefterUeberObjekt(eBool), false, false, true);
        break;
    case rowDrehknopfBeleuchtung:
        Ergebnis(ModifyDrehknopfBeleuchtung(static_cast<TEnumDrehknopfBeleuchtung>(bNeu)), true, true, false);
        break;
    case rowSpracheUeberObjekt:
        Ergebnis(ModifySpracheUeberObjekt(eBool), true, true, false);
        break;
    case rowPasswortSchutzObjekt:
        Ergebnis(ModifyPasswortSchutz(eBool), true, false, false);
        break;
    case rowPasswortAenderungObjekt:
        Ergebnis(ModifyPasswortAenderungUeberObjektwert(eBool), false, true, true);
        break;
    case rowSymboleReglerstatus:
        // The member must still hold the old state here, as ModifyReglerSymbole finds out by
        // comparison whether the symbols are being switched. On switching on, that method also
        // resets the mode to "Regler allgemein"; the rebuilt layout then shows it.
        Ergebnis(ModifyReglerSymbole(eBool, static_cast<TEnumBetriebsmodus>(m_eReglerBetriebsmodus), false), true, true,
                 false);
        break;
    case rowReglerBetriebsmodus:
        // Passes the symbol state unchanged, so the method sees a mode change only. With false as
        // last argument it stores nothing, and Ergebnis does that instead.
        Ergebnis(ModifyReglerSymbole(m_bSymboleReglerstatus != 0 ? T_DB_EnumDataBasis::ebTrue : T_DB_EnumDataBasis::ebFalse,
                                     static_cast<TEnumBetriebsmodus>(bNeu), false),
                 false, true, true);
        break;
    default: // the polarities and plain choices: 3, 8, 9, 10, 15, 17, 19, 20, 21, 28, 31..34, 36
        Ergebnis(true, false, false, true);
        break;
    }
    Abschliessen(Ende, nSpalte, nZeile);
}

// Accepts texts of up to 4 digits, including the empty one, so that it can judge an entry while it
// is being typed: 2 digits pass, 5 digits or a letter do not. Whoever needs a complete password
// must test for length 4 as well. AnsiString counts its characters from 1.
bool TDisplay::CheckPasswort(const AnsiString& sText)
{
    LOGFKT("TDisplay::CheckPasswort");
    if (sText.Length() > 4)
        return false;
    for (int i = 1; i <= sText.Length(); ++i)
        if (sText[i] < '0' || sText[i] > '9')
            return false;
    return true;
}

void TDisplay::PasswortFehler()
{
    LOGFKT("TDisplay::PasswortFehler");
    MessageBox(nullptr, Ansi("Passwort fehlerhaft eingetragen.\n\r\n\rDas Passwort muß 4 Ziffern von 0 bis 9 enthalten!"),
               AnsiString("Fehler"), MB_OK);
}

// Resets editor and cell together; if only one were reset, the refused entry would remain in the
// other. For a sender that is no edit field only the cell is changed.
void TDisplay::ZeigeMaske(TObject* pSender, TCell& Cell)
{
    LOGFKT("TDisplay::ZeigeMaske");
    if (auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender))
        pEdit->SetText(pszPasswortMaske);
    Cell.sText = pszPasswortMaske;
}

void TDisplay::GridEditChange(TObject* pSender, TCell& Cell, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TDisplay::GridEditChange");
    if (Cell.nRowId != rowPasswort)
        return;
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    if (pEdit == nullptr)
        return;
    // While typing only the characters are checked; the password is taken when the cell is left with
    // four digits, so that no partial entry ever reaches the record.
    const AnsiString sText = pEdit->Text();
    // The mask is tested first because it stands for an untouched field and need not consist of
    // digits.
    if (sText == pszPasswortMaske || CheckPasswort(sText))
        return;
    PasswortFehler();
    ZeigeMaske(pSender, Cell);
}

// Does nothing on purpose of the flow: spin values are compared and stored in GridExitCell, so a
// record is written once on leaving the cell and not at every step.
void TDisplay::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TDisplay::GridSpinEditChange");
}

void TDisplay::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                                    int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TDisplay::GridSpinEditOverflow");
}

void TDisplay::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/,
                                     int /*nZeile*/, double /*dWert*/)
{
    LOGFKT("TDisplay::GridSpinEditUnderflow");
}

void TDisplay::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nSpalte*/, int /*nZeile*/)
{
    LOGFKT("TDisplay::GridExit");
}

// Takes over what was typed into the password or a spin edit once the cell is left. It also runs
// for other cells, where it merely passes on a pending resource notice.
void TDisplay::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TDisplay::GridExitCell");
    TAbschluss Ende;
    if (IstEditor(pSender, "TDrawGridSEEdit") && Cell.nRowId == rowPasswort) {
        const AnsiString sText = static_cast<const TDrawGridSEEdit*>(pSender)->Text();
        // The mask in the field means that the user typed nothing, so the stored password stays.
        if (sText != pszPasswortMaske) {
            // The length test catches short entries that passed while typing, the empty one
            // included.
            if (sText.Length() == 4 && CheckPasswort(sText)) {
                m_sPasswort = sText;
                Ende.bSchreiben = true;
                Ende.bAndere = true;
                m_bRessourcenGeaendert = true;
            } else {
                PasswortFehler();
                // Nothing was stored, so only the view is refreshed.
                Ende.bAnsicht = true;
            }
            // Applies to accepted and refused entries alike: the typed digits do not remain in the
            // cell's text.
            Cell.sText = pszPasswortMaske;
        }
    } else if (IstEditor(pSender, "TNobSpinEdit")) {
        const auto* pSpin = static_cast<const TNobSpinEdit*>(pSender);
        bool bGeaendert = false;
        // Each spin row compares with its member first, so walking through the grid without a
        // change writes nothing.
        if (Cell.nRowId == rowWertBeleuchtungsstaerke && pSpin->Value() != m_nWertBeleuchtungsstaerke) {
            m_nWertBeleuchtungsstaerke = pSpin->Value();
            bGeaendert = true;
        } else if (Cell.nRowId == rowLangerTastendruck &&
                   MakeDoubleToInt(pSpin->ValueAsDouble(), 1) != MakeDoubleToInt(m_dLangerTastendruck, 1)) {
            // Goes through the whole-number form, so the member holds just what the record can
            // hold. The comparison above uses that form too, which keeps tiny floating-point
            // differences from counting as a change.
            m_dLangerTastendruck = MakeIntToDouble(MakeDoubleToInt(pSpin->ValueAsDouble(), 1), 1);
            bGeaendert = true;
        } else if (Cell.nRowId == rowServicemodus && pSpin->Value() != m_nServicemodusZeit) {
            m_nServicemodusZeit = pSpin->Value();
            bGeaendert = true;
        }
        Ende.bSchreiben = Ende.bAndere = bGeaendert;
    }
    Abschliessen(Ende, nSpalte, nZeile);
    // Several handlers may have set the flag since the last cell was left; they are reported
    // together in one message that carries the parent's data object. Resetting it here prevents a
    // second report.
    if (m_bRessourcenGeaendert) {
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(GetDataPointerFromHandle(m_nParentHandle)));
        m_bRessourcenGeaendert = false;
    }
}

void TDisplay::GridEllipseClick(TObject* /*pSender*/, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TDisplay::GridEllipseClick");
    if (Cell.nRowId != rowSystemtexte)
        return;
    // The dialog works on a copy, so leaving it without OK changes nothing in the display.
    RECTexte Texte = m_Texte;
    TFDlgSysText Dialog(nullptr, &Texte);
    if (Dialog.ShowModal() != TFDlgSysText::mrOk)
        return;
    for (int i = 0; i < RECTexte::nAnzahl; ++i)
        if (i != nIndexMaske1 && i != nIndexMaske2)
            m_Texte.Text(i) = Texte.Text(i);
    // Reported with the next GridExitCell, not from here.
    m_bRessourcenGeaendert = true;
    TAbschluss Ende;
    Ende.bSchreiben = true;
    Abschliessen(Ende, nSpalte, nZeile);
}

void TDisplay::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nSpalte, int nZeile, int /*nState*/)
{
    LOGFKT("TDisplay::GridGroupTitleClick");
    // The grid raises every click twice: only the first of two successive calls acts.
    const bool bHandeln = !m_bGroupTitleToggle;
    // Flipped on each call, including the ignored one, so that the first, third and fifth call
    // act. An early return before this line would turn the pairing round.
    m_bGroupTitleToggle = !m_bGroupTitleToggle;
    if (!bHandeln)
        return;
    bool bGeaendert = false;
    if (Cell.nRowId == rowLcd)
        bGeaendert = ChangeGroupTitleState(m_eGroupStateLcd);
    else if (Cell.nRowId == rowAllgemein)
        bGeaendert = ChangeGroupTitleState(m_eGroupStateAllgemein);
    // Only a group whose state really changed asks for a new view; other rows fall through without
    // effect.
    if (bGeaendert)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
}

// --- Communication objects --------------------------------------------------------------------------

tagRecModifyE2iData TDisplay::Eintrag(int nIdentifier, bool bNeu) const
{
    LOGFKT("TDisplay::Eintrag");
    // Throws for an identifier without a table row, before anything is sent.
    const TObjektDaten& d = ObjektDaten(nIdentifier);
    tagRecModifyE2iData Daten;
    Daten.bArt = ncModifyArtObjekt;
    Daten.emdMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdRam;
    tagRecModifyObject& o = Daten.recObjekt;
    o.nParentHandle = m_nHandle;
    // The host's structure wants a non-const pointer, while this method is const and changes
    // nothing in the display itself.
    o.pParent = const_cast<TDisplay*>(this);
    o.wEtsObjektNr = -1; // filled in by the host
    o.nFunktion = -1;
    o.nPosOffset = d.nPosOffset;
    o.sName = Ansi(d.pszName);
    o.sFunktionsName = Ansi(d.pszFunktion);
    o.eObjektTyp = d.eObjektTyp;
    // The table describes the 1-bit form. With data format 1 the object becomes a 1-byte value
    // instead, read from the member at this moment, so the format must be stored before the entry
    // is built.
    if (nIdentifier == oidBeleuchtungsstaerke && m_nDatenformatBeleuchtungsstaerke != 0) {
        o.sFunktionsName = "Wert, EIS 6";
        o.eObjektTyp = T_DB_EnumObjektBasis::eot1Byte;
    }
    o.eIdentifier = nIdentifier;
    // Only the contrast object has this flag set; the remaining flags are the same for each
    // object.
    o.fUebertragen = nIdentifier == oidKontrast;
    o.fKommunikation = true;
    o.fSchreiben = true;
    // Tells the host the direction: true creates the object, false deletes it. Both kinds may
    // stand in one list.
    o.fNeu = bNeu;
    o.fAbfrage = true;
    return Daten;
}

bool TDisplay::ObjektVorhanden(int nIdentifier) const
{
    LOGFKT("TDisplay::ObjektVorhanden");
    // Looks for the identifier under this display's handle, so an object of another display does
    // not count.
    return SendToHost(WM_USER_FINDOBJECT, static_cast<WPARAM>(nIdentifier), m_nHandle) != 0;
}

// Only queues the request; nothing changes until Senden hands the list to the host.
void TDisplay::Anlegen(std::list<tagRecModifyE2iData>& lstDaten, int nIdentifier) const
{
    LOGFKT("TDisplay::Anlegen");
    lstDaten.push_back(Eintrag(nIdentifier, true));
}

void TDisplay::Loeschen(std::list<tagRecModifyE2iData>& lstDaten, int nIdentifier, bool bFragen) const
{
    LOGFKT("TDisplay::Loeschen");
    // Asking first keeps requests for absent objects out of the list. With bFragen false the entry
    // is queued without that question.
    if (!bFragen || ObjektVorhanden(nIdentifier))
        lstDaten.push_back(Eintrag(nIdentifier, false));
}

void TDisplay::AnlegenOderLoeschen(std::list<tagRecModifyE2iData>& lstDaten, int nIdentifier, bool bAnlegen) const
{
    LOGFKT("TDisplay::AnlegenOderLoeschen");
    if (bAnlegen)
        Anlegen(lstDaten, nIdentifier);
    else
        Loeschen(lstDaten, nIdentifier);
}

bool TDisplay::Senden(std::list<tagRecModifyE2iData>& lstDaten)
{
    LOGFKT("TDisplay::Senden");
    // The host gets the address of the caller's list and answers with 0 for a refusal. An empty
    // list is sent as well, for instance when the object to delete does not exist, so the host's
    // answer decides the result even then.
    if (SendToHost(WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstDaten)) == 0)
        return false;
    // The host checks the object against its object list before it uses it.
    PostToHost(WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(static_cast<TDataBasis*>(this)));
    return true;
}

// Shared by the methods that control a single object. Each call sends its own list, so two calls
// in a row are two separate requests and the first stays in force if the second fails.
bool TDisplay::ModifyEinObjekt(int nIdentifier, bool bAnlegen)
{
    LOGFKT("TDisplay::ModifyEinObjekt");
    std::list<tagRecModifyE2iData> lstDaten;
    AnlegenOderLoeschen(lstDaten, nIdentifier, bAnlegen);
    return Senden(lstDaten);
}

// Derives both backlight objects from the members: the switching object exists only in the mode
// "Schalten über Objekt", the release object only in "Bei Betätigung des Bedienknopfes" with its
// option on. In the other modes both are queued for deletion. They never exist together.
void TDisplay::HintergrundEintraege(std::list<tagRecModifyE2iData>& lstDaten) const
{
    LOGFKT("TDisplay::HintergrundEintraege");
    AnlegenOderLoeschen(lstDaten, oidHintergrundBeleuchtung, m_eHintergrundBeleuchtung == ehbSchaltenUeberObjekt);
    AnlegenOderLoeschen(lstDaten, oidFreigabeHintergrund,
                        m_eHintergrundBeleuchtung == ehbBeiBetaetigung && m_bFreigabeobjektHintergrund != 0);
}

void TDisplay::DatenformatEintraege(std::list<tagRecModifyE2iData>& lstDaten) const
{
    LOGFKT("TDisplay::DatenformatEintraege");
    // Delete first, so that a format change replaces the object by one of the other size.
    Loeschen(lstDaten, oidBeleuchtungsstaerke);
    if (m_bBeleuchtungsstaerkeUeberObjekt == 1)
        Anlegen(lstDaten, oidBeleuchtungsstaerke);
}

bool TDisplay::ModifyStandbyModus(TEnumStandbyModus eModus)
{
    LOGFKT("TDisplay::ModifyStandbyModus");
    // Only the release mode needs the object; the two other modes delete it if it is there.
    return ModifyEinObjekt(oidFreigabeStandby, eModus == esmFreigabeUeberObjekt);
}

bool TDisplay::ModifyHintergrundBeleuchtung()
{
    LOGFKT("TDisplay::ModifyHintergrundBeleuchtung");
    // Sent as one list, so that a change of mode swaps the two objects in a single request.
    std::list<tagRecModifyE2iData> lstDaten;
    HintergrundEintraege(lstDaten);
    return Senden(lstDaten);
}

bool TDisplay::ModifyDatenformat()
{
    LOGFKT("TDisplay::ModifyDatenformat");
    std::list<tagRecModifyE2iData> lstDaten;
    DatenformatEintraege(lstDaten);
    return Senden(lstDaten);
}

bool TDisplay::CreateKontrastObjekt()
{
    LOGFKT("TDisplay::CreateKontrastObjekt");
    // No row switches this object on or off; the contrast row changes a value only. CreateObjects
    // requests it for every display.
    return ModifyEinObjekt(oidKontrast, true);
}

// Like the other yes/no methods below, it asks the host and leaves the member alone. The caller
// stores the value after true comes back.
bool TDisplay::ModifySymbolHausUeberObjekt(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifySymbolHausUeberObjekt");
    return ModifyEinObjekt(oidSymbolHaus, eWert != 0);
}

bool TDisplay::ModifySymbolInnenTemperaturUeberObjekt(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifySymbolInnenTemperaturUeberObjekt");
    return ModifyEinObjekt(oidSymbolInnenTemperatur, eWert != 0);
}

bool TDisplay::ModifySymbolAussenTemperaturUeberObjekt(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifySymbolAussenTemperaturUeberObjekt");
    return ModifyEinObjekt(oidSymbolAussenTemperatur, eWert != 0);
}

bool TDisplay::ModifySymbolLuefterUeberObjekt(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifySymbolLuefterUeberObjekt");
    return ModifyEinObjekt(oidSymbolLuefter, eWert != 0);
}

bool TDisplay::ModifyWertLuefterUeberObjekt(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifyWertLuefterUeberObjekt");
    return ModifyEinObjekt(oidWertLuefter, eWert != 0);
}

bool TDisplay::ModifySpracheUeberObjekt(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifySpracheUeberObjekt");
    return ModifyEinObjekt(oidSprachauswahl, eWert != 0);
}

bool TDisplay::ModifyPasswortSchutz(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifyPasswortSchutz");
    return ModifyEinObjekt(oidPasswortSchutz, eWert != 0);
}

bool TDisplay::ModifyPasswortAenderungUeberObjektwert(T_DB_EnumDataBasis::TEnumBool eWert)
{
    LOGFKT("TDisplay::ModifyPasswortAenderungUeberObjektwert");
    return ModifyEinObjekt(oidPasswortAenderung, eWert != 0);
}

bool TDisplay::ModifyDrehknopfBeleuchtung(TEnumDrehknopfBeleuchtung eWert)
{
    LOGFKT("TDisplay::ModifyDrehknopfBeleuchtung");
    // Of the three choices only switching by object needs one; always off and always on delete it.
    return ModifyEinObjekt(oidDrehknopfBeleuchtung, eWert == edbSchaltenUeberObjekt);
}

// Handles two changes: switching the controller symbols on or off, and choosing the mode while
// they stay as they are. Which one applies is found by comparing the arguments with the members,
// so the caller must not store the new value first. The members are changed only if bUebernehmen
// is true or the symbols are switched on.
bool TDisplay::ModifyReglerSymbole(T_DB_EnumDataBasis::TEnumBool eSymbole, TEnumBetriebsmodus eModus, bool bUebernehmen)
{
    LOGFKT("TDisplay::ModifyReglerSymbole");
    const bool bSymbole = eSymbole != 0;
    std::list<tagRecModifyE2iData> lstDaten;
    auto ModusObjekte = [&](TEnumBetriebsmodus e) {
        const int anModus[] = {oidSymbolKomfort, oidSymbolStandby, oidSymbolNacht, oidSymbolFrostHitze};
        // Standard mode uses four 1-bit objects, the general mode one status byte. The objects of
        // the other mode are queued for deletion before the new ones, and only if they exist.
        if (e == ebmStandard) {
            Loeschen(lstDaten, oidSymboleReglerAllgemein);
            for (int nId : anModus)
                Anlegen(lstDaten, nId);
        } else {
            for (int nId : anModus)
                Loeschen(lstDaten, nId);
            Anlegen(lstDaten, oidSymboleReglerAllgemein);
        }
    };
    if (bSymbole != (m_bSymboleReglerstatus != 0)) {
        if (bSymbole) {
            Anlegen(lstDaten, oidSymbolHeizen);
            Anlegen(lstDaten, oidSymbolKuehlen);
            // Switching on always starts in the general mode, whatever mode the caller passed.
            // bUebernehmen is forced to true so that the member follows; callers that store only
            // the symbol state would otherwise keep the old mode.
            eModus = ebmReglerAllgemein;
            bUebernehmen = true;
            ModusObjekte(eModus);
        } else {
            // Heating, cooling and the objects of both modes are removed without asking the host
            // for each one, so this list always has seven entries, whichever mode was active.
            for (int nId : {oidSymbolHeizen, oidSymbolKuehlen, oidSymbolKomfort, oidSymbolStandby, oidSymbolFrostHitze,
                            oidSymbolNacht, oidSymboleReglerAllgemein})
                Loeschen(lstDaten, nId, false);
        }
    } else if (eModus != m_eReglerBetriebsmodus) {
        // Only a mode change refuses an unknown mode; switching the symbols on forces mode 0 above,
        // so a loaded record with another mode can still have its symbols switched.
        if (eModus != ebmReglerAllgemein && eModus != ebmStandard)
            return false;
        ModusObjekte(eModus);
    }
    // If neither state nor mode differs, the list is empty but is still sent.
    if (!Senden(lstDaten))
        return false;
    // Comes after the host's agreement, so a refusal leaves both members as they were.
    if (bUebernehmen) {
        m_bSymboleReglerstatus = bSymbole ? 1 : 0;
        m_eReglerBetriebsmodus = eModus;
    }
    return true;
}

bool TDisplay::CreateObjects()
{
    LOGFKT("TDisplay::CreateObjects");
    auto B = [](std::uint8_t n) { return n != 0 ? T_DB_EnumDataBasis::ebTrue : T_DB_EnumDataBasis::ebFalse; };
    // Brings the host's objects in line with the members, one request after another. The chain of
    // && stops at the first refusal, and objects requested before it remain. The controller
    // symbols come last and are switched on in the general mode regardless of the member; true as
    // last argument makes the method store that itself, since no Ergebnis follows here.
    return ModifyStandbyModus(static_cast<TEnumStandbyModus>(m_eStandbyModus)) && ModifyHintergrundBeleuchtung() &&
           ModifyDatenformat() && CreateKontrastObjekt() && ModifySymbolHausUeberObjekt(B(m_bSymbolHaus)) &&
           ModifySymbolInnenTemperaturUeberObjekt(B(m_bSymbolInnenTemperatur)) &&
           ModifySymbolAussenTemperaturUeberObjekt(B(m_bSymbolAussenTemperatur)) &&
           ModifySymbolLuefterUeberObjekt(B(m_bSymbolLuefter)) && ModifyWertLuefterUeberObjekt(B(m_bWertLuefter)) &&
           ModifyDrehknopfBeleuchtung(static_cast<TEnumDrehknopfBeleuchtung>(m_eDrehknopfBeleuchtung)) &&
           ModifySpracheUeberObjekt(B(m_bSpracheUeberObjekt)) && ModifyPasswortSchutz(B(m_bPasswortSchutzObjekt)) &&
           ModifyPasswortAenderungUeberObjektwert(B(m_bPasswortAenderungObjekt)) &&
           ModifyReglerSymbole(T_DB_EnumDataBasis::ebTrue, ebmReglerAllgemein, true);
}

} // namespace NobexKav
