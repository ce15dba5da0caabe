/*
 * Runs the extended progress calls on the plain progress dialog and turns its cancel state into
 * one posted message. Start stores the owner window and clears the flag, start and set then ask
 * for a cancel, and stop drops the owner. The two globals hold this state, so one dialog is
 * tracked at a time.
 */
#include "RecoFortschritt.h"

#include "Messages.h"
#include "NobexDialogs.h"
#include "NobexHostMessages.h"

namespace NobexKavReco {

namespace {

RecDlgProgress Einfach(const RecDlgProgressEx& rec, int nPosition)
{
    RecDlgProgress r;
    r.sCaption = rec.sCaption;
    r.sText = rec.sText;
    r.nMinimum = rec.nMinimum;
    r.nMaximum = rec.nMaximum;
    // The position comes as an argument because a set call passes it apart from the record, whose
    // own nPosition is then ignored.
    r.nPosition = nPosition;
    r.bAbbrechen = true;
    r.hOwner = rec.hOwner;
    return r;
}

HWND g_hOwner = nullptr;
bool g_bGemeldet = false;

// A cancel of the plain dialog becomes the message of the extended one, posted once.
void Melden()
{
    if (!g_bGemeldet && _DlgProgressAbort() && g_hOwner)
    {
        // Set before posting, so later calls stay silent until the next start clears it.
        g_bGemeldet = true;
        PostMessage(g_hOwner, NobexBasic::WM_USER_PROGRESSSTOPEX, 0, 0);
    }
}

} // namespace

void _StartDlgProgressEx(RecDlgProgressEx rec)
{
    g_hOwner = rec.hOwner;
    g_bGemeldet = false;
    _StartDlgProgress(Einfach(rec, rec.nPosition));
    Melden();
}

void _SetDlgProgressEx(int nPosition, const RecDlgProgressEx& rec)
{
    _SetDlgProgress(nPosition, Einfach(rec, nPosition));
    Melden();
}

void _StopDlgProgressEx()
{
    _StopDlgProgress();
    g_hOwner = nullptr;
}

} // namespace NobexKavReco
