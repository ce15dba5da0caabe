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
    AnsiString sNummer = m_sVorschlag;
    AnsiString sName;
    // After a refused number the dialog comes back with the focus in the number field.
    bool bNummerFokus = false;
    for (;;)
    {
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
        a.SetField("EditGrpAdr", sNummer);
        a.SetField("EditGrpAdrName", sName);
        a.SetField("KeyFilter", AnsiString("0123456789") + TDlgLinkToGrpAdr::pszTrenner);
        a.SetField("BtnOk", GetKavText(9049));
        a.SetField("BtnAbbrechen", GetKavText(9050));
        if (bNummerFokus)
            a.SetField("FocusControl", "EditGrpAdr");
        if (UserDialogs().Show(a) != mrOk)
            return mrCancel;
        sNummer = a.Field("EditGrpAdr");
        sName = a.Field("EditGrpAdrName");
        *m_pNummer = static_cast<int>(StrToInt64Def(sNummer, -1));
        if (StrToInt64Def(sNummer, -1) < 0 || StrToInt64Def(sNummer, -1) > 32767)
        {
            MessageBox(static_cast<HWND>(m_pOwner),
                       "Ung\xFCltige Eingabe.\nBitte geben Sie eine Zahl zwischen 1 und 32767 ein.", "Fehler",
                       MB_OK | MB_ICONWARNING);
            bNummerFokus = true;
            continue;
        }
        *m_pName = sName.IsEmpty() ? AnsiString("Neue interne Gruppe") : sName;
        return mrOk;
    }
}

} // namespace KavConfig
