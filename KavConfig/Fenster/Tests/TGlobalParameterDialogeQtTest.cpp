// The Qt drawings of the global-parameter tool, offscreen: the buttons reach the dialogs' models.
#include "MessageBox.h"
#include "SDeviceData.h"
#include "TDMKav.h"
#include "TDlgGlobalParameter.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDlgSelectDevice.h"
#include "TGlobalParameterDialogeQt.h"
#include "TKavDialogeQt.h"
#include "TListViewModel.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TTreeViewModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs fn on the next modal dialog once it is shown.
void Spaeter(std::function<void(QDialog&)> fn)
{
    QTimer::singleShot(0, [fn] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        fn(*pDlg);
    });
}

QPushButton* Knopf(QDialog& Dlg, const char* sName)
{
    auto* p = Dlg.findChild<QPushButton*>(sName);
    EXPECT_NE(p, nullptr) << sName;
    return p;
}

class TGlobalParameterDialogeQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WinQt::TestApplication();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereGlobalParameterDialoge(*pFace);
        pScope = std::make_unique<TUserDialogFaceScope>(pFace);
    }
    void TearDown() override { pScope.reset(); }

    std::shared_ptr<WinQt::TQtDialogFace> pFace;
    std::unique_ptr<TUserDialogFaceScope> pScope;
};

TEST_F(TGlobalParameterDialogeQtTest, SelectDeviceAllEnablesNextAndBackAnswersThree)
{
    KavConfig::TDlgSelectDevice Dlg(nullptr, nullptr, 1, nullptr, nullptr, {});
    Dlg.FormCreate();
    KavConfig::SDeviceData d;
    d.sName = "Panel B";
    Dlg.Items.push_back({"01.01.006", &d, "Panel B", "", false});
    bool bWeiterVorher = true;
    bool bWeiterNachher = false;
    int nZeilen = 0;
    Spaeter([&](QDialog& q) {
        auto* pListe = q.findChild<QTreeWidget*>("lvProjectDevices");
        ASSERT_NE(pListe, nullptr);
        nZeilen = pListe->topLevelItemCount();
        bWeiterVorher = Knopf(q, "BtnNext")->isEnabled();
        Knopf(q, "BtnAll")->click();
        bWeiterNachher = Knopf(q, "BtnNext")->isEnabled();
        Knopf(q, "BtnBack")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgSelectDevice::mrBack);
    EXPECT_EQ(nZeilen, 1);
    EXPECT_FALSE(bWeiterVorher);
    EXPECT_TRUE(bWeiterNachher);
    EXPECT_TRUE(Dlg.Items.front().bSelected) << "the click reached the model";
}

TEST_F(TGlobalParameterDialogeQtTest, GlobalParameterShowsAFoldersChildrenAndCancels)
{
    KavConfig::TDMKav DM;
    TTreeView Baum;
    TTreeNode* pOrdner = Baum.Items().AddChildObject(nullptr, "Ordner", nullptr);
    Baum.Items().AddChildObject(pOrdner, "Kind 1", nullptr);
    Baum.Items().AddChildObject(pOrdner, "Kind 2", nullptr);
    KavConfig::TDlgGlobalParameter Dlg(nullptr, nullptr, 1, pOrdner, DM, {});
    Dlg.FormCreate();
    int nKinder = 0;
    bool bWeiter = true;
    Spaeter([&](QDialog& q) {
        auto* pListe = q.findChild<QListWidget*>("ListView");
        ASSERT_NE(pListe, nullptr);
        nKinder = pListe->count();
        bWeiter = Knopf(q, "BtnNext")->isEnabled();
        Knopf(q, "BtnCancel")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgGlobalParameter::mrCancel);
    EXPECT_EQ(nKinder, 2);
    EXPECT_FALSE(bWeiter);
}

// Back from the device selection shows the hidden dialog again, still modal; Cancel then ends it.
TEST_F(TGlobalParameterDialogeQtTest, BackFromTheDeviceSelectionShowsTheDialogAgain)
{
    KavConfig::TDMKav DM;
    TTreeView Baum;
    TTreeNode* pOrdner = Baum.Items().AddChildObject(nullptr, "Ordner", nullptr);
    KavConfig::TDlgGlobalParameter Dlg(nullptr, nullptr, 1, pOrdner, DM, {});
    Dlg.FormCreate();
    Dlg.bBtnNextEnabled = true;
    int nAuswahl = 0;
    bool bVersteckt = false;
    bool bWieder = false;
    Dlg.fnSelectDevice = [&](TStringList*) {
        ++nAuswahl;
        bVersteckt = QApplication::activeModalWidget() == nullptr;
        Spaeter([&](QDialog& q) {
            bWieder = q.isVisible();
            Knopf(q, "BtnCancel")->click();
        });
        return KavConfig::TDlgSelectDevice::mrBack;
    };
    Spaeter([&](QDialog& q) { Knopf(q, "BtnNext")->click(); });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgGlobalParameter::mrCancel);
    EXPECT_EQ(nAuswahl, 1);
    EXPECT_TRUE(bVersteckt) << "hidden while the selection runs";
    EXPECT_TRUE(bWieder);
}

TEST_F(TGlobalParameterDialogeQtTest, StatusOkReachesTheModelAndSaveFollowsTheList)
{
    std::vector<KavConfig::SDeviceData*> lst;
    KavConfig::TDlgGlobalParameterStatus Dlg(nullptr, nullptr, &lst, nullptr, nullptr, nullptr);
    Dlg.FormCreate();
    bool bSpeichern = true;
    Spaeter([&](QDialog& q) {
        bSpeichern = Knopf(q, "BtnSaveAs")->isEnabled();
        Knopf(q, "BtnOk")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), 1);
    EXPECT_FALSE(bSpeichern) << "an empty list: nothing to save";
    EXPECT_TRUE(Dlg.OkPressed());
}

} // namespace

namespace {

TEST(TSpracheQt, TheChosenLineGoesBackAndOkAnswersOk)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    KavFenster::RegistriereKavDialoge(*pFace);
    TUserDialogFaceScope Scope(pFace);
    TUserDialogRequest r;
    r.eKind = TUserDialogKind::Custom;
    r.sName = "TDlgSpracheinstellung";
    r.SetField("Sprachen", "Deutsch\r\nEnglish");
    r.SetField("Auswahl", "0");
    r.SetField("Ok", "&Ok");
    int nZeilen = 0;
    Spaeter([&](QDialog& q) {
        auto* pListe = q.findChild<QListWidget*>("Sprachen");
        ASSERT_NE(pListe, nullptr);
        nZeilen = pListe->count();
        pListe->setCurrentRow(1);
        for (QPushButton* p : q.findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                p->click();
    });
    EXPECT_EQ(UserDialogs().Show(r), IDOK);
    EXPECT_EQ(nZeilen, 2);
    EXPECT_EQ(r.Field("Auswahl"), AnsiString("1"));
}

} // namespace
