// The Qt drawings of the program's dialogs, offscreen: what the user types reaches the dialog classes.
#include "TDlgJumpToObj.h"
#include "TDlgLinkToGrpAdr.h"
#include "TDlgMyInputQuery.h"
#include "MessageBox.h"
#include "NobexDialogs.h"
#include "TKavDialogeQt.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <unistd.h>

using namespace KavFenster;

namespace {

// Types into a field of the next modal dialog and presses its button; tells whether OK was disabled
// before the typing.
void BedieneSpaeter(const char* sFeld, const QString& sText, const QString& sKnopf, bool* pbOkWarAus = nullptr)
{
    QTimer::singleShot(0, [=] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        auto* pEdit = pDlg->findChild<QLineEdit*>(sFeld);
        ASSERT_NE(pEdit, nullptr);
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

    AnsiString sName = "alt";
    KavConfig::TDlgMyInputQuery Eingabe(nullptr, "Umbenennen", "Name:", &sName, false);
    bool bOkWarAus = false;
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
    EXPECT_EQ(m * 10000 + mi * 1000 + s, 23004);
    BedieneSpaeter("EditGrpAdrName", "x", "Abbre&chen");
    EXPECT_EQ(Link.ShowModal(), KavConfig::TDlgLinkToGrpAdr::mrCancel);
}

TEST(TKavDialogeQt, AboutBoxShowsVersionInformationAndPictureAndClosesWithOk)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    const auto Bild = std::filesystem::temp_directory_path() / ("about-" + std::to_string(::getpid()) + ".bmp");
    QImage(40, 20, QImage::Format_RGB32).save(QString::fromStdString(Bild.string()), "BMP");

    RecDlgInfoEx rec;
    rec.sCaption = "Info";
    rec.asText[itVersion] = "Version";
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

} // namespace
