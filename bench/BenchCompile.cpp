// Compile of a complete panel in three sizes, on the download road and on the preview road: the
// panel module with its own keys (as a new panel is written), every module kind (panel, controller,
// logic gates, two extern push-button modules), and the largest the module table allows (its 15
// rows: panel, controller, logic gates and twelve extern push-button modules). Time is wall time,
// CPU the whole process's (the engineering-tool stand-in answers on a thread of its own).
#include "TCompilerFixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using KavCompilerTest::TCompilerFixture;

enum class TGroesse { Panel, AlleModule, Groesste };

class TBenchUmgebung : public TCompilerFixture
{
public:
    void TestBody() override {}

    static std::string Saetze(TGroesse e)
    {
        std::string s = Panel();
        if (e == TGroesse::Panel)
            return s;
        s += Regler() + Satz(3, 6346, 0);
        const int nExtern = e == TGroesse::AlleModule ? 2 : 12;
        for (int i = 0; i < nExtern; ++i)
            s += ExternTaster(1000 + i, 1 + i);
        return s;
    }

    // Why the compile failed: the boxes it showed and the start of its log.
    std::string Grund()
    {
        std::string s;
        for (const std::string& sFehler : Dialogs->Failures())
            s += sFehler + "; ";
        for (const TUserDialogRequest& r : Dialogs->Shown())
            s += AnsiToUtf8(r.sCaption + ": " + r.sText) + "; ";
        Dialogs->Reset();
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
    u.SetProfil("Compiler", "Log", "1");
    const std::string sSaetze = TBenchUmgebung::Saetze(eGroesse);
    for (auto _ : state)
    {
        u.pSimulation = bVorschau ? std::make_unique<KavCompiler::TSimulationsDaten>() : nullptr;
        if (!u.Kompilieren(sSaetze))
        {
            const std::string sGrund = "compile failed: " + u.Grund();
            state.SkipWithError(sGrund.c_str());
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
    } aGroessen[] = {{"panel", TGroesse::Panel}, {"alle_module", TGroesse::AlleModule}, {"groesste", TGroesse::Groesste}};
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
    return 0;
}
