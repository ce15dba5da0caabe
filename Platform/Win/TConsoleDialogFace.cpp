/*
 * Stands in for the user by printing dialog requests and returning an answer at once, without
 * reading any input. FromCommandLine turns the option into an answer number, the constructor keeps
 * it, and Show weighs it against the buttons of the box. Threads may share one face: a mutex
 * covers the whole of Show, both its output and the last progress text.
 */
#include "TConsoleDialogFace.h"

#include "Exception.h"
#include "MessageBox.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
// Null when the flags match none of the four icons; Show then leaves the bracket out.
const char* IconName(UINT nFlags)
{
    switch (nFlags & MB_ICONMASK)
    {
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return nullptr;
    }
}

// Every line of a text indented, so that a multi-line message stays readable in a log.
void WriteIndented(std::ostream& out, const AnsiString& sText)
{
    std::string s = AnsiToUtf8(sText);
    std::size_t nPos = 0;
    // The <= also writes the empty rest after a final newline: "a\n" gives the line a and a blank
    // one, and an empty text gives one blank line.
    while (nPos <= s.size())
    {
        std::size_t nEnd = s.find('\n', nPos);
        if (nEnd == std::string::npos)
            nEnd = s.size();
        std::string sLine = s.substr(nPos, nEnd - nPos);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        out << "  " << sLine << '\n';
        nPos = nEnd + 1;
    }
}
} // namespace

TConsoleDialogFace::TConsoleDialogFace(std::ostream* pOut, int nAnswer) : m_out(pOut ? *pOut : std::cerr), m_nAnswer(nAnswer)
{
}

std::shared_ptr<TConsoleDialogFace> TConsoleDialogFace::FromCommandLine(int argc, const char* const* argv)
{
    static const char OPTION[] = "--dialog-answer=";
    int nAnswer = 0;
    for (int i = 1; i < argc; ++i)
    {
        // sizeof counts the closing zero, so 1 is taken off to compare just the prefix. The loop
        // runs on after a match: of several options the last one counts, yet an unknown name in an
        // earlier one still throws.
        if (!argv[i] || std::strncmp(argv[i], OPTION, sizeof OPTION - 1) != 0)
            continue;
        const char* sValue = argv[i] + sizeof OPTION - 1;
        nAnswer = MessageBoxAnswerFromName(sValue);
        if (nAnswer == 0)
            throw Exception(AnsiString("Option --dialog-answer: unknown answer \"") + Utf8ToAnsi(sValue) +
                            "\" (expected ok, cancel, abort, retry, ignore, yes or no)");
    }
    return std::make_shared<TConsoleDialogFace>(nullptr, nAnswer);
}

int TConsoleDialogFace::Show(TUserDialogRequest& request)
{
    std::lock_guard lock(m_mutex);
    if (request.eKind == TUserDialogKind::Progress)
    {
        // One line per change of text, not one per step.
        if (!request.sText.IsEmpty() && !(request.sText == m_sLastProgress))
        {
            m_out << "progress: " << AnsiToUtf8(request.sText) << '\n';
            m_sLastProgress = request.sText;
        }
        return request.nDefaultAnswer;
    }

    int nAnswer = request.nDefaultAnswer;
    if (request.eKind == TUserDialogKind::MessageBox || request.eKind == TUserDialogKind::DetailBox)
    {
        const std::vector<int> buttons = MessageBoxButtons(request.nFlags);
        // An answer of yes is not found on a box that has just an OK button, and the request's
        // default stands.
        if (m_nAnswer != 0 && std::find(buttons.begin(), buttons.end(), m_nAnswer) != buttons.end())
            nAnswer = m_nAnswer;
    }

    m_out << UserDialogKindName(request.eKind);
    if (!request.sName.IsEmpty())
        m_out << " " << AnsiToUtf8(request.sName);
    if (const char* sIcon = IconName(request.nFlags))
        m_out << " (" << sIcon << ")";
    m_out << " \"" << AnsiToUtf8(request.sCaption) << "\":\n";
    if (!request.sText.IsEmpty())
        WriteIndented(m_out, request.sText);
    if (!request.sDetail.IsEmpty())
    {
        m_out << "  details:\n";
        WriteIndented(m_out, request.sDetail);
    }
    for (const auto& [sField, sValue] : request.Fields)
        m_out << "  " << AnsiToUtf8(sField) << ": " << AnsiToUtf8(sValue) << '\n';
    const char* sAnswer = MessageBoxAnswerName(nAnswer);
    // An answer without a name is printed as digits; the temporary string lives until the end of
    // this statement, so its c_str() stays valid while it is written.
    m_out << "  -> " << (*sAnswer ? sAnswer : std::to_string(nAnswer).c_str()) << '\n';
    m_out.flush();
    return nAnswer;
}
