// TPanelEngine: limit alarms and the alarm screen, the call display, light scenes and the heating
// clock's switching points.
#include "TPanelEngine.h"

#include <algorithm>
#include <cstring>

namespace RbgPreviewEngine {

// Sorts v into zone 1 (below), 2 (inside the hysteresis band) or 3 (at or above). nRegel places
// the band of width h: 0 has no band, 1 puts it above t, 2 below t, and other values on both
// sides. With t = 20 and h = 2, a value of 21 gives zone 2 under rule 1 but zone 3 under rule 2.
// AlarmAuswerten leaves an alarm as it is while a deciding value sits in zone 2, which stops it
// from flickering at the limit.
int TPanelEngine::Zone(double v, double t, double h, int nRegel)
{
    switch (nRegel)
    {
    case 0: return v < t ? 1 : 3;
    case 1: return v < t ? 1 : v >= t + h ? 3 : 2;
    case 2: return v >= t ? 3 : v < t - h ? 1 : 2;
    default:
        if (v < t)
            return v < t - h ? 1 : 2;
        return v >= t + h ? 3 : 2;
    }
}

void TPanelEngine::AlarmAuswerten(int a)
{
    const std::uint8_t* e = &abParameter[oAlarme + 22 * std::size_t(a)];
    // Byte 0 is the priority that also sorts the list; 12 or more disables the entry, as does a
    // data point outside 1-179.
    if (e[0] >= 12 || e[1] == 0 || e[1] > 179)
        return;
    const int nTyp = Datenpunkt(e[1])[0];
    if (nTyp == 8)
        return;
    const double v = DatenpunktWert(e[1]);
    // Byte 10 packs the limit enables (bits 0-1), the alarm kind (bits 2-4) and the band rule
    // (bits 5-7). 0x25 means limit 1 enabled, kind 1, rule 1: raise at limit 1 plus h, clear below
    // limit 1.
    const int nArt = (e[10] >> 2) & 7, nRegel = e[10] >> 5;
    const bool b1 = e[10] & 1, b2 = e[10] & 2;
    // Hysteresis and both limits are stored in the data point's own type, so they must be decoded
    // with nTyp to be comparable with v.
    const double h = LeseMitTyp(nTyp, e + 11);
    const int z1 = Zone(v, LeseMitTyp(nTyp, e + 2), h, nRegel), z2 = Zone(v, LeseMitTyp(nTyp, e + 6), h, nRegel);
    int nErgebnis = 0; // 1 raise, -1 clear
    switch (nArt)
    {
    case 0: if (b1) nErgebnis = z1 == 1 ? 1 : z1 == 3 ? -1 : 0; break;
    case 1: if (b1) nErgebnis = z1 == 3 ? 1 : z1 == 1 ? -1 : 0; break;
    // Kind 2 alarms outside the window between the limits and kind 3 inside it. Leaving the alarm
    // state needs both zones for kind 2, but either one for kind 3.
    case 2:
        if (b1 && b2)
            nErgebnis = (z1 == 1 || z2 == 3) ? 1 : (z1 == 3 && z2 == 1) ? -1 : 0;
        break;
    case 3:
        if (b1 && b2)
            nErgebnis = (z1 == 3 && z2 == 1) ? 1 : (z1 == 1 || z2 == 3) ? -1 : 0;
        break;
    case 4: if (b2) nErgebnis = z2 == 1 ? 1 : z2 == 3 ? -1 : 0; break;
    case 5: if (b2) nErgebnis = z2 == 3 ? 1 : z2 == 1 ? -1 : 0; break;
    default: break;
    }
    const std::uint16_t m = static_cast<std::uint16_t>(1 << a);
    // An alarm already pending, active or acknowledged is not raised again, so a lasting violation
    // does not restart its delay.
    if (nErgebnis > 0 && !((m_wAlarmNeu | m_wAlarmAktiv | m_wAlarmQuittiert) & m))
    {
        m_wAlarmNeu |= m;
        // A time of 0 means that no time is running, so a tick count of 0 is stored as 1.
        m_adwAlarmZeit[std::size_t(a)] = Basis(1) == 0 ? 1 : Basis(1);
    }
    else if (nErgebnis < 0)
    {
        // Clearing also removes a pending alarm, so a violation that ends before its delay is over
        // never reaches the screen. Half-given acknowledgements go too, or they would count for
        // the next occurrence.
        m_wAlarmNeu &= ~m, m_wAlarmAktiv &= ~m, m_wAlarmQuittiert &= ~m, m_wQuittTaste &= ~m, m_wQuittBus &= ~m;
        m_adwAlarmZeit[std::size_t(a)] = 0;
        if (m_wZustand & stAlarmBild)
            AlarmListeBauen();
        m_bNeuZeichnen = true;
    }
}

// Moves pending alarms to active once their delay is over, and acknowledged ones back to active
// after their repeat time. The masks keep an alarm in one state at a time, so each move clears one
// bit and sets another.
void TPanelEngine::AlarmTimer()
{
    bool bAktiviert = false;
    for (int a = 0; a < 12; ++a)
    {
        const std::uint8_t* e = &abParameter[oAlarme + 22 * std::size_t(a)];
        const std::uint16_t m = static_cast<std::uint16_t>(1 << a);
        const std::uint32_t dwSeit = Seit(TTimer{1, m_adwAlarmZeit[std::size_t(a)]});
        // The delay is a little-endian count of base 1 ticks: bytes 0x2C and 0x01 give 300. With 0
        // the alarm becomes active on the next call.
        if ((m_wAlarmNeu & m) && dwSeit >= std::uint32_t(e[15] | e[16] << 8))
        {
            m_wAlarmNeu &= ~m;
            m_wAlarmAktiv |= m;
            bAktiviert = true;
        }
        else if ((m_wAlarmQuittiert & m) && (e[17] & 0x80) && m_adwAlarmZeit[std::size_t(a)] != 0 &&
                 dwSeit >= std::uint32_t(e[19] | e[20] << 8))
        {
            // The repeat needs byte 17 bit 7 and a time stamped by AlarmQuittieren. The bit moves
            // before the evaluation, which can then clear the alarm if its condition has gone.
            m_wAlarmQuittiert &= ~m;
            m_wAlarmAktiv |= m;
            bAktiviert = true;
            AlarmAuswerten(a);
        }
    }
    if (bAktiviert)
    {
        AlarmListeBauen();
        m_wZustand |= stAlarmBild | stAlarmListe;
        m_nAlarmAuswahl = m_nAlarmOben = 0;
        Starten(m_tEingabe, 2);
        m_bNeuZeichnen = true;
    }
    // An empty list closes by itself after 120 s.
    if ((m_wZustand & stAlarmBild) && !(m_wAlarmAktiv | m_wAlarmQuittiert) && Abgelaufen(m_tAlarmLeer, 1200))
    {
        // Only the alarm flags are dropped; m_nZeile was not touched by the alarm screen, so
        // ReihenDerSeite restores the page underneath.
        m_wZustand &= static_cast<std::uint16_t>(~(stAlarmBild | stAlarmListe));
        BlinkenBeenden();
        ReihenDerSeite();
    }
}

// Builds the display order: active alarms, then acknowledged ones, then the closing line -1. If
// there are no alarms, -2 stands for the empty notice. With 3 and 7 active at equal priority and 0
// acknowledged, the list is 7, 3, 0, -1.
void TPanelEngine::AlarmListeBauen()
{
    m_anAlarmListe.clear();
    for (std::uint16_t wMaske : {m_wAlarmAktiv, m_wAlarmQuittiert})
    {
        std::vector<int> a;
        for (int n = 0; n < 12; ++n)
            if (wMaske & (1 << n))
                a.push_back(n);
        // Lower priority first; among equal ones the higher entry first.
        std::sort(a.begin(), a.end(), [&](int x, int y) {
            const int px = abParameter[oAlarme + 22 * std::size_t(x)], py = abParameter[oAlarme + 22 * std::size_t(y)];
            return px != py ? px < py : x > y;
        });
        m_anAlarmListe.insert(m_anAlarmListe.end(), a.begin(), a.end());
    }
    if (m_anAlarmListe.empty())
    {
        m_anAlarmListe.push_back(-2);
        Starten(m_tAlarmLeer, 1);
    }
    m_anAlarmListe.push_back(-1);
    // The list may have shrunk, so the selection is pulled back onto its last entry.
    m_nAlarmAuswahl = std::min(m_nAlarmAuswahl, static_cast<int>(m_anAlarmListe.size()) - 1);
}

// Byte 18 decides whose acknowledgement counts: the key (1), the bus (2), either (3) or both (4).
// Other modes accept none, so such an alarm stays active until its condition clears.
void TPanelEngine::AlarmQuittieren(int a, bool bTaste)
{
    const std::uint8_t* e = &abParameter[oAlarme + 22 * std::size_t(a)];
    const std::uint16_t m = static_cast<std::uint16_t>(1 << a);
    const int nModus = e[18] & 7;
    bool bAngenommen = false;
    switch (nModus)
    {
    case 1: bAngenommen = bTaste; break;
    case 2: bAngenommen = !bTaste; break;
    case 3: bAngenommen = true; break;
    case 4:
        (bTaste ? m_wQuittTaste : m_wQuittBus) |= m;
        // The two acknowledgements may arrive in either order over separate calls; the masks
        // remember the first.
        bAngenommen = (m_wQuittTaste & m) && (m_wQuittBus & m);
        break;
    default: break;
    }
    if (!bAngenommen || !(m_wAlarmAktiv & m))
        return;
    m_wAlarmAktiv &= ~m;
    m_wAlarmQuittiert |= m;
    m_wQuittTaste &= ~m, m_wQuittBus &= ~m;
    // The field that held the raise time now starts the repeat time, or is set to 0 when no repeat
    // is configured.
    m_adwAlarmZeit[std::size_t(a)] = (e[17] & 0x80) ? (Basis(1) == 0 ? 1 : Basis(1)) : 0;
    m_nAlarmAuswahl = m_nAlarmOben = 0;
    if (m_wZustand & stAlarmBild)
        AlarmListeBauen();
    m_bNeuZeichnen = true;
}

void TPanelEngine::AlarmBild()
{
    // The second number is the index in m_anAlarmListe; the title carries -1 so that the selection
    // never falls on it.
    std::vector<std::pair<int, int>> aReihen; // line or alarm entry (alarm: 1000 + number)
    if (Zeile(235)[1] & 1)
        aReihen.push_back({235, -1});
    for (std::size_t i = 0; i < m_anAlarmListe.size(); ++i)
    {
        const int a = m_anAlarmListe[i];
        aReihen.push_back({a == -1 ? 237 : a == -2 ? 236 : 1000 + a, static_cast<int>(i)});
    }
    const int nTitel = (Zeile(235)[1] & 1) ? 1 : 0;
    for (int r = 0; r < 4; ++r)
    {
        // The title stays on row 0 while the rest scrolls. With a title and m_nAlarmOben = 2, row
        // 1 shows aReihen[3], which is list index 2.
        const std::size_t n = r < nTitel ? 0 : std::size_t(nTitel + m_nAlarmOben + r - nTitel);
        if (n >= aReihen.size())
            break;
        const auto [nWas, nIndex] = aReihen[n];
        std::string s;
        if (nWas >= 1000)
            s.assign(reinterpret_cast<const char*>(&abTexte[std::size_t(Sprache())][5280 + 22 * std::size_t(nWas - 1000)]), 22);
        else
            s.assign(reinterpret_cast<const char*>(&abTexte[std::size_t(Sprache())][22 * std::size_t(nWas)]), 22);
        Text(0, 10 * r, s, 1, 22, false);
        if (nIndex == m_nAlarmAuswahl)
            Rechteck(0, 10 * r, 131, 10 * r + 9, 2);
    }
    // Backlight (bits 5-6: 1 off, 2 blinking, else on) and beeper follow the first alarm of the
    // list; without active alarms the backlight is on and the beeper silent.
    const int a = m_anAlarmListe.empty() ? -1 : m_anAlarmListe.front();
    // Active alarms come first in the list, so a front entry that is not active means there are
    // none, and b17 becomes 0.
    const std::uint8_t b17 = a >= 0 && (m_wAlarmAktiv & (1 << a)) ? abParameter[oAlarme + 22 * std::size_t(a) + 17] : 0;
    BeleuchtungFolgen((b17 >> 5) & 3);
    m_Umgebung.Piepser(b17 & 7);
}

void TPanelEngine::RufZeigen(int n)
{
    if (n < 0 || n > 5)
        return;
    m_nRuf = n;
    // Half-given acknowledgements of an earlier call must not count for this one.
    m_bRufTaste = m_bRufBus = false;
    m_wZustand |= stRuf;
    BeleuchtungFolgen((abParameter[oRufe + 6 * std::size_t(n)] >> 5) & 3);
    m_bNeuZeichnen = true;
}

void TPanelEngine::RufQuittieren(bool bTaste)
{
    if (!(m_wZustand & stRuf) || m_nRuf < 0)
        return;
    const int nModus = abParameter[oRufe + 6 * std::size_t(m_nRuf) + 1] & 7;
    bool b = false;
    switch (nModus)
    {
    // Unlike for alarms, mode 0 is accepted here and behaves as key only.
    case 0: case 1: b = bTaste; break;
    case 2: b = !bTaste; break;
    case 3: b = true; break;
    case 4:
        (bTaste ? m_bRufTaste : m_bRufBus) = true;
        b = m_bRufTaste && m_bRufBus;
        break;
    default: break;
    }
    if (!b)
        return;
    m_wZustand &= static_cast<std::uint16_t>(~stRuf);
    // The number is reset together with stRuf, because RufBild uses it as an index and needs 0-5.
    m_nRuf = -1;
    m_Umgebung.Piepser(0);
    m_bLichtBlinkt = false;
    BeleuchtungSchalten(bTaste);
    ReihenDerSeite();
}

void TPanelEngine::RufBild()
{
    const std::uint8_t* e = &abParameter[oRufe + 6 * std::size_t(m_nRuf)];
    const auto& t = abTexte[std::size_t(Sprache())];
    for (int r = 0; r < 4; ++r)
    {
        std::string s;
        // Calls 0-4 have fixed texts of four 22-byte rows; call 2, row 1 starts at 5544 + 176 + 22
        // = 5742. Call 5 takes each row from the register of the data point named in bytes 2-5,
        // and a row stays blank until that register has been sent or received.
        if (m_nRuf < 5)
            s.assign(reinterpret_cast<const char*>(&t[5544 + 88 * std::size_t(m_nRuf) + 22 * std::size_t(r)]), 22);
        else if (const int nDp = e[2 + r]; nDp >= 1 && nDp <= 148 && IstGesendetOderEmpfangen(nDp + 57))
            if (const std::uint8_t* p = Register(nDp + 57))
                for (int i = 0; i < std::min(22, RegisterLaenge(nDp + 57)) && p[i]; ++i)
                    s += static_cast<char>(p[i]);
        Text(0, 10 * r, s, 1, 22, false);
        if (((e[0] >> 3) & 3) == 2 && m_bBlinkEin)
            Rechteck(0, 10 * r, 131, 10 * r + 9, 2);
    }
    m_Umgebung.Piepser(e[0] & 7);
}

void TPanelEngine::SzeneAbrufen(int s)
{
    if (std::uint8_t* p = Register(45))
    {
        *p = static_cast<std::uint8_t>(s & 0x7F);
        MarkiereSenden(45);
    }
    // Scenes 8-12 have no storage: the command is echoed and nothing else happens.
    if (s < 0 || s > 7)
        return;
    const std::uint8_t* e = &abSzenen[51 * std::size_t(s)];
    // A scene record has 51 bytes: byte 0, twelve 4-byte values and a 16-bit mask, whose bit i
    // includes output i.
    const int nMaske = e[49] | e[50] << 8;
    for (int i = 0; i < 12; ++i)
    {
        if (!(nMaske & (1 << i)))
            continue;
        const int nReg = 46 + i;
        std::uint8_t* p = Register(nReg);
        if (!p)
            continue;
        const int nTyp = Datenpunkt(149 + i)[0];
        const int nBreite = nTyp <= 2 ? 1 : nTyp <= 4 ? 2 : nTyp <= 7 ? 4 : 0;
        // The width follows the data point type and is capped by the register length, so a short
        // register is not overrun.
        std::copy_n(e + 1 + 4 * i, std::min(nBreite, RegisterLaenge(nReg)), p);
        MarkiereSenden(nReg);
        m_Gesehen[std::size_t(nReg)] = true;
    }
    m_bNeuZeichnen = true;
}

// Counterpart of SzeneAbrufen: register 45 gets the scene number with bit 7 set, so saving scene 3
// sends 0x83 and recalling it 0x03. The command goes out even when nothing is stored, as for a
// record whose byte 0 is 0.
void TPanelEngine::SzeneSpeichern(int s)
{
    if (std::uint8_t* p = Register(45))
    {
        *p = static_cast<std::uint8_t>(0x80 | (s & 0x7F));
        MarkiereSenden(45);
    }
    if (s < 0 || s > 7)
        return;
    std::uint8_t* e = &abSzenen[51 * std::size_t(s)];
    if (e[0] == 0)
        return;
    m_bEepromGeaendert = true;
    // The settings page edits the mask of its own scene only; any other scene keeps its mask.
    if ((m_wZustand & stSzenenEinstellung) && s == m_nSzene)
    {
        e[49] = static_cast<std::uint8_t>(m_wSzenenMaske);
        e[50] = static_cast<std::uint8_t>(m_wSzenenMaske >> 8);
    }
    // Outputs outside the mask are skipped and keep the values stored earlier.
    const int nMaske = e[49] | e[50] << 8;
    for (int i = 0; i < 12; ++i)
    {
        const std::uint8_t* p = Register(46 + i);
        if (!(nMaske & (1 << i)) || !p)
            continue;
        const int nTyp = Datenpunkt(149 + i)[0];
        const int nBreite = nTyp <= 2 ? 1 : nTyp <= 4 ? 2 : nTyp <= 7 ? 4 : 0;
        std::copy_n(p, std::min(nBreite, RegisterLaenge(46 + i)), e + 1 + 4 * i);
    }
}

// Checks one switching point per call, 7 blocks of 4, to spread the work. A new minute restarts
// the round, so all 28 points are covered only if at least 28 calls fall within that minute.
void TPanelEngine::HeizUhr()
{
    if (m_Uhr.nMinute != m_nLetzteMinute)
    {
        m_nLetzteMinute = m_Uhr.nMinute;
        m_nHeizPruefung = 0;
    }
    if (m_nHeizPruefung < 0 || m_nHeizPruefung >= 28)
        return;
    // Check 9 is block 2, point 1: its record starts at byte 26, with the hour in p[4] and the
    // minute in p[5].
    const std::size_t b = std::size_t(m_nHeizPruefung / 4), i = std::size_t(m_nHeizPruefung % 4);
    ++m_nHeizPruefung;
    const std::uint8_t* p = &abTimer[13 * b];
    // Weekday, hour and minute must all match. An hour of 24, which the menu uses for an inactive
    // point, matches no clock hour from 0 to 23.
    if ((TagesSatz(p[0]) & (1 << m_Uhr.nWochentag)) && p[1 + 3 * i] == m_Uhr.nStunde &&
        p[2 + 3 * i] == m_Uhr.nMinute)
        ++m_nGefeuert;
}

} // namespace RbgPreviewEngine
