/*
 * Checks the plain progress dialog, the scope object that owns one, and the about box through the
 * requests that a scripted dialog face records. A plain start is refused while a progress dialog
 * of either kind is open, and the refusal must leave the open dialog's texts, position and owner
 * as they were. The progress functions take no handle, so the open dialog is state outside the
 * tests, and each test closes what it opened.
 */
#include <gtest/gtest.h>

#include "DlgProgressEx.h"
#include "DlgProgressStop.h"
#include "Messages.h"
#include "NobexDialogs.h"
#include "TDlgProgressLauf.h"
#include "TScriptedDialogsGTest.h"
#include "TWindowManager.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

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
    // The record is passed again with each set, so a changed text must show up in that request.
    rec.sText = "initialisiere Daten...";
    ASSERT_TRUE(_SetDlgProgress(rec, 2));
    ASSERT_TRUE(_StopDlgProgress());
    EXPECT_FALSE(_StopDlgProgress()) << "no dialog open any more";
    EXPECT_FALSE(_SetDlgProgress(rec, 3));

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
    // The set call succeeds even though its request is answered with a cancel; the cancel is read
    // separately through _DlgProgressAbort().
    ASSERT_TRUE(_SetDlgProgress(rec, 1));
    EXPECT_TRUE(_DlgProgressAbort());
    _StopDlgProgress();
    ASSERT_TRUE(_StartDlgProgress(rec));
    // The start has cleared the flag; otherwise a new operation would take the former one's cancel
    // for its own.
    EXPECT_FALSE(_DlgProgressAbort());
    _StopDlgProgress();
}

TEST_F(NobexDialogsTest, ASecondStartIsRefusedAndLeavesTheOpenDialogAsItWas)
{
    // Both windows report into one list together with their handle, so a message to the wrong
    // owner shows as a wrong handle.
    std::vector<std::pair<HWND, UINT>> aPost;
    const auto Empfaenger = [&aPost](HWND h, UINT n, WPARAM, LPARAM) {
        aPost.push_back({h, n});
        return LRESULT(0);
    };
    HWND hErster = CreateStandInWindow(Empfaenger);
    HWND hZweiter = CreateStandInWindow(Empfaenger);
    RecDlgProgress erster;
    erster.sCaption = "Plug-In starten";
    erster.sText = "Lade Ets Daten...";
    erster.nMaximum = 10;
    erster.hOwner = hErster;
    // Differs from the first record in caption, text, maximum and owner, so a value taken over by
    // the refused start would be noticed below.
    RecDlgProgress zweiter;
    zweiter.sCaption = "Zeichentabelle";
    zweiter.sText = "Baue Tabelle";
    zweiter.nMaximum = 255;
    zweiter.hOwner = hZweiter;
    ASSERT_TRUE(_StartDlgProgress(erster));
    ASSERT_TRUE(_SetDlgProgress(erster, 3));

    EXPECT_FALSE(_StartDlgProgress(zweiter));
    EXPECT_EQ(Dialogs->Shown().size(), 2u) << "the refused start shows nothing";
    EXPECT_TRUE(_DlgProgressActive());

    // The open dialog still cancels to its own owner and closes with its own texts and position.
    TScriptedDialogFace::TAnswer cancel;
    cancel.nAnswer = IDCANCEL;
    cancel.eKind = TUserDialogKind::Progress;
    Dialogs->Expect(cancel);
    ASSERT_TRUE(_SetDlgProgress(erster, 4));
    ProcessMessages();
    EXPECT_EQ(aPost, (std::vector<std::pair<HWND, UINT>>{{hErster, NobexDialogs::WM_USER_PROGRESSSTOP}}));
    EXPECT_TRUE(_DlgProgressAbort());
    ASSERT_TRUE(_StopDlgProgress());
    const auto shown = Dialogs->Shown();
    // Start, set to 3, set to 4 and stop; the refused start is not among them.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].Field(DlgProgressField::State), AnsiString("stop"));
    EXPECT_EQ(shown[3].sCaption, AnsiString("Plug-In starten"));
    EXPECT_EQ(shown[3].sText, AnsiString("Lade Ets Daten..."));
    EXPECT_EQ(shown[3].Field(DlgProgressField::Maximum), AnsiString("10"));
    EXPECT_EQ(shown[3].Field(DlgProgressField::Position), AnsiString("4"));

    EXPECT_TRUE(_StartDlgProgress(zweiter)) << "once the first is closed, the next one opens";
    // The first dialog was cancelled, and this start must not inherit that.
    EXPECT_FALSE(_DlgProgressAbort());
    _StopDlgProgress();
    // The handlers refer to aPost, so both windows are destroyed before the list goes out of
    // scope.
    DestroyWindow(hErster);
    DestroyWindow(hZweiter);
}

TEST_F(NobexDialogsTest, AStartWhileAnExtendedDialogIsOpenIsRefused)
{
    RecDlgProgressEx ex{"Auslesen", "Lese Flash", 0, 8, 0, false, nullptr, 1, true, false, false};
    ASSERT_TRUE(_StartDlgProgressEx(ex));
    RecDlgProgress rec;
    rec.sCaption = "Zeichentabelle";
    EXPECT_FALSE(_StartDlgProgress(rec));
    // Speaks for the plain dialog alone: false although the extended one is open.
    EXPECT_FALSE(_DlgProgressActive());
    ASSERT_TRUE(_SetDlgProgressEx(2, ex)) << "the extended dialog stays open";
    ASSERT_TRUE(_StopDlgProgressEx());
    const auto shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 3u);
    // The stop request is included, so the refused record has not replaced the texts kept for
    // closing.
    for (const auto& r : shown)
        EXPECT_EQ(r.sCaption, AnsiString("Auslesen"));
    EXPECT_TRUE(_StartDlgProgress(rec));
    _StopDlgProgress();
}

// An operation's own dialog closes with it, also when it leaves by an exception; one whose start
// was refused neither moves nor closes the dialog that is open.
TEST_F(NobexDialogsTest, AnOperationsDialogIsClosedWithItAndARefusedOneTouchesNothing)
{
    RecDlgProgress eigen;
    eigen.sCaption = "Import";
    eigen.nMaximum = 6;
    try
    {
        const TDlgProgressLauf Lauf(eigen);
        EXPECT_TRUE(Lauf.Eigen());
        Lauf.Setze(1, eigen);
        // Unwinding destroys Lauf before the catch block is entered, so the dialog is already
        // stopped when the checks below run.
        throw std::runtime_error("Abbruch im Import");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(_DlgProgressActive());
    // Start, set to 1, and the stop from the destructor.
    ASSERT_EQ(Dialogs->Shown().size(), 3u);
    EXPECT_EQ(Dialogs->Shown()[2].Field(DlgProgressField::State), AnsiString("stop"));

    RecDlgProgress offen;
    offen.sCaption = "Plug-In starten";
    offen.nMaximum = 10;
    ASSERT_TRUE(_StartDlgProgress(offen));
    {
        // The start is refused because the dialog of offen is open. Without that memory in Lauf,
        // Setze would move the foreign dialog to 2 and the end of the block would close it.
        const TDlgProgressLauf Lauf(eigen);
        EXPECT_FALSE(Lauf.Eigen());
        Lauf.Setze(2, eigen);
    }
    {
        // With false as second argument the start is not even tried, so the destructor has nothing
        // to close.
        const TDlgProgressLauf Ohne(eigen, false);
        EXPECT_FALSE(Ohne.Eigen());
    }
    EXPECT_TRUE(_DlgProgressActive()) << "the open dialog stays";
    // Three requests from the first part plus the start of offen make 4.
    EXPECT_EQ(Dialogs->Shown().size(), 4u) << "nothing shown for the refused one";
    _StopDlgProgress();
}

TEST(DlgInfoExVersion, CutsToTheNumberOfParts)
{
    EXPECT_EQ(DlgInfoExVersion("1.2.3.4", 3), AnsiString("1.2.3"));
    EXPECT_EQ(DlgInfoExVersion("1.2.3.4", 1), AnsiString("1"));
    EXPECT_EQ(DlgInfoExVersion("1.2.3.4", 4), AnsiString("1.2.3.4"));
    EXPECT_EQ(DlgInfoExVersion("1.2", 3), AnsiString("1.2")) << "fewer parts than asked: all";
    EXPECT_EQ(DlgInfoExVersion("1.2.3.4", 0), AnsiString("1.2.3.4"));
}

TEST_F(NobexDialogsTest, AboutBoxShowsTheVersionTheInformationAndAnExistingPictureOnly)
{
    // Just a path at this point; the file is created between the first and the second box, so both
    // cases are covered.
    const std::filesystem::path Bild =
        std::filesystem::temp_directory_path() / ("infoex-" + std::to_string(::getpid()) + ".bmp");
    RecDlgInfoEx rec;
    rec.sCaption = "Info";
    rec.asText[itVersion] = "Version";
    rec.asText[itInfoEx] = "Zeile 1\nZeile 2\n";
    rec.asText[itBild] = Bild.string().c_str();
    rec.asText[itOk] = "&Ok";
    rec.asModulText[0] = "Installierte Module";
    rec.abWert[iwVersionStellen] = 3;
    // The program version is set apart from the record and applies to all three boxes below.
    SetDlgInfoExProgramVersion("1.0.0.1");

    TScriptedDialogFace::TAnswer ok;
    ok.nAnswer = IDOK;
    ok.sName = "TDlgInfoEx";
    Dialogs->Expect(ok);
    EXPECT_EQ(StartDlgInfoEx(nullptr, rec), IDOK);
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // box. Its two bytes are no complete bitmap; the test needs just an existing file.
    std::ofstream(Bild) << "BM";
    Dialogs->Expect(ok);
    StartDlgInfoEx(nullptr, rec);
    // The first two boxes leave both switches at their defaults, which show the parts. Now 0 hides
    // the picture although its file exists.
    rec.abWert[iwBild] = 0;
    rec.abWert[iwInfoEx] = 0;
    Dialogs->Expect(ok);
    StartDlgInfoEx(nullptr, rec);
    std::filesystem::remove(Bild);

    const auto shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].eKind, TUserDialogKind::Custom);
    EXPECT_EQ(shown[0].sCaption, AnsiString("Info"));
    EXPECT_EQ(shown[0].Field(DlgInfoExField::Version), AnsiString("Version 1.0.0"));
    EXPECT_EQ(shown[0].Field(DlgInfoExField::InfoEx), AnsiString("Zeile 1\nZeile 2\n"));
    EXPECT_EQ(shown[0].Field(DlgInfoExField::Picture), AnsiString()) << "no picture file yet";
    EXPECT_EQ(shown[0].Field(DlgInfoExField::Ok), AnsiString("&Ok"));
    // The numbered fields mirror the record's arrays whatever is displayed: the path stands in
    // Text7 while the picture field is still empty. ModulText counts from 1, so asModulText[0]
    // becomes ModulText1.
    EXPECT_EQ(shown[0].Field("Text7"), AnsiString(Bild.string().c_str()));
    EXPECT_EQ(shown[0].Field("Wert3"), AnsiString("3"));
    EXPECT_EQ(shown[0].Field("ModulText1"), AnsiString("Installierte Module"));
    EXPECT_EQ(shown[1].Field(DlgInfoExField::Picture), AnsiString(Bild.string().c_str()));
    EXPECT_EQ(shown[2].Field(DlgInfoExField::Picture), AnsiString()) << "picture switched off";
    EXPECT_EQ(shown[2].Field(DlgInfoExField::InfoEx), AnsiString()) << "information switched off";
    // Replaces the version set above, which would otherwise remain for later tests in the process.
    SetDlgInfoExProgramVersion("");
}

} // namespace
