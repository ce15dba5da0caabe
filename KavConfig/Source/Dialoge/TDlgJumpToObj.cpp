/*
 * Asks for an object number through a Custom request and keeps the typed text, which ObjNr
 * converts when asked; an answer other than OK leaves the stored text as it was.
 */
#include "TDlgJumpToObj.h"
#include "NobexLogFkt.h"

#include "KavTexte.h"
#include "SysUtils.h"

namespace KavConfig {

int TDlgJumpToObj::ShowModal()
{
    LOGFKT("TDlgJumpToObj::ShowModal");
    TUserDialogRequest a;
    a.eKind = TUserDialogKind::Custom;
    a.sName = pszDialogName;
    a.sCaption = GetKavText(9406);
    a.hOwner = static_cast<HWND>(m_pOwner);
    a.nDefaultAnswer = mrCancel;
    a.SetField("Label1", GetKavText(9407));
    a.SetField("EditObjNr", "");
    a.SetField("ButtonOk", GetKavText(9049));
    a.SetField("ButtonCancel", GetKavText(9050));
    if (UserDialogs().Show(a) != mrOk)
        return mrCancel;
    EditObjNr = a.Field("EditObjNr");
    return mrOk;
}

int TDlgJumpToObj::ObjNr() const
{
    LOGFKT("TDlgJumpToObj::ObjNr");
    // Unreadable text gives -1, and so does a typed "-1".
    return StrToIntDef(EditObjNr, -1);
}

} // namespace KavConfig
