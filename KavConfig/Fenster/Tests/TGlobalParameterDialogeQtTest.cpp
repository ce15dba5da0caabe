// The Qt drawings of the global-parameter tool, offscreen: the buttons reach the dialogs' models.
#include "MessageBox.h"
#include "SDeviceData.h"
#include "TCell.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TDlgGlobalParameter.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDlgSelectDevice.h"
#include "TGlobalParameterDialogeQt.h"
#include "TKavDialogeQt.h"
#include "TListViewModel.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TTreeViewModel.h"

#include "DialogSpaeter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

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
    Dlg.Items.push_back({"01.01.007", &d, "Panel C", "", false});
    Dlg.nItemFocused = 0;
    bool bWeiterVorher = true;
    bool bWeiterNachher = false;
    bool bErsteAktuell = false, bFokusNachAlle = false;
    int nZeilen = 0;
    Spaeter([&](QDialog& q) {
        auto* pListe = q.findChild<QTreeWidget*>("lvProjectDevices");
        ASSERT_NE(pListe, nullptr);
        nZeilen = pListe->topLevelItemCount();
        bErsteAktuell = pListe->currentItem() == pListe->topLevelItem(0) && !pListe->topLevelItem(0)->isSelected();
        bWeiterVorher = Knopf(q, "BtnNext")->isEnabled();
        Knopf(q, "BtnAll")->setFocus();
        Knopf(q, "BtnAll")->click();
        QCoreApplication::processEvents();
        bFokusNachAlle = QApplication::focusWidget() == pListe;
        bWeiterNachher = Knopf(q, "BtnNext")->isEnabled();
        Knopf(q, "BtnBack")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgSelectDevice::mrBack);
    EXPECT_EQ(nZeilen, 2);
    EXPECT_TRUE(bErsteAktuell) << "the first item has the focus mark, not the selection";
    EXPECT_FALSE(bWeiterVorher);
    EXPECT_TRUE(bWeiterNachher);
    EXPECT_TRUE(bFokusNachAlle) << "\"&Alle\" focuses the list";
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

// An object shown as a grid whose value is wider than the dialog: once the face has laid the grid
// out the dialog widens to the grid's columns + 20, and the model holds that width.
class TBreitesObjekt : public NobexBasic::TDataBasis
{
public:
    TBreitesObjekt() : TDataBasis(nullptr, 1, 0, "Breit", 5) {}
    int GetTyp() const override { return 6336; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 1; }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        pGrid->SetColCount(3);
        pGrid->SetRowCount(1);
        TCell Titel;
        Titel.eTyp = TCell::ctCaption;
        Titel.sText = "Wert";
        pGrid->SetCell(0, 0, Titel);
        TCell Wert;
        Wert.eTyp = TCell::ctText;
        Wert.sText = AnsiString(std::string(160, 'W').c_str());
        pGrid->SetCell(1, 0, Wert);
    }
};

TEST_F(TGlobalParameterDialogeQtTest, GlobalParameterWidensToItsGrid)
{
    KavConfig::TDMKav DM;
    TBreitesObjekt Objekt;
    TTreeView Baum;
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "Breit", &Objekt);
    KavConfig::TDlgGlobalParameter Dlg(nullptr, nullptr, 1, pNode, DM, {});
    Dlg.FormCreate();
    ASSERT_EQ(Dlg.nWidth, 610) << "no face yet: no width to go by";
    int nBreite = 0;
    Spaeter([&](QDialog& q) {
        QCoreApplication::processEvents();
        nBreite = q.width();
        Knopf(q, "BtnCancel")->click();
    });
    Dlg.ShowModal();
    EXPECT_GT(Dlg.nWidth, 800) << "160 letters W are wider than 610 pixels";
    EXPECT_EQ(nBreite, Dlg.nWidth);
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
