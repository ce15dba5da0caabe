// The panel behind its TP-UART face as a daemon drives it: the transceiver's serial services byte
// for byte, the confirmation and the panel's frames, the transport layer's answers to frames from
// another address and to wrong sequence numbers (never a write that was not asked for), faults and
// bus timing; then the face on a real pseudo terminal in its own process.
#include "PanelSimTestHilfen.h"
#include "Process.h"
#include "TClock.h"
#include "TPanelDatei.h"
#include "TPanelSimBus.h"
#include "TPanelTpuart.h"
#include "TTestProcess.h"
#include "TTp1Rahmen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace PanelSim;
using namespace PanelSimTest;

namespace
{

constexpr std::uint16_t wTool = 0x11F1;
constexpr std::uint16_t wAndere = 0x11F2;
constexpr std::uint16_t wPanel = 0x1105;

// A frame as the host hands it to the transceiver: 0x80 | i before octet i, 0x40 | i before the
// last.
Bytes AlsDienste(const Bytes& rahmen)
{
    Bytes v;
    for (std::size_t i = 0; i < rahmen.size(); ++i)
    {
        v.push_back(static_cast<std::uint8_t>((i + 1 == rahmen.size() ? 0x40 : 0x80) | i));
        v.push_back(rahmen[i]);
    }
    return v;
}

RecTelegramm T(TEnumTp1Dienst::TEnum e, std::uint8_t bSeq = 0, std::uint16_t wVon = wTool)
{
    RecTelegramm t;
    t.eDienst = e;
    t.wQuelle = wVon;
    t.wZiel = wPanel;
    t.bSequenz = bSeq;
    return t;
}

RecTelegramm Schreiben(std::uint8_t bSeq, std::uint32_t dwAdr, Bytes d, std::uint16_t wVon = wTool)
{
    RecTelegramm t = T(TEnumTp1Dienst::MemoryWrite, bSeq, wVon);
    t.dwAdresse = dwAdr;
    t.daten = std::move(d);
    return t;
}

class PanelTpuart : public ::testing::Test
{
public:
    static RecPanelZustand Panel()
    {
        RecPanelZustand z = RecPanelZustand::Neu(0x3D);
        z.SetPhysAddr(wPanel);
        return z;
    }
    // What the face answers to the host's bytes (everything due at once without bus timing).
    Bytes Host(const Bytes& v)
    {
        face.Empfangen(v, m_qwUs);
        return face.Faellig(m_qwUs);
    }
    Bytes Frame(const RecTelegramm& t) { return Host(AlsDienste(TTp1Rahmen::Kodieren(t))); }
    // The confirmation followed by the panel's frames.
    static Bytes Erwartet(std::uint8_t bCon, std::initializer_list<RecTelegramm> antworten)
    {
        Bytes v = {bCon};
        for (const RecTelegramm& a : antworten)
        {
            const Bytes f = TTp1Rahmen::Kodieren(a);
            v.insert(v.end(), f.begin(), f.end());
        }
        return v;
    }
    static RecTelegramm VomPanel(TEnumTp1Dienst::TEnum e, std::uint8_t bSeq = 0, std::uint16_t wAn = wTool)
    {
        RecTelegramm t;
        t.eDienst = e;
        t.wQuelle = wPanel;
        t.wZiel = wAn;
        t.bSequenz = bSeq;
        return t;
    }
    std::uint8_t Koppler(std::uint32_t a) const { return face.Zustand().Koppler().At(a); }

    TPanelTpuart face{TNativePath(), false, Panel()};
    std::uint64_t m_qwUs = 1000000;
};

TEST_F(PanelTpuart, ServicesAndAConnectedReadByteForByte)
{
    // knxd's start: reset, then the state; a set-address passes without answer.
    EXPECT_EQ(Hex(Host({0x01})), "03");
    EXPECT_EQ(Hex(Host({0x02})), "07");
    EXPECT_EQ(Hex(Host({0x28, 0x11, 0xFE, 0x02})), "07");

    // T_Connect from 1.1.241: U_L_DataStart/Continue/End, confirmed positive.
    EXPECT_EQ(Hex(Host({0x80, 0xB0, 0x81, 0x11, 0x82, 0xF1, 0x83, 0x11, 0x84, 0x05, 0x85, 0x60, 0x86, 0x80, 0x47, 0x5B})), "8B");
    // A_DeviceDescriptor_Read (seq 0): confirmation, the panel's T_ACK(0) and the response with the
    // mask version 0x0012, frame octets as the transceiver passes them up.
    EXPECT_EQ(Hex(Host(AlsDienste({0xB0, 0x11, 0xF1, 0x11, 0x05, 0x61, 0x43, 0x00, 0x99}))),
              "8B B0 11 05 11 F1 60 C2 19 B0 11 05 11 F1 63 43 40 00 12 C9");
    // The acknowledge information knxd gives for the panel's frames is taken without answer.
    EXPECT_EQ(Hex(Host({0x11})), "");
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TAck, 0))), "8B");
    EXPECT_EQ(face.Zustand().zaehler.nTelegramme, 5u);
}

TEST_F(PanelTpuart, RefusedFramesReachNeitherPanelNorCounters)
{
    Bytes rahmen = TTp1Rahmen::Kodieren(T(TEnumTp1Dienst::TConnect));
    rahmen.back() ^= 0x01;
    EXPECT_EQ(Hex(Host(AlsDienste(rahmen))), "0B");
    // Octets out of order and a frame end that comes too early are dropped.
    EXPECT_EQ(Hex(Host({0x80, 0xB0, 0x83, 0x11})), "");
    EXPECT_EQ(Hex(Host({0x80, 0xB0, 0x41, 0x11})), "0B");
    EXPECT_EQ(face.Zustand().zaehler.nTelegramme, 0u);
    EXPECT_FALSE(face.Zustand().bVerbunden);
    // The face takes the next good frame.
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect))), "8B");
}

TEST_F(PanelTpuart, OtherAddressesAndWrongNumbersNeverWrite)
{
    // Not connected: the write is answered by T_Disconnect, memory unchanged.
    EXPECT_EQ(Hex(Frame(Schreiben(0, 0x150, {0x11}))), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TDisconnect)})));
    EXPECT_EQ(Koppler(0x150), 0xFF);

    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect))), "8B");
    // Another address: its T_Connect and its write are answered by T_Disconnect to it; the
    // partner's connection stays.
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect, 0, wAndere))),
              Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TDisconnect, 0, wAndere)})));
    EXPECT_EQ(Hex(Frame(Schreiben(0, 0x150, {0x22}, wAndere))),
              Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TDisconnect, 0, wAndere)})));
    EXPECT_EQ(Koppler(0x150), 0xFF);
    // Its T_Disconnect does not close the partner's connection.
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TDisconnect, 0, wAndere))), "8B");

    // The partner: seq 0 taken; seq 0 again (a repetition) acknowledged, not taken twice; seq 5
    // answered by T_NAK(5), not taken.
    EXPECT_EQ(Hex(Frame(Schreiben(0, 0x150, {0x11}))), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TAck, 0)})));
    EXPECT_EQ(Hex(Frame(Schreiben(0, 0x150, {0x33}))), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TAck, 0)})));
    EXPECT_EQ(Hex(Frame(Schreiben(5, 0x150, {0x44}))), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TNak, 5)})));
    EXPECT_EQ(Koppler(0x150), 0x11);
    EXPECT_EQ(Hex(Frame(Schreiben(1, 0x151, {0x55}))), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TAck, 1)})));
    EXPECT_EQ(Koppler(0x151), 0x55);

    // A read: its response carries the panel's number 0; a T_NAK(0) brings it again, a T_ACK
    // with a wrong number closes the connection.
    RecTelegramm r = T(TEnumTp1Dienst::MemoryRead, 2);
    r.dwAdresse = 0x150;
    r.bAnzahl = 2;
    RecTelegramm antwort = VomPanel(TEnumTp1Dienst::MemoryResponse, 0);
    antwort.dwAdresse = 0x150;
    antwort.daten = {0x11, 0x55};
    EXPECT_EQ(Hex(Frame(r)), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TAck, 2), antwort})));
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TNak, 0))), Hex(Erwartet(0x8B, {antwort})));
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TAck, 3))), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TDisconnect)})));
    EXPECT_FALSE(face.Zustand().bVerbunden);
    EXPECT_EQ(Hex(Frame(Schreiben(3, 0x152, {0x66}))), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TDisconnect)})));
    EXPECT_EQ(Koppler(0x152), 0xFF);
}

TEST_F(PanelTpuart, ASilentPartnerLosesTheConnectionAfterSixSeconds)
{
    // A tool that ended without T_Disconnect: the next one (another tunnel address) is turned away
    // within 6 s of the last telegram; at 6 s the panel sends T_Disconnect to the silent one and
    // takes the next.
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect))), "8B");
    const std::uint64_t qwVerbunden = m_qwUs;
    m_qwUs += 5000000;
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect, 0, wAndere))),
              Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TDisconnect, 0, wAndere)})));
    ASSERT_TRUE(face.NaechsteFaelligkeit());
    EXPECT_LE(*face.NaechsteFaelligkeit(), qwVerbunden + 6000000);
    EXPECT_EQ(Hex(face.Faellig(qwVerbunden + 5900000)), "");
    m_qwUs = qwVerbunden + 6000000;
    EXPECT_EQ(Hex(face.Faellig(m_qwUs)), Hex(TTp1Rahmen::Kodieren(VomPanel(TEnumTp1Dienst::TDisconnect))));
    EXPECT_FALSE(face.Zustand().bVerbunden);
    EXPECT_FALSE(face.NaechsteFaelligkeit());
    m_qwUs += 1000000;
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect, 0, wAndere))), "8B");
    EXPECT_EQ(Hex(Frame(Schreiben(0, 0x150, {0x11}, wAndere))),
              Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TAck, 0, wAndere)})));
    EXPECT_EQ(Koppler(0x150), 0x11);
}

// A frame from its octets without the checksum.
Bytes Fcs(const std::string& s)
{
    Bytes v = Hexbytes(s);
    v.push_back(TTp1Rahmen::Pruefsumme(v));
    return v;
}

// What a tool that manages devices sends in a connection (1.1.241 to the panel 1.1.5, sequence 0)
// and what the panel answers, frame by frame: the transport layer acknowledges every correctly
// numbered telegram, the panel answers what it knows and what a device without the service does.
struct RecDienstFall
{
    const char* pszName;
    const char* pszAnfrage;                  // the tool's frame, checksum left out
    std::vector<const char*> vAntworten;     // the panel's frames after the confirmation
    bool bAntwortVerbunden;                  // the panel's last frame awaits the tool's T_ACK
};

void PrintTo(const RecDienstFall& f, std::ostream* os) { *os << f.pszName; }

class PanelTpuartDienste : public PanelTpuart, public ::testing::WithParamInterface<RecDienstFall>
{
};

TEST_P(PanelTpuartDienste, AnswersAsADeviceAndKeepsTheConnection)
{
    const RecDienstFall& f = GetParam();
    const RecSpeicher kopplerVorher = face.Zustand().Koppler();
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect))), "8B");
    Bytes erwartet = {0x8B};
    for (const char* psz : f.vAntworten)
    {
        const Bytes a = Fcs(psz);
        erwartet.insert(erwartet.end(), a.begin(), a.end());
    }
    EXPECT_EQ(Hex(Host(AlsDienste(Fcs(f.pszAnfrage)))), Hex(erwartet));
    EXPECT_EQ(face.Zustand().Koppler().ab, kopplerVorher.ab);
    if (f.bAntwortVerbunden)
    {
        EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TAck, 0))), "8B");
    }
    // The connection goes on: the next request (sequence 1) is taken and answered.
    RecTelegramm r = T(TEnumTp1Dienst::MemoryRead, 1);
    r.dwAdresse = 0x104;
    r.bAnzahl = 1;
    RecTelegramm antwort = VomPanel(TEnumTp1Dienst::MemoryResponse, f.bAntwortVerbunden ? 1 : 0);
    antwort.dwAdresse = 0x104;
    antwort.daten = {0x3D};
    EXPECT_EQ(Hex(Frame(r)), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TAck, 1), antwort})));
}

const RecDienstFall aDienste[] = {
    {"PropertyValueRead", "B0 11 F1 11 05 65 43 D5 00 0B 10 01",
     {"B0 11 05 11 F1 60 C2", "B0 11 05 11 F1 65 43 D6 00 0B 00 01"}, true},
    {"DescriptorReadOfType2", "B0 11 F1 11 05 61 43 02", {"B0 11 05 11 F1 60 C2", "B0 11 05 11 F1 61 43 7F"}, true},
    {"AuthorizeRequest", "B0 11 F1 11 05 66 43 D1 00 FF FF FF FF", {"B0 11 05 11 F1 60 C2"}, false},
    {"MemoryReadOf13Bytes", "B0 11 F1 11 05 63 42 0D 01 00", {"B0 11 05 11 F1 60 C2", "B0 11 05 11 F1 63 42 40 01 00"}, true},
    {"UserMemoryReadOf12Bytes", "B0 11 F1 11 05 64 42 C0 FC FD 00",
     {"B0 11 05 11 F1 60 C2", "B0 11 05 11 F1 64 42 C1 F0 FD 00"}, true},
    {"MemoryWriteWhoseCountDisagrees", "B0 11 F1 11 05 65 42 83 01 50 AA BB", {"B0 11 05 11 F1 60 C2"}, false},
    {"ExtendedMemoryWriteOf16Bytes",
     "30 60 11 F1 11 05 13 42 90 01 50 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F", {"B0 11 05 11 F1 60 C2"}, false},
};

INSTANTIATE_TEST_SUITE_P(Tool, PanelTpuartDienste, ::testing::ValuesIn(aDienste),
                         [](const ::testing::TestParamInfo<RecDienstFall>& i) { return std::string(i.param.pszName); });

TEST_F(PanelTpuart, ConnectionlessAndGroupTelegramsAsADevice)
{
    // A connectionless descriptor read is answered without connection; a connectionless property
    // read is acknowledged and ignored.
    EXPECT_EQ(Hex(Host(AlsDienste(Fcs("B0 11 F1 11 05 61 03 00")))), "8B " + Hex(Fcs("B0 11 05 11 F1 63 03 40 00 12")));
    EXPECT_EQ(Hex(Host(AlsDienste(Fcs("B0 11 F1 11 05 65 03 D5 00 0B 10 01")))), "8B");
    // A group telegram: the panel's group table is empty, nobody acknowledges it (the transceiver
    // tried it four times).
    const std::uint64_t nVorher = face.Zustand().zaehler.nTelegramme;
    EXPECT_EQ(Hex(Host(AlsDienste(Fcs("B0 11 F1 08 01 E1 00 81")))), "0B");
    EXPECT_EQ(face.Zustand().zaehler.nTelegramme - nVorher, 4u);
    EXPECT_FALSE(face.Zustand().bVerbunden);
    // Mended: a broadcast (to 0/0/0) of a service the panel does not model went unacknowledged
    // and was repeated; a link layer acknowledges every broadcast, once.
    const std::uint64_t nBroadcast = face.Zustand().zaehler.nTelegramme;
    EXPECT_EQ(Hex(Host(AlsDienste(Fcs("B0 11 F1 00 00 E1 00 81")))), "8B");
    EXPECT_EQ(face.Zustand().zaehler.nTelegramme - nBroadcast, 1u);
    EXPECT_FALSE(face.Zustand().bVerbunden);
}

TEST_F(PanelTpuart, AnUnacknowledgedResponseIsRepeatedThreeTimesThenTheConnectionCloses)
{
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect))), "8B");
    RecTelegramm r = T(TEnumTp1Dienst::MemoryRead, 0);
    r.dwAdresse = 0x104;
    r.bAnzahl = 1;
    RecTelegramm antwort = VomPanel(TEnumTp1Dienst::MemoryResponse, 0);
    antwort.dwAdresse = 0x104;
    antwort.daten = {0x3D};
    EXPECT_EQ(Hex(Frame(r)), Hex(Erwartet(0x8B, {VomPanel(TEnumTp1Dienst::TAck, 0), antwort})));
    const std::uint64_t qwGesendet = m_qwUs;
    for (int i = 1; i <= 3; ++i)
    {
        SCOPED_TRACE(i);
        // The panel's clock also counts the bus time of the frames: a repetition is due up to
        // that much (a few tens of milliseconds) before the three seconds of real time are up.
        EXPECT_EQ(Hex(face.Faellig(qwGesendet + i * 3000000ULL - 100000)), "");
        EXPECT_EQ(Hex(face.Faellig(qwGesendet + i * 3000000ULL)), Hex(TTp1Rahmen::Kodieren(antwort)));
    }
    EXPECT_EQ(Hex(face.Faellig(qwGesendet + 12000000ULL)), Hex(TTp1Rahmen::Kodieren(VomPanel(TEnumTp1Dienst::TDisconnect))));
    EXPECT_FALSE(face.Zustand().bVerbunden);
    // The tool's late T_ACK finds no connection: ignored.
    m_qwUs = qwGesendet + 12500000ULL;
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TAck, 0))), "8B");
}

TEST_F(PanelTpuart, FaultsAsInProcess)
{
    // Not acknowledged once: the transceiver repeats the frame, the repetition is taken.
    RecPanelZustand z = Panel();
    z.vFehler.push_back({.eArt = TEnumFehlerArt::Timeout, .sAusloeser = "telegram", .nAb = 1});
    z.vFehler.push_back({.eArt = TEnumFehlerArt::Busy, .sAusloeser = "telegram", .nAb = 3, .bImmer = true});
    TPanelTpuart f(TNativePath(""), false, z);
    auto Host = [&](const RecTelegramm& t) {
        f.Empfangen(AlsDienste(TTp1Rahmen::Kodieren(t)), 0);
        return Hex(f.Faellig(0));
    };
    EXPECT_EQ(Host(T(TEnumTp1Dienst::TConnect)), "8B");
    EXPECT_EQ(f.Zustand().zaehler.nTelegramme, 2u);
    EXPECT_EQ(f.Zustand().zaehler.nWiederholungen, 1u);
    // Busy from the third on: four transmissions, a negative confirmation, nothing written.
    EXPECT_EQ(Host(Schreiben(0, 0x150, {0x11})), "0B");
    EXPECT_EQ(f.Zustand().zaehler.nTelegramme, 6u);
    EXPECT_EQ(f.Zustand().Koppler().At(0x150), 0xFF);
}

TEST_F(PanelTpuart, BusTimingAtNineThousandSixHundredBitPerSecond)
{
    TPanelTpuart f(TNativePath(""), true, Panel());
    f.Empfangen(AlsDienste(TTp1Rahmen::Kodieren(T(TEnumTp1Dienst::TConnect))), 0);
    // T_Connect: 8 octets, 13 * 8 + 76 = 180 bit times = 18,750 us before the confirmation.
    EXPECT_EQ(f.NaechsteFaelligkeit(), std::optional<std::uint64_t>(18750));
    EXPECT_EQ(Hex(f.Faellig(18749)), "");
    EXPECT_EQ(Hex(f.Faellig(18750)), "8B");
    RecTelegramm r = T(TEnumTp1Dienst::DeviceDescriptorRead, 0);
    f.Empfangen(AlsDienste(TTp1Rahmen::Kodieren(r)), 100000);
    // The read (9 octets, 193 bit times), then the T_ACK (180) and the response (11 octets, 219).
    EXPECT_EQ(Hex(f.Faellig(100000 + 20104)), "8B");
    EXPECT_EQ(Hex(f.Faellig(100000 + 20104 + 18750 - 1)), "");
    EXPECT_EQ(f.Faellig(100000 + 20104 + 18750).size(), 8u);
    EXPECT_EQ(f.NaechsteFaelligkeit(), std::optional<std::uint64_t>(100000 + 20104 + 18750 + 22812));
}

TEST_F(PanelTpuart, RandomBytesFromTheHostNeverThrowNorWrite)
{
    // Noise, and frames of the partner with octets changed, between the host's services: the face
    // answers or drops each, and the coupler memory keeps what only a whole write changes.
    std::mt19937 rng(3671);
    EXPECT_EQ(Hex(Frame(T(TEnumTp1Dienst::TConnect))), "8B");
    const Bytes vorher = face.Zustand().Koppler().ab;
    for (int i = 0; i < 20000; ++i)
    {
        Bytes v = AlsDienste(TTp1Rahmen::Kodieren(Schreiben(static_cast<std::uint8_t>(rng() % 16), 0x150, {0x77})));
        if (rng() % 2)
            v[rng() % v.size()] = static_cast<std::uint8_t>(rng());
        else
            v.resize(rng() % v.size());
        if (rng() % 4 == 0)
            for (std::uint8_t& b : v)
                b = static_cast<std::uint8_t>(rng());
        ASSERT_NO_THROW(Host(v));
    }
    Bytes nachher = face.Zustand().Koppler().ab;
    // The checksum finds every changed octet: only a frame left whole writes, at the one address
    // the frames name.
    nachher[0x50] = vorher[0x50];
    EXPECT_EQ(Hex(nachher), Hex(vorher));
}

TEST(PanelTpuartFile, SavedWhenTheConnectionClosesAndReadAgainWhenChanged)
{
    TTestOrdner o;
    const std::string sPanel = o.File("panel.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sPanel), 0x3D, wPanel);
    TPanelTpuart f(TNativePath(sPanel), false);
    for (const RecTelegramm& t : {T(TEnumTp1Dienst::TConnect), Schreiben(0, 0x150, {0x42}), T(TEnumTp1Dienst::TDisconnect)})
        f.Empfangen(AlsDienste(TTp1Rahmen::Kodieren(t)), 0);
    // Saved before the T_Disconnect is confirmed.
    const RecPanelZustand z = TPanelDatei::Laden(TNativePath(sPanel));
    EXPECT_EQ(z.Koppler().At(0x150), 0x42);
    EXPECT_EQ(z.zaehler.nTelegramme, 4u);
    // A fault armed by another process meanwhile hits the next frame.
    TPanelSimBus(TNativePath(sPanel), 0x3D).FehlerSetzen(TEnumFehlerArt::Timeout, "telegram", 1, true);
    f.Faellig(0);
    f.Empfangen(AlsDienste(TTp1Rahmen::Kodieren(T(TEnumTp1Dienst::TConnect))), 0);
    EXPECT_EQ(Hex(f.Faellig(0)), "0B");
    f.Leerlauf();
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sPanel)).zaehler.nTelegramme, 8u);
}

// Mended: a save that failed (a full disk) was only said; the T_Disconnect was confirmed and the
// next download taken, so that a download answered 1 while the panel held nothing. The panel that
// cannot keep what it received confirms no T_Disconnect and answers no frame, as one without power,
// until its file can be written; it then holds what the file holds.
TEST(PanelTpuartFile, APanelWhoseFileCannotBeWrittenAnswersNothing)
{
    TTestOrdner o;
    const std::string sPanel = o.File("panel.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sPanel), 0x3D, wPanel);
    TPanelTpuart f(TNativePath(sPanel), false);
    std::vector<std::string> vLog;
    f.SetLog([&](const std::string& s) { vLog.push_back(s); });
    auto Senden = [&](const RecTelegramm& t) {
        f.Empfangen(AlsDienste(TTp1Rahmen::Kodieren(t)), 0);
        return Hex(f.Faellig(0));
    };
    const std::string sSperre = sPanel + ".tmp" + std::to_string(::getpid());
    ASSERT_TRUE(std::filesystem::create_directory(sSperre));
    PanelSimTest::Schreiben(sSperre + "/x", "x");
    EXPECT_EQ(Senden(T(TEnumTp1Dienst::TConnect)), "8B");
    EXPECT_EQ(Senden(Schreiben(0, 0x150, {0x42})).substr(0, 2), "8B");
    EXPECT_EQ(Senden(T(TEnumTp1Dienst::TDisconnect)), "0B");
    EXPECT_EQ(Senden(T(TEnumTp1Dienst::TConnect)), "0B");
    EXPECT_EQ(vLog.size(), 1u);
    EXPECT_NE(vLog.at(0).find("cannot be written: Is a directory; the panel keeps nothing of it and answers no frame"),
              std::string::npos)
        << vLog.at(0);
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sPanel)).Koppler().At(0x150), 0xFF);

    std::filesystem::remove_all(sSperre);
    EXPECT_EQ(Senden(T(TEnumTp1Dienst::TConnect)), "8B");
    EXPECT_EQ(Senden(T(TEnumTp1Dienst::TDisconnect)), "8B");
    EXPECT_EQ(f.Zustand().Koppler().At(0x150), 0xFF) << "what was not kept is gone";
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sPanel)).Koppler().At(0x150), 0xFF);
}

// A panel file shared with a stand-in that holds the connection: the face's tool meets T_Disconnect
// and its write is not taken; once the stand-in has closed, the tool is served.
TEST(PanelTpuartFile, AToolMeetsDisconnectWhileAStandInHoldsTheConnection)
{
    TTestClock clock;
    TTestOrdner o;
    const std::string sPanel = o.File("panel.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sPanel), 0x3D, wPanel);
    TPanelSimBus bus(TNativePath(sPanel), 0x3D);
    ASSERT_EQ(bus.SetAddress(1, wPanel), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    TPanelTpuart f(TNativePath(sPanel), false);
    auto Host = [&](const RecTelegramm& t) {
        f.Empfangen(AlsDienste(TTp1Rahmen::Kodieren(t)), 0);
        const std::string s = Hex(f.Faellig(0));
        f.Leerlauf();
        return s;
    };
    RecTelegramm trennen = T(TEnumTp1Dienst::TDisconnect);
    trennen.wQuelle = wPanel;
    trennen.wZiel = wTool;
    const std::string sTrennen = "8B " + Hex(TTp1Rahmen::Kodieren(trennen));
    EXPECT_EQ(Host(T(TEnumTp1Dienst::TConnect)), sTrennen);
    EXPECT_EQ(Host(Schreiben(0, 0x150, {0x42})), sTrennen);
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sPanel)).Koppler().At(0x150), 0xFF);
    ASSERT_EQ(bus.StopComm(), 0);
    EXPECT_EQ(Host(T(TEnumTp1Dienst::TConnect)), "8B");
    EXPECT_NE(Host(Schreiben(0, 0x150, {0x42})), sTrennen);
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sPanel)).Koppler().At(0x150), 0x42);
}

// The face in its own process on a pseudo terminal, as knxd finds it.
TEST(PanelTpuartPty, ServesOnAPseudoTerminalUntilSigterm)
{
    TTestOrdner o;
    const std::string sPanel = o.File("panel.txt"), sLink = o.File("pty.link");
    TPanelSimBus::NeuesPanel(TNativePath(sPanel), 0x3D, wPanel);
    TTestProcess face({KAV_ETS2_PROGRAM, "panel", "serve-tpuart", sPanel, "--link", sLink}, {},
                      {.sStderrFile = o.File("face.err")});
    const auto tEnde = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Lesen(sLink).empty() && std::chrono::steady_clock::now() < tEnde)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string sPty = Lesen(sLink);
    ASSERT_FALSE(sPty.empty()) << face.Errors();
    sPty.pop_back();
    const int fd = ::open(sPty.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0) << sPty;
    auto Austausch = [&](const Bytes& v, std::size_t nAntwort) {
        EXPECT_EQ(::write(fd, v.data(), v.size()), static_cast<ssize_t>(v.size()));
        Bytes r;
        while (r.size() < nAntwort && std::chrono::steady_clock::now() < tEnde)
        {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0)
            {
                std::uint8_t ab[64];
                const ssize_t k = ::read(fd, ab, sizeof ab);
                if (k > 0)
                    r.insert(r.end(), ab, ab + k);
            }
        }
        return Hex(r);
    };
    EXPECT_EQ(Austausch({0x01}, 1), "03");
    EXPECT_EQ(Austausch(AlsDienste(TTp1Rahmen::Kodieren(T(TEnumTp1Dienst::TConnect))), 1), "8B");
    EXPECT_EQ(Austausch(AlsDienste(TTp1Rahmen::Kodieren(T(TEnumTp1Dienst::TDisconnect))), 1), "8B");
    ::close(fd);
    face.Terminate();
    EXPECT_EQ(face.WaitForExit(20000), 0) << face.Errors();
    EXPECT_FALSE(std::filesystem::exists(sLink));
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sPanel)).zaehler.nTelegramme, 2u);
}

// The link file is made only where nothing is: a file, the panel's own state file or a folder at
// PATH is refused and left as it was (no temporary file beside it), a second face on the same
// state file is refused while the first serves, and the first removes only the link it made.
TEST(PanelTpuartPty, TheLinkIsMadeOnlyWhereNothingIsAndThePanelServedByOneFace)
{
    TTestOrdner o;
    const std::string sPanel = o.File("panel.txt"), sLink = o.File("pty.link"), sDb = o.File("ets2.db"),
                      sOrdner = o.File("ordner");
    TPanelSimBus::NeuesPanel(TNativePath(sPanel), 0x3D, wPanel);
    PanelSimTest::Schreiben(sDb, "the project database");
    std::filesystem::create_directory(sOrdner);
    const std::string sPanelText = Lesen(sPanel);
    auto Inhalt = [&] {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(o.File("")))
            v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    TPanelSimBus(TNativePath(sPanel), 0x3D).GetZustand();   // the panel in use: its lock file is there
    const std::vector<std::string> vVorher = Inhalt();
    for (const std::string& sPfad : {sDb, sPanel, sOrdner})
    {
        SCOPED_TRACE(sPfad);
        TTestProcess face({KAV_ETS2_PROGRAM, "panel", "serve-tpuart", sPanel, "--link", sPfad}, {},
                          {.sStderrFile = o.File("face.err")});
        EXPECT_EQ(face.WaitForExit(20000), 1);
        EXPECT_EQ(face.Errors(), "kav-ets2: --link '" + sPfad
                                     + "' exists; name a path where nothing is (the face makes the file and removes it "
                                       "when it ends)\n");
        std::filesystem::remove(o.File("face.err"));
        EXPECT_EQ(Inhalt(), vVorher);
    }
    EXPECT_EQ(Lesen(sDb), "the project database");
    EXPECT_EQ(Lesen(sPanel), sPanelText);

    TTestProcess erste({KAV_ETS2_PROGRAM, "panel", "serve-tpuart", sPanel, "--link", sLink}, {},
                       {.sStderrFile = o.File("erste.err")});
    const auto tEnde = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Lesen(sLink).empty() && std::chrono::steady_clock::now() < tEnde)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string sPty = Lesen(sLink);
    ASSERT_FALSE(sPty.empty()) << erste.Errors();
    TTestProcess zweite({KAV_ETS2_PROGRAM, "panel", "serve-tpuart", sPanel, "--link", o.File("zweite.link")}, {},
                        {.sStderrFile = o.File("zweite.err")});
    EXPECT_EQ(zweite.WaitForExit(20000), 1);
    EXPECT_EQ(zweite.Errors().rfind("kav-ets2: panel file '" + sPanel + "' is served by another face (process ", 0), 0u)
        << zweite.Errors();
    EXPECT_FALSE(std::filesystem::exists(o.File("zweite.link")));
    EXPECT_EQ(Lesen(sLink), sPty);

    // What replaced the link meanwhile is not the face's to remove. Mended: a file made after the
    // link was removed could get the link's inode number, and the face removed it. New files are
    // made until one has the number the removed link had (the file system reuses freed numbers),
    // at most 50; that one takes the link's place.
    struct stat st{};
    ASSERT_EQ(::stat(sLink.c_str(), &st), 0);
    const ino_t nLink = st.st_ino;
    std::filesystem::remove(sLink);
    std::string sNeu;
    for (int i = 0; i < 50 && sNeu.empty(); ++i)
    {
        const std::string s = sLink + "." + std::to_string(i);
        PanelSimTest::Schreiben(s, "someone else's\n");
        if (::stat(s.c_str(), &st) == 0 && (st.st_ino == nLink || i == 49))
            sNeu = s;
    }
    std::filesystem::rename(sNeu, sLink);
    erste.Terminate();
    EXPECT_EQ(erste.WaitForExit(20000), 0) << erste.Errors();
    EXPECT_EQ(Lesen(sLink), "someone else's\n");
    EXPECT_TRUE(std::filesystem::exists(sLink));
}

} // namespace
