// KnxIpTestPeer: a UDP socket in the test that plays the KNXnet/IP server, and the literal frames
// it sends, written out from the standard's layouts (independent of the client's own builders).
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace KnxIpTest
{

using Bytes = std::vector<std::uint8_t>;

// The left operand is taken by value, so the caller's bytes stay as they were. Bytes is a plain
// std::vector, so argument lookup does not find this operator: code outside the namespace needs a
// using directive.
inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string Hex(const Bytes& v)
{
    std::string s;
    // Room for two hex digits, the space and the terminating zero.
    char sz[4];
    for (std::uint8_t b : v)
    {
        std::snprintf(sz, sizeof sz, "%02X ", b);
        s += sz;
    }
    return s;
}

// Header with the total length.
inline Bytes Knx(std::uint16_t wDienst, const Bytes& body)
{
    // The length field counts the six header bytes too: a four-byte TunnelAck body gives 10, sent
    // as 00 0A, high byte first.
    const std::size_t n = 6 + body.size();
    return Bytes{0x06, 0x10, static_cast<std::uint8_t>(wDienst >> 8), static_cast<std::uint8_t>(wDienst),
                 static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)}
           + body;
}

inline Bytes ConnectResponse(std::uint8_t bKanal, std::uint8_t bStatus, std::uint16_t wPort, std::uint16_t wAdresse = 0x11F0,
                             std::uint32_t dwIp = 0x7F000001)
{
    // A refusal ends after the status, eight bytes in all; port, address and IP are then ignored.
    // An acceptance has 20 bytes.
    if (bStatus != 0)
        return Knx(0x0206, {bKanal, bStatus});
    return Knx(0x0206, {bKanal, 0x00, 0x08, 0x01, static_cast<std::uint8_t>(dwIp >> 24), static_cast<std::uint8_t>(dwIp >> 16),
                        static_cast<std::uint8_t>(dwIp >> 8), static_cast<std::uint8_t>(dwIp),
                        static_cast<std::uint8_t>(wPort >> 8), static_cast<std::uint8_t>(wPort), 0x04, 0x04,
                        static_cast<std::uint8_t>(wAdresse >> 8), static_cast<std::uint8_t>(wAdresse)});
}
// Six header bytes and four connection bytes come before the cEMI frame, so it starts at offset 10
// and the sequence counter is at offset 8.
inline Bytes TunnelRequest(std::uint8_t bKanal, std::uint8_t bSeq, const Bytes& cemi)
{
    return Knx(0x0420, Bytes{0x04, bKanal, bSeq, 0x00} + cemi);
}
inline Bytes TunnelAck(std::uint8_t bKanal, std::uint8_t bSeq, std::uint8_t bStatus = 0)
{
    return Knx(0x0421, {0x04, bKanal, bSeq, bStatus});
}
inline Bytes ZustandResponse(std::uint8_t bKanal, std::uint8_t bStatus)
{
    return Knx(0x0208, {bKanal, bStatus});
}
inline Bytes DisconnectRequest(std::uint8_t bKanal, std::uint16_t wPort)
{
    return Knx(0x0209, {bKanal, 0x00, 0x08, 0x01, 0x7F, 0x00, 0x00, 0x01, static_cast<std::uint8_t>(wPort >> 8),
                        static_cast<std::uint8_t>(wPort)});
}
inline Bytes DisconnectResponse(std::uint8_t bKanal)
{
    return Knx(0x020A, {bKanal, 0x00});
}

// cEMI frames: T_Connect from the tunnel (1.1.240) to 1.1.5 as L_Data.req, its .con, and a T_ACK
// of 1.1.5 as L_Data.ind.
inline const Bytes abReq = {0x11, 0x00, 0xB0, 0x60, 0x11, 0xF0, 0x11, 0x05, 0x00, 0x80};
// Differs from abReq in the message code alone, so destination, length and TPDU match and the
// client can take it as the confirmation.
inline const Bytes abCon = {0x2E, 0x00, 0xB0, 0x60, 0x11, 0xF0, 0x11, 0x05, 0x00, 0x80};
// The control byte is B1 instead of B0: its lowest bit set reports the error.
inline const Bytes abConFehler = {0x2E, 0x00, 0xB1, 0x60, 0x11, 0xF0, 0x11, 0x05, 0x00, 0x80};
// Source and destination are swapped against abReq, as the frame travels from the device to the
// tunnel.
inline const Bytes abInd = {0x29, 0x00, 0xB0, 0x60, 0x11, 0x05, 0x11, 0xF0, 0x00, 0xC2};

// Serves one client at a time: each datagram received makes its sender the target of Senden.
// Before the first one, a target must be set with SetClient.
class TTestPeer
{
public:
    explicit TTestPeer(const char* pszIp = "127.0.0.1", std::uint16_t wPort = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, pszIp, &a.sin_addr);
        a.sin_port = htons(wPort);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::runtime_error(std::string("test peer: cannot bind ") + pszIp);
        // With wPort 0 the kernel picks a free port at bind, so the real number has to be read
        // back.
        socklen_t n = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
        m_wPort = ntohs(a.sin_port);
    }
    ~TTestPeer() { ::close(m_fd); }
    TTestPeer(const TTestPeer&) = delete;
    TTestPeer& operator=(const TTestPeer&) = delete;

    std::uint16_t Port() const { return m_wPort; }

    // The next datagram (its sender becomes the client), waiting up to nRealMs of real time.
    std::optional<Bytes> Empfangen(int nRealMs = 5000)
    {
        pollfd p{m_fd, POLLIN, 0};
        // The wait runs in real time whatever a test clock says; a time-out and a poll error both
        // give nullopt.
        if (::poll(&p, 1, nRealMs) <= 0)
            return std::nullopt;
        Bytes v(1500);
        socklen_t n = sizeof m_client;
        const ssize_t r = ::recvfrom(m_fd, v.data(), v.size(), 0, reinterpret_cast<sockaddr*>(&m_client), &n);
        if (r < 0)
            return std::nullopt;
        // Cut to the bytes received; an empty datagram thus gives an empty vector, not nullopt.
        v.resize(static_cast<std::size_t>(r));
        return v;
    }
    // The next datagram, which must be of service wDienst.
    Bytes Erwarten(std::uint16_t wDienst, int nRealMs = 5000)
    {
        const std::optional<Bytes> v = Empfangen(nRealMs);
        if (!v)
        {
            // Failures here are recorded without ending the test, so a caller may go on with an
            // empty vector and must not index it unchecked.
            ADD_FAILURE() << "test peer: no datagram, expected service " << std::hex << wDienst;
            return {};
        }
        EXPECT_GE(v->size(), 6u);
        // EXPECT_GE does not return on a short datagram, so the size is tested again before bytes
        // 2 and 3 are read.
        if (v->size() >= 4)
        {
            EXPECT_EQ(((*v)[2] << 8 | (*v)[3]), wDienst) << Hex(*v);
        }
        return *v;
    }
    void Senden(const Bytes& v) const
    {
        ::sendto(m_fd, v.data(), v.size(), 0, reinterpret_cast<const sockaddr*>(&m_client), sizeof m_client);
    }
    // The client's port as its first datagram showed it.
    std::uint16_t ClientPort() const { return ntohs(m_client.sin_port); }
    // Holds only until the next datagram arrives, whose sender replaces it.
    void SetClient(const sockaddr_in& a) { m_client = a; }
    const sockaddr_in& Client() const { return m_client; }

private:
    int m_fd = -1;
    std::uint16_t m_wPort = 0;
    sockaddr_in m_client{};
};

} // namespace KnxIpTest
