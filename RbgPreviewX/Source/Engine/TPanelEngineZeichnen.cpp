// TPanelEngine: drawing - the dot memory, characters, the start image, symbols, the 7-segment digit,
// the status row and the four text rows built from the line table.
#include "TPanelEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace RbgPreviewEngine {

namespace {

// Columns of page 6 for the engine's symbols 1-18.
constexpr int anSymbolSpalte[19] = {0, 2, 3, 13, 14, 15, 27, 36, 45, 54, 60, 59, 71, 78, 88, 96, 113, 121, 129};
// One byte per digit 0-9. Segmente puts bit i into column 107 - i of page 6, so bit 0 lands
// rightmost and bit 7 is not used.
constexpr std::uint8_t abZiffer[10] = {0x5F, 0x06, 0x3B, 0x2F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The remainder keeps the last two digits, so 7 gives "07" and 2025 gives "25".
std::string ZweiStellen(int n)
{
    char ac[8];
    std::snprintf(ac, sizeof ac, "%02d", n % 100);
    return ac;
}

} // namespace

// --- primitives -------------------------------------------------------------------------------------

void TPanelEngine::Punkt(int x, int y, bool b)
{
    // Dots outside the 48 rows of pages 0-5 are dropped silently. Large characters and the status
    // row's 10-dot characters rely on this, and page 6 with its symbols stays out of reach.
    if (x < 0 || x >= nSpalten || y < 0 || y >= 48)
        return;
    std::uint8_t& r = m_Anzeige[std::size_t(y / 8)][std::size_t(x)];
    // The highest bit of a byte is the top dot of its page: y = 10 is page 1, mask 0x20.
    const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (y % 8));
    r = b ? r | m : r & ~m;
}

// Both corners belong to the rectangle and may come in either order; Balken uses this to draw
// leftwards from the centre. nArt 0 clears, 1 sets, any other value inverts.
void TPanelEngine::Rechteck(int x0, int y0, int x1, int y1, int nArt)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // Coordinates are pulled to the edge instead of being dropped as in Punkt, so the array index
    // below stays in range.
    x0 = std::clamp(x0, 0, 132), x1 = std::clamp(x1, 0, 132);
    y0 = std::clamp(y0, 0, 47), y1 = std::clamp(y1, 0, 47);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
        {
            std::uint8_t& r = m_Anzeige[std::size_t(y / 8)][std::size_t(x)];
            const std::uint8_t m = static_cast<std::uint8_t>(0x80 >> (y % 8));
            r = nArt == 0 ? r & ~m : nArt == 1 ? r | m : r ^ m;
        }
}

// A character replaces its whole cell: 6 x 10 dots, each nGroesse x nGroesse.
void TPanelEngine::Zeichen(int nSpalte, int y, std::uint8_t c, int nGroesse, bool bInvers)
{
    // Only whole cells of the 22 columns: column 132 stays empty.
    if (nSpalte < 0 || 6 * (nSpalte + nGroesse) > 132)
        return;
    // A glyph takes 8 bytes: bytes 0-5 hold the upper 8 dots of the six columns, bytes 6 and 7 the
    // two lowest dots of each column as bit pairs.
    const std::uint8_t* g = &abParameter[oZeichensatz + 8 * std::size_t(c)];
    for (int gx = 0; gx < 6; ++gx)
        for (int gy = 0; gy < 10; ++gy)
        {
            bool b;
            if (gy < 8)
                b = g[gx] & (0x80 >> gy);
            else
            {
                // Columns 0-3 have their pairs in byte 6, columns 4 and 5 in byte 7. For gx = 5,
                // gy = 9 that is byte 7, pair 1, mask 0x80 >> 3 = 0x10.
                const std::uint8_t z = gx < 4 ? g[6] : g[7];
                const int nPaar = gx < 4 ? gx : gx - 4;
                b = z & (0x80 >> (2 * nPaar + gy - 8));
            }
            // Each glyph dot becomes a square of nGroesse dots. Background dots are written too,
            // which is how a character erases what stood in its cell.
            for (int dx = 0; dx < nGroesse; ++dx)
                for (int dy = 0; dy < nGroesse; ++dy)
                    Punkt(6 * nSpalte + gx * nGroesse + dx, y + gy * nGroesse + dy, b != bInvers);
        }
}

// nSpalte counts in single-width columns whatever the size, while nMax counts characters.
// Characters that would pass the right edge are skipped by Zeichen. Without bStopBeiNull a zero
// byte is drawn as character 0 instead of ending the text.
void TPanelEngine::Text(int nSpalte, int y, const std::string& s, int nGroesse, std::size_t nMax, bool bStopBeiNull)
{
    for (std::size_t i = 0; i < std::min(nMax, s.size()); ++i)
    {
        if (bStopBeiNull && s[i] == 0)
            break;
        Zeichen(nSpalte + static_cast<int>(i) * nGroesse, y, static_cast<std::uint8_t>(s[i]), nGroesse);
    }
}

void TPanelEngine::Startbild()
{
    // The image starts 17 bytes after oBild and has the same page and column layout as the dot
    // memory, so its bytes are copied unchanged over pages 0-5.
    for (std::size_t p = 0; p < 6; ++p)
        for (std::size_t x = 0; x < nSpalten; ++x)
            m_Anzeige[p][x] = abParameter[oBild + 17 + p * nSpalten + x];
}

void TPanelEngine::Symbol(int nNummer, bool bEin)
{
    // Numbers outside 1-18 are ignored, which also keeps the unused entry 0 of the column table
    // from being addressed. A symbol is the top bit of one column in page 6.
    if (nNummer >= 1 && nNummer <= 18)
        m_Anzeige[6][std::size_t(anSymbolSpalte[nNummer])] = bEin ? 0x80 : 0;
}

// --- texts of the fields ----------------------------------------------------------------------------

int TPanelEngine::Sprache() const
{
    // The parameter gives the default language; register 21 overrides it when bit 0 of its second
    // byte is set. The result is 0 or 1 and serves as an index into the text pairs and abTexte.
    int n = abParameter[oDisplay + 2] != 0 ? 1 : 0;
    auto* pThis = const_cast<TPanelEngine*>(this);
    if (const std::uint8_t* p = pThis->Register(21); p && (p[1] & 1))
        n = p[0] & 1;
    return n;
}

// The texts are zero-terminated strings in pairs, one per language, without an index. The text is
// found by walking from the data point's start address and counting strings.
std::string TPanelEngine::EnumText(int nDatenpunkt, int nWert) const
{
    const std::uint8_t* d = Datenpunkt(nDatenpunkt);
    // d[4] is the highest permitted value, itself included.
    if (nWert < 0 || nWert > d[4])
        return {};
    // The address is 24 bits, low byte first. It is compared with dwEnumAdresse before the
    // subtraction, because the unsigned difference would wrap for a smaller address.
    const std::uint32_t dw = d[1] | d[2] << 8 | d[3] << 16;
    if (dw < dwEnumAdresse || dw - dwEnumAdresse >= abEnum.size())
        return {};
    std::size_t n = dw - dwEnumAdresse;
    // Value 3 in language 1 is string 2 * 3 + 1 = 7, counted from 0.
    const int nZiel = 2 * nWert + Sprache();
    for (int i = 0;; ++i)
    {
        std::string s;
        while (n < abEnum.size() && abEnum[n] != 0)
            s += static_cast<char>(abEnum[n++]);
        ++n;
        // The target is tested before the end conditions, so the last text of the memory is still
        // returned even if the data ends right after it.
        if (i == nZiel)
            return s.substr(0, 24);
        // An empty language-1 text ends the list; the part's end ends it too.
        if ((i % 2 == 0 && s.empty()) || n >= abEnum.size())
            return {};
    }
}

// The reserved pair at the head of the enumeration texts, in the shown language.
std::string TPanelEngine::ReservierterText() const
{
    // Both strings are read in turn, since the second one's start is known only after the first
    // one's terminator. If the memory ends early, the remaining string stays empty.
    std::array<std::string, 2> as;
    std::size_t n = 0;
    for (std::string& s : as)
    {
        for (; n < abEnum.size() && abEnum[n] != 0; ++n)
            s += static_cast<char>(abEnum[n]);
        ++n;
    }
    return as[std::size_t(Sprache())].substr(0, 24);
}

// Scales the raw value, adds the offset, shifts it by nStellen decimal places and rounds to an
// integer; the separator is then inserted as text. Raw 235 with factor 0.1, offset 0 and one place
// gives 23.5, then 235, then "23,5".
std::string TPanelEngine::ZahlText(int nDatenpunkt, double d, int nStellen, bool bPunkt) const
{
    const std::uint8_t* p = Datenpunkt(nDatenpunkt);
    const int nTyp = p[0];
    // A factor of 0 means no scaling. The offset is added after the factor, so it is in displayed
    // units.
    const float fFaktor = LeseFloat(p + 13);
    if (fFaktor != 0)
        d *= fFaktor;
    d += LeseFloat(p + 9);
    d *= std::pow(10.0, nStellen);
    const long long n = std::llround(d);
    // An unsigned type is written as an unsigned number: a value its offset made negative stands as
    // the panel's 32-bit integer holds it (too long for most fields, which then show '#').
    const bool bSigned = nTyp == 2 || nTyp == 4 || nTyp == 6 || nTyp == 7;
    // For an unsigned type -1 becomes "4294967295".
    std::string s = bSigned || n >= 0 ? std::to_string(n) : std::to_string(static_cast<std::uint32_t>(n));
    std::string sVorzeichen;
    // The sign is taken off first so that the padding zeros go between it and the digits.
    if (s[0] == '-')
    {
        sVorzeichen = "-";
        s.erase(0, 1);
    }
    if (nStellen > 0)
    {
        // At least one digit must stand before the separator: -5 with two places goes from "5" to
        // "005" to "0,05" and ends as "-0,05".
        if (s.size() < std::size_t(nStellen) + 1)
            s.insert(0, std::size_t(nStellen) + 1 - s.size(), '0');
        s.insert(s.size() - std::size_t(nStellen), 1, bPunkt ? '.' : ',');
    }
    return sVorzeichen + s;
}

// Bit 0 of the format byte selects 24 hours, bit 1 the colon instead of the dot, bit 2 the AM/PM
// prefix. With the prefix the text is 8 characters long, as in "PM 01:05".
std::string TPanelEngine::ZeitText() const
{
    const std::uint8_t b = abParameter[oDatumZeit + 1];
    std::string s;
    int h = m_Uhr.nStunde;
    // The prefix needs the 24-hour value, so it is chosen before the hour is reduced.
    if (b & 4)
        s = h < 12 ? "AM " : "PM ";
    // On the 12-hour clock hours 0 and 12 both show 12, and 13 shows 01.
    if (!(b & 1))
        h = h % 12 == 0 ? 12 : h % 12;
    s += ZweiStellen(h);
    // The separator is a blank in odd seconds, so it blinks if the row is redrawn every second.
    s += m_Uhr.nSekunde % 2 ? ' ' : (b & 2) ? ':' : '.';
    s += ZweiStellen(m_Uhr.nMinute);
    return s;
}

// Bits 0-2 of the format byte select the order, bits 3-4 the separator, bit 5 a four-digit year.
// With 0x29, 7 March of year 25 reads "07.03.2025".
std::string TPanelEngine::DatumText() const
{
    const std::uint8_t b = abParameter[oDatumZeit];
    static constexpr char acTrenner[] = {'-', '.', '/', '-'};
    const char c = acTrenner[(b >> 3) & 3];
    const std::string T = ZweiStellen(m_Uhr.nTag), M = ZweiStellen(m_Uhr.nMonat),
                      J = ((b & 0x20) ? "20" : "") + ZweiStellen(m_Uhr.nJahr);
    const std::string* ap[6][3] = {{&J, &M, &T}, {&T, &M, &J}, {&M, &T, &J},
                                   {&J, &T, &M}, {&T, &J, &M}, {&M, &J, &T}};
    // The three order bits can also hold 6 and 7; both use the last order, so the table is not
    // overrun.
    const int nFolge = std::min(b & 7, 5);
    return *ap[nFolge][0] + c + *ap[nFolge][1] + c + *ap[nFolge][2];
}

// Returns the bare content of a line's value field; padding and the overflow marks are left to
// ReiheZeichnen. bRechts tells it whether to pad on the left. A line without a matching kind or
// data point gives an empty text.
std::string TPanelEngine::FeldText(int nZeile, bool& bRechts)
{
    const std::uint8_t* z = Zeile(nZeile);
    const int nArt = z[0] >> 2, nDp = z[2], nBreite = FeldBreite(nZeile);
    const bool bPunkt = z[1] & 0x80;
    // The edit value replaces the stored one just in the line under the cursor; other lines keep
    // showing their own values.
    const bool bEditiert = m_bEdit && nZeile == m_nZeile;
    bRechts = true;
    const bool bSzenenSeite = m_wZustand & stSzenenEinstellung;
    const bool bWertArt = nArt == 1 || nArt == 18 || nArt == 19 || (nArt >= 9 && nArt <= 16 && !bSzenenSeite);
    // The range is checked before Datenpunkt is asked for the number; 240 and 241 are special
    // fields handled further down.
    if (bWertArt && nDp >= 1 && nDp <= 180)
    {
        // The calibration (kind 18) and the heating-clock block's day code and values are kept by
        // the engine itself, never unset.
        const bool bHeiz = HeizZeile(nZeile) && (nDp == 161 || nDp == 162);
        const bool bEigener = nArt == 18 || bHeiz;
        // An output outside the scene's mask has no value in the scene.
        if (SzenenAusgang(nDp) && !ImSzenenMaske(nDp))
            return std::string(std::size_t(nBreite), '-');
        if (nDp == 163)
        {
            // One digit after the separator, rounded half away from zero: the room temperature from its
            // hundredths exactly, an edited or calibration value by its tenths; a value that rounds to
            // zero shows no sign.
            long long nZehntel = 0;
            if (bEditiert || nArt == 18)
                nZehntel = std::llround((bEditiert ? m_dEdit : m_dAbgleich) * 10);
            else if (const std::uint8_t* p = Register(20))
            {
                const int n = static_cast<std::int16_t>(p[0] | p[1] << 8);
                // Rounding works on the magnitude, as integer division cuts towards zero: -2345
                // gives (2345 + 5) / 10 = 235, then -235, shown as "-23,5". Without register 20
                // the value stays 0.
                nZehntel = (n < 0 ? -1 : 1) * ((std::abs(n) + 5) / 10);
            }
            // The sign is written separately because -3 / 10 is 0 and would lose it: -3 must read
            // "-0,3".
            const long long nBetrag = std::llabs(nZehntel);
            return (nZehntel < 0 ? "-" : "") + std::to_string(nBetrag / 10) + (bPunkt ? '.' : ',') +
                   static_cast<char>('0' + nBetrag % 10);
        }
        const int nReg = DatenpunktRegister(nDp);
        const int nTyp = Datenpunkt(nDp)[0];
        // A register that has been neither sent nor received has no known value and shows dashes.
        // A value being edited is exempt, since it comes from m_dEdit.
        if (!bEditiert && !bEigener && nReg >= 0 && !IstGesendetOderEmpfangen(nReg))
            return std::string(std::size_t(nBreite), '-');
        const double d = bEditiert ? m_dEdit : nArt == 18 ? m_dAbgleich : bHeiz ? HeizWert(nZeile) : DatenpunktWert(nDp);
        if (nTyp == 0)
        {
            // An enumeration text stands left-aligned while it is edited and right-aligned
            // otherwise.
            bRechts = !bEditiert;
            return EnumText(nDp, static_cast<int>(d));
        }
        if (nTyp == 8)
        {
            const std::uint8_t* p = Register(nReg);
            std::string s;
            // A text value ends at its first zero byte, at the register's length or after 22
            // characters, whichever comes first.
            for (int i = 0; p && i < std::min(22, RegisterLaenge(nReg)) && p[i]; ++i)
                s += static_cast<char>(p[i]);
            return s;
        }
        return ZahlText(nDp, d, z[7], bPunkt);
    }
    if (nArt == 2 || nArt == 4)
    {
        bRechts = nArt != 4;
        std::string s = ZeitText();
        // One character more than the field holds is returned on purpose: it makes ReiheZeichnen
        // treat the text as too long and fill the field with '#'.
        return s.size() > 8 ? std::string(std::size_t(nBreite) + 1, '#') : s;
    }
    if (nArt == 3)
    {
        const std::string s = DatumText();
        return s.size() > 10 || s.size() > std::size_t(nBreite) ? std::string(std::size_t(nBreite) + 1, '#') : s;
    }
    if (nDp == 241 && m_bPasswortAktiv)
    {
        std::string s;
        // Digits are entered from index 3 downwards. At position 2 digits 3 and 2 are shown; at
        // position 4 the field is still empty.
        for (int i = 3; i >= m_nPasswortStelle; --i)
            s += static_cast<char>('0' + m_anPasswort[std::size_t(i)]);
        return s;
    }
    if (nDp == 240)
    {
        const int nPunkt = HeizPunkt(nZeile);
        if (nPunkt < 0)
            return {};
        // Switching points are 3-byte records after one leading byte, hour first, then minute:
        // point 2 starts at byte 1 + 3 * 2 = 7.
        const std::uint8_t* p = &m_abHeizKopie[1 + 3 * std::size_t(nPunkt)];
        // While edited, the part in edit (hour first, then minute) shows the edit value.
        int nStunde = p[0], nMinute = p[1];
        if (bEditiert)
            ((m_wZustand & stStunden) ? nStunde : nMinute) = static_cast<int>(m_dEdit);
        // An hour above 23 is no time of day and shows the reserved text instead. The test follows
        // the edit substitution, so it applies to an edited hour as well.
        if (nStunde > 23)
            return ReservierterText();
        return ZweiStellen(nStunde) + ":" + ZweiStellen(nMinute);
    }
    return {};
}

// --- rows ---------------------------------------------------------------------------------------------

int TPanelEngine::FeldBreite(int nZeile) const
{
    // The field holds no more characters than its row from its column on: the password line is a
    // double line with a field of 22, whose digits would otherwise stand beyond the display's edge.
    const std::uint8_t* z = Zeile(nZeile);
    // Size code 1 doubles and 2 quadruples the characters; 0 and 3 are single size. A double line
    // with its field at column 10 has room for (22 - 10) / 2 = 6 characters, even if z[6] says 22.
    const int nFaktor = (z[0] & 3) == 1 ? 2 : (z[0] & 3) == 2 ? 4 : 1;
    return std::min<int>(z[6], std::max(0, 22 - z[4]) / nFaktor);
}

bool TPanelEngine::PasstInReihe(int nZeile, int nReihe) const
{
    // A large line stands only at row 0; a double line at rows 0-2 (row 3 would reach into the
    // status row).
    const int nCode = Zeile(nZeile)[0] & 3;
    // Rows are 10 dots high, so a large line covers 40 dots, all four rows, and a double line
    // covers two.
    return nCode == 2 ? nReihe == 0 : nCode == 1 ? nReihe <= 2 : true;
}

// Draws one table line with its top at text row nReihe: first the label, then the value field over
// it, last the inversion. The order matters because characters overwrite their cells.
void TPanelEngine::ReiheZeichnen(int nReihe, int nZeile)
{
    // Numbers outside 0-239 mean an empty row. This must be tested first, as PasstInReihe already
    // reads the line table.
    if (nZeile < 0 || nZeile >= 240 || !PasstInReihe(nZeile, nReihe))
        return;
    const std::uint8_t* z = Zeile(nZeile);
    const int nCode = z[0] & 3;
    const int nFaktor = nCode == 1 ? 2 : nCode == 2 ? 4 : 1;
    const int nPlatz = 22 / nFaktor;
    const int y = 10 * nReihe;
    const bool bBlinkt = z[1] & 8;
    // In the dark phase of a blinking line text and field are left out, but the inversion below
    // still happens, so a selected line stays visible as a bar.
    const bool bSichtbar = !bBlinkt || m_bBlinkEin;
    if (bSichtbar)
    {
        const std::uint8_t* t = &abTexte[std::size_t(Sprache())][22 * std::size_t(nZeile)];
        // The label may run up to the right edge: in double size from column 4 there is room for
        // 11 - 4 / 2 = 9 characters.
        const int nAnzahl = nPlatz - z[3] / nFaktor;
        Text(z[3], y, std::string(reinterpret_cast<const char*>(t), 22), nFaktor, std::size_t(std::max(nAnzahl, 0)),
             nZeile < 4);
        // The value field: blanks, then the content.
        const int nArt = z[0] >> 2;
        const int nBreite = FeldBreite(nZeile);
        // Only lines with a value have a field; text, link and back lines show their text alone.
        const bool bFeld = (nArt >= 1 && nArt <= 4) || (nArt >= 9 && nArt <= 16) || nArt == 18 || nArt == 19 ||
                           z[2] == 240 || z[2] == 241;
        if (bFeld && (nBreite > 0 || nArt == 4))
        {
            // The blanks remove any label text under the field, which a shorter, left-aligned
            // value would leave standing.
            Text(z[4], y, std::string(std::size_t(nBreite), ' '), nFaktor, std::size_t(nBreite), false);
            if (nArt == 4)
            {
                // Kind 4 shows date and time in one line: the date goes to column z[7] here, the
                // time comes from FeldText and goes to column z[4]. For number fields z[7] is the
                // count of decimal places instead.
                const std::string sDatum = DatumText();
                Text(z[7], y, sDatum.size() > 10 ? std::string(11, '#') : sDatum, nFaktor, 22, false);
            }
            bool bRechts = true;
            std::string s = FeldText(nZeile, bRechts);
            // Too long for its field: '#' (kind 4's time too); only the alignment spares kind 4.
            if (s.size() > std::size_t(nBreite))
                s = std::string(std::size_t(nBreite) + 1, '#');
            else if (bRechts && s.size() < std::size_t(nBreite))
                s.insert(0, std::size_t(nBreite) - s.size(), ' ');
            Text(z[4], y, s, nFaktor, s.size(), false);
        }
    }
    const bool bAktuell = nZeile == m_nZeile && nZeile >= 4 && !m_bEdit;
    // Cursor and the line's own inverse attribute cancel each other, so a selected inverse line
    // appears normal. Column 132 lies outside the character cells and is not inverted.
    if (bAktuell != ((z[1] & 4) != 0))
        Rechteck(0, y, 22 * 6 - 1, y + 10 * nFaktor - 1, 2);
}

void TPanelEngine::Versionsbild()
{
    static constexpr const char* asText[4] = {"UP RC   HW-REV", "UP RC   SW-REV", "RBG     HW-REV", "RBG     SW-REV"};
    const std::uint8_t* p39 = Register(39);
    // Without register 39 the first two rows show 00.00. The top byte is widened to unsigned
    // before the shift, which would otherwise run into the sign bit of int.
    const std::uint32_t dwBus = p39 ? (p39[0] | p39[1] << 8 | p39[2] << 16 | std::uint32_t(p39[3]) << 24) : 0;
    const std::uint16_t aw[4] = {static_cast<std::uint16_t>(dwBus), static_cast<std::uint16_t>(dwBus >> 16),
                                 static_cast<std::uint16_t>(m_dwVersion), static_cast<std::uint16_t>(m_dwVersion >> 16)};
    // The display side keeps hardware in the low and software in the high half of its version word.
    for (int r = 0; r < 4; ++r)
    {
        char ac[32];
        // 17 padded characters and 5 for the version fill the 22 columns exactly; 0x0102 is
        // written as "01.02".
        std::snprintf(ac, sizeof ac, "%-17s%02X.%02X", asText[r], aw[r] >> 8, aw[r] & 0xFF);
        Text(0, 10 * r, ac, 1, 22, false);
    }
}

// --- segments and status row ------------------------------------------------------------------------

void TPanelEngine::Segmente()
{
    // Everything starts switched off, because the branches below set the arrows and the digit in
    // certain states only.
    for (int n = 1; n <= 18; ++n)
        Symbol(n, false);
    for (int x = 101; x <= 107; ++x)
        m_Anzeige[6][std::size_t(x)] = 0;
    const bool bEbene0 = m_nZeile < 4;
    if (m_bEdit && !(m_wZustand & (stAlarmBild | stRuf | stLeer)))
    {
        // While a value is edited the arrows show its limits: at the start only SYMBOL_DOWN, at
        // the end only SYMBOL_UP, in between both.
        Symbol(1, m_nPositionsMarke == 0 || m_nPositionsMarke == 1);
        Symbol(2, m_nPositionsMarke == 0 || m_nPositionsMarke == 2);
    }
    else if (!bEbene0 && !(m_wZustand & (stVersion | stAlarmBild | stRuf | stLeer)))
    {
        // The arrows tell whether the page has visible lines after or before the cursor; hidden
        // lines do not count.
        int nErste = 0, nLetzte = 0;
        Seite(m_nZeile, nErste, nLetzte);
        int nVor = 0, nNach = 0;
        for (int l = nErste; l < m_nZeile; ++l)
            nVor += Sichtbar(l);
        for (int l = m_nZeile + 1; l <= nLetzte; ++l)
            nNach += Sichtbar(l);
        // A page of one visible line has nowhere to go: no arrow.
        Symbol(1, nNach > 0);
        Symbol(2, nVor > 0);
    }
    // State 1 is on, 2 is on while its timer runs according to Temporaer, 3 follows the common
    // blink phase, anything else is off.
    auto Aktiv = [&](int nZustand, const TTimer& t) {
        return nZustand == 1 || (nZustand == 2 && Temporaer(t)) || (nZustand == 3 && m_bBlinkEin);
    };
    for (int i = 0; i < 16; ++i)
    {
        // The stored state is the starting point for symbols 3-18. Index 13 and 15 are then
        // replaced by the engine's own state, while 14 may also be lit by the unlocked state.
        bool b = Aktiv(m_anSymbol[std::size_t(i)], m_atSymbol[std::size_t(i)]);
        if (i == 13)
            b = (m_wZustand & stErweitert) != 0;
        if (i == 14)
            b = b || (m_bEntsperrt && !bEbene0);
        if (i == 15)
            b = m_wAlarmAktiv != 0;
        if (bEbene0 && (i == 13 || i == 14))
            b = false;
        Symbol(i + 3, b);
    }
    if (const std::uint8_t* p = Register(30))
    {
        // The top two bits are the state, the lower six the digit: 0x45 is state 1, digit 5.
        // Digits of 10 and above leave the place dark and also keep the table index in range.
        const int nZustand = p[0] >> 6, nZiffer = p[0] & 0x3F;
        if (Aktiv(nZustand, m_tZiffer) && nZiffer < 10)
            for (int i = 0; i < 7; ++i)
                m_Anzeige[6][std::size_t(107 - i)] = (abZiffer[nZiffer] >> i) & 1 ? 0x80 : 0;
    }
}

// Page 5 shows one thing at a time, in falling priority: the bar of the value in edit, the bar of
// register 31, that of register 32, then the seven boxes. The position display is added to the
// left of it.
void TPanelEngine::StatusReihe()
{
    const auto Kasten = [&](int i, int nForm) { // 0 empty, 1 framed, 2 filled
        if (nForm == 0)
            return;
        // Boxes are 12 columns wide at a pitch of 14, so the last one covers columns 116-127. 0x7E
        // fills rows 41-46, and 0x42 sets just the top and bottom of these.
        const int x0 = 32 + 14 * i;
        for (int x = x0; x < x0 + 12; ++x)
            m_Anzeige[5][std::size_t(x)] = nForm == 2 || x == x0 || x == x0 + 11 ? 0x7E : 0x42;
    };
    // The edit bar belongs to the page: over the alarm screen or a call the edit waits hidden.
    const bool bEditSichtbar = m_bEdit && m_nZeile < 240 && !(m_wZustand & (stAlarmBild | stRuf));
    const std::uint8_t* zEdit = bEditSichtbar ? Zeile(m_nZeile) : nullptr;
    if (zEdit && zEdit[5] <= 3 && zEdit[2] >= 1 && zEdit[2] <= 180)
    {
        const std::uint8_t* d = Datenpunkt(zEdit[2]);
        const double dMin = LeseMitTyp(d[0], d + 1), dMax = LeseMitTyp(d[0], d + 5);
        // The position between the limits is scaled to 0-200 so that both bar types derive from
        // it: 25 between 10 and 30 gives 150, which is 75 % from the left or +50 % from the
        // centre. Equal or reversed limits give 0 instead of a division by zero.
        const double g = dMax > dMin ? (m_dEdit - dMin) * 200 / (dMax - dMin) : 0;
        // Styles 0 and 1 grow from the left, 2 and 3 from the centre; the even ones have a frame.
        // Styles above 3 draw no edit bar.
        const int nStil = zEdit[5];
        const double dProzent = nStil <= 1 ? g / 2 : g - 100;
        Balken(dProzent, nStil >= 2, nStil == 0 || nStil == 2);
    }
    else
    {
        bool bBalken = false;
        for (int nReg : {31, 32})
        {
            const std::uint8_t* p = Register(nReg);
            if (!p || bBalken)
                continue;
            // Display mode 0 hides the bar and 2 shows it while its timer runs; such a register is
            // passed over, so register 32 gets its turn.
            const int nZeige = (p[1] >> 3) & 3;
            if (nZeige == 0 || (nZeige == 2 && !Temporaer(m_atBalken[std::size_t(nReg - 31)])))
                continue;
            bBalken = true;
            const std::uint8_t bForm = abParameter[oBalken];
            int nProzent;
            bool bMitte = false;
            switch (bForm & 3)
            {
            // The byte is spread over -100 to 100: 0 gives -100, 128 gives 0, 255 gives 100.
            case 1: nProzent = p[0] * 200 / 255 - 100; bMitte = true; break;
            case 2:
                if (p[1] & 1)
                {
                    const int v = static_cast<std::int8_t>(p[0]);
                    // The signed range is uneven, so each side has its own divisor: -128 gives
                    // exactly -100 and 127 exactly 100.
                    nProzent = v < 0 ? v * 100 / 128 : v * 100 / 127;
                    bMitte = true;
                }
                else
                    nProzent = p[0] * 100 / 255;
                break;
            default: nProzent = p[0] * 100 / 255; break;
            }
            Balken(nProzent, bMitte, !(bForm & 8));
            // The inversion covers the bar's whole area and must follow Balken, which sets dots in
            // it.
            if (bForm & 4)
                Rechteck(30, 40, 132, 47, 2);
        }
        if (!bBalken)
        {
            const std::uint8_t bSym = abParameter[oSymbole];
            bool bDatum = false;
            for (int r = 0; r < 4; ++r)
            {
                const int l = m_anReihe[std::size_t(r)];
                // A date counts if any of the four rows holds a line of kind 3 or 4; the limit
                // keeps empty rows from being looked up in the table.
                if (l < 240 && ((Zeile(l)[0] >> 2) == 3 || (Zeile(l)[0] >> 2) == 4))
                    bDatum = true;
            }
            // With a date on display the boxes can serve as a weekday indicator: weekday 1 marks
            // the leftmost box and the stored marks are not shown.
            if (bDatum && (abParameter[oDatumZeit] & 0x40) && !(m_wZustand & (stVersion | stAlarmBild | stRuf)))
                Kasten(m_Uhr.nWochentag - 1, (bSym & 2) ? 1 : 2);
            else
                for (int i = 0; i < 7; ++i)
                {
                    const int z = m_anMarke[std::size_t(i)];
                    const bool bEin = z == 1 || (z == 2 && Temporaer(m_atMarke[std::size_t(i)])) || (z == 3 && m_bBlinkEin);
                    // Bit 0 of the symbol parameter swaps lit and unlit marks; bit 1 draws the lit
                    // ones framed instead of filled.
                    const bool b = bEin != ((bSym & 1) != 0);
                    Kasten(i, b ? ((bSym & 2) ? 1 : 2) : 0);
                }
        }
    }
    if (abParameter[oDisplay + 7] & 1)
        Positionsanzeige();
}

// The bar lies in columns 30-132, rows 42-45, which leaves an empty row to the frame lines at 40
// and 47. The percentage is limited here, so callers may pass values beyond the range.
void TPanelEngine::Balken(double dProzent, bool bMitte, bool bRahmen)
{
    if (bRahmen)
    {
        Rechteck(30, 40, 132, 40, 1);
        Rechteck(30, 47, 132, 47, 1);
        // Eleven ticks divide the 102 columns in integer steps: tick 1 stands at column 40, tick 5
        // at 81, tick 10 at 132.
        for (int t = 0; t <= 10; ++t)
            Rechteck(30 + t * 102 / 10, 40, 30 + t * 102 / 10, 47, 1);
    }
    // Column 81 is the middle tick. A negative value puts the second corner to its left, down to
    // column 30 at -100; Rechteck sorts the corners. At 0 one column stays set.
    if (bMitte)
        Rechteck(81, 42, 81 + static_cast<int>(std::clamp(dProzent, -100.0, 100.0) * 51 / 100), 45, 1);
    else
        Rechteck(30, 42, 30 + static_cast<int>(std::clamp(dProzent, 0.0, 100.0) * 102 / 100), 45, 1);
}

void TPanelEngine::Positionsanzeige()
{
    // Collects character codes and draws them at the end. The first tells extended from normal
    // state; at most five are gathered, which fills columns 0-29 and ends just before the bar.
    std::vector<std::uint8_t> a{static_cast<std::uint8_t>((m_wZustand & stErweitert) ? 2 : 1)};
    // Digits 1-9 use codes 11-19 and zero uses 20, so 23 becomes 12 and 13.
    auto Zehner = [](int n) { return static_cast<std::uint8_t>(n / 10 % 10 == 0 ? 20 : 10 + n / 10 % 10); };
    auto Einer = [](int n) { return static_cast<std::uint8_t>(n % 10 == 0 ? 20 : 10 + n % 10); };
    int nErste = 0, nLetzte = 0;
    Seite(m_nZeile, nErste, nLetzte);
    const int nInSeite = m_nZeile - nErste + 1;
    if (m_wZustand & stAlarmBild)
    {
        a.insert(a.end(), {11, 8});
        const int nPos = m_nAlarmAuswahl + 1;
        a.insert(a.end(), {Zehner(nPos), Einer(nPos)});
    }
    else if (m_wZustand & stRuf)
        a.insert(a.end(), {11, 7, 20, Einer(std::max(m_nRuf, 0))});
    else if (m_wZustand & stVersion || m_nZeile < 4)
        ;
    else if (m_nZeile <= 15)
        a.insert(a.end(), {Zehner(nInSeite), Einer(nInSeite)});
    else if (m_nZeile <= 159)
    {
        const int nSeite = (m_nZeile - 16) / 12 + 1;
        a.push_back(nSeite >= 10 ? 11 : 20);
        // The page's last digit uses a different code range from Einer: 1-9 stand for themselves
        // and 10 for zero. Page 12 gives 11 and 2.
        a.push_back(static_cast<std::uint8_t>(nSeite % 10 == 0 ? 10 : nSeite % 10));
        a.insert(a.end(), {Zehner(nInSeite), Einer(nInSeite)});
    }
    else
    {
        const int nMarke = m_nZeile <= 168 ? 3 : m_nZeile <= 182 ? 4 : m_nZeile <= 190 ? 5 : m_nZeile <= 201 ? 6 : 9;
        a.insert(a.end(), {11, static_cast<std::uint8_t>(nMarke), Zehner(nInSeite), Einer(nInSeite)});
    }
    // The characters are 10 dots high but just 8 rows remain below row 40; Punkt drops the lowest
    // two.
    for (std::size_t i = 0; i < a.size(); ++i)
        Zeichen(static_cast<int>(i), 40, a[i], 1);
}

// --- redraw -------------------------------------------------------------------------------------------

void TPanelEngine::Zeichnen()
{
    // The request is cleared before drawing, so one raised by a call made during the drawing is
    // kept for the next pass.
    m_bNeuZeichnen = false;
    // Starting from an empty memory lets the routines below draw just what is lit. The states are
    // then tested by priority: alarm, call, blank, password, version, normal page.
    m_Anzeige = {};
    if (m_wZustand & stAlarmBild)
        AlarmBild();
    else if (m_wZustand & stRuf)
        RufBild();
    else if (m_wZustand & stLeer)
    {
        // The blank state returns early so that symbols and status row stay dark too, but the
        // environment must still be told of the change.
        m_Umgebung.AnzeigeGeaendert();
        return;
    }
    else if (m_bPasswortAktiv)
    {
        ReiheZeichnen(0, 238);
        ReiheZeichnen(1, 239);
    }
    else if (m_wZustand & stVersion)
        Versionsbild();
    else
    {
        if (m_nZeile < 4)
        {
            if (!m_bEbene0Gemeldet)
            {
                m_bEbene0Gemeldet = true;
                Melden(m_nZeile, 6);
            }
            const std::uint8_t bBild = abParameter[oBild];
            if (!(bBild & 1) || m_bBlinkEin)
                Startbild();
            // Inverting happens before the rows are drawn, so it affects the background and not
            // their text. In the dark phase of a blinking image it gives a fully lit area.
            if (bBild & 2)
                for (std::size_t p = 0; p < 6; ++p)
                    for (auto& b : m_Anzeige[p])
                        b = static_cast<std::uint8_t>(~b);
        }
        for (int r = 0; r < 4; ++r)
            ReiheZeichnen(r, m_anReihe[std::size_t(r)]);
    }
    // Both run after the page content because they write into the same memory: the status row lies
    // over the lowest page of the start image.
    Segmente();
    StatusReihe();
    m_Umgebung.AnzeigeGeaendert();
}

} // namespace RbgPreviewEngine
