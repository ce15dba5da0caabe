// The stand-in's bus access over KNXnet/IP against a scripted server with the simulated panel
// behind it (the test decodes the tunnel's frames with the codec and lets the panel answer): the
// bus calls through the tunnel, a server that stops answering or disconnects in the middle of a
// write (the call fails as a lost line, the next calls say so once and answer as without bus
// interface, the calls after the server is back work), and foreign or repeated frames in the
// middle of a read (dropped or acknowledged again; no write the tool did not ask for).
#include "KnxIpTestPeer.h"
#include "RecPanelZustand.h"
#include "TClock.h"
#include "TKnxIpBus.h"
#include "TPanelGeraet.h"
#include "TTp1Rahmen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace KnxIp;
using namespace KnxIpTest;
using PanelSim::RecCemiRahmen;
using PanelSim::RecTelegramm;
using PanelSim::TEnumCemiNachricht;
using PanelSim::TEnumTp1Dienst;
using PanelSim::TTp1Rahmen;

namespace
{

constexpr std::uint8_t bKanal = 3;
constexpr std::uint16_t wTunnel = 0x11F0;   // 1.1.240
constexpr std::uint16_t wPanel = 0x1105;    // 1.1.5

// A KNXnet/IP tunnelling server in a thread, with the simulated panel on its line.
class TPanelServer
{
public:
    enum TModus { Normal, Stumm, Trennen };

    explicit TPanelServer(TTestClock& clock) : m_clock(clock)
    {
        m_z.SetPhysAddr(wPanel);
        m_thread = std::thread([this] { Laufen(); });
    }
    ~TPanelServer()
    {
        m_bEnde = true;
        m_thread.join();
    }
    std::uint16_t Port() const { return m_peer.Port(); }

    // After n more frames of the tool the server goes silent (Stumm: moves the clock past every
    // time-out at each datagram) or disconnects (Trennen); Normal answers again.
    void Modus(TModus e, int n = 0)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_eModusDanach = e;
        m_nBisModus = n;
        if (n == 0)
            m_eModus = e;
    }
    // Telegrams the server puts on the tunnel before the panel's next response.
    void Einschieben(std::vector<RecTelegramm> v)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_einschub = std::move(v);
    }
    PanelSim::RecPanelZustand Zustand()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_z;
    }
    // The services of the tool's frames, in order.
    std::vector<TEnumTp1Dienst::TEnum> Gesendet()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        std::vector<TEnumTp1Dienst::TEnum> v;
        for (const RecTelegramm& t : m_gesendet)
            v.push_back(t.eDienst);
        return v;
    }
    // The tool's frame of a service, the last one.
    RecTelegramm Letztes(TEnumTp1Dienst::TEnum e)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        for (auto it = m_gesendet.rbegin(); it != m_gesendet.rend(); ++it)
            if (it->eDienst == e)
                return *it;
        return {};
    }
    // The tool's datagrams of a service received, answered or not.
    int Anzahl(std::uint16_t wDienst)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_anzahl[wDienst];
    }
    // Waits (real time, bounded) until the server has received n datagrams of a service and is done
    // with the last one (in Stumm: the clock moved at it); false when they did not come.
    bool Erhalten(std::uint16_t wDienst, int n)
    {
        std::unique_lock<std::mutex> l(m_mutex);
        return m_erhalten.wait_for(l, std::chrono::seconds(5), [&] { return m_anzahl[wDienst] >= n; });
    }
    void ProgMode(bool b)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_z.bProgMode = b;
    }

private:
    void Ind(const RecTelegramm& t)
    {
        RecCemiRahmen r;
        r.eNachricht = TEnumCemiNachricht::LDataInd;
        r.telegramm = t;
        m_peer.Senden(TunnelRequest(bKanal, m_bSeq++, TTp1Rahmen::CemiKodieren(r)));
    }
    void Rahmen(const Bytes& v)
    {
        const Bytes cemi(v.begin() + 10, v.end());
        m_peer.Senden(TunnelAck(bKanal, v[8]));
        RecCemiRahmen r = TTp1Rahmen::CemiDekodieren(cemi);
        RecTelegramm t = r.telegramm;
        m_gesendet.push_back(t);
        EXPECT_EQ(t.wQuelle, wTunnel);
        PanelSim::RecEmpfang e = m_geraet.Empfang(t);
        r.eNachricht = TEnumCemiNachricht::LDataCon;
        r.bFehler = e.eQuittung != PanelSim::TEnumTp1Quittung::Ack;
        m_peer.Senden(TunnelRequest(bKanal, m_bSeq++, TTp1Rahmen::CemiKodieren(r)));
        if (t.eDienst == TEnumTp1Dienst::TConnect && !r.bFehler)
            m_bPanelSeq = 0;
        for (RecTelegramm& a : e.antworten)
        {
            a.wQuelle = wPanel;
            a.wZiel = wTunnel;
            if (a.eDienst == TEnumTp1Dienst::TAck)
                a.bSequenz = t.bSequenz;
            else if (a.IstVerbunden())
            {
                for (const RecTelegramm& j : m_einschub)
                    Ind(j);
                m_einschub.clear();
                a.bSequenz = m_bPanelSeq;
                m_bPanelSeq = (m_bPanelSeq + 1) & 0x0F;
            }
            Ind(a);
        }
    }
    void Laufen()
    {
        while (!m_bEnde)
        {
            const std::optional<Bytes> o = m_peer.Empfangen(10);
            if (!o || o->size() < 6)
                continue;
            const Bytes& v = *o;
            std::lock_guard<std::mutex> l(m_mutex);
            const std::uint16_t wDienst = static_cast<std::uint16_t>(v[2] << 8 | v[3]);
            // The waiter wakes only after this datagram is handled: the mutex is held until then.
            ++m_anzahl[wDienst];
            m_erhalten.notify_all();
            if (wDienst == 0x0420 && m_eModus == Normal && m_nBisModus > 0 && --m_nBisModus == 0)
                m_eModus = m_eModusDanach;
            if (m_eModus == Stumm)
            {
                m_clock.Advance(10000);
                continue;
            }
            if (m_eModus == Trennen && wDienst == 0x0420)
            {
                m_peer.Senden(DisconnectRequest(bKanal, m_peer.Port()));
                m_eModus = Normal;
                continue;
            }
            switch (wDienst)
            {
            case 0x0205:
                m_bSeq = 0;
                m_peer.Senden(ConnectResponse(bKanal, 0, m_peer.Port(), wTunnel));
                break;
            case 0x0207:
                m_peer.Senden(ZustandResponse(bKanal, 0));
                break;
            case 0x0209:
                m_peer.Senden(DisconnectResponse(bKanal));
                break;
            case 0x0420:
                Rahmen(v);
                break;
            default:
                break;
            }
        }
    }

    TTestClock& m_clock;
    TTestPeer m_peer;
    std::mutex m_mutex;
    std::condition_variable m_erhalten;
    PanelSim::RecPanelZustand m_z = PanelSim::RecPanelZustand::Neu(0x3D);
    PanelSim::TPanelGeraet m_geraet{m_z};
    TModus m_eModus = Normal, m_eModusDanach = Normal;
    int m_nBisModus = 0;
    std::map<std::uint16_t, int> m_anzahl;
    std::uint8_t m_bSeq = 0;
    std::uint8_t m_bPanelSeq = 0;
    std::vector<RecTelegramm> m_einschub;
    std::vector<RecTelegramm> m_gesendet;
    std::atomic<bool> m_bEnde{false};
    std::thread m_thread;
};

class KnxIpBus : public ::testing::Test
{
public:
    std::int16_t Write(std::uint16_t a, const Bytes& v)
    {
        return bus.WriteMemBlock(a, static_cast<std::uint16_t>(a + v.size() - 1), v, Bytes(v.size(), 0xFF));
    }
    Bytes Koppler(std::uint16_t a, std::size_t n)
    {
        const PanelSim::RecPanelZustand z = server.Zustand();
        Bytes v;
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(z.Koppler().At(static_cast<std::uint32_t>(a + i)));
        return v;
    }

    TTestClock clock;
    TPanelServer server{clock};
    std::vector<std::string> log;
    TKnxIpBus bus{"127.0.0.1", server.Port(), 0x3D, [this](const AnsiString& s) { log.push_back(s.c_str()); }};
};

Bytes Folge(std::size_t n, std::uint8_t b0)
{
    Bytes v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(b0 + i);
    return v;
}

TEST_F(KnxIpBus, CallsReachThePanelThroughTheTunnel)
{
    ASSERT_EQ(bus.SetAddress(1, wPanel), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    std::uint16_t wMaske = 0;
    EXPECT_EQ(bus.GetRomMask(wMaske), 0);
    EXPECT_EQ(wMaske, 0x0012);
    const Bytes v = Folge(30, 0x40);
    EXPECT_EQ(Write(0x140, v), 0);
    EXPECT_EQ(Koppler(0x140, 30), v);
    Bytes gelesen;
    EXPECT_EQ(bus.ReadMemBlock(0x140, 0x140 + 29, gelesen), 0);
    EXPECT_EQ(gelesen, v);
    EXPECT_EQ(bus.StopComm(), 0);
    EXPECT_TRUE(log.empty());
    // Each exchange: T_Connect, then per connected telegram the panel's T_ACK (and our T_ACK of each
    // response): 1 descriptor read, 3 writes of 12, 12, 6 bytes, 3 reads, T_Disconnect.
    const std::vector<TEnumTp1Dienst::TEnum> vErwartet = {
        TEnumTp1Dienst::TConnect,    TEnumTp1Dienst::DeviceDescriptorRead, TEnumTp1Dienst::TAck,
        TEnumTp1Dienst::MemoryWrite, TEnumTp1Dienst::MemoryWrite,          TEnumTp1Dienst::MemoryWrite,
        TEnumTp1Dienst::MemoryRead,  TEnumTp1Dienst::TAck,                 TEnumTp1Dienst::MemoryRead,
        TEnumTp1Dienst::TAck,        TEnumTp1Dienst::MemoryRead,           TEnumTp1Dienst::TAck,
        TEnumTp1Dienst::TDisconnect};
    EXPECT_EQ(server.Gesendet(), vErwartet);
}

TEST_F(KnxIpBus, AddressZeroReachesTheDeviceInProgrammingMode)
{
    ASSERT_EQ(bus.SetAddress(1, 0), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    EXPECT_EQ(server.Letztes(TEnumTp1Dienst::IndividualAddressRead).wZiel, 0);
    EXPECT_EQ(server.Letztes(TEnumTp1Dienst::TConnect).wZiel, wPanel);
    Bytes d;
    EXPECT_EQ(bus.ReadMemBlock(0x117, 0x118, d), 0);
    EXPECT_EQ(d, (Bytes{0x11, 0x05}));
    EXPECT_EQ(server.Letztes(TEnumTp1Dienst::MemoryRead).wZiel, wPanel);
    // Nobody in programming mode: the connection is not acknowledged. The clock runs slowly meanwhile
    // (the server answers each frame well within its ACK time).
    server.ProgMode(false);
    std::atomic<bool> bFertig{false};
    std::thread uhr([&] {
        while (!bFertig)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            clock.Advance(10);
        }
    });
    EXPECT_EQ(bus.StartComm(), 0x1202);
    bFertig = true;
    uhr.join();
}

TEST_F(KnxIpBus, TheWayOutClosesTheConnectionSoThatTheNextToolIsServedAtOnce)
{
    {
        TKnxIpBus andere("127.0.0.1", server.Port(), 0x3D, nullptr);
        ASSERT_EQ(andere.SetAddress(1, wPanel), 0);
        ASSERT_EQ(andere.StartComm(), 0);
    }
    EXPECT_EQ(server.Gesendet().back(), TEnumTp1Dienst::TDisconnect);
    EXPECT_FALSE(server.Zustand().bVerbunden);
}

TEST_F(KnxIpBus, LineLostInTheMiddleOfAWriteFailsAndTheNextCallsWorkWhenItIsBack)
{
    struct RecFall
    {
        const char* pszName;
        TPanelServer::TModus eModus;
        const char* pszGrund;
    };
    for (const RecFall& f : {RecFall{"server stopped", TPanelServer::Stumm, "no TUNNELLING_ACK"},
                             RecFall{"tunnel disconnected", TPanelServer::Trennen, "the server closed the tunnel"}})
    {
        SCOPED_TRACE(f.pszName);
        log.clear();
        server.Modus(TPanelServer::Normal);
        ASSERT_EQ(bus.SetAddress(1, wPanel), 0);
        ASSERT_EQ(bus.StartComm(), 0);
        const Bytes alt = Koppler(0x150, 36);
        const int nTrennenVorher = server.Anzahl(0x0209);
        server.Modus(f.eModus, 2);   // the second write telegram is not answered
        EXPECT_EQ(Write(0x150, Folge(36, 0x80)), 0x1201);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "the KNXnet/IP tunnel to 127.0.0.1:" + std::to_string(server.Port()) + " is lost: " + f.pszGrund);
        // Only the first 12 bytes reached the panel.
        Bytes erwartet = Folge(12, 0x80);
        erwartet.insert(erwartet.end(), alt.begin() + 12, alt.end());
        EXPECT_EQ(Koppler(0x150, 36), erwartet);

        if (f.eModus == TPanelServer::Stumm)
        {
            // While nobody answers: every call as without bus interface, said once; after one
            // attempt to open anew the calls fail at once, without a CONNECT_REQUEST, for the
            // hold-off, also when the server is back meanwhile.
            // The tool gave the lost channel back (DISCONNECT_REQUEST), and the silent server has moved
            // the clock at it before the attempt below takes its deadline: a later move could end that
            // wait before the CONNECT_REQUEST arrived, and the CONNECT_REQUEST's own move then run the
            // hold-off out, so that the next call rightly tried again.
            ASSERT_TRUE(server.Erhalten(0x0209, nTrennenVorher + 1));
            log.clear();
            const int nVorher = server.Anzahl(0x0205);
            EXPECT_EQ(bus.StartComm(), 0x1201);
            EXPECT_EQ(bus.ExecuteProcedure(0, wPanel, false, Bytes(32), {}), 34);
            std::uint16_t wMaske = 1;
            EXPECT_EQ(bus.GetRomMask(wMaske), 0x1201);
            EXPECT_EQ(wMaske, 0);
            server.Modus(TPanelServer::Normal);
            EXPECT_EQ(bus.StartComm(), 0x1201);
            EXPECT_EQ(server.Anzahl(0x0205) - nVorher, 1);
            EXPECT_EQ(log, std::vector<std::string>{"no KNXnet/IP interface answered at 127.0.0.1:" + std::to_string(server.Port())});
            clock.Advance(RecKnxIpZeiten{}.nSperreMs);
        }
        // Back: the write repeated in full works.
        EXPECT_EQ(bus.StartComm(), 0);
        EXPECT_EQ(Write(0x150, Folge(36, 0x80)), 0);
        EXPECT_EQ(Koppler(0x150, 36), Folge(36, 0x80));
    }
}

TEST_F(KnxIpBus, ForeignAndRepeatedFramesInAReadAreDroppedAndNothingIsWritten)
{
    ASSERT_EQ(bus.SetAddress(1, wPanel), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    Bytes gelesen;
    ASSERT_EQ(bus.ReadMemBlock(0x100, 0x100 + 11, gelesen), 0);   // the panel's counter is 1 now
    const Bytes abKoppler = Koppler(0x100, 0x100);

    auto Antwort = [](std::uint16_t wVon, std::uint8_t bSeq, std::uint8_t bWert) {
        RecTelegramm t;
        t.eDienst = TEnumTp1Dienst::MemoryResponse;
        t.wQuelle = wVon;
        t.wZiel = wTunnel;
        t.bSequenz = bSeq;
        t.dwAdresse = 0x104;
        t.daten = Bytes(1, bWert);
        return t;
    };
    RecTelegramm fremdAck;
    fremdAck.eDienst = TEnumTp1Dienst::TAck;
    fremdAck.wQuelle = 0x1109;
    fremdAck.wZiel = wTunnel;
    fremdAck.bSequenz = 1;
    RecTelegramm anderesZiel = Antwort(wPanel, 1, 0x55);
    anderesZiel.wZiel = 0x11F1;
    server.Einschieben({Antwort(0x1109, 1, 0x55),   // another device
                        anderesZiel,                 // to another address
                        fremdAck,
                        Antwort(wPanel, 0, 0x55),    // the panel's last response once more
                        Antwort(wPanel, 7, 0x55)});  // a number out of turn
    ASSERT_EQ(bus.ReadMemBlock(0x104, 0x104, gelesen), 0);
    EXPECT_EQ(gelesen, Bytes{0x3D});
    EXPECT_EQ(Koppler(0x100, 0x100), abKoppler);
    // After the read: our T_ACK of the repetition, T_NAK of the number out of turn, T_ACK of the
    // response; no write.
    const std::vector<TEnumTp1Dienst::TEnum> v = server.Gesendet();
    const std::vector<TEnumTp1Dienst::TEnum> vNachher(v.end() - 4, v.end());
    EXPECT_EQ(vNachher, (std::vector<TEnumTp1Dienst::TEnum>{TEnumTp1Dienst::MemoryRead, TEnumTp1Dienst::TAck,
                                                            TEnumTp1Dienst::TNak, TEnumTp1Dienst::TAck}));
    EXPECT_EQ(std::count(v.begin(), v.end(), TEnumTp1Dienst::MemoryWrite), 0);
}

} // namespace
