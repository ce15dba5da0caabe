#pragma once
// DlgProgressAnfrage: the progress request both progress dialogs (plain and extended) hand the face.

#include "NobexDialogs.h"
#include "SysUtils.h"
#include "TUserDialog.h"

namespace NobexDialogsIntern {

// True while an extended progress dialog is open (between _StartDlgProgressEx and _StopDlgProgressEx).
bool ErweiterterDialogOffen();

// Caption, text, owner, range, position and state of a progress record as one request; the extended
// dialog adds its own fields.
template <class TRec>
TUserDialogRequest ProgressAnfrage(const TRec& rec, int nPosition, const char* sState)
{
    TUserDialogRequest request;
    request.eKind = TUserDialogKind::Progress;
    request.sCaption = rec.sCaption;
    request.sText = rec.sText;
    request.hOwner = rec.hOwner;
    request.SetField(DlgProgressField::Position, IntToStr(nPosition));
    request.SetField(DlgProgressField::Minimum, IntToStr(rec.nMinimum));
    request.SetField(DlgProgressField::Maximum, IntToStr(rec.nMaximum));
    request.SetField(DlgProgressField::State, sState);
    return request;
}

} // namespace NobexDialogsIntern
