// The floating message window of the quick help: its place when new, floating and docking again,
// closing for good.
#include "TFDockMeld.h"

#include <gtest/gtest.h>

#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "Messages.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TFormVerwKav.h"
#include "TWindowManager.h"

namespace {

using namespace KavConfigTest;

TEST(TFDockMeld, NewWindowLiesBeyondTheScreenWithItsCaption)
{
    KavConfig::TFDockMeld Meld(1920);
    EXPECT_EQ(Meld.Left, 1930);
    EXPECT_EQ(Meld.Caption, "Parameter Hilfe");
    EXPECT_EQ(Meld.Color, 0x80000018u);
    EXPECT_EQ(Meld.Width, 537);
    EXPECT_EQ(Meld.Height, 88);
}

TEST(TFDockMeld, FloatingHidesPanelAndSplitterDockingShowsThemClosingRemovesThePane)
{
    TTempOrdner Ordner;
    SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
    HWND hMain = CreateStandInWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; }, "TestMain");
    {
        KavConfig::TDMKav DM;
        auto pFenster = std::make_unique<KavConfig::TFormVerwKav>(DM, hMain, true);
        KavConfig::TFormVerwKav& Fenster = *pFenster;
        Fenster.CreateMeldeFenster();
        Fenster.SetHelpIndex(12);
        ASSERT_TRUE(Fenster.bMeldPanelVisible);
        ASSERT_TRUE(Fenster.bSplitter);

        KavConfig::TFDockMeld Meld(1024);
        // The splitter shows with the panel in the project window's view.
        Meld.FormEndDock(&Fenster, true, 100, 200, 300, 40);
        EXPECT_FALSE(Fenster.bMeldPanelVisible);
        EXPECT_EQ(std::vector<int>(Fenster.aMeldDockRect, Fenster.aMeldDockRect + 4),
                  (std::vector<int>{100, 200, 400, 240}));
        Meld.FormEndDock(&Fenster, false, 0, 0, 0, 0);
        EXPECT_TRUE(Fenster.bMeldPanelVisible);
        EXPECT_TRUE(Fenster.bSplitter);
        EXPECT_EQ(Fenster.aMeldDockRect[2], 400);   // the docked rectangle is kept

        Meld.FormEndDock(&Fenster, true, 0, 0, 10, 10);
        Meld.FormClose(&Fenster);
        EXPECT_EQ(Fenster.nHelpIndex, 0);
        EXPECT_FALSE(Fenster.HatMeldeFenster());
        EXPECT_FALSE(Fenster.bMeldPanelVisible);
        pFenster.reset();   // the window stores its settings when it goes
        EXPECT_EQ(GetPrivateProfileString("Options", "ShowQuickHelp", "##", Ordner.Text("KavConfig.ini")), "0");
    }
    DestroyWindow(hMain);
    SetNativeProgramFileName(TNativePath());
}

} // namespace
