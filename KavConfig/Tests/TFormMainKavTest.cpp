// The main window's core in the test process without the engineering tool: the version check
// without a link, the recovery list and the settings.
#include <gtest/gtest.h>

#include "IniFile.h"
#include "KavTexte.h"
#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "TClock.h"
#include "MessageBox.h"
#include "Paths.h"
#include "TCell.h"
#include "TDMKav.h"
#include "TDrawGridSE.h"
#include "TFormVerwKav.h"
#include "TDisplay.h"
#include "TDlgMyInputQuery.h"
#include "TFormMainKav.h"
#include "NobexHostMessages.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "Timers.h"
#include "TPipeWaechter.h"
#include "TTestDateiGrenze.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace KavConfigTest;
using KavConfig::TFormMainKav;

class TFormMainKavTest : public TScriptedDialogsTest
{
protected:
    TFormMainKavTest()
    {
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
    }
    ~TFormMainKavTest() override
    {
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        NobexKav::TDisplay::SetStandardPasswort(NobexKav::TDisplay::pszStandardPasswortVorgabe);
    }
    void Starte()
    {
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<TFormMainKav>(*pDM, "317_ID");
    }
    // A loaded panel (system object and internal-group folder) as the current device 4711.
    void Geraet()
    {
        auto p = std::make_unique<KavConfig::TDeviceInstanzKav>(pMain.get(), KavConfigTest::Geraet(4711), nullptr);
        pMain->AktDevInst = p.get();
        ASSERT_TRUE(LadeLeeresGeraet(*p));
        pMain->MapDevInst[4711] = std::move(p);
    }
    // Runs the due messages; true when the main window asked the loop to end (the request is taken).
    bool Beendet()
    {
        MSG Msg;
        while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (Msg.message == WM_QUIT)
                return true;
            DispatchMessage(&Msg);
        }
        return false;
    }
    std::string Ini(const char* sSection, const char* sKey)
    {
        return GetPrivateProfileString(sSection, sKey, "##", Ordner.Text("KavConfig.ini")).str();
    }
    void SetIni(const char* sSection, const char* sKey, const std::string& sWert)
    {
        WritePrivateProfileString(sSection, sKey, sWert.c_str(), Ordner.Text("KavConfig.ini"));
    }
    TTempOrdner Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<TFormMainKav> pMain;
};

// The link is not connected: it raises an error when the version is read, and the error leaves the
// check and the handler (the request queue shows it and answers 0).
TEST_F(TFormMainKavTest, LinkErrorLeavesTheVersionCheckAndTheHandler)
{
    Starte();
    EXPECT_THROW(pMain->EtsVersionCheck(), Exception);
    bool bSendReturn = false;
    int nResult = 7;
    EXPECT_THROW(pMain->OnCdiEditParameters(bSendReturn, nResult, 4711), Exception);
}

TEST_F(TFormMainKavTest, TimeStampPrintsMilliseconds)
{
    EXPECT_EQ(TFormMainKav::ZeitStempel(2004, 3, 5, 6, 7, 8, 90), "2004-03-05 06:07:08,090");
    EXPECT_EQ(TFormMainKav::ZeitStempel(2004, 3, 5, 6, 7, 8, 9), "2004-03-05 06:07:08,009");
    // The box of an exception that left the start.
    EXPECT_EQ(TFormMainKav::StartExceptionText("2004-03-05 06:07:08,090", "x", true), "2004-03-05 06:07:08,090:\nx");
    EXPECT_EQ(TFormMainKav::StartExceptionText("2004-03-05 06:07:08,090", "", false),
              "2004-03-05 06:07:08,090\nUnknown Exception");
}

// The box of an exception that left the start, as the user sees it: this moment's stamp before the
// message of a known exception, or before "Unknown Exception".
TEST_F(TFormMainKavTest, StartExceptionBoxCarriesTheStampAndTheMessage)
{
    const auto Stempel = [](const AnsiString& s) {
        const std::string t = s.str();
        return t.size() >= 23 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':' &&
                       t[19] == ','
                   ? t.substr(0, 23)
                   : std::string();
    };
    Dialogs->Expect(IDOK, "KavConfig", ":\nKein Speicher");
    Dialogs->Expect(IDOK, "KavConfig", "\nUnknown Exception");
    const std::string sVorher = TFormMainKav::ZeitStempel().str();
    TFormMainKav::ShowStartException("Kein Speicher", true);
    TFormMainKav::ShowStartException(AnsiString(), false);
    const std::string sNachher = TFormMainKav::ZeitStempel().str();
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 2u);
    const std::vector<std::string> lstTexte = {lstBoxen[0].sText.str(), lstBoxen[1].sText.str()};
    for (std::size_t i = 0; i < lstBoxen.size(); ++i)
    {
        const std::string sStempel = Stempel(lstBoxen[i].sText);
        ASSERT_FALSE(sStempel.empty()) << lstTexte[i];
        EXPECT_GE(sStempel, sVorher.substr(0, 19));
        EXPECT_LE(sStempel.substr(0, 19), sNachher.substr(0, 19));
        EXPECT_EQ(lstBoxen[i].nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
    EXPECT_EQ(lstTexte[0].substr(23), ":\nKein Speicher");
    EXPECT_EQ(lstTexte[1].substr(23), "\nUnknown Exception");
}

TEST_F(TFormMainKavTest, RecoveryListAsksTheSecondTimeAndRemovesOnClose)
{
    Starte();
    pMain->RecoveryCheck(true, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), "4711");
    Dialogs->Expect(IDNO, "Best\xE4tigen", "nicht ordentlich geschlossen");
    pMain->RecoveryCheck(true, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), "4711");
    pMain->RecoveryCheck(false, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), "");
}

// A request keeps the profile writes in memory until it ends; the edit's request ends only after
// the device is open, while the user already edits. The list must be in the file before that.
TEST_F(TFormMainKavTest, RecoveryListReachesTheFileWhileTheRequestThatOpensTheDeviceStillRuns)
{
    Starte();
    TProfilAnfrage Anfrage;
    pMain->RecoveryCheck(true, 4711);
    EXPECT_NE(Lies(Ordner.Pfad() / "KavConfig.ini").find("NotClosed=4711\r\n"), std::string::npos)
        << Lies(Ordner.Pfad() / "KavConfig.ini");
}

TEST_F(TFormMainKavTest, RecoveryListKeepsSixteenDroppingTheOldestAndAsksForEveryEntry)
{
    std::string s16;
    for (int i = 1; i <= 16; ++i)
        s16 += (i > 1 ? "," : "") + std::to_string(i);
    SetIni("Options", "NotClosed", s16);
    Starte();
    // A listed id: the question; the list of 16 loses its oldest entry.
    Dialogs->Expect(IDNO, "Best\xE4tigen");
    pMain->RecoveryCheck(true, 5);
    EXPECT_EQ(Ini("Options", "NotClosed"), s16.substr(2));
    // A new id is appended to the 15.
    pMain->RecoveryCheck(true, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), s16.substr(2) + ",4711");
    // A full list and a new id: the oldest goes, the list keeps 16.
    pMain->RecoveryCheck(true, 4712);
    EXPECT_EQ(Ini("Options", "NotClosed"), s16.substr(4) + ",4711,4712");
    // An id listed twice is asked for twice.
    SetIni("Options", "NotClosed", "7,5,7");
    pMain.reset();
    Starte();
    Dialogs->Expect(IDNO, "Best\xE4tigen");
    Dialogs->Expect(IDNO, "Best\xE4tigen");
    pMain->RecoveryCheck(true, 7);
    EXPECT_EQ(Ini("Options", "NotClosed"), "7,5,7");
}

struct TZahlFall
{
    const char* sName;
    const char* sWert;
    int nErwartet;
    const char* sDanach;   // the file's text afterwards
};

class TAnzGrpAdrTest : public TFormMainKavTest, public ::testing::WithParamInterface<TZahlFall>
{
};

TEST_F(TFormMainKavTest, GroupAddressLimitIs80UntilTheSettingsAreRead)
{
    EXPECT_EQ(KavConfig::TDMKav().GetAnzGrpAdr(), 80);
}

TEST_P(TAnzGrpAdrTest, ClampedAndWrittenBackUnlessNoNumber)
{
    SetIni("Options", "AnzGrpAdr", GetParam().sWert);
    if (std::string(GetParam().sName) == "NoNumber")
        Dialogs->Expect(IDOK, "Einstellungen", "AnzGrpAdr");
    Starte();
    EXPECT_EQ(pDM->GetAnzGrpAdr(), GetParam().nErwartet);
    EXPECT_EQ(Ini("Options", "AnzGrpAdr"), GetParam().sDanach);
}

INSTANTIATE_TEST_SUITE_P(Werte, TAnzGrpAdrTest,
                         ::testing::Values(TZahlFall{"Above", "500", 112, "112"}, TZahlFall{"Negative", "-1", 112, "112"},
                                           TZahlFall{"Inside", "50", 50, "50"},
                                           TZahlFall{"NoNumber", "abc", 112, "abc"}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TFormMainKavTest, PreviewChoicesAreWrittenWhereTheyAreRead)
{
    Starte();
    EXPECT_TRUE(pDM->Aktion("AAlwaysOnTop").bChecked) << "absent: checked";
    pDM->Aktion("AAlwaysOnTop").bChecked = false;
    pDM->Aktion("AShowDisplayOnly").bChecked = true;
    pMain->SetRegData();
    EXPECT_EQ(Ini("Preview", "PreviewAlwaysOnTop"), "0");
    EXPECT_EQ(Ini("Preview", "PreviewDisplayOnly"), "1");
    EXPECT_EQ(Ini("Options", "PreviewAlwaysOnTop"), "##");
    pMain.reset();
    Starte();
    EXPECT_FALSE(pDM->Aktion("AAlwaysOnTop").bChecked);
    EXPECT_TRUE(pDM->Aktion("AShowDisplayOnly").bChecked);
}

TEST_F(TFormMainKavTest, FirstCloseAddsTheToolsTemplateOnce)
{
    Starte();
    pMain->SetRegData();
    EXPECT_EQ(Ini("Tools", "ToolName0"), "");
    EXPECT_NE(Lies(Ordner.Pfad() / "KavConfig.ini").find("[Tools]\r\nToolName0= \r\nToolFile0= \r\nToolParam0= \r\n"),
              std::string::npos);
    EXPECT_EQ(Ini("Options", "ToolAccess"), "0");
    const std::string sVorher = Lies(Ordner.Pfad() / "KavConfig.ini");
    pMain->SetRegData();
    EXPECT_EQ(Lies(Ordner.Pfad() / "KavConfig.ini"), sVorher);
}

TEST_F(TFormMainKavTest, CloseWritesThePlacementOfTheFirstProjectWindow)
{
    Starte();
    pMain->SetRegData();
    EXPECT_EQ(Ini("Window", "VerwTop"), "##") << "no project window, no placement";
    KavConfig::TFormVerwKav Erstes(*pDM, pMain->GetHandle(), false);
    KavConfig::TFormVerwKav Zweites(*pDM, pMain->GetHandle(), false);
    Erstes.nTop = 40;
    Erstes.nLeft = 50;
    Erstes.nHeight = 333;
    Erstes.nWidth = 444;
    Erstes.nWindowState = 2;
    Zweites.nTop = 99;
    pMain->ListFormVerw = {&Erstes, &Zweites};
    pMain->SetRegData();
    pMain->ListFormVerw.clear();
    EXPECT_EQ(Ini("Window", "VerwTop"), "40");
    EXPECT_EQ(Ini("Window", "VerwLeft"), "50");
    EXPECT_EQ(Ini("Window", "VerwHeight"), "333");
    EXPECT_EQ(Ini("Window", "VerwWidth"), "444");
}

TEST_F(TFormMainKavTest, CharacterSetFileIsABareName)
{
    SetIni("Options", "FileCharSet", "../../etc/x.nft");
    Dialogs->Expect(IDOK, "Einstellungen", "FileCharSet");
    Starte();
    EXPECT_EQ(pDM->GetDefaultCharSetFile(), pDM->sCharSetOrdner + "CharSetPertano.nft");
}

// What may stand at the settings' name and read as no settings file: the reason the box gives (%s:
// the file), and how to tell afterwards that it was left as it was.
struct RecFremdeEinstellungen
{
    const char* pszName;
    std::function<void(const std::filesystem::path&)> fnAnlegen;
    const char* pszGrund;
    std::function<bool(const std::filesystem::path&)> fnUnveraendert;
};

void PrintTo(const RecFremdeEinstellungen& f, std::ostream* pOut) { *pOut << f.pszName; }

class TFremdeEinstellungenTest : public TFormMainKavTest, public ::testing::WithParamInterface<RecFremdeEinstellungen>
{
};

// Mended: a link to /dev/zero at the settings' name made the start grow until the memory ran out; a
// pipe there held it for ever, and a start that got past it replaced the pipe by its settings. Now
// the start says at once which file cannot be read and why, takes the defaults and writes nothing
// there.
TEST_P(TFremdeEinstellungenTest, TheStartNamesItTakesTheDefaultsAndWritesNothing)
{
    const RecFremdeEinstellungen& f = GetParam();
    const std::filesystem::path Datei = Ordner.Pfad() / "KavConfig.ini";
    std::filesystem::remove(Datei);
    f.fnAnlegen(Datei);
    const TPipeWaechter Waechter(Datei.string());
    Dialogs->Expect(IDOK, "Einstellungen", "Die Einstellungen");
    Starte();
    EXPECT_FALSE(Waechter.Gewartet()) << "the start waited at the pipe";
    char acGrund[512];
    std::snprintf(acGrund, sizeof acGrund, f.pszGrund, Datei.c_str());
    ASSERT_FALSE(Dialogs->Shown().empty());
    EXPECT_EQ(Dialogs->Shown().front().sText.str(),
              Ansi("Die Einstellungen können nicht gelesen werden; es gelten die Vorgaben, und nichts wird in die "
                   "Datei gespeichert.\n")
                      .str() +
                  acGrund);
    EXPECT_EQ(pDM->nAnzGrpAdr, 112);
    pMain.reset();
    EXPECT_TRUE(f.fnUnveraendert(Datei)) << "the file stays as it was";
}

const RecFremdeEinstellungen aFremdeEinstellungen[] = {
    {"LinkToDevZero", [](const auto& n) { std::filesystem::create_symlink("/dev/zero", n); },
     "Cannot open file \"%s\". It is not a regular file",
     [](const auto& n) { return std::filesystem::read_symlink(n) == "/dev/zero"; }},
    {"Fifo", [](const auto& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); },
     "Cannot open file \"%s\". It is not a regular file", [](const auto& n) { return std::filesystem::is_fifo(n); }},
    {"PastTheBound",
     [](const auto& n) {
         Schreibe(n, "[Options]\r\nAnzGrpAdr=7\r\n");
         std::filesystem::resize_file(n, std::uintmax_t(4) * 1024 * 1024 + 1);
     },
     "Cannot read file \"%s\". It holds more than 4 MiB, the most this file may hold",
     [](const auto& n) { return std::filesystem::file_size(n) == std::uintmax_t(4) * 1024 * 1024 + 1; }},
};

INSTANTIATE_TEST_SUITE_P(Dateien, TFremdeEinstellungenTest, ::testing::ValuesIn(aFremdeEinstellungen),
                         [](const auto& info) { return std::string(info.param.pszName); });

// The settings written in a request, which keeps them in memory, are written to their file at once:
// a full disk is told in the box that names the file and why; the changes stay and reach the file
// when the request ends.
TEST_F(TFormMainKavTest, SettingsWrittenInARequestThatDoNotReachTheFileAreNamedInTheBox)
{
    Starte();
    const std::filesystem::path Datei = Ordner.Pfad() / "KavConfig.ini";
    pDM->nGitternetzlinien = 3;
    {
        const TProfilAnfrage Anfrage;
        {
            const TTestDateiGrenze Grenze(0);
            ASSERT_TRUE(Grenze.Gesetzt());
            Dialogs->Expect(IDOK, "Einstellungen", "\"" + SystemPath(Datei) + "\". File too large");
            pMain->SetRegData();
        }
        Dialogs.Check();
        EXPECT_EQ(Lies(Datei).find("Gitternetzlinien=3"), std::string::npos) << "nothing written on the full disk";
    }
    EXPECT_NE(Lies(Datei).find("Gitternetzlinien=3\r\n"), std::string::npos);
}

TEST_F(TFormMainKavTest, DisplayPasswordComesFromTheSettings)
{
    SetIni("Options", "StandardPasswort", "1234");
    Starte();
    EXPECT_EQ(NobexKav::TDisplay::GetStandardPasswort(), "1234");
    pMain.reset();
    SetIni("Options", "StandardPasswort", "12a");
    Dialogs->Expect(IDOK, "Einstellungen", "StandardPasswort");
    Starte();
    EXPECT_EQ(NobexKav::TDisplay::GetStandardPasswort(), "1234") << "a bad text leaves the setting";
}

TEST_F(TFormMainKavTest, HiddenProgramClosesItselfAfterTheIdleTime)
{
    TTestClock Uhr;
    Starte();
    Uhr.Advance(1799999);
    EXPECT_FALSE(Beendet());
    Uhr.Advance(1);
    EXPECT_TRUE(Beendet());
    EXPECT_TRUE(pMain->Closed);
}

TEST_F(TFormMainKavTest, SaveToFileAnswersTrueOnlyWhenTheFileWasWritten)
{
    Starte();
    Geraet();
    const auto Kopie = Ordner.Pfad() / "Pertano" / "AutoSave" / "4711.kvq";
    for (const char* s : {"", "0"})
    {
        std::filesystem::remove(Kopie);
        EXPECT_TRUE(pMain->SaveToFile(s)) << '"' << s << '"';
        EXPECT_NE(Lies(Kopie).find(",Panel,109,"), std::string::npos) << Lies(Kopie);
    }
    EXPECT_TRUE(pMain->SaveToFile(Ordner.Text("neu/Export.rbg"))) << "a missing folder is made";
    EXPECT_TRUE(std::filesystem::exists(Ordner.Pfad() / "neu" / "Export.rbg"));

    // The target is a folder: nothing written, false.
    std::filesystem::create_directories(Ordner.Pfad() / "Ordner.rbg");
    Dialogs->Expect(IDOK, "Hinweis", "Fehler beim Schreiben der Datei.");
    EXPECT_FALSE(pMain->SaveToFile(Ordner.Text("Ordner.rbg")));
    // The folder cannot be made (a file stands in its place).
    Schreibe(Ordner.Pfad() / "Datei", "x");
    Dialogs->Expect(IDOK, "Error Autosave", "Cannot create save file:");
    Dialogs->Expect(IDOK, "Hinweis", "Fehler beim Schreiben der Datei.");
    EXPECT_FALSE(pMain->SaveToFile(Ordner.Text("Datei/x.rbg")));
}

// The auto-save copy and the global-parameter backup are names of the program's own: a link there
// is replaced by the file. A name from the file dialog is the user's: the link is followed.
TEST_F(TFormMainKavTest, ALinkAtAnOwnNameIsReplacedAndOneAtTheUsersNameFollowed)
{
    Starte();
    Geraet();
    const auto Ziel = Ordner.Pfad() / "ets2.db";
    Schreibe(Ziel, "kostbar");
    const auto Kopie = Ordner.Pfad() / "Pertano" / "AutoSave" / "4711.kvq";
    std::filesystem::create_directories(Kopie.parent_path());
    std::filesystem::create_symlink(Ziel, Kopie);
    std::filesystem::create_symlink(Ziel, Ordner.Pfad() / "Sicherung.gps");
    TMemoryStream Stream;
    Stream.Write("abc", 3);

    EXPECT_TRUE(pMain->SaveToFile("0"));
    EXPECT_TRUE(pMain->SaveGlobalParameterToFile(&Stream, Ordner.Text("Sicherung.gps")));
    EXPECT_EQ(Lies(Ziel), "kostbar");
    EXPECT_FALSE(std::filesystem::is_symlink(Kopie));
    EXPECT_NE(Lies(Kopie).find(",Panel,109,"), std::string::npos);
    EXPECT_EQ(Lies(Ordner.Pfad() / "Sicherung.gps"), "abc");

    std::filesystem::create_symlink(Ziel, Ordner.Pfad() / "Gewaehlt.rbg");
    EXPECT_TRUE(pMain->SaveToFile(Ordner.Text("Gewaehlt.rbg"), VclFileIo::TNameOf::User));
    EXPECT_TRUE(std::filesystem::is_symlink(Ordner.Pfad() / "Gewaehlt.rbg"));
    EXPECT_NE(Lies(Ziel).find(",Panel,109,"), std::string::npos);
}

// The main window's operations begin with their trace line (method, source file, line), also the
// small ones: the start, a time-out record and the rebuild of the project windows' trees.
TEST_F(TFormMainKavTest, OperationsBeginWithTheirTraceLine)
{
    const auto Spur = Ordner.Pfad() / "methoden.log";
    ASSERT_TRUE(_InitLogFkt(Ordner.Text("methoden.log"), true));
    Starte();
    Geraet();
    pMain->TimeOutStart(7, 0);
    pMain->BuildAllProjectForms();
    _CloseLogFkt();
    const std::string sSpur = Lies(Spur);
    for (const char* s : {"\tTFormMain::TFormMain\t", "\tTFormMain::TimeOutStart\t", "\tTFormMain::BuildAllProjectForms\t"})
        EXPECT_NE(sSpur.find(s), std::string::npos) << s << " in\n" << sSpur;
}

// The program path is the module file name, or the long form the optional long-path library
// "Quillex.dll" of the program folder answers (called with a buffer of 260); the settings file
// follows it, and the library is gone again once the data module stands.
TEST_F(TFormMainKavTest, ProgramPathTakesTheLongFormOfTheLongPathLibrary)
{
    const std::filesystem::path Bibliothek = Ordner.Pfad() / "Quillex.dll";
    struct Fall
    {
        const char* pszName;
        const char* pszDatei;
        const char* pszProgramm;
    };
    for (const Fall& f : {Fall{"none", nullptr, "KavConfig"}, Fall{"long form", KAV_LANGER_PFAD_DATEI, "KavConfigLang"},
                          Fall{"no export", KAV_LANGER_PFAD_OHNE_EXPORT_DATEI, "KavConfig"}})
    {
        SCOPED_TRACE(f.pszName);
        std::filesystem::remove(Bibliothek);
        std::filesystem::remove(Ordner.Pfad() / "spur.log");
        if (f.pszDatei)
            std::filesystem::copy_file(f.pszDatei, Bibliothek);
        ASSERT_TRUE(_InitLogFkt(Ordner.Text("spur.log"), true));
        {
            KavConfig::TDMKav DM;
            EXPECT_EQ(DM.GetExeFileName(), Ordner.Text(f.pszProgramm));
            EXPECT_EQ(DM.GetIniFileName(), Ordner.Text(std::string(f.pszProgramm) + ".ini"));
            EXPECT_EQ(::dlopen(Bibliothek.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "freed at once";
        }
        _CloseLogFkt();
        EXPECT_NE(Lies(Ordner.Pfad() / "spur.log").find("\tTDM::ErmittleExeFileName\t"), std::string::npos);
    }
}

// The download menu's two commands do nothing but leave their trace.
TEST_F(TFormMainKavTest, DownloadMenuCommandsOnlyTrace)
{
    Starte();
    ASSERT_TRUE(_InitLogFkt(Ordner.Text("spur.log"), true));
    pDM->Aktion("AComSetup").fnHandler();
    pDM->Aktion("ADownload").fnHandler();
    _CloseLogFkt();
    const std::string sSpur = Lies(Ordner.Pfad() / "spur.log");
    EXPECT_NE(sSpur.find("TFormMain::ComSetup"), std::string::npos) << sSpur;
    EXPECT_NE(sSpur.find("TFormMain::ComDownload"), std::string::npos) << sSpur;
    EXPECT_TRUE(Dialogs->Shown().empty());
}

// The save diagnostics: a missing folder is traced and made; when making it raises an error (a
// target without folder), the global-parameter backup and the auto-save copy are written once more
// anyway, an export is not; a further attempt that fails answers false.
TEST_F(TFormMainKavTest, SaveTracesTheMissingFolderAndRetriesWhenMakingItRaises)
{
    Starte();
    Geraet();
    const auto Spur = Ordner.Pfad() / "spur.log";
    ASSERT_TRUE(_InitLogFkt(Ordner.Text("spur.log"), true));
    // Targets without folder lie in the working folder, for this test the temporary one.
    std::filesystem::create_directories(Ordner.Pfad() / "cwd" / "Ordner.gps");
    struct TArbeitsordner
    {
        const std::filesystem::path Vorher = std::filesystem::current_path();
        explicit TArbeitsordner(const std::filesystem::path& p) { std::filesystem::current_path(p); }
        ~TArbeitsordner() { std::filesystem::current_path(Vorher); }
    };
    auto pArbeitsordner = std::make_unique<TArbeitsordner>(Ordner.Pfad() / "cwd");
    TMemoryStream Stream;
    Stream.Write("abc", 3);

    EXPECT_TRUE(pMain->SaveToFile(Ordner.Text("neu/Export.rbg")));
    EXPECT_TRUE(pMain->SaveGlobalParameterToFile(&Stream, "Sicherung.gps"));
    Dialogs->Expect(IDOK, "Hinweis", "Fehler beim Schreiben der Datei.\nExport.rbg");
    EXPECT_FALSE(pMain->SaveToFile("Export.rbg")) << "an export is not written once more";
    // The further attempt fails: a folder stands where the file should go.
    Dialogs->Expect(IDOK, "Hinweis", "Fehler beim Schreiben der Datei.\nOrdner.gps");
    EXPECT_FALSE(pMain->SaveGlobalParameterToFile(&Stream, "Ordner.gps"));
    _CloseLogFkt();
    pArbeitsordner.reset();
    EXPECT_EQ(Lies(Ordner.Pfad() / "cwd" / "Sicherung.gps"), "abc");
    EXPECT_FALSE(std::filesystem::exists(Ordner.Pfad() / "cwd" / "Export.rbg"));
    EXPECT_NE(Lies(Ordner.Pfad() / "neu" / "Export.rbg").find(",Panel,109,"), std::string::npos);

    // The text lines of the trace, in order.
    std::vector<std::string> lstZeilen;
    std::istringstream in(Lies(Spur));
    for (std::string s; std::getline(in, s);)
    {
        const std::size_t n = s.find("[1536]\t");
        if (n != std::string::npos)
            lstZeilen.push_back(s.substr(n + 7, s.back() == '\r' ? s.size() - n - 8 : std::string::npos));
    }
    const std::string sNeu = Ordner.Text("neu/").str();
    const std::string sBlob = pMain->AktDevInst->GetBlobFileName(true).str();
    EXPECT_EQ(lstZeilen, (std::vector<std::string>{
                             "!!SaveFile:" + pMain->AktDevInst->GetAutoSaveFileName().str(),
                             "!!Path:" + sNeu,
                             "!!Directory not found",
                             "!!Saved to file: " + sNeu + "Export.rbg",
                             "!!SaveGlobalParameterFile:" + sBlob,
                             "!!Path:",
                             "!!Directory not found",
                             "!!Exception: ForceDirectories",
                             "!!Try: _pBlobData->SaveToFile(s);",
                             "!!SaveFile:" + pMain->AktDevInst->GetAutoSaveFileName().str(),
                             "!!Path:",
                             "!!Directory not found",
                             "!!Exception: ForceDirectories",
                             "!!SaveGlobalParameterFile:" + sBlob,
                             "!!Path:",
                             "!!Directory not found",
                             "!!Exception: ForceDirectories",
                             "!!Try: _pBlobData->SaveToFile(s);",
                             "!!Exception: _pBlobData->SaveToFile(s):Ordner.gps",
                         }));
}

TEST_F(TFormMainKavTest, SettingsOfTheFirstCloseAndTheWindowState)
{
    SetIni("InfoEx", "Count", "3");
    SetIni("InfoEx", "Extension0", "eins");
    SetIni("InfoEx", "Extension2", "drei");
    Starte();
    EXPECT_EQ(pDM->sInfoEx, "eins\ndrei\n") << "an empty line is left out";
    pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
    pMain->Top = 5;
    pMain->SetRegData();
    EXPECT_EQ(Ini("Window", "MainTop"), "5");
    EXPECT_EQ(Ini("Window", "MainState"), "0");
    EXPECT_EQ(Ini("Options", "ColorGridCommmon"), std::to_string(static_cast<int>(0x80000010u)));
    EXPECT_EQ(Ini("Options", "Gitternetzlinien"), "1");
    EXPECT_EQ(Ini("Options", "HighAccess"), "1");
    // Maximised: the state, the position keys stay; minimised writes 0.
    pMain->WindowState = KavConfig::TFensterZustand::fzMaximiert;
    pMain->Top = 99;
    pMain->SetRegData();
    EXPECT_EQ(Ini("Window", "MainState"), "2");
    EXPECT_EQ(Ini("Window", "MainTop"), "5");
    pMain->WindowState = KavConfig::TFensterZustand::fzMinimiert;
    pMain->SetRegData();
    EXPECT_EQ(Ini("Window", "MainState"), "0");
}

TEST_F(TFormMainKavTest, ToolsMenuEndsAtTheFirstEmptyName)
{
    SetIni("Options", "ToolAccess", "1");
    SetIni("Tools", "ToolName0", "Eins");
    SetIni("Tools", "ToolName1", "Zwei");
    SetIni("Tools", "ToolName3", "Vier");
    Starte();
    EXPECT_EQ(pMain->ToolMenue, (std::vector<AnsiString>{"Eins", "Zwei"}));
    EXPECT_TRUE(pMain->Menue["MTool"].bVisible);
    // Item 0 has no file (a blank only): nothing starts. Item 1 starts its file with its parameters:
    // a script that appends them to a record, so a start of item 0 would show as a second line.
    const std::filesystem::path Skript = Ordner.Pfad() / "werkzeug.sh";
    const std::filesystem::path Protokoll = Ordner.Pfad() / "gestartet.txt";
    Schreibe(Skript, "#!/bin/sh\necho \"$@\" >> '" + Protokoll.string() + "'\n");
    std::filesystem::permissions(Skript, std::filesystem::perms::owner_all);
    SetIni("Tools", "ToolFile0", " ");
    SetIni("Tools", "ToolParam0", "null");
    SetIni("Tools", "ToolFile1", Skript.string());
    SetIni("Tools", "ToolParam1", "-a eins");
    pMain->ClickMenuTool(0);
    pMain->ClickMenuTool(1);
    std::string sProtokoll;
    for (int i = 0; i < 500 && sProtokoll.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream In(Protokoll);
        std::getline(In, sProtokoll, '\0');
    }
    EXPECT_EQ(sProtokoll, "-a eins\n");
}

// Every key GetRegData reads, written with a value other than its default, reaches its place: a
// misspelt key or a wrong target fails its row. The [Debug] keys are also written back as read.
TEST_F(TFormMainKavTest, EverySettingReadAtStartReachesItsPlace)
{
    const struct
    {
        const char* sSection;
        const char* sKey;
        const char* sWert;
        std::function<bool()> fnGilt;
    } aFaelle[] = {
        {"Options", "ColorGridCommmon", "5", [&] { return pDM->nColorGridCommmon == 5; }},
        {"Options", "ColorGridTitle", "6", [&] { return pDM->nColorGridTitle == 6; }},
        {"Options", "ColorGridCell", "7", [&] { return pDM->nColorGridCell == 7; }},
        {"Options", "ColorGridCellReadOnly", "8", [&] { return pDM->nColorGridCellReadOnly == 8; }},
        {"Options", "Gitternetzlinien", "0", [&] { return pDM->nGitternetzlinien == 0; }},
        {"Options", "GridAutoSize", "0", [&] { return !pDM->bGridAutoSize; }},
        {"Options", "GridColDefSize", "77", [&] { return pDM->nGridColDefSize == 77; }},
        {"Options", "TableAutoCellActivate", "0", [&] { return !pDM->bTableAutoCellActivate; }},
        {"Options", "TabelAutoCellActivateRowNumber", "3", [&] { return pDM->nTabelAutoCellActivateRowNumber == 3; }},
        {"Options", "AutoSave", "0", [&] { return !pDM->bAutoSave; }},
        {"Options", "AutoSaveMinuten", "25", [&] { return pDM->nAutoSaveMinuten == 25; }},
        {"Options", "EnableBezToSprache", "0",
         [&] { return !pDM->bEnableBezToSprache && !pDM->Aktion("ADisplayTextZuweisung").bChecked; }},
        {"Options", "BezToSpracheNr", "2", [&] { return pDM->nBezToSpracheNr == 2; }},
        {"Options", "CreateHWOrdner", "1", [&] { return pDM->bCreateHWOrdner; }},
        {"Options", "HighAccess", "0", [&] { return !pDM->GetHighAccess(); }},
        {"Window", "ShowPreview", "1",
         [&] { return pMain->ShowPreview && pDM->Aktion("APreview").sCaption == KavConfig::GetKavText(9423); }},
        {"Preview", "PreviewDisplayOnly", "1", [&] { return pDM->Aktion("AShowDisplayOnly").bChecked; }},
        {"Preview", "PreviewAlwaysOnTop", "0",
         [&] { return !pDM->Aktion("AAlwaysOnTop").bChecked && pDM->nPreviewZOrder == 0; }},
        {"Preview", "PreviewUpdateTime", "1234", [&] { return pDM->nPreviewUpdateTime == 1234; }},
        {"Preview", "PreviewUpdateAutomaticEnabled", "0", [&] { return !pDM->bPreviewUpdateAutomaticEnabled; }},
        {"Options", "BlobDestination", "3", [&] { return pDM->nBlobDestination == 3; }},
        {"Reconstruction", "SaveRecoDataInFile", "0",
         [&] { return !pMain->SaveRecoDataInFile && Ini("Reconstruction", "SaveRecoDataInFile") == "0"; }},
        {"Reconstruction", "MenueReadAndReconstructDeviceImage", "1",
         [&] {
             return pMain->MenueReadAndReconstructDeviceImage && pMain->Menue["MReadDeviceImage"].bVisible &&
                    pMain->Menue["MReconstructDeviceImage"].bEnabled && pMain->Menue["MRecoDataPrintToFile"].bVisible;
         }},
        {"Options", "EnableGlobalParameter", "1", [&] { return pDM->bEnableGlobalParameter; }},
        {"Options", "ShowGlobalParameterTag", "1", [&] { return pDM->bShowGlobalParameterTag; }},
        {"Debug", "Priority", "7", [&] { return pDM->nPriority == 7 && Ini("Debug", "Priority") == "7"; }},
        {"Debug", "LogStart", "1", [&] { return pDM->bLogStart && Ini("Debug", "LogStart") == "1"; }},
        {"Debug", "LogFreigabe", "5", [&] { return pDM->nLogFreigabe == 5 && Ini("Debug", "LogFreigabe") == "5"; }},
        {"Debug", "LogTime", "0", [&] { return !pDM->bLogTime && Ini("Debug", "LogTime") == "0"; }},
        {"Debug", "ShwInvTN", "1", [&] { return pDM->bShwInvTN; }},
        {"Debug", "ShwDbgMd", "1",
         [&] {
             return pDM->bShwDbgMd && pDM->Aktion("ACheckDs").bEnabled && pDM->Aktion("ACheckDs").bVisible &&
                    pDM->Aktion("ADefragMemory").bEnabled && pDM->Aktion("ADefragMemory").bVisible;
         }},
    };
    for (const auto& c : aFaelle)
        SetIni(c.sSection, c.sKey, c.sWert);
    Starte();
    for (const auto& c : aFaelle)
        EXPECT_TRUE(c.fnGilt()) << "[" << c.sSection << "] " << c.sKey << "=" << c.sWert;
    EXPECT_FALSE(KillTimer(pMain->GetHandle(), TFormMainKav::tmAutoSave)) << "the auto-save timer stays stopped";
}

// The tag display needs the shared parameters switched on; an absent PreviewAlwaysOnTop is checked
// and puts the preview top-most.
TEST_F(TFormMainKavTest, GlobalParameterTagNeedsTheSwitchAndAlwaysOnTopIsTheDefault)
{
    SetIni("Options", "ShowGlobalParameterTag", "1");
    SetIni("Options", "EnableGlobalParameter", "0");
    Starte();
    EXPECT_FALSE(pDM->bShowGlobalParameterTag);
    EXPECT_TRUE(pDM->Aktion("AAlwaysOnTop").bChecked);
    EXPECT_EQ(pDM->nPreviewZOrder, -1);
}

// A hand-written interval beyond the options dialog's 60 minutes is reported and capped: 71583
// minutes in milliseconds overflow 32 bits into an auto-save every 12.7 seconds.
TEST_F(TFormMainKavTest, AutoSaveMinutesOutsideOneToSixtyAreBoundedWithTheWarning)
{
    const struct
    {
        const char* sWert;
        int nMinuten;
        bool bBox;
    } aFaelle[] = {{"60", 60, false}, {"61", 60, true}, {"71583", 60, true}, {"1", 1, false},
                   {"0", 1, true},    {"-5", 1, true}};
    for (const auto& c : aFaelle)
    {
        pMain.reset();
        const std::size_t nBoxen = Dialogs->Shown().size();
        SetIni("Options", "AutoSaveMinuten", c.sWert);
        if (c.bBox)
            Dialogs->Expect(IDOK, "Einstellungen",
                            std::string("AutoSaveMinuten=\"") + c.sWert + "\"; es gilt " + std::to_string(c.nMinuten) + ".");
        Starte();
        EXPECT_EQ(pDM->nAutoSaveMinuten, c.nMinuten) << c.sWert;
        EXPECT_EQ(Dialogs->Shown().size() - nBoxen, c.bBox ? 1u : 0u) << c.sWert;
        Dialogs.Check();
    }
    // The timer of a value the data module holds beyond the cap runs every 60 minutes, not every
    // 12.7 seconds.
    TTestClock Uhr;
    pDM->bAutoSave = true;
    pDM->nAutoSaveMinuten = 71583;
    pMain->SetTimerAutoSave(true);
    const auto AutoSaveTick = [&] {
        bool bTick = false;
        MSG Msg;
        while (PeekMessage(&Msg, pMain->GetHandle(), WM_TIMER, WM_TIMER, PM_REMOVE))
            bTick = bTick || Msg.wParam == TFormMainKav::tmAutoSave;
        return bTick;
    };
    Uhr.Advance(13000);
    EXPECT_FALSE(AutoSaveTick()) << "no tick after 13 s";
    Uhr.Advance(60 * 60000 - 13000);
    EXPECT_TRUE(AutoSaveTick()) << "the tick after 60 minutes";
    KillTimer(pMain->GetHandle(), TFormMainKav::tmAutoSave);
}

TEST_F(TFormMainKavTest, MenuCaptionsAndTheCharacterSetTexts)
{
    Starte();
    EXPECT_EQ(pMain->Menue["MDatei"].sCaption, "&Ger\xE4t");
    EXPECT_EQ(pMain->Menue["MRekonstruktion"].sCaption, "&Rekonstruktion");
    EXPECT_FALSE(pMain->Menue["MRekonstruktion"].bVisible);
    EXPECT_EQ(pMain->Menue["ToolBarSystem"].sCaption, "System");
    EXPECT_EQ(pDM->Aktion("ABeenden").sCaption, "&Zur\xFC" "ck zur Ets");
    EXPECT_EQ(pDM->Aktion("ABeenden").sShortCut, "Ctrl+Q");
    EXPECT_EQ(pDM->Aktion("APreview").sCaption, "&Vorschau \xF6" "ffnen") << "[Window] ShowPreview absent";
    EXPECT_FALSE(pDM->Aktion("AVerwerfen").bVisible);
    TStringList Texte;
    pDM->LoadZeichentabellenTexte(&Texte);
    ASSERT_EQ(Texte.Count(), 31);
    EXPECT_EQ(Texte.Strings[0], "Falsche Hauptversionsnummer");
    EXPECT_EQ(Texte.Strings[23], "Pertano");
    EXPECT_EQ(Texte.Strings[30], "Z&eichen \xE4ndern...");
}

TEST_F(TFormMainKavTest, DamagedAutoSaveCopyLeavesTheDeviceAsLoaded)
{
    Starte();
    Geraet();
    const AnsiString sKopie = pMain->AktDevInst->GetAutoSaveFileName();
    ASSERT_TRUE(pMain->SaveToFile("0"));
    const int nVorher = pMain->AktDevInst->GetAnzahlDatensaetze();
    // A record line cut short in the middle of the copy.
    std::string sText = Lies(NativePath(sKopie).str());
    const std::size_t n = sText.find(",Panel,109,");
    ASSERT_NE(n, std::string::npos);
    sText.insert(n, "\r\n7,kaputt\r\n");
    Schreibe(NativePath(sKopie).str(), sText);
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Letzte Datensicherung");
    Dialogs->Expect(IDOK, "Import", "Zeile");
    // The records are checked after the failed import too (the small device lacks some).
    Dialogs->Expect(IDOK, "Datenstruktur", "Datenbank \xDC" "berpr\xFC" "fung beendet");
    pMain->RestoreSaveCopy();
    EXPECT_EQ(pMain->AktDevInst->GetAnzahlDatensaetze(), nVorher);
    EXPECT_NE(pMain->AktDevInst->GetDevice(), nullptr);
    // No copy: said so, nothing else.
    std::filesystem::remove(NativePath(sKopie).str());
    Dialogs->Expect(IDOK, "Wiederherstellen", "Datei nicht gefunden.");
    pMain->RestoreSaveCopy();
}

// The copy refused (No): the device stays as loaded, its records are not checked, and the auto-save
// timer that the restore stopped runs again. A recovery question answered No has the device check
// its records (the small device lacks some: the check's box).
TEST_F(TFormMainKavTest, RestoreAnsweredNoKeepsTheDeviceAndTheTimerAndTheRecoveryNoChecksTheRecords)
{
    Starte();
    Geraet();
    ASSERT_TRUE(pMain->SaveToFile("0"));
    NobexBasic::TDataBasis* pSystem = pMain->AktDevInst->GetDevice();
    const int nVorher = pMain->AktDevInst->GetAnzahlDatensaetze();
    pDM->bAutoSave = true;
    KillTimer(pMain->GetHandle(), TFormMainKav::tmAutoSave);
    Dialogs->Expect(IDNO, "Best\xE4tigen", "Letzte Datensicherung");
    pMain->RestoreSaveCopy();
    EXPECT_EQ(Dialogs->Shown().size(), 1u) << "no import and no record check";
    EXPECT_EQ(pMain->AktDevInst->GetDevice(), pSystem);
    EXPECT_EQ(pMain->AktDevInst->GetAnzahlDatensaetze(), nVorher);
    EXPECT_TRUE(KillTimer(pMain->GetHandle(), TFormMainKav::tmAutoSave)) << "the auto-save timer runs again";

    SetIni("Options", "NotClosed", "4711");
    Dialogs->Expect(IDNO, "Best\xE4tigen", "nicht ordentlich geschlossen");
    Dialogs->Expect(IDOK, "Datenstruktur", "Datenbank \xDC" "berpr\xFC" "fung beendet");
    pMain->RecoveryCheck(true, 4711);
    EXPECT_EQ(pMain->AktDevInst->GetDevice(), pSystem);
    EXPECT_EQ(Ini("Options", "NotClosed"), "4711");
}

// The restore command ends the cell editing of every project window first; without a device it
// says so with a warning and changes nothing else.
TEST_F(TFormMainKavTest, RestoreCommandEndsTheCellEditingAndWithoutADeviceSaysSo)
{
    Starte();
    KavConfig::TFormVerwKav Fenster(*pDM, pMain->GetHandle(), false);
    pMain->ListFormVerw = {&Fenster};
    pMain->FormVerw = &Fenster;
    TDrawGridSE& Grid = Fenster.GetGridModel();
    Grid.SetColCount(2);
    Grid.SetRowCount(1);
    TCell Zelle;
    Zelle.eTyp = TCell::ctEdit;
    Zelle.nRowId = 1;
    Zelle.sText = "a";
    Grid.SetCell(1, 0, Zelle);
    Grid.UserSelectCell(1, 0);
    ASSERT_NE(Grid.GetZellenKomponente(), nullptr);
    Dialogs->Expect(IDOK, "Wiederherstellen", "Device not found!!!");
    pDM->Aktion("ARestoreSaveCopy").Execute();
    EXPECT_EQ(Grid.GetZellenKomponente(), nullptr) << "the editing ended";
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sText, "Device not found!!!");
    EXPECT_EQ(Dialogs->Shown()[0].nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    pMain->ListFormVerw.clear();
    pMain->FormVerw = nullptr;
}

TEST_F(TFormMainKavTest, StartWithoutModuleNameAsksForItAndTakesTheEditedNameWhateverTheButton)
{
    for (const int nKnopf : {KavConfig::TDlgMyInputQuery::mrOk, KavConfig::TDlgMyInputQuery::mrCancel})
    {
        SCOPED_TRACE(nKnopf);
        pMain.reset();
        pDM = std::make_unique<KavConfig::TDMKav>();
        TScriptedDialogFace::TAnswer Antwort;
        Antwort.nAnswer = nKnopf;
        Antwort.eKind = TUserDialogKind::Custom;
        Antwort.sName = "TDlgMyInputQuery";
        Antwort.sCaptionPart = "Devicetype";
        Antwort.Results["EditText"] = "317_ID";
        Dialogs->Expect(Antwort);
        pMain = std::make_unique<TFormMainKav>(*pDM, "");
        EXPECT_EQ(pMain->ModulName, "317_ID");
        EXPECT_EQ(pMain->WmUserPreview, RegisterWindowMessage("sWmUserPreview")) << "registered before the question";
    }
}

// --- The data module's actions -------------------------------------------------------------------------

TEST_F(TFormMainKavTest, TreeSortPostsTheRecursiveSortToTheMainWindow)
{
    Starte();
    KavConfig::TAction& a = pDM->Aktion("ATreeSort");
    EXPECT_EQ(a.sShortCut, "F5");
    ASSERT_TRUE(a.Execute());
    MSG Msg;
    ASSERT_TRUE(PeekMessage(&Msg, pMain->GetHandle(), NobexBasic::WM_USER_TREESORT, NobexBasic::WM_USER_TREESORT,
                            PM_REMOVE));
    EXPECT_EQ(Msg.wParam, 1u);
    EXPECT_EQ(Msg.lParam, 0);
}

TEST_F(TFormMainKavTest, SelfCheckingActionsTurnOverOnceAndTheSettingFollows)
{
    SetIni("Options", "HighAccess", "1");
    SetIni("Options", "EnableBezToSprache", "1");
    Starte();
    int nNeuAufgebaut = 0;
    pDM->OnZugriffGeaendert = [&] { ++nNeuAufgebaut; };
    KavConfig::TAction& Voll = pDM->Aktion("AVollzugriff");
    KavConfig::TAction& Text = pDM->Aktion("ADisplayTextZuweisung");
    EXPECT_TRUE(Voll.bAutoCheck && Text.bAutoCheck && pDM->Aktion("APreview").bAutoCheck);
    EXPECT_FALSE(pDM->Aktion("AAlwaysOnTop").bAutoCheck) << "toggles in its own handler";
    ASSERT_TRUE(Voll.bChecked && Text.bChecked) << "checked as the settings say";

    // Full access: off, rebuilt once, written with the settings.
    ASSERT_TRUE(Voll.Execute());
    EXPECT_FALSE(Voll.bChecked);
    EXPECT_FALSE(pDM->GetHighAccess());
    EXPECT_EQ(nNeuAufgebaut, 1);
    pMain->SetRegData();
    EXPECT_EQ(Ini("Options", "HighAccess"), "0");
    // A checked state equal to the flag changes nothing.
    pDM->SetHighAccess(false);
    EXPECT_EQ(nNeuAufgebaut, 1);
    Voll.Execute();
    EXPECT_TRUE(pDM->GetHighAccess());
    EXPECT_EQ(nNeuAufgebaut, 2);

    // Text assignment: the data module's value and the settings file at once.
    ASSERT_TRUE(Text.Execute());
    EXPECT_FALSE(Text.bChecked);
    EXPECT_FALSE(pDM->bEnableBezToSprache);
    EXPECT_FALSE(pDM->GetEnableBezToSprache());
    EXPECT_EQ(Ini("Options", "EnableBezToSprache"), "0");
    Text.Execute();
    EXPECT_TRUE(pDM->bEnableBezToSprache);
    EXPECT_EQ(Ini("Options", "EnableBezToSprache"), "1");

    // Without a handler nothing turns over.
    KavConfig::TAction& Vorschau = pDM->Aktion("APreview");
    Vorschau.fnHandler = nullptr;
    EXPECT_FALSE(Vorschau.Execute());
    EXPECT_FALSE(Vorschau.bChecked);
}

// The help command calls the help viewer with the finder; without the file the viewer says so.
TEST_F(TFormMainKavTest, HelpOpensTheHelpFileOnlyWhenItExists)
{
    // A stand-in opener first on PATH records what it was asked to open.
    const auto Protokoll = Ordner.Pfad() / "geoeffnet.txt";
    const auto Oeffner = Ordner.Pfad() / "bin" / "xdg-open";
    Schreibe(Oeffner, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + Protokoll.string() + "'\n");
    std::filesystem::permissions(Oeffner, std::filesystem::perms::owner_all);
    const std::string sPfad = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((Ordner.Pfad() / "bin").string() + ":" + sPfad).c_str(), 1);
    Starte();
    KavConfig::TAction& Hilfe = pDM->Aktion("ADeviceHelp");
    EXPECT_FALSE(Hilfe.bEnabled) << "the table starts it disabled";
    EXPECT_EQ(Hilfe.sShortCut, "F1");
    const std::filesystem::path Datei = Ordner.Pfad() / "Pertano" / "Help" / "Pertano_de.hlp";
    EXPECT_EQ(NativePath(pDM->GetHelpFile()).str(), Datei.string());

    Dialogs->Expect(IDOK, "Help", "Pertano_de.hlp\" cannot be opened: there is no such file.");
    EXPECT_FALSE(pDM->OpenHelpFile(pMain->GetHandle()));
    Dialogs->Expect(IDOK, "Help", "there is no such file.");
    ASSERT_TRUE(Hilfe.Execute());
    EXPECT_EQ(Dialogs->Shown().back().hOwner, pMain->GetHandle()) << "owned by the main window";
    Schreibe(Datei, "Hilfe");
    EXPECT_TRUE(pDM->OpenHelpFile(pMain->GetHandle()));
    for (int i = 0; i < 500 && Lies(Protokoll).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", sPfad.c_str(), 1);
    EXPECT_EQ(Lies(Protokoll), Datei.string() + "\n") << "opened once, after the file came";
}

// The preview's pop-up menu: AlwaysOnTop1 shows its action as it stands; AShowDisplayOnly1 keeps its
// own caption; a click on each runs its action.
TEST_F(TFormMainKavTest, PreviewPopUpMenuHasItsTwoItems)
{
    Starte();
    std::vector<std::string> lstLauf;
    pDM->Aktion("AAlwaysOnTop").fnHandler = [&] { lstLauf.push_back("AAlwaysOnTop"); };
    pDM->Aktion("AShowDisplayOnly").fnHandler = [&] { lstLauf.push_back("AShowDisplayOnly"); };
    pDM->Aktion("AAlwaysOnTop").bChecked = true;
    const std::vector<KavConfig::TMenuItem> lst = pDM->PopupMenuPreview();
    ASSERT_EQ(lst.size(), 2u);
    EXPECT_EQ(lst[0].sName, "AlwaysOnTop1");
    EXPECT_EQ(AnsiToUtf8(lst[0].sCaption), "Immer im Vordergrund");
    EXPECT_TRUE(lst[0].bChecked);
    EXPECT_EQ(lst[1].sName, "AShowDisplayOnly1");
    EXPECT_EQ(lst[1].sCaption, "AShowDisplayOnly");
    for (const KavConfig::TMenuItem& Item : lst)
        pDM->MenuKlick(Item);
    EXPECT_EQ(lstLauf, (std::vector<std::string>{"AAlwaysOnTop", "AShowDisplayOnly"}));
    pDM->Aktion("AAlwaysOnTop").bChecked = false;
    EXPECT_FALSE(pDM->PopupMenuPreview()[0].bChecked) << "bound: the action's state of the moment";
}

TEST_F(TFormMainKavTest, AboutBoxGetsTheRecordOfTheDataModule)
{
    SetIni("InfoEx", "Count", "2");
    SetIni("InfoEx", "Extension0", "Service: 0815");
    SetIni("InfoEx", "Extension1", "Lizenz: Test");
    SetIni("Options", "VersionAnzahlStellen", "2");
    Starte();
    TScriptedDialogFace::TAnswer Ok;
    Ok.nAnswer = IDOK;
    Ok.eKind = TUserDialogKind::Custom;
    Ok.sName = "TDlgInfoEx";
    Dialogs->Expect(Ok);
    ASSERT_TRUE(pDM->Aktion("AAbout").Execute());
    const auto Gezeigt = Dialogs->Shown();
    ASSERT_EQ(Gezeigt.size(), 1u);
    const TUserDialogRequest& r = Gezeigt[0];
    EXPECT_EQ(r.sCaption, "Info");
    EXPECT_EQ(r.sText, "");
    const std::pair<const char*, AnsiString> aFelder[] = {
        {"Text1", "Version"},
        {"Text2", ""},
        {"Text5", ""},
        {"Text6", "Service: 0815\nLizenz: Test\n"},
        {"Text7", pDM->sAboutImageOrdner + "Pertano.bmp"},
        {"Text8", "&Ok"},
        {"Text9", "&Info"},
        {"Wert1", "1"},
        {"Wert2", "1"},
        {"Wert3", "2"},
        {"ModulText1", "Installierte Module"},
        {"ModulText4", "Gr\xF6\xDF" "e"},
        {"ModulText9", "Text-Dateien"},
        {"Version", "Version 2.7"},   // the test program's own version block, two places
        {"Picture", ""},
    };
    for (const auto& [sFeld, sWert] : aFelder)
        EXPECT_EQ(r.Field(sFeld), sWert) << sFeld;
}

// Every action of the table has its handler, but the placeholders, those that do nothing on purpose,
// the window arrangement (bound by the windows) and the commands still to come.
// The command ACharTab on the editor's window functions, here stand-ins that post what the editor
// posts: the first call opens the table on the device's stream, a second only brings it to the
// front, and closing the device deletes it without its question.
TEST_F(TFormMainKavTest, CharTabOpensOnceAndGoesWithTheDevice)
{
    Starte();
    std::vector<std::string> aAufrufe;
    const int nFenster = 0;
    const LPARAM lFenster = reinterpret_cast<LPARAM>(&nFenster);
    auto& Z = pMain->Zeichentabelle;
    Z.fnOeffnen = [&](HWND h, TMemoryStream* pCharSet, TStringList* pTexte) {
        aAufrufe.push_back("oeffnen");
        EXPECT_EQ(h, pMain->GetHandle());
        EXPECT_EQ(pCharSet, pMain->AktDevInst->GetZeichensatzStream());
        EXPECT_EQ(pCharSet->Position(), 0);
        ASSERT_EQ(pTexte->Count(), 31);
        EXPECT_EQ(pTexte->Get(7), AnsiString("Zeichensatz"));
        PostMessage(h, NobexBasic::WM_USER_SETCHARTABWINDOW, 0, lFenster);
    };
    Z.fnNachVorne = [&](void* p) {
        aAufrufe.push_back("vorne");
        EXPECT_EQ(p, &nFenster);
    };
    Z.fnLoeschen = [&](HWND h) {
        aAufrufe.push_back("loeschen");
        PostMessage(h, NobexBasic::WM_USER_CHARTABCLOSED, 0, 0);
    };
    Z.fnZeigerVergessen = [&] { aAufrufe.push_back("vergessen"); };

    pDM->Aktion("ACharTab").Execute();
    EXPECT_TRUE(aAufrufe.empty()) << "no device: nothing opens";
    Geraet();
    pMain->AktDevInst->GetZeichensatzStream()->SetPosition(5);
    pDM->Aktion("ACharTab").Execute();
    Beendet();
    EXPECT_EQ(pMain->CharTabWindow, &nFenster);
    pDM->Aktion("ACharTab").Execute();
    EXPECT_EQ(aAufrufe, (std::vector<std::string>{"oeffnen", "vorne"}));

    pMain->ApplCloseOrHide(true, true);   // closed with discard
    Beendet();
    EXPECT_EQ(aAufrufe, (std::vector<std::string>{"oeffnen", "vorne", "loeschen", "vergessen"}));
    EXPECT_EQ(pMain->CharTabWindow, nullptr);
}

TEST_F(TFormMainKavTest, ActionsWithoutHandlerAreOnlyTheKnownOnes)
{
    Starte();
    std::set<std::string> Ohne;
    for (const KavConfig::TAction& a : pDM->Aktionen)
        if (!a.fnHandler)
            Ohne.insert(a.sName.str());
    const std::set<std::string> Erwartet = {
        "AAdd", "AMenueAdd", "AMenueDelete", "AResMon",
        "AUeberlappend", "ANebeneinander", "AUebereinander", "ASymbole"};
    EXPECT_EQ(Ohne, Erwartet);
}

} // namespace

namespace {

// The language command: the languages of [Sprache] by extension (an extension listed twice keeps its
// first name),
// the choice stored as [Sprache] Aktuell, the flag that closes the program after the editing.
TEST_F(TFormMainKavTest, LanguageCommandListsTheLanguagesAndAChangeSetsTheFlag)
{
    Starte();
    const AnsiString sIni = pDM->GetIniFileName();
    for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
             {"Count", "3"}, {"Sprache0", "English"}, {"SprachExt0", "ENU"}, {"Sprache1", "Deutsch"},
             {"SprachExt1", "DEU"}, {"Sprache2", "Doppelt"}, {"SprachExt2", "ENU"}, {"Aktuell", "DEU"}})
        WritePrivateProfileString("Sprache", k, v, sIni);
    WritePrivateProfileString(nullptr, nullptr, nullptr, sIni);

    TScriptedDialogFace::TAnswer a;
    a.nAnswer = IDOK;
    a.sName = "TDlgSpracheinstellung";
    a.Results["Auswahl"] = "1";
    Dialogs->Expect(a);
    Dialogs->Expect(IDOK, Ansi("Sprache geändert."), "Neustart");
    pDM->Aktion("ASprache").fnHandler();
    EXPECT_TRUE(pDM->bLanguageChanged);
    EXPECT_EQ(GetPrivateProfileString("Sprache", "Aktuell", "", sIni), AnsiString("ENU"));
    const auto shown = Dialogs->Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].sCaption, Ansi("Spracheinstellung ändern"));
    EXPECT_EQ(shown[0].Field("Sprachen"), AnsiString("Deutsch\r\nEnglish")) << "DEU before ENU";
    EXPECT_EQ(shown[0].Field("Prompt"), Ansi("Bitte wählen Sie eine Sprache:"));

    pDM->bLanguageChanged = false;
    a.Results["Auswahl"] = "1";
    Dialogs->Expect(a);
    pDM->Aktion("ASprache").fnHandler();
    EXPECT_FALSE(pDM->bLanguageChanged) << "the same language again";
}

} // namespace

namespace {

// The options command opens the dialog only with a current device; without a link the profile's
// boxes come on opening and at OK, after the settings file was written.
TEST_F(TFormMainKavTest, OptionsCommandOpensTheDialogOnlyWithADevice)
{
    Starte();
    pDM->Aktion("AOption").fnHandler();
    EXPECT_TRUE(Dialogs->Shown().empty());

    Geraet();
    Dialogs->Expect(IDOK, "TDlgOptionen::GetEtsRegData-Error");
    TScriptedDialogFace::TAnswer Ok;
    Ok.nAnswer = IDOK;
    Ok.sName = "TDlgOptionen";
    Dialogs->Expect(Ok);
    Dialogs->Expect(IDOK, "TDlgOptionen::SetEtsRegData-Error");
    SetIni("Options", "DlgOptregKarte", "5");
    pDM->Aktion("AOption").fnHandler();
    EXPECT_EQ(Ini("Options", "DlgOptregKarte"), "0");
    EXPECT_EQ(Ini("Options", "AutoSaveMinuten"), "10");
}

// The ETS settings when the link gives no ETS information: the box (caption text 9003, the method
// and its source place), then the reads go on with an empty ETS folder. An error of the link (here
// one that is not connected) passes to the caller, without the box.
TEST_F(TFormMainKavTest, EtsSettingsWithoutTheEtsInformationShowTheBoxAndReadOn)
{
    Starte();
    EXPECT_THROW(pMain->GetEtsRegData(), Exception);
    EXPECT_TRUE(Dialogs->Shown().empty());

    pMain->LiesEtsInfo = [](EtsBridge::tagETSINFO&) { return false; };
    pDM->nGrpAdrStufen = 2;
    pMain->CdiLinkObjToSubGroup = true;
    Dialogs->Expect(IDOK, "Fehler");
    pMain->GetEtsRegData();
    const auto Shown = Dialogs->Shown();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].sCaption, "Fehler");
    const std::string sText = Shown[0].sText.str();
    const std::string sKopf = "Can't read EtsInfo\n\nTFormMain::GetEtsRegData\nFile: TFormMainKav.cpp\nLine: ";
    ASSERT_EQ(sText.rfind(sKopf, 0), 0u) << sText;
    EXPECT_GT(std::stoi(sText.substr(sKopf.size())), 0) << "the source line";
    EXPECT_EQ(sText.find_first_not_of("0123456789", sKopf.size()), std::string::npos) << "nothing after the line";
    EXPECT_EQ(pDM->sEts20Ini, "\\Ets20.ini") << "an empty ETS folder";
    EXPECT_EQ(pDM->sGrpAdrLevelSection, "Common");
    EXPECT_EQ(pDM->sGrpAdrLevelName, "GroupAddressLevels");
    EXPECT_EQ(pDM->nGrpAdrStufen, 3) << "read from that file: its default";
    EXPECT_FALSE(pMain->CdiLinkObjToSubGroup) << "the profile does not read";
}

// With the ETS information: the level count comes from ETS2's INI file in its work folder, and the
// [Ets] keys of the settings file name another file, section and key.
TEST_F(TFormMainKavTest, EtsSettingsReadTheLevelCountFromTheFileTheyName)
{
    Starte();
    pMain->LiesEtsInfo = [this](EtsBridge::tagETSINFO& Info) {
        Info.sEtsWorkDir = Ordner.Text();
        return true;
    };
    Schreibe(Ordner.Pfad() / "Ets20.ini", "[Common]\r\nGroupAddressLevels=2\r\n");
    pMain->GetEtsRegData();
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_EQ(pDM->sEts20Ini, Ordner.Text() + "\\Ets20.ini");
    EXPECT_EQ(pDM->nGrpAdrStufen, 2);

    Schreibe(Ordner.Pfad() / "Other.ini", "[Stufen]\r\nAnzahl=2\r\n[Common]\r\nGroupAddressLevels=3\r\n");
    SetIni("Ets", "EtsIniName", "Other.ini");
    SetIni("Ets", "GrpAdrLevelSection", "Stufen");
    SetIni("Ets", "GrpAdrLevelName", "Anzahl");
    pDM->nGrpAdrStufen = 3;
    pMain->GetEtsRegData();
    EXPECT_EQ(pDM->sEts20Ini, Ordner.Text() + "\\Other.ini");
    EXPECT_EQ(pDM->sGrpAdrLevelSection, "Stufen");
    EXPECT_EQ(pDM->sGrpAdrLevelName, "Anzahl");
    EXPECT_EQ(pDM->nGrpAdrStufen, 2) << "read from the named file, section and key";

    // "Ets20Ini" names the file itself, over the folder and the name.
    Schreibe(Ordner.Pfad() / "Eigene.ini", "[Stufen]\r\nAnzahl=3\r\n");
    SetIni("Ets", "Ets20Ini", Ordner.Text("Eigene.ini").str());
    pMain->GetEtsRegData();
    EXPECT_EQ(pDM->sEts20Ini, Ordner.Text("Eigene.ini"));
    EXPECT_EQ(pDM->nGrpAdrStufen, 3);
}

} // namespace
