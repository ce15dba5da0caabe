// The windows offscreen: the main window's menus, tool bars and actions from the data module, the
// status bar's view, the screenshot, and the choice of windows or headless.
#include "KavConfigFenster.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TFormMainFenster.h"
#include "TFormMainKav.h"
#include "TStatusBarAnsicht.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <map>
#include <filesystem>

using namespace KavFenster;

namespace {

QApplication& App()
{
    static int argc = 1;
    static char sName[] = "KavConfigFensterTests";
    static char* argv[] = {sName, nullptr};
    static QApplication* p = new QApplication(argc, argv);
    return *p;
}

class TFensterTest : public ::testing::Test
{
protected:
    TFensterTest()
    {
        App();
        SetNativeProgramFileName((Ordner / "KavConfig").string());
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<KavConfig::TFormMainKav>(*pDM, "317_ID");
    }
    ~TFensterTest() override
    {
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName("");
        std::filesystem::remove_all(Ordner);
    }
    std::filesystem::path Ordner = [] {
        auto p = std::filesystem::temp_directory_path() / ("fenster-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<KavConfig::TFormMainKav> pMain;
};

TEST(TFormMainFensterShortCut, GermanAndEnglishKeyNames)
{
    EXPECT_EQ(TFormMainFenster::ShortCut("Ctrl+P"), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(TFormMainFenster::ShortCut("Strg+H"), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_EQ(TFormMainFenster::ShortCut("Umsch+Entf"), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    EXPECT_EQ(TFormMainFenster::ShortCut("Strg+Einfg"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_TRUE(TFormMainFenster::ShortCut("").isEmpty());
}

TEST_F(TFensterTest, MenusAndToolBarsCarryTheDataModulesActions)
{
    KavConfig::TAktion& a = pDM->Aktion("APrint");
    a.sCaption = "&Drucken...";
    a.sHint = "Drucken|Druckt die Dokumentation des Ger\xE4ts";
    a.sShortCut = "Ctrl+P";
    a.nImageIndex = 1;
    int nAufrufe = 0;
    a.fnHandler = [&] { ++nAufrufe; };
    pDM->Aktion("ACopy").bEnabled = false;
    TFormMainFenster Fenster(*pMain, *pDM);
    ASSERT_NE(Fenster.MdiArea(), nullptr);
    QAction* p = Fenster.Aktion("APrint");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->text(), "&Drucken...");
    EXPECT_EQ(p->toolTip(), "Drucken");
    EXPECT_EQ(p->statusTip(), "Druckt die Dokumentation des Geräts");
    EXPECT_EQ(p->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_FALSE(p->icon().isNull());
    EXPECT_FALSE(Fenster.Aktion("ACopy")->isEnabled());
    EXPECT_TRUE(Fenster.Menue("MDatei")->actions().contains(p));
    EXPECT_TRUE(Fenster.ToolBar("ToolBarSystem")->actions().contains(p));
    EXPECT_TRUE(Fenster.ToolBar("ToolBarWork")->actions().contains(Fenster.Aktion("AZeileAdd")));
    p->trigger();
    EXPECT_EQ(nAufrufe, 1);
    // A disabled action runs nothing, even when triggered another way.
    pDM->Aktion("APrint").bEnabled = false;
    Fenster.Abgleichen();
    EXPECT_FALSE(p->isEnabled());
}

TEST_F(TFensterTest, WindowFollowsTheCoresStateAndTheScreenshotIsAPng)
{
    TFormMainFenster Fenster(*pMain, *pDM);
    EXPECT_FALSE(Fenster.isVisible());
    pMain->Visible = true;
    pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
    Fenster.Abgleichen();
    EXPECT_TRUE(Fenster.isVisible());
    const auto Datei = Ordner / "main-window.png";
    ASSERT_TRUE(Fenster.Screenshot(QString::fromStdString(Datei.string())));
    QImage Bild(QString::fromStdString(Datei.string()));
    EXPECT_FALSE(Bild.isNull());
    EXPECT_EQ(Bild.size(), Fenster.size());
    pMain->Visible = false;
    Fenster.Abgleichen();
    EXPECT_FALSE(Fenster.isVisible());
}

TEST_F(TFensterTest, StatusBarViewShowsTheGaugesTooltipsWhereTheModelPlacesThem)
{
    TFormMainFenster Fenster(*pMain, *pDM);
    KavConfig::TStatusBar& Bar = pMain->StatusBar;
    ASSERT_NE(Bar.pRam, nullptr);
    // Measured in the view's font now: the gauge starts behind the measured label.
    const int L = Fenster.StatusBarAnsicht()->fontMetrics().horizontalAdvance("Speicher") + 5;
    EXPECT_EQ(Bar.pRam->Left, 301 + L);
    const QPoint Mitte(Bar.pGrpAdr->Left + 2, Bar.pGrpAdr->Top + 2);
    EXPECT_EQ(Fenster.StatusBarAnsicht()->GaugeBei(Mitte), Bar.pGrpAdr.get());
    EXPECT_EQ(Fenster.StatusBarAnsicht()->GaugeBei(QPoint(2, 2)), nullptr);
    pMain->SetStatusBar(1, 1, "");
    EXPECT_EQ(Bar.Panels[6].Text, "Lade Gruppenadressen...");
}

TEST(KavConfigFensterWahl, WindowsOnlyWithADisplayAndNotOffscreen)
{
    const char* aNamen[] = {"KAV_WINDOWS", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::map<std::string, std::string> alt;
    for (const char* s : aNamen)
        if (const char* w = std::getenv(s))
            alt[s] = w;
    auto Setze = [&](const char* kav, const char* qpa, const char* display) {
        for (const char* s : aNamen)
            ::unsetenv(s);
        if (kav)
            ::setenv("KAV_WINDOWS", kav, 1);
        if (qpa)
            ::setenv("QT_QPA_PLATFORM", qpa, 1);
        if (display)
            ::setenv("DISPLAY", display, 1);
        return FensterGewuenscht();
    };
    EXPECT_FALSE(Setze(nullptr, nullptr, nullptr));
    EXPECT_TRUE(Setze(nullptr, nullptr, ":99"));
    EXPECT_FALSE(Setze(nullptr, "offscreen", ":99"));
    EXPECT_TRUE(Setze("1", "offscreen", nullptr));
    EXPECT_FALSE(Setze("0", "xcb", ":99"));
    for (const char* s : aNamen)
        ::unsetenv(s);
    for (const auto& [k, v] : alt)
        ::setenv(k.c_str(), v.c_str(), 1);
}

} // namespace
