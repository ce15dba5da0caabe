#include <gtest/gtest.h>

#include "DlgProgressEx.h"
#include "Messages.h"
#include "NobexDialogs.h"
#include "TScriptedDialogsGTest.h"
#include "TWindowManager.h"

#include <vector>

namespace {

class DlgProgressExTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        // The handler captures the fixture, so the window must not outlive it; TearDown destroys
        // it while the members still exist.
        hOwner = CreateStandInWindow([this](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
            Empfangen.push_back(nMsg);
            // Calls back into the library while its own message is being delivered; taken just
            // when a test has set bStopImEmpfang.
            if (nMsg == NobexDialogs::WM_USER_PROGRESSSTOPEX && bStopImEmpfang)
                bGestoppt = _StopDlgProgressEx();
            return 0;
        }, "ProgressExOwner");
    }
    void TearDown() override { DestroyWindow(hOwner); }

    // Queues one IDCANCEL answer meant for a progress request. It has to be queued before the
    // start or set call that it is to cancel.
    void ExpectCancel()
    {
        TScriptedDialogFace::TAnswer cancel;
        cancel.nAnswer = IDCANCEL;
        cancel.eKind = TUserDialogKind::Progress;
        Dialogs->Expect(cancel);
    }

    HWND hOwner = nullptr;
    std::vector<UINT> Empfangen;
    bool bStopImEmpfang = false;
    // Result of the stop call made inside the handler; stays false until the message is delivered.
    bool bGestoppt = false;
};

TEST_F(DlgProgressExTest, StartSetStopShowTheRecordAsProgressRequests)
{
    // Filled in the order its callers fill it: 0, steps, 0, flag, owner, mode 1, three flags.
    RecDlgProgressEx rec{"Geraete", "Lese Geraet", 0, 4, 0, false, hOwner, 1, true, false, true};
    ASSERT_TRUE(_StartDlgProgressEx(rec));
    rec.sText = "Geraet 2";
    ASSERT_TRUE(_SetDlgProgressEx(2, rec));
    ASSERT_TRUE(_StopDlgProgressEx());
    EXPECT_FALSE(_StopDlgProgressEx()) << "no dialog open any more";
    EXPECT_FALSE(_SetDlgProgressEx(3, rec));

    const auto shown = Dialogs->Shown();
    // Five calls, three requests: the stop and the set after the close are refused and record
    // nothing.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].eKind, TUserDialogKind::Progress);
    EXPECT_EQ(shown[0].sCaption, AnsiString("Geraete"));
    EXPECT_EQ(shown[0].Field(DlgProgressField::State), AnsiString("start"));
    EXPECT_EQ(shown[0].Field(DlgProgressField::Maximum), AnsiString("4"));
    EXPECT_EQ(shown[0].Field(DlgProgressExField::Extended), AnsiString("1"));
    // The record's last three flags, true, false, true, appear as the digits 101.
    EXPECT_EQ(shown[0].Field(DlgProgressExField::Flags), AnsiString("101"));
    EXPECT_EQ(shown[0].Field(DlgProgressExField::Modus), AnsiString("1"));
    EXPECT_EQ(shown[1].sText, AnsiString("Geraet 2"));
    EXPECT_EQ(shown[1].Field(DlgProgressField::Position), AnsiString("2"));
    EXPECT_EQ(shown[2].Field(DlgProgressField::State), AnsiString("stop"));
    EXPECT_EQ(shown[2].Field(DlgProgressField::Position), AnsiString("2")) << "stop shows the last position";
    EXPECT_TRUE(Empfangen.empty()) << "no cancel, no message";
}

TEST_F(DlgProgressExTest, CancelPostsTheStopMessageToTheOwnerOncePerDialog)
{
    RecDlgProgressEx rec{"Geraete", "", 0, 3, 0, false, hOwner, 1, false, true, false};
    ASSERT_TRUE(_StartDlgProgressEx(rec));
    ExpectCancel();
    ASSERT_TRUE(_SetDlgProgressEx(1, rec));
    EXPECT_TRUE(Empfangen.empty()) << "posted, not sent: nothing reaches the owner inside the call";
    ProcessMessages();
    ASSERT_EQ(Empfangen, std::vector<UINT>{NobexDialogs::WM_USER_PROGRESSSTOPEX}) << "waiting in the owner's queue";
    // The second cancel hits the same dialog, so the list must still hold one message after the
    // queue has run.
    ExpectCancel();
    ASSERT_TRUE(_SetDlgProgressEx(2, rec));
    ProcessMessages();
    EXPECT_EQ(Empfangen.size(), 1u) << "the owner hears it once";
    ASSERT_TRUE(_StopDlgProgressEx());

    // This cancel answers the start request itself. The once-per-dialog limit begins anew with
    // each start, so the count goes from 1 to 2.
    ExpectCancel();
    ASSERT_TRUE(_StartDlgProgressEx(rec)) << "a new dialog may be cancelled again";
    ProcessMessages();
    EXPECT_EQ(Empfangen.size(), 2u);
    _StopDlgProgressEx();
    // Pins the number itself, since the checks above compare by name and would not notice a
    // changed constant.
    EXPECT_EQ(NobexDialogs::WM_USER_PROGRESSSTOPEX, 1209u);
}

// A face whose dialog stays open reports the press through the request: the message is posted at the
// press, before any further call; once per dialog; a press on a dialog that is closed posts nothing.
TEST_F(DlgProgressExTest, APressOnTheOpenDialogPostsAtOnce)
{
    RecDlgProgressEx rec{"Geraete", "", 0, 3, 0, false, hOwner, 1, true, false, false};
    ASSERT_TRUE(_StartDlgProgressEx(rec));
    ASSERT_TRUE(_SetDlgProgressEx(1, rec));
    // A copy of the requests, so the first dialog's callbacks can still be called after that
    // dialog is closed.
    const auto shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_TRUE(shown[0].fnAbbruch && shown[1].fnAbbruch);
    shown[1].fnAbbruch();
    shown[0].fnAbbruch();   // the same dialog: no second message
    ProcessMessages();
    EXPECT_EQ(Empfangen, std::vector<UINT>{NobexDialogs::WM_USER_PROGRESSSTOPEX});
    ASSERT_TRUE(_StopDlgProgressEx());

    ASSERT_TRUE(_StartDlgProgressEx(rec));
    shown[1].fnAbbruch();   // the dialog before: closed
    ProcessMessages();
    EXPECT_EQ(Empfangen.size(), 1u);
    // The latest request is the second dialog's start, so this callback belongs to the open dialog
    // and the count rises to 2.
    Dialogs->Shown().back().fnAbbruch();
    ProcessMessages();
    EXPECT_EQ(Empfangen.size(), 2u) << "the new dialog's press";
    ASSERT_TRUE(_StopDlgProgressEx());
}

TEST_F(DlgProgressExTest, TheOwnerMayCloseTheDialogFromInsideTheStopMessage)
{
    bStopImEmpfang = true;
    RecDlgProgressEx rec{"Geraete", "", 0, 3, 0, false, hOwner, 1, true, false, false};
    ASSERT_TRUE(_StartDlgProgressEx(rec));
    ExpectCancel();
    // Returns true although the cancel is taken inside this call: the message that leads to the
    // close is still queued.
    ASSERT_TRUE(_SetDlgProgressEx(1, rec));
    EXPECT_FALSE(bGestoppt) << "the message waits in the queue";
    ProcessMessages();
    EXPECT_TRUE(bGestoppt);
    EXPECT_FALSE(_SetDlgProgressEx(2, rec)) << "closed by the owner";
    const auto shown = Dialogs->Shown();
    // Start, set and the owner's stop; the refused set adds no request.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].Field(DlgProgressField::State), AnsiString("stop"));
}

TEST_F(DlgProgressExTest, CancelWithoutOwnerSendsNothing)
{
    RecDlgProgressEx rec{"Geraete", "", 0, 3, 0, false, nullptr, 1, false, false, false};
    ASSERT_TRUE(_StartDlgProgressEx(rec));
    ExpectCancel();
    EXPECT_TRUE(_SetDlgProgressEx(1, rec));
    EXPECT_TRUE(_StopDlgProgressEx());
    ProcessMessages();
    EXPECT_TRUE(Empfangen.empty());
}

} // namespace
