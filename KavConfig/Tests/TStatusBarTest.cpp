// The main window's status bar: gauges with their maxima, progress, tooltips and colours, the
// activity texts of SetStatusBar.
#include <gtest/gtest.h>

#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TFormMainKav.h"
#include "TRessourcenManager.h"

#include <ostream>

namespace {

using namespace KavConfigTest;
using KavConfig::TFormMainKav;

// Each test calls Starte itself instead of relying on SetUp, because the ini options have to be in
// place before the window is built and differ from test to test.
class TStatusBarTest : public TScriptedDialogsTest
{
protected:
    // The body runs after the members are constructed, so Ordner already exists although it is
    // declared further down.
    TStatusBarTest() { SetNativeProgramFileName(Ordner.Pfad() / "KavConfig"); }
    ~TStatusBarTest() override
    {
        // The window was built on a reference to *pDM, so it has to go first. Both go before the
        // program file name is cleared and before Ordner is destroyed.
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
    }
    // nAnzGrpAdr becomes the maximum of the group address gauge; 112 is the figure the tests with
    // default arguments expect.
    void Starte(bool bAlleRessourcen = false, int nAnzGrpAdr = 112)
    {
        const AnsiString sIni = Ordner.Text("KavConfig.ini");
        // Both entries are written before the two objects are created; a value written after that
        // would not be in the ini file while they are built.
        WritePrivateProfileString("Debug", "AlleRessourcenInStatusbarAnzeigen", bAlleRessourcen ? "1" : "0", sIni);
        WritePrivateProfileString("Options", "AnzGrpAdr", AnsiString(nAnzGrpAdr), sIni);
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<TFormMainKav>(*pDM, "317_ID");
    }
    // Dereferences pMain, so it is valid only after Starte.
    KavConfig::TStatusBar& Bar() { return pMain->StatusBar; }
    TTempOrdner Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<TFormMainKav> pMain;
};

TEST_F(TStatusBarTest, GaugesStartAtZeroWithTheirWordsAndMaxima)
{
    Starte();
    // An ASSERT, because the lines below index into Panels and must not run on a shorter list.
    ASSERT_EQ(Bar().Panels.size(), 7u);
    EXPECT_EQ(Bar().Panels[1].Text, "Speicher");
    EXPECT_EQ(Bar().Panels[2].Text, "GA");
    EXPECT_EQ(Bar().Panels[3].Text, "");   // without the option panels 3 and 4 stay empty
    EXPECT_EQ(Bar().pRam->Hint, "Speicherauslastung RAM");
    EXPECT_EQ(Bar().pRam->Gauge.MaxValue, 1280);
    EXPECT_EQ(Bar().pEeprom->Gauge.MaxValue, 3584);
    EXPECT_EQ(Bar().pGrpAdr->Gauge.MaxValue, 112);
    EXPECT_EQ(Bar().pVerbindungen->Gauge.MaxValue, 200);
    EXPECT_EQ(Bar().pRam->Gauge.Progress, 0);
    EXPECT_EQ(Bar().pRam->Gauge.ForeColor, TFormMainKav::clGaugeGruen);
    EXPECT_EQ(Bar().pObjekte, nullptr);
    // Layout: panel 1 starts at 301, the label "Speicher" is 48 + 5 pixels wide headless.
    EXPECT_EQ(Bar().pRam->Left, 301 + 53);
    // The label's 53 pixels come off the panel's width: 150 - 2 - 53 - 3 leaves 92 for the gauge.
    EXPECT_EQ(Bar().pRam->Width, 150 - 2 - 53 - 3);
    EXPECT_EQ(Bar().pRam->Height, 7);
    // Top 11 puts the EEPROM gauge below the 7 pixel high RAM gauge in the same panel.
    EXPECT_EQ(Bar().pEeprom->Top, 3 + 7 + 1);
}

TEST_F(TStatusBarTest, RamOfOneByteAndBitsMoreIsFullAndTheTooltipsGiveTheFigures)
{
    Starte();
    KavConfig::tagRecRessourcenStatus s;
    s.nRamBytes = 1279;
    s.nRamBits = 3;
    s.nEepromBytes = 100;
    s.nGruppenAdressen = 5;
    s.nAssoziationen = 7;
    pMain->ZeigeRessourcen(s);
    // A started byte counts as a whole one: 1279 bytes and 3 bits give 1280, the maximum, hence
    // red. The tooltip still names the 1279 whole bytes and leaves the bits out.
    EXPECT_EQ(Bar().pRam->Gauge.Progress, 1280);
    EXPECT_EQ(Bar().pRam->Gauge.ForeColor, TFormMainKav::clGaugeRot);
    EXPECT_EQ(Bar().pRam->Hint, "Speicherauslastung RAM (1279/1280 Bytes)");
    EXPECT_EQ(Bar().pEeprom->Hint, "Speicherauslastung EEPROM (100/3584 Bytes)");
    EXPECT_EQ(Bar().pGrpAdr->Hint, "Parametrierte Gruppenadressen (5/112)");
    EXPECT_EQ(Bar().pVerbindungen->Hint, "Parametrierte Verbindungen (7/200)");
}

TEST_F(TStatusBarTest, AllResourcesShowBitsObjectsAndTimers)
{
    Starte(true);
    EXPECT_EQ(Bar().Panels[3].Text, "Objekte");
    EXPECT_EQ(Bar().Panels[4].Text, "Timer");
    ASSERT_NE(Bar().pObjekte, nullptr);
    EXPECT_EQ(Bar().pObjekte->Gauge.MaxValue, 102);
    EXPECT_EQ(Bar().pTimer->Gauge.MaxValue, 80);
    EXPECT_EQ(Bar().pObjekte->Height, 15);
    KavConfig::tagRecRessourcenStatus s;
    s.nRamBytes = 1279;
    s.nRamBits = 3;
    s.nObjekte = 92;
    s.nTimer = 10;
    pMain->ZeigeRessourcen(s);
    // With the option on, the tooltip adds the bits after a comma, where the same figures
    // otherwise read 1279/1280.
    EXPECT_EQ(Bar().pRam->Hint, "Speicherauslastung RAM (1279,3/1280 Bytes)");
    EXPECT_EQ(Bar().pObjekte->Hint, "Anzahl Objekte (92/102)");
    // 92 of 102 is about 90.2 percent, just past the cut-off for red; the 10 of 80 timers below
    // are 12.5 percent and stay green.
    EXPECT_EQ(Bar().pObjekte->Gauge.ForeColor, TFormMainKav::clGaugeRot);
    EXPECT_EQ(Bar().pTimer->Hint, "Anzahl Timer (10/80)");
    EXPECT_EQ(Bar().pTimer->Gauge.ForeColor, TFormMainKav::clGaugeGruen);
}

// sName also becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct TFarbFall
{
    const char* sName;
    unsigned int nWert, nGrenze;
    std::uint32_t nFarbe;
};
// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const TFarbFall& f, std::ostream* os) { *os << f.sName << " " << f.nWert << "/" << f.nGrenze; }

class TGaugeFarbe : public ::testing::TestWithParam<TFarbFall>
{
};

// GaugeFarbe is static, so these cases need neither the fixture nor a window.
TEST_P(TGaugeFarbe, PercentCutOffChoosesTheColour)
{
    EXPECT_EQ(TFormMainKav::GaugeFarbe(GetParam().nWert, GetParam().nGrenze), GetParam().nFarbe);
}

// Yellow begins at exactly 80 percent and red at exactly 90. 1023 of 1280 is 79.9 percent and
// stays green, so the share is not rounded up. A limit of 0 allows no percentage: nothing used is
// green, one used is red.
INSTANTIATE_TEST_SUITE_P(Faelle, TGaugeFarbe,
                         ::testing::Values(TFarbFall{"p79", 79, 100, TFormMainKav::clGaugeGruen},
                                           TFarbFall{"p80", 80, 100, TFormMainKav::clGaugeGelb},
                                           TFarbFall{"p89", 89, 100, TFormMainKav::clGaugeGelb},
                                           TFarbFall{"p90", 90, 100, TFormMainKav::clGaugeRot},
                                           TFarbFall{"ram1023", 1023, 1280, TFormMainKav::clGaugeGruen},
                                           TFarbFall{"limit0unused", 0, 0, TFormMainKav::clGaugeGruen},
                                           TFarbFall{"limit0used", 1, 0, TFormMainKav::clGaugeRot}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TStatusBarTest, AGroupLimitOfZeroIsRedOnceAnyAddressIsUsed)
{
    Starte(false, 0);
    KavConfig::tagRecRessourcenStatus s;
    pMain->ZeigeRessourcen(s);
    EXPECT_EQ(Bar().pGrpAdr->Gauge.ForeColor, TFormMainKav::clGaugeGruen);
    // The same record is shown again with only this count changed, so the colour change comes from
    // the one address.
    s.nGruppenAdressen = 1;
    pMain->ZeigeRessourcen(s);
    EXPECT_EQ(Bar().pGrpAdr->Gauge.ForeColor, TFormMainKav::clGaugeRot);
    EXPECT_EQ(Bar().pGrpAdr->Hint, "Parametrierte Gruppenadressen (1/0)");
}

TEST_F(TStatusBarTest, SetStatusBarCodesShowTheirTextsWhileTheValueIsOne)
{
    Starte();
    // Codes 1 to 5 write to panel 6 and code 7 to panel 0; 0 and 9 carry an empty text and must
    // still clear panel 6. The literal of code 7 is split after \xFC because the f that follows
    // would otherwise be read as part of the hex escape.
    const struct
    {
        int nArt;
        int nPanel;
        const char* sText;
    } faelle[] = {{1, 6, "Lade Gruppenadressen..."},       {2, 6, "Lade Objektdaten..."},
                  {3, 6, "Bearbeite Objektverbindungen..."}, {4, 6, "Initialisiere Dialog..."},
                  {5, 6, "Aktualisiere Vorschau..."},        {7, 0, "Meldung der Pr\xFC" "fung"},
                  {0, 6, ""},                                {9, 6, ""}};
    int nRefresh = 0;
    Bar().OnRefresh = [&] { ++nRefresh; };
    for (const auto& f : faelle)
    {
        // The old text makes sure that an expected empty panel was really cleared and not just
        // never written.
        Bar().Panels[f.nPanel].Text = "alt";
        pMain->SetStatusBar(f.nArt, 1, f.sText);
        EXPECT_EQ(Bar().Panels[f.nPanel].Text, f.sText) << f.nArt;
        pMain->SetStatusBar(f.nArt, 0, f.sText);
        EXPECT_EQ(Bar().Panels[f.nPanel].Text, "") << f.nArt;
    }
    // Eight cases with two calls each: every call refreshes the bar once, also for codes 0 and 9
    // and when the value is 0.
    EXPECT_EQ(nRefresh, 16);
    // The preview notice only while a preview reports itself visible.
    pMain->SetStatusBar(6, 1, "x");
    EXPECT_EQ(Bar().Panels[5].Text, "");
    bool bSichtbar = false;
    // The callback reads bSichtbar by reference and is asked again on each call, so flipping the
    // variable is enough to change the outcome.
    pMain->IsPreviewVisible = [&] { return bSichtbar; };
    pMain->SetStatusBar(6, 1, "x");
    EXPECT_EQ(Bar().Panels[5].Text, "");
    bSichtbar = true;
    pMain->SetStatusBar(6, 1, "x");
    // The panel shows a fixed notice; the text "x" passed in is not used.
    EXPECT_EQ(Bar().Panels[5].Text, "Vorschau!");
    // The handler refers to the local nRefresh, while the bar lives on until the fixture is
    // destroyed, so it is detached before the test body ends.
    Bar().OnRefresh = nullptr;
}

} // namespace
