// TScriptedDialogFace: the user-dialog face of tests - answers queued by the test, every request
// recorded, and an unexpected dialog fails the test.
//
// The test queues answers in the order the dialogs will come (Expect...). Each shown request takes
// the next queued answer when the answer's conditions hold (kind, caption and text substrings);
// otherwise - none queued, or the next one does not fit - the face records a failure and throws
// EUnexpectedDialog, so the code under test does not go on as if a user had answered. Because the
// code under test may catch the exception, the failure is also kept: a test checks Failures() and
// Unused() at its end - TScriptedDialogsGTest.h does that for GoogleTest.
//
// A play step (TAnswer::Play) plays a dialog with a model as a user would: it calls the model's
// handlers and answers the modal result. It runs outside the face's lock, so a box raised inside it
// takes the next queued answer.
//
// Progress requests need no answer: they are recorded and answered 0 unless the next queued answer
// is one for a progress dialog (e.g. IDCANCEL to press its cancel button).
#pragma once

#include "Exception.h"
#include "MessageBox.h"
#include "TNativePath.h"
#include "TUserDialog.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class EUnexpectedDialog : public Exception
{
public:
    using Exception::Exception;
};

class TScriptedDialogFace : public IUserDialogFace
{
public:
    struct TAnswer
    {
        int nAnswer = 0;
        std::optional<TUserDialogKind> eKind;   // any kind when empty (a progress answer must name its kind)
        AnsiString sName;                       // custom dialog name that must match, when not empty
        AnsiString sCaptionPart;                // must occur in the caption, when not empty
        AnsiString sTextPart;                   // must occur in the text, when not empty
        std::map<AnsiString, AnsiString> Results;   // fields written into the request (e.g. FileName)
        std::function<int(TUserDialogRequest&)> Play;   // when set: plays the dialog, answers its result
    };

    // Queues an answer for the next message box or detail box.
    void Expect(int nAnswer, const AnsiString& sCaptionPart = AnsiString(), const AnsiString& sTextPart = AnsiString());
    // Queues an answer for the next file dialog: IDOK with the file name, or IDCANCEL.
    void ExpectFile(TUserDialogKind eKind, const TSystemPathArg& sFileName, int nAnswer = IDOK);
    void Expect(TAnswer answer);
    // Queues a play step for the next custom dialog of that name.
    void ExpectPlay(const AnsiString& sName, std::function<int(TUserDialogRequest&)> fnPlay);

    int Show(TUserDialogRequest& request) override;
    // Runs fnBeimWarten: a test plays the user at an open progress dialog while the code waits.
    void FortschrittBedienen() override
    {
        if (fnBeimWarten)
            fnBeimWarten();
    }
    std::function<void()> fnBeimWarten;

    std::vector<TUserDialogRequest> Shown() const;
    // A text for each unexpected dialog, as UTF-8.
    std::vector<std::string> Failures() const;
    // Queued answers no dialog took, described as UTF-8.
    std::vector<std::string> Unused() const;
    // Forgets failures and unused answers (after a test reported them).
    void Reset();

    static std::string Describe(const TUserDialogRequest& request);
    static std::string Describe(const TAnswer& answer);

private:
    static bool Fits(const TAnswer& answer, const TUserDialogRequest& request);

    mutable std::mutex m_mutex;
    std::deque<TAnswer> m_answers;
    std::vector<TUserDialogRequest> m_shown;
    std::vector<std::string> m_failures;
};
