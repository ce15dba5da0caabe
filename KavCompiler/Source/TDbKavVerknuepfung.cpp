// TDbKavVerknuepfung: reading one gate record.
#include "TDbKavVerknuepfung.h"

#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"

namespace KavCompiler {

// Copies the gate's settings from the first record of the chain. The byte-sized settings keep only
// the low eight bits of their parameter and aren't checked against the ranges given in the header.
void TDbKavVerknuepfung::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavVerknuepfung::Einlesen()");
    const auto Kette = TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavVerknuepfung::Einlesen()");
    const NobexBasic::TDatenStruktur& Ds = Kette.front();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    nNummer = Ds.Param1;
    eArtDerVerknuepfung = static_cast<std::uint8_t>(Ds.Param5 & 0xFF);
    bSperrobjektVorhanden = static_cast<std::uint8_t>(Ds.Param6 & 0xFF);
    bVerhaltenSperrobjekt = static_cast<std::uint8_t>(Ds.Param7 & 0xFF);
    eSendenBei = static_cast<std::uint8_t>(Ds.Param9 & 0xFF);
    bFiltern = static_cast<std::uint8_t>(Ds.Param10 & 0xFF);
    // Neither of these two values is taken from the record; both start at zero again on each read.
    bAnzahlEingaenge = 0;
    wSperrobjekt = 0;
}

} // namespace KavCompiler
