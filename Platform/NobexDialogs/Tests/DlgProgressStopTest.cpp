/*
 * Checks that cancelling the plain progress dialog posts the stop message to the window named in
 * the record, and that the active state follows start and stop.
 */
#include <gtest/gtest.h>

#include "DlgProgressStop.h"
#include "Messages.h"
#include "TScriptedDialogsGTest.h"

#include <vector>

namespace {

class DlgProgressStopTest : public TScriptedDialogsTest
{
};

TEST_F(DlgProgressStopTest, CancelPostsTheStopMessageToTheRecordsWindow)
{
    // Keeps LPARAM beside the message number, because the stop message has to carry 1 there.
    std::vector<std::pair<UINT, LPARAM>> aPost;
    HWND h = CreateStandInWindow([&](HWND, UINT n, WPARAM, LPARAM l) {
        aPost.push_back({n, l});
        return LRESULT(0);
    });
    RecDlgProgress rec;
    rec.hOwner = h;
    EXPECT_FALSE(_DlgProgressActive());
    ASSERT_TRUE(_StartDlgProgress(rec));
    EXPECT_TRUE(_DlgProgressActive());
    ASSERT_TRUE(_SetDlgProgress(rec, 1));
    TScriptedDialogFace::TAnswer cancel;
    cancel.nAnswer = IDCANCEL;
    cancel.eKind = TUserDialogKind::Progress;
    Dialogs->Expect(cancel);
    ASSERT_TRUE(_SetDlgProgress(rec, 2));
    // Delivers the posted message; before this call the list is not yet filled.
    ProcessMessages();
    EXPECT_EQ(aPost, (std::vector<std::pair<UINT, LPARAM>>{{NobexDialogs::WM_USER_PROGRESSSTOP, 1}}));
    EXPECT_EQ(NobexDialogs::WM_USER_PROGRESSSTOP, 1147u);
    _StopDlgProgress();
    EXPECT_FALSE(_DlgProgressActive());
    DestroyWindow(h);
}

} // namespace
