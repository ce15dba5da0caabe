/*
 * Answers the requests that model objects send to their host window, so that tests can run without
 * the real one. The constructor builds a table of communication-object rows by DON and variant and
 * routes every user-device and data-transport code through UserDevice or DatenTransport. Both log
 * the request first, then take a scripted answer if one is queued, and unless that answer is 0 run
 * the test's handler or the standard answer. The standard answers compare table rows with the
 * objects m_Kav holds for the sender, so the table says what may exist and m_Kav what does exist.
 */
#include "TModulTestHost.h"

#include <algorithm>
#include <set>

#include "MessageBox.h"
#include "Messages.h"
#include "SysUtils.h"
#include "TDataBasis.h"

namespace ModulTestHost {

using NobexBasic::ncModifyArtObjekt;

namespace {

// One row of the table; flags: K communication, L read, S write, U transmit.
struct TZeile
{
    // Rows of one DON with the same variant exist together: choosing the variant marks all of them
    // and unmarks the DON's other rows.
    int nVariante;
    int nIdentifier;
    std::uint8_t eTyp;
    const char* pszFlags;
    int nPosOffset;
    const char* pszName;     // "%d" is filled with the key or rocker number
    const char* pszFunktion;
};

// Turns a static row into the record form the table stores. nNummer matters only when the name
// contains "%d"; rows with a fixed name pass 0.
tagRecModifyObject MacheZeile(int nDon, const TZeile& z, int nNummer)
{
    tagRecModifyObject o;
    o.wEtsObjektNr = static_cast<std::int16_t>(nDon);
    o.nFunktion = z.nVariante;
    o.eIdentifier = z.nIdentifier;
    o.eObjektTyp = z.eTyp;
    o.nPosOffset = z.nPosOffset;
    AnsiString sName = Ansi(z.pszName);
    // Pos counts from 1 and gives 0 when nothing is found. For "Taste %d" and number 3 it gives 7:
    // the first 6 characters stay, "3" follows, and the rest from position 9 is empty, so the name
    // becomes "Taste 3".
    if (const int nPos = sName.Pos("%d"); nPos > 0)
        sName = sName.SubString(1, nPos - 1) + IntToStr(nNummer) + sName.SubString(nPos + 2, sName.Length());
    o.sName = sName;
    o.sFunktionsName = Ansi(z.pszFunktion);
    const AnsiString sFlags(z.pszFlags);
    // Each letter is searched for on its own, so the order of the letters in pszFlags has no
    // effect and a missing letter means false.
    o.fKommunikation = sFlags.Pos("K") > 0;
    o.fLesen = sFlags.Pos("L") > 0;
    o.fSchreiben = sFlags.Pos("S") > 0;
    o.fUebertragen = sFlags.Pos("U") > 0;
    return o;
}

// The key rows; the rockers take the first eleven (variants 1 to 9).
const TZeile g_aTaste[] = {
    {1, 3, 1, "KSU", -1100, "Taste %d", "Schalten, EIS 1"},
    {2, 31, 1, "KSU", -1000, "Taste %d", "Schalten, EIS 1"},
    {2, 8, 4, "KU", -900, "Taste %d", "Dimmen"},
    {3, 11, 1, "KU", -800, "Taste %d", "Kurzzeitbetrieb"},
    {3, 12, 1, "KSU", -700, "Taste %d", "Langzeitbetrieb"},
    {4, 9, 8, "KU", -600, "Taste %d", "Dimmwertgeber"},
    {5, 20, 8, "KU", -500, "Taste %d", "Lichtszenennebenstelle"},
    {6, 19, 9, "KU", -400, "Taste %d", "Analogwert, EIS 5"},
    {7, 33, 9, "KU", -300, "Taste %d", "Analogwert, EIS 10"},
    {8, 35, 8, "KU", -200, "Taste %d", "Universalwertgeber, EIS 6"},
    {9, 32, 1, "KS", -100, "Taste %d", "Status"},
    {10, 78, 8, "KU", -100, "Taste %d", "Betriebsmodusumsch."},
};

// A controller row carries its own DON, because these numbers are listed one by one and not
// computed from a key or rocker number.
struct TReglerZeile
{
    int nDon;
    TZeile Zeile;
};

// Rows that repeat a DON are its variants. DON 3050 has one object in variant 1 (identifier 78)
// and four in variant 2 (80 to 83), so changing the variant swaps one object for four.
const TReglerZeile g_aRegler[] = {
    {3000, {1, 72, 9, "KLU", -7700, "Ist-Temperatur", "Gemessener/angepasster Wert"}},
    {3010, {1, 73, 9, "KSU", -7600, "Ext. Temperaturfühler", "Temperaturwert, EIS 5"}},
    {3020, {1, 74, 9, "KS", -7500, "Außenfühler", "Temperaturwert, EIS 5"}},
    {3030, {1, 75, 9, "KSU", -7400, "Basis-Sollwert", "Temperaturvorgabe, EIS 5"}},
    {3040, {1, 76, 9, "KSU", -7400, "Basis-Sollwert 2. Rk", "Temperaturvorgabe, EIS 5"}},
    {3050, {1, 78, 8, "KS", -7200, "Betriebsmodusumsch.", "KONNEX Betriebsmodusumschaltung"}},
    {3050, {2, 80, 1, "KS", -7200, "Komfortbetrieb", "Betriebsmodusumschaltung, EIS 1"}},
    {3050, {2, 81, 1, "KS", -7100, "Standby-Betrieb", "Betriebsmodusumschaltung, EIS 1"}},
    {3050, {2, 82, 1, "KS", -7000, "Nachtbetrieb", "Betriebsmodusumschaltung, EIS 1"}},
    {3050, {2, 83, 1, "KS", -6900, "Frost-/Hitzeschutz", "Betriebsmodusumschaltung, EIS 1"}},
    {3060, {1, 79, 8, "KS", -6800, "Zwangsobjekt-Betriebsmodus", "KONNEX Betriebsmodusumschaltung"}},
    {3070, {1, 84, 1, "KSU", -6700, "Präsenzobjekt", "Präsenztaster/-melder, EIS 1"}},
    {3080, {1, 85, 1, "KS", -6600, "Fensterstatus", "Fensterkontakt, EIS 1"}},
    {3090, {1, 86, 1, "KSU", -6500, "Heizen/Kühlen Umschaltung", "Betriebsmodusumschaltung, EIS 1"}},
    {3090, {2, 87, 1, "KS", -6500, "Heizen/Kühlen Umschaltung", "Betriebsmodusumschaltung, EIS 1"}},
    {3100, {1, 88, 8, "KU", -6400, "Reglerstatus", "Statusmeldung allgemein"}},
    {3100, {2, 89, 1, "KU", -6400, "Reglerstatus", "Statusmeldung einzeln, EIS 1"}},
    {3110, {1, 90, 1, "KU", -6300, "Meldung Heizen", "Meldung, EIS 1"}},
    {3120, {1, 91, 1, "KU", -6200, "Meldung Kühlen", "Meldung, EIS 1"}},
    {3130, {1, 92, 1, "KS", -6100, "Reglerbedienung sperren", "Sperrfunktion, EIS 1"}},
    {3140, {1, 93, 1, "KS", -6000, "Regler sperren", "Sperrfunktion, EIS 1"}},
    {3150, {1, 94, 1, "KS", -5900, "Zusatzstufe sperren", "Sperrfunktion, EIS 1"}},
    {3150, {2, 95, 1, "KS", -5900, "2. Regelkreis sperren", "Sperrfunktion, EIS 1"}},
    {3240, {1, 138, 9, "KU", -5000, "Soll-Temperatur", "Temperaturwert, EIS 5"}},
    {3250, {1, 139, 9, "KU", -4900, "Soll-Temperatur 2. Regelkreis", "Temperaturwert, EIS 5"}},
    {3260, {1, 77, 9, "KSU", -4800, "Basis-Sollwertverschiebung", "Basis-Sollwertverschiebung, EIS 5"}},
    {3265, {1, 143, 9, "KS", -4700, "Ist-Temperatur", "Gemessener/angepasster Wert"}},
    {3270, {1, 140, 9, "KS", -3000, "Standby-Temperatur", "Temperaturvorgabe, EIS 5"}},
    {3280, {1, 141, 9, "KS", -2900, "Nacht-Temperatur", "Temperaturvorgabe, EIS 5"}},
    {3290, {1, 142, 9, "KS", -2800, "Totzonenverschiebung", "Temperaturvorgabe, EIS 5"}},
};

// The manipulated-variable outputs: per DON its order and first identifier, then (name, with the three
// variants or only "PWM Stellgroesse, EIS 6"); variants and identifiers count on from 1 and the first.
struct TAusgabe
{
    int nDon;
    int nPosOffset;
    // Must leave room for the rows of the DON before it: 3160 starts at 96 and has four names with
    // three variants each, so it uses 96 to 107, and 3170 starts at 108.
    int nErsterIdentifier;
    std::vector<std::pair<const char*, bool>> lstNamen; // true: the three variants
};

const std::vector<TAusgabe>& Ausgaben()
{
    // Adding or removing a name, or changing its bool, shifts the variants and identifiers of all
    // later names in that DON. The order of the names is therefore part of the data.
    static const std::vector<TAusgabe> lst = {
        {3160, -5800, 96, {{"Heizen (Regelkreis 1)", true}, {"Heizen/Kuehlen (Regelkreis 1)", true},
                           {"Grundheizen (Regelkreis 1)", true}, {"Grundheizen/-kuehlen (Regelkreis 1)", true}}},
        {3170, -5700, 108, {{"Zusatzheizen (Regelkreis 1)", true}, {"Zusatzheizen/-kühlen (Regelkreis 1)", true}}},
        {3180, -5600, 114, {{"Kühlen (Regelkreis 1)", true}, {"Grundkühlen (Regelkreis 1)", true}}},
        {3190, -5500, 120, {{"Zusatzkühlen (Regelkreis 1)", true}}},
        {3200, -5400, 123, {{"Heizen (Regelkreis 1)", false}, {"Grundheizen (Regelkreis 1)", false},
                            {"Heizen/Kuehlen (Regelkreis 1)", false}, {"Grundheizen/-kuehlen (Regelkreis 1)", false},
                            {"Heizen (Regelkreis 2)", true}}},
        {3210, -5300, 130, {{"Zusatzheizen (Regelkreis 1)", false}, {"Zusatzheizen/-kühlen (Regelkreis 1)", false}}},
        {3220, -5200, 132, {{"Kühlen (Regelkreis 1)", false}, {"Grundkühlen (Regelkreis 1)", false},
                            {"Kühlen (Regelkreis 2)", true}}},
        {3230, -5100, 137, {{"Zusatzkühlen (Regelkreis 1)", false}}},
    };
    return lst;
}

// Tells whether an existing object is the one a row describes. The low byte of the identifier and
// the object type must both match; owner and DON are not compared, so the caller has to pass
// objects of the right owner.
bool Gleich(const KavTestHost::TKavTestHost::TKommObjekt& k, const tagRecModifyObject& o)
{
    return LOBYTE(k.nIdentifier) == LOBYTE(o.eIdentifier) && k.eObjektTyp == o.eObjektTyp;
}

} // namespace

TModulTestHost::TModulTestHost()
{
    BaueTabelle();
    // The counter is an int on purpose: a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end. Registering all codes sends even those without an answer of their own through the
    // log.
    for (int nCode = 0; nCode <= 255; ++nCode) {
        const auto bCode = static_cast<std::uint8_t>(nCode);
        // The handlers keep this pointer, which stays valid because the class can be neither
        // copied nor assigned.
        m_Kav.SetUserDeviceHandler(bCode, [this](tagWmUserDevice& Anfrage) { return UserDevice(Anfrage); });
        m_Kav.SetDatenTransportHandler(bCode,
                                       [this](tagRecDatenTransport& Anfrage) { return DatenTransport(Anfrage); });
    }
    // The flag is read when the request arrives, so SetHighAccess also works after construction.
    m_Kav.SetAntwort(NobexBasic::WM_USER_GETHIGHACCESS, [this](WPARAM, LPARAM) -> LRESULT { return m_bHighAccess ? 1 : 0; });
}

TModulTestHost::~TModulTestHost() = default;

// --- Table ------------------------------------------------------------------------------------------

void TModulTestHost::BaueTabelle()
{
    // Keys 1 to 8 get the DONs 100 to 800, each with the full set of key rows.
    for (int k = 1; k <= 8; ++k)
        for (const TZeile& z : g_aTaste)
            AddDonZeile(MacheZeile(100 * k, z, k));
    // Rockers 1 to 4 get the DONs 2100 to 2400, and their separate status objects 1700 to 1730.
    for (int r = 1; r <= 4; ++r) {
        for (const TZeile& z : g_aTaste)
            if (z.nVariante <= 9) {
                // The shared key row is constant, so the rocker's name is put into a copy.
                TZeile Wippe = z;
                Wippe.pszName = "Wippe %d";
                AddDonZeile(MacheZeile(2000 + 100 * r, Wippe, r));
            }
        AddDonZeile(MacheZeile(1690 + 10 * r, {1, 32, 1, "KS", -100, "Wippe %d", "Status"}, r));
    }
    AddDonZeile(MacheZeile(1810, {1, 25, 1, "KS", -7900, "Tastsensor", "Sperren, EIS 1"}, 0));
    for (const TReglerZeile& r : g_aRegler)
        AddDonZeile(MacheZeile(r.nDon, r.Zeile, 0));
    static const std::pair<const char*, std::uint8_t> aVarianten[] = {
        {"Schaltende Stellgroesse, EIS 1", 1}, {"PWM Stellgroesse, EIS 1", 1}, {"Stetige Stellgroesse, EIS 6", 8}};
    for (const TAusgabe& a : Ausgaben()) {
        // Both counters run on across all names of the DON and start afresh with the next DON. In
        // 3200 the four single names take variants 1 to 4 with identifiers 123 to 126, and the
        // last name takes variants 5 to 7 with 127 to 129.
        int nVariante = 1;
        int nIdentifier = a.nErsterIdentifier;
        for (const auto& [pszName, bDrei] : a.lstNamen) {
            if (bDrei) {
                for (const auto& [pszFunktion, eTyp] : aVarianten)
                    AddDonZeile(MacheZeile(a.nDon, {nVariante++, nIdentifier++, eTyp, "KSU", a.nPosOffset, pszName, pszFunktion}, 0));
            } else {
                AddDonZeile(MacheZeile(a.nDon, {nVariante++, nIdentifier++, 8, "KSU", a.nPosOffset, pszName, "PWM Stellgroesse, EIS 6"}, 0));
            }
        }
    }
}

// A row added for an existing DON and variant joins the rows already there and replaces none. The
// two state flags are cleared because GetObjectList sets them anew for each request.
void TModulTestHost::AddDonZeile(const tagRecModifyObject& Zeile)
{
    tagRecModifyE2iData Eintrag;
    Eintrag.bArt = ncModifyArtObjekt;
    Eintrag.recObjekt = Zeile;
    Eintrag.recObjekt.fNeu = false;
    Eintrag.recObjekt.fAbfrage = false;
    m_mapTabelle[Zeile.wEtsObjektNr].emplace(Zeile.nFunktion, Eintrag);
}

// Works on copies, so the table itself never takes on an owner or a mark. All rows of the DON are
// returned, not just those of the variant: the unmarked ones tell the receiver what must not
// exist. A variant without rows, such as 0 in the built-in table, gives a list with nothing
// marked.
std::list<tagRecModifyE2iData> TModulTestHost::GetObjectList(int nOwner, TDataBasis* pOwner, int nDon, int nVariante,
                                                             bool bAbfrage) const
{
    std::list<tagRecModifyE2iData> lst;
    // Keys come from the 16-bit wEtsObjektNr, so the number is narrowed the same way before the
    // search.
    const auto it = m_mapTabelle.find(static_cast<std::int16_t>(nDon));
    if (it == m_mapTabelle.end())
        return lst;
    for (const auto& [nZeilenVariante, Zeile] : it->second) {
        tagRecModifyE2iData& Neu = lst.emplace_back(Zeile);
        Neu.recObjekt.nParentHandle = nOwner;
        Neu.recObjekt.pParent = pOwner;
        Neu.recObjekt.fAbfrage = bAbfrage;
        // For DON 3050 and variant 2 this gives five entries: identifier 78 with false, then 80 to
        // 83 with true.
        Neu.recObjekt.fNeu = nZeilenVariante == nVariante;
    }
    return lst;
}

// Works backwards from the owner's objects to the variant. It must tell "none of the objects" (0)
// from "a mixture" (-1), so it first looks for any hit and only then tests the variants.
int TModulTestHost::VarianteVon(int nOwner, int nDon) const
{
    const auto it = m_mapTabelle.find(static_cast<std::int16_t>(nDon));
    if (it == m_mapTabelle.end())
        return 0;
    const auto lstObjekte = m_Kav.KommObjekteVon(nOwner);
    auto Hat = [&](const tagRecModifyObject& o) {
        return std::any_of(lstObjekte.begin(), lstObjekte.end(), [&](const auto* k) { return Gleich(*k, o); });
    };
    // The multimap yields a variant once per row; the set leaves each one to be tested once.
    std::set<int> setVarianten;
    bool bIrgendeins = false;
    for (const auto& [nVariante, Zeile] : it->second) {
        setVarianten.insert(nVariante);
        bIrgendeins = bIrgendeins || Hat(Zeile.recObjekt);
    }
    if (!bIrgendeins)
        return 0;
    for (const int nVariante : setVarianten) {
        // A variant fits only if all its rows are present and all rows of the other variants are
        // absent. With DON 3050, holding 80 to 83 gives 2, while holding only 80, or 78 along with
        // 80 to 83, gives -1.
        const bool bPasst = std::all_of(it->second.begin(), it->second.end(), [&](const auto& Eintrag) {
            return Hat(Eintrag.second.recObjekt) == (Eintrag.first == nVariante);
        });
        if (bPasst)
            return nVariante;
    }
    return -1;
}

void TModulTestHost::SetMaxKommObjekte(int nMax)
{
    // The limit is kept twice: this copy serves RessourcenCheck, the one in m_Kav the modify
    // lists. Setting only one would let the check and the change disagree.
    m_nMaxKommObjekte = nMax;
    m_Kav.SetMaxKommObjekte(nMax);
}

// --- Requests ---------------------------------------------------------------------------------------

int TModulTestHost::SenderHandle(const NobexBasic::tagRecHostAnfrage& Anfrage)
{
    // The object's own handle wins; the handle field counts only for a sender that passes no
    // object.
    return Anfrage.pObject != nullptr ? Anfrage.pObject->GetHandle() : Anfrage.nHandle;
}

// Takes the next queued answer for the code. True means one was used up; on false nAntwort is left
// as it was. A queue that has run empty counts the same as none.
bool TModulTestHost::Skript(std::map<std::uint8_t, std::deque<LRESULT>>& mapSkript, std::uint8_t bCode,
                            LRESULT& nAntwort)
{
    const auto it = mapSkript.find(bCode);
    if (it == mapSkript.end() || it->second.empty())
        return false;
    nAntwort = it->second.front();
    it->second.pop_front();
    return true;
}

void TModulTestHost::SetUserDeviceHandler(std::uint8_t bCode, TUserDeviceHandler fnHandler)
{
    // An empty function is removed and not stored, because the dispatch only checks whether an
    // entry exists, and calling an empty std::function throws.
    if (fnHandler)
        m_mapUserHandler[bCode] = std::move(fnHandler);
    else
        m_mapUserHandler.erase(bCode);
}

// Has its own map, since the same code number means different things in the two messages.
void TModulTestHost::SetDatenTransportHandler(std::uint8_t bCode, TDatenTransportHandler fnHandler)
{
    if (fnHandler)
        m_mapDatenHandler[bCode] = std::move(fnHandler);
    else
        m_mapDatenHandler.erase(bCode);
}

// Returns copies, which stay valid when later requests grow the log. Data-transport entries share
// that log and are skipped even if their code is the same.
std::vector<TModulTestHost::TAufruf> TModulTestHost::Aufrufe(std::uint8_t bCode) const
{
    std::vector<TAufruf> lst;
    for (const TAufruf& a : m_lstAufrufe)
        if (!a.bDatenTransport && a.bCode == bCode)
            lst.push_back(a);
    return lst;
}

std::vector<int> TModulTestHost::Codes() const
{
    std::vector<int> lst;
    for (const TAufruf& a : m_lstAufrufe)
        if (!a.bDatenTransport)
            lst.push_back(a.bCode);
    return lst;
}

LRESULT TModulTestHost::UserDevice(tagWmUserDevice& Anfrage)
{
    // The index, unlike a reference, survives the growth of the vector when a handler causes
    // further requests.
    const std::size_t nIndex = m_lstAufrufe.size();
    TAufruf& Aufruf = m_lstAufrufe.emplace_back();
    Aufruf.bCode = Anfrage.bCode;
    Aufruf.nHandle = Anfrage.nHandle;
    Aufruf.pObject = Anfrage.pObject;
    Aufruf.nHandle2 = Anfrage.nHandle2;
    Aufruf.sText = Anfrage.sText;
    Aufruf.pData = Anfrage.pData;
    Aufruf.nValue1 = Anfrage.nValue1;
    Aufruf.nValue2 = Anfrage.nValue2;
    Aufruf.nValue3 = Anfrage.nValue3;
    Aufruf.nValue4 = Anfrage.nValue4;
    Aufruf.bValue = Anfrage.bValue;
    // Copied before the answer runs, so later changes to the sender's list do not reach the log.
    // With this code pData must point to a std::list<tagRecModifyObject>.
    if (Anfrage.bCode == 54 && Anfrage.pData != nullptr) {
        const auto* pListe = static_cast<const std::list<tagRecModifyObject>*>(Anfrage.pData);
        Aufruf.lstObjekte.assign(pListe->begin(), pListe->end());
    }

    LRESULT nAntwort = 0;
    const bool bSkript = Skript(m_mapSkriptUser, Anfrage.bCode, nAntwort);
    // A scripted 5 for code 3, for example, still sets the variant, but the sender gets 5 and the
    // real result is dropped. A scripted 0 skips both handler and standard answer.
    if (!bSkript || nAntwort != 0) {
        const auto it = m_mapUserHandler.find(Anfrage.bCode);
        const LRESULT nErgebnis = it != m_mapUserHandler.end() ? it->second(Anfrage) : StandardUserDevice(Anfrage);
        if (!bSkript)
            nAntwort = nErgebnis;
    }
    // The entry is looked up again: nested requests may have moved the log.
    TAufruf& Fertig = m_lstAufrufe[nIndex];
    // These lists are copied after the answer has run, so entries a handler writes into them
    // appear in the log.
    if ((Anfrage.bCode == 57 || Anfrage.bCode == 58) && Anfrage.pData != nullptr) {
        const auto* pListe = static_cast<const std::list<tagRecModifyObject>*>(Anfrage.pData);
        Fertig.lstObjekte.assign(pListe->begin(), pListe->end());
    }
    // Until this point the entry shows 0, which is also what a nested request sees when it reads
    // the log.
    Fertig.nAntwort = nAntwort;
    return nAntwort;
}

// Dispatches by code without logging or taking a scripted answer itself, so a handler can call it
// for the same request without a second entry.
LRESULT TModulTestHost::StandardUserDevice(tagWmUserDevice& Anfrage)
{
    switch (Anfrage.bCode) {
    case 3:
        return SetzeVariante(Anfrage);
    case 5:
    case 41:
    case 42:
    case 44:
    case 57:
    case 58:
    case 65:
        return 1;
    case 54:
        return RessourcenCheck(Anfrage);
    default: // 0 and 1 and the panel's codes
        return m_Kav.StandardUserDevice(Anfrage);
    }
}

LRESULT TModulTestHost::SetzeVariante(tagWmUserDevice& Anfrage)
{
    // Here the handle field comes first, the reverse of SenderHandle, so a request can name
    // another owner than the object sending it; 0 falls back to the sender.
    const int nOwner = Anfrage.nHandle != 0 ? Anfrage.nHandle : SenderHandle(Anfrage);
    // The DON is the low 16 bits of the second value: 0x00010BEA gives 0x0BEA, which is 3050.
    std::list<tagRecModifyE2iData> lst =
        GetObjectList(nOwner, Anfrage.pObject, static_cast<std::int16_t>(Anfrage.nValue2 & 0xFFFF), Anfrage.nValue1, false);
    if (lst.empty())
        return 0;
    // As the panel's host: one question at the first linked object the owner holds under the DON
    // (whether the change keeps it or not); Yes goes on, No changes nothing.
    if (Anfrage.bParam4Flag()) {
        // The loop ends at the first linked object, so the user is asked at most once however many
        // links there are. The question comes before the change is sent, so that No leaves
        // everything in place.
        for (const auto& Eintrag : lst) {
            const auto* pDa = m_Kav.FindeKommObjekt(nOwner, Eintrag.recObjekt.eIdentifier);
            if (pDa == nullptr || !pDa->bVerknuepft)
                continue;
            if (!FrageAssoziationen())
                return 0;
            break;
        }
    }
    // SendMessage returns only after the message has been handled, so the address of the local
    // list stays valid for the receiver. A posted message would outlive the list.
    return SendMessage(m_Kav.Handle(), NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lst));
}

// Works out how many objects there would be after the change, without changing anything.
LRESULT TModulTestHost::RessourcenCheck(tagWmUserDevice& Anfrage)
{
    const auto* pListe = static_cast<const std::list<tagRecModifyObject>*>(Anfrage.pData);
    if (pListe == nullptr)
        return 0;
    const int nOwner = SenderHandle(Anfrage);
    std::list<tagRecModifyE2iData> lstAlle;
    // splice moves the entries of each temporary list over without copying them again.
    for (const auto& Eintrag : *pListe)
        lstAlle.splice(lstAlle.end(),
                       GetObjectList(nOwner, Anfrage.pObject, Eintrag.wEtsObjektNr, Eintrag.nFunktion, false));
    // Tested before the limit, so unknown DONs are refused even when no limit is set.
    if (lstAlle.empty())
        return 0;
    if (m_nMaxKommObjekte < 0)
        return 1;
    // The starting count covers KommObjekte() as a whole, not just the sender's objects.
    auto nAnzahl = static_cast<int>(m_Kav.KommObjekte().size());
    // A marked row adds one if its object is missing or has another type; an unmarked row takes
    // one away if its object exists. Going from variant 1 to 2 of DON 3050 gives -1 and +4: 10
    // objects become 13, which passes a limit of 13 but not one of 12.
    for (const auto& Eintrag : lstAlle) {
        const auto& o = Eintrag.recObjekt;
        const auto* pDa = m_Kav.FindeKommObjekt(nOwner, o.eIdentifier);
        if (o.fNeu && (pDa == nullptr || pDa->eObjektTyp != o.eObjektTyp))
            ++nAnzahl;
        else if (!o.fNeu && pDa != nullptr)
            --nAnzahl;
    }
    return nAnzahl <= m_nMaxKommObjekte ? 1 : 0;
}

// Follows the same steps as UserDevice, with its own scripts and handlers but the same log, where
// bDatenTransport tells the two kinds apart.
LRESULT TModulTestHost::DatenTransport(tagRecDatenTransport& Anfrage)
{
    const std::size_t nIndex = m_lstAufrufe.size();
    TAufruf& Aufruf = m_lstAufrufe.emplace_back();
    Aufruf.bDatenTransport = true;
    Aufruf.bCode = Anfrage.bCode;
    Aufruf.nHandle = Anfrage.nHandle;
    Aufruf.pObject = Anfrage.pObject;
    Aufruf.nHandle2 = Anfrage.nHandle2;
    Aufruf.sText = Anfrage.sText;
    Aufruf.pData = Anfrage.pData;
    Aufruf.nValue1 = Anfrage.nValue1;
    Aufruf.nValue2 = Anfrage.nValue2;
    Aufruf.nValue3 = Anfrage.nValue3;
    Aufruf.nValue4 = Anfrage.nValue4;
    Aufruf.bValue = Anfrage.bValue;
    // The numbers are copied before the answer runs; pData must point to a std::list<int> here.
    if (Anfrage.bCode == 17 && Anfrage.pData != nullptr) {
        const auto* pListe = static_cast<const std::list<int>*>(Anfrage.pData);
        Aufruf.lstDons.assign(pListe->begin(), pListe->end());
    }

    LRESULT nAntwort = 0;
    const bool bSkript = Skript(m_mapSkriptDaten, Anfrage.bCode, nAntwort);
    if (!bSkript || nAntwort != 0) {
        const auto it = m_mapDatenHandler.find(Anfrage.bCode);
        const LRESULT nErgebnis = it != m_mapDatenHandler.end() ? it->second(Anfrage) : StandardDatenTransport(Anfrage);
        if (!bSkript)
            nAntwort = nErgebnis;
    }
    // Reached through the index again, because nested requests may have moved the entries.
    m_lstAufrufe[nIndex].nAntwort = nAntwort;
    return nAntwort;
}

LRESULT TModulTestHost::StandardDatenTransport(tagRecDatenTransport& Anfrage)
{
    switch (Anfrage.bCode) {
    case 15: {
        static const std::map<int, const char*> mapStandard = {
            {6342, "Raumtemperaturregler-Funktion"}, {6343, "Sollwerte"}, {6344, "Funktionalität"},
            {6345, "Stellgrößen- und Status-Ausgabe"}, {6354, "Sperren"}, {6355, "Betätigung"},
            {6385, "Lichtszenen-Funktion"},
        };
        // The type comes from the object if there is one, else from the record passed along.
        // Without either it is 0, which has a name only if a test has set one.
        const int nTyp = Anfrage.pObject != nullptr ? Anfrage.pObject->GetTyp()
                                                    : (Anfrage.pDatensatz != nullptr ? Anfrage.pDatensatz->Typ : 0);
        AnsiString sName;
        // Names set by the test are looked up first, so they can replace a built-in one.
        if (const auto it = m_mapNamen.find(nTyp); it != m_mapNamen.end())
            sName = it->second;
        else if (const auto itStandard = mapStandard.find(nTyp); itStandard != mapStandard.end())
            sName = Ansi(itStandard->second);
        else
            return 0;
        // Without a target for the text the answer is still 1, which then only says that a name
        // exists.
        if (Anfrage.pData != nullptr)
            *static_cast<AnsiString*>(Anfrage.pData) = sName;
        return 1;
    }
    case 17:
        return LoeschenErlaubt(Anfrage);
    case 18:
        // A sender without objects has nothing to rename: done, as the device instance answers.
        for (const auto* pObjekt : m_Kav.KommObjekteVon(SenderHandle(Anfrage)))
            const_cast<KavTestHost::TKavTestHost::TKommObjekt*>(pObjekt)->sName = Anfrage.sText;
        return 1;
    // Other codes end here with 0 and are not passed on to m_Kav, unlike in StandardUserDevice.
    default:
        return 0;
    }
}

// Only decides and deletes nothing itself. A missing list is refused, while an empty one is
// allowed without a question because no link is found.
LRESULT TModulTestHost::LoeschenErlaubt(tagRecDatenTransport& Anfrage)
{
    const auto* pListe = static_cast<const std::list<int>*>(Anfrage.pData);
    if (pListe == nullptr)
        return 0;
    const int nOwner = SenderHandle(Anfrage);
    bool bVerknuepft = false;
    // All DONs are searched before anything is asked, so several linked objects lead to one
    // question. Variant 0 is passed because only the identifiers of the rows are needed, not their
    // marks.
    for (const int nDon : *pListe)
        for (const auto& Eintrag : GetObjectList(nOwner, Anfrage.pObject, nDon, 0, false)) {
            const auto* pDa = m_Kav.FindeKommObjekt(nOwner, Eintrag.recObjekt.eIdentifier);
            bVerknuepft = bVerknuepft || (pDa != nullptr && pDa->bVerknuepft);
        }
    if (!bVerknuepft)
        return 1;
    return FrageAssoziationen() ? 1 : 0;
}

bool TModulTestHost::FrageAssoziationen()
{
    // Only IDYES counts as consent; any other result is a refusal. SetzeVariante and
    // LoeschenErlaubt share this text, so a test that expects it has to match it in both cases.
    return MessageBox(nullptr, Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"), Ansi("Bestätigen"),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace ModulTestHost
