// The reconstruction's read-out of the demo panel in one process (TDemoImProzess): a new panel
// created and downloaded, then read out by the reconstruct request (1700, mode 0). Counters:
// telegrams, bus time and bytes of the read-out on the simulated line (what ./kav demo's step 5
// prints; one telegram more here when the download in this process left its connection open). The second benchmark times the reconstruction of the records from that read-out file
// (TRecoKav::RecoDeviceImage), as mode 2 runs it before the import.
#include <benchmark/benchmark.h>

#include "Paths.h"
#include "TDemoAblauf.h"
#include "TDemoImProzess.h"
#include "TMemoryStream.h"
#include "TPanelSimBus.h"
#include "TRecoKav.h"
#include "TUserDialog.h"

#include <memory>
#include <stdexcept>

namespace {

using namespace KavDemo;

// Every dialog answers its default button without being shown.
class TStilleDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override { return r.nDefaultAnswer; }
};

// The downloaded demo panel, made once for both benchmarks and ended before the program ends.
std::unique_ptr<TDemoImProzess> g_pPanel;

TDemoImProzess& Panel()
{
    if (!g_pPanel)
    {
        SetUserDialogFace(std::make_shared<TStilleDialoge>());
        g_pPanel = std::make_unique<TDemoImProzess>();
        if (g_pPanel->Create() != 1 || g_pPanel->Download(2) != 1)
            throw std::runtime_error("create or download failed");
    }
    return *g_pPanel;
}

std::filesystem::path Ordner() { return Panel().Ordner().Basis / "readout"; }

void BM_ReadoutForReconstruction(benchmark::State& state)
{
    TDemoImProzess& Demo = Panel();
    RecDemoKosten k;
    bool bOffen = false;
    for (auto _ : state)
    {
        const auto Vorher = Demo.Bus().GetZustand();
        bOffen = Vorher.bVerbunden;
        if (Demo.Auslesen(Ordner() / "image.x19") != 1)
        {
            state.SkipWithError("the read-out failed");
            return;
        }
        k = RecDemoKosten::Zwischen(Vorher, Demo.Bus().GetZustand());
    }
    state.counters["telegrams"] = static_cast<double>(k.nTelegramme);
    state.counters["bus_ms"] = static_cast<double>(k.BuszeitUs()) / 1000.0;
    state.counters["bytes"] = static_cast<double>(k.nOktette);
    // A connection the download left open costs the read-out one telegram more.
    state.counters["connection_open_before"] = bOffen ? 1 : 0;
}

BENCHMARK(BM_ReadoutForReconstruction)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RecoDeviceImage(benchmark::State& state)
{
    const std::filesystem::path Datei = Ordner() / "1105.x19";
    if (!std::filesystem::exists(Datei) && Panel().Auslesen(Ordner() / "image.x19") != 1)
    {
        state.SkipWithError("the read-out failed");
        return;
    }
    const AnsiString sDatei = SystemPath(Datei.string());
    for (auto _ : state)
    {
        NobexKavReco::TRecoKav Reco(sDatei, nullptr);
        TMemoryStream Out;
        AnsiString sFehler;
        if (!Reco.RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler))
        {
            state.SkipWithError("the reconstruction failed");
            return;
        }
        benchmark::DoNotOptimize(Out.Size());
    }
}

BENCHMARK(BM_RecoDeviceImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_pPanel.reset();
    SetUserDialogFace(nullptr);
    benchmark::Shutdown();
    return 0;
}
