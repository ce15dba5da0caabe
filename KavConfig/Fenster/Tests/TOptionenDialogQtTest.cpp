// The Qt drawing of the options dialog, offscreen: its controls reach the model.
#include "Paths.h"
#include "TDMKav.h"
#include "TDlgOptionen.h"
#include "TOptionenDialogQt.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"

#include "DialogSpaeter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

class TOptionenDialogQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WinQt::TestApplication();
        std::string sVorlage = (std::filesystem::temp_directory_path() / "optionen-XXXXXX").string();
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        Ordner = sVorlage;
        SetNativeProgramFileName(Ordner / "KavConfig");
        pDM = std::make_unique<KavConfig::TDMKav>();
        // Opening without a link: the profile's box, answered by the scripted face.
        {
            TScriptedDialogsGuard Skript;
            Skript->Expect(IDOK, "GetEtsRegData-Error");
            pDlg = std::make_unique<KavConfig::TDlgOptionen>(*pDM, nullptr, nullptr, KavConfig::tagRecDeviceEtsInfo());
            pDlg->FormCreate();
        }
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereOptionenDialog(*pFace);
    }
    void TearDown() override
    {
        pDlg.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        std::error_code ec;
        std::filesystem::remove_all(Ordner, ec);
    }
    std::filesystem::path Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<KavConfig::TDlgOptionen> pDlg;
    std::shared_ptr<WinQt::TQtDialogFace> pFace;
};

TEST_F(TOptionenDialogQtTest, AutomaticWidthBoxEnablesTheFieldAndCancelAnswersTwo)
{
    TUserDialogFaceScope Scope(pFace);
    bool bVorher = true;
    bool bNachher = false;
    Spaeter([&](QDialog& q) {
        auto* pBox = q.findChild<QCheckBox*>("CBGridAutoSize");
        auto* pFeld = q.findChild<QLineEdit*>("EditGridColDefSize");
        ASSERT_TRUE(pBox && pFeld);
        bVorher = pFeld->isEnabled();
        pBox->click();
        bNachher = pFeld->isEnabled();
        q.findChild<QPushButton*>("BtnCancel")->click();
    });
    EXPECT_EQ(pDlg->ShowModal(), KavConfig::TDlgOptionen::mrCancel);
    EXPECT_FALSE(bVorher);
    EXPECT_TRUE(bNachher);
    EXPECT_FALSE(pDM->bGridAutoSize);
    EXPECT_FALSE(pDlg->bCBGridAutoSize);
}

TEST_F(TOptionenDialogQtTest, OkRunsTheModelsOkAndAnswersSeven)
{
    TUserDialogFaceScope Scope(pFace);
    Spaeter([&](QDialog& q) {
        auto* pFeld = q.findChild<QLineEdit*>("EditAutoCellRow");
        ASSERT_NE(pFeld, nullptr);
        pFeld->setText("-3");
        emit pFeld->editingFinished();
        EXPECT_EQ(pFeld->text(), "1");
        // The profile's box at OK (no link) is not this face's: the scripted face takes it.
        auto pSkript = std::make_shared<TScriptedDialogFace>();
        pSkript->Expect(IDOK, "SetEtsRegData-Error");
        TUserDialogFaceScope Innen(pSkript);
        q.findChild<QPushButton*>("BtnOk")->click();
        EXPECT_TRUE(pSkript->Failures().empty());
    });
    EXPECT_EQ(pDlg->ShowModal(), KavConfig::TDlgOptionen::mrNo);
    EXPECT_EQ(pDM->nTabelAutoCellActivateRowNumber, 0);
}

// The standard width typed by the user with automatic width off: a text that is no number, a
// negative number, 0 or nothing keep the width the field had when it was entered (never 0), while
// the field shows what was typed; 200 goes into the data module at once. The label is greyed with
// the field.
struct RecBreite
{
    const char* pszName;
    const char* pszEingabe;
    int nErwartet;
};

class TOptionenBreiteTest : public TOptionenDialogQtTest, public ::testing::WithParamInterface<RecBreite>
{
};

TEST_P(TOptionenBreiteTest, LeavingTheFieldStoresAValidWidthOnly)
{
    TUserDialogFaceScope Scope(pFace);
    ASSERT_EQ(pDM->nGridColDefSize, 150);
    bool bLabelVorher = true, bLabelNachher = false;
    QString sFeld;
    Spaeter([&](QDialog& q) {
        auto* pBox = q.findChild<QCheckBox*>("CBGridAutoSize");
        auto* pFeld = q.findChild<QLineEdit*>("EditGridColDefSize");
        auto* pLabel = q.findChild<QLabel*>("LabelGridColDefSize");
        ASSERT_TRUE(pBox && pFeld && pLabel);
        bLabelVorher = pLabel->isEnabled();
        pBox->click();
        bLabelNachher = pLabel->isEnabled();
        // The user's hands: into the field, the text replaced, Tab out.
        QTest::mouseClick(pFeld, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), pFeld);
        pFeld->selectAll();
        QTest::keyClick(pFeld, Qt::Key_Delete);
        QTest::keyClicks(pFeld, GetParam().pszEingabe);
        QTest::keyClick(pFeld, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), pFeld);
        sFeld = pFeld->text();
        q.findChild<QPushButton*>("BtnCancel")->click();
    });
    pDlg->ShowModal();
    EXPECT_FALSE(bLabelVorher);
    EXPECT_TRUE(bLabelNachher);
    EXPECT_EQ(pDM->nGridColDefSize, GetParam().nErwartet);
    EXPECT_EQ(sFeld.toStdString(), GetParam().pszEingabe) << "the field keeps what was typed";
}

INSTANTIATE_TEST_SUITE_P(Eingaben, TOptionenBreiteTest,
                         ::testing::Values(RecBreite{"NoNumber", "abc", 150}, RecBreite{"Negative", "-5", 150},
                                           RecBreite{"Zero", "0", 150}, RecBreite{"Empty", "", 150},
                                           RecBreite{"Valid", "200", 200}),
                         [](const auto& i) { return std::string(i.param.pszName); });

// The intervals: the up-down's arrows move the auto-save minutes within 1 to 60, a typed 75 moves the
// up-down to 60 at once; the preview's interval, up-down and label follow its box; a click on a
// swatch's label and a double-click on a swatch open the colour dialog.
TEST_F(TOptionenDialogQtTest, IntervalsHaveUpDownsAndSwatchLabelsOpenTheColourDialog)
{
    TUserDialogFaceScope Scope(pFace);
    int nFarbdialoge = 0;
    pFace->RegisterCustomDialog(KavConfig::TDlgOptionen::pszColorDialogName, [&](TUserDialogRequest&, QWidget*) {
        ++nFarbdialoge;
        return IDCANCEL;
    });
    QString sNachPfeil, sNach75;
    bool bUpDownVorher = false, bUpDownNachher = true;
    Spaeter([&](QDialog& q) {
        auto* pFeld = q.findChild<QLineEdit*>("EditAutoSave");
        auto* pHoch = q.findChild<QToolButton*>("UpDownAutoSaveUp");
        ASSERT_TRUE(pFeld && pHoch);
        ASSERT_EQ(pFeld->text(), "10");
        pHoch->click();
        sNachPfeil = pFeld->text();
        pFeld->selectAll();
        QTest::keyClicks(pFeld, "75");
        sNach75 = pFeld->text();
        auto* pUpDown = q.findChild<QWidget*>("UpDownAutoUpdate");
        ASSERT_NE(pUpDown, nullptr);
        bUpDownVorher = pUpDown->isEnabled();
        q.findChild<QCheckBox*>("CBPreviewAutoUpdate")->click();
        bUpDownNachher = pUpDown->isEnabled();
        QTest::mouseClick(q.findChild<QLabel*>("LabelColorGridCell"), Qt::LeftButton);
        QTest::mouseDClick(q.findChild<QLineEdit*>("EditColorGridTitle"), Qt::LeftButton);
        q.findChild<QPushButton*>("BtnCancel")->click();
    });
    pDlg->ShowModal();
    EXPECT_EQ(sNachPfeil.toStdString(), "11");
    EXPECT_EQ(sNach75.toStdString(), "60");
    EXPECT_EQ(pDlg->nUpDownAutoSave, 60);
    EXPECT_TRUE(bUpDownVorher);
    EXPECT_FALSE(bUpDownNachher);
    EXPECT_EQ(nFarbdialoge, 2) << "the label's click and the swatch's double-click";
}

// With the data module's debug mode on, the two debug buttons stand on "Optionen" and run the data
// module's actions; without it they are not there.
TEST_F(TOptionenDialogQtTest, DebugButtonsOnlyInDebugModeRunTheActions)
{
    TUserDialogFaceScope Scope(pFace);
    bool bOhne = true;
    Spaeter([&](QDialog& q) {
        bOhne = q.findChild<QPushButton*>("ButtonCheckDs") != nullptr;
        q.findChild<QPushButton*>("BtnCancel")->click();
    });
    pDlg->ShowModal();
    EXPECT_FALSE(bOhne);

    pDM->bShwDbgMd = true;
    int nPruefungen = 0, nDefrag = 0;
    pDM->FindeAktion("ACheckDs")->fnHandler = [&] { ++nPruefungen; };
    pDM->FindeAktion("ADefragMemory")->fnHandler = [&] { ++nDefrag; };
    std::unique_ptr<KavConfig::TDlgOptionen> pDebug;
    {
        TScriptedDialogsGuard Skript;
        Skript->Expect(IDOK, "GetEtsRegData-Error");
        pDebug = std::make_unique<KavConfig::TDlgOptionen>(*pDM, nullptr, nullptr, KavConfig::tagRecDeviceEtsInfo());
        pDebug->FormCreate();
    }
    QString sBeschriftung;
    Spaeter([&](QDialog& q) {
        auto* pPruefen = q.findChild<QPushButton*>("ButtonCheckDs");
        auto* pDefrag = q.findChild<QPushButton*>("ButtonDefragMemory");
        ASSERT_TRUE(pPruefen && pDefrag);
        sBeschriftung = q.findChild<QLabel*>("LabelCheckDs")->text();
        pPruefen->click();
        pDefrag->click();
        q.findChild<QPushButton*>("BtnCancel")->click();
    });
    pDebug->ShowModal();
    EXPECT_EQ(sBeschriftung.toStdString(), "Datensatz-Überprüfung");
    EXPECT_EQ(nPruefungen, 1);
    EXPECT_EQ(nDefrag, 1);
}

} // namespace
