// The Qt drawings of the program's dialogs, offscreen: what the user types reaches the dialog classes.
#include "DialogSpaeter.h"
#include "GaCheckDaten.h"
#include "Paths.h"
#include "TDlgJumpToObj.h"
#include "TDlgLinkToGrpAdr.h"
#include "TDlgLinkToInternpAdr.h"
#include "TDlgDarstellungZeilen.h"
#include "TDlgMyInputQuery.h"
#include "TDlgSelGrpAddr.h"
#include "TFDlgImage.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"
#include "TFDlgImport.h"
#include "TGlyphen.h"
#include "TMemoryStream.h"
#include "TUlvoGrpAdrBasis.h"
#include "MessageBox.h"
#include "NobexDialogs.h"
#include "TKavDialogeQt.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <unistd.h>
#include <vector>

using namespace KavFenster;

namespace {

// Types into a field of the next modal dialog and presses its button; tells whether OK was disabled
// before the typing.
void BedieneSpaeter(const char* sFeld, const QString& sText, const QString& sKnopf, bool* pbOkWarAus = nullptr)
{
    // Captures by value, because this function has returned before the timer fires. The text
    // behind sFeld and the flag behind pbOkWarAus must therefore live until the dialog is done.
    QTimer::singleShot(0, [=] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        auto* pEdit = pDlg->findChild<QLineEdit*>(sFeld);
        ASSERT_NE(pEdit, nullptr);
        // Read before the text is set, since typing may enable the button.
        for (QPushButton* p : pDlg->findChildren<QPushButton*>())
            if (p->text() == "&Ok" && pbOkWarAus)
                *pbOkWarAus = !p->isEnabled();
        pEdit->setText(sText);
        for (QPushButton* p : pDlg->findChildren<QPushButton*>())
            if (p->text() == sKnopf)
                p->click();
    });
}

TEST(TKavDialogeQt, DrawingsHandTheTypedTextsToTheDialogClasses)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);

    // The variable both supplies the old name and receives the new one; the later link dialog is
    // given it as well.
    AnsiString sName = "alt";
    KavConfig::TDlgMyInputQuery Eingabe(nullptr, "Umbenennen", "Name:", &sName, false);
    bool bOkWarAus = false;
    // The blanks around the word are there on purpose: the text must arrive exactly as typed, not
    // trimmed.
    BedieneSpaeter("EditText", " Neu ", "&Ok", &bOkWarAus);
    EXPECT_EQ(Eingabe.ShowModal(), KavConfig::TDlgMyInputQuery::mrOk);
    EXPECT_TRUE(bOkWarAus);   // empty at first: OK disabled
    EXPECT_EQ(sName, " Neu ");

    KavConfig::TDlgJumpToObj Sprung(nullptr);
    BedieneSpaeter("EditObjNr", "42", "&Ok");
    ASSERT_EQ(Sprung.ShowModal(), KavConfig::TDlgJumpToObj::mrOk);
    EXPECT_EQ(Sprung.ObjNr(), 42);

    short m = 0, mi = 0, s = 0;
    KavConfig::TDlgLinkToGrpAdr Link(nullptr, true, &m, &mi, &s, &sName, "1/1/1");
    BedieneSpaeter("EditGrpAdr", "2/3/4", "&Ok");
    ASSERT_EQ(Link.ShowModal(), KavConfig::TDlgLinkToGrpAdr::mrOk);
    // Packs the three parts into one number for a single comparison: 2 * 10000 + 3 * 1000 + 4 =
    // 23004.
    EXPECT_EQ(m * 10000 + mi * 1000 + s, 23004);
    // The same object is shown a second time, now ended with Cancel.
    BedieneSpaeter("EditGrpAdrName", "x", "Abbre&chen");
    EXPECT_EQ(Link.ShowModal(), KavConfig::TDlgLinkToGrpAdr::mrCancel);
}

TEST(TKavDialogeQt, AboutBoxShowsVersionInformationAndPictureAndClosesWithOk)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    // The process id in the name keeps test runs going on at the same time from sharing the file.
    const auto Bild = std::filesystem::temp_directory_path() / ("about-" + std::to_string(::getpid()) + ".bmp");
    // The pixels are left as they are, since only the size of 40 x 20 is looked for in the box.
    QImage(40, 20, QImage::Format_RGB32).save(QString::fromStdString(Bild.string()), "BMP");

    RecDlgInfoEx rec;
    rec.sCaption = "Info";
    rec.asText[itVersion] = "Version";
    // The line feed at the end must not show in the label, which is expected to read just
    // "Service: 0815".
    rec.asText[itInfoEx] = "Service: 0815\n";
    rec.asText[itBild] = Bild.string().c_str();
    rec.asText[itOk] = "&Ok";
    SetDlgInfoExProgramVersion("1.0.0.1");
    QStringList Texte;
    QSize BildGroesse;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        EXPECT_EQ(pDlg->windowTitle(), "Info");
        // Labels with a pixmap give the picture's size, all others their text, in the order in
        // which Qt finds them.
        for (QLabel* p : pDlg->findChildren<QLabel*>())
            if (p->pixmap().isNull())
                Texte << p->text();
            else
                BildGroesse = p->pixmap().size();
        for (QPushButton* p : pDlg->findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                p->click();
    });
    EXPECT_EQ(StartDlgInfoEx(nullptr, rec), IDOK);
    SetDlgInfoExProgramVersion("");
    std::filesystem::remove(Bild);
    EXPECT_EQ(Texte, (QStringList{"Version 1.0.0", "Service: 0815"}));
    EXPECT_EQ(BildGroesse, QSize(40, 20));
}

// A pipe at the picture's name is not waited on, and a file too large is not loaded: the box opens
// without a picture and closes with OK.
TEST(TKavDialogeQt, AboutBoxWithAPipeOrAHugeFileAtThePicturesNameShowsNoPicture)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    const auto Ordner = std::filesystem::temp_directory_path() / ("about-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Ordner);
    // Opening a pipe for reading normally blocks until somebody writes to it, and here nobody
    // does. A box that simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo((Ordner / "pipe.bmp").c_str(), 0600), 0);
    std::ofstream(Ordner / "gross.bmp").close();
    // Grows the empty file to 17 MiB without writing that much data. Its content is no picture, so
    // the test sees only that none is shown.
    std::filesystem::resize_file(Ordner / "gross.bmp", 17 * 1024 * 1024);
    for (const char* sName : {"pipe.bmp", "gross.bmp"})
    {
        RecDlgInfoEx rec;
        rec.sCaption = "Info";
        rec.asText[itBild] = (Ordner / sName).string().c_str();
        rec.asText[itOk] = "&Ok";
        // bOffen proves that the callback ran; otherwise a box that never opened would pass as one
        // without a picture.
        bool bOffen = false, bBild = false;
        QTimer::singleShot(0, [&] {
            auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            bOffen = true;
            for (QLabel* p : pDlg->findChildren<QLabel*>())
                bBild = bBild || !p->pixmap().isNull();
            pDlg->accept();
        });
        EXPECT_EQ(StartDlgInfoEx(nullptr, rec), IDOK) << sName;
        EXPECT_TRUE(bOffen) << sName;
        EXPECT_FALSE(bBild) << sName;
    }
    std::filesystem::remove_all(Ordner);
}

// Presses the button with that text in the next modal dialog (after fn has looked at it).
void KlickeSpaeter(const QString& sKnopf, std::function<void(QDialog&)> fn = {})
{
    // Everything is copied into the timer, fn included, but what fn itself refers to must live
    // until the dialog has opened.
    QTimer::singleShot(0, [=] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        // fn runs before the press, so it can fill in the dialog or queue a further KlickeSpaeter
        // for whatever the press brings up. An empty fn is skipped.
        if (fn)
            fn(*pDlg);
        for (QPushButton* p : pDlg->findChildren<QPushButton*>())
            if (p->text() == sKnopf)
                p->click();
    });
}

TEST(TKavDialogeQt, ImportChoiceReachesTheDialogClass)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    KavConfig::TFDlgImport Dlg(nullptr);
    KlickeSpaeter("&Ok", [](QDialog& d) {
        auto* p = d.findChild<QRadioButton*>("RBWithGroupAddress");
        ASSERT_NE(p, nullptr);
        p->click();
    });
    ASSERT_EQ(Dlg.ShowModal(), KavConfig::TFDlgImport::mrOk);
    EXPECT_TRUE(Dlg.MitGruppenAdressen());
}

// The control that has the focus when a dialog opens: the jump's number, the import's OK, the link
// dialogs' name (in both modes of the internal one).
TEST(TKavDialogeQt, EachSmallDialogOpensWithTheFocusOnItsControl)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    short m = 0, mi = 0, s = 0;
    int n = 0;
    AnsiString sName;
    // Each entry opens one dialog and names the control expected to have the focus, by caption for
    // a button and by object name for an edit.
    const std::vector<std::pair<std::function<void()>, QString>> Faelle{
        {[] { KavConfig::TDlgJumpToObj(nullptr).ShowModal(); }, "EditObjNr"},
        {[] { KavConfig::TFDlgImport(nullptr).ShowModal(); }, "&Ok"},
        {[&] { KavConfig::TDlgLinkToGrpAdr(nullptr, true, &m, &mi, &s, &sName, "1/1/1").ShowModal(); },
         "EditGrpAdrName"},
        {[&] { KavConfig::TDlgLinkToInternpAdr(nullptr, &n, &sName, "5", false).ShowModal(); }, "EditGrpAdrName"},
        {[&] { KavConfig::TDlgLinkToInternpAdr(nullptr, &n, &sName, "5", true).ShowModal(); }, "EditGrpAdrName"}};
    for (const auto& [fnOeffne, sErwartet] : Faelle)
    {
        SCOPED_TRACE(sErwartet.toStdString());
        QString sFokus;
        Spaeter([&sFokus](QDialog& Dlg) {
            // Asks the dialog and not the application: this works even when the window is not the
            // active one, as can happen offscreen.
            const QWidget* p = Dlg.focusWidget();
            if (const auto* pKnopf = qobject_cast<const QPushButton*>(p))
                sFokus = pKnopf->text();
            else if (p != nullptr)
                sFokus = p->objectName();
            // The dialog is only looked at, so it is ended without taking anything over.
            Dlg.reject();
        });
        fnOeffne();
        EXPECT_EQ(sFokus.toStdString(), sErwartet.toStdString());
    }
}

// The size constraints of a shown dialog: its size, least and greatest size, and its middle with
// that of the screen it is on.
struct TGroessen
{
    QSize Groesse, Minimum, Maximum;
    QPoint Mitte, BildschirmMitte;
    // Taken while the dialog is shown. A fixed border shows as three equal sizes; the middle is
    // that of the frame with its title bar, compared with the part of the screen that windows may
    // use.
    void Von(const QWidget& w)
    {
        Groesse = w.size();
        Minimum = w.minimumSize();
        Maximum = w.maximumSize();
        Mitte = w.frameGeometry().center();
        BildschirmMitte = w.screen()->availableGeometry().center();
    }
};

// The check and the change dialog hand their clicks to the models. Both have fixed borders; the
// check's columns are as wide as their headers, at least 100 pixels, and the user cannot drag one
// narrower; each header shows the list's header image.
TEST(TKavDialogeQt, GroupAddressCheckAndChangeDrawingsClickTheirModels)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    const KavConfig::TFDlgGaCheck::MGrpAdr mapLeer;
    std::list<KavConfig::RecNewGroupAddr> lstNeu;
    KavConfig::TFDlgGaCheck::MKonvertierung mapTabelle;
    TMemoryStream Leer;
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
    // Gives the table its one object with a missing address, the source of the single row and of
    // the address 0x0A03 below.
    EinObjektMitFehlenderAdresse(Tabelle);
    int nZeilen = 0;
    TGroessen Pruefen;
    int nMinSpalte = 0;
    std::vector<int> lstBreite, lstKopfBreite, lstBreiteNachErzeugen;
    std::vector<bool> lstKopfBild;
    // Appends the current width of each column from left to right, so that two readings can be
    // compared as whole lists.
    const auto Spalten = [](QTreeWidget& Liste, std::vector<int>& lst) {
        for (int i = 0; i < Liste.columnCount(); ++i)
            lst.push_back(Liste.header()->sectionSize(i));
    };
    // Two steps on the same dialog: this callback measures the list and queues the OK press, then
    // the button creates the missing address, and the inner callback measures again before OK
    // closes the dialog.
    KlickeSpaeter("Fehlende GA erzeugen", [&](QDialog& Dlg) {
        auto* pListe = Dlg.findChild<QTreeWidget*>("ListView");
        ASSERT_NE(pListe, nullptr);
        nZeilen = pListe->topLevelItemCount();
        Pruefen.Von(Dlg);
        nMinSpalte = pListe->header()->minimumSectionSize();
        Spalten(*pListe, lstBreite);
        for (int i = 0; i < pListe->columnCount(); ++i)
        {
            // The width the header itself asks for, against which the real width is checked below.
            lstKopfBreite.push_back(pListe->header()->sectionSizeHint(i));
            lstKopfBild.push_back(!pListe->headerItem()->icon(i).isNull());
        }
        // pListe is copied because it is a local of the outer callback, which has ended by then;
        // the vectors belong to the test and stay valid.
        KlickeSpaeter("&Ok", [&, pListe](QDialog&) {
            Spalten(*pListe, lstBreiteNachErzeugen);
            for (int i = 0; i < pListe->columnCount(); ++i)
                lstKopfBild.push_back(!pListe->headerItem()->icon(i).isNull());
        });
    });
    KavConfig::TFDlgGaCheck Pruefung(&lstNeu, &mapTabelle, true, mapLeer, mapLeer);
    // This call shows the dialog and returns its result, so the clicks above had to be queued
    // first.
    EXPECT_EQ(Pruefung.CheckGaConsistence(&Tabelle), KavConfig::TFDlgGaCheck::mrOk);
    EXPECT_EQ(nZeilen, 1);
    EXPECT_EQ(Pruefen.Groesse, QSize(544, 450));
    EXPECT_EQ(Pruefen.Minimum, QSize(544, 450)) << "a fixed border";
    EXPECT_EQ(Pruefen.Maximum, QSize(544, 450));
    EXPECT_EQ(Pruefen.Mitte, Pruefen.BildschirmMitte) << "in the middle of the screen";
    EXPECT_EQ(nMinSpalte, 100);
    ASSERT_EQ(lstBreite.size(), 4u);
    // A header that asks for 80 pixels gives a column of 100, one that asks for 130 gives 130.
    for (std::size_t i = 0; i < lstBreite.size(); ++i)
        EXPECT_EQ(lstBreite[i], std::max(100, lstKopfBreite[i])) << "column " << i;
    EXPECT_EQ(lstBreiteNachErzeugen, lstBreite) << "the rebuilt list sizes its columns alike";
    // Four columns read before the rebuild and four after it make eight entries.
    EXPECT_EQ(lstKopfBild, std::vector<bool>(8, true)) << "every header shows its image, after the rebuild too";
    ASSERT_EQ(lstNeu.size(), 1u);
    // In bits the address is 5 for the main, 3 for the middle and 8 for the sub group: 0x0A03 is
    // 1/2/3, the numbers the tree of the change dialog shows below.
    EXPECT_EQ(lstNeu.front().nAdresse, 0x0A03);

    // Starts at 99, so that the 0 expected for "no address" cannot be a value left untouched.
    int nErgebnis = 99;
    // The check filled mapTabelle. A copy of its entry goes on to the change dialog, and at()
    // throws if the address is not there.
    const KavConfig::TRecGroupAddrInfo Eintrag = mapTabelle.at(0x0A03);
    KavConfig::TFDlgGrpAddrChange Wechsel(nullptr, &Eintrag, mapLeer, mapLeer, true, &lstNeu, &nErgebnis);
    QString sBaum;
    std::vector<QImage> lstBilder;
    TGroessen Wechseln;
    KlickeSpaeter("Kei&ne Adresse", [&](QDialog& Dlg) {
        Wechseln.Von(Dlg);
        auto* pBaum = Dlg.findChild<QTreeWidget*>("TreeView");
        ASSERT_NE(pBaum, nullptr);
        // The iterator visits a parent before its children, so the texts and the images both come
        // in the order root, main, middle, sub group.
        for (QTreeWidgetItemIterator it(pBaum); *it != nullptr; ++it)
        {
            sBaum += (*it)->text(0) + ";";
            lstBilder.push_back((*it)->icon(0).pixmap(KavFenster::TGlyphen::nGroesse).toImage());
        }
        // The button for no address leaves the dialog open, so OK is queued here to end it
        // afterwards.
        KlickeSpaeter("&Ok");
    });
    EXPECT_EQ(Wechsel.ShowModal(), KavConfig::TFDlgGrpAddrChange::mrOk);
    EXPECT_EQ(nErgebnis, 0);
    EXPECT_EQ(sBaum, "Gruppenadressen;[1] Neue Hauptgruppe;[2] Neue Mittelgruppe;[3]Neue Untergruppe;");
    // Root, main, middle and sub group each show their own image of the dialog's list.
    ASSERT_EQ(lstBilder.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        // The image numbers follow one another from biWurzel on, so node i must show the image
        // biWurzel + i.
        EXPECT_EQ(lstBilder[static_cast<std::size_t>(i)],
                  KavFenster::TGlyphen::Icon(KavConfig::TFDlgGrpAddrChange::biWurzel + i, KavFenster::TGlyphen::TListe::ilGrpAdr)
                      .pixmap(KavFenster::TGlyphen::nGroesse)
                      .toImage())
            << "node " << i;
        // Without this comparison of the pairs, a list that gave the same picture for every number
        // would pass the check above.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(lstBilder[static_cast<std::size_t>(i)], lstBilder[static_cast<std::size_t>(j)]) << i << " and " << j;
    }
    // A client area of 469 x 478, fixed: with the title bar and the border the least frame of 440 x 506.
    EXPECT_EQ(Wechseln.Groesse, QSize(469, 478));
    EXPECT_EQ(Wechseln.Minimum, QSize(469, 478)) << "a fixed border";
    EXPECT_EQ(Wechseln.Maximum, QSize(469, 478));
    EXPECT_EQ(Wechseln.Mitte, Wechseln.BildschirmMitte) << "in the middle of the screen";
}

// The selection and the picture list have fixed borders (the picture list with a minimise button);
// the selection's "Adresse" columns are 50 to 80 pixels wide, for a long address and when the user
// drags them.
TEST(TKavDialogeQt, SelectionAndPictureListHaveFixedBordersAndTheAddressColumnItsBounds)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId> lstLinks;
    std::vector<int> lstIntern;
    KavConfig::TDlgSelGrpAddr Auswahl(nullptr, nullptr, nullptr, &lstLinks, nullptr, 3, nullptr, &lstIntern);
    // The short address goes to the left list and the long one to the right, so the right column
    // has to run into its upper bound.
    for (const auto& [pszAdresse, bRechts] : {std::pair{"1/2/3", false}, std::pair{"int/32767 int/32767 int/32767", true}})
    {
        TListItem* p = (bRechts ? Auswahl.Dest() : Auswahl.Source()).Add();
        p->sCaption = pszAdresse;
        p->lstSubItems = {"Name"};
    }
    TGroessen Groesse;
    int nLinks = 0, nRechts = 0, nSchmal = 0, nBreit = 0, nName = 0;
    KlickeSpaeter("Abbre&chen", [&](QDialog& Dlg) {
        Groesse.Von(Dlg);
        auto* pLinks = Dlg.findChild<QTreeWidget*>("lvGrpAddrSource");
        auto* pRechts = Dlg.findChild<QTreeWidget*>("lvGrpAddrDest");
        ASSERT_TRUE(pLinks != nullptr && pRechts != nullptr);
        nLinks = pLinks->header()->sectionSize(0);
        nRechts = pRechts->header()->sectionSize(0);
        // Stands for the user's drag: 20 is raised to 50 and 200 is cut to 80, while 200 on the
        // name column must leave it wider than 80.
        pLinks->header()->resizeSection(0, 20);
        nSchmal = pLinks->header()->sectionSize(0);
        pLinks->header()->resizeSection(0, 200);
        nBreit = pLinks->header()->sectionSize(0);
        pLinks->header()->resizeSection(1, 200);
        nName = pLinks->header()->sectionSize(1);
    });
    Auswahl.ShowModal();
    EXPECT_EQ(Groesse.Groesse, QSize(709, 415));
    EXPECT_EQ(Groesse.Minimum, QSize(709, 415)) << "a fixed border";
    EXPECT_EQ(Groesse.Maximum, QSize(709, 415));
    // The short address lands somewhere between the bounds depending on the font, so only the
    // range is checked.
    EXPECT_GE(nLinks, 50);
    EXPECT_LE(nLinks, 80);
    EXPECT_EQ(nRechts, 80) << "a long address";
    EXPECT_EQ(nSchmal, 50);
    EXPECT_EQ(nBreit, 80);
    EXPECT_GT(nName, 80) << "the name column has no such bounds";

    KavConfig::TFDlgImage::MImages mapBilder;
    AnsiString sBild;
    KavConfig::TFDlgImage Bilder(nullptr, 10, &sBild, &mapBilder, nullptr);
    TGroessen Liste;
    bool bMinimieren = false;
    KlickeSpaeter("Abbre&chen", [&](QDialog& Dlg) {
        Liste.Von(Dlg);
        // Asked of the window's flags, since the minimise button belongs to the frame and is no
        // child widget.
        bMinimieren = Dlg.windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
    });
    Bilder.ShowModal();
    EXPECT_EQ(Liste.Groesse, QSize(375, 484));
    EXPECT_EQ(Liste.Minimum, QSize(375, 484)) << "a fixed border";
    EXPECT_EQ(Liste.Maximum, QSize(375, 484));
    EXPECT_TRUE(bMinimieren);
}

TEST(TKavDialogeQt, SelectionPictureListAndLineArrangementDrawingsClickTheirModels)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);

    // Selection: typing enables the search button; OK runs the model's OK (the empty right list).
    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId> lstLinks{{5, 0}};
    std::vector<int> lstIntern{7};
    KavConfig::TDlgSelGrpAddr Auswahl(nullptr, nullptr, nullptr, &lstLinks, nullptr, 3, nullptr, &lstIntern);
    bool bSuchen = false;
    KlickeSpaeter("&Ok", [&](QDialog& Dlg) {
        auto* pEdit = Dlg.findChild<QLineEdit*>("edtGrpAddr");
        ASSERT_NE(pEdit, nullptr);
        pEdit->setText("1/2/3");
        // Read straight after the text is set and before OK is pressed, while the dialog is still
        // open.
        bSuchen = Dlg.findChild<QPushButton*>("btnSearchAdd")->isEnabled();
    });
    EXPECT_EQ(Auswahl.ShowModal(), KavConfig::TDlgSelGrpAddr::mrOk);
    EXPECT_TRUE(bSuchen);
    EXPECT_EQ(Auswahl.EditGrpAddr(), "1/2/3");
    EXPECT_TRUE(lstLinks.empty() && lstIntern.empty());

    // Picture list: a click on "[kein Bild]" and OK give an empty name.
    KavConfig::TFDlgImage::MImages mapBilder;
    // One stored picture gives two rows, because the entry for no picture stands before it.
    mapBilder["start"] = std::make_unique<TMemoryStream>();
    AnsiString sBild = "start";
    KavConfig::TFDlgImage Bilder(nullptr, 10, &sBild, &mapBilder, nullptr);
    KlickeSpaeter("&Ok", [](QDialog& Dlg) {
        auto* pListe = Dlg.findChild<QListWidget*>("ListView");
        ASSERT_NE(pListe, nullptr);
        ASSERT_EQ(pListe->count(), 2);
        pListe->setCurrentRow(0);
    });
    EXPECT_EQ(Bilder.ShowModal(), KavConfig::TFDlgImage::mrOk);
    EXPECT_EQ(sBild, "");
    // Choosing no picture clears only the name; the stored picture stays in the map.
    EXPECT_EQ(mapBilder.size(), 1u);

    // Line arrangement: OK disabled for the choice at opening; arrangement 3, OK, Yes.
    std::uint8_t b = 0;
    KavConfig::TDlgDarstellungZeilen Zeilen(nullptr, &b, false, "");
    bool bOkAnfangs = true;
    KlickeSpaeter("&Ok", [&](QDialog& Dlg) {
        for (QPushButton* p : Dlg.findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                bOkAnfangs = p->isEnabled();
        Dlg.findChild<QRadioButton*>("RbtnDarstellung3")->click();
        // Queued before OK is pressed, because OK brings up a question. The caption comes from the
        // face, so the test does not fix its wording.
        KlickeSpaeter(WinQt::TQtDialogFace::ButtonText(IDYES));
    });
    EXPECT_EQ(Zeilen.ShowModal(), KavConfig::TDlgDarstellungZeilen::mrOk);
    EXPECT_FALSE(bOkAnfangs);
    EXPECT_EQ(b, 2);
}

// The link dialog's address edit: typed keys are filtered (a letter does not arrive, Delete
// deletes), pasted text is not; OK on the pasted "1/2/3x" shows the parser's box while the dialog
// stays open with the text and the focus.
TEST(TKavDialogeQt, LinkAddressFiltersKeysButNotPastedText)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    short m = 0, mi = 0, s = 0;
    AnsiString sName;
    KavConfig::TDlgLinkToGrpAdr Link(nullptr, true, &m, &mi, &s, &sName, "1/1/1");
    QString sGetippt, sGeloescht, sEingefuegt, sBox, sWieder, sFokus;
    bool bOffen = false, bDerselbe = false;
    KlickeSpaeter("&Ok", [&](QDialog& Dlg) {
        auto* pEdit = Dlg.findChild<QLineEdit*>("EditGrpAdr");
        ASSERT_NE(pEdit, nullptr);
        pEdit->setFocus();
        // With everything selected, the first key accepted replaces the old text and does not add
        // to it.
        pEdit->selectAll();
        QTest::keyClicks(pEdit, "4a.5");
        sGetippt = pEdit->text();
        // Puts the cursor before the 4, so that Delete turns "4.5" into ".5".
        QTest::keyClick(pEdit, Qt::Key_Home);
        // Delete as an X11 keyboard sends it: with the text DEL (0x7F).
        QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_Delete, QString(QChar(0x7F)), Qt::NoModifier);
        sGeloescht = pEdit->text();
        // The trailing x is a letter the key filter would drop, so it can reach the edit only by
        // pasting.
        QApplication::clipboard()->setText("1/2/3x");
        pEdit->selectAll();
        QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        sEingefuegt = pEdit->text();
        // The parser's box, then the dialog again.
        QTimer::singleShot(0, [&] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            sBox = pBox->windowTitle() + "|" + pBox->text();
            bOffen = Dlg.isVisible();
            // Queued before the box is closed; it fires once the link dialog is the active modal
            // window again and ends it with Cancel.
            KlickeSpaeter("Abbre&chen", [&](QDialog& Wieder) {
                // Compares the addresses, which tells the same dialog from a new one that looks
                // alike.
                bDerselbe = &Wieder == &Dlg;
                sWieder = Wieder.findChild<QLineEdit*>("EditGrpAdr")->text();
                sFokus = Wieder.focusWidget() != nullptr ? Wieder.focusWidget()->objectName() : QString();
            });
            pBox->buttons().front()->click();
        });
    });
    EXPECT_EQ(Link.ShowModal(), KavConfig::TDlgLinkToGrpAdr::mrCancel);
    EXPECT_EQ(sGetippt.toStdString(), "4.5") << "the letter is dropped";
    EXPECT_EQ(sGeloescht.toStdString(), ".5") << "Delete types no character: it deletes";
    EXPECT_EQ(sEingefuegt.toStdString(), "1/2/3x") << "pasted text is not filtered";
    EXPECT_EQ(sBox.toStdString(), "Fehler|Ungültige Gruppenadresse");
    EXPECT_EQ(sWieder.toStdString(), "1/2/3x") << "the text stays in the edit";
    EXPECT_EQ(sFokus.toStdString(), "EditGrpAdr") << "the focus stays in the address the user typed in";
    EXPECT_TRUE(bOffen) << "the dialog is open under the box";
    EXPECT_TRUE(bDerselbe) << "and stays so afterwards: no new dialog";
}

// Enter in either edit of either link dialog presses OK: valid input ends the dialog with OK and the
// values; invalid input shows the dialog class's box and leaves the dialog open (then Cancel).
TEST(TKavDialogeQt, EnterInEitherEditOfTheLinkDialogsActsAsOk)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    struct
    {
        bool bIntern;
        const char* sAdresse;
        const char* sBox; // nullptr: valid input
    } const aFaelle[] = {{false, "2/3/4", nullptr},
                         {false, "1/2.3", "Fehler|Ungültige Gruppenadresse"},
                         {true, "12", nullptr},
                         {true, "32768", "Fehler|Ungültige Eingabe.\nBitte geben Sie eine Zahl zwischen 1 und 32767 ein."}};
    // Four inputs with two edits each make eight runs, each with a new dialog and new variables.
    for (const auto& f : aFaelle)
        for (const char* sFeld : {"EditGrpAdr", "EditGrpAdrName"})
        {
            SCOPED_TRACE(std::string(f.sAdresse) + " Enter in " + sFeld);
            QString sBox;
            bool bOffen = false;
            Spaeter([&](QDialog& Dlg) {
                auto* pAdresse = Dlg.findChild<QLineEdit*>("EditGrpAdr");
                auto* pName = Dlg.findChild<QLineEdit*>("EditGrpAdrName");
                ASSERT_NE(pAdresse, nullptr);
                ASSERT_NE(pName, nullptr);
                // Both edits are filled in each run, so the runs for one input differ only in
                // where Enter is pressed.
                pAdresse->setText(f.sAdresse);
                pName->setText("Licht");
                QLineEdit* pEdit = Dlg.findChild<QLineEdit*>(sFeld);
                pEdit->setFocus();
                // Queued only when a box is due, and before the key: the key press does not return
                // until the box is closed.
                if (f.sBox != nullptr)
                    QTimer::singleShot(0, [&] {
                        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        ASSERT_NE(pBox, nullptr);
                        sBox = pBox->windowTitle() + "|" + pBox->text();
                        pBox->buttons().front()->click();
                    });
                QTest::keyClick(pEdit, Qt::Key_Return);
                // Valid input has closed the dialog by now. After invalid input it is still open
                // and has to be ended with Cancel, or ShowModal would not return.
                bOffen = Dlg.isVisible();
                if (bOffen)
                    for (QPushButton* p : Dlg.findChildren<QPushButton*>())
                        if (p->text() == "Abbre&chen")
                            p->click();
            });
            AnsiString sName;
            short m = 0, mi = 0, su = 0;
            int n = 0;
            // The dialog is a temporary object and is gone after this line; the values it
            // delivered stay in the variables above.
            const int nErgebnis =
                f.bIntern ? KavConfig::TDlgLinkToInternpAdr(nullptr, &n, &sName, "5", false).ShowModal()
                          : KavConfig::TDlgLinkToGrpAdr(nullptr, true, &m, &mi, &su, &sName, "1/1/1").ShowModal();
            if (f.sBox == nullptr)
            {
                // The result codes of this one class serve for both dialog classes.
                EXPECT_EQ(nErgebnis, KavConfig::TDlgLinkToGrpAdr::mrOk);
                EXPECT_FALSE(bOffen);
                EXPECT_EQ(sName, AnsiString("Licht"));
                EXPECT_EQ(f.bIntern ? n : m * 10000 + mi * 1000 + su, f.bIntern ? 12 : 23004);
            }
            else
            {
                EXPECT_EQ(sBox.toStdString(), f.sBox);
                EXPECT_TRUE(bOffen) << "the dialog stays open under and after the box";
                EXPECT_EQ(nErgebnis, KavConfig::TDlgLinkToGrpAdr::mrCancel);
            }
        }
}

// The line arrangement: a fixed border around a client area of 467 x 409, Tab never reaches the
// help field; OK asks while the dialog is open: No keeps this very dialog open with the choice, OK
// again and Yes takes it.
TEST(TKavDialogeQt, LineArrangementIsFixedAndNoToTheQuestionKeepsItOpen)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    std::uint8_t b = 0;
    KavConfig::TDlgDarstellungZeilen Zeilen(nullptr, &b, false, "");
    QSize Groesse, Minimum, Maximum, Panel, Hilfe;
    // The flags start on the failing side. The one for the help field is cleared only right before
    // the Tab loop, so a callback that stops earlier still fails the test.
    bool bHilfeMitTab = true, bOffenNachNein = false, bDreiNachNein = false;
    bool bHilfeUmbruch = true, bHilfeSenkrecht = true;
    const auto Ok = [](QDialog& Dlg) {
        for (QPushButton* p : Dlg.findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                p->click();
    };
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        Groesse = pDlg->size();
        Minimum = pDlg->minimumSize();
        Maximum = pDlg->maximumSize();
        Panel = pDlg->findChild<QFrame*>("PanelDarstellung1")->size();
        auto* pHilfe = pDlg->findChild<QTextEdit*>("RichEditFeld");
        Hilfe = pHilfe->size();
        bHilfeUmbruch = pHilfe->lineWrapMode() != QTextEdit::NoWrap;
        bHilfeSenkrecht = pHilfe->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        // QApplication::focusWidget() knows a focus only in the active window, and the Tab loop
        // sends its keys to exactly that widget.
        QApplication::setActiveWindow(pDlg);
        auto* pRadio = pDlg->findChild<QRadioButton*>("RbtnDarstellung3");
        pRadio->click();
        pRadio->setFocus();
        bHilfeMitTab = false;
        // A single visit to the help field is remembered through the whole loop, whichever of the
        // twelve steps leads there.
        for (int i = 0; i < 12; ++i)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            bHilfeMitTab = bHilfeMitTab || QApplication::focusWidget() == pDlg->findChild<QTextEdit*>("RichEditFeld");
        }
        // OK: the question over the open dialog; No.
        const QPointer<QDialog> pOffen(pDlg);
        // Fires inside the question that the OK press at the end of this callback opens. It queues
        // the No press and looks at the dialog again 50 ms later, when the question should be
        // gone.
        QTimer::singleShot(0, [&, pOffen] {
            KlickeSpaeter(WinQt::TQtDialogFace::ButtonText(IDNO));
            QTimer::singleShot(50, [&, pOffen] {
                // The same dialog must still exist, be the active modal window and be visible; a
                // hidden or replaced one does not count.
                bOffenNachNein = pOffen != nullptr && QApplication::activeModalWidget() == pOffen && pOffen->isVisible();
                if (!bOffenNachNein)
                {
                    // Another dialog in its place: ended, so that the test ends.
                    if (auto* pAnderer = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        pAnderer->reject();
                    return;
                }
                bDreiNachNein = pOffen->findChild<QRadioButton*>("RbtnDarstellung3")->isChecked();
                // Yes is queued before OK is pressed, because that press opens the question a
                // second time.
                KlickeSpaeter(WinQt::TQtDialogFace::ButtonText(IDYES));
                Ok(*pOffen);
            });
        });
        // Last in the callback, since the press opens the question and the steps queued above run
        // from there.
        Ok(*pDlg);
    });
    EXPECT_EQ(Zeilen.ShowModal(), KavConfig::TDlgDarstellungZeilen::mrOk);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(bOffenNachNein) << "No keeps the same dialog open";
    EXPECT_TRUE(bDreiNachNein) << "with the choice made";
    EXPECT_EQ(Groesse, QSize(467, 409));
    EXPECT_EQ(Minimum, QSize(467, 409)) << "a fixed border";
    EXPECT_EQ(Maximum, QSize(467, 409));
    EXPECT_EQ(Panel, QSize(145, 108));
    EXPECT_EQ(Hilfe, QSize(449, 89));
    EXPECT_FALSE(bHilfeMitTab) << "Tab skips the help field";
    EXPECT_FALSE(bHilfeUmbruch) << "the help field scrolls long lines sideways";
    EXPECT_FALSE(bHilfeSenkrecht) << "the help field has a horizontal scroll bar only";
}

// The line arrangement with a rich-text help section: the help field holds the section with its
// formatting (bold, italic, underline, 10.5 points, a line break inside the first paragraph, three
// paragraphs), and the dialog's picture in a fixed font without antialiasing matches the golden one
// (a mismatch leaves the actual picture in build/screenshots).
TEST(TKavDialogeQt, LineArrangementShowsARichTextHelpSectionWithItsFormatting)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    // The font holds for the whole application, so the old one is kept and set again after the
    // dialog.
    const QFont Vorher = QApplication::font();
    QFont Schrift("DejaVu Sans", 9);
    // Smoothed edges can differ between machines, and the comparison with the stored picture
    // allows no pixel to differ.
    Schrift.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(Schrift);

    const auto Hilfe = std::filesystem::temp_directory_path() / ("hilfe-" + std::to_string(::getpid()) + ".rtf");
    // The wanted section lies between the marks #id2201 and #id2202. The codes 'df, 'fc and 'f6
    // are ß, ü and ö in code page 1252, and \\fs counts half points, so 21 means 10.5.
    std::ofstream(Hilfe, std::ios::binary)
        << "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}\\pard #id2201\\par\r\n"
           "Zwei Zeilen zu je {\\b zwei Reihen}: {\\i gut lesbar}, {\\ul gro\\'dfe Schrift}\\line "
           "{\\fs21 f\\'fcr lange Texte}.\\par\r\n\\par\r\n{\\b\\i Wechsel} l\\'f6scht Zeilen.\\par\r\n#id2202\\par}";
    std::uint8_t b = 1;
    KavConfig::TDlgDarstellungZeilen Zeilen(nullptr, &b, false, SystemPath(Hilfe.string()));
    QImage Bild;
    int nAbsaetze = 0;
    bool bFett = false, bKursiv = false, bUnterstrichen = false, bHalbpunkte = false, bZeilenumbruch = false;
    QString sText;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        auto* pFeld = pDlg->findChild<QTextEdit*>("RichEditFeld");
        ASSERT_NE(pFeld, nullptr);
        const QTextDocument* pDoc = pFeld->document();
        sText = pDoc->toPlainText();
        nAbsaetze = pDoc->blockCount();
        // A block is a paragraph and a fragment a run of text in one format, so a phrase with its
        // own formatting comes up as a fragment of its own.
        for (QTextBlock Block = pDoc->begin(); Block.isValid(); Block = Block.next())
            for (auto it = Block.begin(); !it.atEnd(); ++it)
            {
                const QTextFragment f = it.fragment();
                const QTextCharFormat c = f.charFormat();
                // Italic is ruled out as well, so that a format spilling over from a neighbouring
                // phrase is noticed.
                if (f.text() == "zwei Reihen")
                    bFett = c.fontWeight() == QFont::Bold && !c.fontItalic();
                if (f.text() == "gut lesbar")
                    bKursiv = c.fontItalic() && c.fontWeight() != QFont::Bold;
                if (f.text() == QString::fromUtf8("große Schrift"))
                    bUnterstrichen = c.fontUnderline();
                if (f.text().startsWith(QString::fromUtf8("für lange")))
                    bHalbpunkte = c.fontPointSize() == 10.5;
                // Qt keeps a line break inside a paragraph as this character and starts no new
                // block for it.
                if (f.text().contains(QChar::LineSeparator))
                    bZeilenumbruch = true;
            }
        // Brings the dialog to the size it asks for and lets the layout finish before the picture
        // is taken.
        pDlg->resize(pDlg->sizeHint());
        QCoreApplication::processEvents();
        Bild = pDlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
        pDlg->reject();
    });
    Zeilen.ShowModal();
    QApplication::setFont(Vorher);
    // Removed only after ShowModal, when the dialog no longer needs the file.
    std::filesystem::remove(Hilfe);

    // (The plain text writes the line break as a line feed.)
    EXPECT_EQ(sText.toStdString(), "Zwei Zeilen zu je zwei Reihen: gut lesbar, große Schrift\nfür lange Texte.\n\n"
                                   "Wechsel löscht Zeilen.");
    // Of the three line feeds in the text, the first is the break inside a paragraph. The other
    // two end paragraphs, the second of which is empty.
    EXPECT_EQ(nAbsaetze, 3);
    EXPECT_TRUE(bFett);
    EXPECT_TRUE(bKursiv);
    EXPECT_TRUE(bUnterstrichen);
    EXPECT_TRUE(bHalbpunkte);
    EXPECT_TRUE(bZeilenumbruch) << "\\line breaks the line inside its paragraph";

    const QString sGolden = KAV_TEST_DATA_DIR "/TDlgDarstellungZeilen-rtf.png";
    // Both pictures are brought to the same pixel format first. A stored picture that cannot be
    // loaded is a null image, which differs too and fails the test.
    if (Bild != QImage(sGolden).convertToFormat(QImage::Format_RGB32))
    {
        std::filesystem::create_directories(KAV_SCREENSHOT_DIR);
        const QString sIst = KAV_SCREENSHOT_DIR "/TDlgDarstellungZeilen-rtf.png";
        Bild.save(sIst, "PNG");
        ADD_FAILURE() << "the dialog differs from " << sGolden.toStdString() << "; the actual picture is "
                      << sIst.toStdString();
    }
}

// Every custom dialog the program's sources send has a drawing in the program's face.
TEST(TKavDialogeQt, EveryCustomDialogOfTheSourcesCanBeDrawn)
{
    WinQt::TestApplication();
    // Not installed as the program's face, because no dialog is shown here: the face is only asked
    // what it can draw.
    WinQt::TQtDialogFace Face;
    RegistriereKavDialoge(Face);
    namespace fs = std::filesystem;
    // Finds assignments such as .sName = "TDlgSpracheinstellung" and captures the name between the
    // quotes. The raw string needs the delimiter x, because the pattern itself contains a bracket
    // followed by a quote.
    const std::regex Name(R"x((?:pszDialogName|\.sName)\s*=\s*"(T\w+)")x");
    // A set, so a dialog named in several places is checked once.
    std::set<std::string> setNamen;
    for (const char* pszOrdner : {"KavConfig/Source", "NobexKav/Source", "Platform/NobexDialogs", "Platform/FaultReport"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(KAV_SOURCE_DIR) / pszOrdner))
        {
            if (!e.is_regular_file() || e.path().extension() != ".cpp")
                continue;
            std::ifstream in(e.path());
            const std::string sText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Files that send no custom request are skipped, so names assigned there for other
            // purposes do not count as dialogs.
            if (sText.find("TUserDialogKind::Custom") == std::string::npos)
                continue;
            // The header of the same name is searched too, since the dialog's name may be a
            // constant declared there.
            std::string sMitKopf = sText;
            fs::path Kopf = e.path();
            Kopf.replace_extension(".h");
            if (fs::exists(Kopf))
            {
                std::ifstream k(Kopf);
                sMitKopf.append((std::istreambuf_iterator<char>(k)), std::istreambuf_iterator<char>());
            }
            // The iterator without arguments marks the end of the matches; group 1 is the name
            // without its quotes.
            for (std::sregex_iterator it(sMitKopf.begin(), sMitKopf.end(), Name), ende; it != ende; ++it)
                setNamen.insert((*it)[1]);
        }
    // Without a least number, a wrong folder or a pattern that no longer matches would leave the
    // set empty and the loop below would pass with nothing checked.
    EXPECT_GE(setNamen.size(), 12u) << "the scan found the dialogs";
    for (const std::string& s : setNamen)
        EXPECT_TRUE(Face.HasCustomDialog(s.c_str())) << "no drawing for " << s;
}

} // namespace
