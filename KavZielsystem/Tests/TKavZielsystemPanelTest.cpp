// The panel's target-system object against the simulated panel behind the engineering-tool
// stand-in: read-out with the firmware phase, device tables, old image rebuild, download in its
// modes, physical address, and faults of the panel during each phase.
#include "TKavZielsystem.h"

#include "EZielsystem.h"
#include "KavZielsystemTexte.h"
#include "MessageBox.h"
#include "RecPanelZustand.h"
#include "TClock.h"
#include "TEtsDevice.h"
#include "TMemoryStream.h"
#include "TPanelSimBus.h"
#include "TScriptedDialogsGTest.h"
#include "TSynthBeschreibung.h"
#include "TSynthFirmware.h"
#include "TZielsystem.h"
#include "TZsUmgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using KavZielsystem::TKavZielsystem;
using KavZielTest::RecFirmwareSatz;
using KavZielTest::RecTreiber;
using KavZielTest::TSynthFirmware;
using PanelSim::RecPanelZustand;

constexpr std::uint8_t bHersteller = 0x3D;   // module "317_ID"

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
    std::uint64_t Aufrufe(const std::string& sArt) { return Bus.GetZustand().zaehler.Aufrufe(sArt); }

    TTestClock Uhr;
    TScriptedDialogsGuard Dialogs;
    PanelSim::TPanelSimBus Bus{RecPanelZustand::Neu(bHersteller), bHersteller};
    ZsTest::TZsUmgebung Umgebung{Bus};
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
     "sHexPfad = \"%s\\Bios24.hex\""},
    {"ErzwungenNormal", 24, 24, {24}, true, 0, true, 24, 0x5F, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, FirmwarePhase, ::testing::ValuesIn(aFirmwareFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

} // namespace
