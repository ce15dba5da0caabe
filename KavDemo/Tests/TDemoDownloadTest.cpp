// The download across the programs: the stand-in's server in the test process with the simulated
// panel behind its bus access (state file in the folder), the real program KavConfig as its child.
// Create, full download, an edit by the user script (the display's contrast), difference download:
// after each download the panel holds the compiled images; the second opens only the clusters of
// the changed pages, costs fewer telegrams than the full download and not less than the floor.
#include "CrossProcessConnection.h"
#include "KavZielsystemTexte.h"
#include "Ets2Protocol.h"
#include "Messages.h"
#include "Paths.h"
#include "RecEts2Einstellungen.h"
#include "TDemoAblauf.h"
#include "TDemoProgramme.h"
#include "TDemoBeschreibung.h"
#include "TDemoDateien.h"
#include "TDemoImProzess.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2PanelProdukt.h"
#include "TEts2Server.h"
#include "TPanelDatei.h"
#include "TPanelSimBus.h"
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

using namespace KavDemo;
namespace P = EtsBridge;

std::string Lies(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The program as a child with the demo's environment; its standard error into a file; killed when
// it is still running at the end.
std::unique_ptr<TTestProcess> StarteProgramm(const RecDemoOrdner& o, const std::string& sSocket)
{
    std::ofstream(o.Basis / "edit.script", std::ios::binary) << TDemoAblauf::EditSkript();
    return std::make_unique<TTestProcess>(
        std::vector<std::string>{KAV_CONFIG_PROGRAM, o.sModul},
        std::map<std::string, std::string>{{KAV_ETS2_SOCKET_ENV, sSocket},
                                           {"KAV_PROGRAM_FILE", o.ProgrammDatei().string()},
                                           {"KAV_USER_SCRIPT", (o.Basis / "edit.script").string()}},
        RecProcessOptions{.bStdinNull = true, .sStderrFile = (o.Basis / "kavconfig.err").string()});
}

class TDemoDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-demotest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
        o.Basis = sVorlage;
        TDemoDateien::Schreiben(o);
        pDb = std::make_unique<Ets2::TEts2Datenbank>(o.Datenbank());
        TDemoDateien::PanelProdukt(*pDb);
        const auto nProjekt = pDb->CreateProject("Demo");
        const auto nLinie = pDb->CreateLine(pDb->CreateArea(nProjekt, 1, "Haus"), 1, "Erdgeschoss");
        nDevice = pDb->CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "Flur");
        TDemoDateien::SetzeTasten(*pDb, nDevice);
        PanelSim::RecPanelZustand z = PanelSim::RecPanelZustand::Neu(0x3D);
        z.SetPhysAddr(0x1105);
        PanelSim::TPanelDatei::Speichern(o.Panel(), z);

        Einstellungen.sWorkFolder = SystemPath(o.Ets().string());
        Einstellungen.sPluginFolder = SystemPath(o.Plugin().string());
        Einstellungen.sModulName = AnsiString(o.sModul);
        Einstellungen.Complete();
        pBus = std::make_unique<PanelSim::TPanelSimBus>(o.Panel(), 0x3D);
        pServer = std::make_unique<Ets2::TEts2Server>(*pDb, Einstellungen, Meter, *pBus);
        sSocket = (o.Basis / "s.sock").string();
        pServer->Listen(TNativePath(sSocket));
    }
    void TearDown() override
    {
        pKind.reset();
        pServer.reset();
        pBus.reset();
        pDb.reset();
        if (!HasFailure())
            std::filesystem::remove_all(o.Basis);
        else
            std::cerr << "the test's folder is kept: " << o.Basis << "\n";
    }

    int Sende(unsigned int nFkt, const std::vector<std::uint8_t>& block)
    {
        int n = 0;
        AnsiString sFehler;
        if (!pServer->SendRequest(nFkt, block, 300000, n, sFehler))
            return -1000;
        return n;
    }
    int Download()
    {
        P::BLOCK_CDI_DOWNLOAD2 b;
        b.lDeviceId = nDevice;
        b.wNewPhysAddr = b.wOldPhysAddr = 0x1105;
        b.wMode = 2;
        return Sende(P::FKT_CdiDoDownload2, b.Encode());
    }
    PanelSim::RecPanelZustand Panel() { return PanelSim::TPanelDatei::Laden(o.Panel()); }

    RecDemoOrdner o;
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    std::int32_t nDevice = 0;
    Ets2::RecEts2Einstellungen Einstellungen;
    Ets2::TEts2Fortschritt Meter;
    std::unique_ptr<PanelSim::TPanelSimBus> pBus;
    std::unique_ptr<Ets2::TEts2Server> pServer;
    std::unique_ptr<TTestProcess> pKind;
    std::string sSocket;
};

TEST_F(TDemoDownloadTest, CreateDownloadEditDifferenceDownload)
{
    pKind = StarteProgramm(o, sSocket);
    ASSERT_TRUE(pServer->WaitForClient(20000)) << pKind->Errors();
    P::BLOCK_CDI_CREATEDEVICE c;
    c.lDeviceId = nDevice;
    ASSERT_EQ(Sende(P::FKT_CdiCreateDevice, c.Encode()), 1) << pKind->Errors();

    const auto z0 = Panel();
    ASSERT_EQ(Download(), 1) << pKind->Errors() << Lies(o.ZielsystemLog());
    const auto z1 = Panel();
    const TDemoBeschreibung d1 = TDemoBeschreibung::AusDatei(o.Beschreibung());
    EXPECT_EQ(d1.Abweichung(z1), "");
    EXPECT_EQ(z1.wFirmwareId, TDemoDateien::wFirmware) << "the erased panel got the firmware";

    P::BLOCK_CDI_DEVICE e;
    e.lDeviceId = nDevice;
    ASSERT_EQ(Sende(P::FKT_CdiEditParameters, e.Encode(P::BLOCK_CDI_EDITPARAMETERS_SIZE)), 1) << pKind->Errors();

    // The read-out ends where the download shows its first progress line: the line's counters there.
    const std::string sDownload = " " + KavZielsystem::KavZielsystemText(23047).str();
    std::optional<PanelSim::RecPanelZustand> zAusgelesen;
    Meter.SetTraceSink([&](const AnsiString& s) {
        if (!zAusgelesen && s.str().rfind("text1 ", 0) == 0 && s.str().ends_with(sDownload))
            zAusgelesen = pBus->GetZustand();
    });
    const auto z2 = Panel();
    ASSERT_EQ(Download(), 1) << pKind->Errors() << Lies(o.ZielsystemLog());
    const auto z3 = Panel();
    Meter.SetTraceSink(nullptr);
    ASSERT_TRUE(zAusgelesen) << "no progress line of the download";
    const TDemoBeschreibung d2 = TDemoBeschreibung::AusDatei(o.Beschreibung());
    EXPECT_EQ(d2.Abweichung(z3), "");

    const auto Seiten = d2.GeaenderteSeiten(d1);
    ASSERT_FALSE(Seiten.empty()) << "the contrast changed the images";
    RecDemoKosten Firmware, Ohne;
    const RecDemoKosten Voll = RecDemoKosten::Zwischen(z0, z1, &Firmware), Differenz = RecDemoKosten::Zwischen(z2, z3, &Ohne);
    EXPECT_GT(Firmware.nTelegramme, 0u) << "the firmware's windows are counted apart";
    EXPECT_EQ(Ohne.nTelegramme, 0u) << "no firmware in the second download";
    const TDemoBeschreibung::RecBoden Boden = d2.Boden(d1);
    EXPECT_EQ(Differenz.nFenster, Seiten.size()) << "one cluster opened per changed page";
    EXPECT_LT(Differenz.nTelegramme, Voll.nTelegramme);
    EXPECT_GE(Differenz.nTelegramme, Boden.nTelegramme);
    EXPECT_GE(Differenz.nBitzeiten, Boden.nBitzeiten);
    EXPECT_LE(Differenz.nTelegramme, 236u);

    pServer->SendStop();
    EXPECT_EQ(pKind->WaitForExit(20000, ProcessMessages), 0) << pKind->Errors();
    // The edit was the script's: the program got to its last step, the close.
    EXPECT_NE(pKind->Errors().find("KavConfig: user script: all its steps done (the last on line " +
                                   std::to_string(TDemoProgramme::LetzterSchritt(TDemoAblauf::EditSkript())) + ")\n"),
              std::string::npos)
        << pKind->Errors();
    pKind.reset();
    pServer.reset();

    // The summary's read-out, run on a copy of the panel as the request found it, costs what the
    // request's own read-out cost.
    const RecDemoKosten Ausgelesen = RecDemoKosten::Zwischen(z2, *zAusgelesen);
    TDemoImProzess Kopie;
    RecDemoKosten AuslesenVoll, AuslesenFirmware;
    AuslesenVoll = Kopie.AuslesenAuf(z0, &AuslesenFirmware);
    RecDemoKosten Pruefungen;
    const RecDemoKosten AuslesenDifferenz = Kopie.AuslesenAuf(z2, nullptr, &Pruefungen, &z3);
    EXPECT_EQ(AuslesenDifferenz.nTelegramme, Ausgelesen.nTelegramme);
    EXPECT_EQ(AuslesenDifferenz.nBitzeiten, Ausgelesen.nBitzeiten);
    EXPECT_EQ(AuslesenFirmware.nTelegramme, Firmware.nTelegramme) << "the first read-out brings the firmware";
    // What the download sends beyond its read-out and its required checks (after reconnecting; the
    // watchdog and the selections before each segment) stays within 1.25 times the floor's bus time.
    EXPECT_GT(Pruefungen.nTelegramme, 0u);
    EXPECT_LE(double(Differenz.BuszeitUs() - AuslesenDifferenz.BuszeitUs() - Pruefungen.BuszeitUs()),
              1.25 * double(Boden.BuszeitUs()));
    std::cout << TDemoAblauf::Zusammenfassung(d1, d2, Firmware, Voll, Differenz, z1.wFirmwareId, AuslesenVoll,
                                              AuslesenDifferenz, nullptr, &Pruefungen);
}

} // namespace
