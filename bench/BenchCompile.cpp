// Compile of a complete panel in three sizes, on the download road and on the preview road: the
// smallest complete panel (the panel module with its own keys), the demo's panel (its records after
// the demo's edit: panel, controller, logic gates, keys, scenes, internal groups), and the largest
// the memory classes allow (the demo's panel and five extern push-button modules).
// Time is wall time, CPU the whole process's (the engineering-tool stand-in answers on a thread of
// its own). A compile that fails ends its benchmark with the boxes it showed.
#include "TCompilerFixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using KavCompilerTest::TCompilerFixture;

enum class TGroesse { Panel, DemoPanel, Groesste };

// A benchmark ended with an error: the program ends non-zero.
bool g_bFehler = false;

void Fehler(benchmark::State& state, const std::string& sGrund)
{
    g_bFehler = true;
    state.SkipWithError(sGrund.c_str());
}

class TBenchUmgebung : public TCompilerFixture
{
public:
    void TestBody() override {}

    // With a sixth extern module the panel's code outgrows its memory class (the linker answers
    // "Block länger als seine Klasse").
    static constexpr int nExternGroesste = 5;

    static std::string Saetze(TGroesse e)
    {
        if (e == TGroesse::Panel)
            return Panel();
        std::string s = DemoPanel();
        if (e == TGroesse::Groesste)
            for (int i = 0; i < nExternGroesste; ++i)
                s += ExternTaster(1000 + i, 1 + i);
        return s;
    }

    // The wanted module drivers of the records' modules, in the reading order of the driver table.
    void Treiber(TGroesse e)
    {
        if (e == TGroesse::Panel)
            SollTreiber({0x43});
        else if (e == TGroesse::DemoPanel)
            SollTreiber({0x10, 0x43, 0x11});
        else
            SollTreiber({0x10, 0x43, 0x11, 0x800F});
    }

    static std::string DemoPanel()
    {
        std::ifstream f(std::string(KAV_BENCH_DATA_DIR) + "/DemoPanel.txt", std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        if (s.str().empty())
            throw std::runtime_error("no record text in " KAV_BENCH_DATA_DIR "/DemoPanel.txt");
        return s.str();
    }

    // Why the compile failed: the boxes it showed (and the start of its log when one is kept).
    std::string Grund()
    {
        std::string s;
        for (const std::string& sFehler : Dialogs->Failures())
            s += sFehler + "; ";
        if (s.empty())
            for (const TUserDialogRequest& r : Dialogs->Shown())
                s += AnsiToUtf8(r.sCaption + ": " + r.sText) + "; ";
        const std::string sLog = AnsiToUtf8(AnsiString(CompilerLog()));
        if (!sLog.empty())
            s += "log: " + sLog.substr(0, 400);
        return s.empty() ? "no box and no log" : s;
    }
};

void Kompilieren(benchmark::State& state, TGroesse eGroesse, bool bVorschau)
{
    TBenchUmgebung u;
    u.SetUp();
    std::filesystem::create_directories(u.WorkDir() / "317/Nobex/Pertano/Log");
    std::string sSaetze;
    try
    {
        sSaetze = TBenchUmgebung::Saetze(eGroesse);
    }
    catch (const std::exception& e)
    {
        Fehler(state, e.what());
        u.TearDown();
        return;
    }
    u.Treiber(eGroesse);
    for (auto _ : state)
    {
        u.pSimulation = bVorschau ? std::make_unique<KavCompiler::TSimulationsDaten>() : nullptr;
        if (!u.Kompilieren(sSaetze))
        {
            Fehler(state, "compile failed: " + u.Grund());
            break;
        }
    }
    state.counters["records"] = static_cast<double>(u.pDaten ? u.pDaten->Count() : 0);
    u.TearDown();
}

} // namespace

int main(int argc, char** argv)
{
    const struct
    {
        const char* sName;
        TGroesse eGroesse;
    } aGroessen[] = {{"panel", TGroesse::Panel}, {"demo_panel", TGroesse::DemoPanel}, {"groesste", TGroesse::Groesste}};
    for (bool bVorschau : {false, true})
        for (const auto& g : aGroessen)
            benchmark::RegisterBenchmark(
                (std::string(bVorschau ? "BM_CompileVorschau/" : "BM_CompileDownload/") + g.sName).c_str(),
                Kompilieren, g.eGroesse, bVorschau)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_bFehler ? 1 : 0;
}
