// The read-out of a panel over the stand-in's bus into a read-out file, on the simulated panel:
// the golden call trace and the panel's own counters, the file read back by srec_cat, the
// identification's reports, faults in every phase, cancel, and the communication-image mode.
#include "Paths.h"
#include "TRecoAuslesenHilfen.h"
#include "TRecoKavZielsystem.h"

#include "Messages.h"
#include "TEts2Cdi.h"
#include "TUserDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace NobexKavReco;
using namespace RecoTest;

namespace {

std::string Utf8(const AnsiString& s) { return AnsiToUtf8(s); }

class RecoAuslesen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BeispielProfil(Umgebung);
        sDatei = SystemPath((Umgebung.Ordner() / "aus" / "Panel.x19").string());
    }

    bool Auslesen(bool bKommunikation = false, std::uint16_t wAdresse = 0x1105)
    {
        TRecoKavZielsystem r(&Umgebung.Link(), wAdresse, Host.Handle(), false, sDatei, bKommunikation);
        pAbbruch = &r.fAbbruch;
        const bool b = r.ReadoutDeviceImage();
        pAbbruch = nullptr;
        return b;
    }

    // The panel runs its application and has no open connection.
    void ErwarteWiederhergestellt()
    {
        const PanelSim::RecPanelZustand z = Bus.GetZustand();
        EXPECT_TRUE(z.bAnwendung);
        EXPECT_FALSE(z.bVerbunden);
        ASSERT_FALSE(Spur.Zeilen.empty());
        EXPECT_EQ(Spur.Zeilen.back(), "StopComm");
    }

    void FehlerLoeschen()
    {
        Bus.Aendern([](PanelSim::RecPanelZustand& z) { z.vFehler.clear(); });
    }

    TTestClock Uhr;
    TScriptedDialogsGuard Dialogs;
    PanelSim::TPanelSimBus Bus{Beispielpanel(), 0x3D};
    TAufrufSpur Spur{Bus};
    ZsTest::TZsUmgebung Umgebung{Spur};
    bool* pAbbruch = nullptr;
    THostFenster Host{pAbbruch};
    AnsiString sDatei;
};

TEST_F(RecoAuslesen, GoldenTraceCountersAndFileReadBackBySrecCat)
{
    ASSERT_TRUE(Auslesen());

    // The trace, each bootloader memory read as one line.
    const std::vector<std::string> v = Spur.Verdichtet();
    const std::string sGolden = std::string(KAV_TEST_DATA_DIR) + "/Auslesen.spur";
    std::string sIst;
    for (const std::string& s : v)
        sIst += s + "\n";
    if (!std::filesystem::exists(sGolden))
    {
        Schreiben(sGolden, sIst);
        FAIL() << "golden trace written to " << sGolden << "; review it";
    }
    EXPECT_EQ(sIst, Lesen(sGolden));
    // The coupler's area in one read, ending at its end.
    EXPECT_EQ(std::count(Spur.Zeilen.begin(), Spur.Zeilen.end(), "ReadMemBlock 0x116-0x1FA"), 1);

    // The panel's counters (TP1 rule), from a line with no connection open before.
    const PanelSim::RecPanelZustand z = Bus.GetZustand();
    EXPECT_EQ(z.zaehler.nAufrufe, 7382u);
    std::uint64_t nBefehle = 0;   // command writes are counted by their letter
    for (const char* k : {"@", "A", "B", "C", "I", "J"})
        nBefehle += z.zaehler.Aufrufe(k);
    EXPECT_EQ(nBefehle, 1064u);
    EXPECT_EQ(z.zaehler.Aufrufe("ReadUserMemBlock"), 6310u);
    EXPECT_EQ(z.zaehler.nTelegramme, 27464u);
    EXPECT_EQ(z.zaehler.nBitzeiten, 6575735u);
    EXPECT_EQ(z.zaehler.nOktette, 345267u);
    EXPECT_EQ((z.zaehler.BuszeitUs() + 50000) / 100000, 6850u);   // 685.0 s
    ErwarteWiederhergestellt();

    // Five sections in the read-out's order; each is the panel's memory of its window.
    const auto s = Sektionen(sDatei.str());
    ASSERT_EQ(s.size(), 5u);
    struct
    {
        const char* sName;
        const char* sFormat;
        int nSpeicher;
        std::uint32_t dwStart, dwEnde;
    } const aBereiche[] = {{"BcuSoftware", "motorola", 0, 0x116, 0x1FA},
                           {"UserKonfigTabelle", "intel", 1, 0x6000, 0x6033},
                           {"UserSoftwareUPC", "intel", 1, 0x6034, 0x871D},
                           {"UserSoftwareRBG", "intel", 3, 0x10000, 0x1DDFF},
                           {"UserSoftwareRBGEEPROM", "intel", 4, 0x100, 0x299}};
    for (std::size_t i = 0; i < 5; ++i)
    {
        const auto& b = aBereiche[i];
        EXPECT_EQ(s[i].first, b.sName);
        const std::vector<std::uint8_t> ist = SrecCat(s[i].second, b.sFormat, b.dwStart);
        const auto& m = z.speicher[b.nSpeicher];
        const std::vector<std::uint8_t> soll(m.ab.begin() + (b.dwStart - m.dwBasis),
                                             m.ab.begin() + (b.dwEnde - m.dwBasis + 1));
        EXPECT_EQ(ist, soll) << b.sName;
    }
    // The file is exactly its sections.
    std::string sNeu;
    for (const auto& [sName, sInhalt] : s)
        sNeu += "<" + sName + ">\r\nSX \r\n" + sInhalt + "</" + sName + ">\r\n";
    EXPECT_EQ(sNeu, Lesen(sDatei.str()));

    // The coupler's section: the assembler's name "0" in S0, the group table, no end gap.
    const std::string& sBcu = s[0].second;
    EXPECT_EQ(sBcu.substr(0, 14), "S004000030CB\r\n");
    EXPECT_EQ(sBcu.substr(14, 44), "S113011603110508010A03FFFFFFFFFFFFFFFFFFAF\r\n");
    EXPECT_NE(sBcu.find("\r\nS10801F6FFFFFFFFFF05\r\nS9030000FC\r\n"), std::string::npos);
    // The configuration table: records of 16, 16, 16 and 4 bytes, then the end record.
    const std::string& sKonfig = s[1].second;
    std::vector<std::string> aSaetze;
    for (std::size_t p = 0; p < sKonfig.size();)
    {
        const std::size_t e = sKonfig.find("\r\n", p);
        aSaetze.push_back(sKonfig.substr(p, e - p));
        p = e + 2;
    }
    ASSERT_EQ(aSaetze.size(), 5u);
    EXPECT_EQ(aSaetze[0].substr(0, 9), ":10600000");
    EXPECT_EQ(aSaetze[1].substr(0, 9), ":10601000");
    EXPECT_EQ(aSaetze[2].substr(0, 9), ":10602000");
    EXPECT_EQ(aSaetze[3].substr(0, 9), ":04603000");
    EXPECT_EQ(aSaetze[4], ":00000001FF");
}

// Identification: what the panel or the profile holds, and the one box it gives.
struct RecIdentFall
{
    const char* sName;
    void (*fnPanel)(PanelSim::RecPanelZustand&);
    std::vector<std::pair<const char*, const char*>> Profil;
    TUserDialogKind eKind;
    const char* sCaption;
    const char* sText;     // UTF-8; the box's text (message) must contain it
    const char* sDetail;   // UTF-8; the detail box's detail must equal it ("" for a message box)
};

void PrintTo(const RecIdentFall& f, std::ostream* os) { *os << f.sName; }

class RecoIdentifikation : public RecoAuslesen, public ::testing::WithParamInterface<RecIdentFall>
{
};

TEST_P(RecoIdentifikation, FailsWithItsBoxAndLeavesThePanelAsItWas)
{
    const RecIdentFall& f = GetParam();
    if (f.fnPanel)
        Bus.Aendern(f.fnPanel);
    for (const auto& [k, w] : f.Profil)
        Umgebung.SetzeProfil("Reconstruction", k, w);
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = IDOK;
    a.eKind = f.eKind;
    a.sCaptionPart = Ansi(f.sCaption);
    a.sTextPart = Ansi(f.sText);
    Dialogs->Expect(a);

    EXPECT_FALSE(Auslesen());
    const auto shown = Dialogs->Shown();
    for (const auto& r : shown)
        if (r.eKind == f.eKind)
        {
            if (f.eKind == TUserDialogKind::DetailBox)
            {
                EXPECT_EQ(Utf8(r.sDetail), f.sDetail);
                EXPECT_EQ(Utf8(r.Field(UserDialogField::Function)), "TRecoKavZielsystem::CheckTargetDevice");
            }
            else
                EXPECT_EQ(Utf8(r.sText), f.sText);
        }
    EXPECT_EQ(std::count(Spur.Zeilen.begin(), Spur.Zeilen.end(), "Command AA 41"), 0);
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
    ErwarteWiederhergestellt();
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoIdentifikation,
    ::testing::Values(
        RecIdentFall{"MaskVersion", [](PanelSim::RecPanelZustand& z) { z.wMaske = 0x0013; }, {},
                     TUserDialogKind::DetailBox, "Pertano", "Fehler beim Auslesen des Gerätes",
                     "Die BCU hat die falsche Maskenversion.\nETS = 0x0012\nGerät = 0x0013"},
        RecIdentFall{"SyncRate", [](PanelSim::RecPanelZustand& z) { z.Koppler().At(0x10A) = 11; }, {},
                     TUserDialogKind::DetailBox, "Pertano", "Fehler beim Auslesen des Gerätes",
                     "Das Gerät hat die falsche SyncRate.\nETS = 0x0A\nGerät = 0x0B"},
        RecIdentFall{"ConfigDesWholeByte", [](PanelSim::RecPanelZustand& z) { z.Koppler().At(0x110) = 0x83; }, {},
                     TUserDialogKind::DetailBox, "Pertano", "Fehler beim Auslesen des Gerätes",
                     "Das Gerät hat die falsche ConfigDes.\nETS = 0x03\nGerät = 0x83"},
        RecIdentFall{"BootloaderOlderNotSupported", [](PanelSim::RecPanelZustand& z) { z.wBootloaderId = 0x0104; }, {},
                     TUserDialogKind::DetailBox, "Pertano",
                     "Die Rekonstruktion wird vom Gerät nicht unterstützt.\r\nDer Vorhgang wird abgebrochen.",
                     "Gerät: Bootloader-Version = 1v4 [260]"},
        RecIdentFall{"BootloaderNewerNeedsPlugin", [](PanelSim::RecPanelZustand& z) { z.wBootloaderId = 0x0106; }, {},
                     TUserDialogKind::DetailBox, "Pertano",
                     "Die installierte Plugin Software unterstützt das vorhandene Gerät nicht.\r\nInstallieren Sie "
                     "die neueste Plugin Software.",
                     "Gerät: Bootloader-Version = 1v6 [262]"},
        RecIdentFall{"HardwareHighByteOnlyShowsWholeWords",
                     [](PanelSim::RecPanelZustand& z) { z.wHardwareId = 0x0101; }, {}, TUserDialogKind::MessageBox,
                     "Pertano", "Falsche Geräte-Version\nETS = 0x0001\nGerät = 0x0101", ""},
        RecIdentFall{"FirmwareNotInList", nullptr, {{"wRecoFirmwareId0", "25"}}, TUserDialogKind::MessageBox, "Pertano",
                     "Die Firmware des zu rekonstruierenden Gerätes wird von der Plugin-Software nicht unterstützt.\n"
                     "Bitte installieren Sie eine aktuelle Plugin-Software.\nETS = v0.25 [25]\nGerät = v0.24 [24]",
                     ""},
        RecIdentFall{"FirmwareListEmpty", nullptr, {{"wRecoFirmwareId0", "0"}}, TUserDialogKind::MessageBox,
                     "Pertano",
                     "Die Firmware des zu rekonstruierenden Gerätes wird von der Plugin-Software nicht unterstützt.\n"
                     "Bitte installieren Sie eine aktuelle Plugin-Software.\nETS = v0.0 [0]\nGerät = v0.24 [24]",
                     ""}),
    [](const ::testing::TestParamInfo<RecIdentFall>& i) { return std::string(i.param.sName); });

TEST_F(RecoAuslesen, FirmwareFoundInAnyPositionOfTheSortedList)
{
    Umgebung.SetzeProfil("Reconstruction", "wRecoFirmwareId0", "30");
    Umgebung.SetzeProfil("Reconstruction", "wRecoFirmwareId1", "24");
    TRecoKavZielsystem r(&Umgebung.Link(), 0x1105, Host.Handle(), false, sDatei, false);
    EXPECT_TRUE(r.CheckTargetDevice());
    EXPECT_EQ(r.DeviceInfoSoll.FirmwareIds, (std::list<std::uint16_t>{24, 30}));
    EXPECT_EQ(r.DeviceInfoIst.wBootloaderId, 0x0105);
    EXPECT_EQ(r.DeviceInfoIst.wHardwareId, 0x0001);
    EXPECT_EQ(r.DeviceInfoIst.FirmwareIds, (std::list<std::uint16_t>{24}));
    // The list ends at the first 0, which the profile then holds.
    EXPECT_NE(Umgebung.Profil().find("wRecoFirmwareId2=0"), std::string::npos);
}

TEST_F(RecoAuslesen, ProfileWithoutKeysGainsThemWithZero)
{
    ZsTest::TZsUmgebung leer{Spur};
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = IDOK;
    a.eKind = TUserDialogKind::DetailBox;
    a.sCaptionPart = "Pertano";
    Dialogs->Expect(a);
    TRecoKavZielsystem r(&leer.Link(), 0x1105, Host.Handle(), false, sDatei, false);
    EXPECT_FALSE(r.ReadoutDeviceImage());
    const std::string p = leer.Profil();
    for (const char* k : {"BootloaderId=0", "HardwareId=0", "SyncRate=0", "ConfigDes=0", "BcuMaskVersion=0"})
        EXPECT_NE(p.find(k), std::string::npos) << k;
}

TEST_F(RecoAuslesen, TwoTimeoutsCostTwoWaitsAndNoBoxThreeGiveOneRetryReport)
{
    {
        Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "GetRomMask", 1, false);
        Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "GetRomMask", 2, false);
        const std::uint64_t nVorher = Uhr.SleptMs();
        TRecoKavZielsystem r(&Umgebung.Link(), 0x1105, Host.Handle(), false, sDatei, false);
        EXPECT_TRUE(r.CheckTargetDevice());
        EXPECT_EQ(Uhr.SleptMs() - nVorher, 10000u);
        EXPECT_EQ(std::count(Spur.Zeilen.begin(), Spur.Zeilen.end(), "GetRomMask"), 3);
    }
    FehlerLoeschen();
    Spur.Zeilen.clear();
    Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "GetRomMask", 1, true);
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = IDOK;
    a.eKind = TUserDialogKind::DetailBox;
    a.sCaptionPart = "Rekonstruktion";
    a.sTextPart = Ansi("Beim Auslesen des Gerätes ist ein Fehler aufgetreten.\nMögliche Ursachen:\n");
    Dialogs->Expect(a);
    const std::uint64_t nVorher = Uhr.SleptMs();
    EXPECT_FALSE(Auslesen());
    EXPECT_EQ(Uhr.SleptMs() - nVorher, 15000u);
    const auto shown = Dialogs->Shown();
    ASSERT_FALSE(shown.empty());
    const auto& box = *std::find_if(shown.begin(), shown.end(),
                                    [](const auto& r) { return r.eKind == TUserDialogKind::DetailBox; });
    EXPECT_EQ(Utf8(box.sDetail),
              "Error reading mask version: reached max repeat.possible causes: heightened bus traffic, activated "
              "ets-logging");
    EXPECT_TRUE(Utf8(box.sText).ends_with(
        "PC-Powermanagment)\n\nBitte überprüfen Sie die möglichen Ursachen und starten Sie den Vorgang erneut."));
    ErwarteWiederhergestellt();
}

// A fault of the panel in a phase of the read-out: the boxes it gives, then the panel runs again,
// the line is closed, the old file is untouched, and a rerun without the fault passes.
struct RecFehlerFall
{
    const char* sName;
    PanelSim::TEnumFehlerArt::TEnum eArt;
    const char* sAusloeser;
    std::uint64_t k;
    std::vector<std::pair<TUserDialogKind, const char*>> Boxen;   // kind, caption
    const char* sDetail = nullptr;   // UTF-8; the area's detail box, where the row checks it
};

void PrintTo(const RecFehlerFall& f, std::ostream* os) { *os << f.sName; }

class RecoFehlerPhase : public RecoAuslesen, public ::testing::WithParamInterface<RecFehlerFall>
{
};

TEST_P(RecoFehlerPhase, FalseWithItsBoxPanelRunningLineClosedOldFileKept)
{
    const RecFehlerFall& f = GetParam();
    std::filesystem::create_directories(Umgebung.Ordner() / "aus");
    Schreiben(sDatei.str(), "older read-out");
    Bus.FehlerSetzen(f.eArt, f.sAusloeser, f.k, true);
    for (const auto& [eKind, sCaption] : f.Boxen)
    {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = IDOK;
        a.eKind = eKind;
        a.sCaptionPart = sCaption;
        Dialogs->Expect(a);
    }
    EXPECT_FALSE(Auslesen());
    if (f.sDetail)
    {
        const auto shown = Dialogs->Shown();
        const auto it = std::find_if(shown.begin(), shown.end(),
                                     [](const auto& r) { return r.eKind == TUserDialogKind::DetailBox; });
        ASSERT_NE(it, shown.end());
        EXPECT_EQ(Utf8(it->sDetail), f.sDetail);
        EXPECT_EQ(Utf8(it->sText), "Fehler beim Auslesen des Gerätes");
    }
    EXPECT_EQ(Lesen(sDatei.str()), "older read-out");
    ErwarteWiederhergestellt();
    Dialogs.Check();

    FehlerLoeschen();
    EXPECT_TRUE(Auslesen());
    EXPECT_EQ(Sektionen(sDatei.str()).size(), 5u);
}

const std::vector<std::pair<TUserDialogKind, const char*>> aIdent = {{TUserDialogKind::DetailBox, "Rekonstruktion"}};
const std::vector<std::pair<TUserDialogKind, const char*>> aBcu = {
    {TUserDialogKind::MessageBox, "TRecoKavZielsystem::BcuSoftwareRead-Error"}, {TUserDialogKind::DetailBox, "Pertano"}};
const std::vector<std::pair<TUserDialogKind, const char*>> aSpeicher = {
    {TUserDialogKind::MessageBox, "TRecoKavZielsystem::GetMemoryData"}, {TUserDialogKind::DetailBox, "Pertano"}};
const std::vector<std::pair<TUserDialogKind, const char*>> aBefehl = {
    {TUserDialogKind::MessageBox, "TRecoKavZielsystem::SelectDevice-Error"}, {TUserDialogKind::DetailBox, "Pertano"}};

using F = PanelSim::TEnumFehlerArt;
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoFehlerPhase,
    ::testing::Values(RecFehlerFall{"TimeoutIdentification", F::Timeout, "GetRomMask", 1, aIdent},
                      RecFehlerFall{"BusyIdentification", F::Busy, "ReadMemBlock", 2, aIdent},
                      RecFehlerFall{"LinklostIdentification", F::Linklost, "GetRomMask", 1, aIdent},
                      RecFehlerFall{"TimeoutBcuSoftware", F::Timeout, "ReadMemBlock", 3, aBcu,
                                    "Fehler beim Auslesen der Gruppenadress-Tabelle aus der BCU.\n"
                                    "Speicher Bereich: 0x000116 - 0x0001FA"},
                      RecFehlerFall{"LinklostBcuSoftware", F::Linklost, "ReadMemBlock", 3, aBcu},
                      // The answer of the system information, then five pieces of the table.
                      RecFehlerFall{"TimeoutKonfigTabelle", F::Timeout, "ReadUserMemBlock", 4, aSpeicher,
                                    "Fehler beim Auslesen der Parameter aus dem Gerät.\n"
                                    "Speicher Bereich: 0x006000 - 0x006033"},
                      // Call 100 lies in the fourth chunk of 255 bytes (24 pieces each) of 40.
                      RecFehlerFall{"TimeoutUserSoftware", F::Timeout, "ReadUserMemBlock", 100, aSpeicher,
                                    "Fehler beim Auslesen der Parameter aus dem Gerät.\n"
                                    "Speicher Bereich: 0x006331 - 0x00642F\nFortschritt: 010 %"},
                      RecFehlerFall{"BusyUserSoftware", F::Busy, "ReadUserMemBlock", 100, aSpeicher},
                      RecFehlerFall{"LinklostPanelFlash", F::Linklost, "ReadUserMemBlock", 2000, aSpeicher},
                      RecFehlerFall{"BusyPanelFlash", F::Busy, "ReadUserMemBlock", 3000, aSpeicher},
                      RecFehlerFall{"TimeoutPanelEeprom", F::Timeout, "ReadUserMemBlock", 6300, aSpeicher},
                      RecFehlerFall{"TimeoutSelectDevice", F::Timeout, "I", 100, aBefehl},
                      RecFehlerFall{"LinklostSelectDevice", F::Linklost, "I", 250, aBefehl}),
    [](const ::testing::TestParamInfo<RecFehlerFall>& i) { return std::string(i.param.sName); });

// A bus call that fails where the read-out gives a source-location box: the box's caption and its
// whole text (the call, the source file, the line), then false. The trace shows how far it went.
struct RecQuellortFall
{
    const char* sName;
    const char* sAusloeser;     // the failing call kind, from its first call on
    const char* sCaption;
    const char* sAufruf;        // the call text that opens the box's text
    std::vector<std::string> Spur;   // the calls from the first to the last, as the trace shows them
    std::uint64_t nWarteMs;     // the waits after failed tries
    bool bDatei;                // the read-out file was written before the failure
};
void PrintTo(const RecQuellortFall& f, std::ostream* os) { *os << f.sName; }

class RecoQuellort : public RecoAuslesen, public ::testing::WithParamInterface<RecQuellortFall>
{
};

TEST_P(RecoQuellort, FalseAfterTheSourceLocationBox)
{
    const RecQuellortFall& f = GetParam();
    // The panel never fails SetAddress and StopComm (they send nothing): the trace answers the failure.
    const std::string sArt = f.sAusloeser;
    if (sArt == "SetAddress" || sArt == "StopComm")
        Spur.Verweigert[sArt] = 0x1201;
    else
        Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, f.sAusloeser, 1, true);
    Dialogs->Expect(IDOK, f.sCaption);
    const std::uint64_t nVorher = Uhr.SleptMs();
    EXPECT_FALSE(Auslesen());
    EXPECT_EQ(Uhr.SleptMs() - nVorher, f.nWarteMs);
    const auto shown = Dialogs->Shown();
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [](const auto& r) { return r.eKind == TUserDialogKind::MessageBox; });
    ASSERT_NE(it, shown.end());
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const auto& r) { return r.eKind != TUserDialogKind::Progress; }), 1);
    EXPECT_EQ(it->nFlags, unsigned(MB_ICONERROR | MB_SETFOREGROUND));
    const std::string sText = Utf8(it->sText);
    const std::string sKopf = std::string(f.sAufruf) + "File: RecoKavZielsystem\nLine: ";
    ASSERT_TRUE(sText.starts_with(sKopf) && sText.ends_with("\n")) << sText;
    const std::string sZeile = sText.substr(sKopf.size(), sText.size() - sKopf.size() - 1);
    EXPECT_TRUE(!sZeile.empty() && std::all_of(sZeile.begin(), sZeile.end(), ::isdigit)) << sText;
    const auto& z = Spur.Verdichtet();
    const auto itAnfang = std::find(z.begin(), z.end(), f.Spur.front());
    ASSERT_NE(itAnfang, z.end()) << f.Spur.front();
    EXPECT_EQ(std::vector<std::string>(itAnfang, z.end()), f.Spur);
    EXPECT_EQ(std::filesystem::exists(sDatei.str()), f.bDatei);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoQuellort,
    ::testing::Values(
        // Step 3: nothing is opened, so nothing is closed.
        RecQuellortFall{"SetAddress", "SetAddress", "TRecoKavZielsystem::CheckTargetDevice-Error",
                        "Ets2Cdi->EibSetAddress()\n", {"SetAddress 1 0x1105"}, 0, false},
        // The system information's answer: three tries, each followed by the wait and StartComm;
        // then the line is closed (the application was never stopped).
        RecQuellortFall{"SystemInfoAnswer", "ReadUserMemBlock", "TRecoKavZielsystem::ReadSystemInfo-Error",
                        "ETS->EibReadUserMemBlock()\n\n",
                        {"Command AA 40", "ReadUserMemBlock 0xFFD00 6", "StartComm", "ReadUserMemBlock 0xFFD00 6",
                         "StartComm", "ReadUserMemBlock 0xFFD00 6", "StartComm", "StopComm"},
                        15000, false},
        // The closing StopComm of a whole read-out: the file stands, the panel runs, the result is false.
        RecQuellortFall{"StopCommAtTheEnd", "StopComm", "TRecoKavZielsystem::ReadDeviceParam-Error",
                        "Ets2Cdi->EibStopComm()\n", {"Command AA 43 05", "Command AA 42", "StopComm"}, 0, true}),
    [](const ::testing::TestParamInfo<RecQuellortFall>& i) { return std::string(i.param.sName); });

// A bootloader command or a memory piece that fails a few times in a row. Each failed try is
// followed by StartComm; a command's also by a wait of 5 s, a piece's by none. A fault that clears
// before the last try passes without a box; one that stays gives the bus layer's box (then the
// area's), and the read-out ends false.
struct RecWiederholFall
{
    const char* sName;
    const char* sAusloeser;          // the failing call kind
    std::uint64_t k;                 // its first failing call, counted from the start
    unsigned nFehler;                // failing tries in a row; 0: every try from k on
    std::vector<std::string> Spur;   // the trace from the first failing try on, as far as the row shows it
    std::uint64_t nWarteMs;          // the waits after failed tries
    const char* sCaption = nullptr;  // the bus layer's box when every try fails
    const char* sText = nullptr;     // its text (a command's up to its line number)
    unsigned nFlags = 0;
};
void PrintTo(const RecWiederholFall& f, std::ostream* os) { *os << f.sName; }

class RecoWiederholung : public RecoAuslesen, public ::testing::WithParamInterface<RecWiederholFall>
{
};

TEST_P(RecoWiederholung, RetriedWithStartCommAndTheWaitThenPassesOrGivesItsBox)
{
    const RecWiederholFall& f = GetParam();
    if (f.nFehler == 0)
        Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, f.sAusloeser, f.k, true);
    for (unsigned n = 0; n < f.nFehler; ++n)
        Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, f.sAusloeser, f.k + n, false);
    if (f.sCaption)
    {
        Dialogs->Expect(IDOK, f.sCaption);
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = IDOK;
        a.eKind = TUserDialogKind::DetailBox;
        a.sCaptionPart = "Pertano";
        Dialogs->Expect(a);
    }
    const std::uint64_t nVorher = Uhr.SleptMs();
    EXPECT_EQ(Auslesen(), f.sCaption == nullptr);
    EXPECT_EQ(Uhr.SleptMs() - nVorher, f.nWarteMs);

    const auto itAnfang = std::search(Spur.Zeilen.begin(), Spur.Zeilen.end(), f.Spur.begin(), f.Spur.end());
    EXPECT_NE(itAnfang, Spur.Zeilen.end()) << ::testing::PrintToString(Spur.Verdichtet());
    std::vector<TUserDialogRequest> boxen;
    for (const auto& r : Dialogs->Shown())
        if (r.eKind != TUserDialogKind::Progress)
            boxen.push_back(r);
    if (!f.sCaption)
    {
        EXPECT_TRUE(boxen.empty());
        EXPECT_EQ(Sektionen(sDatei.str()).size(), 5u);
        return;
    }
    ASSERT_EQ(boxen.size(), 2u);
    EXPECT_EQ(boxen[0].eKind, TUserDialogKind::MessageBox);
    EXPECT_EQ(Utf8(boxen[0].sCaption), f.sCaption);
    EXPECT_EQ(boxen[0].nFlags, f.nFlags);
    const std::string sText = Utf8(boxen[0].sText);
    if (f.nFlags & MB_ICONERROR)
    {
        ASSERT_TRUE(sText.starts_with(f.sText) && sText.ends_with("\n")) << sText;
        const std::string sZeile = sText.substr(std::strlen(f.sText), sText.size() - std::strlen(f.sText) - 1);
        EXPECT_TRUE(!sZeile.empty() && std::all_of(sZeile.begin(), sZeile.end(), ::isdigit)) << sText;
    }
    else
        EXPECT_EQ(sText, f.sText);
    EXPECT_EQ(boxen[1].eKind, TUserDialogKind::DetailBox);
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
    ErwarteWiederhergestellt();
}

const std::string sDev = "Command AA 49 00 00";
const std::string sStueck = "ReadUserMemBlock 0x6000 11";
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoWiederholung,
    ::testing::Values(
        // The first select-device command (of the configuration table), then its select-memory.
        RecWiederholFall{"CommandOnce", "I", 1, 1, {sDev, "StartComm", sDev, "Command AA 4A 03"}, 5000},
        RecWiederholFall{"CommandTwice", "I", 1, 2,
                         {sDev, "StartComm", sDev, "StartComm", sDev, "Command AA 4A 03"}, 10000},
        // The first piece of the configuration table (after the system information's answer).
        RecWiederholFall{"PieceOnce", "ReadUserMemBlock", 2, 1,
                         {"Command AA 4A 03", sStueck, "StartComm", sStueck, "ReadUserMemBlock 0x600B 11"}, 0},
        RecWiederholFall{"PieceTwice", "ReadUserMemBlock", 2, 2,
                         {"Command AA 4A 03", sStueck, "StartComm", sStueck, "StartComm", sStueck,
                          "ReadUserMemBlock 0x600B 11"}, 0},
        // Three tries, each followed by the wait and StartComm; then the panel is started again.
        RecWiederholFall{"CommandAlways", "I", 1, 0,
                         {"Command AA 41", sDev, "StartComm", sDev, "StartComm", sDev, "StartComm", "Command AA 43 05"},
                         15000, "TRecoKavZielsystem::SelectDevice-Error",
                         "Ets2Cdi->EibWriteUserMemBlock()\nFile: RecoKavZielsystem\nLine: ",
                         unsigned(MB_ICONERROR | MB_SETFOREGROUND)},
        // Three tries at once, each followed by StartComm; no further piece, the panel is started again.
        RecWiederholFall{"PieceAlways", "ReadUserMemBlock", 2, 0,
                         {"Command AA 4A 03", sStueck, "StartComm", sStueck, "StartComm", sStueck, "StartComm",
                          "Command AA 43 05"},
                         0, "TRecoKavZielsystem::GetMemoryData", "EibReadUserMemBlock()",
                         unsigned(MB_ICONINFORMATION | MB_SETFOREGROUND)}),
    [](const ::testing::TestParamInfo<RecWiederholFall>& i) { return std::string(i.param.sName); });

// Step 4: EibStartComm fails: the warning box with its whole text, then false; the line is closed.
TEST_F(RecoAuslesen, StartCommThatFailsWarnsThatTheDeviceIsNotOnTheBus)
{
    Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "StartComm", 1, false);
    Dialogs->Expect(IDOK, Ansi("Fehler beim Auslesen des Gerätes"));
    EXPECT_FALSE(Auslesen());
    const auto shown = Dialogs->Shown();
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [](const auto& r) { return r.eKind == TUserDialogKind::MessageBox; });
    ASSERT_NE(it, shown.end());
    EXPECT_EQ(Utf8(it->sCaption), "Fehler beim Auslesen des Gerätes");
    EXPECT_EQ(Utf8(it->sText),
              "Beim Auslesen des Pertano ist ein Fehler aufgetreten.\n\r\n\r Dies kann die folgenden Ursachen haben:\n\r"
              "- Das Plug-In wurde nicht in der Inbetriebnahme gestartet.\n\r- Die Verbindung zum EIB ist gestört.\n\r"
              "- Das Gerät ist am EIB nicht vorhanden.");
    EXPECT_EQ(it->nFlags, unsigned(MB_ICONWARNING));
    EXPECT_EQ(Spur.Zeilen, (std::vector<std::string>{"SetAddress 1 0x1105", "StartComm", "StopComm"}));
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
}

// A profile key that cannot be read (no ETS2 answers the link) or written back (the profile is a
// folder): false, no box, nothing on the bus.
TEST_F(RecoAuslesen, ProfileThatCannotBeReadOrWrittenFailsWithoutABox)
{
    {
        EtsBridge::TEts2Cdi Ohne(nullptr, "999_Niemand");
        ASSERT_FALSE(Ohne.IsInOrder());
        TRecoKavZielsystem r(&Ohne, 0x1105, Host.Handle(), false, sDatei, false);
        EXPECT_FALSE(r.ReadoutDeviceImage());
    }
    const std::filesystem::path Profil = Umgebung.Ordner() / "plugin" / "317_ID.ini";
    ASSERT_TRUE(std::filesystem::remove(Profil));
    std::filesystem::create_directory(Profil);
    EXPECT_FALSE(Auslesen());
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_TRUE(Spur.Zeilen.empty());
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
}

TEST_F(RecoAuslesen, CancelInTheFirstFlashChunkLeavesNoFileAndThePanelRunning)
{
    // The dialog's start, then Cancel on its first move (the bar at 0, before the first chunk).
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = 0;
    a.eKind = TUserDialogKind::Progress;
    a.sTextPart = Ansi("Raumbediengerät-Parameter (Flash) auslesen.");
    Dialogs->Expect(a);
    a.nAnswer = IDCANCEL;
    Dialogs->Expect(a);
    EXPECT_FALSE(Auslesen());
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
    const auto v = Spur.Verdichtet();
    ASSERT_GE(v.size(), 4u);
    EXPECT_EQ(v[v.size() - 4], "Memory dev 00 01 type 03 0x10000-0x100FF: 11 x23 3");
    EXPECT_EQ(v[v.size() - 3], "Command AA 43 05");
    EXPECT_EQ(v[v.size() - 2], "Command AA 42");
    ErwarteWiederhergestellt();
    // No box; the progress dialog is closed.
    const auto shown = Dialogs->Shown();
    for (const auto& r : shown)
    {
        EXPECT_EQ(r.eKind, TUserDialogKind::Progress) << Utf8(r.sText);
        EXPECT_EQ(Utf8(r.sCaption), "Pertano für Rekonstruktion auslesen");
    }
    EXPECT_EQ(Utf8(shown.back().Field("State")), "stop");
}

// Cancel pressed while the BCU software, an area of one piece, is read over the bus: the press posts
// the stop message at once (the link's wait lets the dialog take it), the check point after the
// piece stops the read-out before the next area, and no file is written.
TEST_F(RecoAuslesen, CancelWhileTheBusReadsAnAreaOfOnePieceLeavesNoFile)
{
    const std::string sBcu = Utf8(Ansi("Die Gruppenadress-Tabelle aus der BCU auslesen."));
    int nGedrueckt = 0;
    bool bGepostet = false;
    Dialogs->fnBeimWarten = [&] {
        const auto shown = Dialogs->Shown();
        if (nGedrueckt > 0 || shown.empty() || Utf8(shown.back().sText) != sBcu ||
            shown.back().Field("State") == AnsiString("stop"))
            return;
        ++nGedrueckt;
        ASSERT_TRUE(shown.back().fnAbbruch);
        shown.back().fnAbbruch();
        MSG m;
        bGepostet = PeekMessage(&m, Host.Handle(), NobexBasic::WM_USER_PROGRESSSTOPEX,
                                NobexBasic::WM_USER_PROGRESSSTOPEX, PM_NOREMOVE) != FALSE;
    };
    EXPECT_FALSE(Auslesen());
    Dialogs->fnBeimWarten = nullptr;
    EXPECT_EQ(nGedrueckt, 1);
    EXPECT_TRUE(bGepostet) << "posted at the press, not at the dialog's next call";
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
    const auto& z = Spur.Zeilen;
    const auto it = std::find(z.begin(), z.end(), "ReadMemBlock 0x116-0x1FA");
    ASSERT_NE(it, z.end());
    EXPECT_EQ(std::find_if(it + 1, z.end(), [](const std::string& s) { return s.rfind("Read", 0) == 0; }), z.end())
        << "nothing is read after the cancelled area";
    ErwarteWiederhergestellt();
    for (const auto& r : Dialogs->Shown())
        EXPECT_EQ(r.eKind, TUserDialogKind::Progress) << Utf8(r.sText);
    EXPECT_EQ(Utf8(Dialogs->Shown().back().Field("State")), "stop");
}

// Cancel pressed while the read-out waits after a bus error: the wait serves the progress dialog,
// the check point after the retried piece stops the read-out, and no file is written.
TEST_F(RecoAuslesen, CancelDuringTheWaitAfterABusErrorLeavesNoFile)
{
    // The BCU software's area, the third memory read of the coupler, times out once.
    Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "ReadMemBlock", 3, false);
    const std::uint64_t nVorher = Uhr.SleptMs();
    int nGedrueckt = 0;
    // Only the wait after an error sleeps, 5 s: a call with the clock advanced less is one from it.
    Dialogs->fnBeimWarten = [&] {
        const std::uint64_t nGewartet = Uhr.SleptMs() - nVorher;
        if (nGedrueckt > 0 || nGewartet == 0 || nGewartet >= 5000)
            return;
        const auto shown = Dialogs->Shown();
        ASSERT_FALSE(shown.empty());
        ASSERT_TRUE(shown.back().fnAbbruch);
        ++nGedrueckt;
        shown.back().fnAbbruch();
    };
    EXPECT_FALSE(Auslesen());
    Dialogs->fnBeimWarten = nullptr;
    EXPECT_EQ(nGedrueckt, 1) << "the wait served the progress dialog";
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
    const auto& z = Spur.Zeilen;
    EXPECT_EQ(std::count(z.begin(), z.end(), "ReadMemBlock 0x116-0x1FA"), 2) << "the area read again after the wait";
    const auto it = std::find(z.rbegin(), z.rend(), "ReadMemBlock 0x116-0x1FA");
    ASSERT_NE(it, z.rend());
    EXPECT_EQ(std::find_if(z.rbegin(), it, [](const std::string& s) { return s.rfind("Read", 0) == 0; }), it)
        << "nothing is read after the retried area";
    ErwarteWiederhergestellt();
    for (const auto& r : Dialogs->Shown())
        EXPECT_EQ(r.eKind, TUserDialogKind::Progress) << Utf8(r.sText);
    EXPECT_EQ(Utf8(Dialogs->Shown().back().Field("State")), "stop");
}

// A cancel during the identification stops at the next check point: no further read, no box, no file,
// the panel restored.
struct RecIdentAbbruch
{
    const char* sName;
    int nVorher;              // earlier step texts of the same wording that are not cancelled
    const char* sSchritt;     // the step whose progress answer is Cancel
    const char* sGelesen;     // the last coupler read that still ran
    const char* sNichtMehr;   // the read that no longer runs
};
void PrintTo(const RecIdentAbbruch& f, std::ostream* os) { *os << f.sName; }

class RecoIdentAbbruch : public RecoAuslesen, public ::testing::WithParamInterface<RecIdentAbbruch>
{
};

TEST_P(RecoIdentAbbruch, StopsAtTheNextCheckPoint)
{
    const RecIdentAbbruch& f = GetParam();
    TScriptedDialogFace::TAnswer a;
    a.eKind = TUserDialogKind::Progress;
    a.sTextPart = Ansi(f.sSchritt);
    for (int i = 0; i < f.nVorher; ++i)
        Dialogs->Expect(a);
    a.nAnswer = IDCANCEL;
    Dialogs->Expect(a);
    EXPECT_FALSE(Auslesen());
    EXPECT_FALSE(std::filesystem::exists(sDatei.str()));
    const auto& z = Spur.Zeilen;
    if (f.sGelesen[0])
    {
        EXPECT_NE(std::find(z.begin(), z.end(), f.sGelesen), z.end()) << f.sGelesen;
    }
    EXPECT_EQ(std::find(z.begin(), z.end(), f.sNichtMehr), z.end()) << f.sNichtMehr;
    ErwarteWiederhergestellt();
    for (const auto& r : Dialogs->Shown())
        EXPECT_EQ(r.eKind, TUserDialogKind::Progress) << Utf8(r.sText);
    EXPECT_EQ(Utf8(Dialogs->Shown().back().Field("State")), "stop");
}

INSTANTIATE_TEST_SUITE_P(
    Schritte, RecoIdentAbbruch,
    ::testing::Values(RecIdentAbbruch{"MaskVersion", 0, "Verbindung zum Gerät aufbauen.", "", "ReadMemBlock 0x10A-0x10A"},
                      RecIdentAbbruch{"SyncRate", 0, "SyncRate auslesen", "ReadMemBlock 0x10A-0x10A",
                                      "ReadMemBlock 0x110-0x110"},
                      RecIdentAbbruch{"ConfigDes", 1, "ConfigDes auslesen", "ReadMemBlock 0x110-0x110",
                                      "ReadMemBlock 0x116-0x1FA"},
                      RecIdentAbbruch{"BootloaderId", 0, "Bootloader-ID auslesen", "ReadMemBlock 0x110-0x110",
                                      "ReadMemBlock 0x116-0x1FA"}),
    [](const auto& i) { return std::string(i.param.sName); });

TEST_F(RecoAuslesen, CommunicationImageNamesTheFileAfterTheAddressReadFromThePanel)
{
    for (std::uint16_t wAdresse : {0x1105, 0x0A0B})
    {
        Bus.Aendern([wAdresse](PanelSim::RecPanelZustand& z) { z.SetPhysAddr(wAdresse); });
        Spur.Zeilen.clear();
        ASSERT_TRUE(Auslesen(true, 0));
        char sz[16];
        std::snprintf(sz, sizeof sz, "%04X.x19", wAdresse);
        EXPECT_EQ(sDatei.str(), (Umgebung.Ordner() / "aus" / sz).string());
        EXPECT_TRUE(std::filesystem::exists(sDatei.str()));
        EXPECT_EQ(Spur.Zeilen[0], "SetAddress 1 0x0000");
        // The address is read after the identification, before the areas.
        const auto it = std::find(Spur.Zeilen.begin(), Spur.Zeilen.end(), "ReadMemBlock 0x117-0x118");
        ASSERT_NE(it, Spur.Zeilen.end());
        EXPECT_EQ(*(it - 1), "ReadUserMemBlock 0xFFD00 6");
        EXPECT_EQ(*(it + 1), "ReadMemBlock 0x116-0x1FA");
        sDatei = SystemPath((Umgebung.Ordner() / "aus" / "Panel.x19").string());
    }
}

TEST_F(RecoAuslesen, CommunicationImageWithAnUnreadableAddressFailsInsteadOfSavingFourZeros)
{
    Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "ReadMemBlock", 3, true);
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = IDOK;
    a.eKind = TUserDialogKind::DetailBox;
    a.sCaptionPart = "Rekonstruktion";
    Dialogs->Expect(a);
    EXPECT_FALSE(Auslesen(true, 0));
    const auto shown = Dialogs->Shown();
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [](const auto& r) { return r.eKind == TUserDialogKind::DetailBox; });
    ASSERT_NE(it, shown.end());
    EXPECT_EQ(Utf8(it->sDetail), "Error reading physical address: reached max repeat.possible causes: heightened "
                                 "bus traffic, activated ets-logging");
    EXPECT_FALSE(std::filesystem::exists(Umgebung.Ordner() / "aus" / "0000.x19"));
    EXPECT_FALSE(std::filesystem::exists(Umgebung.Ordner() / "aus"));
    ErwarteWiederhergestellt();
}

TEST_F(RecoAuslesen, FolderThatCannotBeCreatedWarnsAndStillRestartsThePanel)
{
    Schreiben((Umgebung.Ordner() / "datei").string(), "x");
    sDatei = SystemPath((Umgebung.Ordner() / "datei" / "unter" / "Panel.x19").string());
    Dialogs->Expect(IDOK, "Fehler", "konnte nicht angelegt werden.");
    EXPECT_FALSE(Auslesen());
    const auto shown = Dialogs->Shown();
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [](const auto& r) { return r.eKind == TUserDialogKind::MessageBox; });
    ASSERT_NE(it, shown.end());
    EXPECT_EQ(Utf8(it->sText), "Das Verzeichnis " + (Umgebung.Ordner() / "datei" / "unter").string() +
                                   "/ konnte nicht angelegt werden.");
    EXPECT_EQ(it->nFlags, MB_ICONWARNING);
    // The read-out's own end: watchdog 5, start, StopComm.
    const auto v = Spur.Verdichtet();
    EXPECT_EQ(v[v.size() - 3], "Command AA 43 05");
    EXPECT_EQ(v[v.size() - 2], "Command AA 42");
    ErwarteWiederhergestellt();
}

} // namespace
