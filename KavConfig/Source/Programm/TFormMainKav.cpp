// The main window's core: start, request handlers with the hand-over, opening and closing devices,
// auto-save and recovery, settings, dispatch.
#include "TFormMainKav.h"

#include "DlgSprache.h"
#include "Exception.h"
#include "GeraeteAnzeige.h"
#include "IniFile.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexDialogs.h"
#include "TDlgProgressLauf.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "Paths.h"
#include "SysUtils.h"
#include "Process.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDlgGlobalParameter.h"
#include "TDlgMyInputQuery.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TDisplay.h"
#include "TDrawGridSE.h"
#include "TFormMainBearbeitung.h"
#include "TFormVerw.h"
#include "TFormVerwKav.h"
#include "TDeviceNachrichtenVerteiler.h"
#include "TEts2Cdi_Extended1.h"
#include "TDlgOptionen.h"
#include "TEtsProfile.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TEtsProgressDialog.h"
#include "TMemoryStream.h"
#include "TTreeViewModel.h"
#include "TMyRegistry.h"
#include "TObjektBasis.h"
#include "TRbgPreviewControl.h"
#include "TStringList.h"
#include "TUlvoEtsDevice.h"
#include "TUpdateGuard.h"
#include "TWindowManager.h"
#include "Timers.h"
#include "VclFileIo.h"

#include <algorithm>
#include <chrono>
#include <cxxabi.h>
#include <ctime>
#include <filesystem>
#include <sstream>
#include "KavKonstanten.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {


std::vector<AnsiString> KommaListe(const AnsiString& s)
{
    std::vector<AnsiString> lst;
    std::stringstream ss(s.str());
    std::string sTeil;
    while (std::getline(ss, sTeil, ','))
        if (!AnsiString(sTeil.c_str()).Trim().IsEmpty())
            lst.push_back(AnsiString(sTeil.c_str()).Trim());
    return lst;
}

AnsiString KommaText(const std::vector<AnsiString>& lst)
{
    AnsiString s;
    for (std::size_t i = 0; i < lst.size(); ++i)
        s += (i ? "," : "") + lst[i];
    return s;
}

// The file's date as " mmmm d, yyyy , hh:mm" with the German month names.
AnsiString DateiDatum(const AnsiString& sDatei)
{
    static const char* const aMonat[] = {"Januar", "Februar", "M\xE4rz",    "April",   "Mai",      "Juni",
                                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(NativePath(sDatei), ec);
    if (ec)
        return "";
    const auto tSystem = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        t - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t tt = std::chrono::system_clock::to_time_t(tSystem);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char a[64];
    std::snprintf(a, sizeof a, " %s %d, %04d , %02d:%02d", aMonat[tm.tm_mon], tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min);
    return a;
}

} // namespace

TFormMainKav::TFormMainKav(TDMKav& DM, const AnsiString& sModulName) : ModulName(sModulName), m_DM(DM)
{
    LOGFKT("TFormMain::TFormMain");
    WmUserPreview = RegisterWindowMessage("sWmUserPreview" + ModulName);
    m_nAnfrageMsg = RegisterWindowMessage("KavConfigAnfrage" + ModulName);
    m_hWnd = CreateStandInWindow([this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) { return Dispatch(nMsg, wParam, lParam); },
                                 "TFormMain");

    // FormCreate. The program folder (settings, auto-save copies) belongs to one running program: a
    // second start on it reads and writes nothing there and answers every request 0.
    m_pSperre = std::make_unique<TProgrammSperre>(ChangeFileExt(DM.GetIniFileName(), ".lock"));
    if (!m_pSperre->IstGehalten())
        ShowMessageBox((m_pSperre->GetHalter() != 0
                        ? Ansi("Das Programm läuft bereits mit diesem Programmordner (Prozess ") +
                              AnsiString(m_pSperre->GetHalter()) + ")"
                        : Ansi("Der Programmordner kann nicht gesperrt werden: ") + m_pSperre->GetFehler()) +
                       "\n" + m_pSperre->GetDatei() + Ansi("\nAnfragen werden abgewiesen."),
                   "KavConfig", MB_OK | MB_ICONSTOP);
    DM.OnZugriffGeaendert = [this] { BuildAllProjectForms(); };
    if (m_pSperre->IstGehalten())
        GetRegData();
    WindowState = TFensterZustand::fzMinimiert;
    Visible = false;
    LadeTexte();
    // Without a module name on the command line the user names it; the edited name counts whatever
    // the button.
    if (ModulName.IsEmpty())
    {
        TDlgMyInputQuery Dlg(m_hWnd, "Devicetype", "Set module name, e.g. 317_ID", &ModulName, true);
        Dlg.ShowModal();
        ModulName = Dlg.GetEditText();
    }
    m_pEts2Cdi = std::make_unique<EtsBridge::TEts2Cdi_Extended1>(this, ModulName, false);
    EtsBridge::TEts2Cdi_Extended1& L = *m_pEts2Cdi;
    ReturnToEts = [&L](int nWert) { return L.ReturnToEts(nWert); };
    LiesEtsInfo = [&L](EtsBridge::tagETSINFO& Info) { return L.GetEtsInfo(Info); };
    L.OnCdiCreateDevice = [this](bool& b, int& n, DWORD, long lId, long lMode, const AnsiString&) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiCreateDevice(b2, n2, lId, lMode); });
    };
    L.OnCdiDeleteDevice = [this](bool& b, int& n, DWORD, long lId) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiDeleteDevice(b2, n2, lId); });
    };
    L.OnCdiEditParameters = [this](bool& b, int& n, DWORD, long lId) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiEditParameters(b2, n2, lId); });
    };
    L.OnCdiEditObject = [this](bool& b, int& n, DWORD, unsigned short, long lObj) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiEditObject(b2, n2, lObj); });
    };
    L.OnCdiLinkObjToSubGroup = [this](bool& b, int& n, DWORD, unsigned short, long, unsigned short, long) {
        Uebergabe(b, n, [this](bool& b2, int& n2) { OnCdiLinkObjToSubGroup(b2, n2); });
    };
    L.OnCdiUnlinkObjFromSubGroup = [this](bool& b, int& n, DWORD, unsigned short, long lId, unsigned short,
                                          long lSub) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiUnlinkObjFromSubGroup(b2, n2, lId, lSub); });
    };
    L.OnCdiDoDownload2 = [this](bool& b, int& n, DWORD, void* pWnd, long lId, unsigned short wNeu,
                                unsigned short wAlt, EtsBridge::tagEIB_BASE_PROGRAMMING Prog, unsigned short wMode) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiDoDownload2(b2, n2, pWnd, lId, wNeu, wAlt, Prog, wMode); });
    };
    L.OnCdiExportDevice = [this](bool& b, int& n, DWORD, long lId, TStringList* pDateien) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiExportDevice(b2, n2, lId, pDateien); });
    };
    L.OnCdiImportDevice = [this](bool& b, int& n, DWORD, long lId) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiImportDevice(b2, n2, lId); });
    };
    L.OnCdiCopyDevice = [this](bool& b, int& n, DWORD, long lNeu, long lQuelle, bool bFlag) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiCopyDevice(b2, n2, lNeu, lQuelle, bFlag); });
    };
    L.OnCdiDoReconstruct = [this](bool& b, int& n, DWORD, long lId, long lWert8, long lMode, const AnsiString& sPfad) {
        Uebergabe(b, n, [=, this](bool& b2, int& n2) { OnCdiDoReconstruct(b2, n2, lId, lWert8, lMode, sPfad); });
    };
    L.OnCdiDoPrint = [this](bool& b, int& n, DWORD, unsigned short, long) {
        Uebergabe(b, n, [this](bool& b2, int& n2) { OnCdiDoPrint(b2, n2); });
    };
    L.OnWmUserSvStop = [this] { OnWmUserSvStop(); };

    // The actions of the editing commands.
    // Back to the tool and saving now end the cell editing first: the copy holds what was typed.
    DM.Aktion("ABeenden").fnHandler = [this] {
        m_pBearbeitung->DeactivateActiveGridCell();
        ApplCloseOrHide(false, false);
    };
    DM.Aktion("AVerwerfen").fnHandler = [this] { ApplCloseOrHide(true, true); };
    DM.Aktion("AAutoSave").fnHandler = [this] {
        m_pBearbeitung->DeactivateActiveGridCell();
        SaveToFile("0");
    };
    DM.Aktion("ARestoreSaveCopy").fnHandler = [this] {
        m_pBearbeitung->DeactivateActiveGridCell();
        RestoreSaveCopy();
    };
    DM.Aktion("APrint").fnHandler = [this] { DruckAktion(false); };
    DM.Aktion("AImport").fnHandler = [this] { Import(); };
    DM.Aktion("AExport").fnHandler = [this] {
        m_pBearbeitung->DeactivateActiveGridCell();
        Export();
    };
    DM.Aktion("APrintPreview").fnHandler = [this] { DruckAktion(true); };
    DM.Aktion("AGlobalParameter").fnHandler = [this] { CreateDlgGlobalParameter(); };
    DM.Aktion("ASprache").fnHandler = [this] { Spracheinstellung(); };
    DM.Aktion("AOption").fnHandler = [this] { Optionen(); };
    DM.Aktion("ATreeSort").fnHandler = [this] { PostMessage(m_hWnd, NobexBasic::WM_USER_TREESORT, 1, 0); };
    DM.Aktion("ADeviceHelp").fnHandler = [this] { m_DM.OpenHelpFile(m_hWnd); };
    DM.Aktion("ACharTab").fnHandler = [this] { OpenCharTab(); };
    DM.Aktion("AReconstructDevice").fnHandler = [this] { ReconstructDevice(); };
    DM.Aktion("AReadDeviceImage").fnHandler = [this] {
        AnsiString sDatei;
        ReadDeviceImage(true, sDatei);
    };
    DM.Aktion("AReconstructDeviceImage").fnHandler = [this] { ReconstructDeviceImage(true, AnsiString(), false); };
    DM.Aktion("ARecoDataPrintToFile").fnHandler = [this] { RecoDataPrintToFile(); };
    // The preview commands. APreview has turned its check over before its handler runs.
    DM.Aktion("APreview").fnHandler = [this] {
        TDMKav& D = m_DM;
        D.Aktion("AShowDisplayOnly").bChecked = false;
        if (D.Aktion("APreview").bChecked)
            OpenPreview(true);
        else
            ClosePreview();
        // A failed opening leaves no preview: the command offers the opening again.
        const bool bOffen = D.Aktion("APreview").bChecked && RbgPreviewControl != nullptr;
        D.Aktion("APreview").bChecked = bOffen;
        D.Aktion("AUpdatePreview").bEnabled = bOffen;
        D.Aktion("APreview").sCaption = GetKavText(bOffen ? 9423 : 9291);
    };
    DM.Aktion("AUpdatePreview").fnHandler = [this] { UpdatePreview(true); };
    DM.Aktion("AAlwaysOnTop").fnHandler = [this] {
        TAction& a = m_DM.Aktion("AAlwaysOnTop");
        a.bChecked = !a.bChecked;
        m_DM.nPreviewZOrder = a.bChecked ? -1 : -2;
        OpenPreview(false);
    };
    DM.Aktion("AShowDisplayOnly").fnHandler = [this] {
        TAction& a = m_DM.Aktion("AShowDisplayOnly");
        a.bChecked = !a.bChecked;
        OpenPreview(true);
    };
    DM.Aktion("APreviewLittleMode").fnHandler = [this] {
        m_DM.Aktion("AShowDisplayOnly").bChecked = true;
        OpenPreview(true);
    };
    DM.Aktion("APreviewClose").fnHandler = [this] { ClosePreview(); };
    IsPreviewVisible = [this] {
        bool bSichtbar = false;
        return RbgPreviewControl && RbgPreviewControl->IsVisible(bSichtbar) == 0 && bSichtbar;
    };
    m_pBearbeitung = std::make_unique<TFormMainBearbeitung>(*this);
    m_pBearbeitung->BindeAktionen(DM);
    // The download menu's two commands end the cell editing first.
    DM.Aktion("AComSetup").fnHandler = [this] {
        m_pBearbeitung->DeactivateActiveGridCell();
        ComSetup();
    };
    DM.Aktion("ADownload").fnHandler = [this] {
        m_pBearbeitung->DeactivateActiveGridCell();
        ComDownload();
    };
    DM.Aktion("AProperty").fnHandler = [this] { PropertyGrid(); };

    // The reconstruction menu: hidden; its image items only with the setting.
    Menue["MRekonstruktion"].bEnabled = Menue["MRekonstruktion"].bVisible = false;
    for (const char* s : {"MReadDeviceImage", "MReconstructDeviceImage"})
        Menue[s].bEnabled = Menue[s].bVisible = MenueReadAndReconstructDeviceImage;
    Menue["MRecoDataPrintToFile"].bVisible = MenueReadAndReconstructDeviceImage;
    Menue["MTool"].bVisible = ToolMenueVisible;

    TimeoutCloseInterval = 1800000;
    SetTimer(m_hWnd, tmHideWindow, 1);
    TimerTimeoutCloseStart();
    CreateProgressStatusBar();
}

TFormMainKav::~TFormMainKav()
{
    LOGFKT("TFormMain::~TFormMain");
    {
        // Workers still waiting get no answer: the tool is not answered for them.
        std::lock_guard<std::mutex> lock(m_mtx);
        m_bEnde = true;
        for (auto& p : m_Warteschlange)
        {
            p->bSendReturn = false;
            p->bFertig = true;
        }
        m_Warteschlange.clear();
    }
    m_cv.notify_all();
    // The preview goes while the window it reports to still exists.
    RbgPreviewControl.reset();
    // The instances go next; the floating grid's window may be gone already.
    OnSchwebendesGridLeer = nullptr;
    SchwebendesGridLeeren();
    AktDevInst = nullptr;
    EditDevInst = nullptr;
    MapDevInst.clear();
    m_pEts2Cdi.reset();
    _CloseLogFkt();
    DeleteProgressStatusBar();
    DestroyWindow(m_hWnd);
}

// A link that is not (or no longer) connected counts as none for the device instance.
EtsBridge::TEts2Cdi* TFormMainKav::GetEts2Cdi() const
{
    LOGFKT("TFormMain::GetEts2Cdi");
    return m_pEts2Cdi && m_pEts2Cdi->IsInOrder() ? m_pEts2Cdi.get() : nullptr;
}
bool TFormMainKav::IsEts2Weg() const
{
    LOGFKT("TFormMain::IsEts2Weg");
    return m_pEts2Cdi && m_pEts2Cdi->IsEts2Weg();
}
TDM& TFormMainKav::GetDM() const
{
    LOGFKT("TFormMain::GetDM");
    return m_DM;
}

// --- Hand-over.

void TFormMainKav::Uebergabe(bool& bSendReturn, int& nResult, std::function<void(bool&, int&)> fnArbeit)
{
    LOGFKT("TFormMain::Uebergabe");
    if (!m_pSperre->IstGehalten())
    {
        bSendReturn = true;
        nResult = 0;
        return;
    }
    auto p = std::make_shared<TAuftrag>();
    p->fnArbeit = std::move(fnArbeit);
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        if (m_bEnde)
        {
            bSendReturn = false;
            return;
        }
        m_Warteschlange.push_back(p);
    }
    PostMessage(m_hWnd, m_nAnfrageMsg);
    std::unique_lock<std::mutex> lock(m_mtx);
    m_cv.wait(lock, [&] { return p->bFertig; });
    bSendReturn = p->bSendReturn;
    nResult = p->nResult;
}

void TFormMainKav::Fertig(const std::shared_ptr<TAuftrag>& pAuftrag)
{
    LOGFKT("TFormMain::Fertig");
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        pAuftrag->bFertig = true;
    }
    m_cv.notify_all();
}

void TFormMainKav::RunQueue()
{
    LOGFKT("TFormMain::RunQueue");
    if (m_bHandlerLaeuft)
        return;   // runs when the running handler returned
    m_bHandlerLaeuft = true;
    for (;;)
    {
        std::shared_ptr<TAuftrag> p;
        {
            std::lock_guard<std::mutex> lock(m_mtx);
            if (m_Warteschlange.empty() || m_bEnde)
                break;
            p = m_Warteschlange.front();
            m_Warteschlange.pop_front();
        }
        bool bSendReturn = true;
        int nResult = 0;
        m_mapApplication8263.clear();
        try
        {
            if (ModulProfilLesbar())
                p->fnArbeit(bSendReturn, nResult);
        }
        catch (const std::exception& e)
        {
            ApplicationEventsException("TFormMain", e);
            bSendReturn = true;
            nResult = 0;
            NachAbgebrochenerAnfrage();
        }
        catch (...)
        {
            ShowException("Unknown Exception");
            bSendReturn = true;
            nResult = 0;
            NachAbgebrochenerAnfrage();
        }
        p->bSendReturn = bSendReturn;
        p->nResult = nResult;
        Fertig(p);
    }
    m_bHandlerLaeuft = false;
}

// A module profile that exists but does not read would give every setting of the request its
// default and keep none of its writes: the request is refused (answered 0), the box names the file.
bool TFormMainKav::ModulProfilLesbar()
{
    LOGFKT("TFormMain::ModulProfilLesbar");
    EtsBridge::TEts2Cdi* pCdi = GetEts2Cdi();
    if (!pCdi)
        return true;
    const AnsiString sFehler = ProfileFileError(pCdi->GetProfileFileName());
    if (sFehler.IsEmpty())
        return true;
    MessageBox(m_hWnd, "Das Modulprofil kann nicht gelesen werden; der Auftrag wird abgewiesen.\n" + sFehler,
               "Modulprofil", MB_OK | MB_ICONSTOP);
    return false;
}

AnsiString TFormMainKav::ZeitStempel(int nJahr, int nMonat, int nTag, int nStunde, int nMinute, int nSekunde,
                                     int nHundertstel)
{
    LOGFKT("TFormMainKav::ZeitStempel");
    char a[64];
    std::snprintf(a, sizeof a, "%04d-%02d-%02d %02d:%02d:%02d,%03d", nJahr, nMonat, nTag, nStunde, nMinute, nSekunde,
                  nHundertstel);
    return a;
}

AnsiString TFormMainKav::ZeitStempel()
{
    LOGFKT("TFormMain::ZeitStempel");
    const auto t = std::chrono::system_clock::now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The hundredths of the second, as the class library's time gives them: 000 to 099.
    const int nHundertstel = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000 / 10);
    return ZeitStempel(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, nHundertstel);
}

AnsiString TFormMainKav::ExceptionText(const AnsiString& sMeldung, const AnsiString& sKlasse,
                                       const AnsiString& sSender, const AnsiString& sZeitStempel)
{
    LOGFKT("TFormMain::ExceptionText");
    return sMeldung + "\n\nErrorType: " + sKlasse + "\nSender: " + sSender + "\nDate/Time: " + sZeitStempel;
}

void TFormMainKav::ApplicationEventsException(const AnsiString& sSender, const std::exception& e)
{
    LOGFKT("TFormMain::ApplicationEventsException");
    // The class name without its namespaces, as the box names it.
    std::string sKlasse = typeid(e).name();
    int nStatus = 0;
    if (char* p = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &nStatus))
    {
        sKlasse = p;
        std::free(p);
    }
    if (const auto n = sKlasse.rfind("::"); n != std::string::npos)
        sKlasse = sKlasse.substr(n + 2);
    const auto* pVcl = dynamic_cast<const Exception*>(&e);
    ShowMessageBox(ExceptionText(pVcl ? pVcl->Message : AnsiString(e.what()), sKlasse.c_str(), sSender, ZeitStempel()),
               "KavConfig", MB_OK | MB_ICONERROR);
}

void TFormMainKav::ShowException(const AnsiString& sMeldung)
{
    LOGFKT("TFormMain::ShowException");
    ShowMessageBox(ExceptionText(sMeldung, "Unknown Exception", "TApplication", ZeitStempel()), "KavConfig",
               MB_OK | MB_ICONERROR);
}

AnsiString TFormMainKav::StartExceptionText(const AnsiString& sZeitStempel, const AnsiString& sMeldung, bool bBekannt)
{
    LOGFKT("TFormMain::StartExceptionText");
    return bBekannt ? sZeitStempel + ":\n" + sMeldung : sZeitStempel + "\nUnknown Exception";
}

void TFormMainKav::ShowStartException(const AnsiString& sMeldung, bool bBekannt)
{
    LOGFKT("TFormMain::ShowStartException");
    MessageBox(nullptr, StartExceptionText(ZeitStempel(), sMeldung, bBekannt), "KavConfig", MB_OK | MB_ICONERROR);
}

int TFormMainKav::MessageLoop()
{
    LOGFKT("TFormMainKav::MessageLoop");
    // After the box the application ends.
    try
    {
        return RunMessageLoop();
    }
    catch (...)
    {
        UnbehandelteAusnahme("TApplication", std::current_exception());
    }
    return 0;
}

void TFormMainKav::UnbehandelteAusnahme(const AnsiString& sSender, std::exception_ptr pAusnahme)
{
    LOGFKT("TFormMainKav::UnbehandelteAusnahme");
    try
    {
        std::rethrow_exception(pAusnahme);
    }
    catch (const std::exception& e)
    {
        ApplicationEventsException(sSender, e);
    }
    catch (...)
    {
        ShowMessageBox(ExceptionText("Unknown Exception", "Unknown Exception", sSender, ZeitStempel()), "KavConfig",
                   MB_OK | MB_ICONERROR);
    }
    PostQuitMessage(0);
}

void TFormMainKav::StartLog()
{
    LOGFKT("TFormMain::StartLog");
    if (m_DM.bLogStart)
        _InitLogFkt(m_pEts2Cdi.get(), m_DM.nPriority, m_DM.nLogFreigabe, m_DM.bLogTime, "");
}

void TFormMainKav::NachAbgebrochenerAnfrage()
{
    LOGFKT("TFormMain::NachAbgebrochenerAnfrage");
    // What a handler's end does that an exception skipped: the edited device current again (its
    // window's edits reach it), the idle close running again - it closes only a hidden program.
    RestoreEdited();
    TimerTimeoutCloseStart();
}

void TFormMainKav::RestoreEdited()
{
    LOGFKT("TFormMain::RestoreEdited");
    if (EditDevInst)
        AktDevInst = EditDevInst;
}

long TFormMainKav::DeviceIdOf(TDeviceInstanzKav* pInstanz)
{
    LOGFKT("TFormMain::DeviceIdOf");
    if (!pInstanz)
        return 0;
    if (auto* p = dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(pInstanz->GetDevice()))
        return p->GetDeviceNr();
    return 0;
}

// --- Tree nodes of new objects and group addresses, carried out by the editing commands.

bool TFormMainKav::MakeNode(NobexBasic::TDataBasis* pOrdner, NobexBasic::TDataBasis* pObjekt, int nSichtbar)
{
    LOGFKT("TFormMain::MakeNode");
    return TFormMainBearbeitung(*this).MakeNode(pOrdner, pObjekt, nSichtbar != 0);
}

void TFormMainKav::CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis* pMain,
                                           NobexUlvoEts::TUlvoGrpAdrBasis* pMiddle,
                                           NobexUlvoEts::TUlvoGrpAdrBasis* pSub)
{
    LOGFKT("TFormMain::CreateGroupAddressNodes");
    TFormMainBearbeitung(*this).CreateGroupAddressNodes(pMain, pMiddle, pSub);
}

// --- Timers and window.

void TFormMainKav::TimerTimeoutCloseStart()
{
    LOGFKT("TFormMain::TimerTimeoutCloseStart");
    SetTimer(m_hWnd, tmTimeoutClose, TimeoutCloseInterval);
}

void TFormMainKav::SetTimerAutoSave(bool bStart)
{
    LOGFKT("TFormMain::SetTimerAutoSave");
    if (bStart && m_DM.bAutoSave && m_DM.nAutoSaveMinuten > 0)
        SetTimer(m_hWnd, tmAutoSave,
                 static_cast<UINT>(std::min(m_DM.nAutoSaveMinuten, TDMKav::nAutoSaveMinutenHoechstens)) * 60000u);
    else
        KillTimer(m_hWnd, tmAutoSave);
}

TFormMainKav::TAutoSavePause::TAutoSavePause(TFormMainKav& Main, bool bStoppen) : m_Main(Main)
{
    LOGFKT("TAutoSavePause::TAutoSavePause");
    if (bStoppen)
        m_Main.SetTimerAutoSave(false);
}

TFormMainKav::TAutoSavePause::~TAutoSavePause()
{
    LOGFKT("TAutoSavePause::~TAutoSavePause");
    m_Main.SetTimerAutoSave(true);
}

void TFormMainKav::HideWindow()
{
    LOGFKT("TFormMain::HideWindow");
    Visible = false;
}

void TFormMainKav::RestoreWindow()
{
    LOGFKT("TFormMain::RestoreWindow");
    // Maximised or normal: a minimised state (a settings file edited by hand) shows the window normal.
    WindowState = MainState == TFensterZustand::fzMaximiert ? TFensterZustand::fzMaximiert : TFensterZustand::fzNormal;
}

void TFormMainKav::Close()
{
    LOGFKT("TFormMain::Close");
    if (Closed)
        return;
    Closed = true;
    Visible = false;
    PostQuitMessage(0);
}

// --- Requests.

bool TFormMainKav::EtsVersionCheck()
{
    LOGFKT("TFormMain::EtsVersionCheck");
    EtsBridge::tagETSINFO Info;
    // An error of the link leaves the check and its handler; the request queue shows it and
    // answers the request with 0.
    if (!m_pEts2Cdi || !LiesEtsInfo(Info))
        return false;
    const unsigned short a[4] = {HIWORD(Info.dwVersionMS), LOWORD(Info.dwVersionMS), HIWORD(Info.dwVersionLS),
                                 LOWORD(Info.dwVersionLS)};
    for (int i = 0; i < 4; ++i)
        if (a[i] != EtsMinVersion[i])
            return a[i] > EtsMinVersion[i];
    return true;
}

void TFormMainKav::OnCdiEditParameters(bool& bSendReturn, int& nResult, long lDeviceId)
{
    LOGFKT("TFormMain::OnCdiEditParameters");
    DeleteDeviceId = -1;
    bSendReturn = true;
    nResult = 0;
    if (!EtsVersionCheck())
        return;
    if (EditDevInst)
    {
        // One device is edited at a time; the tool waits for its answer.
        return;
    }
    StartLog();
    KillTimer(m_hWnd, tmTimeoutClose);
    if (OpenUlvoVisible(lDeviceId))
    {
        m_DM.bDataChanged = false;
        nResult = 1;
        bSendReturn = false;
        return;
    }
    _CloseLogFkt();
    TimeoutCloseInterval = 1000;
    TimerTimeoutCloseStart();
}

void TFormMainKav::OnCdiCreateDevice(bool& bSendReturn, int& nResult, long lDeviceId, long lMode)
{
    LOGFKT("TFormMain::OnCdiCreateDevice");
    DeleteDeviceId = -1;
    bSendReturn = true;
    nResult = 0;
    if (!EtsVersionCheck())
        return;
    StartLog();
    if (lMode == -2)
    {
        const long lMeter = m_pEts2Cdi->CoMeterDlgOpen(m_hWnd, 2);
        {
            TEtsProgressDialog Dlg(m_pEts2Cdi.get(), lMeter);
            m_pEts2Cdi->CoMeterSetCaption(lMeter, GetKavText(9098));
            Dlg.EtsMeterSetText(GetKavText(9030));
        }
        m_pEts2Cdi->CoMeterDlgClose(lMeter);
        nResult = 1;
        return;
    }
    KillTimer(m_hWnd, tmTimeoutClose);
    if (EditDevInst && DeviceIdOf(EditDevInst) == lDeviceId)
        nResult = 0;   // the device being edited is not created anew
    else
    {
        EtsBridge::DAL_DEVICE Device;
        if (m_pEts2Cdi->DalGetDeviceData(3, lDeviceId, -1, -1, -1, -1, &Device) != 0)
            ShowMessageBox("TFormMain::OnCdiCreate::DalGetDeviceData", "Fehler", MB_OK);
        else
            nResult = CreateDevice(Device) ? 1 : 0;
        RestoreEdited();
    }
    TimerTimeoutCloseStart();
    // The device being edited keeps its auto-save and its changed mark.
    if (!EditDevInst)
    {
        SetTimerAutoSave(false);
        m_DM.bDataChanged = false;
    }
}

void TFormMainKav::OnCdiDeleteDevice(bool& bSendReturn, int& nResult, long lDeviceId)
{
    LOGFKT("TFormMain::OnCdiDeleteDevice");
    StartLog();
    bSendReturn = true;
    nResult = 0;
    // Not under the open window: the instance the request's id names in the map, or whose device
    // carries that id.
    if (IstBearbeitet(lDeviceId))
        return;
    DeleteDeviceId = lDeviceId;
    DeleteDevice(lDeviceId);
    RecoveryCheck(false, lDeviceId);
    RestoreEdited();
    if (!EditDevInst)
    {
        m_DM.bDataChanged = false;
        SetTimerAutoSave(false);
    }
}

void TFormMainKav::OnCdiEditObject(bool& bSendReturn, int& nResult, long lDeviceObjectId)
{
    LOGFKT("TFormMain::OnCdiEditObject");
    DeleteDeviceId = -1;
    bSendReturn = true;
    nResult = 0;
    if (!EtsVersionCheck() || EditDevInst)
        return;
    StartLog();
    KillTimer(m_hWnd, tmTimeoutClose);
    EtsBridge::DAL_DEVICE_OBJECT Rec;
    long lDeviceId = 0;
    if (m_pEts2Cdi->DalGetDeviceObjectData(3, lDeviceObjectId, -1, &Rec) == 0)
        lDeviceId = Rec.lDeviceId;
    // An object the tool does not know opens device 0, which fails.
    if (OpenUlvoVisible(lDeviceId))
    {
        m_DM.bDataChanged = false;
        // The object asked for is shown: its node made visible and selected.
        if (AktDevInst && FormVerw)
            if (NobexBasic::TDataBasis* pObjekt = AktDevInst->GetObjectFromDeviceObjectId(lDeviceObjectId))
                if (TTreeNode* pNode = FormVerw->GetNodeFromData(pObjekt))
                {
                    pNode->MakeVisible();
                    pNode->SetSelected(true);
                }
        nResult = 1;
        bSendReturn = false;
        return;
    }
    _CloseLogFkt();
}

void TFormMainKav::OnCdiLinkObjToSubGroup(bool& bSendReturn, int& nResult)
{
    LOGFKT("TFormMain::OnCdiLinkObjToSubGroup");
    DeleteDeviceId = -1;
    EtsVersionCheck();
    bSendReturn = true;
    nResult = 0;
}

void TFormMainKav::OnCdiUnlinkObjFromSubGroup(bool& bSendReturn, int& nResult, long lDeviceId, long lSubGroupId)
{
    LOGFKT("TFormMain::OnCdiUnlinkObjFromSubGroup");
    bSendReturn = true;
    nResult = 0;
    if (!EtsVersionCheck())
        return;
    StartLog();
    if (lDeviceId == DeleteDeviceId)
    {
        nResult = 1;
        return;
    }
    nResult = 1;
    KillTimer(m_hWnd, tmTimeoutClose);
    if (!SetDevice(lDeviceId, false))
        nResult = 0;
    else if (AktDevInst)
    {
        if (!EditDevInst)
            m_DM.bDataChanged = false;
        std::list<NobexUlvoEts::TObjektBasis*> lst;
        AktDevInst->GetUlvoObjWithLinkedSubGrp(lSubGroupId, &lst);
        for (NobexUlvoEts::TObjektBasis* p : lst)
        {
            p->DeleteSubGroupLink(lSubGroupId);
            if (NobexBasic::TDatenStruktur* pDs = AktDevInst->GetDatenSatz(p))
                p->Write(*pDs);
            if (!AktDevInst->WriteBlob(m_DM.nBlobDestination))
                nResult = 0;   // the link is gone from the model but not from the project
        }
    }
    RestoreEdited();
    TimerTimeoutCloseStart();
    if (!EditDevInst)
        SetTimerAutoSave(false);
}

void TFormMainKav::OnWmUserSvStop()
{
    LOGFKT("TFormMain::OnWmUserSvStop");
    Close();
}

// --- Devices.

void TFormMainKav::ZeigeStartParameter()
{
    LOGFKT("TFormMain::ZeigeStartParameter");
    // Read at every device, so that a setting changed while the program waits counts.
    if (m_DM.ReadBool(sIniDebug, sIniShowStartParam, false))
        ShowMessageBox("Start paramerer: " + ModulName, "KavConfig", MB_OK);
}

bool TFormMainKav::ProgressAbgebrochen()
{
    LOGFKT("TFormMain::ProgressAbgebrochen");
    // The progress dialog posts its stop to this window; a stop pressed before this check counts at
    // it. Only that message is taken from the queue here (a quit waiting behind stays).
    MSG Msg;
    while (PeekMessage(&Msg, m_hWnd, NobexBasic::WM_USER_PROGRESSSTOP, NobexBasic::WM_USER_PROGRESSSTOP, PM_NOREMOVE) &&
           Msg.message == NobexBasic::WM_USER_PROGRESSSTOP)
    {
        PeekMessage(&Msg, m_hWnd, NobexBasic::WM_USER_PROGRESSSTOP, NobexBasic::WM_USER_PROGRESSSTOP, PM_REMOVE);
        DispatchMessage(&Msg);
    }
    return ProgressAbbruch;
}

bool TFormMainKav::CreateDevice(const EtsBridge::DAL_DEVICE& Device)
{
    LOGFKT("TFormMain::CreateDevice");
    ZeigeStartParameter();
    // The device gets a project window: the listed one, or a new one with the main window as host
    // (none headless).
    if (FormVerw == nullptr)
        FormVerwSicherstellen();
    ProcessMessages();
    if (MapDevInst.count(Device.lDeviceId))
        return false;   // the stored device is neither replaced nor written over
    TDeviceInstanzKav* p =
        MapDevInst.emplace(Device.lDeviceId, std::make_unique<TDeviceInstanzKav>(this, Device, FormVerw))
            .first->second.get();
    // Current while it creates: its objects ask the window for the handle manager.
    AktDevInst = p;
    // A device whose default font could not be read (the box has named the file and why) is not
    // made: stored without its character set, every later download would fail on it. Neither is one
    // whose blob could not be stored.
    if (!p->CreateNewDevice(m_hWnd) || p->GetZeichensatzStream()->Size() == 0 || !p->WriteBlob(m_DM.nBlobDestination))
    {
        // No half-made device stays behind (the tool puts back what the link changed).
        AktDevInst = nullptr;
        MapDevInst.erase(Device.lDeviceId);
        return false;
    }
    SetParamDeviceIdToEts(Device.lDeviceId);
    return true;
}

bool TFormMainKav::SetDevice(long lDeviceId, bool bFenster)
{
    LOGFKT("TFormMain::SetDevice");
    ZeigeStartParameter();
    RecDlgProgress Progress;
    Progress.sCaption = GetKavText(9146);
    Progress.sText = GetKavText(9030);
    Progress.nMaximum = 10;
    Progress.hOwner = m_hWnd;
    Progress.nModus = 1;
    ProgressAbbruch = false;
    // Refused while another progress dialog is open: the load then runs without one.
    const TDlgProgressLauf Fortschritt(Progress);
    int nSchritt = 1;
    Fortschritt.Setze(nSchritt, Progress);
    if (ProgressAbgebrochen())
        return false;
    GetEtsRegData();
    EtsBridge::DAL_DEVICE Device;
    if (m_pEts2Cdi->DalGetDeviceData(3, lDeviceId, -1, -1, -1, -1, &Device) != 0)
        Device.lDeviceId = lDeviceId;
    auto it = MapDevInst.find(lDeviceId);
    if (it != MapDevInst.end() && !it->second)
        return false;
    // A loaded instance is found again. The one being edited keeps its data (its edits are newer than
    // the project's); any other is read from the project anew, as a fresh instance, so that the
    // project's present state is shown and no stale object stays behind.
    const bool bBearbeitet = it != MapDevInst.end() && it->second.get() == EditDevInst;
    if (it != MapDevInst.end() && !bBearbeitet)
    {
        // Outside an edit the windows may still hold its nodes: they go with it.
        if (!EditDevInst)
            for (TFormVerw* p : ListFormVerw)
                p->ClearTree();
        if (AktDevInst == it->second.get())
            AktDevInst = nullptr;
        MapDevInst.erase(it);
        it = MapDevInst.end();
    }
    if (it == MapDevInst.end())
        it = MapDevInst.emplace(lDeviceId, std::make_unique<TDeviceInstanzKav>(this, Device, FormVerw)).first;
    AktDevInst = it->second.get();
    // The window's caption: the device's name, its description in brackets, the Caption setting.
    Title = Device.sName;
    Caption = Device.sName;
    if (!Device.sDescription.IsEmpty())
        Caption += "[" + EinZeilig(Device.sDescription) + "]";
    Caption += " " + m_DM.ReadText(sIniOptions, sIniCaption, "");
    Fortschritt.Setze(++nSchritt, Progress);
    if (ProgressAbgebrochen())
        return false;
    if (bFenster)
    {
        // The window the device is shown in: the current one, the listed one, or a new one; it is
        // named, shows this device and takes the grid colours.
        if (auto* pVerw = dynamic_cast<TFormVerwKav*>(FormVerwSicherstellen()))
        {
            pVerw->SetCaption(GetKavText(9095) + (pVerw->GetNummer() > 0 ? ":" + AnsiString(pVerw->GetNummer()) : ""));
            pVerw->SetDeviceInstanz(AktDevInst);
            pVerw->LoadColor(m_DM.nColorGridCommmon, m_DM.nColorGridTitle, m_DM.nColorGridCell,
                             m_DM.nColorGridCellReadOnly, m_DM.nGitternetzlinien);
            pVerw->bResizeHandler = true;
        }
    }
    Fortschritt.Setze(++nSchritt, Progress);
    if (ProgressAbgebrochen())
        return false;
    if (!bBearbeitet && !AktDevInst->GetDataFromServer(m_hWnd, bFenster, Fortschritt.Eigen() ? &Progress : nullptr,
                                                     &nSchritt,
                                                     m_DM.nBlobDestination))
    {
        // The instance told the user; it is not kept half loaded.
        AktDevInst = nullptr;
        MapDevInst.erase(lDeviceId);
        return false;
    }
    SetParamDeviceIdToEts(lDeviceId);
    bool bErgebnis = true;
    if (!CdiLinkObjToSubGroup)
    {
        // The links of the communication objects as the project holds them now.
        bErgebnis = AktDevInst->UpdateObjectAssociations();
        if (bFenster && FormVerw)
            FormVerw->UpdateTreeNamesAndIcon();
    }
    // Follow-up work of data converted from an older version, each flag cleared once its step has
    // run, so that a step that does not end leaves its mark for the next load; the write-all mark stays
    // with the instance.
    if (AktDevInst->bKonvHardwareOrdner)
    {
        AktDevInst->CreateHardwareModulOrdner(bFenster);
        AktDevInst->bKonvHardwareOrdner = false;
    }
    if (AktDevInst->bKonvResetUpdateFlags)
    {
        AktDevInst->ResetAllObjectUpdateFlag();
        AktDevInst->bKonvResetUpdateFlags = false;
    }
    if (AktDevInst->bKonvCheckDatenstruktur)
    {
        AktDevInst->CheckDatenstruktur(nullptr);
        AktDevInst->bKonvCheckDatenstruktur = false;
    }
    if (AktDevInst->bKonvWriteAll)
        AktDevInst->WriteAll();
    return bErgebnis;
}

void TFormMainKav::OpenCharTab()
{
    LOGFKT("TFormMain::OpenCharTab");
    if (CharTabWindow != nullptr)
    {
        if (Zeichentabelle.fnNachVorne)
            Zeichentabelle.fnNachVorne(CharTabWindow);
        return;
    }
    if (!AktDevInst || !AktDevInst->GetZeichensatzStream() || !Zeichentabelle.fnOeffnen)
        return;
    TStringList Texte;
    m_DM.LoadZeichentabellenTexte(&Texte);
    AktDevInst->GetZeichensatzStream()->SetPosition(0);
    Zeichentabelle.fnOeffnen(m_hWnd, AktDevInst->GetZeichensatzStream(), &Texte);
}

bool TFormMainKav::OpenUlvoVisible(long lDeviceId)
{
    LOGFKT("TFormMain::OpenUlvoVisible");
    TCursorHourGlass Sanduhr;
    if (!SetDevice(lDeviceId, true))
        return false;
    // A device whose objects the project does not deliver is not opened (its box names them): an
    // edit would show and save flags and links that the project does not hold. Nothing was written;
    // the instance goes with its nodes, and a later request reads the device anew.
    if (AktDevInst && !AktDevInst->CheckEtsObjekteVorhanden())
    {
        FensterLeeren();
        MapDevInst.erase(lDeviceId);
        AktDevInst = nullptr;
        return false;
    }
    EditDevInst = AktDevInst;
    RecoveryCheck(true, lDeviceId);
    RestoreWindow();
    BringToFront();
    if (FormVerw)
        FormVerw->ZeigeMeldungsfenster();
    ShowPreview = m_DM.ReadBool(sIniWindow, sIniShowPreview, true);
    ShowResMon = m_DM.ReadBool(sIniWindow, sIniShowResMon, false);
    if (ShowPreview || ShowResMon)
        SetTimer(m_hWnd, tmOpenChildWindow, 1);
    AbgleichFormVerw(FormVerw);
    SetTimerAutoSave(true);
    SetTimer(m_hWnd, tmInit, 10);
    return true;
}

void TFormMainKav::PropertyGrid()
{
    LOGFKT("TFormMain::PropertyGrid");
    // Made on first use, the same grid later.
    if (!SchwebendesGrid)
        SchwebendesGrid = std::make_unique<TDrawGridSE>();
    // The last object's rows and handlers go before the next object builds its own.
    SchwebendesGrid->Clear();
    SchwebendesGrid->ClearEventHandlers();
    pSchwebendesObjekt = nullptr;
    pSchwebendeInstanz = nullptr;
    if (auto* pKav = dynamic_cast<TFormVerwKav*>(FormVerw))
        if (NobexBasic::TDataBasis* pObjekt = pKav->GetSelData(0))
        {
            pSchwebendesObjekt = pObjekt;
            pSchwebendeInstanz = AktDevInst;
            pObjekt->BuildInfoWindow(SchwebendesGrid.get(), nullptr, true, -1, -1);
        }
    SchwebendesGrid->ResizeAktivFeld();
    if (OnSchwebendesGrid)
        OnSchwebendesGrid(*SchwebendesGrid);
}

void TFormMainKav::SchwebendesGridLeeren()
{
    LOGFKT("TFormMain::SchwebendesGridLeeren");
    pSchwebendesObjekt = nullptr;
    pSchwebendeInstanz = nullptr;
    if (!SchwebendesGrid)
        return;
    SchwebendesGrid->Clear();
    SchwebendesGrid->ClearEventHandlers();
    if (OnSchwebendesGridLeer)
        OnSchwebendesGridLeer();
}

namespace {

// Whether p is pObjekt or one of its members, at any depth.
bool IstTeilVon(const NobexBasic::TDataBasis* p, const NobexBasic::TDataBasis* pObjekt)
{
    if (pObjekt == nullptr)
        return false;
    if (p == pObjekt)
        return true;
    for (int i = 0, n = pObjekt->HasMember(true); i < n; ++i)
        if (IstTeilVon(p, pObjekt->GetMember(i, true)))
            return true;
    return false;
}

} // namespace

void TFormMainKav::ObjekteGehen(const TDeviceInstanz& Instanz, const NobexBasic::TDataBasis* pObjekt)
{
    LOGFKT("TFormMain::ObjekteGehen");
    if (pSchwebendesObjekt == nullptr || pSchwebendeInstanz != &Instanz)
        return;
    if (pObjekt == nullptr || IstTeilVon(pSchwebendesObjekt, pObjekt))
        SchwebendesGridLeeren();
}

void TFormMainKav::FormActivate()
{
    LOGFKT("TFormMain::FormActivate");
    // Only a hidden one: a shown pane is left as it is.
    if (auto* pKav = dynamic_cast<TFormVerwKav*>(FormVerw); pKav && pKav->HatMeldeFenster() && !pKav->bRichEditVisible)
        pKav->ZeigeMeldungsfenster();
}

void TFormMainKav::BringToFront()
{
    LOGFKT("TFormMain::BringToFront");
    if (OnNachVorne)
        OnNachVorne();
}

void TFormMainKav::FensterLeeren()
{
    LOGFKT("TFormMain::FensterLeeren");
    SchwebendesGridLeeren();
    for (TFormVerw* p : ListFormVerw)
    {
        if (TDrawGridSE* pGrid = p->GetGrid())
            pGrid->Clear();
        p->ClearTree();
    }
}

bool TFormMainKav::DeleteDevice(long lDeviceId)
{
    LOGFKT("TFormMain::DeleteDevice");
    auto it = MapDevInst.find(lDeviceId);
    if (it == MapDevInst.end())
        return false;
    if (AktDevInst == it->second.get())
        AktDevInst = nullptr;
    MapDevInst.erase(it);
    AktDevInst = nullptr;
    return true;
}

void TFormMainKav::ApplCloseOrHide(bool bClose, bool bVerwerfen)
{
    LOGFKT("TFormMain::ApplCloseOrHide");
    TCursorHourGlass Sanduhr;
    RestoreEdited();
    const long lDeviceId = DeviceIdOf(AktDevInst);
    // The normal close shows its progress, a step after each stage.
    RecDlgProgress Progress;
    Progress.sCaption = Title;
    Progress.sText = GetKavText(9081);
    Progress.nMaximum = 9;
    Progress.hOwner = m_hWnd;
    Progress.nModus = 1;
    ProgressAbbruch = false;
    // Only the normal close shows its progress; refused while another progress dialog is open, it
    // runs without one.
    const TDlgProgressLauf Fortschritt(Progress, !bClose);
    int nSchritt = 0;
    const auto Weiter = [&] { Fortschritt.Setze(++nSchritt, Progress); };
    bool bNotClosedBehalten = true;
    try
    {
        // An open in-place editor of the grid goes first: its text is taken over or dropped now.
        if (auto* pKav = dynamic_cast<TFormVerwKav*>(FormVerw); pKav && pKav->GetFokus() == TFormVerwKav::TFokus::fkGrid)
            pKav->Dispatch(NobexBasic::WM_USER_DELETEZELLENKOMPONENTE, 0, 0);
        Weiter();
        if (m_DM.bDataChanged)
            ResetEtsParFlag();
        Weiter();
        MainState = WindowState == TFensterZustand::fzMinimiert ? TFensterZustand::fzNormal : WindowState;
        if (FormVerw)
        {
            if (auto* pKav = dynamic_cast<TFormVerwKav*>(FormVerw))
                pKav->bResizeHandler = false;
            FormVerw->VerbergeMeldungsfenster();
            if (auto* pKav = dynamic_cast<TFormVerwKav*>(FormVerw))
                pKav->SetRegData();
        }
        Weiter();
        // The preview opens with the next device as it is now; then it closes.
        m_DM.WriteBool(sIniWindow, sIniShowPreview, IsPreviewVisible());
        ClosePreview();
        Weiter();
        // The character table of the main window goes without its question; its changes are in the
        // device's stream already.
        if (Zeichentabelle.fnLoeschen)
            Zeichentabelle.fnLoeschen(m_hWnd);
        Weiter();
        if (bClose)
        {
            if (!ReturnToEts(bVerwerfen ? 0 : 1))
                ShowMessageBox("Error return to ETS", "Close", MB_OK);
            Progress.nMaximum = 5;
            if (!bVerwerfen)
                SaveToFile("0");
            AktDevInst = nullptr;
            EditDevInst = nullptr;
        }
        else
        {
            bool bGeschrieben = true;
            if (AktDevInst)
                bGeschrieben = AktDevInst->WriteBlob(m_DM.nBlobDestination);
            Weiter();
            SaveToFile("0");
            Weiter();
            if (!bGeschrieben)
            {
                // The edits stay in the auto-save copy, offered at the next opening.
                ShowMessageBox("Das Ger\xE4t konnte nicht in das Ets-Projekt geschrieben werden.\nDie \xC4nderungen "
                           "bleiben in der automatischen Sicherung.",
                           "Close", MB_OK | MB_ICONERROR);
            }
            else
                bNotClosedBehalten = false;
            // No window keeps a node or a cell of the instance that goes now.
            FensterLeeren();
            if (AktDevInst)
            {
                MapDevInst.erase(AktDevInst->GetEtsDeviceId());
                AktDevInst = nullptr;
            }
            EditDevInst = nullptr;
            Weiter();
            SetRegData();
            // A blob that was not written is not reported to the tool as a finished edit.
            if (!ReturnToEts(bGeschrieben ? 1 : 0))
                ShowMessageBox("return fehlgeschlagen", "Close", MB_OK);
            Weiter();
            if (m_DM.bLanguageChanged)
                Close();
            else
                HideWindow();
        }
    }
    catch (...)
    {
        if (bClose)
            Close();
        else
        {
            // No RecoveryCheck here: a step that failed may have kept the edits from the project, so
            // the device stays among those not closed and its auto-save copy is offered at the next
            // opening (taking it out would lose those edits).
            EditDevInst = nullptr;
            SetTimerAutoSave(false);
            TimerTimeoutCloseStart();
            _CloseLogFkt();
        }
        throw;
    }
    if (bClose)
        Close();
    else
    {
        SetTimerAutoSave(false);
        if (!bNotClosedBehalten)
            RecoveryCheck(false, lDeviceId);
        TimerTimeoutCloseStart();
        _CloseLogFkt();
    }
}

bool TFormMainKav::FindeParamDeviceId(long lDeviceId, EtsBridge::DAL_DEVICE_PARAM& Gefunden, const char* pszCaption)
{
    LOGFKT("TFormMain::FindeParamDeviceId");
    std::vector<EtsBridge::DAL_DEVICE_PARAM> lst;
    EtsBridge::DAL_DEVICE_PARAM Rec;
    for (int nModus = 1; m_pEts2Cdi->DalGetDeviceParamData(nModus, -1, lDeviceId, &Rec) == 0; nModus = 2)
        lst.push_back(Rec);
    for (const auto& r : lst)
    {
        EtsBridge::DAL_PARAMETER Par;
        if (m_pEts2Cdi->DalGetParameterData(3, r.lParameterId, -1, -1, &Par) != 0)
            break;
        if (Par.sName == "DeviceId")
        {
            Gefunden = r;
            return true;
        }
    }
    ShowMessageBox(GetKavText(9090) + "\n\nDeviceId", pszCaption, MB_OK | MB_ICONERROR);
    return false;
}

bool TFormMainKav::SetParamDeviceIdToEts(long lDeviceId)
{
    LOGFKT("TFormMain::SetParamDeviceIdToEts");
    EtsBridge::DAL_DEVICE_PARAM Rec;
    if (!FindeParamDeviceId(lDeviceId, Rec, "SetDeviceParameter"))
        return false;
    if (m_pEts2Cdi->CoSetDeviceParameterValueLong(Rec.lDeviceParamId, lDeviceId, false, false) != 1)
    {
        ShowMessageBox(GetKavText(9091) + "\n\nDeviceId", "SetDeviceParameter", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool TFormMainKav::GetParamDeviceIdFromEts(long lDeviceId, long& lWert)
{
    LOGFKT("TFormMain::GetParamDeviceIdFromEts");
    EtsBridge::DAL_DEVICE_PARAM Rec;
    if (!FindeParamDeviceId(lDeviceId, Rec, "GetDeviceParameter"))
        return false;
    lWert = Rec.lValue;
    return true;
}

bool TFormMainKav::ResetEtsParFlag()
{
    LOGFKT("TFormMain::ResetEtsParFlag");
    const long lDeviceId = DeviceIdOf(AktDevInst);
    if (lDeviceId < 1)
        return true;
    // The parameter is set to 1 and then to the id, so that the tool sees the device's data changed.
    TEtsDeviceParam Param(m_pEts2Cdi.get(), lDeviceId);
    const char* pszCaption = "Clear Par-Flag";
    std::uint8_t nErgebnis = Param.SetDeviceParamData("DeviceId", 1);
    if (nErgebnis == TEtsDeviceParam::nOk)
    {
        pszCaption = "SetDeviceParameter";
        nErgebnis = Param.SetDeviceParamData("DeviceId", lDeviceId);
        if (nErgebnis == TEtsDeviceParam::nOk)
            return true;
    }
    ShowMessageBox(GetKavText(nErgebnis == TEtsDeviceParam::nNichtGefunden ? 9090 : 9092) + "\n\nDeviceId",
               pszCaption, MB_OK | MB_ICONERROR);
    return false;
}

// --- Auto-save and recovery.

bool TFormMainKav::SaveToFile(const AnsiString& sPfad, VclFileIo::TNameOf::TEnum eName)
{
    LOGFKT("TFormMain::SaveToFile");
    if (!AktDevInst)
        return false;
    const AnsiString sAutoSave = AktDevInst->GetAutoSaveFileName();
    const AnsiString sZiel = (sPfad.IsEmpty() || sPfad == "0") ? sAutoSave : sPfad;
    _LogFktText(1536, "!!SaveFile:" + sAutoSave);
    TMemoryStream Stream;
    try
    {
        NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Stream);
        AktDevInst->CopyStrukturDatenToDB(&Tabelle, &Stream);
    }
    catch (...)
    {
        _LogFktText(1536, "!!Unknown Ecxeption: Can't Create Directory / WriteFile" + sZiel);
        ShowMessageBox(GetKavText(9148) + "\n" + ShownPath(sZiel), GetKavText(9149), MB_OK);
        return false;
    }
    // Only the auto-save copy is written once more when making its folder raises an error.
    return SchreibeDatei(Stream, sZiel, "Stream", sZiel == sAutoSave, eName);
}

bool TFormMainKav::SaveGlobalParameterToFile(TMemoryStream* pStream, const AnsiString& sDatei)
{
    LOGFKT("TFormMain::SaveGlobalParameterToFile");
    if (pStream == nullptr || !AktDevInst || sDatei.IsEmpty())
        return false;
    _LogFktText(1536, "!!SaveGlobalParameterFile:" + AktDevInst->GetBlobFileName(true));
    return SchreibeDatei(*pStream, sDatei, "_pBlobData", true, VclFileIo::TNameOf::Program);
}

void TFormMainKav::CreateDlgGlobalParameter()
{
    LOGFKT("TFormMain::CreateDlgGlobalParameter");
    auto* pFenster = dynamic_cast<TFormVerwKav*>(FormVerw);
    if (!m_pEts2Cdi || !AktDevInst || pFenster == nullptr || pFenster->GetTree().Selected() == nullptr)
        return;
    TDlgSelectDevice::THost Host;
    Host.pMain = this;
    Host.pInstanz = AktDevInst;
    Host.fnSichern = [this](TMemoryStream& Stream, const AnsiString& sDatei) {
        return SaveGlobalParameterToFile(&Stream, sDatei);
    };
    Host.fnGeschrieben = [this](long lDeviceId) { DropStaleInstance(lDeviceId); };
    TDlgGlobalParameter Dlg(m_hWnd, m_pEts2Cdi.get(), DeviceIdOf(AktDevInst), pFenster->GetTree().Selected(), m_DM,
                            std::move(Host));
    DlgGlobalParameter = &Dlg;
    struct TVergessen
    {
        TDlgGlobalParameter*& p;
        ~TVergessen()
        {
            LOGFKT("TVergessen::~TVergessen");
            p = nullptr;
        }
    } Vergessen{DlgGlobalParameter};
    Dlg.FormCreate();
    Dlg.ShowModal();
}

void TFormMainKav::Optionen()
{
    LOGFKT("TFormMain::Optionen");
    for (TFormVerw* p : ListFormVerw)
        if (auto* pKav = dynamic_cast<TFormVerwKav*>(p))
            pKav->DeactivateActiveGridCell();
    if (AktDevInst != nullptr)
    {
        TDlgOptionen Dlg(m_DM, m_hWnd, GetEts2Cdi(), AktDevInst->GetDeviceEtsInfo(),
                         [this](bool bStart) { SetTimerAutoSave(bStart); });
        Dlg.FormCreate();
        // Left with "yes" (6) the device closes and the program ends, the auto-save copy kept; the
        // dialog's OK answers 7 and its Cancel 2.
        if (Dlg.ShowModal() == IDYES)
            ApplCloseOrHide(true, false);
    }
    // The preview's update interval may have changed.
    PreviewTimerEinstellen();
}

void TFormMainKav::Spracheinstellung()
{
    LOGFKT("TFormMain::Spracheinstellung");
    RecDlgSprache Rec;
    const int nAnzahl = m_DM.ReadNumber(sIniSprache, sIniSpracheCount, 0);
    m_DM.WriteBackNumber(sIniSprache, sIniSpracheCount, nAnzahl);
    for (int n = 0; n < nAnzahl; ++n)
    {
        const AnsiString sName = m_DM.ReadText(sIniSprache, sIniSpracheName + IntToStr(n), "");
        const AnsiString sExt = m_DM.ReadText(sIniSprache, sIniSprachExt + IntToStr(n), "");
        m_DM.WriteText(sIniSprache, sIniSpracheName + IntToStr(n), sName);
        m_DM.WriteText(sIniSprache, sIniSprachExt + IntToStr(n), sExt);
        // An extension already listed keeps its first name.
        if (std::none_of(Rec.lstSprachen.begin(), Rec.lstSprachen.end(), [&](const auto& p) { return p.first == sExt; }))
            Rec.lstSprachen.emplace_back(sExt, sName);
    }
    // The list is kept by extension, as an ordered map of the class library keeps it.
    std::stable_sort(Rec.lstSprachen.begin(), Rec.lstSprachen.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Rec.sCaption = GetKavText(9048);
    Rec.sOk = GetKavText(9049);
    Rec.sAbbrechen = GetKavText(9050);
    Rec.sAufforderung = GetKavText(9051);
    Rec.sNeustart = GetKavText(9052);
    Rec.sGeaendert = GetKavText(9053);
    Rec.sFehler = GetKavText(9054);
    Rec.sFehlerCaption = GetKavText(9003);
    Rec.sRegistrySchreiben = GetKavText(9055);
    Rec.sRegistryOeffnen = GetKavText(9056);
    Rec.nModus = 1;
    Rec.hOwner = m_hWnd;
    Rec.sIniDatei = m_DM.GetIniFileName();
    if (StartDlgSpracheinstellung(Rec))
        m_DM.bLanguageChanged = true;
}

void TFormMainKav::DropStaleInstance(long lDeviceId)
{
    LOGFKT("TFormMain::DropStaleInstance");
    const auto it = MapDevInst.find(lDeviceId);
    if (it == MapDevInst.end() || it->second.get() == AktDevInst || it->second.get() == EditDevInst)
        return;
    MapDevInst.erase(it);
}

bool TFormMainKav::SchreibeDatei(const TMemoryStream& Stream, const AnsiString& sZiel, const char* pszStream,
                                 bool bNochmal, VclFileIo::TNameOf::TEnum eName)
{
    LOGFKT("TFormMain::SchreibeDatei");
    const AnsiString sStream(pszStream);
    bool bGespeichert = false;
    try
    {
        const AnsiString sOrdner = ExtractFilePath(sZiel);
        _LogFktText(1536, "!!Path:" + sOrdner);
        if (DirectoryExists(sOrdner))
        {
            // Written to a temporary file that replaces the target only when complete.
            Stream.SaveToFile(sZiel, eName);
            bGespeichert = true;
        }
        else
        {
            _LogFktText(1536, "!!Directory not found");
            bool bErstellt = false;
            bool bFehler = false;
            try
            {
                bErstellt = ForceDirectories(sOrdner);
            }
            catch (...)
            {
                bFehler = true;
            }
            if (bFehler)
            {
                _LogFktText(1536, "!!Exception: ForceDirectories");
                if (bNochmal)
                {
                    _LogFktText(1536, "!!Try: " + sStream + "->SaveToFile(s);" + sOrdner);
                    try
                    {
                        Stream.SaveToFile(sZiel, eName);
                        bGespeichert = true;
                    }
                    catch (const Exception&)
                    {
                        _LogFktText(1536, "!!Exception: " + sStream + "->SaveToFile(s):" + sZiel);
                    }
                    catch (...)
                    {
                        _LogFktText(1536, "!!Unknown Exception: " + sStream + "->SaveToFile: " + sZiel);
                    }
                }
            }
            else if (bErstellt)
            {
                Stream.SaveToFile(sZiel, eName);
                bGespeichert = true;
                _LogFktText(1536, "!!Saved to file: " + sZiel);
            }
            else
            {
                _LogFktText(1536, "!!Can't Create Directory" + sOrdner);
                ShowMessageBox("Cannot create save file:\n" + ShownPath(sZiel), "Error Autosave", MB_OK);
            }
        }
    }
    catch (...)
    {
        _LogFktText(1536, "!!Unknown Ecxeption: Can't Create Directory / WriteFile" + sZiel);
    }
    // A failed further attempt is no success either: the result says whether the file was written.
    if (!bGespeichert)
        ShowMessageBox(GetKavText(9148) + "\n" + ShownPath(sZiel), GetKavText(9149), MB_OK);
    return bGespeichert;
}

void TFormMainKav::RecoveryCheck(bool bOeffnen, long lDeviceId)
{
    LOGFKT("TFormMain::RecoveryCheck");
    const AnsiString sKey(lDeviceId);
    std::vector<AnsiString> lst = KommaListe(m_DM.ReadText(sIniOptions, sIniNotClosed, ""));
    if (bOeffnen)
    {
        // Asked for every entry of the device; No keeps the device as loaded, its records checked.
        const bool bGefunden = std::count(lst.begin(), lst.end(), sKey) > 0;
        for (const AnsiString& s : std::vector<AnsiString>(lst))
            if (s == sKey)
            {
                if (ShowMessageBox(GetKavText(9089), GetKavText(9013), MB_YESNO) == IDYES)
                    RestoreSaveCopy();
                else if (AktDevInst)
                    AktDevInst->CheckDatenstruktur(nullptr);
            }
        // The list keeps at most 16 entries, the oldest going first.
        if (lst.size() > 15)
            lst.erase(lst.begin());
        if (!bGefunden)
            lst.push_back(sKey);
    }
    else
        std::erase(lst, sKey);
    m_DM.WriteText(sIniOptions, sIniNotClosed, KommaText(lst));
    // The list is what the next start reads after a crash: it reaches the file now, not when the
    // request that opened the device ends (its profile writes are kept until then, and the user
    // edits meanwhile).
    m_DM.WriteNow();
}

void TFormMainKav::RestoreSaveCopy()
{
    LOGFKT("TFormMain::RestoreSaveCopy");
    const TAutoSavePause Pause(*this);
    if (!AktDevInst)
    {
        ShowMessageBox("Device not found!!!", GetKavText(9080), MB_OK | MB_ICONWARNING);
        return;
    }
    const AnsiString sDatei = AktDevInst->GetAutoSaveFileName();
    if (!FileExists(sDatei))
    {
        ShowMessageBox(GetKavText(9084) + ":\n" + ShownPath(sDatei), GetKavText(9080), MB_OK | MB_ICONWARNING);
        return;
    }
    if (ShowMessageBox(GetKavText(9085) + ":" + DateiDatum(sDatei) + "\n" + GetKavText(9086), GetKavText(9013),
                   MB_YESNO) != IDYES)
        return;
    // The records are checked after every import, also one that reported errors; a cancelled one
    // changed nothing.
    if (DateiImportieren(sDatei, true) != TImportErgebnis::ieAbgebrochen && AktDevInst)
        AktDevInst->CheckDatenstruktur(nullptr);
}

// --- Settings.

void TFormMainKav::GetRegData()
{
    LOGFKT("TFormMain::GetRegData");
    TDMKav& D = m_DM;
    // A settings file that exists but cannot be read gives every setting its default and is never
    // replaced: the user hears why.
    if (const AnsiString sFehler = ProfileFileError(D.sIniFileName); !sFehler.IsEmpty())
    {
        MessageBox(m_hWnd, Ansi("Die Einstellungen können nicht gelesen werden; es gelten die Vorgaben, und "
                                "nichts wird in die Datei gespeichert.\n") + sFehler,
                   "Einstellungen", MB_OK | MB_ICONWARNING);
        // The box said that nothing is stored: the writes refused for it say nothing more.
        D.SchreibFehlerGemeldet(sFehler);
    }
    Top = D.ReadNumber(sIniWindow, sIniMainTop, 0);
    Left = D.ReadNumber(sIniWindow, sIniMainLeft, 0);
    Height = D.ReadNumber(sIniWindow, sIniMainHeight, 480);
    Width = D.ReadNumber(sIniWindow, sIniMainWidth, 640);
    MainState = D.ReadNumber(sIniWindow, sIniMainState, 0);
    ShowResMon = D.ReadBool(sIniWindow, sIniShowResMon, false);
    D.nColorGridCommmon = D.ReadNumber(sIniOptions, sIniColorGridCommmon, static_cast<int>(0x80000010u));
    D.nColorGridTitle = D.ReadNumber(sIniOptions, sIniColorGridTitle, static_cast<int>(0x8000000Fu));
    D.nColorGridCell = D.ReadNumber(sIniOptions, sIniColorGridCell, static_cast<int>(0x80000018u));
    D.nColorGridCellReadOnly = D.ReadNumber(sIniOptions, sIniColorGridCellReadOnly, static_cast<int>(0x8000000Fu));
    D.nGitternetzlinien = D.ReadNumber(sIniOptions, sIniGitternetzlinien, 1);
    D.bGridAutoSize = D.ReadBool(sIniOptions, sIniGridAutoSize, true);
    D.nGridColDefSize = D.ReadNumber(sIniOptions, sIniGridColDefSize, 150);
    D.bTableAutoCellActivate = D.ReadBool(sIniOptions, sIniTableAutoCellActivate, true);
    D.nTabelAutoCellActivateRowNumber = D.ReadNumber(sIniOptions, sIniTabelAutoCellActivateRowNumber, 0);
    // The options dialog offers 1 to 60 minutes; a larger hand-written value would overflow the
    // timer's interval in milliseconds.
    D.nAutoSaveMinuten = D.ReadNumberZwischen(sIniOptions, sIniAutoSaveMinuten, 10, TDMKav::nAutoSaveMinutenMindestens,
                                               TDMKav::nAutoSaveMinutenHoechstens);
    D.bAutoSave = D.ReadBool(sIniOptions, sIniAutoSave, true);
    SetTimerAutoSave(false);
    D.bEnableBezToSprache = D.ReadBool(sIniOptions, sIniEnableBezToSprache, true);
    D.Aktion("ADisplayTextZuweisung").bChecked = D.bEnableBezToSprache;
    D.nBezToSpracheNr = D.ReadNumber(sIniOptions, sIniBezToSpracheNr, 1);
    D.bCreateHWOrdner = D.ReadBool(sIniOptions, sIniCreateHWOrdner, false);
    int n = D.ReadNumber(sIniOptions, sIniAnzGrpAdr, 112);
    if (n > 112 || n < 0)
        n = 112;
    D.nAnzGrpAdr = n;
    D.WriteBackNumber(sIniOptions, sIniAnzGrpAdr, n);
    ShowPreview = D.ReadBool(sIniWindow, sIniShowPreview, false);
    D.Aktion("APreview").sCaption = GetKavText(ShowPreview ? 9423 : 9291);
    D.Aktion("AShowDisplayOnly").bChecked = D.ReadBool(sIniPreview, sIniPreviewDisplayOnly, false);
    D.Aktion("AAlwaysOnTop").bChecked = D.ReadBool(sIniPreview, sIniPreviewAlwaysOnTop, true);
    D.nPreviewZOrder = D.Aktion("AAlwaysOnTop").bChecked ? -1 : 0;
    D.nPreviewUpdateTime = D.ReadNumber(sIniPreview, sIniPreviewUpdateTime, 60000);
    D.bPreviewUpdateAutomaticEnabled = D.ReadBool(sIniPreview, sIniPreviewUpdateAutomaticEnabled, true);
    D.nBlobDestination = D.ReadNumber(sIniOptions, sIniBlobDestination, 0) & 0xFF;
    // A bare file name in the character-set folder.
    AnsiString sCharSet = D.ReadText(sIniOptions, sIniFileCharSet, "CharSetPertano.nft");
    if (sCharSet.IsEmpty() || sCharSet.Pos("/") || sCharSet.Pos("\\") || sCharSet == "." || sCharSet == "..")
    {
        ShowMessageBox("[Options] FileCharSet=\"" + sCharSet + "\" ist kein Dateiname; es gilt CharSetPertano.nft.",
                   "Einstellungen", MB_OK | MB_ICONWARNING);
        sCharSet = "CharSetPertano.nft";
    }
    D.sFileCharSet = sCharSet;
    // The password a new display starts with: a setting, never a built-in only.
    D.sStandardPasswort = D.ReadText(sIniOptions, "StandardPasswort", NobexKav::TDisplay::pszStandardPasswortVorgabe);
    try
    {
        NobexKav::TDisplay::SetStandardPasswort(D.sStandardPasswort);
    }
    catch (const Exception& e)
    {
        ShowMessageBox(D.sIniFileName + ", [Options] StandardPasswort: " + e.Message, "Einstellungen",
                   MB_OK | MB_ICONWARNING);
        D.sStandardPasswort = NobexKav::TDisplay::GetStandardPasswort();
    }
    D.SetHighAccess(D.ReadBool(sIniOptions, sIniHighAccess, true));
    SaveRecoDataInFile = D.ReadBool(sIniReconstruction, sIniSaveRecoDataInFile, true);
    D.WriteBackBool(sIniReconstruction, sIniSaveRecoDataInFile, SaveRecoDataInFile);
    MenueReadAndReconstructDeviceImage = D.ReadBool(sIniReconstruction, sIniMenueReadAndReconstructDeviceImage, false);
    D.bEnableGlobalParameter = D.ReadBool(sIniOptions, sIniEnableGlobalParameter, false);
    D.bShowGlobalParameterTag = D.bEnableGlobalParameter && D.ReadBool(sIniOptions, sIniShowGlobalParameterTag, false);
    D.nVersionAnzahlStellen = D.ReadNumber(sIniOptions, sIniVersionAnzahlStellen, 3);
    D.nPriority = D.ReadNumber(sIniDebug, sIniPriority, 1024);
    D.WriteBackNumber(sIniDebug, sIniPriority, D.nPriority);
    D.bLogStart = D.ReadBool(sIniDebug, sIniLogStart, false);
    D.WriteBackBool(sIniDebug, sIniLogStart, D.bLogStart);
    D.nLogFreigabe = D.ReadNumber(sIniDebug, sIniLogFreigabe, -1);
    D.WriteBackNumber(sIniDebug, sIniLogFreigabe, D.nLogFreigabe);
    D.bLogTime = D.ReadBool(sIniDebug, sIniLogTime, true);
    D.WriteBackBool(sIniDebug, sIniLogTime, D.bLogTime);
    AlleRessourcenInStatusbarAnzeigen = D.ReadBool(sIniDebug, "AlleRessourcenInStatusbarAnzeigen", false);
    D.bShwInvTN = D.ReadBool(sIniDebug, "ShwInvTN", false);
    D.bShwDbgMd = D.ReadBool(sIniDebug, "ShwDbgMd", false);
    for (const char* sName : {"ACheckDs", "ADefragMemory"})
        D.Aktion(sName).bEnabled = D.Aktion(sName).bVisible = D.bShwDbgMd;
    // The tools menu: its items up to the first empty name.
    ToolMenue.clear();
    ToolMenueVisible = D.ReadBool(sIniOptions, sIniToolAccess, false);
    if (ToolMenueVisible)
        for (int i = 0;; ++i)
        {
            const AnsiString sName = D.ReadText(sIniTools, sIniToolName + AnsiString(i), "");
            if (sName.IsEmpty())
                break;
            ToolMenue.push_back(sName);
        }
    D.sInfoEx = "";
    const int nInfoEx = D.ReadNumber(sIniInfoEx, sIniInfoExCount, 0);
    for (int i = 0; i < nInfoEx; ++i)
        if (const AnsiString s = D.ReadText(sIniInfoEx, sIniExtension + AnsiString(i), ""); !s.IsEmpty())
            D.sInfoEx += s + "\n";
}

void TFormMainKav::SetRegData()
{
    LOGFKT("TFormMain::SetRegData");
    TDMKav& D = m_DM;
    if (WindowState == TFensterZustand::fzNormal)
    {
        D.WriteNumber(sIniWindow, sIniMainTop, Top);
        D.WriteNumber(sIniWindow, sIniMainLeft, Left);
        D.WriteNumber(sIniWindow, sIniMainHeight, Height);
        D.WriteNumber(sIniWindow, sIniMainWidth, Width);
    }
    D.WriteNumber(sIniWindow, sIniMainState, WindowState == TFensterZustand::fzMinimiert ? 0 : WindowState);
    D.WriteGridFarben();
    D.WriteBool(sIniOptions, sIniHighAccess, D.bHighAccess);
    // Written where they are read, so that the choice survives.
    D.WriteBool(sIniPreview, sIniPreviewDisplayOnly, D.Aktion("AShowDisplayOnly").bChecked);
    D.WriteBool(sIniPreview, sIniPreviewAlwaysOnTop, D.Aktion("AAlwaysOnTop").bChecked);
    if (!D.SectionHasEntry(sIniTools))
    {
        D.WriteText(sIniTools, AnsiString(sIniToolName) + "0", " ");
        D.WriteText(sIniTools, AnsiString(sIniToolFile) + "0", " ");
        D.WriteText(sIniTools, AnsiString(sIniToolParam) + "0", " ");
    }
    if (!D.KeyExists(sIniOptions, sIniToolAccess))
        D.WriteBool(sIniOptions, sIniToolAccess, false);
    // The first project window's placement, in any state.
    if (!ListFormVerw.empty())
        if (const auto* pVerw = dynamic_cast<const TFormVerwKav*>(ListFormVerw.front()))
        {
            D.WriteNumber(sIniWindow, sIniVerwTop, pVerw->nTop);
            D.WriteNumber(sIniWindow, sIniVerwLeft, pVerw->nLeft);
            D.WriteNumber(sIniWindow, sIniVerwHeight, pVerw->nHeight);
            D.WriteNumber(sIniWindow, sIniVerwWidth, pVerw->nWidth);
        }
    // The settings reach their file now, also inside a request: a file that cannot take them (a full
    // disk) is told here, not lost when the program ends.
    D.WriteNow();
}

void TFormMainKav::GetEtsRegData()
{
    LOGFKT("TFormMain::GetEtsRegData");
    TDMKav& D = m_DM;
    EtsBridge::tagETSINFO Info;
    if (!m_pEts2Cdi || !LiesEtsInfo(Info))
    {
        ShowMessageBox("Can't read EtsInfo\n\nTFormMain::GetEtsRegData\nFile: " + AnsiString(ExtractFileName(__FILE__)) +
                       "\nLine: " + AnsiString(__LINE__),
                   GetKavText(9003), MB_OK | MB_ICONERROR);
        Info = EtsBridge::tagETSINFO();
    }
    const AnsiString sEtsIniName = D.ReadText(sIniEts, sIniEtsIniName, "Ets20.ini");
    D.sEts20Ini = D.ReadText(sIniEts, sIniEts20Ini, Info.sEtsWorkDir + "\\" + sEtsIniName);
    D.sGrpAdrLevelSection = D.ReadText(sIniEts, sIniGrpAdrLevelSection, "Common");
    D.sGrpAdrLevelName = D.ReadText(sIniEts, sIniGrpAdrLevelName, "GroupAddressLevels");
    TMyRegistry().ReadIniInteger(D.sEts20Ini, D.sGrpAdrLevelSection, 3, D.nGrpAdrStufen, D.sGrpAdrLevelName);
    TEtsProfile Profil(m_pEts2Cdi.get());
    bool b = false;
    CdiLinkObjToSubGroup = Profil.Read("[Switches]", "CdiLinkObjToSubGroup", false, b) && b;
}

void TFormMainKav::LadeTexte()
{
    LOGFKT("TFormMain::LadeTexte");
    const std::pair<const char*, int> aTexte[] = {
        {"MDatei", 9305},  {"MProjektierung", 9133}, {"MEinstellung", 9059},    {"MFenster", 9135},
        {"MAbout", 9073},  {"MTool", 9075},          {"MHilfe", 9074},          {"MRekonstruktion", 24210},
        {"ToolBarWork", 9327}, {"ToolBarSystem", 9326}};
    for (const auto& [sName, nText] : aTexte)
        Menue[sName].sCaption = GetKavText(nText);
}

void TFormMainKav::ClickMenuTool(int nTag)
{
    LOGFKT("TFormMain::ClickMenuTool");
    const AnsiString sDatei = m_DM.ReadText(sIniTools, sIniToolFile + AnsiString(nTag), "").Trim();
    if (sDatei.IsEmpty())
        return;
    const AnsiString sParam = m_DM.ReadText(sIniTools, sIniToolParam + AnsiString(nTag), "").Trim();
    ShellExecute(m_hWnd, "open", sDatei, sParam.IsEmpty() ? nullptr : sParam.c_str(), nullptr,
                 SW_SHOWNORMAL);
}

} // namespace KavConfig
