// The panel's target-system object against the simulated panel behind the engineering-tool
// stand-in: read-out with the firmware phase, device tables, old image rebuild, download in its
// modes, physical address, and faults of the panel during each phase.
#include "TKavZielsystem.h"

#include "EZielsystem.h"
#include "KavZielsystemTexte.h"
#include "MessageBox.h"
#include "Paths.h"
#include "RecPanelZustand.h"
#include "TClock.h"
#include "TEtsDevice.h"
#include "TFilehandling.h"
#include "THexFileData.h"
#include "TMemoryStream.h"
#include "TPanelSimBus.h"
#include "TPipeWaechter.h"
#include "TScriptedDialogsGTest.h"
#include "TSynthBeschreibung.h"
#include "TSynthFirmware.h"
#include "TZielsystem.h"
#include "TZsUmgebung.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

using KavZielsystem::TKavZielsystem;
using KavZielTest::RecFirmwareSatz;
using KavZielTest::RecTreiber;
using KavZielTest::TSynthFirmware;
using PanelSim::RecPanelZustand;

constexpr std::uint8_t bHersteller = 0x3D;   // module "317_ID"

// The bus access between the stand-in and the simulated panel, with faults by phase: a call of a
// kind ("StartComm", "cmd:A" for a bootloader command, "read:6000" for a user-memory read from an
// address) fails at its occurrences nAb to nBis (0: from nAb on), answering "not acknowledged".
class TFehlerBus : public Ets2::TEts2BusInterface
{
public:
    explicit TFehlerBus(Ets2::TEts2BusInterface& bus) : m_Bus(bus) {}

    void Setze(std::string sArt, int nAb, int nBis)
    {
        m_sArt = std::move(sArt);
        m_nAb = nAb;
        m_nBis = nBis;
        m_nGesehen = 0;
    }
    void Aus()
    {
        m_sArt.clear();
        m_fnAbbruch = nullptr;
        m_sTotArt.clear();
        m_bTot = false;
    }
    int Treffer() const { return m_nTreffer; }
    // The user presses Cancel while the nAb-th call of a kind of the panel's counters ("E",
    // "Seite", "WriteUserMemBlock") is under way: the call goes through, fnAbbruch sets the flag.
    void AbbruchBei(std::string sArt, int nAb, std::function<void()> fnAbbruch)
    {
        m_sAbbruchArt = std::move(sArt);
        m_nAbbruchAb = nAb;
        m_nAbbruchGesehen = 0;
        m_fnAbbruch = std::move(fnAbbruch);
    }

    // The tool's process is killed right after the nAb-th call of a kind of the panel's counters
    // ("E", "Seite", "WriteUserMemBlock") has reached the panel: nothing of the request reaches the
    // panel after it, not even the 'F' on the way out (every later call answers "line lost").
    void TotNach(std::string sArt, int nAb)
    {
        m_sTotArt = std::move(sArt);
        m_nTotAb = nAb;
        m_nTotGesehen = 0;
    }

    std::int16_t StartComm() override
    {
        if (m_bTot)
            return nTot;
        return Faellig("StartComm") ? nFehler : m_Bus.StartComm();
    }
    std::int16_t StopComm() override { return m_bTot ? nTot : m_Bus.StopComm(); }
    std::int16_t SetAddress(std::uint16_t a, std::uint16_t b) override { return m_bTot ? nTot : m_Bus.SetAddress(a, b); }
    std::int16_t GetRomMask(std::uint16_t& w) override { return m_bTot ? nTot : m_Bus.GetRomMask(w); }
    std::int16_t ResetBcu(std::uint16_t w) override { return m_bTot ? nTot : m_Bus.ResetBcu(w); }
    std::int16_t ReadMemBlock(std::uint16_t a, std::uint16_t b, std::vector<std::uint8_t>& d) override
    {
        return m_bTot ? nTot : m_Bus.ReadMemBlock(a, b, d);
    }
    std::int16_t WriteMemBlock(std::uint16_t a, std::uint16_t b, const std::vector<std::uint8_t>& d,
                               const std::vector<std::uint8_t>& m) override
    {
        return m_bTot ? nTot : m_Bus.WriteMemBlock(a, b, d, m);
    }
    std::int16_t ReadUserMemBlock(std::uint32_t a, std::uint32_t b, std::vector<std::uint8_t>& d) override
    {
        if (m_bTot)
            return nTot;
        char sz[16];
        std::snprintf(sz, sizeof sz, "read:%04X", unsigned(a));
        return Faellig(sz) ? nFehler : m_Bus.ReadUserMemBlock(a, b, d);
    }
    std::int16_t WriteUserMemBlock(std::uint32_t a, std::uint32_t b, const std::vector<std::uint8_t>& d,
                                   const std::vector<std::uint8_t>& m) override
    {
        if (m_bTot)
            return nTot;
        const bool bBefehl = a == RecPanelZustand::dwAdrBefehl && d.size() >= 2;
        if (bBefehl && Faellig(std::string("cmd:") + char(d[1])))
            return nFehler;
        const std::string sArt = bBefehl ? std::string(1, char(d[1])) : std::string("WriteUserMemBlock");
        Abbruch(sArt);
        const std::int16_t r = m_Bus.WriteUserMemBlock(a, b, d, m);
        Sterben(sArt);
        return r;
    }
    std::int16_t ExecuteProcedure(std::uint16_t w, std::uint16_t p, bool b, const std::vector<std::uint8_t>& proc,
                                  const std::vector<Ets2::RecEts2Segment>& seg) override
    {
        if (m_bTot)
            return nTotTreiber;
        Abbruch("Seite");
        const std::int16_t r = m_Bus.ExecuteProcedure(w, p, b, proc, seg);
        Sterben("Seite");
        return r;
    }
    std::int16_t DbDoDownload2(std::uint16_t w, std::int32_t n, std::uint16_t a, std::uint16_t b,
                               const std::array<std::uint8_t, 12>& prog, std::uint16_t m) override
    {
        return m_bTot ? nTot : m_Bus.DbDoDownload2(w, n, a, b, prog, m);
    }

private:
    static constexpr std::int16_t nFehler = 0x1202;
    static constexpr std::int16_t nTot = 0x1201;     // line lost
    static constexpr std::int16_t nTotTreiber = 34;  // the driver's "line lost"
    void Sterben(const std::string& sArt)
    {
        if (!m_sTotArt.empty() && sArt == m_sTotArt && ++m_nTotGesehen == m_nTotAb)
        {
            m_bTot = true;
            ++m_nTreffer;
        }
    }
    bool Faellig(const std::string& sArt)
    {
        if (m_sArt.empty() || sArt != m_sArt)
            return false;
        ++m_nGesehen;
        const bool b = m_nGesehen >= m_nAb && (m_nBis == 0 || m_nGesehen <= m_nBis);
        if (b)
            ++m_nTreffer;
        return b;
    }

    void Abbruch(const std::string& sArt)
    {
        if (m_fnAbbruch && sArt == m_sAbbruchArt && ++m_nAbbruchGesehen == m_nAbbruchAb)
        {
            m_fnAbbruch();
            ++m_nTreffer;
        }
    }

    Ets2::TEts2BusInterface& m_Bus;
    std::string m_sAbbruchArt;
    int m_nAbbruchAb = 1;
    int m_nAbbruchGesehen = 0;
    std::function<void()> m_fnAbbruch;
    std::string m_sTotArt;
    int m_nTotAb = 1;
    int m_nTotGesehen = 0;
    bool m_bTot = false;
    std::string m_sArt;
    int m_nAb = 1;
    int m_nBis = 0;
    int m_nGesehen = 0;
    int m_nTreffer = 0;
};

class PanelTest : public ::testing::Test
{
protected:
    PanelTest()
    {
        Bus.Aendern([](RecPanelZustand& z) { z.SetPhysAddr(0x1105); });
    }

    std::unique_ptr<TKavZielsystem> Neu(bool b8263 = false)
    {
        auto p = std::make_unique<TKavZielsystem>(&Umgebung.Link(), nullptr, b8263);
        p->SetMedium(KavUlvoZielsystem::mdEib);
        p->SetNewPhysAddr(0x1105);
        p->SetOldPhysAddr(0x1105);
        p->SetMode(2);
        return p;
    }

    void Profil(const std::string& sSection, const std::string& sKey, const std::string& sWert)
    {
        Umgebung.SetzeProfil(sSection.c_str(), sKey.c_str(), sWert.c_str());
    }
    std::string ProfilWert(const std::string& sSection, const std::string& sKey)
    {
        AnsiString s;
        Umgebung.Link().ProfileRead(sSection.c_str(), sKey.c_str(), "<fehlt>", s);
        return s.str();
    }
    void Satz(const RecFirmwareSatz& satz)
    {
        for (const auto& e : TSynthFirmware::Schreiben(Umgebung.Ordner(), satz))
            Profil(e.sSection, e.sKey, e.sWert);
    }
    // The panel holds firmware wVersion (0xFFFF: erased flash).
    void FirmwareImPanel(std::uint16_t wVersion)
    {
        Bus.Aendern([&](RecPanelZustand& z) {
            const std::vector<std::uint8_t> b = TSynthFirmware::FirmwareBild(wVersion);
            std::copy(b.begin(), b.end(), z.speicher[1].ab.begin());
            z.wFirmwareId = z.FirmwareIdAusFlash();
        });
    }
    RecPanelZustand Panel() { return Bus.GetZustand(); }
    std::uint64_t BusAufrufe() { return Bus.GetZustand().zaehler.nAufrufe; }
    // Connects, stops the application and selects device 0's flash, as the read-out does before the
    // table readers.
    void Vorbereiten(TKavZielsystem& z)
    {
        z.pZielsystem->Connect();
        z.pZielsystem->ApplicationStop("");
        z.pZielsystem->SelectDevice(0, "");
        z.pZielsystem->SelectMemory(KavUlvoZielsystem::mtFlash, "");
    }
    // Writes bytes into the panel's device 0 flash.
    void PanelFlash(std::uint32_t dwAddr, const std::vector<std::uint8_t>& b)
    {
        Bus.Aendern([&](RecPanelZustand& z) { std::copy(b.begin(), b.end(), z.speicher[1].ab.begin() + dwAddr); });
    }
    bool LetztesBild(std::uint32_t dwId) const
    {
        return std::filesystem::exists(Umgebung.Ordner() / KavUlvoZielsystem::TFilehandling::MakeFileName(dwId).str());
    }
    // Every byte of the description's sections (the coupler's aside) stands in the panel.
    ::testing::AssertionResult PanelGleichBeschreibung(const ZsTest::TSynthBeschreibung& b)
    {
        RecPanelZustand z = Panel();
        for (const auto& r : ZsTest::TSynthBeschreibung::Layout())
        {
            const std::string sName = r.sName;
            if (sName.find("Bcu") != std::string::npos)
                continue;
            const std::uint16_t wDev = sName.rfind("Device1", 0) == 0 ? 1 : 0;
            const std::uint8_t eTyp = sName.find("Eeprom") != std::string::npos ? PanelSim::TEnumSpeicherTyp::mtEeprom
                                                                              : PanelSim::TEnumSpeicherTyp::mtFlash;
            PanelSim::RecSpeicher* m = z.Speicher(wDev, eTyp);
            for (const char* h : r.HexSektionen)
                for (const auto& [a, v] : b.Bytes(h))
                    if (m->At(a) != v)
                    {
                        char sz[96];
                        std::snprintf(sz, sizeof sz, " 0x%05X: panel 0x%02X, image 0x%02X", unsigned(a),
                                      unsigned(m->At(a)), unsigned(v));
                        return ::testing::AssertionFailure() << sName << sz;
                    }
        }
        return ::testing::AssertionSuccess();
    }
    // The application windows of both devices hold the images, the fill byte where an image has
    // none (device 0's project id aside); the other memories hold the description's bytes.
    ::testing::AssertionResult PanelGleichBildern(const ZsTest::TSynthBeschreibung& b)
    {
        if (auto r = PanelGleichBeschreibung(b); !r)
            return r;
        RecPanelZustand z = Panel();
        for (const auto& r : ZsTest::TSynthBeschreibung::Layout())
        {
            const std::string sName = r.sName;
            if (sName.find("Application") == std::string::npos)
                continue;
            const std::uint16_t wDev = sName.rfind("Device1", 0) == 0 ? 1 : 0;
            const bool bEeprom = sName.find("Eeprom") != std::string::npos;
            PanelSim::RecSpeicher* m =
                z.Speicher(wDev, bEeprom ? PanelSim::TEnumSpeicherTyp::mtEeprom : PanelSim::TEnumSpeicherTyp::mtFlash);
            std::map<std::uint32_t, std::uint8_t> soll;
            for (const char* h : r.HexSektionen)
                soll.insert(b.Bytes(h).begin(), b.Bytes(h).end());
            for (std::uint32_t a = r.dwStart; a <= r.dwEnd; ++a)
            {
                if (wDev == 0 && bEeprom && a >= 2 && a <= 5)
                    continue;
                const auto it = soll.find(a);
                const std::uint8_t v = it == soll.end() ? r.bInit : it->second;
                if (m->At(a) != v)
                {
                    char sz[96];
                    std::snprintf(sz, sizeof sz, " 0x%05X: panel 0x%02X, image 0x%02X", unsigned(a),
                                  unsigned(m->At(a)), unsigned(v));
                    return ::testing::AssertionFailure() << sName << sz;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Each device holds what the last-image file of the id in it names (when there is one), the fill
    // byte where the image has none, as a download in fast mode takes it; a download that broke
    // between the devices leaves them with different ids.
    ::testing::AssertionResult PanelGleichLetztemBild()
    {
        RecPanelZustand z = Panel();
        for (const auto& r : ZsTest::TSynthBeschreibung::Layout())
        {
            const std::string sName = r.sName;
            if (sName.find("Bcu") != std::string::npos)
                continue;
            const std::uint32_t dwId = PanelProjektId(sName.rfind("Device1", 0) == 0 ? 1 : 0);
            const auto pfad = Umgebung.Ordner() / KavUlvoZielsystem::TFilehandling::MakeFileName(dwId).str();
            if (!std::filesystem::exists(pfad))
                continue;
            TMemoryStream Datei;
            Datei.LoadFromFile(SystemPath(pfad.string()), VclFileIo::MiB(16), VclFileIo::TNameOf::User);
            KavUlvoZielsystem::THexFileData Bild(r.dwStart, r.dwEnd, 0, r.bInit, 0);
            try
            {
                Bild.Read(&Datei, sName.c_str(), "", nullptr);
            }
            catch (...)
            {
                continue;   // a segment the last download left out
            }
            const std::uint16_t wDev = sName.rfind("Device1", 0) == 0 ? 1 : 0;
            const std::uint8_t eTyp = sName.find("Eeprom") != std::string::npos ? PanelSim::TEnumSpeicherTyp::mtEeprom
                                                                              : PanelSim::TEnumSpeicherTyp::mtFlash;
            PanelSim::RecSpeicher* m = z.Speicher(wDev, eTyp);
            for (std::uint32_t a = r.dwStart; a <= r.dwEnd; ++a)
            {
                if (wDev == 0 && eTyp == PanelSim::TEnumSpeicherTyp::mtEeprom && a >= 2 && a <= 5)
                    continue;   // the project id
                const std::uint8_t v = Bild.GetPatch(a) ? Bild.GetData(a) : r.bInit;
                if (v != m->At(a))
                {
                    char sz[96];
                    std::snprintf(sz, sizeof sz, " 0x%05X: panel 0x%02X, last image 0x%02X", unsigned(a),
                                  unsigned(m->At(a)), unsigned(v));
                    return ::testing::AssertionFailure() << sName << sz;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The project id in a device's EEPROM 2-5 (least significant byte first).
    std::uint32_t PanelProjektId(std::uint16_t wDev)
    {
        RecPanelZustand z = Panel();
        PanelSim::RecSpeicher* m = z.Speicher(wDev, PanelSim::TEnumSpeicherTyp::mtEeprom);
        return std::uint32_t(m->At(2)) | std::uint32_t(m->At(3)) << 8 | std::uint32_t(m->At(4)) << 16 |
               std::uint32_t(m->At(5)) << 24;
    }
    std::uint64_t Aufrufe(const std::string& sArt) { return Bus.GetZustand().zaehler.Aufrufe(sArt); }
    // The next request downloads b at once: no further box, the panel equal to b's images, both
    // devices with the request's id and its last-image file.
    void DownloadGelingtSofort(const ZsTest::TSynthBeschreibung& b);
    // A panel with firmware 24 and two drivers after one clean download; its description.
    ZsTest::TSynthBeschreibung NachEinemDownload();

    TTestClock Uhr;
    TScriptedDialogsGuard Dialogs;
    PanelSim::TPanelSimBus Bus{RecPanelZustand::Neu(bHersteller), bHersteller};
    TFehlerBus FehlerBus{Bus};
    ZsTest::TZsUmgebung Umgebung{FehlerBus};
};

RecFirmwareSatz FirmwareSatz(std::vector<std::uint16_t> versionen, std::uint16_t wSoll,
                             std::vector<RecTreiber> treiber = {})
{
    RecFirmwareSatz satz;
    satz.Versionen = std::move(versionen);
    satz.wSollFirmware = wSoll;
    satz.Treiber = std::move(treiber);
    return satz;
}

// The pages (address / 0x100) in which two firmware images differ.
int VerschiedeneSeiten(std::uint16_t a, std::uint16_t b)
{
    const auto x = TSynthFirmware::FirmwareBild(a), y = TSynthFirmware::FirmwareBild(b);
    int n = 0;
    for (std::size_t p = 0; p < x.size(); p += 0x100)
        if (!std::equal(x.begin() + p, x.begin() + p + 0x100, y.begin() + p))
            ++n;
    return n;
}

const std::vector<RecTreiber> aZweiTreiber = {{0x0043, 0x01, 0x05, 0x8C80}, {0x0010, 0x02, 0x03, 0x4800}};

void Setze32(std::vector<std::uint8_t>& v, std::size_t i, std::uint32_t dw)
{
    for (int n = 0; n < 4; ++n)
        v[i + n] = static_cast<std::uint8_t>(dw >> (8 * n));
}

// The configuration table the test's compile writes: unique ids at EEPROM 0x0006, module-driver
// table at 0x6100, module table at 0x6200.
std::vector<std::uint8_t> KonfigTabelle()
{
    std::vector<std::uint8_t> k(52);
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = static_cast<std::uint8_t>(0xA0 + i);
    Setze32(k, 4, 0x0006);
    Setze32(k, 28, 0x6100);
    Setze32(k, 32, 0x6200);
    return k;
}

// What the compiler would leave: firmware, drivers, configuration, module-driver and module tables,
// unique ids and the display processor's data.
ZsTest::TSynthBeschreibung Beschreibung(std::uint16_t wFirmware, const std::vector<RecTreiber>& treiber)
{
    ZsTest::TSynthBeschreibung b;
    const auto bild = TSynthFirmware::FirmwareBild(wFirmware);
    b.Setze("UserFirmwareBios", 0x0100, std::vector<std::uint8_t>(bild.begin() + 0x100, bild.end()));
    std::vector<std::uint8_t> mt = {static_cast<std::uint8_t>(treiber.size()), 0};
    for (const RecTreiber& t : treiber)
    {
        const char* sHex = t.wModulTyp == 0x0010 ? "UserFirmwareRTR" : t.wModulTyp == 0x0011 ? "UserFirmwareVK"
                           : t.wModulTyp == 0x0043 ? "UserFirmwareRBG" : "UserFirmwareTS";
        for (const auto& [a, v] : TSynthFirmware::TreiberBytes(t))
            b.Setze(sHex, a, v);
        mt.insert(mt.end(), {static_cast<std::uint8_t>(t.wModulTyp), static_cast<std::uint8_t>(t.wModulTyp >> 8),
                             t.bKennung, t.bVersion, static_cast<std::uint8_t>(t.wCodeAdresse),
                             static_cast<std::uint8_t>(t.wCodeAdresse >> 8)});
    }
    b.Setze("UserKonfigTabelle", 0x6000, KonfigTabelle());
    b.Setze("UserSoftwareUPC", 0x6100, mt);
    b.Setze("UserSoftwareUPC", 0x6200, std::vector<std::uint8_t>{2, 0, 0x00, 0x34, 0x80, 0x34});
    b.Fuelle("UserSoftwareUPCEEPROM", 0x0006, 0x0055, 0x21);
    b.Fuelle("UserSoftwareRBG", 0x10000, 0x101FF, 0x50);
    b.Fuelle("UserSoftwareRBGEEPROM", 0x0100, 0x02F4, 0x40);
    return b;
}

// Plays the compiler: the description into the facade's stream, the wanted driver count.
bool Kompilieren(TKavZielsystem& z, const ZsTest::TSynthBeschreibung& b, std::uint16_t wTreiber)
{
    const std::string s = b.Text();
    z.pZielsystem->pDescription->Clear();
    z.pZielsystem->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    z.SetSollModulTreiberDescriptorAnzahl(wTreiber);
    return true;
}

// Plays the main program's order for one request: by the mode bits the physical address (bit 1,
// unless bit 4), then read-out, compile and download (bits 2 or 4); a failure ends the request.
bool Anfrage(TKavZielsystem& z, const std::function<bool(TKavZielsystem&)>& fnCompiler)
{
    const std::int16_t w = z.GetMode();
    if ((w & 1) && !(w & 4) && !z.ProgPhysAddress())
        return false;
    if (w & 6)
        return z.Auslesen() && fnCompiler(z) && z.Download();
    return true;
}

ZsTest::TSynthBeschreibung PanelTest::NachEinemDownload()
{
    Satz(FirmwareSatz({24, 65535}, 24, aZweiTreiber));
    FirmwareImPanel(24);
    const ZsTest::TSynthBeschreibung a = Beschreibung(24, aZweiTreiber);
    auto z = Neu();
    EXPECT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, a, 2); }));
    return a;
}

void PanelTest::DownloadGelingtSofort(const ZsTest::TSynthBeschreibung& b)
{
    const std::size_t nBoxen = Dialogs->Shown().size();
    std::uint32_t dwId = 0;
    {
        auto z = Neu();
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); }));
        dwId = z->pZielsystem->dwNewProjektId;
    }
    EXPECT_EQ(Dialogs->Shown().size(), nBoxen);
    EXPECT_TRUE(PanelGleichBildern(b));
    EXPECT_EQ(PanelProjektId(0), dwId);
    EXPECT_EQ(PanelProjektId(1), dwId);
    EXPECT_TRUE(LetztesBild(dwId));
    EXPECT_TRUE(PanelGleichLetztemBild());
}

// One row of the firmware phase of the read-out.
struct RecFirmwareFall
{
    const char* sName;
    std::uint16_t wIst;
    std::uint16_t wSoll;
    std::vector<std::uint16_t> Dateien;   // firmware files in the ETS folder
    bool bForce;
    int nFrage;                           // answer to the downgrade question, 0: none asked
    bool bErgebnis;
    std::uint16_t wNachher;               // version the panel reports afterwards
    int nFenster;                         // download windows ('E') opened; -1: the pages of the two versions
    const char* sFehler;                  // text of the error box, "" when none
    const char* sDetail;                  // its detail ("%s": the ETS folder)
};

void PrintTo(const RecFirmwareFall& f, std::ostream* os) { *os << f.sName; }

class FirmwarePhase : public PanelTest, public ::testing::WithParamInterface<RecFirmwareFall>
{
};

TEST_P(FirmwarePhase, ReadOut)
{
    const RecFirmwareFall& f = GetParam();
    Satz(FirmwareSatz(f.Dateien, f.wSoll));
    if (f.Dateien.empty())
        Profil("UserBiosFirmware", std::to_string(f.wSoll), TSynthFirmware::FirmwareDatei(f.wSoll));
    if (f.bForce)
        Profil("Download", "ForceFirmware", "1");
    FirmwareImPanel(f.wIst);
    if (f.nFrage)
        Dialogs->Expect(f.nFrage, "Download", Ansi("Wollen Sie jetzt trotzdem"));
    if (*f.sFehler)
        Dialogs->Expect(IDOK, "Zielsystem", Ansi(f.sFehler));
    auto z = Neu();
    EXPECT_EQ(z->Auslesen(), f.bErgebnis);
    EXPECT_EQ(Panel().wFirmwareId, f.wNachher);
    const int nFenster = f.nFenster >= 0 ? f.nFenster : VerschiedeneSeiten(f.wIst, f.wSoll);
    EXPECT_EQ(Aufrufe("E"), static_cast<std::uint64_t>(nFenster));
    // A downloaded firmware is followed by the restart sequence; '@' then reports the new version.
    EXPECT_EQ(Aufrufe("M"), nFenster > 0 ? 1u : 0u);
    EXPECT_EQ(z->pZielsystem->wFirmware, f.wNachher);
    if (f.nFrage)
    {
        const TUserDialogRequest frage = Dialogs->Shown().front();
        EXPECT_EQ(frage.nFlags & (MB_TYPEMASK | MB_ICONMASK), MB_OKCANCEL | MB_ICONWARNING);
        EXPECT_EQ(frage.sText.str(), KavZielsystem::KavZielsystemText(23075).str());
    }
    if (*f.sFehler)
    {
        char sDetail[512];
        std::snprintf(sDetail, sizeof sDetail, f.sDetail, Umgebung.WorkDir().c_str());
        EXPECT_EQ(Dialogs->Shown().back().sDetail.str(), Ansi(sDetail).str());
    }
    EXPECT_EQ(ProfilWert("Download", "ForceFirmware"), "0");
}

const RecFirmwareFall aFirmwareFaelle[] = {
    {"Gleich", 24, 24, {24}, false, 0, true, 24, 0, "", ""},
    {"AelterFastGegenDieAlteDatei", 23, 24, {23, 24}, false, 0, true, 24, -1, "", ""},
    {"NeuerOkNormal", 25, 24, {24, 25}, false, IDOK, true, 24, 0x5F, "", ""},
    {"NeuerCancel", 25, 24, {24, 25}, false, IDCANCEL, false, 25, 0,
     "Es konnte keine gültige Firmware geladen werden!", "Es konnte keine gültige Firmware geladen werden!"},
    {"LeerMitDatei65535", 0xFFFF, 24, {24, 65535}, false, 0, true, 24, 0x5F, "", ""},
    {"LeerOhneDatei65535", 0xFFFF, 24, {24}, false, 0, false, 0xFFFF, 0, "Kein Firmware-Pfad definiert!",
     "UserFirmwareVersion =65535"},
    {"DateiFehlt", 23, 24, {}, false, 0, false, 23, 0, "Keine Firmware-Datei vorhanden!",
     "sHexPfad = \"%s/Bios24.hex\""},
    {"ErzwungenNormal", 24, 24, {24}, true, 0, true, 24, 0x5F, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, FirmwarePhase, ::testing::ValuesIn(aFirmwareFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

// The wanted version names its file's key as the user wrote it: "024" reads the key "024", not "24".
TEST_F(PanelTest, WantedFirmwareFileIsLookedUpByTheVersionTextAsWritten)
{
    Satz(FirmwareSatz({24}, 24));
    Profil("Zielsystem", "System.Soll.wFirmware0", "024");
    auto z = Neu();
    const std::string sFehler = [&] {
        try
        {
            z->FirmwareLoadFromFile();
        }
        catch (const KavUlvoZielsystem::EZielsystem& e)
        {
            return (e.sText + " | " + e.sDetail).str();
        }
        return std::string();
    }();
    EXPECT_EQ(sFehler, Ansi("Kein Firmware-Pfad definiert! | UserFirmwareVersion =024").str());
    Profil("UserBiosFirmware", "024", TSynthFirmware::FirmwareDatei(24));
    Profil("UserBiosFirmware", "24", "");
    const auto pBild = z->FirmwareLoadFromFile();
    ASSERT_TRUE(pBild);
    EXPECT_EQ(static_cast<std::uintmax_t>(pBild->Size()),
              std::filesystem::file_size(Umgebung.Ordner() / TSynthFirmware::FirmwareDatei(24)));
}

TEST_F(PanelTest, DownloadIntoAnErasedPanelThenOneByteInFast)
{
    Satz(FirmwareSatz({24, 65535}, 24, aZweiTreiber));
    ZsTest::TSynthBeschreibung b = Beschreibung(24, aZweiTreiber);
    std::uint32_t dwErste = 0;
    {
        auto z = Neu();
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); }));
        dwErste = z->pZielsystem->dwNewProjektId;
        EXPECT_NE(Umgebung.Log().find("TKavZielsystem::RebuildOldData"), std::string::npos);
    }
    EXPECT_TRUE(PanelGleichBeschreibung(b));
    EXPECT_EQ(Panel().wFirmwareId, 24);
    EXPECT_EQ(PanelProjektId(0), dwErste);
    EXPECT_EQ(PanelProjektId(1), dwErste);
    EXPECT_TRUE(LetztesBild(dwErste));

    auto z = Neu();
    ASSERT_TRUE(z->Auslesen());
    // The tables as downloaded, each whole: the configuration table, the module-driver table and
    // the module table.
    const std::vector<std::uint8_t> k = KonfigTabelle();
    for (std::size_t i = 0; i < k.size(); ++i)
        EXPECT_EQ(z->pKonfigTabelle[i], k[i]) << i;
    EXPECT_EQ(z->GetModulTreiberDescriptorAnzahl(), 2);
    EXPECT_EQ(z->GetModulTreiberDescriptor(1), (KavZielsystem::tagModulTreiberDescriptor{0x0010, 2, 3, 0x4800}));
    ASSERT_EQ(z->GetModulDescriptorAnzahl(), 2);
    EXPECT_EQ(z->GetModulDescriptor(0), 0x3400);
    EXPECT_EQ(z->GetModulDescriptor(1), 0x3480);
    EXPECT_EQ(z->dwRBGProjektId, dwErste);
    EXPECT_TRUE(z->bUniqueIdsGelesen);
    const auto& ids = b.Bytes("UserSoftwareUPCEEPROM");
    for (std::uint32_t i = 0; i < 80; ++i)
        EXPECT_EQ(z->abUniqueIds[i], ids.at(0x0006 + i)) << i;

    b.Setze("UserSoftwareRBGEEPROM", 0x0291, 0x99);
    Kompilieren(*z, b, 2);
    const std::uint64_t nFenster = Aufrufe("E");
    ASSERT_TRUE(z->Download());
    const std::uint32_t dwZweite = z->pZielsystem->dwNewProjektId;
    // Firmware and drivers equal: both segments skipped; one cluster of device 1's EEPROM opened.
    EXPECT_EQ(Aufrufe("E") - nFenster, 1u);
    EXPECT_TRUE(PanelGleichBeschreibung(b));
    EXPECT_NE(dwZweite, dwErste);
    EXPECT_TRUE(LetztesBild(dwZweite));
    EXPECT_FALSE(LetztesBild(dwErste));
    EXPECT_EQ(PanelProjektId(0), dwZweite);
    EXPECT_EQ(PanelProjektId(1), dwZweite);
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find("#*#*#*# Ist == Soll"), std::string::npos);
    EXPECT_NE(sLog.find("wDeviceNr=0 Segment=Firmware\n"), std::string::npos);
    EXPECT_NE(sLog.find("wDeviceNr=0 Segment=Plugin\n"), std::string::npos);
    // The password word of device 1 (EEPROM 0x298-0x299) is dumped as "**", its neighbours are not.
    const std::size_t nZeile = sLog.find(":   000290: ");
    ASSERT_NE(nZeile, std::string::npos);
    const std::string sZeile = sLog.substr(nZeile, sLog.find('\n', nZeile) - nZeile);
    EXPECT_NE(sZeile.find(" E2- 99+ E4- E5- E6- E7- E8- E9- **- **- EC- "), std::string::npos) << sZeile;
    EXPECT_NE(sZeile.find("........**......"), std::string::npos) << sZeile;
}

// The bus trace of a difference download (one byte of device 1's EEPROM changed after a full
// download): what the read-out and the download send.
class DifferenzSpur : public PanelTest
{
protected:
    void SetUp() override
    {
        Satz(FirmwareSatz({24, 65535}, 24, aZweiTreiber));
        b = Beschreibung(24, aZweiTreiber);
        auto z = Neu();
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); }));
        b.Setze("UserSoftwareRBGEEPROM", 0x0291, 0x99);
    }
    // One request; the trace of its telegrams from the tool ("-> ...").
    std::vector<std::string> Lauf()
    {
        std::vector<std::string> v;
        Bus.SetSpur([&](const std::string& s) { if (s.rfind("-> ", 0) == 0) v.push_back(s.substr(3)); });
        auto z = Neu();
        bErfolg = Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); });
        Bus.SetSpur(nullptr);
        return v;
    }
    ZsTest::TSynthBeschreibung b;
    bool bErfolg = false;
};

// Read-out and download send what their steps name: the coupler waited for and checked at each
// connect; the configuration table whole; the module-driver and module tables each as count, then
// count word and entries; the unique ids after device 0's EEPROM is selected; segments without a
// changed cluster get neither watchdog nor selection, and a device and memory still selected are not
// selected again by the download.
TEST_F(DifferenzSpur, WhatTheStepsSend)
{
    const std::vector<std::string> v = Lauf();
    ASSERT_TRUE(bErfolg);
    auto Lesen = [&](std::uint32_t dwVon, std::uint32_t dwBis) {
        std::vector<std::string> r;
        for (const std::string& s : v)
        {
            unsigned a = 0, n = 0;
            if (std::sscanf(s.c_str(), "A_UserMemory_Read 0x%X n=%u", &a, &n) == 2 && a >= dwVon && a <= dwBis)
                r.push_back(s.substr(18));
        }
        return r;
    };
    std::vector<std::string> Auswahl;
    for (const std::string& s : v)
        if (s.rfind("A_UserMemory_Write 0xFFB00: AA 49", 0) == 0 || s.rfind("A_UserMemory_Write 0xFFB00: AA 4A", 0) == 0)
            Auswahl.push_back(s.substr(31));
    std::string sSpur;
    for (const std::string& s : v)
        sSpur += s + "\n";
    SCOPED_TRACE(sSpur);
    // Each connect (the read-out's and the download's) checks mask version and manufacturer again.
    // The read-out's connect waits for the coupler with its probe; the download's first bootloader
    // operation (the watchdog before its connect) waits with its own.
    EXPECT_EQ(std::count(v.begin(), v.end(), "A_Memory_Read 0x00104 n=1"), 4);
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.rfind("A_DeviceDescriptor_Read", 0) == 0; }), 2);
    EXPECT_EQ(Lesen(0x6000, 0x6033), (std::vector<std::string>{"0x06000 n=11", "0x0600B n=11", "0x06016 n=11",
                                                              "0x06021 n=11", "0x0602C n=8"}));
    EXPECT_EQ(Lesen(0x6100, 0x61FF), (std::vector<std::string>{"0x06100 n=2", "0x06100 n=11", "0x0610B n=3"}));
    EXPECT_EQ(Lesen(0x6200, 0x62FF), (std::vector<std::string>{"0x06200 n=2", "0x06200 n=6"}));
    // Read-out: device 0's flash for system info, again for the tables, device 1's EEPROM for its id,
    // device 0's EEPROM for the unique ids. Download: device 1's EEPROM for the invalidated id; then
    // every segment selects its device and memory, also one with nothing to send (device 1's flash
    // and EEPROM, device 0's flash and EEPROM); device 0 for its id between them.
    EXPECT_EQ(Auswahl, (std::vector<std::string>{"49 00 00", "4A 03", "49 00 00", "4A 03", "49 00 01", "4A 02",
                                                 "49 00 00", "4A 02", "49 00 01", "4A 02", "49 00 01", "4A 03",
                                                 "49 00 01", "4A 02", "49 00 00", "49 00 00", "4A 03", "49 00 00",
                                                 "4A 02"}));
    // The watchdog at the read-out's end, at the download's start and before each of the four segments.
    EXPECT_EQ(std::count(v.begin(), v.end(), "A_UserMemory_Write 0xFFB00: AA 43 FF"), 6);
    EXPECT_EQ(std::count(v.begin(), v.end(), "A_UserMemory_Write 0xFFB00: AA 45 00 02 00 00 00 F5 00 00"), 1);
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.find("AA 45 ") != std::string::npos; }), 1);
    EXPECT_TRUE(PanelGleichBeschreibung(b));
    EXPECT_TRUE(PanelGleichLetztemBild());
}

// Device 1's id changed by another tool: its segments fall back to the normal download and the
// panel ends equal to the images.
TEST_F(DifferenzSpur, DeviceOneIdChangedByHandFallsBack)
{
    Bus.Aendern([](RecPanelZustand& p) { std::fill_n(p.Speicher(1, PanelSim::TEnumSpeicherTyp::mtEeprom)->ab.begin() + 2, 4, 0x5A); });
    const std::uint64_t nFenster = Aufrufe("E");
    const std::vector<std::string> v = Lauf();
    ASSERT_TRUE(bErfolg);
    EXPECT_NE(Umgebung.Log().find("Fast->Normal: ProjektId.dwIst != dwIstProjectId"), std::string::npos);
    // Device 1's two segments go in normal mode, each cluster that holds data (four); device 0's
    // segments stay closed.
    EXPECT_EQ(Aufrufe("E") - nFenster, 4u);
    EXPECT_TRUE(PanelGleichBeschreibung(b));
    EXPECT_TRUE(PanelGleichLetztemBild());
    EXPECT_EQ(PanelProjektId(1), PanelProjektId(0));
}

// Without a last-image file the drivers' old image is rebuilt from the files of the versions the
// panel reports, and a new driver version goes in fast mode against it. A panel that differs from the
// rebuilt image in a byte of a sent cluster that neither image describes fails that cluster's
// checksum, and the segment falls back to normal, which leaves the panel equal to its images.
struct RecRebuildFall
{
    const char* sName;
    bool bAbweichung;   // the panel's RTR driver cluster holds a byte the rebuilt image does not
};

void PrintTo(const RecRebuildFall& f, std::ostream* os) { *os << f.sName; }

class RebuildDownload : public PanelTest, public ::testing::WithParamInterface<RecRebuildFall>
{
};

TEST_P(RebuildDownload, FastAgainstTheRebuiltImage)
{
    const std::vector<RecTreiber> aNeu = {aZweiTreiber[0], {0x0010, 0x02, 0x04, 0x4800}};
    Satz(FirmwareSatz({24, 65535}, 24, aZweiTreiber));
    std::uint32_t dwId = 0;
    {
        auto z = Neu();
        const ZsTest::TSynthBeschreibung b = Beschreibung(24, aZweiTreiber);
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); }));
        dwId = z->pZielsystem->dwNewProjektId;
    }
    ASSERT_TRUE(std::filesystem::remove(Umgebung.Ordner() / KavUlvoZielsystem::TFilehandling::MakeFileName(dwId).str()));
    Satz(FirmwareSatz({24}, 24, aNeu));
    constexpr std::uint32_t dwFremd = 2u * 0x4800 + 0x80;   // behind the 64 driver bytes, same cluster
    if (GetParam().bAbweichung)
        PanelFlash(dwFremd, {0x00});
    const ZsTest::TSynthBeschreibung b = Beschreibung(24, aNeu);
    auto z = Neu();
    ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); }));
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find("TKavZielsystem::RebuildOldData"), std::string::npos);
    const std::size_t nPlugin = sLog.find("Speicher=CPU0 / Plugin / Flash Mode=Fast");
    ASSERT_NE(nPlugin, std::string::npos);
    const std::size_t nModus = sLog.find("aktueller DownloadMode: ", nPlugin);
    ASSERT_NE(nModus, std::string::npos);
    EXPECT_EQ(sLog.substr(nModus + 24, 4), "Fast");
    EXPECT_EQ(sLog.find("Download Normal: CPU0 / Plugin / Flash") != std::string::npos, GetParam().bAbweichung);
    EXPECT_EQ(sLog.find("dlmFast => dlmNormal") != std::string::npos, GetParam().bAbweichung);
    EXPECT_TRUE(PanelGleichBeschreibung(b));
    EXPECT_EQ(Panel().speicher[1].ab[dwFremd], 0xFF);
    EXPECT_TRUE(LetztesBild(z->pZielsystem->dwNewProjektId));
}

const RecRebuildFall aRebuildFaelle[] = {
    {"PanelAsRebuilt", false},
    {"PanelDiffersInASentCluster", true},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, RebuildDownload, ::testing::ValuesIn(aRebuildFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

// A firmware download may fall back to writing its whole window (0-0x8FFF), which erases the tables
// behind the firmware. The panel's last-image file must then not be trusted by the next download.
TEST_F(PanelTest, AfterAFirmwareUpdateTheNextDownloadDoesNotTrustTheLastImage)
{
    Satz(FirmwareSatz({24, 25, 65535}, 24, aZweiTreiber));
    const ZsTest::TSynthBeschreibung b24 = Beschreibung(24, aZweiTreiber);
    {
        auto z = Neu();
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b24, 2); }));
    }
    Profil("Zielsystem", "System.Soll.wFirmware0", "25");
    const ZsTest::TSynthBeschreibung b25 = Beschreibung(25, aZweiTreiber);
    auto z = Neu();
    ASSERT_TRUE(z->Auslesen());
    EXPECT_EQ(Panel().wFirmwareId, 25);
    EXPECT_EQ(PanelProjektId(0), 0xFFFFFFFFu);
    // What a fall-back to mode Alles leaves: the window's tables and module areas erased.
    Bus.Aendern([](RecPanelZustand& p) { std::fill(p.speicher[1].ab.begin() + 0x6000, p.speicher[1].ab.begin() + 0x9000, 0xFF); });
    Kompilieren(*z, b25, 2);
    ASSERT_TRUE(z->Download());
    EXPECT_TRUE(PanelGleichBeschreibung(b25));
}

// An unreadable configuration table (a bus failure or the user's Cancel) is only the false result:
// the reader logs its name and nothing after it, and shows nothing; the buffer stays.
TEST_F(PanelTest, ConfigurationTableUnreadableIsOnlyFalse)
{
    FirmwareImPanel(24);
    for (const bool bAbbruch : {false, true})
    {
        SCOPED_TRACE(bAbbruch ? "Cancel" : "Timeout");
        auto z = Neu();
        Vorbereiten(*z);
        if (bAbbruch)
            Umgebung.Meter().SetAbortFlag(true);
        else
            Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "ReadUserMemBlock", 1, true);
        const std::size_t nVorher = Umgebung.Log().size();
        EXPECT_FALSE(z->ReadKonfigTabelle());
        EXPECT_TRUE(Dialogs->Shown().empty());
        ASSERT_NE(z->pKonfigTabelle, nullptr);
        const std::string sNeu = Umgebung.Log().substr(nVorher);
        const std::size_t nName = sNeu.find(": TKavZielsystem::ReadKonfigTabelle\n");
        ASSERT_NE(nName, std::string::npos) << sNeu;
        for (const char* pszBericht : {"EZielsystem:", "Benutzer-Abbruch", "Exception"})
            EXPECT_EQ(sNeu.find(pszBericht, nName), std::string::npos) << pszBericht << " in\n" << sNeu;
        Umgebung.Meter().SetAbortFlag(false);
        Bus.Aendern([](RecPanelZustand& p) { p.vFehler.clear(); });
    }
}

TEST_F(PanelTest, UniqueIdsOfAnErasedTableAreNotRead)
{
    auto z = Neu();
    for (std::uint32_t dwAdresse : {0xFFFFFFFFu, 0x20000u})
    {
        z->pKonfigTabelle = std::make_unique<std::uint8_t[]>(52);
        std::fill_n(z->pKonfigTabelle.get(), 52, 0xFF);
        for (int n = 0; n < 4; ++n)
            z->pKonfigTabelle[4 + n] = static_cast<std::uint8_t>(dwAdresse >> (8 * n));
        z->abUniqueIds.fill(0);
        const std::uint64_t nVorher = BusAufrufe();
        EXPECT_FALSE(z->ReadUniqueIds());
        EXPECT_EQ(BusAufrufe(), nVorher);
        EXPECT_FALSE(z->bUniqueIdsGelesen);
        EXPECT_TRUE(std::all_of(z->abUniqueIds.begin(), z->abUniqueIds.end(), [](auto b) { return b == 0xFF; }));
        // Only the erased table's address says that there are no ids to lose.
        EXPECT_EQ(z->bUniqueIdTabelleGeloescht, dwAdresse == 0xFFFFFFFFu) << std::hex << dwAdresse;
    }
}

TEST_F(PanelTest, UniqueIdsInterruptedGiveFalseAndEmptyIds)
{
    FirmwareImPanel(24);
    auto z = Neu();
    Vorbereiten(*z);
    z->pKonfigTabelle = std::make_unique<std::uint8_t[]>(52);
    Umgebung.Meter().SetAbortFlag(true);
    EXPECT_FALSE(z->ReadUniqueIds());
    EXPECT_FALSE(z->bUniqueIdsGelesen);
    EXPECT_FALSE(z->bUniqueIdTabelleGeloescht);
    EXPECT_EQ(z->abUniqueIds[0], 0xFF);
    EXPECT_EQ(z->abUniqueIds[79], 0xFF);
}

TEST_F(PanelTest, ModuleDriverCountUpToTheMaximum)
{
    FirmwareImPanel(24);
    std::vector<std::uint8_t> k(52, 0);
    Setze32(k, 28, 0x6100);
    Setze32(k, 32, 0x20000);
    PanelFlash(0x6000, k);
    std::vector<std::uint8_t> t = {25, 0};
    for (int i = 0; i < 25; ++i)
        t.insert(t.end(), {0x43, 0x00, 0x01, static_cast<std::uint8_t>(i), 0x80, 0x8C});
    PanelFlash(0x6100, t);
    auto z = Neu();
    Vorbereiten(*z);
    ASSERT_TRUE(z->ReadKonfigTabelle());
    EXPECT_TRUE(z->ReadModulTreiberTabelle());
    EXPECT_EQ(z->GetModulTreiberDescriptorAnzahl(), 25);
    EXPECT_EQ(z->GetModulTreiberDescriptor(24).bVersion, 24);
    // The module table's address lies beyond the flash: no table.
    EXPECT_TRUE(z->ReadModulTabelle());
    EXPECT_EQ(z->pModulTabelle, nullptr);
    try
    {
        z->GetModulDescriptorAnzahl();
        ADD_FAILURE();
    }
    catch (const KavUlvoZielsystem::EZielsystem& e)
    {
        EXPECT_EQ(e.sText.str(), "Keine Modul-Tabelle definiert");
    }
    const std::string sProfil = Umgebung.Profil();
    EXPECT_NE(sProfil.find("wMaxModulTreiberAnzahl=25"), std::string::npos);
    // No table address, no maximum read.
    EXPECT_EQ(sProfil.find("wMaxModulAnzahl"), std::string::npos);

    PanelFlash(0x6100, {26, 0});
    EXPECT_TRUE(z->ReadModulTreiberTabelle());
    ASSERT_NE(z->pModulTreiberTabelle, nullptr);
    EXPECT_EQ(z->GetModulTreiberDescriptorAnzahl(), 0);
}

struct RecVergleichFall
{
    const char* sName;
    std::vector<std::uint8_t> Ist;        // the panel's table; empty: none
    std::vector<const char*> Soll;        // wanted lines
    bool bGleich;
    const char* sLetzteZeile;             // the last line logged (blanks normalised as the log does)
};

void PrintTo(const RecVergleichFall& f, std::ostream* os) { *os << f.sName; }

class SollIstVergleich : public PanelTest, public ::testing::WithParamInterface<RecVergleichFall>
{
};

TEST_P(SollIstVergleich, Lines)
{
    const RecVergleichFall& f = GetParam();
    auto z = Neu();
    if (!f.Ist.empty())
    {
        z->pModulTreiberTabelle = std::make_unique<std::uint8_t[]>(f.Ist.size());
        std::copy(f.Ist.begin(), f.Ist.end(), z->pModulTreiberTabelle.get());
    }
    z->SetSollModulTreiberDescriptorAnzahl(static_cast<std::uint16_t>(f.Soll.size()));
    for (std::size_t i = 0; i < f.Soll.size(); ++i)
        Profil("SollModulTreiberDescriptor", std::to_string(i), f.Soll[i]);
    EXPECT_EQ(z->SollPluginsGleichIstPlugins(), f.bGleich);
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find(std::string(":   ") + f.sLetzteZeile + "\n"), std::string::npos) << sLog;
}

const std::vector<std::uint8_t> aIstZwei = {2, 0, 0x43, 0, 1, 5, 0x80, 0x8C, 0x10, 0, 2, 3, 0x00, 0x48};

const RecVergleichFall aVergleichFaelle[] = {
    {"Gleich", aIstZwei, {"0x43 0x1  0x5  0x8C80", "0x10 0x2 0x3 0x4800"}, true, "#*#*#*# Ist == Soll"},
    {"AndereReihenfolge", aIstZwei, {"0x10 0x2  0x3  0x4800", "0x43 0x1  0x5  0x8C80"}, false,
     "#*#*#*# 0.er Eintrag ist anders!"},
    {"AnzahlVerschieden", aIstZwei, {"0x43 0x1  0x5  0x8C80"}, false, "#*#*#*# wAnzahl != wSollAnzahl (2 != 1)!"},
    {"DezimalGelesenAlsNull", {1, 0, 0, 0, 0, 0, 0, 0}, {"67 1 5 35968"}, true, "#*#*#*# Ist == Soll"},
    {"BeideLeer", {}, {}, true, "#*#*#*# Ist == Soll"},
    {"OhneTabelleMitSoll", {}, {"0x43 0x1  0x5  0x8C80"}, false, "#*#*#*# wAnzahl != wSollAnzahl (0 != 1)!"},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, SollIstVergleich, ::testing::ValuesIn(aVergleichFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(PanelTest, CompareLogsEveryIndexLine)
{
    auto z = Neu();
    z->pModulTreiberTabelle = std::make_unique<std::uint8_t[]>(aIstZwei.size());
    std::copy(aIstZwei.begin(), aIstZwei.end(), z->pModulTreiberTabelle.get());
    Satz(FirmwareSatz({}, 0, aZweiTreiber));
    Profil("SollModulTreiberDescriptor", "1", "16 2 3 18432");
    EXPECT_FALSE(z->SollPluginsGleichIstPlugins());
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find(":    0: soll: 0x0043 0x01 0x05 0x8C80 ist: 0x0043 0x01 0x05 0x8C80\n"), std::string::npos);
    EXPECT_NE(sLog.find(":    1: soll: 0x0000 0x00 0x00 0x0000 ist: 0x0010 0x02 0x03 0x4800\n"), std::string::npos);
    EXPECT_NE(sLog.find(":   sscanf-ERROR - '16 2 3 18432'\n"), std::string::npos);
    EXPECT_NE(sLog.find(":   #*#*#*# 1.er Eintrag ist anders!\n"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("Keine ModulTreiberTabelle"), std::string::npos);
}

// Loads a hex text as the firmware loaders do.
std::unique_ptr<TMemoryStream> Strom(const std::string& s)
{
    auto p = std::make_unique<TMemoryStream>();
    p->WriteBuffer(s.data(), static_cast<int>(s.size()));
    return p;
}

TEST_F(PanelTest, FirmwareDownloadCreatesItsSettingsAndInvalidatesTheProjectId)
{
    FirmwareImPanel(23);
    Bus.Aendern([](RecPanelZustand& p) { std::fill_n(p.speicher[2].ab.begin() + 2, 4, 0x11); });
    auto z = Neu();
    Vorbereiten(*z);
    z->DownloadFirmware(nullptr, Strom(TSynthFirmware::FirmwareHex(23)).get());
    EXPECT_EQ(ProfilWert("DownloadFirmware", "dwEndAddr"), "<fehlt>");
    EXPECT_EQ(PanelProjektId(0), 0x11111111u);

    z->DownloadFirmware(Strom(TSynthFirmware::FirmwareHex(24)).get(), nullptr);
    const std::pair<const char*, const char*> aKeys[] = {
        {"dwStartAddr", "0"}, {"dwEndAddr", "36863"}, {"dwOffset", "0"},        {"bInit", "255"},
        {"bChecksumme", "0"}, {"eInit", "1"},         {"dwPagePerCluster", "1"}, {"dwPageSize", "256"}};
    for (const auto& [sKey, sWert] : aKeys)
        EXPECT_EQ(ProfilWert("DownloadFirmware", sKey), sWert) << sKey;
    const auto bild = TSynthFirmware::FirmwareBild(24);
    const RecPanelZustand p = Panel();
    EXPECT_TRUE(std::equal(bild.begin() + 0x100, bild.end(), p.speicher[1].ab.begin() + 0x100));
    EXPECT_EQ(PanelProjektId(0), 0xFFFFFFFFu);

    Profil("DownloadFirmware", "bInit", "511");
    Profil("DownloadFirmware", "dwEndAddr", "40959");
    z->DownloadFirmware(Strom(TSynthFirmware::FirmwareHex(24)).get(), nullptr);
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find("dwStart=0x000000 dwEnde=0x009FFF dwOffset=0x000000"), std::string::npos);
    EXPECT_NE(sLog.find("bInit=0xFF bChecksumme=0x00"), std::string::npos);

    // An empty parameter: reported, nothing sent.
    Profil("DownloadFirmware", "dwPageSize", "");
    const std::uint64_t nFenster = Aufrufe("E");
    Dialogs->Expect(IDOK, "Zielsystem", "Error");
    z->DownloadFirmware(Strom(TSynthFirmware::FirmwareHex(24)).get(), nullptr);
    EXPECT_EQ(Dialogs->Shown().back().sDetail.str(), "[DownloadFirmware] dwPageSize=''");
    EXPECT_EQ(Aufrufe("E"), nFenster);
}

class RebuildTest : public PanelTest
{
protected:
    std::unique_ptr<TKavZielsystem> MitTabelle(const std::vector<std::uint8_t>& tabelle)
    {
        auto z = Neu();
        Kompilieren(*z, Beschreibung(24, aZweiTreiber), 2);
        z->pZielsystem->pEtsDevice->Einlesen();
        z->pZielsystem->wFirmware = 24;
        z->pModulTreiberTabelle = std::make_unique<std::uint8_t[]>(tabelle.size());
        std::copy(tabelle.begin(), tabelle.end(), z->pModulTreiberTabelle.get());
        return z;
    }
    static KavUlvoZielsystem::TSpeicher* Segment(TKavZielsystem& z, KavUlvoZielsystem::TEnumSegmentTyp e)
    {
        for (auto& d : z.pZielsystem->pEtsDevice->ListDevice)
            for (auto& sp : d->ListSpeicher)
                if (d->wDeviceNr == 0 && sp->eSegment == e)
                    return sp.get();
        return nullptr;
    }
    static std::string Fehler(TKavZielsystem& z)
    {
        try
        {
            z.RebuildOldData();
        }
        catch (const KavUlvoZielsystem::EZielsystem& e)
        {
            return (e.sText + " | " + e.sDetail + " | " + e.sFunktion).str();
        }
        return "";
    }
};

TEST_F(RebuildTest, TwoDriversAndTheFirmwareOfThePresentVersion)
{
    Satz(FirmwareSatz({24}, 24, aZweiTreiber));
    // The first driver file ends with two empty lines after its end record: all three are dropped.
    const RecTreiber& t0 = aZweiTreiber[0];
    std::ofstream(Umgebung.Ordner() / TSynthFirmware::TreiberDatei(t0), std::ios::binary)
        << TSynthFirmware::TreiberHex(t0) << "\r\n\r\n";
    auto z = MitTabelle(aIstZwei);
    EXPECT_EQ(Fehler(*z), "");
    auto* pFirmware = Segment(*z, KavUlvoZielsystem::smtFirmware);
    auto* pPlugin = Segment(*z, KavUlvoZielsystem::smtPlugin);
    ASSERT_TRUE(pFirmware && pPlugin);
    const auto bild = TSynthFirmware::FirmwareBild(24);
    EXPECT_EQ(pFirmware->OldData->PatchAnzahl(), 0x5F00u);
    EXPECT_EQ(pFirmware->OldData->GetData(0x18C), bild[0x18C]);
    // Both drivers are read: the end record of the first file is gone.
    EXPECT_EQ(pPlugin->OldData->PatchAnzahl(), 128u);
    for (const RecTreiber& t : aZweiTreiber)
        for (const auto& [a, v] : TSynthFirmware::TreiberBytes(t))
            ASSERT_EQ(pPlugin->OldData->GetData(a), v) << std::hex << a;
    const std::string sLog = Umgebung.Log();
    const std::string sOrdner = Umgebung.WorkDir();
    EXPECT_NE(sLog.find(":   Ist Version: 5 / File: " + sOrdner + "/Treiber0043_05.hex\n"), std::string::npos);
    EXPECT_NE(sLog.find(":   Ist Version: 3 / File: " + sOrdner + "/Treiber0010_03.hex\n"), std::string::npos);
}

// A driver file that is not the last and holds only empty lines: the rebuild ends early with its log
// line and without an error; the firmware's old data stays, the drivers get none.
TEST_F(RebuildTest, EmptyDriverFileBeforeTheLastEndsTheRebuildWithALogLine)
{
    Satz(FirmwareSatz({24}, 24, aZweiTreiber));
    std::ofstream(Umgebung.Ordner() / TSynthFirmware::TreiberDatei(aZweiTreiber[0]), std::ios::binary) << "\r\n\r\n";
    auto z = MitTabelle(aIstZwei);
    EXPECT_EQ(Fehler(*z), "");
    EXPECT_EQ(Segment(*z, KavUlvoZielsystem::smtFirmware)->OldData->PatchAnzahl(), 0x5F00u);
    EXPECT_EQ(Segment(*z, KavUlvoZielsystem::smtPlugin)->OldData->PatchAnzahl(), 0u);
    const std::string sLog = Umgebung.Log();
    EXPECT_NE(sLog.find(":   Fehler beim Erzeugen der alten Daten\n"), std::string::npos) << sLog;
}

TEST_F(RebuildTest, Refusals)
{
    Satz(FirmwareSatz({24}, 24, aZweiTreiber));
    auto z = MitTabelle({1, 0, 0x21, 0x4A, 0, 1, 0, 0x48});
    EXPECT_EQ(Fehler(*z), Ansi("Ungültiger Modultyp: | 18977 | TKavZielsystem::RebuildOldData").str());
    z = MitTabelle({1, 0, 0x10, 0, 0, 9, 0, 0x48});
    EXPECT_EQ(Fehler(*z), "Kein Firmware-Pfad definiert! | UserRTRFirmware ,Version =9 | TKavZielsystem::RebuildOldData");
    EXPECT_EQ(ProfilWert("UserRTRFirmware", "9"), "");
    Profil("UserRTRFirmware", "9", "Fehlt.hex");
    EXPECT_EQ(Fehler(*z), "Keine Firmware-Datei vorhanden! | sHexPfad = \"" + Umgebung.WorkDir() +
                              "/Fehlt.hex\" | TKavZielsystem::RebuildOldData");
    // The names are the user's own settings, relative to the ETS folder: a subfolder and ".." are
    // taken as they stand, for the drivers and for the firmware.
    std::filesystem::create_directories(Umgebung.Ordner() / "Treiber");
    std::filesystem::create_directories(Umgebung.Ordner() / "Bios");
    std::filesystem::copy_file(Umgebung.Ordner() / "Treiber0010_03.hex", Umgebung.Ordner() / "Treiber" / "rtr9.hex");
    std::filesystem::rename(Umgebung.Ordner() / TSynthFirmware::FirmwareDatei(24),
                            Umgebung.Ordner() / "Bios" / TSynthFirmware::FirmwareDatei(24));
    Profil("UserRTRFirmware", "9", "Bios\\..\\Treiber\\rtr9.hex");
    Profil("UserBiosFirmware", "24", "Bios\\" + TSynthFirmware::FirmwareDatei(24));
    EXPECT_EQ(Fehler(*z), "");
    EXPECT_EQ(Segment(*z, KavUlvoZielsystem::smtFirmware)->OldData->PatchAnzahl(), 0x5F00u);
    EXPECT_EQ(Segment(*z, KavUlvoZielsystem::smtPlugin)->OldData->PatchAnzahl(), 64u);
    EXPECT_NE(Umgebung.Log().find("File: " + Umgebung.WorkDir() + "/Bios/../Treiber/rtr9.hex\n"),
              std::string::npos);
    // Without a driver table only the firmware is rebuilt; the driver segment gets an empty text.
    z = MitTabelle({0, 0});
    EXPECT_EQ(Fehler(*z), "");
    EXPECT_EQ(Segment(*z, KavUlvoZielsystem::smtPlugin)->OldData->PatchAnzahl(), 0u);
    EXPECT_EQ(Segment(*z, KavUlvoZielsystem::smtFirmware)->OldData->PatchAnzahl(), 0x5F00u);
}

// What stands at the name of the firmware's or a driver's file when it is no file of a bounded size,
// and the reason the error gives (%s: the file's name).
struct RecFremdeHexDatei
{
    const char* pszName;
    std::function<void(const std::filesystem::path&)> fnAnlegen;
    const char* pszGrund;
};

void PrintTo(const RecFremdeHexDatei& f, std::ostream* os) { *os << f.pszName; }

const RecFremdeHexDatei aFremdeHexDateien[] = {
    {"LinkToDevZero", [](const auto& n) { std::filesystem::create_symlink("/dev/zero", n); },
     "Cannot open file \"%s\". It is not a regular file"},
    {"Fifo", [](const auto& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); },
     "Cannot open file \"%s\". It is not a regular file"},
    {"PastTheBound",
     [](const auto& n) {
         std::ofstream(n, std::ios::binary).flush();
         std::filesystem::resize_file(n, std::uintmax_t(16) * 1024 * 1024 + 1);
     },
     "Cannot read file \"%s\". It holds more than 16 MiB, the most this file may hold"},
};

// Puts the case at the name, guarded for a read that waits at the pipe (TPipeWaechter).
class THexDateiFall
{
public:
    THexDateiFall(const RecFremdeHexDatei& f, const std::filesystem::path& Pfad) : m_Pfad(Pfad)
    {
        std::filesystem::remove(m_Pfad);
        f.fnAnlegen(m_Pfad);
    }
    // The reason, naming the file as the program names it (sName: its system path).
    static std::string Grund(const char* pszGrund, const std::string& sName)
    {
        char ac[512];
        std::snprintf(ac, sizeof ac, pszGrund, sName.c_str());
        return ac;
    }
    bool Gewartet() const { return m_Waechter.Gewartet(); }

private:
    std::filesystem::path m_Pfad;
    TPipeWaechter m_Waechter{m_Pfad.string()};
};

class FremdeFirmwareDatei : public PanelTest, public ::testing::WithParamInterface<RecFremdeHexDatei>
{
};

// Mended: a link to /dev/zero at the firmware's name made the read-out grow until the memory ran
// out; a pipe there held it for ever. Now the read-out stops at once with the error naming the file
// and why; the panel keeps its firmware.
TEST_P(FremdeFirmwareDatei, TheReadOutNamesItAndSendsNothing)
{
    Satz(FirmwareSatz({24}, 24));
    FirmwareImPanel(23);
    const THexDateiFall Fall(GetParam(), Umgebung.Ordner() / TSynthFirmware::FirmwareDatei(24));
    Dialogs->Expect(IDOK, "Zielsystem", Ansi("Firmware konnte nicht gelesen werden!"));
    auto z = Neu();
    EXPECT_FALSE(z->Auslesen());
    EXPECT_FALSE(Fall.Gewartet()) << "the read waited at the pipe";
    const std::string sName = Umgebung.WorkDir() + "/" + TSynthFirmware::FirmwareDatei(24);
    EXPECT_EQ(Dialogs->Shown().back().sDetail.str(),
              "sHexPfad = \"" + sName + "\"\n" + THexDateiFall::Grund(GetParam().pszGrund, sName));
    EXPECT_EQ(Panel().wFirmwareId, 23);
    EXPECT_EQ(Aufrufe("E"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tabelle, FremdeFirmwareDatei, ::testing::ValuesIn(aFremdeHexDateien),
                         [](const auto& info) { return std::string(info.param.pszName); });

class FremdeTreiberDatei : public RebuildTest, public ::testing::WithParamInterface<RecFremdeHexDatei>
{
};

TEST_P(FremdeTreiberDatei, TheRebuildNamesIt)
{
    Satz(FirmwareSatz({24}, 24, aZweiTreiber));
    const std::string sDatei = TSynthFirmware::TreiberDatei(aZweiTreiber[0]);
    const THexDateiFall Fall(GetParam(), Umgebung.Ordner() / sDatei);
    auto z = MitTabelle(aIstZwei);
    const std::string sName = Umgebung.WorkDir() + "/" + sDatei;
    EXPECT_EQ(Fehler(*z), "Firmware konnte nicht gelesen werden! | sHexPfad = \"" + sName + "\"\n" +
                              THexDateiFall::Grund(GetParam().pszGrund, sName) + " | TKavZielsystem::RebuildOldData");
    EXPECT_FALSE(Fall.Gewartet()) << "the read waited at the pipe";
}

INSTANTIATE_TEST_SUITE_P(Tabelle, FremdeTreiberDatei, ::testing::ValuesIn(aFremdeHexDateien),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Tables at the end of device 0's flash, counts 0 and 1: each is read as count, then count word and
// entries, nothing past its end; so a table that ends at the flash's end is read whole.
TEST_F(PanelTest, TablesAtTheEndOfTheFlashAreReadToTheirEnd)
{
    FirmwareImPanel(24);
    std::vector<std::uint8_t> k(52, 0);
    Setze32(k, 28, 0x1DFFE);
    Setze32(k, 32, 0x1DFFA);
    PanelFlash(0x6000, k);
    PanelFlash(0x1DFFA, {1, 0, 0x34, 0x12, 0, 0});
    auto z = Neu();
    Vorbereiten(*z);
    ASSERT_TRUE(z->ReadKonfigTabelle());
    EXPECT_EQ(z->KonfigWert(32), 0x1DFFAu);
    EXPECT_TRUE(z->ReadModulTreiberTabelle());
    ASSERT_NE(z->pModulTreiberTabelle, nullptr);
    EXPECT_EQ(z->GetModulTreiberDescriptorAnzahl(), 0);
    EXPECT_TRUE(z->ReadModulTabelle());
    ASSERT_EQ(z->GetModulDescriptorAnzahl(), 1);
    EXPECT_EQ(z->GetModulDescriptor(0), 0x1234);
}

class DownloadModes : public PanelTest
{
protected:
    void SetUp() override
    {
        Satz(FirmwareSatz({24, 65535}, 24, aZweiTreiber));
        auto z = Neu();
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); }));
    }
    // One more request; answers its result and the log it wrote (each request starts a new log).
    bool Nochmal(std::string& sLog)
    {
        bool bOk = false;
        {
            auto z = Neu();
            bOk = Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); });
        }
        sLog = Umgebung.Log();
        return bOk;
    }
    ZsTest::TSynthBeschreibung b = Beschreibung(24, aZweiTreiber);
};

TEST_F(DownloadModes, UserMemAllesAndForceModulesGiveNormalOnce)
{
    std::string sLog;
    Profil("Download", "UserMemAlles", "1");
    b.Setze("UserSoftwareRBGEEPROM", 0x0150, 0x98);
    ASSERT_TRUE(Nochmal(sLog));
    EXPECT_EQ(ProfilWert("Download", "UserMemAlles"), "0");
    EXPECT_EQ(sLog.find("TEtsDevice::DatenReadFromFile"), std::string::npos);
    EXPECT_EQ(sLog.find("TKavZielsystem::RebuildOldData"), std::string::npos);
    EXPECT_NE(sLog.find("Speicher=CPU1 / Application / Eeprom StartMode=Normal"), std::string::npos);
    EXPECT_TRUE(PanelGleichBeschreibung(b));

    Profil("Download", "ForceModules", "1");
    ASSERT_TRUE(Nochmal(sLog));
    EXPECT_EQ(ProfilWert("Download", "ForceModules"), "0");
    EXPECT_NE(sLog.find("Speicher=CPU0 / Plugin / Flash StartMode=Normal"), std::string::npos);
    EXPECT_EQ(sLog.find("wDeviceNr=0 Segment=Plugin\n"), std::string::npos);

    // Both one-shot: the next request is Fast again and leaves the drivers out.
    ASSERT_TRUE(Nochmal(sLog));
    EXPECT_NE(sLog.find("Speicher=CPU1 / Application / Eeprom StartMode=Fast"), std::string::npos);
    EXPECT_NE(sLog.find("wDeviceNr=0 Segment=Plugin\n"), std::string::npos);
    EXPECT_TRUE(PanelGleichBeschreibung(b));
}

TEST_F(DownloadModes, DebugStopBeforeAnythingIsSent)
{
    Profil("Compiler", "DebugAbbruch1", "1");
    auto z = Neu();
    ASSERT_TRUE(z->Auslesen());
    Kompilieren(*z, b, 2);
    const auto vorher = Panel().zaehler.mapAufrufe;
    Dialogs->Expect(IDOK, "TKavZielsystem::Download-Error", "Automatischer Debug-Abbruch vor Download!!!!!");
    Dialogs->Expect(IDOK, "Kav", "nicht spezifizierter Abbruch");
    EXPECT_FALSE(z->Download());
    const auto nachher = Panel().zaehler.mapAufrufe;
    for (const std::string& sArt : PanelSim::TPanelSimBus::Aufrufarten())
    {
        const auto n = [&](const auto& m) { const auto it = m.find(sArt); return it == m.end() ? 0 : it->second; };
        if (sArt == "C")
        {
            EXPECT_EQ(n(nachher) - n(vorher), 1u);
        }
        else if (sArt.size() == 1)
        {
            EXPECT_EQ(n(nachher), n(vorher)) << sArt;
        }
    }
    const std::string sLog = Umgebung.Log();
    const std::size_t nStop = sLog.find(": Automatischer Debug-Abbruch vor Download!\n");
    ASSERT_NE(nStop, std::string::npos);
    EXPECT_NE(sLog.find(": nicht spezifizierter Abbruch\n", nStop), std::string::npos);
    EXPECT_EQ(ProfilWert("Compiler", "DebugAbbruch1"), "1");
    const TUserDialogRequest box = Dialogs->Shown()[0];
    EXPECT_EQ(box.nFlags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_NE(box.sText.str().find("\nFile: ZielsystemKav\nLine: "), std::string::npos);
}

struct RecPhysFall
{
    const char* sName;
    std::int16_t wMode;
    std::uint8_t bPanelHersteller;
    bool bProgMode;
    bool bErgebnis;
    std::uint16_t wPanelNachher;
    const char* sBox;   // text part of the box, "" when none
};

void PrintTo(const RecPhysFall& f, std::ostream* os) { *os << f.sName; }

class PhysAddress : public PanelTest, public ::testing::WithParamInterface<RecPhysFall>
{
};

TEST_P(PhysAddress, Programmed)
{
    const RecPhysFall& f = GetParam();
    Bus.Aendern([&](RecPanelZustand& z) {
        z.SetHersteller(f.bPanelHersteller);
        z.bProgMode = f.bProgMode;
    });
    auto z = Neu();
    EtsBridge::tagEIB_BASE_PROGRAMMING prog;
    z->SetProg(&prog);
    z->SetMode(f.wMode);
    z->SetNewPhysAddr(0x1107);
    if (*f.sBox)
        Dialogs->Expect(IDOK, "", Ansi(f.sBox));
    const std::uint64_t nVorher = BusAufrufe();
    EXPECT_EQ(z->ProgPhysAddress(), f.bErgebnis);
    EXPECT_EQ(Panel().PhysAddr(), f.wPanelNachher);
    if (!(f.wMode & 1))
    {
        EXPECT_EQ(BusAufrufe(), nVorher);
    }
    if (*f.sBox)
    {
        EXPECT_EQ(Dialogs->Shown().back().sText.str().rfind("ETS: ", 0), 0u);
    }
}

const RecPhysFall aPhysFaelle[] = {
    {"OhneBit1NichtsGesendet", 2, bHersteller, true, true, 0x1105, ""},
    {"Geschrieben", 1, bHersteller, true, true, 0x1107, ""},
    {"FalscherHersteller", 1, 0x22, true, true, 0x1107, "\n\nFalscher Hersteller-Code!"},
    {"OhneProgrammiermodus", 1, bHersteller, false, false, 0x1105,
     "\n\nDie physikalische Adresse konnte nicht geschrieben werden!"},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, PhysAddress, ::testing::ValuesIn(aPhysFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(PanelTest, ModeBitsOfTheRequest)
{
    Satz(FirmwareSatz({24}, 24));
    FirmwareImPanel(24);
    EtsBridge::tagEIB_BASE_PROGRAMMING prog;
    int nKompiliert = 0;
    auto Kompiler = [&](TKavZielsystem&) { ++nKompiliert; return false; };
    // Bit 1 alone: the address and nothing else.
    auto z = Neu();
    z->SetProg(&prog);
    z->SetMode(1);
    z->SetNewPhysAddr(0x1108);
    EXPECT_TRUE(Anfrage(*z, Kompiler));
    EXPECT_EQ(Panel().PhysAddr(), 0x1108);
    EXPECT_EQ(Aufrufe("@"), 0u);
    // Bits 1 and 4: no address, read-out and compile.
    z = Neu();
    z->SetProg(&prog);
    z->SetMode(5);
    z->SetNewPhysAddr(0x1108);
    z->SetOldPhysAddr(0x1108);
    EXPECT_FALSE(Anfrage(*z, Kompiler));
    EXPECT_EQ(nKompiliert, 1);
    EXPECT_EQ(Panel().PhysAddr(), 0x1108);
    EXPECT_GT(Aufrufe("@"), 0u);
}

struct RecArmFall
{
    const char* sName;
    bool b8263;
    const char* sSollWert;   // nullptr: no wanted version in the profile
    bool bAbbruch;           // the user pressed Cancel in the progress dialog
    const char* sKopf;       // heading and title of the box
    const char* sTitel;
    const char* sDetail;
    unsigned nIcon;
    const char* sLog;        // the log line, "" when it is checked apart
};

void PrintTo(const RecArmFall& f, std::ostream* os) { *os << f.sName; }

class ReadOutArms : public PanelTest, public ::testing::WithParamInterface<RecArmFall>
{
};

TEST_P(ReadOutArms, LogAndBox)
{
    const RecArmFall& f = GetParam();
    Satz(FirmwareSatz({24}, 0));
    FirmwareImPanel(24);
    if (f.sSollWert)
        Profil("Zielsystem", f.b8263 ? "System8263.Soll.wFirmware0" : "System.Soll.wFirmware0", f.sSollWert);
    if (f.bAbbruch)
        Umgebung.Meter().SetAbortFlag(true);
    Dialogs->Expect(IDOK, f.sTitel, f.sKopf);
    auto z = Neu(f.b8263);
    EXPECT_FALSE(z->Auslesen());
    const TUserDialogRequest box = Dialogs->Shown().back();
    EXPECT_EQ(box.sText.str(), f.sKopf);
    EXPECT_EQ(box.sCaption.str(), f.sTitel);
    EXPECT_EQ(box.sDetail.str(), f.sDetail);
    EXPECT_EQ(box.nFlags & MB_ICONMASK, f.nIcon);
    const std::string sLog = Umgebung.Log();
    if (*f.sLog)
        EXPECT_NE(sLog.find(std::string(": ") + f.sLog + "\n"), std::string::npos) << sLog;
    else
    {
        const std::string sZeile = "EZielsystem: Detail=\"" + std::string(f.sDetail) +
                                   "\", File=\"ZielsystemKav\", Zeile=#" + box.Field("Line").str() +
                                   ", Funkt=TKavZielsystem::Auslesen\n";
        EXPECT_NE(sLog.find(sZeile), std::string::npos) << sZeile;
        EXPECT_EQ(box.Field("Function").str(), "TKavZielsystem::Auslesen");
        EXPECT_EQ(box.Field("SourceFile").str(), "ZielsystemKav");
    }
}

const RecArmFall aArmFaelle[] = {
    {"SollFehlt", false, nullptr, false, "Error", "Zielsystem", "[Zielsystem]System.Soll.wFirmware0=''", 16, ""},
    {"SollFehlt8263", true, nullptr, false, "Error", "Zielsystem", "[Zielsystem]System8263.Soll.wFirmware0=''", 16,
     ""},
    {"SollNullHeisstNichtGesetzt", false, "0", false, "Error", "Zielsystem",
     "[Zielsystem]System.Soll.wFirmware0=''", 16, ""},
    {"SollKeineZahl", false, "abc", false, "Exception", "Kav", "'abc' is not a valid integer value", 0,
     "'abc' is not a valid integer value"},
    {"BenutzerAbbruch", false, "24", true, "Benutzer-Abbruch", "Kav", "TZielsystemEib::BcuConnect", 0,
     "Benutzer-Abbruch: TZielsystemEib::BcuConnect"},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, ReadOutArms, ::testing::ValuesIn(aArmFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(PanelTest, ReadOutFailingAtTheTablesLeavesTheApplicationStopped)
{
    Satz(FirmwareSatz({24}, 24));
    FirmwareImPanel(24);
    {
        auto z = Neu();
        // Every user-memory read fails from the first one on (the system information's answer).
        Bus.FehlerSetzen(PanelSim::TEnumFehlerArt::Timeout, "ReadUserMemBlock", 1, true);
        Dialogs->Expect(IDOK);
        EXPECT_FALSE(z->Auslesen());
    }
    Bus.Aendern([](RecPanelZustand& p) { p.vFehler.clear(); });
    EXPECT_FALSE(Panel().bAnwendung);
    Uhr.Advance(600000);
    std::vector<std::uint8_t> d;
    Bus.ReadMemBlock(0x104, 0x104, d);
    EXPECT_FALSE(Panel().bAnwendung);
    // A read-out that succeeds ends with the watchdog ('C' 255): the panel restarts by itself.
    {
        auto z = Neu();
        EXPECT_TRUE(z->Auslesen());
    }
    EXPECT_FALSE(Panel().bAnwendung);
    Uhr.Advance(256000);
    Bus.ReadMemBlock(0x104, 0x104, d);
    EXPECT_TRUE(Panel().bAnwendung);
}

// The user's Cancel while the application start, the download's last bus command, is under way: the
// first abort check after it is the last-image write's. The box is the user's abort, as anywhere else,
// and no last-image file is written for the new id.
TEST_F(PanelTest, CancelDuringTheLastImageWriteShowsTheAbort)
{
    ZsTest::TSynthBeschreibung b = NachEinemDownload();
    b.Setze("UserSoftwareRBGEEPROM", 0x0291, 0x99);
    Dialogs->Expect(IDOK, "Kav", "Benutzer-Abbruch");
    auto z = Neu();
    EXPECT_FALSE(Anfrage(*z, [&](TKavZielsystem& k) {
        Kompilieren(k, b, 2);
        FehlerBus.AbbruchBei("B", 1, [&] { Umgebung.Meter().SetAbortFlag(true); });
        return true;
    }));
    EXPECT_EQ(FehlerBus.Treffer(), 1);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown().back().sDetail.str(), "Benutzer-Abbruch");
    const std::string sLog = Umgebung.Log();
    const std::size_t nSchreiben = sLog.find("*** TEtsDevice::DatenWriteToFile");
    ASSERT_NE(nSchreiben, std::string::npos);
    EXPECT_NE(sLog.find(": Benutzer-Abbruch: Benutzer-Abbruch\n", nSchreiben), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("NewData->Write"), std::string::npos);
    EXPECT_FALSE(LetztesBild(z->pZielsystem->dwNewProjektId));
}

// One fault of the panel during one phase of a request that updates the firmware (23 -> 24) and
// downloads: the request either fails with a box (an unreadable configuration table without one)
// and leaves the panel consistent with the last-image file its id names, or succeeds and the panel
// holds the new image; a clean rerun then succeeds.
struct RecFehlerFall
{
    const char* sName;
    const char* sArt;
    int nAb;
    int nBis;   // 0: from nAb on
    bool bErgebnis;
    bool bOhneBox = false;   // the failure ends the request with false and no box
};

void PrintTo(const RecFehlerFall& f, std::ostream* os) { *os << f.sName; }

class FaultMatrix : public PanelTest, public ::testing::WithParamInterface<RecFehlerFall>
{
};

TEST_P(FaultMatrix, ConsistentAfterwards)
{
    const RecFehlerFall& f = GetParam();
    Satz(FirmwareSatz({23, 24, 65535}, 23, aZweiTreiber));
    FirmwareImPanel(23);
    const ZsTest::TSynthBeschreibung b23 = Beschreibung(23, aZweiTreiber);
    {
        auto z = Neu();
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b23, 2); }));
    }
    Profil("Zielsystem", "System.Soll.wFirmware0", "24");
    const ZsTest::TSynthBeschreibung b24 = Beschreibung(24, aZweiTreiber);

    // Faults of the files: the last-image file cannot be written, a driver file for the rebuild is gone.
    const std::string sArt = f.sArt;
    const auto treiberDatei = Umgebung.Ordner() / TSynthFirmware::TreiberDatei(aZweiTreiber[1]);
    if (sArt == "datei:LetztesBild")
        Profil("Zielsystem", "ProjektPfad", "fehlt");
    else if (sArt == "datei:Treiber")
        std::filesystem::rename(treiberDatei, treiberDatei.string() + ".weg");
    else
        FehlerBus.Setze(f.sArt, f.nAb, f.nBis);
    for (int i = 0; i < 4; ++i)
        Dialogs->Expect(IDOK);
    int nKompiliert = 0;
    bool bOk = false;
    {
        auto z = Neu();
        bOk = Anfrage(*z, [&](TKavZielsystem& k) {
            ++nKompiliert;
            return Kompilieren(k, b24, 2);
        });
    }
    FehlerBus.Aus();
    if (sArt == "datei:LetztesBild")
        Profil("Zielsystem", "ProjektPfad", "");
    else if (sArt == "datei:Treiber")
        std::filesystem::rename(treiberDatei.string() + ".weg", treiberDatei);
    else
        EXPECT_GT(FehlerBus.Treffer(), 0) << "the fault never hit";
    EXPECT_EQ(bOk, f.bErgebnis);
    EXPECT_TRUE(Dialogs->Failures().empty());
    if (bOk)
        EXPECT_TRUE(PanelGleichBeschreibung(b24));
    else if (f.bOhneBox)
        EXPECT_TRUE(Dialogs->Shown().empty());
    else
        EXPECT_FALSE(Dialogs->Shown().empty()) << "a failure without a word";
    EXPECT_TRUE(PanelGleichLetztemBild());
    Dialogs->Reset();

    auto z = Neu();
    ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b24, 2); }));
    EXPECT_TRUE(PanelGleichBeschreibung(b24));
    EXPECT_TRUE(PanelGleichLetztemBild());
}

const RecFehlerFall aFehlerFaelle[] = {
    {"VerbindenEinmal", "StartComm", 1, 1, true},
    {"VerbindenImmer", "StartComm", 1, 0, false},
    {"AnhaltenImmer", "cmd:A", 1, 0, false},
    {"SystemInfoImmer", "cmd:@", 1, 0, false},
    {"FirmwareFensterEinmal", "cmd:E", 1, 1, true},
    // Fast and normal exhausted (three tries each): the firmware goes in by writing the whole window.
    {"FirmwareBisAlles", "cmd:E", 1, 6, true},
    {"FirmwareFensterImmer", "cmd:E", 1, 0, false},
    {"RestartImmer", "cmd:M", 1, 0, false},
    {"ProjektIdImmer", "cmd:N", 1, 0, false},
    {"KonfigTabelleImmer", "read:6000", 1, 0, false, true},
    {"UniqueIdsImmer", "read:0006", 1, 0, true},
    {"WatchdogImmer", "cmd:C", 1, 0, false},
    {"DownloadFensterEinmal", "cmd:E", 8, 8, true},
    {"DownloadFensterImmer", "cmd:E", 8, 0, false},
    {"StartImmer", "cmd:B", 1, 0, false},
    {"AltesBildOhneTreiberDatei", "datei:Treiber", 0, 0, false},
    {"LetztesBildNichtGeschrieben", "datei:LetztesBild", 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, FaultMatrix, ::testing::ValuesIn(aFehlerFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

// One fault armed in the panel (or the user's Cancel) at one phase of download B, after a clean
// download A; then at once download C, which is A with one parameter changed. B fails with a box or
// succeeds with the panel equal to its images, and leaves no download window open; every device
// holds what the last-image file of its id names; C succeeds without waiting for the panel's
// watchdog, and the panel equals C's images, the fill byte where they have none.
struct RecArmFehler
{
    const char* sName;
    bool bAbbruch;   // the user's Cancel instead of a fault of the panel
    PanelSim::TEnumFehlerArt::TEnum eArt;
    bool bImmer;
};

// A phase of download B: the k-th call of a kind of the panel's counters, counted from the end of
// the read-out. B writes one cluster in device 1's flash (0x10300), one in its EEPROM (0x0100) and
// one in device 0's EEPROM (0x0000), in the description's order: device 1, then device 0.
struct RecPhase
{
    const char* sName;
    const char* sArt;
    std::uint64_t k;
};

struct RecNachFehlerFall
{
    RecArmFehler Fehler;
    RecPhase Phase;
};

void PrintTo(const RecNachFehlerFall& f, std::ostream* os) { *os << f.Fehler.sName << "_" << f.Phase.sName; }

std::vector<RecNachFehlerFall> NachFehlerFaelle()
{
    using FA = PanelSim::TEnumFehlerArt;
    const RecArmFehler aFehler[] = {
        {"Timeout", false, FA::Timeout, true}, {"Busy", false, FA::Busy, true},
        {"Reset", false, FA::Reset, false},    {"LinkLost", false, FA::Linklost, true},
        {"BadSum", false, FA::Badsum, true},   {"Abbruch", true, FA::Timeout, false},
        {"Corrupt", false, FA::Corrupt, true},
    };
    const RecPhase aPhasen[] = {
        {"Watchdog", "C", 1},        {"Anhalten", "A", 1},         {"Id1Ungueltig", "WriteUserMemBlock", 1},
        {"Fenster1", "E", 1},        {"Seite1", "Seite", 1},       {"Schliessen1", "F", 1},
        {"Summe1", "D", 1},          {"Id1Neu", "WriteUserMemBlock", 2}, {"Id0Ungueltig", "O", 1},
        {"Fenster0", "E", 3},        {"Seite0", "Seite", 3},       {"Schliessen0", "F", 3},
        {"Summe0", "D", 3},          {"Id0Neu", "O", 2},           {"Start", "B", 1},
    };
    std::vector<RecNachFehlerFall> v;
    for (const RecArmFehler& f : aFehler)
        for (const RecPhase& p : aPhasen)
        {
            // A wrong checksum has only the checksums to hit.
            const std::string sArt = p.sArt;
            if (f.eArt == FA::Badsum && !f.bAbbruch && sArt != "D" && sArt != "Seite")
                continue;
            // A corrupt answer repeats as a time-out does; it is kept for the closing 'F'.
            if (f.eArt == FA::Corrupt && sArt != "F")
                continue;
            v.push_back({f, p});
        }
    return v;
}

class DownloadAfterAFault : public PanelTest, public ::testing::WithParamInterface<RecNachFehlerFall>
{
};

TEST_P(DownloadAfterAFault, SucceedsAtOnceAndThePanelEqualsItsImages)
{
    const RecNachFehlerFall& f = GetParam();
    const ZsTest::TSynthBeschreibung a = NachEinemDownload();
    ZsTest::TSynthBeschreibung b = a;
    b.Fuelle("UserSoftwareRBG", 0x10300, 0x1030F, 0x91);
    b.Setze("UserSoftwareRBGEEPROM", 0x0150, 0x98);
    b.Setze("UserSoftwareUPCEEPROM", 0x0010, 0x77);
    ZsTest::TSynthBeschreibung c = a;
    c.Setze("UserSoftwareRBGEEPROM", 0x0291, 0x99);

    for (int i = 0; i < 4; ++i)
        Dialogs->Expect(IDOK);
    bool bOk = false;
    {
        auto z = Neu();
        bOk = Anfrage(*z, [&](TKavZielsystem& k) {
            Kompilieren(k, b, 2);
            if (f.Fehler.bAbbruch)
                FehlerBus.AbbruchBei(f.Phase.sArt, static_cast<int>(f.Phase.k),
                                     [&] { Umgebung.Meter().SetAbortFlag(true); });
            else
                Bus.FehlerSetzen(f.Fehler.eArt, f.Phase.sArt, f.Phase.k, f.Fehler.bImmer);
            return true;
        });
    }
    const bool bGetroffen = f.Fehler.bAbbruch ? FehlerBus.Treffer() > 0 : true;
    FehlerBus.Aus();
    Umgebung.Meter().SetAbortFlag(false);
    Bus.Aendern([](RecPanelZustand& p) { p.vFehler.clear(); });
    EXPECT_TRUE(bGetroffen) << "the Cancel never came";
    EXPECT_TRUE(Dialogs->Failures().empty());
    if (bOk)
        EXPECT_TRUE(PanelGleichBildern(b));
    else
        EXPECT_FALSE(Dialogs->Shown().empty()) << "a failure without a word";
    // A failure inside a cluster may leave its window open; the next request's application stop
    // abandons it.
    EXPECT_TRUE(PanelGleichLetztemBild());
    Dialogs->Reset();
    DownloadGelingtSofort(c);
    EXPECT_FALSE(Panel().bFenster) << "a download window left open";
}

INSTANTIATE_TEST_SUITE_P(Tabelle, DownloadAfterAFault, ::testing::ValuesIn(NachFehlerFaelle()),
                         [](const auto& info) {
                             return std::string(info.param.Fehler.sName) + "_" + info.param.Phase.sName;
                         });

// The tool killed during the first download into a new panel (its firmware erased): the request
// gets no word out to the panel after the kill, so a window may stay open, the application stopped,
// a page half written, a device's id invalid. The next download succeeds at once, without waiting for
// the panel's watchdog or a read-out first, and the panel equals its images.
struct RecKillFall
{
    const char* sName;
    const char* sArt;   // a kind of the panel's counters, counted from the end of the read-out
    int k;
    bool bImAuslesen;   // counted from the request's start instead: the firmware phase
};

void PrintTo(const RecKillFall& f, std::ostream* os) { *os << f.sName; }

class KillDuringAFirstDownload : public PanelTest, public ::testing::WithParamInterface<RecKillFall>
{
};

TEST_P(KillDuringAFirstDownload, TheNextDownloadSucceedsAtOnce)
{
    const RecKillFall& f = GetParam();
    Satz(FirmwareSatz({24, 65535}, 24, aZweiTreiber));
    const ZsTest::TSynthBeschreibung a = Beschreibung(24, aZweiTreiber);
    ASSERT_EQ(Panel().wFirmwareId, 0xFFFF);
    for (int i = 0; i < 4; ++i)
        Dialogs->Expect(IDOK);
    if (f.bImAuslesen)
        FehlerBus.TotNach(f.sArt, f.k);
    {
        auto z = Neu();
        EXPECT_FALSE(Anfrage(*z, [&](TKavZielsystem& k) {
            Kompilieren(k, a, 2);
            if (!f.bImAuslesen)
                FehlerBus.TotNach(f.sArt, f.k);
            return true;
        }));
    }
    EXPECT_GT(FehlerBus.Treffer(), 0) << "the kill never came";
    FehlerBus.Aus();
    Dialogs->Reset();
    DownloadGelingtSofort(a);
    EXPECT_FALSE(Panel().bFenster);
    EXPECT_TRUE(Panel().bAnwendung);
}

// The download writes device 1 (its id, flash, EEPROM), then device 0 (its id, EEPROM, tables).
const RecKillFall aKillFaelle[] = {
    {"FirmwareSeite", "Seite", 5, true},   {"FirmwareSchliessen", "F", 2, true},
    {"Id1Ungueltig", "WriteUserMemBlock", 1, false},
    {"Fenster1", "E", 1, false},           {"Seite1", "Seite", 2, false},
    {"Schliessen1", "F", 1, false},        {"Summe1", "D", 1, false},
    {"FensterEeprom1", "E", 3, false},     {"Id1Neu", "WriteUserMemBlock", 2, false},
    {"Id0Ungueltig", "O", 1, false},       {"Fenster0", "E", 5, false},
    {"Seite0", "Seite", 8, false},         {"Id0Neu", "O", 2, false},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, KillDuringAFirstDownload, ::testing::ValuesIn(aKillFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

// The synthetic files through an independent reader: objcopy turns them into the bytes they hold.
TEST_F(PanelTest, SyntheticFilesReadByObjcopy)
{
    const auto Datei = [&](const std::string& sName, const std::string& sText) {
        std::ofstream(Umgebung.Ordner() / sName, std::ios::binary) << sText;
        return (Umgebung.Ordner() / sName).string();
    };
    const auto Binaer = [&](const std::string& sHex) {
        const std::string sBin = sHex + ".bin";
        EXPECT_EQ(std::system(("objcopy -I ihex -O binary " + sHex + " " + sBin + " >/dev/null 2>&1").c_str()), 0);
        std::ifstream f(sBin, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
    };
    const std::string sFirmware = TSynthFirmware::FirmwareHex(24);
    const auto bild = TSynthFirmware::FirmwareBild(24);
    EXPECT_EQ(Binaer(Datei("fw.hex", sFirmware)), std::vector<std::uint8_t>(bild.begin() + 0x100, bild.end()));
    EXPECT_EQ(sFirmware.substr(sFirmware.size() - 13), ":00000001FF\r\n");
    EXPECT_EQ(TSynthFirmware::FirmwareHex(65535), ":00000001FF\r\n");
    // The mark the panel takes: the version, then its sum of 0x0190-0x5FFF.
    RecPanelZustand z = RecPanelZustand::Neu(bHersteller);
    std::copy(bild.begin(), bild.end(), z.speicher[1].ab.begin());
    EXPECT_EQ(z.FirmwareIdAusFlash(), 24);
    const RecTreiber t = aZweiTreiber[0];
    std::vector<std::uint8_t> treiber;
    for (const auto& [a, v] : TSynthFirmware::TreiberBytes(t))
    {
        EXPECT_GE(a, 0x871Eu);
        treiber.push_back(v);
    }
    EXPECT_EQ(TSynthFirmware::TreiberBytes(t).begin()->first, 2u * t.wCodeAdresse);
    EXPECT_EQ(Binaer(Datei("drv.hex", TSynthFirmware::TreiberHex(t))), treiber);
    EXPECT_EQ(TSynthFirmware::DescriptorZeile(t), "0x43 0x1  0x5  0x8C80");
}

// Built, filled and read as a preview compile does, then deleted: nothing reaches the panel.
TEST_F(PanelTest, PreviewCompileSendsNothing)
{
    Satz(FirmwareSatz({24}, 24, aZweiTreiber));
    {
        auto z = Neu();
        EXPECT_EQ(z->pEts2Cdi, &Umgebung.Link());
        EXPECT_EQ(z->GetModulTreiberDescriptorAnzahl(), 0);
        EXPECT_EQ(z->GetSollModulTreiberDescriptorAnzahl(), 2);
        EXPECT_EQ(z->GetSollModulTreiberDescriptor(1), (KavZielsystem::tagModulTreiberDescriptor{0x10, 2, 3, 0x4800}));
        EXPECT_FALSE(z->bUniqueIdsGelesen);
        Kompilieren(*z, Beschreibung(24, aZweiTreiber), 2);
    }
    EXPECT_EQ(BusAufrufe(), 0u);
    EXPECT_EQ(Panel().zaehler.nTelegramme, 0u);
}

// A last-image folder ([Zielsystem] ProjektPfad) that the download could not write is refused
// before anything reaches the panel, naming the folder with one separator and the setting; the
// address of a request that programs it before the download is not written either. (Mended: the
// folder was found missing only when the last-image file was written, after the whole panel.)
struct RecOrdnerFall
{
    const char* sName;
    std::int16_t wModus;
    bool bDatei;            // a file stands at the folder's name
    const char* sGrund;     // the box's first line
};

void PrintTo(const RecOrdnerFall& f, std::ostream* os) { *os << f.sName; }

class LetztesBildOrdner : public PanelTest, public ::testing::WithParamInterface<RecOrdnerFall>
{
};

TEST_P(LetztesBildOrdner, RefusedBeforeAnythingReachesThePanel)
{
    const RecOrdnerFall& f = GetParam();
    Satz(FirmwareSatz({24, 65535}, 24, aZweiTreiber));
    FirmwareImPanel(24);
    std::filesystem::create_directory(Umgebung.Ordner() / "Alt-ü");
    if (f.bDatei)
        std::ofstream(Umgebung.Ordner() / "Alt-ü" / "Bilder") << "x";
    Profil("Zielsystem", "ProjektPfad", Ansi("Alt-ü\\Bilder").str());
    EtsBridge::tagEIB_BASE_PROGRAMMING prog;
    auto z = Neu();
    z->SetProg(&prog);
    z->SetMode(f.wModus);
    z->SetNewPhysAddr(0x1108);
    const RecPanelZustand vorher = Panel();
    Dialogs->Expect(IDOK, "EIB-Zielsystem", Ansi(f.sGrund));
    int nKompiliert = 0;
    EXPECT_FALSE(Anfrage(*z, [&](TKavZielsystem& k) {
        ++nKompiliert;
        return Kompilieren(k, Beschreibung(24, aZweiTreiber), 2);
    }));
    EXPECT_EQ(nKompiliert, 0);
    EXPECT_EQ(BusAufrufe(), vorher.zaehler.nAufrufe) << "nothing is sent to the panel";
    EXPECT_EQ(Panel().PhysAddr(), 0x1105);
    EXPECT_EQ(Panel().speicher[1].ab, vorher.speicher[1].ab);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    const TUserDialogRequest box = Dialogs->Shown().back();
    EXPECT_EQ(box.sText.str(), (Ansi(f.sGrund) + "\n" + SystemPath(Umgebung.WorkDir()) + Ansi("/Alt-ü/Bilder") +
                                Ansi("\n\nEs wurde nichts zum Gerät gesendet."))
                                   .str());
    EXPECT_EQ(box.sDetail.str(), Ansi("[Zielsystem] ProjektPfad=Alt-ü\\Bilder").str());
    // The folder is made: the next request downloads.
    std::filesystem::remove(Umgebung.Ordner() / "Alt-ü" / "Bilder");
    std::filesystem::create_directory(Umgebung.Ordner() / "Alt-ü" / "Bilder");
    // The check's line heads its log lines, refused or not.
    const std::string sZeile = "*** TFilehandling::ProjektPfadPruefen\n";
    const std::size_t nPruefung = Umgebung.Log().find(sZeile);
    ASSERT_NE(nPruefung, std::string::npos) << Umgebung.Log();
    EXPECT_NE(Umgebung.Log().find(Ansi(f.sGrund).str(), nPruefung), std::string::npos) << Umgebung.Log();
    const std::size_t nVorher = Umgebung.Log().size();
    z = Neu();
    EXPECT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, Beschreibung(24, aZweiTreiber), 2); }));
    EXPECT_NE(Umgebung.Log().find(sZeile, nVorher), std::string::npos) << Umgebung.Log();
    EXPECT_TRUE(std::filesystem::exists(Umgebung.Ordner() / "Alt-ü" / "Bilder" /
                                        KavUlvoZielsystem::TFilehandling::MakeFileName(z->pZielsystem->dwNewProjektId).str()));
}

const RecOrdnerFall aOrdnerFaelle[] = {
    {"Fehlt", 2, false, "Der Ordner für die Datei des letzten Downloads existiert nicht:"},
    {"FehltVorDerAdresse", 3, false, "Der Ordner für die Datei des letzten Downloads existiert nicht:"},
    {"FehltImModus4", 4, false, "Der Ordner für die Datei des letzten Downloads existiert nicht:"},
    {"IstEineDatei", 2, true, "Der Ordner für die Datei des letzten Downloads ist kein Ordner:"},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, LetztesBildOrdner, ::testing::ValuesIn(aOrdnerFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

// A last-image file that stands at its name but cannot be read is named with the reason in the log
// and in a box, and the download goes on as one without a last image: the panel ends equal to the
// images. (Mended: the download went on without a word.)
struct RecUnlesbarFall
{
    const char* sName;
    std::function<void(const std::filesystem::path&)> fnAnlegen;
    const char* sGrund;
    const char* sLoeschen; // what the delete of the old name after the download logs
};

void PrintTo(const RecUnlesbarFall& f, std::ostream* os) { *os << f.sName; }

class LetztesBildUnlesbar : public PanelTest, public ::testing::WithParamInterface<RecUnlesbarFall>
{
};

TEST_P(LetztesBildUnlesbar, IsNamedAndTheDownloadSendsEverything)
{
    ZsTest::TSynthBeschreibung b = NachEinemDownload();
    const std::filesystem::path Datei =
        Umgebung.Ordner() / KavUlvoZielsystem::TFilehandling::MakeFileName(PanelProjektId(0)).str();
    ASSERT_TRUE(std::filesystem::remove(Datei));
    GetParam().fnAnlegen(Datei);
    b.Setze("UserSoftwareRBGEEPROM", 0x0291, 0x99);
    const std::string sGrund = "Cannot open file \"" + Datei.string() + "\". " + GetParam().sGrund;
    Dialogs->Expect(IDOK, "alte Daten lesen", Ansi("Die Datei des letzten Downloads kann nicht gelesen werden:\n"));
    std::uint32_t dwId = 0;
    {
        auto z = Neu();
        ASSERT_TRUE(Anfrage(*z, [&](TKavZielsystem& k) { return Kompilieren(k, b, 2); }));
        dwId = z->pZielsystem->dwNewProjektId;
    }
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    const TUserDialogRequest box = Dialogs->Shown().back();
    EXPECT_EQ(box.sText.str(), (Ansi("Die Datei des letzten Downloads kann nicht gelesen werden:\n") + Datei.string() +
                                "\n" + sGrund + Ansi("\n\nDer Download überträgt alle Daten neu."))
                                   .str());
    EXPECT_EQ(box.nFlags & MB_ICONMASK, static_cast<unsigned>(MB_ICONWARNING));
    EXPECT_NE(Umgebung.Log().find("OldDataFile not readable: " + sGrund), std::string::npos) << Umgebung.Log();
    EXPECT_NE(Umgebung.Log().find("TKavZielsystem::RebuildOldData"), std::string::npos);
    EXPECT_TRUE(PanelGleichBildern(b));
    EXPECT_EQ(PanelProjektId(0), dwId);
    EXPECT_TRUE(LetztesBild(dwId));
    EXPECT_TRUE(PanelGleichLetztemBild());
    // The old name is deleted (a link itself, never what it names); a folder stays and is named.
    EXPECT_NE(Umgebung.Log().find("DeleteFile(): \"" + Datei.string() + "\" => " + GetParam().sLoeschen),
              std::string::npos)
        << Umgebung.Log();
    EXPECT_EQ(std::filesystem::is_directory(std::filesystem::symlink_status(Datei)),
              std::string(GetParam().sName) == "Ordner");
}

const RecUnlesbarFall aUnlesbarFaelle[] = {
    {"Fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "It is not a regular file", "deleted"},
    {"LinkAufEinGeraet", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
     "It is not a regular file", "deleted"},
    // Mended: a folder or a dangling link at the name was passed over without a word.
    {"Ordner", [](const std::filesystem::path& p) { ASSERT_TRUE(std::filesystem::create_directory(p)); },
     "Is a directory", "ERROR: Is a directory"},
    {"LinkInsLeere",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.parent_path() / "fehlt.lim", p); },
     "No such file or directory", "deleted"},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, LetztesBildUnlesbar, ::testing::ValuesIn(aUnlesbarFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

} // namespace
