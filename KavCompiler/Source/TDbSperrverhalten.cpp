// TDbSperrverhalten: reading the lock-behaviour record.
#include "TDbSperrverhalten.h"

#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbTsModulDatensatz.h"

namespace KavCompiler {

// Finds the module's row by nModulHandle, gathers the lock-behaviour records below it and copies
// one of them into the members. It returns true whether or not a record was found, so callers
// can't tell defaults from stored settings by the result.
bool TDbSperrverhalten::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbSperrverhalten::Einlesen()");
    const auto Saetze = TsModulDatensaetze(pCompiler, TsModulZeile(pCompiler, nModulHandle), ncKavTsSperrverhalten,
                                           "TDbSperrverhalten::Einlesen()",
                                           "Suchfehler: Src->Filter<int>(Typ, ncKavTsSperrverhalten)");
    // The last match in table order wins. An empty list, from an unknown module handle or a module
    // without such a record, is replaced by a default record.
    const NobexBasic::TDatenStruktur Ds = Saetze.empty() ? NobexBasic::TDatenStruktur() : Saetze.back();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    nPosId = Ds.Param1;
    // Just the low byte is kept: 257 would be stored as 1.
    eSperrverhalten = static_cast<std::uint8_t>(Ds.Param3 & 0xFF);
    eVerhaltenWieWippe = static_cast<std::uint8_t>(Ds.Param4 & 0xFF);
    bPolaritaet = Ds.Bool3;
    bWippeGesperrt[0] = Ds.Bool4;
    bWippeGesperrt[1] = Ds.Bool5;
    bWippeGesperrt[2] = Ds.Bool6;
    bWippeGesperrt[3] = Ds.Bool7;
    return true;
}

} // namespace KavCompiler
