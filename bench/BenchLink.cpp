// One call of the program to the engineering-tool stand-in and its answer, across the two processes:
// the program's link (TEts2Cdi) in this process, "kav-ets2 serve" in a child on a temporary folder.
// A call is the request block (WM_COPYDATA), the stand-in's acknowledgement and its reply block; the
// identification (function 1000) has the smallest reply, a device read (function 2203) the most
// frequent one during an import. Figures: microseconds per call.
#include <benchmark/benchmark.h>

#include "CrossProcessConnection.h"
#include "Messages.h"
#include "TEts2Cdi.h"
#include "TEts2Datenbank.h"
#include "TTestProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace P = EtsBridge;

class TStandIn
{
public:
    TStandIn()
    {
        char szVorlage[] = "/tmp/kav-bench-link-XXXXXX";
        if (!::mkdtemp(szVorlage))
            throw std::runtime_error("no temporary folder");
        m_Ordner = szVorlage;
        const std::string sDb = (m_Ordner / "ets2.db").string();
        {
            Ets2::TEts2Datenbank db{TNativePath(sDb)};
            const auto nLinie = db.CreateLine(db.CreateArea(db.CreateProject("Haus"), 1, ""), 1, "");
            m_nGeraet = db.CreateDevice(nLinie, 5, 317, "Panel", "");
        }
        std::filesystem::create_directory(m_Ordner / "work");
        std::filesystem::create_directory(m_Ordner / "plugin");
        const std::string sSocket = (m_Ordner / "s.sock").string();
        m_pProzess = std::make_unique<TTestProcess>(
            std::vector<std::string>{KAV_ETS2_PROGRAM, "--db", sDb, "--work-dir", (m_Ordner / "work").string(),
                                     "--plugin-dir", (m_Ordner / "plugin").string(), "serve", "--socket", sSocket},
            std::map<std::string, std::string>{},
            RecProcessOptions{.bStdoutPipe = true, .sStderrFile = (m_Ordner / "stand-in.err").string()});
        if (m_pProzess->WaitForLine("ready ", 20000, ProcessMessages).empty())
            throw std::runtime_error("kav-ets2 serve did not get ready");
        ::setenv(KAV_ETS2_SOCKET_ENV, sSocket.c_str(), 1);
        m_pLink = std::make_unique<P::TEts2Cdi>(nullptr, "317_ID");
        ::unsetenv(KAV_ETS2_SOCKET_ENV);
        const auto tEnde = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_pLink->IsInOrder())
        {
            if (std::chrono::steady_clock::now() > tEnde)
                throw std::runtime_error("the link did not come in order");
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TStandIn()
    {
        m_pLink.reset();
        m_pProzess.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Ordner, ec);
    }
    P::TEts2Cdi& Link() { return *m_pLink; }
    std::int32_t Geraet() const { return m_nGeraet; }

private:
    std::filesystem::path m_Ordner;
    std::int32_t m_nGeraet = 0;
    std::unique_ptr<TTestProcess> m_pProzess;
    std::unique_ptr<P::TEts2Cdi> m_pLink;
};

TStandIn& StandIn()
{
    static TStandIn s;
    return s;
}

void BM_LinkCallIdentification(benchmark::State& state)
{
    P::TEts2Cdi& Link = StandIn().Link();
    P::tagETSINFO Info;
    for (auto _ : state)
        if (!Link.GetEtsInfo(Info))
        {
            state.SkipWithError("the identification failed");
            break;
        }
}
// A call mostly waits for the other process: its second of runs is a second on the clock (by CPU
// time it would last several).
BENCHMARK(BM_LinkCallIdentification)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

void BM_LinkCallDeviceRead(benchmark::State& state)
{
    P::TEts2Cdi& Link = StandIn().Link();
    P::DAL_DEVICE Geraet;
    for (auto _ : state)
        if (Link.DalGetDeviceData(P::DAL_MODE_BY_ID, StandIn().Geraet(), -1, -1, -1, -1, &Geraet) != P::DAL_OK)
        {
            state.SkipWithError("the device read failed");
            break;
        }
}
BENCHMARK(BM_LinkCallDeviceRead)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
