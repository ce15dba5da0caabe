// TFormMainKav: the main window's core - host window of the model objects, the link to the
// engineering tool with its request handlers, the device instances with the current one, the
// timers, opening and closing devices, the auto-save copy and the list of devices not closed.
//
// Threads: everything runs on the thread that constructed the object (the GUI thread). The link
// calls the request events on its workers; each event hands its whole work to the GUI thread
// through one queue and waits for the answer there. A request that arrives while a handler runs,
// also inside the nested loop of a box or progress dialog, waits until that handler returned.
// An exception leaving a handler is shown and the request answered 0.
//
// Window state: headless, the window is a flag (shown, hidden, minimised, maximised); the project
// windows are an interface that the windows module fills in; without one their operations do
// nothing. Further project windows are made by FensterErzeugen, which the windows module sets; headless
// it stays empty and no window is made.
#pragma once

#include "AnsiString.h"
#include "VclFileIo.h"
#include "TDownloadAblauf.h"
#include "TRekoAblauf.h"
#include "TFormMain.h"
#include "TImportErgebnis.h"
#include "TProgrammSperre.h"
#include "TStatusBar.h"
#include "TUlvoReport.h"
#include "WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TDrawGridSE;
class TMemoryStream;
class TStringList;

class TCursorHourGlass;

namespace EtsBridge {
class TEts2Cdi_Extended1;
struct DAL_DEVICE;
struct DAL_DEVICE_PARAM;
struct tagEIB_BASE_PROGRAMMING;
struct tagETSINFO;
}

namespace KavConfig {

class TDMKav;
class TDeviceInstanzKav;
class TDlgGlobalParameter;
class TFormMainBearbeitung;
class TFormVerwKav;
class TRbgPreviewControl;
struct tagRecRessourcenStatus;
struct tagRecDeviceEtsInfo;

// Window states as the settings store them.
class TFensterZustand
{
public:
    enum Enum
    {
        fzNormal = 0,
        fzMinimiert = 1,
        fzMaximiert = 2
    };
};

class TFormMainKav : public TFormMain
{
public:
    // Timer ids of the main window's timers.
    enum TTimer : UINT_PTR
    {
        tmHideWindow = 1,
        tmTimeoutClose = 2,
        tmInit = 3,
        tmOpenChildWindow = 4,
        tmAutoSave = 5,
        tmPreviewUpdate = 6
    };

    // Construction and creation: settings, the link for the module name, its events, the timers.
    TFormMainKav(TDMKav& DM, const AnsiString& sModulName);
    ~TFormMainKav() override;
    TFormMainKav(const TFormMainKav&) = delete;
    TFormMainKav& operator=(const TFormMainKav&) = delete;

    // TFormMain
    HWND GetHandle() const override { return m_hWnd; }
    EtsBridge::TEts2Cdi* GetEts2Cdi() const override;
    // True once the tool that started the program is gone (the link's end; GetEts2Cdi is null then).
    bool IsEts2Weg() const;
    TDM& GetDM() const override;
    std::vector<TFormVerw*> GetFormVerwListe() const override { return ListFormVerw; }
    bool IsApplication8263(long lEtsDeviceId) override;
    // Every project window adds the missing nodes of a new group address's levels.
    void CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis* pMain, NobexUlvoEts::TUlvoGrpAdrBasis* pMiddle,
                                 NobexUlvoEts::TUlvoGrpAdrBasis* pSub) override;
    // The current project window adds the new object's node under its parent's; true in every case.
    bool MakeNode(NobexBasic::TDataBasis* pOrdner, NobexBasic::TDataBasis* pObjekt, int nSichtbar) override;
    void SetStatusBar(int nArt, int nWert, const AnsiString& sText) override;
    void UpdateStatusBar() override;

    // The request handlers, on the GUI thread.
    void OnCdiCreateDevice(bool& bSendReturn, int& nResult, long lDeviceId, long lMode);
    void OnCdiDeleteDevice(bool& bSendReturn, int& nResult, long lDeviceId);
    void OnCdiEditParameters(bool& bSendReturn, int& nResult, long lDeviceId);
    void OnCdiEditObject(bool& bSendReturn, int& nResult, long lDeviceObjectId);
    void OnCdiLinkObjToSubGroup(bool& bSendReturn, int& nResult);
    void OnCdiUnlinkObjFromSubGroup(bool& bSendReturn, int& nResult, long lDeviceId, long lSubGroupId);
    void OnWmUserSvStop();
    // Download (TFormMain_Download.cpp): the request, the compile step (pSimulation null for a
    // download) and the two commands of the download menu, which do nothing.
    void OnCdiDoDownload2(bool& bSendReturn, int& nResult, void* pWndSupport, long lDeviceId,
                          unsigned short wNewPhysAddr, unsigned short wOldPhysAddr,
                          const EtsBridge::tagEIB_BASE_PROGRAMMING& Prog, unsigned short wMode);
    bool Compiler(TDownloadZiel* pZiel, KavCompiler::TSimulationsDaten* pSimulation);
    // The download menu's two commands: nothing beyond their trace.
    void ComSetup();
    void ComDownload();
    // The target-system object and the compiler of a download; tests put stand-ins here.
    TDownloadNachbarn DownloadNachbarn = TDownloadNachbarn::Echt();

    // Reconstruct and print requests (TFormMain_Reko.cpp).
    void OnCdiDoReconstruct(bool& bSendReturn, int& nResult, long lDeviceId, long lValue8, long lMode,
                            const AnsiString& sPath);
    void OnCdiDoPrint(bool& bSendReturn, int& nResult);
    // The reconstruction menu's commands on the current device (false without one). ReadDeviceImage:
    // the panel read out into sFile (asked for with bAsk, else the device's default image), the
    // success box only when asked. ReconstructDeviceImage: the image rebuilt (asked for with bAsk),
    // for ETS2 imported into the project, for the menu replacing the device's data, every project
    // window's tree waiting meanwhile. ReconstructDevice: both after the question, without asking
    // for files. RecoDataPrintToFile: the current project window's tree into a chosen text file.
    bool ReadDeviceImage(bool bAsk, AnsiString& sFile);
    // The communication read-out of the reconstruct request's mode 0: the image into the folder of
    // sPath (its name left in sPath), the communication file beside it; lValue8 is not read.
    bool ReadDeviceCommunicationImage(AnsiString& sPath, long lValue8);
    bool ReconstructDeviceImage(bool bAsk, AnsiString sFile, bool bEts);
    void ReconstructDevice();
    bool RecoDataPrintToFile();
    // The read-out object and the reconstruction driver; tests put stand-ins here.
    TRekoNachbarn RekoNachbarn = TRekoNachbarn::Echt();
    // The running read-out, null outside one; WM_USER_PROGRESSSTOPEX cancels it.
    TRekoAuslesung* AktAuslesung = nullptr;

    // Export, import and copy (TFormMainKav_Transport.cpp): the tool's three requests and the menu
    // commands Import and Export. A request for the device open for editing answers 0 and touches
    // nothing; a request for another device leaves the edited one current.
    void OnCdiExportDevice(bool& bSendReturn, int& nResult, long lDeviceId, TStringList* pDateien);
    void OnCdiImportDevice(bool& bSendReturn, int& nResult, long lDeviceId);
    void OnCdiCopyDevice(bool& bSendReturn, int& nResult, long lNewDeviceId, long lSourceDeviceId, bool bFlag);
    bool ImportDevice(long lDeviceId);
    bool CopyDevice(long lNewDeviceId, long lSourceDeviceId, bool bFlag);
    void Export();
    void Import();
    // The import options dialog, then DateiImportieren with its choice; cancelled: nothing changed.
    TImportErgebnis::Enum DatenImport(const AnsiString& sDatei);
    // Replaces the current device's data by a file in the blob text form: the whole file is read
    // first (a damaged one changes nothing), the windows wait, the device imports it, the windows
    // follow; the result box unless the user cancelled. The menu import and the restore of the
    // auto-save copy.
    TImportErgebnis::Enum DateiImportieren(const AnsiString& sDatei, bool bMitGruppenAdressen);

    bool EtsVersionCheck();
    // [Debug] ShowStartParam set: the module name of the command line is shown.
    void ZeigeStartParameter();
    // A check point of a long operation: whether the user stopped its progress dialog (the dialog's
    // stop, posted to this window, is taken first).
    bool ProgressAbgebrochen();
    bool CreateDevice(const EtsBridge::DAL_DEVICE& Device);
    bool SetDevice(long lDeviceId, bool bFenster);
    bool OpenUlvoVisible(long lDeviceId);
    bool DeleteDevice(long lDeviceId);
    void ApplCloseOrHide(bool bClose, bool bVerwerfen);
    bool SetParamDeviceIdToEts(long lDeviceId);
    // The value of the device's parameter "DeviceId" (the id it had when it was exported).
    bool GetParamDeviceIdFromEts(long lDeviceId, long& lWert);
    bool ResetEtsParFlag();
    // The device's records into sPfad ("0" or empty: the auto-save copy). A name the program forms
    // (the auto-save and export copies) replaces a link at it; the user's (a file dialog's) follows it.
    bool SaveToFile(const AnsiString& sPfad, VclFileIo::TNameOf::TEnum eName = VclFileIo::TNameOf::Program);
    // The backup of another device's blob (global parameters): the stream into the file, folders made.
    bool SaveGlobalParameterToFile(TMemoryStream* pStream, const AnsiString& sDatei);
    // The global-parameter dialog for the object of the selected node of the current project window;
    // nothing without link, device or selection. The open dialog is kept in DlgGlobalParameter.
    void CreateDlgGlobalParameter();
    // A device's blob was written by another road: a loaded instance of it (never the current or the
    // edited one) would write the old blob back, so it goes.
    void DropStaleInstance(long lDeviceId);
    // The language dialog over the languages of [Sprache]; a change closes the program at the end of
    // the editing instead of hiding it.
    void Spracheinstellung();
    // The options dialog over the current device (none without one); cell editing ends first.
    void Optionen();
    void RecoveryCheck(bool bOeffnen, long lDeviceId);
    void RestoreSaveCopy();
    void GetRegData();
    void SetRegData();
    // [Ets] keys, the group-address level count of ETS2's INI file, the ETS-side switch.
    void GetEtsRegData();
    void SetTimerAutoSave(bool bStart);
    // Stops the auto-save timer for one scope (bStoppen false: leaves it as it is) and starts it again
    // on every exit, also when an error is raised, so that a change under way is not saved half done
    // and the saving does not stay off afterwards.
    class TAutoSavePause
    {
    public:
        explicit TAutoSavePause(TFormMainKav& Main, bool bStoppen = true);
        ~TAutoSavePause();
        TAutoSavePause(const TAutoSavePause&) = delete;
        TAutoSavePause& operator=(const TAutoSavePause&) = delete;

    private:
        TFormMainKav& m_Main;
    };
    void TimerTimeoutCloseStart();
    void HideWindow();
    void RestoreWindow();
    // Closes the main window: the message loop ends.
    void Close();
    // The main window became active: the current project window's message window is shown. (The
    // state is taken from MainState when the window is restored, not on every activation, which
    // would undo a state the user just gave it.)
    void FormActivate();
    // The main window to the front of the desktop (OnNachVorne; nothing headless).
    void BringToFront();
    // The floating property grid: the selected object of the current project window builds its rows
    // and handlers into it (the same grid every time, emptied of the last object's rows and handlers
    // first); the windows module floats it at the cursor. The object is remembered: when it goes (its
    // instance tells, ObjekteGehen) or the windows are emptied, the grid is emptied of its rows and
    // handlers and OnSchwebendesGridLeer hides the window, so that nothing calls an object that is gone.
    void PropertyGrid();
    void SchwebendesGridLeeren();
    void ObjekteGehen(const TDeviceInstanz& Instanz, const NobexBasic::TDataBasis* pObjekt) override;
    std::unique_ptr<TDrawGridSE> SchwebendesGrid;
    std::function<void(TDrawGridSE&)> OnSchwebendesGrid;
    std::function<void()> OnSchwebendesGridLeer;
    // The object and its instance whose rows the floating grid shows; null when it shows none.
    const NobexBasic::TDataBasis* pSchwebendesObjekt = nullptr;
    const TDeviceInstanz* pSchwebendeInstanz = nullptr;
    // Every project window's grid cleared and its tree emptied (before the instance they show goes).
    void FensterLeeren();

    // The window procedure (TFormMain_Dispatch.cpp): device messages to the current instance, the
    // host messages of the model objects, the system messages. A posted object pointer is used only
    // while it names a live object of the current device.
    LRESULT Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Every project window takes over the source window's tree; nothing for null.
    void AbgleichFormVerw(TFormVerw* pQuelle);
    // The current project window; every device instance is told.
    void SetAktFormVerw(TFormVerw* pFormVerw);
    // Lists a project window once (the list is kept sorted by identity).
    void FormVerwEintragen(TFormVerw* pFormVerw);
    // Without a current project window: the first listed one becomes current, or, when none is listed,
    // FensterErzeugen makes one with the main window as host, which is listed and becomes current.
    // The current window afterwards (null headless, where no window is made).
    TFormVerw* FormVerwSicherstellen();
    // Every project window rebuilds its tree from the current device; nothing without one.
    void BuildAllProjectForms();
    // Records the function code only; no time-out runs.
    void TimeOutStart(int nFunktion, int nTimeout);
    // Whether p is a model object of the current device instance (compared by address only).
    bool IstLebendig(const void* p) const;
    // The menu captions and the tool bars' texts.
    void LadeTexte();
    // Tools menu item n: opens [Tools] ToolFile<n> with ToolParam<n>; nothing when the file is empty.
    void ClickMenuTool(int nTag);
    // The message loop until the window is closed; an exception that reaches it is shown
    // (ApplicationEventsException) and the program ends (0).
    int MessageLoop();
    // An exception that left the message loop or a command of the main window (sSender the class of
    // the object that reported it): shown with its class and sender; then the application ends
    // (WM_QUIT for the loop).
    void UnbehandelteAusnahme(const AnsiString& sSender, std::exception_ptr pAusnahme);
    // The box text of an unhandled exception: the message, its class, the reporting object's class
    // and the time stamp.
    static AnsiString ExceptionText(const AnsiString& sMeldung, const AnsiString& sKlasse,
                                    const AnsiString& sSender, const AnsiString& sZeitStempel);
    void ApplicationEventsException(const AnsiString& sSender, const std::exception& e);

    // Status bar (TFormMainKav_StatusBar.cpp): the resource gauges and the activity texts.
    static constexpr std::uint32_t clGaugeGruen = 0x00FF00;
    static constexpr std::uint32_t clGaugeGelb = 0x00FFFF;
    static constexpr std::uint32_t clGaugeRot = 0x0000FF;
    void CreateProgressStatusBar();
    void DeleteProgressStatusBar();
    void InitPanelAtStatusBar(TGaugePanel& Panel);
    void InitProgBarAtStatusBar(TCGauge& Gauge, TGaugePanel& Panel);
    // Steps 3 to 5 of UpdateStatusBar with the figures read.
    void ZeigeRessourcen(const tagRecRessourcenStatus& Status);
    void UpdateColorProgBars(unsigned int nGrpAdr, unsigned int nVerbindungen, unsigned int nObjekte,
                             unsigned int nTimer, unsigned int nRamBytes, unsigned int nRamBits,
                             unsigned int nEepromBytes, unsigned int nEepromBits);
    // Opens nothing (the resource monitor is not part of this program).
    void OpenRessourceMonitor();
    // Green below 80 percent, yellow below 90, red from 90 (percent cut off); a limit of 0 is red
    // once anything is used.
    static std::uint32_t GaugeFarbe(unsigned int nWert, unsigned int nGrenze);

    // Printing (TFormMainKav_Drucken.cpp): the page preview and the print of the current project
    // window's tree with the device's header; without a project window or device nothing happens.
    void SeitenVorschau();
    void Drucken();
    void MakeDrucken(NobexReport::TRecReportInfo Info);
    // The actions APrint and APrintPreview: every grid's cell editing ends, then the print.
    void DruckAktion(bool bVorschau);
    // "Projekt: p" CR LF "Gerät: n, Phys.Adr.: a", with a description CR LF "[d]" (its line breaks
    // as blanks).
    static AnsiString DruckKopf(const tagRecDeviceEtsInfo& Info);

    // The device id held by the instance's system object; 0 without.
    static long DeviceIdOf(TDeviceInstanzKav* pInstanz);
    // "2004-03-05 06:07:08,009": local time; the last field holds the hundredths of the second.
    static AnsiString ZeitStempel();
    static AnsiString ZeitStempel(int nJahr, int nMonat, int nTag, int nStunde, int nMinute, int nSekunde,
                                  int nHundertstel);
    // Shows an exception that left a handler or the loop (the application's exception box).
    void ShowException(const AnsiString& sMeldung);
    // The box of an exception that left the start of the program: "stamp:" and a line break before
    // the message of a known exception, "stamp", a line break and "Unknown Exception" for any other.
    static AnsiString StartExceptionText(const AnsiString& sZeitStempel, const AnsiString& sMeldung, bool bBekannt);
    static void ShowStartException(const AnsiString& sMeldung, bool bBekannt);

    AnsiString ModulName;
    UINT WmUserPreview = 0;
    unsigned short EtsMinVersion[4] = {1, 2, 0, 101};
    std::map<long, std::unique_ptr<TDeviceInstanzKav>> MapDevInst;
    TDeviceInstanzKav* AktDevInst = nullptr;
    // The device being edited (window shown, the tool waiting); null while none is.
    TDeviceInstanzKav* EditDevInst = nullptr;
    // The global-parameter dialog while it is open.
    TDlgGlobalParameter* DlgGlobalParameter = nullptr;
    std::vector<TFormVerw*> ListFormVerw;
    TFormVerw* FormVerw = nullptr;
    DWORD TimeoutCloseInterval = 1800000;
    long DeleteDeviceId = -1;
    bool ProgressAbbruch = false;
    int MainState = TFensterZustand::fzNormal;
    int WindowState = TFensterZustand::fzMinimiert;
    bool Visible = false;
    bool ShowPreview = false;
    bool ShowResMon = false;
    bool CdiLinkObjToSubGroup = false;
    bool SaveRecoDataInFile = true;
    bool MenueReadAndReconstructDeviceImage = false;
    bool Closed = false;
    // The application title and the window caption of the device set last.
    AnsiString Title;
    AnsiString Caption = "FormMain";
    // The window's bounds (headless: kept for the settings).
    int Top = 0;
    int Left = 0;
    int Height = 480;
    int Width = 640;
    bool AlleRessourcenInStatusbarAnzeigen = false;
    // The items of the tools menu, by tag; empty while [Options] ToolAccess is off.
    std::vector<AnsiString> ToolMenue;
    bool ToolMenueVisible = false;
    // Menu items and tool bars by name: caption, enabled, visible (set by LadeTexte and FormCreate).
    struct TMenuePunkt
    {
        AnsiString sCaption;
        bool bEnabled = true;
        bool bVisible = true;
    };
    std::map<std::string, TMenuePunkt> Menue;
    // The status bar's model; the GUI draws it.
    TStatusBar StatusBar;
    // Whether the preview control exists and shows itself; unset while there is none.
    std::function<bool()> IsPreviewVisible;
    // The last print's report object (until the next print or the end); the tree icons it draws.
    std::unique_ptr<NobexReport::TUlvoReport> Report;
    NobexReport::TImageList ReportBilder;
    // The character-set editor's table window while it is open.
    void* CharTabWindow = nullptr;
    // The character-set editor's window functions, set by the windows module; headless they stay
    // unset and the command opens nothing.
    struct TZeichentabelle
    {
        std::function<void(HWND hCaller, TMemoryStream* pCharSet, TStringList* pTexte)> fnOeffnen;
        std::function<void(void* pFenster)> fnNachVorne;
        std::function<void(HWND hCaller)> fnLoeschen;
        std::function<void()> fnZeigerVergessen;
    } Zeichentabelle;
    // The command ACharTab: the open table comes to the front, otherwise the device's font opens.
    void OpenCharTab();
    // The preview (TFormMainKav_Vorschau.cpp): the host of the preview control, made by the first
    // opening and kept until the end; null before and after a failed opening.
    std::unique_ptr<TRbgPreviewControl> RbgPreviewControl;
    // Set while the control shows itself after UpdatePreview; with the data module's
    // resources-changed flag it asks the idle handler for a refresh.
    bool PreviewShown = false;
    // Whether the preview can be shown: the windows module sets it; headless the preview commands
    // open nothing.
    bool PreviewVerfuegbar = false;
    // bNurDisplay has no effect: the control has no display-only mode to be told of.
    void OpenPreview(bool bNurDisplay);
    void ClosePreview();
    void UpdatePreview(bool bForce);
    // Compiles the current device for the preview and sends its eight parts; after a failed compile
    // nothing is sent and the preview keeps the last good data.
    void RefreshPreview();
    void SetPreviewHexString(std::uint8_t nPart, TMemoryStream* pStream);
    void SetPreviewTasten();
    // A click in the preview (kind 1 key, 2 LED, 3 line): the current project window selects the
    // object behind it.
    void PreviewEvent(int nArt, int nIndex);
    void PreviewMessage(WPARAM wParam, LPARAM lParam);
    void TimerPreviewUpdateTimer();
    // The update timer with the interval of the settings, running while the preview is open and the
    // automatic update is on.
    void PreviewTimerEinstellen();
    // The application became idle: the pending refresh of the preview; true when it ran.
    bool ApplicationEvents1Idle();
    // WM_ACTIVATEAPP: the preview window follows the application to the front or to the back.
    void PreviewAktivierung(bool bAktiv);
    // The key-layout value of the preview for a panel of that many keys; 0 when there is none.
    static int PreviewTastenLayout(int nTasten);
    // A failed call of the control: its error text in a box captioned pszOrt.
    void PreviewFehler(const char* pszOrt);

    // The glyph pictures the last print was given, by position in the character set.
    const NobexReport::MCharBitmaps& ReportZeichen() const { return m_mapReportZeichen; }
    int TimeOutFunktion = 0;
    // Called each time the editing window has become visible (the headless user script runs here).
    std::function<void()> OnFensterSichtbar;
    // Brings the main window to the front; the windows module sets it.
    std::function<void()> OnNachVorne;
    // Makes a further project window (bMitHost: the main window is its host window) and returns its data
    // side; the windows module owns the window. Empty headless.
    std::function<TFormVerwKav*(bool bMitHost)> FensterErzeugen;
    // The answer to ETS2 at the end of the editing: the link's ReturnToEts (false: the link refused
    // it). Tests put a refusing link here.
    std::function<bool(int nWert)> ReturnToEts;
    // The ETS information: the link's GetEtsInfo (false: the link gave none; an error of the link
    // passes). Tests put a link here that gives none.
    std::function<bool(EtsBridge::tagETSINFO& Info)> LiesEtsInfo;
    // The editing commands whose actions the data module runs (bound at construction).
    TFormMainBearbeitung& Bearbeitung() { return *m_pBearbeitung; }

private:
    friend class TFormMainDownloadHost;
    friend class TFormMainRekoHost;
    struct TAuftrag
    {
        std::function<void(bool&, int&)> fnArbeit;
        bool bSendReturn = true;
        int nResult = 0;
        bool bFertig = false;
    };
    // Worker side: queues the work for the GUI thread and waits for its flag and result.
    void Uebergabe(bool& bSendReturn, int& nResult, std::function<void(bool&, int&)> fnArbeit);
    // GUI side: runs the queued requests one after the other, unless a handler is running.
    void RunQueue();
    // False (after a box naming the file and why) when the module profile exists but does not read.
    bool ModulProfilLesbar();
    void Fertig(const std::shared_ptr<TAuftrag>& pAuftrag);
    void StartLog();
    // The device's parameter record "DeviceId"; the box with sCaption when it has none.
    bool FindeParamDeviceId(long lDeviceId, EtsBridge::DAL_DEVICE_PARAM& Rec, const char* pszCaption);
    // Whether the device is the one open for editing: its map entry, or its system object's id.
    bool IstBearbeitet(long lDeviceId) const;
    // The instance of an import or copy request, made current: the table's, or a new one entered
    // into the table; null for an entry without an instance.
    TDeviceInstanzKav* AnfrageInstanz(const EtsBridge::DAL_DEVICE& Device);
    // After an import or copy step: the conversion marks the instance set while reading, then the
    // object names.
    void NachImport(TDeviceInstanzKav& Instanz);
    // After a request for another device: the edited device is current again.
    void RestoreEdited();
    // After a request whose handler an exception left: RestoreEdited and the idle-close timer.
    void NachAbgebrochenerAnfrage();

    TDMKav& m_DM;
    HWND m_hWnd = nullptr;
    std::unique_ptr<TFormMainBearbeitung> m_pBearbeitung;
    std::unique_ptr<EtsBridge::TEts2Cdi_Extended1> m_pEts2Cdi;
    // The hold on the program folder; without it every request is answered 0.
    std::unique_ptr<TProgrammSperre> m_pSperre;
    UINT m_nAnfrageMsg = 0;
    std::mutex m_mtx;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<TAuftrag>> m_Warteschlange;
    bool m_bEnde = false;
    bool m_bHandlerLaeuft = false;
    // IsApplication8263 per device id, for the running request.
    std::map<long, bool> m_mapApplication8263;
    // Guard of the project-window synchronisation (one handler at a time); the view refresh's guard is
    // the data module's view-refresh flag.
    bool m_bAbgleichLaeuft = false;
    // The hourglass between the begin and the end of a bulk tree update.
    std::unique_ptr<TCursorHourGlass> m_pSanduhrTreeUpdate;
    LRESULT DispatchHost(UINT nMsg, WPARAM wParam, LPARAM lParam, bool& bBehandelt);
    // The stream into the file (missing folders made); the boxes of a failure. True when written.
    // pszStream names the stream in the trace lines; bNochmal: when making the folders raises an
    // error, the file is written once more anyway.
    bool SchreibeDatei(const TMemoryStream& Stream, const AnsiString& sZiel, const char* pszStream, bool bNochmal,
                       VclFileIo::TNameOf::TEnum eName);
    // The device's glyphs as 6 x 10 pictures for the print.
    NobexReport::MCharBitmaps m_mapReportZeichen;
};

} // namespace KavConfig
