// Figures for the record table of a large device: reading its text, writing it back, finding by
// handle, and drawing and freeing handles during a long editing session.
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TEibHandle.h"
#include "TMemoryStream.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace NobexBasic;

namespace {

// A device's record text with n records, each with a name, params and a side-record text.
std::string RecordText(int nRecords)
{
    std::string sText;
    for (int n = 1; n <= nRecords; ++n)
    {
        TDatenStruktur Ds;
        Ds.Handle = n;
        Ds.Name = AnsiString("Objekt ") + AnsiString(n);
        Ds.Typ = static_cast<short>(6331 + n % 60);
        Ds.Parent = n / 7;
        Ds.System = 1;
        Ds.Param1 = n % 12;
        Ds.Param4 = n * 3;
        Ds.String1 = "Zeile";
        sText += Ds.GetDatensatzString("").str();
        sText += "\r\n";
    }
    return sText;
}

void Fill(TMemoryStream& Stream, const std::string& sText)
{
    Stream.Clear();
    Stream.Write(sText.data(), static_cast<int>(sText.size()));
    Stream.Seek(0, soFromBeginning);
}

void BM_LoadRecordTable(benchmark::State& state)
{
    const std::string sText = RecordText(static_cast<int>(state.range(0)));
    TMemoryStream Stream;
    for (auto _ : state)
    {
        Fill(Stream, sText);
        TDatenManager<TDatenStruktur> Tabelle(&Stream);
        benchmark::DoNotOptimize(Tabelle.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(sText.size()));
}
BENCHMARK(BM_LoadRecordTable)->Arg(1000)->Arg(10000);

void BM_WriteRecordTable(benchmark::State& state)
{
    TMemoryStream Stream;
    Fill(Stream, RecordText(static_cast<int>(state.range(0))));
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    for (auto _ : state)
    {
        TMemoryStream Ziel;
        Tabelle.WriteToStream(&Ziel);
        benchmark::DoNotOptimize(Ziel.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteRecordTable)->Arg(1000)->Arg(10000);

void BM_FindByHandle(benchmark::State& state)
{
    TMemoryStream Stream;
    const int nRecords = static_cast<int>(state.range(0));
    Fill(Stream, RecordText(nRecords));
    TDatenManager<TDatenStruktur> Tabelle(&Stream);
    TDatenStruktur Ds;
    int nHandle = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Tabelle.Find<int>("Handle", nHandle, Ds));
        nHandle = nHandle % nRecords + 1;
    }
}
BENCHMARK(BM_FindByHandle)->Arg(1000)->Arg(10000);

// A side record rewritten on every keystroke: free the old handle, draw a new one, on a full table.
void BM_HandleChurn(benchmark::State& state)
{
    TEibHandle Handles;
    for (int n = 0; n < 60000; ++n)
        Handles.GetNew();
    int nAlt = Handles.GetNew();
    for (auto _ : state)
    {
        Handles.FreeHandle(nAlt);
        nAlt = Handles.GetNew();
        benchmark::DoNotOptimize(nAlt);
    }
}
BENCHMARK(BM_HandleChurn);

} // namespace

BENCHMARK_MAIN();
