// TCompiler: the driver of one compile run - its inputs, its copy of the records (Src), the six
// assemblers with the block map, every builder, the image streams, the log and the progress meter.
//
// Life of one run (the entry _KavCompiler does all of it):
//   construct   stores the ten arguments, copies the records into Src, reads the log settings,
//               creates the log, the lists, the streams and the progress dialog
//   Execute     the pipeline: ETS information, BCU firmware, assemblers, configuration,
//               module-driver and module tables, user firmware, block map, builders (create, read,
//               build), linking, images, simulation output, download description, hand-over
//   destroy     assemblers first (with every class and block), then the builders (those kept in the
//               module table's push-button rows before the module table, which goes last), the
//               streams, the lists, Src, the progress dialog, the log and the block list
//
// Builders keep a back pointer to the compiler and read its fields directly; they write only into
// the blocks the compiler gives them. A builder that finds a fault in its records reports it with
// CompilerFehler (box, then E_ErrorStr), which ends the run with false.
#pragma once

#include "AnsiString.h"
#include "KavCompiler.h"
#include "TCompilerQuelle.h"
#include "TFunktionen.h"
#include "Ets2Protocol.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TAssembler;
class TAsmBlock;
class TAsmKlasse;
class TEtsProgressDialog;
class TMemoryStream;
class TStringList;

namespace EtsBridge {
class TEts2Cdi;
}

namespace KavCompiler {

class TCompilerLog;

// Tables of this subsystem.
class TKonfigTabelle;
class TModulTreiberTabelle;
class TModulTabelle;
class TObjektTabelle;
class TRegisterTabelle;
class TTimerTabelle;
class TVariablenTabelle;
class TVerbindungsTabelle;
class TProjektId;
class TGruppenAdressTabelle;
// Push-button and logic-gate builders.
class TAllgemeineParameter;
class TTastenFunktionen;
class TVerknuepfungsparameter;
class TVkEingangsparameter;
class TVkAusgangsparameter;
// Controller.
class TParameterRegler;
// Bus-side panel builders.
class TParameterRBGAllgemein;
class TParameterRBGZeilen;
class TParameterRBGLichtszenen;
class TParameterRBGAlarm;
class TParameterRBGRufsystem;
class TParameterRBGTemperatur;
// Display-processor builders.
class TParameterRBGeDatenpunkt;
class TParameterRBGeDrehgeber;
class TParameterRBGePiezoSummer;
class TParameterRBGeADWandler;
class TParameterRBGeDisplay;
class TParameterRBGeImage;
class TParameterRBGeAnzeige;
class TParameterRBGeZeilen;
class TParameterRBGeSzenen;
class TParameterRBGeAlarm;
class TParameterRBGeRufsystem;
class TParameterRBGePasswort;
class TParameterRBGeHeizungsUhr;
class TRBGeTexte;
class TRBGeRegisterTabelle;
class TUniqueId;

// Module record types the compiler knows.
constexpr int ncKavRaumbediengeraet = 6331;
constexpr int ncKavReglerFunktion = 6342;
constexpr int ncKavVerknuepfungsKontroller = 6346;
constexpr int ncKavExternTastsensorFunktion = 6353;
constexpr int ncEtsObjekt = 806;
constexpr int ncRegister = 900;

// Module type words.
constexpr std::uint16_t wModulTypRegler = 0x10;
constexpr std::uint16_t wModulTypVerknuepfung = 0x11;
constexpr std::uint16_t wModulTypRaumbediengeraet = 0x43;
constexpr std::uint16_t wModulTypExternTastsensor = 0x800F;

// The module that owns a record (GetModulInfo).
struct tagModulInfo
{
    std::uint32_t dwHandle = 0;
    std::uint16_t wModulTyp = 0;
};

// A module-driver descriptor with its position in the list it came from.
struct tagModulTreiberInfo
{
    std::uint16_t wModulTyp = 0;
    std::uint8_t bKennung = 0;
    std::uint8_t bVersion = 0;
    std::uint16_t wCodeAdresse = 0;
    std::uint16_t wIndex = 0;
};

// One memory entry of the download description's head.
struct TBlockListInfo
{
    std::uint32_t dwStart = 0xFFFFFFFF;
    std::uint32_t dwEnd = 0xFFFFFFFF;
    std::uint32_t dwOffset = 0;
    std::uint8_t eInit = 0;
    std::uint8_t bInit = 0xFF;
    std::uint32_t dwPagePerCluster = 1;
    std::uint32_t dwPageSize = 256;
};

// The class and the block of one named memory area.
struct TBlockRef
{
    TAsmKlasse* Klasse = nullptr;
    TAsmBlock* Block = nullptr;
};

class TCompiler : public TFunktionen
{
public:
    using TDaten = NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>;

    TCompiler(KavZielsystem::TKavZielsystem* pKavZielsystem, TDaten* pDaten, TEtsDeviceParam* pEtsDeviceParam,
              TObjectAssociations* pObjectAssociations, TMemoryStream* pImageStream, int nRamSizeObjectFlags,
              int nRamSizeRegisterFlags, TMemoryStream* pZeichensatz, TMemoryStream* pNewData,
              TSimulationsDaten* pSimulationsDaten);
    ~TCompiler();
    TCompiler(const TCompiler&) = delete;
    TCompiler& operator=(const TCompiler&) = delete;

    // Runs the pipeline once; every failure is caught, logged (and shown) and gives false.
    bool Execute();

    // The character set for the display builder: false without one, or when fewer than n bytes
    // came back (the bytes read stay in the buffer).
    bool GetZeichensatz(void* pBuffer, int n);

    // Block map.
    void AsmBcuErstellen();
    void AsmUserKonfigErstellen();
    void AsmUserModulTreiberErstellen();
    void AsmUserModulErstellen();
    void AsmUserErstellen();
    void AsmKlasseErstellen(const AnsiString& sName, TAssembler* pAsm, int nKlasse, TAsmKlasse*& rKlasse,
                            std::uint32_t dwStart, std::uint32_t dwGroesse);
    // The block (class) of that name made last; null when it was not made in this run.
    TAsmBlock* Block(const AnsiString& sName) const;
    TAsmKlasse* Klasse(const AnsiString& sName) const;

    // Settings of the simulation output: read with the default, written back.
    AnsiString ProfileRW(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault);
    std::uint32_t ProfileRWHex(const AnsiString& sSection, const AnsiString& sKey, std::uint32_t dwDefault);

    // Inputs.
    void UserFirmwareEinlesen(std::uint16_t wVersion, const AnsiString& sSection, AnsiString& sFirmware,
                              std::unique_ptr<TMemoryStream>& rStream, const AnsiString& sStepText);
    void BcuFirmwareEinlesen();
    void GetEtsDeviceInfo();
    tagModulInfo& GetModulInfo(int nHandle, tagModulInfo& rInfo);
    // Every lookup walks the wanted list in the module profile as it stands then (its count and each
    // entry read anew); nothing of it is kept, so a count set through
    // SetSollModulTreiberDescriptorAnzahl counts from the next lookup on.
    tagModulTreiberInfo& GetSollModulTreiberDescriptor(std::uint16_t wModulTyp, tagModulTreiberInfo& rInfo);
    void SetSollModulTreiberDescriptorAnzahl(std::uint16_t wAnzahl);
    tagModulTreiberInfo& GetModulTreiberDescriptor(std::uint16_t wModulTyp, tagModulTreiberInfo& rInfo);

    // Outputs.
    void BcuFirmwareSchreiben();
    void BcuSoftwareSchreiben();
    void UserSchreiben(const AnsiString& sName, TMemoryStream* pStream, TStringList* pListe);
    void BlockListeSchreiben();
    void ggfSaveToDateiNewData();
    void SimulationsDatenSchreiben();

    // A file name from the module profile (the user's own setting) as its path: the ETS work folder,
    // "\\" and the name as written, subfolders and ".." included, as PfadFuerMeldung shows it (the
    // same file).
    AnsiString PfadImEtsWorkDir(const AnsiString& sName) const;
    // Such a path as a message shows it: the work folder's separator throughout ('\\' becomes '/'),
    // without "." steps, so the user reads one path and not a mix of two forms.
    static AnsiString PfadFuerMeldung(const AnsiString& sPfad);

    // ---- Inputs of the caller (not owned) ----
    EtsBridge::TEts2Cdi* Ets2Cdi = nullptr;
    void* WndSupport = nullptr;
    std::int32_t DeviceId = 0;
    std::uint16_t NewPhysAddr = 0;
    TMemoryStream* NewData = nullptr;
    TSimulationsDaten* SimulationsDaten = nullptr;
    TEtsDeviceParam* EtsDeviceParam = nullptr;
    KavZielsystem::TKavZielsystem* pKavZielsystem = nullptr;
    TObjectAssociations* ObjectAssociations = nullptr;
    TMemoryStream* ImageStream = nullptr;
    int RamSizeObjectFlags = 0;
    int RamSizeRegisterFlags = 0;
    TMemoryStream* Zeichensatz = nullptr;

    // ---- Owned ----
    std::unique_ptr<TCompilerQuelle> Src;
    std::unique_ptr<TMemoryStream> BlockListe;
    std::unique_ptr<TCompilerLog> LogFile;

    // Section lists of the download description's head.
    std::unique_ptr<TStringList> ListeDevice, ListeDevice0, ListeDevice0Bcu, ListeDevice0BcuEeprom,
        ListeDevice0Firmware, ListeDevice0FirmwareFlash, ListeDevice0Plugin, ListeDevice0PluginFlash,
        ListeDevice0Application, ListeDevice0ApplicationFlash, ListeDevice0ApplicationEeprom,
        ListeDevice0Parameter, ListeDevice1, ListeDevice1Firmware, ListeDevice1FirmwareFlash,
        ListeDevice1Application, ListeDevice1ApplicationFlash, ListeDevice1ApplicationEeprom,
        ListeDevice1Parameter;
    // Device0BcuEeprom, Device0FirmwareFlash, Device0PluginFlash, Device0ApplicationFlash,
    // Device0ApplicationEeprom, Device1FirmwareFlash, Device1ApplicationFlash, Device1ApplicationEeprom.
    std::array<TBlockListInfo, 8> BlockListInfo{};

    // The six assemblers.
    std::unique_ptr<TAssembler> AsmBcu, AsmUserKonfigTabelle, AsmUserUPC, AsmUserUPCEEPROM, AsmUserRBG,
        AsmUserRBGEEPROM;

    // Builders.
    std::unique_ptr<TKonfigTabelle> KonfigTabelle;
    std::unique_ptr<TModulTreiberTabelle> ModulTreiberTabelle;
    std::unique_ptr<TModulTabelle> ModulTabelle;
    std::unique_ptr<TObjektTabelle> ObjektTabelle;
    std::unique_ptr<TRegisterTabelle> RegisterTabelle;
    std::unique_ptr<TTimerTabelle> TimerTabelle;
    std::unique_ptr<TVariablenTabelle> VariablenTabelle;
    std::unique_ptr<TVerbindungsTabelle> VerbindungsTabelle;
    std::unique_ptr<TProjektId> ProjektId;
    std::unique_ptr<TGruppenAdressTabelle> GruppenAdressTabelle;
    std::unique_ptr<TUniqueId> UniqueId;
    std::unique_ptr<TParameterRegler> ParameterRegler;
    std::unique_ptr<TParameterRBGeDatenpunkt> ParameterRBGeDatenpunkt;
    std::unique_ptr<TParameterRBGAllgemein> ParameterRBGAllgemein;
    std::unique_ptr<TParameterRBGZeilen> ParameterRBGZeilen;
    std::unique_ptr<TParameterRBGLichtszenen> ParameterRBGLichtszenen;
    std::unique_ptr<TParameterRBGAlarm> ParameterRBGAlarm;
    std::unique_ptr<TParameterRBGRufsystem> ParameterRBGRufsystem;
    std::unique_ptr<TParameterRBGTemperatur> ParameterRBGTemperatur;
    std::unique_ptr<TAllgemeineParameter> AllgemeineParameter;   // the panel's own keys
    std::unique_ptr<TTastenFunktionen> TastenFunktionen;         // the panel's own keys
    std::unique_ptr<TVerknuepfungsparameter> Verknuepfungsparameter;
    std::unique_ptr<TVkEingangsparameter> VkEingangsparameter;
    std::unique_ptr<TVkAusgangsparameter> VkAusgangsparameter;
    std::unique_ptr<TParameterRBGeDrehgeber> ParameterRBGeDrehgeber;
    std::unique_ptr<TParameterRBGePiezoSummer> ParameterRBGePiezoSummer;
    std::unique_ptr<TParameterRBGeADWandler> ParameterRBGeADWandler;
    std::unique_ptr<TParameterRBGeDisplay> ParameterRBGeDisplay;
    std::unique_ptr<TParameterRBGeImage> ParameterRBGeImage;
    std::unique_ptr<TParameterRBGeAnzeige> ParameterRBGeAnzeige;
    std::unique_ptr<TParameterRBGeZeilen> ParameterRBGeZeilen;
    std::unique_ptr<TParameterRBGeSzenen> ParameterRBGeSzenen;
    std::unique_ptr<TParameterRBGeAlarm> ParameterRBGeAlarm;
    std::unique_ptr<TParameterRBGeRufsystem> ParameterRBGeRufsystem;
    std::unique_ptr<TParameterRBGePasswort> ParameterRBGePasswort;
    std::unique_ptr<TParameterRBGeHeizungsUhr> ParameterRBGeHeizungsUhr;
    std::unique_ptr<TRBGeTexte> RBGeTexte;
    std::unique_ptr<TRBGeRegisterTabelle> RBGeRegisterTabelle;

    // Image and firmware texts; each becomes the section of its name.
    std::unique_ptr<TMemoryStream> BcuSoftware, BcuFirmware, UserKonfigTabelle, UserFirmwareBios, UserFirmwareRTR,
        UserFirmwareRBG, UserFirmwareVK, UserFirmwareTS, UserSoftwareUPC, UserSoftwareUPCEEPROM, UserSoftwareRBG,
        UserSoftwareRBGEEPROM;
    // Firmware texts handed to the readers (they have no effect there).
    AnsiString sFirmwareBios, sFirmwareRTR, sFirmwareRBG, sFirmwareVK, sFirmwareTS;
    AnsiString BcuFirmwareInfo;

    EtsBridge::tagETSINFO EtsInfo;
    std::uint16_t wSollFirmware = 0;
    std::unique_ptr<TEtsProgressDialog> ProgressDialog;

private:
    void Pipeline();
    // Progress text line 2, then the abort check ("Abbruch").
    void Schritt(int nText);
    void Schritt(const AnsiString& sText);
    void Log(const AnsiString& sText);
    void BlockErstellen(const AnsiString& sName, TAssembler* pAsm, int nKlasse, std::uint32_t dwStart,
                        std::uint32_t dwGroesse);
    // The blocks of one module row, from its start address.
    void ModulBloeckeErstellen(std::uint16_t wModulTyp, std::uint32_t dwModulStart, TBlockRef* pTsAllgemein,
                               TBlockRef* pTsFunktionen);
    void BuilderErstellen();
    void Einlesen();
    void Erstellen();
    void Linken();
    void BeschreibungZusammensetzen();
    void DebugAbbruch();

    std::map<AnsiString, TBlockRef> m_Bloecke; // by name: the class and block made last
    std::uint8_t m_bGruppenAdressTabellenLaenge = 0;
};

} // namespace KavCompiler
