// Robustness of the receive path, deterministic and randomised (fixed seeds): mutated and random
// KNXnet/IP datagrams into the tunnelling client, mutated cEMI frames into the bus interface, and
// random telegrams from the line into the tool's side while it reads. No crash, no hang, nothing
// taken that is not a whole frame, and the tool sends no write it was not asked for.
#include "KnxIpTestPeer.h"
#include "TClock.h"
#include "TKnxIpSchnittstelle.h"
#include "TKnxIpTunnel.h"
#include "TTp1Rahmen.h"
#include "TTp1Zugang.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <random>
#include <thread>

using namespace KnxIp;
using namespace KnxIpTest;
using PanelSim::RecTelegramm;
using PanelSim::TEnumTp1Dienst;

namespace
{

constexpr std::uint8_t bKanal = 1;
constexpr std::uint16_t wTunnel = 0x11F0;

// A server that answers everything at once: connect, state, disconnect, each frame with ACK and a
// positive L_Data.con.
class TAutoServer
{
public:
    TAutoServer()
    {
        m_thread = std::thread([this] {
            std::uint8_t bSeq = 0;
            while (!m_bEnde)
            {
                const std::optional<Bytes> o = m_peer.Empfangen(10);
                if (!o || o->size() < 6)
                    continue;
                const Bytes& v = *o;
                switch (v[2] << 8 | v[3])
                {
                case 0x0205:
                    bSeq = 0;
                    m_peer.Senden(ConnectResponse(bKanal, 0, m_peer.Port(), wTunnel));
                    break;
                case 0x0207: m_peer.Senden(ZustandResponse(bKanal, 0)); break;
                case 0x0209: m_peer.Senden(DisconnectResponse(bKanal)); break;
                case 0x0420:
                {
                    m_peer.Senden(TunnelAck(bKanal, v[8]));
                    Bytes con(v.begin() + 10, v.end());
                    con[0] = 0x2E;
                    m_peer.Senden(TunnelRequest(bKanal, bSeq++, con));
                    break;
                }
                default: break;
                }
            }
        });
    }
    ~TAutoServer()
    {
        m_bEnde = true;
        m_thread.join();
    }
    std::uint16_t Port() const { return m_peer.Port(); }

private:
    TTestPeer m_peer;
    std::atomic<bool> m_bEnde{false};
    std::thread m_thread;
};

// The cEMI frames of a few telegrams of the panel, as the codec writes them.
std::vector<Bytes> CemiMuster()
{
    std::vector<Bytes> v;
    auto Add = [&](TEnumTp1Dienst::TEnum e, std::uint8_t bSeq, Bytes daten, PanelSim::TEnumCemiNachricht::TEnum eN) {
        PanelSim::RecCemiRahmen r;
        r.eNachricht = eN;
        r.telegramm.eDienst = e;
        r.telegramm.wQuelle = 0x1105;
        r.telegramm.wZiel = wTunnel;
        r.telegramm.bSequenz = bSeq;
        r.telegramm.dwAdresse = 0x104;
        r.telegramm.daten = std::move(daten);
        v.push_back(PanelSim::TTp1Rahmen::CemiKodieren(r));
    };
    using N = PanelSim::TEnumCemiNachricht;
    Add(TEnumTp1Dienst::TAck, 3, {}, N::LDataInd);
    Add(TEnumTp1Dienst::TDisconnect, 0, {}, N::LDataInd);
    Add(TEnumTp1Dienst::MemoryResponse, 1, {0x3D, 0x01, 0x02}, N::LDataInd);
    Add(TEnumTp1Dienst::UserMemoryResponse, 2, Bytes(11, 0xAA), N::LDataInd);
    Add(TEnumTp1Dienst::DeviceDescriptorResponse, 4, {0x00, 0x12}, N::LDataInd);
    Add(TEnumTp1Dienst::TConnect, 0, {}, N::LDataCon);
    return v;
}

// Independent reading of a cEMI L_Data frame's lengths.
bool GanzerRahmen(const Bytes& c)
{
    if (c.size() < 2)
        return false;
    const std::size_t s = 2 + c[1];
    return s + 8 <= c.size() && s + 8 + c[s + 6] == c.size();
}

Bytes Mutiert(const Bytes& vorlage, std::mt19937& rng)
{
    Bytes v = vorlage;
    std::uniform_int_distribution<int> art(0, 5), byte(0, 255);
    switch (art(rng))
    {
    case 0: // flip a few bytes
        for (int i = 0, n = 1 + byte(rng) % 4; i < n && !v.empty(); ++i)
            v[static_cast<std::size_t>(byte(rng)) % v.size()] = static_cast<std::uint8_t>(byte(rng));
        break;
    case 1: // truncated
        v.resize(static_cast<std::size_t>(byte(rng)) % (v.size() + 1));
        break;
    case 2: // over-long
        for (int i = 0, n = 1 + byte(rng) % 40; i < n; ++i)
            v.push_back(static_cast<std::uint8_t>(byte(rng)));
        break;
    case 3: // all random
        v.assign(static_cast<std::size_t>(byte(rng)) + static_cast<std::size_t>(byte(rng)), 0);
        for (std::uint8_t& b : v)
            b = static_cast<std::uint8_t>(byte(rng));
        break;
    default: // as it is (valid frames reach the deeper paths)
        break;
    }
    // Often with a length field that agrees, so that the body is read.
    if (v.size() >= 6 && v.size() < 0x10000 && byte(rng) < 160)
    {
        v[4] = static_cast<std::uint8_t>(v.size() >> 8);
        v[5] = static_cast<std::uint8_t>(v.size());
    }
    return v;
}

TEST(KnxIpEmpfang, MutatedAndRandomDatagramsNeverCrashHangOrTakeAPartFrame)
{
    TTestClock clock;
    TAutoServer server;
    TKnxIpTunnel tunnel("127.0.0.1", server.Port());
    ASSERT_TRUE(tunnel.Oeffnen());
    const std::vector<Bytes> vCemi = CemiMuster();
    std::mt19937 rng(52);
    std::uniform_int_distribution<int> byte(0, 255);
    std::size_t nGenommen = 0;
    for (int i = 0; i < 20000; ++i)
    {
        if (!tunnel.IstOffen())
        {
            ASSERT_TRUE(tunnel.Oeffnen()) << "after datagram " << i;
        }
        const std::uint8_t ch = byte(rng) < 200 ? tunnel.Kanal() : static_cast<std::uint8_t>(byte(rng));
        // Mostly the counter the client expects, so that the frames are read.
        const int w = byte(rng);
        const std::uint8_t sq = static_cast<std::uint8_t>(w < 180 ? tunnel.EmpfangZaehler() : w < 220 ? tunnel.EmpfangZaehler() - 1 : byte(rng));
        const std::vector<Bytes> vVorlagen = {
            TunnelRequest(ch, sq, vCemi[static_cast<std::size_t>(byte(rng)) % vCemi.size()]),
            TunnelAck(ch, sq, byte(rng) < 200 ? 0 : static_cast<std::uint8_t>(byte(rng))),
            ZustandResponse(ch, 0),
            DisconnectRequest(ch, server.Port()),
            DisconnectResponse(ch),
            ConnectResponse(ch, 0, server.Port()),
        };
        // Disconnects of our channel are kept rare, so that most datagrams meet an open tunnel.
        std::size_t k = static_cast<std::size_t>(byte(rng)) % vVorlagen.size();
        if (k == 3 && byte(rng) < 230)
            k = 0;
        const Bytes v = Mutiert(vVorlagen[k], rng);
        tunnel.Datagramm(v.data(), v.size(), 0x7F000001, server.Port());
        if (i % 16 == 0)
            while (std::optional<Bytes> c = tunnel.Empfangen(0))
            {
                ++nGenommen;
                ASSERT_TRUE(GanzerRahmen(*c)) << Hex(*c);
                EXPECT_EQ((*c)[0], PanelSim::TEnumCemiNachricht::LDataInd);
                if (const std::optional<RecTelegramm> t = TKnxIpSchnittstelle::Lesen(*c, wTunnel))
                {
                    EXPECT_TRUE(t->bBroadcast || t->wZiel == wTunnel);
                }
            }
    }
    EXPECT_GT(nGenommen, 1000u);   // the mutations reached the frames' path, not only the header checks
    // It still works, on a tunnel whose counters the server knows again.
    tunnel.Schliessen();
    ASSERT_TRUE(tunnel.Oeffnen());
    EXPECT_EQ(tunnel.Senden(abReq), TEnumKnxIpSenden::Bestaetigt);
    tunnel.Schliessen();
}

TEST(KnxIpEmpfang, MutatedCemiFramesAreReadWholeOrDropped)
{
    const std::vector<Bytes> vCemi = CemiMuster();
    std::mt19937 rng(4);
    std::size_t nGelesen = 0;
    for (int i = 0; i < 50000; ++i)
    {
        Bytes v = Mutiert(vCemi[static_cast<std::size_t>(i) % vCemi.size()], rng);
        const std::optional<RecTelegramm> t = TKnxIpSchnittstelle::Lesen(v, wTunnel);
        if (!t)
            continue;
        ++nGelesen;
        EXPECT_TRUE(t->bBroadcast || t->wZiel == wTunnel);
        EXPECT_LE(t->daten.size(), PanelSim::TTp1Rahmen::nMaxTpdu);
    }
    EXPECT_GT(nGelesen, 5000u);
}

// A line that answers every telegram with its acknowledgement and brings random telegrams from
// the panel's address (or another), some of them the right answer.
class TZufallsLinie : public PanelSim::ITp1Schnittstelle
{
public:
    explicit TZufallsLinie(TTestClock& clock) : m_clock(clock) {}

    PanelSim::RecEmpfang Senden(const RecTelegramm& t) override
    {
        m_gesendet.push_back(t);
        PanelSim::RecEmpfang e;
        e.eQuittung = Wuerfel() < 250 ? PanelSim::TEnumTp1Quittung::Ack : PanelSim::TEnumTp1Quittung::Keine;
        return e;
    }
    std::optional<RecTelegramm> Empfangen(std::uint32_t nMs) override
    {
        if (Wuerfel() < 40)
        {
            m_clock.Advance(nMs);   // nothing comes in time
            return std::nullopt;
        }
        static const TEnumTp1Dienst::TEnum aeDienste[] = {
            TEnumTp1Dienst::TAck, TEnumTp1Dienst::TNak, TEnumTp1Dienst::TDisconnect, TEnumTp1Dienst::MemoryResponse,
            TEnumTp1Dienst::UserMemoryResponse, TEnumTp1Dienst::DeviceDescriptorResponse, TEnumTp1Dienst::MemoryRead,
            TEnumTp1Dienst::UserMemoryWrite, TEnumTp1Dienst::TConnect};
        RecTelegramm a;
        a.eDienst = aeDienste[Wuerfel() % std::size(aeDienste)];
        if (a.eDienst == TEnumTp1Dienst::TDisconnect && Wuerfel() < 200)
            a.eDienst = TEnumTp1Dienst::TAck;
        a.wQuelle = Wuerfel() < 200 ? 0x1105 : static_cast<std::uint16_t>(Wuerfel() << 8 | Wuerfel());
        a.wZiel = wTunnel;
        a.bSequenz = static_cast<std::uint8_t>(Wuerfel() & 0x0F);
        a.dwAdresse = static_cast<std::uint32_t>(0x100 + Wuerfel() % 0x40);
        a.daten.assign(Wuerfel() % 13, static_cast<std::uint8_t>(Wuerfel()));
        a.bAbgelehnt = Wuerfel() < 10;
        return a;
    }

    std::vector<RecTelegramm> m_gesendet;

private:
    int Wuerfel() { return std::uniform_int_distribution<int>(0, 255)(m_rng); }

    TTestClock& m_clock;
    std::mt19937 m_rng{7};
};

TEST(KnxIpEmpfang, RandomTelegramsFromTheLineNeverMakeTheToolWrite)
{
    TTestClock clock;
    TZufallsLinie linie(clock);
    PanelSim::TTp1Zugang zugang(linie, 0x3D);
    ASSERT_EQ(zugang.SetAddress(1, 0x1105), 0);
    for (int i = 0; i < 3000; ++i)
    {
        Bytes d;
        std::uint16_t wMaske = 0;
        const std::int16_t n = i % 3 == 0   ? zugang.ReadMemBlock(0x100, 0x11F, d)
                               : i % 3 == 1 ? zugang.ReadUserMemBlock(0xFFD00, 0xFFD0F, d)
                                            : zugang.GetRomMask(wMaske);
        EXPECT_TRUE(n == 0 || n == 0x1202 || n == 0x3201) << n;
        if (n == 0 && i % 3 != 2)
        {
            EXPECT_EQ(d.size(), i % 3 == 0 ? 0x20u : 0x10u);
        }
    }
    for (const RecTelegramm& t : linie.m_gesendet)
    {
        EXPECT_NE(t.eDienst, TEnumTp1Dienst::MemoryWrite);
        EXPECT_NE(t.eDienst, TEnumTp1Dienst::UserMemoryWrite);
        EXPECT_NE(t.eDienst, TEnumTp1Dienst::IndividualAddressWrite);
        EXPECT_NE(t.eDienst, TEnumTp1Dienst::Restart);
        EXPECT_EQ(t.wZiel, 0x1105);
    }
}

} // namespace
