/*
 * Asks for the number and name of an internal group and hands them back through the caller's
 * pointers. The create flag changes the caption and the info text, not the checks. ShowModal fills
 * the request and leaves the run to Zeigen of the shared base, which calls for the dialog again
 * while the OK handler refuses the input.
 */
#include "TDlgLinkToInternpAdr.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TDlgLinkToGrpAdr.h"

namespace KavConfig {

TDlgLinkToInternpAdr::TDlgLinkToInternpAdr(void* pOwner, int* pNummer, AnsiString* pName, const AnsiString& sVorschlag,
                                           bool bErstellen)
    : m_pOwner(pOwner), m_pNummer(pNummer), m_pName(pName), m_sVorschlag(sVorschlag), m_bErstellen(bErstellen)
{
    LOGFKT("TDlgLinkToInternpAdr::TDlgLinkToInternpAdr");
    if (!m_pNummer || !m_pName)
        throw Exception("TDlgLinkToInternpAdr: no variable for the answer");
}

int TDlgLinkToInternpAdr::ShowModal()
{
    LOGFKT("TDlgLinkToInternpAdr::ShowModal");
    TUserDialogRequest a;
    a.eKind = TUserDialogKind::Custom;
    a.sName = pszDialogName;
    a.sCaption = m_bErstellen ? "Interne Gruppe erstellen" : "Mit interner Gruppenadresse verbinden";
    a.hOwner = static_cast<HWND>(m_pOwner);
    a.nDefaultAnswer = mrCancel;
    a.SetField("LabelInfo", m_bErstellen ? "Bitte neue interne Verbindung eingeben."
                                         : "Bitte neue oder existierende\n interne Gruppe eingeben:");
    a.SetField("LabelAdresse", "Adresse");
    a.SetField("LabelName", "Name");
    a.SetField("LabelInt", "int/");
    a.SetField("EditGrpAdr", m_sVorschlag);
    a.SetField("EditGrpAdrName", "");
    a.SetField("KeyFilter", AnsiString("0123456789") + TDlgLinkToGrpAdr::pszTrenner);
    a.SetField("BtnOk", GetKavText(9049));
    a.SetField("BtnAbbrechen", GetKavText(9050));
    return Zeigen(a);
}

int TDlgLinkToInternpAdr::OkHandler()
{
    LOGFKT("TDlgLinkToInternpAdr::OkHandler");
    if (m_pAnfrage == nullptr)
        return 0;
    // The default -1 puts unreadable text below the range, so one test covers both cases. It is
    // made on the 64-bit value: 4294967297 would be 1 after narrowing to 32 bits, yet is refused.
    const long long nNummer = StrToInt64Def(m_pAnfrage->Field("EditGrpAdr"), -1);
    *m_pNummer = static_cast<int>(nNummer);
    if (nNummer < 0 || nNummer > 32767)
    {
        MessageBox(static_cast<HWND>(m_pOwner), "Ung\xFCltige Eingabe.\nBitte geben Sie eine Zahl zwischen 1 und 32767 ein.",
                   "Fehler", MB_OK | MB_ICONWARNING);
        // The field stays in the request, so it is still there when Zeigen shows the same request
        // again.
        m_pAnfrage->SetField("FocusControl", "EditGrpAdr");
        return 0;
    }
    // The default name replaces an empty text; a name made of blanks is not trimmed and is kept.
    const AnsiString sName = m_pAnfrage->Field("EditGrpAdrName");
    *m_pName = sName.IsEmpty() ? AnsiString("Neue interne Gruppe") : sName;
    m_nModalResult = mrOk;
    return mrOk;
}

} // namespace KavConfig
