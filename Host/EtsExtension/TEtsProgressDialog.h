// TEtsProgressDialog: ETS2's progress meter of one request: its texts, a position, the abort flag.
//
// Three text lines: the meter's text (line 0) and its text lines 1 and 2.
// Two ways to make it:
//   - around a meter the caller opened (TEts2Cdi::CoMeterDlgOpen): the caller also closes it;
//   - with the window value of a request: the dialog opens a meter of its own at its first use
//     (EtsShowMeter or any text or position) and closes it in its destructor.
// Failures of the link are not the request's failures: a text or position that cannot be shown is
// dropped, and an abort flag that cannot be read counts as not set. Once ETS2 reported an abort the
// flag stays set for the dialog's life. One dialog per request, on the GUI thread.
#pragma once

#include "AnsiString.h"

namespace EtsBridge {
class TEts2Cdi;
}

class TEtsProgressDialog
{
public:
    // Kind of a meter the dialog opens itself (ETS2's meter for an import or create request).
    static constexpr int nEigeneMeterArt = 2;

    TEtsProgressDialog(EtsBridge::TEts2Cdi* pLink, long lMeter);
    TEtsProgressDialog(EtsBridge::TEts2Cdi* pLink, void* pWndSupport);
    ~TEtsProgressDialog();
    TEtsProgressDialog(const TEtsProgressDialog&) = delete;
    TEtsProgressDialog& operator=(const TEtsProgressDialog&) = delete;

    // The meter's text, its text line 1 and its text line 2 (the meter's lines 0, 1 and 2).
    void EtsMeterSetText(const AnsiString& sText);
    void EtsMeterSetText1(const AnsiString& sText);
    void EtsMeterSetText2(const AnsiString& sText);
    void EtsMeterSetPosition(unsigned short wPosition);
    // Opens the dialog's own meter when it has none yet; the flag has no further meaning here.
    void EtsShowMeter(bool bFlag);
    // True once the user asked ETS2 to abort the request (asks ETS2 by a call).
    bool EtsGetAbortFlag();
    // The same without a call, from ETS2's notice of the abort that the link keeps: cheap enough to
    // be asked for every byte of a long pass.
    bool EtsAbortNotified();

    long GetMeter() const { return m_lMeter; }

    // Closes the meter lMeter of the link. Never throws, so that a destructor may call it: a link
    // that is gone (ETS2 ended or was killed) took its meters with it.
    static void SchliesseMeter(EtsBridge::TEts2Cdi* pLink, long lMeter) noexcept;

private:
    bool EnsureMeter();
    void SetLine(int nLine, const AnsiString& sText);

    EtsBridge::TEts2Cdi* m_pLink;
    long m_lMeter = 0;
    bool m_bEigenerMeter = false;
    bool m_bOeffnenVersucht = false;
    bool m_bAbgebrochen = false;
};
