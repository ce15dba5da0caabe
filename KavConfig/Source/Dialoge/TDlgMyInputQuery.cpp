/*
 * Asks for one line of text and repeats the question until the answer is Cancel or an acceptable
 * OK. Anfrage builds the request for a given edit text, ShowModal runs the loop, and OkEnabled
 * decides whether an OK counts.
 */
#include "TDlgMyInputQuery.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "KavTexte.h"

namespace KavConfig {

TDlgMyInputQuery::TDlgMyInputQuery(void* pOwner, const AnsiString& sCaption, const AnsiString& sPrompt,
                                   AnsiString* pValue, bool bAllowEmpty)
    : m_pOwner(pOwner), m_sCaption(sCaption), m_sPrompt(sPrompt), m_pValue(pValue), m_bAllowEmpty(bAllowEmpty)
{
    LOGFKT("TDlgMyInputQuery::TDlgMyInputQuery");
    if (m_pValue == nullptr)
        throw Exception("TDlgMyInputQuery: no text for the answer");
}

TUserDialogRequest TDlgMyInputQuery::Anfrage(const AnsiString& sEditText) const
{
    LOGFKT("TDlgMyInputQuery::Anfrage");
    TUserDialogRequest a;
    a.eKind = TUserDialogKind::Custom;
    a.sName = pszDialogName;
    a.sCaption = m_sCaption;
    a.hOwner = static_cast<HWND>(m_pOwner);
    a.nDefaultAnswer = mrCancel;
    a.SetField("LabelText", m_sPrompt);
    a.SetField("EditText", sEditText);
    a.SetField("AllowEmpty", m_bAllowEmpty ? "1" : "0");
    a.SetField("btnOk", GetKavText(9049));
    a.SetField("btnCancel", GetKavText(9050));
    return a;
}

int TDlgMyInputQuery::ShowModal()
{
    LOGFKT("TDlgMyInputQuery::ShowModal");
    AnsiString sText;
    for (;;)
    {
        // A new request is built in each round from the last text, so a refused OK does not lose
        // what was typed.
        TUserDialogRequest a = Anfrage(sText);
        const int nAntwort = UserDialogs().Show(a);
        // Stored before the answer is looked at, so GetEditText also has the text after Cancel.
        sText = m_sEditText = a.Field("EditText");
        if (nAntwort != mrOk)
            return mrCancel;
        if (!OkEnabled(sText))
            continue;   // OK is disabled for this text
        *m_pValue = sText;
        return mrOk;
    }
}

} // namespace KavConfig
