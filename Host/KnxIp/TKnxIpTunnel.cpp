#include "TKnxIpTunnel.h"

#include "TClock.h"
#include "TEts2KnxIpAdresse.h"
#include "TTp1Rahmen.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KnxIp
{

namespace
{

constexpr std::uint8_t bKopfLaenge = 0x06, bVersion = 0x10;
constexpr std::uint8_t bTunnelVerbindung = 0x04, bTunnelLinkLayer = 0x02;
constexpr int nZustandVersuche = 3;

void Wort(std::vector<std::uint8_t>& v, std::uint16_t w)
{
    v.push_back(static_cast<std::uint8_t>(w >> 8));
    v.push_back(static_cast<std::uint8_t>(w));
}

// Header with the total length filled in once the body is complete.
std::vector<std::uint8_t> Kopf(TEnumKnxIpDienst::TEnum eDienst)
{
    std::vector<std::uint8_t> v = {bKopfLaenge, bVersion};
    Wort(v, eDienst);
    Wort(v, 0);
    return v;
}

void Laenge(std::vector<std::uint8_t>& v)
{
    v[4] = static_cast<std::uint8_t>(v.size() >> 8);
    v[5] = static_cast<std::uint8_t>(v.size());
}

std::uint16_t Be16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::uint32_t Be32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
           | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The octets of a cEMI L_Data frame after the additional information, when it is complete:
// control 1, control 2, source, destination, NPDU length n, then n + 1 octets of TPDU.
bool LDatenRahmen(const std::uint8_t* c, std::size_t n, std::size_t& nStart)
{
    if (n < 2)
        return false;
    nStart = 2 + static_cast<std::size_t>(c[1]);
    return nStart + 8 <= n && nStart + 8 + c[nStart + 6] == n;
}

std::string StatusText(std::uint8_t b)
{
    switch (b)
    {
    case 0x21: return "unknown connection (E_CONNECTION_ID)";
    case 0x22: return "connection type not supported (E_CONNECTION_TYPE)";
    case 0x23: return "connection option not supported (E_CONNECTION_OPTION)";
    case 0x24: return "no more connections (E_NO_MORE_CONNECTIONS)";
    case 0x26: return "data connection failed (E_DATA_CONNECTION)";
    case 0x27: return "KNX connection failed (E_KNX_CONNECTION)";
    case 0x29: return "tunnelling layer not supported (E_TUNNELLING_LAYER)";
    default: break;
    }
    char sz[16];
    std::snprintf(sz, sizeof sz, "status 0x%02X", b);
    return sz;
}

} // namespace

std::string TKnxIpTunnel::HostFehler(const std::string& sHost)
{
    return Ets2::TEts2KnxIpAdresse::Fehler(sHost);
}

TKnxIpTunnel::TKnxIpTunnel(const std::string& sHost, std::uint16_t wPort, RecKnxIpZeiten zeiten)
    : m_sHost(sHost), m_wPort(wPort), m_zeiten(zeiten)
{
    if (const std::string sFehler = HostFehler(sHost); !sFehler.empty())
        throw std::invalid_argument(sFehler);
    in_addr a{};
    ::inet_pton(AF_INET, sHost.c_str(), &a);
    if (wPort == 0)
        throw std::invalid_argument("port 0 is not a KNXnet/IP port");
    m_dwServer = ntohl(a.s_addr);

    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_addr = a;
    ziel.sin_port = htons(wPort);
    // Our address toward the server: the one the kernel routes from (a connected probe socket).
    if (int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); fd >= 0)
    {
        sockaddr_in lokal{};
        socklen_t nLen = sizeof lokal;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&lokal), &nLen) == 0)
            m_dwLokal = ntohl(lokal.sin_addr.s_addr);
        ::close(fd);
    }
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        throw std::runtime_error("no UDP socket");
    sockaddr_in bind{};
    bind.sin_family = AF_INET;
    bind.sin_addr.s_addr = htonl(m_dwLokal);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&bind), sizeof bind) != 0)
    {
        ::close(m_fd);
        throw std::runtime_error("cannot bind a UDP socket toward " + Ziel());
    }
    sockaddr_in lokal{};
    socklen_t nLen = sizeof lokal;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&lokal), &nLen);
    m_wLokalPort = ntohs(lokal.sin_port);
    // Connected to the server's control endpoint, so that the kernel reports what it knows at
    // once: no route (here or at the first datagram) and a port where nothing listens (the next
    // receive after the ICMP answer). Datagrams from other senders never reach the socket.
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) == 0)
        m_bVerbunden = true;
    else
        m_nSocketFehler = errno;
}

TKnxIpTunnel::~TKnxIpTunnel()
{
    Schliessen();
    ::close(m_fd);
}

std::string TKnxIpTunnel::Ziel() const
{
    return m_sHost + ":" + std::to_string(m_wPort);
}

void TKnxIpTunnel::Log(const std::string& s) const
{
    if (m_fnLog)
        m_fnLog("KNXnet/IP " + Ziel() + ": " + s);
}

std::vector<std::uint8_t> TKnxIpTunnel::Hpai() const
{
    std::vector<std::uint8_t> v = {0x08, 0x01};
    for (int i = 3; i >= 0; --i)
        v.push_back(static_cast<std::uint8_t>(m_dwLokal >> (8 * i)));
    Wort(v, m_wLokalPort);
    return v;
}

std::vector<std::uint8_t> TKnxIpTunnel::KanalAnfrage(TEnumKnxIpDienst::TEnum eDienst) const
{
    std::vector<std::uint8_t> v = Kopf(eDienst);
    v.push_back(m_bKanal);
    v.push_back(0);
    const std::vector<std::uint8_t> hpai = Hpai();
    v.insert(v.end(), hpai.begin(), hpai.end());
    Laenge(v);
    return v;
}

void TKnxIpTunnel::SendenAn(const std::vector<std::uint8_t>& d, bool bDaten)
{
    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_addr.s_addr = htonl(m_dwServer);
    ziel.sin_port = htons(bDaten && m_wDatenPort ? m_wDatenPort : m_wPort);
    // A datagram that cannot go out counts as lost: the waits and repeats handle it, unless the
    // kernel said why (no route, a refused port): then the wait ends at once.
    if (::sendto(m_fd, d.data(), d.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) < 0)
        SocketFehler(errno);
}

void TKnxIpTunnel::SocketFehler(int nFehler)
{
    if (nFehler != ECONNREFUSED && nFehler != ENETUNREACH && nFehler != EHOSTUNREACH && nFehler != ENETDOWN
        && nFehler != EHOSTDOWN)
        return;
    m_nSocketFehler = nFehler;
    const std::string sGrund = nFehler == ECONNREFUSED ? std::string("port refused (nothing listens there)")
                                                       : "no route: " + std::string(std::strerror(nFehler));
    if (m_bVerbinden)
    {
        m_bVerbinden = false;
        m_sGrund = sGrund;
    }
    m_bTrennen = false;
    Verloren(sGrund, false);
}

bool TKnxIpTunnel::Oeffnen()
{
    if (m_bOffen)
        return true;
    std::vector<std::uint8_t> v = Kopf(TEnumKnxIpDienst::ConnectRequest);
    const std::vector<std::uint8_t> hpai = Hpai();
    v.insert(v.end(), hpai.begin(), hpai.end());   // control endpoint
    v.insert(v.end(), hpai.begin(), hpai.end());   // data endpoint
    v.insert(v.end(), {0x04, bTunnelVerbindung, bTunnelLinkLayer, 0x00});
    Laenge(v);
    m_bVerbinden = true;
    m_sGrund.clear();
    m_wDatenPort = 0;
    m_bFremdeAntwort = false;
    if (!m_bVerbunden && m_nSocketFehler != 0)
    {
        // The kernel knew no way there when the socket was connected: try again, once per opening.
        sockaddr_in ziel{};
        ziel.sin_family = AF_INET;
        ziel.sin_addr.s_addr = htonl(m_dwServer);
        ziel.sin_port = htons(m_wPort);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) == 0)
        {
            m_bVerbunden = true;
            m_nSocketFehler = 0;
        }
        else
            m_nSocketFehler = errno;
    }
    if (m_nSocketFehler == ENETUNREACH || m_nSocketFehler == EHOSTUNREACH)
    {
        // Nothing can go out: no way there.
        m_bVerbinden = false;
        m_sGrund = "no route: " + std::string(std::strerror(m_nSocketFehler));
        Log("no tunnel: " + m_sGrund);
        return false;
    }
    m_nSocketFehler = 0;
    // Every deadline is taken before the datagram goes out, so that a peer's answer (or a test
    // moving the clock) can never come before it.
    const std::uint64_t qwBis = GetTickCount64() + m_zeiten.nVerbindenMs;
    SendenAn(v, false);
    Warten([this] { return !m_bVerbinden; }, qwBis, false);
    if (m_bVerbinden)
    {
        m_bVerbinden = false;
        m_sGrund = m_bFremdeAntwort ? "an answer that is no KNXnet/IP" : "no answer";
    }
    if (m_bOffen)
    {
        char sz[64];
        std::snprintf(sz, sizeof sz, "tunnel open, channel %u, address %u.%u.%u", m_bKanal, m_wAdresse >> 12,
                      (m_wAdresse >> 8) & 0xF, m_wAdresse & 0xFF);
        Log(sz);
    }
    else
        Log("no tunnel: " + m_sGrund);
    return m_bOffen;
}

bool TKnxIpTunnel::Bereit()
{
    if (m_bOffen && !m_bZustandOffen && GetTickCount64() - m_qwLetzterZustandMs >= m_zeiten.nHerzschlagMs)
    {
        Herzschlag();
        Warten([this] { return !m_bZustandOffen; }, GetTickCount64() + 4ull * m_zeiten.nZustandMs, true);
    }
    if (!m_bOffen && m_qwSperreBisMs && GetTickCount64() < *m_qwSperreBisMs)
        return false;
    m_qwSperreBisMs.reset();
    if (Oeffnen())
        return true;
    m_qwSperreBisMs = GetTickCount64() + m_zeiten.nSperreMs;
    Log("no new attempt for " + std::to_string(m_zeiten.nSperreMs) + " ms");
    return false;
}

void TKnxIpTunnel::Schliessen()
{
    if (!m_bOffen)
        return;
    const std::vector<std::uint8_t> v = KanalAnfrage(TEnumKnxIpDienst::DisconnectRequest);
    // Closed and without its address at once: nothing sends from it while the response is awaited.
    m_bOffen = false;
    m_wAdresse = 0;
    m_bTrennen = true;
    // The response is awaited briefly: a server that went away must not hold up the way out.
    const std::uint64_t qwBis = GetTickCount64() + m_zeiten.nAckMs;
    SendenAn(v, false);
    Warten([this] { return !m_bTrennen; }, qwBis, false);
    m_bTrennen = false;
    m_sGrund = "closed";
    m_eingang.clear();
    Log("tunnel closed");
}

void TKnxIpTunnel::Verloren(const std::string& sGrund, bool bDisconnectSenden)
{
    if (!m_bOffen)
        return;
    if (bDisconnectSenden)
    {
        SendenAn(KanalAnfrage(TEnumKnxIpDienst::DisconnectRequest), false);
    }
    m_bOffen = false;
    m_wAdresse = 0;
    m_bZustandOffen = false;
    m_bAckOffen = m_bConOffen = false;
    m_eingang.clear();
    m_sGrund = sGrund;
    Log("tunnel lost: " + sGrund);
}

TEnumKnxIpSenden::TEnum TKnxIpTunnel::Senden(const std::vector<std::uint8_t>& cemi)
{
    if (!m_bOffen)
        return TEnumKnxIpSenden::TunnelWeg;
    std::size_t nStart = 0;
    if (!LDatenRahmen(cemi.data(), cemi.size(), nStart))
        return TEnumKnxIpSenden::Fehler;
    std::vector<std::uint8_t> v = Kopf(TEnumKnxIpDienst::TunnellingRequest);
    v.insert(v.end(), {0x04, m_bKanal, m_bSendeZaehler, 0x00});
    v.insert(v.end(), cemi.begin(), cemi.end());
    Laenge(v);
    // The confirmation repeats the frame: destination, length and TPDU must be ours (the server may
    // fill in the source and the control fields).
    m_conZiel.assign(cemi.begin() + static_cast<std::ptrdiff_t>(nStart + 4), cemi.end());
    m_bAckOffen = true;
    m_bAckDa = false;
    m_bConOffen = true;
    m_bConDa = m_bConFehler = false;
    std::uint64_t qwGesendet = 0;
    for (int i = 0; i < 2 && !m_bAckDa && m_bOffen; ++i)
    {
        qwGesendet = GetTickCount64();
        SendenAn(v, true);
        Warten([this] { return m_bAckDa; }, qwGesendet + m_zeiten.nAckMs, true);
    }
    m_bAckOffen = false;
    if (!m_bOffen)
        return TEnumKnxIpSenden::TunnelWeg;
    if (!m_bAckDa)
    {
        Verloren("no TUNNELLING_ACK", true);
        return TEnumKnxIpSenden::TunnelWeg;
    }
    ++m_bSendeZaehler;
    if (m_bAckStatus != 0)
    {
        Verloren("the server refused the frame: " + StatusText(m_bAckStatus), true);
        return TEnumKnxIpSenden::TunnelWeg;
    }
    // The confirmation is due nBestaetigungMs after the frame went out.
    Warten([this] { return m_bConDa; }, qwGesendet + m_zeiten.nBestaetigungMs, true);
    m_bConOffen = false;
    if (!m_bOffen)
        return TEnumKnxIpSenden::TunnelWeg;
    return m_bConDa && !m_bConFehler ? TEnumKnxIpSenden::Bestaetigt : TEnumKnxIpSenden::Fehler;
}

std::optional<std::vector<std::uint8_t>> TKnxIpTunnel::Empfangen(std::uint32_t nMs)
{
    Warten([this] { return !m_eingang.empty(); }, GetTickCount64() + nMs, true);
    if (m_eingang.empty())
        return std::nullopt;
    std::vector<std::uint8_t> r = std::move(m_eingang.front());
    m_eingang.pop_front();
    return r;
}

void TKnxIpTunnel::Herzschlag()
{
    if (!m_bOffen)
        return;
    const std::uint64_t qwJetzt = GetTickCount64();
    if (m_bZustandOffen && qwJetzt - m_qwZustandGesendetMs < m_zeiten.nZustandMs)
        return;
    if (!m_bZustandOffen && qwJetzt - m_qwLetzterZustandMs < m_zeiten.nHerzschlagMs)
        return;
    if (m_bZustandOffen && m_nZustandVersuche >= nZustandVersuche)
    {
        Verloren("no CONNECTIONSTATE_RESPONSE", true);
        return;
    }
    const std::vector<std::uint8_t> v = KanalAnfrage(TEnumKnxIpDienst::ConnectionstateRequest);
    m_nZustandVersuche = m_bZustandOffen ? m_nZustandVersuche + 1 : 1;
    m_bZustandOffen = true;
    m_qwZustandGesendetMs = qwJetzt;
    SendenAn(v, false);
}

bool TKnxIpTunnel::Warten(const std::function<bool()>& fnFertig, std::uint64_t qwBisMs, bool bOffenNoetig)
{
    std::array<std::uint8_t, 1024> buf{};
    for (;;)
    {
        if (fnFertig())
            return true;
        Herzschlag();
        if (bOffenNoetig && !m_bOffen)
            return false;
        const std::uint64_t qwJetzt = GetTickCount64();
        if (qwJetzt >= qwBisMs)
            return false;
        // Under a test clock time moves only when the test moves it: short real slices, the clock
        // read after each.
        const int nScheibe = TClock::Current().IsManual() ? 2 : static_cast<int>(std::min<std::uint64_t>(qwBisMs - qwJetzt, 100));
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, nScheibe) <= 0)
            continue;
        for (;;)
        {
            sockaddr_in von{};
            socklen_t nLen = sizeof von;
            const ssize_t n = ::recvfrom(m_fd, buf.data(), buf.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&von), &nLen);
            if (n < 0)
            {
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                {
                    SocketFehler(errno);
                    if (fnFertig())
                        return true;
                    if (m_nSocketFehler != 0)
                        return false;
                }
                break;
            }
            // A datagram longer than any KNXnet/IP frame we read is dropped whole.
            if (static_cast<std::size_t>(n) <= buf.size() && nLen >= sizeof von && von.sin_family == AF_INET)
                Datagramm(buf.data(), static_cast<std::size_t>(n), ntohl(von.sin_addr.s_addr), ntohs(von.sin_port));
            if (fnFertig())
                return true;
            // A flood of datagrams must not hold the wait past its deadline or the heartbeat.
            if (GetTickCount64() >= qwBisMs)
                break;
        }
    }
}

void TKnxIpTunnel::Datagramm(const std::uint8_t* p, std::size_t n, std::uint32_t dwIp, std::uint16_t wPort)
{
    if (dwIp != m_dwServer || (wPort != m_wPort && (m_wDatenPort == 0 || wPort != m_wDatenPort)))
        return;
    if (n < 6 || p[0] != bKopfLaenge || p[1] != bVersion || Be16(p + 4) != n)
    {
        m_bFremdeAntwort = true;   // the server's host answered, but not in KNXnet/IP
        return;
    }
    const std::uint16_t wDienst = Be16(p + 2);
    switch (wDienst)
    {
    case TEnumKnxIpDienst::ConnectResponse:
    {
        if (!m_bVerbinden || n < 8)
            return;
        if (p[7] != 0)
        {
            m_bVerbinden = false;
            m_sGrund = "refused: " + StatusText(p[7]);
            return;
        }
        if (n != 20 || p[8] != 0x08 || p[9] != 0x01 || p[16] != 0x04 || p[17] != bTunnelVerbindung)
            return;
        const std::uint32_t dwDaten = Be32(p + 10);
        const std::uint16_t wDaten = Be16(p + 14);
        m_bVerbinden = false;
        m_bKanal = p[6];
        if (dwDaten != 0 && dwDaten != m_dwServer)
        {
            // We send to no host but the one the user named: the channel is given back.
            m_bOffen = true;
            Verloren("the server named another host as its data endpoint", true);
            m_sGrund = "refused: the server named another host as its data endpoint";
            return;
        }
        m_wDatenPort = wDaten != 0 ? wDaten : m_wPort;
        if (m_wDatenPort != m_wPort && m_bVerbunden)
        {
            // The data endpoint is another port: the socket takes datagrams from both (the check of
            // the sender stays), and a refused port is seen only by the waits running out.
            sockaddr_in keins{};
            keins.sin_family = AF_UNSPEC;
            ::connect(m_fd, reinterpret_cast<const sockaddr*>(&keins), sizeof keins);
            m_bVerbunden = false;
        }
        m_wAdresse = Be16(p + 18);
        m_bSendeZaehler = m_bEmpfangZaehler = 0;
        m_bZustandOffen = false;
        m_qwLetzterZustandMs = GetTickCount64();
        m_eingang.clear();
        m_bOffen = true;
        ++m_nOeffnungen;
        return;
    }
    case TEnumKnxIpDienst::ConnectionstateResponse:
        if (!m_bOffen || n != 8 || p[6] != m_bKanal || !m_bZustandOffen)
            return;
        if (p[7] != 0)
        {
            Verloren("the server lost the connection: " + StatusText(p[7]), true);
            return;
        }
        // The interval counts from the request, so that a slow answer does not stretch it.
        m_bZustandOffen = false;
        m_qwLetzterZustandMs = m_qwZustandGesendetMs;
        return;
    case TEnumKnxIpDienst::DisconnectRequest:
    {
        if (!m_bOffen || n != 16 || p[6] != m_bKanal)
            return;
        std::vector<std::uint8_t> v = Kopf(TEnumKnxIpDienst::DisconnectResponse);
        v.push_back(m_bKanal);
        v.push_back(0);
        Laenge(v);
        SendenAn(v, false);
        Verloren("the server closed the tunnel", false);
        return;
    }
    case TEnumKnxIpDienst::DisconnectResponse:
        if (m_bTrennen && n == 8 && p[6] == m_bKanal)
            m_bTrennen = false;
        return;
    case TEnumKnxIpDienst::TunnellingAck:
        if (!m_bOffen || !m_bAckOffen || n != 10 || p[6] != 0x04 || p[7] != m_bKanal || p[8] != m_bSendeZaehler)
            return;
        m_bAckDa = true;
        m_bAckStatus = p[9];
        return;
    case TEnumKnxIpDienst::TunnellingRequest:
    {
        if (!m_bOffen || n < 12 || p[6] != 0x04 || p[7] != m_bKanal)
            return;
        const std::uint8_t bZaehler = p[8];
        const bool bErwartet = bZaehler == m_bEmpfangZaehler;
        if (!bErwartet && bZaehler != static_cast<std::uint8_t>(m_bEmpfangZaehler - 1))
            return;
        std::vector<std::uint8_t> ack = Kopf(TEnumKnxIpDienst::TunnellingAck);
        ack.insert(ack.end(), {0x04, m_bKanal, bZaehler, 0x00});
        Laenge(ack);
        SendenAn(ack, true);
        if (!bErwartet)
            return;   // a repetition of the one taken last
        ++m_bEmpfangZaehler;
        const std::uint8_t* c = p + 10;
        const std::size_t nc = n - 10;
        std::size_t nStart = 0;
        if (!LDatenRahmen(c, nc, nStart))
            return;
        if (c[0] == PanelSim::TEnumCemiNachricht::LDataInd)
        {
            if (m_eingang.size() >= nWarteschlange)
                m_eingang.pop_front();
            m_eingang.emplace_back(c, c + nc);
        }
        else if (c[0] == PanelSim::TEnumCemiNachricht::LDataCon && m_bConOffen && !m_bConDa
                 && std::equal(m_conZiel.begin(), m_conZiel.end(), c + nStart + 4, c + nc))
        {
            m_bConDa = true;
            m_bConFehler = (c[nStart] & 0x01) != 0;
        }
        return;
    }
    default:
        return;
    }
}

} // namespace KnxIp
