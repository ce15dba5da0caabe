// Resource manager on a maximal panel: the refresh from the device's records that precedes every use,
// the status figures, a placement and a full optimisation.
#include <benchmark/benchmark.h>

#include "TRessourcenManager.h"
#include "TRessourcenTestGeraet.h"

namespace {

using KavConfig::tagRecModifiedMemoryPos;
using KavConfig::tagRecRessourcenStatus;
using KavConfig::TRessourcenManager;
using RessourcenTest::TRessourcenTestGeraet;

// 102 objects over the types 1 to 15 with 200 associations on 112 group addresses, 80 timers, 255
// registers and variables that fill RAM and EEPROM up to a few bytes, beside 3000 records of the
// display and its functions.
class TMaximalGeraet
{
public:
    TMaximalGeraet()
    {
        int nRam = 0;
        int nEeprom = 0;
        const int aBytes[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 8, 10, 14};
        int nLink = 0;
        for (int n = 0; n < 102; ++n)
        {
            const int nTyp = 1 + n % 15;
            const bool bRam = n % 3 != 0;
            int& nPos = bRam ? nRam : nEeprom;
            auto& Objekt = Geraet.Objekt(n, nTyp, bRam ? 0 : 3, nPos);
            nPos += nTyp <= 7 ? 1 : aBytes[nTyp];
            for (int k = 0; k < (n < 98 ? 2 : 1) && nLink < 200; ++k, ++nLink)
                Objekt.AddSubGroupLink(1000 + nLink % 112, static_cast<unsigned short>(nLink % 112), false);
        }
        for (int n = 0; n < 80; ++n, nRam += 2)
            Geraet.Item(TRessourcenManager::ncMemoryTimer, 2, 0, nRam, n);
        for (int n = 0; n < 255; ++n, ++nRam)
            Geraet.Item(TRessourcenManager::ncRegister, 1, 0, nRam, n);
        // Flags: (101 + 2) / 2 + (255 + 1) / 2 = 179 bytes; leave a few bytes of RAM and EEPROM free.
        while (nRam + 8 <= 1280 - 179 - 4)
        {
            Geraet.Variable(8, 0, nRam);
            nRam += 8;
        }
        while (nEeprom + 33 <= 3504 - 20)
        {
            Geraet.Variable(33, 3, nEeprom);
            nEeprom += 33;
        }
        for (int n = 0; n < 3000; ++n)
            Geraet.NurDatensatz(6335, n, 0);
    }

    TRessourcenTestGeraet Geraet;
};

TMaximalGeraet& Maximal()
{
    static TMaximalGeraet g;
    return g;
}

void BM_RefreshUndStatus(benchmark::State& state)
{
    TRessourcenManager Manager(102, 200, 112, 1280, 3504, 80, 80);
    for (auto _ : state)
    {
        tagRecRessourcenStatus s;
        Maximal().Geraet.Aktualisiere(Manager).GetRessourcenDataStatusBar(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_RefreshUndStatus)->Unit(benchmark::kMicrosecond);

void BM_RefreshUndPlatzierung(benchmark::State& state)
{
    TRessourcenManager Manager(102, 200, 112, 1280, 3504, 80, 80);
    NobexBasic::tagRecModifyVariable Anfrage;
    Anfrage.eSizeType = 4;
    for (auto _ : state)
    {
        int nPosition = 0;
        unsigned char bBit = 0;
        std::list<tagRecModifiedMemoryPos> lstMoves;
        bool bOptimiert = false;
        AnsiString sMeldung;
        const bool bOk = Maximal().Geraet.Aktualisiere(Manager).GetVariableMemoryPos(&Anfrage, 3, nPosition, bBit,
                                                                                      &lstMoves, bOptimiert, sMeldung);
        if (!bOk)
            state.SkipWithError("no place on the maximal device");
        benchmark::DoNotOptimize(nPosition);
    }
}
BENCHMARK(BM_RefreshUndPlatzierung)->Unit(benchmark::kMicrosecond);

void BM_OptimizeMemory(benchmark::State& state)
{
    TRessourcenManager Manager(102, 200, 112, 1280, 3504, 80, 80);
    Maximal().Geraet.Aktualisiere(Manager);
    for (auto _ : state)
    {
        std::list<tagRecModifiedMemoryPos> lstMoves;
        if (!Manager.OptimizeMemory(&lstMoves))
            state.SkipWithError("optimisation failed on the maximal device");
        benchmark::DoNotOptimize(lstMoves);
    }
}
BENCHMARK(BM_OptimizeMemory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
