#include "TUniqueId.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TEts2Cdi.h"
#include "TKavZielsystem.h"

namespace KavCompiler {

TUniqueId::TUniqueId(TCompiler* pCompiler, TAsmBlock* pBlockArg) : Compiler(pCompiler), Block(pBlockArg)
{
    abUniqueIds.fill(0xFF);
}

TUniqueId::~TUniqueId() = default;

void TUniqueId::Einlesen()
{
    const KavZielsystem::TKavZielsystem* pZiel = Compiler->pKavZielsystem;
    static_assert(KavZielsystem::TKavZielsystem::nUniqueIdGroesse == nGroesse);
    abUniqueIds = pZiel->abUniqueIds;
    bGelesen = pZiel->bUniqueIdsGelesen;
}

void TUniqueId::Erstellen()
{
    AnsiString sClean;
    Compiler->Ets2Cdi->ProfileRead("Download", "CleanModuleIds", AnsiString(), sClean);
    if (sClean == "1")
    {
        std::array<std::uint8_t, nGroesse> abLeer;
        abLeer.fill(0xFF);
        Block->AddData(abLeer.data(), nGroesse);
        return;
    }
    // The preview compile downloads nothing, so ids it could not read do no harm there.
    if (!bGelesen && Compiler->SimulationsDaten == nullptr)
        CompilerFehler("TUniqueId::Erstellen()", "Die Unique-Ids konnten nicht aus dem Gerät gelesen werden"_ansi);
    Block->AddData(abUniqueIds.data(), nGroesse);
}

void TUniqueId::NachErfolgreichemDownloadCompile()
{
    Compiler->Ets2Cdi->ProfileWrite("Download", "CleanModuleIds", "0");
}

} // namespace KavCompiler
