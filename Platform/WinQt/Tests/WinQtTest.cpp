// The Qt loop and the Qt dialog face, offscreen.
#include "Clipboard.h"
#include "DlgProgressEx.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexDialogs.h"
#include "QtText.h"
#include "DetailMessageBox.h"
#include "TQtClipboardStore.h"
#include "TQtDialogFace.h"
#include "TQtMessageLoop.h"
#include "TQtTestApplication.h"
#include "TUserDialog.h"
#include "Timers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace WinQt;

namespace {

// Presses the button with that text in the next modal box, once it is shown.
void DrueckeSpaeter(const QString& sKnopf, QString* psGesehen = nullptr)
{
    QTimer::singleShot(0, [=] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        if (psGesehen)
            *psGesehen = pBox->windowTitle() + "|" + pBox->text() + "|" +
                         (pBox->defaultButton() ? pBox->defaultButton()->text() : QString()) + "|" +
                         QString::number(pBox->icon()) + "|" + pBox->detailedText();
        for (QAbstractButton* p : pBox->buttons())
            if (p->text() == sKnopf)
                p->click();
    });
}

// The progress dialog on the screen, or null.
QProgressDialog* SichtbarerFortschritt()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Every test of the face runs with a watchdog: a modal box or dialog that a test's handler did not
// close within a few seconds is closed (rejected) and fails the test, instead of waiting for the
// test's time-out.
class TQtFace : public ::testing::Test
{
protected:
    static constexpr std::chrono::seconds nWachzeit{5};

    void SetUp() override
    {
        WinQt::TestApplication();
        m_tEnde = std::chrono::steady_clock::now() + nWachzeit;
        QObject::connect(&m_Wache, &QTimer::timeout, [this] {
            if (std::chrono::steady_clock::now() < m_tEnde)
                return;
            if (QWidget* p = QApplication::activeModalWidget())
            {
                ADD_FAILURE() << "a modal " << p->metaObject()->className() << " \"" << p->windowTitle().toStdString()
                              << "\" was still open after " << nWachzeit.count() << " s; it was closed";
                if (auto* pDlg = qobject_cast<QDialog*>(p))
                    pDlg->reject();
                else
                    p->close();
            }
        });
        m_Wache.start(100);
    }
    void TearDown() override { m_Wache.stop(); }

    std::shared_ptr<TQtDialogFace> pFace = std::make_shared<TQtDialogFace>();
    TUserDialogFaceScope Scope{pFace};

private:
    QTimer m_Wache;
    std::chrono::steady_clock::time_point m_tEnde;
};

TEST_F(TQtFace, MessageBoxShowsFlagsButtonsAndDefaultAndAnswersTheButtonPressed)
{
    QString sGesehen;
    DrueckeSpaeter("Nein", &sGesehen);
    EXPECT_EQ(MessageBox(nullptr, Ansi("Fortsetzen?"), "Bestätigen"_ansi, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
    EXPECT_EQ(sGesehen, QString("Bestätigen|Fortsetzen?|Nein|%1|").arg(int(QMessageBox::Question)));
    DrueckeSpaeter("Abbrechen");
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_YESNOCANCEL), IDCANCEL);
    DrueckeSpaeter("Wiederholen");
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
}

TEST_F(TQtFace, DetailBoxKeepsTheSourcePositionBehindItsDetails)
{
    QString sGesehen;
    DrueckeSpaeter("OK", &sGesehen);
    EXPECT_EQ(_ShowDetailMessageBox("Fehler beim Lesen", "Lesen", "Wert 7", "TDatei.cpp", "42", "TDatei::Lies", 48),
              IDOK);
    EXPECT_EQ(sGesehen, QString("Lesen|Fehler beim Lesen|OK|%1|Wert 7\n\nDatei: TDatei.cpp\nZeile: 42\nFunktion: "
                                "TDatei::Lies")
                            .arg(int(QMessageBox::Warning)));
}

TEST_F(TQtFace, FiltersBecomeQtFilters)
{
    EXPECT_EQ(TQtDialogFace::QtFilter("Text|*.txt|Alle|*.*"), "Text (*.txt);;Alle (*.*)");
    EXPECT_EQ(TQtDialogFace::QtFilter("Bilder|*.bmp;*.png"), "Bilder (*.bmp *.png)");
    EXPECT_EQ(TQtDialogFace::QtFilter("Rest"), "");
}

// Mended: a chosen name that Windows-1252 cannot carry came back with '?' in place of the
// character, and the file was written under that other name. Now the face says so and asks again;
// a name it can carry comes back as it was chosen.
TEST_F(TQtFace, AFileNameThatSystemTextCannotCarryIsRefusedAndAskedAgain)
{
    // Chooses the file in the file dialog once it is open (it opens again after the refusal's box),
    // typing it into the name field as a user does. (QFileDialog::selectFile leaves that field as it
    // is while it has the keyboard focus, which it has again once the refusal's box closed, on some
    // machines and not on others: the second name then never reached the dialog.)
    const std::function<void(const QString&)> Waehle = [&Waehle](const QString& sDatei) {
        QTimer::singleShot(10, [=, &Waehle] {
            auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (pDlg == nullptr)
                return Waehle(sDatei);
            if (auto* pName = pDlg->findChild<QLineEdit*>("fileNameEdit"))
                pName->setText(sDatei);
            else
                pDlg->selectFile(sDatei);
            static_cast<QDialog*>(pDlg)->accept(); // QFileDialog hides it; its override runs
        });
    };
    // Shared with the timers: one that fires after the test (as with a face that asks nothing) finds it.
    const auto pGesehen = std::make_shared<QString>();
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::FileSave;
    Anfrage.sCaption = "Export";
    Waehle("/tmp/日本.rbg");
    // The refusal's box, once it is open: seen, closed, and the other name chosen.
    const auto pVersuche = std::make_shared<int>(500);
    const std::function<void()> Box = [=, &Waehle, &Box] {
        QTimer::singleShot(10, [=, &Waehle, &Box] {
            if (*pVersuche <= 0)
                return;
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (pBox == nullptr)
                return --*pVersuche > 0 ? Box() : void();
            *pGesehen = pBox->windowTitle() + "|" + pBox->text();
            pBox->accept();
            Waehle("/tmp/Ära.rbg");
        });
    };
    Box();
    EXPECT_EQ(UserDialogs().Show(Anfrage), IDOK);
    EXPECT_EQ(*pGesehen, "Export|\"/tmp/日本.rbg\" holds '日' (U+65E5), which Windows-1252 lacks; file names are "
                        "carried in Windows-1252. Choose another name.");
    EXPECT_EQ(Anfrage.Field(UserDialogField::FileName), Ansi("/tmp/Ära.rbg"));
    *pVersuche = 0; // a box timer still queued ends without touching this test's locals
}

// The save dialog opens on the filter the request names (1-based), another filter picked by the
// user goes through the request's type change to the name in the box, and the filter confirmed comes
// back as the request's index.
TEST_F(TQtFace, SaveDialogOpensOnTheFilterIndexAndAnotherFilterSwitchesTheName)
{
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::FileSave;
    Anfrage.sCaption = "Speichern unter";
    Anfrage.SetField(UserDialogField::FileName, "/tmp/GlobalParameterStatus.rtf");
    Anfrage.SetField(UserDialogField::Filter, "Alle Dateien (*.*)|*.*|RTF-Dateien (*.rtf)|*.rtf|Text-Dateien (*.txt)|*.txt");
    Anfrage.SetField(UserDialogField::FilterIndex, "2");
    std::vector<std::pair<std::string, int>> lstWechsel;
    Anfrage.fnFilterChange = [&](const AnsiString& sName, int nIndex) {
        lstWechsel.emplace_back(sName.str(), nIndex);
        return nIndex == 3 ? AnsiString("GlobalParameterStatus.txt") : sName;
    };
    QString sAnfangs, sName;
    QTimer::singleShot(10, [&] {
        auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        sAnfangs = pDlg->selectedNameFilter();
        auto* pTypen = pDlg->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(pTypen, nullptr);
        pTypen->setCurrentIndex(2);
        // As the user's pick does.
        emit pTypen->activated(2);
        emit pTypen->textActivated(pTypen->itemText(2));
        auto* pName = pDlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(pName, nullptr);
        sName = pName->text();
        static_cast<QDialog*>(pDlg)->accept();
    });
    EXPECT_EQ(UserDialogs().Show(Anfrage), IDOK);
    EXPECT_TRUE(sAnfangs.startsWith("RTF-Dateien")) << sAnfangs.toStdString();
    ASSERT_EQ(lstWechsel.size(), 1u);
    // (Qt's own dialog may have put the filter's extension on the name already.)
    EXPECT_EQ(lstWechsel[0].first.substr(0, 22), "GlobalParameterStatus.");
    EXPECT_EQ(lstWechsel[0].second, 3);
    EXPECT_EQ(sName.toStdString(), "GlobalParameterStatus.txt");
    EXPECT_EQ(Anfrage.Field(UserDialogField::FileName), AnsiString("/tmp/GlobalParameterStatus.txt"));
    EXPECT_EQ(Anfrage.Field(UserDialogField::FilterIndex), AnsiString("3"));
}

// A save dialog with the create prompt asks before it takes a name that does not exist: No lets
// the user choose again, Yes takes it. A name that exists gets the dialog's own question before it
// is replaced, and no create question. With the path that must exist, a name in a missing folder
// gets a warning and the dialog again, and no create question.
TEST_F(TQtFace, CreatePromptAsksForANewNameAndTheReplaceQuestionStays)
{
    const QString sOrdner = QString::fromStdString(::testing::TempDir()) + "kav-anlegen-" + QString::number(::getpid());
    QDir().mkpath(sOrdner);
    const QString sDa = sOrdner + "/da.nft";
    QFile Da(sDa);
    ASSERT_TRUE(Da.open(QIODevice::WriteOnly));
    Da.close();
    // The user's hands, in order: each step once its kind of modal window is up.
    struct TSchritt
    {
        QString sDatei;   // a file dialog: the name typed and accepted
        QString sKnopf;   // else a box: the button pressed
    };
    std::vector<TSchritt> lstSchritte;
    std::vector<QString> lstBoxen;
    std::size_t nSchritt = 0;
    QTimer Hand;
    QObject::connect(&Hand, &QTimer::timeout, [&] {
        // A box over the file dialog first (the dialog's own question is modal to its window only).
        QWidget* p = QApplication::activeModalWidget();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible())
                p = w;
        if (p == nullptr || !p->isVisible() || nSchritt >= lstSchritte.size())
            return;
        const TSchritt& s = lstSchritte[nSchritt];
        if (auto* pDlg = qobject_cast<QFileDialog*>(p); pDlg != nullptr && !s.sDatei.isEmpty())
        {
            ++nSchritt;
            pDlg->findChild<QLineEdit*>("fileNameEdit")->setText(s.sDatei);
            // Accepted after this handler: a question the dialog asks inside its accept runs a loop
            // of its own, in which this timer must fire again.
            QTimer::singleShot(0, pDlg, [pDlg] { static_cast<QDialog*>(pDlg)->accept(); });
        }
        else if (auto* pBox = qobject_cast<QMessageBox*>(p); pBox != nullptr && s.sDatei.isEmpty())
        {
            ++nSchritt;
            lstBoxen.push_back(pBox->text());
            for (QAbstractButton* pKnopf : pBox->buttons())
                if (pBox->standardButton(pKnopf) == (s.sKnopf == "Yes"  ? QMessageBox::Yes
                                                     : s.sKnopf == "Ok" ? QMessageBox::Ok
                                                                        : QMessageBox::No))
                    pKnopf->click();
        }
    });
    Hand.start(10);
    bool bPfad = false;
    const auto Frage = [&](std::vector<TSchritt> lst) {
        lstSchritte = std::move(lst);
        nSchritt = 0;
        lstBoxen.clear();
        TUserDialogRequest Anfrage;
        Anfrage.eKind = TUserDialogKind::FileSave;
        Anfrage.SetField(UserDialogField::FileName, VonQt(sOrdner + "/"));
        Anfrage.SetField(UserDialogField::CreatePrompt, "1");
        if (bPfad)
            Anfrage.SetField(UserDialogField::PathMustExist, "1");
        const int n = UserDialogs().Show(Anfrage);
        EXPECT_EQ(nSchritt, lstSchritte.size()) << "every step was played";
        return std::pair{n, Anfrage.Field(UserDialogField::FileName)};
    };

    const auto [nNeu, sNeu] = Frage({{sOrdner + "/eins.nft", ""}, {"", "No"}, {sOrdner + "/zwei.nft", ""}, {"", "Yes"}});
    EXPECT_EQ(nNeu, IDOK);
    EXPECT_EQ(sNeu, VonQt(sOrdner + "/zwei.nft"));
    EXPECT_EQ(lstBoxen, (std::vector<QString>{"eins.nft does not exist.\nDo you want to create it?",
                                              "zwei.nft does not exist.\nDo you want to create it?"}));
    EXPECT_FALSE(QFileInfo::exists(sOrdner + "/zwei.nft")) << "the dialog creates nothing itself";

    const auto [nDa, sGewaehlt] = Frage({{sDa, ""}, {"", "Yes"}});
    EXPECT_EQ(nDa, IDOK);
    EXPECT_EQ(sGewaehlt, VonQt(sDa));
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_TRUE(lstBoxen[0].contains("already exists")) << lstBoxen[0].toStdString();

    bPfad = true;
    const auto [nPfad, sPfad] =
        Frage({{sOrdner + "/fehlt/drei.nft", ""}, {"", "Ok"}, {sOrdner + "/drei.nft", ""}, {"", "Yes"}});
    EXPECT_EQ(nPfad, IDOK);
    EXPECT_EQ(sPfad, VonQt(sOrdner + "/drei.nft"));
    EXPECT_EQ(lstBoxen, (std::vector<QString>{sOrdner + "/fehlt\nThe path does not exist.\nCheck the path and try again.",
                                              "drei.nft does not exist.\nDo you want to create it?"}));
    Hand.stop();
    QDir(sOrdner).removeRecursively();
}

TEST_F(TQtFace, ProgressIsNonModalAndItsCancelGivesIdCancel)
{
    RecDlgProgress rec;
    rec.sCaption = "Laden";
    rec.sText = "Schritt";
    rec.nMaximum = 10;
    ASSERT_TRUE(_StartDlgProgress(rec));
    QProgressDialog* pGefunden = SichtbarerFortschritt();
    ASSERT_NE(pGefunden, nullptr);
    EXPECT_FALSE(pGefunden->isModal());
    EXPECT_EQ(pGefunden->windowTitle(), "Laden");
    _SetDlgProgress(rec, 4);
    EXPECT_EQ(pGefunden->value(), 4);
    EXPECT_EQ(pGefunden->maximum(), 10);
    EXPECT_FALSE(_DlgProgressAbort());
    pGefunden->cancel();
    _SetDlgProgress(rec, 5);
    EXPECT_TRUE(_DlgProgressAbort());
    _StopDlgProgress();
}

// The extended dialog's Cancel clicked while its caller waits for the bus: the dialog takes the click
// there and its message is posted at once; no other window takes the user's input meanwhile; the
// cancelled dialog does not come back at the caller's next move.
TEST_F(TQtFace, ProgressCancelClickedWhileTheCallerWaitsPostsAtOnceAndOnlyTheDialogTakesInput)
{
    std::vector<UINT> lstEmpfangen;
    HWND hOwner = CreateStandInWindow(
        [&](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
            lstEmpfangen.push_back(nMsg);
            return 0;
        },
        "Besitzer");
    QWidget Anderes;
    auto* pAnderer = new QPushButton("Anderes", &Anderes);
    pAnderer->resize(80, 30);
    Anderes.show();
    int nAndererGeklickt = 0;
    QObject::connect(pAnderer, &QPushButton::clicked, [&] { ++nAndererGeklickt; });
    const auto Klick = [](QWidget* pKnopf) {
        const QPointF p = QRectF(pKnopf->rect()).center();
        for (QEvent::Type e : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(pKnopf, new QMouseEvent(e, p, pKnopf->mapToGlobal(p), Qt::LeftButton,
                                                                e == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                              : Qt::NoButton,
                                                                Qt::NoModifier));
    };

    RecDlgProgressEx rec{"Auslesen", "Bereich", 0, 0, 0, false, hOwner, 1, true, true, false};
    ASSERT_TRUE(_StartDlgProgressEx(rec));
    QProgressDialog* pDlg = SichtbarerFortschritt();
    ASSERT_NE(pDlg, nullptr);
    auto* pAbbrechen = pDlg->findChild<QPushButton*>();
    ASSERT_NE(pAbbrechen, nullptr);
    Klick(pAnderer);
    Klick(pAbbrechen);
    UserDialogs().FortschrittBedienen();   // the caller waits for the bus
    EXPECT_TRUE(pDlg->wasCanceled());
    EXPECT_EQ(nAndererGeklickt, 0) << "another window's click is dropped while the dialog takes its events";
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, hOwner, NobexDialogs::WM_USER_PROGRESSSTOPEX, NobexDialogs::WM_USER_PROGRESSSTOPEX,
                            PM_NOREMOVE))
        << "posted at the click, before the dialog's next call";
    ASSERT_TRUE(_SetDlgProgressEx(1, rec));
    EXPECT_FALSE(pDlg->isVisible()) << "a cancelled dialog stays hidden";
    ASSERT_TRUE(_StopDlgProgressEx());
    ProcessMessages();
    EXPECT_EQ(lstEmpfangen, std::vector<UINT>{NobexDialogs::WM_USER_PROGRESSSTOPEX}) << "once";

    // Without an open dialog the wait lets nothing run, and the other window takes its clicks again.
    Klick(pAnderer);
    UserDialogs().FortschrittBedienen();
    EXPECT_EQ(nAndererGeklickt, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(nAndererGeklickt, 1);
    DestroyWindow(hOwner);
}

TEST_F(TQtFace, CustomDialogsAreDrawnByNameAndUnknownOnesGiveTheirDefault)
{
    pFace->RegisterCustomDialog("TDlgTest", [](TUserDialogRequest& r, QWidget*) {
        r.SetField("Aus", r.Field("Ein") + "!");
        return 1;
    });
    TUserDialogRequest r;
    r.eKind = TUserDialogKind::Custom;
    r.sName = "TDlgTest";
    r.SetField("Ein", "a");
    EXPECT_EQ(UserDialogs().Show(r), 1);
    EXPECT_EQ(r.Field("Aus"), "a!");
    r.sName = "TDlgUnbekannt";
    r.nDefaultAnswer = 0;
    EXPECT_EQ(UserDialogs().Show(r), IDCANCEL);
}

TEST(TQtLoop, PostedMessagesTimersAndQuitRunOnQtsLoop)
{
    WinQt::TestApplication();
    std::vector<std::string> spur;
    HWND h = CreateStandInWindow(
        [&](HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
            if (nMsg == WM_USER + 1)
                spur.push_back("post " + std::to_string(wParam));
            if (nMsg == WM_USER + 2)
                throw std::runtime_error("Fehler im Fenster");
            if (nMsg == WM_TIMER)
            {
                KillTimer(hWnd, wParam);
                spur.push_back("timer");
                PostQuitMessage(7);
            }
            return 0;
        },
        "Test");
    TQtMessageLoop Loop;
    std::string sAusnahme;
    Loop.OnException = [&](const std::string& s) { sAusnahme = s; };
    PostMessage(h, WM_USER + 1, 1);
    PostMessage(h, WM_USER + 2);
    // From another thread: the notifier wakes Qt.
    std::thread([h] { PostMessage(h, WM_USER + 1, 2); }).join();
    SetTimer(h, 1, 20);
    EXPECT_EQ(Loop.Run(), 7);
    EXPECT_EQ(spur, (std::vector<std::string>{"post 1", "post 2", "timer"}));
    EXPECT_EQ(sAusnahme, "Fehler im Fenster");
    DestroyWindow(h);
}

TEST(TQtClipboard, FormatsTravelOnQtsClipboardBesideOtherData)
{
    WinQt::TestApplication();
    auto pAlt = SetClipboardStore(std::make_shared<TQtClipboardStore>());
    auto* pFremd = new QMimeData;
    pFremd->setText("fremd");
    QGuiApplication::clipboard()->setMimeData(pFremd);
    const UINT nFormat = RegisterClipboardFormat("KavConfig 1.0");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(hBlock), "abc", 4);
    GlobalUnlock(hBlock);
    ASSERT_NE(SetClipboardData(nFormat, hBlock), nullptr);
    CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "fremd");
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(TQtClipboardStore::MimeTyp("KavConfig 1.0")),
              QByteArray("abc", 4));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(nFormat);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "abc");
    GlobalUnlock(h);
    CloseClipboard();
    SetClipboardStore(pAlt);
}

} // namespace
