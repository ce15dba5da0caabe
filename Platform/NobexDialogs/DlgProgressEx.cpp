#include "DlgProgressEx.h"

#include <mutex>

#include "DlgProgressAnfrage.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexDialogs.h"
#include "SysUtils.h"
#include "TUserDialog.h"

namespace {

struct TZustandEx
{
    std::mutex mutex;
    bool bOffen = false;
    bool bGestoppt = false;      // the owner has had its WM_USER_PROGRESSSTOPEX for this dialog
    RecDlgProgressEx rec;
};

TZustandEx& ZustandEx()
{
    static TZustandEx z;
    return z;
}

int Zeige(const RecDlgProgressEx& rec, int nPosition, const char* sState)
{
    TUserDialogRequest request = NobexDialogsIntern::ProgressAnfrage(rec, nPosition, sState);
    request.SetField(DlgProgressExField::Extended, "1");
    request.SetField(DlgProgressExField::Flag, rec.bFlag ? "1" : "0");
    request.SetField(DlgProgressExField::Modus, IntToStr(rec.nModus));
    AnsiString sFlags;
    for (bool b : {rec.bFlag1, rec.bFlag2, rec.bFlag3})
        sFlags += b ? "1" : "0";
    request.SetField(DlgProgressExField::Flags, sFlags);
    return UserDialogs().Show(request);
}

// Tells the owner once that the user pressed Cancel. The message is posted: the owner handles it
// when its loop next lets messages run, after the call that showed the dialog has returned.
void MeldeAbbruch(int nAntwort)
{
    if (nAntwort != IDCANCEL)
        return;
    TZustandEx& z = ZustandEx();
    HWND hOwner = nullptr;
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen || z.bGestoppt)
            return;
        z.bGestoppt = true;
        hOwner = z.rec.hOwner;
    }
    if (hOwner != nullptr)
        PostMessage(hOwner, NobexDialogs::WM_USER_PROGRESSSTOPEX, 0, 0);
}

} // namespace

namespace NobexDialogsIntern {

bool ErweiterterDialogOffen()
{
    TZustandEx& z = ZustandEx();
    std::lock_guard lock(z.mutex);
    return z.bOffen;
}

} // namespace NobexDialogsIntern

bool _StartDlgProgressEx(RecDlgProgressEx rec)
{
    TZustandEx& z = ZustandEx();
    {
        std::lock_guard lock(z.mutex);
        z.bOffen = true;
        z.bGestoppt = false;
        z.rec = rec;
    }
    MeldeAbbruch(Zeige(rec, rec.nPosition, "start"));
    return true;
}

bool _SetDlgProgressEx(int nPosition, RecDlgProgressEx rec)
{
    TZustandEx& z = ZustandEx();
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen)
            return false;
        rec.nPosition = nPosition;
        z.rec = rec;
    }
    MeldeAbbruch(Zeige(rec, nPosition, "set"));
    return true;
}

bool _StopDlgProgressEx()
{
    TZustandEx& z = ZustandEx();
    RecDlgProgressEx rec;
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen)
            return false;
        z.bOffen = false;
        rec = z.rec;
    }
    Zeige(rec, rec.nPosition, "stop");
    return true;
}
