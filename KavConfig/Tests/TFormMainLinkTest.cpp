// The main window's core with the engineering-tool stand-in in the test process: the handlers run on
// the test thread (the GUI thread) as the hand-over runs them, the stand-in's server on a thread of
// its own.
#include <gtest/gtest.h>

#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TClock.h"
#include "TDeviceInstanzKav.h"
#include "TUserDialog.h"
#include "TDMKav.h"
#include "TDisplay.h"
#include "TObjektBasis.h"
#include "TEts2Cdi_Extended1.h"
#include "TFormMainKav.h"
#include "TFormVerwKav.h"
#include "TTreeViewModel.h"

namespace {

using namespace KavConfigTest;
using KavConfig::TFormMainKav;

class TFormMainLinkTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        SetNativeProgramFileName((Ordner.Pfad() / "KavConfig").string());
        Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
        Einstellungen.sWorkFolder = Ordner.Text("ets2");
        Einstellungen.sPluginFolder = Ordner.Text("ets2");
        std::filesystem::create_directories(Ordner.Pfad() / "ets2");
        Einstellungen.Complete();
        pDb = std::make_unique<Ets2::TEts2Datenbank>(":memory:");
        Ets2::AddPanelProdukt(*pDb);
        const auto nProjekt = pDb->CreateProject("Haus");
        const auto nLinie = pDb->CreateLine(pDb->CreateArea(nProjekt, 1, ""), 1, "");
        nDevice = pDb->CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "Flur");
        ServerThread = std::thread([this] {
            Ets2::TEts2Server Server(*pDb, Einstellungen, Meter, Bus);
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
        SetNativeProgramFileName("");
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

    pMain->OnCdiCreateDevice(bSendReturn, nResult, nZweites, 0);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(pMain->AktDevInst, pEdit) << "the window's messages reach the edited device";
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
    std::atomic<bool> bFertig{false};
    std::thread Worker([&] {
        pLink->OnCdiCreateDevice(bSendReturn, nResult, 0, nDevice + 100, 0, "");
        bFertig = true;
    });
    for (int i = 0; i < 20000 && !bFertig; ++i)
    {
        ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Worker.join();
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(Dialogs->Failures().size(), 1u) << "the handler's own box";
    Dialogs->Reset();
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
    pMain->DeleteDevice(nDevice);   // the edit loads it anew from its blob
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

    pMain->ApplCloseOrHide(false, false);
    EXPECT_EQ(pMain->FormVerw, &F) << "the window stays for the next device";
    FensterMacherEntfernen();
}

TEST_F(TFormMainLinkTest, UnlinkWhoseBlobIsNotWrittenAnswersZero)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 0;
    pMain->OnCdiCreateDevice(bSendReturn, nResult, nDevice, 0);
    ASSERT_EQ(nResult, 1);
    // A communication object of the loaded device carries the group address 4711.
    NobexUlvoEts::TObjektBasis* pObjekt = nullptr;
    for (const auto& [nHandle, p] : pMain->MapDevInst.at(nDevice)->GetPointerList())
        if (!pObjekt)
            pObjekt = dynamic_cast<NobexUlvoEts::TObjektBasis*>(p.get());
    ASSERT_NE(pObjekt, nullptr);
    ASSERT_TRUE(pObjekt->AddSubGroupLink(4711, 0x1203, true));
    // The device leaves the project: the link goes from the model, the blob cannot be written.
    pDb->DeleteDevice(nDevice);
    Dialogs->Expect(IDOK, "Fehler", "Beim Speichern der Daten ist ein Fehler aufgetreten.");
    pMain->OnCdiUnlinkObjFromSubGroup(bSendReturn, nResult, nDevice, 4711);
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    EXPECT_FALSE(pObjekt->ExistSubGroupId(4711));
}

} // namespace
