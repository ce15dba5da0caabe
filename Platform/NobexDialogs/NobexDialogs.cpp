/*
 * Keeps the plain progress dialog's state in one mutex-guarded object, turns each start, set and
 * stop into a request to the user-dialog service, and builds the about box. Start and set update
 * the state under the lock, release it to show the request, then lock again to record a Cancel.
 * The about box takes the program version from the same state, so it has to be set before the box
 * opens.
 */
#include "NobexDialogs.h"

#include <mutex>

#include "DlgProgressAnfrage.h"
#include "DlgProgressStop.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TUserDialog.h"

namespace {

const char* const sDlgInfoEx = "TDlgInfoEx";

struct TZustand
{
    // Not recursive, and therefore never held during Show: code that runs while a request is shown
    // can call these functions without deadlock.
    std::mutex mutex;
    bool bOffen = false;
    bool bAbbruch = false;
    RecDlgProgress rec;
    AnsiString sProgrammVersion;
};

TZustand& Zustand()
{
    static TZustand z;
    return z;
}

// One progress request for the face; answers whether the user asked to stop.
bool Zeige(const RecDlgProgress& rec, int nPosition, const char* sState)
{
    TUserDialogRequest request = NobexDialogsIntern::ProgressAnfrage(rec, nPosition, sState);
    return UserDialogs().Show(request) == IDCANCEL;
}

} // namespace

bool _StartDlgProgress(const RecDlgProgress& rec)
{
    TZustand& z = Zustand();
    // One progress dialog of either kind at a time: a start while one is open is refused and leaves
    // the open one as it is, so that its owner's texts, bar and cancel stay its own.
    if (NobexDialogsIntern::ErweiterterDialogOffen())
        return false;
    {
        std::lock_guard lock(z.mutex);
        // Test and set share one lock, so of two threads starting at once only one gets the
        // dialog.
        if (z.bOffen)
            return false;
        z.bOffen = true;
        z.bAbbruch = false;
        z.rec = rec;
    }
    const bool bAbbruch = Zeige(rec, rec.nPosition, "start");
    if (bAbbruch)
        NobexDialogs::DlgProgressStopPosten(rec);
    std::lock_guard lock(z.mutex);
    z.bAbbruch = z.bAbbruch || bAbbruch;
    return true;
}

bool _SetDlgProgress(const RecDlgProgress& rec, int nPosition)
{
    TZustand& z = Zustand();
    {
        std::lock_guard lock(z.mutex);
        if (!z.bOffen)
            return false;
        // Stop takes no record of its own; it shows the last one stored here, with its position.
        z.rec = rec;
        z.rec.nPosition = nPosition;
    }
    const bool bAbbruch = Zeige(rec, nPosition, "set");
    if (bAbbruch)
        NobexDialogs::DlgProgressStopPosten(rec);
    std::lock_guard lock(z.mutex);
    // The OR keeps an earlier Cancel: a later update answered without one leaves the flag true.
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
        // Cleared before the request goes out, so a second stop returns false and sends nothing.
        z.bOffen = false;
        rec = z.rec;
    }
    Zeige(rec, rec.nPosition, "stop");
    return true;
}

bool _DlgProgressActive()
{
    TZustand& z = Zustand();
    std::lock_guard lock(z.mutex);
    return z.bOffen;
}

bool _DlgProgressAbort()
{
    TZustand& z = Zustand();
    std::lock_guard lock(z.mutex);
    return z.bAbbruch;
}

void SetDlgInfoExProgramVersion(const AnsiString& sVersion)
{
    TZustand& z = Zustand();
    std::lock_guard lock(z.mutex);
    z.sProgrammVersion = sVersion;
}

AnsiString DlgInfoExVersion(const AnsiString& sVersion, int nStellen)
{
    if (nStellen <= 0)
        return sVersion;
    const std::string& s = sVersion.str();
    std::size_t nAb = 0;
    for (int i = 1;; ++i)
    {
        const std::size_t n = s.find('.', nAb);
        if (n == std::string::npos)
            return sVersion;
        if (i == nStellen)
            return AnsiString(s.substr(0, n).c_str());
        nAb = n + 1;
    }
}

int StartDlgInfoEx(HWND hOwner, RecDlgInfoEx rec)
{
    AnsiString sVersion;
    {
        TZustand& z = Zustand();
        std::lock_guard lock(z.mutex);
        sVersion = z.sProgrammVersion;
    }
    TUserDialogRequest request;
    request.eKind = TUserDialogKind::Custom;
    request.sName = sDlgInfoEx;
    request.sCaption = rec.sCaption;
    request.sText = rec.sText;
    request.hOwner = hOwner;
    request.nDefaultAnswer = IDOK;
    // Field names count from 1 while the arrays count from 0, so asText[itOk], index 7, travels as
    // "Text8".
    for (int i = 0; i < 9; ++i)
    {
        request.SetField("Text" + IntToStr(i + 1), rec.asText[i]);
        request.SetField("ModulText" + IntToStr(i + 1), rec.asModulText[i]);
    }
    for (int i = 0; i < 3; ++i)
        request.SetField("Wert" + IntToStr(i + 1), IntToStr(rec.abWert[i]));
    if (rec.bVersion && !sVersion.IsEmpty())
        request.SetField(DlgInfoExField::Version,
                         rec.asText[itVersion] + " " + DlgInfoExVersion(sVersion, rec.abWert[iwVersionStellen]));
    if (rec.abWert[iwInfoEx] != 0)
        request.SetField(DlgInfoExField::InfoEx, rec.asText[itInfoEx]);
    // The file is looked up last, only when the picture is switched on and named.
    if (rec.abWert[iwBild] != 0 && !rec.asText[itBild].IsEmpty() && FileExists(rec.asText[itBild]))
        request.SetField(DlgInfoExField::Picture, rec.asText[itBild]);
    request.SetField(DlgInfoExField::Ok, rec.asText[itOk]);
    return UserDialogs().Show(request);
}
