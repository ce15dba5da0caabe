// The difference download on the simulated TP1 bus: bus time and telegrams of a one-byte change and
// of a one-parameter change (a byte of the bus-side line block and its entry in the display side's
// line block; placed in the synthetic description until real compiles replace it) in fast mode,
// against normal mode, everything, and the floor - each changed page's bytes as 11-byte writes with
// their T_ACK. The figures are the panel's counters (simulated time), not host time.
#include "TClock.h"
#include "TEtsDevice.h"
#include "TPanelSimBus.h"
#include "TSynthBeschreibung.h"
#include "TZielsystem.h"
#include "TZsUmgebung.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace KavUlvoZielsystem;
using ZsTest::TSynthBeschreibung;

namespace {

TSynthBeschreibung Beschreibung()
{
    TSynthBeschreibung d;
    d.Fuelle("UserFirmwareBios", 0x0000, 0x01FF, 0x20);
    d.Fuelle("UserKonfigTabelle", 0x6000, 0x6023, 0x50);
    d.Fuelle("UserSoftwareUPC", 0x6024, 0x7FFF, 0x60);
    d.Fuelle("UserSoftwareRBG", 0x10000, 0x15FFF, 0x80);
    d.Fuelle("UserSoftwareRBGEEPROM", 0x0100, 0x02F4, 0x90);
    return d;
}

void Lauf(ZsTest::TZsUmgebung& u, const TSynthBeschreibung& d, TEnumDownloadMode eMode)
{
    TZielsystem z(&u.Link(), false);
    z.SetMedium(mdEib);
    z.SetNewPhysAddr(0x1105);
    z.SetMode(2);
    const std::string s = d.Text();
    z.pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    z.pEtsDevice->Einlesen();
    z.Connect();
    z.ApplicationStop("");
    z.SelectDevice(1, "");
    z.ProjectIdRead("");
    z.pEtsDevice->DatenReadFromFile("");
    z.pEtsDevice->DatenErfassen();
    z.pEtsDevice->Download(eMode);
    z.ApplicationStart("");
    z.Disconnect();
    z.pEtsDevice->DatenWriteToFile("");
}

// Bit times of the floor: per changed page, its changed bytes as A_UserMemory_Write of at most 11
// bytes (7 + 12 + n octets, 13 bit times each and 76 around it) and the T_ACK (8 octets).
std::uint64_t BodenBitzeiten(const TSynthBeschreibung& a, const TSynthBeschreibung& b)
{
    std::map<std::uint32_t, int> seiten;
    for (const auto& r : TSynthBeschreibung::Layout())
        for (const char* h : r.HexSektionen)
            for (auto [adr, byte] : b.Bytes(h))
            {
                const auto it = a.Bytes(h).find(adr);
                if (it == a.Bytes(h).end() || it->second != byte)
                    ++seiten[(r.sDevice[6] == '1' ? 0x1000000u : 0u) + (adr & ~0xFFu)];
            }
    std::uint64_t n = 0;
    for (auto [s, nBytes] : seiten)
        for (int rest = nBytes; rest > 0; rest -= 11)
            n += 13 * (7 + 12 + std::min(rest, 11)) + 76 + 13 * 8 + 76;
    return n;
}

void Messen(benchmark::State& state, bool bParameter, TEnumDownloadMode eMode)
{
    const TSynthBeschreibung d1 = Beschreibung();
    TSynthBeschreibung d2 = d1;
    d2.Setze("UserSoftwareUPC", 0x7105, 0x77);
    if (bParameter)
        d2.Setze("UserSoftwareRBG", 0x12105, 0x78);
    PanelSim::RecPanelZaehler delta;
    for (auto _ : state)
    {
        TTestClock uhr;
        PanelSim::TPanelSimBus bus(PanelSim::RecPanelZustand::Neu(0x3D), 0x3D);
        bus.Aendern([](PanelSim::RecPanelZustand& z) { z.SetPhysAddr(0x1105); });
        ZsTest::TZsUmgebung u(bus);
        Lauf(u, d1, dlmNormal);
        const auto vorher = bus.GetZustand().zaehler;
        Lauf(u, d2, eMode);
        const auto nachher = bus.GetZustand().zaehler;
        delta.nTelegramme = nachher.nTelegramme - vorher.nTelegramme;
        delta.nBitzeiten = nachher.nBitzeiten - vorher.nBitzeiten;
    }
    state.counters["bus_ms"] = static_cast<double>(delta.BuszeitUs()) / 1000.0;
    state.counters["telegrams"] = static_cast<double>(delta.nTelegramme);
    state.counters["floor_ms"] = static_cast<double>(BodenBitzeiten(d1, d2)) * 625.0 / 6.0 / 1000.0;
}

void BM_EinByteFast(benchmark::State& s) { Messen(s, false, dlmFast); }
void BM_EinParameterFast(benchmark::State& s) { Messen(s, true, dlmFast); }
void BM_EinParameterNormal(benchmark::State& s) { Messen(s, true, dlmNormal); }
void BM_EinParameterAlles(benchmark::State& s) { Messen(s, true, dlmAlles); }

BENCHMARK(BM_EinByteFast)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EinParameterFast)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EinParameterNormal)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EinParameterAlles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
