// RecoFortschritt: the extended progress dialog as the read-out calls it (start, set, stop; its
// cancel button posts WM_USER_PROGRESSSTOPEX to the record's window).
//
// Stands in for the dialog library's extended progress dialog until that has landed: the record
// has its shape, and the calls run on the library's plain progress dialog; a cancel there is
// turned into the posted message, so the read-out sees it exactly as it will see the real one.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

namespace NobexKavReco {

struct RecDlgProgressEx
{
    AnsiString sCaption;
    AnsiString sText;
    int nMinimum = 0;
    int nMaximum = 0;      // the number of steps of the bar
    int nPosition = 0;
    bool bFlag = false;
    HWND hOwner = nullptr; // receives WM_USER_PROGRESSSTOPEX when the user cancels
    int nWert = 1;
    bool bFlag1 = false;
    bool bFlag2 = false;
    bool bFlag3 = false;
};

void _StartDlgProgressEx(RecDlgProgressEx rec);
void _SetDlgProgressEx(int nPosition, const RecDlgProgressEx& rec);
void _StopDlgProgressEx();

} // namespace NobexKavReco
