// The Qt drawing of the options dialog, offscreen: its controls reach the model.
#include "Paths.h"
#include "TDMKav.h"
#include "TDlgOptionen.h"
#include "TOptionenDialogQt.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

void Spaeter(std::function<void(QDialog&)> fn)
{
    QTimer::singleShot(0, [fn] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        fn(*pDlg);
    });
}

class TOptionenDialogQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WinQt::TestApplication();
        std::string sVorlage = (std::filesystem::temp_directory_path() / "optionen-XXXXXX").string();
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        Ordner = sVorlage;
        SetNativeProgramFileName((Ordner / "KavConfig").string());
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
        SetNativeProgramFileName("");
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

} // namespace
