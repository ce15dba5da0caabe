// TPanelEngine: the menu handler - knob rotation and presses, pages, value editing, passwords.
#include "TPanelEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace RbgPreviewEngine {

namespace {

int Reihen(std::uint8_t b0)
{
    return (b0 & 3) == 1 ? 2 : (b0 & 3) == 2 ? 4 : 1;
}

} // namespace

void TPanelEngine::Seite(int l, int& nErste, int& nLetzte) const
{
    struct R { int a, e; };
    static constexpr R aSeiten[] = {{0, 3}, {4, 15}, {160, 168}, {169, 182}, {183, 190}, {191, 201},
                                    {202, 214}, {215, 234}, {235, 237}, {238, 239}};
    if (l >= 16 && l <= 159)
    {
        nErste = 16 + (l - 16) / 12 * 12;
        nLetzte = nErste + 11;
        return;
    }
    for (const R& r : aSeiten)
        if (l >= r.a && l <= r.e)
        {
            nErste = r.a;
            nLetzte = r.e;
            return;
        }
    nErste = nLetzte = l;
}

bool TPanelEngine::Sichtbar(int l) const
{
    const int v = (Zeile(l)[1] >> 5) & 3;
    return v == 1 || (v == 2 && (m_wZustand & stErweitert));
}

void TPanelEngine::ReihenAbZeile()
{
    int nErste = 0, nLetzte = 0;
    Seite(m_nZeile, nErste, nLetzte);
    m_anReihe.fill(255);
    int r = 0;
    for (int l = m_nZeile; l <= nLetzte && r < 4; ++l)
    {
        if (l != m_nZeile && !Sichtbar(l))
            continue;
        // A large line below row 0 or a double line on row 3 does not fit: the window ends there.
        if (!PasstInReihe(l, r))
            break;
        m_anReihe[std::size_t(r)] = l;
        r += Reihen(Zeile(l)[0]);
    }
    m_bNeuZeichnen = true;
}

void TPanelEngine::ReihenEbene0()
{
    m_anReihe.fill(255);
    int r = 0;
    for (int l = 0; l < 4 && r < 4; ++l)
    {
        // A hidden line, or one whose size does not fit its row, leaves the row empty.
        if (!Sichtbar(l) || !PasstInReihe(l, r))
        {
            ++r;
            continue;
        }
        m_anReihe[std::size_t(r)] = l;
        r += Reihen(Zeile(l)[0]);
    }
    m_bNeuZeichnen = true;
}

void TPanelEngine::ReihenDerSeite()
{
    if (m_nZeile < 4)
        ReihenEbene0();
    else
        ReihenAbZeile();
}

void TPanelEngine::Auffrischen()
{
    if (m_nZeile < 4 && !(m_wZustand & (stVersion | stAlarmBild | stRuf | stLeer)))
        ReihenEbene0();
    Zeichnen();
}

void TPanelEngine::Melden(int nZeile, int nAktion)
{
    std::uint8_t* p = Register(41);
    if (!p || RegisterLaenge(41) < 3)
        return;
    p[0] = nZeile < 4 ? 0 : (m_wZustand & stErweitert) ? 2 : 1;
    p[1] = static_cast<std::uint8_t>(nZeile);
    p[2] = static_cast<std::uint8_t>(nAktion);
    MarkiereSenden(41);
}

void TPanelEngine::ZurEbene0()
{
    m_wZustand = 0;
    m_bEdit = false;
    m_bPasswortAktiv = false;
    m_nZeile = 0;
    m_bEbene0Gemeldet = false;
    ReihenEbene0();
}

void TPanelEngine::Oeffnen(int nZeile)
{
    m_nZeile = nZeile;
    m_bEbene0Gemeldet = false;
    ReihenAbZeile();
}

// --- the handler ------------------------------------------------------------------------------------

void TPanelEngine::MenueHandler()
{
    Starten(m_tMenue, 0);
    const int nTeiler = std::max<int>(abParameter[oKnopf + 4], 1);
    const int nDetents = m_nDrehung & 0x7F;
    const bool bNegativ = m_nDrehung & 0x80;
    const bool bSatt = nDetents == 0x7F;
    int nSchritte = std::min(nDetents / nTeiler, 127);
    if (bSatt)
    {
        m_nDrehung &= 0x80;
        nSchritte = std::max(nSchritte, 1);
    }
    else if (nSchritte > 0)
        m_nDrehung = static_cast<std::uint8_t>((m_nDrehung & 0x80) | (nDetents % nTeiler));
    // The key result; a press released before the handler saw it still counts. A taken press held
    // on becomes tsGenommen, which the release and the push timer leave alone.
    int nTaste = 0;
    const bool bEbene0 = m_nZeile < 4 && !(m_wZustand & (stAlarmBild | stRuf | stLeer)) && !m_bPasswortAktiv;
    switch (m_nTaste)
    {
    case tsKurz: nTaste = tsKurz; m_nTaste = tsFrei; break;
    case tsLang:
        // On level 0 a long press is ignored and kept, so that holding on reaches the very long one.
        if (!bEbene0)
            nTaste = tsLang, m_nTaste = tsGenommen;
        break;
    case tsLangLos: nTaste = bEbene0 ? 0 : tsLang; m_nTaste = tsFrei; break;
    case tsSehrLang: nTaste = tsSehrLang; m_nTaste = tsGenommen; break;
    case tsSehrLangLos: nTaste = tsSehrLang; m_nTaste = tsFrei; break;
    default: break;
    }
    if (nSchritte == 0 && nTaste == 0)
    {
        if (m_bNeuZeichnen)
            Zeichnen();
        return;
    }
    Starten(m_tEingabe, 2);
    // Knob input switches the backlight on in modes 2 and 4, and in mode 5 unless register 21 bit 2
    // is held at 0.
    const int nModus = abParameter[oBeleuchtung];
    const std::uint8_t* p21 = Register(21);
    const bool bKnopfLicht = nModus == 2 || nModus == 4 || (nModus == 5 && !(p21 && (p21[1] & 4) && !(p21[0] & 4)));
    if (m_wZustand & stLeer)
    {
        // The input that ends the blank display does nothing else: the light comes on only as knob
        // input brings it in this mode, or back in mode 1, where it is always on but while blank.
        m_wZustand &= static_cast<std::uint16_t>(~stLeer);
        if (bKnopfLicht || nModus == 1)
            BeleuchtungSchalten(true);
        if (nSchritte > 0)
            LangerDruck(false);
        else
            ZurEbene0();
        Zeichnen();
        return;
    }
    if (bKnopfLicht)
        BeleuchtungSchalten(true);
    if (nSchritte > 0)
    {
        // The knob acts on what the display shows: over the alarm screen or a call the edit waits
        // hidden, and the rotation goes to that screen.
        if (m_bEdit && !(m_wZustand & (stAlarmBild | stRuf)))
            EditSchritt(bSatt ? std::max<int>(abParameter[oKnopf + 7], 1) : nSchritte, bNegativ);
        else
            Drehen(nSchritte, bNegativ);
    }
    if (nTaste == tsKurz)
        KurzerDruck();
    else if (nTaste == tsLang)
        LangerDruck(false);
    else if (nTaste == tsSehrLang)
        SehrLangerDruck();
    Zeichnen();
}

void TPanelEngine::Drehen(int nSchritte, bool bNegativ)
{
    if (m_wZustand & stAlarmBild)
    {
        const int n = static_cast<int>(m_anAlarmListe.size());
        m_nAlarmAuswahl = std::clamp(m_nAlarmAuswahl + (bNegativ ? 1 : -1), 0, std::max(n - 1, 0));
        // The window holds four entries, three below the title row when it is shown.
        const int nFenster = (Zeile(235)[1] & 1) ? 3 : 4;
        m_nAlarmOben = std::clamp(m_nAlarmOben, m_nAlarmAuswahl - (nFenster - 1), m_nAlarmAuswahl);
        m_bNeuZeichnen = true;
        return;
    }
    if (m_wZustand & stRuf)
        return;
    if (m_bPasswortAktiv)
    {
        // Password digits behave as data point 241: the positive direction counts down; they wrap,
        // or stop at 0 and 9 when DISPLAY byte 7 bit 1 says so.
        int& d = m_anPasswort[std::size_t(m_nPasswortStelle)];
        const int n = d + (bNegativ ? 1 : -1);
        d = (abParameter[oDisplay + 7] & 2) ? std::clamp(n, 0, 9) : (n + 10) % 10;
        m_bNeuZeichnen = true;
        return;
    }
    if (m_nZeile < 4)
    {
        KurzerDruck();
        return;
    }
    if (m_wZustand & stVersion)
    {
        m_wZustand &= static_cast<std::uint16_t>(~stVersion);
        ReihenAbZeile();
        return;
    }
    int nErste = 0, nLetzte = 0;
    Seite(m_nZeile, nErste, nLetzte);
    for (int s = 0; s < nSchritte; ++s)
    {
        int l = m_nZeile;
        do
            l += bNegativ ? 1 : -1;
        while (l >= nErste && l <= nLetzte && !Sichtbar(l));
        if (l < nErste || l > nLetzte)
            break;
        m_nZeile = l;
    }
    ReihenAbZeile();
}

void TPanelEngine::PasswortSeite(int nZeile, bool bVonEbene0)
{
    m_bPasswortAktiv = true;
    m_nPasswortStelle = 3;
    m_anPasswort.fill(0);
    m_nPasswortZeile = nZeile;
    if (bVonEbene0)
        m_wZustand |= stPasswortEbene0;
    else
        m_wZustand &= static_cast<std::uint16_t>(~stPasswortEbene0);
    m_bNeuZeichnen = true;
}

void TPanelEngine::KurzerDruck()
{
    if (m_wZustand & stAlarmBild)
    {
        const int a = m_nAlarmAuswahl < int(m_anAlarmListe.size()) ? m_anAlarmListe[std::size_t(m_nAlarmAuswahl)] : -1;
        if (a >= 0)
            AlarmQuittieren(a, true);
        else
            LangerDruck(false);
        return;
    }
    if (m_wZustand & stRuf)
    {
        RufQuittieren(true);
        return;
    }
    if (m_bPasswortAktiv)
    {
        if (m_nPasswortStelle > 0)
        {
            --m_nPasswortStelle;
            m_bNeuZeichnen = true;
            return;
        }
        const int nEingabe = m_anPasswort[3] * 1000 + m_anPasswort[2] * 100 + m_anPasswort[1] * 10 + m_anPasswort[0];
        const int nSoll = abPasswort[0] | abPasswort[1] << 8;
        const bool bVonEbene0 = m_wZustand & stPasswortEbene0;
        const int nZiel = m_nPasswortZeile;
        m_bPasswortAktiv = false;
        m_wZustand &= static_cast<std::uint16_t>(~stPasswortEbene0);
        if (nEingabe != nSoll)
        {
            m_wZustand &= static_cast<std::uint16_t>(~stErweitert);
            if (bVonEbene0)
                ZurEbene0();
            m_bNeuZeichnen = true;
            return;
        }
        m_bEntsperrt = true;
        if (bVonEbene0)
        {
            // The level-0 action that asked for it goes on: a very long press (-2) or a short one.
            if (nZiel == -2)
            {
                m_wZustand |= stErweitert | stVersion;
                Melden(m_nZeile, 4);
                Oeffnen(4);
            }
            else
            {
                Melden(m_nZeile, 1);
                Oeffnen(4);
            }
        }
        else if (nZiel >= 4)
            KurzerDruck();
        m_bNeuZeichnen = true;
        return;
    }
    if ((m_wZustand & stVersion) && m_nZeile >= 4)
    {
        // The version screen stands over level 1 after the very long press: the press ends only
        // the screen, the extended access stays and the current line's own action follows.
        m_wZustand &= static_cast<std::uint16_t>(~stVersion);
        ReihenAbZeile();
    }
    const std::uint8_t* z = Zeile(m_nZeile);
    const int nArt = z[0] >> 2;
    if (m_wZustand & stHilfe)
    {
        if (nArt == 8)
            LangerDruck(false);
        return;
    }
    if (m_nZeile < 4)
    {
        m_wZustand &= static_cast<std::uint16_t>(~(stVersion | stErweitert));
        const bool bGeschuetzt = (Zeile(0)[1] | Zeile(1)[1] | Zeile(2)[1]) & 0x10;
        if (bGeschuetzt && !m_bEntsperrt && !m_bBusEntsperrt)
        {
            PasswortSeite(-1, true);
            return;
        }
        Melden(m_nZeile, 1);
        Oeffnen(4);
        return;
    }
    if (m_bEdit)
    {
        EditBestaetigen();
        return;
    }
    if ((z[1] & 0x10) && !m_bEntsperrt)
    {
        PasswortSeite(m_nZeile, false);
        return;
    }
    switch (nArt)
    {
    case 0:
        if (m_nZeile >= 4 && m_nZeile <= 15)
        {
            m_anRueck[1] = m_nZeile;
            Melden(m_nZeile, 1);
            Oeffnen(16 + 12 * (m_nZeile - 4));
        }
        break;
    case 1: case 18: case 19:
        EditStart();
        break;
    case 5:
        m_anRueck[2] = m_nZeile;
        m_wZustand |= stSzenenAuswahl;
        Melden(m_nZeile, 1);
        Oeffnen(160);
        break;
    case 6: {
        // The report names the pressed line, not the one opened.
        const int nGedrueckt = m_nZeile;
        if (m_wZustand & stHeizListe)
        {
            // Lines 184-190 name blocks 0-6; any other line of the list opens nothing.
            if (m_nZeile < 184 || m_nZeile > 190)
                break;
            m_nHeizBlock = m_nZeile - 184;
            std::copy_n(abTimer.begin() + 13 * m_nHeizBlock, 13, m_abHeizKopie.begin());
            m_anRueck[3] = m_nZeile;
            m_wZustand |= stHeizBlock;
            Oeffnen(191);
        }
        else
        {
            m_anRueck[2] = m_nZeile;
            m_wZustand |= stHeizListe;
            Oeffnen(183);
        }
        Melden(nGedrueckt, 1);
        break;
    }
    case 7:
        AlarmListeBauen();
        m_wZustand |= stAlarmBild | stAlarmListe;
        m_nAlarmAuswahl = m_nAlarmOben = 0;
        Starten(m_tAlarmLeer, 1);
        Melden(238, 1);
        break;
    case 8:
        LangerDruck(false);
        break;
    case 17:
        // Opening a page is reported with the pressed line, as for the other links.
        m_anRueck[2] = m_nZeile;
        m_wZustand |= stHilfe;
        Melden(m_nZeile, 1);
        Oeffnen(202);
        break;
    default:
        if (nArt >= 9 && nArt <= 16)
        {
            const int nSzene = nArt - 9;
            // Only the selection itself opens the settings; on the settings page such a line is
            // one of "elsewhere".
            if ((m_wZustand & stSzenenAuswahl) && !(m_wZustand & stSzenenEinstellung))
            {
                m_nSzene = nSzene;
                m_wSzenenMaske = static_cast<std::uint16_t>(abSzenen[51 * std::size_t(nSzene) + 49] |
                                                            abSzenen[51 * std::size_t(nSzene) + 50] << 8);
                m_anRueck[3] = m_nZeile;
                m_wZustand |= stSzenenEinstellung;
                Melden(m_nZeile, 1);
                SzeneAbrufen(nSzene);
                Oeffnen(169);
            }
            else if (z[2] == 179 && Datenpunkt(179)[0] == 0)
            {
                m_nSzene = nSzene;
                if (z[1] & 2)
                    SzeneAbrufen(nSzene);
                else
                    EditStart();
            }
        }
        break;
    }
}

void TPanelEngine::LangerDruck(bool bSehrLang)
{
    if (m_wZustand & stAlarmBild)
    {
        m_wZustand &= static_cast<std::uint16_t>(~(stAlarmBild | stAlarmListe));
        BlinkenBeenden();
        Melden(238, 3);
        ReihenDerSeite();
        return;
    }
    if (m_wZustand & stRuf)
    {
        RufQuittieren(true);
        return;
    }
    if (m_bPasswortAktiv)
    {
        m_bPasswortAktiv = false;
        if (m_wZustand & stPasswortEbene0)
            ZurEbene0();
        m_bNeuZeichnen = true;
        return;
    }
    if (m_nZeile < 4)
    {
        m_wZustand &= static_cast<std::uint16_t>(~(stVersion | stErweitert | stPasswortEbene0));
        Melden(m_nZeile, 3);
        Oeffnen(4);
        return;
    }
    if (m_bEdit)
    {
        m_bEdit = false;
        m_wZustand &= static_cast<std::uint16_t>(~stStunden);
        if (Zeile(m_nZeile)[1] & 0x10)
            m_bEntsperrt = false;
        m_bNeuZeichnen = true;
        return;
    }
    const int l = m_nZeile;
    const auto Zurueck = [&](int nSlot, std::uint16_t wAus) {
        m_wZustand &= static_cast<std::uint16_t>(~wAus);
        Melden(l, 3);
        const int nZiel = m_anRueck[std::size_t(nSlot)];
        if (nZiel < 4)
        {
            // Back to level 0 (the help page opened by the bus over it): its own layout, and the
            // back report stays, as after the alarm screen.
            m_nZeile = nZiel;
            ReihenDerSeite();
        }
        else
            Oeffnen(nZiel);
    };
    if (m_wZustand & stHilfe)
        Zurueck(2, stHilfe);
    else if (m_wZustand & stSzenenEinstellung)
        Zurueck(3, stSzenenEinstellung);
    else if (m_wZustand & stHeizBlock)
        Zurueck(3, stHeizBlock);
    else if (m_wZustand & stSzenenAuswahl)
        Zurueck(2, stSzenenAuswahl);
    else if (m_wZustand & stHeizListe)
        Zurueck(2, stHeizListe);
    else if (l >= 16 && l <= 159)
        Zurueck(1, 0);
    else if (!bSehrLang)
        ZurEbene0();
}

void TPanelEngine::SehrLangerDruck()
{
    // On the alarm screen a very long press acknowledges the selected alarm, as a short one does.
    if (m_wZustand & stAlarmBild)
    {
        KurzerDruck();
        return;
    }
    if (m_nZeile >= 4 || (m_wZustand & stRuf) || m_bPasswortAktiv)
    {
        LangerDruck(true);
        return;
    }
    const bool bGeschuetzt = (Zeile(0)[1] | Zeile(1)[1] | Zeile(2)[1]) & 0x10;
    if (abParameter[oPasswoerter] == 1 || (bGeschuetzt && !m_bBusEntsperrt))
    {
        PasswortSeite(-2, true);
        return;
    }
    m_wZustand |= stErweitert | stVersion;
    Melden(m_nZeile, 4);
    Oeffnen(4);
}

// --- editing ----------------------------------------------------------------------------------------

namespace {

bool SzenenWahlZeile(const std::uint8_t* z)
{
    return z[2] == 179 && (z[0] >> 2) >= 9 && (z[0] >> 2) <= 16;
}

} // namespace

bool TPanelEngine::HeizZeile(int nZeile) const
{
    return (m_wZustand & stHeizBlock) && nZeile >= 191 && nZeile <= 201;
}

int TPanelEngine::HeizPunkt(int nZeile) const
{
    if (!HeizZeile(nZeile))
        return -1;
    const int nDp = Zeile(nZeile)[2];
    if (nDp != 240 && nDp != 162)
        return -1;
    int n = 0;
    for (int l = 191; l < nZeile; ++l)
        n += Zeile(l)[2] == nDp;
    return n < 4 ? n : -1;
}

double TPanelEngine::HeizWert(int nZeile) const
{
    if (Zeile(nZeile)[2] == 161)
        return m_abHeizKopie[0] > 9 ? 10 : m_abHeizKopie[0];
    const int nPunkt = HeizPunkt(nZeile);
    if (nPunkt < 0)
        return 0;
    const std::uint8_t b = m_abHeizKopie[3 + 3 * std::size_t(nPunkt)];
    return Datenpunkt(162)[0] == 2 ? static_cast<std::int8_t>(b) : b;
}

bool TPanelEngine::EditGrenzen(double& dMin, double& dMax) const
{
    const std::uint8_t* z = Zeile(m_nZeile);
    const int nDp = z[2];
    const std::uint8_t* d = nDp >= 1 && nDp <= 180 ? Datenpunkt(nDp) : nullptr;
    dMin = 0;
    if (d && d[0] >= 1 && d[0] <= 7 && !SzenenWahlZeile(z))
    {
        dMin = LeseMitTyp(d[0], d + 1);
        dMax = LeseMitTyp(d[0], d + 5);
        return false;
    }
    if (SzenenWahlZeile(z))
        dMax = 1;
    else if (nDp == 240)
        dMax = (m_wZustand & stStunden) ? 24 : 59;
    else if (nDp == 241)
        dMax = 9;
    else
        dMax = d ? d[4] : 0;
    return true;
}

void TPanelEngine::EditMarkeNeu(bool bToleranz)
{
    double dMin = 0, dMax = 0;
    EditGrenzen(dMin, dMax);
    const int nDp = Zeile(m_nZeile)[2];
    // The loaded value is compared exactly; after a step a value within half a unit of a limit
    // already stands at it.
    const double dRand = bToleranz ? 0.5 : 0.0;
    // An output outside the scene's mask stands below its minimum.
    const bool bStart = m_dEdit - dRand <= dMin || (SzenenAusgang(nDp) && !ImSzenenMaske(nDp));
    const bool bEnde = m_dEdit + dRand >= dMax;
    m_nPositionsMarke = (bStart ? 1 : 0) | (bEnde ? 2 : 0);
}

void TPanelEngine::EditStart()
{
    const std::uint8_t* z = Zeile(m_nZeile);
    const int nDp = z[2];
    if ((z[1] & 2) || !((nDp >= 1 && nDp <= 180) || nDp == 240 || nDp == 241))
        return;
    if (nDp == 240)
    {
        // A time point: the hour first (24: not active), the minute with the next press.
        const int nPunkt = HeizPunkt(m_nZeile);
        if (nPunkt < 0)
            return;
        m_dEdit = std::min<int>(m_abHeizKopie[1 + 3 * std::size_t(nPunkt)], 24);
        m_wZustand |= stStunden;
    }
    else if ((z[0] >> 2) == 18)
        m_dEdit = m_dAbgleich;
    else if (HeizZeile(m_nZeile) && (nDp == 161 || nDp == 162))
        m_dEdit = HeizWert(m_nZeile);
    else if (SzenenWahlZeile(z) || nDp > 180)
        m_dEdit = 0;
    else
        m_dEdit = DatenpunktWert(nDp);
    m_bEdit = true;
    EditMarkeNeu(false);
    m_bNeuZeichnen = true;
}

void TPanelEngine::EditSchritt(int nSchritte, bool bNegativ)
{
    const std::uint8_t* z = Zeile(m_nZeile);
    const int nDp = z[2];
    const std::uint8_t* d = nDp >= 1 && nDp <= 180 ? Datenpunkt(nDp) : nullptr;
    int nCode = bNegativ ? 2 : 3;
    if (d)
        nCode = bNegativ ? d[17] >> 4 : d[17] & 15;
    const bool bMehr = nCode == 0 || nCode == 2;
    double dMin = 0, dMax = 0;
    const bool bIndex = EditGrenzen(dMin, dMax);
    m_bNeuZeichnen = true;
    if (SzenenAusgang(nDp))
    {
        // The scene's mask: a decrease at the output's minimum takes the output out of the
        // scene; from there an increase takes it back in with the value it had.
        const std::uint16_t wBit = static_cast<std::uint16_t>(1 << (nDp - 149));
        if (!ImSzenenMaske(nDp) || (!bMehr && m_dEdit - 0.5 <= dMin))
        {
            if (bMehr)
                m_wSzenenMaske |= wBit;
            else
                m_wSzenenMaske &= static_cast<std::uint16_t>(~wBit);
            EditMarkeNeu(true);
            return;
        }
    }
    if (!bIndex)
    {
        double dFaktor = LeseFloat(d + 13);
        if (!(dFaktor > 0))
            dFaktor = 1;
        const double dSchritt = (bMehr ? LeseFloat(d + 22) : -LeseFloat(d + 18)) / dFaktor;
        m_dEdit = std::clamp(m_dEdit + nSchritte * dSchritt, dMin, dMax);
    }
    else
    {
        const int nHoechst = static_cast<int>(dMax);
        int n = static_cast<int>(m_dEdit) + (bMehr ? 1 : -1);
        if (abParameter[oDisplay + 7] & 2)
            n = std::clamp(n, 0, nHoechst);
        else
            n = n > nHoechst ? 0 : n < 0 ? nHoechst : n;
        m_dEdit = n;
    }
    EditMarkeNeu(true);
    // Store at once: not the scene settings' save line.
    if ((nCode == 2 || nCode == 3) && !((m_wZustand & stSzenenEinstellung) && nDp == 180))
        EditSpeichern(false);
}

void TPanelEngine::EditSpeichern(bool bBestaetigt)
{
    const int nDp = Zeile(m_nZeile)[2];
    if (HeizZeile(m_nZeile) && (nDp == 240 || nDp == 161 || nDp == 162))
    {
        // The block's copy; the save line writes it back.
        const int nPunkt = HeizPunkt(m_nZeile);
        const long nWert = std::lround(m_dEdit);
        if (nDp == 161)
            m_abHeizKopie[0] = static_cast<std::uint8_t>(std::clamp(nWert, 0L, 255L));
        else if (nPunkt >= 0)
        {
            const std::size_t i = 1 + 3 * std::size_t(nPunkt) + (nDp == 162 ? 2 : (m_wZustand & stStunden) ? 0 : 1);
            m_abHeizKopie[i] = static_cast<std::uint8_t>(std::clamp(nWert, -128L, 255L));
        }
        return;
    }
    if (nDp < 1 || nDp > 180 || (SzenenAusgang(nDp) && !ImSzenenMaske(nDp)))
        return;
    DatenpunktSchreiben(nDp, m_dEdit);
    if (const int nReg = DatenpunktRegister(nDp); nReg >= 0)
    {
        if (bBestaetigt)
            m_Gesehen[std::size_t(nReg)] = true;
        MarkiereSenden(nReg);
    }
}

void TPanelEngine::EditBestaetigen()
{
    const std::uint8_t* z = Zeile(m_nZeile);
    const int nDp = z[2];
    if (nDp == 240 && (m_wZustand & stStunden))
    {
        // The hour is taken; the next press confirms the minute.
        EditSpeichern(true);
        m_wZustand &= static_cast<std::uint16_t>(~stStunden);
        const int nPunkt = HeizPunkt(m_nZeile);
        m_dEdit = nPunkt < 0 ? 0 : std::min<int>(m_abHeizKopie[2 + 3 * std::size_t(nPunkt)], 59);
        EditMarkeNeu(false);
        m_bNeuZeichnen = true;
        return;
    }
    Melden(m_nZeile, 2);
    m_bEdit = false;
    if (SzenenWahlZeile(z))
    {
        if (m_dEdit == 1)
            SzeneSpeichern(m_nSzene);
        else
            SzeneAbrufen(m_nSzene);
    }
    else if (nDp == 180 && (m_wZustand & stHeizBlock))
    {
        if (m_abHeizKopie[0] > 9)
            m_abHeizKopie[0] = 255;
        std::copy(m_abHeizKopie.begin(), m_abHeizKopie.end(), abTimer.begin() + 13 * m_nHeizBlock);
        m_bEepromGeaendert = true;
    }
    else if (nDp == 180 && (m_wZustand & stSzenenEinstellung))
        SzeneSpeichern(m_nSzene);
    else
    {
        if ((z[0] >> 2) == 18)
        {
            m_dAbgleich = m_dEdit;
            m_bEepromGeaendert = true;
        }
        EditSpeichern(true);
    }
    if (z[1] & 0x10)
        m_bEntsperrt = false;
    m_bNeuZeichnen = true;
}

} // namespace RbgPreviewEngine
