/*
 * Message boxes and beeps are handed on here rather than drawn or sounded by a system call. Both
 * MessageBox forms end in one TUserDialogRequest, and what UserDialogs().Show returns is the
 * answer. Separate helpers work out buttons and default answer from the same flag bits, and one
 * table maps answers to names and back.
 */
#include "MessageBox.h"

#include "AnsiString.h"
#include "TUserDialog.h"

#include <atomic>
#include <cstdio>
#include <strings.h>

std::vector<int> MessageBoxButtons(UINT nFlags)
{
    switch (nFlags & MB_TYPEMASK)
    {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageBoxDefaultAnswer(UINT nFlags)
{
    const std::vector<int> buttons = MessageBoxButtons(nFlags);
    const std::size_t nIndex = (nFlags & MB_DEFMASK) >> 8;
    // MB_YESNO with MB_DEFBUTTON2 gives index 1, so IDNO; with MB_DEFBUTTON3 index 2 is past the
    // two buttons and the first, IDYES, is taken.
    return nIndex < buttons.size() ? buttons[nIndex] : buttons.front();
}

namespace
{
struct TAnswerName
{
    int nAnswer;
    const char* sName;
};
constexpr TAnswerName ANSWER_NAMES[] = {{IDOK, "OK"},       {IDCANCEL, "Cancel"}, {IDABORT, "Abort"}, {IDRETRY, "Retry"},
                                        {IDIGNORE, "Ignore"}, {IDYES, "Yes"},       {IDNO, "No"}};
} // namespace

const char* MessageBoxAnswerName(int nAnswer)
{
    for (const TAnswerName& entry : ANSWER_NAMES)
    {
        if (entry.nAnswer == nAnswer)
            return entry.sName;
    }
    return "";
}

int MessageBoxAnswerFromName(const char* sName)
{
    if (!sName)
        return 0;
    for (const TAnswerName& entry : ANSWER_NAMES)
    {
        if (::strcasecmp(entry.sName, sName) == 0)
            return entry.nAnswer;
    }
    // No button has the value 0, so it marks a null or unknown name.
    return 0;
}

int MessageBox(HWND hWnd, const char* sText, const char* sCaption, UINT nType)
{
    // Only a NULL caption becomes "Error"; an empty one stays empty.
    return MessageBox(hWnd, AnsiString(sText), AnsiString(sCaption ? sCaption : "Error"), nType);
}

int MessageBox(HWND hWnd, const AnsiString& sText, const AnsiString& sCaption, UINT nType)
{
    TUserDialogRequest request;
    request.eKind = TUserDialogKind::MessageBox;
    request.sText = sText;
    request.sCaption = sCaption;
    request.nFlags = nType;
    request.hOwner = hWnd;
    return UserDialogs().Show(request);
}

namespace
{
std::atomic<TMessageBeepFace> g_fnBeepFace{nullptr};
} // namespace

BOOL MessageBeep(UINT nType)
{
    // The pointer is loaded once, so a concurrent SetMessageBeepFace(nullptr) cannot clear it
    // between test and call.
    if (TMessageBeepFace fn = g_fnBeepFace.load())
        fn(nType);
    else
    {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
    return TRUE;
}

TMessageBeepFace SetMessageBeepFace(TMessageBeepFace fnFace) { return g_fnBeepFace.exchange(fnFace); }
