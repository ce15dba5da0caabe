// The main window's message dispatch through recording project windows: device messages without a
// device, the refresh and synchronisation guards, the project-window list, posted object pointers
// of objects that are gone, and the system messages.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "Paths.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDisplay.h"
#include "TDrawGridSE.h"
#include "TFakeEts2Server.h"
#include "TFormMainKav.h"
#include "TOrdnerSoftwareModul.h"
#include "Timers.h"

namespace {

using namespace KavConfigTest;
using namespace NobexBasic;
using KavConfig::TFormMainKav;

// A project window that logs what the dispatch asks of it; an optional action runs inside the
// refresh or the synchronisation (to dispatch a nested message there).
class TAufzeichnungsFormVerw : public TFakeFormVerw
{
public:
    explicit TAufzeichnungsFormVerw(std::string sName, std::vector<std::string>& lstLog)
        : m_sName(std::move(sName)), m_lstLog(lstLog)
    {
    }
    void AktualisiereAnsicht(TTreeNode*, int nCol, int nRow) override
    {
        Log("Ansicht " + std::to_string(nCol) + "," + std::to_string(nRow));
        if (auto f = std::exchange(fnInnen, nullptr))
            f();
    }
    void Abgleich(KavConfig::TFormVerw* pQuelle) override
    {
        Log(std::string("Abgleich ") + (pQuelle == this ? "self" : "other"));
        if (auto f = std::exchange(fnInnen, nullptr))
            f();
    }
    void TreeSort(TDataBasis* pObjekt, bool bRekursiv) override
    {
        Log(std::string("Sort ") + (pObjekt ? "object" : "root") + (bRekursiv ? " recursive" : ""));
    }
    void UpdateIcon(TDataBasis*) override { Log("Icon"); }
    void UpdateTreeNamesAndIcon() override { Log("Namen"); }
    void SelectNode(TDataBasis*) override { Log("Select"); }
    void TreeBeginUpdate() override { Log("BeginUpdate"); }
    void TreeEndUpdate() override { Log("EndUpdate"); }
    bool ZeigeMeldungsfenster() override
    {
        Log("Meldungsfenster");
        return true;
    }
    TDrawGridSE* GetGrid() override { return &Grid; }

    std::function<void()> fnInnen;
    TDrawGridSE Grid{nullptr};

private:
    void Log(const std::string& s) { m_lstLog.push_back(m_sName + ": " + s); }
    std::string m_sName;
    std::vector<std::string>& m_lstLog;
};

// The device instance with the project window it was told of in view.
class TFensterInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using KavConfig::TDeviceInstanzKav::TDeviceInstanzKav;
    using KavConfig::TDeviceInstanz::GetFormVerw;
};

class TFormMainDispatchTest : public TScriptedDialogsTest
{
protected:
    TFormMainDispatchTest()
    {
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<TFormMainKav>(*pDM, "317_ID");
    }
    ~TFormMainDispatchTest() override
    {
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        NobexKav::TDisplay::SetStandardPasswort(NobexKav::TDisplay::pszStandardPasswortVorgabe);
    }
    // A loaded panel (system object and internal-group folder) as the current device.
    void Geraet()
    {
        auto p = std::make_unique<TFensterInstanz>(pMain.get(), KavConfigTest::Geraet(4711), nullptr);
        pMain->AktDevInst = pInstanz = p.get();
        ASSERT_TRUE(LadeLeeresGeraet(*p));
        pMain->MapDevInst[4711] = std::move(p);
    }
    TFensterInstanz* pInstanz = nullptr;
    // Two windows in the list, A current.
    void Fenster()
    {
        Post(WM_USER_FORMVERWCREATE, 0, reinterpret_cast<LPARAM>(&A));
        Post(WM_USER_FORMVERWCREATE, 0, reinterpret_cast<LPARAM>(&B));
        Post(WM_USER_FORMVERWACTIVATE, 0, reinterpret_cast<LPARAM>(&A));
        lstLog.clear();
    }
    LRESULT Send(UINT n, WPARAM w = 0, LPARAM l = 0) { return SendMessage(pMain->GetHandle(), n, w, l); }
    // Posts and runs the message as the loop would.
    void Post(UINT n, WPARAM w = 0, LPARAM l = 0)
    {
        PostMessage(pMain->GetHandle(), n, w, l);
        MSG Msg;
        while (PeekMessage(&Msg, pMain->GetHandle(), 0, 0, PM_REMOVE))
            DispatchMessage(&Msg);
    }

    TTempOrdner Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<TFormMainKav> pMain;
    std::vector<std::string> lstLog;
    TAufzeichnungsFormVerw A{"A", lstLog};
    TAufzeichnungsFormVerw B{"B", lstLog};
};

TEST_F(TFormMainDispatchTest, WithoutADeviceTheDeviceMessagesAnswerZero)
{
    tagWmUserDevice Anfrage;
    tagRecDatenTransport Daten;
    for (UINT n : {WM_USER_GETDATAPOINTER, WM_USER_GETNEBENDATENSATZ, WM_USER_GETHANDLEMANAGER,
                   WM_USER_GETDATENSATZ, WM_USER_FINDOBJECT})
        EXPECT_EQ(Send(n, 1, 1), 0) << n - WM_USER;
    EXPECT_EQ(Send(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)), 0);
    EXPECT_EQ(Send(WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Daten)), 0);
    EXPECT_EQ(Send(WM_USER_MODIFYE2IMEMORYDATA, 0, 0), 0);
    EXPECT_EQ(Send(WM_USER_LADEGRUPPENADRESSEN, 0, 0), 0);
    // Numbers the table takes and drops, and numbers it leaves alone.
    for (UINT n : {100u, 104u, 118u, 119u, 157u, 116u, 135u, 153u, 170u, 181u})
        EXPECT_EQ(Send(WM_USER + n), 0) << n;
    pDM->bHighAccess = true;
    EXPECT_EQ(Send(WM_USER_GETHIGHACCESS), 1);
    pDM->bHighAccess = false;
    EXPECT_EQ(Send(WM_USER_GETHIGHACCESS), 0);
}

TEST_F(TFormMainDispatchTest, WithADeviceTheDeviceMessagesReachIt)
{
    Geraet();
    EXPECT_EQ(Send(WM_USER_GETDATAPOINTER, 1), reinterpret_cast<LRESULT>(pMain->AktDevInst->GetDevice()));
    EXPECT_EQ(Send(WM_USER_GETHANDLEMANAGER), reinterpret_cast<LRESULT>(pMain->AktDevInst->GetHandleManager()));
}

// How often the trace names the method.
int Aufrufe(const std::string& sSpur, const std::string& sMethode)
{
    int n = 0;
    for (std::size_t i = sSpur.find("\t" + sMethode + "\t"); i != std::string::npos;
         i = sSpur.find("\t" + sMethode + "\t", i + 1))
        ++n;
    return n;
}

// The handle manager is the main window's answer, with its trace, with and without a device.
TEST_F(TFormMainDispatchTest, HandleManagerIsAnsweredByTheMainWindowsMember)
{
    ASSERT_TRUE(_InitLogFkt(Ordner.Text("spur.log"), true));
    const LRESULT nOhne = Send(WM_USER_GETHANDLEMANAGER);
    Geraet();
    const LRESULT nMit = Send(WM_USER_GETHANDLEMANAGER);
    _CloseLogFkt();
    EXPECT_EQ(nOhne, 0);
    ASSERT_NE(pMain->AktDevInst->GetHandleManager(), nullptr);
    EXPECT_EQ(nMit, reinterpret_cast<LRESULT>(pMain->AktDevInst->GetHandleManager()));
    EXPECT_EQ(pMain->GetHandleManager(pMain->AktDevInst), pMain->AktDevInst->GetHandleManager());
    EXPECT_EQ(pMain->GetHandleManager(nullptr), nullptr);
    // Both sends, and the requests of the device's own objects while it loaded, went through it.
    const std::string sSpur = Lies(Ordner.Pfad() / "spur.log");
    EXPECT_GE(Aufrufe(sSpur, "TFormMain::GetHandleManager"), 2) << sSpur.substr(0, 2000);
}

// The start timer fires once: it stops itself and the main window becomes visible.
TEST_F(TFormMainDispatchTest, InitTimerStopsItselfAndShowsTheMainWindow)
{
    ASSERT_FALSE(pMain->Visible);
    SetTimer(pMain->GetHandle(), TFormMainKav::tmInit, 10);
    Send(WM_TIMER, TFormMainKav::tmInit);
    EXPECT_TRUE(pMain->Visible);
    EXPECT_FALSE(KillTimer(pMain->GetHandle(), TFormMainKav::tmInit)) << "the timer is gone";
}

// The child-window timer fires once and opens what the settings ask for: with both off it only stops
// itself; [Window] ShowResMon runs the resource monitor (which opens nothing), ShowPreview the preview.
TEST_F(TFormMainDispatchTest, ChildWindowTimerStopsItselfAndOpensWhatTheSettingsAsk)
{
    struct TFall
    {
        bool bResMon, bPreview;
        int nResMon, nPreview;
    };
    for (const TFall& f : {TFall{false, false, 0, 0}, TFall{true, false, 1, 0}, TFall{false, true, 0, 1}})
    {
        const std::string sFall = std::to_string(f.bResMon) + std::to_string(f.bPreview);
        SCOPED_TRACE(sFall);
        pMain->ShowResMon = f.bResMon;
        pMain->ShowPreview = f.bPreview;
        SetTimer(pMain->GetHandle(), TFormMainKav::tmOpenChildWindow, 1);
        ASSERT_TRUE(_InitLogFkt(Ordner.Text(("spur" + sFall + ".log").c_str()), true));
        Send(WM_TIMER, TFormMainKav::tmOpenChildWindow);
        _CloseLogFkt();
        EXPECT_FALSE(KillTimer(pMain->GetHandle(), TFormMainKav::tmOpenChildWindow)) << "the timer is gone";
        const std::string sSpur = Lies(Ordner.Pfad() / ("spur" + sFall + ".log"));
        EXPECT_EQ(Aufrufe(sSpur, "TFormMain::OpenRessourceMonitor"), f.nResMon);
        EXPECT_EQ(Aufrufe(sSpur, "TFormMain::OpenPreview"), f.nPreview);
        EXPECT_TRUE(Dialogs->Shown().empty());
    }
}

// The unlink message is not available: with a device its box, whole, and nothing else; without one
// nothing. The box is the main window's, with its trace.
TEST_F(TFormMainDispatchTest, UnlinkMessageShowsItsBoxOnlyWithADevice)
{
    EXPECT_EQ(Send(WM_USER_UNLINKTOSUBGROUP, 1, 2), 0);
    EXPECT_TRUE(Dialogs->Shown().empty());
    Geraet();
    const std::size_t nObjekte = pMain->AktDevInst->GetPointerList().size();
    Dialogs->Expect(IDOK, "WM_USER_UNLINKTOSUBGROUP");
    ASSERT_TRUE(_InitLogFkt(Ordner.Text("spur.log"), true));
    EXPECT_EQ(Send(WM_USER_UNLINKTOSUBGROUP, 1, 2), 0);
    _CloseLogFkt();
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    const TUserDialogRequest r = Dialogs->Shown()[0];
    EXPECT_EQ(r.sText, "Funktion \xFC" "berpr\xFC" "fen");
    EXPECT_EQ(r.sCaption, "TFormMain::Dispatch - WM_USER_UNLINKTOSUBGROUP / Zeile: 323");
    EXPECT_EQ(r.nFlags, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(pMain->AktDevInst->GetPointerList().size(), nObjekte);
    EXPECT_EQ(Aufrufe(Lies(Ordner.Pfad() / "spur.log"), "TFormMain::ShowMessageBox"), 1);
}

// A flag check whose database access throws (no link to the tool: the read fails): the check's own
// box, then the main window's box with the exception's message after an empty line; answer 0.
TEST_F(TFormMainDispatchTest, FlagCheckWhoseDatabaseAccessThrowsIsShownAndAnswersZero)
{
    Geraet();
    ASSERT_EQ(pMain->GetEts2Cdi(), nullptr);
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle2 = 987;
    Anfrage.nValue2 = 2;
    Anfrage.nValue3 = 1;
    Dialogs->Expect(IDOK, "CheckObjektFlag");
    Dialogs->Expect(IDOK, "Fehler");
    EXPECT_EQ(Send(WM_USER_OBJEKTFLAG, 1, reinterpret_cast<LPARAM>(&Anfrage)), 0);
    const std::vector<TUserDialogRequest> lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 2u);
    EXPECT_EQ(lstBoxen[0].sText, "DAL_ERR: DalGetDeviceObjectData");
    EXPECT_EQ(lstBoxen[0].sCaption, "Error: TDeviceInstanz::CheckObjektFlag");
    EXPECT_EQ(lstBoxen[1].sText,
              "Fehler beim Zugriff auf die Ets Datenbank.\n\nError DALE_ERR at DalGetDeviceObjectData");
    EXPECT_EQ(lstBoxen[1].sCaption, "Fehler");
    EXPECT_EQ(lstBoxen[1].nFlags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
}

// The change and the check over a link whose answer is malformed (the link throws, before any box
// of the flag operation): the main window's box with the exception's message after an empty line,
// whole; answer 0.
TEST_F(TFormMainDispatchTest, FlagChangeOrCheckWhoseLinkThrowsIsShownAndAnswersZero)
{
    EtsBridgeTest::TFakeEts2Server Server("317_ID");
    // The program again, so that its link finds the server.
    pMain.reset();
    pMain = std::make_unique<TFormMainKav>(*pDM, "317_ID");
    ASSERT_TRUE(EtsBridgeTest::PumpUntil([this] { return pMain->GetEts2Cdi() != nullptr; }));
    // The device's load asks for its device record: the tool knows none.
    EtsBridge::DAL_DEVICE Keines;
    Server.Reply(EtsBridge::FKT_DalGetDeviceData, EtsBridge::EncodeDalReply(EtsBridge::DAL_END, Keines));
    Geraet();
    struct
    {
        WPARAM nArt;
        unsigned int nFkt;
        const char* sMeldung;
    } const aFaelle[] = {
        {0, EtsBridge::FKT_SqlSetDeviceObjectCommFlag, "CdsRx->GetcbData() != sizeof(BLOCK_SQL_RETURN)"},
        {1, EtsBridge::FKT_DalGetDeviceObjectData, "CdsRx->GetcbData() != sizeof(BLOCK_DAL_DEVICE_OBJECT)"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.nArt);
        // One byte where the function's block belongs.
        Server.Reply(f.nFkt, {0x01});
        const std::size_t nVorher = Dialogs->Shown().size();
        tagRecDatenTransport Anfrage;
        Anfrage.nHandle2 = 987;
        Anfrage.nValue2 = 0;
        Anfrage.nValue3 = 1;
        Dialogs->Expect(IDOK, "Fehler");
        EXPECT_EQ(Send(WM_USER_OBJEKTFLAG, f.nArt, reinterpret_cast<LPARAM>(&Anfrage)), 0);
        const std::vector<TUserDialogRequest> lstBoxen = Dialogs->Shown();
        ASSERT_EQ(lstBoxen.size(), nVorher + 1);
        EXPECT_EQ(lstBoxen.back().sText, std::string("Fehler beim Zugriff auf die Ets Datenbank.\n\n") + f.sMeldung);
        EXPECT_EQ(lstBoxen.back().sCaption, "Fehler");
        EXPECT_EQ(lstBoxen.back().nFlags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(Server.CopyDataFromClient(f.nFkt).size(), 1u);
    }
}

TEST_F(TFormMainDispatchTest, ProjectWindowListKeepsEachWindowOnceAndChoosesTheNextCurrent)
{
    Geraet();
    Post(WM_USER_FORMVERWCREATE, 0, reinterpret_cast<LPARAM>(&A));
    Post(WM_USER_FORMVERWCREATE, 0, reinterpret_cast<LPARAM>(&A));
    EXPECT_EQ(pMain->ListFormVerw.size(), 1u) << "a second create lists it once";
    Post(WM_USER_FORMVERWCREATE, 0, reinterpret_cast<LPARAM>(&B));
    Post(WM_USER_FORMVERWACTIVATE, 0, reinterpret_cast<LPARAM>(&B));
    EXPECT_EQ(pMain->FormVerw, &B);
    EXPECT_EQ(pInstanz->GetFormVerw(), &B) << "the device is told the window that became current";

    // A window that is not listed changes nothing, not even the current window.
    TAufzeichnungsFormVerw C{"C", lstLog};
    Send(WM_USER_FORMVERWDESTROY, 0, reinterpret_cast<LPARAM>(&C));
    EXPECT_EQ(pMain->ListFormVerw.size(), 2u);
    EXPECT_EQ(pMain->FormVerw, &B);
    // A window that is not current goes; the current one stays, and the device is not told.
    pInstanz->SetFormVerw(&C);
    Send(WM_USER_FORMVERWDESTROY, 0, reinterpret_cast<LPARAM>(&A));
    EXPECT_EQ(pMain->FormVerw, &B);
    EXPECT_EQ(pInstanz->GetFormVerw(), &C);
    // The current and last one: none is current afterwards, and the device is told so.
    Send(WM_USER_FORMVERWDESTROY, 0, reinterpret_cast<LPARAM>(&B));
    EXPECT_TRUE(pMain->ListFormVerw.empty());
    EXPECT_EQ(pMain->FormVerw, nullptr);
    EXPECT_EQ(pInstanz->GetFormVerw(), nullptr);
    // An activation posted by a window destroyed before it ran makes nothing current.
    Post(WM_USER_FORMVERWACTIVATE, 0, reinterpret_cast<LPARAM>(&A));
    EXPECT_EQ(pMain->FormVerw, nullptr);
}

TEST_F(TFormMainDispatchTest, NestedRefreshDoesNothingAndNestedSortStillSorts)
{
    Geraet();
    Fenster();
    A.fnInnen = [&] { Send(WM_USER_AKTUALISIEREANSICHT, 2, 3); };
    Post(WM_USER_AKTUALISIEREANSICHT, 1, 4);
    EXPECT_EQ(lstLog, (std::vector<std::string>{"B: Ansicht -1,-1", "A: Ansicht 1,4"}));

    lstLog.clear();
    A.fnInnen = [&] {
        Send(WM_USER_ABGLEICHFORMVERW);
        Send(WM_USER_TREESORT, 1, 0);
    };
    Post(WM_USER_TREESORT, 0, 0);
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A: Abgleich self", "A: Sort root recursive", "B: Sort root recursive",
                                                "B: Abgleich other", "A: Sort root", "B: Sort root"}));
    EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crDefault);
}

TEST_F(TFormMainDispatchTest, PostedObjectsThatAreGoneAreNotUsed)
{
    Geraet();
    Fenster();
    TDataBasis* pSystem = pMain->AktDevInst->GetDevice();
    auto* pOrdner = new NobexKav::TOrdnerSoftwareModul(pMain->GetHandle(), pSystem->GetSystemHandle(),
                                                        pSystem->GetHandle(), "Software-Module", 0);
    pMain->AktDevInst->SetPointer2List(pOrdner);
    // Posted while the folder lives, run after it was deleted.
    PostMessage(pMain->GetHandle(), WM_USER_UPDATEICON, reinterpret_cast<WPARAM>(pOrdner), 0);
    PostMessage(pMain->GetHandle(), WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pOrdner));
    PostMessage(pMain->GetHandle(), WM_USER_SELECTNODE, 0, reinterpret_cast<LPARAM>(pOrdner));
    pMain->AktDevInst->DeletePointerFromList(pOrdner);
    Post(WM_NULL);
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A: Abgleich self", "B: Abgleich other"}));
    // A live object is used.
    lstLog.clear();
    Post(WM_USER_UPDATEICON, reinterpret_cast<WPARAM>(pSystem), 0);
    Post(WM_USER_SELECTNODE, 0, reinterpret_cast<LPARAM>(pSystem));
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A: Icon", "B: Icon", "A: Select"}));
}

TEST_F(TFormMainDispatchTest, TreeUpdateBracketsAndViewsOfTheOthers)
{
    Geraet();
    Fenster();
    Send(WM_USER_TREEUPDATE, 1);
    EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crHourGlass);
    Send(WM_USER_TREEUPDATE, 7);
    EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crDefault);
    Post(WM_USER_AKTUALISIEREANDERE);
    // The names of every window; the others keep their active cell.
    B.Grid.SetColCount(2);
    B.Grid.SetRowCount(3);
    ASSERT_TRUE(B.Grid.SetActiveCell(1, 2));
    Post(WM_USER_UPDATETREENAMES);
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A: BeginUpdate", "B: BeginUpdate", "A: EndUpdate", "B: EndUpdate",
                                                "B: Ansicht -1,-1", "A: Namen", "B: Namen", "B: Ansicht 1,2"}));
}

TEST_F(TFormMainDispatchTest, LinkMessagesRefreshEveryView)
{
    Geraet();
    Fenster();
    Send(WM_USER_LINKTOINTERNGROUP, 99, 98);
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A: Ansicht 0,0", "B: Ansicht 0,0"}));
}

TEST_F(TFormMainDispatchTest, SystemMessages)
{
    // Without project windows the restore request answers 0.
    EXPECT_EQ(Send(WM_QUERYOPEN), 0);
    Fenster();
    EXPECT_EQ(Send(WM_QUERYOPEN), 1);
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A: Meldungsfenster", "B: Meldungsfenster"}));
    // The close request answers 1 and keeps the window.
    EXPECT_EQ(Send(WM_CLOSE), 1);
    EXPECT_FALSE(pMain->Closed);
    EXPECT_TRUE(IsWindow(pMain->GetHandle()));
}

TEST_F(TFormMainDispatchTest, FlagsAndCancel)
{
    Post(WM_USER_DATACHANGED);
    EXPECT_TRUE(pDM->bDataChanged);
    Post(WM_USER_RESSOURCENCHANGED);
    EXPECT_TRUE(pDM->bResourcesChanged);
    Post(WM_USER_PROGRESSSTOP, 0, 0);
    EXPECT_FALSE(pMain->ProgressAbbruch);
    Post(WM_USER_PROGRESSSTOP, 0, 1);
    EXPECT_TRUE(pMain->ProgressAbbruch) << "also without an open progress dialog";
    pDM->bShowGlobalParameterTag = true;
    EXPECT_EQ(Send(WM_USER_GETSHOWGLOBALPARAMETERTAG), 1);
    EXPECT_EQ(Send(WM_USER_OBJECTTOGRID, 0, 0), 0);
    TDataBasis* pNichts = nullptr;
    EXPECT_EQ(Send(WM_USER_OBJECTTOGRID, 0, reinterpret_cast<LPARAM>(&pNichts)), 1)
        << "answered 1, and a pointer that names no object is not used";
}

// The stop button of the read-out's progress dialog: the message reaches the running read-out and
// nothing outside one.
TEST_F(TFormMainDispatchTest, ProgressStopExCancelsTheRunningReadout)
{
    EXPECT_EQ(Send(WM_USER_PROGRESSSTOPEX), 0) << "no read-out runs";
    // The stand-in read-out presses the stop button while it runs.
    struct TAuslesung : KavConfig::TRekoAuslesung
    {
        HWND hMain = nullptr;
        bool* pAbbruch = nullptr;
        bool ReadoutDeviceImage() override
        {
            SendMessage(hMain, WM_USER_PROGRESSSTOPEX, 0, 0);
            return !*pAbbruch;
        }
        void Abbrechen() override { *pAbbruch = true; }
    };
    bool bAbgebrochen = false;
    bool bKommunikation = false;
    pMain->RekoNachbarn.fnAuslesung = [&](EtsBridge::TEts2Cdi*, std::uint16_t, HWND h, bool, AnsiString&, bool) {
        auto p = std::make_unique<TAuslesung>();
        p->hMain = h;
        p->pAbbruch = &bAbgebrochen;
        return std::unique_ptr<KavConfig::TRekoAuslesung>(std::move(p));
    };
    pMain->RekoNachbarn.fnKommunikation = [&](const AnsiString&, HWND, const AnsiString&) {
        bKommunikation = true;
        return true;
    };
    bool bSendReturn = false;
    int nResult = -1;
    pMain->OnCdiDoReconstruct(bSendReturn, nResult, 4711, 0, 0, Ordner.Text("image.x19"));
    EXPECT_TRUE(bAbgebrochen);
    EXPECT_FALSE(bKommunikation);
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(pMain->AktAuslesung, nullptr);
}

// Mode 0 of the reconstruct request runs the main window's communication read-out: its trace, the
// read-out's image named in the path, the communication file beside it, answer 1.
TEST_F(TFormMainDispatchTest, CommunicationReadoutIsTheMainWindowsMember)
{
    struct TAuslesung : KavConfig::TRekoAuslesung
    {
        AnsiString* pDatei = nullptr;
        bool ReadoutDeviceImage() override
        {
            *pDatei = "F/1105.x19";
            return true;
        }
        void Abbrechen() override {}
    };
    pMain->RekoNachbarn.fnAuslesung = [&](EtsBridge::TEts2Cdi*, std::uint16_t wPhys, HWND, bool, AnsiString& sDatei,
                                          bool bKomm) {
        EXPECT_EQ(wPhys, 0);
        EXPECT_TRUE(bKomm);
        auto p = std::make_unique<TAuslesung>();
        p->pDatei = &sDatei;
        return std::unique_ptr<KavConfig::TRekoAuslesung>(std::move(p));
    };
    std::string sKommunikation;
    pMain->RekoNachbarn.fnKommunikation = [&](const AnsiString& sImage, HWND, const AnsiString& sText) {
        sKommunikation = sImage.str() + " -> " + sText.str();
        return true;
    };
    ASSERT_TRUE(_InitLogFkt(Ordner.Text("spur.log"), true));
    bool bSendReturn = false;
    int nResult = -1;
    pMain->OnCdiDoReconstruct(bSendReturn, nResult, 4711, 0, 0, Ordner.Text("image.x19"));
    _CloseLogFkt();
    EXPECT_EQ(nResult, 1);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(sKommunikation, "F/1105.x19 -> F/ItRecoCommunicationData.txt");
    const std::string sSpur = Lies(Ordner.Pfad() / "spur.log");
    EXPECT_NE(sSpur.find("TFormMain::ReadDeviceCommunicationImage"), std::string::npos) << sSpur;
}

// An exception class of its own: the box names the class that was thrown.
class EPruefAusnahme : public Exception
{
public:
    using Exception::Exception;
};

TEST_F(TFormMainDispatchTest, UnhandledExceptionIsShownWithItsClassAndSenderAndTheProgramEnds)
{
    EXPECT_EQ(TFormMainKav::ExceptionText("x", "Exception", "TApplication",
                                          TFormMainKav::ZeitStempel(2007, 3, 30, 10, 33, 45, 7)),
              "x\n\nErrorType: Exception\nSender: TApplication\nDate/Time: 2007-03-30 10:33:45,007");
    // An action that throws inside the loop: the box with the exception's class, then the loop ends;
    // what was queued after it does not run.
    pDM->Aktion("AProjektierungsfenster").fnHandler = [] { throw EPruefAusnahme("x"); };
    PostMessage(pMain->GetHandle(), WM_USER_OPENPROJEKTIERUNGSFENSTER);
    PostMessage(pMain->GetHandle(), WM_USER_DATACHANGED);
    Dialogs->Expect(IDOK, "KavConfig", "x\n\nErrorType: EPruefAusnahme\nSender: TApplication\nDate/Time: ");
    EXPECT_EQ(pMain->MessageLoop(), 0);
    EXPECT_FALSE(pDM->bDataChanged) << "the message after the exception did not run";
    // A command of the main window names the window; anything but an exception names no class.
    Dialogs->Expect(IDOK, "KavConfig", "Unknown Exception\n\nErrorType: Unknown Exception\nSender: TFormMain\n");
    pMain->UnbehandelteAusnahme("TFormMain", std::make_exception_ptr(42));
    bool bQuit = false;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        bQuit = bQuit || msg.message == static_cast<UINT>(WM_QUIT);
    EXPECT_TRUE(bQuit);
}

} // namespace
