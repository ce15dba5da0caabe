/*
 * Plays the panel's side of the line: it acknowledges telegrams addressed to it, tracks the
 * connection and serves coupler memory, device memory and the tool's commands. Empfang passes user
 * memory access to UserLesen and UserSchreiben; a write to the command address runs Befehl, whose
 * result waits in m_z.antwort until the tool reads the answer area. A programming session depends
 * on order: 'A' stops the application, 'I' and 'J' select device and memory, 'E' opens a window,
 * and writes then land at window offsets. The state sits in m_z, including the clock qwZeitUs,
 * which is only read here.
 */
#include "TPanelGeraet.h"

namespace PanelSim
{

namespace
{

constexpr std::uint16_t apciDescriptorRead = 0x300, apciPropertyRead = 0x3D5, apciPropertyResponse = 0x3D6;

RecTelegramm Antwort(TEnumTp1Dienst::TEnum e, const RecTelegramm& anfrage)
{
    RecTelegramm t;
    t.eDienst = e;
    t.wZiel = 0;   // the tool
    t.dwAdresse = anfrage.dwAdresse;
    return t;
}

void Setze4Lsb(RecSpeicher& m, std::uint32_t dwAdr, std::uint32_t dw)
{
    for (int i = 0; i < 4; ++i)
        m.At(dwAdr + static_cast<std::uint32_t>(i)) = static_cast<std::uint8_t>(dw >> (8 * i));
}

} // namespace

bool TPanelGeraet::Adressiert(const RecTelegramm& t) const
{
    return t.Erreicht(m_z.PhysAddr());
}

// Unlike Neustart alone, which 'M' and the watchdog use, this also drops the connection, so the
// tool must connect again.
void TPanelGeraet::Zuruecksetzen()
{
    m_z.bVerbunden = false;
    Neustart();
}

// Ends the session but leaves memory contents, address and connection alone. With bAnwendung true
// again, device memory is closed until the next 'A'. '@' reports the firmware id taken here, so
// flash written during a session does not show in it before a restart.
void TPanelGeraet::Neustart()
{
    m_z.bFenster = false;
    m_z.dwFensterStart = m_z.dwFensterGroesse = 0;
    m_z.wGeraet = 0xFFFF;
    m_z.eSpeicher = TEnumSpeicherTyp::mtUndefined;
    m_z.antwort.clear();
    m_z.qwAntwortBereitUs = 0;
    m_z.bWatchdogS = 0;
    m_z.bAnwendung = true;
    m_z.wFirmwareId = m_z.FirmwareIdAusFlash();
}

// There is no timer: expiry is noticed when the next telegram arrives. With 10 seconds and a last
// command at 5000000, the first telegram at 15000000 or later finds a restarted panel. Only
// accepted commands move qwLetzterBefehlUs, so memory writes alone do not hold the watchdog off.
void TPanelGeraet::WatchdogPruefen()
{
    if (!m_z.bAnwendung && m_z.bWatchdogS != 0
        && m_z.qwZeitUs >= m_z.qwLetzterBefehlUs + static_cast<std::uint64_t>(m_z.bWatchdogS) * 1000000)
        Neustart();
}

RecEmpfang TPanelGeraet::Empfang(const RecTelegramm& t)
{
    RecEmpfang e;
    if (!Adressiert(t))
        return e;   // nobody acknowledges
    e.eQuittung = TEnumTp1Quittung::Ack;
    WatchdogPruefen();
    // A broadcast on 0/0/0 of a service the panel does not model: acknowledged, nothing more.
    if (t.bGruppe)
        return e;

    switch (t.eDienst)
    {
    case TEnumTp1Dienst::TConnect:
        m_z.bVerbunden = true;
        return e;
    case TEnumTp1Dienst::TDisconnect:
        m_z.bVerbunden = false;
        return e;
    case TEnumTp1Dienst::IndividualAddressRead:
        if (m_z.bProgMode)
        {
            RecTelegramm r = Antwort(TEnumTp1Dienst::IndividualAddressResponse, t);
            r.bBroadcast = true;
            r.daten = {static_cast<std::uint8_t>(m_z.PhysAddr() >> 8), static_cast<std::uint8_t>(m_z.PhysAddr())};
            e.antworten.push_back(r);
        }
        return e;
    case TEnumTp1Dienst::IndividualAddressWrite:
        if (m_z.bProgMode && t.daten.size() == 2)
            m_z.SetPhysAddr(static_cast<std::uint16_t>(t.daten[0] << 8 | t.daten[1]));
        return e;
    default:
        break;
    }
    if (!t.IstVerbunden())
    {
        // A connectionless descriptor read (T_Data_Individual) is answered the same way, without
        // connection; T_ACK, responses of the tool and every other connectionless service: nothing.
        if (t.eDienst == TEnumTp1Dienst::Sonstiger && !t.bBroadcast && t.daten.size() == 2 && (t.daten[0] & 0xFC) == 0
            && (t.Apci() & 0x3C0) == apciDescriptorRead)
            e.antworten.push_back(Deskriptor(t, 0x00));
        return e;
    }
    if (!m_z.bVerbunden)
    {
        // A connection-oriented telegram without connection is answered by a disconnect.
        e.antworten.push_back(Antwort(TEnumTp1Dienst::TDisconnect, t));
        return e;
    }
    // T_ACK must go in first: the write cases below mark a refusal on antworten.back(), which is
    // this entry as long as nothing follows it.
    e.antworten.push_back(Antwort(TEnumTp1Dienst::TAck, t));

    switch (t.eDienst)
    {
    case TEnumTp1Dienst::MemoryRead:
    case TEnumTp1Dienst::UserMemoryRead:
    {
        const bool bUser = t.eDienst == TEnumTp1Dienst::UserMemoryRead;
        RecTelegramm r = Antwort(bUser ? TEnumTp1Dienst::UserMemoryResponse : TEnumTp1Dienst::MemoryResponse, t);
        // A count whose answer no standard frame carries is refused as a device does (count 0).
        const bool bPasst = t.bAnzahl <= (bUser ? nMaxUserAntwort : nMaxSpeicherAntwort);
        const bool bOk = bPasst && (bUser ? UserLesen(t.dwAdresse, t.bAnzahl, r.daten) : KopplerLesen(t.dwAdresse, t.bAnzahl, r.daten));
        if (!bOk)
        {
            r.daten.clear();
            r.bAbgelehnt = true;
        }
        e.antworten.push_back(r);
        break;
    }
    case TEnumTp1Dienst::MemoryWrite:
        if (!KopplerSchreiben(t.dwAdresse, t.daten))
            e.antworten.back().bAbgelehnt = true;
        break;
    case TEnumTp1Dienst::UserMemoryWrite:
        if (!UserSchreiben(t.dwAdresse, t.daten))
            e.antworten.back().bAbgelehnt = true;
        break;
    case TEnumTp1Dienst::DeviceDescriptorRead:
    {
        RecTelegramm r = Antwort(TEnumTp1Dienst::DeviceDescriptorResponse, t);
        r.daten = {static_cast<std::uint8_t>(m_z.wMaske >> 8), static_cast<std::uint8_t>(m_z.wMaske)};
        e.antworten.push_back(r);
        break;
    }
    case TEnumTp1Dienst::Restart:
        // The T_ACK is already in e, so it still goes out although the connection is gone.
        Zuruecksetzen();
        break;
    case TEnumTp1Dienst::Sonstiger:
        // What a device without the service answers: a descriptor type it does not have gets the
        // type 0x3F response, a property read the response with 0 elements; the rest (an
        // authorisation, a write it cannot take, any other service) only its T_ACK, and no memory
        // changes.
        if ((t.Apci() & 0x3C0) == apciDescriptorRead && t.daten.size() == 2)
            e.antworten.push_back(Deskriptor(t, 0x40));
        else if (t.Apci() == apciPropertyRead && t.daten.size() == 6)
        {
            RecTelegramm r = Antwort(TEnumTp1Dienst::Sonstiger, t);
            // The upper nibble of daten[4] is the element count and is cleared, while the start
            // index is kept: 10 01 is answered as 00 01.
            r.daten = {0x43, static_cast<std::uint8_t>(apciPropertyResponse), t.daten[2], t.daten[3],
                       static_cast<std::uint8_t>(t.daten[4] & 0x0F), t.daten[5]};
            e.antworten.push_back(r);
        }
        break;
    default:
        break;
    }
    return e;
}

// bTpci holds the transport bits, 0x00 without and 0x40 with a connection; 0x03 adds the upper
// APCI bits. The second byte is 0x40 for a type 0 response and 0x7F for type 0x3F.
RecTelegramm TPanelGeraet::Deskriptor(const RecTelegramm& anfrage, std::uint8_t bTpci) const
{
    // Type 0 is the mask version; any other type is one the panel does not have (type 0x3F).
    RecTelegramm r = Antwort(TEnumTp1Dienst::Sonstiger, anfrage);
    if ((anfrage.Apci() & 0x3F) == 0)
        r.daten = {static_cast<std::uint8_t>(bTpci | 0x03), 0x40, static_cast<std::uint8_t>(m_z.wMaske >> 8),
                   static_cast<std::uint8_t>(m_z.wMaske)};
    else
        r.daten = {static_cast<std::uint8_t>(bTpci | 0x03), 0x7F};
    return r;
}

// Subtracting dwBasis turns the address into an index into ab. A range that is empty or not wholly
// inside the memory is refused as a whole.
bool TPanelGeraet::KopplerLesen(std::uint32_t dwAdr, std::size_t n, std::vector<std::uint8_t>& d) const
{
    const RecSpeicher& k = m_z.Koppler();
    if (n == 0 || !k.Enthaelt(dwAdr, static_cast<std::uint32_t>(n)))
        return false;
    d.assign(k.ab.begin() + (dwAdr - k.dwBasis), k.ab.begin() + (dwAdr - k.dwBasis + n));
    return true;
}

bool TPanelGeraet::KopplerSchreiben(std::uint32_t dwAdr, const std::vector<std::uint8_t>& d)
{
    RecSpeicher& k = m_z.Koppler();
    if (d.empty() || !k.Enthaelt(dwAdr, static_cast<std::uint32_t>(d.size())))
        return false;
    std::copy(d.begin(), d.end(), k.ab.begin() + (dwAdr - k.dwBasis));
    return true;
}

// The answer area comes before the bAnwendung test because commands such as '@' are accepted while
// the application runs and their answers must be readable. Plain memory reads take absolute
// addresses even with a window open, whereas writes then take offsets.
bool TPanelGeraet::UserLesen(std::uint32_t dwAdr, std::size_t n, std::vector<std::uint8_t>& d)
{
    if (n == 0)
        return false;
    if (dwAdr >= RecPanelZustand::dwAdrAntwort && dwAdr < RecPanelZustand::dwAdrAntwort + RecPanelZustand::nAntwortGroesse)
    {
        // While the sum of 'D' is not done, the area holds the echo of the command.
        std::vector<std::uint8_t> a = m_z.antwort;
        if (m_z.qwZeitUs < m_z.qwAntwortBereitUs)
            a = {0xAA, 'D'};
        d.clear();
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::size_t nPos = dwAdr - RecPanelZustand::dwAdrAntwort + i;
            // Past the end of the answer the area reads as 0xFF: four bytes read after a finished
            // 'D' give the sum, then FF FF.
            d.push_back(nPos < a.size() ? a[nPos] : 0xFF);
        }
        return true;
    }
    if (m_z.bAnwendung)
        return false;
    if (dwAdr >= RecPanelZustand::dwAdrSeite && dwAdr < RecPanelZustand::dwAdrSeite + 0x100)
    {
        // Page n of the open window: AA and 0xFF minus the sum of its bytes in the window.
        const std::uint32_t nSeite = dwAdr - RecPanelZustand::dwAdrSeite;
        std::uint32_t s = 0;
        if (RecSpeicher* m = m_z.bFenster ? m_z.Speicher(m_z.wGeraet, m_z.eSpeicher) : nullptr)
        {
            // Pages count from the 256-byte page that holds the window start. With start 0x12340
            // and size 0x200, page 0 covers 0x12300 to 0x123FF but sums from 0x12340 on, and page
            // 2 sums up to 0x1253F.
            const std::uint32_t dwVon = (m_z.dwFensterStart & ~0xFFu) + nSeite * 0x100;
            for (std::uint32_t a = dwVon; a < dwVon + 0x100; ++a)
                if (a >= m_z.dwFensterStart && a < m_z.dwFensterStart + m_z.dwFensterGroesse && m->Enthaelt(a, 1))
                    s += m->At(a);
        }
        // Only the low byte of the sum matters: s = 0x1234 gives 0xFF - 0x34 = 0xCB. Without an
        // open window s stays 0 and the byte is 0xFF.
        d = {0xAA, static_cast<std::uint8_t>(0xFF - s)};
        d.resize(n, 0xFF);
        return true;
    }
    RecSpeicher* m = m_z.Speicher(m_z.wGeraet, m_z.eSpeicher);
    if (!m || !m->Enthaelt(dwAdr, static_cast<std::uint32_t>(n)))
        return false;
    d.assign(m->ab.begin() + (dwAdr - m->dwBasis), m->ab.begin() + (dwAdr - m->dwBasis + n));
    return true;
}

// The command address is tested before bAnwendung, otherwise 'A' could not get through to stop the
// application.
bool TPanelGeraet::UserSchreiben(std::uint32_t dwAdr, const std::vector<std::uint8_t>& d)
{
    if (d.empty())
        return false;
    if (dwAdr == RecPanelZustand::dwAdrBefehl)
        return Befehl(d);
    if (m_z.bAnwendung)
        return false;
    // 0x101 lets a two-byte word start at the last page address: 0xFF + 2 = 0x101.
    if (dwAdr >= RecPanelZustand::dwAdrSeite && dwAdr + d.size() <= RecPanelZustand::dwAdrSeite + 0x101)
        return true;   // page words are taken; the read-back computes them
    RecSpeicher* m = m_z.Speicher(m_z.wGeraet, m_z.eSpeicher);
    if (!m)
        return false;
    std::uint32_t dwZiel = dwAdr;
    if (m_z.bFenster)
    {
        // Inside a window a write is an offset from the window's page.
        if (dwAdr >= 0x10000)
            return false;
        // With start 0x12340 and size 0x200, offset 0x40 is the first one accepted and 0x3F is
        // refused; 16 bytes at 0x230 end exactly at the limit 0x12540. The 64-bit sums keep the
        // end from wrapping.
        dwZiel = (m_z.dwFensterStart & ~0xFFu) + dwAdr;
        if (dwZiel < m_z.dwFensterStart
            || static_cast<std::uint64_t>(dwZiel) + d.size() > static_cast<std::uint64_t>(m_z.dwFensterStart) + m_z.dwFensterGroesse)
            return false;
    }
    if (!m->Enthaelt(dwZiel, static_cast<std::uint32_t>(d.size())))
        return false;
    std::copy(d.begin(), d.end(), m->ab.begin() + (dwZiel - m->dwBasis));
    return true;
}

// Each refusal comes before the first change, so a refused command leaves the previous answer, the
// window and the watchdog time as they were.
bool TPanelGeraet::Befehl(const std::vector<std::uint8_t>& d)
{
    if (d.size() < 2 || d[0] != 0xAA)
        return false;
    const char c = static_cast<char>(d[1]);
    // Bytes of each command, lead byte and letter included.
    std::size_t nLaenge = 0;
    switch (c)
    {
    case '@': case 'A': case 'B': case 'F': case 'M': case 'N': nLaenge = 2; break;
    case 'C': case 'J': nLaenge = 3; break;
    case 'I': nLaenge = 4; break;
    case 'O': nLaenge = 6; break;
    case 'D': nLaenge = 8; break;
    case 'E': nLaenge = 10; break;
    default: break;
    }
    if (nLaenge == 0 || d.size() != nLaenge)
        return false;
    if (m_z.bAnwendung && std::string("@ABCMN").find(c) == std::string::npos)
        return false;
    auto Be24 = [&](std::size_t i) { return static_cast<std::uint32_t>(d[i] << 16 | d[i + 1] << 8 | d[i + 2]); };
    RecSpeicher* pSel = m_z.Speicher(m_z.wGeraet, m_z.eSpeicher);
    // The default answer is an echo, so 'I' is answered by AA 49; '@', 'D' and 'N' replace it with
    // data that has no lead byte.
    std::vector<std::uint8_t> antwort = {0xAA, d[1]};
    std::uint64_t qwBereit = 0;
    switch (c)
    {
    case '@':
    {
        auto Hi = [](std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); };
        auto Lo = [](std::uint16_t w) { return static_cast<std::uint8_t>(w); };
        antwort = {Hi(m_z.wBootloaderId), Lo(m_z.wBootloaderId), Hi(m_z.wHardwareId),
                   Lo(m_z.wHardwareId),   Hi(m_z.wFirmwareId),   Lo(m_z.wFirmwareId)};
        break;
    }
    case 'A':
        // Stopping the application starts a new session of the tool: a window that an earlier,
        // broken session left open is abandoned, as 'B' does.
        m_z.bAnwendung = false;
        m_z.bFenster = false;
        m_z.dwFensterStart = m_z.dwFensterGroesse = 0;
        break;
    case 'B':
        m_z.bAnwendung = true;
        m_z.bFenster = false;
        break;
    case 'C':
        // 0 switches the watchdog off; otherwise the period starts with this command, as the
        // common end stamps its time.
        m_z.bWatchdogS = d[2];
        break;
    case 'D':
    {
        const std::uint32_t a = Be24(2), s = Be24(5);
        if (!pSel || !pSel->Enthaelt(a, s))
            return false;
        const std::uint16_t w = Summe16(pSel->ab.data() + (a - pSel->dwBasis), s);
        antwort = {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
        // The sum is taken now and released later: until s * qwSummeUsProByte microseconds have
        // passed, UserLesen shows the echo AA 44. Writes made in the meantime do not alter the
        // result.
        qwBereit = m_z.qwZeitUs + s * qwSummeUsProByte;
        break;
    }
    case 'E':
    {
        const std::uint32_t a = Be24(2), s = Be24(5);
        if (!pSel || s == 0 || !pSel->Enthaelt(a, s) || d[8] > 1)
            return false;
        if (d[8] == 1)
            std::fill(pSel->ab.begin() + (a - pSel->dwBasis), pSel->ab.begin() + (a - pSel->dwBasis + s), d[9]);
        m_z.bFenster = true;
        m_z.dwFensterStart = a;
        m_z.dwFensterGroesse = s;
        break;
    }
    case 'F':
        m_z.bFenster = false;
        m_z.dwFensterStart = m_z.dwFensterGroesse = 0;
        break;
    case 'I':
        m_z.wGeraet = static_cast<std::uint16_t>(d[2] << 8 | d[3]);
        break;
    case 'J':
        m_z.eSpeicher = d[2];
        break;
    case 'M':
        Neustart();
        m_z.qwLetzterBefehlUs = m_z.qwZeitUs;
        return true;   // answers nothing; the area stays cleared
    case 'N':
    case 'O':
    {
        // The project id lies in the selected device's EEPROM 2-5, least significant byte first.
        RecSpeicher* pEeprom = m_z.Speicher(m_z.wGeraet, TEnumSpeicherTyp::mtEeprom);
        if (!pEeprom)
            return false;
        // 'O' with 11 22 33 44 stores 44 at address 2 and 11 at address 5; 'N' reads from 5 down
        // to 2 and so gives back the same order. Only the device must be selected for this, not a
        // memory.
        if (c == 'O')
            Setze4Lsb(*pEeprom, 2, static_cast<std::uint32_t>(d[2] << 24 | d[3] << 16 | d[4] << 8 | d[5]));
        else
            antwort = {pEeprom->At(5), pEeprom->At(4), pEeprom->At(3), pEeprom->At(2)};
        break;
    }
    default:
        return false;
    }
    // Each accepted command except 'M' replaces the answer; with qwBereit 0 it can be read at
    // once, and a sum still pending is lost.
    m_z.antwort = antwort;
    m_z.qwAntwortBereitUs = qwBereit;
    m_z.qwLetzterBefehlUs = m_z.qwZeitUs;
    return true;
}

} // namespace PanelSim
