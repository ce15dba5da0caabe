// The tunnelling client against a scripted peer (a UDP socket in the test playing the server):
// the frames it sends byte for byte, the ACK lost and repeated, a request repeated by the server,
// the heartbeat lost, a DISCONNECT of the server, datagrams from another host, port or channel.
// The client runs under a test clock; the peer ends a wait by moving the clock.
#include "KnxIpTestPeer.h"
#include "TClock.h"
#include "TKnxIpTunnel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace KnxIp;
using namespace KnxIpTest;

namespace
{

constexpr std::uint8_t bKanal = 7;

class KnxIpTunnel : public ::testing::Test
{
public:
    // Plays fnSkript in the peer's thread while fnClient runs here.
    template <class FSkript, class FClient>
    void Spielen(FSkript fnSkript, FClient fnClient)
    {
        std::thread t(fnSkript);
        fnClient();
        t.join();
    }
    Bytes HpaiClient() const
    {
        const std::uint16_t w = peer.ClientPort();
        return {0x08, 0x01, 0x7F, 0x00, 0x00, 0x01, static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
    }
    // The peer's half of opening: the request byte for byte, the response.
    void Annehmen()
    {
        const Bytes v = peer.Erwarten(0x0205);
        EXPECT_EQ(Hex(v), Hex(Bytes{0x06, 0x10, 0x02, 0x05, 0x00, 0x1A} + HpaiClient() + HpaiClient()
                                + Bytes{0x04, 0x04, 0x02, 0x00}));
        peer.Senden(ConnectResponse(bKanal, 0, peer.Port()));
    }
    // The peer's half of closing.
    void Trennen()
    {
        const Bytes v = peer.Erwarten(0x0209);
        EXPECT_EQ(Hex(v), Hex(Bytes{0x06, 0x10, 0x02, 0x09, 0x00, 0x10, bKanal, 0x00} + HpaiClient()));
        peer.Senden(DisconnectResponse(bKanal));
    }
    // A frame whose ACK is lost twice: the tunnel is given up (DISCONNECT_REQUEST).
    void AckVerlieren()
    {
        TEnumKnxIpSenden::TEnum e{};
        Spielen(
            [this] {
                peer.Erwarten(0x0420);
                clock.Advance(1000);
                peer.Erwarten(0x0420);
                clock.Advance(1000);
                Trennen();
            },
            [&] { e = tunnel.Senden(abReq); });
        EXPECT_EQ(e, TEnumKnxIpSenden::TunnelWeg);
    }
    void Oeffnen()
    {
        Spielen([this] { Annehmen(); }, [this] { ASSERT_TRUE(tunnel.Oeffnen()); });
    }
    // An open tunnel is closed while the peer still answers (the way out awaits the response).
    void TearDown() override
    {
        if (tunnel.IstOffen())
            Spielen([this] { Trennen(); }, [this] { tunnel.Schliessen(); });
    }

    TTestClock clock;
    TTestPeer peer;
    TKnxIpTunnel tunnel{"127.0.0.1", peer.Port()};
};

TEST_F(KnxIpTunnel, OpensSendsReceivesAndCloses)
{
    Oeffnen();
    EXPECT_EQ(tunnel.EigeneAdresse(), 0x11F0);
    EXPECT_EQ(tunnel.Kanal(), bKanal);

    TEnumKnxIpSenden::TEnum e{};
    Spielen(
        [this] {
            EXPECT_EQ(Hex(peer.Erwarten(0x0420)), Hex(TunnelRequest(bKanal, 0, abReq)));
            peer.Senden(TunnelAck(bKanal, 0));
            peer.Senden(TunnelRequest(bKanal, 0, abCon));
            EXPECT_EQ(Hex(peer.Erwarten(0x0421)), Hex(TunnelAck(bKanal, 0)));
            peer.Senden(TunnelRequest(bKanal, 1, abInd));
            EXPECT_EQ(Hex(peer.Erwarten(0x0421)), Hex(TunnelAck(bKanal, 1)));
        },
        [&] {
            e = tunnel.Senden(abReq);
            const std::optional<Bytes> ind = tunnel.Empfangen(1000);
            ASSERT_TRUE(ind);
            EXPECT_EQ(Hex(*ind), Hex(abInd));
        });
    EXPECT_EQ(e, TEnumKnxIpSenden::Bestaetigt);

    // The next frame carries the next sequence counter; a confirmation with error is no success.
    Spielen(
        [this] {
            EXPECT_EQ(Hex(peer.Erwarten(0x0420)), Hex(TunnelRequest(bKanal, 1, abReq)));
            peer.Senden(TunnelAck(bKanal, 1));
            peer.Senden(TunnelRequest(bKanal, 2, abConFehler));
            peer.Erwarten(0x0421);
        },
        [&] { e = tunnel.Senden(abReq); });
    EXPECT_EQ(e, TEnumKnxIpSenden::Fehler);
    EXPECT_TRUE(tunnel.IstOffen());

    // Mended: while the DISCONNECT_RESPONSE was awaited the tunnel reported closed yet still held its
    // address. Both go together, at the request.
    bool bOffenBeimTrennen = true;
    std::uint16_t wAdresseBeimTrennen = 1;
    Spielen(
        [&] {
            peer.Erwarten(0x0209);
            bOffenBeimTrennen = tunnel.IstOffen();
            wAdresseBeimTrennen = tunnel.EigeneAdresse();
            peer.Senden(DisconnectResponse(bKanal));
        },
        [this] { tunnel.Schliessen(); });
    EXPECT_FALSE(bOffenBeimTrennen);
    EXPECT_EQ(wAdresseBeimTrennen, 0);
    EXPECT_FALSE(tunnel.IstOffen());
    EXPECT_EQ(tunnel.EigeneAdresse(), 0);   // no address while closed
}

TEST_F(KnxIpTunnel, NoAnswerOrARefusalLeavesItClosedWithTheReason)
{
    Spielen(
        [this] {
            peer.Erwarten(0x0205);
            clock.Advance(10000);
        },
        [this] { EXPECT_FALSE(tunnel.Oeffnen()); });
    EXPECT_EQ(tunnel.Grund(), "no answer");
    Spielen(
        [this] {
            peer.Erwarten(0x0205);
            peer.Senden(ConnectResponse(bKanal, 0x24, 0));
        },
        [this] { EXPECT_FALSE(tunnel.Oeffnen()); });
    EXPECT_EQ(tunnel.Grund(), "refused: no more connections (E_NO_MORE_CONNECTIONS)");
    EXPECT_EQ(tunnel.Senden(abReq), TEnumKnxIpSenden::TunnelWeg);
    // A data endpoint on another host is not taken: the channel is given back at once.
    Spielen(
        [this] {
            peer.Erwarten(0x0205);
            peer.Senden(ConnectResponse(bKanal, 0, peer.Port(), 0x11F0, 0x0A000001));
            peer.Erwarten(0x0209);
        },
        [this] { EXPECT_FALSE(tunnel.Oeffnen()); });
    EXPECT_EQ(tunnel.Grund(), "refused: the server named another host as its data endpoint");
    // The server's host answers, but not in KNXnet/IP: said so when the wait runs out.
    Spielen(
        [this] {
            peer.Erwarten(0x0205);
            peer.Senden(Bytes{'H', 'T', 'T', 'P', '/', '1', '.', '1', ' ', '4', '0', '0'});
            // The tunnel's reader must have taken the datagram before the wait runs out: on a loaded
            // machine an at-once advance of the test clock could come first ("no answer").
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            clock.Advance(10000);
        },
        [this] { EXPECT_FALSE(tunnel.Oeffnen()); });
    EXPECT_EQ(tunnel.Grund(), "an answer that is no KNXnet/IP");
}

TEST(KnxIpTunnelHost, OnlyAnIpv4InterfaceAddressIsTaken)
{
    struct RecFall
    {
        const char* pszHost;
        const char* pszFehler;
    };
    for (const RecFall& f : {RecFall{"192.168.1.10", ""},
                             RecFall{"::1", "'::1' is an IPv6 address: only IPv4 is supported"},
                             RecFall{"[::1]", "'[::1]' is an IPv6 address: only IPv4 is supported"},
                             RecFall{"knx.local", "'knx.local' is not an IPv4 address"},
                             RecFall{"0.0.0.0", "'0.0.0.0' names no host (any address), not an interface"},
                             RecFall{"255.255.255.255", "'255.255.255.255' is the broadcast address, not an interface"},
                             RecFall{"224.0.23.12", "'224.0.23.12' is a multicast address, not an interface (tunnelling "
                                                    "needs the interface's own address)"},
                             RecFall{"239.255.255.255", "'239.255.255.255' is a multicast address, not an interface "
                                                        "(tunnelling needs the interface's own address)"}})
    {
        SCOPED_TRACE(f.pszHost);
        EXPECT_EQ(TKnxIpTunnel::HostFehler(f.pszHost), f.pszFehler);
        if (*f.pszFehler)
        {
            EXPECT_THROW(TKnxIpTunnel(f.pszHost, 3671), std::invalid_argument);
        }
    }
}

// A port where nothing listens: the kernel's answer ends the opening at once, and a server that
// goes away under an open tunnel ends the next frame at once. The test clock never moves here, so
// only the kernel's report can end the waits.
TEST(KnxIpTunnelHost, ARefusedPortEndsTheCallAtOnce)
{
    TTestClock clock;
    std::uint16_t wFrei = 0;
    {
        TTestPeer frei;
        wFrei = frei.Port();
    }
    TKnxIpTunnel leer("127.0.0.1", wFrei);
    EXPECT_FALSE(leer.Oeffnen());
    EXPECT_EQ(leer.Grund(), "port refused (nothing listens there)");

    auto pPeer = std::make_unique<TTestPeer>();
    TKnxIpTunnel tunnel("127.0.0.1", pPeer->Port());
    std::thread t([&] {
        pPeer->Erwarten(0x0205);
        pPeer->Senden(ConnectResponse(bKanal, 0, pPeer->Port()));
    });
    EXPECT_TRUE(tunnel.Oeffnen());
    t.join();
    pPeer.reset();
    EXPECT_EQ(tunnel.Senden(abReq), TEnumKnxIpSenden::TunnelWeg);
    EXPECT_EQ(tunnel.Grund(), "port refused (nothing listens there)");
    EXPECT_EQ(tunnel.EigeneAdresse(), 0);
}

TEST_F(KnxIpTunnel, LostAckIsRepeatedOnceThenTheTunnelIsClosed)
{
    Oeffnen();
    TEnumKnxIpSenden::TEnum e{};
    Spielen(
        [this] {
            peer.Erwarten(0x0420);
            clock.Advance(1000);
            EXPECT_EQ(Hex(peer.Erwarten(0x0420)), Hex(TunnelRequest(bKanal, 0, abReq)));   // the same counter
            peer.Senden(TunnelAck(bKanal, 0));
            peer.Senden(TunnelRequest(bKanal, 0, abCon));
            peer.Erwarten(0x0421);
        },
        [&] { e = tunnel.Senden(abReq); });
    EXPECT_EQ(e, TEnumKnxIpSenden::Bestaetigt);

    AckVerlieren();
    EXPECT_FALSE(tunnel.IstOffen());
    EXPECT_EQ(tunnel.Grund(), "no TUNNELLING_ACK");
}

TEST_F(KnxIpTunnel, AfterAFailedReopeningBereitFailsAtOnceUntilTheHoldOffHasPassed)
{
    Oeffnen();
    AckVerlieren();
    // One attempt to open anew, unanswered.
    Spielen(
        [this] {
            peer.Erwarten(0x0205);
            clock.Advance(10000);
        },
        [this] { EXPECT_FALSE(tunnel.Bereit()); });
    EXPECT_EQ(tunnel.Grund(), "no answer");
    // Within the hold-off: false at once, nothing sent (a CONNECT_REQUEST would wait out its time).
    auto OhneVersuch = [this] {
        Spielen(
            [this] {
                if (peer.Empfangen(200))
                {
                    ADD_FAILURE() << "a CONNECT_REQUEST within the hold-off";
                    clock.Advance(10000);
                }
            },
            [this] { EXPECT_FALSE(tunnel.Bereit()); });
        EXPECT_EQ(tunnel.Grund(), "no answer");
    };
    OhneVersuch();
    clock.Advance(9999);
    OhneVersuch();
    // Then the next call tries again, and the server is back.
    clock.Advance(1);
    Spielen([this] { Annehmen(); }, [this] { EXPECT_TRUE(tunnel.Bereit()); });
}

TEST_F(KnxIpTunnel, AckWithAnErrorOrNoConfirmation)
{
    Oeffnen();
    TEnumKnxIpSenden::TEnum e{};
    // No L_Data.con of this frame in time (one of another frame does not count): the frame was not
    // taken; the tunnel stays.
    Bytes abConAnderer = abCon;
    abConAnderer.back() = 0x81;
    Spielen(
        [&] {
            peer.Erwarten(0x0420);
            peer.Senden(TunnelAck(bKanal, 0));
            peer.Senden(TunnelRequest(bKanal, 0, abConAnderer));
            peer.Erwarten(0x0421);
            clock.Advance(3000);
        },
        [&] { e = tunnel.Senden(abReq); });
    EXPECT_EQ(e, TEnumKnxIpSenden::Fehler);
    EXPECT_TRUE(tunnel.IstOffen());
    // An ACK with an error status closes the tunnel.
    Spielen(
        [this] {
            peer.Erwarten(0x0420);
            peer.Senden(TunnelAck(bKanal, 1, 0x21));
            Trennen();
        },
        [&] { e = tunnel.Senden(abReq); });
    EXPECT_EQ(e, TEnumKnxIpSenden::TunnelWeg);
    EXPECT_EQ(tunnel.Grund(), "the server refused the frame: unknown connection (E_CONNECTION_ID)");
}

TEST_F(KnxIpTunnel, RepeatedRequestOfTheServerIsAcknowledgedAgainAndTakenOnce)
{
    Oeffnen();
    std::vector<Bytes> vFrames;
    Spielen(
        [this] {
            peer.Senden(TunnelRequest(bKanal, 0, abInd));
            EXPECT_EQ(Hex(peer.Erwarten(0x0421)), Hex(TunnelAck(bKanal, 0)));
            peer.Senden(TunnelRequest(bKanal, 0, abInd));
            EXPECT_EQ(Hex(peer.Erwarten(0x0421)), Hex(TunnelAck(bKanal, 0)));
            clock.Advance(1000);
        },
        [&] {
            while (std::optional<Bytes> v = tunnel.Empfangen(1000))
                vFrames.push_back(*v);
        });
    EXPECT_EQ(vFrames.size(), 1u);
}

TEST_F(KnxIpTunnel, ForeignDatagramsAreDroppedWithoutAnswer)
{
    Oeffnen();
    TTestPeer fremd("127.0.0.2", peer.Port());   // another host, the server's port
    TTestPeer anderer;                            // the server's host, another port
    fremd.SetClient(peer.Client());
    anderer.SetClient(peer.Client());
    std::vector<Bytes> vFrames;
    Spielen(
        [&] {
            fremd.Senden(TunnelRequest(bKanal, 0, abInd));
            fremd.Senden(DisconnectRequest(bKanal, peer.Port()));
            anderer.Senden(TunnelRequest(bKanal, 0, abInd));
            peer.Senden(TunnelRequest(bKanal + 1, 0, abInd));    // another channel
            peer.Senden(TunnelRequest(bKanal, 5, abInd));        // another counter
            peer.Senden(TunnelAck(bKanal, 0));                   // no frame under way
            Bytes kurz = TunnelRequest(bKanal, 0, abInd);
            kurz.pop_back();                                      // the length field says one more
            peer.Senden(kurz);
            peer.Senden(TunnelRequest(bKanal, 0, Bytes{0x29, 0x00, 0xB0, 0x60, 0x11, 0x05, 0x11, 0xF0, 0x03, 0xC2}));
            // Only the last (acknowledged, then dropped as a malformed cEMI frame) was answered.
            EXPECT_EQ(Hex(peer.Erwarten(0x0421)), Hex(TunnelAck(bKanal, 0)));
            EXPECT_FALSE(fremd.Empfangen(100));
            EXPECT_FALSE(anderer.Empfangen(100));
            EXPECT_FALSE(peer.Empfangen(100));
            clock.Advance(1000);
        },
        [&] {
            while (std::optional<Bytes> v = tunnel.Empfangen(1000))
                vFrames.push_back(*v);
        });
    EXPECT_TRUE(vFrames.empty());
    EXPECT_TRUE(tunnel.IstOffen());
    Spielen([this] { Trennen(); }, [this] { tunnel.Schliessen(); });
}

TEST_F(KnxIpTunnel, HeartbeatEverySixtySecondsAndLostAfterThreeUnanswered)
{
    Oeffnen();
    const Bytes abZustand = Bytes{0x06, 0x10, 0x02, 0x07, 0x00, 0x10, bKanal, 0x00} + HpaiClient();
    Spielen(
        [&] {
            clock.Advance(60000);
            EXPECT_EQ(Hex(peer.Erwarten(0x0207)), Hex(abZustand));
            peer.Senden(ZustandResponse(bKanal, 0));
            clock.Advance(59000);
            EXPECT_FALSE(peer.Empfangen(100));   // not due yet
            clock.Advance(1000);
            peer.Erwarten(0x0207);
            clock.Advance(10000);
            peer.Erwarten(0x0207);
            clock.Advance(10000);
            peer.Erwarten(0x0207);
            clock.Advance(10000);
            Trennen();
        },
        [&] { EXPECT_FALSE(tunnel.Empfangen(600000)); });
    EXPECT_FALSE(tunnel.IstOffen());
    EXPECT_EQ(tunnel.Grund(), "no CONNECTIONSTATE_RESPONSE");
}

TEST_F(KnxIpTunnel, AfterAPauseTheStateIsAskedAndALostConnectionOpenedAnew)
{
    Oeffnen();
    clock.Advance(300000);   // the server has forgotten the channel meanwhile
    Spielen(
        [this] {
            peer.Erwarten(0x0207);
            peer.Senden(ZustandResponse(bKanal, 0x21));
            Trennen();
            Annehmen();
        },
        [this] { EXPECT_TRUE(tunnel.Bereit()); });
    EXPECT_TRUE(tunnel.IstOffen());
    Spielen([this] { Trennen(); }, [this] { tunnel.Schliessen(); });
}

TEST_F(KnxIpTunnel, DisconnectOfTheServerIsAnsweredAndEndsTheFrameUnderWay)
{
    Oeffnen();
    TEnumKnxIpSenden::TEnum e{};
    Spielen(
        [this] {
            peer.Erwarten(0x0420);
            peer.Senden(DisconnectRequest(bKanal, peer.Port()));
            EXPECT_EQ(Hex(peer.Erwarten(0x020A)), Hex(DisconnectResponse(bKanal)));
        },
        [&] { e = tunnel.Senden(abReq); });
    EXPECT_EQ(e, TEnumKnxIpSenden::TunnelWeg);
    EXPECT_EQ(tunnel.Grund(), "the server closed the tunnel");
    // Closed: nothing more goes out, also not on the way out.
    tunnel.Schliessen();
    EXPECT_FALSE(peer.Empfangen(100));
}

// No route at all (a network namespace of its own with no interface up): the opening fails at once
// and says so. Runs in a child process, which alone enters the namespace; skipped where none can be
// made.
TEST(KnxIpTunnelHost, NoRouteEndsTheOpeningAtOnce)
{
    int fd[2];
    ASSERT_EQ(::pipe(fd), 0);
    const pid_t nKind = ::fork();
    ASSERT_GE(nKind, 0);
    if (nKind == 0)
    {
        ::close(fd[0]);
        std::string s;
        if (::unshare(CLONE_NEWNET) != 0)
            s = "skip";
        else
        {
            TTestClock clock;   // the clock never moves: only the kernel's answer can end the wait
            TKnxIpTunnel tunnel("192.168.1.10", 3671);
            s = (tunnel.Oeffnen() ? "open " : "closed ") + tunnel.Grund();
        }
        (void)!::write(fd[1], s.data(), s.size());
        ::_exit(0);
    }
    ::close(fd[1]);
    std::string s;
    char ab[256];
    for (ssize_t n; (n = ::read(fd[0], ab, sizeof ab)) > 0;)
        s.append(ab, static_cast<std::size_t>(n));
    ::close(fd[0]);
    int nStatus = 0;
    ::waitpid(nKind, &nStatus, 0);
    if (s == "skip")
        GTEST_SKIP() << "no network namespace can be made here";
    EXPECT_EQ(s, "closed no route: Network is unreachable");
}

} // namespace
