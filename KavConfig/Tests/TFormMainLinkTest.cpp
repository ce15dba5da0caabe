// The main window's core with the engineering-tool stand-in in the test process: the handlers run on
// the test thread (the GUI thread) as the hand-over runs them, the stand-in's server on a thread of
// its own.
#include <gtest/gtest.h>

#include <regex>

#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "KavTexte.h"
#include "LeeresGeraet.h"
#include "NobexDialogs.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TClock.h"
#include "TDeviceInstanzKav.h"
#include "TUlvoEtsDevice.h"
#include "TUserDialog.h"
#include "TDM.h"
#include "TDMKav.h"
#include "TDisplay.h"
#include "TObjektBasis.h"
#include "TEts2ProjektImport.h"
#include "TEts2Sqlite.h"
#include "TStringList.h"
#include "TEts2Cdi_Extended1.h"
#include "TDatenManager.h"
#include "TDrawGridSE.h"
#include "TEtsObjekt.h"
#include "TFDlgGaCheck.h"
#include "TFDlgImport.h"
#include "TFormMainKav.h"
#include "TFormVerwKav.h"
#include "Timers.h"
#include "TTreeViewModel.h"
#include "TUlvoReport.h"
#include "TUnschreibbareZiele.h"
#include "TPanelDatei.h"
#include "TRessourcenManager.h"
#include "TPanelSimBus.h"
#include "TPipeWaechter.h"
#include "TRecoTestPanele.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include <sys/stat.h>

namespace {

using namespace KavConfigTest;
using KavConfig::TFormMainKav;

class TFormMainLinkTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
        Einstellungen.sWorkFolder = Ordner.Text("ets2");
        Einstellungen.sPluginFolder = Ordner.Text("ets2");
        std::filesystem::create_directories(Ordner.Pfad() / "ets2");
        Einstellungen.Complete();
        pDb = NeueDatenbank();
        const auto nProjekt = pDb->CreateProject("Haus");
        const auto nLinie = pDb->CreateLine(pDb->CreateArea(nProjekt, 1, ""), 1, "");
        nDevice = pDb->CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "Flur");
        VorDemServer();
        ServerThread = std::thread([this] {
            Ets2::TEts2Server Server(*pDb, Einstellungen, Meter, BusZugang());
            hServer = Server.GetServerWnd();
            while (!bStop)
            {
                ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        while (!hServer)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The project database with the panel product, before the project is made in it.
    virtual std::unique_ptr<Ets2::TEts2Datenbank> NeueDatenbank()
    {
        auto p = std::make_unique<Ets2::TEts2Datenbank>(TNativePath(":memory:"));
        Ets2::AddPanelProdukt(*p);
        return p;
    }
    // The project and the settings as a test needs them, before the server serves them.
    virtual void VorDemServer() {}
    // The stand-in's bus access; a test with a panel on the line gives its own.
    virtual Ets2::TEts2BusInterface& BusZugang() { return Bus; }
    void TearDown() override
    {
        if (pMain)
            pMain->FensterErzeugen = nullptr;
        lstFenster.clear();   // before the main window and the data module they report to
        pMain.reset();
        pDM.reset();
        bStop = true;
        if (ServerThread.joinable())
            ServerThread.join();
        SetNativeProgramFileName(TNativePath());
        NobexKav::TDisplay::SetStandardPasswort(NobexKav::TDisplay::pszStandardPasswortVorgabe);
    }
    // The main window's window maker as the windows module sets it; the windows are kept here.
    void FensterMacherSetzen()
    {
        pMain->FensterErzeugen = [this](bool bMitHost) {
            lstFenster.push_back(std::make_unique<KavConfig::TFormVerwKav>(*pDM, pMain->GetHandle(), bMitHost));
            lstMitHost.push_back(bMitHost);
            return lstFenster.back().get();
        };
    }
    void FensterMacherEntfernen()
    {
        pMain->FensterErzeugen = nullptr;
        lstFenster.clear();
    }
    std::vector<std::unique_ptr<KavConfig::TFormVerwKav>> lstFenster;
    std::vector<bool> lstMitHost;

    // The program with the device created and open for editing (the tool waits for its answer).
    void StarteUndBearbeite()
    {
        Starte();
        bool bSendReturn = true;
        int nResult = 0;
        pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
        ASSERT_EQ(nResult, 1);
        pMain->OnCdiEditParameters(bSendReturn, nResult, nDevice);
        ASSERT_FALSE(bSendReturn);
    }

    void Starte()
    {
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<TFormMainKav>(*pDM, Einstellungen.sModulName);
        for (int i = 0; i < 5000 && !pMain->GetEts2Cdi(); ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(pMain->GetEts2Cdi(), nullptr);
    }

    // Runs a request's handler as the link does, on a worker thread, while this thread pumps the
    // messages it hands over, until it has returned.
    template <class F>
    void AufDemArbeiter(F fnAnfrage)
    {
        std::atomic<bool> bFertig{false};
        std::thread Worker([&] {
            fnAnfrage();
            bFertig = true;
        });
        for (int i = 0; i < 20000 && !bFertig; ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Worker.join();
    }
    // Runs the due messages; true when the main window asked the loop to end (the request is taken).
    bool Beendet()
    {
        MSG Msg;
        while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (Msg.message == WM_QUIT)
                return true;
            DispatchMessage(&Msg);
        }
        return false;
    }
    std::string Ini(const char* sSection, const char* sKey)
    {
        return GetPrivateProfileString(sSection, sKey, "", Ordner.Text("KavConfig.ini")).str();
    }
    std::string Blob()
    {
        std::vector<std::uint8_t> a;
        pDb->ReadBlob(nDevice, a);
        return std::string(a.begin(), a.end());
    }

    // Runs the user script's steps on the edited device.
    void Skript(const std::string& sText)
    {
        Schreibe(Ordner.Pfad() / "user.script", sText);
        KavConfig::TBenutzerSkript((Ordner.Pfad() / "user.script").string()).Ausfuehren(*pDM, pMain->EditDevInst);
    }
    // The contrast of the display (Param15 of its record: 0 low, 1 middle, 2 high).
    int Kontrast()
    {
        for (const auto& [nHandle, pObjekt] : pMain->EditDevInst->GetPointerList())
            if (pObjekt->GetTyp() == 6332)
                return pMain->EditDevInst->GetDatenSatz(pObjekt.get())->Param15;
        return -1;
    }

    TTempOrdner Ordner;
    Ets2::RecEts2Einstellungen Einstellungen;
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    Ets2::TEts2Fortschritt Meter;
    Ets2::TEts2BusOhneVerbindung Bus;
    std::thread ServerThread;
    std::atomic<HWND> hServer{nullptr};
    std::atomic<bool> bStop{false};
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<TFormMainKav> pMain;
    std::int32_t nDevice = 0;
};

TEST_F(TFormMainLinkTest, AfterAFailedEditTheHiddenProgramClosesOneSecondAfterEachRestart)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 7;
    // A device without its blob does not open.
    Dialogs->Expect(IDOK, "Pertano", "Projektierungsdaten konnten nicht gelesen werden.");
    pMain->OnCdiEditParameters(bSendReturn, nResult, nDevice);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(pMain->TimeoutCloseInterval, 1000u);
    // A later request restarts the idle close with the short interval: the program ends soon.
    Dialogs->Expect(IDOK, "Fehler", "DalGetDeviceData");
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice + 100, 0);
    bool bEnde = false;
    for (int i = 0; i < 2000 && !bEnde; ++i)
    {
        bEnde = Beendet();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(bEnde);
}

TEST_F(TFormMainLinkTest, CloseWhoseBlobIsNotWrittenKeepsTheDeviceListedAndAnswersZero)
{
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    ASSERT_EQ(Ini("Options", "NotClosed"), std::to_string(nDevice));
    // The device leaves the project while it is edited: its blob cannot be written.
    pDb->DeleteDevice(nDevice);
    Dialogs->Expect(IDOK, "Fehler", "Beim Speichern der Daten ist ein Fehler aufgetreten.");
    Dialogs->Expect(IDOK, "Close", "nicht in das Ets-Projekt geschrieben");
    pMain->ApplCloseOrHide(false, false);
    EXPECT_EQ(Ini("Options", "NotClosed"), std::to_string(nDevice)) << "the recovery question comes next time";
    EXPECT_TRUE(std::filesystem::exists(Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nDevice) + ".kvq")));
}

// The link refuses the answer to the tool at the end of the editing: the user's back-to-the-tool
// command and the discard command each show their box, whole, and the close goes on to its end.
struct TVerweigertFall
{
    const char* pszAktion;
    int nAntwort;        // the answer the close gives the tool
    const char* pszText; // its box
    bool bProzessEndet;
};

void PrintTo(const TVerweigertFall& f, std::ostream* os) { *os << f.pszAktion; }

class TRueckgabeVerweigertTest : public TFormMainLinkTest, public ::testing::WithParamInterface<TVerweigertFall>
{
};

TEST_P(TRueckgabeVerweigertTest, BoxIsShownAndTheCloseGoesOn)
{
    const TVerweigertFall& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    std::vector<int> lstAntworten;
    pMain->ReturnToEts = [&](int nWert) {
        lstAntworten.push_back(nWert);
        return false;
    };
    Dialogs->Expect(IDOK, "Close", f.pszText);
    pDM->Aktion(f.pszAktion).Execute();
    EXPECT_EQ(lstAntworten, std::vector<int>{f.nAntwort});
    // The one message box among the close's progress displays.
    std::vector<TUserDialogRequest> lstBoxen;
    for (const TUserDialogRequest& r : Dialogs->Shown())
        if (r.eKind == TUserDialogKind::MessageBox)
            lstBoxen.push_back(r);
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_EQ(lstBoxen[0].sText, AnsiString(f.pszText));
    EXPECT_EQ(lstBoxen[0].sCaption, AnsiString("Close"));
    EXPECT_EQ(lstBoxen[0].nFlags, static_cast<UINT>(MB_OK));
    // The close ran to its end: no device is edited and the window is gone; the normal close takes the
    // device out of the devices not closed and the program waits for the next request, discarding
    // ends the program and keeps the device listed.
    EXPECT_EQ(pMain->AktDevInst, nullptr);
    EXPECT_EQ(pMain->EditDevInst, nullptr);
    EXPECT_FALSE(pMain->Visible);
    EXPECT_EQ(pMain->Closed, f.bProzessEndet);
    EXPECT_EQ(Ini("Options", "NotClosed"), f.bProzessEndet ? std::to_string(nDevice) : "");
}

INSTANTIATE_TEST_SUITE_P(Faelle, TRueckgabeVerweigertTest,
                         ::testing::Values(TVerweigertFall{"ABeenden", 1, "return fehlgeschlagen", false},
                                           TVerweigertFall{"AVerwerfen", 0, "Error return to ETS", true}));

// Answers the association question of the import Yes, however often it comes; every other dialog
// goes to the scripted face.
class TAssoziationenJa : public IUserDialogFace
{
public:
    explicit TAssoziationenJa(std::shared_ptr<IUserDialogFace> pSonst) : m_pSonst(std::move(pSonst)) {}
    int Show(TUserDialogRequest& r) override
    {
        if (r.sText.Pos("Assoziationen l\xF6schen"))
            return IDYES;
        return m_pSonst->Show(r);
    }

private:
    std::shared_ptr<IUserDialogFace> m_pSonst;
};

TEST_F(TFormMainLinkTest, RestoreTakesTheAutoSaveCopyOverTheEditedDevice)
{
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    Skript("select 6332 Display\nset Kontrast Hoch\n");
    ASSERT_TRUE(pMain->SaveToFile("0"));
    Skript("select 6332 Display\nset Kontrast Niedrig\n");
    ASSERT_EQ(Kontrast(), 0);

    TUserDialogFaceScope Face(std::make_shared<TAssoziationenJa>(
        std::shared_ptr<IUserDialogFace>(&Dialogs.Face(), [](IUserDialogFace*) {})));
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Letzte Datensicherung");
    Dialogs->Expect(IDOK, "Import", "Import beendet");
    pMain->RestoreSaveCopy();
    EXPECT_EQ(Kontrast(), 2);
}

TEST_F(TFormMainLinkTest, RequestsForAnotherDeviceLeaveTheEditedOneCurrent)
{
    const auto nLinie = pDb->CreateLine(pDb->CreateArea(pDb->CreateProject("Zweites"), 2, ""), 1, "");
    const std::int32_t nZweites = pDb->CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel 2", "Bad");
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    bool bSendReturn = true;
    int nResult = 0;
    KavConfig::TDeviceInstanzKav* pEdit = pMain->EditDevInst;
    ASSERT_NE(pEdit, nullptr);

    pDM->bDataChanged = true;   // the edited device was changed
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nZweites, 0);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(pMain->AktDevInst, pEdit) << "the window's messages reach the edited device";
    EXPECT_TRUE(pDM->bDataChanged) << "the edited device keeps its changed mark";
    pMain->OnCdiUnlinkObjFromSubGroup(bSendReturn, nResult, nZweites, 4711);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(pMain->AktDevInst, pEdit);
    // Delete and create of the edited device answer 0 and keep it.
    pMain->OnCdiDeleteDevice(bSendReturn, nResult, nDevice);
    EXPECT_EQ(nResult, 0);
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(pMain->EditDevInst, pEdit);
    EXPECT_EQ(pMain->MapDevInst.at(nDevice).get(), pEdit);
    pMain->OnCdiDeleteDevice(bSendReturn, nResult, nZweites);
    EXPECT_EQ(pMain->AktDevInst, pEdit);
    EXPECT_EQ(pMain->MapDevInst.count(nZweites), 0u);
}

// Mended: the delete request protected the edited device by its system object's id and deleted by
// the table's key, so that the edited instance went when the two differed.
TEST_F(TFormMainLinkTest, DeleteRequestForTheEditedEntryKeepsItWhateverItsSystemObjectCarries)
{
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    KavConfig::TDeviceInstanzKav* pEdit = pMain->EditDevInst;
    auto* pSystem = dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(pEdit->GetDevice());
    ASSERT_NE(pSystem, nullptr);
    pSystem->SetDeviceNr(nDevice + 100);
    bool bSendReturn = true;
    int nResult = 1;
    pMain->OnCdiDeleteDevice(bSendReturn, nResult, nDevice);
    EXPECT_EQ(nResult, 0);
    ASSERT_EQ(pMain->MapDevInst.count(nDevice), 1u);
    EXPECT_EQ(pMain->MapDevInst.at(nDevice).get(), pEdit);
    EXPECT_EQ(pMain->EditDevInst, pEdit);
    EXPECT_EQ(pMain->AktDevInst, pEdit);
}

// The ETS-side switch comes from the module profile's [Switches] CdiLinkObjToSubGroup: 1 turns it on,
// 0 off, whatever the main window held before.
TEST_F(TFormMainLinkTest, EtsSettingsTakeTheLinkSwitchFromTheModuleProfile)
{
    Starte();
    for (const bool bAn : {true, false})
    {
        SCOPED_TRACE(bAn);
        Schreibe(Ordner.Pfad() / "ets2" / (Einstellungen.sModulName.str() + ".ini"),
                 std::string("[Switches]\r\nCdiLinkObjToSubGroup=") + (bAn ? "1" : "0") + "\r\n");
        pMain->CdiLinkObjToSubGroup = !bAn;
        pMain->GetEtsRegData();
        EXPECT_EQ(pMain->CdiLinkObjToSubGroup, bAn);
    }
}

// [Debug] ShowStartParam is read at every device that is created or set: a change while the program
// waits counts from the next request on.
TEST_F(TFormMainLinkTest, StartParameterSettingIsReadAtEveryDevice)
{
    const auto Setze = [this](const char* s) {
        WritePrivateProfileString("Debug", "ShowStartParam", s, Ordner.Text("KavConfig.ini"));
    };
    Setze("0");
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    Setze("1");
    const AnsiString sText = "Start paramerer: " + Einstellungen.sModulName;
    Dialogs->Expect(IDOK, "KavConfig", sText);
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    EXPECT_EQ(nResult, 1);
    Dialogs.Check();
    Dialogs->Expect(IDOK, "KavConfig", sText);
    pMain->OnCdiUnlinkObjFromSubGroup(bSendReturn, nResult, nDevice, 4711);
    Dialogs.Check();
    Setze("0");
    pMain->OnCdiUnlinkObjFromSubGroup(bSendReturn, nResult, nDevice, 4711);
    EXPECT_TRUE(Dialogs->Failures().empty());
}

TEST_F(TFormMainLinkTest, AnExceptionLeavingAHandlerIsShownAndTheRequestAnsweredZero)
{
    Starte();
    auto* pLink = dynamic_cast<EtsBridge::TEts2Cdi_Extended1*>(pMain->GetEts2Cdi());
    ASSERT_NE(pLink, nullptr);
    // The handler's own box throws (the scripted face expects another one); the box of the
    // exception is the one expected.
    Dialogs->Expect(IDOK, "KavConfig", "ErrorType: ");
    bool bSendReturn = false;
    int nResult = 7;
    AufDemArbeiter([&] { pLink->OnCdiCreateDevice(bSendReturn, nResult, 0, nDevice + 100, 0, ""); });
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(Dialogs->Failures().size(), 1u) << "the handler's own box";
    Dialogs->Reset();
}

// The tool is gone when the version is read: the link's error leaves the check and the handler, the
// request queue shows it and answers the request with 0.
TEST_F(TFormMainLinkTest, LinkErrorOfTheVersionCheckIsShownAndTheRequestAnsweredZero)
{
    Starte();
    auto* pLink = dynamic_cast<EtsBridge::TEts2Cdi_Extended1*>(pMain->GetEts2Cdi());
    ASSERT_NE(pLink, nullptr);
    bStop = true;
    ServerThread.join();
    Dialogs->Expect(IDOK, "KavConfig", "not in order");
    bool bSendReturn = false;
    int nResult = 7;
    AufDemArbeiter([&] { pLink->OnCdiEditParameters(bSendReturn, nResult, 0, nDevice); });
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The link's own text, then the error's class, its sender and the time.
    const std::string sText = Dialogs->Shown().back().sText.str();
    EXPECT_TRUE(std::regex_match(sText, std::regex("not in order\n\nErrorType: Exception\nSender: [^\n]+\n"
                                                   "Date/Time: \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2},\\d{3}")))
        << sText;
}

TEST_F(TFormMainLinkTest, CreateWithoutAProjectWindowMakesOneWhenWindowsCanBeMade)
{
    const auto nLinie = pDb->CreateLine(pDb->CreateArea(pDb->CreateProject("Zweites"), 2, ""), 1, "");
    const std::int32_t nZweites = pDb->CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel 2", "Bad");
    Starte();
    KavConfig::TFormVerwKav::ResetZaehler();
    bool bSendReturn = true;
    int nResult = 0;
    // Headless there is no window maker: the device is made without a window.
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    EXPECT_EQ(pMain->FormVerw, nullptr);
    EXPECT_TRUE(pMain->ListFormVerw.empty());
    pMain->DeleteDevice(nDevice);

    FensterMacherSetzen();
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    ASSERT_EQ(lstFenster.size(), 1u);
    KavConfig::TFormVerwKav& F = *lstFenster.front();
    EXPECT_TRUE(lstMitHost.front()) << "the main window is its host";
    EXPECT_EQ(pMain->ListFormVerw, std::vector<KavConfig::TFormVerw*>{&F}) << "listed once";
    EXPECT_EQ(pMain->FormVerw, &F);
    // A further device takes the window that exists.
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nZweites, 0);
    ASSERT_EQ(nResult, 1);
    EXPECT_EQ(lstFenster.size(), 1u);
    EXPECT_EQ(pMain->ListFormVerw.size(), 1u);
    FensterMacherEntfernen();
}

TEST_F(TFormMainLinkTest, EditWithoutAProjectWindowMakesOneThatShowsTheDevice)
{
    Starte();
    KavConfig::TFormVerwKav::ResetZaehler();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    ASSERT_EQ(pMain->MapDevInst.count(nDevice), 1u) << "the created device stays loaded";
    FensterMacherSetzen();
    pDM->nColorGridCommmon = 0x123456;
    pMain->OnCdiEditParameters(bSendReturn, nResult, nDevice);
    ASSERT_FALSE(bSendReturn);
    ASSERT_EQ(lstFenster.size(), 1u);
    KavConfig::TFormVerwKav& F = *lstFenster.front();
    EXPECT_TRUE(lstMitHost.front()) << "the main window is its host";
    EXPECT_EQ(pMain->ListFormVerw, std::vector<KavConfig::TFormVerw*>{&F});
    EXPECT_EQ(pMain->FormVerw, &F);
    EXPECT_EQ(F.GetDeviceInstanz(), pMain->EditDevInst);
    EXPECT_EQ(F.GetCaption(), "Projektierung") << "window 0 is named without its number";
    EXPECT_EQ(F.nColorGridCommon, 0x123456) << "the data module's grid colours";
    ASSERT_NE(F.GetTree().Items().GetFirstNode(), nullptr);
    EXPECT_EQ(F.GetTree().Items().GetFirstNode()->Data(), pMain->EditDevInst->GetDevice()) << "filled by the load";
    EXPECT_EQ(pMain->Caption, "Panel[Flur] ") << "name, description in brackets, the Caption setting";

    const std::size_t nVorher = Dialogs->Shown().size();
    pMain->ApplCloseOrHide(false, false);
    EXPECT_EQ(pMain->FormVerw, &F) << "the window stays for the next device";
    EXPECT_EQ(F.GetTree().Items().GetFirstNode(), nullptr) << "no node of the closed device stays";
    EXPECT_FALSE(F.bResizeHandler) << "the close removes the window's resize handler";
    // The normal close shows its progress: the device's title, text 9081, nine steps reported.
    std::vector<std::string> lstSchritte;
    const std::vector<TUserDialogRequest> lstGezeigt = Dialogs->Shown();
    for (std::size_t i = nVorher; i < lstGezeigt.size(); ++i)
        if (const TUserDialogRequest& r = lstGezeigt[i];
            r.eKind == TUserDialogKind::Progress && r.sText.Pos("Datenabgleich mit der Ets") == 1)
        {
            EXPECT_EQ(r.sCaption, "Panel");
            EXPECT_EQ(r.Field(DlgProgressField::Maximum), "9");
            lstSchritte.push_back(r.Field(DlgProgressField::Position).str());
        }
    ASSERT_FALSE(lstSchritte.empty());
    EXPECT_EQ(lstSchritte.back(), "9");
    FensterMacherEntfernen();
}

// A print of the edited device: the title is the device's name in the project, the header names the
// project, the device with its physical address and, in brackets, its description.
TEST_F(TFormMainLinkTest, PrintTakesTitleAndHeaderFromTheProject)
{
    Starte();
    FensterMacherSetzen();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    pMain->OnCdiEditParameters(bSendReturn, nResult, nDevice);
    ASSERT_FALSE(bSendReturn);
    Dialogs->ExpectFile(TUserDialogKind::FileSave, Ordner.Text("doku.pdf"));
    pDM->Aktion("APrint").Execute();
    ASSERT_NE(pMain->Report, nullptr);
    EXPECT_EQ(pMain->Report->Info().sTitel, "Panel");
    EXPECT_EQ(pMain->Report->KopfZeilen(),
              (std::vector<AnsiString>{"Panel", "Projekt: Haus", "Ger\xE4t: Panel, Phys.Adr.: 01.01.005", "[Flur]"}));
    FensterMacherEntfernen();
}

// The status bar's gauges follow the current device's resource manager; without a device they keep
// their state.
TEST_F(TFormMainLinkTest, StatusBarShowsTheFiguresOfTheCurrentDevice)
{
    Starte();
    KavConfig::TStatusBar& Bar = pMain->StatusBar;
    ASSERT_NE(Bar.pRam, nullptr);
    Bar.pRam->Gauge.Progress = 5;
    pMain->UpdateStatusBar();
    EXPECT_EQ(Bar.pRam->Gauge.Progress, 5);
    EXPECT_EQ(Bar.pRam->Hint, "Speicherauslastung RAM");

    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    KavConfig::tagRecRessourcenStatus s;
    ASSERT_NE(pMain->AktDevInst->GetPointerRessourcenManager(), nullptr);
    ASSERT_TRUE(pMain->AktDevInst->GetPointerRessourcenManager()->GetRessourcenDataStatusBar(s));
    ASSERT_GT(s.nRamBytes, 0u) << "a new panel uses memory";
    pMain->UpdateStatusBar();
    EXPECT_EQ(Bar.pRam->Gauge.Progress, static_cast<int>(s.nRamBytes + (s.nRamBits > 0 ? 1 : 0)));
    EXPECT_EQ(Bar.pEeprom->Gauge.Progress, static_cast<int>(s.nEepromBytes + (s.nEepromBits > 0 ? 1 : 0)));
    EXPECT_EQ(Bar.pRam->Hint, "Speicherauslastung RAM (" + AnsiString(static_cast<int>(s.nRamBytes)) + "/1280 Bytes)");
    EXPECT_EQ(Bar.pVerbindungen->Gauge.Progress, static_cast<int>(s.nAssoziationen));
}

// The main window's caption: the device's name, its description in brackets on one line (left out
// when empty), a blank and [Options] Caption; the application title is the name.
TEST_F(TFormMainLinkTest, CaptionIsTheNameTheDescriptionOnOneLineAndTheCaptionSetting)
{
    const auto nLinie = pDb->CreateLine(pDb->CreateArea(pDb->CreateProject("Zweites"), 2, ""), 1, "");
    struct
    {
        std::int32_t nId;
        const char* sCaption;
    } const aFaelle[] = {
        {pDb->CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel 2", ""), "Panel 2 KNX"},
        {pDb->CreateDevice(nLinie, 7, Ets2::ncPanelProduktId, "Panel 3", "Erste\r\nZweite\r\nDritte"),
         "Panel 3[Erste Zweite Dritte] KNX"},
    };
    WritePrivateProfileString("Options", "Caption", "KNX", Ordner.Text("KavConfig.ini"));
    Starte();
    for (const auto& f : aFaelle)
    {
        bool bSendReturn = true;
        int nResult = 0;
        pMain->OnCdiCreateDevice(bSendReturn, nResult, f.nId, 0);
        ASSERT_EQ(nResult, 1);
        ASSERT_TRUE(pMain->SetDevice(f.nId, false));
        EXPECT_EQ(pMain->Caption, f.sCaption);
        EXPECT_EQ(pMain->Title, AnsiString(f.sCaption).SubString(1, 7));
    }
}

// The stop button of the load's progress dialog ("Plug-In starten", "Lade Ets Daten...", ten steps)
// ends it with false at the next check point: before the device is read from the tool, before the
// project window is prepared, before the data are read. Loading again then succeeds.
TEST_F(TFormMainLinkTest, StoppedLoadEndsAtTheNextCheckPoint)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    FensterMacherSetzen();
    struct
    {
        int nVorher;   // progress requests that pass before the one whose stop is pressed
        bool bInstanz;
        bool bFenster;
    } const aFaelle[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, true}};
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.nVorher);
        pMain->DeleteDevice(nDevice);
        pMain->Caption = "FormMain";
        lstFenster.clear();
        pMain->ListFormVerw.clear();
        pMain->FormVerw = nullptr;
        const std::size_t nGezeigt = Dialogs->Shown().size();
        for (int i = 0; i <= f.nVorher; ++i)
        {
            TScriptedDialogFace::TAnswer a;
            a.nAnswer = i < f.nVorher ? 0 : IDCANCEL;
            a.eKind = TUserDialogKind::Progress;
            a.sCaptionPart = "Plug-In starten";
            Dialogs->Expect(a);
        }
        EXPECT_FALSE(pMain->SetDevice(nDevice, true));
        const std::vector<TUserDialogRequest> lstGezeigt = Dialogs->Shown();
        ASSERT_GT(lstGezeigt.size(), nGezeigt);
        const TUserDialogRequest& r = lstGezeigt[nGezeigt];
        EXPECT_EQ(r.eKind, TUserDialogKind::Progress);
        EXPECT_EQ(r.sText, "Lade Ets Daten...");
        EXPECT_EQ(r.Field(DlgProgressField::Maximum), "10");
        EXPECT_EQ(pMain->MapDevInst.count(nDevice) == 1, f.bInstanz);
        EXPECT_EQ(pMain->Caption == "Panel[Flur] ", f.bInstanz) << "the caption is set with the instance";
        EXPECT_EQ(lstFenster.size() == 1, f.bFenster);
        if (f.bInstanz)
        {
            EXPECT_EQ(pMain->MapDevInst[nDevice]->GetDevice(), nullptr) << "nothing read";
        }
        EXPECT_TRUE(pMain->ProgressAbbruch);
    }
    // Loaded into the window of the last case, which gets its resize handler again.
    ASSERT_EQ(lstFenster.size(), 1u);
    lstFenster.front()->bResizeHandler = false;
    EXPECT_TRUE(pMain->SetDevice(nDevice, true));
    EXPECT_FALSE(pMain->ProgressAbbruch);
    ASSERT_NE(pMain->AktDevInst, nullptr);
    EXPECT_NE(pMain->AktDevInst->GetDevice(), nullptr);
    EXPECT_TRUE(lstFenster.front()->bResizeHandler);
    FensterMacherEntfernen();
}

// With the tool's switch CdiLinkObjToSubGroup off (no module profile), a load takes its objects'
// links from the project.
TEST_F(TFormMainLinkTest, LoadTakesTheObjectLinksOfTheProject)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    const auto EtsObjekt = [this]() -> NobexUlvoEts::TEtsObjekt* {
        for (const auto& [nHandle, p] : pMain->AktDevInst->GetPointerList())
            if (auto* pEts = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(p.get()))
                return pEts;
        return nullptr;
    };
    ASSERT_NE(EtsObjekt(), nullptr);
    const long lObjekt = EtsObjekt()->GetDeviceObjectId();
    // A link that only the project knows.
    const std::int32_t nSub = pDb->GetOrCreateGroupAddressOfDevice(nDevice, 1, 2, 3, "Licht");
    ASSERT_EQ(pDb->LinkObjectToSubGroup(static_cast<std::int32_t>(lObjekt), nSub, 1), 1);
    ASSERT_FALSE(EtsObjekt()->ExistSubGroupId(nSub));
    // With the module profile's link switch on, the load leaves the associations alone.
    Schreibe(Ordner.Pfad() / "ets2" / (Einstellungen.sModulName.str() + ".ini"),
             "[Switches]\r\nCdiLinkObjToSubGroup=1\r\n");
    EXPECT_TRUE(pMain->SetDevice(nDevice, false));
    EXPECT_TRUE(pMain->CdiLinkObjToSubGroup);
    ASSERT_NE(EtsObjekt(), nullptr);
    EXPECT_FALSE(EtsObjekt()->ExistSubGroupId(nSub)) << "switch on: not taken";
    // Off, the load takes the link.
    Schreibe(Ordner.Pfad() / "ets2" / (Einstellungen.sModulName.str() + ".ini"),
             "[Switches]\r\nCdiLinkObjToSubGroup=0\r\n");
    EXPECT_TRUE(pMain->SetDevice(nDevice, false));
    EXPECT_FALSE(pMain->CdiLinkObjToSubGroup);
    ASSERT_NE(EtsObjekt(), nullptr);
    EXPECT_EQ(EtsObjekt()->GetDeviceObjectId(), lObjekt);
    EXPECT_TRUE(EtsObjekt()->ExistSubGroupId(nSub));
}

TEST_F(TFormMainLinkTest, CloseAfterAChangeWritesTheDeviceIdParameterAgain)
{
    StarteUndBearbeite();
    // The parameter "DeviceId" of the device in the project.
    std::int64_t nParam = -1;
    Ets2::RecDeviceParam r;
    for (std::int64_t nNach = 0; nParam < 0 && pDb->FindDeviceParam(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, nNach, r);
         nNach = r.nId)
    {
        Ets2::RecParameter p;
        if (pDb->FindParameter(Ets2::RecDalFilter{r.nParameterId, {-1, -1, -1, -1}}, 0, p) && p.sName == "DeviceId")
            nParam = r.nId;
    }
    ASSERT_GE(nParam, 0);
    const auto Wert = [&] {
        Ets2::RecDeviceParam d;
        return pDb->FindDeviceParam(Ets2::RecDalFilter{static_cast<std::int32_t>(nParam), {-1, -1, -1, -1}}, 0, d)
                   ? d.nValue
                   : -1;
    };
    ASSERT_EQ(Wert(), nDevice);
    pDb->SetDeviceParameterValue(static_cast<std::int32_t>(nParam), 77);
    pDM->bDataChanged = true;
    pMain->ApplCloseOrHide(false, false);
    EXPECT_EQ(Wert(), nDevice) << "set to 1 and then to the device's id";
}

TEST_F(TFormMainLinkTest, EditObjectOpensTheDeviceWithTheObjectsNodeSelected)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    FensterMacherSetzen();
    Ets2::RecDeviceObject o;
    ASSERT_TRUE(pDb->FindDeviceObject(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, -1, o));
    pMain->OnCdiEditObject(bSendReturn, nResult, o.nId);
    ASSERT_FALSE(bSendReturn);
    EXPECT_EQ(nResult, 1);
    ASSERT_EQ(lstFenster.size(), 1u);
    const TTreeNode* pAuswahl = lstFenster.front()->GetTree().Selected();
    ASSERT_NE(pAuswahl, nullptr);
    EXPECT_EQ(pAuswahl->Data(), pMain->EditDevInst->GetObjectFromDeviceObjectId(o.nId));
    // The floating grid shows the selected object's rows, the same grid each time.
    ASSERT_TRUE(pDM->Aktion("AProperty").Execute());
    const TDrawGridSE* pGrid = pMain->SchwebendesGrid.get();
    ASSERT_NE(pGrid, nullptr);
    EXPECT_GT(pGrid->RowCount(), 0);
    ASSERT_TRUE(pDM->Aktion("AProperty").Execute());
    EXPECT_EQ(pMain->SchwebendesGrid.get(), pGrid);
    pMain->ApplCloseOrHide(false, false);
    FensterMacherEntfernen();
}

// The unlink of a sub group that two device objects carry: both lose the link in the model and in
// their records, and the stored blob holds the records without it.
TEST_F(TFormMainLinkTest, UnlinkRemovesTheLinkFromEveryObjectAndStoresTheBlob)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    std::vector<Ets2::RecDeviceObject> lstObjekte(2);
    ASSERT_TRUE(pDb->FindDeviceObject(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, -1, lstObjekte[0]));
    ASSERT_TRUE(pDb->FindDeviceObject(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, lstObjekte[0].nId, lstObjekte[1]));
    const auto nSub = pDb->GetOrCreateGroupAddressOfDevice(nDevice, 1, 2, 3, "Bad");
    for (const auto& o : lstObjekte)
        pDb->LinkObjectToSubGroup(o.nId, nSub, 1);
    // The records of the two objects in the stored blob, by their device-object id.
    const auto Datensaetze = [&] {
        const std::string sBlob = Blob();
        const std::size_t nVon = sBlob.find("<DB>");
        const std::size_t nBis = sBlob.find("</DB>");
        std::vector<NobexBasic::TDatenStruktur> lst;
        if (nVon == std::string::npos || nBis == std::string::npos)
            return lst;
        NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>::DatensaetzeLesen(
            std::string_view(sBlob).substr(nVon + 4, nBis - nVon - 4), [&lst]() -> NobexBasic::TDatenStruktur& {
                return lst.emplace_back();
            });
        std::vector<NobexBasic::TDatenStruktur> lstObjektSaetze;
        for (const auto& o : lstObjekte)
            for (const auto& d : lst)
                if (d.Typ == 806 && d.Param10 == o.nId)
                    lstObjektSaetze.push_back(d);
        return lstObjektSaetze;
    };
    // First the device is loaded with the links and its blob stored: its records carry them.
    ASSERT_TRUE(pMain->SetDevice(nDevice, false));
    ASSERT_TRUE(pMain->AktDevInst->WriteBlob(0));
    auto lstVorher = Datensaetze();
    ASSERT_EQ(lstVorher.size(), 2u);
    for (const auto& d : lstVorher)
        ASSERT_EQ(d.Param14, static_cast<int>(nSub)) << d.Name.c_str();

    pMain->OnCdiUnlinkObjFromSubGroup(bSendReturn, nResult, nDevice, static_cast<long>(nSub));
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 1);
    for (const auto& o : lstObjekte)
    {
        NobexUlvoEts::TEtsObjekt* pObjekt = pMain->MapDevInst.at(nDevice)->GetObjectFromDeviceObjectId(o.nId);
        ASSERT_NE(pObjekt, nullptr);
        EXPECT_FALSE(pObjekt->ExistSubGroupId(static_cast<long>(nSub)));
    }
    auto lstNachher = Datensaetze();
    ASSERT_EQ(lstNachher.size(), 2u);
    for (const auto& d : lstNachher)
    {
        EXPECT_EQ(d.Param14, 0) << d.Name.c_str();
        EXPECT_EQ(d.Param15, 0) << d.Name.c_str();
    }
}

TEST_F(TFormMainLinkTest, UnlinkWhoseBlobIsNotWrittenAnswersZero)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    // A device object of the device carries a group address in the project; the unlink loads the
    // device anew with it, and the blob without it cannot be written.
    Ets2::RecDeviceObject o;
    ASSERT_TRUE(pDb->FindDeviceObject(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, -1, o));
    const auto nSub = pDb->GetOrCreateGroupAddressOfDevice(nDevice, 1, 2, 3, "Bad");
    pDb->LinkObjectToSubGroup(o.nId, nSub, 1);
    Einstellungen.nBlobWriteRefused = nDevice;
    Dialogs->Expect(IDOK, "Fehler", "Beim Speichern der Daten ist ein Fehler aufgetreten.");
    pMain->OnCdiUnlinkObjFromSubGroup(bSendReturn, nResult, nDevice, static_cast<long>(nSub));
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    NobexUlvoEts::TEtsObjekt* pObjekt = pMain->MapDevInst.at(nDevice)->GetObjectFromDeviceObjectId(o.nId);
    ASSERT_NE(pObjekt, nullptr);
    EXPECT_FALSE(pObjekt->ExistSubGroupId(static_cast<long>(nSub))) << "the link is gone from the model";
}

// Export, import and copy: panel A (1.1.5, project "Haus"), panel C (1.1.6, same project) and
// panel B (1.1.7) in a second project; nVerweigert's blob writes are refused by the stand-in.
// --- The device parameter "DeviceId" after a change ----------------------------------------------

// The project on a file that a second connection of the test changes (triggers, removed rows); the
// product carries the parameter "DeviceId" alone, so that the file is made in a few transactions.
struct TParFlagFall
{
    const char* sName;
    const char* sSql;         // run on the project before the call; none when empty
    int nText;                // the box's text; 0: no box
    const char* sCaption;
};

void PrintTo(const TParFlagFall& f, std::ostream* os) { *os << f.sName; }

class TDeviceIdDbTest : public TFormMainLinkTest
{
protected:
    std::unique_ptr<Ets2::TEts2Datenbank> NeueDatenbank() override
    {
        const std::string sDb = Ordner.Text("ets2/ets2.db").str();
        auto p = std::make_unique<Ets2::TEts2Datenbank>(TNativePath(sDb));
        Ets2::RecParameter DeviceId;
        DeviceId.nProductId = Ets2::ncPanelProduktId;
        DeviceId.sName = "DeviceId";
        DeviceId.nDisplayOrder = Ets2::ncPanelDisplayOrderDeviceId;
        p->AddParameter(DeviceId);
        // A device before the test's own, so that the test's device id is not the first value 1.
        p->CreateDevice(p->CreateLine(p->CreateArea(p->CreateProject("Vorher"), 1, ""), 1, ""), 1,
                        Ets2::ncPanelProduktId, "Vorher", "");
        pSql = std::make_unique<Ets2::TEts2SqlVerbindung>(TNativePath(sDb), Ets2::TEts2SqlVerbindung::TEnumOpen::Existing);
        return p;
    }
    void TearDown() override
    {
        TFormMainLinkTest::TearDown();
        pSql.reset();
    }
    std::int32_t Wert()
    {
        Ets2::RecDeviceParam r;
        return pDb->FindDeviceParam(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, 0, r) ? r.nValue : -1;
    }
    std::unique_ptr<Ets2::TEts2SqlVerbindung> pSql;
};

class TResetParFlagTest : public TDeviceIdDbTest, public ::testing::WithParamInterface<TParFlagFall>
{
};

TEST_P(TResetParFlagTest, WritesOneAndThenTheIdOrNamesTheWriteThatFailed)
{
    const TParFlagFall& f = GetParam();
    Starte();
    // The current device: a panel of this device id.
    auto p = std::make_unique<KavConfig::TDeviceInstanzKav>(pMain.get(), Geraet(nDevice), nullptr);
    ASSERT_TRUE(LadeLeeresGeraet(*p));
    auto* pSystem = dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(p->GetDevice());
    ASSERT_NE(pSystem, nullptr);
    pSystem->SetDeviceNr(nDevice);
    pMain->AktDevInst = p.get();
    pMain->MapDevInst[nDevice] = std::move(p);
    ASSERT_EQ(pDb->SetDeviceParameterValue(
                  [&] {
                      Ets2::RecDeviceParam r;
                      EXPECT_TRUE(pDb->FindDeviceParam(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, 0, r));
                      return r.nId;
                  }(),
                  77),
              1);
    if (*f.sSql != 0)
        pSql->ExecuteFixed(f.sSql);
    if (f.nText != 0)
        Dialogs->Expect(IDOK, f.sCaption, KavConfig::GetKavText(f.nText) + "\n\nDeviceId");

    ASSERT_NE(nDevice, 1);
    const bool bErgebnis = pMain->ResetEtsParFlag();

    EXPECT_EQ(bErgebnis, f.nText == 0);
    if (f.nText == 0)
    {
        EXPECT_EQ(Wert(), nDevice);
        EXPECT_TRUE(Dialogs->Shown().empty());
        std::vector<long long> lstWerte;
        Ets2::TEts2SqlAnweisung q(*pSql, "SELECT wert FROM geschrieben ORDER BY rowid");
        while (q.Step())
            lstWerte.push_back(q.GetInt(0));
        EXPECT_EQ(lstWerte, (std::vector<long long>{1, nDevice})) << "1 first, so that the tool sees a change";
        return;
    }
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_EQ(lstBoxen[0].sText, KavConfig::GetKavText(f.nText) + "\n\nDeviceId");
    EXPECT_EQ(lstBoxen[0].sCaption, AnsiString(f.sCaption));
    EXPECT_EQ(lstBoxen[0].nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TResetParFlagTest,
    ::testing::Values(
        TParFlagFall{"Gelingt",
                     "CREATE TABLE geschrieben (wert INTEGER); CREATE TRIGGER t AFTER UPDATE ON device_parameter BEGIN "
                     "INSERT INTO geschrieben VALUES (NEW.value); END",
                     0, ""},
        TParFlagFall{"ParameterFehlt", "DELETE FROM device_parameter", 9090, "Clear Par-Flag"},
        TParFlagFall{"ErsteSchreibungAbgelehnt",
                     "CREATE TRIGGER t BEFORE UPDATE ON device_parameter WHEN NEW.value = 1 BEGIN SELECT RAISE(ABORT, "
                     "'refused'); END",
                     9092, "Clear Par-Flag"},
        TParFlagFall{"ZweiteSchreibungAbgelehnt",
                     "CREATE TRIGGER t BEFORE UPDATE ON device_parameter WHEN NEW.value <> 1 BEGIN SELECT RAISE(ABORT, "
                     "'refused'); END",
                     9092, "SetDeviceParameter"},
        TParFlagFall{"ParameterNachDerErstenSchreibungFort",
                     "CREATE TRIGGER t AFTER UPDATE ON device_parameter WHEN NEW.value = 1 BEGIN DELETE FROM "
                     "device_parameter WHERE id = NEW.id; END",
                     9090, "SetDeviceParameter"}),
    [](const auto& info) { return std::string(info.param.sName); });

// Writing the device's id into its parameter "DeviceId" (a device set into the program) and reading
// the value it holds (an import): a missing parameter and a refused write end with their boxes, which
// name the operation.
struct TDeviceIdFall
{
    const char* sName;
    const char* sSql;       // run on the project before the call; none when empty
    bool bLesen;            // GetParamDeviceIdFromEts, else SetParamDeviceIdToEts
    int nText;              // the box's text; 0: no box, the call succeeds
    const char* sCaption;
};

void PrintTo(const TDeviceIdFall& f, std::ostream* os) { *os << f.sName; }

class TDeviceIdParameterTest : public TDeviceIdDbTest, public ::testing::WithParamInterface<TDeviceIdFall>
{
};

TEST_P(TDeviceIdParameterTest, WrittenOrReadOrTheBoxNamesTheOperation)
{
    const TDeviceIdFall& f = GetParam();
    Starte();
    Ets2::RecDeviceParam r;
    ASSERT_TRUE(pDb->FindDeviceParam(Ets2::RecDalFilter{-1, {nDevice, -1, -1, -1}}, 0, r));
    ASSERT_EQ(pDb->SetDeviceParameterValue(r.nId, 77), 1);
    if (*f.sSql != 0)
        pSql->ExecuteFixed(f.sSql);
    if (f.nText != 0)
        Dialogs->Expect(IDOK, f.sCaption, KavConfig::GetKavText(f.nText) + "\n\nDeviceId");

    long lWert = -1;
    const bool bErgebnis = f.bLesen ? pMain->GetParamDeviceIdFromEts(nDevice, lWert) : pMain->SetParamDeviceIdToEts(nDevice);

    EXPECT_EQ(bErgebnis, f.nText == 0);
    if (f.nText == 0)
    {
        EXPECT_TRUE(Dialogs->Shown().empty());
        if (f.bLesen)
        {
            EXPECT_EQ(lWert, 77) << "the value the parameter holds";
        }
        else
        {
            EXPECT_EQ(Wert(), nDevice);
        }
        return;
    }
    if (f.nText == 9091)
    {
        EXPECT_EQ(Wert(), 77) << "the refused write changed nothing";
    }
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_EQ(lstBoxen[0].sText, KavConfig::GetKavText(f.nText) + "\n\nDeviceId");
    EXPECT_EQ(lstBoxen[0].sCaption, AnsiString(f.sCaption));
    EXPECT_EQ(lstBoxen[0].nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TDeviceIdParameterTest,
    ::testing::Values(
        TDeviceIdFall{"SchreibenGelingt", "", false, 0, ""},
        TDeviceIdFall{"SchreibenOhneParameter", "DELETE FROM device_parameter", false, 9090, "SetDeviceParameter"},
        TDeviceIdFall{"SchreibenAbgelehnt",
                      "CREATE TRIGGER t BEFORE UPDATE ON device_parameter BEGIN SELECT RAISE(ABORT, 'refused'); END",
                      false, 9091, "SetDeviceParameter"},
        TDeviceIdFall{"LesenGelingt", "", true, 0, ""},
        TDeviceIdFall{"LesenOhneParameter", "DELETE FROM device_parameter", true, 9090, "GetDeviceParameter"}),
    [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TFormMainLinkTest, ParFlagWithoutDeviceIdWritesNothing)
{
    Starte();
    auto p = std::make_unique<KavConfig::TDeviceInstanzKav>(pMain.get(), Geraet(nDevice), nullptr);
    ASSERT_TRUE(LadeLeeresGeraet(*p));
    dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(p->GetDevice())->SetDeviceNr(0);
    pMain->AktDevInst = p.get();
    pMain->MapDevInst[nDevice] = std::move(p);
    EXPECT_TRUE(pMain->ResetEtsParFlag());
    pMain->AktDevInst = nullptr;
    EXPECT_TRUE(pMain->ResetEtsParFlag());
}

class TFormMainTransportTest : public TFormMainLinkTest
{
protected:
    void VorDemServer() override
    {
        const auto nLinie = pDb->CreateLine(pDb->CreateArea(pDb->CreateProject("Zweites"), 1, ""), 1, "");
        nB = pDb->CreateDevice(nLinie, 7, Ets2::ncPanelProduktId, "Panel B", "");
        Ets2::RecDevice a;
        ASSERT_TRUE(pDb->FindDevice(Ets2::RecDalFilter{nDevice, {-1, -1, -1, -1}}, -1, a));
        nC = pDb->CreateDevice(a.nLineId, 6, Ets2::ncPanelProduktId, "Panel C", "");
        Einstellungen.nBlobWriteRefused = nVerweigert;
        if (!sVersion4.empty())
        {
            Einstellungen.sVersion4 = sVersion4.c_str();
            Einstellungen.Complete();
        }
    }
    std::string BlobVon(std::int32_t nId)
    {
        std::vector<std::uint8_t> a;
        pDb->ReadBlob(nId, a);
        return std::string(a.begin(), a.end());
    }
    // The device's parameter record "DeviceId".
    Ets2::RecDeviceParam DeviceIdRecord(std::int32_t nId)
    {
        Ets2::RecDeviceParam r;
        for (std::int64_t nNach = 0; pDb->FindDeviceParam(Ets2::RecDalFilter{-1, {nId, -1, -1, -1}}, nNach, r);
             nNach = r.nId)
        {
            Ets2::RecParameter p;
            if (pDb->FindParameter(Ets2::RecDalFilter{r.nParameterId, {-1, -1, -1, -1}}, 0, p) && p.sName == "DeviceId")
                return r;
        }
        ADD_FAILURE() << "no DeviceId of device " << nId;
        return r;
    }
    // A created and its export file in the AutoSave folder; the file's path.
    std::filesystem::path ExportiereA()
    {
        bool bSendReturn = true;
        int nResult = 0;
        pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
        EXPECT_EQ(nResult, 1);
        TStringList Dateien;
        pMain->OnCdiExportDevice(bSendReturn, nResult, nDevice, &Dateien);
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(Dateien.Count(), 1);
        return Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nDevice) + ".rbg");
    }
    // The tool's unpacking of a project import: B carries A's id, A's file lies in the work folder.
    std::filesystem::path Entpacke(const std::filesystem::path& Datei)
    {
        Ets2::EntpackeProjektImport(*pDb, Einstellungen.sWorkFolder, nB, Datei, nDevice);
        return Ordner.Pfad() / "ets2" / (std::to_string(nDevice) + ".rbg");
    }
    int Import(std::int32_t nId)
    {
        bool bSendReturn = false;
        int nResult = 7;
        pMain->OnCdiImportDevice(bSendReturn, nResult, nId);
        EXPECT_TRUE(bSendReturn);
        return nResult;
    }
    // The tool's copy: the new device made with the source's parameters, then the request.
    int Copy(std::int32_t nNeu, std::int32_t nQuelle, bool bParameter = true)
    {
        if (bParameter)
            Ets2::UebernimmParameter(*pDb, nQuelle, nNeu);
        bool bSendReturn = false;
        int nResult = 7;
        pMain->OnCdiCopyDevice(bSendReturn, nResult, nNeu, nQuelle, false);
        EXPECT_TRUE(bSendReturn);
        return nResult;
    }
    std::string Trace()
    {
        std::string s;
        for (const AnsiString& z : Meter.GetTrace())
            s += z.str() + "\n";
        return s;
    }

    std::int32_t nB = 0, nC = 0;
    std::int32_t nVerweigert = 0;
    std::string sVersion4;
};

TEST_F(TFormMainTransportTest, ExportWritesTheBlobTextIntoTheAutoSaveFolderAndNamesIt)
{
    Starte();
    bool bSendReturn = false;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    // A saved by this program after a load, as a close saves it.
    pMain->DeleteDevice(nDevice);
    ASSERT_TRUE(pMain->SetDevice(nDevice, false));
    ASSERT_TRUE(pMain->AktDevInst->WriteBlob(0));
    pMain->DeleteDevice(nDevice);
    TStringList Dateien;
    pMain->OnCdiExportDevice(bSendReturn, nResult, nDevice, &Dateien);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 1);
    ASSERT_EQ(Dateien.Count(), 1);
    const auto Datei = Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nDevice) + ".rbg");
    EXPECT_EQ(NativePath(Dateien[0]).str(), Datei.string());
    const std::string sBlob = Blob();
    const std::string sEnde = "</BlobInfo>\r\n";
    ASSERT_NE(sBlob.find(sEnde), std::string::npos);
    EXPECT_EQ(Lies(Datei), sBlob.substr(sBlob.find(sEnde) + sEnde.size()));
    EXPECT_EQ(DeviceIdRecord(nDevice).nValue, nDevice);

    // A device without blob is not exported.
    Dialogs->Expect(IDOK, "Pertano", "Projektierungsdaten konnten nicht gelesen werden.");
    TStringList Keine;
    pMain->OnCdiExportDevice(bSendReturn, nResult, nC, &Keine);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(Keine.Count(), 0);

    // A plain file where the AutoSave folder belongs: the save's boxes, then the export's.
    pMain->DeleteDevice(nDevice);
    std::filesystem::remove_all(Ordner.Pfad() / "Pertano" / "AutoSave");
    Schreibe(Ordner.Pfad() / "Pertano" / "AutoSave", "kein Ordner");
    Dialogs->Expect(IDOK, "Error Autosave", "Cannot create save file:\n");
    Dialogs->Expect(IDOK, "Hinweis", "Fehler beim Schreiben der Datei.\n");
    Dialogs->Expect(IDOK, "Export", "Export Fehler : 1");
    pMain->OnCdiExportDevice(bSendReturn, nResult, nDevice, &Keine);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(Keine.Count(), 0);
    // The file's path with the native separators in the boxes before the export's own.
    const std::vector<TUserDialogRequest> v = Dialogs->Shown();
    ASSERT_GE(v.size(), 3u);
    const std::string sPfad = (Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nDevice) + ".rbg")).string();
    EXPECT_EQ(v[v.size() - 3].sText.str(), "Cannot create save file:\n" + sPfad);
    EXPECT_EQ(v[v.size() - 2].sText.str(), "Fehler beim Schreiben der Datei.\n" + sPfad);
    EXPECT_EQ(v.back().sText.str(), "Export Fehler : 1");
    EXPECT_EQ(v.back().sCaption.str(), "Export");
}

// Data of minor version 0 loaded: the main window runs the follow-up steps and clears their marks,
// all but the write-all mark, which stays with the instance.
TEST_F(TFormMainTransportTest, FollowUpMarksOfAConvertedDeviceAreClearedButTheWriteAllMark)
{
    Starte();
    bool bSendReturn = false;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    pMain->DeleteDevice(nDevice);
    std::string s = Blob();
    const std::string sAktuell = "Version=SX Version: 1. 6";
    const std::size_t n = s.find(sAktuell);
    ASSERT_NE(n, std::string::npos);
    s.replace(n, sAktuell.size(), "Version=SX Version: 1. 0");
    ASSERT_TRUE(pDb->WriteBlob(nDevice, std::vector<std::uint8_t>(s.begin(), s.end())));
    ASSERT_TRUE(pMain->SetDevice(nDevice, false));
    const KavConfig::TDeviceInstanzKav& Geraet = *pMain->AktDevInst;
    EXPECT_TRUE(Geraet.bKonvWriteAll);
    EXPECT_FALSE(Geraet.bKonvHardwareOrdner);
    EXPECT_FALSE(Geraet.bKonvResetUpdateFlags);
    EXPECT_FALSE(Geraet.bKonvCheckDatenstruktur);
}

class TFormMainAlteEtsTest : public TFormMainTransportTest
{
protected:
    TFormMainAlteEtsTest() { sVersion4 = "1.2.0.100"; }
};

TEST_F(TFormMainAlteEtsTest, ExportForAnOlderToolAnswersZeroAtOnce)
{
    Starte();
    bool bSendReturn = false;
    int nResult = 7;
    TStringList Dateien;
    pMain->OnCdiExportDevice(bSendReturn, nResult, nDevice, &Dateien);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(Dateien.Count(), 0);
    EXPECT_FALSE(std::filesystem::exists(Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nDevice) + ".rbg")));
}

TEST_F(TFormMainTransportTest, ImportReadsTheUnpackedFileIntoTheNewDeviceAndDeletesIt)
{
    Starte();
    const auto Datei = Entpacke(ExportiereA());
    Meter.SetTraceSink(nullptr);
    const std::size_t nVorher = Meter.GetTrace().size();
    EXPECT_EQ(Import(nB), 1);
    EXPECT_FALSE(std::filesystem::exists(Datei));
    EXPECT_EQ(DeviceIdRecord(nB).nValue, nB);
    const std::string sB = BlobVon(nB);
    EXPECT_NE(sB.find("Typ:ULVO/Pertano"), std::string::npos);
    EXPECT_EQ(pMain->AktDevInst, pMain->MapDevInst.at(nB).get());
    // The meter: kind 2, its caption and text, position 2, ..., 80 to 99, one close.
    const std::vector<AnsiString> lst = Meter.GetTrace();
    std::string s;
    for (std::size_t i = nVorher; i < lst.size(); ++i)
        s += lst[i].str() + "\n";
    EXPECT_NE(s.find("kind=2\n"), std::string::npos) << s;
    EXPECT_NE(s.find("caption 1 Ets-Projekt-Import\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Lade Ets Daten..."), std::string::npos) << s;
    EXPECT_NE(s.find("position 1 2\n"), std::string::npos) << s;
    EXPECT_NE(s.find("position 1 80\n"), std::string::npos) << s;
    EXPECT_NE(s.find("position 1 99\nclose 1\n"), std::string::npos) << s;
}

// Mended: a device whose record the tool cannot deliver was answered 1 with nothing imported.
TEST_F(TFormMainTransportTest, ImportOfADeviceWithoutRecordAnswersZeroWithoutMeter)
{
    Starte();
    const std::size_t nVorher = Meter.GetTrace().size();
    EXPECT_EQ(Import(nB + 100), 0);
    EXPECT_EQ(Meter.GetTrace().size(), nVorher) << "no meter opened";
    EXPECT_EQ(pMain->MapDevInst.count(nB + 100), 0u);
}

// Mended: a file the user picked in place of the missing one was deleted after the import.
TEST_F(TFormMainTransportTest, ImportWithoutUnpackedFileAsksAndKeepsThePickedFile)
{
    Starte();
    const auto Export = ExportiereA();
    std::filesystem::remove(Entpacke(Export));
    const std::string sFehlt = "Import-Datei nicht gefunden.\nDeviceId = " + std::to_string(nDevice);
    Dialogs->Expect(IDOK, "Ets-Projekt-Import", sFehlt.c_str());
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, "", IDCANCEL);
    Dialogs->Expect(IDOK, "Ets-Projekt-Import",
                    Ansi("Beim Import des Gerätes sind Fehler aufgetreten.\nFolgendes Gerät konnte nicht "
                         "wiederhergestellt werden.\n01.01.007"));
    EXPECT_EQ(Import(nB), 0);
    EXPECT_TRUE(BlobVon(nB).empty());
    EXPECT_EQ(pMain->MapDevInst.count(nB), 0u) << "no half-read device stays";
    const TUserDialogRequest* pOffen = nullptr;
    const std::vector<TUserDialogRequest> lst = Dialogs->Shown();
    for (const TUserDialogRequest& r : lst)
        if (r.eKind == TUserDialogKind::FileOpen)
            pOffen = &r;
    ASSERT_NE(pOffen, nullptr);
    EXPECT_EQ(NativePath(pOffen->Field(UserDialogField::InitialDir)).str(), (Ordner.Pfad() / "ets2").string() + "/");
    EXPECT_EQ(pOffen->Field(UserDialogField::Filter), " (*.rbg)|*.rbg|Alle Dateien (*.*)|*.*");

    Dialogs->Expect(IDOK, "Ets-Projekt-Import", sFehlt.c_str());
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(Export));
    EXPECT_EQ(Import(nB), 1);
    EXPECT_TRUE(std::filesystem::exists(Export)) << "the user's own file stays";
    EXPECT_NE(BlobVon(nB).find("Typ:ULVO/Pertano"), std::string::npos);
}

TEST_F(TFormMainTransportTest, ImportOfADamagedFileWritesNothingAndKeepsIt)
{
    Starte();
    const auto Datei = Entpacke(ExportiereA());
    std::string s = Lies(Datei);
    const std::size_t nDb = s.find("<DB>");
    ASSERT_NE(nDb, std::string::npos);
    const std::size_t nZeile = s.find("\r\n", s.find("\r\n", nDb) + 2);
    s.erase(nZeile - 10, 10);   // the first record line cut
    Schreibe(Datei, s);
    Dialogs->Expect(IDOK, "", "");
    Dialogs->Expect(IDOK, "Ets-Projekt-Import", "01.01.007");
    EXPECT_EQ(Import(nB), 0);
    EXPECT_TRUE(BlobVon(nB).empty());
    EXPECT_TRUE(std::filesystem::exists(Datei));
}

// The unpacked file made unreadable: a pipe, or past the bound of a project file (sparse).
struct TUnlesbarFall
{
    const char* pszName;
    std::function<void(const std::filesystem::path&)> fnMache;
    const char* pszGrund;   // in the file box, after the file's name
};
void PrintTo(const TUnlesbarFall& f, std::ostream* os) { *os << f.pszName; }

class TImportUnlesbarTest : public TFormMainTransportTest, public ::testing::WithParamInterface<TUnlesbarFall>
{
};

// Mended: a file that could not be read left the import with an exception: the edited device was
// no longer current (its window's edits went nowhere), the idle close never restarted.
TEST_P(TImportUnlesbarTest, FileBoxThenImportBoxAndTheEditedDeviceIsCurrentAgain)
{
    Starte();
    const auto Datei = Entpacke(ExportiereA());
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiEditParameters(bSendReturn, nResult, nDevice);
    ASSERT_FALSE(bSendReturn);
    KavConfig::TDeviceInstanzKav* pEdit = pMain->EditDevInst;
    ASSERT_NE(pEdit, nullptr);
    pDM->bDataChanged = true;
    std::filesystem::remove(Datei);
    GetParam().fnMache(Datei);
    KillTimer(pMain->GetHandle(), TFormMainKav::tmTimeoutClose);

    Dialogs->Expect(IDOK, "Ets-Projekt-Import", Datei.filename().string().c_str());
    Dialogs->Expect(IDOK, "Ets-Projekt-Import", "01.01.007");
    EXPECT_EQ(Import(nB), 0);
    Dialogs.Check();
    const std::vector<TUserDialogRequest> v = Dialogs->Shown();
    ASSERT_GE(v.size(), 2u);
    EXPECT_NE(v[v.size() - 2].sText.Pos(GetParam().pszGrund), 0) << v[v.size() - 2].sText.c_str();
    EXPECT_EQ(v.back().sText.str(),
              Ansi("Beim Import des Gerätes sind Fehler aufgetreten.\nFolgendes Gerät konnte nicht "
                   "wiederhergestellt werden.\n01.01.007").str());
    EXPECT_EQ(pMain->AktDevInst, pEdit) << "the window's edits reach the edited device";
    EXPECT_EQ(pMain->EditDevInst, pEdit);
    EXPECT_EQ(pMain->MapDevInst.count(nB), 0u) << "no half-read device stays";
    EXPECT_TRUE(pDM->bDataChanged) << "the edited device keeps its changed mark";
    EXPECT_TRUE(BlobVon(nB).empty());
    EXPECT_TRUE(KillTimer(pMain->GetHandle(), TFormMainKav::tmTimeoutClose)) << "the idle close restarted";
    // An edit afterwards reaches the edited device and, at its close, the project.
    const std::string sVorher = Blob();
    Skript("select 6332 Display\nset Kontrast Niedrig\n");
    EXPECT_EQ(Kontrast(), 0);
    pMain->ApplCloseOrHide(false, false);
    EXPECT_NE(Blob(), sVorher);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TImportUnlesbarTest,
    ::testing::Values(TUnlesbarFall{"Pipe",
                                    [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                                    "It is not a regular file"},
                      TUnlesbarFall{"ZuGross",
                                    [](const std::filesystem::path& p) {
                                        Schreibe(p, "");
                                        std::filesystem::resize_file(p, KavConfig::nMaxProjektDatei + 1);
                                    },
                                    "It holds more than 64 MiB"}),
    [](const ::testing::TestParamInfo<TUnlesbarFall>& i) { return std::string(i.param.pszName); });

// An exception that leaves a request's handler: the queue's box, the answer 0, and what the
// handler's end would have done - the edited device current, the idle close running.
TEST_F(TFormMainTransportTest, ExceptionLeavingARequestLeavesTheEditedDeviceCurrentAndTheIdleCloseRunning)
{
    Starte();
    std::filesystem::remove(Entpacke(ExportiereA()));
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiEditParameters(bSendReturn, nResult, nDevice);
    ASSERT_FALSE(bSendReturn);
    KavConfig::TDeviceInstanzKav* pEdit = pMain->EditDevInst;
    auto* pLink = dynamic_cast<EtsBridge::TEts2Cdi_Extended1*>(pMain->GetEts2Cdi());
    ASSERT_NE(pLink, nullptr);
    struct TAnfrage
    {
        const char* pszName;
        std::function<void(bool&, int&)> fn;
    };
    const std::vector<TAnfrage> lst = {
        // The box of an unknown device throws before the handler's end.
        {"create", [&](bool& b, int& n) { pLink->OnCdiCreateDevice(b, n, 0, nDevice + 100, 0, ""); }},
        // The box of the missing import file throws once the new device is current.
        {"import", [&](bool& b, int& n) { pLink->OnCdiImportDevice(b, n, 0, nB); }},
    };
    for (const TAnfrage& a : lst)
    {
        SCOPED_TRACE(a.pszName);
        KillTimer(pMain->GetHandle(), TFormMainKav::tmTimeoutClose);
        // The handler's own box throws (the scripted face expects another one).
        Dialogs->Expect(IDOK, "KavConfig", "ErrorType: ");
        bool b = false;
        int n = 7;
        AufDemArbeiter([&] { a.fn(b, n); });
        EXPECT_TRUE(b);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(Dialogs->Failures().size(), 1u) << "the handler's own box";
        Dialogs->Reset();
        EXPECT_EQ(pMain->AktDevInst, pEdit);
        EXPECT_TRUE(KillTimer(pMain->GetHandle(), TFormMainKav::tmTimeoutClose)) << "the idle close restarted";
    }
    EXPECT_EQ(pMain->MapDevInst.count(nB), 0u);
}

// Mended: a refused blob write was not looked at: the file was deleted and the tool told 1.
class TFormMainVerweigertTest : public TFormMainTransportTest
{
protected:
    void VorDemServer() override
    {
        nVerweigert = 0;
        TFormMainTransportTest::VorDemServer();
        Einstellungen.nBlobWriteRefused = nB;
    }
};

TEST_F(TFormMainVerweigertTest, RefusedBlobWriteKeepsTheImportFileAndAnswersZero)
{
    Starte();
    const auto Datei = Entpacke(ExportiereA());
    Dialogs->Expect(IDOK, "Fehler", "Beim Speichern der Daten ist ein Fehler aufgetreten.");
    Dialogs->Expect(IDOK, "Ets-Projekt-Import", "01.01.007");
    EXPECT_EQ(Import(nB), 0);
    EXPECT_TRUE(std::filesystem::exists(Datei));
    EXPECT_TRUE(BlobVon(nB).empty());
    // The copy into it, too (mended: it answered 1 whatever the write answered).
    Dialogs->Expect(IDOK, "Fehler", "Beim Speichern der Daten ist ein Fehler aufgetreten.");
    Dialogs->Expect(IDOK, Ansi("Ets-Gerät kopieren"), "Beim Kopieren des Ger");
    EXPECT_EQ(Copy(nB, nDevice), 0);
    EXPECT_TRUE(BlobVon(nB).empty());
}

TEST_F(TFormMainTransportTest, CopyTakesTheSourceBlobWithoutLinks)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    const std::string sA = Blob();
    // A source without blob: the box names it (mended: it had neither caption nor text), nothing written.
    Dialogs->Expect(IDOK, Ansi("Ets-Gerät kopieren"), "keine Projektierungsdaten (der Blob ist leer)");
    EXPECT_EQ(Copy(nC, nB), 0);
    ASSERT_FALSE(Dialogs->Shown().empty());
    EXPECT_TRUE(Dialogs->Shown().back().sText.str().ends_with(
        Ansi("Das Gerät konnte nicht erstellt werden.\nQuellgerät 01.01.007: keine Projektierungsdaten (der Blob ist leer)").str()))
        << Dialogs->Shown().back().sText.c_str();
    EXPECT_EQ(Dialogs->Shown().back().nFlags & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(BlobVon(nC).empty());
    EXPECT_EQ(pMain->MapDevInst.count(nC), 0u);
    // A source whose blob the link cannot read (it refuses the id 0): named the same way.
    Dialogs->Expect(IDOK, Ansi("Ets-Gerät kopieren"), "der Blob konnte nicht gelesen werden");
    EXPECT_EQ(Copy(nC, 0, false), 0);
    EXPECT_TRUE(BlobVon(nC).empty());
    EXPECT_EQ(pMain->MapDevInst.count(nC), 0u);

    const std::size_t nVorher = Meter.GetTrace().size();
    EXPECT_EQ(Copy(nC, nDevice), 1);
    EXPECT_EQ(Blob(), sA) << "the source stays as it was";
    EXPECT_NE(BlobVon(nC).find("Typ:ULVO/Pertano"), std::string::npos);
    EXPECT_EQ(DeviceIdRecord(nC).nValue, nC);
    const std::vector<AnsiString> lst = Meter.GetTrace();
    ASSERT_GT(lst.size(), nVorher);
    EXPECT_NE(lst[nVorher].Pos("kind=13"), 0) << lst[nVorher].str();
    EXPECT_EQ(lst[nVorher + 1].SubString(lst[nVorher + 1].Pos(" ") + 3, 100), Ansi("Ets-Gerät kopieren"));
}

// Mended: an import or copy for the device open for editing replaced its data under the window.
TEST_F(TFormMainTransportTest, ImportAndCopyForTheEditedDeviceAnswerZeroAndKeepItsEdits)
{
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    KavConfig::TDeviceInstanzKav* pEdit = pMain->EditDevInst;
    Skript("select 6332 Display\nset Kontrast Hoch\n");
    ASSERT_EQ(Kontrast(), 2);
    const std::string sBlob = Blob();
    EXPECT_EQ(Import(nDevice), 0);
    EXPECT_EQ(Copy(nDevice, nC, false), 0);
    EXPECT_EQ(pMain->EditDevInst, pEdit);
    EXPECT_EQ(pMain->MapDevInst.at(nDevice).get(), pEdit);
    EXPECT_EQ(Kontrast(), 2) << "the unsaved edit";
    EXPECT_EQ(Blob(), sBlob);
    // A copy into another device leaves the edited one current.
    EXPECT_EQ(Copy(nC, nDevice), 1);
    EXPECT_EQ(pMain->AktDevInst, pEdit);
}

TEST_F(TFormMainTransportTest, MenuExportCreatesTheFolderAndReportsTheEnd)
{
    Starte();
    Dialogs->Expect(IDOK, "Fehler", "Device not found!!!");
    pMain->Export();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    const auto Datei = Ordner.Pfad() / "neu" / "tiefer" / "a.rbg";
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Datei));
    Dialogs->Expect(IDOK, "Export", "Export beendet");
    pDM->Aktion("AExport").fnHandler();
    ASSERT_TRUE(std::filesystem::exists(Datei));
    EXPECT_NE(Lies(Datei).find("<DB>"), std::string::npos);
    const TUserDialogRequest* pSpeichern = nullptr;
    const std::vector<TUserDialogRequest> lst = Dialogs->Shown();
    for (const TUserDialogRequest& r : lst)
        if (r.eKind == TUserDialogKind::FileSave)
            pSpeichern = &r;
    ASSERT_NE(pSpeichern, nullptr);
    EXPECT_EQ(pSpeichern->Field(UserDialogField::Filter), "Pertano (*.rbg)|*.rbg|Alle Dateien (*.*)|*.*");
    // A folder that cannot be made: its box, no success.
    Schreibe(Ordner.Pfad() / "datei", "x");
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Ordner.Pfad() / "datei" / "b.rbg"));
    Dialogs->Expect(IDOK, "Export", "Can not create file :\n");
    pMain->Export();
}

// The group-address check of an import, cancelled by the user.
TScriptedDialogFace::TAnswer GaCheckAbgebrochen()
{
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = KavConfig::TFDlgGaCheck::mrAbort;
    a.eKind = TUserDialogKind::Custom;
    a.sName = KavConfig::TFDlgGaCheck::pszDialogName;
    return a;
}

// An object of the instance linked to 1/2/3 (the project has no group address), in its record.
void VerbindeMit123(KavConfig::TDeviceInstanzKav& Instanz)
{
    NobexUlvoEts::TObjektBasis* pObjekt = nullptr;
    for (const auto& [nHandle, p] : Instanz.GetPointerList())
        if (!pObjekt)
            pObjekt = dynamic_cast<NobexUlvoEts::TObjektBasis*>(p.get());
    ASSERT_NE(pObjekt, nullptr);
    ASSERT_TRUE(pObjekt->AddSubGroupLink(4711, 0x0A03, true));
    pObjekt->Write(*Instanz.GetDatenSatz(pObjekt));
}

// Mended: a group-address check cancelled inside the import was reported "Import beendet".
TEST_F(TFormMainTransportTest, RestoreWhoseGroupAddressCheckIsCancelledShowsNoResult)
{
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    // The copy links an object to 1/2/3, which the project lacks: the check asks.
    ASSERT_NO_FATAL_FAILURE(VerbindeMit123(*pMain->EditDevInst));
    Skript("select 6332 Display\nset Kontrast Hoch\n");
    ASSERT_TRUE(pMain->SaveToFile("0"));
    Skript("select 6332 Display\nset Kontrast Niedrig\n");

    const TScriptedDialogFace::TAnswer Abbruch = GaCheckAbgebrochen();
    Dialogs->Expect(Abbruch);
    EXPECT_EQ(pMain->DateiImportieren(pMain->EditDevInst->GetAutoSaveFileName(), true),
              KavConfig::TImportErgebnis::ieAbgebrochen);
    EXPECT_EQ(Kontrast(), 0) << "nothing imported";
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Letzte Datensicherung");
    Dialogs->Expect(Abbruch);
    pMain->RestoreSaveCopy();
    EXPECT_EQ(Kontrast(), 0);
}

// The restore of the auto-save copy cancelled, at its question (false) or inside the import at the
// group-address check (true): every record of the device stays as it was, with the edit made after
// the copy, and the model is not built again; the copy stays, unchanged, for a later restore; no
// result box and no record check; the auto-save timer that the restore stopped runs again.
class TRestoreAbbruchTest : public TFormMainTransportTest, public ::testing::WithParamInterface<bool>
{
protected:
    std::vector<std::string> Datensaetze() const
    {
        std::vector<std::string> lst;
        for (const auto& [nSystem, pMap] : pMain->AktDevInst->GetDatenSystemMap())
            for (const auto& [nParent, d] : *pMap)
                lst.push_back(d.GetDatensatzString().str());
        return lst;
    }
};

TEST_P(TRestoreAbbruchTest, RecordsAndTheCopyStayAsTheyWere)
{
    const bool bImImport = GetParam();
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    ASSERT_NO_FATAL_FAILURE(VerbindeMit123(*pMain->EditDevInst));
    Skript("select 6332 Display\nset Kontrast Hoch\n");
    ASSERT_TRUE(pMain->SaveToFile("0"));
    Skript("select 6332 Display\nset Kontrast Niedrig\n");
    ASSERT_EQ(pMain->AktDevInst, pMain->EditDevInst);
    const std::filesystem::path Kopie = NativePath(pMain->AktDevInst->GetAutoSaveFileName()).str();
    const std::string sKopie = Lies(Kopie);
    ASSERT_NE(sKopie.find("SX Version"), std::string::npos);
    const auto Geschrieben = std::filesystem::last_write_time(Kopie);
    const std::vector<std::string> lstVorher = Datensaetze();
    ASSERT_FALSE(lstVorher.empty());
    NobexBasic::TDataBasis* pSystem = pMain->AktDevInst->GetDevice();
    pDM->bAutoSave = true;
    KillTimer(pMain->GetHandle(), TFormMainKav::tmAutoSave);

    const std::size_t nAb = Dialogs->Shown().size();
    Dialogs->Expect(bImImport ? IDYES : IDNO, "Best\xE4tigen", "Letzte Datensicherung");
    if (bImImport)
        Dialogs->Expect(GaCheckAbgebrochen());
    pMain->RestoreSaveCopy();

    EXPECT_EQ(Dialogs->Shown().size() - nAb, bImImport ? 2u : 1u) << "no result box and no record check";
    EXPECT_EQ(Datensaetze(), lstVorher);
    EXPECT_EQ(Kontrast(), 0) << "the edit after the copy kept";
    EXPECT_EQ(pMain->AktDevInst->GetDevice(), pSystem);
    ASSERT_TRUE(std::filesystem::exists(Kopie));
    EXPECT_EQ(Lies(Kopie), sKopie);
    EXPECT_EQ(std::filesystem::last_write_time(Kopie), Geschrieben);
    EXPECT_TRUE(KillTimer(pMain->GetHandle(), TFormMainKav::tmAutoSave)) << "the auto-save timer runs again";
}

INSTANTIATE_TEST_SUITE_P(Wege, TRestoreAbbruchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PruefungAbgebrochen" : "FrageVerneint";
                         });

// Mended: a file with junk after its last section was imported without a word (the junk kept in the
// device's blob). It is refused before anything changes, the box naming the file and what follows.
TEST_F(TFormMainTransportTest, MenuImportOfAFileWithBytesAfterItsLastSectionIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    Skript("select 6332 Display\nset Kontrast Hoch\n");
    const std::filesystem::path Datei = Ordner.Pfad() / "angehaengt.rbg";
    ASSERT_TRUE(pMain->SaveToFile(Datei.string().c_str()));
    Schreibe(Datei, Lies(Datei) + std::string(100000, 'x'));
    Skript("select 6332 Display\nset Kontrast Niedrig\n");
    Dialogs->Expect(IDOK, "Import",
                    KavConfig::GetKavText(9165) + "\n\n" + AnsiString(Datei.string().c_str()) +
                        Ansi(":\nnach </CharSet> folgen 100002 Bytes, die zu keinem Abschnitt gehören"));
    EXPECT_EQ(pMain->DateiImportieren(Datei.string().c_str(), true), KavConfig::TImportErgebnis::ieFehler);
    EXPECT_EQ(Kontrast(), 0) << "nothing imported";
}

// The menu import: A (edited, the display's contrast high, one object linked to 1/2/3, which the
// project lacks) exported through the menu, imported into C.
TEST_F(TFormMainTransportTest, MenuImportReplacesTheCurrentDeviceUnlessCancelled)
{
    ASSERT_NO_FATAL_FAILURE(StarteUndBearbeite());
    const auto Frage = [this](int nAntwort) {
        Dialogs->Expect(nAntwort, "Import", "Beim Import werden alle aktuellen Daten verworfen.\nFortfahren?");
    };
    const auto Optionen = [this](int nAntwort, bool bMitGruppenAdressen) {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = nAntwort;
        a.eKind = TUserDialogKind::Custom;
        a.sName = KavConfig::TFDlgImport::pszDialogName;
        if (bMitGruppenAdressen)
            a.Results = {{"RBWithGroupAddress", "1"}, {"RBWithoutGroupAddress", "0"}};
        Dialogs->Expect(a);
    };
    ASSERT_NO_FATAL_FAILURE(VerbindeMit123(*pMain->EditDevInst));
    Skript("select 6332 Display\nset Kontrast Hoch\n");
    const auto Datei = Ordner.Pfad() / "export" / "a.rbg";
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Datei));
    Dialogs->Expect(IDOK, "Export", "Export beendet");
    pDM->Aktion("AExport").fnHandler();

    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nC, 0);
    ASSERT_EQ(nResult, 1);
    KavConfig::TDeviceInstanzKav* pC = pMain->MapDevInst.at(nC).get();
    pMain->AktDevInst = pC;
    const auto KontrastC = [pC] {
        for (const auto& [nHandle, pObjekt] : pC->GetPointerList())
            if (pObjekt->GetTyp() == 6332)
                return pC->GetDatenSatz(pObjekt.get())->Param15;
        return -1;
    };
    ASSERT_EQ(KontrastC(), 1);

    // No to the question: nothing.
    Frage(IDNO);
    pDM->Aktion("AImport").fnHandler();
    // The options dialog cancelled, the group-address check cancelled: no result box, C unchanged.
    Frage(IDYES);
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(Datei));
    Optionen(KavConfig::TFDlgImport::mrCancel, false);
    pMain->Import();
    Frage(IDYES);
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(Datei));
    Optionen(KavConfig::TFDlgImport::mrOk, true);
    const TScriptedDialogFace::TAnswer Abbruch = GaCheckAbgebrochen();
    Dialogs->Expect(Abbruch);
    pMain->Import();
    EXPECT_EQ(KontrastC(), 1);
    // OK without group addresses: imported without its link.
    Frage(IDYES);
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(Datei));
    Optionen(KavConfig::TFDlgImport::mrOk, false);
    // The new panel links objects internally: the merge asks once.
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Assoziationen l\xF6schen");
    Dialogs->Expect(IDOK, "Import", "Import beendet");
    pMain->Import();
    EXPECT_EQ(KontrastC(), 2);
    for (const auto& [nHandle, p] : pC->GetPointerList())
    {
        if (auto* pO = dynamic_cast<NobexUlvoEts::TObjektBasis*>(p.get()))
        {
            EXPECT_FALSE(pO->ExistSubGroupId(4711)) << pO->GetName(true).str();
        }
    }
    const TUserDialogRequest* pOffen = nullptr;
    const std::vector<TUserDialogRequest> lst = Dialogs->Shown();
    for (const TUserDialogRequest& r : lst)
        if (r.eKind == TUserDialogKind::FileOpen)
            pOffen = &r;
    ASSERT_NE(pOffen, nullptr);
    EXPECT_EQ(pOffen->Field(UserDialogField::Filter), "Pertano (*.rbg)|*.rbg|Alle Dateien (*.*)|*.*");
    EXPECT_EQ(pOffen->sCaption, "Import");

    // A file that is no export: the failure with the warning icon, C as it was.
    Schreibe(Ordner.Pfad() / "kaputt.rbg", "<DB>\r\n1,Panel\r\n</DB>\r\n");
    Frage(IDYES);
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(Ordner.Pfad() / "kaputt.rbg"));
    Optionen(KavConfig::TFDlgImport::mrOk, false);
    Dialogs->Expect(IDOK, "Import", "Beim Import des Ger");
    pMain->Import();
    EXPECT_NE(Dialogs->Shown().back().nFlags & MB_ICONWARNING, 0u);
    EXPECT_EQ(KontrastC(), 2);

    // Without a current device.
    pMain->AktDevInst = nullptr;
    Frage(IDYES);
    Dialogs->Expect(IDOK, "Fehler", "Device not found!!!");
    pMain->Import();
}

// The reconstruction menu on the created panel with a second project window: recording stand-ins
// of the read-out and the driver; the driver's stand-in hands back the panel's own record text with
// the panel's name changed, so the real import, memory re-pack and register creation run on it.
class TRekoMenueTest : public TFormMainLinkTest
{
protected:
    enum class TRekoText
    {
        Umbenannt,   // the panel's records, the panel renamed "Rekonstruiert"
        Kaputt,      // no record text
        OhneSaetze   // a record text without records
    };
    void Vorbereiten()
    {
        Starte();
        bool bSendReturn = true;
        int nResult = 0;
        pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
        ASSERT_EQ(nResult, 1);
        pMain->DeleteDevice(nDevice);   // the edit loads it anew from its blob into the window
        FensterMacherSetzen();
        pMain->OnCdiEditParameters(bSendReturn, nResult, nDevice);
        ASSERT_FALSE(bSendReturn);
        KavConfig::TFormVerw* pZweites = pMain->FensterErzeugen(false);
        pMain->FormVerwEintragen(pZweites);
        pMain->AbgleichFormVerw(pMain->FormVerw);
        ASSERT_EQ(pMain->ListFormVerw.size(), 2u);
        for (const auto& p : lstFenster)
            ASSERT_NE(p->GetTree().Items().GetFirstNode(), nullptr);
        sBlob = Blob();
        const std::size_t n = sBlob.find("\r\n1,");
        ASSERT_NE(n, std::string::npos);
        sBlobNeu = sBlob.substr(0, n + 4) + "Rekonstruiert" + sBlob.substr(sBlob.find(',', n + 4));
        pMain->RekoNachbarn.fnAuslesung = [this](EtsBridge::TEts2Cdi*, std::uint16_t wPhys, HWND, bool bAsk,
                                                 AnsiString& sFile, bool bComm) {
            lstLog.push_back("Auslesung " + std::to_string(wPhys) + " ask " + std::to_string(bAsk) + " comm " +
                             std::to_string(bComm) + " " + sFile.c_str());
            struct TStandIn : KavConfig::TRekoAuslesung
            {
                bool bOk = true;
                bool ReadoutDeviceImage() override { return bOk; }
                void Abbrechen() override {}
            };
            auto p = std::make_unique<TStandIn>();
            p->bOk = bAuslesenOk;
            return std::unique_ptr<KavConfig::TRekoAuslesung>(std::move(p));
        };
        pMain->RekoNachbarn.fnRekonstruktion = [this](EtsBridge::TEts2Cdi*, const AnsiString& sImage, HWND, TMemoryStream* pOut, bool bSave,
                                                      const AnsiString& sSave, const AnsiString&, const AnsiString&,
                                                      AnsiString& sFehler) {
            lstLog.push_back("Reko " + std::string(sImage.c_str()) + " save " + std::to_string(bSave) + " '" +
                             sSave.c_str() + "'");
            if (bWerfen)
                throw Exception("Bereich unlesbar");
            if (!bRekoOk)
            {
                sFehler = "Bereich fehlt";
                return false;
            }
            const std::string sText = eText == TRekoText::Umbenannt ? sBlobNeu
                                      : eText == TRekoText::Kaputt  ? std::string("kaputt")
                                                                    : sBlob.substr(0, sBlob.find("<DB>")) + "<DB>\r\n</DB>\r\n";
            pOut->Write(sText.data(), static_cast<int>(sText.size()));
            return true;
        };
    }
    AnsiString Name() { return pMain->EditDevInst->GetDatenSatz(pMain->EditDevInst->GetDevice())->Name; }
    // Every project window's tree paints again and stays as it is when sorted once more.
    void ErwarteBaeumeFertig()
    {
        for (const auto& p : lstFenster)
        {
            TTreeNodes& Items = p->GetTree().Items();
            EXPECT_FALSE(Items.IsUpdating());
            std::vector<TTreeNode*> lstVorher;
            for (TTreeNode* n = Items.GetFirstNode(); n; n = n->GetNext())
                lstVorher.push_back(n);
            p->TreeSort(static_cast<NobexBasic::TDataBasis*>(nullptr), true);
            std::vector<TTreeNode*> lstNachher;
            for (TTreeNode* n = Items.GetFirstNode(); n; n = n->GetNext())
                lstNachher.push_back(n);
            EXPECT_EQ(lstVorher, lstNachher) << "sorted";
        }
    }
    std::vector<std::string> lstLog;
    std::string sBlob, sBlobNeu;
    bool bAuslesenOk = true;
    bool bRekoOk = true;
    bool bWerfen = false;
    TRekoText eText = TRekoText::Umbenannt;
};

TEST_F(TRekoMenueTest, ReconstructDeviceAnsweredNoReadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    Dialogs->Expect(IDNO, "Rekonstruktion", "Bei der Rekonstruktion werden alle aktuelle Daten verworfen.\nFortfahren?");
    pDM->Aktion("AReconstructDevice").fnHandler();
    EXPECT_TRUE(lstLog.empty());
    EXPECT_EQ(Name(), "Panel");
    EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
}

// Answered Yes: the read-out of the default image without its success box, the reconstruction, the
// import; the project windows' trees paint and are sorted again on every path.
struct TRekoBox
{
    int nAntwort;
    const char* sCaption;
    const char* sText;
    bool bWirft = false;   // the box raises an error instead of answering
};
struct TRekoMenueFall
{
    const char* sName;
    bool bAuslesen, bReko, bWerfen, bSpeichern;
    int nText;                       // TRekoText
    std::vector<TRekoBox> lstBoxen;  // after the question
    bool bReko2;                     // the driver ran
    bool bNeuerName;
};
std::ostream& operator<<(std::ostream& os, const TRekoMenueFall& f) { return os << f.sName; }

class TRekoMenueFallTest : public TRekoMenueTest, public testing::WithParamInterface<TRekoMenueFall>
{
};

TEST_P(TRekoMenueFallTest, ReconstructDeviceRunsItsStepsAndResumesTheTrees)
{
    const TRekoMenueFall& F = GetParam();
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    bAuslesenOk = F.bAuslesen;
    bRekoOk = F.bReko;
    bWerfen = F.bWerfen;
    eText = static_cast<TRekoText>(F.nText);
    pMain->SaveRecoDataInFile = F.bSpeichern;
    KavConfig::TDeviceInstanzKav& G = *pMain->EditDevInst;
    Dialogs->Expect(IDYES, "Rekonstruktion", "Fortfahren?");
    for (const TRekoBox& b : F.lstBoxen)
    {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = b.nAntwort;
        a.sCaptionPart = Ansi(b.sCaption);
        a.sTextPart = Ansi(b.sText);
        if (b.bWirft)
            a.Play = [](TUserDialogRequest&) -> int { throw Exception("Abbruch im Import"); };
        Dialogs->Expect(a);
    }
    pDM->Aktion("AReconstructDevice").fnHandler();
    std::vector<std::string> lstErwartet = {"Auslesung 4357 ask 0 comm 0 " + std::string(G.GetRecoFileX19().c_str())};
    if (F.bReko2)
        lstErwartet.push_back("Reko " + std::string(G.GetRecoFileX19().c_str()) + " save " +
                              std::to_string(F.bSpeichern) + " '" +
                              (F.bSpeichern ? std::string(G.GetRecoFileVtr().c_str()) : std::string()) + "'");
    EXPECT_EQ(lstLog, lstErwartet);
    EXPECT_EQ(Name(), F.bNeuerName ? "Rekonstruiert" : "Panel");
    ErwarteBaeumeFertig();
}

const TRekoBox boxAssoziationen{IDYES, "Bestätigen", "Dieser Vorgang wird Assoziationen löschen."};
const TRekoBox boxErfolg{IDOK, "Pertano", "Das Gerät wurde erfolgreich rekonstruiert."};

INSTANTIATE_TEST_SUITE_P(
    Schritte, TRekoMenueFallTest,
    testing::Values(
        TRekoMenueFall{"Success", true, true, false, true, 0, {boxAssoziationen, boxErfolg}, true, true},
        TRekoMenueFall{"SuccessWithoutSavingTheData", true, true, false, false, 0, {boxAssoziationen, boxErfolg},
                       true, true},
        TRekoMenueFall{"ReadoutFails", false, true, false, true, 0, {}, false, false},
        TRekoMenueFall{"ReconstructionFails",
                       true,
                       false,
                       false,
                       true,
                       0,
                       {{IDOK, "Pertano", "Das ausgelesene Geräte-Image konnte nicht rekonstruiert werden."}},
                       true,
                       false},
        TRekoMenueFall{"ImportFails",
                       true,
                       true,
                       false,
                       true,
                       1,
                       {{IDOK, "Versions-Überprüfung", "Versionsinformation nicht gefunden."},
                        {IDOK, "Pertano", "Die rekonstruierten Daten konnten nicht in das Projekt importiert werden."}},
                       true,
                       false},
        TRekoMenueFall{"ErrorRaised",
                       true,
                       true,
                       true,
                       true,
                       0,
                       {{IDOK, "Rekonstruktion", "Bei der Rekonstruktion ist ein Fehler aufgetreten.\n\nBereich unlesbar"}},
                       true,
                       false},
        TRekoMenueFall{"ErrorRaisedInsideTheImport",
                       true,
                       true,
                       false,
                       true,
                       0,
                       {{IDYES, "Bestätigen", "Assoziationen", true},
                        {IDOK, "Pertano", "Die rekonstruierten Daten konnten nicht in das Projekt importiert werden.\n\nAbbruch im Import"}},
                       true,
                       false}),
    [](const testing::TestParamInfo<TRekoMenueFall>& i) { return std::string(i.param.sName); });

// The success box was shown whatever writing the objects into their records gave: a reconstruction
// that leaves no object to write is no success.
TEST_F(TRekoMenueTest, NoSuccessBoxWhenTheObjectsCannotBeWritten)
{
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    eText = TRekoText::OhneSaetze;
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), Ansi("Assoziationen"));
    Dialogs->Expect(IDOK, "Pertano", Ansi("Die rekonstruierten Daten konnten nicht in das Projekt importiert werden."));
    EXPECT_FALSE(pMain->ReconstructDeviceImage(false, "bild.x19", false));
    EXPECT_TRUE(pMain->EditDevInst->GetPointerList().empty()) << "imported, nothing left to write";
    for (const TUserDialogRequest& r : Dialogs->Shown())
        EXPECT_EQ(r.sText.Pos(Ansi("erfolgreich")), 0) << AnsiToUtf8(r.sText);
    ErwarteBaeumeFertig();
}

TEST_F(TRekoMenueTest, ImageCommandsAskForTheirFiles)
{
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    // The read-out into a chosen file: its success box.
    const std::string sBild = Ordner.Text("bilder/neu.x19").str();
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(sBild));
    Dialogs->Expect(IDOK, "Pertano", Ansi("Das Geräte-Image wurde erfolgreich ausgelesen und gespeichert."));
    pDM->Aktion("AReadDeviceImage").fnHandler();
    EXPECT_EQ(lstLog, (std::vector<std::string>{"Auslesung 4357 ask 1 comm 0 " + sBild}));
    const auto Datei = [this](TUserDialogKind eArt) {
        TUserDialogRequest r;
        for (const TUserDialogRequest& x : Dialogs->Shown())
            if (x.eKind == eArt)
                r = x;
        return r;
    };
    const TUserDialogRequest Speichern = Datei(TUserDialogKind::FileSave);
    EXPECT_EQ(Speichern.sCaption, Ansi("Auszulesendes Geräte-Image speichern"));
    EXPECT_EQ(Speichern.Field(UserDialogField::Filter), "Hex-File (*.x19)|*.x19|Alle Dateien (*.*)|*.*;");
    EXPECT_EQ(Speichern.Field(UserDialogField::DefaultExt), "x19");
    EXPECT_EQ(Speichern.Field(UserDialogField::PathMustExist), "1");
    // Cancelled dialogs, and an image that does not exist: false, nothing read or rebuilt.
    lstLog.clear();
    AnsiString sDatei;
    Dialogs->ExpectFile(TUserDialogKind::FileSave, "", IDCANCEL);
    EXPECT_FALSE(pMain->ReadDeviceImage(true, sDatei));
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, "", IDCANCEL);
    EXPECT_FALSE(pMain->ReconstructDeviceImage(true, "", false));
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Ordner.Text("fehlt.x19"));
    EXPECT_FALSE(pMain->ReconstructDeviceImage(true, "", false));
    EXPECT_TRUE(lstLog.empty());
    EXPECT_EQ(Name(), "Panel");
    // The image chosen to rebuild from.
    Schreibe(Ordner.Pfad() / "da.x19", "S0");
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, Ordner.Text("da.x19"));
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), Ansi("Assoziationen"));
    Dialogs->Expect(IDOK, "Pertano", "erfolgreich rekonstruiert");
    EXPECT_TRUE(pMain->ReconstructDeviceImage(true, "", false));
    EXPECT_EQ(Datei(TUserDialogKind::FileOpen).sCaption, Ansi("Geräte-Image rekonstruieren"));
    EXPECT_EQ(Name(), "Rekonstruiert");
}

// The tree of the new panel into a chosen text file; a cancelled dialog writes nothing.
TEST_F(TRekoMenueTest, TreeDataOfTheNewPanelIntoAFile)
{
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    const std::filesystem::path Datei = Ordner.Pfad() / "baum.txt";
    Dialogs->ExpectFile(TUserDialogKind::FileSave, "", IDCANCEL);
    EXPECT_FALSE(pMain->RecoDataPrintToFile());
    EXPECT_FALSE(std::filesystem::exists(Datei));
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Datei));
    pDM->Aktion("ARecoDataPrintToFile").fnHandler();
    ASSERT_TRUE(std::filesystem::exists(Datei));
    std::ifstream in(Datei, std::ios::binary);
    const std::string sIst((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::filesystem::path Golden = std::filesystem::path(KAV_TEST_DATA_DIR) / "NeuesPanelDaten.txt";
    if (!std::filesystem::exists(Golden))
    {
        Schreibe(Golden, sIst);
        FAIL() << "golden written to " << Golden << "; review it";
    }
    std::ifstream g(Golden, std::ios::binary);
    EXPECT_EQ(sIst, std::string((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>()));
}

// The tree into a file that cannot be written: the box names the file and why, the handler ends with
// false, the edit stays open and nothing stored changes; the next good file gets the tree.
TEST_F(TRekoMenueTest, TreeDataIntoAFileThatCannotBeWrittenIsNamedInTheBox)
{
    ASSERT_NO_FATAL_FAILURE(Vorbereiten());
    KavConfig::TDeviceInstanzKav* pGeraet = pMain->AktDevInst;
    ASSERT_NE(pGeraet, nullptr);
    for (const RecUnschreibbar& z : UnschreibbareZiele())
    {
        SCOPED_TRACE(z.pszName);
        const std::filesystem::path Hier = Ordner.Pfad() / "ziele" / z.pszName;
        std::filesystem::create_directories(Hier);
        const std::filesystem::path Datei = z.fnAnlegen(Hier);
        const AnsiString sDatei = SystemPath(Datei);
        Dialogs->ExpectFile(TUserDialogKind::FileSave, sDatei);
        Dialogs->Expect(IDOK, "KavConfig", z.Meldung(sDatei));
        bool bGeschrieben = true;
        {
            const TUnschreibbarerSchreibvorgang Vorgang(z);
            ASSERT_TRUE(Vorgang.Bereit());
            const TPipeWaechter Waechter(Datei.string(), 5000, TPipeWaechter::TWartender::Schreiber);
            bGeschrieben = pMain->RecoDataPrintToFile();
            EXPECT_FALSE(Waechter.Gewartet()) << "the write waited at the pipe";
        }
        EXPECT_FALSE(bGeschrieben);
        EXPECT_TRUE(z.fnUnveraendert(Datei));
        EXPECT_EQ(pMain->AktDevInst, pGeraet) << "the edit is still open";
        Dialogs.Check();
    }
    EXPECT_EQ(Blob(), sBlob);
    const std::filesystem::path Datei = Ordner.Pfad() / "baum.txt";
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Datei));
    EXPECT_TRUE(pMain->RecoDataPrintToFile());
    std::ifstream in(Datei, std::ios::binary), g(std::filesystem::path(KAV_TEST_DATA_DIR) / "NeuesPanelDaten.txt",
                                                  std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              std::string((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>()));
}

// The read-out's Cancel on the simulated panel behind the stand-in, kept in its state file: the
// progress dialog's stop message goes through the main window to the running read-out.
class TRekoPanelTest : public TFormMainLinkTest
{
protected:
    void VorDemServer() override
    {
        PanelSim::TPanelDatei::Speichern(TNativePath(sPanelDatei), Panel());
        pPanel = std::make_unique<PanelSim::TPanelSimBus>(TNativePath(sPanelDatei), 0x3D);
    }
    Ets2::TEts2BusInterface& BusZugang() override { return *pPanel; }
    virtual PanelSim::RecPanelZustand Panel() { return RecoTest::AuslesbaresPanel(); }

    const std::string sPanelDatei = (Ordner.Pfad() / "panel.txt").string();
    std::unique_ptr<PanelSim::TPanelSimBus> pPanel;
};

TEST_F(TRekoPanelTest, CancelInTheFirstFlashChunkAnswersZeroAndThePanelRunsAgain)
{
    Starte();
    for (auto [k, v] : RecoTest::BeispielProfilSchluessel())
        pMain->GetEts2Cdi()->ProfileWrite("Reconstruction", k, v);
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = 0;
    a.eKind = TUserDialogKind::Progress;
    a.sTextPart = Ansi("Raumbediengerät-Parameter (Flash) auslesen.");
    Dialogs->Expect(a);
    a.nAnswer = IDCANCEL;
    Dialogs->Expect(a);
    const std::filesystem::path Aus = Ordner.Pfad() / "readout";
    bool bSendReturn = false;
    int nResult = -1;
    pMain->OnCdiDoReconstruct(bSendReturn, nResult, nDevice, 0, 0, SystemPath((Aus / "image.x19").string()));
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(pMain->AktAuslesung, nullptr);
    EXPECT_TRUE(!std::filesystem::exists(Aus) || std::filesystem::is_empty(Aus)) << "no image, no communication file";
    const std::vector<TUserDialogRequest> lst = Dialogs->Shown();
    ASSERT_FALSE(lst.empty());
    for (const TUserDialogRequest& r : lst)
    {
        EXPECT_EQ(r.eKind, TUserDialogKind::Progress) << AnsiToUtf8(r.sText);
        EXPECT_EQ(r.hOwner, pMain->GetHandle()) << "the stop message goes to the main window";
    }
    EXPECT_EQ(lst.back().Field("State"), "stop");
    const PanelSim::RecPanelZustand z = PanelSim::TPanelDatei::Laden(TNativePath(sPanelDatei));
    EXPECT_TRUE(z.bAnwendung);
    EXPECT_FALSE(z.bVerbunden);
}

// The menu's reconstruction with the real read-out and driver on a panel with tables: the data the
// device imported are those saved in its reconstruction text file, and with the switch off no file
// is written.
class TRekoPanelTabellenTest : public TRekoPanelTest
{
protected:
    PanelSim::RecPanelZustand Panel() override { return RecoTest::PanelMitTabellen(); }
};

TEST_F(TRekoPanelTabellenTest, ReconstructDeviceSavesExactlyTheImportedData)
{
    Starte();
    for (auto [k, v] : RecoTest::BeispielProfilSchluessel())
        pMain->GetEts2Cdi()->ProfileWrite("Reconstruction", k, v);
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    // The driver as it is, the stream it filled kept.
    const auto fnEcht = pMain->RekoNachbarn.fnRekonstruktion;
    std::string sImportiert;
    pMain->RekoNachbarn.fnRekonstruktion = [&](EtsBridge::TEts2Cdi* pCdi, const AnsiString& sImage, HWND h, TMemoryStream* pOut, bool bSave,
                                               const AnsiString& sSave, const AnsiString& sDevice,
                                               const AnsiString& sVersion, AnsiString& sFehler) {
        const bool b = fnEcht(pCdi, sImage, h, pOut, bSave, sSave, sDevice, sVersion, sFehler);
        sImportiert.assign(static_cast<const char*>(pOut->Memory()), static_cast<std::size_t>(pOut->Size()));
        return b;
    };
    const std::filesystem::path Vtr = NativePath(pMain->AktDevInst->GetRecoFileVtr()).str();
    const auto Lesen = [](const std::filesystem::path& Datei) {
        std::ifstream in(Datei, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    Dialogs->Expect(IDYES, "Rekonstruktion", "Fortfahren?");
    Dialogs->Expect(IDOK, "Rekonstruktion", "Folgende Parameter");
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), Ansi("Assoziationen"));
    Dialogs->Expect(IDOK, "Pertano", Ansi("Das Gerät wurde erfolgreich rekonstruiert."));
    pDM->Aktion("AReconstructDevice").fnHandler();
    const std::filesystem::path Bild = NativePath(pMain->AktDevInst->GetRecoFileX19()).str();
    ASSERT_TRUE(std::filesystem::exists(Bild));
    ASSERT_FALSE(sImportiert.empty());
    EXPECT_EQ(Lesen(Vtr), sImportiert);

    // The same image again with the switch off: no file.
    std::filesystem::remove(Vtr);
    sImportiert.clear();
    pMain->SaveRecoDataInFile = false;
    Dialogs->Expect(IDOK, "Rekonstruktion", "Folgende Parameter");
    Dialogs->Expect(IDOK, "Pertano", Ansi("Das Gerät wurde erfolgreich rekonstruiert."));
    EXPECT_TRUE(pMain->ReconstructDeviceImage(false, SystemPath(Bild.string()), false));
    EXPECT_FALSE(sImportiert.empty());
    EXPECT_FALSE(std::filesystem::exists(Vtr));
}

} // namespace
