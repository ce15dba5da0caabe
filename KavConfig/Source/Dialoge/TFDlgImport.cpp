/*
 * Puts the texts and the radio buttons' starting states into a request, shows it and reads the
 * choice back from the same request.
 */
#include "TFDlgImport.h"
#include "NobexLogFkt.h"

#include "KavTexte.h"

namespace KavConfig {

int TFDlgImport::ShowModal()
{
    LOGFKT("TFDlgImport::ShowModal");
    TUserDialogRequest a;
    a.eKind = TUserDialogKind::Custom;
    a.sName = pszDialogName;
    a.sCaption = GetKavText(9333);
    a.hOwner = static_cast<HWND>(m_pOwner);
    a.nDefaultAnswer = mrCancel;
    a.SetField("RBWithoutGroupAddress.Caption", GetKavText(9335));
    a.SetField("LabelOhneGa", GetKavText(9332));
    a.SetField("RBWithGroupAddress.Caption", GetKavText(9334));
    a.SetField("LabelMitGa", GetKavText(9331));
    a.SetField("RBWithoutGroupAddress", "1");
    a.SetField("RBWithGroupAddress", "0");
    a.SetField("ButtonOk", GetKavText(9049));
    a.SetField("ButtonCancel", GetKavText(9050));
    a.SetField("ButtonHelp", GetKavText(9166));
    // Leaves before the flag is touched, so after Cancel MitGruppenAdressen still gives its
    // earlier value, false on a first showing.
    if (UserDialogs().Show(a) != mrOk)
        return mrCancel;
    m_bMitGruppenAdressen = a.Field("RBWithGroupAddress") == "1";
    return mrOk;
}

} // namespace KavConfig
