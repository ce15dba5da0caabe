// TDbVariablenTabelle: reading the variable records.
#include "TDbVariablenTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"

#include <memory>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Turns the variable records into numbered rows. The table method gathers the handles of the
// variable records, has this row method read each one, then numbers the row and appends it. A row
// takes its values from the first record of the chain read for its handle. wModulIndex is left
// untouched here and keeps its initial 0 for the parameter builders.
void TDbKavVariable::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavVariable::Einlesen()");
    const TDatenStruktur Ds = TDatensatzKette::Lesen(pCompiler, nSrcHandle, "TDbKavVariable::Einlesen()").front();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    // Placeholder until the table method assigns the position.
    wNr = 0;
    // Keeps the low 16 bits; the byte-sized fields below likewise keep the low 8, so 258 in Param8
    // would be stored as 2.
    wAdresse = static_cast<std::uint16_t>(Ds.Param11);
    eMemoryDirection = static_cast<std::uint8_t>(Ds.Param10);
    wFunctionNumber = static_cast<std::uint16_t>(Ds.Param4);
    eSizeType = static_cast<std::uint8_t>(Ds.Param8);
    eTransmissionPriority = static_cast<std::uint8_t>(Ds.Param14);
    bBool3 = Ds.Bool3;
    bBool4 = Ds.Bool4;
    bBool5 = Ds.Bool5;
    bBool6 = Ds.Bool6;
    bBool7 = Ds.Bool7;
}

void TDbVariablenTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbVariablenTabelle::Einlesen()");
    std::unique_ptr<TCompiler::TDaten> pVariablen(pCompiler->Src->Filter<int>("Typ", ncVariable));
    if (!pVariablen)
        CompilerFehler("TDbVariablenTabelle::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncVariable)");
    // Copying the handles separates the walk over the filtered table from the row reads, which go
    // back to the compiler's data by handle.
    std::vector<int> Handles;
    for (const TDatenStruktur* p = pVariablen->GetFirst(); p; p = pVariablen->GetNext())
        Handles.push_back(p->Handle);
    nAnzahl = static_cast<std::int32_t>(Handles.size());
    for (std::size_t i = 0; i < Handles.size(); ++i)
    {
        TDbKavVariable Zeile;
        Zeile.Einlesen(pCompiler, Handles[i]);
        // Rows follow the filter's order, so wNr equals the row's index in Variablen when the list
        // was empty at the start. Setting it before Einlesen would lose it.
        Zeile.wNr = static_cast<std::uint16_t>(i);
        Variablen.push_back(Zeile);
    }
}

} // namespace KavCompiler
