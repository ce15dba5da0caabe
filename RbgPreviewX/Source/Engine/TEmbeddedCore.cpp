/*
 * Runs the panel engine behind a hex text interface: a table maps each part number to a stretch of
 * the engine's memory, and parameter access and the demonstration panel work directly on that live
 * memory. A parameter write ends with a refresh of the engine. Reset follows the filling of the
 * demonstration data and writes date, time and versions into the registers once the engine is
 * initialised. Knob presses drive a small state machine with a single due time, while rotations
 * gather in a byte shared with the engine. Ticks are compared by 32-bit differences, so the
 * counter may wrap.
 */
#include "TEmbeddedCore.h"

#include "HexText.h"
#include "StandardZeichensatz.h"
#include "TClock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace RbgPreviewEngine {

namespace {

enum { bParameter, bText1, bText2, bEnum, bPasswort, bSzenen, bTimer, bRegister };
constexpr int nRegisterTeil = 30, nEnumTeil = 24;

// The position in this table is the part number, so nEnumTeil and nRegisterTeil depend on its
// order. Parts overlap: part 0 is the whole parameter block of 9940 bytes and parts 1 to 15 are
// stretches of it. Part 28 starts at 2229 and its 798 bytes end at 3027, just where part 5 ends;
// part 29 lies in part 4 in the same way. A write through one part therefore shows in the others.
constexpr TEmbeddedCore::TTeil aTeile[TEmbeddedCore::nTeile] = {
    {9940, 1, bParameter, 0},    {8, 1, bParameter, 0},       {5, 4, bParameter, 8},
    {111, 1, bParameter, 28},    {2073, 1, bParameter, 139},  {815, 1, bParameter, 2212},
    {1, 1, bParameter, 3027},    {1, 1, bParameter, 3028},    {7, 1, bParameter, 3029},
    {2, 1, bParameter, 3036},    {8, 240, bParameter, 3038},  {26, 180, bParameter, 4958},
    {1, 1, bParameter, 9638},    {22, 12, bParameter, 9639},  {6, 6, bParameter, 9903},
    {1, 1, bParameter, 9939},    {5984, 1, bText1, 0},        {5984, 1, bText2, 0},
    {22, 240, bText1, 0},        {22, 240, bText2, 0},        {22, 12, bText1, 5280},
    {22, 12, bText2, 5280},      {88, 4, bText1, 5544},       {88, 4, bText2, 5544},
    {32511, 1, bEnum, 0},        {2, 1, bPasswort, 0},        {51, 8, bSzenen, 0},
    {13, 7, bTimer, 0},          {798, 1, bParameter, 2212 + 17}, {8, 256, bParameter, 139 + 25},
    {6, 206, bRegister, 0},
};

// The compiler's register table block holds 204 descriptors; the control's table has 206.
constexpr std::size_t nCompilerRegisterTabelle = 204 * 6;

TEmbeddedCore::TDatumZeit JetztLokal()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 124 become month 1 of
    // 2024.
    return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Copies the characters only, with no closing zero and no length check: s must fit behind nOffset,
// and the bytes after it keep their old content.
void Text(std::vector<std::uint8_t>& a, std::size_t nOffset, const char* s)
{
    std::memcpy(&a[nOffset], s, std::strlen(s));
}

} // namespace

const TEmbeddedCore::TTeil& TEmbeddedCore::Teil(int nPart)
{
    return aTeile[nPart];
}

// An empty date source is replaced here by the local clock, because Reset calls m_fnDatum without
// testing it.
TEmbeddedCore::TEmbeddedCore(TDatumsQuelle fnDatum, std::uint16_t wPasswort)
    : m_fnDatum(fnDatum ? std::move(fnDatum) : TDatumsQuelle(JetztLokal)), m_wPasswort(wPasswort)
{
    m_dwLetzterTick = GetTickCount();
    Demonstration();
    Reset();
}

// Returns the engine's own vector, so a write through the reference changes the panel's memory at
// once. bParameter is served by the default branch.
std::vector<std::uint8_t>& TEmbeddedCore::Bereich(int n)
{
    TPanelEngine& e = m_Engine;
    switch (n)
    {
    case bText1: return e.abTexte[0];
    case bText2: return e.abTexte[1];
    case bEnum: return e.abEnum;
    case bPasswort: return e.abPasswort;
    case bSzenen: return e.abSzenen;
    case bTimer: return e.abTimer;
    case bRegister: return e.abRegisterTabelle;
    default: return e.abParameter;
    }
}

// The built-in demonstration panel: a few lines and texts in the display's default font, so that the
// preview shows a working panel before the host sends anything.
void TEmbeddedCore::Demonstration()
{
    TPanelEngine& e = m_Engine;
    auto& p = e.abParameter;
    static constexpr std::uint8_t abKnopf[8] = {30, 0, 6, 150, 0, 5, 3, 5};
    std::copy(std::begin(abKnopf), std::end(abKnopf), p.begin());
    // The display block as a compile writes it: its fixed bytes, the position indicator, then the
    // font header "LCDFont 1.0" (256 glyphs of 8 bytes, 6 x 10 dots) and the default font's glyphs.
    p[TPanelEngine::oDisplay + 1] = 5, p[TPanelEngine::oDisplay + 6] = 100;
    p[TPanelEngine::oDisplay + 7] = 1;
    Text(p, TPanelEngine::oDisplay + 8, "LCDFont 1.0");
    p[TPanelEngine::oDisplay + 20] = 0x00, p[TPanelEngine::oDisplay + 21] = 0x01;
    p[TPanelEngine::oDisplay + 22] = 8, p[TPanelEngine::oDisplay + 23] = 6, p[TPanelEngine::oDisplay + 24] = 10;
    const auto& aSchrift = KavCompiler::StandardZeichensatz();
    std::copy(aSchrift.begin(), aSchrift.end(), p.begin() + std::ptrdiff_t(TPanelEngine::oZeichensatz));
    p[TPanelEngine::oBeleuchtung] = 1;
    p[TPanelEngine::oBeleuchtung + 3] = 244, p[TPanelEngine::oBeleuchtung + 4] = 1; // 500 ms on
    p[TPanelEngine::oBeleuchtung + 5] = 244, p[TPanelEngine::oBeleuchtung + 6] = 1; // 500 ms off
    p[TPanelEngine::oDatumZeit] = 0x09, p[TPanelEngine::oDatumZeit + 1] = 0x03;
    Text(p, TPanelEngine::oBild + 1, "LCD-Image 1.0");
    p[TPanelEngine::oBild + 14] = 133, p[TPanelEngine::oBild + 15] = 48;
    for (int l = 0; l < 240; ++l)
    {
        // Line records are 8 bytes long; the line number times 22 gives the place of the line's
        // text in the blocks filled below.
        std::uint8_t* z = &p[TPanelEngine::oZeilen + 8 * std::size_t(l)];
        z[2] = 255, z[5] = 255;
        if (l < 16 || (l >= 235))
            z[1] = 0x20; // visible
    }
    for (int l = 0; l < 16; ++l)
        for (int s = 0; s < 2; ++s)
        {
            char ac[32];
            std::snprintf(ac, sizeof ac, "Ebene %d Zeile %02d Text%d", l < 4 ? 0 : 1, l < 4 ? l + 1 : l - 3, s + 1);
            Text(e.abTexte[std::size_t(s)], 22 * std::size_t(l), ac);
        }
    for (int s = 0; s < 2; ++s)
    {
        auto& t = e.abTexte[std::size_t(s)];
        // 22 x 240 = 5280, so this is the first entry of parts 20 and 21, right behind the 240
        // line texts.
        Text(t, 5280, "Dies ist der Alarm 01");
        Text(t, 22 * 235, "Alarmliste");
        Text(t, 22 * 236, "Alarm Liste ist leer");
        // The literal is split because the c after \xFC is itself a hex digit and would be read as
        // part of the escape.
        Text(t, 22 * 237, "Zur\xFC" "ck");
        Text(t, 22 * 238, "Passwort Eingabe");
    }
}

// An iOff of -1 means the whole part, otherwise it is the entry's index. Every check comes before
// the first write, so a false result leaves the panel unchanged.
bool TEmbeddedCore::SetParametersHexStringIndex(int ePart, const std::string& strData, int iOff)
{
    if (ePart < 0 || ePart >= nTeile)
        return false;
    const TTeil& t = aTeile[ePart];
    if (iOff < -1 || iOff >= t.nAnzahl)
        return false;
    const TBytes a = HexZuBytes(strData);
    const std::size_t nErwartet = std::size_t(t.nEintrag) * (iOff == -1 ? std::size_t(t.nAnzahl) : 1);
    // Part 10 takes 8 x 240 = 1920 bytes as a whole or 8 for one entry. Only two parts are more
    // lenient: part 24 may be shorter, the rest of its area keeping its old bytes, and part 30 as
    // a whole may have 1236 or 1224 bytes.
    const bool bLaengeGut = ePart == nEnumTeil ? a.size() <= nErwartet
                          : ePart == nRegisterTeil && iOff == -1 ? a.size() == nErwartet || a.size() == nCompilerRegisterTabelle
                                                                 : a.size() == nErwartet;
    if (!bLaengeGut)
        return false;
    if (ePart == nRegisterTeil)
    {
        // Entries from outside: their addresses point into the panel's RAM (offset 0 here); one that
        // names another kind of memory or leaves the RAM becomes no register.
        const int nVon = iOff == -1 ? 46 : iOff, nBis = iOff == -1 ? TPanelEngine::nRegister - 1 : iOff;
        // A whole table replaces only the entries from 46 up; those below keep their values
        // although the text contains them. With 1224 bytes, entry 204 would start at 1224, behind
        // the data, so it is filled with the 0xFF form instead of being read.
        for (int n = nVon; n <= nBis; ++n)
        {
            std::uint8_t* pZiel = &m_Engine.abRegisterTabelle[6 * std::size_t(n)];
            const std::size_t nQuelle = iOff == -1 ? 6 * std::size_t(n) : 0;
            if (nQuelle + 6 <= a.size())
                std::copy_n(a.begin() + std::ptrdiff_t(nQuelle), 6, pZiel);
            else
                std::fill_n(pZiel, 6, std::uint8_t(0)), pZiel[1] = 0xFF;
            m_Engine.RegisterEintragPruefen(n);
        }
    }
    else
    {
        std::vector<std::uint8_t>& b = Bereich(t.nBereich);
        // max turns -1 into entry 0. Entry 2 of part 13 starts at 9639 + 2 x 22 = 9683.
        std::copy(a.begin(), a.end(),
                  b.begin() + std::ptrdiff_t(t.nOffset + std::size_t(std::max(iOff, 0)) * std::size_t(t.nEintrag)));
    }
    m_Engine.Auffrischen();
    return true;
}

std::string TEmbeddedCore::GetParametersHexStringIndex(int ePart, int iOff) const
{
    if (ePart < 0 || ePart >= nTeile)
        return {};
    const TTeil& t = aTeile[ePart];
    if (iOff < -1 || iOff >= t.nAnzahl)
        return {};
    const std::vector<std::uint8_t>& b = Bereich(t.nBereich);
    const std::size_t nStart = t.nOffset + std::size_t(std::max(iOff, 0)) * std::size_t(t.nEintrag);
    const std::size_t nLaenge = std::size_t(t.nEintrag) * (iOff == -1 ? std::size_t(t.nAnzahl) : 1);
    // Cut at the end of the area, so the text can be shorter than the part's nominal size.
    return BytesZuHex(&b[nStart], std::min(nLaenge, b.size() - nStart));
}

// Takes addresses 5 to 205 for which the engine has a register, and reports the outcome as text.
// Nothing is written unless the result is "Success".
std::string TEmbeddedCore::SimulateE2IWrite(int iSubAddress, const std::string& strData, bool bASCII)
{
    std::uint8_t* p = m_Engine.Register(iSubAddress);
    if (iSubAddress < 5 || iSubAddress > 205 || !p)
        return "Invalid address";
    TBytes a;
    // A text ends at its first zero byte, even if the string goes on behind it.
    if (bASCII)
        a.assign(strData.begin(), std::find(strData.begin(), strData.end(), '\0'));
    else
        a = HexZuBytes(strData);
    const std::size_t nSoll = std::size_t(m_Engine.RegisterLaenge(iSubAddress));
    // Only 22-byte registers are padded, and in hex form too. Five characters become 22 bytes, but
    // 23 are refused with "Invalid length 23 (expected bytes: 22)".
    if (nSoll == 22 && a.size() < 22)
        a.resize(22, 0);
    if (a.size() != nSoll)
    {
        char ac[80];
        std::snprintf(ac, sizeof ac, "Invalid length %i (expected bytes: %i)", int(a.size()), int(nSoll));
        return ac;
    }
    std::copy(a.begin(), a.end(), p);
    m_Engine.MarkiereEmpfangen(iSubAddress);
    return "Success";
}

// The areas must be cleared first, because Demonstration sets only selected bytes and would leave
// the remains of a loaded panel between them.
void TEmbeddedCore::Demonstrationsdaten()
{
    TPanelEngine& e = m_Engine;
    std::fill(e.abParameter.begin(), e.abParameter.end(), std::uint8_t(0));
    for (auto& t : e.abTexte)
        std::fill(t.begin(), t.end(), std::uint8_t(0));
    std::fill(e.abEnum.begin(), e.abEnum.end(), std::uint8_t(0));
    Demonstration();
    Reset();
    m_Engine.Auffrischen();
}

// The registers are filled after Initialisieren and EepromVorbelegen, so that the values written
// here are the ones that remain. The date source is asked anew at each reset.
void TEmbeddedCore::Reset()
{
    m_Engine.Initialisieren();
    m_Engine.EepromVorbelegen(m_wPasswort);
    const TDatumZeit d = m_fnDatum();
    if (std::uint8_t* p = m_Engine.Register(34))
    {
        p[0] = static_cast<std::uint8_t>(d.nTag), p[1] = static_cast<std::uint8_t>(d.nMonat);
        // Only two digits of the year are kept: 2024 is stored as 24.
        p[2] = static_cast<std::uint8_t>(d.nJahr % 100);
    }
    if (std::uint8_t* p = m_Engine.Register(33))
    {
        p[0] = static_cast<std::uint8_t>(d.nStunde), p[1] = static_cast<std::uint8_t>(d.nMinute);
        p[2] = static_cast<std::uint8_t>(d.nSekunde);
    }
    // Marks date and time just as SimulateE2IWrite marks a register after a bus write.
    m_Engine.MarkiereEmpfangen(34);
    m_Engine.MarkiereEmpfangen(33);
    if (std::uint8_t* p = m_Engine.Register(39))
    {
        // Bus side: hardware 01.00, software 05.00.
        static constexpr std::uint8_t ab[4] = {0x00, 0x01, 0x00, 0x05};
        std::copy(std::begin(ab), std::end(ab), p);
    }
    // The software version sits in the upper 16 bits, 0x0030, and the hardware version in the
    // lower.
    m_Engine.EigeneVersion() = 0x00300000; // display side: hardware 00.00, software 00.30
}

// Returns the milliseconds since the previous call and starts a new interval, so a second caller
// would take time away from the first. The unsigned difference survives the wrap: from 0xFFFFFFF0
// to 0x10 are 32 ms. More than 255 ms are reported as 255, and the excess is lost.
std::uint32_t TEmbeddedCore::ZeitAbfrage()
{
    const std::uint32_t dwJetzt = GetTickCount();
    const std::uint32_t dw = std::min<std::uint32_t>(dwJetzt - m_dwLetzterTick, 255);
    m_dwLetzterTick = dwJetzt;
    return dw;
}

void TEmbeddedCore::OnTimerEmbedded()
{
    m_Engine.ZeitSchritt();
    m_Engine.HauptSchritt();
}

// There is one due time only; starting again replaces the earlier one.
void TEmbeddedCore::KnopfTimerStarten(std::uint32_t dwMs)
{
    m_dwKnopfFaellig = GetTickCount() + dwMs;
}

// Byte 2 of the knob block counts tenths of a second until the press becomes long: 6 gives 600 ms.
void TEmbeddedCore::KnopfDruecken()
{
    m_Engine.TastenZustand() = TPanelEngine::tsGedrueckt;
    KnopfTimerStarten(100u * m_Engine.abParameter[TPanelEngine::oKnopf + 2]);
}

// The release state records how far the press had got; a release without a press gives tsFrei.
// Dropping the due time keeps a finished press from turning long afterwards.
void TEmbeddedCore::KnopfLoslassen()
{
    std::uint8_t& n = m_Engine.TastenZustand();
    n = n == TPanelEngine::tsGedrueckt ? TPanelEngine::tsKurz
      : n == TPanelEngine::tsLang      ? TPanelEngine::tsLangLos
      : n == TPanelEngine::tsSehrLang  ? TPanelEngine::tsSehrLangLos
                                       : TPanelEngine::tsFrei;
    m_dwKnopfFaellig.reset();
}

// Moves a held knob one stage on, from tsGedrueckt to tsLang to tsSehrLang. The due time is
// cleared first, because the first stage sets a new one; after the second stage none is left.
void TEmbeddedCore::OnTimerKnobPush()
{
    m_dwKnopfFaellig.reset();
    std::uint8_t& n = m_Engine.TastenZustand();
    if (n == TPanelEngine::tsGedrueckt)
    {
        n = TPanelEngine::tsLang;
        // Both bytes count from the start of the press, so the wait is their difference: 150 and 6
        // give 14400 ms. The minimum of 100 ms keeps a negative difference from becoming a huge
        // unsigned time.
        const int nDiff = m_Engine.abParameter[TPanelEngine::oKnopf + 3] - m_Engine.abParameter[TPanelEngine::oKnopf + 2];
        KnopfTimerStarten(static_cast<std::uint32_t>(std::max(100 * nDiff, 100)));
    }
    else if (n == TPanelEngine::tsLang)
        n = TPanelEngine::tsSehrLang;
}

void TEmbeddedCore::KnopfTimerPruefen()
{
    // The signed difference stays right across the wrap: due at 5 and now 0xFFFFFFF0 gives -21,
    // not yet due.
    if (m_dwKnopfFaellig && static_cast<std::int32_t>(GetTickCount() - *m_dwKnopfFaellig) >= 0)
        OnTimerKnobPush();
}

int TEmbeddedCore::LineAtRow(int y) const
{
    // Negative values need their own test, since -5 / 10 is 0. Dot rows 40 to 47 lie below the
    // four text rows and give -1.
    if (y < 0 || y / 10 >= 4)
        return -1;
    const int r = y / 10;
    if (const int l = m_Engine.ZeileInReihe(r); l < 240)
        return l;
    // The first occupied row above decides, and the search goes no further. For y = 25 (row 2)
    // with row 1 empty, a line in row 0 is hit if its size code is at least 2.
    for (int k = r - 1; k >= 0; --k)
        if (const int l = m_Engine.ZeileInReihe(k); l < 240)
            return (m_Engine.abParameter[TPanelEngine::oZeilen + 8 * std::size_t(l)] & 3) >= r - k ? l : -1;
    return -1;
}

int TEmbeddedCore::Symbole() const
{
    // Set bit i (0-15) is engine symbol i + 3; bits 16 and 17 are the arrows, symbols 1 and 2.
    static constexpr int anSpalte[19] = {0, 2, 3, 13, 14, 15, 27, 36, 45, 54, 60, 59, 71, 78, 88, 96, 113, 121, 129};
    // Bit 7 of a column in page 6 tells whether a symbol is lit; the table gives each symbol's
    // column. Bit 0 is symbol 3, so it comes from column 13.
    const auto& s = m_Engine.Anzeige()[6];
    int n = 0;
    for (int i = 0; i < 16; ++i)
        if (s[std::size_t(anSpalte[i + 3])] & 0x80)
            n |= 1 << i;
    if (s[std::size_t(anSpalte[1])] & 0x80)
        n |= 1 << 16;
    if (s[std::size_t(anSpalte[2])] & 0x80)
        n |= 1 << 17;
    return n;
}

// Segments a to e lie in columns 107 down to 103, but f and g in 101 and 102, hence the separate
// tests. Lit columns 106 and 105 give 6, the digit 1.
int TEmbeddedCore::SiebenSegment() const
{
    const auto& s = m_Engine.Anzeige()[6];
    int n = 0;
    for (int i = 0; i < 5; ++i)
        if (s[std::size_t(107 - i)] & 0x80)
            n |= 1 << i;
    if (s[101] & 0x80)
        n |= 1 << 5;
    if (s[102] & 0x80)
        n |= 1 << 6;
    return n;
}

// The rotation byte holds the direction in bit 7 (set for negative turns) and the detents in the
// lower seven bits, where 0x7F is kept as the mark for a fast turn. A second counter adds up
// detents while the acceleration time runs and decides when that mark is set.
void TEmbeddedCore::KnopfDrehen(int nDetents)
{
    if (nDetents == 0)
        return;
    std::uint8_t& a = m_Engine.Drehung();
    if ((a & 0x7F) == 0x7F)
        return; // saturated until the engine took it
    const int nSchritt = std::min(std::abs(nDetents), 10);
    const std::uint8_t bRichtung = nDetents < 0 ? 0x80 : 0;
    // The product of two knob bytes, for example 3 x 4 = 12 detents; 0 turns the fast mark off.
    const int nGrenze = m_Engine.abParameter[TPanelEngine::oKnopf + 6] * m_Engine.abParameter[TPanelEngine::oKnopf + 4];
    std::uint8_t& nZaehler = m_Engine.BeschleunigungsZaehler();
    if (bRichtung != (a & 0x80))
    {
        // A reversal drops what was turned the other way and counts as one detent.
        a = static_cast<std::uint8_t>(bRichtung + 1);
        nZaehler = static_cast<std::uint8_t>(nSchritt);
        m_Engine.BeschleunigungStarten();
    }
    else
    {
        // Stops at 0x7E so that plain counting cannot produce the fast mark: 0x02 and three more
        // detents give 0x05.
        a = static_cast<std::uint8_t>(bRichtung | std::min((a & 0x7F) + nSchritt, 0x7E));
        if (m_Engine.BeschleunigungLaeuft())
        {
            nZaehler = static_cast<std::uint8_t>(std::min(nZaehler + nSchritt, 255));
            if (nGrenze > 0 && nZaehler >= nGrenze)
            {
                a = static_cast<std::uint8_t>(bRichtung | 0x7F);
                m_Engine.BeschleunigungStoppen();
            }
        }
        else
        {
            nZaehler = static_cast<std::uint8_t>(nSchritt);
            m_Engine.BeschleunigungStarten();
        }
    }
    // Runs an engine step at once, so the turn need not wait for the host's next timer call.
    OnTimerEmbedded();
}

} // namespace RbgPreviewEngine
