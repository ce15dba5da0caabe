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
#include "TGlyphen.h"
#include "TQtMessageLoop.h"
#include "TWindowManager.h"
#include "NobexHostMessages.h"
#include "SysUtils.h"

#include "DialogSpaeter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Looks the button up by object name. A missing one is reported with its name and still comes back
// as null: ASSERT_NE could not be used here, because it returns without a value and this function
// returns a pointer.
QPushButton* Knopf(QDialog& Dlg, const char* sName)
{
    auto* p = Dlg.findChild<QPushButton*>(sName);
    EXPECT_NE(p, nullptr) << sName;
    return p;
}

// Each test gets its own face with the global-parameter dialogs registered, and the scope keeps
// that face in place from SetUp to TearDown.
class TGlobalParameterDialogeQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application has to come first, since Qt allows no widget before a QApplication
        // exists.
        WinQt::TestApplication();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereGlobalParameterDialoge(*pFace);
        pScope = std::make_unique<TUserDialogFaceScope>(pFace);
    }
    // Ends the scope while pFace still holds the face. TearDown runs after the test body, so the
    // dialogs local to a test are already gone.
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
    // Makes the first row the current item without selecting it, the state that bErsteAktuell
    // reads back.
    Dlg.nItemFocused = 0;
    // The flags start with the opposite of what is expected, so a callback that never runs or
    // leaves early at an assertion fails the checks below.
    bool bWeiterVorher = true;
    bool bWeiterNachher = false;
    bool bErsteAktuell = false, bFokusNachAlle = false;
    int nZeilen = 0;
    // Queued before ShowModal, because ShowModal returns only once the dialog is closed. The
    // callback plays the user and stores what it sees; most checks follow after the dialog has
    // ended.
    Spaeter([&](QDialog& q) {
        auto* pListe = q.findChild<QTreeWidget*>("lvProjectDevices");
        ASSERT_NE(pListe, nullptr);
        nZeilen = pListe->topLevelItemCount();
        // Qt keeps the current item and the selection apart, so both are asked: row 0 must be
        // current and yet not selected.
        bErsteAktuell = pListe->currentItem() == pListe->topLevelItem(0) && !pListe->topLevelItem(0)->isSelected();
        bWeiterVorher = Knopf(q, "BtnNext")->isEnabled();
        // click() does not move the focus. Putting it on the button first proves that the list
        // gets it through the click and did not have it all along.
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

// The children with their images in the list style, as the project window shows them: in columns
// from top to bottom, each as wide as the widest caption in the list's font and 50 more, and they
// can be dragged.
TEST_F(TGlobalParameterDialogeQtTest, GlobalParameterShowsAFoldersChildrenAndCancels)
{
    KavConfig::TDMKav DM;
    TTreeView Baum;
    // A null parent makes this the root node. The nodes here carry null as their data, unlike the
    // later tests, whose nodes carry the address of an object.
    TTreeNode* pOrdner = Baum.Items().AddChildObject(nullptr, "Ordner", nullptr);
    Baum.Items().AddChildObject(pOrdner, "Kind 1", nullptr)->ImageIndex = 3;
    // The wider of the two captions, kept in a variable because the callback measures the same
    // text again in the list's font.
    const char* pszLang = "Tastsensor Eingang links oben (Wippe 2)";
    Baum.Items().AddChildObject(pOrdner, pszLang, nullptr)->ImageIndex = 7;
    KavConfig::TDlgGlobalParameter Dlg(nullptr, nullptr, 1, pOrdner, DM, {});
    Dlg.FormCreate();
    int nKinder = 0;
    bool bWeiter = true;
    std::vector<bool> lstBilder;
    bool bListenStil = false, bZiehen = false;
    int nSpalte = 0, nBreitester = 0, nModellSpalte = 0;
    Spaeter([&](QDialog& q) {
        auto* pListe = q.findChild<QListWidget*>("ListView");
        ASSERT_NE(pListe, nullptr);
        nKinder = pListe->count();
        bListenStil = pListe->viewMode() == QListView::ListMode && pListe->flow() == QListView::TopToBottom &&
                      pListe->isWrapping();
        bZiehen = pListe->dragEnabled();
        nSpalte = pListe->gridSize().width();
        // Measured at run time, so the expected column width holds for whatever font the offscreen
        // platform supplies.
        nBreitester = pListe->fontMetrics().horizontalAdvance(pszLang);
        nModellSpalte = Dlg.ListView()->nColumnWidth;
        const QSize Groesse(KavFenster::TGlyphen::nGroesse, KavFenster::TGlyphen::nGroesse);
        for (int i = 0; i < pListe->count(); ++i)
        {
            // Both icons are rendered at the same size and compared pixel by pixel: row 0 against
            // image 3, row 1 against image 7. The null check keeps two empty pictures from
            // counting as a match.
            const QImage Bild = pListe->item(i)->icon().pixmap(Groesse).toImage();
            lstBilder.push_back(!Bild.isNull() &&
                                Bild == KavFenster::TGlyphen::Icon(i == 0 ? 3 : 7).pixmap(Groesse).toImage());
        }
        bWeiter = Knopf(q, "BtnNext")->isEnabled();
        Knopf(q, "BtnCancel")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgGlobalParameter::mrCancel);
    EXPECT_EQ(nKinder, 2);
    EXPECT_EQ(lstBilder, (std::vector<bool>{true, true})) << "each child with the image of its node";
    EXPECT_FALSE(bWeiter);
    EXPECT_TRUE(bListenStil);
    EXPECT_TRUE(bZiehen) << "a folder's children are dragged automatically";
    // Guards the next check: with a font that measures nothing, a column of 50 would equal 0 + 50
    // and pass without having measured any text.
    EXPECT_GT(nBreitester, 60);
    EXPECT_EQ(nModellSpalte, nBreitester + 50) << "measured in the list's font";
    EXPECT_EQ(nSpalte, nModellSpalte) << "the column the dialog computed";
}

// An object in the global-parameter mode: three rows, each with its mark (column 2, "Nein"/"Ja").
class TMarkenObjekt : public NobexBasic::TDataBasis
{
public:
    TMarkenObjekt() : TDataBasis(nullptr, 1, 0, "Marken", 5)
    {
        // The ids 1 to 3 are used again for the rows in BuildInfoWindow. Row r therefore belongs
        // to id r + 1, and the cell at row 1, column 2 is the mark of id 2.
        for (int nId : {1, 2, 3})
            InsertGlobalParameter(nId);
    }
    int GetTyp() const override { return 6336; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 1; }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        // The column with the marks exists only in the global-parameter mode; otherwise the grid
        // has just the caption and the value.
        pGrid->SetColCount(IsGlobalParameter() ? 3 : 2);
        for (int nId : {1, 2, 3})
            AddRowTextFeld(pGrid, "Wert " + IntToStr(nId), nId, "x", 0, nId > 1);
    }
};

// The dialog on an object's node, with the owner window that hands the refresh the dialog posts back
// to it (InitData), as the main window does.
struct TMarkenDialog
{
    // The object must outlive this struct, as the tree node keeps its address. The tests declare
    // the object first for that reason.
    explicit TMarkenDialog(NobexBasic::TDataBasis& Objekt)
        : hOwner(CreateStandInWindow(
              [this](HWND, UINT nMsg, WPARAM w, LPARAM l) -> LRESULT {
                  // The two message parameters are handed on unchanged as the arguments of
                  // InitData. The null check lets a message pass while the dialog is being
                  // destroyed, since reset() clears the pointer before it deletes.
                  if (nMsg == NobexBasic::WM_USER_GLOBALPARAMETERINITDATA && pDlg != nullptr)
                      pDlg->InitData(static_cast<int>(w), static_cast<int>(l));
                  return 0;
              },
              "Owner"))
    {
        TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "Marken", &Objekt);
        // Created in the body and held by pointer, because it needs the owner window and the node,
        // which exist only by then.
        pDlg = std::make_unique<KavConfig::TDlgGlobalParameter>(hOwner, nullptr, 1, pNode, DM,
                                                               KavConfig::TDlgSelectDevice::THost());
        pDlg->FormCreate();
    }
    ~TMarkenDialog()
    {
        // The dialog goes before its owner window, so it never holds the handle of a destroyed
        // window.
        pDlg.reset();
        DestroyWindow(hOwner);
    }
    // Declared first, so the loop exists before the owner window and the dialog and is destroyed
    // after them.
    WinQt::TQtMessageLoop Schleife;
    KavConfig::TDMKav DM;
    TTreeView Baum;
    HWND hOwner;
    std::unique_ptr<KavConfig::TDlgGlobalParameter> pDlg;
};

// Handling one event can post the next, as when a refresh rebuilds the grid and an editor opens
// after it. Repeated rounds let such a chain run out; with nothing pending the calls return at
// once.
void Warte()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// The user picks a mark with the keyboard: the refresh the dialog posts comes back through the owner
// window, the grid is rebuilt, and the view's current cell is the changed one again, so the keys go
// on from there; "&Alle" makes the first mark the current cell.
TEST_F(TGlobalParameterDialogeQtTest, MarkChangeAndAllKeepTheCurrentCell)
{
    TMarkenObjekt Objekt;
    TMarkenDialog Marken(Objekt);
    KavConfig::TDlgGlobalParameter& Dlg = *Marken.pDlg;
    // These outlive a rebuild of the grid, so only the row and column stored in them are read
    // afterwards.
    QModelIndex Anfangs, NachMarke, NachAlle;
    bool bMarkiert = false, bFokus = false, bWeiter = false;
    Spaeter([&](QDialog& q) {
        auto* pTabelle = q.findChild<QTableView*>("Grid");
        ASSERT_NE(pTabelle, nullptr);
        // Lets the events from opening settle before the first current cell is read, which is
        // expected at row 0, column 1.
        Warte();
        Anfangs = pTabelle->currentIndex();
        // The mark of row 1: the cell entered, "Ja" picked with the arrow key in its editor.
        pTabelle->setFocus();
        pTabelle->setCurrentIndex(pTabelle->model()->index(1, 2));
        Warte();
        // The widget on the cell is its open editor. The cast gives null when no editor is open or
        // when it is not a combo box.
        auto* pCombo = qobject_cast<QComboBox*>(pTabelle->indexWidget(pTabelle->model()->index(1, 2)));
        ASSERT_NE(pCombo, nullptr);
        QTest::keyClick(pCombo, Qt::Key_Down);
        Warte();
        NachMarke = pTabelle->currentIndex();
        // Id 2 is the mark of row 1, the cell that was just edited.
        bMarkiert = Objekt.ChangeParameter(2);
        bWeiter = Knopf(q, "BtnNext")->isEnabled();
        // The focus may lie on the table itself or on an editor inside it, and either way the next
        // key goes to the grid.
        bFokus = pTabelle->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == pTabelle;
        // One mark is already set here, so this press clears all the marks. With none set it would
        // be a different case, which this test does not cover.
        Knopf(q, "BtnAll")->click();
        Warte();
        NachAlle = pTabelle->currentIndex();
        Knopf(q, "BtnCancel")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgGlobalParameter::mrCancel);
    EXPECT_EQ(std::pair(Anfangs.row(), Anfangs.column()), std::pair(0, 1)) << "the first view's active cell";
    EXPECT_TRUE(bMarkiert) << "the pick reached the object";
    EXPECT_TRUE(bWeiter);
    EXPECT_EQ(std::pair(NachMarke.row(), NachMarke.column()), std::pair(1, 2)) << "the changed mark is current again";
    EXPECT_TRUE(bFokus) << "the keys stay in the grid";
    EXPECT_EQ(std::pair(NachAlle.row(), NachAlle.column()), std::pair(0, 2));
    EXPECT_FALSE(Objekt.ChangeParameter(1)) << "one was marked: \"&Alle\" cleared every mark";
}

// An object whose mark change asks the user (a box with its own event loop) before it takes the mark.
class TFragendesObjekt : public TMarkenObjekt
{
public:
    // The box comes before the base call, so its event loop runs while the mark is not taken yet.
    // The using declaration below keeps the base's other overloads visible, which this override
    // would otherwise hide.
    bool SetGlobalParameterValue(int nId, TComboBox* pComboBox) override
    {
        MessageBox(nullptr, "Marke ansehen", "Hinweis", MB_OK);
        return TDataBasis::SetGlobalParameterValue(nId, pComboBox);
    }
    using TDataBasis::SetGlobalParameterValue;
};

// While the box of a mark's handler is up, the refresh the pick queued waits: the mark's editor stays
// open on its cell and the grid does not leave it; afterwards the mark is taken and current again.
TEST_F(TGlobalParameterDialogeQtTest, ABoxOfAMarksHandlerLeavesTheCellOpen)
{
    TFragendesObjekt Objekt;
    TMarkenDialog Marken(Objekt);
    KavConfig::TDlgGlobalParameter& Dlg = *Marken.pDlg;
    QTableView* pTabelle = nullptr;
    // A QPointer turns null when the editor is deleted, so an editor closed too early shows up as
    // a failed check and not as a dangling pointer.
    QPointer<QComboBox> pCombo;
    // The boxes as the user closes them, and what the dialog showed behind each.
    QStringList lstBoxen;
    bool bOffenImKasten = false, bZelleImKasten = false;
    // A repeating timer, because the moment at which the box appears is not known beforehand.
    QTimer Schliesser;
    QObject::connect(&Schliesser, &QTimer::timeout, [&] {
        // Ticks that find the dialog itself or a box not yet visible do nothing; the timer simply
        // tries again.
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (pBox == nullptr || !pBox->isVisible())
            return;
        // Collected in a list, so that a second box would be noticed: the check below wants
        // exactly one entry.
        lstBoxen << pBox->text();
        // The same editor must still sit on the cell. The next line asks the dialog's grid model
        // the same question, and both are read before accept() lets the handler go on.
        bOffenImKasten = pCombo != nullptr && pTabelle->indexWidget(pTabelle->model()->index(1, 2)) == pCombo;
        bZelleImKasten = Dlg.Grid()->GetZellenKomponente() != nullptr;
        pBox->accept();
    });
    QModelIndex Danach;
    Spaeter([&](QDialog& q) {
        pTabelle = q.findChild<QTableView*>("Grid");
        ASSERT_NE(pTabelle, nullptr);
        Warte();
        pTabelle->setFocus();
        pTabelle->setCurrentIndex(pTabelle->model()->index(1, 2));
        Warte();
        pCombo = qobject_cast<QComboBox*>(pTabelle->indexWidget(pTabelle->model()->index(1, 2)));
        ASSERT_NE(pCombo, nullptr);
        // Started before the key press: the box blocks in its own event loop, where only a timer
        // that is already running can close it.
        Schliesser.start(5);
        QTest::keyClick(pCombo, Qt::Key_Down);
        Warte();
        Danach = pTabelle->currentIndex();
        Knopf(q, "BtnCancel")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgGlobalParameter::mrCancel);
    ASSERT_EQ(lstBoxen, QStringList{"Marke ansehen"});
    EXPECT_TRUE(bOffenImKasten) << "the mark's editor stays while the box is up";
    EXPECT_TRUE(bZelleImKasten) << "the grid still edits the cell";
    EXPECT_TRUE(Objekt.ChangeParameter(2)) << "the pick reached the object";
    EXPECT_EQ(std::pair(Danach.row(), Danach.column()), std::pair(1, 2));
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
        // SetCell takes the column first and then the row: with a single row, (0, 0) is the
        // caption and (1, 0) the long value.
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
    // The starting width is pinned down first, so that the growth checked below can only come from
    // showing the dialog.
    ASSERT_EQ(Dlg.nWidth, 610) << "no face yet: no width to go by";
    int nBreite = 0;
    Spaeter([&](QDialog& q) {
        // The widening happens once the grid is laid out, so pending events are handled before the
        // width is read.
        QCoreApplication::processEvents();
        nBreite = q.width();
        Knopf(q, "BtnCancel")->click();
    });
    Dlg.ShowModal();
    EXPECT_GT(Dlg.nWidth, 800) << "160 letters W are wider than 610 pixels";
    EXPECT_EQ(nBreite, Dlg.nWidth);
}

// The captions' column of the grid: the program's standard column width while automatic sizing is
// off, as wide as the captions need while it is on.
TEST_F(TGlobalParameterDialogeQtTest, CaptionColumnFollowsTheStandardWidthUnlessAutomatic)
{
    for (const bool bAutomatisch : {false, true})
    {
        SCOPED_TRACE(bAutomatisch);
        KavConfig::TDMKav DM;
        // Both settings are made before the dialog is built on this DM. The second pass gets fresh
        // objects, so nothing carries over from the first.
        DM.bGridAutoSize = bAutomatisch;
        DM.nGridColDefSize = 230;
        TMarkenObjekt Objekt;
        TTreeView Baum;
        TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "Marken", &Objekt);
        KavConfig::TDlgGlobalParameter Dlg(nullptr, nullptr, 1, pNode, DM, {});
        Dlg.FormCreate();
        int nBreite = 0, nInhalt = 0;
        Spaeter([&](QDialog& q) {
            auto* pTabelle = q.findChild<QTableView*>("Grid");
            ASSERT_NE(pTabelle, nullptr);
            nBreite = pTabelle->columnWidth(0);
            // The cast is needed because sizeHintForColumn is protected in QTableView but public
            // in its base class. The call is virtual, so the table's own version still runs.
            nInhalt = static_cast<QAbstractItemView*>(pTabelle)->sizeHintForColumn(0);
            Knopf(q, "BtnCancel")->click();
        });
        Dlg.ShowModal();
        // The two passes can be told apart only if the captions need less than 230. If they need
        // 90, for example, the column is 230 wide without automatic sizing and 90 with it.
        ASSERT_LT(nInhalt, 230) << "the captions need less than the standard width";
        EXPECT_EQ(nBreite, bAutomatisch ? nInhalt : 230);
    }
}

// Back from the device selection shows the hidden dialog again, still modal; Cancel then ends it.
TEST_F(TGlobalParameterDialogeQtTest, BackFromTheDeviceSelectionShowsTheDialogAgain)
{
    KavConfig::TDMKav DM;
    TTreeView Baum;
    TTreeNode* pOrdner = Baum.Items().AddChildObject(nullptr, "Ordner", nullptr);
    KavConfig::TDlgGlobalParameter Dlg(nullptr, nullptr, 1, pOrdner, DM, {});
    Dlg.FormCreate();
    // Set by hand, because a folder's dialog opens with Next disabled and the click would do
    // nothing.
    Dlg.bBtnNextEnabled = true;
    int nAuswahl = 0;
    bool bVersteckt = false;
    bool bWieder = false;
    // Takes the place of the device selection and runs inside the dialog's ShowModal, which has
    // not returned yet.
    Dlg.fnSelectDevice = [&](TStringList*) {
        ++nAuswahl;
        bVersteckt = QApplication::activeModalWidget() == nullptr;
        // Queued from inside the selection, so it meets the dialog when that is shown again and
        // not on its first showing.
        Spaeter([&](QDialog& q) {
            bWieder = q.isVisible();
            Knopf(q, "BtnCancel")->click();
        });
        return KavConfig::TDlgSelectDevice::mrBack;
    };
    // The first showing: Next leads into fnSelectDevice, whose mrBack brings the dialog back for
    // the callback queued there.
    Spaeter([&](QDialog& q) { Knopf(q, "BtnNext")->click(); });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgGlobalParameter::mrCancel);
    EXPECT_EQ(nAuswahl, 1);
    EXPECT_TRUE(bVersteckt) << "hidden while the selection runs";
    EXPECT_TRUE(bWieder);
}

TEST_F(TGlobalParameterDialogeQtTest, StatusOkReachesTheModelAndSaveFollowsTheList)
{
    // The list stays empty, which is the reason that saving is expected to be disabled.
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
    // There is no dialog class here: the request goes straight to the face, which picks the
    // drawing by sName and takes the texts from the fields.
    TUserDialogRequest r;
    r.eKind = TUserDialogKind::Custom;
    r.sName = "TDlgSpracheinstellung";
    // One line of the list for each text between the line breaks, so this makes two rows.
    r.SetField("Sprachen", "Deutsch\r\nEnglish");
    r.SetField("Auswahl", "0");
    r.SetField("Ok", "&Ok");
    int nZeilen = 0;
    Spaeter([&](QDialog& q) {
        auto* pListe = q.findChild<QListWidget*>("Sprachen");
        ASSERT_NE(pListe, nullptr);
        nZeilen = pListe->count();
        // Row 1 is the second line. It replaces the "0" given in Auswahl, and the same field
        // carries the answer back as the text "1".
        pListe->setCurrentRow(1);
        // The button is found by the caption that the request itself supplied in its Ok field.
        for (QPushButton* p : q.findChildren<QPushButton*>())
            if (p->text() == "&Ok")
                p->click();
    });
    EXPECT_EQ(UserDialogs().Show(r), IDOK);
    EXPECT_EQ(nZeilen, 2);
    EXPECT_EQ(r.Field("Auswahl"), AnsiString("1"));
}

} // namespace
