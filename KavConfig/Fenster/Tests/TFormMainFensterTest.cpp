// The windows offscreen: the main window's menus, tool bars and actions from the data module, the
// status bar's view, the screenshot, the project windows made on demand with their activation and
// closing, the hidden test item, the window arrangement, the check marks of self-checking actions,
// the quick help with the minimised window, and the choice of windows or headless.
#include "KavConfigFenster.h"
#include "Exception.h"
#include "IniFile.h"
#include "LeeresGeraet.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TDisplay.h"
#include "TDlgOptionen.h"
#include "TOptionenDialogQt.h"
#include "TFormMainBearbeitung.h"
#include "TFormMainFenster.h"
#include "TFormMainKav.h"
#include "TFormVerwFenster.h"
#include "TFormVerwKav.h"
#include "TGlyphen.h"
#include "TGrpAdrOrdnerIntern.h"
#include "DialogSpaeter.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TStatusBarAnsicht.h"
#include "TTreeViewModel.h"
#include "Timers.h"
#include "TCell.h"
#include "TDrawGridSE.h"
#include "TScriptedDialogsGTest.h"
#include "TUserDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <regex>
#include <iostream>

using namespace KavFenster;

namespace {

class TFensterTest : public ::testing::Test
{
protected:
    TFensterTest()
    {
        WinQt::TestApplication();
        SetNativeProgramFileName(Ordner / "KavConfig");
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<KavConfig::TFormMainKav>(*pDM, "317_ID");
    }
    ~TFensterTest() override
    {
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        std::filesystem::remove_all(Ordner);
    }
    std::filesystem::path Ordner = [] {
        auto p = std::filesystem::temp_directory_path() / ("fenster-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    // The main window shown normally with one project window on the objects M.
    TFormVerwFenster* ProjektFensterMit(TFormMainFenster& Fenster, KavConfig::TFormVerw::MPointerList& M)
    {
        pMain->Visible = true;
        pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
        Fenster.Abgleichen();
        TFormVerwFenster* p0 = Fenster.NeuesProjektFenster(false);
        p0->Daten().InitData(M, pMain->GetHandle());
        return p0;
    }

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
    KavConfig::TAction& a = pDM->Aktion("APrint");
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

// The theme's picture of a file at the glyph size, rendered by Qt's own icon engine and drawn over a
// background colour as a button draws it.
QImage ThemaUeber(const QString& sDatei, QRgb Grund)
{
    QImage Bild(TGlyphen::nGroesse, TGlyphen::nGroesse, QImage::Format_ARGB32);
    Bild.fill(Grund);
    QPainter p(&Bild);
    p.drawPixmap(0, 0, QIcon(sDatei).pixmap(TGlyphen::nGroesse, TGlyphen::nGroesse));
    p.end();
    return Bild;
}

// Whether Teil lies somewhere in Bild, each channel of each pixel within nToleranz.
bool Enthaelt(const QImage& Bild, const QImage& Teil, int nToleranz = 2)
{
    const QImage B = Bild.convertToFormat(QImage::Format_ARGB32);
    const QImage T = Teil.convertToFormat(QImage::Format_ARGB32);
    const auto Nah = [nToleranz](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= nToleranz && std::abs(qGreen(a) - qGreen(b)) <= nToleranz &&
               std::abs(qBlue(a) - qBlue(b)) <= nToleranz;
    };
    for (int y0 = 0; y0 + T.height() <= B.height(); ++y0)
        for (int x0 = 0; x0 + T.width() <= B.width(); ++x0)
        {
            bool bGleich = true;
            for (int y = 0; y < T.height() && bGleich; ++y)
                for (int x = 0; x < T.width() && bGleich; ++x)
                    bGleich = Nah(B.pixel(x0 + x, y0 + y), T.pixel(x, y));
            if (bGleich)
                return true;
        }
    return false;
}

TEST_F(TFensterTest, ToolButtonsShowTheThemesIconOfTheirCommand)
{
    TFormMainFenster Fenster(*pMain, *pDM);
    Fenster.show();
    QApplication::processEvents();
    // A program command (back to the engineering tool: image 0 of the commands' list) and a module
    // action (add a display line: image 33 of the tree's list).
    const std::pair<const char*, const char*> aFaelle[] = {
        {"ABeenden", "actions/22/application-exit.svg"},
        {"AZeileAdd", "actions/22/text-field.svg"},
    };
    for (const auto& [sAktion, sDatei] : aFaelle)
    {
        SCOPED_TRACE(sAktion);
        const QString sPfad = QString(TGlyphen::sThemaOrdner) + sDatei;
        ASSERT_TRUE(QFile::exists(sPfad)) << "the breeze icon theme is installed (breeze-icon-theme)";
        QAction* pAktion = Fenster.Aktion(sAktion);
        ASSERT_NE(pAktion, nullptr);
        ASSERT_TRUE(pAktion->isEnabled());
        QWidget* pKnopf = nullptr;
        for (QToolBar* pBar : Fenster.findChildren<QToolBar*>())
            if (QWidget* p = pBar->widgetForAction(pAktion))
                pKnopf = p;
        ASSERT_NE(pKnopf, nullptr);
        const QImage Knopf = pKnopf->grab().toImage();
        EXPECT_TRUE(Enthaelt(Knopf, ThemaUeber(sPfad, Knopf.pixel(1, 1))))
            << "the button shows " << sDatei << " at " << TGlyphen::nGroesse << " pixels";
    }
}

TEST(TGlyphen, EveryTableEntryIsAThemeFileAndAnIndexWithoutOneGetsOnePlainGlyph)
{
    WinQt::TestApplication();
    for (const auto eListe : {TGlyphen::TListe::ilBaum, TGlyphen::TListe::ilMenue, TGlyphen::TListe::ilGrpAdr})
        for (const auto& [nIndex, sDatei] : TGlyphen::Tabelle(eListe))
            EXPECT_TRUE(QFile::exists(sDatei)) << nIndex << ": " << sDatei.toStdString();
    // The printout's pixels are the theme's picture (a display line, index 33 of the tree's list).
    const std::vector<std::uint32_t> lstZeile = TGlyphen::Pixel(33);
    const QImage Zeile = ThemaUeber(TGlyphen::Datei(33, TGlyphen::TListe::ilBaum), 0);
    ASSERT_EQ(lstZeile.size(), static_cast<std::size_t>(TGlyphen::nGroesse * TGlyphen::nGroesse));
    int nAbweichend = 0;
    for (int y = 0; y < TGlyphen::nGroesse; ++y)
        for (int x = 0; x < TGlyphen::nGroesse; ++x)
            if (qAlpha(lstZeile[static_cast<std::size_t>(y * TGlyphen::nGroesse + x)]) != qAlpha(Zeile.pixel(x, y)))
                ++nAbweichend;
    EXPECT_LE(nAbweichend, 2);
    // Indexes without an icon (53 in the tree's list, 40 in the commands') share one glyph: no
    // number is drawn; it differs from a theme icon.
    EXPECT_TRUE(TGlyphen::Datei(53, TGlyphen::TListe::ilBaum).isEmpty());
    EXPECT_EQ(TGlyphen::Pixel(53), TGlyphen::Pixel(99));
    const auto Bild = [](int n, TGlyphen::TListe e) { return TGlyphen::Icon(n, e).pixmap(18, 18).toImage(); };
    EXPECT_EQ(Bild(40, TGlyphen::TListe::ilMenue), Bild(53, TGlyphen::TListe::ilBaum));
    EXPECT_NE(TGlyphen::Pixel(53), lstZeile);
    // The same index means another picture in each list.
    EXPECT_NE(Bild(0, TGlyphen::TListe::ilMenue), Bild(0, TGlyphen::TListe::ilBaum));
    EXPECT_TRUE(TGlyphen::Icon(-1).isNull());
    // An overlay is drawn over the lower left corner of the node's image: the image's upper right
    // stays, the corner shows the mark; without a mark the image is the node's own.
    const auto MitMarke = [](int nMarke) {
        return TGlyphen::MitMarke(4, nMarke, TGlyphen::TListe::ilGrpAdr).pixmap(18, 18).toImage();
    };
    const QImage Unter = Bild(4, TGlyphen::TListe::ilGrpAdr);
    const QImage Ueberlagert = MitMarke(0);
    EXPECT_EQ(MitMarke(-1), Unter);
    EXPECT_NE(Ueberlagert, Unter);
    EXPECT_NE(Ueberlagert, Bild(0, TGlyphen::TListe::ilGrpAdr));
    EXPECT_EQ(Ueberlagert.copy(12, 0, 6, 6), Unter.copy(12, 0, 6, 6)) << "the image beside the mark is the node's";
    const QImage Marke = TGlyphen::Icon(0, TGlyphen::TListe::ilGrpAdr).pixmap(12, 12).toImage();
    EXPECT_EQ(Ueberlagert.pixel(6, 12), Marke.pixel(6, 6)) << "the mark's middle in the corner";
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
    EXPECT_EQ(Fenster.StatusBarAnsicht()->height(), 19) << "the bar's height";
    EXPECT_EQ(Bar.pEeprom->Top + Bar.pEeprom->Height, 18) << "the lower gauges inside the bar";
    // Measured in the view's font now: the gauge starts behind the measured label.
    const int L = Fenster.StatusBarAnsicht()->fontMetrics().horizontalAdvance("Speicher") + 5;
    EXPECT_EQ(Bar.pRam->Left, 301 + L);
    const QPoint Mitte(Bar.pGrpAdr->Left + 2, Bar.pGrpAdr->Top + 2);
    EXPECT_EQ(Fenster.StatusBarAnsicht()->GaugeBei(Mitte), Bar.pGrpAdr.get());
    EXPECT_EQ(Fenster.StatusBarAnsicht()->GaugeBei(QPoint(2, 2)), nullptr);
    pMain->SetStatusBar(1, 1, "");
    EXPECT_EQ(Bar.Panels[6].Text, "Lade Gruppenadressen...");
    // The gauges' background is the system's button face: the bar's palette has it.
    QPalette Farben = Fenster.StatusBarAnsicht()->palette();
    Farben.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    Fenster.StatusBarAnsicht()->setPalette(Farben);
    Bar.pGrpAdr->Gauge.Progress = 0;
    const QImage Bild = Fenster.StatusBarAnsicht()->grab().toImage();
    EXPECT_EQ(QColor(Bild.pixel(Bar.pGrpAdr->Left + Bar.pGrpAdr->Width / 2, Bar.pGrpAdr->Top + Bar.pGrpAdr->Height / 2)),
              QColor(0x12, 0x34, 0x56));
}

// The main window shown, window 0 of the start with an empty panel loaded and current.
class TProjektFensterQtTest : public TFensterTest
{
protected:
    TProjektFensterQtTest()
    {
        std::filesystem::create_directories(Ordner / "Pertano" / "CharacterSet");
        std::filesystem::copy_file(KAV_CHARSET_FILE, Ordner / "Pertano" / "CharacterSet" / "CharSetPertano.nft");
        KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmHideWindow);
        KavConfig::TFormVerwKav::ResetZaehler();
        pFenster = std::make_unique<TFormMainFenster>(*pMain, *pDM);
        pMain->Visible = true;
        pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
        pFenster->Abgleichen();
        p0 = pFenster->NeuesProjektFenster(false);
        EtsBridge::DAL_DEVICE Device;
        Device.lDeviceId = 4711;
        auto p = std::make_unique<KavConfig::TDeviceInstanzKav>(pMain.get(), Device, nullptr);
        pGeraet = p.get();
        pMain->AktDevInst = pGeraet;
        EXPECT_TRUE(KavConfigTest::LadeLeeresGeraet(*p));
        pMain->MapDevInst[4711] = std::move(p);
        p0->Daten().InitData(pGeraet->GetPointerList(), pMain->GetHandle());
        p0->Daten().SetDeviceInstanz(pGeraet);
        Aktiviere(p0);
    }
    ~TProjektFensterQtTest() override
    {
        pFenster.reset();
        Pump();
    }
    // Qt's events, the deferred deletions and the platform's messages, until nothing is left.
    void Pump()
    {
        for (int i = 0; i < 3; ++i)
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            MSG Msg;
            while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&Msg);
        }
    }
    static QMdiSubWindow* SubVon(TFormVerwFenster* p) { return qobject_cast<QMdiSubWindow*>(p->parentWidget()); }
    void Aktiviere(TFormVerwFenster* p)
    {
        pFenster->MdiArea()->setActiveSubWindow(SubVon(p));
        Pump();
    }
    std::vector<TFormVerwFenster*> ProjektFenster() const
    {
        std::vector<TFormVerwFenster*> lst;
        for (QMdiSubWindow* p : pFenster->MdiArea()->subWindowList())
            lst.push_back(qobject_cast<TFormVerwFenster*>(p->widget()));
        return lst;
    }
    NobexBasic::TDataBasis* Intern() const { return pGeraet->GetGrpAdrOrdnerIntern(); }

    std::unique_ptr<TFormMainFenster> pFenster;
    TFormVerwFenster* p0 = nullptr;
    KavConfig::TDeviceInstanzKav* pGeraet = nullptr;
};

TEST_F(TProjektFensterQtTest, NewWindowsComeInTheMdiAreaTheActivatedOneIsCurrentAndClosingDropsThem)
{
    ASSERT_EQ(pMain->FormVerw, &p0->Daten()) << "activating a sub-window makes its project window current";
    p0->Daten().SelectNode(Intern());
    pFenster->Aktion("AProjektierungsfenster")->trigger();
    Pump();
    const std::vector<TFormVerwFenster*> lst = ProjektFenster();
    ASSERT_EQ(lst.size(), 2u);
    TFormVerwFenster* p1 = lst[0] == p0 ? lst[1] : lst[0];
    EXPECT_EQ(SubVon(p1)->windowTitle(), "Projektierung:1");
    EXPECT_EQ(pMain->ListFormVerw.size(), 2u);
    EXPECT_EQ(p1->Daten().GetDeviceInstanz(), pGeraet);
    // The new window's view shows the copied tree with the same selection.
    QAbstractItemModel* pModell = p1->Baum()->model();
    ASSERT_EQ(pModell->rowCount(), p0->Baum()->model()->rowCount());
    EXPECT_EQ(TBaumModell::NodeVon(p1->Baum()->currentIndex())->Data(), Intern());
    EXPECT_EQ(pMain->FormVerw, &p1->Daten()) << "the new sub-window is the active one";

    Aktiviere(p0);
    EXPECT_EQ(pMain->FormVerw, &p0->Daten());
    EXPECT_FALSE(p1->Daten().bAktiv);
    Aktiviere(p1);
    EXPECT_EQ(pMain->FormVerw, &p1->Daten());
    EXPECT_TRUE(p1->Daten().bAktiv);

    // Closing window 1 destroys it: it leaves the list, window 0 is current again.
    SubVon(p1)->close();
    Pump();
    EXPECT_EQ(ProjektFenster(), std::vector<TFormVerwFenster*>{p0});
    EXPECT_EQ(pMain->ListFormVerw, std::vector<KavConfig::TFormVerw*>{&p0->Daten()});
    EXPECT_EQ(pMain->FormVerw, &p0->Daten());
    // The message makes a window as the action does; the core's reset destroys it through the window.
    PostMessage(pMain->GetHandle(), NobexBasic::WM_USER_OPENPROJEKTIERUNGSFENSTER);
    Pump();
    ASSERT_EQ(ProjektFenster().size(), 2u);
    TFormVerwFenster* p2 = ProjektFenster()[0] == p0 ? ProjektFenster()[1] : ProjektFenster()[0];
    EXPECT_EQ(p2->Daten().GetNummer(), 2);
    pMain->Bearbeitung().FensterZerstoeren(&p2->Daten());
    EXPECT_EQ(ProjektFenster(), std::vector<TFormVerwFenster*>{p0});
    EXPECT_EQ(pMain->ListFormVerw.size(), 1u);
    // Window 0 is minimised, not destroyed.
    SubVon(p0)->close();
    Pump();
    ASSERT_EQ(ProjektFenster(), std::vector<TFormVerwFenster*>{p0});
    EXPECT_TRUE(SubVon(p0)->isMinimized());
    EXPECT_EQ(pMain->ListFormVerw.size(), 1u);
}

TEST_F(TProjektFensterQtTest, WindowStoresWhereTheUserMovedItAndOpensInTheStoredState)
{
    const AnsiString sIni = (Ordner / "KavConfig.ini").string().c_str();
    auto Neues = [this] {
        const std::vector<TFormVerwFenster*> lstVorher = ProjektFenster();
        pFenster->Aktion("AProjektierungsfenster")->trigger();
        Pump();
        for (TFormVerwFenster* p : ProjektFenster())
            if (std::find(lstVorher.begin(), lstVorher.end(), p) == lstVorher.end())
                return p;
        return static_cast<TFormVerwFenster*>(nullptr);
    };
    TFormVerwFenster* p1 = Neues();
    ASSERT_NE(p1, nullptr);
    SubVon(p1)->move(123, 45);
    Pump();
    EXPECT_EQ(p1->Daten().nLeft, 123);
    EXPECT_EQ(p1->Daten().nTop, 45);
    // Maximised: the state counts, the position stays the normal one and is not stored.
    SubVon(p1)->showMaximized();
    Pump();
    EXPECT_EQ(p1->Daten().nWindowState, 2);
    EXPECT_EQ(p1->Daten().nLeft, 123);
    pMain->Bearbeitung().FensterZerstoeren(&p1->Daten());
    EXPECT_EQ(GetPrivateProfileString("Window", "VerwState", "##", sIni), "2");
    EXPECT_EQ(GetPrivateProfileString("Window", "VerwLeft", "##", sIni), "##");

    // The next window opens maximised; back to normal and moved, it stores its position.
    TFormVerwFenster* p2 = Neues();
    ASSERT_NE(p2, nullptr);
    EXPECT_TRUE(SubVon(p2)->isMaximized());
    SubVon(p2)->showNormal();
    SubVon(p2)->move(30, 40);
    Pump();
    pMain->Bearbeitung().FensterZerstoeren(&p2->Daten());
    EXPECT_EQ(GetPrivateProfileString("Window", "VerwState", "##", sIni), "0");
    EXPECT_EQ(GetPrivateProfileString("Window", "VerwLeft", "##", sIni), "30");
    EXPECT_EQ(GetPrivateProfileString("Window", "VerwTop", "##", sIni), "40");
}

TEST_F(TProjektFensterQtTest, HiddenTestItemIsInNoMenuAndItsShortCutRebuildsTheTree)
{
    QAction* pTest = pFenster->TestAktion();
    ASSERT_NE(pTest, nullptr);
    EXPECT_EQ(pTest->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    EXPECT_TRUE(pFenster->actions().contains(pTest)) << "on the window, so that the short cut works";
    for (QMenu* pMenue : pFenster->menuBar()->findChildren<QMenu*>())
        EXPECT_FALSE(pMenue->actions().contains(pTest)) << pMenue->objectName().toStdString();
    EXPECT_TRUE(pTest->isEnabled());

    const int nKnoten = p0->Daten().GetTree().Items().Count();
    p0->Daten().DeleteNode(nullptr, Intern());
    ASSERT_EQ(p0->Daten().GetTree().Items().Count(), nKnoten - 1);
    pTest->trigger();
    EXPECT_EQ(p0->Daten().GetTree().Items().Count(), nKnoten);
    EXPECT_NE(p0->Daten().GetNodeFromData(Intern()), nullptr);

    // While the preview's update action takes Ctrl+F5, the hidden item leaves the key to it.
    pDM->Aktion("AUpdatePreview").bEnabled = true;
    pFenster->Abgleichen();
    EXPECT_FALSE(pTest->isEnabled());
}

TEST_F(TProjektFensterQtTest, WindowArrangementTilesCascadesAndArrangesTheIcons)
{
    for (int i = 0; i < 2; ++i)
        pFenster->Aktion("AProjektierungsfenster")->trigger();
    Pump();
    std::vector<QMdiSubWindow*> lst;
    for (QMdiSubWindow* p : pFenster->MdiArea()->subWindowList(QMdiArea::CreationOrder))
        lst.push_back(p);
    ASSERT_EQ(lst.size(), 3u);
    const QRect Flaeche = pFenster->MdiArea()->viewport()->rect();
    auto Geometrien = [&] {
        std::vector<QRect> g;
        for (QMdiSubWindow* p : lst)
            g.push_back(p->geometry());
        return g;
    };

    // Vertical: side by side, each the whole height, together the whole width.
    pFenster->Aktion("ANebeneinander")->trigger();
    std::vector<QRect> g = Geometrien();
    for (std::size_t i = 0; i < g.size(); ++i)
    {
        EXPECT_EQ(g[i].top(), 0);
        EXPECT_EQ(g[i].height(), Flaeche.height());
        EXPECT_EQ(g[i].left(), i == 0 ? 0 : g[i - 1].right() + 1) << i;
    }
    EXPECT_EQ(g.back().right(), Flaeche.right());

    // Horizontal: stacked, each the whole width.
    pFenster->Aktion("AUebereinander")->trigger();
    g = Geometrien();
    for (std::size_t i = 0; i < g.size(); ++i)
    {
        EXPECT_EQ(g[i].left(), 0);
        EXPECT_EQ(g[i].width(), Flaeche.width());
        EXPECT_EQ(g[i].top(), i == 0 ? 0 : g[i - 1].bottom() + 1) << i;
    }
    EXPECT_EQ(g.back().bottom(), Flaeche.bottom());

    // Cascaded: each one further down and to the right.
    pFenster->Aktion("AUeberlappend")->trigger();
    g = Geometrien();
    for (std::size_t i = 1; i < g.size(); ++i)
    {
        EXPECT_GT(g[i].left(), g[i - 1].left());
        EXPECT_GT(g[i].top(), g[i - 1].top());
    }

    // A minimised window: its icon at the bottom left, the others tiled above it.
    lst[0]->showMinimized();
    lst[0]->move(300, 40);
    Pump();
    ASSERT_TRUE(pDM->Aktion("ASymbole").Execute());
    const QRect Symbol = lst[0]->geometry();
    EXPECT_EQ(Symbol.left(), 0);
    EXPECT_EQ(Symbol.bottom(), Flaeche.bottom());
    pFenster->Aktion("ANebeneinander")->trigger();
    EXPECT_EQ(lst[0]->geometry(), Symbol);
    for (QMdiSubWindow* p : {lst[1], lst[2]})
    {
        EXPECT_EQ(p->geometry().top(), 0);
        EXPECT_EQ(p->geometry().bottom() + 1, Symbol.top());
        EXPECT_EQ(p->width(), Flaeche.width() / 2);
    }
}

TEST_F(TFensterTest, SelfCheckingActionShowsTheCoresCheckMarkOnEveryRoad)
{
    KavConfig::TAction& a = pDM->Aktion("ADisplayTextZuweisung");
    ASSERT_TRUE(a.bChecked);
    TFormMainFenster Fenster(*pMain, *pDM);
    QAction* q = Fenster.Aktion("ADisplayTextZuweisung");
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->isCheckable());
    EXPECT_TRUE(q->isChecked());
    // The tool button: the core turns over once, Qt shows its state.
    q->trigger();
    EXPECT_FALSE(a.bChecked);
    EXPECT_FALSE(pDM->bEnableBezToSprache);
    EXPECT_FALSE(q->isChecked());
    q->trigger();
    EXPECT_TRUE(a.bChecked);
    EXPECT_TRUE(q->isChecked());
    // Another road (the user script) turns the core over; the window follows.
    a.Execute();
    Fenster.Abgleichen();
    EXPECT_FALSE(q->isChecked());
    EXPECT_TRUE(q->isCheckable()) << "stays checkable when unchecked";
    // A checkable action without a handler keeps the core's state.
    QAction* pVorschau = Fenster.Aktion("APreview");
    ASSERT_NE(pVorschau, nullptr);
    EXPECT_TRUE(pVorschau->isCheckable());
    pVorschau->trigger();
    EXPECT_FALSE(pDM->Aktion("APreview").bChecked);
    EXPECT_FALSE(pVorschau->isChecked());
}

TEST_F(TFensterTest, ShortCutOfAnActionInNoMenuWorksOnTheWindow)
{
    TFormMainFenster Fenster(*pMain, *pDM);
    QAction* p = Fenster.Aktion("ATreeSort");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(Fenster.actions().contains(p));
    for (QMenu* pMenue : Fenster.menuBar()->findChildren<QMenu*>())
        EXPECT_FALSE(pMenue->actions().contains(p)) << pMenue->objectName().toStdString();
    p->trigger();
    MSG Msg;
    ASSERT_TRUE(PeekMessage(&Msg, pMain->GetHandle(), NobexBasic::WM_USER_TREESORT, NobexBasic::WM_USER_TREESORT,
                            PM_REMOVE));
    EXPECT_EQ(Msg.wParam, 1u);
    ASSERT_NE(Fenster.Aktion("AUpdateEtsObjectNames"), nullptr);
    EXPECT_EQ(Fenster.Aktion("AUpdateEtsObjectNames")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
}

TEST_F(TProjektFensterQtTest, MinimisingHidesTheFloatingQuickHelpAndRestoringShowsIt)
{
    KavConfig::TFormVerwKav& D = p0->Daten();
    D.CreateMeldeFenster();
    D.lstQuickHelp = {"Zeile A"};
    D.ZeigeMeldungsfenster();
    Pump();
    QDockWidget* pDock = p0->MeldeFenster();
    ASSERT_NE(pDock, nullptr);
    // Docked, it goes with the project window: minimising leaves it alone.
    pFenster->showMinimized();
    Pump();
    EXPECT_FALSE(pDock->isHidden());
    pFenster->showNormal();
    pDock->setFloating(true);
    Pump();
    ASSERT_TRUE(pDock->isVisible());

    pFenster->showMinimized();
    Pump();
    EXPECT_EQ(pMain->WindowState, KavConfig::TFensterZustand::fzMinimiert) << "the core keeps the user's state";
    pFenster->Abgleichen();
    EXPECT_TRUE(pFenster->isMinimized()) << "keeping in step does not undo it";
    EXPECT_FALSE(pDock->isVisible());
    pFenster->showNormal();
    Pump();
    EXPECT_EQ(pMain->WindowState, KavConfig::TFensterZustand::fzNormal);
    EXPECT_TRUE(pDock->isVisible());
}

// Minimising takes every project window's floating quick help with it; restoring brings back each
// one, not only the current window's.
TEST_F(TProjektFensterQtTest, RestoringShowsTheQuickHelpOfEveryProjectWindow)
{
    TFormVerwFenster* p1 = pFenster->NeuesProjektFenster(true);
    p1->Daten().InitData(pGeraet->GetPointerList(), pMain->GetHandle());
    Pump();
    std::vector<QDockWidget*> lstHilfe;
    for (TFormVerwFenster* p : {p0, p1})
    {
        p->Daten().CreateMeldeFenster();
        p->Daten().lstQuickHelp = {"Zeile A"};
        p->Daten().ZeigeMeldungsfenster();
        Pump();
        ASSERT_NE(p->MeldeFenster(), nullptr);
        p->MeldeFenster()->setFloating(true);
        lstHilfe.push_back(p->MeldeFenster());
    }
    Aktiviere(p0);
    Pump();
    for (QDockWidget* pDock : lstHilfe)
        ASSERT_TRUE(pDock->isVisible());
    pFenster->showMinimized();
    Pump();
    for (QDockWidget* pDock : lstHilfe)
        EXPECT_FALSE(pDock->isVisible());
    pFenster->showNormal();
    Pump();
    EXPECT_FALSE(pFenster->isMinimized());
    for (QDockWidget* pDock : lstHilfe)
        EXPECT_TRUE(pDock->isVisible());
}

// The options' grid colour and grid lines on the project window's grid: a new background swatch
// shows on "Vorschau" in the area without cells; "Gitternetzlinien anzeigen" cleared, OK takes the
// lines away.
TEST_F(TProjektFensterQtTest, GridColourAndGridLinesOfTheOptionsShowOnTheProjectWindowsGrid)
{
    TScriptedDialogsGuard Skript;
    Skript->Expect(IDOK, "GetEtsRegData-Error");
    KavConfig::TDlgOptionen Optionen(*pDM, pMain->GetHandle(), nullptr, KavConfig::tagRecDeviceEtsInfo());
    Optionen.FormCreate();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereOptionenDialog(*pFace);
    const TUserDialogFaceScope Face(pFace);
    pFace->RegisterCustomDialog(KavConfig::TDlgOptionen::pszColorDialogName, [](TUserDialogRequest& r, QWidget*) {
        r.SetField("Color", "3368601"); // 0x00336699: red 0x99, green 0x66, blue 0x33
        return IDOK;
    });
    SubVon(p0)->resize(700, 800);
    p0->Daten().SelectNode(pGeraet->GetDevice());
    Pump();
    QTableView* pTabelle = p0->Tabelle();
    ASSERT_TRUE(pTabelle->isVisible());
    ASSERT_TRUE(pTabelle->showGrid());
    // A point of the view below the last row.
    const auto Grund = [pTabelle] {
        const QImage Bild = pTabelle->viewport()->grab().toImage();
        return QColor(Bild.pixel(Bild.width() - 3, Bild.height() - 3));
    };
    ASSERT_GT(pTabelle->viewport()->height(), pTabelle->rowViewportPosition(pTabelle->model()->rowCount() - 1) +
                                                  2 * pTabelle->rowHeight(0));
    QColor Vorschau, NachVorschauLinien;
    bool bLinienNachVorschau = false;
    Spaeter([&](QDialog& q) {
        QTest::mouseDClick(q.findChild<QLineEdit*>("EditColorGridCommon"), Qt::LeftButton);
        q.findChild<QPushButton*>("ButtonColorPreview")->click();
        Pump();
        Vorschau = Grund();
        q.findChild<QCheckBox*>("CBGridLine")->click();
        bLinienNachVorschau = pTabelle->showGrid();
        // The profile's box at OK (no link) is the scripted face's.
        auto pOk = std::make_shared<TScriptedDialogFace>();
        pOk->Expect(IDOK, "SetEtsRegData-Error");
        const TUserDialogFaceScope Innen(pOk);
        q.findChild<QPushButton*>("BtnOk")->click();
        EXPECT_TRUE(pOk->Failures().empty());
    });
    Optionen.ShowModal();
    Pump();
    EXPECT_EQ(Vorschau, QColor(0x99, 0x66, 0x33));
    EXPECT_TRUE(bLinienNachVorschau) << "the box alone changes nothing before OK or Vorschau";
    EXPECT_FALSE(pTabelle->showGrid());
    EXPECT_EQ(Grund(), QColor(0x99, 0x66, 0x33));
}

// A device opened for editing shows the main window as [Window] MainState says: maximised for 2,
// normal for 0 and for a 1 that a hand wrote into the file.
TEST_F(TFensterTest, RestoringShowsTheWindowMaximisedOrNormalNeverMinimised)
{
    KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmHideWindow);
    TFormMainFenster Fenster(*pMain, *pDM);
    const AnsiString sIni = pDM->GetIniFileName();
    for (const auto& [pszZustand, eSoll] : {std::pair{"1", Qt::WindowNoState}, std::pair{"2", Qt::WindowMaximized},
                                            std::pair{"0", Qt::WindowNoState}})
    {
        WritePrivateProfileString("Window", "MainState", pszZustand, sIni);
        WritePrivateProfileString(nullptr, nullptr, nullptr, sIni);
        pMain->GetRegData();
        pMain->RestoreWindow();
        pMain->Visible = true;
        Fenster.Abgleichen();
        QApplication::processEvents();
        EXPECT_TRUE(Fenster.isVisible()) << pszZustand;
        EXPECT_EQ(Fenster.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), eSoll) << pszZustand;
        pMain->HideWindow();
        Fenster.Abgleichen();
        QApplication::processEvents();
    }
}

// Without a project window the core answers the restore with 0: the window the user restored stays
// minimised.
TEST_F(TFensterTest, WithoutAProjectWindowTheRestoredWindowStaysMinimised)
{
    KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmHideWindow);
    TFormMainFenster Fenster(*pMain, *pDM);
    pMain->Visible = true;
    pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
    Fenster.Abgleichen();
    ASSERT_TRUE(pMain->ListFormVerw.empty());
    Fenster.showMinimized();
    QApplication::processEvents();
    Fenster.showNormal();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(Fenster.isMinimized());
    EXPECT_EQ(pMain->WindowState, KavConfig::TFensterZustand::fzMinimiert);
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

namespace {

// An object with one text row; its handlers note what the grid hands over while the user types and
// when the cell is left.
class TTextObjekt : public NobexBasic::TDataBasis
{
public:
    TTextObjekt(int nHandle, int nParent, int nTyp, int nStil)
        : TDataBasis(nullptr, 1, nParent, "Objekt", nHandle), m_nTyp(nTyp), m_nStil(nStil)
    {
    }
    int GetTyp() const override { return m_nTyp; }
    int ListStyle() const override { return m_nStil; }
    int GetIcon() const override { return 30; }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        pGrid->SetColCount(2);
        TCell Caption;
        Caption.eTyp = TCell::ctCaption;
        Caption.sText = "Bezeichnung";
        pGrid->SetCell(0, 0, Caption);
        TCell Text;
        Text.eTyp = TCell::ctEdit;
        Text.sText = sName;
        pGrid->SetCell(1, 0, Text);
        pGrid->OnEditChange = [this](TObject*, TCell& c, int, int) { sGetippt = c.sText; };
        // The name is taken when the cell is left, as a designation row takes it.
        pGrid->OnExitCell = [this](TDrawGridSE*, TObject* pEditor, TCell& c, int, int) {
            if (pEditor != nullptr)
                sName = c.sText;
        };
    }
    AnsiString sName = "Flur";
    AnsiString sGetippt;

private:
    int m_nTyp;
    int m_nStil;
};

// Runs a command of the main window as its menu item does, and what it posted.
void Befehl(TFormMainFenster& Fenster, const char* sAktion)
{
    QAction* p = Fenster.Aktion(sAktion);
    ASSERT_NE(p, nullptr) << sAktion;
    p->setEnabled(true);
    p->trigger();
    QApplication::processEvents();
    MSG Msg;
    while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&Msg);
    QApplication::processEvents();
}

} // namespace

namespace {

// A text object whose rows have an ellipsis row too; its handlers count into a counter that outlives
// it (they capture the object as the model's rows do). The ellipsis adds a row, as a handler that
// rebuilds its rows does.
class TZaehlObjekt : public TTextObjekt
{
public:
    TZaehlObjekt(int nHandle, int nParent, std::shared_ptr<int> pAufrufe)
        : TTextObjekt(nHandle, nParent, 6331, 1), m_pAufrufe(std::move(pAufrufe))
    {
    }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListe, bool b, int nCol, int nRow) override
    {
        TTextObjekt::BuildInfoWindow(pGrid, pListe, b, nCol, nRow);
        pGrid->SetRowCount(2);
        TCell Knopf;
        Knopf.eTyp = TCell::ctEllipsis;
        Knopf.sText = "...";
        pGrid->SetCell(1, 1, Knopf);
        pGrid->OnEditChange = [this, fn = pGrid->OnEditChange](TObject* p, TCell& c, int nC, int nR) {
            ++*m_pAufrufe;
            fn(p, c, nC, nR);
            sName = c.sText;
        };
        pGrid->OnEllipsisClick = [this, pGrid](TObject*, TCell&, int, int) {
            ++*m_pAufrufe;
            pGrid->SetRowCount(3);
        };
    }

private:
    std::shared_ptr<int> m_pAufrufe;
};

} // namespace

// The floating property grid ("AProperty") of an object that is then deleted: the grid is emptied of
// its rows and handlers and its window hidden, so typing and the ellipsis reach nothing; a handler
// that changes the rows before is shown by the floating view.
TEST_F(TProjektFensterQtTest, FloatingPropertyGridOfADeletedObjectCallsNothing)
{
    auto pAufrufe = std::make_shared<int>(0);
    auto* pObjekt = new TZaehlObjekt(9001, pGeraet->GetDevice()->GetHandle(), pAufrufe);
    ASSERT_TRUE(pGeraet->SetPointer2List(pObjekt));
    ASSERT_TRUE(pMain->MakeNode(pGeraet->GetDevice(), pObjekt, 1));
    p0->Daten().SelectNode(pObjekt);
    Pump();
    ASSERT_EQ(p0->Daten().GetSelData(0), pObjekt);
    ASSERT_TRUE(pDM->Aktion("AProperty").Execute());
    Pump();
    auto* pSchwebend = pFenster->findChild<QTableView*>("AProperty");
    ASSERT_NE(pSchwebend, nullptr);
    ASSERT_TRUE(pSchwebend->isVisible());
    ASSERT_EQ(pSchwebend->model()->rowCount(), 2);
    TDrawGridSE& Grid = *pMain->SchwebendesGrid;
    // The floating view's editor of a row's value, opened as the user's click opens it.
    const auto Oeffne = [&](int nZeile) {
        pSchwebend->setFocus();
        pSchwebend->setCurrentIndex(pSchwebend->model()->index(nZeile, 1));
        pSchwebend->edit(pSchwebend->model()->index(nZeile, 1));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return pSchwebend->indexWidget(pSchwebend->model()->index(nZeile, 1));
    };
    // Alive, the object's handlers run from the floating view: a key, the ellipsis.
    auto* pEdit = qobject_cast<QLineEdit*>(Oeffne(0));
    ASSERT_NE(pEdit, nullptr);
    pEdit->selectAll();
    QTest::keyClicks(pEdit, "B");
    EXPECT_EQ(*pAufrufe, 1);
    EXPECT_EQ(pObjekt->sName, "B");
    // The ellipsis's dialog opens from a timer; its handler's new row closes the editor.
    Oeffne(1);
    Pump();
    EXPECT_EQ(*pAufrufe, 2);
    EXPECT_EQ(pSchwebend->model()->rowCount(), 3) << "the floating view shows the rows the handler made";

    // A second AProperty starts from an empty grid: no handler of before is left over.
    Grid.OnExit = [pAufrufe](TDrawGridSE*, TObject*, TCell&, int, int) { ++*pAufrufe; };
    ASSERT_TRUE(pDM->Aktion("AProperty").Execute());
    Pump();
    EXPECT_FALSE(Grid.OnExit) << "ClearEventHandlers before the object builds again";

    // The object goes, its tree node first as a deletion takes it.
    for (KavConfig::TFormVerw* p : pMain->ListFormVerw)
        p->DeleteNode(p->GetNodeFromData(pObjekt), pObjekt);
    ASSERT_TRUE(pGeraet->DeletePointerFromList(pObjekt));
    Pump();
    EXPECT_EQ(pMain->pSchwebendesObjekt, nullptr);
    EXPECT_FALSE(pSchwebend->isVisible()) << "the emptied window is hidden";
    EXPECT_LE(pSchwebend->model()->rowCount(), 1);
    EXPECT_FALSE(Grid.OnEditChange);
    EXPECT_FALSE(Grid.OnEllipsisClick);
    // What the user could still do in the floating view reaches no object.
    for (int nZeile : {0, 1})
        if (auto* pRest = qobject_cast<QLineEdit*>(Oeffne(nZeile)))
            QTest::keyClicks(pRest, "K");
    Pump();
    EXPECT_EQ(*pAufrufe, 2);

    // Emptying the windows (a device closed or reset) does the same for a live object.
    auto* pZweites = new TZaehlObjekt(9002, pGeraet->GetDevice()->GetHandle(), pAufrufe);
    ASSERT_TRUE(pGeraet->SetPointer2List(pZweites));
    ASSERT_TRUE(pMain->MakeNode(pGeraet->GetDevice(), pZweites, 1));
    p0->Daten().SelectNode(pZweites);
    Pump();
    ASSERT_TRUE(pDM->Aktion("AProperty").Execute());
    Pump();
    ASSERT_TRUE(pSchwebend->isVisible());
    EXPECT_EQ(pMain->pSchwebendesObjekt, pZweites);
    pMain->FensterLeeren();
    Pump();
    EXPECT_FALSE(pSchwebend->isVisible());
    EXPECT_FALSE(Grid.OnEditChange);
}

// Text typed into a grid cell and not confirmed is the object's before a command of the main window
// runs (auto-save, export): each keystroke reached it while typing, and the command ends the cell's
// editing as Enter does, so that a row that takes its text when the cell is left has it too.
TEST_F(TFensterTest, TypedTextIsKeptThroughAutoSaveAndExport)
{
    TScriptedDialogsGuard Dialoge;
    KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmHideWindow);
    KavConfig::TFormVerwKav::ResetZaehler();
    KavConfig::TFormVerw::MPointerList M;
    M[1] = std::make_unique<TTextObjekt>(1, 0, 109, 0);
    auto pEigen = std::make_unique<TTextObjekt>(2, 1, 6331, 1);
    TTextObjekt* pObjekt = pEigen.get();
    M[2] = std::move(pEigen);
    TFormMainFenster Fenster(*pMain, *pDM);
    TFormVerwFenster* p0 = ProjektFensterMit(Fenster, M);
    KavConfig::TFormVerwKav& D = p0->Daten();
    QApplication::processEvents();
    D.SelectNode(pObjekt);
    QApplication::processEvents();
    QTableView* pTabelle = p0->Tabelle();
    const QModelIndex Zelle = pTabelle->model()->index(0, 1);
    const auto Tippe = [&](const char* sText) {
        pTabelle->setCurrentIndex(Zelle);
        pTabelle->edit(Zelle);
        QApplication::processEvents();
        auto* pEdit = qobject_cast<QLineEdit*>(pTabelle->indexWidget(Zelle));
        ASSERT_NE(pEdit, nullptr);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, sText);
    };

    Tippe("Bad");
    EXPECT_EQ(pObjekt->sGetippt, "Bad") << "every keystroke reached the object";
    EXPECT_EQ(pObjekt->sName, "Flur") << "the cell is still open";
    Befehl(Fenster, "AAutoSave");
    EXPECT_EQ(pObjekt->sName, "Bad");
    EXPECT_EQ(pTabelle->indexWidget(Zelle), nullptr) << "the editing has ended";
    EXPECT_EQ(D.GetGridModel().GetZellenKomponente(), nullptr);

    Tippe("Diele");
    Dialoge->Expect(IDOK, "", "Device not found!!!");
    Befehl(Fenster, "AExport");
    EXPECT_EQ(pObjekt->sName, "Diele");
    EXPECT_EQ(pTabelle->indexWidget(Zelle), nullptr);
}

// A wrong key in the display's password cell, with the Qt box and its own event loop: one box, the
// cell's editor then shows the mask the display set back, and leaving the cell shows no second box.
TEST_F(TFensterTest, AWrongPasswordKeyShowsOneBoxAndTheEditorShowsTheMaskSetBack)
{
    KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmHideWindow);
    KavConfig::TFormVerwKav::ResetZaehler();
    const TUserDialogFaceScope Face(std::make_shared<WinQt::TQtDialogFace>());
    KavConfig::TFormVerw::MPointerList M;
    M[1] = std::make_unique<TTextObjekt>(1, 0, 109, 0);
    auto pEigen = std::make_unique<NobexKav::TDisplay>(pMain->GetHandle(), 1, 1, "Display", 2);
    NobexKav::TDisplay* pDisplay = pEigen.get();
    const AnsiString sPasswort = pDisplay->GetPasswort();
    M[2] = std::move(pEigen);
    TFormMainFenster Fenster(*pMain, *pDM);
    TFormVerwFenster* p0 = ProjektFensterMit(Fenster, M);
    KavConfig::TFormVerwKav& D = p0->Daten();
    // Qt's events and the platform's messages (the display's refreshes), until nothing is left.
    const auto Pump = [] {
        for (int i = 0; i < 3; ++i)
        {
            QApplication::processEvents();
            MSG Msg;
            while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&Msg);
        }
    };
    Pump();
    D.SelectNode(pDisplay);
    Pump();
    const TDrawGridSE& Grid = D.GetGridModel();
    int nZeile = -1;
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (const TCell* p = Grid.GetCell(1, r); p != nullptr && p->nRowId == NobexKav::TDisplay::rowPasswort)
            nZeile = r;
    ASSERT_GE(nZeile, 0);
    // Every box is counted and closed as the user closes it.
    QStringList lstBoxen;
    QTimer Schliesser;
    QObject::connect(&Schliesser, &QTimer::timeout, [&] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); pBox && pBox->isVisible())
        {
            lstBoxen << pBox->text();
            pBox->accept();
        }
    });
    Schliesser.start(5);
    QTableView* pTabelle = p0->Tabelle();
    const QModelIndex Zelle = pTabelle->model()->index(nZeile, 1);
    pTabelle->setFocus();
    pTabelle->setCurrentIndex(Zelle);
    pTabelle->edit(Zelle);
    QApplication::processEvents();
    QPointer<QLineEdit> pEdit = qobject_cast<QLineEdit*>(pTabelle->indexWidget(Zelle));
    ASSERT_NE(pEdit, nullptr);
    pEdit->selectAll();
    QTest::keyClicks(pEdit, "12a");
    Pump();
    ASSERT_EQ(lstBoxen.size(), 1) << lstBoxen.join("|").toStdString();
    EXPECT_TRUE(lstBoxen[0].startsWith("Passwort fehlerhaft eingetragen.")) << lstBoxen[0].toStdString();
    ASSERT_EQ(pTabelle->indexWidget(Zelle), pEdit.data()) << "the cell stays open";
    EXPECT_EQ(pEdit->text(), NobexKav::TDisplay::pszPasswortMaske);
    // Leaving the cell with the mask: nothing to reject.
    pTabelle->setCurrentIndex(pTabelle->model()->index(0, 1));
    Pump();
    QTest::qWait(20);
    EXPECT_EQ(lstBoxen.size(), 1);
    EXPECT_EQ(pDisplay->GetPasswort(), sPasswort);
}

// Ctrl+H with a node selected whose add command sits in the work tool bar (a logic-gate folder, a
// display level): the menu's add entry mirrors that command with the same key; one press adds once.
TEST_F(TFensterTest, CtrlHAddsOnceWhereTheBoundAddCommandIsInTheWorkToolBar)
{
    TScriptedDialogsGuard Dialoge;
    KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmHideWindow);
    KavConfig::TFormVerwKav::ResetZaehler();
    KavConfig::TFormVerw::MPointerList M;
    M[1] = std::make_unique<TTextObjekt>(1, 0, 109, 0);
    const std::pair<int, const char*> aFaelle[] = {{6346, "ALogikgatterAdd"}, {6374, "AZeileAdd"}};
    for (const auto& [nTyp, sAktion] : aFaelle)
        M[nTyp] = std::make_unique<TTextObjekt>(nTyp, 1, nTyp, 1);
    TFormMainFenster Fenster(*pMain, *pDM);
    TFormVerwFenster* p0 = ProjektFensterMit(Fenster, M);
    KavConfig::TFormVerwKav& D = p0->Daten();
    QApplication::processEvents();
    Fenster.activateWindow();
    QApplication::setActiveWindow(&Fenster);
    for (const auto& [nTyp, sAktion] : aFaelle)
    {
        int nHinzu = 0;
        pDM->Aktion(sAktion).fnHandler = [&nHinzu] { ++nHinzu; };
        D.SelectNode(M[nTyp].get());
        QApplication::processEvents();
        Fenster.Abgleichen();
        ASSERT_EQ(pDM->Aktion("AMenueAdd").sShortCut, "Strg+H") << sAktion;
        ASSERT_TRUE(Fenster.Aktion(sAktion)->isVisible() && Fenster.Aktion(sAktion)->isEnabled()) << sAktion;
        QTest::keyClick(p0->Baum(), Qt::Key_H, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(nHinzu, 1) << sAktion;
        pDM->Aktion(sAktion).fnHandler = nullptr;
        pDM->Aktion("AMenueAdd").fnHandler = nullptr;
    }
}

// The main window opens at the bounds of [Window] and hands the user's moves and resizes back, so
// that closing a device stores them.
TEST_F(TFensterTest, MainWindowOpensAtItsStoredBoundsAndStoresWhereTheUserPutsIt)
{
    const AnsiString sIni = pDM->GetIniFileName();
    for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
             {"MainTop", "40"}, {"MainLeft", "30"}, {"MainHeight", "500"}, {"MainWidth", "700"}})
        WritePrivateProfileString("Window", k, v, sIni);
    WritePrivateProfileString(nullptr, nullptr, nullptr, sIni);
    pMain->GetRegData();
    KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmHideWindow);
    TFormMainFenster Fenster(*pMain, *pDM);
    pMain->Visible = true;
    pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
    Fenster.Abgleichen();
    QApplication::processEvents();
    // The position is the frame's, the size the window's own, both ways.
    EXPECT_EQ(Fenster.pos(), QPoint(30, 40));
    EXPECT_EQ(Fenster.size(), QSize(700, 500));

    Fenster.move(60, 70);
    Fenster.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(pMain->Left, 60);
    EXPECT_EQ(pMain->Top, 70);
    EXPECT_EQ(pMain->Width, 800);
    EXPECT_EQ(pMain->Height, 600);
    pMain->SetRegData();
    WritePrivateProfileString(nullptr, nullptr, nullptr, sIni);
    EXPECT_EQ(GetPrivateProfileInt("Window", "MainLeft", 0, sIni), 60);
    EXPECT_EQ(GetPrivateProfileInt("Window", "MainHeight", 0, sIni), 600);

    // Maximised, the bounds of the normal state stay.
    Fenster.showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(pMain->Width, 800);
}

// A windowed start without a module name asks for it in a window of the Qt face: the box is Qt's,
// with its caption and prompt; the run then goes on with the typed name until it ends.
TEST(TFensterStart, WindowedStartAsksForTheModuleNameInAWindow)
{
    WinQt::TestApplication();
    const auto Ordner = std::filesystem::temp_directory_path() / ("fenster-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Ordner);
    SetNativeProgramFileName(Ordner / "KavConfig");
    QString sTitel, sFrage;
    bool bQtFenster = false;
    std::string sPiepen = "-";
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        bQtFenster = true;
        // The system beep of the windowed program is the toolkit's, no BEL on standard error.
        testing::internal::CaptureStderr();
        MessageBeep(MB_OK);
        sPiepen = testing::internal::GetCapturedStderr();
        sTitel = pDlg->windowTitle();
        for (QLabel* p : pDlg->findChildren<QLabel*>())
            sFrage += p->text();
        auto* pEdit = pDlg->findChild<QLineEdit*>("EditText");
        ASSERT_NE(pEdit, nullptr);
        QTest::keyClicks(pEdit, "317_ID");
        for (QPushButton* p : pDlg->findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                p->click();
        // Once the loop runs, the run ends.
        QTimer::singleShot(0, [] { PostQuitMessage(0); });
    });
    EXPECT_EQ(KavFenster::FensterProgramm(AnsiString(), nullptr), 0);
    EXPECT_TRUE(bQtFenster);
    EXPECT_EQ(sTitel, "Devicetype");
    EXPECT_TRUE(sFrage.contains("Set module name, e.g. 317_ID")) << sFrage.toStdString();
    EXPECT_EQ(sPiepen, "");
    testing::internal::CaptureStderr();
    MessageBeep(MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\a") << "after the run, the headless beep again";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetNativeProgramFileName(TNativePath());
    std::filesystem::remove_all(Ordner);
}

// An exception that leaves the start of a windowed run (here: the program folder holds a letter that
// Windows-1252 cannot carry, so the data module cannot be made) is shown in a Qt box with its time
// stamp and message; then the run ends with 0.
TEST(TFensterStart, AStartExceptionIsShownInAQtBoxWithItsTimeStamp)
{
    WinQt::TestApplication();
    const auto Ordner = std::filesystem::temp_directory_path() / ("fenster-ausnahme-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Ordner);
    SetNativeProgramFileName(Ordner / "\xce\xa9" / "KavConfig");
    QString sTitel, sText;
    bool bQtBox = false;
    QTimer::singleShot(0, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        bQtBox = true;
        sTitel = pBox->windowTitle();
        sText = pBox->text();
        pBox->accept();
    });
    EXPECT_EQ(KavFenster::FensterProgramm(AnsiString("317_ID"), nullptr), 0);
    SetNativeProgramFileName(TNativePath());
    std::filesystem::remove_all(Ordner);
    EXPECT_TRUE(bQtBox);
    EXPECT_EQ(sTitel, "KavConfig");
    // "2026-12-19 11:07:08,009:" and a line break, then the message naming the folder.
    const QStringList lstZeilen = sText.split('\n');
    ASSERT_GE(lstZeilen.size(), 2) << sText.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,0\\d\\d:$").match(lstZeilen[0]).hasMatch())
        << sText.toStdString();
    EXPECT_TRUE(sText.contains(QString::fromStdString(Ordner.string()))) << sText.toStdString();
}

// An exception that leaves the start: the class library's with its message after the time stamp and
// ":", anything else, a standard exception too, as "Unknown Exception" after the time stamp alone.
TEST(TFensterStart, AStartExceptionOfAnotherClassIsAnUnknownException)
{
    const std::pair<std::exception_ptr, const char*> aFaelle[] = {
        {std::make_exception_ptr(Exception("Ordner fehlt")), ":\nOrdner fehlt"},
        {std::make_exception_ptr(std::runtime_error("bad_alloc")), "\nUnknown Exception"},
        {std::make_exception_ptr(42), "\nUnknown Exception"}};
    for (const auto& [pAusnahme, sSchluss] : aFaelle)
    {
        TScriptedDialogsGuard Dialoge;
        Dialoge->Expect(IDOK, "KavConfig");
        KavFenster::StartAusnahmeZeigen(pAusnahme);
        const std::vector<TUserDialogRequest> lst = Dialoge->Shown();
        ASSERT_EQ(lst.size(), 1u) << sSchluss;
        const std::string sText = lst[0].sText.str();
        // "2026-12-19 11:07:08,009" (23 characters), then the end.
        EXPECT_TRUE(std::regex_match(sText.substr(0, 23), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,0\d\d)")))
            << sText;
        EXPECT_EQ(sText.substr(std::min<std::size_t>(23, sText.size())), sSchluss);
    }
}

// A command of the main window that throws: the box names the exception's class and the window,
// then the program ends (WM_QUIT).
TEST_F(TFensterTest, ACommandsExceptionIsShownWithItsClassAndSenderAndEndsTheProgram)
{
    TScriptedDialogsGuard Dialoge;
    TFormMainFenster Fenster(*pMain, *pDM);
    pDM->Aktion("ACollapseAll").fnHandler = [] { throw EConvertError("kaputt"); };
    pDM->Aktion("ACollapseAll").bEnabled = true;
    Dialoge->Expect(IDOK, "KavConfig", "kaputt\n\nErrorType: EConvertError\nSender: TFormMain\nDate/Time: ");
    Fenster.Aktion("ACollapseAll")->trigger();
    bool bQuit = false;
    MSG Msg;
    while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
        bQuit = bQuit || Msg.message == static_cast<UINT>(WM_QUIT);
    EXPECT_TRUE(bQuit);
}
