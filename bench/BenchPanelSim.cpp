// The simulated panel: host time of one call with the state file (full memories, rewritten after
// every call) and in memory, and the simulated bus time and telegrams of one page of 256 bytes.
#include "TClock.h"
#include "TPanelDatei.h"
#include "TPanelSimBus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace PanelSim;

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Fills each memory but the first, which stays as Neu made it, with a byte pattern that repeats
// only after 256 bytes, since 7 is odd: i = 36 gives 252, i = 37 gives 259, cut to 3.
RecPanelZustand Voll()
{
    RecPanelZustand z = RecPanelZustand::Neu(0x3D);
    for (std::size_t n = 1; n < z.speicher.size(); ++n)
        for (std::size_t i = 0; i < z.speicher[n].ab.size(); ++i)
            z.speicher[n].ab[i] = static_cast<std::uint8_t>(i * 7);
    // Both benchmarks address the panel as 0x1105, so the state has to carry the same number.
    z.SetPhysAddr(0x1105);
    return z;
}

// The end address is inclusive, hence the minus 1: two bytes go to 0xFFB00 to 0xFFB01. An empty v
// would put the end below the start. The second byte list must be as long as the data.
std::int16_t Cmd(TPanelSimBus& bus, const Bytes& v)
{
    return bus.WriteUserMemBlock(0xFFB00, 0xFFB00 + static_cast<std::uint32_t>(v.size()) - 1, v, Bytes(v.size(), 0xFF));
}

void BM_AufrufMitDatei(benchmark::State& state)
{
    // The process id keeps benchmarks running at the same time off each other's state file.
    const std::string sDatei = (std::filesystem::temp_directory_path() / ("bench-panel-" + std::to_string(::getpid()))).string();
    TPanelDatei::Speichern(TNativePath(sDatei), Voll());
    {
        // The inner block destroys the bus before its state file and lock file are removed below.
        TPanelSimBus bus(TNativePath(sDatei), 0x3D);
        bus.SetAddress(1, 0x1105);
        bus.StartComm();
        Bytes d;
        for (auto _ : state)
            if (bus.ReadUserMemBlock(0xFFD00, 0xFFD01, d) != 0)
                state.SkipWithError("the read failed");
    }
    std::filesystem::remove(sDatei);
    std::filesystem::remove(sDatei + ".lock");
}
BENCHMARK(BM_AufrufMitDatei)->Unit(benchmark::kMillisecond);

// One page as the target system sends it: 24 direct writes of 11 bytes (the last of 3) and the
// page word, inside a window opened by 'E'.
void BM_SeiteImSpeicher(benchmark::State& state)
{
    TTestClock clock;
    TPanelSimBus bus(Voll(), 0x3D);
    bus.SetAddress(1, 0x1105);
    bus.StartComm();
    Cmd(bus, {0xAA, 'A'});
    Cmd(bus, {0xAA, 'I', 0x00, 0x00});
    Cmd(bus, {0xAA, 'J', 0x03});
    Cmd(bus, {0xAA, 'E', 0x00, 0x60, 0x00, 0x00, 0x01, 0x00, 0x01, 0xFF});
    Bytes p = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11, 0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};
    // Pads to 16 bytes. The longest record, 5 bytes of head and 11 of data, fits exactly, so
    // nothing is cut off.
    auto Record = [&](Bytes r) {
        r.resize(16, 0);
        p.insert(p.end(), r.begin(), r.end());
    };
    Record({0x0E});
    for (std::uint32_t a = 0; a < 0x100; a += 11)
    {
        // Inclusive end, capped at the page's last byte: a = 253 would give 263 and becomes 255,
        // leaving 3 bytes.
        const std::uint32_t e = std::min<std::uint32_t>(a + 10, 0xFF);
        Bytes r = {0x3A, 0x00, static_cast<std::uint8_t>(a), 0x00, static_cast<std::uint8_t>(e)};
        for (std::uint32_t i = a; i <= e; ++i)
            r.push_back(0x00);
        Record(r);
    }
    Record({0x39, 0xFC, 0x00, 0xFC, 0x01, 0xFF});
    Record({0xFF});
    const std::vector<Ets2::RecEts2Segment> seg = {{3, 0, 0, 0xFFC00, 0xFFC01, {0xAA, 0xFF}, {0xFF, 0xFF}}};
    // Taken after the setup commands, so their telegrams stay out of the figures per page.
    const RecPanelZaehler z0 = bus.GetZustand().zaehler;
    std::int64_t n = 0;
    for (auto _ : state)
    {
        if (bus.ExecuteProcedure(0, 0x1105, false, p, seg) != 0)
            state.SkipWithError("the page failed");
        ++n;
    }
    const RecPanelZaehler z = bus.GetZustand().zaehler;
    state.counters["bus_ms_per_page"] = static_cast<double>(z.BuszeitUs() - z0.BuszeitUs()) / 1000.0 / static_cast<double>(n);
    state.counters["telegrams_per_page"] = static_cast<double>(z.nTelegramme - z0.nTelegramme) / static_cast<double>(n);
}
BENCHMARK(BM_SeiteImSpeicher);

} // namespace

BENCHMARK_MAIN();
