// The demo's difference download through knxd at the line's pace: the demo's road (TDemoKnxd) up to
// step 3 at full speed, then the panel's TP-UART face started anew with 9600 bit/s frame timing
// and step 4 downloaded through knxd. Figures: the time on the line (first frame to the end of the
// last) against the TP1 model's bus time for the same telegrams, once whole and once without the
// program's own pauses (its sleeps between mailbox commands, which neither the model nor the line
// can shorten; counted from the program's trace of its sleeps, KAV_SLEEP_TRACE), the whole
// request's wall time, and the telegrams knxd's bus monitor saw against those the model counted.
// Runs where knxd is installed and a network namespace can be made (as root); else says why and
// ends with 0. A road that breaks (knxd does not start, the demo fails) ends with 1.
#include <benchmark/benchmark.h>

#include "TDemoKnxd.h"
#include "TDemoKommandozeile.h"
#include "TPanelDatei.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

using namespace KavDemo;

struct RecErgebnis
{
    bool bFertig = false;
    std::uint64_t nTelegramme = 0, nMonitor = 0, nBuszeitUs = 0;
    double dLinieS = 0, dAnfrageS = 0;
    double dPausenS = 0;   // the line idle while the program paused
    double dLatenzS = 0;   // the line idle for the latency of knxd, the tunnel and the tool
};

// Ends the demo after the measured step.
class EFertig : public std::runtime_error
{
public:
    EFertig() : std::runtime_error("measured") {}
};

RecErgebnis Lauf(const std::filesystem::path& Programme)
{
    std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-bench-knxd-XXXXXX").string();
    if (!::mkdtemp(sVorlage.data()))
        throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path Basis = sVorlage;
    RecDemoOptionen opt;
    opt.Ordner = Basis / "demo";
    opt.Programme = Programme;
    opt.sBus = TDemoKnxd::pszBus;
    const RecDemoOrdner o{opt.Ordner};
    // The programs started from here trace their sleeps into this file.
    const std::filesystem::path Schlafspur = Basis / "sleeps.txt";
    ::setenv("KAV_SLEEP_TRACE", Schlafspur.c_str(), 1);
    TDemoKnxd knxd(Basis / "knxd", Programme);
    RecErgebnis r;
    PanelSim::RecPanelZaehler zVorher;
    std::chrono::steady_clock::time_point t0;
    opt.fnSchritt = [&](const std::string& sSchritt, bool bNachher) {
        if (sSchritt == "setup")
            knxd.Starten(o.Panel(), false);
        if (sSchritt.rfind("step 4 ", 0) != 0)
        {
            if (bNachher)
                knxd.Abwarten(o.Panel());
            return;
        }
        if (!bNachher)
        {
            knxd.Abwarten(o.Panel());
            knxd.Starten(o.Panel(), true);
            zVorher = PanelSim::TPanelDatei::Laden(o.Panel()).zaehler;
            t0 = std::chrono::steady_clock::now();
            return;
        }
        r.dAnfrageS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        knxd.Abwarten(o.Panel());
        const PanelSim::RecPanelZaehler z = PanelSim::TPanelDatei::Laden(o.Panel()).zaehler;
        r.nTelegramme = z.nTelegramme - zVorher.nTelegramme;
        r.nBuszeitUs = z.BuszeitUs() - zVorher.BuszeitUs();
        r.nMonitor = knxd.Monitor(r.nTelegramme, 10000).size();
        const auto spur = knxd.Spur();
        if (spur.size() >= 2)
        {
            // The last frame's own time on the line: the model's share of one average telegram.
            const double dLetzter = static_cast<double>(r.nBuszeitUs) / 1e6 / static_cast<double>(spur.size());
            r.dLinieS = spur.back().dSekunden - spur.front().dSekunden + dLetzter;
        }
        // The program's pauses are its own sleeps (their trace: the milliseconds it asked for,
        // between the first frame and the last), which the model's bus time does not hold either;
        // the rest of the line's idle time is the latency of knxd, the tunnel and the tool.
        if (spur.size() >= 2)
            r.dPausenS = TDemoKnxd::Schlafpausen(Schlafspur, "KavConfig", spur.front().dSekunden, spur.back().dSekunden);
        double dLeer = 0;
        for (const double d : knxd.Leerlauf())
            dLeer += d;
        r.dLatenzS = std::max(0.0, dLeer - r.dPausenS);
        r.bFertig = true;
        throw EFertig();
    };
    std::ostringstream out, err;
    TDemoAblauf::Lauf(opt, out, err);
    knxd.Stoppen();
    if (!r.bFertig)
        throw std::runtime_error("the demo through knxd failed:\n" + err.str() + "files in " + Basis.string());
    std::error_code ec;
    std::filesystem::remove_all(Basis, ec);
    return r;
}

std::filesystem::path g_Programme;
bool g_bGescheitert = false;   // the road failed: the program's exit code says so

void BM_KnxdDifferenceDownloadAtLinePace(benchmark::State& state)
{
    RecErgebnis r;
    for (auto _ : state)
    {
        try
        {
            r = Lauf(g_Programme);
        }
        catch (const std::exception& e)
        {
            g_bGescheitert = true;
            state.SkipWithError(e.what());
            return;
        }
        state.SetIterationTime(r.dAnfrageS);
    }
    const double dBus = static_cast<double>(r.nBuszeitUs) / 1e6;
    state.counters["telegrams"] = static_cast<double>(r.nTelegramme);
    state.counters["monitor_telegrams"] = static_cast<double>(r.nMonitor);
    state.counters["bus_time_s"] = dBus;
    state.counters["line_time_s"] = r.dLinieS;
    state.counters["line/bus"] = dBus > 0 ? r.dLinieS / dBus : 0;
    state.counters["pauses_s"] = r.dPausenS;
    state.counters["latency_s"] = r.dLatenzS;
    std::printf("difference download through knxd at line pace: %.2f s on the line against %.2f s of the TP1 model's "
                "bus time (%.3f); the line stood idle %.2f s for the program's pauses and %.2f s "
                "for knxd's, the tunnel's and the tool's latency: without the pauses %.2f s (%.3f); the request "
                "%.2f s; knxd's monitor saw %llu telegrams, the model counted %llu\n",
                r.dLinieS, dBus, dBus > 0 ? r.dLinieS / dBus : 0.0, r.dPausenS, r.dLatenzS, r.dLinieS - r.dPausenS,
                dBus > 0 ? (r.dLinieS - r.dPausenS) / dBus : 0.0, r.dAnfrageS,
                static_cast<unsigned long long>(r.nMonitor), static_cast<unsigned long long>(r.nTelegramme));
}
BENCHMARK(BM_KnxdDifferenceDownloadAtLinePace)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The network namespace before any thread or child.
    if (std::system("command -v knxd >/dev/null 2>&1 && command -v knxtool >/dev/null 2>&1") != 0)
    {
        std::printf("bench_knxd: skipped: knxd and knxtool are not installed (./kav setup installs them)\n");
        return 0;
    }
    std::string sGrund;
    if (!TDemoKnxd::EigenesNetz(sGrund))
    {
        std::printf("bench_knxd: skipped: %s\n", sGrund.c_str());
        return 0;
    }
    ::setenv("KAV_WINDOWS", "0", 1);
    g_Programme = TDemoKommandozeile::EigenerOrdner();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_bGescheitert)
    {
        std::fprintf(stderr, "bench_knxd: failed: the road through knxd broke (the reason above)\n");
        return 1;
    }
    return 0;
}
