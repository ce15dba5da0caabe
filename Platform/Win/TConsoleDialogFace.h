// TConsoleDialogFace: the user-dialog face of headless runs - prints each dialog to standard error
// as UTF-8 and takes the default button, or the answer that the command line gives.
//
// Command-line option (read by FromCommandLine): --dialog-answer=<ok|cancel|abort|retry|ignore|yes|no>
// The answer is taken where the box has that button; any other box takes its default button. File
// dialogs and custom dialogs answer Cancel (IDCANCEL), progress dialogs 0 (go on).
#pragma once

#include "TUserDialog.h"

#include <iosfwd>
#include <mutex>

class TConsoleDialogFace : public IUserDialogFace
{
public:
    // The stream must outlive the face; nullptr is standard error.
    explicit TConsoleDialogFace(std::ostream* pOut = nullptr, int nAnswer = 0);

    // Finds --dialog-answer=<name>; an unknown name raises Exception naming the option and the value.
    static std::shared_ptr<TConsoleDialogFace> FromCommandLine(int argc, const char* const* argv);

    int Show(TUserDialogRequest& request) override;
    int Answer() const { return m_nAnswer; }

private:
    std::ostream& m_out;
    int m_nAnswer;          // 0: the default button
    std::mutex m_mutex;
    AnsiString m_sLastProgress;
};
