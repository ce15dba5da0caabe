// TDbTimerTabelle: reading the timer records.
#include "TDbTimerTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"

#include <memory>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Turns the timer records into numbered rows. The table method lists the handles of the timer
// records, and for each handle this row method fetches the record chain and copies the fields of
// its first record. The row method can't know its position or module index, so it sets both to 0;
// the table then fills in the position.
void TDbKavTimer::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavTimer::Einlesen()");
    const TDatenStruktur Ds = TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavTimer::Einlesen()").front();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    wNr = 0;
    // Narrowed to 16 bits: 65537 would become 1.
    wAdresse = static_cast<std::uint16_t>(Ds.Param11);
    eMemoryDirection = static_cast<std::uint8_t>(Ds.Param10);
    wModulIndex = 0;
    wFunctionNumber = static_cast<std::uint16_t>(Ds.Param4);
    eTime = static_cast<std::uint8_t>(Ds.Param15);
}

void TDbTimerTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbTimerTabelle::Einlesen()");
    std::unique_ptr<TCompiler::TDaten> pTimer(pCompiler->Src->Filter<int>("Typ", ncMemoryTimer));
    if (!pTimer)
        CompilerFehler("TDbTimerTabelle::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncMemoryTimer)");
    // Handles are collected first, so the walk over the filtered table is finished before the
    // single rows are read.
    std::vector<int> Handles;
    for (const TDatenStruktur* p = pTimer->GetFirst(); p; p = pTimer->GetNext())
        Handles.push_back(p->Handle);
    nAnzahl = static_cast<std::int32_t>(Handles.size());
    for (std::size_t i = 0; i < Handles.size(); ++i)
    {
        TDbKavTimer Zeile;
        Zeile.Einlesen(pCompiler, Handles[i]);
        // Must follow Einlesen, which resets wNr to 0. Three timers get 0, 1 and 2.
        Zeile.wNr = static_cast<std::uint16_t>(i);
        Timer.push_back(Zeile);
    }
}

} // namespace KavCompiler
