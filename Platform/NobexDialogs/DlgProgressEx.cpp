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
    unsigned nLauf = 0;          // counts the dialogs opened: a press belongs to the one it was made in
    RecDlgProgressEx rec;
};

TZustandEx& ZustandEx()
{
    static TZustandEx z;
    return z;
}

// Tells the owner once that the user pressed Cancel in the dialog nLauf, while it is open. The
// message is posted: the owner handles it when its loop next lets messages run, never inside the
// face's handling of the click or the call that showed the dialog.
void MeldeAbbruch(unsigned nLauf)
{
    TZustandEx& z = ZustandEx();
    HWND hOwner = nullptr;
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen || z.bGestoppt || z.nLauf != nLauf)
            return;
        z.bGestoppt = true;
        hOwner = z.rec.hOwner;
    }
    if (hOwner != nullptr)
        PostMessage(hOwner, NobexDialogs::WM_USER_PROGRESSSTOPEX, 0, 0);
}

int Zeige(const RecDlgProgressEx& rec, int nPosition, const char* sState, unsigned nLauf)
{
    TUserDialogRequest request = NobexDialogsIntern::ProgressAnfrage(rec, nPosition, sState);
    request.fnAbbruch = [nLauf] { MeldeAbbruch(nLauf); };
    request.SetField(DlgProgressExField::Extended, "1");
    request.SetField(DlgProgressExField::Flag, rec.bFlag ? "1" : "0");
    request.SetField(DlgProgressExField::Modus, IntToStr(rec.nModus));
    AnsiString sFlags;
    for (bool b : {rec.bFlag1, rec.bFlag2, rec.bFlag3})
        sFlags += b ? "1" : "0";
    request.SetField(DlgProgressExField::Flags, sFlags);
    return UserDialogs().Show(request);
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
    unsigned nLauf = 0;
    {
        std::lock_guard lock(z.mutex);
        z.bOffen = true;
        z.bGestoppt = false;
        nLauf = ++z.nLauf;
        z.rec = rec;
    }
    if (Zeige(rec, rec.nPosition, "start", nLauf) == IDCANCEL)
        MeldeAbbruch(nLauf);
    return true;
}

bool _SetDlgProgressEx(int nPosition, RecDlgProgressEx rec)
{
    TZustandEx& z = ZustandEx();
    unsigned nLauf = 0;
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen)
            return false;
        rec.nPosition = nPosition;
        z.rec = rec;
        nLauf = z.nLauf;
    }
    if (Zeige(rec, nPosition, "set", nLauf) == IDCANCEL)
        MeldeAbbruch(nLauf);
    return true;
}

bool _StopDlgProgressEx()
{
    TZustandEx& z = ZustandEx();
    RecDlgProgressEx rec;
    unsigned nLauf = 0;
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen)
            return false;
        z.bOffen = false;
        rec = z.rec;
        nLauf = z.nLauf;
    }
    Zeige(rec, rec.nPosition, "stop", nLauf);
    return true;
}
