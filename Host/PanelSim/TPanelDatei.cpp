/*
 * Turns a panel's state into sectioned text and back, and moves that text to and from disk. Laden
 * reads the file within a size bound and hands it to AusText; Speichern takes the output of Text,
 * writes it to a new file beside the old one and renames it into place. Both directions of the
 * key=value sections run over the one table in Felder, so a field added there is written, read and
 * demanded at once. Blank memory rows are left out of the text, which works because AusText starts
 * from a state filled with 0xFF. Whatever is refused ends in an EPanelSim that names the file.
 */
#include "TPanelDatei.h"

#include "EPanelSim.h"
#include "Ets2Dateiart.h"
#include "TextExcerpt.h"
#include "VclFileIo.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PanelSim
{

namespace
{

// The most a panel's state file holds: its memories in rows of 32 bytes take about 600 KB, the
// counters and faults a few lines more.
constexpr std::uint64_t nMaxPanelDatei = VclFileIo::MiB(4);

// Text compares these section pointers by address, not by characters, so entries of the field
// table must use these constants and not a literal of the same spelling.
const char* const pszPanel = "Panel";
const char* const pszZaehler = "Zaehler";

const char* const pszFehler = "Fehler";
const std::string sAufrufPrefix = "Aufruf.";

// nStellen is the least number of digits, not a limit: Hex(0x12, 4) gives 0x0012, and a longer
// value is written in full.
std::string Hex(std::uint64_t n, int nStellen)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "0x%0*llX", nStellen, static_cast<unsigned long long>(n));
    return sz;
}

// Strict parser for the numbers of the file: no sign, no blanks, no trailing text, nothing above
// nMax. A false return may leave a partial value in n, so callers use n only after true. nMax must
// be at least nBasis - 1, or the subtraction in the range check would wrap.
bool ZahlAus(const std::string& s, int nBasis, std::uint64_t nMax, std::uint64_t& n)
{
    std::string t = s;
    // The 0x prefix is optional. A bare "0x" keeps its x and is then refused as a bad digit.
    if (nBasis == 16 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t = t.substr(2);
    if (t.empty() || t.size() > 16)
        return false;
    n = 0;
    for (char c : t)
    {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (nBasis == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (nBasis == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        // Checked before multiplying, so n can neither pass nMax nor wrap. With nMax 255 and base
        // 10, "256" reaches n = 25 and d = 6; (255 - 6) / 10 is 24, and 25 > 24 refuses it. For
        // "255" the limit is 25 and the digit is taken.
        if (n > (nMax - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(nBasis))
            return false;
        n = n * static_cast<std::uint64_t>(nBasis) + static_cast<std::uint64_t>(d);
    }
    return true;
}

std::string BytesText(const std::vector<std::uint8_t>& v)
{
    std::string s;
    // Room for a blank, two digits and the terminating zero.
    char sz[4];
    for (std::uint8_t b : v)
    {
        std::snprintf(sz, sizeof sz, s.empty() ? "%02X" : " %02X", b);
        s += sz;
    }
    return s;
}

// Splits at any run of white space, so extra blanks between words do no harm; an empty or blank
// text gives no words.
std::vector<std::string> Woerter(const std::string& s)
{
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        v.push_back(w);
    return v;
}

// Four bits area, four bits line, eight bits device: 0x1203 becomes 1.2.3.
std::string PhysAddrText(std::uint16_t w)
{
    return std::to_string(w >> 12) + "." + std::to_string((w >> 8) & 0xF) + "." + std::to_string(w & 0xFF);
}

// One key of a key=value section: its text and how it is set back (false: the value is malformed).
struct RecFeld
{
    // The section and key are kept as bare pointers, so they must outlive the table; literals and
    // the constants above do.
    const char* pszSektion;
    const char* pszSchluessel;
    const char* pszErwartet;    // for the error text
    std::function<std::string(const RecPanelZustand&)> fnText;
    std::function<bool(RecPanelZustand&, const std::string&)> fnSetzen;
};

// Builds the entry for an unsigned member of any width; the largest value of T is the upper limit
// when reading, so a text too large for the member is refused and not cut.
template <class T>
RecFeld HexFeld(const char* pszSektion, const char* pszSchluessel, T RecPanelZustand::*p, int nStellen)
{
    return {pszSektion, pszSchluessel, "a hexadecimal number",
            [=](const RecPanelZustand& z) { return Hex(z.*p, nStellen); },
            [=](RecPanelZustand& z, const std::string& s) {
                std::uint64_t n = 0;
                // The cast back to T matters: ~ on a narrow type works in int and gives -1, which
                // as a 64-bit limit would let everything through. For a byte the cast makes it
                // 0xFF.
                if (!ZahlAus(s, 16, static_cast<T>(~T{}), n))
                    return false;
                z.*p = static_cast<T>(n);
                return true;
            }};
}

RecFeld BoolFeld(const char* pszSchluessel, bool RecPanelZustand::*p)
{
    return {pszPanel, pszSchluessel, "0 or 1", [=](const RecPanelZustand& z) { return std::string(z.*p ? "1" : "0"); },
            [=](RecPanelZustand& z, const std::string& s) {
                // Only the exact texts 0 and 1 pass; a blank around them is an error.
                if (s != "0" && s != "1")
                    return false;
                z.*p = s == "1";
                return true;
            }};
}

// The general form takes two accessors, one for a const state and one for a writable one, because
// the counters sit one level deeper than the panel's own members. The two short forms below wrap
// it.
RecFeld DezFeld(const char* pszSektion, const char* pszSchluessel,
                std::function<const std::uint64_t&(const RecPanelZustand&)> fnLesen,
                std::function<std::uint64_t&(RecPanelZustand&)> fnFeld)
{
    return {pszSektion, pszSchluessel, "a decimal number",
            [=](const RecPanelZustand& z) { return std::to_string(fnLesen(z)); },
            [=](RecPanelZustand& z, const std::string& s) {
                // Parsed into a local, so a malformed value leaves the state as it was.
                std::uint64_t n = 0;
                if (!ZahlAus(s, 10, ~std::uint64_t{}, n))
                    return false;
                fnFeld(z) = n;
                return true;
            }};
}

RecFeld DezFeld(const char* pszSchluessel, std::uint64_t RecPanelZustand::*p)
{
    return DezFeld(pszPanel, pszSchluessel, [=](const RecPanelZustand& z) -> const std::uint64_t& { return z.*p; },
                   [=](RecPanelZustand& z) -> std::uint64_t& { return z.*p; });
}

RecFeld ZaehlerFeld(const char* pszSchluessel, std::uint64_t RecPanelZaehler::*p)
{
    return DezFeld(pszZaehler, pszSchluessel,
                   [=](const RecPanelZustand& z) -> const std::uint64_t& { return z.zaehler.*p; },
                   [=](RecPanelZustand& z) -> std::uint64_t& { return z.zaehler.*p; });
}

// The one description of the key=value sections, in the order of the file.
const std::vector<RecFeld>& Felder()
{
    // Built once, at the first call. The order here is the order in the file, but AusText takes
    // the keys of a section in any order. Since it also demands every key listed here, a new entry
    // makes it refuse state files saved without that key.
    static const std::vector<RecFeld> v = {
        // The physical address and the manufacturer code are coupler bytes (0x117-0x118, 0x104);
        // the keys are read after the memory rows, so they win over the row.
        {pszPanel, "PhysAddr", "an address A.L.D (0..15.0..15.0..255)",
         [](const RecPanelZustand& z) { return PhysAddrText(z.PhysAddr()); },
         [](RecPanelZustand& z, const std::string& s) {
             std::uint64_t a = 0, l = 0, d = 0;
             // The second dot is searched only when there is a first one. A third dot would end up
             // in the device part, where ZahlAus refuses it.
             const std::size_t p1 = s.find('.'), p2 = p1 == std::string::npos ? p1 : s.find('.', p1 + 1);
             if (p2 == std::string::npos || !ZahlAus(s.substr(0, p1), 10, 15, a)
                 || !ZahlAus(s.substr(p1 + 1, p2 - p1 - 1), 10, 15, l) || !ZahlAus(s.substr(p2 + 1), 10, 255, d))
                 return false;
             // 1.2.3 is put together as 0x1000 | 0x200 | 3 = 0x1203, the reverse of PhysAddrText.
             z.SetPhysAddr(static_cast<std::uint16_t>(a << 12 | l << 8 | d));
             return true;
         }},
        {pszPanel, "Hersteller", "a hexadecimal byte", [](const RecPanelZustand& z) { return Hex(z.Hersteller(), 2); },
         [](RecPanelZustand& z, const std::string& s) {
             std::uint64_t n = 0;
             if (!ZahlAus(s, 16, 0xFF, n))
                 return false;
             z.SetHersteller(static_cast<std::uint8_t>(n));
             return true;
         }},
        HexFeld(pszPanel, "Maske", &RecPanelZustand::wMaske, 4),
        HexFeld(pszPanel, "BootloaderId", &RecPanelZustand::wBootloaderId, 4),
        HexFeld(pszPanel, "HardwareId", &RecPanelZustand::wHardwareId, 4),
        HexFeld(pszPanel, "FirmwareId", &RecPanelZustand::wFirmwareId, 4),
        BoolFeld("ProgMode", &RecPanelZustand::bProgMode),
        BoolFeld("Anwendung", &RecPanelZustand::bAnwendung),
        // "0", "1", or "1 PARTNER MS" (the stand-in connected, its last telegram's time).
        {pszPanel, "Verbunden", "0, 1 or 1 PARTNER MS",
         [](const RecPanelZustand& z) {
             // Without a connection the partner and its time are not written, so they do not
             // survive a save and load.
             if (!z.bVerbunden)
                 return std::string("0");
             return z.sPartner.empty() ? std::string("1") : "1 " + z.sPartner + " " + std::to_string(z.qwPartnerMs);
         },
         [](RecPanelZustand& z, const std::string& s) {
             const auto w = Woerter(s);
             std::uint64_t n = 0;
             if (w.size() == 1 && (w[0] == "0" || w[0] == "1"))
             {
                 // The short forms also clear the partner, so that no old name stays beside the
                 // new connection state.
                 z.bVerbunden = w[0] == "1";
                 z.sPartner.clear();
                 z.qwPartnerMs = 0;
                 return true;
             }
             // A partner is digits and dots only, as in "1 4711.2 360000"; this keeps it a single
             // word that Woerter reads back whole.
             if (w.size() != 3 || w[0] != "1" || w[1].find_first_not_of("0123456789.") != std::string::npos
                 || !ZahlAus(w[2], 10, UINT64_MAX, n))
                 return false;
             z.bVerbunden = true;
             z.sPartner = w[1];
             z.qwPartnerMs = n;
             return true;
         }},
        HexFeld(pszPanel, "Geraet", &RecPanelZustand::wGeraet, 4),
        HexFeld(pszPanel, "Speicher", &RecPanelZustand::eSpeicher, 2),
        {pszPanel, "Fenster", "- or start and size in hexadecimal",
         [](const RecPanelZustand& z) {
             return z.bFenster ? Hex(z.dwFensterStart, 6) + " " + Hex(z.dwFensterGroesse, 6) : std::string("-");
         },
         [](RecPanelZustand& z, const std::string& s) {
             if (s == "-")
             {
                 // A closed window is stored as a bare dash, so start and size come back as 0
                 // whatever they were before.
                 z.bFenster = false;
                 z.dwFensterStart = z.dwFensterGroesse = 0;
                 return true;
             }
             const auto w = Woerter(s);
             std::uint64_t a = 0, n = 0;
             // Exactly two words of up to 0xFFFFFF each, matching the six digits written:
             // "0x000000 0x006000" is a window over the first 0x6000 bytes.
             if (w.size() != 2 || !ZahlAus(w[0], 16, 0xFFFFFF, a) || !ZahlAus(w[1], 16, 0xFFFFFF, n))
                 return false;
             z.bFenster = true;
             z.dwFensterStart = static_cast<std::uint32_t>(a);
             z.dwFensterGroesse = static_cast<std::uint32_t>(n);
             return true;
         }},
        {pszPanel, "Antwort", "up to 16 hexadecimal bytes", [](const RecPanelZustand& z) { return BytesText(z.antwort); },
         [](RecPanelZustand& z, const std::string& s) {
             std::vector<std::uint8_t> v;
             for (const std::string& w : Woerter(s))
             {
                 std::uint64_t n = 0;
                 // The length test makes every byte two digits, so "A" or "0x0A" is refused. An
                 // empty value gives an empty answer area.
                 if (w.size() != 2 || !ZahlAus(w, 16, 0xFF, n))
                     return false;
                 v.push_back(static_cast<std::uint8_t>(n));
             }
             // Checked before the state is touched, so antwort never gets more than
             // nAntwortGroesse bytes from a file.
             if (v.size() > RecPanelZustand::nAntwortGroesse)
                 return false;
             z.antwort = v;
             return true;
         }},
        DezFeld("AntwortBereitUs", &RecPanelZustand::qwAntwortBereitUs),
        {pszPanel, "WatchdogS", "a decimal number 0..255",
         [](const RecPanelZustand& z) { return std::to_string(z.bWatchdogS); },
         [](RecPanelZustand& z, const std::string& s) {
             std::uint64_t n = 0;
             if (!ZahlAus(s, 10, 255, n))
                 return false;
             z.bWatchdogS = static_cast<std::uint8_t>(n);
             return true;
         }},
        DezFeld("LetzterBefehlUs", &RecPanelZustand::qwLetzterBefehlUs),
        DezFeld("ZeitUs", &RecPanelZustand::qwZeitUs),
        ZaehlerFeld("Telegramme", &RecPanelZaehler::nTelegramme),
        ZaehlerFeld("Wiederholungen", &RecPanelZaehler::nWiederholungen),
        ZaehlerFeld("Oktette", &RecPanelZaehler::nOktette),
        ZaehlerFeld("Bitzeiten", &RecPanelZaehler::nBitzeiten),
        ZaehlerFeld("Aufrufe", &RecPanelZaehler::nAufrufe),
        ZaehlerFeld("FirmwareTelegramme", &RecPanelZaehler::nFirmwareTelegramme),
        ZaehlerFeld("FirmwareOktette", &RecPanelZaehler::nFirmwareOktette),
        ZaehlerFeld("FirmwareBitzeiten", &RecPanelZaehler::nFirmwareBitzeiten),
    };
    return v;
}

// Lines end in CR LF; AusText also takes a bare LF.
void Zeile(std::string& s, const std::string& sZeile)
{
    s += sZeile;
    s += "\r\n";
}

class EZeile
{
public:
    std::string sText;
};

} // namespace

// Writes the one-line form that FehlerAusText reads, such as "badsum D 2 once done 2 pending". The
// optional parts must keep this order, done before pending, because the reader looks for them in
// that order only.
std::string TPanelDatei::FehlerText(const RecFehler& f)
{
    std::string s = std::string(TEnumFehlerArt::Name(f.eArt)) + " " + f.sAusloeser + " " + std::to_string(f.nAb) + " "
                    + (f.bImmer ? "always" : "once");
    if (f.bErledigt)
        s += " done " + std::to_string(f.nTreffer);
    if (f.bOffen)
        s += " pending";
    return s;
}

// Reads one fault, four fixed words and up to two optional parts. The result is built in r and
// copied to f only at the end, so on failure f is unchanged and sFehler alone holds the reason.
// The trigger word is taken as it stands, without a check against the known call kinds.
bool TPanelDatei::FehlerAusText(const std::string& sZeile, RecFehler& f, std::string& sFehler)
{
    const auto w = Woerter(sZeile);
    RecFehler r;
    std::uint64_t n = 0;
    if (w.size() < 4)
    {
        sFehler = "a fault needs kind, trigger, k and once/always";
        return false;
    }
    if (!TEnumFehlerArt::AusName(w[0], r.eArt))
    {
        sFehler = "unknown fault '" + TextExcerpt(w[0]) + "' (timeout, busy, corrupt, badsum, reset, linklost)";
        return false;
    }
    r.sAusloeser = w[1];
    // 0 is refused because the counting starts at 1.
    if (!ZahlAus(w[2], 10, ~std::uint64_t{}, n) || n == 0)
    {
        sFehler = "k '" + TextExcerpt(w[2]) + "' is no number from 1";
        return false;
    }
    r.nAb = n;
    if (w[3] != "once" && w[3] != "always")
    {
        sFehler = "'" + TextExcerpt(w[3]) + "' is neither once nor always";
        return false;
    }
    r.bImmer = w[3] == "always";
    // i moves past each optional part found. For "badsum D 2 once done 2 pending" it goes 4, 6, 7
    // and ends at the word count.
    std::size_t i = 4;
    if (i < w.size() && w[i] == "done")
    {
        // The bound is tested first, so a line that ends in "done" gives an error and no read past
        // the words.
        if (i + 1 >= w.size() || !ZahlAus(w[i + 1], 10, ~std::uint64_t{}, n))
        {
            sFehler = "'done' needs the number it hit";
            return false;
        }
        r.bErledigt = true;
        r.nTreffer = n;
        i += 2;
    }
    if (i < w.size() && w[i] == "pending")
    {
        r.bOffen = true;
        ++i;
    }
    // Whatever was not consumed is an error, also a wrong order: in "... pending done 3" the word
    // done is left over.
    if (i != w.size())
    {
        sFehler = "unexpected '" + TextExcerpt(w[i]) + "'";
        return false;
    }
    f = r;
    return true;
}

namespace
{

// Writes one memory as rows of an address and 32 bytes. The loops read whole rows without a bound
// check, so the size of each memory must be a multiple of 32, as all five sizes in RecPanelZustand
// are.
std::string SpeicherText(const RecSpeicher& m)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string s;
    s += std::string("<") + m.pszName + ">\r\n";
    for (std::size_t r = 0; r < m.ab.size(); r += 32)
    {
        bool bLeer = true;
        // Stops at the first byte that is not 0xFF. A row of nothing but 0xFF is dropped, and
        // loading restores it from the fresh state; a row of zeros has to be written.
        for (std::size_t i = r; i < r + 32 && bLeer; ++i)
            bLeer = m.ab[i] == 0xFF;
        if (bLeer)
            continue;
        char sz[8];
        // Five digits, a colon and the terminating zero take 7 of the 8 characters; the highest
        // row address, 0x1DFE0, still has five digits.
        std::snprintf(sz, sizeof sz, "%05X:", static_cast<unsigned>(m.dwBasis + r));
        // 6 for the address, 3 for each of the 32 bytes, 2 for CR LF: 104 characters, filled
        // exactly.
        char zeile[6 + 32 * 3 + 2];
        std::memcpy(zeile, sz, 6);
        char* p = zeile + 6;
        for (std::size_t i = r; i < r + 32; ++i)
        {
            *p++ = ' ';
            *p++ = hex[m.ab[i] >> 4];
            *p++ = hex[m.ab[i] & 0xF];
        }
        *p++ = '\r';
        *p++ = '\n';
        // The length is passed because the row has no terminating zero.
        s.append(zeile, static_cast<std::size_t>(p - zeile));
    }
    s += std::string("</") + m.pszName + ">\r\n";
    return s;
}

} // namespace

// Writes the key=value sections first, then the faults, then the memories. With a cache a memory
// is formatted again only when its bytes differ from those of the last call, which spares most of
// the work when little has changed; the text is the same with or without one.
std::string TPanelDatei::Text(const RecPanelZustand& z, RecTextCache* pCache)
{
    std::string s;
    s.reserve(64 * 1024);
    for (const char* pszSektion : {pszPanel, pszZaehler})
    {
        Zeile(s, std::string("<") + pszSektion + ">");
        for (const RecFeld& f : Felder())
            if (f.pszSektion == pszSektion)
                Zeile(s, std::string(f.pszSchluessel) + "=" + f.fnText(z));
        // The calls per kind have no fixed keys, so they follow the table as "Aufruf.<kind>". The
        // map is sorted, so the same state always gives the same text.
        if (pszSektion == pszZaehler)
            for (const auto& [sArt, n] : z.zaehler.mapAufrufe)
                Zeile(s, sAufrufPrefix + sArt + "=" + std::to_string(n));
        Zeile(s, std::string("</") + pszSektion + ">");
    }
    Zeile(s, std::string("<") + pszFehler + ">");
    for (const RecFehler& f : z.vFehler)
        Zeile(s, FehlerText(f));
    Zeile(s, std::string("</") + pszFehler + ">");
    for (std::size_t i = 0; i < z.speicher.size(); ++i)
    {
        const RecSpeicher& m = z.speicher[i];
        if (!pCache)
            s += SpeicherText(m);
        else
        {
            // An empty text means the slot was never filled, since even a blank memory yields its
            // two section lines. The bytes themselves are compared, so no caller has to report a
            // change.
            if (pCache->sText[i].empty() || pCache->ab[i] != m.ab)
            {
                pCache->sText[i] = SpeicherText(m);
                // Kept together with the text above: a text without the matching bytes would be
                // taken as current in a later call.
                pCache->ab[i] = m.ab;
            }
            s += pCache->sText[i];
        }
    }
    return s;
}

// Reads line by line with sSektion as the state: empty means between sections, otherwise it names
// the open one. Only <Panel> has to be there; without the others the counters stay 0, the fault
// list empty and the memories 0xFF. Unknown or repeated sections, keys and rows are errors, so a
// damaged or mistyped file is not loaded in part.
RecPanelZustand TPanelDatei::AusText(const std::string& sText, const std::string& sName)
{
    RecPanelZustand z;
    std::set<std::string> setSektionen, setSchluessel;
    std::set<std::uint32_t> setZeilen;
    std::vector<std::pair<std::size_t, std::string>> vSpaeter;   // PhysAddr, Hersteller after the rows
    std::string sSektion;
    // Line where the open section began, for the error about a missing end.
    std::size_t nOffen = 0;
    std::size_t nZeile = 0;
    // Takes nZeile by reference, so the error names the line that is current when it is made.
    auto Fehler = [&](const std::string& sWas) {
        return EPanelSim(AnsiString("panel file '" + sName + "', line " + std::to_string(nZeile) + ": " + sWas));
    };
    std::size_t nPos = 0;
    while (nPos < sText.size())
    {
        // A last line without a line feed runs to the end of the text and is read like the others.
        std::size_t nEnde = sText.find('\n', nPos);
        if (nEnde == std::string::npos)
            nEnde = sText.size();
        std::string l = sText.substr(nPos, nEnde - nPos);
        nPos = nEnde + 1;
        ++nZeile;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (sSektion.empty())
        {
            if (l.empty())
                continue;
            // An end tag here has no open section to close, and "<>" has no name; both are
            // refused.
            if (l.size() < 3 || l.front() != '<' || l.back() != '>' || l[1] == '/')
                throw Fehler("expected a section line such as <Panel>, found '" + TextExcerpt(l) + "'");
            sSektion = l.substr(1, l.size() - 2);
            bool bBekannt = sSektion == pszPanel || sSektion == pszZaehler || sSektion == pszFehler;
            for (const RecSpeicher& m : z.speicher)
                bBekannt = bBekannt || sSektion == m.pszName;
            if (!bBekannt)
                throw Fehler("unknown section <" + TextExcerpt(sSektion) + ">");
            if (!setSektionen.insert(sSektion).second)
                throw Fehler("section <" + TextExcerpt(sSektion) + "> given twice");
            nOffen = nZeile;
            continue;
        }
        if (l == "</" + sSektion + ">")
        {
            // Completeness can only be judged at the end tag, as the keys may come in any order.
            // Missing "Aufruf." keys are no error: a kind that was never called has none.
            if (sSektion == pszPanel || sSektion == pszZaehler)
                for (const RecFeld& f : Felder())
                    if (f.pszSektion == sSektion && !setSchluessel.count(f.pszSchluessel))
                        throw Fehler("<" + TextExcerpt(sSektion) + "> lacks the key " + f.pszSchluessel);
            sSektion.clear();
            continue;
        }
        if (sSektion == pszPanel || sSektion == pszZaehler)
        {
            // The first = separates, so a value may itself hold one. An empty line is an error in
            // these sections.
            const std::size_t p = l.find('=');
            if (p == std::string::npos)
                throw Fehler("expected key=value, found '" + TextExcerpt(l) + "'");
            const std::string sKey = l.substr(0, p), sWert = l.substr(p + 1);
            // The dot in the prefix keeps the plain key Aufrufe out of this branch. "Aufruf." with
            // no kind behind it falls through and is reported as an unknown key.
            if (sSektion == pszZaehler && sKey.compare(0, sAufrufPrefix.size(), sAufrufPrefix) == 0
                && sKey.size() > sAufrufPrefix.size())
            {
                std::uint64_t n = 0;
                if (!ZahlAus(sWert, 10, ~std::uint64_t{}, n))
                    throw Fehler(TextExcerpt(sKey) + "='" + TextExcerpt(sWert) + "' is not a decimal number");
                if (!z.zaehler.mapAufrufe.emplace(sKey.substr(sAufrufPrefix.size()), n).second)
                    throw Fehler("key " + TextExcerpt(sKey) + " given twice");
                continue;
            }
            const RecFeld* pFeld = nullptr;
            for (const RecFeld& f : Felder())
                if (f.pszSektion == sSektion && sKey == f.pszSchluessel)
                    pFeld = &f;
            if (!pFeld)
                throw Fehler("unknown key '" + TextExcerpt(sKey) + "' in <" + TextExcerpt(sSektion) + ">");
            // One set serves both sections, so a key name must be unique across <Panel> and
            // <Zaehler>, or its second use would be reported as a repeat.
            if (!setSchluessel.insert(sKey).second)
                throw Fehler("key " + TextExcerpt(sKey) + " given twice");
            if (sKey == "PhysAddr" || sKey == "Hersteller")
            {
                // The value is tried on a throwaway state, so that a bad one is reported with its
                // own line. Set in z now, it would be overwritten if the coupler row at 0x100,
                // which covers 0x104 and 0x117-0x118, followed.
                RecPanelZustand probe;
                if (!pFeld->fnSetzen(probe, sWert))
                    throw Fehler(TextExcerpt(sKey) + "='" + TextExcerpt(sWert) + "' is not " + pFeld->pszErwartet);
                // Kept as a whole line; the key is split off again after the last section.
                vSpaeter.emplace_back(nZeile, l);
            }
            else if (!pFeld->fnSetzen(z, sWert))
                throw Fehler(TextExcerpt(sKey) + "='" + TextExcerpt(sWert) + "' is not " + pFeld->pszErwartet);
            continue;
        }
        if (sSektion == pszFehler)
        {
            if (l.empty())
                continue;
            RecFehler f;
            std::string sWas;
            if (!FehlerAusText(l, f, sWas))
                throw Fehler(sWas);
            z.vFehler.push_back(f);
            continue;
        }
        // Every other section name was refused at its start line, so one of the memories matches
        // and pM is set.
        RecSpeicher* pM = nullptr;
        for (RecSpeicher& m : z.speicher)
            if (sSektion == m.pszName)
                pM = &m;
        std::uint64_t a = 0;
        // Everything behind the colon; a shorter line gives no words and fails the check below.
        const auto w = Woerter(l.size() > 6 ? l.substr(6) : std::string());
        if (l.size() < 6 || l[5] != ':' || !ZahlAus(l.substr(0, 5), 16, 0xFFFFF, a) || w.size() != 32)
            throw Fehler("expected a row \"AAAAA:\" and 32 hexadecimal bytes, found '" + TextExcerpt(l) + "'");
        // Two conditions: the address starts a row, and the whole row lies in this memory. 0x00100
        // fits the coupler, 0x00200 lies behind its end and 0x00110 is not aligned.
        if (a % 32 != 0 || !pM->Enthaelt(static_cast<std::uint32_t>(a), 32))
            throw Fehler("row " + TextExcerpt(l.substr(0, 5)) + " is no 32-byte row of <" + TextExcerpt(sSektion) + ">");
        // Different memories share addresses, so the memory's index goes above the address bits:
        // row 0x00020 is 0x01000020 for device 0 flash and 0x02000020 for its EEPROM. An address
        // has at most 20 bits and never reaches the index.
        if (!setZeilen.insert(static_cast<std::uint32_t>(a) ^ static_cast<std::uint32_t>(pM - z.speicher.data()) << 24)
                 .second)
            throw Fehler("row " + TextExcerpt(l.substr(0, 5)) + " given twice");
        for (std::size_t i = 0; i < 32; ++i)
        {
            std::uint64_t b = 0;
            if (w[i].size() != 2 || !ZahlAus(w[i], 16, 0xFF, b))
                throw Fehler("'" + TextExcerpt(w[i]) + "' in row " + TextExcerpt(l.substr(0, 5)) + " is no hexadecimal byte");
            pM->At(static_cast<std::uint32_t>(a + i)) = static_cast<std::uint8_t>(b);
        }
    }
    if (!sSektion.empty())
    {
        // Points the error at the line that opened the section, not at the end of the file.
        nZeile = nOffen;
        throw Fehler("section <" + TextExcerpt(sSektion) + "> is not closed");
    }
    if (!setSektionen.count(pszPanel))
    {
        nZeile = 1;
        throw Fehler("the file has no section <Panel>");
    }
    // Now that the rows are in, address and manufacturer code are set over them. Both values
    // passed the trial above, so the result needs no check.
    for (const auto& [nZ, l] : vSpaeter)
    {
        const std::size_t p = l.find('=');
        for (const RecFeld& f : Felder())
            if (f.pszSektion == std::string(pszPanel) && l.substr(0, p) == f.pszSchluessel)
                f.fnSetzen(z, l.substr(p + 1));
    }
    return z;
}

// Follows the name to the real file and refuses what cannot serve as a panel file. The result
// matters for Speichern: its rename replaces a name, so a symbolic link passed there directly
// would itself be replaced and its target left with the old state. An empty name comes back as it
// is.
TNativePath TPanelDatei::Ziel(const TNativePath& Datei)
{
    const std::string& sDatei = Datei.str();
    if (sDatei.empty())
        return Datei;
    const TNativePath s = VclFileIo::ResolveTarget(Datei);
    struct stat st{};
    // A name that stat cannot reach passes, as a panel file that is yet to be made has to.
    if (::stat(s.c_str(), &st) != 0)
        return s;
    // Only a regular file holds a panel: a FIFO would hold the read until a writer came, a device (a
    // link to /dev/zero) would be read without end, a folder reads as nothing. Refused at once, before
    // anything is read or written.
    if (const char* pszArt = Ets2::Dateiart(st.st_mode))
        throw EPanelSim(AnsiString("panel file '" + sDatei + "' is " +
                                   (s == Datei ? std::string() : "a symbolic link to '" + s.str() + "', ") + pszArt +
                                   ", no panel file"));
    if (st.st_nlink > 1)
        throw EPanelSim(AnsiString("panel file '" + sDatei + "' has " + std::to_string(st.st_nlink) +
                                   " names (hard links): a save replaces the file, and the other names would keep the "
                                   "old state; give a file with one name, or a symbolic link to it"));
    return s;
}

RecPanelZustand TPanelDatei::Laden(const TNativePath& Datei)
{
    const std::string& sDatei = Datei.str();
    const std::string sName = "panel file '" + sDatei + "'";
    // Asked first so that a missing or unreadable file is reported with the system's reason.
    if (::access(sDatei.c_str(), R_OK) != 0)
        throw EPanelSim(AnsiString(sName + " cannot be opened: " + std::strerror(errno)));
    // Read as every whole file of the project is: within its bound, and only a regular file (the open
    // never waits for a FIFO's writer).
    std::string sText;
    // Only the reading stands inside the try. AusText is called after it, so its errors, which
    // already name file and line, are not wrapped a second time.
    try
    {
        sText = VclFileIo::ReadWholeFile(Datei, nMaxPanelDatei, VclFileIo::TNameOf::Program);
    }
    catch (const VclFileIo::EFileTooLarge& e)
    {
        // A handler of its own, so that the message can state the bound.
        throw EPanelSim(AnsiString(sName + " holds more than ") + VclFileIo::BoundText(e.nMaxBytes) +
                        ", the most a panel file may hold; it was not read");
    }
    catch (const Exception& e)
    {
        throw EPanelSim(AnsiString(sName + " cannot be read: ") + e.Message);
    }
    return AusText(sText, sDatei);
}

namespace
{

// A save cut short by a kill leaves its new file (FILE.tmp<pid>) behind. Those of processes that
// are gone are removed: only names of exactly that form beside the file, and only plain files (a
// link of such a name is left alone, and nothing is ever followed through one).
void RaeumeVerwaisteNeue(const std::string& sDatei)
{
    const std::filesystem::path datei(sDatei);
    const std::string sVorn = datei.filename().string() + ".tmp";
    std::error_code ec;
    std::vector<std::filesystem::path> vWeg;
    // With ec a folder that cannot be opened gives an empty walk and no exception, so the save
    // goes on without the clean-up. A name without a folder part means the current one.
    for (const auto& e : std::filesystem::directory_iterator(datei.has_parent_path() ? datei.parent_path() : ".", ec))
    {
        const std::string sName = e.path().filename().string();
        const std::string sPid = sName.starts_with(sVorn) ? sName.substr(sVorn.size()) : std::string();
        // Takes only what std::to_string of a process id can look like: digits, no leading zero.
        // Nine digits at most also keep the conversion below within range; "panel.tmp012" and
        // "panel.tmpold" are passed over.
        if (sPid.empty() || sPid.size() > 9 || sPid[0] == '0' || sPid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t nPid = static_cast<pid_t>(std::stol(sPid));
        struct stat st{};
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; EPERM means it runs under another user, and its file stays. lstat looks at the
        // name itself, so a link is not taken for a plain file.
        if (nPid != ::getpid() && ::kill(nPid, 0) != 0 && errno == ESRCH && ::lstat(e.path().c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            vWeg.push_back(e.path());
    }
    // Removed after the walk, so the folder does not change under the iterator.
    for (const auto& p : vWeg)
        ::unlink(p.c_str());
}

} // namespace

// Writes the whole text to a new file in the same folder, then renames it over the old one, so a
// reader finds either the old state or the new one and never half a file. Until the rename the old
// file is untouched, and a failure before it removes the new file and throws.
void TPanelDatei::Speichern(const TNativePath& Datei, const RecPanelZustand& z, RecTextCache* pCache)
{
    const std::string& sDatei = Datei.str();
    // Every step's result is checked: a full disk must never pass for a saved panel.
    const std::string sTemp = sDatei + ".tmp" + std::to_string(::getpid());
    // Built before any file is opened, so an exception while formatting leaves nothing behind.
    const std::string s = Text(z, pCache);
    auto Gescheitert = [&](const char* pszWas) {
        // Saved first, because removing the new file can change errno and the message would give
        // the wrong reason.
        const int nFehler = errno;
        std::remove(sTemp.c_str());
        return EPanelSim(AnsiString("panel file '" + sDatei + "' " + pszWas + ": " + std::strerror(nFehler) +
                                    (nFehler == EFBIG ? " (the file size limit, ulimit -f, was reached)" : "")));
    };
    RaeumeVerwaisteNeue(sDatei);
    // Only a file made here is written: the name is foreseeable, and whatever was left or planted
    // there (a link to the project database, say) is removed as a name, never written through.
    constexpr int nArt = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(sTemp.c_str(), nArt, 0644);
    // One more try after removing the name. O_EXCL applies again, so if something takes the name
    // in between, the save fails and does not write into it.
    if (fd < 0 && errno == EEXIST && ::unlink(sTemp.c_str()) == 0)
        fd = ::open(sTemp.c_str(), nArt, 0644);
    if (fd < 0)
        throw Gescheitert("cannot be written");
    std::size_t n = 0;
    // write may take only part of the data, so the loop goes on from n until everything is out; an
    // interrupted call is simply repeated.
    while (n < s.size())
    {
        const ssize_t k = ::write(fd, s.data() + n, s.size() - n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
        {
            // A result of 0 sets no errno, and the message would otherwise quote an old one.
            if (k == 0)
                errno = ENOSPC;
            // The exception is made before the close, which could change errno; the throw waits
            // until the descriptor is released.
            const EPanelSim e = Gescheitert("cannot be written");
            ::close(fd);
            throw e;
        }
        n += static_cast<std::size_t>(k);
    }
    // Some file systems report a failed write only here, so the old file must not be replaced
    // before close has succeeded.
    if (::close(fd) != 0)
        throw Gescheitert("cannot be written");
    // Both names lie in one folder, so the rename replaces the old file in a single step; if it
    // fails, the old state is still there.
    if (std::rename(sTemp.c_str(), sDatei.c_str()) != 0)
        throw Gescheitert("cannot be replaced");
}

} // namespace PanelSim
