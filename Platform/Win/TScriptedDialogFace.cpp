/*
 * Plays the user from a script: Expect, ExpectFile and ExpectPlay queue answers, and Show gives a
 * dialog the answer at the head of the queue if Fits accepts it. A dialog that does not fit raises
 * EUnexpectedDialog and leaves the queue as it was, while an unmatched progress dialog just gets
 * 0. Shown, Failures and Unused report afterwards what happened and what was left over. One mutex
 * guards the queue and both records.
 */
#include "TScriptedDialogFace.h"

#include "MessageBox.h"

void TScriptedDialogFace::Expect(int nAnswer, const AnsiString& sCaptionPart, const AnsiString& sTextPart)
{
    TAnswer answer;
    answer.nAnswer = nAnswer;
    answer.sCaptionPart = sCaptionPart;
    answer.sTextPart = sTextPart;
    Expect(std::move(answer));
}

void TScriptedDialogFace::ExpectFile(TUserDialogKind eKind, const TSystemPathArg& sFileName, int nAnswer)
{
    TAnswer answer;
    answer.nAnswer = nAnswer;
    answer.eKind = eKind;
    // With another answer no file name is queued, so Show leaves the request's fields alone.
    if (nAnswer == IDOK)
        answer.Results[UserDialogField::FileName] = sFileName;
    Expect(std::move(answer));
}

// The number returned by fnPlay becomes the dialog's answer; nAnswer plays no part for such an
// entry.
void TScriptedDialogFace::ExpectPlay(const AnsiString& sName, std::function<int(TUserDialogRequest&)> fnPlay)
{
    TAnswer answer;
    answer.eKind = TUserDialogKind::Custom;
    answer.sName = sName;
    answer.Play = std::move(fnPlay);
    Expect(std::move(answer));
}

void TScriptedDialogFace::Expect(TAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(answer));
}

bool TScriptedDialogFace::Fits(const TAnswer& answer, const TUserDialogRequest& request)
{
    // An entry with no kind fits every kind but Progress, so progress updates between two boxes do
    // not use up the answer meant for the next box.
    if (answer.eKind ? *answer.eKind != request.eKind : request.eKind == TUserDialogKind::Progress)
        return false;
    if (!answer.sName.IsEmpty() && !(answer.sName == request.sName))
        return false;
    // Pos counts from 1, so 0 means the part does not occur.
    if (!answer.sCaptionPart.IsEmpty() && request.sCaption.Pos(answer.sCaptionPart) == 0)
        return false;
    if (!answer.sTextPart.IsEmpty() && request.sText.Pos(answer.sTextPart) == 0)
        return false;
    return true;
}

int TScriptedDialogFace::Show(TUserDialogRequest& request)
{
    std::string sFailure;
    std::function<int(TUserDialogRequest&)> fnPlay;
    {
        std::lock_guard lock(m_mutex);
        m_shown.push_back(request);
        // Just the head is tried, so dialogs must come in the order queued: with A and B waiting,
        // a dialog that fits only B fails and both stay.
        if (!m_answers.empty() && Fits(m_answers.front(), request))
        {
            TAnswer answer = std::move(m_answers.front());
            m_answers.pop_front();
            for (const auto& [sField, sValue] : answer.Results)
                request.Fields[sField] = sValue;
            // Recorded again now that the scripted fields are in; what a play step changes later
            // does not reach this copy.
            m_shown.back() = request;
            if (!answer.Play)
                return answer.nAnswer;
            fnPlay = std::move(answer.Play);
        }
        else if (request.eKind == TUserDialogKind::Progress)
            return 0;
        else
        {
            sFailure = "unexpected " + Describe(request);
            if (!m_answers.empty())
                sFailure += "; the next queued answer is " + Describe(m_answers.front());
            else
                sFailure += "; no answer queued";
            // Kept as well as thrown, so the failure still shows in Failures when a handler on the
            // way catches the exception.
            m_failures.push_back(sFailure);
        }
    }
    // Outside the lock: a box the play step raises takes the next queued answer.
    if (fnPlay)
        return fnPlay(request);
    // Reached just with sFailure filled; the other paths have returned by now.
    throw EUnexpectedDialog(Utf8ToAnsi(sFailure));
}

std::vector<TUserDialogRequest> TScriptedDialogFace::Shown() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

std::vector<std::string> TScriptedDialogFace::Failures() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}

std::vector<std::string> TScriptedDialogFace::Unused() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> unused;
    for (const TAnswer& answer : m_answers)
        unused.push_back("queued answer never taken: " + Describe(answer));
    return unused;
}

void TScriptedDialogFace::Reset()
{
    // The record of shown dialogs is kept.
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_failures.clear();
}

std::string TScriptedDialogFace::Describe(const TUserDialogRequest& request)
{
    std::string s = UserDialogKindName(request.eKind);
    if (!request.sName.IsEmpty())
        s.append(" ").append(AnsiToUtf8(request.sName));
    s += " caption \"" + AnsiToUtf8(request.sCaption) + "\" text \"" + AnsiToUtf8(request.sText) + "\"";
    return s;
}

std::string TScriptedDialogFace::Describe(const TAnswer& answer)
{
    std::string s = answer.eKind ? UserDialogKindName(*answer.eKind) : "any box";
    if (!answer.sName.IsEmpty())
        s.append(" ").append(AnsiToUtf8(answer.sName));
    if (answer.Play)
        return s + " -> play step";
    const char* sName = MessageBoxAnswerName(answer.nAnswer);
    s += " -> " + (*sName ? std::string(sName) : std::to_string(answer.nAnswer));
    if (!answer.sCaptionPart.IsEmpty())
        s += " (caption with \"" + AnsiToUtf8(answer.sCaptionPart) + "\")";
    if (!answer.sTextPart.IsEmpty())
        s += " (text with \"" + AnsiToUtf8(answer.sTextPart) + "\")";
    return s;
}
