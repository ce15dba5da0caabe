// The guard at Qt's edges, offscreen: what a slot, a window procedure of the loop, the loop's
// follow-up or a drawing on the GUI thread lets out reaches the application's handler, never Qt's
// code, and the dialog or loop goes on.
#include "ApplicationException.h"
#include "Exception.h"
#include "Messages.h"
#include "TQtAnwendung.h"
#include "TQtDialogFace.h"
#include "TQtMessageLoop.h"
#include "TQtSchutz.h"
#include "TQtTestApplication.h"
#include "TUserDialog.h"
#include "Timers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The application's handler for a test: the message of each exception it got.
class TAusnahmen
{
public:
    TAusnahmen()
        : m_Scope([this](std::exception_ptr p) { lstMeldungen.push_back(AnsiToUtf8(ApplicationExceptionText(p))); })
    {
    }
    std::vector<std::string> lstMeldungen;

private:
    TApplicationExceptionScope m_Scope;
};

} // namespace

// A button whose slot throws while its dialog runs modally: the handler gets the exception, the
// dialog stays open and a second button still closes it; nothing reached Qt's event delivery.
TEST(TQtSchutz, AThrowingButtonInAModalDialogReachesTheHandlerAndTheDialogGoesOn)
{
    WinQt::TestApplication();
    const int nDurchQt = WinQt::TQtAnwendung::DurchQt();
    TAusnahmen Ausnahmen;
    QDialog Dlg;
    auto* pKaputt = new QPushButton("Kaputt", &Dlg);
    auto* pOk = new QPushButton("OK", &Dlg);
    QObject::connect(pKaputt, &QPushButton::clicked, &Dlg,
                     WinQt::Geschuetzt([] { throw Exception("Cannot create file \"x\". No such file or directory"); }));
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, &QDialog::accept);
    bool bNochOffen = false;
    QTimer::singleShot(0, &Dlg, [&] {
        pKaputt->click();
        bNochOffen = Dlg.isVisible();
        pOk->click();
    });
    EXPECT_EQ(Dlg.exec(), QDialog::Accepted);
    EXPECT_TRUE(bNochOffen);
    EXPECT_EQ(Ausnahmen.lstMeldungen, (std::vector<std::string>{"Cannot create file \"x\". No such file or directory"}));
    EXPECT_EQ(WinQt::TQtAnwendung::DurchQt(), nDurchQt);
}

// A handler whose box runs a loop in which a guarded call throws again: that one goes to standard
// error, no second box opens inside the first.
TEST(TQtSchutz, AnExceptionWhileTheHandlerRunsGoesToStandardErrorOnly)
{
    int nAufrufe = 0;
    const TApplicationExceptionScope Scope([&](std::exception_ptr) {
        ++nAufrufe;
        WinQt::Schuetzen([] { throw std::runtime_error("im Kasten"); });
    });
    ::testing::internal::CaptureStderr();
    WinQt::Schuetzen([] { throw std::runtime_error("zuerst"); });
    const std::string sFehler = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(nAufrufe, 1);
    EXPECT_NE(sFehler.find("im Kasten"), std::string::npos) << sFehler;
}

// The loop without a handler of its own: a window procedure's exception and one of the follow-up
// after a run reach the application's handler; the loop goes on to the next message and the quit.
TEST(TQtSchutz, TheLoopHandsWhatItsCallsLetOutToTheApplicationsHandler)
{
    WinQt::TestApplication();
    TAusnahmen Ausnahmen;
    std::vector<std::string> lstSpur;
    HWND h = CreateStandInWindow(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> LRESULT {
            if (nMsg == WM_USER + 1)
                throw Exception("im Fenster");
            if (nMsg == WM_USER + 2)
            {
                lstSpur.push_back("danach");
                PostQuitMessage(static_cast<int>(wParam));
            }
            return 0;
        },
        "Test");
    WinQt::TQtMessageLoop Loop;
    // The first follow-up (after the run the exception cut short, the rest of the queue ran) queues
    // the last message and throws.
    bool bNachLaufGeworfen = false;
    Loop.NachLauf = [&] {
        if (std::exchange(bNachLaufGeworfen, true))
            return;
        PostMessage(h, WM_USER + 2, 4);
        throw Exception("nach dem Lauf");
    };
    PostMessage(h, WM_USER + 1);
    EXPECT_EQ(Loop.Run(), 4);
    EXPECT_EQ(lstSpur, (std::vector<std::string>{"danach"}));
    EXPECT_EQ(Ausnahmen.lstMeldungen, (std::vector<std::string>{"im Fenster", "nach dem Lauf"}));
    Loop.NachLauf = nullptr;
    DestroyWindow(h);
}

// A dialog shown for another thread runs on the GUI thread from Qt's queue: what its drawing lets out
// comes back to the calling thread, which catches it; Qt's delivery saw nothing of it.
TEST(TQtSchutz, ADialogForAnotherThreadHandsItsExceptionBackToThatThread)
{
    WinQt::TestApplication();
    const int nDurchQt = WinQt::TQtAnwendung::DurchQt();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    pFace->RegisterCustomDialog("TDlgKaputt", [](TUserDialogRequest&, QWidget*) -> int {
        throw Exception("Zeichnung kaputt");
    });
    TUserDialogFaceScope Scope(pFace);
    std::string sGefangen;
    std::atomic<bool> bFertig{false};
    std::thread Arbeit([&] {
        TUserDialogRequest r;
        r.eKind = TUserDialogKind::Custom;
        r.sName = "TDlgKaputt";
        try
        {
            UserDialogs().Show(r);
        }
        catch (const Exception& e)
        {
            sGefangen = AnsiToUtf8(e.Message);
        }
        bFertig = true;
    });
    // The GUI thread serves the call until the thread is done (it waits for it).
    QElapsedTimer Uhr;
    Uhr.start();
    while (!bFertig && Uhr.elapsed() < 10000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!bFertig)
    {
        Arbeit.detach();
        FAIL() << "the call of the thread was never served";
    }
    Arbeit.join();
    EXPECT_EQ(sGefangen, "Zeichnung kaputt");
    EXPECT_EQ(WinQt::TQtAnwendung::DurchQt(), nDurchQt);
}
