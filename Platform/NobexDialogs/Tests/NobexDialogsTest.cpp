#include <gtest/gtest.h>

#include "NobexDialogs.h"
#include "TScriptedDialogsGTest.h"

namespace {

class NobexDialogsTest : public TScriptedDialogsTest
{
};

TEST_F(NobexDialogsTest, StartSetStopShowProgressRequestsWithRange)
{
    RecDlgProgress rec;
    rec.sCaption = "Pertano";
    rec.sText = "Daten auslesen";
    rec.nMaximum = 5;
    ASSERT_TRUE(_StartDlgProgress(rec));
    rec.sText = "initialisiere Daten...";
    ASSERT_TRUE(_SetDlgProgress(2, rec));
    ASSERT_TRUE(_StopDlgProgress());
    EXPECT_FALSE(_StopDlgProgress()) << "no dialog open any more";
    EXPECT_FALSE(_SetDlgProgress(3, rec));

    const auto shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].eKind, TUserDialogKind::Progress);
    EXPECT_EQ(shown[0].Field(DlgProgressField::State), AnsiString("start"));
    EXPECT_EQ(shown[0].Field(DlgProgressField::Maximum), AnsiString("5"));
    EXPECT_EQ(shown[1].sText, AnsiString("initialisiere Daten..."));
    EXPECT_EQ(shown[1].Field(DlgProgressField::Position), AnsiString("2"));
    EXPECT_EQ(shown[2].Field(DlgProgressField::State), AnsiString("stop"));
}

TEST_F(NobexDialogsTest, CancelOfTheFaceIsKeptUntilTheNextStart)
{
    TScriptedDialogFace::TAnswer cancel;
    cancel.nAnswer = IDCANCEL;
    cancel.eKind = TUserDialogKind::Progress;
    RecDlgProgress rec;
    ASSERT_TRUE(_StartDlgProgress(rec));
    Dialogs->Expect(cancel);
    ASSERT_TRUE(_SetDlgProgress(1, rec));
    EXPECT_TRUE(_DlgProgressAbort());
    _StopDlgProgress();
    ASSERT_TRUE(_StartDlgProgress(rec));
    EXPECT_FALSE(_DlgProgressAbort());
    _StopDlgProgress();
}

} // namespace
