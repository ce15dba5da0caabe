// TCompiler: the pipeline (Execute) with its four handlers, the builders' creation, read and build
// phases, linking, the download description's assembly and the debug stop.
#include "TCompiler.h"

#include "CompilerFehler.h"
#include "CompilerTexte.h"
#include "DetailMessageBox.h"
#include "EAssemblerLinker.h"
#include "Exception.h"
#include "TAssembler.h"
#include "TCompilerLog.h"
#include "TEts2Cdi.h"
#include "TEtsProgressDialog.h"
#include "TKavZielsystem.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TZielsystem.h"

#include "TAllgemeineParameter.h"
#include "TGruppenAdressTabelle.h"
#include "TKonfigTabelle.h"
#include "TModulTabelle.h"
#include "TModulTreiberTabelle.h"
#include "TObjektTabelle.h"
#include "TParameterRBGAlarm.h"
#include "TParameterRBGAllgemein.h"
#include "TParameterRBGLichtszenen.h"
#include "TParameterRBGRufsystem.h"
#include "TParameterRBGTemperatur.h"
#include "TParameterRBGZeilen.h"
#include "TParameterRBGeADWandler.h"
#include "TParameterRBGeAlarm.h"
#include "TParameterRBGeAnzeige.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeDisplay.h"
#include "TParameterRBGeDrehgeber.h"
#include "TParameterRBGeHeizungsUhr.h"
#include "TParameterRBGeImage.h"
#include "TParameterRBGePasswort.h"
#include "TParameterRBGePiezoSummer.h"
#include "TParameterRBGeRufsystem.h"
#include "TParameterRBGeSzenen.h"
#include "TParameterRBGeZeilen.h"
#include "TParameterRegler.h"
#include "TProjektId.h"
#include "TRBGeRegisterTabelle.h"
#include "TRBGeTexte.h"
#include "TRegisterTabelle.h"
#include "TTastenFunktionen.h"
#include "TTimerTabelle.h"
#include "TUniqueId.h"
#include "TVariablenTabelle.h"
#include "TVerbindungsTabelle.h"
#include "TVerknuepfungsparameter.h"
#include "TVkAusgangsparameter.h"
#include "TVkEingangsparameter.h"

#include <stdexcept>
#include "KavKonstanten.h"

namespace KavCompiler {

using namespace KavKonstanten;

namespace {

// Shown as the source file in the message box for a plain Exception, which is given no position of
// its own there.
const char* const sQuelle = __FILE__;

} // namespace

// The outer boundary of a compile: every exception from Pipeline() ends here and becomes false, so
// callers need no handler for it. After false the members hold whatever the steps up to the
// failure produced.
bool TCompiler::Execute()
{
    Log("TCompiler::Execute()");
    // Both function words start at zero in every run, so nothing set by an earlier compile on the
    // same object carries over.
    dwFunktionen1 = 0;
    dwFunktionen2 = 0;
    try
    {
        // The request below is reached only when this returns normally. A compile that ends in an
        // exception, the debug stop included, leaves the clearing of the unique ids pending for
        // the next one.
        Pipeline();
        // A one-time request to clear the unique ids is used up only by a compile for a download.
        if (SimulationsDaten == nullptr && UniqueId)
            UniqueId->NachErfolgreichemDownloadCompile();
        return true;
    }
    catch (const EAssemblerLinker& e)
    {
        // This exception type brings its own title, detail, source file, line and function, so the
        // box shows the place of the error and not that of this handler.
        _ShowDetailMessageBox(e.Text, e.Titel, e.Detail, e.Quelldatei, e.Zeile, e.Funktion, 16);
        Log("EAssemblerLinker: " + e.Message);
    }
    catch (const Exception& e)
    {
        // __LINE__ is the position of this handler, not of the throw; the cause is in e.Message.
        _ShowDetailMessageBox("Exception: ", "Compiler", e.Message, sQuelle, AnsiString(__LINE__),
                              "TCompiler::Execute()", 16);
        Log("Exception: " + e.Message);
    }
    catch (const std::out_of_range&)
    {
        // This handler and the next one write to the log without a message box, so with logging
        // off the return value is the one sign of the failure.
        Log("out_of_range Exception");
    }
    catch (...)
    {
        Log("unbekannte Exception");
    }
    return false;
}

// Runs the whole compile in a fixed order: settings and BCU firmware, assemblers, the three tables
// that describe the modules, user firmware, then builders, reading, building and linking, and
// finally the output sections with the block list in front. Each step uses members filled by
// earlier ones, and a failing step leaves through an exception, so there are no return codes to
// check.
void TCompiler::Pipeline()
{
    CompilerLogEintrag("TCompiler::Pipeline()");
    Schritt(21030);
    // The section writers append to these two streams; without clearing them a second run would
    // repeat the sections of the first.
    NewData->Clear();
    BlockListe->Clear();
    ProgressDialog->EtsMeterSetText1(CompilerText(21001));
    ProgressDialog->EtsShowMeter(false);
    ProgressDialog->EtsMeterSetPosition(0);

    // 5, 6: ETS information and the "CDI" settings.
    EtsBridge::tagETSINFO Info;
    // The information goes into a local first, so EtsInfo keeps its old value when the query
    // fails. The exception is shown by Execute().
    if (!Ets2Cdi->GetEtsInfo(Info))
        throw Exception("Ets2Cdi->GetEtsInfo()");
    EtsInfo = Info;
    Ets2Cdi->ProfileWrite("CDI", "EtsVersion", AnsiString(static_cast<unsigned>(EtsInfo.dwEtsVersion)));
    Ets2Cdi->ProfileWrite("CDI", "EtsWorkDir", EtsInfo.sEtsWorkDir);
    Ets2Cdi->ProfileWrite("CDI", "ModulName", EtsInfo.sModulName);
    Ets2Cdi->ProfileWrite("CDI", "DllWorkDir", EtsInfo.sDllWorkDir);
    GetEtsDeviceInfo();

    Schritt(21037);
    // Done ahead of all building, so a missing version, entry or file stops the compile before any
    // builder exists.
    BcuFirmwareEinlesen();

    // 9: the assemblers.
    Schritt(21016);
    AsmBcuErstellen();
    // The reset destroys the old object before the new one is constructed; a plain assignment
    // would construct first and have both alive for a moment. The same pattern is used for the
    // assemblers and tables below.
    AsmUserUPC.reset();
    AsmUserUPC = std::make_unique<TAssembler>("AsmUserUPC");
    AsmUserUPCEEPROM.reset();
    AsmUserUPCEEPROM = std::make_unique<TAssembler>("AsmUserUPCEEPROM");
    AsmUserKonfigTabelle.reset();
    AsmUserKonfigTabelle = std::make_unique<TAssembler>("AsmUserKonfigTabelle");
    AsmUserRBG.reset();
    AsmUserRBG = std::make_unique<TAssembler>("AsmUserRBG");
    AsmUserRBGEEPROM.reset();
    AsmUserRBGEEPROM = std::make_unique<TAssembler>("AsmUserRBGEEPROM");

    // 10-12: configuration, module-driver and module tables, each read at once.
    AsmUserKonfigErstellen();
    KonfigTabelle.reset();
    KonfigTabelle = std::make_unique<TKonfigTabelle>(this, Block("UserKonfigTabelle"));
    Schritt(21051);
    KonfigTabelle->Einlesen();

    AsmUserModulTreiberErstellen();
    ModulTreiberTabelle.reset();
    ModulTreiberTabelle = std::make_unique<TModulTreiberTabelle>(this, Block("UserModulTreiberTabelle"));
    Schritt(21056);
    // Read here and not in the later Einlesen() phase, because its counts decide further down
    // which firmware files are loaded and which plug-in sections are written.
    ModulTreiberTabelle->Einlesen();

    AsmUserModulErstellen();
    ModulTabelle.reset();
    ModulTabelle = std::make_unique<TModulTabelle>(this, Block("UserModulTabelle"));
    Schritt(21069);
    // Its counts, handles and ModulListe steer BuilderErstellen(), Einlesen() and Erstellen(), so
    // it has to be complete before any of them runs.
    ModulTabelle->Einlesen();

    // 13: user firmware (not on the preview road).
    Schritt(21007);
    // Taken in a preview run as well; the firmware files that depend on it are loaded only when
    // there is no SimulationsDaten.
    wSollFirmware = pKavZielsystem->pZielsystem->SystemSoll[0].wFirmware;
    if (!SimulationsDaten)
    {
        // The BIOS firmware is needed for every download and is keyed by wSollFirmware, while the
        // plug-in firmwares below take their version from a module-driver descriptor.
        UserFirmwareEinlesen(wSollFirmware, "UserBiosFirmware", sFirmwareBios, UserFirmwareBios, CompilerText(21015));
        struct RecFirmware
        {
            std::uint16_t wTyp;
            std::int32_t nAnzahl;
            const char* sSection;
            AnsiString* pText;
            // A pointer to the owning unique_ptr and not to the stream, because
            // UserFirmwareEinlesen() replaces the stream object itself.
            std::unique_ptr<TMemoryStream>* pStream;
            // Number of the text used as the caption when loading this firmware fails.
            int nText;
        };
        const RecFirmware aFirmware[] = {
            {wModulTypRegler, ModulTreiberTabelle->nAnzahlRegler, "UserRTRFirmware", &sFirmwareRTR, &UserFirmwareRTR,
             21064},
            {wModulTypRaumbediengeraet, ModulTreiberTabelle->nAnzahlRaumbediengeraet, "UserRBGFirmware",
             &sFirmwareRBG, &UserFirmwareRBG, 21070},
            {wModulTypVerknuepfung, ModulTreiberTabelle->nAnzahlVerknuepfungsKontroller, "UserVKFirmware",
             &sFirmwareVK, &UserFirmwareVK, 21067},
            {wModulTypExternTastsensor, ModulTreiberTabelle->nAnzahlExternTastsensor, "UserTSFirmware",
             &sFirmwareTS, &UserFirmwareTS, 21063},
        };
        // A module type that does not occur needs no firmware, so a missing profile entry for it
        // is no error.
        for (const RecFirmware& f : aFirmware)
            if (f.nAnzahl >= 1)
            {
                tagModulTreiberInfo d;
                // The descriptor's bVersion becomes the key: with bVersion 7 for a room panel, key
                // "7" is looked up in "UserRBGFirmware". A type that is counted but has no target
                // descriptor stops the compile here.
                GetSollModulTreiberDescriptor(f.wTyp, d);
                UserFirmwareEinlesen(d.bVersion, f.sSection, *f.pText, *f.pStream, CompilerText(f.nText));
            }
    }

    AsmUserErstellen();   // 14
    // The three phases run over all builders in turn, so every builder called in Einlesen() has
    // its data before the first one is built in Erstellen().
    BuilderErstellen();   // 15
    Einlesen();           // 16
    Erstellen();          // 17
    Schritt(21025);       // 18
    Linken();             // 19
    Schritt(21004);       // 20
    // Stands after Linken(), when the linked output is already in its streams.
    if (SimulationsDaten) // 21
        SimulationsDatenSchreiben();

    // 22: the sections.
    BcuFirmwareSchreiben();
    // From here on the order of the calls is the order of the names in each list:
    // Device0ApplicationFlash gets UserKonfigTabelle before UserSoftwareUPC.
    BcuSoftwareSchreiben();
    UserSchreiben("UserKonfigTabelle", UserKonfigTabelle.get(), ListeDevice0ApplicationFlash.get());
    UserSchreiben("UserFirmwareBios", UserFirmwareBios.get(), ListeDevice0FirmwareFlash.get());
    // The plug-in sections depend on the same counts that selected the firmware files above. Keep
    // the two sets of conditions equal, or a section and its firmware no longer go together.
    if (ModulTreiberTabelle->nAnzahlRegler >= 1)
        UserSchreiben("UserFirmwareRTR", UserFirmwareRTR.get(), ListeDevice0PluginFlash.get());
    if (ModulTreiberTabelle->nAnzahlRaumbediengeraet >= 1)
        UserSchreiben("UserFirmwareRBG", UserFirmwareRBG.get(), ListeDevice0PluginFlash.get());
    if (ModulTreiberTabelle->nAnzahlVerknuepfungsKontroller >= 1)
        UserSchreiben("UserFirmwareVK", UserFirmwareVK.get(), ListeDevice0PluginFlash.get());
    if (ModulTreiberTabelle->nAnzahlExternTastsensor >= 1)
        UserSchreiben("UserFirmwareTS", UserFirmwareTS.get(), ListeDevice0PluginFlash.get());
    UserSchreiben("UserSoftwareUPC", UserSoftwareUPC.get(), ListeDevice0ApplicationFlash.get());
    UserSchreiben("UserSoftwareUPCEEPROM", UserSoftwareUPCEEPROM.get(), ListeDevice0ApplicationEeprom.get());
    // Written without asking for a room panel, so the Device1 application segments appear in every
    // block list, even when the streams are empty.
    UserSchreiben("UserSoftwareRBG", UserSoftwareRBG.get(), ListeDevice1ApplicationFlash.get());
    UserSchreiben("UserSoftwareRBGEEPROM", UserSoftwareRBGEEPROM.get(), ListeDevice1ApplicationEeprom.get());

    // Has to follow the last UserSchreiben(), because it turns the names collected by those calls
    // into the block list.
    BlockListeSchreiben();        // 23
    BeschreibungZusammensetzen(); // 24
    ggfSaveToDateiNewData();      // 25
    // Comes last so that the description and the optional file are already complete when the stop
    // is requested.
    DebugAbbruch();               // 26
}

// Only constructs the builders; reading and building follow in Einlesen() and Erstellen(). The
// module counts decide which groups exist, and the two later phases test the same counts before
// using a pointer, so a changed condition here must be changed there too. Several constructors
// receive pointers to builders made earlier, which fixes the order of creation.
void TCompiler::BuilderErstellen()
{
    CompilerLogEintrag("TCompiler::BuilderErstellen()");
    const TModulTabelle& m = *ModulTabelle;
    const bool bPanel = m.nAnzahlRaumbediengeraet >= 1;
    const bool bRegler = m.nAnzahlRegler >= 1;
    const bool bGates = m.nAnzahlVerknuepfungsKontroller >= 1;
    // One handle serves all panel builders; it is used below only under bPanel.
    const int hPanel = m.nHandleRaumbediengeraet;

    ObjektTabelle = std::make_unique<TObjektTabelle>(this, Block("UserObjectTabelle"));
    RegisterTabelle = std::make_unique<TRegisterTabelle>(this, Block("UserRegisterTabelle"));
    TimerTabelle = std::make_unique<TTimerTabelle>(this, Block("UserTimerTabelle"));
    VariablenTabelle = std::make_unique<TVariablenTabelle>(this, Block("UserVariablenTabelle"));
    VerbindungsTabelle = std::make_unique<TVerbindungsTabelle>(this, Block("UserVerbindungsTabelle"));
    ProjektId = std::make_unique<TProjektId>(this, Block("UserProjektId"));
    UniqueId = std::make_unique<TUniqueId>(this, Block("UserUniqueId"));
    if (bRegler)
        ParameterRegler = std::make_unique<TParameterRegler>(this, Block("UserParameterRTR"));
    if (bPanel)
    {
        // First of the panel group, because the row, alarm and call-system builders below are
        // given its pointer. TCompiler keeps the ownership; they receive a raw pointer.
        ParameterRBGeDatenpunkt =
            std::make_unique<TParameterRBGeDatenpunkt>(this, Block("UserParameterRBGeDatenpunkt"), hPanel);
        ParameterRBGAllgemein =
            std::make_unique<TParameterRBGAllgemein>(this, Block("UserParameterRBGAllgemein"), hPanel);
        ParameterRBGZeilen = std::make_unique<TParameterRBGZeilen>(this, Block("UserParameterRBGZeilen"), hPanel,
                                                                   ParameterRBGeDatenpunkt.get());
        ParameterRBGLichtszenen =
            std::make_unique<TParameterRBGLichtszenen>(this, Block("UserParameterRBGLichtszenen"), hPanel);
        ParameterRBGAlarm = std::make_unique<TParameterRBGAlarm>(this, Block("UserParameterRBGAlarm"), hPanel,
                                                                 ParameterRBGeDatenpunkt.get());
        ParameterRBGRufsystem = std::make_unique<TParameterRBGRufsystem>(this, Block("UserParameterRBGRufsystem"),
                                                                         hPanel, ParameterRBGeDatenpunkt.get());
        ParameterRBGTemperatur =
            std::make_unique<TParameterRBGTemperatur>(this, Block("UserParameterRBGTemperatur"), hPanel);
        // The same two classes also serve the external sensors further down; handle and module
        // type tell them which module they work for.
        AllgemeineParameter = std::make_unique<TAllgemeineParameter>(this, Block("UserParameterRBGTastenAllg"), hPanel,
                                                                     wModulTypRaumbediengeraet);
        TastenFunktionen = std::make_unique<TTastenFunktionen>(this, Block("UserParameterRBGTastenFkt"), hPanel,
                                                               wModulTypRaumbediengeraet);
    }
    if (bGates)
    {
        Verknuepfungsparameter = std::make_unique<TVerknuepfungsparameter>(this, Block("UserParameterVK"),
                                                                           m.nHandleVerknuepfungsKontroller);
        VkEingangsparameter = std::make_unique<TVkEingangsparameter>(this);
        VkAusgangsparameter = std::make_unique<TVkAusgangsparameter>(this);
    }
    // The loop variable must be a reference, since the builders are stored in the row itself. Each
    // external sensor thus has its own pair with its own two blocks: three sensors give three
    // pairs.
    for (TDbKavModul& Zeile : ModulTabelle->ModulListe)
        if (Zeile.wModulTyp == wModulTypExternTastsensor)
        {
            auto& d = Zeile.KlassenDescriptor;
            d.AllgemeineParameter.reset();
            d.AllgemeineParameter = std::make_unique<TAllgemeineParameter>(this, d.BlockAllgemein, Zeile.nHandle,
                                                                           wModulTypExternTastsensor);
            d.TastenFunktionen.reset();
            d.TastenFunktionen = std::make_unique<TTastenFunktionen>(this, d.BlockFunktionen, Zeile.nHandle,
                                                                     wModulTypExternTastsensor);
        }
    if (bPanel)
    {
        ParameterRBGeDrehgeber =
            std::make_unique<TParameterRBGeDrehgeber>(this, Block("UserParameterRBGeDrehgeber"), hPanel);
        ParameterRBGePiezoSummer =
            std::make_unique<TParameterRBGePiezoSummer>(this, Block("UserParameterRBGePiezoSummer"), hPanel);
        ParameterRBGeADWandler =
            std::make_unique<TParameterRBGeADWandler>(this, Block("UserParameterRBGeADWandler"), hPanel);
        ParameterRBGeDisplay = std::make_unique<TParameterRBGeDisplay>(this, Block("UserParameterRBGeDisplay"), hPanel);
        ParameterRBGeImage = std::make_unique<TParameterRBGeImage>(this, Block("UserParameterRBGeImage"), hPanel);
        ParameterRBGeAnzeige = std::make_unique<TParameterRBGeAnzeige>(this, Block("UserParameterRBGeAnzeige"), hPanel);
        // Gets the data point block besides its own. ParameterRBGeDatenpunkt and
        // ParameterRBGeSzenen are given that same block, so the order in which the three are built
        // in Erstellen() matters. The row and general builders passed here were created in the
        // first panel group.
        ParameterRBGeZeilen = std::make_unique<TParameterRBGeZeilen>(
            this, Block("UserParameterRBGeZeilen"), Block("UserParameterRBGeDatenpunkt"), hPanel,
            ParameterRBGZeilen.get(), ParameterRBGAllgemein.get());
        ParameterRBGeSzenen = std::make_unique<TParameterRBGeSzenen>(
            this, Block("UserParameterRBGeSzenen"), Block("UserParameterRBGeSzenenEEPROM"),
            Block("UserParameterRBGeDatenpunkt"), hPanel);
        // Needs ParameterRBGAlarm from the first panel group, just as the call-system builder
        // below needs ParameterRBGRufsystem; the second group therefore cannot move ahead of the
        // first.
        ParameterRBGeAlarm = std::make_unique<TParameterRBGeAlarm>(this, Block("UserParameterRBGeAlarm"), hPanel,
                                                                   ParameterRBGAlarm.get());
        ParameterRBGeRufsystem = std::make_unique<TParameterRBGeRufsystem>(this, Block("UserParameterRBGeRufsystem"),
                                                                           hPanel, ParameterRBGRufsystem.get());
        ParameterRBGePasswort = std::make_unique<TParameterRBGePasswort>(
            this, Block("UserParameterRBGePasswort"), Block("UserParameterRBGePasswortEEPROM"), hPanel);
        ParameterRBGeHeizungsUhr =
            std::make_unique<TParameterRBGeHeizungsUhr>(this, Block("UserParameterRBGeHeizungsUhrEEPROM"), hPanel);
        RBGeTexte = std::make_unique<TRBGeTexte>(this, Block("UserRBGeTexteSpr1"), Block("UserRBGeTexteSpr2"),
                                                 Block("UserRBGeTexteEnum"), hPanel);
        RBGeRegisterTabelle =
            std::make_unique<TRBGeRegisterTabelle>(this, Block("UserRBGeRegisterTabelle"), hPanel);
    }
    GruppenAdressTabelle = std::make_unique<TGruppenAdressTabelle>(this, Block("BcuGrpAddrTabelle"));
}

// Lets the builders read their data, each after its own Schritt() number. The configuration,
// module-driver and module tables are absent because Pipeline() has read them already;
// ParameterRBGeDatenpunkt and RBGeTexte take part only in Erstellen().
void TCompiler::Einlesen()
{
    CompilerLogEintrag("TCompiler::Einlesen()");
    const TModulTabelle& m = *ModulTabelle;
    // Same test as in BuilderErstellen(); without a panel the panel pointers may not be used.
    const bool bPanel = m.nAnzahlRaumbediengeraet >= 1;
    Schritt(21020);
    ObjektTabelle->Einlesen();
    Schritt(21053);
    RegisterTabelle->Einlesen();
    Schritt(21054);
    TimerTabelle->Einlesen();
    Schritt(21055);
    VariablenTabelle->Einlesen();
    Schritt(21028);
    VerbindungsTabelle->Einlesen();
    Schritt(21121);
    ProjektId->Einlesen();
    Schritt(21128);
    UniqueId->Einlesen();
    Schritt(21026);
    GruppenAdressTabelle->Einlesen();
    if (m.nAnzahlRegler >= 1)
    {
        Schritt(21035);
        ParameterRegler->Einlesen();
    }
    if (bPanel)
    {
        Schritt(21071);
        ParameterRBGAllgemein->Einlesen();
        Schritt(21072);
        ParameterRBGZeilen->Einlesen();
        Schritt(21073);
        ParameterRBGLichtszenen->Einlesen();
        Schritt(21074);
        ParameterRBGAlarm->Einlesen();
        Schritt(21075);
        ParameterRBGRufsystem->Einlesen();
        Schritt(21076);
        ParameterRBGTemperatur->Einlesen();
        Schritt(21077);
        AllgemeineParameter->Einlesen();
        Schritt(21078);
        TastenFunktionen->Einlesen();
    }
    // Inputs and outputs come before Verknuepfungsparameter, here as well as in Erstellen(); all
    // three steps share one step number.
    if (m.nAnzahlVerknuepfungsKontroller >= 1)
    {
        Schritt(21065);
        VkEingangsparameter->Einlesen();
        Schritt(21065);
        VkAusgangsparameter->Einlesen();
        Schritt(21065);
        Verknuepfungsparameter->Einlesen();
    }
    for (TDbKavModul& Zeile : ModulTabelle->ModulListe)
        if (Zeile.wModulTyp == wModulTypExternTastsensor)
        {
            Schritt(21018);
            Zeile.KlassenDescriptor.AllgemeineParameter->Einlesen();
            Schritt(21019);
            Zeile.KlassenDescriptor.TastenFunktionen->Einlesen();
        }
    // By now the first panel group has finished reading, so the row, alarm and call-system
    // builders here hold pointers to counterparts whose data is complete.
    if (bPanel)
    {
        Schritt(21087);
        ParameterRBGeDrehgeber->Einlesen();
        Schritt(21088);
        ParameterRBGePiezoSummer->Einlesen();
        Schritt(21089);
        ParameterRBGeADWandler->Einlesen();
        Schritt(21090);
        ParameterRBGeDisplay->Einlesen();
        Schritt(21091);
        ParameterRBGeImage->Einlesen();
        Schritt(21092);
        ParameterRBGeAnzeige->Einlesen();
        Schritt(21093);
        ParameterRBGeZeilen->Einlesen();
        Schritt(21095);
        ParameterRBGeSzenen->Einlesen();
        Schritt(21096);
        ParameterRBGeAlarm->Einlesen();
        Schritt(21097);
        ParameterRBGeRufsystem->Einlesen();
        Schritt(21098);
        ParameterRBGePasswort->Einlesen();
        Schritt(21099);
        ParameterRBGeHeizungsUhr->Einlesen();
        Schritt(21113);
        Schritt(21115);
        RBGeRegisterTabelle->Einlesen();
    }
}

// The order differs from that of Einlesen() and should not be aligned with it. The module builders
// come first, while the group address, object, connection, configuration and timer tables follow
// at the end, some of them using results of the steps before.
void TCompiler::Erstellen()
{
    CompilerLogEintrag("TCompiler::Erstellen()");
    const TModulTabelle& m = *ModulTabelle;
    const bool bPanel = m.nAnzahlRaumbediengeraet >= 1;
    if (m.nAnzahlRegler >= 1)
    {
        Schritt(21036);
        ParameterRegler->Erstellen();
    }
    if (bPanel)
    {
        Schritt(21080);
        ParameterRBGZeilen->Erstellen();
        Schritt(21082);
        ParameterRBGAlarm->Erstellen();
        Schritt(21083);
        ParameterRBGRufsystem->Erstellen();
    }
    // The register table stands in the middle: the controller, row, alarm and call-system builders
    // are built before it, the remaining panel, gate and sensor builders after it. A new builder
    // has to be placed on the right side of this line.
    Schritt(21059);
    RegisterTabelle->Erstellen();
    if (bPanel)
    {
        Schritt(21079);
        ParameterRBGAllgemein->Erstellen();
        Schritt(21081);
        ParameterRBGLichtszenen->Erstellen();
        Schritt(21084);
        ParameterRBGTemperatur->Erstellen();
        Schritt(21085);
        AllgemeineParameter->Erstellen();
        Schritt(21086);
        TastenFunktionen->Erstellen();
    }
    if (m.nAnzahlVerknuepfungsKontroller >= 1)
    {
        Schritt(21066);
        VkEingangsparameter->Erstellen();
        Schritt(21066);
        VkAusgangsparameter->Erstellen();
        Schritt(21066);
        Verknuepfungsparameter->Erstellen();
    }
    for (TDbKavModul& Zeile : ModulTabelle->ModulListe)
        if (Zeile.wModulTyp == wModulTypExternTastsensor)
        {
            Schritt(21022);
            Zeile.KlassenDescriptor.AllgemeineParameter->Erstellen();
            Schritt(21023);
            Zeile.KlassenDescriptor.TastenFunktionen->Erstellen();
        }
    if (bPanel)
    {
        Schritt(21100);
        ParameterRBGeDrehgeber->Erstellen();
        Schritt(21101);
        ParameterRBGePiezoSummer->Erstellen();
        Schritt(21102);
        ParameterRBGeADWandler->Erstellen();
        Schritt(21103);
        ParameterRBGeDisplay->Erstellen();
        Schritt(21104);
        ParameterRBGeImage->Erstellen();
        Schritt(21105);
        ParameterRBGeAnzeige->Erstellen();
        Schritt(21106);
        ParameterRBGeZeilen->Erstellen();
        Schritt(21108);
        ParameterRBGeSzenen->Erstellen();
        Schritt(21109);
        ParameterRBGeAlarm->Erstellen();
        Schritt(21110);
        ParameterRBGeRufsystem->Erstellen();
        Schritt(21111);
        ParameterRBGePasswort->Erstellen();
        Schritt(21112);
        ParameterRBGeHeizungsUhr->Erstellen();
        // Built after the rows and scenes, the other two builders that were given the data point
        // block.
        Schritt(21107);
        ParameterRBGeDatenpunkt->Erstellen();
        Schritt(21117);
        RBGeTexte->Erstellen();
        Schritt(21119);
        RBGeRegisterTabelle->Erstellen();
    }
    Schritt(21027);
    // The length returned by the build is kept in one byte, so it has to lie between 0 and 255. It
    // is known only after this call.
    m_bGruppenAdressTabellenLaenge = static_cast<std::uint8_t>(GruppenAdressTabelle->Erstellen());
    Schritt(21122);
    ProjektId->Erstellen();
    Schritt(21129);
    UniqueId->Erstellen();
    Schritt(21024);
    ObjektTabelle->Erstellen();
    Schritt(21029);
    VerbindungsTabelle->Erstellen();
    // Hands over the length just determined; it must reach the configuration table before that
    // table is built in the next step.
    KonfigTabelle->SetGruppenAdressTabellenLaenge(m_bGruppenAdressTabellenLaenge);
    Schritt(21057);
    KonfigTabelle->Erstellen();
    Schritt(21060);
    TimerTabelle->Erstellen();
    Schritt(21061);
    VariablenTabelle->Erstellen();
    Schritt(21062);
    ModulTreiberTabelle->Erstellen();
    Schritt(21068);
    ModulTabelle->Erstellen();
}

// Works in two stages: all six assemblers are linked, then each writes its result to its stream.
// The BCU part is written as S19, the other five as Intel HEX. Pipeline() later puts these streams
// into the sections.
void TCompiler::Linken()
{
    CompilerLogEintrag("TCompiler::Linken()");
    Schritt(21002);
    // The list holds plain pointers, so ownership stays with the members. None is tested for null:
    // all six assemblers must exist, with or without a room panel.
    for (TAssembler* pAsm : {AsmBcu.get(), AsmUserKonfigTabelle.get(), AsmUserUPC.get(), AsmUserUPCEEPROM.get(),
                             AsmUserRBG.get(), AsmUserRBGEEPROM.get()})
        pAsm->Linken();
    AsmBcu->MakeS19(BcuSoftware.get());
    AsmUserKonfigTabelle->MakeIntelHex(UserKonfigTabelle.get());
    AsmUserUPC->MakeIntelHex(UserSoftwareUPC.get());
    AsmUserUPCEEPROM->MakeIntelHex(UserSoftwareUPCEEPROM.get());
    AsmUserRBG->MakeIntelHex(UserSoftwareRBG.get());
    AsmUserRBGEEPROM->MakeIntelHex(UserSoftwareRBGEEPROM.get());
}

// Puts the block list in front of the sections and hands the result to the target system. With 300
// bytes of block list and 5000 bytes of sections, both NewData and the description end up with
// 5300 bytes. It may run once per compile, since a second call would put the list in front again.
void TCompiler::BeschreibungZusammensetzen()
{
    CompilerLogEintrag("TCompiler::BeschreibungZusammensetzen()");
    // Needed because NewData is source and destination at once, and its old content has to move
    // behind the block list.
    TMemoryStream Temp;
    if (BlockListe->Size() > 0)
        Temp.WriteBuffer(BlockListe->Memory(), static_cast<int>(BlockListe->Size()));
    if (NewData->Size() > 0)
        Temp.WriteBuffer(NewData->Memory(), static_cast<int>(NewData->Size()));
    // Without this the combined text would be written in addition to the sections already there.
    NewData->Clear();
    if (Temp.Size() > 0)
        NewData->WriteBuffer(Temp.Memory(), static_cast<int>(Temp.Size()));
    // A borrowed pointer; the target system object keeps owning the stream, so its content is
    // replaced and not the object.
    TMemoryStream* pDescription = pKavZielsystem->pZielsystem->pDescription.get();
    pDescription->Clear();
    if (NewData->Size() > 0)
        pDescription->WriteBuffer(NewData->Memory(), static_cast<int>(NewData->Size()));
    // Writing leaves the position at the end; a reader that starts at the current position would
    // otherwise find nothing.
    pDescription->SetPosition(0);
}

// With the setting at "1", makes a finished compile fail on purpose: the output has been produced,
// yet Execute() does not report success. A missing entry or any other value lets the compile end
// normally.
void TCompiler::DebugAbbruch()
{
    CompilerLogEintrag("TCompiler::DebugAbbruch()");
    AnsiString sWert;
    if (!Ets2Cdi->ProfileRead(sIniCompiler, "DebugAbbruch", AnsiString(), sWert))
        return;
    if (sWert != "1")
        return;
    Log("Automatischer Debug-Abbruch nach Compiler!");
    CompilerFehler("TCompiler::Execute()", "Automatischer Debug-Abbruch nach Compiler!!!!!");
}

} // namespace KavCompiler
