// TPanelEngine: memory, time bases, clock, the register interface and the order of the main step.
#include "TPanelEngine.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace RbgPreviewEngine {

namespace {

// Data lengths of the engine's own registers 0-45 (1 byte unless named). Registers 24-30 lie one
// after another, so that the symbol, mark and digit states form one block (register 30 at byte 12).
int EigeneLaenge(int n)
{
    switch (n)
    {
    case 5: return 4;
    case 6: case 20: case 21: case 24: case 25: case 26: case 27: case 28: case 29: case 31: case 32: case 42:
        return 2;
    case 33: case 34: case 41: return 3;
    case 39: case 43: return 4;
    default: return 1;
    }
}

// The 46 own registers take 73 bytes in all, 0x0100 to 0x0148, so they end well below the
// demonstration registers at 0x0C00.
constexpr std::uint32_t dwEigeneAdresse = 0x0100; // the engine's own registers
// 160 registers of 4 bytes fill 0x0C00 to 0x0E7F, inside the 0x2000 bytes of RAM.
constexpr std::uint32_t dwDemoAdresse = 0x0C00;   // the demonstration panel's registers 46-205

// Writes the low byte first, the order in which Register and RegisterEintragPruefen put a table
// address together again.
void Schreibe32(std::uint8_t* p, std::uint32_t dw)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(dw >> (8 * i));
}

} // namespace

// The value is built byte by byte, so neither the alignment of p nor the host's byte order
// matters; memcpy then carries the bits over unchanged. The bytes 00 00 80 3F give 1.0.
float LeseFloat(const std::uint8_t* p)
{
    // The top byte is widened to unsigned before the shift, because a set bit 7 would otherwise be
    // shifted into the sign bit of an int.
    const std::uint32_t dw = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
    float f;
    std::memcpy(&f, &dw, 4);
    return f;
}

// Four bytes are read whatever the type, so p must point to four readable bytes even for a
// one-byte value. The bytes FF FF 00 00 give -1 for types 2 and 4, but 65535 for types 3 and 5.
double LeseMitTyp(int nTyp, const std::uint8_t* p)
{
    const std::uint32_t dw = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
    switch (nTyp)
    {
    case 2: return static_cast<std::int8_t>(p[0]);
    case 3: return static_cast<std::uint16_t>(dw);
    case 4: return static_cast<std::int16_t>(dw);
    case 5: return dw;
    case 6: return static_cast<std::int32_t>(dw);
    case 7: return LeseFloat(p);
    default: return p[0];
    }
}

// Fills the register table. An entry is one length byte, one kind byte (left at 0, which means
// RAM) and a four-byte address. The own registers are packed without gaps: register 5 lies at
// 0x0105 and, being 4 bytes long, puts register 6 at 0x0109. From register 46 on the spacing is
// fixed, so register 58 lies at 0x0C30.
TPanelEngine::TPanelEngine(IPanelUmgebung& Umgebung) : m_Umgebung(Umgebung)
{
    std::uint32_t dw = dwEigeneAdresse;
    for (int n = 0; n < nRegister; ++n)
    {
        std::uint8_t* p = &abRegisterTabelle[6 * std::size_t(n)];
        if (n < 46)
        {
            p[0] = static_cast<std::uint8_t>(EigeneLaenge(n));
            Schreibe32(p + 2, dw);
            dw += p[0];
        }
        else
        {
            p[0] = 4;
            Schreibe32(p + 2, dwDemoAdresse + 4 * std::uint32_t(n - 46));
        }
    }
}

// --- registers --------------------------------------------------------------------------------------

bool TPanelEngine::RegisterEintragPruefen(int n)
{
    // The number is not range checked here, so callers must pass 0 to 205. The sum below is formed
    // in 64 bits because an address near 2^32 would wrap in 32 bits and seem to fit.
    std::uint8_t* p = &abRegisterTabelle[6 * std::size_t(n)];
    const std::uint32_t dwAdresse = p[2] | p[3] << 8 | p[4] << 16 | std::uint32_t(p[5]) << 24;
    // Only RAM registers exist in the simulation, and their data must lie inside it.
    const bool bGut = p[1] == 0 && std::uint64_t(dwAdresse) + p[0] <= nRam;
    // Only the mark changes, not the table entry; checking the entry again after a valid one was
    // written makes the register usable again.
    m_Ungueltig[std::size_t(n)] = !bGut;
    return bGut;
}

std::uint8_t* TPanelEngine::Register(int n)
{
    if (n < 0 || n >= nRegister || m_Ungueltig[std::size_t(n)])
        return nullptr;
    const std::uint8_t* p = &abRegisterTabelle[6 * std::size_t(n)];
    const std::uint32_t dwAdresse = p[2] | p[3] << 8 | p[4] << 16 | std::uint32_t(p[5]) << 24;
    // Kind and range are tested again although m_Ungueltig was consulted, since the table is a
    // public member and can change without RegisterEintragPruefen being called.
    if (p[1] != 0 || std::uint64_t(dwAdresse) + p[0] > nRam)
        return nullptr;
    return &abRam[dwAdresse];
}

int TPanelEngine::RegisterLaenge(int n) const
{
    if (n < 0 || n >= nRegister || m_Ungueltig[std::size_t(n)])
        return 0;
    return abRegisterTabelle[6 * std::size_t(n)];
}

// Only sets flags: the data must already be in RAM, and RegisterEingang acts on it in the next
// main step. Several marks before that step lead to one handling, with the latest data. The seen
// flag stays until a write to register 44 names this register.
void TPanelEngine::MarkiereEmpfangen(int n)
{
    if (n < 0 || n >= nRegister)
        return;
    m_Empfangen[std::size_t(n)] = true;
    m_Gesehen[std::size_t(n)] = true;
}

void TPanelEngine::MarkiereSenden(int n)
{
    if (n >= 0 && n < nRegister)
        m_Senden[std::size_t(n)] = true;
}

// Data points 1-148 map to registers 58-205 and 149-160 to registers 46-57. The others have no
// register; the -1 is turned into null by Register, so reading such a point gives 0 and writing it
// does nothing. RegisterBehandeln holds the inverse mapping and must be changed together with this
// one.
int TPanelEngine::DatenpunktRegister(int n) const
{
    if (n >= 1 && n <= 148)
        return n + 57;
    if (n >= 149 && n <= 160)
        return n - 103;
    return -1;
}

double TPanelEngine::DatenpunktWert(int nDatenpunkt) const
{
    const int nReg = DatenpunktRegister(nDatenpunkt);
    // Register has no const form; the pointer obtained here is only read from.
    auto* pThis = const_cast<TPanelEngine*>(this);
    const std::uint8_t* p = pThis->Register(nReg);
    if (!p)
        return 0;
    const int nLaenge = RegisterLaenge(nReg);
    // The zeroed buffer supplies the four bytes LeseMitTyp needs, so a register shorter than that
    // does not pull in bytes of its neighbour.
    std::uint8_t a[4] = {};
    std::memcpy(a, p, std::size_t(std::min(nLaenge, 4)));
    return LeseMitTyp(Datenpunkt(nDatenpunkt)[0], a);
}

// The type decides how the value is encoded and how many bytes it takes, and the register's length
// then caps that width. Bytes of the register beyond the width keep their old content. Nothing is
// marked for sending or redrawn here; that is left to the caller.
void TPanelEngine::DatenpunktSchreiben(int nDatenpunkt, double d)
{
    const int nReg = DatenpunktRegister(nDatenpunkt);
    std::uint8_t* p = Register(nReg);
    if (!p)
        return;
    const int nTyp = Datenpunkt(nDatenpunkt)[0];
    std::uint32_t dw = 0;
    int nBreite = 1;
    const double r = std::round(d); // half away from zero
    switch (nTyp)
    {
    // The detour over a signed integer keeps negative values in two's complement: -2 is stored as
    // FE FF.
    case 3: case 4: nBreite = 2; dw = static_cast<std::uint32_t>(static_cast<std::int32_t>(r)); break;
    // Large values are saturated before the cast, as converting a double outside the range of the
    // target type is undefined. Negative values become 0.
    case 5: nBreite = 4; dw = r > 4294960128.0 ? 0xFFFFFFFFu : r < 0 ? 0 : static_cast<std::uint32_t>(r); break;
    case 6:
        nBreite = 4;
        dw = r > 2147480000.0 ? 0x7FFFFFFFu : r < -2147480000.0 ? 0x80000000u
                                                                : static_cast<std::uint32_t>(static_cast<std::int32_t>(r));
        break;
    case 7: { nBreite = 4; const float f = static_cast<float>(d); std::memcpy(&dw, &f, 4); break; }
    // A text point has no numeric form, so its register is left untouched.
    case 8: return;
    default: dw = static_cast<std::uint32_t>(static_cast<std::int32_t>(r)); break;
    }
    nBreite = std::min(nBreite, RegisterLaenge(nReg));
    for (int i = 0; i < nBreite; ++i)
        p[i] = static_cast<std::uint8_t>(dw >> (8 * i));
}

// --- time -------------------------------------------------------------------------------------------

void TPanelEngine::Starten(TTimer& t, int nBasis)
{
    // Base 0 counts milliseconds, base 1 tenths of a second and base 2 seconds; durations handed
    // to Abgelaufen are in the unit chosen here.
    t.nBasis = nBasis;
    // A start value of 0 means "stopped", so a timer started while its base reads 0 has to be
    // recorded differently.
    t.dwStart = Basis(nBasis) == 0 ? 1 : Basis(nBasis);
}

// Works once per start: the call that reports the end also stops the timer, so a periodic user
// must call Starten again. A stopped timer never reports an end, while a running one with duration
// 0 does so at once.
bool TPanelEngine::Abgelaufen(TTimer& t, std::uint32_t dwDauer)
{
    if (t.dwStart == 0 || Seit(t) < dwDauer)
        return false;
    t.dwStart = 0;
    return true;
}

int TPanelEngine::TageImMonat(int nMonat, int nJahr)
{
    static constexpr int anTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The bus can deliver a month of 0 or 13 to 15; answering 31 keeps the table index in range.
    if (nMonat < 1 || nMonat > 12)
        return 31;
    const int y = 2000 + nJahr;
    const bool bSchalt = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return nMonat == 2 && bSchalt ? 29 : anTage[nMonat - 1];
}

// Counts months from March, so January and February become months 11 and 12 of the previous year
// and the leap day falls at the year's end. For 1.1.2000 that gives m = 11, Y = 99, C = 19, and
// the sum 24 + 28 + 4 + 99 + 1 - 38 = 118, whose remainder 6 is Saturday.
int TPanelEngine::BerechneWochentag(int nTag, int nMonat, int nJahr)
{
    int m = nMonat - 2;
    int y = 2000 + nJahr;
    if (m < 1)
    {
        m += 12;
        --y;
    }
    const int Y = y % 100, C = y / 100;
    int w = (Y / 4 + (13 * m - 1) / 5 + C / 4 + Y + nTag - 2 * C) % 7;
    // The term -2 * C can make the sum negative, and % keeps the sign. For 1.3.2000 the sum is
    // -32, the remainder -4, and the correction gives 3, Wednesday.
    if (w < 0)
        w += 7;
    return w == 0 ? 7 : w;
}

std::uint8_t TPanelEngine::TagesSatz(std::uint8_t n)
{
    static constexpr std::uint8_t ab[] = {0x80, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x3E, 0xC0, 0xFE};
    // A code above 9 gives the empty set, which contains no weekday.
    return n <= 9 ? ab[n] : 0;
}

// The weekday in the argument is ignored and derived from the date, so callers may pass 0 there.
void TPanelEngine::UhrStellen(const TUhr& Uhr)
{
    m_Uhr = Uhr;
    m_Uhr.nWochentag = BerechneWochentag(m_Uhr.nTag, m_Uhr.nMonat, m_Uhr.nJahr);
}

// Carries from seconds up to the year, which wraps from 99 to 0. The comparisons catch values
// already out of range, as a bus write can leave them: second 63 becomes 0 at the next tick, and
// 31.02 becomes 1.03 at midnight.
void TPanelEngine::UhrSekunde()
{
    TUhr& u = m_Uhr;
    if (++u.nSekunde >= 60)
    {
        u.nSekunde = 0;
        if (++u.nMinute >= 60)
        {
            u.nMinute = 0;
            if (++u.nStunde >= 24)
            {
                u.nStunde = 0;
                if (++u.nTag > TageImMonat(u.nMonat, u.nJahr))
                {
                    u.nTag = 1;
                    if (++u.nMonat > 12)
                    {
                        u.nMonat = 1;
                        u.nJahr = (u.nJahr + 1) % 100;
                    }
                }
            }
        }
    }
    // Refreshed every second, not only at midnight, so that a foreign value written into register
    // 35 is replaced and the right one marked for sending.
    u.nWochentag = BerechneWochentag(u.nTag, u.nMonat, u.nJahr);
    if (std::uint8_t* p = Register(35); p && *p != u.nWochentag)
    {
        *p = static_cast<std::uint8_t>(u.nWochentag);
        MarkiereSenden(35);
    }
    // Rows showing the clock are redrawn every second.
    for (int r = 0; r < 4; ++r)
        if (m_anReihe[std::size_t(r)] < 240)
        {
            // The line table holds 240 lines, so a row number from 240 up stands for no line and
            // must not be looked up. The line's kind sits above the two lowest bits of its first
            // byte.
            const int nArt = Zeile(m_anReihe[std::size_t(r)])[0] >> 2;
            if (nArt >= 2 && nArt <= 4)
                m_bNeuZeichnen = true;
        }
}

// Derives all three bases from one query and carries the remainders over, so no time is lost
// between steps. With 50 ms left over and 255 ms new, three tenths are counted and 5 ms stay for
// the next call.
void TPanelEngine::ZeitSchritt()
{
    const std::uint32_t dwMs = m_Umgebung.ZeitAbfrage();
    m_adwBasis[0] += dwMs;
    m_dwMsRest += dwMs;
    while (m_dwMsRest >= 100)
    {
        m_dwMsRest -= 100;
        ++m_adwBasis[1];
        if (++m_dwZehntelRest >= 10)
        {
            m_dwZehntelRest = 0;
            ++m_adwBasis[2];
            UhrSekunde();
        }
    }
}

// --- backlight --------------------------------------------------------------------------------------

void TPanelEngine::BeleuchtungSchalten(bool bEin)
{
    // Mode 0 keeps the light off. Otherwise register 21 can hold it off, when bit 3 is set in its
    // mask byte and clear in its value byte, and this outranks mode 1, which turns a request for
    // off into on.
    const int nModus = abParameter[oBeleuchtung];
    const std::uint8_t* p21 = Register(21);
    const bool bGehalten = p21 && (p21[1] & 8) && !(p21[0] & 8);
    bool bNeu = bEin;
    if (nModus == 0 || bGehalten)
        bNeu = false;
    else if (!bEin && nModus == 1)
        bNeu = true;
    // Only a real request for on restarts the switch-off time; light that mode 1 merely keeps on
    // does not.
    if (bNeu && bEin)
        Starten(m_tBeleuchtung, 2);
    if (bNeu != m_bBeleuchtung)
    {
        m_bBeleuchtung = bNeu;
        m_Umgebung.AnzeigeGeaendert();
    }
}

void TPanelEngine::BeleuchtungFolgen(int nLicht)
{
    if (nLicht == 2)
    {
        m_bLichtBlinkt = true;
        // Joins the current phase of the blink clock at once; HauptSchritt then switches the light
        // at each phase change while m_bLichtBlinkt is set.
        BeleuchtungSchalten(m_bBlinkEin);
        return;
    }
    m_bLichtBlinkt = false;
    BeleuchtungSchalten(nLicht != 1);
}

void TPanelEngine::BlinkenBeenden()
{
    if (!m_bLichtBlinkt)
        return;
    // The backlight does not stay dark because the blinking ended in an off phase.
    m_bLichtBlinkt = false;
    BeleuchtungSchalten(true);
}

void TPanelEngine::UeberZeile4ZurEbene0()
{
    m_wZustand = 0;
    m_bEdit = false;
    m_bPasswortAktiv = false;
    m_nZeile = 4;
    LangerDruck(false);
}

// --- register input ---------------------------------------------------------------------------------

bool TPanelEngine::ZeigtDatenpunkt(int nDp) const
{
    for (const int l : m_anReihe)
        if (l < 240 && Zeile(l)[2] == nDp)
            return true;
    return false;
}

void TPanelEngine::RegisterBehandeln(int n)
{
    std::uint8_t* p = Register(n);
    if (n >= 46)
    {
        // The inverse of DatenpunktRegister: register 58 is data point 1, register 46 is data
        // point 149.
        const int nDp = n >= 58 ? n - 57 : n + 103;
        // Alarms watch and are acknowledged by any data point with a register, scene outputs
        // included; the call list shows data points 1-148 only.
        for (int a = 0; a < 12; ++a)
        {
            const std::uint8_t* e = &abParameter[oAlarme + 22 * std::size_t(a)];
            if (e[1] == nDp)
                AlarmAuswerten(a);
            if (e[21] == nDp && DatenpunktWert(nDp) == 1)
                AlarmQuittieren(a, false);
        }
        if (n >= 58)
        {
            // The sixth of the 6-byte call entries is the call list. Bit 3 of its byte 1 enables
            // it, and bytes 2 to 5 name the data points that bring it up.
            const std::uint8_t* pListe = &abParameter[oRufe + 30];
            if ((pListe[1] & 8) && (pListe[2] == nDp || pListe[3] == nDp || pListe[4] == nDp || pListe[5] == nDp))
                RufZeigen(5);
        }
        if (ZeigtDatenpunkt(nDp))
            m_bNeuZeichnen = true;
        return;
    }
    if (!p)
        return;
    switch (n)
    {
    case 20:
        // The room temperature that data point 163 shows.
        if (ZeigtDatenpunkt(163))
            m_bNeuZeichnen = true;
        break;
    case 39:
        // The versions the version screen shows.
        if (m_wZustand & stVersion)
            m_bNeuZeichnen = true;
        break;
    case 21:
        // The help page opens only over a plain menu page: not during an edit, on the password page,
        // on the blank display or on any other page of its own.
        if ((p[1] & 0x20) && (p[0] & 0x20) && !m_bEdit && !m_bPasswortAktiv &&
            !(m_wZustand & (stSzenenAuswahl | stSzenenEinstellung | stStunden | stLeer | stHeizBlock | stHeizListe |
                            stPasswortEbene0 | stHilfe | stVersion | stRuf | stAlarmListe | stAlarmBild)))
        {
            // The line is saved before m_nZeile is overwritten, as it would otherwise be lost.
            m_anRueck[2] = m_nZeile;
            m_wZustand |= stHilfe;
            m_nZeile = 202;
            ReihenAbZeile();
        }
        // Byte 1 is the mask and byte 0 the value: without the mask bit the backlight is left as
        // it is.
        if ((p[1] & 8))
            BeleuchtungSchalten((p[0] & 8) != 0);
        m_bNeuZeichnen = true;
        break;
    case 23:
        BeleuchtungSchalten(true);
        break;
    case 24: case 25: case 26: case 27: case 28: case 29: {
        // Two bits per symbol or mark from the top bits down; only where both mask bits are set.
        // An item written with state 2 starts its own temporary time; the others keep theirs.
        const auto Nehmen = [&](int nErstes, int nAnzahl, int* pZiel, TTimer* pTimer, int nVersatz) {
            // With p[1] = 0xF0 and p[0] = 0x90, the first item gets state 2 and its timer starts,
            // the second gets state 1, and the last two stay as they were.
            for (int j = 0; j < nAnzahl; ++j)
            {
                const int nShift = 6 - 2 * j;
                if (((p[1] >> nShift) & 3) != 3)
                    continue;
                const std::size_t i = std::size_t(nErstes + j * nVersatz);
                pZiel[i] = (p[0] >> nShift) & 3;
                if (pZiel[i] == 2)
                    Starten(pTimer[i], 1);
            }
        };
        // Registers 24 to 26 carry symbols 0-3, 4-7 and 8-11. Register 27 carries only 12 and 14,
        // hence the step of 2. Register 28 holds marks 4-6 and register 29 marks 0-3.
        if (n == 24 || n == 25 || n == 26)
            Nehmen(4 * (n - 24), 4, m_anSymbol.data(), m_atSymbol.data(), 1);
        else if (n == 27)
            Nehmen(12, 2, m_anSymbol.data(), m_atSymbol.data(), 2);
        else
            Nehmen(n == 28 ? 4 : 0, n == 28 ? 3 : 4, m_anMarke.data(), m_atMarke.data(), 1);
        m_bNeuZeichnen = true;
        break;
    }
    case 30:
        if ((p[0] >> 6) == 2)
            Starten(m_tZiffer, 1);
        m_bNeuZeichnen = true;
        break;
    case 31: case 32:
        // The length comes from the register table and may be 1, in which case p[1] would belong
        // to another register.
        if (RegisterLaenge(n) >= 2 && ((p[1] >> 3) & 3) == 2)
            Starten(m_atBalken[std::size_t(n - 31)], 1);
        m_bNeuZeichnen = true;
        break;
    case 6:
        m_bNeuZeichnen = true;
        break;
    case 33:
        // The masks still let through hours up to 31 and minutes and seconds up to 63; UhrSekunde
        // brings them into range at its next carry.
        m_Uhr.nStunde = p[0] & 0x1F;
        m_Uhr.nMinute = p[1] & 0x3F;
        m_Uhr.nSekunde = p[2] & 0x3F;
        m_bNeuZeichnen = true;
        break;
    case 34:
        // Stored as it came (a 31.02 is shown); the next change of day repairs it.
        UhrStellen({m_Uhr.nSekunde, m_Uhr.nMinute, m_Uhr.nStunde, p[0] & 0x1F, p[1] & 0x0F, p[2] % 100, 0});
        // Sent only when the weekday really changed, so a date write on the same weekday causes no
        // traffic.
        if (std::uint8_t* pw = Register(35); pw && *pw != m_Uhr.nWochentag)
        {
            *pw = static_cast<std::uint8_t>(m_Uhr.nWochentag);
            MarkiereSenden(35);
        }
        m_bNeuZeichnen = true;
        break;
    case 36:
        // Calls 0-4, and 5 the call list; while the list is enabled it shows by its data points
        // only and number 5 is ignored; 6 and 7 show nothing.
        if (p[0] & 8)
            RufQuittieren(false);
        else if ((p[0] & 7) <= 4 || ((p[0] & 7) == 5 && !(abParameter[oRufe + 30 + 1] & 8)))
            RufZeigen(p[0] & 7);
        break;
    case 42:
        abPasswort[0] = p[0];
        abPasswort[1] = p[1];
        break;
    case 43:
        // Bit 0 of byte 3 says whether the lock bit in byte 2 counts; without it the write changes
        // nothing.
        if (p[3] & 1)
        {
            m_bBusEntsperrt = (p[2] & 1) != 0;
            // The lock closes the protected lines whatever unlocked them, the password too.
            if (!m_bBusEntsperrt)
                m_bEntsperrt = false;
            if (!m_bBusEntsperrt && m_nZeile >= 4)
            {
                // The beeper must be dealt with first, because UeberZeile4ZurEbene0 clears the
                // state bits that tell whether a call or alarm picture is open.
                if (m_wZustand & (stRuf | stAlarmBild))
                    m_Umgebung.Piepser(0);
                BlinkenBeenden();
                m_nRuf = -1;
                UeberZeile4ZurEbene0();
                // The level-0 page is drawn at once; the menu position report it leaves is withdrawn.
                Zeichnen();
                SendenQuittieren(41);
            }
        }
        break;
    case 44:
        // Register numbers 206-255 name no register: ignored.
        if (p[0] < nRegister)
            m_Gesehen[p[0]] = false;
        m_bNeuZeichnen = true;
        break;
    case 45:
        // Bit 7 chooses between storing and recalling; the lower seven bits are the scene number.
        if (p[0] & 0x80)
            SzeneSpeichern(p[0] & 0x7F);
        else
            SzeneAbrufen(p[0] & 0x7F);
        break;
    default:
        break;
    }
}

void TPanelEngine::RegisterEingang()
{
    for (int n = 0; n < nRegister; ++n)
    {
        if (!m_Empfangen[std::size_t(n)])
            continue;
        // Cleared before the handling, so a mark set while the register is being handled is not
        // wiped out. Registers are taken in ascending order: a higher one marked meanwhile is
        // still served in this pass, a lower or equal one in the next step.
        m_Empfangen[std::size_t(n)] = false;
        RegisterBehandeln(n);
        const int nModus = abParameter[oBeleuchtung];
        // In modes 3 and 4 any received register lights the display, even one whose own handling
        // does nothing.
        if (nModus == 3 || nModus == 4)
            BeleuchtungSchalten(true);
    }
}

// --- main step --------------------------------------------------------------------------------------

void TPanelEngine::Initialisieren()
{
    m_Anzeige = {};
    m_wZustand = 0;
    m_bEdit = false;
    m_bPasswortAktiv = false;
    m_nZeile = 4;
    // Feeds the menu handler a long press, so the reset reaches level 0 by the same path as the
    // knob.
    m_nTaste = tsLang;
    for (TTimer* t : {&m_tMenue, &m_tTemperatur})
        Starten(*t, t == &m_tMenue ? 0 : 1);
    Starten(m_tEingabe, 2);
    MenueHandler();
    BeleuchtungSchalten(false);
    BeleuchtungSchalten(true);
    m_bBlinkEin = true;
    Starten(m_tBlink, 0);
    TastenLedTimingVorbelegen();
}

void TPanelEngine::TastenLedTimingVorbelegen()
{
    // Key recognition as the knob key's parameters give it; LEDs flash in the blink clock's phases.
    const std::uint8_t* k = &abParameter[oKnopf];
    const std::uint8_t* b = &abParameter[oBeleuchtung];
    m_TastenLed.dwEntprellMs = k[0];
    // Bytes 2 and 3 count tenths of a second: a 5 becomes 500 ms.
    m_TastenLed.dwLangMs = 100u * k[2];
    m_TastenLed.dwSehrLangMs = 100u * k[3];
    m_TastenLed.dwLedEinMs = b[3] | b[4] << 8;
    m_TastenLed.dwLedAusMs = b[5] | b[6] << 8;
    m_bLedEin = true;
    Starten(m_tLed, 0);
}

void TPanelEngine::EepromVorbelegen(std::uint16_t wPasswort)
{
    abPasswort[0] = static_cast<std::uint8_t>(wPasswort);
    abPasswort[1] = static_cast<std::uint8_t>(wPasswort >> 8);
    // No calibration stored yet; nothing changed since the copies were loaded.
    m_dAbgleich = 0;
    m_bEepromGeaendert = false;
    // Eight scenes of 51 bytes fill the 408-byte area; each is zero except for its first byte.
    for (std::size_t s = 0; s < 8; ++s)
    {
        std::fill_n(abSzenen.begin() + std::ptrdiff_t(51 * s), 51, std::uint8_t(0));
        abSzenen[51 * s] = 1;
    }
    std::fill(abTimer.begin(), abTimer.end(), std::uint8_t(0xFF));
    static constexpr std::uint8_t abBlock0[13] = {7, 6, 0, 0, 12, 1, 0, 18, 6, 0, 22, 10, 0};
    std::copy(std::begin(abBlock0), std::end(abBlock0), abTimer.begin());
    // Seven blocks of 13 bytes, each with one leading byte and four groups of three. The first
    // byte of each group in blocks 1 to 6 becomes 24, in block 1 at offsets 14, 17, 20 and 23.
    for (std::size_t b = 1; b < 7; ++b)
        for (std::size_t i = 0; i < 4; ++i)
            abTimer[13 * b + 1 + 3 * i] = 24;
}

// Inputs are handled before the timers, and drawing comes last, so that whatever the step changed
// appears in one picture. The parts only set m_bNeuZeichnen; a few paths that change page state
// draw earlier on their own.
void TPanelEngine::HauptSchritt()
{
    HeizUhr();
    RegisterEingang();
    // The sending interval in tenths of a second, low byte first; 0 turns the periodic sending
    // off. The bytes 2C 01 give 300, which is every 30 seconds.
    const std::uint32_t dwTemp = abParameter[oTemperatur + 4] | abParameter[oTemperatur + 5] << 8;
    if (dwTemp != 0 && Abgelaufen(m_tTemperatur, dwTemp))
    {
        MarkiereSenden(20);
        Starten(m_tTemperatur, 1);
    }
    AlarmTimer();
    // LED flash timer.
    if (Abgelaufen(m_tLed, m_bLedEin ? m_TastenLed.dwLedEinMs : m_TastenLed.dwLedAusMs))
    {
        m_bLedEin = !m_bLedEin;
        Starten(m_tLed, 0);
    }
    // Knob acceleration: a window run out with enough detents saturates the rotation.
    const std::uint32_t dwFenster = abParameter[oKnopf + 5];
    // The limit is a product of two parameters, and 0 in either disables the effect. With 5 and 4,
    // a count of 20 turns a rotation of 0x83 into 0xFF: the direction bit stays and the detents go
    // to their maximum.
    const int nGrenze = abParameter[oKnopf + 6] * abParameter[oKnopf + 4];
    if (BeschleunigungLaeuft() && Abgelaufen(m_tBeschleunigung, dwFenster) && nGrenze > 0 &&
        m_nBeschleunigung >= nGrenze)
        m_nDrehung = static_cast<std::uint8_t>((m_nDrehung & 0x80) | 0x7F);
    if (Abgelaufen(m_tMenue, 80))
        MenueHandler();
    // Blink clock.
    const std::uint8_t* pB = &abParameter[oBeleuchtung];
    const std::uint32_t dwEin = pB[3] | pB[4] << 8, dwAus = pB[5] | pB[6] << 8;
    if (m_tBlink.dwStart == 0)
        Starten(m_tBlink, 0);
    if (Abgelaufen(m_tBlink, m_bBlinkEin ? dwEin : dwAus))
    {
        m_bBlinkEin = !m_bBlinkEin;
        Starten(m_tBlink, 0);
        m_bNeuZeichnen = true;
        if (m_bLichtBlinkt)
            BeleuchtungSchalten(m_bBlinkEin);
    }
    // Temporary symbols, marks, the digit and the bars go off each after its own time.
    const std::uint32_t dwTemporaer = abParameter[oDisplay + 6];
    // The operator |= calls Abgelaufen for every timer, even when a redraw is already due. A
    // short-circuiting || would leave expired timers running, and their items would go on showing.
    for (TTimer& t : m_atSymbol)
        m_bNeuZeichnen |= Abgelaufen(t, dwTemporaer);
    for (TTimer& t : m_atMarke)
        m_bNeuZeichnen |= Abgelaufen(t, dwTemporaer);
    for (TTimer& t : m_atBalken)
        m_bNeuZeichnen |= Abgelaufen(t, dwTemporaer);
    m_bNeuZeichnen |= Abgelaufen(m_tZiffer, dwTemporaer);
    // The switch-off time is in minutes, and 0 disables it. Abgelaufen stands last because it
    // stops the timer, which must not happen while the other conditions fail.
    if (abParameter[oBeleuchtung + 1] != 0 && m_bBeleuchtung && abParameter[oBeleuchtung] != 1 &&
        Abgelaufen(m_tBeleuchtung, 60u * abParameter[oBeleuchtung + 1]))
    {
        m_bBeleuchtung = false;
        m_Umgebung.AnzeigeGeaendert();
    }
    // Display timeouts after the last input.
    const std::uint32_t dwMinMenue = abParameter[oDisplay + 4], dwMinLeer = abParameter[oDisplay + 5];
    const bool bAusnahme = m_wZustand & (stRuf | stAlarmBild | stVersion);
    // Register 21 bit 1 held at 0 suppresses the blank display.
    const std::uint8_t* p21 = Register(21);
    const bool bLeerGesperrt = p21 && (p21[1] & 2) && !(p21[0] & 2);
    if (m_tEingabe.dwStart != 0)
    {
        // Read with Seit instead of Abgelaufen, as the same timer serves two limits and has to run
        // on after the first. With a menu limit of 2 and a blank limit of 5, the menu closes after
        // 120 seconds and the display blanks after 300.
        const std::uint32_t dwVergangen = Seit(m_tEingabe);
        // Call, alarm and version pages do not time out; the count simply starts again, so the
        // full time applies once they close.
        if (bAusnahme && ((dwMinMenue && dwVergangen >= 60 * dwMinMenue) || (dwMinLeer && dwVergangen >= 60 * dwMinLeer)))
            Starten(m_tEingabe, 2);
        else if (dwMinLeer && dwVergangen >= 60 * dwMinLeer && !(m_wZustand & stLeer) && !bLeerGesperrt)
        {
            // Every page state ends, the password page too; behind the blank display lies level 0.
            m_wZustand = stLeer;
            m_bEdit = false;
            m_bPasswortAktiv = false;
            m_bLichtBlinkt = false;
            m_nZeile = 0;
            ReihenEbene0();
            // Switched directly and not through BeleuchtungSchalten, which in mode 1 would keep
            // the light on behind the blank display.
            if (m_bBeleuchtung)
            {
                m_bBeleuchtung = false;
                m_Umgebung.AnzeigeGeaendert();
            }
            m_bNeuZeichnen = true;
        }
        else if (dwMinMenue && dwVergangen >= 60 * dwMinMenue && (m_nZeile >= 4 || m_bPasswortAktiv) &&
                 !(m_wZustand & stLeer))
            UeberZeile4ZurEbene0();
    }
    if (m_bNeuZeichnen)
        Zeichnen();
}

} // namespace RbgPreviewEngine
