// The main window's message dispatch: the host messages of the model objects (the device messages go
// to the current instance through TDeviceNachrichtenVerteiler), the project-window list, the view
// refreshes with their guards, and the system messages.
#include "TFormMainKav.h"
#include "NobexLogFkt.h"

#include "MessageBox.h"
#include "NobexHostMessages.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TDeviceNachrichtenVerteiler.h"
#include "TDlgGlobalParameter.h"
#include "TDrawGridSE.h"
#include "TFormMainBearbeitung.h"
#include "TFormVerw.h"
#include "TFormVerwKav.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TUpdateGuard.h"
#include "TZeichensatzLeser.h"
#include "NobexDialogs.h"
#include "Timers.h"
#include "NobexLogFkt.h"

#include <algorithm>

namespace KavConfig {

using namespace NobexBasic;

namespace {

// Resets a guard flag when the handler leaves, also by an exception.
class TWaechter
{
public:
    // Sets the flag whatever it held before, and the destructor clears it without restoring the
    // old value. A handler must therefore test the flag first; a second guard on a flag already
    // set would clear it too early.
    explicit TWaechter(bool& b) : m_b(b)
    {
        LOGFKT("TWaechter::TWaechter");
        m_b = true;
    }
    ~TWaechter()
    {
        LOGFKT("TWaechter::~TWaechter");
        m_b = false;
    }
    // A copy would clear the flag when it dies, while the first guard is still meant to hold it.
    TWaechter(const TWaechter&) = delete;
    TWaechter& operator=(const TWaechter&) = delete;

private:
    bool& m_b;
};

// Only casts and checks nothing. The handlers for destroying and activating look the result up in
// ListFormVerw before they use it as a window.
TFormVerw* AlsFormVerw(LPARAM l) { return reinterpret_cast<TFormVerw*>(l); }

} // namespace

// Compares addresses only and does not dereference p, so a pointer whose object is already gone
// may be passed. The search covers the current device instance alone: null, or a missing instance,
// gives false. It walks the whole list in the worst case.
bool TFormMainKav::IstLebendig(const void* p) const
{
    LOGFKT("TFormMain::IstLebendig");
    if (p == nullptr || AktDevInst == nullptr)
        return false;
    const auto& map = AktDevInst->GetPointerList();
    return std::any_of(map.begin(), map.end(), [p](const auto& e) { return e.second.get() == p; });
}

// Null is allowed and means that there is no current window. Change FormVerw through here, or the
// device instances keep the previous window.
void TFormMainKav::SetAktFormVerw(TFormVerw* pFormVerw)
{
    LOGFKT("TFormMain::SetAktFormVerw");
    FormVerw = pFormVerw;
    // Every instance is told, so that none keeps a window that is gone.
    for (auto& [lId, pInstanz] : MapDevInst)
        if (pInstanz)
            pInstanz->SetFormVerw(pFormVerw);
}

void TFormMainKav::FormVerwEintragen(TFormVerw* pFormVerw)
{
    LOGFKT("TFormMain::FormVerwEintragen");
    ListFormVerw.push_back(pFormVerw);
    // Sorting brings equal pointers together for std::unique, so a window announced twice is kept
    // once: {A, B} plus A becomes {A, A, B} and then {A, B}. The order is by address, so front()
    // is not the oldest window.
    std::sort(ListFormVerw.begin(), ListFormVerw.end());
    ListFormVerw.erase(std::unique(ListFormVerw.begin(), ListFormVerw.end()), ListFormVerw.end());
}

// Tries the current window, then the first of the list, then a new one from FensterErzeugen. The
// result is still null if no factory is set or the factory yields nothing, so callers must test
// it.
TFormVerw* TFormMainKav::FormVerwSicherstellen()
{
    LOGFKT("TFormMain::FormVerwSicherstellen");
    if (FormVerw != nullptr)
        return FormVerw;
    TFormVerw* p = !ListFormVerw.empty() ? ListFormVerw.front() : nullptr;
    if (p == nullptr && FensterErzeugen)
        if ((p = FensterErzeugen(true)) != nullptr)
            FormVerwEintragen(p);
    if (p != nullptr)
        SetAktFormVerw(p);
    return p;
}

void TFormMainKav::AbgleichFormVerw(TFormVerw* pQuelle)
{
    LOGFKT("TFormMain::AbgleichFormVerw");
    if (pQuelle == nullptr)
        return;
    // Walks a copy, since a window that enters or leaves ListFormVerw during the calls would
    // invalidate the iterators. The source window is not skipped here.
    for (TFormVerw* p : std::vector<TFormVerw*>(ListFormVerw))
        p->Abgleich(pQuelle);
}

void TFormMainKav::BuildAllProjectForms()
{
    LOGFKT("TFormMain::BuildAllProjectForms");
    if (AktDevInst == nullptr)
        return;
    TCursorHourGlass Sanduhr;
    for (TFormVerw* p : std::vector<TFormVerw*>(ListFormVerw))
    {
        // The guard lives for one pass of the loop, so each window's update is closed before the
        // next window is rebuilt.
        const TUpdateGuard Update(p);
        p->UpdateSystemNode(AktDevInst->GetPointerList());
    }
}

void TFormMainKav::TimeOutStart(int nFunktion, int /*nTimeout*/)
{
    LOGFKT("TFormMain::TimeOutStart");
    TimeOutFunktion = nFunktion;
}

// Offers the message to the device distributor, the request queue, the host messages and the
// system messages in that order. The first three end the dispatch when they take it; a preview
// click is looked at last.
LRESULT TFormMainKav::Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LOGFKT("TFormMain::Dispatch");
    LRESULT nErgebnis = 0;
    if (TDeviceNachrichtenVerteiler::Verteile(*this, AktDevInst, nMsg, wParam, lParam, nErgebnis))
    {
        // Only the current window's tree is renewed after a device command, while a link below
        // refreshes the view of every listed window.
        if (nMsg == WM_USER_DEVICECOMMAND && AktDevInst && FormVerw)
            FormVerw->UpdateTreeNamesAndIcon();
        // After a link every view shows it.
        if (nMsg == WM_USER_LINKTOSUBGROUP || nMsg == WM_USER_LINKTOINTERNGROUP)
            for (TFormVerw* p : std::vector<TFormVerw*>(ListFormVerw))
                p->AktualisiereAnsicht(nullptr, 0, 0);
        return nErgebnis;
    }
    // Compared with an if because the number is a member variable, and a case label needs a
    // constant.
    if (nMsg == m_nAnfrageMsg)
    {
        RunQueue();
        return 0;
    }
    // Many handled messages return 0, so the result cannot tell whether the message was taken;
    // this flag does.
    bool bBehandelt = false;
    nErgebnis = DispatchHost(nMsg, wParam, lParam, bBehandelt);
    if (bBehandelt)
        return nErgebnis;
    switch (nMsg)
    {
    // A Windows timer repeats until it is killed. The one-time steps (hide, init, open child
    // windows) therefore kill theirs before they work, while the close and autosave timers stay
    // running here.
    case WM_TIMER:
        switch (wParam)
        {
        case tmHideWindow:
            KillTimer(m_hWnd, tmHideWindow);
            HideWindow();
            break;
        case tmTimeoutClose:
            // A visible window is left open, and the timer runs on, so the next tick asks again.
            if (!Visible)
                Close();
            break;
        case tmInit:
            KillTimer(m_hWnd, tmInit);
            Visible = true;
            if (OnFensterSichtbar)
                OnFensterSichtbar();
            break;
        case tmOpenChildWindow:
            KillTimer(m_hWnd, tmOpenChildWindow);
            if (ShowResMon)
                OpenRessourceMonitor();
            if (ShowPreview)
                OpenPreview(true);
            break;
        case tmPreviewUpdate:
            // Restarts its own timer after the update. The tick compiles nothing itself: it notes
            // that the preview is visible, and the idle handler compiles if resources have changed
            // as well.
            TimerPreviewUpdateTimer();
            break;
        case tmAutoSave:
            SaveToFile("0");
            break;
        }
        return 0;
    case WM_CLOSE:
        // Writes the edited device back and hides the window; the window stays.
        if (EditDevInst)
            ApplCloseOrHide(false, false);
        return 1;
    // Windows asks this before it restores a minimized window: 0 refuses, 1 agrees. Without a
    // project window the main window stays minimized.
    case WM_QUERYOPEN:
        if (ListFormVerw.empty())
            return 0;
        for (TFormVerw* p : std::vector<TFormVerw*>(ListFormVerw))
            p->ZeigeMeldungsfenster();
        return 1;
    case WM_ACTIVATEAPP:
        // wParam is nonzero when the program becomes active. The preview then comes forward, and
        // goes behind the other windows when the program loses activation.
        PreviewAktivierung(wParam != 0);
        return 0;
    }
    // A click in the preview: the event's kind and index.
    if (nMsg == WmUserPreview && WmUserPreview != 0)
        PreviewEvent(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT TFormMainKav::DispatchHost(UINT nMsg, WPARAM wParam, LPARAM lParam, bool& bBehandelt)
{
    LOGFKT("TFormMain::DispatchHost");
    // Set in advance so that each early return below counts as handled; only the default branch
    // takes it back.
    bBehandelt = true;
    // The loops over this copy survive a change of ListFormVerw by the calls they make. Cases that
    // add, remove or look up a window work on ListFormVerw itself.
    const std::vector<TFormVerw*> lstFenster = ListFormVerw;
    switch (nMsg)
    {
    case WM_USER_AKTUALISIEREANSICHT:
    {
        TCursorHourGlass Sanduhr;
        // A request that arrives while a refresh is running is dropped, so a refresh that causes
        // the same message does not start itself again.
        if (m_DM.bAnsichtAktualisierung)
            return 0;
        TWaechter w(m_DM.bAnsichtAktualisierung);
        // The other windows come first and get no cell (-1, -1). The current window follows last
        // with the column and row from the message.
        for (TFormVerw* p : lstFenster)
            if (p != FormVerw)
                p->AktualisiereAnsicht(nullptr, -1, -1);
        if (FormVerw)
            FormVerw->AktualisiereAnsicht(nullptr, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    case WM_USER_DATACHANGED:
        m_DM.bDataChanged = true;
        return 0;
    case WM_USER_TIMEOUTSTART:
        TimeOutStart(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_USER_OBJECTTOGRID:
    {
        TCursorHourGlass Sanduhr;
        if (lParam == 0)
            return 0;
        auto* pObjekt = reinterpret_cast<TDataBasis*>(lParam);
        // The pointer is used only after the live check. The answer is 1 even if the object is
        // gone or no window is open; only a null lParam gives 0.
        if (FormVerw && IstLebendig(pObjekt))
            pObjekt->UpdateGrid(FormVerw->GetGrid(), FormVerw->GetListView());
        return 1;
    }
    case WM_USER_LOADCOLOR:
        for (TFormVerw* p : lstFenster)
            p->LoadColor(m_DM.nColorGridCommmon, m_DM.nColorGridTitle, m_DM.nColorGridCell,
                         m_DM.nColorGridCellReadOnly, m_DM.nGitternetzlinien);
        BringToFront();
        return 0;
    case WM_USER_SETACTIVECELL:
    {
        // Without a current window the first of the list is made current, so that the cell has a
        // grid to go to.
        if (FormVerw == nullptr && !lstFenster.empty())
            SetAktFormVerw(lstFenster.front());
        TDrawGridSE* pGrid = FormVerw ? FormVerw->GetGrid() : nullptr;
        if (pGrid && pGrid->bVisible)
        {
            {
                // The inner block ends the guard before Repaint, so repainting and setting the
                // cell come after the resize is closed.
                const TUpdateGuard Update(pGrid);
                pGrid->ResizeAktivFeld();
            }
            pGrid->Repaint();
            pGrid->SetActiveCell(static_cast<int>(wParam), static_cast<int>(lParam));
        }
        return 0;
    }
    case WM_USER_LOADSIZE:
        for (TFormVerw* p : lstFenster)
            p->LoadSize(m_DM.bGridAutoSize, m_DM.nGridColDefSize);
        return 0;
    case WM_USER_UPDATETREENAMES:
    {
        TCursorHourGlass Sanduhr;
        for (TFormVerw* p : lstFenster)
        {
            // The current window gets new names and icons only; the others also have their view
            // refreshed.
            p->UpdateTreeNamesAndIcon();
            if (p == FormVerw)
                continue;
            int nCol = -1;
            int nRow = -1;
            // Keeps each window on its own cell: an active cell (2, 5) is passed on as 2 and 5.
            // Without a grid or an active cell both go back to -1, whatever the failed call left
            // in them.
            if (TDrawGridSE* pGrid = p->GetGrid(); !pGrid || !pGrid->GetActiveCell(nCol, nRow))
                nCol = nRow = -1;
            p->AktualisiereAnsicht(nullptr, nCol, nRow);
        }
        return 0;
    }
    case WM_USER_CHARTABCLOSED:
        CharTabWindow = nullptr;
        if (Zeichentabelle.fnZeigerVergessen)
            Zeichentabelle.fnZeigerVergessen();
        return 0;
    case WM_USER_UNLINKTOSUBGROUP:
        if (AktDevInst)
            ShowMessageBox("Funktion \xFC" "berpr\xFC" "fen",
                       "TFormMain::Dispatch - WM_USER_UNLINKTOSUBGROUP / Zeile: 323", MB_OK | MB_ICONSTOP);
        return 0;
    case WM_USER_PROGRESSSTOP:
        if (lParam != 0)
        {
            // Set before the dialog is stopped, so the abort is already noted when the dialog
            // goes.
            ProgressAbbruch = true;
            _StopDlgProgress();
        }
        return 0;
    case WM_USER_FORMVERWCREATE:
        if (TFormVerw* p = AlsFormVerw(lParam))
            FormVerwEintragen(p);
        return 0;
    case WM_USER_FORMVERWDESTROY:
        if (TFormVerw* p = AlsFormVerw(lParam))
        {
            const auto it = std::find(ListFormVerw.begin(), ListFormVerw.end(), p);
            if (it == ListFormVerw.end())
                return 0;
            // Must come before front() is asked, or the closing window could be chosen again. With
            // {A, B} and A current, B becomes current; with A alone, the current window becomes
            // null.
            ListFormVerw.erase(it);
            if (p == FormVerw)
                SetAktFormVerw(ListFormVerw.empty() ? nullptr : ListFormVerw.front());
        }
        return 0;
    case WM_USER_FORMVERWACTIVATE:
        // Only a window of the list: a window destroyed before its posted message ran is none.
        if (TFormVerw* p = AlsFormVerw(lParam);
            p && std::find(ListFormVerw.begin(), ListFormVerw.end(), p) != ListFormVerw.end())
            SetAktFormVerw(p);
        return 0;
    case WM_USER_ABGLEICHFORMVERW:
        // The flag is shared with WM_USER_TREESORT, so neither message starts a second
        // reconciliation inside a running one.
        if (!m_bAbgleichLaeuft)
        {
            TWaechter w(m_bAbgleichLaeuft);
            AbgleichFormVerw(FormVerw);
        }
        return 0;
    case WM_USER_CHECKDATENSTRUKTUR:
        if (AktDevInst)
            AktDevInst->CheckDatenstruktur(nullptr);
        return 0;
    case WM_USER_AKTUALISIEREANDERE:
    {
        TCursorHourGlass Sanduhr;
        for (TFormVerw* p : lstFenster)
            if (p != FormVerw)
                p->AktualisiereAnsicht(nullptr, -1, -1);
        return 0;
    }
    case WM_USER_TREEUPDATE:
        if (wParam == 1)
        {
            // Held in a member because the hourglass must last from the begin message to the end
            // message. A repeated begin keeps the existing one, and the first end removes it.
            if (!m_pSanduhrTreeUpdate)
                m_pSanduhrTreeUpdate = std::make_unique<TCursorHourGlass>();
            for (TFormVerw* p : lstFenster)
                p->TreeBeginUpdate();
        }
        else
        {
            for (TFormVerw* p : lstFenster)
                p->TreeEndUpdate();
            m_pSanduhrTreeUpdate.reset();
        }
        return 0;
    case WM_USER_UPDATEICON:
        for (TFormVerw* p : lstFenster)
        {
            // Either parameter may be 0, which fails the live check. The check is repeated for
            // each window, in case an object goes while an earlier window is updated.
            if (IstLebendig(reinterpret_cast<void*>(wParam)))
                p->UpdateIcon(reinterpret_cast<TDataBasis*>(wParam));
            if (IstLebendig(reinterpret_cast<void*>(lParam)))
                p->UpdateIcon(reinterpret_cast<TDataBasis*>(lParam));
        }
        return 0;
    case WM_USER_LADEGRUPPENADRESSEN:
        // Sent by the project window while its node lives.
        return TFormMainBearbeitung(*this).LadeGruppenAdressen(reinterpret_cast<TDataBasis*>(lParam)) ? 1 : 0;
    case WM_USER_OPENPROJEKTIERUNGSFENSTER:
        if (TAction* a = m_DM.FindeAktion("AProjektierungsfenster"))
            a->Execute();
        return 0;
    case WM_USER_SETSTATUSBAR:
        SetStatusBar(static_cast<int>(wParam), static_cast<int>(lParam), "");
        return 0;
    case WM_USER_TREESORT:
    {
        TCursorHourGlass Sanduhr;
        // The windows are reconciled before they are sorted. If a reconciliation is already
        // running, only the sorting is done.
        if (!m_bAbgleichLaeuft)
        {
            TWaechter w(m_bAbgleichLaeuft);
            AbgleichFormVerw(FormVerw);
        }
        // An object that is gone sorts nothing; 0 sorts below the first root node.
        auto* pObjekt = reinterpret_cast<TDataBasis*>(lParam);
        // Null needs its own test, because IstLebendig answers false for it although it is a valid
        // request here.
        if (pObjekt == nullptr || IstLebendig(pObjekt))
            for (TFormVerw* p : ListFormVerw)
                p->TreeSort(pObjekt, wParam != 0);
        return 0;
    }
    case WM_USER_RESSOURCENCHANGED:
        // The idle handler compiles the preview once this flag and PreviewShown are both set, and
        // then clears the status panel set here.
        m_DM.bResourcesChanged = true;
        SetStatusBar(6, 1, "");
        return 0;
    case WM_USER_GETHIGHACCESS:
        return m_DM.bHighAccess ? 1 : 0;
    case WM_USER_SETCHARTABWINDOW:
        CharTabWindow = reinterpret_cast<void*>(lParam);
        return 0;
    case WM_USER_UPDATEPREVIEWCHARDATA:
        if (AktDevInst && AktDevInst->GetZeichensatzStream())
        {
            TStringList Texte;
            m_DM.LoadZeichentabellenTexte(&Texte);
            // Reading starts at the stream's current position, so an earlier read would otherwise
            // leave little or nothing to load.
            AktDevInst->GetZeichensatzStream()->SetPosition(0);
            NobexKavPreview::_LoadS19StreamToMap(AktDevInst->GetZeichensatzStream(), AktDevInst->GetZeichenMap(),
                                                 &Texte);
        }
        return 0;
    case WM_USER_SELECTNODE:
        if (FormVerw && IstLebendig(reinterpret_cast<void*>(lParam)))
            FormVerw->SelectNode(reinterpret_cast<TDataBasis*>(lParam));
        return 0;
    case WM_USER_GETSHOWGLOBALPARAMETERTAG:
        return m_DM.bShowGlobalParameterTag ? 1 : 0;
    case WM_USER_GLOBALPARAMETERINITDATA:
        // The open global-parameter dialog rebuilds its grid outside the grid's own event.
        if (DlgGlobalParameter)
        {
            TCursorHourGlass Sanduhr;
            DlgGlobalParameter->InitData(static_cast<int>(wParam), static_cast<int>(lParam));
        }
        return 0;
    case WM_USER_PROGRESSSTOPEX:
        // The stop button of the read-out's progress dialog.
        if (AktAuslesung)
            AktAuslesung->Abbrechen();
        return 0;
    case WM_USER_PREVIEWMESSAGE:
        // A wParam of 0 sets the preview's key layout again; other values do nothing.
        PreviewMessage(wParam, lParam);
        return 0;
    default:
        bBehandelt = false;
        return 0;
    }
}

} // namespace KavConfig
