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
        if (!Sichtbar(l))
        {
            ++r;
            continue;
        }
        m_anReihe[std::size_t(r)] = l;
        r += Reihen(Zeile(l)[0]);
    }
    m_bNeuZeichnen = true;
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
    if (m_wZustand & stLeer)
    {
        m_wZustand &= static_cast<std::uint16_t>(~stLeer);
        BeleuchtungSchalten(true);
        if (nSchritte > 0)
            LangerDruck(false);
        else
            ZurEbene0();
        Zeichnen();
        return;
    }
    const int nModus = abParameter[oBeleuchtung];
    const std::uint8_t* p21 = Register(21);
    if (nModus == 2 || nModus == 4 || (nModus == 5 && !(p21 && (p21[1] & 4) && !(p21[0] & 4))))
        BeleuchtungSchalten(true);
    if (nSchritte > 0)
    {
        if (m_bEdit)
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
        m_nAlarmOben = std::clamp(m_nAlarmOben, m_nAlarmAuswahl - 3, m_nAlarmAuswahl);
        m_bNeuZeichnen = true;
        return;
    }
    if (m_wZustand & stRuf)
        return;
    if (m_bPasswortAktiv)
    {
        // Password digits behave as data point 241: the positive direction counts down.
        int& d = m_anPasswort[std::size_t(m_nPasswortStelle)];
        d = (d + (bNegativ ? 1 : 9)) % 10;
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
    if (m_wZustand & stVersion)
    {
        m_wZustand &= static_cast<std::uint16_t>(~(stVersion | stErweitert));
        ReihenAbZeile();
        return;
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
    case 6:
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
        Melden(m_nZeile, 1);
        break;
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
        m_anRueck[2] = m_nZeile;
        m_wZustand |= stHilfe;
        Oeffnen(202);
        break;
    default:
        if (nArt >= 9 && nArt <= 16)
        {
            const int nSzene = nArt - 9;
            if (m_wZustand & stSzenenAuswahl)
            {
                m_nSzene = nSzene;
                m_wSzenenMaske = static_cast<std::uint16_t>(abSzenen[51 * std::size_t(nSzene) + 49] |
                                                            abSzenen[51 * std::size_t(nSzene) + 50] << 8);
                m_anRueck[3] = m_nZeile;
                m_wZustand |= stSzenenEinstellung;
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
        Melden(238, 3);
        ReihenAbZeile();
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
        if (Zeile(m_nZeile)[1] & 0x10)
            m_bEntsperrt = false;
        m_bNeuZeichnen = true;
        return;
    }
    const int l = m_nZeile;
    const auto Zurueck = [&](int nSlot, std::uint16_t wAus) {
        m_wZustand &= static_cast<std::uint16_t>(~wAus);
        Melden(l, 3);
        Oeffnen(m_anRueck[std::size_t(nSlot)]);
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
    if (m_nZeile >= 4 || (m_wZustand & (stAlarmBild | stRuf)) || m_bPasswortAktiv)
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

void TPanelEngine::EditStart()
{
    const std::uint8_t* z = Zeile(m_nZeile);
    const int nDp = z[2];
    if ((z[1] & 2) || !((nDp >= 1 && nDp <= 180) || nDp == 240 || nDp == 241))
        return;
    m_dEdit = nDp <= 180 ? DatenpunktWert(nDp) : 0;
    if (nDp == 179 && (z[0] >> 2) >= 9 && (z[0] >> 2) <= 16)
        m_dEdit = 0;
    m_bEdit = true;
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
    const int nTyp = d ? d[0] : 0;
    if (d && nTyp >= 1 && nTyp <= 7)
    {
        double dFaktor = LeseFloat(d + 13);
        if (!(dFaktor > 0))
            dFaktor = 1;
        const double dSchritt = (bMehr ? LeseFloat(d + 22) : -LeseFloat(d + 18)) / dFaktor;
        m_dEdit = std::clamp(m_dEdit + nSchritte * dSchritt, LeseMitTyp(nTyp, d + 1), LeseMitTyp(nTyp, d + 5));
    }
    else
    {
        int nHoechst = d ? d[4] : 0;
        if (nDp == 179 && (z[0] >> 2) >= 9 && (z[0] >> 2) <= 16)
            nHoechst = 1;
        int n = static_cast<int>(m_dEdit) + (bMehr ? 1 : -1);
        if (abParameter[oDisplay + 7] & 2)
            n = std::clamp(n, 0, nHoechst);
        else
            n = n > nHoechst ? 0 : n < 0 ? nHoechst : n;
        m_dEdit = n;
    }
    if ((nCode == 2 || nCode == 3) && d && !(m_wZustand & stSzenenEinstellung && nDp == 180))
    {
        DatenpunktSchreiben(nDp, m_dEdit);
        MarkiereSenden(DatenpunktRegister(nDp));
    }
    m_bNeuZeichnen = true;
}

void TPanelEngine::EditBestaetigen()
{
    const std::uint8_t* z = Zeile(m_nZeile);
    const int nDp = z[2];
    Melden(m_nZeile, 2);
    m_bEdit = false;
    if (nDp == 179 && (z[0] >> 2) >= 9 && (z[0] >> 2) <= 16)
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
    }
    else if (nDp >= 1 && nDp <= 180)
    {
        DatenpunktSchreiben(nDp, m_dEdit);
        const int nReg = DatenpunktRegister(nDp);
        if (nReg >= 0)
        {
            m_Gesehen[std::size_t(nReg)] = true;
            MarkiereSenden(nReg);
        }
    }
    if (z[1] & 0x10)
        m_bEntsperrt = false;
    m_bNeuZeichnen = true;
}

} // namespace RbgPreviewEngine
