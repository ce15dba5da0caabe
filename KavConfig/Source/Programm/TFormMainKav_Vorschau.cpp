// The main window's side of the preview: opening and closing the preview control, feeding it the
// compiled parts, the key layout, the clicks in the preview and the refresh at idle time.
#include "TFormMainKav.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "KavCompiler.h"
#include "MessageBox.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TFormVerw.h"
#include "TMemoryStream.h"
#include "TRbgPreviewControl.h"
#include "Timers.h"
#include "WindowPos.h"
#include "NobexLogFkt.h"

#include <sstream>
#include <string>
#include "KavKonstanten.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {

// The parts of the preview compile in the order the control takes them: the control's part number
// and the simulation stream that holds it.
struct TVorschauTeil
{
    std::uint8_t nPart;
    int nStream;
};
constexpr TVorschauTeil aVorschauTeile[] = {{0, 3}, {16, 4}, {17, 5}, {24, 7}, {30, 6}, {25, 10}, {26, 9}, {27, 8}};

// The data module's z-order value as a window to insert after.
HWND ZOrderFenster(int nWert)
{
    switch (nWert)
    {
    case -1: return HWND_TOPMOST;
    case -2: return HWND_NOTOPMOST;
    default: return HWND_TOP;
    }
}

} // namespace

int TFormMainKav::PreviewTastenLayout(int nTasten)
{
    LOGFKT("TFormMain::PreviewTastenLayout");
    switch (nTasten)
    {
    case 2: return 4;
    case 4: return 22;
    case 6: return 211;
    case 8: return 1111;
    default: return 0;
    }
}

void TFormMainKav::PreviewFehler(const char* pszOrt)
{
    LOGFKT("TFormMain::PreviewFehler");
    AnsiString sFehler;
    RbgPreviewControl->GetErrorText(sFehler);
    ShowMessageBox(sFehler, pszOrt, MB_OK);
}

void TFormMainKav::OpenPreview(bool /*bNurDisplay*/)
{
    LOGFKT("TFormMain::OpenPreview");
    if (!PreviewVerfuegbar)
        return;
    try
    {
        if (!RbgPreviewControl)
        {
            TRbgPreviewControl::TEinstellungen Einstellungen{
                [this](const char* sKey, int nDefault) { return m_DM.ReadNumber(sIniPreview, sKey, nDefault); },
                [this](const char* sKey, int nWert) { m_DM.WriteNumber(sIniPreview, sKey, nWert); }};
            RbgPreviewControl = std::make_unique<TRbgPreviewControl>(m_hWnd, WmUserPreview, std::move(Einstellungen));
        }
        SetPreviewTasten();
        RbgPreviewControl->EnableContextMenu(false);
        RbgPreviewControl->ShowPreview(true);
        UpdatePreview(true);
        HWND hVorschau = nullptr;
        if (RbgPreviewControl->GetDlgHandle(hVorschau) == 0)
            SetWindowPos(hVorschau, ZOrderFenster(m_DM.nPreviewZOrder), 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        else
            PreviewFehler("TFormMain::OpenPreview");
        if (m_DM.bPreviewUpdateAutomaticEnabled && m_DM.nPreviewUpdateTime > 0)
            SetTimer(m_hWnd, tmPreviewUpdate, static_cast<UINT>(m_DM.nPreviewUpdateTime));
        m_DM.Aktion("APreview").bChecked = true;
        m_DM.Aktion("AUpdatePreview").bEnabled = true;
    }
    catch (const Exception& e)
    {
        // The next opening starts from scratch.
        RbgPreviewControl.reset();
        ShowMessageBox(e.Message, "TFormMain::OpenPreview", MB_OK);
    }
}

void TFormMainKav::ClosePreview()
{
    LOGFKT("TFormMain::ClosePreview");
    if (!RbgPreviewControl)
        return;
    try
    {
        RbgPreviewControl->ShowPreview(false);
        PreviewShown = false;
        m_DM.Aktion("APreview").bChecked = false;
        SetStatusBar(6, 0, "");
        KillTimer(m_hWnd, tmPreviewUpdate);
        m_DM.Aktion("AUpdatePreview").bEnabled = false;
    }
    catch (const Exception& e)
    {
        ShowMessageBox(e.Message, "TFormMain::ClosePreview", MB_OK);
    }
}

void TFormMainKav::UpdatePreview(bool bForce)
{
    LOGFKT("TFormMain::UpdatePreview");
    if (!RbgPreviewControl)
        return;
    bool bSichtbar = false;
    if (RbgPreviewControl->IsVisible(bSichtbar) != 0)
    {
        PreviewFehler("TFormMain::UpdatePreview");
        bSichtbar = false;
    }
    if (bSichtbar)
    {
        PreviewShown = true;
        if (bForce)
            m_DM.bResourcesChanged = true;
    }
}

bool TFormMainKav::ApplicationEvents1Idle()
{
    LOGFKT("TFormMain::ApplicationEvents1Idle");
    if (!PreviewShown || !m_DM.bResourcesChanged)
        return false;
    PreviewShown = false;
    m_DM.bResourcesChanged = false;
    SetStatusBar(6, 0, "");
    RefreshPreview();
    return true;
}

void TFormMainKav::RefreshPreview()
{
    LOGFKT("TFormMain::RefreshPreview");
    TCursorHourGlass Sanduhr;
    // Without a device there is nothing to compile; the preview keeps what it shows.
    if (!AktDevInst)
        return;
    // Once the tool that started the program is gone there is no link to compile through; the
    // preview keeps what it shows. A link that never connected is refused by the target system,
    // which the catch below takes.
    if (IsEts2Weg())
        return;
    const bool b8263 = IsApplication8263(AktDevInst->GetEtsDeviceId());
    SetStatusBar(5, 1, "");
    if (RbgPreviewControl)
    {
        bool bGesendet = false;
        try
        {
            KavCompiler::TSimulationsDaten Simulation;
            std::unique_ptr<TDownloadZiel> pZiel =
                DownloadNachbarn.fnZielsystem(GetEts2Cdi(), AktDevInst->GetEtsDeviceParam(), b8263);
            // A failed compile leaves some parts new and some old: nothing is sent then, the
            // compiler's own messages have said why.
            if (Compiler(pZiel.get(), &Simulation))
            {
                for (const TVorschauTeil& Teil : aVorschauTeile)
                    SetPreviewHexString(Teil.nPart, Simulation.Stream(Teil.nStream));
                bGesendet = true;
            }
        }
        catch (const std::exception&)
        {
            // The preview shows what it received.
        }
        if (bGesendet)
        {
            RbgPreviewControl->ShowPreview(false);
            RbgPreviewControl->ShowPreview(true);
        }
    }
    SetStatusBar(5, 0, "");
}

void TFormMainKav::SetPreviewHexString(std::uint8_t nPart, TMemoryStream* pStream)
{
    LOGFKT("TFormMain::SetPreviewHexString");
    if (!RbgPreviewControl)
        return;
    HRESULT hr;
    if (pStream)
    {
        std::istringstream Text(std::string(static_cast<const char*>(pStream->Memory()),
                                            static_cast<std::size_t>(pStream->Size())));
        hr = RbgPreviewControl->SetParametersHexString(nPart, &Text);
    }
    else
        hr = RbgPreviewControl->SetParametersHexString(nPart, nullptr);
    if (hr < 0)
        PreviewFehler("TFormMain::SetPreviewHexString");
}

void TFormMainKav::SetPreviewTasten()
{
    LOGFKT("TFormMain::SetPreviewTasten");
    if (!RbgPreviewControl || !AktDevInst)
        return;
    const int nLayout = PreviewTastenLayout(AktDevInst->GetAnzahlTastenFromInternalTsModul());
    if (nLayout == 0)
        return;
    if (RbgPreviewControl->SetButtonConfig(nLayout) != 0)
        PreviewFehler("TFormMain::SetPreviewTasten");
}

void TFormMainKav::PreviewEvent(int nArt, int nIndex)
{
    LOGFKT("TFormMain::PreviewEvent");
    if (!AktDevInst)
        return;
    NobexBasic::TDataBasis* pObjekt = AktDevInst->GetEventData(static_cast<unsigned int>(nArt), nIndex);
    if (pObjekt && FormVerw)
        FormVerw->SelectNode(pObjekt);
}

void TFormMainKav::PreviewMessage(WPARAM wParam, LPARAM /*lParam*/)
{
    LOGFKT("TFormMain::PreviewMessage");
    if (wParam == 0)
        SetPreviewTasten();
}

void TFormMainKav::TimerPreviewUpdateTimer()
{
    LOGFKT("TFormMain::TimerPreviewUpdateTimer");
    KillTimer(m_hWnd, tmPreviewUpdate);
    UpdatePreview(false);
    SetTimer(m_hWnd, tmPreviewUpdate, static_cast<UINT>(m_DM.nPreviewUpdateTime));
}

void TFormMainKav::PreviewTimerEinstellen()
{
    LOGFKT("TFormMain::PreviewTimerEinstellen");
    KillTimer(m_hWnd, tmPreviewUpdate);
    if (m_DM.bPreviewUpdateAutomaticEnabled && m_DM.nPreviewUpdateTime > 0 && RbgPreviewControl &&
        m_DM.Aktion("APreview").bChecked)
        SetTimer(m_hWnd, tmPreviewUpdate, static_cast<UINT>(m_DM.nPreviewUpdateTime));
}

void TFormMainKav::PreviewAktivierung(bool bAktiv)
{
    LOGFKT("TFormMain::PreviewAktivierung");
    if (!RbgPreviewControl)
        return;
    HWND hVorschau = nullptr;
    if (RbgPreviewControl->GetDlgHandle(hVorschau) != 0)
    {
        PreviewFehler("TFormMain::Dispatch");
        hVorschau = nullptr;
    }
    HWND hNach = HWND_BOTTOM;
    if (bAktiv)
        hNach = m_DM.Aktion("AAlwaysOnTop").bChecked ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(hVorschau, hNach, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

} // namespace KavConfig
