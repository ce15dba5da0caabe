/*
 * Checks that a detail box carries its texts and flags unchanged to the dialog face in use, and
 * that the exception class keeps what it is given. The fixture tests script an answer with Expect,
 * show the box, then read the recorded request from Shown; the console test installs a face of its
 * own.
 */
#include "FaultReport.h"
#include "MessageBox.h"
#include "TConsoleDialogFace.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <sstream>

class TFaultReport : public TScriptedDialogsTest
{
};

TEST_F(TFaultReport, ADetailBoxReachesTheDialogServiceWithAllFields)
{
    // The expectation must come before the call. Its text is only the start of the message, so the
    // full text is compared below.
    Dialogs->Expect(IDOK, "Pertano", "Fehler beim Auslesen");
    EXPECT_EQ(_ShowDetailMessageBox("Fehler beim Auslesen des Gerätes"_ansi, "Pertano", "ETS = 0x0105\nGerät = 0x0104"_ansi,
                                    "RecoKavZielsystem", "412", "TRecoKavZielsystem::ReadoutDeviceImage", MB_ICONERROR),
              IDOK);

    const std::vector<TUserDialogRequest> shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 1u);
    const TUserDialogRequest& box = shown[0];
    EXPECT_EQ(box.eKind, TUserDialogKind::DetailBox);
    EXPECT_EQ(box.sText, "Fehler beim Auslesen des Gerätes"_ansi);
    EXPECT_EQ(box.sCaption, "Pertano");
    EXPECT_EQ(box.sDetail, "ETS = 0x0105\nGerät = 0x0104"_ansi);
    EXPECT_EQ(box.nFlags, 16u);
    EXPECT_EQ(box.Field(UserDialogField::SourceFile), "RecoKavZielsystem");
    EXPECT_EQ(box.Field(UserDialogField::Line), "412");
    EXPECT_EQ(box.Field(UserDialogField::Function), "TRecoKavZielsystem::ReadoutDeviceImage");
    EXPECT_EQ(box.nDefaultAnswer, IDOK);
}

TEST_F(TFaultReport, PlainCharTextsAndNullTextsAreTaken)
{
    Dialogs->Expect(IDOK);
    // All texts are plain literals, which selects the const char* overload; the null detail must
    // arrive as an empty text.
    _ShowDetailMessageBox("DOWNLOAD", "Fehler in LOG_Dump(x) = 'y'", nullptr, "DownloadEibPage.cpp", "88",
                          "TDownloadEibPage::Erstellung", 48);
    const TUserDialogRequest box = Dialogs->Shown().at(0);
    EXPECT_EQ(box.sText, "DOWNLOAD");
    EXPECT_EQ(box.sCaption, "Fehler in LOG_Dump(x) = 'y'");
    EXPECT_TRUE(box.sDetail.IsEmpty());
    EXPECT_EQ(box.nFlags, MB_ICONWARNING);
}

TEST(FaultReportConsole, AHeadlessRunPrintsEveryFieldAndGoesOn)
{
    std::ostringstream out;
    // The scope object puts the console face in place of a scripted one, so no Expect is needed
    // and IDOK comes back without a user.
    TUserDialogFaceScope scope(std::make_shared<TConsoleDialogFace>(&out));
    EXPECT_EQ(_ShowDetailMessageBox("Fehler", "Fehler", "Parent not found. Handle: 17", "DevInstKav", "120",
                                    "TDeviceInstanzKav::CreateVariable", 48),
              IDOK);
    EXPECT_EQ(out.str(), "detail box (warning) \"Fehler\":\n"
                         "  Fehler\n"
                         "  details:\n"
                         "  Parent not found. Handle: 17\n"
                         "  Function: TDeviceInstanzKav::CreateVariable\n"
                         "  Line: 120\n"
                         "  SourceFile: DevInstKav\n"
                         "  -> OK\n");
}

TEST(E_DetailMsgBox, IsAnExceptionOfTheLibraryWithTheBoxMessage)
{
    try
    {
        throw E_DetailMsgBox("Fehler beim Anlegen des Objekts."_ansi);
    }
    catch (const Exception& e)
    {
        // Caught through the base class, ClassName must still give the name of the derived class.
        EXPECT_EQ(e.Message, "Fehler beim Anlegen des Objekts.");
        EXPECT_EQ(e.ClassName(), "E_DetailMsgBox");
    }
    const E_DetailMsgBox full("m", "c", "d", "f", "7", "T::F", 16);
    EXPECT_EQ(full.Detail, "d");
    EXPECT_EQ(full.Line, "7");
    EXPECT_EQ(full.Style, 16u);
}
