// TDbParameterRBGTemperatur: reading the measurement record.
#include "TDbParameterRBGTemperatur.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Copies the first room temperature measurement record into members. It finds the record by type,
// follows the Next chain to its end only as a check, and then takes the fields from the first
// record alone. The chain has to end in 0; a handle without a record, or one met twice, goes to
// CompilerFehler.
void TDbParameterRBGTemperatur::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterRBGTemperatur::Einlesen()");
    constexpr const char* sWo = "TDbParameterRBGTemperatur::Einlesen()";
    TCompilerQuelle& Src = *pCompiler->Src;
    TDatenStruktur Ds;
    if (!Src.Find<int>("Typ", ncKavRaumTempMessung, Ds))
        CompilerFehler(sWo, "Find<int>(Typ,ncKavRaumTempMessung)");
    const TDatenStruktur R = Ds;
    std::set<int> Gesehen{Ds.Handle};
    while (Ds.Next != 0)
    {
        if (!Src.Find<int>("Handle", Ds.Next, Ds))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
        if (!Gesehen.insert(Ds.Handle).second)
            CompilerFehler(sWo, "Schleife in der Next-Kette: der Datensatz mit dem Handle " + AnsiString(Ds.Handle) +
                                    " kommt zweimal vor");
    }
    nParentMessung = R.Parent;
    nHandleMessung = R.Handle;
    eTemperaturErfassung = static_cast<std::uint8_t>(R.Param3 & 0xFF);
    eMesswertbildungInternExtern = static_cast<std::uint8_t>(R.Param4 & 0xFF);
    // From here on the values keep their full signed width, so a correction of -5, meaning -0.5 K,
    // keeps its sign.
    nAbgleichIntern = R.Param5;
    nAbgleichExtern = R.Param6;
    nAbfragezeitExtern = R.Param7;
    nSendenBeiAenderung = R.Param8;
    nZyklischSenden = R.Param9;
}

} // namespace KavCompiler
