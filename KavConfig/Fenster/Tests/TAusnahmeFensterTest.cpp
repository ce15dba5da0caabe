// What a window's handler lets out, offscreen, through the faces: a button in a dialog while it runs
// modally, the grid's editors and the timer of its ellipsis, a tree binding. A file that cannot be
// written from a dialog's button is the error box naming it; every other exception reaches the
// application's handler (the program's box); the dialog, the grid and the view go on, and nothing
// reaches Qt's event delivery.
#include "ApplicationException.h"
#include "DialogSpaeter.h"
#include "Exception.h"
#include "KavConfigTestUmgebung.h"
#include "MessageBox.h"
#include "SDeviceData.h"
#include "TBaumBindung.h"
#include "TCell.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDrawGridSE.h"
#include "TFDlgImage.h"
#include "TGlobalParameterDialogeQt.h"
#include "TGridBindung.h"
#include "TKavDialogeQt.h"
#include "TMemoryStream.h"
#include "TQtAnwendung.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TScriptedDialogFace.h"
#include "TTreeViewModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using KavConfigTest::TTempOrdner;
namespace fs = std::filesystem;

// The dialogs of these tests: a custom dialog is drawn on Qt and played by the test's hands; every
// box and file dialog goes to the scripted face, which answers it and records it.
class TGezeichnetUndGeskriptet : public IUserDialogFace
{
public:
    TGezeichnetUndGeskriptet(std::shared_ptr<WinQt::TQtDialogFace> pQt, std::shared_ptr<TScriptedDialogFace> pSkript)
        : m_pQt(std::move(pQt)), m_pSkript(std::move(pSkript))
    {
    }
    int Show(TUserDialogRequest& r) override
    {
        return r.eKind == TUserDialogKind::Custom ? m_pQt->Show(r) : m_pSkript->Show(r);
    }

private:
    std::shared_ptr<WinQt::TQtDialogFace> m_pQt;
    std::shared_ptr<TScriptedDialogFace> m_pSkript;
};

// The application's handler of these tests: the message of each exception it got.
class TAusnahmeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WinQt::TestApplication();
        nDurchQt = WinQt::TQtAnwendung::DurchQt();
        auto pQt = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereKavDialoge(*pQt);
        pSkript = std::make_shared<TScriptedDialogFace>();
        pScope = std::make_unique<TUserDialogFaceScope>(std::make_shared<TGezeichnetUndGeskriptet>(pQt, pSkript));
    }
    void TearDown() override
    {
        pScope.reset();
        for (const std::string& s : pSkript->Failures())
            ADD_FAILURE() << "Scripted dialogs: " << s;
        for (const std::string& s : pSkript->Unused())
            ADD_FAILURE() << "Scripted dialogs: " << s;
        EXPECT_EQ(WinQt::TQtAnwendung::DurchQt(), nDurchQt) << "an exception passed through Qt's code";
    }
    // The file error box of a write into a folder that is not there: the file's name, the reason,
    // the application's title, the stop icon.
    void ErwarteDateiFehler(const fs::path& Datei)
    {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = IDOK;
        a.eKind = TUserDialogKind::MessageBox;
        a.sCaptionPart = ApplicationTitle();
        a.sTextPart = "Cannot create file \"" + ShownPath(SystemPath(Datei.string())) + "\". No such file or directory";
        pSkript->Expect(a);
    }
    std::vector<std::string> lstAusnahmen;
    TApplicationExceptionScope Ausnahmen{
        [this](std::exception_ptr p) { lstAusnahmen.push_back(AnsiToUtf8(ApplicationExceptionText(p))); }};
    std::shared_ptr<TScriptedDialogFace> pSkript;
    std::unique_ptr<TUserDialogFaceScope> pScope;
    TTempOrdner Ordner;
    int nDurchQt = 0;
};

QPushButton* Knopf(QDialog& Dlg, const char* sName)
{
    auto* p = Dlg.findChild<QPushButton*>(sName);
    EXPECT_NE(p, nullptr) << sName;
    return p;
}

// xdg-open for the test's run: a script that notes the file it is to open.
class TOeffner
{
public:
    explicit TOeffner(const TTempOrdner& Ordner) : m_Protokoll(Ordner.Pfad() / "geoeffnet.txt")
    {
        const fs::path Skript = Ordner.Pfad() / "bin" / "xdg-open";
        fs::create_directories(Skript.parent_path());
        std::ofstream(Skript) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << m_Protokoll.string() << "'\n";
        fs::permissions(Skript, fs::perms::owner_all);
        m_sPfad = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", ((Ordner.Pfad() / "bin").string() + ":" + m_sPfad).c_str(), 1);
    }
    ~TOeffner() { ::setenv("PATH", m_sPfad.c_str(), 1); }
    // What was opened, once the opener wrote it (it runs on its own).
    std::string Geoeffnet(const std::string& sTeil) const
    {
        std::string s;
        for (int i = 0; i < 500 && s.find(sTeil) == std::string::npos; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(m_Protokoll);
            s.assign(std::istreambuf_iterator<char>(in), {});
        }
        return s;
    }

private:
    fs::path m_Protokoll;
    std::string m_sPfad;
};

} // namespace

// "&Neu" of the picture list into a folder that is not there: the hint, then the error box naming
// the file and why; nothing is opened, the list stays as it was and the dialog stays open; the next
// "&Neu" into a folder that is there writes the picture and opens it.
TEST_F(TAusnahmeTest, PictureListsNewIntoAMissingFolderShowsTheBoxAndTheDialogGoesOn)
{
    const TOeffner Oeffner(Ordner);
    KavConfig::TFDlgImage::MImages mapBilder;
    mapBilder["start"] = std::make_unique<TMemoryStream>();
    AnsiString sBild = "start";
    KavConfig::TFDlgImage Bilder(nullptr, 10, &sBild, &mapBilder, nullptr);
    const fs::path Fehlt = Ordner.Pfad() / "fehlt" / "neu.bmp";
    const fs::path Gut = Ordner.Pfad() / "neu.bmp";
    pSkript->ExpectFile(TUserDialogKind::FileSave, SystemPath(Fehlt.string()));
    pSkript->Expect(IDOK, "Hinweis", "Um das neu erstellte Bild");
    ErwarteDateiFehler(Fehlt);
    pSkript->ExpectFile(TUserDialogKind::FileSave, SystemPath(Gut.string()));
    pSkript->Expect(IDOK, "Hinweis", "Um das neu erstellte Bild");
    bool bOffen = false;
    int nEintraege = 0;
    UINT nSymbol = 0;
    Spaeter([&](QDialog& Dlg) {
        Knopf(Dlg, "ButtonNew")->click();
        bOffen = Dlg.isVisible();
        nEintraege = Dlg.findChild<QListWidget*>("ListView")->count();
        nSymbol = pSkript->Shown().back().nFlags & MB_ICONMASK;
        Knopf(Dlg, "ButtonNew")->click();
        for (QPushButton* p : Dlg.findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                p->click();
    });
    EXPECT_EQ(Bilder.ShowModal(), KavConfig::TFDlgImage::mrOk);
    EXPECT_TRUE(bOffen) << "the dialog stays open after the box";
    EXPECT_EQ(nEintraege, 2) << "the list is unchanged";
    EXPECT_EQ(nSymbol, MB_ICONSTOP);
    EXPECT_TRUE(lstAusnahmen.empty()) << "the handler ended with the box, not through the application's";
    EXPECT_FALSE(fs::exists(Fehlt.parent_path()));
    EXPECT_EQ(fs::file_size(Gut), 1022u);
    const std::string sGeoeffnet = Oeffner.Geoeffnet("neu.bmp");
    EXPECT_NE(sGeoeffnet.find(Gut.string()), std::string::npos) << sGeoeffnet;
    EXPECT_EQ(sGeoeffnet.find("fehlt"), std::string::npos) << "the file not written is not opened: " << sGeoeffnet;
    EXPECT_EQ(mapBilder.size(), 1u);
}

// "&Löschen" of the picture list whose question lets an exception out (the link to the tool was
// lost, say): it reaches the application's handler, not Qt; the picture stays, the dialog stays open
// and its OK still closes it.
TEST_F(TAusnahmeTest, AButtonWhoseHandlerThrowsReachesTheApplicationsHandlerAndTheDialogGoesOn)
{
    KavConfig::TFDlgImage::MImages mapBilder;
    mapBilder["start"] = std::make_unique<TMemoryStream>();
    AnsiString sBild = "start";
    KavConfig::TFDlgImage Bilder(nullptr, 10, &sBild, &mapBilder, nullptr);
    TScriptedDialogFace::TAnswer Frage;
    Frage.eKind = TUserDialogKind::MessageBox;
    Frage.sCaptionPart = Ansi("Löschen");
    Frage.Play = [](TUserDialogRequest&) -> int { throw Exception("Verbindung verloren"); };
    pSkript->Expect(Frage);
    bool bOffen = false;
    int nEintraege = 0;
    Spaeter([&](QDialog& Dlg) {
        Knopf(Dlg, "ButtonDelete")->click();
        bOffen = Dlg.isVisible();
        nEintraege = Dlg.findChild<QListWidget*>("ListView")->count();
        for (QPushButton* p : Dlg.findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                p->click();
    });
    EXPECT_EQ(Bilder.ShowModal(), KavConfig::TFDlgImage::mrOk);
    EXPECT_EQ(lstAusnahmen, std::vector<std::string>{"Verbindung verloren"});
    EXPECT_TRUE(bOffen);
    EXPECT_EQ(nEintraege, 2) << "the picture stays";
    EXPECT_EQ(mapBilder.count("start"), 1u);
}

// "&Speichern unter..." of the status report into a folder that is not there: the error box naming
// the file and why, the report stays open, and the next save writes the file.
TEST_F(TAusnahmeTest, ReportsSaveIntoAMissingFolderShowsTheBoxAndTheReportGoesOn)
{
    KavConfig::SDeviceData Geraet;
    Geraet.sName = "Panel B";
    std::vector<KavConfig::SDeviceData*> lst{&Geraet};
    KavConfig::TDlgGlobalParameterStatus Bericht(nullptr, nullptr, &lst, nullptr, nullptr, nullptr);
    Bericht.FormCreate();
    const fs::path Fehlt = Ordner.Pfad() / "fehlt" / "bericht.txt";
    const fs::path Gut = Ordner.Pfad() / "bericht.txt";
    pSkript->ExpectFile(TUserDialogKind::FileSave, SystemPath(Fehlt.string()));
    ErwarteDateiFehler(Fehlt);
    pSkript->ExpectFile(TUserDialogKind::FileSave, SystemPath(Gut.string()));
    bool bOffen = false;
    Spaeter([&](QDialog& Dlg) {
        Knopf(Dlg, "BtnSaveAs")->click();
        bOffen = Dlg.isVisible();
        Knopf(Dlg, "BtnSaveAs")->click();
        Knopf(Dlg, "BtnOk")->click();
    });
    EXPECT_EQ(Bericht.ShowModal(), KavConfig::TDlgGlobalParameterStatus::mrOk);
    EXPECT_TRUE(bOffen) << "the report stays open after the box";
    EXPECT_TRUE(lstAusnahmen.empty());
    EXPECT_TRUE(fs::exists(Gut)) << "the save after the box writes the report";
}

namespace {

// A grid with an edit row and an ellipsis row on a table view, through the grid binding.
class TGridAnsicht
{
public:
    TGridAnsicht()
    {
        Grid.Reset(2);
        Grid.SetRowCount(2);
        TCell Caption;
        Caption.eTyp = TCell::ctCaption;
        for (int n = 0; n < 2; ++n)
            Grid.SetCell(0, n, Caption);
        TCell Text;
        Text.eTyp = TCell::ctEdit;
        Text.sText = "Flur";
        Grid.SetCell(1, 0, Text);
        Text.eTyp = TCell::ctEllipsis;
        Text.sText = "...";
        Grid.SetCell(1, 1, Text);
        Ansicht.setModel(&Modell);
        Ansicht.setItemDelegate(&Delegate);
        Delegate.Binden([this] { Modell.NeuZeigen(Ansicht, Delegate); });
        Modell.Neu();
        Ansicht.resize(300, 200);
        Ansicht.show();
        QApplication::setActiveWindow(&Ansicht);
    }
    ~TGridAnsicht() { Grid.OnModelChanged = nullptr; }
    // The view's editor of a row's value, opened as the user's click opens it.
    QWidget* Oeffne(int nZeile)
    {
        Ansicht.setFocus();
        Ansicht.setCurrentIndex(Modell.index(nZeile, 1));
        Ansicht.edit(Modell.index(nZeile, 1));
        QApplication::processEvents();
        return Ansicht.indexWidget(Modell.index(nZeile, 1));
    }

    TDrawGridSE Grid;
    QTableView Ansicht;
    KavFenster::TGridModell Modell{Grid};
    KavFenster::TGridDelegate Delegate{Grid};
};

} // namespace

// A grid edit whose object refuses the typed text with an exception: the application's handler gets
// it, the cell and the open editor show the text before the key, and the next key reaches the object;
// an enter handler that throws leaves the cell's editor usable; the ellipsis, whose dialog opens from
// a timer, ends with the handler too.
TEST_F(TAusnahmeTest, AGridEditWhoseObjectThrowsEndsWithTheBoxAndTheGridGoesOn)
{
    TGridAnsicht G;
    bool bAblehnen = true;
    std::vector<AnsiString> lstAngenommen;
    G.Grid.OnEditChange = [&](TObject*, TCell& c, int, int) {
        if (std::exchange(bAblehnen, false))
            throw Exception("Wert abgelehnt");
        lstAngenommen.push_back(c.sText);
    };
    G.Grid.OnEnterCell = [](TDrawGridSE*, TCell&) { throw Exception("Kurzhilfe nicht lesbar"); };
    auto* pEdit = qobject_cast<QLineEdit*>(G.Oeffne(0));
    ASSERT_NE(pEdit, nullptr) << "the editor of the cell the grid entered";
    EXPECT_EQ(lstAusnahmen, std::vector<std::string>{"Kurzhilfe nicht lesbar"});
    pEdit->end(false);
    QTest::keyClicks(pEdit, "X");
    QApplication::processEvents();
    EXPECT_EQ(lstAusnahmen, (std::vector<std::string>{"Kurzhilfe nicht lesbar", "Wert abgelehnt"}));
    EXPECT_EQ(G.Grid.GetCell(1, 0)->sText, "Flur") << "the refused text is not the cell's";
    EXPECT_EQ(pEdit->text().toStdString(), "Flur") << "the editor shows the text before the key";
    EXPECT_EQ(G.Ansicht.indexWidget(G.Modell.index(0, 1)), pEdit) << "the editor stays open";
    QTest::keyClicks(pEdit, "Y");
    QApplication::processEvents();
    EXPECT_EQ(lstAngenommen, std::vector<AnsiString>{"FlurY"});
    EXPECT_EQ(G.Grid.GetCell(1, 0)->sText, "FlurY");

    G.Grid.OnEnterCell = nullptr;
    G.Grid.OnEllipsisClick = [](TObject*, TCell&, int, int) { throw Exception("Dialog kaputt"); };
    ASSERT_NE(G.Oeffne(1), nullptr);
    for (int i = 0; i < 20 && lstAusnahmen.size() < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(lstAusnahmen.back(), "Dialog kaputt");
    int nCol = 0, nRow = 0;
    EXPECT_TRUE(G.Grid.GetActiveCell(nCol, nRow));
    EXPECT_EQ(nRow, 1) << "the grid still edits the ellipsis cell";
}

// A tree binding whose after-change call throws: the handler gets it, the model's selection moved
// as the key said, and the next key moves on.
TEST_F(TAusnahmeTest, ATreeBindingsCallThatThrowsEndsWithTheBoxAndTheTreeGoesOn)
{
    QDialog Dlg;
    auto* pView = new QTreeWidget(&Dlg);
    TTreeView Baum;
    TTreeNode* pA = Baum.Items().Add("A");
    TTreeNode* pB = Baum.Items().Add("B");
    TTreeNode* pC = Baum.Items().Add("C");
    int nAufrufe = 0;
    KavFenster::TBaumBindung Bindung(*pView, Baum, {}, [&] {
        if (++nAufrufe == 1)
            throw Exception("Knoten kaputt");
    });
    Baum.SetSelected(pA);
    Bindung.Zeigen();
    Dlg.show();
    QApplication::setActiveWindow(&Dlg);
    pView->setFocus();
    QTest::keyClick(pView, Qt::Key_Down);
    EXPECT_EQ(lstAusnahmen, std::vector<std::string>{"Knoten kaputt"});
    EXPECT_EQ(Baum.Selected(), pB);
    QTest::keyClick(pView, Qt::Key_Down);
    EXPECT_EQ(Baum.Selected(), pC);
    EXPECT_EQ(nAufrufe, 2);
    EXPECT_EQ(lstAusnahmen.size(), 1u);
}
