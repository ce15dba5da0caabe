// The download in-process against the stand-in with the simulated panel (Host/PanelSim) behind
// it: the same descriptions as against the scripted bus, checked by the panel's own memory model,
// its TP1 counters and its fault injection.
#include "EZielsystem.h"
#include "TClock.h"
#include "TEtsDevice.h"
#include "TFilehandling.h"
#include "THexFileData.h"
#include "TPanelSimBus.h"
#include "TScriptedDialogsGTest.h"
#include "TSynthBeschreibung.h"
#include "TZielsystem.h"
#include "TZsUmgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace KavUlvoZielsystem;
using ZsTest::TSynthBeschreibung;

namespace {

// Runs whole downloads against the simulated panel and compares its memories with the description.
// Panel and folder last for the whole test while each run gets a new facade, so a second run meets
// the ids and the last-image file that the first one left.
class PanelSimDownload : public ::testing::Test
{
protected:
    static TSynthBeschreibung Standard()
    {
        TSynthBeschreibung d;
        d.Fuelle("UserFirmwareBios", 0x0000, 0x00FF, 0x20);
        d.Fuelle("UserFirmwareRBG", 0x9000, 0x9033, 0x40);
        d.Fuelle("UserKonfigTabelle", 0x6000, 0x6023, 0x50);
        d.Fuelle("UserSoftwareUPC", 0x8700, 0x871D, 0x60);
        // Starts at 6 because device 0's project id occupies 2-5 of the same EEPROM.
        d.Fuelle("UserSoftwareUPCEEPROM", 0x0006, 0x0010, 0x70);
        d.Fuelle("UserSoftwareRBG", 0x10000, 0x10120, 0x80);
        d.Fuelle("UserSoftwareRBGEEPROM", 0x0100, 0x0140, 0x90);
        d.Setze("BcuSoftware", 0x0116, 0x05);
        d.Fuelle("BcuSoftware", 0x0120, 0x012F, 0xA0);
        return d;
    }

    // A fresh facade on the shared link: what a run knows about the panel it must read again. The
    // new address 0x1105 is the one the tests expect in the panel afterwards.
    std::unique_ptr<TZielsystem> Neu()
    {
        auto p = std::make_unique<TZielsystem>(&Umgebung.Link(), false);
        p->SetMedium(mdEib);
        p->SetNewPhysAddr(0x1105);
        p->SetOldPhysAddr(0xFFFF);
        p->SetMode(3);
        return p;
    }

    // The order matters: the description is parsed before the segments are used, and the project
    // id is read before the last image is loaded. The ASSERT only leaves this method, so callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Lauf(const TSynthBeschreibung& d)
    {
        z = Neu();
        const std::string s = d.Text();
        z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
        ASSERT_TRUE(z->ProgPhysAddress());
        TEtsDevice& t = *z->pEtsDevice;
        t.Einlesen();
        z->Connect();
        // A running application refuses the selection of a device, so it is stopped first.
        z->ApplicationStop("");
        z->SelectDevice(1, "");
        z->ProjectIdRead("");
        t.DatenReadFromFile("");
        t.DatenErfassen();
        t.Download(dlmFast);
        z->ApplicationStart("");
        z->Disconnect();
        // Comes last, so an exception in any step above skips it and the former last-image file
        // stays as it was.
        t.DatenWriteToFile("");
    }

    // The panel's memories hold the images (the fill byte where an image has none), the coupler
    // the written bytes, each device the new project id.
    void ErwarteGleich(const TSynthBeschreibung& d)
    {
        // The expected bytes are collected in a map first and compared afterwards, so where
        // windows overlap only the final value of an address counts.
        const PanelSim::RecPanelZustand p = Bus.GetZustand();
        // Windows in the order of the layout: the application window over the plug-in window's start.
        std::map<std::pair<int, std::uint32_t>, std::uint8_t> soll;
        for (const auto& r : TSynthBeschreibung::Layout())
        {
            bool bBenutzt = false;
            for (const char* h : r.HexSektionen)
                bBenutzt |= !d.Bytes(h).empty();
            // A window without any bytes in the description is left out of the comparison. The
            // coupler's window is left out too, as only its written bytes are compared, further
            // down.
            if (!bBenutzt || std::string(r.sName) == "Device0BcuEeprom")
                continue;
            // The digit is the seventh character: "Device1" gives 1. Flash and EEPROM of device 0
            // then have the indices 1 and 2, those of device 1 have 3 and 4.
            const int nDev = r.sDevice[6] - '0';
            const bool bEeprom = std::string(r.sName).find("Eeprom") != std::string::npos;
            const int nSpeicher = 1 + nDev * 2 + (bEeprom ? 1 : 0);
            // The fill byte goes over the whole window first and the image's bytes over it, so
            // gaps in the image are checked as well.
            for (std::uint32_t a = r.dwStart; a <= r.dwEnd; ++a)
                soll[{nSpeicher, a}] = r.bInit;
            for (const char* h : r.HexSektionen)
                for (auto [a, b] : d.Bytes(h))
                    soll[{nSpeicher, a}] = b;
        }
        int nFalsch = 0;
        for (auto [k, b] : soll)
        {
            // Device 0's project id lies in its EEPROM at 2-5, inside the application window.
            if (k.first == 2 && k.second >= 2 && k.second <= 5)
                continue;
            const PanelSim::RecSpeicher& m = p.speicher[k.first];
            // The counter only moves on a mismatch, so the first five wrong bytes are reported and
            // a wholly wrong memory doesn't flood the output.
            if (m.At(k.second) != b && nFalsch++ < 5)
                ADD_FAILURE() << m.pszName << " " << std::hex << k.second << ": " << int(m.At(k.second))
                              << " instead of " << int(b);
        }
        for (auto [a, b] : d.Bytes("BcuSoftware"))
            EXPECT_EQ(p.Koppler().At(a), b) << std::hex << a;
        // The ids are read back through a second facade, which also covers the bytes 2-5 skipped
        // above. The application is stopped for the selections and started again afterwards, so
        // the check leaves it running.
        auto y = Neu();
        y->ApplicationStop("");
        for (std::uint16_t wDev : {0, 1})
        {
            y->SelectDevice(wDev, "");
            y->ProjectIdRead("");
            EXPECT_EQ(y->dwProjektId, z->dwNewProjektId) << "device " << wDev;
        }
        y->ApplicationStart("");
    }

    // Returns the last-image file for an id as raw bytes, or "" if there is no such file.
    std::string Lim(std::uint32_t id) const
    {
        std::ifstream f(Umgebung.Ordner() / TFilehandling::MakeFileName(id).str(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // The declaration order counts: Umgebung takes a reference to Bus and must come after it, and
    // z uses the link in Umgebung, so it stands last and is destroyed first.
    TTestClock Uhr;
    TScriptedDialogsGuard Dialogs;
    PanelSim::TPanelSimBus Bus{PanelSim::RecPanelZustand::Neu(0x3D), 0x3D};
    ZsTest::TZsUmgebung Umgebung{Bus};
    std::unique_ptr<TZielsystem> z;
};

TEST_F(PanelSimDownload, NewPanelThenAOneByteChangeInFastMode)
{
    TSynthBeschreibung d = Standard();
    ASSERT_NO_FATAL_FAILURE(Lauf(d));
    ErwarteGleich(d);
    EXPECT_EQ(Bus.GetZustand().PhysAddr(), 0x1105);

    // Device 1's flash window starts at 0x10000 with clusters of one 0x100-byte page, so 0x10105
    // touches only the cluster 0x10100-0x101FF: one 'E' and one page.
    d.Setze("UserSoftwareRBG", 0x10105, 0x77);
    // The counters run on from the first download, so only the difference belongs to the second.
    const auto vorher = Bus.GetZustand().zaehler;
    ASSERT_NO_FATAL_FAILURE(Lauf(d));
    const auto nachher = Bus.GetZustand().zaehler;
    ErwarteGleich(d);
    EXPECT_EQ(nachher.Aufrufe("E") - vorher.Aufrufe("E"), 1u);
    EXPECT_EQ(nachher.Aufrufe("Seite") - vorher.Aufrufe("Seite"), 1u);
}

// One cluster with one byte, as calls and as telegrams on the line: watchdog 'C', 'I', 'J', 'E', the
// page procedure, the bus restarted (T_Connect), 'F', 'D' with its answer.
TEST_F(PanelSimDownload, GoldenTelegramTraceOfACluster)
{
    // No address is programmed in this test, so the panel is given the one that Neu() sets in the
    // facade.
    Bus.Aendern([](PanelSim::RecPanelZustand& s) { s.SetPhysAddr(0x1105); });
    auto y = Neu();
    y->Connect();
    y->ApplicationStop("");
    std::string sSpur;
    // Set after connecting and stopping, so that the trace holds nothing but the cluster.
    Bus.SetSpur([&](const std::string& s) { sSpur += s + "\n"; });
    THexFileData img(0x6000, 0x60FF, 0, 0xFF, 0);
    img.Insert(0x6005, static_cast<std::uint8_t>(0x42));
    ASSERT_TRUE(y->DownloadBlock(&img, 1, 0x100, edmInit, 0, smtApplication, mtFlash));
    // The callback refers to sSpur, which is destroyed before y and Bus, so it is taken out here.
    Bus.SetSpur(nullptr);
    // Read as binary and compared exactly: the file needs a plain "\n" after every line, the last
    // one included.
    std::ifstream f(std::string(KAV_TEST_DATA_DIR) + "/ClusterTelegramme.txt", std::ios::binary);
    std::ostringstream soll;
    soll << f.rdbuf();
    EXPECT_EQ(sSpur, soll.str());
    EXPECT_EQ(Bus.GetZustand().speicher[1].At(0x6005), 0x42);
}

// One fault and the outcome expected of a download that meets it. The four members after the name
// go to FehlerSetzen as they are.
struct RecSimFehler
{
    const char* sName;
    PanelSim::TEnumFehlerArt::TEnum eArt;
    const char* sAusloeser;
    std::uint64_t k;
    bool bImmer;
    const char* sErwartet;   // nullptr: success
    bool bBox = false;       // the unreachable coupler's message box comes first
};

// Found by GoogleTest through the argument's namespace; without it a failing case would print the
// struct's raw bytes instead of its name.
void PrintTo(const RecSimFehler& f, std::ostream* os) { *os << f.sName; }

class PanelSimFehler : public PanelSimDownload, public ::testing::WithParamInterface<RecSimFehler>
{
};

// Three runs: a clean one that leaves a good last image, one with the fault, and one without it
// again, which has to bring the panel to the description whatever the second left behind.
TEST_P(PanelSimFehler, SucceedsOrFailsWithTheFileUnchanged)
{
    const RecSimFehler& f = GetParam();
    TSynthBeschreibung d = Standard();
    ASSERT_NO_FATAL_FAILURE(Lauf(d));
    const std::uint32_t idAlt = z->dwNewProjektId;
    const std::string sLim = Lim(idAlt);
    // One change below 0x10000 and one above, so that both devices have flash to write while the
    // fault is set.
    d.Setze("UserSoftwareRBG", 0x10105, 0x77);
    d.Setze("UserSoftwareUPC", 0x8705, 0x78);
    Bus.FehlerSetzen(f.eArt, f.sAusloeser, f.k, f.bImmer);
    // The box opens inside the run, so its answer has to be lined up beforehand.
    if (f.bBox)
        Dialogs->Expect(IDOK, "Zielsystem", "BCU nicht zu erreichen"_ansi);
    // Stays empty if nothing is thrown, so an expected error that fails to appear is caught by the
    // comparison below.
    std::string sFehler;
    try
    {
        Lauf(d);
    }
    catch (const EZielsystem& e)
    {
        sFehler = e.sText.str();
    }
    if (f.sErwartet)
    {
        // The table's texts are UTF-8 and the error's text is ANSI: the "ü" in "prüfen" is two
        // bytes in one and a single byte in the other, so the text is converted first.
        EXPECT_EQ(sFehler, Utf8ToAnsi(f.sErwartet).str());
        EXPECT_EQ(Lim(idAlt), sLim);
    }
    else
    {
        EXPECT_EQ(sFehler, "");
        ErwarteGleich(d);
    }
    // Removes faults that are permanent or have not struck yet, which would otherwise hit the last
    // run.
    Bus.Aendern([](PanelSim::RecPanelZustand& s) { s.vFehler.clear(); });
    ASSERT_NO_FATAL_FAILURE(Lauf(d));
    ErwarteGleich(d);
}

using FA = PanelSim::TEnumFehlerArt;

// Cases with nullptr are faults that the download has to overcome by itself; the others name the
// error that reaches the caller. The first 'O' invalidates the project id and a later one writes
// the new id, hence the 2 in IdWriteCorruptAlways. Names become part of the test names, so they
// must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PanelSimFehler,
    ::testing::Values(RecSimFehler{"BadSumOnce", FA::Badsum, "D", 1, false, nullptr},
                      RecSimFehler{"BusyTelegram", FA::Busy, "telegram", 40, false, nullptr},
                      RecSimFehler{"PageTimeoutOnce", FA::Timeout, "Seite", 1, false, nullptr},
                      // The restarted panel runs its application again, which refuses the selection of
                      // every later attempt: the download fails and leaves the last image as it was.
                      RecSimFehler{"PageResetOnce", FA::Reset, "Seite", 1, false,
                                   "Download konnte nicht korrekt beendet werden!"},
                      RecSimFehler{"WindowCorruptOnce", FA::Corrupt, "E", 1, false, nullptr},
                      RecSimFehler{"PageLinkLostAlways", FA::Linklost, "Seite", 1, true,
                                   "Download konnte nicht korrekt beendet werden!"},
                      RecSimFehler{"BadSumAlways", FA::Badsum, "D", 1, true,
                                   "Download konnte nicht korrekt beendet werden!"},
                      RecSimFehler{"ConnectTimeoutAlways", FA::Timeout, "ReadMemBlock", 1, true,
                                   "BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse.", true},
                      RecSimFehler{"StopBusyOnce", FA::Busy, "A", 1, false, nullptr},
                      RecSimFehler{"IdInvalidationTimeoutOnce", FA::Timeout, "O", 1, false, nullptr},
                      RecSimFehler{"IdWriteCorruptAlways", FA::Corrupt, "O", 2, true,
                                   "Fehler in der Zielsystem-Kommunikation"},
                      RecSimFehler{"CouplerProcedureTimeoutOnce", FA::Timeout, "Koppler", 1, false,
                                   "Download konnte nicht korrekt beendet werden!"},
                      RecSimFehler{"WindowCloseBusyOnce", FA::Busy, "F", 1, false, nullptr},
                      RecSimFehler{"StartTimeoutAlways", FA::Timeout, "B", 1, true,
                                   "Fehler in der Zielsystem-Kommunikation"}),
    [](const ::testing::TestParamInfo<RecSimFehler>& info) { return std::string(info.param.sName); });

} // namespace
