// Compile of a panel with every module kind (panel, controller, logic gates and extern push-button
// modules up to the module table's 15 rows), on the download road and on the preview road.
#include "TCompilerFixture.h"

#include <benchmark/benchmark.h>

namespace {

class TBenchUmgebung : public KavCompilerTest::TCompilerFixture
{
public:
    void TestBody() override {}
    std::string Saetze() const
    {
        std::string s = Satz(1, 6331, 0) + Satz(2, 6342, 0) + Satz(3, 6346, 0);
        for (int i = 0; i < 12; ++i)
            s += Satz(10 + i, 6353, 0, 0, {i});
        return s;
    }
};

void Kompilieren(benchmark::State& state, bool bVorschau)
{
    TBenchUmgebung u;
    u.SetUp();
    std::filesystem::create_directories(u.WorkDir() / "317/Nobex/Pertano/Log");
    const std::string sSaetze = u.Saetze();
    for (auto _ : state)
    {
        u.pSimulation = bVorschau ? std::make_unique<KavCompiler::TSimulationsDaten>() : nullptr;
        if (!u.Kompilieren(sSaetze))
            state.SkipWithError("compile failed");
    }
    u.TearDown();
}

void BM_CompileDownload(benchmark::State& state)
{
    Kompilieren(state, false);
}
void BM_CompileVorschau(benchmark::State& state)
{
    Kompilieren(state, true);
}

BENCHMARK(BM_CompileDownload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileVorschau)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
