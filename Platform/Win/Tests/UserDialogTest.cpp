/*
 * Checks how message boxes and other dialogs get an answer when no user is there. Requests go to
 * the face installed at the moment: the scripted one hands out queued answers in order and records
 * what was shown, the console one prints the box and takes the default button or an answer from
 * the command line. A scripted guard installs its face for one block, and at the block's end it
 * reports unused answers and puts the earlier face back. Some tests provoke such reports on
 * purpose and catch them.
 */
#include "MessageBox.h"
#include "TConsoleDialogFace.h"
#include "TScriptedDialogsGTest.h"
#include "TUserDialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{
// The GoogleTest failures that fn reports, caught instead of failing this test.
std::vector<std::string> FailuresOf(const std::function<void()>& fn)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Must run while the reporter lives: a guard created inside fn reports from its
        // destructor, which is still before the reporter goes.
        fn();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
    {
        // ADD_FAILURE() heads its message with "Failed".
        std::string sMessage = results.GetTestPartResult(i).message();
        // rfind with position 0 tests only the start of the text; the 7 characters erased are
        // "Failed" and its line break.
        if (sMessage.rfind("Failed\n", 0) == 0)
            sMessage.erase(0, 7);
        messages.push_back(sMessage);
    }
    return messages;
}
} // namespace

TEST(MessageBoxFlags, ButtonsAndDefaultAnswers)
{
    const struct
    {
        UINT nFlags;
        std::vector<int> buttons;
        // MB_DEFBUTTON2 and MB_DEFBUTTON3 count positions in the button list, not kinds of button:
        // the second of OK and Cancel is Cancel, the second of Abort, Retry and Ignore is Retry.
        int nDefault;
    } cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES}, // 36, the system's question box
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONERROR, {IDRETRY, IDCANCEL}, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES}, // beyond the last button: the first
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MessageBoxButtons(c.nFlags), c.buttons) << c.nFlags;
        EXPECT_EQ(MessageBoxDefaultAnswer(c.nFlags), c.nDefault) << c.nFlags;
    }
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, 36u);
    EXPECT_EQ(MB_ICONWARNING, 48u);
    EXPECT_EQ(MB_ICONINFORMATION, 64u);
    EXPECT_EQ(MB_ICONSTOP, 16u);
}

// Adds nothing of its own; Dialogs comes from the base class, and this name becomes the name of
// the test suite.
class TScriptedDialogs : public TScriptedDialogsTest
{
};

TEST_F(TScriptedDialogs, QueuedAnswersAreReturnedInOrderAndEveryRequestIsRecorded)
{
    Dialogs->Expect(IDNO, "Frage");
    // The texts narrow which box may take the answer. An empty caption fits any, so here only the
    // word in the box's text counts.
    Dialogs->Expect(IDYES, "", "speichern");
    Dialogs->ExpectFile(TUserDialogKind::FileSave, "/tmp/x.bmp");
    EXPECT_EQ(MessageBox(nullptr, "Weiter?", "Frage", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(nullptr, Ansi("Änderungen speichern?"), Ansi("Schließen"), MB_YESNOCANCEL), IDYES);

    // Progress needs no queued answer.
    TUserDialogRequest progress;
    progress.eKind = TUserDialogKind::Progress;
    progress.sText = "Download";
    // Must not use up an answer, or the file name queued third would be gone before the save
    // dialog asks for it.
    EXPECT_EQ(UserDialogs().Show(progress), 0);

    TUserDialogRequest save;
    save.eKind = TUserDialogKind::FileSave;
    save.SetField(UserDialogField::FileName, "Bild.bmp");
    EXPECT_EQ(UserDialogs().Show(save), IDOK);
    // The answer's path replaces the suggested name in the caller's own request, which is how the
    // caller learns the choice.
    EXPECT_EQ(save.Field(UserDialogField::FileName), "/tmp/x.bmp");

    const std::vector<TUserDialogRequest> shown = Dialogs->Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].sCaption, "Frage");
    EXPECT_EQ(shown[0].nFlags, MB_YESNO | MB_ICONQUESTION);
    // The recorded default is the first button, Yes, although the scripted answer was No.
    EXPECT_EQ(shown[0].nDefaultAnswer, IDYES);
    EXPECT_EQ(shown[1].sText, Ansi("Änderungen speichern?"));
    EXPECT_EQ(shown[2].eKind, TUserDialogKind::Progress);
    // The record shows the request as it was after the answer, not with the suggested Bild.bmp.
    EXPECT_EQ(shown[3].Field(UserDialogField::FileName), "/tmp/x.bmp");
}

// A dialog model whose OK asks a question and closes only on Yes.
class TFrageModell : public TUserDialogModel
{
public:
    int nOk = 0;
    int nWert = 0;

protected:
    // Returning 0 refuses the OK. nOk counts refused attempts too, because it is raised before the
    // question is asked.
    int OkHandler() override
    {
        ++nOk;
        return MessageBox(nullptr, "Sicher?", "Frage", MB_YESNO) == IDYES ? IDOK : 0;
    }
};

// The request holds only a pointer to the model, so the model must live until Show returns. The
// name set here is the one that ExpectPlay is given.
int ZeigeModell(TFrageModell& Modell)
{
    TUserDialogRequest r;
    r.eKind = TUserDialogKind::Custom;
    r.sName = "TFrage";
    r.pModel = &Modell;
    return UserDialogs().Show(r);
}

TEST_F(TScriptedDialogs, APlayStepCallsTheModelAndABoxInsideTakesTheNextAnswer)
{
    TFrageModell Modell;
    // The step runs inside Show. Its PressOk reaches OkHandler, whose message box takes the next
    // queued answer, so the play step must be queued before that Yes.
    Dialogs->ExpectPlay("TFrage", [&Modell](TUserDialogRequest& r) {
        EXPECT_EQ(r.pModel, &Modell);
        Modell.nWert = 5;
        return Modell.PressOk();
    });
    Dialogs->Expect(IDYES, "Frage");
    EXPECT_EQ(ZeigeModell(Modell), IDOK);
    EXPECT_EQ(Modell.nOk, 1);   // the play step pressed OK: the service does not press it again
    EXPECT_EQ(Modell.nWert, 5);
}

TEST_F(TScriptedDialogs, AnOkAnsweredWithoutTheModelsOkHandlerRunsIt)
{
    TFrageModell Modell;
    // This OK answers the dialog itself; the service then runs the handler, and its question takes
    // the Yes queued next.
    Dialogs->Expect(IDOK);
    Dialogs->Expect(IDYES, "Frage");
    EXPECT_EQ(ZeigeModell(Modell), IDOK);
    EXPECT_EQ(Modell.nOk, 1);

    // The handler refuses: the dialog ends as with Cancel.
    Dialogs->Expect(IDOK);
    Dialogs->Expect(IDNO, "Frage");
    EXPECT_EQ(ZeigeModell(Modell), IDCANCEL);

    // A play step that answers OK without pressing it gets it pressed; Cancel presses nothing.
    Dialogs->ExpectPlay("TFrage", [](TUserDialogRequest&) { return IDOK; });
    Dialogs->Expect(IDYES, "Frage");
    EXPECT_EQ(ZeigeModell(Modell), IDOK);
    Dialogs->Expect(IDCANCEL);
    EXPECT_EQ(ZeigeModell(Modell), IDCANCEL);
    // One accepted OK, one refused and one after the play step make 3; the Cancel adds none.
    EXPECT_EQ(Modell.nOk, 3);
}

TEST(ScriptedDialogFace, AnUnexpectedBoxThrowsAndTheGuardFailsTheTest)
{
    // No answer queued: the box throws, and the guard reports it even when the code swallowed it.
    EXPECT_NONFATAL_FAILURE(
        {
            TScriptedDialogsGuard dialogs;
            try
            {
                MessageBox(nullptr, "Datei fehlt", "Fehler", MB_OK | MB_ICONERROR);
                ADD_FAILURE() << "no exception";
            }
            catch (const Exception&)
            {
            }
        },
        "unexpected message box caption \"Fehler\" text \"Datei fehlt\"; no answer queued");

    // The next answer is for another box: EUnexpectedDialog, and the answer stays unused.
    const std::vector<std::string> failures = FailuresOf([] {
        // The guard lives inside the function so that its closing report falls within the
        // interception.
        TScriptedDialogsGuard dialogs;
        dialogs->Expect(IDYES, "Frage");
        EXPECT_THROW(MessageBox(nullptr, "Text", "Hinweis", MB_OK), EUnexpectedDialog);
    });
    // Two failures come from one box: catching the exception does not clear the first, and the
    // refused answer stays queued, which gives the second.
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "Scripted dialogs: unexpected message box caption \"Hinweis\" text \"Text\"; the next queued "
                            "answer is any box -> Yes (caption with \"Frage\")",
                            "Scripted dialogs: queued answer never taken: any box -> Yes (caption with \"Frage\")"}));
}

TEST(ScriptedDialogFace, AnAnswerLeftUnusedFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TScriptedDialogsGuard dialogs;
            dialogs->Expect(IDOK);
        },
        "queued answer never taken");
}

TEST(ScriptedDialogFace, TheGuardRestoresTheFaceBefore)
{
    auto pBefore = UserDialogs().Face();
    {
        TScriptedDialogsGuard dialogs;
        EXPECT_NE(UserDialogs().Face(), pBefore);
    }
    EXPECT_EQ(UserDialogs().Face(), pBefore);
}

TEST(ConsoleDialogFace, MessageBoxTakesTheDefaultButtonAndPrintsTheTextAsUtf8)
{
    // Declared before the scope because the face writes through a pointer to it, and locals are
    // destroyed in reverse order.
    std::ostringstream out;
    TUserDialogFaceScope scope(std::make_shared<TConsoleDialogFace>(&out));
    EXPECT_EQ(MessageBox(nullptr, Ansi("Löschen?\nWirklich?"), "Frage", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(out.str(), "message box (question) \"Frage\":\n  Löschen?\n  Wirklich?\n  -> No\n");

    // Headless runs have no file to choose.
    TUserDialogRequest open;
    open.eKind = TUserDialogKind::FileOpen;
    EXPECT_EQ(UserDialogs().Show(open), IDCANCEL);
}

TEST(ConsoleDialogFace, TheCommandLineAnswerIsTakenWhereTheBoxHasThatButton)
{
    const char* argv[] = {"kav", "--dialog-answer=yes"};
    auto pFace = TConsoleDialogFace::FromCommandLine(2, argv);
    std::ostringstream out;
    // The parsed face only supplies its answer; a second face with that answer prints into the
    // string stream.
    TUserDialogFaceScope scope(std::make_shared<TConsoleDialogFace>(&out, pFace->Answer()));
    EXPECT_EQ(MessageBox(nullptr, "a", "b", MB_YESNO | MB_DEFBUTTON2), IDYES);
    // This box has no Yes button, so the command line's answer does not fit and the default, the
    // second button, decides.
    EXPECT_EQ(MessageBox(nullptr, "a", "b", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);

    const char* bad[] = {"kav", "--dialog-answer=vielleicht"};
    try
    {
        // An unknown word is refused while the option is read, before any box is shown.
        TConsoleDialogFace::FromCommandLine(2, bad);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message, "Option --dialog-answer: unknown answer \"vielleicht\" (expected ok, cancel, abort, retry, "
                             "ignore, yes or no)");
    }
}
