// TKnxIpTunnel: a KNXnet/IP tunnelling client (UDP) with one tunnel connection on the link layer
// to the one server the user named; it carries cEMI frames and knows nothing of their contents
// beyond the message code.
//
// Calls come from one thread at a time; nothing runs between calls (no thread of its own).
//
//   closed --Oeffnen: CONNECT_REQUEST, CONNECT_RESPONSE status 0--> open
//   open --Senden: TUNNELLING_REQUEST (sequence counter), TUNNELLING_ACK (one repeat after the
//          ACK time-out), then the L_Data.con of the frame--> open
//   open --no ACK after the repeat, a refused ACK, heartbeat lost, DISCONNECT_REQUEST of the
//          server, Schliessen, destruction--> closed (we send DISCONNECT_REQUEST unless the
//          server sent one: then we answer it with DISCONNECT_RESPONSE)
// While a call waits, a CONNECTIONSTATE_REQUEST goes out every nHerzschlagMs; its response is
// awaited nZustandMs, three requests in all, before the tunnel counts as lost. A call after a
// longer pause first asks for the connection's state.
//
// Receive path (Datagramm): only datagrams from the server's host and one of its two endpoints
// (control, data) whose header is sound and whose length field matches the datagram are read;
// the rest is dropped. A TUNNELLING_REQUEST on our channel with the expected sequence counter is
// acknowledged and taken, one with the previous counter acknowledged again and dropped, any other
// (another channel, another counter) dropped. Of the cEMI frames, L_Data.ind frames queue for
// Empfangen (at most nWarteschlange, the oldest dropped) and an L_Data.con that repeats the frame
// sent (destination, length, TPDU) confirms it; everything else is dropped. Time is the one clock's (TClock): under a test clock the client waits
// on its socket in short real slices until the clock passes the deadline, so a test's peer ends a
// wait by advancing the clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KnxIp
{

class TEnumKnxIpDienst
{
public:
    enum TEnum : std::uint16_t
    {
        ConnectRequest = 0x0205,
        ConnectResponse = 0x0206,
        ConnectionstateRequest = 0x0207,
        ConnectionstateResponse = 0x0208,
        DisconnectRequest = 0x0209,
        DisconnectResponse = 0x020A,
        TunnellingRequest = 0x0420,
        TunnellingAck = 0x0421
    };
};

// What became of a frame sent.
class TEnumKnxIpSenden
{
public:
    enum TEnum : std::uint8_t
    {
        Bestaetigt,    // L_Data.con without error: the frame went out and was acknowledged
        Fehler,        // L_Data.con with error, or none in time: the frame was not taken on the line
        TunnelWeg      // no tunnel (not open, lost on the way): the frame may not have gone out
    };
};

struct RecKnxIpZeiten
{
    std::uint32_t nVerbindenMs = 10000;     // CONNECT_RESPONSE, DISCONNECT_RESPONSE
    std::uint32_t nAckMs = 1000;            // TUNNELLING_ACK; then one repeat
    std::uint32_t nBestaetigungMs = 3000;   // L_Data.con, from the (last) sending of the frame
    std::uint32_t nHerzschlagMs = 60000;    // CONNECTIONSTATE_REQUEST interval
    std::uint32_t nZustandMs = 10000;       // CONNECTIONSTATE_RESPONSE
    std::uint32_t nSperreMs = 10000;        // after a failed opening in Bereit: no new attempt
};

class TKnxIpTunnel
{
public:
    static constexpr std::uint16_t wStandardPort = 3671;
    static constexpr std::size_t nWarteschlange = 256;

    // Why sHost cannot name an interface (an IPv6 address, no IPv4 address, the any, broadcast or a
    // multicast address); empty when it can.
    static std::string HostFehler(const std::string& sHost);
    // sHost: an IPv4 address in dotted form (a name is not looked up; HostFehler refuses it with
    // std::invalid_argument). Opens the socket only, connected to the server's control endpoint.
    TKnxIpTunnel(const std::string& sHost, std::uint16_t wPort, RecKnxIpZeiten zeiten = {});
    ~TKnxIpTunnel();
    TKnxIpTunnel(const TKnxIpTunnel&) = delete;
    TKnxIpTunnel& operator=(const TKnxIpTunnel&) = delete;

    // Opens the tunnel unless it is open; false when no server answered in time or it refused
    // (Grund() says which).
    bool Oeffnen();
    bool IstOffen() const { return m_bOffen; }
    // How many times a channel was opened: a caller that sees it change knows the tunnel is a new
    // one, also where Bereit() found the old one lost and opened another in the same call.
    std::uint32_t Oeffnungen() const { return m_nOeffnungen; }
    // Before a call: opens the tunnel when it is closed; after a pause of nHerzschlagMs or more it
    // first asks for the connection's state and opens anew when the server has lost it. false: no
    // tunnel. When an opening here failed, Bereit answers false at once for nSperreMs (Grund()
    // keeps the reason), so that the calls after a lost line fail fast instead of each waiting out
    // nVerbindenMs; the first call after that tries again.
    bool Bereit();
    // DISCONNECT_REQUEST and its response (awaited nAckMs); nothing when closed.
    void Schliessen();
    // Sends one cEMI L_Data.req frame and waits for its ACK and L_Data.con.
    TEnumKnxIpSenden::TEnum Senden(const std::vector<std::uint8_t>& cemi);
    // The next L_Data.ind frame (cEMI) that came in, waiting up to nMs; nullopt when none came or
    // the tunnel closed.
    std::optional<std::vector<std::uint8_t>> Empfangen(std::uint32_t nMs);

    // The individual address the server gave the tunnel (CRD); 0 while closed.
    std::uint16_t EigeneAdresse() const { return m_wAdresse; }
    std::uint8_t Kanal() const { return m_bKanal; }
    // The sequence counter expected of the server's next TUNNELLING_REQUEST.
    std::uint8_t EmpfangZaehler() const { return m_bEmpfangZaehler; }
    // Why the last Oeffnen failed or the tunnel closed, for the user: "no answer", "no route: ...",
    // "port refused (...)", "an answer that is no KNXnet/IP", "refused: ..." (the server's status).
    const std::string& Grund() const { return m_sGrund; }
    // "HOST:PORT".
    std::string Ziel() const;
    // A line per event for --verbose (connect, lost, refused), when set.
    void SetLog(std::function<void(const std::string&)> fn) { m_fnLog = std::move(fn); }

    // The receive path: one datagram from dwIp:wPort (host byte order). Public for the tests.
    void Datagramm(const std::uint8_t* p, std::size_t n, std::uint32_t dwIp, std::uint16_t wPort);

private:
    void SendenAn(const std::vector<std::uint8_t>& d, bool bDaten);
    // The kernel refused a datagram or reported an ICMP error (no route, a refused port): an
    // opening under way fails and an open tunnel is lost, at once. Other errors are left to the waits.
    void SocketFehler(int nFehler);
    // Reads datagrams until fnFertig() holds or the clock reaches qwBisMs; keeps the heartbeat.
    // false: the deadline passed (or the tunnel closed, when bOffenNoetig).
    bool Warten(const std::function<bool()>& fnFertig, std::uint64_t qwBisMs, bool bOffenNoetig);
    void Herzschlag();
    void Verloren(const std::string& sGrund, bool bDisconnectSenden);
    std::vector<std::uint8_t> Hpai() const;
    // CONNECTIONSTATE_REQUEST or DISCONNECT_REQUEST: channel, reserved, our control endpoint.
    std::vector<std::uint8_t> KanalAnfrage(TEnumKnxIpDienst::TEnum eDienst) const;
    void Log(const std::string& s) const;

    std::string m_sHost;
    std::uint16_t m_wPort;
    std::uint32_t m_dwServer = 0;          // host byte order
    RecKnxIpZeiten m_zeiten;
    int m_fd = -1;
    std::uint32_t m_dwLokal = 0;           // our address toward the server, host byte order
    std::uint16_t m_wLokalPort = 0;
    bool m_bVerbunden = false;             // the socket is connected to the control endpoint
    int m_nSocketFehler = 0;               // the kernel's last report (errno), 0: none
    bool m_bFremdeAntwort = false;         // the server's host sent something that is no KNXnet/IP

    // The connection.
    bool m_bOffen = false;
    std::uint32_t m_nOeffnungen = 0;
    bool m_bVerbinden = false;             // a CONNECT_REQUEST is out
    bool m_bTrennen = false;               // a DISCONNECT_REQUEST of ours is out
    std::uint8_t m_bKanal = 0;
    std::uint16_t m_wDatenPort = 0;        // the server's data endpoint
    std::uint16_t m_wAdresse = 0;
    std::uint8_t m_bSendeZaehler = 0;      // of our next TUNNELLING_REQUEST
    std::uint8_t m_bEmpfangZaehler = 0;    // expected of the server's next one
    std::string m_sGrund;
    std::optional<std::uint64_t> m_qwSperreBisMs;   // Bereit's hold-off after a failed opening

    // The frame under way.
    bool m_bAckOffen = false;
    bool m_bAckDa = false;
    std::uint8_t m_bAckStatus = 0;
    bool m_bConOffen = false;
    bool m_bConDa = false;
    bool m_bConFehler = false;
    std::vector<std::uint8_t> m_conZiel;   // the frame sent from its destination on

    // Heartbeat.
    std::uint64_t m_qwLetzterZustandMs = 0;
    bool m_bZustandOffen = false;
    int m_nZustandVersuche = 0;
    std::uint64_t m_qwZustandGesendetMs = 0;

    std::deque<std::vector<std::uint8_t>> m_eingang;
    std::function<void(const std::string&)> m_fnLog;
};

} // namespace KnxIp
