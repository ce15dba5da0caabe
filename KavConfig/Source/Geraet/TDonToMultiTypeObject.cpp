/*
 * Builds, on construction, a table of object descriptions for a sensor with keys, rockers and a
 * controller, grouped by DON and within a DON by selection. Compact constant rows hold numbers and
 * text ids; BaueTabelle expands them through MakeObjData into full records, and AddZeile can add
 * more later. GetObjectList hands out a copy of one DON's rows, stamped with the owner and the
 * query and new flags, so queries leave the table unchanged. GetModifyDataList delivers the same
 * rows appended to a list. Texts are fetched while building, so the names stay as they were at
 * construction.
 */
#include "TDonToMultiTypeObject.h"

#include <initializer_list>
#include <iterator>

#include "KavTexte.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"

namespace KavConfig {

using namespace NobexBasic;

namespace {

// Flags of a row as the table writes them: K communication, L read, S write, U transmit.
struct TFlags
{
    std::uint8_t K = 0, L = 0, S = 0, U = 0;
};
// The initialisers follow the field order K, L, S, U, not the letters of the name: KSU is 1, 0, 1,
// 1, that is communication, write and transmit without read.
constexpr TFlags KSU{1, 0, 1, 1};
constexpr TFlags KU{1, 0, 0, 1};
constexpr TFlags KS{1, 0, 1, 0};
constexpr TFlags KLU{1, 1, 0, 1};

// One key row: selection, identifier, type, flags, whether it is the selection's second object (slot
// k+9 instead of k-1), display order, function text.
struct TTastenZeile
{
    std::int32_t lAuswahl;
    std::int32_t eIdentifier;
    std::uint8_t eTyp;
    TFlags Flags;
    bool bZweites;
    std::int32_t nPosOffset;
    int nFunktionsText;
};

// Shared by keys and rockers. Selections 2 and 3 have two rows each, one in the first and one in
// the second slot, so both objects of such a selection find a place of their own.
constexpr TTastenZeile aTaste[] = {
    {1, 3, 1, KSU, false, -1100, 24001},  {2, 31, 1, KSU, false, -1000, 24001}, {2, 8, 4, KU, true, -900, 24002},
    {3, 11, 1, KU, false, -800, 24003},   {3, 12, 1, KSU, true, -700, 24004},   {4, 9, 8, KU, false, -600, 24005},
    {5, 20, 8, KU, false, -500, 24006},   {6, 19, 9, KU, false, -400, 24007},   {7, 33, 9, KU, false, -300, 24010},
    {8, 35, 8, KU, false, -200, 24008},   {9, 32, 1, KS, false, -100, 24009},   {10, 78, 8, KU, false, -100, 24028},
};

// One controller row; the display order is -10000 + 100 x slot.
struct TReglerZeile
{
    std::int16_t nDon;
    std::int32_t lAuswahl;
    std::int32_t eIdentifier;
    std::uint8_t eTyp;
    TFlags Flags;
    std::int32_t nSlot;
    int nName;
    int nFunktionsText;
};

// Rows of one DON must stay adjacent: BaueTabelle stores a DON as soon as the next row has another
// one, and storing replaces, so a DON split in two would keep just its last group. Selection 2 of
// 3050 shows one selection with four objects, in slots 28 to 31.
constexpr TReglerZeile aRegler[] = {
    {3000, 1, 72, 9, KLU, 23, 24020, 24019}, {3010, 1, 73, 9, KSU, 24, 24021, 24022},
    {3020, 1, 74, 9, KS, 25, 24023, 24022},  {3030, 1, 75, 9, KSU, 26, 24024, 24026},
    {3040, 1, 76, 9, KSU, 26, 24025, 24026}, {3050, 1, 78, 8, KS, 28, 24028, 24027},
    {3050, 2, 80, 1, KS, 28, 24030, 24029},  {3050, 2, 81, 1, KS, 29, 24031, 24029},
    {3050, 2, 82, 1, KS, 30, 24033, 24029},  {3050, 2, 83, 1, KS, 31, 24032, 24029},
    {3060, 1, 79, 8, KS, 32, 24034, 24027},  {3070, 1, 84, 1, KSU, 33, 24036, 24035},
    {3080, 1, 85, 1, KS, 34, 24037, 24038},  {3090, 1, 86, 1, KSU, 35, 24039, 24029},
    {3090, 2, 87, 1, KS, 35, 24039, 24029},  {3100, 1, 88, 8, KU, 36, 24040, 24041},
    {3100, 2, 89, 1, KU, 36, 24040, 24042},  {3110, 1, 90, 1, KU, 37, 24043, 24045},
    {3120, 1, 91, 1, KU, 38, 24044, 24045},  {3130, 1, 92, 1, KS, 39, 24046, 24047},
    {3140, 1, 93, 1, KS, 40, 24048, 24047},  {3150, 1, 94, 1, KS, 41, 24049, 24047},
    {3150, 2, 95, 1, KS, 41, 24050, 24047},  {3240, 1, 138, 9, KU, 50, 24065, 24022},
    {3250, 1, 139, 9, KU, 51, 24066, 24022}, {3260, 1, 77, 9, KSU, 52, 24068, 24069},
    {3265, 1, 143, 9, KS, 53, 24020, 24019}, {3270, 1, 140, 9, KS, 70, 24070, 24026},
    {3280, 1, 141, 9, KS, 71, 24071, 24026}, {3290, 1, 142, 9, KS, 72, 24072, 24026},
};

// A manipulated-variable output: its names in order, each with the three variants (switching,
// PWM 1 bit, continuous) or with "PWM Stellgroesse, EIS 6" alone.
struct TAusgabeName
{
    int nName;
    bool bDreiVarianten;
};
struct TAusgabe
{
    std::int16_t nDon;
    std::int32_t nSlot;
    std::int32_t eErsterIdentifier;
    // An initializer_list does not own its elements; they live as long as the local array
    // aAusgaben that is initialised with them, so a TAusgabe must not be copied out of
    // BaueTabelle.
    std::initializer_list<TAusgabeName> lstNamen;
};

constexpr int ncSchaltend = 24057, ncPwm1 = 24055, ncStetig = 24056, ncPwm6 = 24067;

AnsiString Text(int nId) { return GetKavText(nId); }

// The text behind nId has to contain a placeholder for an integer, which Format replaces with the
// number of the key or rocker.
AnsiString Nummeriert(int nId, int nNummer) { return Format(Text(nId), nNummer); }

} // namespace

TDonToMultiTypeObject::TDonToMultiTypeObject()
{
    LOGFKT("TDonToMultiTypeObject::TDonToMultiTypeObject");
    BaueTabelle();
}

TDonToMultiTypeObject::~TDonToMultiTypeObject()
{
    LOGFKT("TDonToMultiTypeObject::~TDonToMultiTypeObject");
}

// Turns one row into a full record and files it under its selection. DON and selection are also
// stored in the record itself, which AddZeile relies on. The parent handle is left to
// GetObjectList. Watch the order of the flag arguments, transmit, communication, write, read: they
// share one type, so the compiler will not notice a swap.
void TDonToMultiTypeObject::MakeObjData(TMuMapMultiTypeObjectData& mapArbeit, std::int16_t nDon, std::uint8_t bAbfrage,
                                        std::uint8_t bNeu, std::uint8_t bStatus, std::uint8_t bAktualisieren,
                                        std::uint8_t bUebertragen, std::uint8_t bKommunikation,
                                        std::uint8_t bSchreiben, std::uint8_t bLesen, std::uint8_t bReserve,
                                        std::int32_t eIdentifier, std::uint8_t eObjektTyp,
                                        const AnsiString& sFunktionsName, const AnsiString& sName, std::int32_t nSlot,
                                        std::int32_t nPosOffset, std::int32_t lAuswahl)
{
    LOGFKT("TDonToMultiTypeObject::MakeObjData");
    tagRecModifyE2iData d;
    d.bArt = ncModifyArtObjekt;
    d.emdMemory = 0;
    tagRecModifyObject& o = d.recObjekt;
    o.wEtsObjektNr = nDon;
    o.nFunktion = lAuswahl;
    o.nPosOffset = nPosOffset;
    o.nIndex = nSlot;
    o.sName = sName;
    o.sFunktionsName = sFunktionsName;
    o.eObjektTyp = eObjektTyp;
    o.eIdentifier = eIdentifier;
    o.bReserve = bReserve;
    o.fUebertragen = bUebertragen != 0;
    o.fKommunikation = bKommunikation != 0;
    o.fLesen = bLesen != 0;
    o.fSchreiben = bSchreiben != 0;
    o.fAktualisieren = bAktualisieren != 0;
    o.fStatusabfrage = bStatus != 0;
    o.fNeu = bNeu != 0;
    o.fAbfrage = bAbfrage != 0;
    // The map has to accept several rows under one key, since selections with more than one object
    // depend on it.
    mapArbeit.emplace(lAuswahl, d);
}

// Collects the rows of one DON in mapArbeit and then moves on to the next. Each block below must
// end its DON with Uebernehmen, or its rows would slip into the following one.
void TDonToMultiTypeObject::BaueTabelle()
{
    LOGFKT("TDonToMultiTypeObject::BaueTabelle");
    TMuMapMultiTypeObjectData mapArbeit;
    // Rearranges the flags from the order of TFlags to that of MakeObjData. The query, new, status
    // and update flags start at 0; the first two are set by GetObjectList.
    auto Zeile = [&mapArbeit](std::int16_t nDon, const TFlags& f, std::int32_t eIdentifier, std::uint8_t eTyp,
                              const AnsiString& sFunktion, const AnsiString& sName, std::int32_t nSlot,
                              std::int32_t nPosOffset, std::int32_t lAuswahl) {
        MakeObjData(mapArbeit, nDon, 0, 0, 0, 0, f.U, f.K, f.S, f.L, 0, eIdentifier, eTyp, sFunktion, sName, nSlot,
                    nPosOffset, lAuswahl);
    };
    // The assignment replaces whatever stood under this DON, and the clear keeps its rows from
    // being repeated in the next one.
    auto Uebernehmen = [this, &mapArbeit](std::int16_t nDon) {
        m_mapTabelle[nDon] = mapArbeit;
        mapArbeit.clear();
    };

    // Keys 1 to 8.
    for (int k = 1; k <= 8; ++k)
    {
        // Key 3 gets DON 300; its selection 2 yields identifier 31 in slot 2 and identifier 8 in
        // slot 12.
        const auto nDon = static_cast<std::int16_t>(100 * k);
        for (const TTastenZeile& z : aTaste)
            Zeile(nDon, z.Flags, z.eIdentifier, z.eTyp, Text(z.nFunktionsText), Nummeriert(24011, k),
                  z.bZweites ? k + 9 : k - 1, z.nPosOffset, z.lAuswahl);
        Uebernehmen(nDon);
    }
    // Rockers 1 to 4: the key rows without selection 10.
    for (int r = 1; r <= 4; ++r)
    {
        // Rocker 2 gets DON 2200 and uses the slots 1 and 11, by the same rule as the keys.
        const auto nDon = static_cast<std::int16_t>(2000 + 100 * r);
        for (const TTastenZeile& z : aTaste)
            if (z.lAuswahl != 10)
                Zeile(nDon, z.Flags, z.eIdentifier, z.eTyp, Text(z.nFunktionsText), Nummeriert(24012, r),
                      z.bZweites ? r + 9 : r - 1, z.nPosOffset, z.lAuswahl);
        Uebernehmen(nDon);
    }
    // Rocker status 1 to 4.
    for (int r = 1; r <= 4; ++r)
    {
        // The DONs run from 1700 to 1730 in steps of ten, and the slot is r itself, not r - 1. The
        // row equals that of selection 9 of a key, but stands here as selection 1.
        const auto nDon = static_cast<std::int16_t>(1690 + 10 * r);
        Zeile(nDon, KS, 32, 1, Text(24009), Nummeriert(24017, r), r, -100, 1);
        Uebernehmen(nDon);
    }
    // Lock object of the push-button sensor.
    Zeile(1810, KS, 25, 1, Text(24073), Text(24015), 21, -10000 + 100 * 21, 1);
    Uebernehmen(1810);

    // Controller: fixed rows (a DON's rows stand together), then the manipulated-variable outputs.
    for (std::size_t i = 0; i < std::size(aRegler); ++i)
    {
        const TReglerZeile& z = aRegler[i];
        Zeile(z.nDon, z.Flags, z.eIdentifier, z.eTyp, Text(z.nFunktionsText), Text(z.nName), z.nSlot,
              -10000 + 100 * z.nSlot, z.lAuswahl);
        // The test for the last row comes first so that aRegler[i + 1] is not read past the end.
        // For 3050 the five rows are stored together at the one with identifier 83.
        if (i + 1 == std::size(aRegler) || aRegler[i + 1].nDon != z.nDon)
            Uebernehmen(z.nDon);
    }
    // Each entry begins with the identifier after the last one of the entry before: 3160 has four
    // names with three variants, 96 to 107, and 3170 starts at 108. Adding or reordering names
    // therefore shifts identifiers and selections.
    const TAusgabe aAusgaben[] = {
        {3160, 42, 96, {{24051, true}, {24052, true}, {24054, true}, {24053, true}}},
        {3170, 43, 108, {{24058, true}, {24059, true}}},
        {3180, 44, 114, {{24060, true}, {24061, true}}},
        {3190, 45, 120, {{24062, true}}},
        {3200, 46, 123, {{24051, false}, {24054, false}, {24052, false}, {24053, false}, {24063, true}}},
        {3210, 47, 130, {{24058, false}, {24059, false}}},
        {3220, 48, 132, {{24060, false}, {24061, false}, {24064, true}}},
        {3230, 49, 137, {{24062, false}}},
    };
    for (const TAusgabe& a : aAusgaben)
    {
        std::int32_t lAuswahl = 1;
        std::int32_t eIdentifier = a.eErsterIdentifier;
        // Selection and identifier advance together, one step per variant. In 3160 the second name
        // gets selections 4 to 6 with identifiers 99 to 101, in slot 42 with display order -5800.
        auto Variante = [&](int nName, int nFunktion, std::uint8_t eTyp) {
            Zeile(a.nDon, KSU, eIdentifier++, eTyp, Text(nFunktion), Text(nName), a.nSlot, -10000 + 100 * a.nSlot,
                  lAuswahl++);
        };
        for (const TAusgabeName& n : a.lstNamen)
        {
            // In 3200 the four single names take selections 1 to 4 and identifiers 123 to 126; the
            // last name with its three variants follows with 5 to 7 and 127 to 129.
            if (n.bDreiVarianten)
            {
                Variante(n.nName, ncSchaltend, 1);
                Variante(n.nName, ncPwm1, 1);
                Variante(n.nName, ncStetig, 8);
            }
            else
                Variante(n.nName, ncPwm6, 8);
        }
        Uebernehmen(a.nDon);
    }
}

// Adds a row under the DON and selection named in the record, and creates the DON if the table
// lacks it. Unlike the building of the table it keeps the rows already there.
void TDonToMultiTypeObject::AddZeile(const tagRecModifyE2iData& Zeile)
{
    LOGFKT("TDonToMultiTypeObject::AddZeile");
    m_mapTabelle[Zeile.recObjekt.wEtsObjektNr].emplace(Zeile.recObjekt.nFunktion, Zeile);
}

// Delivers the rows of all selections of a DON, not just the chosen one, and marks those of
// lAuswahl as new. DON 300 with selection 2 gives twelve rows, two of them marked. The result is
// emptied first, so an unknown DON leaves it empty.
void TDonToMultiTypeObject::GetObjectList(std::int32_t nOwnerHandle, std::int16_t nDon,
                                          TMuMapMultiTypeObjectData& mapErgebnis, std::uint8_t bAbfrage,
                                          std::int32_t lAuswahl) const
{
    LOGFKT("TDonToMultiTypeObject::GetObjectList");
    mapErgebnis.clear();
    const auto it = m_mapTabelle.find(nDon);
    if (it == m_mapTabelle.end())
        return;
    // Copied on purpose: the handle and flags set below belong to this query and must not reach
    // the table.
    mapErgebnis = it->second;
    for (auto& [lKey, d] : mapErgebnis)
    {
        d.recObjekt.nParentHandle = nOwnerHandle;
        d.recObjekt.fAbfrage = bAbfrage != 0;
        if (lKey == lAuswahl)
            d.recObjekt.fNeu = true;
    }
}

// Appends to the list without clearing it, so the results of several calls can be gathered. False
// is returned for a null list alone; an unknown DON adds nothing and still gives true.
bool TDonToMultiTypeObject::GetModifyDataList(std::list<tagRecModifyE2iData>* pListe, int nParentHandle,
                                              short nObjektNr, long lAuswahl, bool bAbfrage)
{
    LOGFKT("TDonToMultiTypeObject::GetModifyDataList");
    if (pListe == nullptr)
        return false;
    TMuMapMultiTypeObjectData mapZeilen;
    GetObjectList(nParentHandle, nObjektNr, mapZeilen, bAbfrage ? 1 : 0, static_cast<std::int32_t>(lAuswahl));
    for (const auto& [lKey, d] : mapZeilen)
        pListe->push_back(d);
    return true;
}

} // namespace KavConfig
