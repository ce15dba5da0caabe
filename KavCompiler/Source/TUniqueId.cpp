#include "TUniqueId.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TEts2Cdi.h"
#include "TKavZielsystem.h"
#include "KavKonstanten.h"

namespace KavCompiler {

using namespace KavKonstanten;

namespace {

// The finding, and the options dialog's field that downloads the panel without its ids.
AnsiString NichtGelesen()
{
    return "Die Unique-Ids konnten nicht aus dem Gerät gelesen werden\n"
           "Ohne sie lädt der Download das Gerät nur mit der Option \"Modulkennungen löschen (verlernen)\" "
           "(Optionen, Hardware, Download; [Download] CleanModuleIds = 1); die Modulkennungen im Gerät gehen "
           "dabei verloren."_ansi;
}

} // namespace

TUniqueId::TUniqueId(TCompiler* pCompiler, TAsmBlock* pBlockArg) : Compiler(pCompiler), Block(pBlockArg)
{
    abUniqueIds.fill(0xFF);
}

TUniqueId::~TUniqueId() = default;

void TUniqueId::Einlesen()
{
    CompilerLogEintrag("TUniqueId::Einlesen()");
    const KavZielsystem::TKavZielsystem* pZiel = Compiler->pKavZielsystem;
    static_assert(KavZielsystem::TKavZielsystem::nUniqueIdGroesse == nGroesse);
    abUniqueIds = pZiel->abUniqueIds;
    bGelesen = pZiel->bUniqueIdsGelesen;
    bTabelleGeloescht = pZiel->bUniqueIdTabelleGeloescht;
}

void TUniqueId::Erstellen()
{
    CompilerLogEintrag("TUniqueId::Erstellen()");
    AnsiString sClean;
    Compiler->Ets2Cdi->ProfileRead(sIniDownload, sIniCleanModuleIds, AnsiString(), sClean);
    // An erased panel has no ids to lose: it is downloaded as with the request to clear them.
    if (sClean == "1" || bTabelleGeloescht)
    {
        std::array<std::uint8_t, nGroesse> abLeer;
        abLeer.fill(0xFF);
        Block->AddData(abLeer.data(), nGroesse);
        return;
    }
    // The preview compile downloads nothing, so ids it could not read do no harm there.
    if (!bGelesen && Compiler->SimulationsDaten == nullptr)
        CompilerFehler("TUniqueId::Erstellen()", NichtGelesen());
    Block->AddData(abUniqueIds.data(), nGroesse);
}

void TUniqueId::NachErfolgreichemDownloadCompile()
{
    CompilerLogEintrag("TUniqueId::NachErfolgreichemDownloadCompile()");
    // The ids are cleared only once the panel holds the image: the target-system object sets the
    // key back when its download has ended well, so a download cut off leaves the request.
    if (Compiler->pKavZielsystem)
        Compiler->pKavZielsystem->bCleanModuleIdsZuruecksetzen = true;
}

} // namespace KavCompiler
