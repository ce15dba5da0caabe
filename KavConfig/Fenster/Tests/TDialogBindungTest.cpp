// The tree and list bindings of the dialog faces, played with the user's keys (offscreen): a move by
// the arrow keys reaches the model, what the user opened stays open, the focus the model asks for is
// the screen's.
#include "TBaumBindung.h"
#include "TDlgLinkToInternpAdr.h"
#include "TDlgSelGrpAddr.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"
#include "TKavDialogeQt.h"
#include "TListenBindung.h"
#include "TMemoryStream.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrBasis.h"

#include "DialogSpaeter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

QPushButton* Knopf(QDialog& Dlg, const QString& sText)
{
    for (QPushButton* p : Dlg.findChildren<QPushButton*>())
        if (p->text() == sText)
            return p;
    return nullptr;
}

class TDialogBindungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WinQt::TestApplication();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereKavDialoge(*pFace);
        pScope = std::make_unique<TUserDialogFaceScope>(pFace);
    }
    std::shared_ptr<WinQt::TQtDialogFace> pFace;
    std::unique_ptr<TUserDialogFaceScope> pScope;
};

} // namespace

// The change dialog over three addresses waiting in the creation list: the user walks the tree with
// the arrow keys only (Home, Down, Right to open) to the sub group 1/2/5 and presses OK: the result is
// that address. Each move reached the model (OK enabled only on the sub group), and the groups the
// user opened are still open after the moves.
TEST_F(TDialogBindungTest, ChangeDialogsOkAfterArrowKeysGivesTheAddressMovedTo)
{
    const KavConfig::TFDlgGaCheck::MGrpAdr mapLeer;
    std::list<KavConfig::RecNewGroupAddr> lstNeu{{0x0A05, "Flur", 0}, {0x0A06, "Bad", 0}, {0x1102, "Wert", 7}};
    KavConfig::TRecGroupAddrInfo Eintrag;
    Eintrag.dwIstAdresse = 0x0A03;
    Eintrag.nObjektTyp = 1;
    Eintrag.sStatusText = "fehlt";
    int nErgebnis = 99;
    KavConfig::TFDlgGrpAddrChange Wechsel(nullptr, &Eintrag, mapLeer, mapLeer, true, &lstNeu, &nErgebnis);
    bool bOkAufHaupt = true, bOkAufUnter = false, bOffen = false;
    QString sAktuell, sEdit;
    Spaeter([&](QDialog& Dlg) {
        auto* pBaum = Dlg.findChild<QTreeWidget*>("TreeView");
        ASSERT_NE(pBaum, nullptr);
        QPushButton* pOk = Knopf(Dlg, "&Ok");
        ASSERT_NE(pOk, nullptr);
        pBaum->setFocus();
        QTest::keyClick(pBaum, Qt::Key_Home);
        QTest::keyClick(pBaum, Qt::Key_Down);    // [1] Neue Hauptgruppe
        bOkAufHaupt = pOk->isEnabled();
        QTest::keyClick(pBaum, Qt::Key_Right);   // opened
        QTest::keyClick(pBaum, Qt::Key_Down);    // [2] Neue Mittelgruppe
        QTest::keyClick(pBaum, Qt::Key_Right);
        QTest::keyClick(pBaum, Qt::Key_Down);    // [5]Flur
        QCoreApplication::processEvents();
        sAktuell = pBaum->currentItem()->text(0);
        bOkAufUnter = pOk->isEnabled();
        sEdit = Dlg.findChild<QLineEdit*>("EditSollGa")->text();
        bOffen = pBaum->topLevelItem(0)->child(0)->isExpanded() && pBaum->topLevelItem(0)->child(0)->child(0)->isExpanded();
        pOk->click();
    });
    EXPECT_EQ(Wechsel.ShowModal(), KavConfig::TFDlgGrpAddrChange::mrOk);
    EXPECT_FALSE(bOkAufHaupt) << "a main group carries no address";
    EXPECT_TRUE(bOkAufUnter);
    EXPECT_EQ(sAktuell.toStdString(), "[5]Flur");
    EXPECT_EQ(sEdit.toStdString(), "1/2/5");
    EXPECT_TRUE(bOffen) << "what the user opened stays open";
    EXPECT_EQ(nErgebnis, 0x0A05);
}

// The tree binding on its own: a model change redraws without making the items again (the user's
// open branch stays open, the item is the same), the model's bFocused gives the view the focus, and
// a key move raises the model's OnChange with the node moved to.
TEST(TBaumBindung, KeysReachOnChangeAndARedrawKeepsTheItems)
{
    WinQt::TestApplication();
    QDialog Dlg;
    auto* pView = new QTreeWidget(&Dlg);
    TTreeView Modell;
    TTreeNode* pA = Modell.Items().Add("A");
    Modell.Items().AddChild(pA, "A1");
    TTreeNode* pB = Modell.Items().Add("B");
    std::vector<AnsiString> lstGeaendert;
    Modell.OnChange = [&](TTreeView*, TTreeNode* p) { lstGeaendert.push_back(p != nullptr ? p->Text() : "-"); };
    int nNachher = 0;
    KavFenster::TBaumBindung Bindung(*pView, Modell, {}, [&] { ++nNachher; });
    Bindung.Zeigen();
    Dlg.show();
    QApplication::setActiveWindow(&Dlg);
    ASSERT_EQ(pView->topLevelItemCount(), 2);
    QTreeWidgetItem* pItemA = pView->topLevelItem(0);

    pView->expandItem(pItemA);
    EXPECT_TRUE(pA->Expanded()) << "the user's opening reaches the node";
    pB->SetText("B neu");
    Modell.bFocused = true;
    Bindung.Zeigen();
    EXPECT_EQ(pView->topLevelItem(0), pItemA) << "same nodes: the items stay";
    EXPECT_TRUE(pItemA->isExpanded());
    EXPECT_EQ(pView->topLevelItem(1)->text(0).toStdString(), "B neu");
    EXPECT_EQ(QApplication::focusWidget(), pView);

    Modell.SetSelected(pB);
    Bindung.Zeigen();
    EXPECT_EQ(pView->currentItem(), pView->topLevelItem(1)) << "the model's selection is the view's current item";
    lstGeaendert.clear();
    nNachher = 0;
    QTest::keyClick(pView, Qt::Key_Home);
    QTest::keyClick(pView, Qt::Key_Down);
    QTest::keyClick(pView, Qt::Key_Down);
    EXPECT_EQ(lstGeaendert, (std::vector<AnsiString>{"A", "A1", "B neu"}));
    EXPECT_EQ(Modell.Selected(), pB);
    EXPECT_EQ(nNachher, 3);

    // A node the model adds makes the items again, from the model's expansion.
    Modell.Items().AddChild(pB, "B1");
    Bindung.Zeigen();
    ASSERT_EQ(pView->topLevelItem(1)->childCount(), 1);
    EXPECT_TRUE(pView->topLevelItem(0)->isExpanded());
    EXPECT_EQ(pView->currentItem(), pView->topLevelItem(1));
}

// The check's list has the focus when it opens (the model's flag), and the arrow keys move the
// model's selection.
TEST_F(TDialogBindungTest, CheckListIsFocusedAndKeysMoveTheModelsSelection)
{
    const KavConfig::TFDlgGaCheck::MGrpAdr mapLeer;
    std::list<KavConfig::RecNewGroupAddr> lstNeu;
    KavConfig::TFDlgGaCheck::MKonvertierung mapTabelle;
    TMemoryStream Leer;
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
    for (const auto& [nHandle, nAdresse] : {std::pair{5, 0x0A03}, std::pair{6, 0x0A04}})
    {
        NobexBasic::TDatenStruktur d;
        d.Typ = 806;
        d.Handle = nHandle;
        d.Name = "Licht";
        d.Param8 = 1;
        d.Param15 = nAdresse;
        Tabelle.AddDatensatz(&d);
    }
    KavConfig::TFDlgGaCheck Pruefung(&lstNeu, &mapTabelle, true, mapLeer, mapLeer);
    bool bFokus = false;
    std::vector<bool> lstAuswahl;
    Spaeter([&](QDialog& Dlg) {
        auto* pListe = Dlg.findChild<QTreeWidget*>("ListView");
        ASSERT_NE(pListe, nullptr);
        QCoreApplication::processEvents();
        bFokus = QApplication::focusWidget() == pListe;
        QTest::keyClick(pListe, Qt::Key_Down);
        for (int i = 0; i < Pruefung.ListView().Count(); ++i)
            lstAuswahl.push_back(Pruefung.ListView().Item(i)->bSelected);
        Knopf(Dlg, "Abbre&chen")->click();
    });
    Pruefung.CheckGaConsistence(&Tabelle);
    EXPECT_TRUE(bFokus);
    EXPECT_EQ(lstAuswahl, (std::vector<bool>{false, true}));
}

// A number refused with "Ungültige Eingabe" keeps the dialog open and puts the focus into the number
// field (the name field has it at first).
TEST_F(TDialogBindungTest, RefusedNumberBringsTheFocusBackToTheNumberField)
{
    int nNummer = 0;
    AnsiString sName;
    KavConfig::TDlgLinkToInternpAdr Dlg(nullptr, &nNummer, &sName, "", true);
    QString sZuerst, sDanach, sMeldung;
    bool bOffen = false, bDerselbe = false;
    Spaeter([&](QDialog& q) {
        QCoreApplication::processEvents();
        sZuerst = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : "";
        q.findChild<QLineEdit*>("EditGrpAdr")->setText("40000");
        // The message box comes over the open dialog, which stays open afterwards.
        QTimer::singleShot(0, [&] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            sMeldung = pBox->text();
            bOffen = q.isVisible();
            Spaeter([&](QDialog& q2) {
                QCoreApplication::processEvents();
                bDerselbe = &q2 == &q;
                sDanach = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : "";
                Knopf(q2, "Abbre&chen")->click();
            });
            pBox->accept();
        });
        Knopf(q, "&Ok")->click();
    });
    EXPECT_EQ(Dlg.ShowModal(), KavConfig::TDlgLinkToInternpAdr::mrCancel);
    EXPECT_EQ(sZuerst.toStdString(), "EditGrpAdrName");
    EXPECT_TRUE(sMeldung.startsWith(QString::fromUtf8("Ungültige Eingabe."))) << sMeldung.toStdString();
    EXPECT_TRUE(bOffen);
    EXPECT_TRUE(bDerselbe) << "the same dialog, not a new one";
    EXPECT_EQ(sDanach.toStdString(), "EditGrpAdr");
}

// The selection opens with the focus in the address edit (the model's flag); a click into the left
// list and the arrow keys move the model's selection there, and the list's focus reaches its flag.
TEST_F(TDialogBindungTest, SelectionOpensInTheEditAndKeysMoveTheLeftListsSelection)
{
    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId> lstLinks;
    std::vector<int> lstIntern;
    KavConfig::TDlgSelGrpAddr Auswahl(nullptr, nullptr, nullptr, &lstLinks, nullptr, 3, nullptr, &lstIntern);
    for (const char* psz : {"1/2/3", "1/2/5", "1/2/7"})
    {
        TListItem* p = Auswahl.Source().Add();
        p->sCaption = psz;
        p->lstSubItems = {"Name"};
    }
    QString sZuerst;
    std::vector<bool> lstAuswahl;
    bool bListeFokus = false, bEditFokus = true;
    Spaeter([&](QDialog& Dlg) {
        QCoreApplication::processEvents();
        sZuerst = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : "";
        auto* pListe = Dlg.findChild<QTreeWidget*>("lvGrpAddrSource");
        ASSERT_NE(pListe, nullptr);
        QTest::mouseClick(pListe->viewport(), Qt::LeftButton, {}, pListe->visualItemRect(pListe->topLevelItem(0)).center());
        QTest::keyClick(pListe, Qt::Key_Down);
        for (int i = 0; i < Auswahl.Source().Count(); ++i)
            lstAuswahl.push_back(Auswahl.Source().Item(i)->bSelected);
        bListeFokus = Auswahl.Source().bFocused;
        bEditFokus = Auswahl.EditFocused();
        Knopf(Dlg, "Abbre&chen")->click();
    });
    Auswahl.ShowModal();
    EXPECT_EQ(sZuerst.toStdString(), "edtGrpAddr");
    EXPECT_EQ(lstAuswahl, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(bListeFokus);
    EXPECT_FALSE(bEditFokus);
}

// The address edits of the selection and change dialogs, played with the keys: a letter is dropped,
// Delete deletes, Ctrl+V pastes the clipboard unfiltered (the parser decides at the search). In the
// change dialog every key disables OK first, the paste's too: OK then gives no address the edit
// does not show.
TEST_F(TDialogBindungTest, AddressEditsDropLettersButDeleteAndPasteWork)
{
    struct TFall
    {
        QString sEdit;    // after "1/2/5x", Home, Delete
        QString sEingefuegt;
        bool bOkVorher = false;   // just before the paste
        bool bOkNachher = true;
    };
    const auto Spiele = [](QDialog& Dlg, const char* pszEdit, TFall& f, const QString& sVorher = QString()) {
        auto* pEdit = Dlg.findChild<QLineEdit*>(pszEdit);
        ASSERT_NE(pEdit, nullptr);
        QPushButton* pOk = Knopf(Dlg, "&Ok");
        ASSERT_NE(pOk, nullptr);
        QCoreApplication::processEvents();
        pEdit->setFocus();
        pEdit->clear();
        QTest::keyClicks(pEdit, "1/2/5x");
        QTest::keyClick(pEdit, Qt::Key_Home);
        // Delete as an X11 keyboard sends it: with the text DEL (0x7F).
        QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_Delete, QString(QChar(0x7F)), Qt::NoModifier);
        f.sEdit = pEdit->text();
        // A button that enables OK again, clicked before the paste.
        if (!sVorher.isEmpty())
            Knopf(Dlg, sVorher)->click();
        QCoreApplication::processEvents();
        f.bOkVorher = pOk->isEnabled();
        QApplication::clipboard()->setText("int/7 x");
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        f.sEingefuegt = pEdit->text();
        f.bOkNachher = pOk->isEnabled();
        Knopf(Dlg, "Abbre&chen")->click();
    };

    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId> lstLinks;
    std::vector<int> lstIntern;
    KavConfig::TDlgSelGrpAddr Auswahl(nullptr, nullptr, nullptr, &lstLinks, nullptr, 3, nullptr, &lstIntern);
    TFall Auswahlfall;
    Spaeter([&](QDialog& Dlg) { Spiele(Dlg, "edtGrpAddr", Auswahlfall); });
    Auswahl.ShowModal();
    EXPECT_EQ(Auswahlfall.sEdit.toStdString(), "/2/5") << "the letter dropped, Delete deleted";
    EXPECT_EQ(Auswahlfall.sEingefuegt.toStdString(), "int/7 x") << "pasted text is not filtered";
    EXPECT_EQ(Auswahl.EditGrpAddr(), AnsiString("int/7 x")) << "the model has the pasted text";

    const KavConfig::TFDlgGaCheck::MGrpAdr mapLeer;
    std::list<KavConfig::RecNewGroupAddr> lstNeu;
    KavConfig::TRecGroupAddrInfo Eintrag;
    Eintrag.dwIstAdresse = 0x0A03;
    Eintrag.nObjektTyp = 1;
    int nErgebnis = 99;
    KavConfig::TFDlgGrpAddrChange Wechsel(nullptr, &Eintrag, mapLeer, mapLeer, true, &lstNeu, &nErgebnis);
    TFall Wechselfall;
    Spaeter([&](QDialog& Dlg) { Spiele(Dlg, "EditSollGa", Wechselfall, "Kei&ne Adresse"); });
    Wechsel.ShowModal();
    EXPECT_EQ(Wechselfall.sEdit.toStdString(), "/2/5");
    EXPECT_EQ(Wechselfall.sEingefuegt.toStdString(), "int/7 x");
    EXPECT_TRUE(Wechselfall.bOkVorher) << "\"Kei&ne Adresse\" enabled OK";
    EXPECT_FALSE(Wechselfall.bOkNachher) << "the paste's key disabled OK";
}
