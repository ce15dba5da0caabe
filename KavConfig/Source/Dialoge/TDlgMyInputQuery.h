// TDlgMyInputQuery: the modal one-line input dialog that asks for a name (rename of an object, the
// name of a new group address or picture), shown through the user-dialog service.
//
// Calling order: construct with the caller's text (it must outlive the dialog), ShowModal. OK (1)
// writes the typed text, blanks kept, into the caller's text; Cancel (2) or closing leaves it alone.
// The edit field starts empty: the caller's text is not shown. Without empty answers allowed OK is
// enabled only while the text holds more than blanks; an OK the face reports for such a text counts
// as not pressed (the dialog stays open). GetEditText gives the text as the user left the field,
// whatever the button (the start-up's module name takes it either way).
//
// The request (kind Custom, name "TDlgMyInputQuery", caption as given) carries, Windows-1252:
//   "LabelText"   the prompt
//   "EditText"    the edit field: empty in, the typed text out
//   "AllowEmpty"  "1" or "0"
//   "btnOk", "btnCancel"  the button captions "&Ok", "Abbre&chen"; the face answers 1 for OK
#pragma once

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

class TDlgMyInputQuery
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TDlgMyInputQuery";

    // pValue must not be null (else Exception).
    TDlgMyInputQuery(void* pOwner, const AnsiString& sCaption, const AnsiString& sPrompt, AnsiString* pValue,
                     bool bAllowEmpty);

    int ShowModal();
    // Whether OK is enabled for the text in the edit field.
    bool OkEnabled(const AnsiString& sText) const { return m_bAllowEmpty || !sText.Trim().IsEmpty(); }
    TUserDialogRequest Anfrage(const AnsiString& sEditText) const;
    // The edit field's text when the dialog was left last (empty before it was shown).
    const AnsiString& GetEditText() const { return m_sEditText; }

private:
    void* m_pOwner;
    AnsiString m_sCaption;
    AnsiString m_sPrompt;
    AnsiString* m_pValue;
    bool m_bAllowEmpty;
    AnsiString m_sEditText;
};

} // namespace KavConfig
