// The demo panel in one process (TDemoImProzess): a new panel created, compile and full download,
// the display's contrast changed through the user script's grid steps, compile and difference
// download. Counters: telegrams and bus time of the full download (the first download's firmware
// windows apart), of the difference download and of the floor (the changed pages' bytes as memory
// writes). The figures are the simulated line's; the benchmark's time is what compile and download
// of both downloads cost on this machine.
#include <benchmark/benchmark.h>

#include "TDemoAblauf.h"
#include "TDemoImProzess.h"
#include "TPanelSimBus.h"
#include "TScriptedDialogFace.h"
#include "TUserDialog.h"

#include <stdexcept>

namespace {

using namespace KavDemo;

// Every dialog answers its default button without being shown.
class TStilleDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override { return r.nDefaultAnswer; }
};

struct RecErgebnis
{
    RecDemoKosten Firmware, Voll, Differenz;
    TDemoBeschreibung::RecBoden Boden;
};

RecErgebnis Lauf()
{
    SetUserDialogFace(std::make_shared<TStilleDialoge>());
    TDemoImProzess Demo;
    if (Demo.Create() != 1)
        throw std::runtime_error("create failed");
    RecErgebnis r;
    const auto z0 = Demo.Bus().GetZustand();
    if (Demo.Download(2) != 1)
        throw std::runtime_error("the full download failed");
    const auto z1 = Demo.Bus().GetZustand();
    r.Voll = RecDemoKosten::Zwischen(z0, z1, &r.Firmware);
    const TDemoBeschreibung d1 = Demo.Beschreibung();
    Demo.AendereKontrast();
    if (Demo.Download(2) != 1)
        throw std::runtime_error("the difference download failed");
    r.Differenz = RecDemoKosten::Zwischen(z1, Demo.Bus().GetZustand());
    r.Boden = Demo.Beschreibung().Boden(d1);
    return r;
}

void BM_DemoPanelCompileAndDownload(benchmark::State& state)
{
    RecErgebnis r;
    for (auto _ : state)
        r = Lauf();
    auto Ms = [](std::uint64_t nUs) { return static_cast<double>(nUs) / 1000.0; };
    state.counters["firmware_telegrams"] = static_cast<double>(r.Firmware.nTelegramme);
    state.counters["firmware_bus_ms"] = Ms(r.Firmware.BuszeitUs());
    state.counters["full_telegrams"] = static_cast<double>(r.Voll.nTelegramme);
    state.counters["full_bus_ms"] = Ms(r.Voll.BuszeitUs());
    state.counters["diff_telegrams"] = static_cast<double>(r.Differenz.nTelegramme);
    state.counters["diff_bus_ms"] = Ms(r.Differenz.BuszeitUs());
    state.counters["floor_telegrams"] = static_cast<double>(r.Boden.nTelegramme);
    state.counters["floor_bus_ms"] = Ms(r.Boden.BuszeitUs());
}

BENCHMARK(BM_DemoPanelCompileAndDownload)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
