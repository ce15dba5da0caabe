// TCompiler: construction, the entry, the pipeline and its handlers, the character set.
#include "TCompiler.h"

#include "CompilerFehler.h"
#include "CompilerTexte.h"
#include "DetailMessageBox.h"
#include "EAssemblerLinker.h"
#include "Exception.h"
#include "MessageBox.h"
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

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include "KavKonstanten.h"

namespace KavCompiler {

using namespace KavKonstanten;

// ---- TSimulationsDaten

TSimulationsDaten::TSimulationsDaten()
{
    // Every slot gets an empty stream at once, so Stream() returns no null pointer for an index
    // from 0 to 10; at() throws for other indexes.
    for (auto& p : m_Streams)
        p = std::make_unique<TMemoryStream>();
}

TSimulationsDaten::~TSimulationsDaten() = default;

// ---- Entry

bool _KavCompiler(KavZielsystem::TKavZielsystem* pKavZielsystem,
                  NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten, TEtsDeviceParam* pEtsDeviceParam,
                  TObjectAssociations* pObjectAssociations, TMemoryStream* pImageStream, int nRamSizeObjectFlags,
                  int nRamSizeRegisterFlags, TMemoryStream* pZeichensatz, TMemoryStream* pNewData,
                  TSimulationsDaten* pSimulationsDaten)
{
    // Declared outside the try block, so after an exception from Execute the compiler is destroyed
    // only when the function returns. If the constructor throws, the pointer stays empty and
    // ~TCompiler does not run; the language then destroys the members already built.
    std::unique_ptr<TCompiler> pCompiler;
    try
    {
        pCompiler = std::make_unique<TCompiler>(pKavZielsystem, pDaten, pEtsDeviceParam, pObjectAssociations,
                                                pImageStream, nRamSizeObjectFlags, nRamSizeRegisterFlags,
                                                pZeichensatz, pNewData, pSimulationsDaten);
        // Whatever leaves the constructor or Execute becomes false below, without a message from
        // here. A caller cannot tell an abort from an error by the result.
        return pCompiler->Execute();
    }
    catch (...)
    {
        return false;
    }
}

// ---- Construction and destruction

TCompiler::TCompiler(KavZielsystem::TKavZielsystem* pKavZielsystemArg, TDaten* pDaten,
                     TEtsDeviceParam* pEtsDeviceParam, TObjectAssociations* pObjectAssociations,
                     TMemoryStream* pImageStream, int nRamSizeObjectFlags, int nRamSizeRegisterFlags,
                     TMemoryStream* pZeichensatz, TMemoryStream* pNewData, TSimulationsDaten* pSimulationsDaten)
    : NewData(pNewData), SimulationsDaten(pSimulationsDaten), EtsDeviceParam(pEtsDeviceParam),
      pKavZielsystem(pKavZielsystemArg), ObjectAssociations(pObjectAssociations), ImageStream(pImageStream),
      RamSizeObjectFlags(nRamSizeObjectFlags), RamSizeRegisterFlags(nRamSizeRegisterFlags), Zeichensatz(pZeichensatz)
{
    // These three pointers are required. Others may be null and are tested where they are used, as
    // GetZeichensatz does with Zeichensatz.
    if (!pKavZielsystem || !pDaten || !NewData)
        throw Exception("TCompiler: Zielsystem, Datensätze oder NewData fehlen"_ansi);
    // Must be set before the first ProfileRW call below, which reads and writes through it.
    Ets2Cdi = pKavZielsystem->pEts2Cdi;
    WndSupport = pKavZielsystem->GetWndSupport();
    DeviceId = pKavZielsystem->GetDeviceId();
    NewPhysAddr = pKavZielsystem->GetNewPhysAddr();

    Src = std::make_unique<TCompilerQuelle>(pDaten);

    EtsBridge::tagETSINFO Info;
    if (!Ets2Cdi->GetEtsInfo(Info))
        throw Exception("Ets2Cdi->GetEtsInfo()");
    // The working directory has to be known before PfadImEtsWorkDir builds the log file's path.
    EtsInfo.sEtsWorkDir = Info.sEtsWorkDir;

    // ProfileRW also writes the value back, so after a first run both keys can be found in the
    // settings with their defaults. Logging is on only for exactly "1".
    const AnsiString sLogDatei = ProfileRW(sIniCompiler, "LogDatei", "Compiler.log");
    const AnsiString sLog = ProfileRW(sIniCompiler, "Log", "0");
    LogFile = std::make_unique<TCompilerLog>(PfadImEtsWorkDir(sLogDatei), sLog == "1");

    BlockListe = std::make_unique<TMemoryStream>();
    // Walks over the addresses of the members, so that one loop creates all the lists. A new list
    // has to be entered here and in the matching loop of the destructor.
    for (auto* pListe :
         {&ListeDevice, &ListeDevice0, &ListeDevice0Bcu, &ListeDevice0BcuEeprom, &ListeDevice0Firmware,
          &ListeDevice0FirmwareFlash, &ListeDevice0Plugin, &ListeDevice0PluginFlash, &ListeDevice0Application,
          &ListeDevice0ApplicationFlash, &ListeDevice0ApplicationEeprom, &ListeDevice0Parameter, &ListeDevice1,
          &ListeDevice1Firmware, &ListeDevice1FirmwareFlash, &ListeDevice1Application, &ListeDevice1ApplicationFlash,
          &ListeDevice1ApplicationEeprom, &ListeDevice1Parameter})
        *pListe = std::make_unique<TStringList>();
    // The same pattern for the streams: they start empty but not null, so later steps can use them
    // without a test.
    for (auto* pStream : {&BcuSoftware, &BcuFirmware, &UserKonfigTabelle, &UserFirmwareBios, &UserFirmwareRTR,
                          &UserFirmwareRBG, &UserFirmwareVK, &UserFirmwareTS, &UserSoftwareUPC, &UserSoftwareUPCEEPROM,
                          &UserSoftwareRBG, &UserSoftwareRBGEEPROM})
        *pStream = std::make_unique<TMemoryStream>();
    ProgressDialog = std::make_unique<TEtsProgressDialog>(Ets2Cdi, WndSupport);
}

// Releases everything explicitly, so that the order is the one written here and not the reverse
// order of declaration. reset on an empty pointer does nothing, so a compile that stopped halfway
// is cleared the same way.
TCompiler::~TCompiler()
{
    AsmBcu.reset();
    AsmUserKonfigTabelle.reset();
    AsmUserUPC.reset();
    AsmUserUPCEEPROM.reset();
    AsmUserRBG.reset();
    AsmUserRBGEEPROM.reset();
    // The block list is emptied before the builders and tables below are released.
    m_Bloecke.clear();

    // The push-button builders kept in the module rows go before the module table.
    if (ModulTabelle)
        for (TDbKavModul& Zeile : ModulTabelle->ModulListe)
        {
            Zeile.KlassenDescriptor.AllgemeineParameter.reset();
            Zeile.KlassenDescriptor.TastenFunktionen.reset();
        }
    ObjektTabelle.reset();
    RegisterTabelle.reset();
    TimerTabelle.reset();
    VariablenTabelle.reset();
    VerbindungsTabelle.reset();
    ProjektId.reset();
    UniqueId.reset();
    ParameterRegler.reset();
    ParameterRBGeDatenpunkt.reset();
    ParameterRBGAllgemein.reset();
    ParameterRBGZeilen.reset();
    ParameterRBGLichtszenen.reset();
    ParameterRBGAlarm.reset();
    ParameterRBGRufsystem.reset();
    ParameterRBGTemperatur.reset();
    AllgemeineParameter.reset();
    TastenFunktionen.reset();
    Verknuepfungsparameter.reset();
    VkEingangsparameter.reset();
    VkAusgangsparameter.reset();
    ParameterRBGeDrehgeber.reset();
    ParameterRBGePiezoSummer.reset();
    ParameterRBGeADWandler.reset();
    ParameterRBGeDisplay.reset();
    ParameterRBGeImage.reset();
    ParameterRBGeAnzeige.reset();
    ParameterRBGeZeilen.reset();
    ParameterRBGeSzenen.reset();
    ParameterRBGeAlarm.reset();
    ParameterRBGeRufsystem.reset();
    ParameterRBGePasswort.reset();
    ParameterRBGeHeizungsUhr.reset();
    RBGeTexte.reset();
    RBGeRegisterTabelle.reset();
    GruppenAdressTabelle.reset();
    KonfigTabelle.reset();
    ModulTreiberTabelle.reset();
    // Last of the tables, because its rows own push-button builders and the loop above needs them.
    ModulTabelle.reset();

    // Streams and lists go only after the assembler objects and builders that ran with them.
    for (auto* pStream : {&BcuSoftware, &BcuFirmware, &UserKonfigTabelle, &UserFirmwareBios, &UserFirmwareRTR,
                          &UserFirmwareRBG, &UserFirmwareVK, &UserFirmwareTS, &UserSoftwareUPC, &UserSoftwareUPCEEPROM,
                          &UserSoftwareRBG, &UserSoftwareRBGEEPROM})
        pStream->reset();
    for (auto* pListe :
         {&ListeDevice, &ListeDevice0, &ListeDevice0Bcu, &ListeDevice0BcuEeprom, &ListeDevice0Firmware,
          &ListeDevice0FirmwareFlash, &ListeDevice0Plugin, &ListeDevice0PluginFlash, &ListeDevice0Application,
          &ListeDevice0ApplicationFlash, &ListeDevice0ApplicationEeprom, &ListeDevice0Parameter, &ListeDevice1,
          &ListeDevice1Firmware, &ListeDevice1FirmwareFlash, &ListeDevice1Application, &ListeDevice1ApplicationFlash,
          &ListeDevice1ApplicationEeprom, &ListeDevice1Parameter})
        pListe->reset();
    Src.reset();
    ProgressDialog.reset();
    // The log goes after the builders and tables, so a line they write through Log while being
    // destroyed still finds it.
    LogFile.reset();
    BlockListe.reset();
}

// ---- Small services

void TCompiler::Log(const AnsiString& sText)
{
    // The log's own write: it logs no name of its own, which would stand between an operation's
    // name and the lines that belong to it ("Firmware: ", "Blockname: ").
    if (LogFile)
        LogFile->Write(sText);
}

// Marks the start of a step: shows the text, then asks for the user's abort. An abort therefore
// takes effect at the next step, not within a running one. It leaves as a plain Exception without
// a message box.
void TCompiler::Schritt(const AnsiString& sText)
{
    CompilerLogEintrag("TCompiler::Schritt()");
    ProgressDialog->EtsMeterSetText2(sText);
    if (ProgressDialog->EtsGetAbortFlag())
        throw Exception("Abbruch");
}

void TCompiler::Schritt(int nText)
{
    // The same operation by its text number: its name is logged once, by the form it forwards to.
    Schritt(CompilerText(nText));
}

// True only if all n bytes were read. A shorter stream may already have filled part of pBuffer, so
// the content counts only after true.
bool TCompiler::GetZeichensatz(void* pBuffer, int n)
{
    CompilerLogEintrag("TCompiler::GetZeichensatz()");
    if (!Zeichensatz)
        return false;
    // The stream is the caller's and may stand anywhere, for example at its end after being
    // filled; rewinding also makes a second call give the same bytes.
    Zeichensatz->SetPosition(0);
    return Zeichensatz->Read(pBuffer, n) == n;
}

// Reads a setting and writes it back, which makes a missing key appear with its default. Neither a
// failed read nor a failed write reaches the caller as an exception.
AnsiString TCompiler::ProfileRW(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault)
{
    CompilerLogEintrag("TCompiler::ProfileRW()");
    AnsiString sWert = sDefault;
    try
    {
        // sWert is set again on failure, since the call may have changed it before answering
        // false.
        if (!Ets2Cdi->ProfileRead(sSection, sKey, sDefault, sWert))
            sWert = sDefault;
    }
    catch (...)
    {
        return sDefault;
    }
    // A separate try block, so that a failed write does not cost the value already read. After a
    // read that threw, this point is not reached and nothing is written.
    try
    {
        Ets2Cdi->ProfileWrite(sSection, sKey, sWert);
    }
    catch (...)
    {
    }
    return sWert;
}

// Treats bad input in two ways: a text that is not hexadecimal gives the default, while a negative
// or too large number stops the compile with a message.
std::uint32_t TCompiler::ProfileRWHex(const AnsiString& sSection, const AnsiString& sKey, std::uint32_t dwDefault)
{
    CompilerLogEintrag("TCompiler::ProfileRWHex()");
    AnsiString sDefault;
    // The default is written in the form the parser below accepts: 31 becomes "0x1F", so a value
    // stored by ProfileRW reads back unchanged.
    sDefault.sprintf("0x%X", static_cast<unsigned>(dwDefault));
    const AnsiString sWert = ProfileRW(sSection, sKey, sDefault);
    // "%c%c%lX": the two characters "0x", then what strtoul takes in base 16 (blanks, a sign, a
    // second "0x", the digits).
    if (sWert.Length() < 3 || sWert[1] != '0' || sWert[2] != 'x')
        return dwDefault;
    // AnsiString counts characters from 1 and c_str from 0, so this pointer stands just behind the
    // "0x": for "0x1F" at "1F".
    const char* pZahl = sWert.c_str() + 2;
    char* pEnde = nullptr;
    errno = 0;
    // The 64-bit form is used because unsigned long has only 32 bits on Windows, where a larger
    // number could not be told from 0xFFFFFFFF by its value.
    const unsigned long long nWert = std::strtoull(pZahl, &pEnde, 16);
    // Only a text without any digit, such as "0xZZ", is rejected here. Characters behind the
    // number are ignored: "0x10 abc" gives 16.
    if (pEnde == pZahl)
        return dwDefault;
    // strtoull takes a sign and negates: a negative number is refused, not turned into a large one.
    const char* pVorzeichen = pZahl;
    // strtoull skips the same blanks before a sign, so "0x -5" must be recognised as negative too.
    while (std::isspace(static_cast<unsigned char>(*pVorzeichen)))
        ++pVorzeichen;
    if (*pVorzeichen == '-')
        CompilerFehler("TCompiler::ProfileRWHex()", sSection + ": " + sKey + "=" + sWert + " ist negativ (mindestens 0x0)");
    // A number that 32 bits cannot hold is refused, not cut to its low bits.
    if (errno == ERANGE || nWert > 0xFFFFFFFFull)
        CompilerFehler("TCompiler::ProfileRWHex()",
                       sSection + ": " + sKey + "=" + sWert + " ist zu groß (höchstens 0xFFFFFFFF)"_ansi);
    return static_cast<std::uint32_t>(nWert);
}

AnsiString TCompiler::PfadImEtsWorkDir(const AnsiString& sName) const
{
    CompilerLogEintrag("TCompiler::PfadImEtsWorkDir()");
    // The user's own setting, taken as written: subfolders and ".." included. Kept as a message
    // shows it, so that the box's path and the file layer's reason name it alike.
    return PfadFuerMeldung(EtsInfo.sEtsWorkDir + "\\" + sName);
}

AnsiString TCompiler::PfadFuerMeldung(const AnsiString& sPfad)
{
    CompilerLogEintrag("TCompiler::PfadFuerMeldung()");
    std::string s = sPfad.str();
    // Has to come before the search, which looks for "/./" and would miss the same part written
    // with backslashes.
    std::replace(s.begin(), s.end(), '\\', '/');
    // Each hit loses two characters and leaves one slash, and the search restarts from the front,
    // so repeated parts collapse: "a/././b" becomes "a/./b", then "a/b". A ".." and a leading "./"
    // remain.
    for (std::size_t i = s.find("/./"); i != std::string::npos; i = s.find("/./", i))
        s.erase(i, 2);
    return AnsiString(std::move(s));
}

} // namespace KavCompiler
