// The download of a description into the scripted panel: device tree, segment fall-back, cluster
// and page transfer, coupler image, last-image file - the cases of a new panel, a one-byte change,
// a checksum wrong in every mode, a golden trace of one cluster and the fault matrix.
#include "ZsBusTest.h"

#include "SysUtils.h"
#include "TADM1.h"
#include "TDownloadEib.h"
#include "TDownloadEibBcu1.h"
#include "TDownloadEibPage.h"
#include "TEtsDevice.h"
#include "TFilehandling.h"
#include "THexFileData.h"
#include "TSynthBeschreibung.h"
#include "TZielsystemLog.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace KavUlvoZielsystem;
using ZsTest::TSkriptBus;
using ZsTest::TSynthBeschreibung;

namespace {

TSkriptBus::RecFehler Summe(int nAb, bool bDauerhaft)
{
    TSkriptBus::RecFehler f{"cmd:D", nAb, 0, bDauerhaft};
    f.bFalscheSumme = true;
    return f;
}

class Download : public ZsTest::ZsBusTest
{
protected:
    // A description with bytes in every memory: the firmware, drivers above the application window,
    // the application up to its last byte, both EEPROMs and the coupler.
    static TSynthBeschreibung Standard()
    {
        TSynthBeschreibung d;
        d.Fuelle("UserFirmwareBios", 0x0000, 0x01FF, 0x20);
        d.Fuelle("UserFirmwareRBG", 0x9000, 0x9033, 0x40);
        d.Fuelle("UserKonfigTabelle", 0x6000, 0x6023, 0x50);
        d.Fuelle("UserSoftwareUPC", 0x8700, 0x871D, 0x60);
        d.Fuelle("UserSoftwareUPCEEPROM", 0x0002, 0x0010, 0x70);
        d.Fuelle("UserSoftwareRBG", 0x10000, 0x10120, 0x80);
        d.Fuelle("UserSoftwareRBGEEPROM", 0x0100, 0x0140, 0x90);
        d.Setze("BcuSoftware", 0x0116, 0x05);
        d.Fuelle("BcuSoftware", 0x0120, 0x012F, 0xA0);
        return d;
    }

    std::string LimDatei(std::uint32_t id) const
    {
        return (Umgebung.Ordner() / TFilehandling::MakeFileName(id).str()).string();
    }
    static std::string Lies(const std::string& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // One download as the panel front runs it; the facade stays for inspection.
    void Lauf(const TSynthBeschreibung& d, TEnumDownloadMode eMode = dlmFast) { Lauf(d.Text(), eMode); }
    void Lauf(const std::string& sText, TEnumDownloadMode eMode = dlmFast)
    {
        z = Neu();
        z->pDescription->WriteBuffer(sText.data(), static_cast<int>(sText.size()));
        TEtsDevice& t = *z->pEtsDevice;
        t.Einlesen();
        z->Connect();
        z->ApplicationStop("");
        z->SelectDevice(1, "");
        z->ProjectIdRead("");
        if (!t.DatenReadFromFile(""))
            for (auto& dev : t.ListDevice)
                for (auto& s : dev->ListSpeicher)
                    s->bOldDataAusDatei = false;
        t.DatenErfassen();
        if (fnVorDownload)
            fnVorDownload(*z);
        t.Download(eMode);
        z->ApplicationStart("");
        z->Disconnect();
        t.DatenWriteToFile("");
    }

    // The panel holds the description's images: every window byte of device memory (the fill byte
    // where the image has none), the coupler's written bytes.
    void ErwarteGleich(const TSynthBeschreibung& d)
    {
        std::map<std::pair<int, std::uint32_t>, std::uint8_t> soll;   // (memory key, address)
        for (const auto& r : TSynthBeschreibung::Layout())
        {
            bool bBenutzt = false;
            for (const char* h : r.HexSektionen)
                bBenutzt |= !d.Bytes(h).empty();
            if (!bBenutzt || std::string(r.sName) == "Device0BcuEeprom")
                continue;
            const int nDev = r.sDevice[6] - '0';
            const int nKey = nDev * 2 + (std::string(r.sName).find("Eeprom") != std::string::npos ? 1 : 0);
            for (std::uint32_t a = r.dwStart; a <= r.dwEnd; ++a)
                soll[{nKey, a}] = r.bInit;
            for (const char* h : r.HexSektionen)
                for (auto [a, b] : d.Bytes(h))
                    soll[{nKey, a}] = b;
        }
        int nFalsch = 0;
        for (auto [k, b] : soll)
        {
            const int nDev = k.first / 2;
            const auto& m = k.first % 2 ? Bus.Eeprom[nDev] : Bus.Flash[nDev];
            const std::uint32_t dwBasis = k.first % 2 ? 0 : TSkriptBus::FlashBasis(nDev);
            if (m[k.second - dwBasis] != b && nFalsch++ < 5)
                ADD_FAILURE() << "device " << nDev << (k.first % 2 ? " EEPROM " : " flash ") << std::hex << k.second
                              << ": " << int(m[k.second - dwBasis]) << " instead of " << int(b);
        }
        for (auto [a, b] : d.Bytes("BcuSoftware"))
        {
            if (a != 0x10D && (a < 0x101 || a > 0x104) && a != 0x117 && a != 0x118 && a != 0x1FF)
            {
                EXPECT_EQ(Bus.Bcu[a - 0x100], b) << std::hex << a;
            }
        }
        EXPECT_EQ(Bus.Bcu[0x0D], 0xFF);
        for (const auto& dev : z->pEtsDevice->ListDevice)
            EXPECT_EQ(Bus.dwProjektId[dev->wDeviceNr & 1], z->dwNewProjektId) << "device " << dev->wDeviceNr;
    }

    int Befehle(char c) const
    {
        int n = 0;
        for (const auto& b : Bus.Befehle)
            n += b[1] == c;
        return n;
    }

    std::unique_ptr<TZielsystem> z;
    std::function<void(TZielsystem&)> fnVorDownload;
};

TEST_F(Download, NewPanelHoldsTheImagesAndTheNewId)
{
    const TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    ErwarteGleich(d);
    // Device 1 first, its flash segment with the window, the last attempt's initialisation (normal
    // mode on a new panel) and the patched bytes as Intel HEX.
    const std::string sLim = Lies(LimDatei(z->dwNewProjektId));
    EXPECT_EQ(sLim.substr(0, 146), "<Device1ApplicationFlash>\r\n"
                                   "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize\r\n"
                                   "Data: 10000 1DDFF 0 1 0 1 100\r\n:020000040001F9\r\n");
    EXPECT_NE(sLim.find(":00000001FF\r\n</Device1ApplicationFlash>\r\n\r\n<Device1ApplicationEeprom>"),
              std::string::npos);
    const std::uint32_t id = z->dwNewProjektId;
    auto y = Neu();
    y->SelectDevice(1, "");
    y->ProjectIdRead("");
    EXPECT_EQ(y->dwProjektId, id);
}

// The debug switch "Debug No Download for"/"Device0": device 0 is neither written nor given a new
// project id (the switch is logged and stands in the profile), device 1 is downloaded, and device 0's
// segments still go into the last-image file.
TEST_F(Download, DebugSwitchLeavesADeviceOut)
{
    Umgebung.SetzeProfil("Debug No Download for", "Device0", "1");
    const TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    EXPECT_EQ(Bus.dwProjektId[0], 0xFFFFFFFFu);
    EXPECT_EQ(Bus.dwProjektId[1], z->dwNewProjektId);
    EXPECT_EQ(Bus.Flash[0][0x6000], 0xFF);
    EXPECT_EQ(Bus.Flash[1][0], 0x80);
    EXPECT_NE(Umgebung.Log().find(":   DEBUG NODOWNLOAD: Device0\n"), std::string::npos);
    EXPECT_EQ(Umgebung.Log().find("DEBUG NODOWNLOAD: Device1"), std::string::npos);
    EXPECT_NE(Umgebung.Profil().find("Device1=0"), std::string::npos) << Umgebung.Profil();
    EXPECT_NE(Lies(LimDatei(z->dwNewProjektId)).find("<Device0ApplicationFlash>"), std::string::npos);
}

TEST_F(Download, FastAfterAOneByteChangeOpensOneCluster)
{
    TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    const std::uint32_t idAlt = z->dwNewProjektId;
    d.Setze("UserSoftwareRBG", 0x10105, 0x77);
    Bus.Befehle.clear();
    ASSERT_NO_THROW(Lauf(d));
    EXPECT_EQ(Befehle('E'), 1);
    EXPECT_EQ(Befehle('D'), 1);
    ErwarteGleich(d);
    EXPECT_FALSE(std::filesystem::exists(LimDatei(idAlt)));
    EXPECT_TRUE(std::filesystem::exists(LimDatei(z->dwNewProjektId)));
}

TEST_F(Download, ChecksumWrongInEveryModeFallsBackTwiceThenFails)
{
    TSynthBeschreibung d;
    d.Fuelle("UserSoftwareRBG", 0x10000, 0x10010, 0x80);
    ASSERT_NO_THROW(Lauf(d));
    const std::string sLim = Lies(LimDatei(z->dwNewProjektId));
    d.Setze("UserSoftwareRBG", 0x10005, 0x77);
    TSkriptBus::RecFehler f{"cmd:D", 1, 0, true};
    f.bFalscheSumme = true;
    Bus.Fehler(f);
    EXPECT_EQ(Fehler([&] { Lauf(d); }), "Download konnte nicht korrekt beendet werden! | ");
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find("-->-->-->-->--> dlmFast => dlmNormal <--<--<--<--<--"), std::string::npos);
    EXPECT_NE(sLog.find("-->-->-->-->--> dlmNormal => dlmAlles <--<--<--<--<--"), std::string::npos);
    EXPECT_EQ(Lies(LimDatei(Bus.dwProjektId[1] == 0xFFFFFFFFu ? z->dwProjektId : 0)), sLim);
}

// One cluster with one byte: watchdog, device, memory, window, the page's procedure, the bus
// restarted before the window closes, the device's sum.
TEST_F(Download, GoldenTraceOfACluster)
{
    auto y = Neu();
    y->Connect();
    Bus.Trace().clear();
    THexFileData img(0x6000, 0x60FF, 0, 0xFF, 0);
    img.Insert(0x6005, static_cast<std::uint8_t>(0x42));
    ASSERT_TRUE(y->DownloadBlock(&img, 1, 0x100, edmInit, 0, smtApplication, mtFlash));
    EXPECT_EQ(Bus.Trace(), (std::vector<std::string>{"cmd C FF", "cmd I 0000", "cmd J 03", "cmd E 006000 000100 01 FF",
                                                     "Procedure 3A:0005+1 39:FFC00+2", "StartComm", "cmd F",
                                                     "cmd D 006000 000100"}));
    EXPECT_EQ(Bus.Flash[0][0x6005], 0x42);
}

// An image without marked bytes: the watchdog and the selections go out, no window and no sum. A
// page that fails: its error passes on and the window stays as it is, without 'F' or sum.
TEST_F(Download, TracesOfAnEmptyImageAndOfAFailedPage)
{
    struct
    {
        const char* sName;
        bool bByte;
        bool bSeiteFehlt;
        std::vector<std::string> Trace;
    } const aFaelle[] = {
        {"empty image", false, false, {"cmd C FF", "cmd I 0000", "cmd J 03"}},
        {"failed page", true, true, {"cmd C FF", "cmd I 0000", "cmd J 03", "cmd E 006000 000100 01 FF"}},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        Bus.KeineFehler();
        auto y = Neu();
        y->Connect();
        Bus.Trace().clear();
        THexFileData img(0x6000, 0x60FF, 0, 0xFF, 0);
        if (f.bByte)
            img.Insert(0x6005, static_cast<std::uint8_t>(0x42));
        if (f.bSeiteFehlt)
        {
            Bus.Fehler({"ExecuteProcedure", 1, 5, true});
            EXPECT_THROW(y->DownloadBlock(&img, 1, 0x100, edmInit, 0, smtApplication, mtFlash), EPageChkSum);
        }
        else
            EXPECT_TRUE(y->DownloadBlock(&img, 1, 0x100, edmInit, 0, smtApplication, mtFlash));
        std::vector<std::string> Befehle;
        for (const std::string& t : Bus.Trace())
            if (t.rfind("cmd ", 0) == 0)
                Befehle.push_back(t);
        EXPECT_EQ(Befehle, f.Trace);
    }
}

// The panel's sum not ready yet: it answers the echo AA 44, which is asked again at once. Three busy
// answers, then the sum: the cluster passes after four questions, with three error lines. Twelve in a
// row: "ERROR: e2i-Wiederholungs-Abbruch!" and the download error with the last checksum line. The
// transfer's object logs its end.
TEST_F(Download, BusyChecksumAnswerIsAskedAgainUpToElevenTimes)
{
    struct
    {
        const char* sName;
        int nBeschaeftigt;
        int nFragen;
        const char* sFehler;
    } const aFaelle[] = {
        {"busy three times", 3, 4, ""},
        {"busy twelve times", 12, 12, "Download-EIB | 16-Bit-Checksummen: ETS=0x%04X  Device=0xAA44"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        Bus.KeineFehler();
        auto y = Neu();
        y->Connect();
        THexFileData img(0x6000, 0x60FF, 0, 0xFF, 0);
        img.Insert(0x6005, static_cast<std::uint8_t>(0x42));
        const std::uint16_t h = img.Checksumme16Bit(0x6000, 0x100, 0xFFFF);
        Bus.Fehler({.sArt = "cmd:D", .nAb = 1, .bBeschaeftigt = true, .nMal = f.nBeschaeftigt});
        AnsiString sFehler;
        sFehler.printf(f.sFehler, h);
        EXPECT_EQ(Fehler([&] { y->DownloadBlock(&img, 1, 0x100, edmInit, 0, smtApplication, mtFlash); }),
                  sFehler.str());
        EXPECT_EQ(Bus.Anzahl("cmd:D"), f.nFragen);
        y.reset();
        const std::string sLog = Umgebung.Log();   // this facade's run: the log starts anew with each
        AnsiString sZeile;
        sZeile.printf("ERROR: 16-Bit-Checksummen: ETS=0x%04X Device=0xAA44", h);   // the log makes runs of blanks one
        std::size_t n = 0;
        for (std::size_t i = sLog.find(sZeile.str()); i != std::string::npos; i = sLog.find(sZeile.str(), i + 1))
            ++n;
        EXPECT_EQ(n, std::size_t(std::min(f.nBeschaeftigt, 12)));
        EXPECT_EQ(sLog.find("ERROR: e2i-Wiederholungs-Abbruch!") != std::string::npos, *f.sFehler != 0);
        EXPECT_NE(sLog.find("*** TDownloadEib::~TDownloadEib"), std::string::npos);
    }
}

// Cluster geometry: the application window in 40 clusters, the last one clipped; a window inside
// one cluster opened at its own start.
TEST_F(Download, ClustersOfAWindow)
{
    auto y = Neu();
    y->Connect();
    THexFileData app(0x6000, 0x871D, 0, 0xFF, 0);
    for (std::uint32_t a = 0x6000; a <= 0x871D; a += 0x80)
        app.Insert(a, static_cast<std::uint8_t>(a >> 4));
    app.Insert(0x871D, static_cast<std::uint8_t>(0x1D));
    Bus.Befehle.clear();
    ASSERT_TRUE(y->DownloadBlock(&app, 1, 0x100, edmInit, 0, smtApplication, mtFlash));
    EXPECT_EQ(Befehle('E'), 40);
    EXPECT_EQ(Bus.Befehle[Bus.Befehle.size() - 3],
              (std::vector<std::uint8_t>{0xAA, 0x45, 0x00, 0x87, 0x00, 0x00, 0x00, 0x1E, 0x01, 0xFF}));
    THexFileData ee(0x0002, 0x0055, 0, 0xFF, 0);
    ee.Insert(0x0010, static_cast<std::uint8_t>(0x42));
    Bus.Trace().clear();
    y->dwBytesToWrite = y->dwBytesWritten = 0;   // as the segment download sets them
    ASSERT_TRUE(y->DownloadBlock(&ee, 1, 0x100, edmInit, 0, smtApplication, mtEeprom));
    EXPECT_NE(std::find(Bus.Trace().begin(), Bus.Trace().end(), "cmd E 000002 000054 01 FF"), Bus.Trace().end());
    EXPECT_EQ(Bus.Eeprom[0][0x10], 0x42);
    EXPECT_NE(Umgebung.Log().find("ANZEIGE: Adresse=0x00002: Daten=0/0 - 0.0%"), std::string::npos);
}

// Four pages to a cluster and an image window that ends in the cluster's first page or starts in its
// last: the pages further outside the window than the next one have nothing to write, like the page
// just outside, and the cluster is written and verified.
TEST_F(Download, PagesFurtherOutsideTheWindowHaveNothingToWrite)
{
    auto y = Neu();
    y->Connect();
    for (const std::uint32_t dwByte : {0x6010u, 0x63F0u})
    {
        SCOPED_TRACE(dwByte);
        THexFileData img(dwByte & ~0xFFu, (dwByte & ~0xFFu) + 0xFF, 0, 0xFF, 0);
        img.Insert(dwByte, static_cast<std::uint8_t>(0x5A));
        for (std::uint32_t a = 0x6000; a < 0x6400; a += 0x100)
        {
            TDownloadEibPage page(y.get(), &img, a, 0x100, static_cast<std::uint8_t>((a - 0x6000) >> 8));
            EXPECT_EQ(page.dwDataToWrite, a == (dwByte & ~0xFFu) ? 1u : 0u) << std::hex << a;
        }
    }
    THexFileData img(0x6000, 0x60FF, 0, 0xFF, 0);
    img.Insert(0x6010, static_cast<std::uint8_t>(0x5A));
    Bus.Befehle.clear();
    ASSERT_TRUE(y->DownloadBlock(&img, 4, 0x100, edmInit, 0, smtApplication, mtFlash));
    EXPECT_EQ(Befehle('E'), 1);
    EXPECT_EQ(Bus.Flash[0][0x6010], 0x5A);
}

// The segment download's modes on a segment the panel front makes itself.
TEST_F(Download, ModesOfOneSegment)
{
    auto y = Neu();
    y->Connect();
    y->ApplicationStop("");
    TSpeicher s(y.get(), "Device0ApplicationFlash", 0, smtApplication, mtFlash);
    s.SetMemoryTyp(0, smtApplication, mtFlash, 0x6000, 0x60FF, 0, 0xFF, 0, edmCopy, 1, 0x100);
    for (std::uint32_t a = 0x6000; a < 0x6010; ++a)
        s.NewData->Insert(a, static_cast<std::uint8_t>(0xFF));

    // Marked bytes that all equal the fill byte: normal mode writes nothing.
    Bus.Befehle.clear();
    s.Download(dlmNormal);
    EXPECT_EQ(Befehle('E'), 0);
    // Everything: the whole window.
    s.Download(dlmAlles);
    EXPECT_EQ(Befehle('E'), 1);
    EXPECT_EQ(y->eDownloadMode, dlmAlles);
    // No download: nothing sent, the facade's mode unchanged.
    Bus.Befehle.clear();
    s.Download(dlmNoDownload);
    EXPECT_TRUE(Bus.Befehle.empty());
    EXPECT_EQ(y->eDownloadMode, dlmAlles);
    // The old image belongs to another project than the panel reports: normal mode.
    s.OldData->Insert(0x6000, static_cast<std::uint8_t>(0x11));
    s.bOldDataAusDatei = true;
    s.dwIstProjectId = 0x11;
    y->dwProjektId = 0x22;
    s.Download(dlmFast);
    EXPECT_EQ(y->eDownloadMode, dlmNormal);
    EXPECT_NE(Umgebung.Log().find("Fast->Normal: ProjektId.dwIst != dwIstProjectId"), std::string::npos);
}

// A segment's refusals and its switch before the first attempt: a kind outside 0..4 and a mode
// outside 1, 2, 3 and 99 are refused before anything is sent; fast mode against an old image without
// a marked byte goes to normal mode before its first attempt, so no fast attempt is made.
TEST_F(Download, SegmentRefusalsAndFastWithoutAnOldImage)
{
    auto y = Neu();
    y->Connect();
    y->ApplicationStop("");
    auto Segment = [&](TEnumSegmentTyp eSeg) {
        auto p = std::make_unique<TSpeicher>(y.get(), "Device0ApplicationFlash", 0, eSeg, mtFlash);
        p->SetMemoryTyp(0, eSeg, mtFlash, 0x6000, 0x60FF, 0, 0xFF, 0, edmCopy, 1, 0x100);
        p->NewData->Insert(0x6000, static_cast<std::uint8_t>(0x42));
        p->bOldDataAusDatei = true;
        return p;
    };
    Bus.Befehle.clear();
    EXPECT_EQ(Fehler([&] { Segment(static_cast<TEnumSegmentTyp>(5))->Download(dlmNormal); }), "Segment unknown! | ");
    EXPECT_EQ(Fehler([&] { Segment(smtApplication)->Download(static_cast<TEnumDownloadMode>(5)); }),
              "unbekannter DownloadMode | ");
    EXPECT_TRUE(Bus.Befehle.empty());

    const std::size_t nVorher = Umgebung.Log().size();
    Segment(smtApplication)->Download(dlmFast);
    EXPECT_EQ(y->eDownloadMode, dlmNormal);
    EXPECT_EQ(Befehle('E'), 1);
    EXPECT_EQ(Bus.Flash[0][0x6000], 0x42);
    const std::string sLog = Umgebung.Log().substr(nVorher);
    const std::size_t nWechsel = sLog.find("OldData->PatchAnzahl() == 0: wechsel DownloadMode: NORMAL\n");
    ASSERT_NE(nWechsel, std::string::npos) << sLog;
    EXPECT_NE(sLog.find("aktueller DownloadMode: Normal\n", nWechsel), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("Download Normal: CPU0 / Application / Flash\n", nWechsel), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("Download Fast:"), std::string::npos) << sLog;
}

// Mended: the coupler keeps the image's group-table length; 01 goes by a direct write of its own.
TEST_F(Download, CouplerKeepsTheImagesGroupTableLength)
{
    TSynthBeschreibung d;
    d.Setze("BcuSoftware", 0x0116, 0x05);
    d.Setze("BcuSoftware", 0x0104, 0x99);   // never written
    ASSERT_NO_THROW(Lauf(d));
    EXPECT_EQ(Bus.Bcu[0x16], 0x05);
    EXPECT_EQ(Bus.Bcu[0x04], 0x3D);
    bool bDirekt = false;
    for (const auto& s : Bus.Trace())
        bDirekt |= s.find("Procedure 09:010D+1 0A:0116=01 09:0100+256 0A:010D=FF") == 0;
    EXPECT_TRUE(bDirekt);
}

// The coupler image's preparation: the bytes that are never written are not counted, 0x10D is the
// image's 00; a further preparation replaces the procedure; a window that does not reach 0x1FF is
// refused before a procedure is built.
TEST_F(Download, CouplerPreparationCountsOnlyWhatIsWritten)
{
    auto y = Neu();
    y->Connect();
    TDownloadEibBcu1 Bcu(y.get());
    THexFileData img(0x100, 0x1FF, 0, 0xFF, 0);
    for (std::uint32_t a : {0x101u, 0x102u, 0x103u, 0x104u, 0x117u, 0x118u, 0x1FFu, 0x120u})
        img.Insert(a, static_cast<std::uint8_t>(0x5A));
    Bcu.Aufbereitung(&img);
    EXPECT_NE(Umgebung.Log().find("BCU: dwStart=0x000100 dwSize=0x000100 dwDataToWrite=0x000002\n"),
              std::string::npos);
    EXPECT_EQ(img.PatchAnzahl(), 2u);
    EXPECT_TRUE(img.GetPatch(0x10D));
    EXPECT_EQ(img.GetData(0x10D), 0x00);
    const TADM1* pErste = Bcu.pADM1.get();
    ASSERT_NE(pErste, nullptr);
    Bcu.Aufbereitung(&img);
    EXPECT_NE(Bcu.pADM1.get(), pErste);

    THexFileData kurz(0x100, 0x1FE, 0, 0xFF, 0);
    TDownloadEibBcu1 Bcu2(y.get());
    try
    {
        Bcu2.Aufbereitung(&kurz);
        ADD_FAILURE() << "not refused";
    }
    catch (const EZielsystem& e)
    {
        EXPECT_NE(e.sDetail.str().find("dwAddr > dwAddrEnd"), std::string::npos) << e.sDetail.str();
    }
    EXPECT_EQ(Bcu2.pADM1, nullptr);
}

// Mended: a coupler procedure that ETS2 reports as failed is no success.
TEST_F(Download, FailedCouplerProcedureIsAnError)
{
    TSynthBeschreibung d;
    d.Setze("BcuSoftware", 0x0116, 0x05);
    Bus.Fehler({"ExecuteProcedure", 1, 5, true});
    EXPECT_EQ(Fehler([&] { Lauf(d); }), "Download konnte nicht korrekt beendet werden! | ");
    EXPECT_EQ(Bus.Bcu[0x16], 0x01);
}

// Mended: after a broken attempt the next one opens every cluster of the segment, so a window the
// broken attempt half wrote where the new image is empty takes the fill byte.
TEST_F(Download, FallBackReopensAClusterTheBrokenAttemptHalfWrote)
{
    TSynthBeschreibung d;
    d.Fuelle("UserSoftwareRBG", 0x10000, 0x10010, 0x80);
    d.Fuelle("UserSoftwareRBG", 0x10100, 0x101FF, 0x30);
    ASSERT_NO_THROW(Lauf(d));
    TSynthBeschreibung d2;
    d2.Fuelle("UserSoftwareRBG", 0x10000, 0x10010, 0x80);
    TSkriptBus::RecFehler f{"ExecuteProcedure", 1, 34};
    f.bTeilweise = true;
    Bus.Fehler(f);
    ASSERT_NO_THROW(Lauf(d2));
    EXPECT_NE(Umgebung.Log().find("dlmFast => dlmNormal"), std::string::npos);
    ErwarteGleich(d2);
}

// Mended: a panel that reports the invalidated id (a download broke off) starts in normal mode and
// has every unmarked cluster checked, opening those that differ.
TEST_F(Download, DownloadAfterABrokenOneChecksUnmarkedClusters)
{
    for (std::uint32_t a = 0x300; a < 0x380; ++a)
        Bus.Flash[1][a] = 0x5A;   // half-written by the broken download
    TSynthBeschreibung d;
    d.Fuelle("UserSoftwareRBG", 0x10000, 0x10010, 0x80);
    ASSERT_NO_THROW(Lauf(d));
    ErwarteGleich(d);
}

// Mended: the work image of a segment with an offset lies over the segment's window.
TEST_F(Download, SegmentWithAnOffsetIsWrittenAtItsWindow)
{
    const std::string s =
        "<ListeDevice>\r\nDevice1\r\n</ListeDevice>\r\n<Device1>\r\nDevice1Application\r\n</Device1>\r\n"
        "<Device1Application>\r\nDevice1ApplicationEeprom\r\n</Device1Application>\r\n"
        "<Device1ApplicationEeprom>\r\nData: 0000 01F4 0100 00 00 0001 0100\r\nE\r\n</Device1ApplicationEeprom>\r\n"
        "<E>\r\n:020100001234B7\r\n:00000001FF\r\n</E>\r\n";
    ASSERT_NO_THROW(Lauf(s));
    EXPECT_EQ(Bus.Eeprom[1][0x100], 0x12);
    EXPECT_EQ(Bus.Eeprom[1][0x101], 0x34);
    EXPECT_EQ(Bus.Eeprom[1][0x2F4], 0x00);
}

// Mended: a record with a bad checksum in a section of the description names the section and its
// line there (the section holds the file the compiler took, line for line); the panel is not written.
TEST_F(Download, BadChecksumStopsBeforeAnythingIsWritten)
{
    const std::string s =
        "<ListeDevice>\r\nDevice1\r\n</ListeDevice>\r\n<Device1>\r\nDevice1Application\r\n</Device1>\r\n"
        "<Device1Application>\r\nDevice1ApplicationEeprom\r\n</Device1Application>\r\n"
        "<Device1ApplicationEeprom>\r\nData: 0000 01F4 0100 00 00 0001 0100\r\nE\r\n</Device1ApplicationEeprom>\r\n"
        "<E>\r\n:020100001234B7\r\n:02010200567811\r\n:00000001FF\r\n</E>\r\n";
    const std::uint8_t bVorher = Bus.Eeprom[1][0x100];
    std::string sDetail;
    try
    {
        Lauf(s);
    }
    catch (const EZielsystem& e)
    {
        sDetail = e.sDetail.str();
    }
    EXPECT_TRUE(sDetail.starts_with("checksumme-error ':02010200567811!\nName=\"AddData: NewData: ")) << sDetail;
    EXPECT_TRUE(sDetail.ends_with("\"\nInfo=\"AddData: \"\n")) << sDetail;
    EXPECT_EQ(Bus.Eeprom[1][0x100], bVorher) << "nothing written";
}

// Mended: bytes the panel front marks secret (the password word) show as "**" in the dumps and runs.
TEST_F(Download, PasswordWordIsNotLogged)
{
    TSynthBeschreibung d;
    d.Setze("UserSoftwareRBGEEPROM", 0x0298, {0xC3, 0x5A});
    fnVorDownload = [](TZielsystem& zs) { zs.pEtsDevice->SetGeheim(1, mtEeprom, 0x298, 0x299); };
    ASSERT_NO_THROW(Lauf(d));
    EXPECT_EQ(Bus.Eeprom[1][0x298], 0xC3);
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find("ADM1_WriteDirectUserMem 0x00098: ** **"), std::string::npos);
    EXPECT_EQ(sLog.find("C3+"), std::string::npos);
    EXPECT_EQ(sLog.find(" C3 5A"), std::string::npos);
}

// A segment that ended in everything has filled its whole window: a later segment of the same
// memory that overlaps it ("Device0PluginFlash" over the end of "Device0ApplicationFlash") is sent
// in normal mode with its unmarked clusters checked, not trusted from the last image.
TEST_F(Download, SegmentOverlappingAnEverythingDownloadIsNotTrusted)
{
    TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    d.Setze("UserFirmwareRBG", 0x9005, 0x66);
    d.Setze("UserSoftwareUPC", 0x8705, 0x78);
    Bus.Fehler(Summe(1, false));
    Bus.Fehler(Summe(2, false));
    ASSERT_NO_THROW(Lauf(d));
    const std::string sLog = Umgebung.Log();
    const auto nAlles = sLog.find("-->-->-->-->--> dlmNormal => dlmAlles");
    ASSERT_NE(nAlles, std::string::npos);
    EXPECT_NE(sLog.find("Fast->Normal: Inhalt des Geraets unbekannt", nAlles), std::string::npos);
    EXPECT_EQ(sLog.find("dlmFast => dlmNormal", sLog.find("dlmFast => dlmNormal") + 1), std::string::npos);
    ErwarteGleich(d);
}

// A panel whose id has no last-image file here (downloaded elsewhere) is treated as unknown: every
// unmarked cluster is checked.
TEST_F(Download, PanelWithoutLastImageFileHasItsClustersChecked)
{
    TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    std::filesystem::remove(LimDatei(z->dwNewProjektId));
    for (std::uint32_t a = 0x300; a < 0x310; ++a)
        Bus.Flash[1][a] = 0x5A;
    ASSERT_NO_THROW(Lauf(d));
    ErwarteGleich(d);
}

// --- fault matrix -------------------------------------------------------------------------------

struct RecFehlerFall
{
    const char* sName;
    TSkriptBus::RecFehler Fehler;
    const char* sErwartet;   // nullptr: the download succeeds
    bool bBox = false;       // the unreachable coupler's message box comes first
};

void PrintTo(const RecFehlerFall& f, std::ostream* os) { *os << f.sName; }

class FehlerMatrix : public Download, public ::testing::WithParamInterface<RecFehlerFall>
{
};

TEST_P(FehlerMatrix, SucceedsOrFailsWithTheFileUnchanged)
{
    const RecFehlerFall& f = GetParam();
    TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    const std::uint32_t idAlt = z->dwNewProjektId;
    const std::string sLim = Lies(LimDatei(idAlt));
    d.Setze("UserSoftwareRBG", 0x10105, 0x77);
    d.Setze("UserSoftwareUPC", 0x8705, 0x78);
    d.Setze("BcuSoftware", 0x0121, 0x79);
    Bus.Fehler(f.Fehler);
    if (f.bBox)
        Dialogs->Expect(IDOK, "Zielsystem", "BCU nicht zu erreichen"_ansi);
    const std::string sFehler = [&] {
        try
        {
            Lauf(d);
        }
        catch (const EZielsystem& e)
        {
            return e.sText.str();
        }
        catch (const Exception& e)
        {
            return e.Message.str();
        }
        return std::string();
    }();
    if (f.sErwartet)
    {
        EXPECT_EQ(sFehler, Utf8ToAnsi(f.sErwartet).str());
        EXPECT_EQ(Lies(LimDatei(idAlt)), sLim);
        EXPECT_FALSE(std::filesystem::exists(LimDatei(z->dwNewProjektId)));
    }
    else
    {
        EXPECT_EQ(sFehler, "");
        ErwarteGleich(d);
    }
    // A clean rerun verifies.
    Bus.KeineFehler();
    ASSERT_NO_THROW(Lauf(d));
    ErwarteGleich(d);
}

INSTANTIATE_TEST_SUITE_P(
    Phasen, FehlerMatrix,
    ::testing::Values(
        RecFehlerFall{"ConnectUnreachable", {"SetAddress", 1, 0x1204, true}, "BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse.", true},
        RecFehlerFall{"StopOnce", {"cmd:A", 1, 0x1202}, nullptr},
        RecFehlerFall{"StopAlways", {"cmd:A", 1, 0x1202, true}, "Fehler in der Zielsystem-Kommunikation"},
        RecFehlerFall{"IdInvalidationOnce", {"cmd:O", 1, 0x1203}, nullptr},
        RecFehlerFall{"WindowOpenOnce", {"cmd:E", 1, 0x1202}, nullptr},
        RecFehlerFall{"WindowOpenThreeTimes", {"cmd:E", 1, 0x1202}, nullptr},
        RecFehlerFall{"PageUnacknowledgedOnce", {"ExecuteProcedure", 1, 5}, nullptr},
        RecFehlerFall{"PageLinkLost", {"ExecuteProcedure", 1, 34}, nullptr},
        RecFehlerFall{"PageAlways", {"ExecuteProcedure", 1, 5, true}, "Download konnte nicht korrekt beendet werden!"},
        RecFehlerFall{"VerifyOffByOneOnce", Summe(1, false), nullptr},
        RecFehlerFall{"VerifyAlways", Summe(1, true), "Download konnte nicht korrekt beendet werden!"},
        RecFehlerFall{"WindowCloseOnce", {"cmd:F", 1, 0x1203}, nullptr},
        RecFehlerFall{"ChecksumCommandOnce", {"cmd:D", 1, 0x1202}, nullptr},
        RecFehlerFall{"IdWriteOnce", {"cmd:O", 2, 0x1202}, nullptr},
        RecFehlerFall{"IdWriteAlways", {"cmd:O", 2, 0x1202, true}, "Fehler in der Zielsystem-Kommunikation"},
        // The coupler image has no fall-back: its second procedure (after device 1's page) fails the download.
        RecFehlerFall{"CouplerProcedureOnce", {"ExecuteProcedure", 2, 5}, "Download konnte nicht korrekt beendet werden!"},
        RecFehlerFall{"StartAlways", {"cmd:B", 1, 0x1202, true}, "Fehler in der Zielsystem-Kommunikation"}),
    [](const ::testing::TestParamInfo<RecFehlerFall>& info) { return std::string(info.param.sName); });

TEST_F(Download, UserAbortLeavesTheFileUnchanged)
{
    TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    const std::uint32_t idAlt = z->dwNewProjektId;
    const std::string sLim = Lies(LimDatei(idAlt));
    d.Setze("UserSoftwareRBG", 0x10105, 0x77);
    fnVorDownload = [this](TZielsystem&) { Umgebung.Meter().SetAbortFlag(true); };
    EXPECT_THROW(Lauf(d), EBenutzerAbbruch);
    EXPECT_EQ(Lies(LimDatei(idAlt)), sLim);
    EXPECT_EQ(Bus.dwProjektId[1], idAlt);
}

// A page that fails in every mode: the error leaves each attempt's window as it is (no 'F', no
// checksum), the next attempt opens its own, and the error passes on.
TEST_F(Download, WindowOfAFailedPageIsLeftWithoutCloseOrChecksum)
{
    TSynthBeschreibung d = Standard();
    ASSERT_NO_THROW(Lauf(d));
    d.Setze("UserSoftwareRBG", 0x10105, 0x77);
    Bus.Fehler({"ExecuteProcedure", 1, 5, true});
    const std::size_t nVorher = Bus.Befehle.size();
    EXPECT_THROW(Lauf(d), EZielsystem);
    std::string sFenster;
    for (std::size_t i = nVorher; i < Bus.Befehle.size(); ++i)
        if (std::string("DEF").find(char(Bus.Befehle[i][1])) != std::string::npos)
            sFenster += char(Bus.Befehle[i][1]);
    EXPECT_EQ(sFenster, "EEE");
}

} // namespace
