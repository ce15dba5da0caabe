#include "NobexDialogs.h"

#include <mutex>

#include "MessageBox.h"
#include "SysUtils.h"
#include "TUserDialog.h"

namespace {

struct TZustand
{
    std::mutex mutex;
    bool bOffen = false;
    bool bAbbruch = false;
    RecDlgProgress rec;
};

TZustand& Zustand()
{
    static TZustand z;
    return z;
}

// One progress request for the face; answers whether the user asked to stop.
bool Zeige(const RecDlgProgress& rec, int nPosition, const char* sState)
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
    return UserDialogs().Show(request) == IDCANCEL;
}

} // namespace

bool _StartDlgProgress(const RecDlgProgress& rec)
{
    TZustand& z = Zustand();
    {
        std::lock_guard lock(z.mutex);
        z.bOffen = true;
        z.bAbbruch = false;
        z.rec = rec;
    }
    const bool bAbbruch = Zeige(rec, rec.nPosition, "start");
    std::lock_guard lock(z.mutex);
    z.bAbbruch = z.bAbbruch || bAbbruch;
    return true;
}

bool _SetDlgProgress(int nPosition, const RecDlgProgress& rec)
{
    TZustand& z = Zustand();
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen)
            return false;
        z.rec = rec;
        z.rec.nPosition = nPosition;
    }
    const bool bAbbruch = Zeige(rec, nPosition, "set");
    std::lock_guard lock(z.mutex);
    z.bAbbruch = z.bAbbruch || bAbbruch;
    return true;
}

bool _StopDlgProgress()
{
    TZustand& z = Zustand();
    RecDlgProgress rec;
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

bool _DlgProgressAbort()
{
    TZustand& z = Zustand();
    std::lock_guard lock(z.mutex);
    return z.bAbbruch;
}
