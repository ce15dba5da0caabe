// Two processes: the engineering-tool stand-in's server runs in the test process, the real program
// KavConfig is its child on a temporary program folder (own INI, data folder, auto-save copies).
// Every wait is bounded; a child still running when the test ends is killed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "CrossProcessConnection.h"
#include "Ets2Protocol.h"
#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "Messages.h"
#include "TTestProcess.h"

namespace {

using namespace KavConfigTest;
namespace P = EtsBridge;

// The program as a child on the program folder Ordner and the stand-in's socket, with the user
// script sSkript when one is given; its standard error into a file.
std::unique_ptr<TTestProcess> StarteProgramm(const std::filesystem::path& Ordner, const std::string& sSocket,
                                             const std::string& sModul, const std::string& sSkript)
{
    std::map<std::string, std::string> env = {{KAV_ETS2_SOCKET_ENV, sSocket},
                                              {"KAV_PROGRAM_FILE", (Ordner / "KavConfig").string()}};
    if (!sSkript.empty())
    {
        Schreibe(Ordner / "user.script", sSkript);
        env["KAV_USER_SCRIPT"] = (Ordner / "user.script").string();
    }
    return std::make_unique<TTestProcess>(
        std::vector<std::string>{KAV_CONFIG_PROGRAM, sModul}, env,
        RecProcessOptions{.bStdinNull = true, .sStderrFile = (Ordner / "kavconfig.err").string()});
}

class TZweiProzesseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Einstellungen.sWorkFolder = Ordner.Text("ets2");
        std::filesystem::create_directories(Ordner.Pfad() / "ets2");
        Einstellungen.sVersion4 = sVersion;
        Einstellungen.Complete();
        pDb = std::make_unique<Ets2::TEts2Datenbank>(TNativePath(":memory:"));
        Ets2::AddPanelProdukt(*pDb);
        const auto nProjekt = pDb->CreateProject("Haus");
        const auto nLinie = pDb->CreateLine(pDb->CreateArea(nProjekt, 1, ""), 1, "");
        nDevice = pDb->CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "Flur");
        nSub123 = pDb->GetOrCreateGroupAddress(nProjekt, 1, 2, 3, "Bad");
        Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
        pServer = std::make_unique<Ets2::TEts2Server>(*pDb, Einstellungen, Meter, Bus);
        pServer->SetLogSink([this](const AnsiString& s) { ServerLog.push_back(s.str()); });
        sSocket = (Ordner.Pfad() / "s.sock").string();
        pServer->Listen(TNativePath(sSocket));
    }
    void TearDown() override
    {
        pProgramm.reset();
        pServer.reset();
    }

    // Starts the program once the previous one's connection is gone: the end of a program that was
    // stopped or killed reaches the server a moment after the process ended, and until then the old
    // connection still counts as the client (a request would go to it, the stop message too).
    void Starte(const std::string& sSkript = "")
    {
        for (int i = 0; i < 2000 && pServer->HasClient(); ++i)
        {
            ProcessMessages();
            WaitMessageFor(10);
        }
        ASSERT_FALSE(pServer->HasClient()) << "the previous program's connection did not end\n" << Befund();
        m_sSkript = sSkript;
        pProgramm = StarteProgramm(Ordner.Pfad(), sSocket, Einstellungen.sModulName.str(), sSkript);
        ASSERT_TRUE(pServer->WaitForClient(20000)) << Befund();
    }
    // The answer, or -1000 when none came within dwMs (sLetzterFehler says why).
    int Sende(unsigned int nFkt, const std::vector<std::uint8_t>& block, DWORD dwMs = 120000)
    {
        int n = 0;
        AnsiString sFehler;
        const bool bAntwort = pServer->SendRequest(nFkt, block, dwMs, n, sFehler);
        sLetzterFehler = bAntwort ? "" : sFehler.str();
        return bAntwort ? n : -1000;
    }
    // What a failed assertion shows: why the last request got no answer, the stand-in's last events
    // and the end of the program's standard error.
    std::string Befund() const
    {
        std::ostringstream s;
        s << "last request: " << (sLetzterFehler.empty() ? "answered" : sLetzterFehler) << "\nstand-in:";
        for (std::size_t i = ServerLog.size() > 12 ? ServerLog.size() - 12 : 0; i < ServerLog.size(); ++i)
            s << "\n  " << ServerLog[i];
        std::vector<std::string> Zeilen;
        std::istringstream err(pProgramm ? pProgramm->Errors() : std::string());
        for (std::string z; std::getline(err, z);)
            Zeilen.push_back(z);
        s << "\nprogram's standard error (last lines):";
        for (std::size_t i = Zeilen.size() > 30 ? Zeilen.size() - 30 : 0; i < Zeilen.size(); ++i)
            s << "\n  " << Zeilen[i];
        return s.str();
    }
    int Create(std::int32_t nId, std::int32_t nMode = 0)
    {
        P::BLOCK_CDI_CREATEDEVICE b;
        b.lDeviceId = nId;
        b.lMode = nMode;
        return Sende(P::FKT_CdiCreateDevice, b.Encode());
    }
    int Device(unsigned int nFkt, std::int32_t nId, DWORD dwMs = 120000)
    {
        P::BLOCK_CDI_DEVICE b;
        b.lDeviceId = nId;
        return Sende(nFkt, b.Encode(nFkt == P::FKT_CdiDeleteDevice ? P::BLOCK_CDI_DELETEDEVICE_SIZE
                                                                    : P::BLOCK_CDI_EDITPARAMETERS_SIZE),
                     dwMs);
    }
    int Unlink(std::int32_t nId, std::int32_t nSub)
    {
        P::BLOCK_CDI_LINK b;
        b.lDeviceId = nId;
        b.lSubGroupId = nSub;
        return Sende(P::FKT_CdiUnlinkObjFromSubGroup, b.Encode());
    }
    std::string Blob()
    {
        std::vector<std::uint8_t> a;
        pDb->ReadBlob(nDevice, a);
        return std::string(a.begin(), a.end());
    }
    // The value of the device's parameter "DeviceId", -1 without one.
    std::int32_t DeviceIdParameter()
    {
        Ets2::RecDeviceParam r;
        for (std::int64_t nNach = 0; pDb->FindDeviceParam(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, nNach, r);
             nNach = r.nId)
        {
            Ets2::RecParameter p;
            if (pDb->FindParameter(Ets2::RecDalFilter{r.nParameterId, {-1, -1, -1, -1}}, 0, p) && p.sName == "DeviceId")
                return r.nValue;
        }
        return -1;
    }
    std::string Ini(const char* sSection, const char* sKey)
    {
        return GetPrivateProfileString(sSection, sKey, "", Ordner.Text("KavConfig.ini")).str();
    }
    // The exit code once the program ended (pumping the server meanwhile), -1 after 20 s.
    int WarteEnde() { return pProgramm->WaitForExit(20000, ProcessMessages); }
    // Ends the program with the stop message; its exit code. A program with a user script has
    // carried out every step of it by then.
    int Stop()
    {
        sLetzterFehler = pServer->SendStop() ? "" : "the stop message found no program to go to";
        const int nEnde = WarteEnde();
        if (!m_sSkript.empty())
        {
            EXPECT_NE(pProgramm->Errors().find(AlleSchritte(m_sSkript)), std::string::npos)
                << "the program did not get to the user script's last step:\n" << m_sSkript << "---\n" << Befund();
        }
        return nEnde;
    }

    std::string sVersion = "1.2.0.101";
    TTempOrdner Ordner;
    Ets2::RecEts2Einstellungen Einstellungen;
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    Ets2::TEts2Fortschritt Meter;
    Ets2::TEts2BusOhneVerbindung Bus;
    std::unique_ptr<Ets2::TEts2Server> pServer;
    std::unique_ptr<TTestProcess> pProgramm;
    std::string sSocket;
    std::int32_t nDevice = 0;
    std::int32_t nSub123 = 0;
    std::string sLetzterFehler;
    std::vector<std::string> ServerLog;

private:
    std::string m_sSkript;   // the running program's user script
};

TEST_F(TZweiProzesseTest, CreateWritesTheBlobOnceAndAnswersOne)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1) << Befund();
    EXPECT_EQ(DeviceIdParameter(), nDevice);
    const std::string sBlob = Blob();
    EXPECT_NE(sBlob.find("Typ:ULVO/Pertano"), std::string::npos);
    // The program's version, read back from the program's own file.
    EXPECT_NE(sBlob.find("\r\nSW-Created-Version=" KAV_PROGRAM_VERSION "\r\n"), std::string::npos) << sBlob.substr(0, 300);
    EXPECT_NE(sBlob.find("\r\nSW-Version=" KAV_PROGRAM_VERSION "\r\n"), std::string::npos);
    // A second create of the same id changes nothing and answers 0.
    pDb->WriteBlob(nDevice, std::vector<std::uint8_t>{'x'});
    EXPECT_EQ(Create(nDevice), 0);
    EXPECT_EQ(Blob(), "x");
    EXPECT_EQ(Stop(), 0) << Befund();
}

TEST_F(TZweiProzesseTest, PrintAndReconstructOfAnUnknownModeAnswerZeroAndTouchNothing)
{
    Starte("answer OK \"TFormMain::OnCdiDoPrint()\"\n");
    ASSERT_EQ(Create(nDevice), 1) << Befund();
    const std::string sBlob = Blob();
    P::BLOCK_CDI_WORD_ID Druck;
    Druck.lId = nDevice;
    EXPECT_EQ(Sende(P::FKT_CdiDoPrint, Druck.Encode()), 0) << Befund();
    P::BLOCK_CDI_DORECONSTRUCT Reko;
    Reko.lDeviceId = nDevice;
    Reko.lMode = 1;
    Reko.sPath = Ordner.Text("reko/image.x19");
    EXPECT_EQ(Sende(P::FKT_CdiDoReconstruct, Reko.Encode()), 0) << Befund();
    EXPECT_FALSE(std::filesystem::exists(Ordner.Pfad() / "reko"));
    EXPECT_EQ(Blob(), sBlob);
    EXPECT_EQ(Stop(), 0) << Befund();
}

// A rebuild for a device that is not in the project: the blob read fails at once, and the program
// answers 0 after its box (the link's failure used to pass out of the request's handler after the
// acknowledgement's ten seconds).
TEST_F(TZweiProzesseTest, ReconstructOfAnUnknownDeviceAnswersZeroAtOnceWithABox)
{
    Starte();
    P::BLOCK_CDI_DORECONSTRUCT Reko;
    Reko.lDeviceId = nDevice + 100;
    Reko.lMode = 2;
    Reko.sPath = Ordner.Text("image.x19");
    Schreibe(Ordner.Pfad() / "image.x19", "");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Sende(P::FKT_CdiDoReconstruct, Reko.Encode()), 0) << pProgramm->Errors();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(P::ETS2_ACK_TIMEOUT_MS));
    const std::string sFehler = pProgramm->Errors();
    EXPECT_NE(sFehler.find("Projektierungsdaten konnten nicht gelesen werden."), std::string::npos) << sFehler;
    EXPECT_NE(sFehler.find("Error Read Blob\n  cbDaten < sizeof(BLOCK_BLOB)"), std::string::npos) << sFehler;
    EXPECT_NE(sFehler.find("TFormMain::OnCdiDoReconstruct"), std::string::npos) << sFehler;
    EXPECT_EQ(Stop(), 0) << sFehler;
}

TEST_F(TZweiProzesseTest, CreateInAProjectImportMakesNoDevice)
{
    Starte();
    EXPECT_EQ(Create(nDevice, -2), 1);
    EXPECT_TRUE(Blob().empty());
    EXPECT_EQ(Stop(), 0);
}

TEST_F(TZweiProzesseTest, EditLeavesTheToolWaitingUntilTheStopMessage)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1);
    // While the device is edited the tool gets no answer; the opening lists the device (it reads the
    // device from the project first: waited for, serving the program's calls meanwhile).
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice, 1500), -1000);
    for (int i = 0; i < 2000 && Ini("Options", "NotClosed").empty(); ++i)
    {
        ProcessMessages();
        WaitMessageFor(10);
    }
    EXPECT_EQ(Ini("Options", "NotClosed"), std::to_string(nDevice));
    // Delete and create of the edited device answer 0 and keep it.
    EXPECT_EQ(Device(P::FKT_CdiDeleteDevice, nDevice), 0);
    EXPECT_EQ(Create(nDevice), 0);
    EXPECT_EQ(Ini("Options", "NotClosed"), std::to_string(nDevice));
    EXPECT_EQ(Stop(), 0) << Befund();
    EXPECT_EQ(Ini("Options", "NotClosed"), std::to_string(nDevice)) << "the stop message leaves it listed";
}

TEST_F(TZweiProzesseTest, EditClosedByTheUserScriptIsAnsweredOneAndLeavesTheList)
{
    Starte("action ABeenden\n");
    ASSERT_EQ(Create(nDevice), 1);
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice), 1) << Befund();
    EXPECT_NE(Blob().find("Typ:ULVO/Pertano"), std::string::npos);
    // The program answers before it updates its settings: they are read once it has ended.
    EXPECT_EQ(Stop(), 0) << Befund();
    EXPECT_EQ(Ini("Options", "NotClosed"), "");
    EXPECT_EQ(Ini("Window", "MainState"), "0");
}

TEST_F(TZweiProzesseTest, UnexpectedDialogEndsTheScriptedRunNamingIt)
{
    // A create for a device the tool does not know shows an error box the script did not expect.
    Starte("answer Yes Gibt es nicht\n");
    EXPECT_EQ(Create(nDevice + 1000), -1000) << "no answer: the run ended";
    EXPECT_EQ(WarteEnde(), 3);
    EXPECT_NE(pProgramm->Errors().find("unexpected message box caption \"Fehler\""), std::string::npos)
        << Befund();
}

TEST_F(TZweiProzesseTest, DeleteAnswersZeroAndTheUnlinkOfThatDeviceOneWithoutLoading)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1);
    EXPECT_EQ(Device(P::FKT_CdiDeleteDevice, nDevice), 0);
    pDb->WriteBlob(nDevice, std::vector<std::uint8_t>{});
    EXPECT_EQ(Unlink(nDevice, nSub123), 1);
    EXPECT_TRUE(Blob().empty()) << "nothing loaded or written";
    P::BLOCK_CDI_LINK b;
    b.lDeviceId = nDevice;
    EXPECT_EQ(Sende(P::FKT_CdiLinkObjToSubGroup, b.Encode()), 0);
    P::BLOCK_CDI_WORD_ID o;
    o.lId = 999999;
    EXPECT_EQ(Sende(P::FKT_CdiEditObject, o.Encode()), 0) << "an unknown device object";
    EXPECT_EQ(Stop(), 0);
}

TEST_F(TZweiProzesseTest, GoldenSettingsAfterTheFirstStart)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1);
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(Lies(Ordner.Pfad() / "KavConfig.ini"),
              "[Options]\r\nAnzGrpAdr=112\r\n[Reconstruction]\r\nSaveRecoDataInFile=1\r\n[Debug]\r\nPriority=1024\r\n"
              "LogStart=0\r\nLogFreigabe=-1\r\nLogTime=1\r\n");
    for (const char* s : {"Blob", "Compiler", "CharacterSet", "Images", "AboutImage"})
        EXPECT_TRUE(std::filesystem::is_directory(Ordner.Pfad() / "Pertano" / s)) << s;
    EXPECT_FALSE(std::filesystem::exists(Ordner.Pfad() / "Pertano" / "Help"));
}

// Mended: a blob cut short inside its records opened without a word, the edit answered 1 and the
// close wrote the blob back without the records after the cut.
TEST_F(TZweiProzesseTest, TruncatedBlobIsRefusedAndNotWrittenBack)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1);
    EXPECT_EQ(Stop(), 0);
    const std::string sBlob = Blob();
    const std::string sGekuerzt = sBlob.substr(0, sBlob.find("</DB>") - 40);
    pDb->WriteBlob(nDevice, std::vector<std::uint8_t>(sGekuerzt.begin(), sGekuerzt.end()));
    Starte();
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice), 0) << Befund();
    EXPECT_EQ(Stop(), 0) << Befund();
    EXPECT_EQ(Blob(), sGekuerzt);
    EXPECT_NE(pProgramm->Errors().find("Error Read Blob"), std::string::npos) << Befund();
}

// Mended: two programs on one program folder shared its settings file and auto-save copies, and an
// edit of the same device by both lost one of them without a word.
TEST_F(TZweiProzesseTest, SecondProgramOnTheSameFolderAnswersZeroNamingTheFirst)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1);
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice, 1500), -1000) << "the first program edits the device";
    const std::string sBlob = Blob();
    const std::string sIni = Lies(Ordner.Pfad() / "KavConfig.ini");

    Ets2::TEts2Server Server2(*pDb, Einstellungen, Meter, Bus);
    const std::string sSocket2 = (Ordner.Pfad() / "s2.sock").string();
    Server2.Listen(TNativePath(sSocket2));
    TTestProcess Programm2({KAV_CONFIG_PROGRAM, Einstellungen.sModulName.str()},
                           {{KAV_ETS2_SOCKET_ENV, sSocket2}, {"KAV_PROGRAM_FILE", (Ordner.Pfad() / "KavConfig").string()}},
                           RecProcessOptions{.bStdinNull = true, .sStderrFile = (Ordner.Pfad() / "zweites.err").string()});
    ASSERT_TRUE(Server2.WaitForClient(20000)) << Programm2.Errors();
    P::BLOCK_CDI_DEVICE b;
    b.lDeviceId = nDevice;
    int nAntwort = -1;
    AnsiString sFehler;
    ASSERT_TRUE(Server2.SendRequest(P::FKT_CdiEditParameters, b.Encode(P::BLOCK_CDI_EDITPARAMETERS_SIZE), 20000,
                                    nAntwort, sFehler))
        << sFehler << Programm2.Errors();
    EXPECT_EQ(nAntwort, 0);
    EXPECT_NE(Programm2.Errors().find("(Prozess " + std::to_string(pProgramm->Pid()) + ")"), std::string::npos)
        << Programm2.Errors();
    Server2.SendStop();
    EXPECT_EQ(Programm2.WaitForExit(20000, ProcessMessages), 0) << Programm2.Errors();
    EXPECT_EQ(Blob(), sBlob);
    EXPECT_EQ(Lies(Ordner.Pfad() / "KavConfig.ini"), sIni) << "the second program wrote no settings";

    // Once the first program has ended, the next start on the folder works as usual.
    EXPECT_EQ(Stop(), 0) << Befund();
    Starte("answer No \"Best\xC3\xA4tigen\"\naction ABeenden\n");
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice), 1) << Befund();
    EXPECT_EQ(Stop(), 0) << Befund();
}

// Param15 of the display's record (its contrast: 0 low, 1 middle, 2 high) in a blob text; -1 without.
int Kontrast(const std::string& sBlob)
{
    const std::size_t n = sBlob.find(",Display,6332,");
    if (n == std::string::npos)
        return -1;
    const std::size_t nStart = sBlob.rfind('\n', n) + 1;
    std::stringstream ss(sBlob.substr(nStart, sBlob.find('\r', n) - nStart));
    std::string sFeld;
    for (int i = 0; i <= 20 && std::getline(ss, sFeld, ','); ++i)
        if (i == 20)
            return std::stoi(sFeld);
    return -1;
}

TEST_F(TZweiProzesseTest, AScriptThatRunsOutWithTheDeviceOpenDiscardsItAndTheEditIsAnsweredZero)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1);
    EXPECT_EQ(Stop(), 0);
    const std::string sBlob = Blob();
    ASSERT_EQ(Kontrast(sBlob), 1);

    // An edit after the script's last step: no ABeenden, no hold.
    Starte("select 6332 Display\nset Kontrast Hoch\n");
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice, 20000), 0) << Befund();
    EXPECT_EQ(Blob(), sBlob) << "nothing is saved";
    EXPECT_EQ(WarteEnde(), 0) << Befund();
    EXPECT_NE(pProgramm->Errors().find(AlleSchritte("select 6332 Display\nset Kontrast Hoch\n") + "KavConfig: user script " +
                                       (Ordner.Pfad() / "user.script").string() + ": ended with the device open"),
              std::string::npos)
        << Befund();
}

// A created device edited by program 1: change A (contrast high), auto-save, change B (contrast low),
// then program 1 is killed while the device is still open.
class TZweiProzesseKillTest : public TZweiProzesseTest
{
protected:
    // True once the user script reported "hold" (within 60 s).
    bool WarteAufHold()
    {
        for (int i = 0; i < 6000 && pProgramm->Errors().find("hold") == std::string::npos; ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pProgramm->Errors().find("hold") != std::string::npos;
    }
    // The number of the device's objects in the project.
    std::size_t Objekte()
    {
        std::size_t n = 0;
        Ets2::RecDeviceObject r;
        for (std::int64_t nNach = 0; pDb->FindDeviceObject(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, nNach, r);
             nNach = r.nId)
            ++n;
        return n;
    }
    void KilledAfterAutoSave()
    {
        Starte();
        ASSERT_EQ(Create(nDevice), 1);
        EXPECT_EQ(Stop(), 0);
        ASSERT_EQ(Kontrast(Blob()), 1);

        Starte("select 6332 Display\nset Kontrast Hoch\naction AAutoSave\nset Kontrast Niedrig\nhold\n");
        EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice, 1), -1000);
        for (int i = 0; i < 6000 && pProgramm->Errors().find("hold") == std::string::npos; ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(pProgramm->Errors().find("hold"), std::string::npos) << Befund();
        pProgramm.reset();   // SIGKILL
        EXPECT_EQ(Kontrast(Blob()), 1) << "the project blob is unchanged";
        EXPECT_EQ(Ini("Options", "NotClosed"), std::to_string(nDevice));
        EXPECT_EQ(Kontrast(Lies(Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nDevice) + ".kvq"))), 2);
    }
};

TEST_F(TZweiProzesseKillTest, KilledWhileEditingTheProjectKeepsTheBlobAndTheCopyTheLastAutoSave)
{
    ASSERT_NO_FATAL_FAILURE(KilledAfterAutoSave());

    // The next edit asks for the copy (taking it over: the next test);
    // answered No the device stays as the project holds it, and the normal close ends the listing.
    Starte("answer No \"Best\xC3\xA4tigen\"\naction ABeenden\n");
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice), 1) << Befund();
    EXPECT_EQ(Kontrast(Blob()), 1);
    // The list is written after the answer: read once the program has ended.
    EXPECT_EQ(Stop(), 0) << Befund();
    EXPECT_EQ(Ini("Options", "NotClosed"), "");
}

TEST_F(TZweiProzesseKillTest, KilledWhileEditingTheNextEditRestoresTheLastAutoSave)
{
    ASSERT_NO_FATAL_FAILURE(KilledAfterAutoSave());

    // The next edit asks for the copy (Yes), then whether to overwrite the current settings (Yes).
    // The import replaces the panel's objects, which the new panel links internally to its own
    // group addresses: one association question for the whole merge (Yes; a second one would end the
    // scripted run). Then the import's end is confirmed and the normal close writes the device back.
    Starte("answer Yes \"Best\xC3\xA4tigen\"\nanswer Yes \"Best\xC3\xA4tigen\"\nanswer Yes \"Best\xC3\xA4tigen\"\n"
           "answer OK Import\naction ABeenden\n");
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice), 1) << Befund();
    EXPECT_EQ(Stop(), 0) << Befund();
    EXPECT_EQ(Kontrast(Blob()), 2) << "the blob has change A and not change B";
    EXPECT_EQ(Ini("Options", "NotClosed"), "");
}

// The whole road of an interrupted edit: open, change, auto-save, SIGINT, reopen, restore (Yes, Yes and
// the association question), close; the change is in the blob and the device's objects are back in
// the project (the merge removes them first and makes them again from the copy).
TEST_F(TZweiProzesseKillTest, InterruptedBySigintTheNextEditRestoresTheChangeAndTheObjects)
{
    Starte();
    ASSERT_EQ(Create(nDevice), 1);
    EXPECT_EQ(Stop(), 0);
    const std::size_t nObjekte = Objekte();
    ASSERT_GT(nObjekte, 0u);

    Starte("select 6332 Display\nset Kontrast Hoch\naction AAutoSave\nhold\n");
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice, 1), -1000);
    ASSERT_TRUE(WarteAufHold()) << Befund();
    ::kill(pProgramm->Pid(), SIGINT);
    EXPECT_NE(WarteEnde(), 0) << "ended by the signal";
    EXPECT_EQ(Kontrast(Blob()), 1);

    Starte("answer Yes \"Best\xC3\xA4tigen\"\nanswer Yes \"Best\xC3\xA4tigen\"\nanswer Yes \"Best\xC3\xA4tigen\"\n"
           "answer OK Import\naction ABeenden\n");
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice), 1) << Befund();
    EXPECT_EQ(Stop(), 0) << Befund();
    EXPECT_EQ(Kontrast(Blob()), 2) << "the change is there";
    EXPECT_EQ(Objekte(), nObjekte);
    EXPECT_EQ(Ini("Options", "NotClosed"), "");
}

struct TEtsVersionFall
{
    const char* sVersion;
    int nAntwort;
};

inline void PrintTo(const TEtsVersionFall& f, std::ostream* os)
{
    *os << "ETS " << f.sVersion << " -> " << f.nAntwort;
}

class TEtsVersionZweiProzesseTest : public TZweiProzesseTest, public ::testing::WithParamInterface<TEtsVersionFall>
{
protected:
    void SetUp() override
    {
        sVersion = GetParam().sVersion;
        TZweiProzesseTest::SetUp();
    }
};

TEST_P(TEtsVersionZweiProzesseTest, CreateChecksTheToolsVersion)
{
    Starte();
    EXPECT_EQ(Create(nDevice), GetParam().nAntwort);
    EXPECT_EQ(Stop(), 0);
}

TEST_P(TEtsVersionZweiProzesseTest, EditWithAnOlderToolIsAnsweredZeroAtOnce)
{
    if (GetParam().nAntwort == 1)
        GTEST_SKIP() << "a passing version opens the device";
    Starte();
    EXPECT_EQ(Device(P::FKT_CdiEditParameters, nDevice), 0);
    EXPECT_EQ(Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Versionen, TEtsVersionZweiProzesseTest,
                         ::testing::Values(TEtsVersionFall{"1.2.0.100", 0}, TEtsVersionFall{"1.2.0.101", 1},
                                           TEtsVersionFall{"1.3.0.0", 1}),
                         [](const auto& info) {
                             std::string s = info.param.sVersion;
                             for (char& c : s)
                                 if (c == '.')
                                     c = '_';
                             return "V" + s;
                         });

// Without the link no request could ever come: the program says so and ends at once.
TEST(TProgrammOhneLinkTest, EndsWithAnErrorWhenTheSocketIsNotSetOrItsPeerIsGone)
{
    TTempOrdner Ordner;
    // A socket whose listener has gone: the file stays, a connect is refused.
    const std::string sVerwaist = (Ordner.Pfad() / "verwaist.sock").string();
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", sVerwaist.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    for (const auto& [sSocket, sMeldung] : std::vector<std::pair<std::string, std::string>>{
             {"", "KavConfig: no link to the engineering tool: KAV_ETS2_SOCKET is not set"},
             {sVerwaist, "KavConfig: no link to the engineering tool: cross-process connection: cannot connect to '" +
                             sVerwaist + "'"}})
    {
        const std::string sErr = (Ordner.Pfad() / "kavconfig.err").string();
        TTestProcess Programm({KAV_CONFIG_PROGRAM, "317_ID"},
                              {{KAV_ETS2_SOCKET_ENV, sSocket}, {"KAV_PROGRAM_FILE", (Ordner.Pfad() / "KavConfig").string()}},
                              RecProcessOptions{.bStdinNull = true, .sStderrFile = sErr});
        const int nExit = Programm.WaitForExit(20000);
        EXPECT_NE(nExit, -1) << "still waiting: " << sSocket;
        EXPECT_NE(nExit, 0) << sSocket;
        EXPECT_NE(Programm.Errors().find(sMeldung), std::string::npos) << Programm.Errors();
    }
}

} // namespace
