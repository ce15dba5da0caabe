// The main window's preview with the real preview plug-in, offscreen: the calls the control gets on
// opening and at the refresh (a golden trace), the key layouts, a failed compile, the clicks in the
// preview, closing and opening again, and the z-order commands.
#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"

#include "Com.h"
#include "IniFile.h"
#include "KavTexte.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "Paths.h"
#include "TClock.h"
#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TFormMainFenster.h"
#include "TFormMainKav.h"
#include "TQtDispatch.h"
#include "TQtTestApplication.h"
#include "TRbgPreviewControl.h"
#include "Timers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace KavConfigTest;
using KavConfig::TFormMainKav;

// The fixture registers the plug-in under this id. Tests unregister it or register it again with
// another plug-in file, which is how they change what the host gets when it creates the control.
const CLSID clsidPreview{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};

// A loaded panel whose own push-button sensor has as many keys as the test says.
class TVorschauInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;
    int GetAnzahlTastenFromInternalTsModul() override { return nTasten; }
    // Notes the event as "kind/value" before it answers, so events that lead to no object are
    // recorded too. Kind 1 yields the object with handle 1 whatever the value is, other kinds
    // yield null: (1, 3) notes "1/3" and returns the object, (3, 200) notes "3/200" and returns
    // null.
    NobexBasic::TDataBasis* GetEventData(unsigned int nArt, int nWert) override
    {
        aEreignisse.push_back(std::to_string(nArt) + "/" + std::to_string(nWert));
        return nArt == 1 ? FindHandle(1) : nullptr;
    }
    // Starte sets this before it loads the device, so the count already holds while loading.
    int nTasten = 4;
    std::vector<std::string> aEreignisse;
};

// Takes the place of the window that shows the selection: it notes the pointers in call order and
// does not own them.
class TSelektierFenster : public TFakeFormVerw
{
public:
    void SelectNode(NobexBasic::TDataBasis* p) override { aAuswahl.push_back(p); }
    std::vector<NobexBasic::TDataBasis*> aAuswahl;
};

// A stand-in target-system object: the preview compile fills no bus and no image.
class TKeinZiel : public KavConfig::TDownloadZiel
{
public:
    void SetMedium(int) override {}
    void SetWndSupport(void*) override {}
    void SetDeviceId(std::int32_t) override {}
    void SetNewPhysAddr(std::uint16_t) override {}
    void SetOldPhysAddr(std::uint16_t) override {}
    void SetProg(const EtsBridge::tagEIB_BASE_PROGRAMMING*) override {}
    void SetMode(std::int16_t) override {}
    std::int16_t GetMode() const override { return 0; }
    // The three operations report success without doing anything, so a caller that checks their
    // result goes on.
    bool ProgPhysAddress() override { return true; }
    bool Auslesen() override { return true; }
    bool Download() override { return true; }
    KavZielsystem::TKavZielsystem* Kav() override { return nullptr; }
};

// Gives each test its own program folder, class registry, data module and main form. The
// constructor prepares the folder and the registration; the test calls Starte itself, because key
// count and compile result differ and some tests must exchange the registered plug-in first. The
// spy on the control's calls fills aSpur, which the tests read in sections through Spur.
class TVorschauHostTest : public TScriptedDialogsTest
{
protected:
    TVorschauHostTest()
    {
        // Qt needs its application object before the first widget is made.
        WinQt::TestApplication();
        // The program's data in a folder of the test; the plug-in comes from the installation.
        SetNativeProgramFileName(Ordner.Pfad() / "bin" / "KavConfig");
        // The path hangs on the program file name set above: the character set lies in a folder
        // beside the program.
        Schreibe(Ordner.Pfad() / "bin" / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
        // Set before the registration below, so that the class is entered in a registry file of
        // the test's folder. setenv copies the text, so the temporary path may go at the end of
        // the statement.
        setenv("KAV_COM_REGISTRY", (Ordner.Pfad() / "bin" / "ComRegistry.ini").c_str(), 1);
        EXPECT_TRUE(ComRegisterClass(clsidPreview, KAV_PLUGIN_FILE, "Both"));
    }
    ~TVorschauHostTest() override
    {
        // The order matters: the spy captures this fixture and goes first, so calls made while the
        // form is torn down are no longer recorded. The form was built with a reference to the
        // data module and must be gone before it.
        SetComSpur({});
        pMain.reset();
        pDM.reset();
        unsetenv("KAV_COM_REGISTRY");
        SetNativeProgramFileName(TNativePath());
    }
    // Builds the form around a loaded device and replaces the target system and the compiler. With
    // bKompiliert false the compile reports failure but still fills its streams. The return type
    // must stay void, because ASSERT_TRUE leaves the function with a plain return.
    void Starte(int nTasten = 4, bool bKompiliert = true)
    {
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<TFormMainKav>(*pDM, "317_ID");
        pMain->PreviewVerfuegbar = true;
        auto p = std::make_unique<TVorschauInstanz>(pMain.get(), KavConfigTest::Geraet(4711), nullptr);
        p->nTasten = nTasten;
        // A plain pointer for the tests. It stays valid when the unique_ptr is moved into the map
        // below, since the move hands over ownership and leaves the object where it is.
        pInstanz = p.get();
        pMain->AktDevInst = p.get();
        ASSERT_TRUE(LadeLeeresGeraet(*p));
        pMain->MapDevInst[4711] = std::move(p);
        // The form keeps a pointer to a member of the fixture; Fenster is declared before pMain
        // and so outlives it.
        pMain->FormVerw = &Fenster;
        // The compile fills each preview stream with a line naming it.
        pMain->DownloadNachbarn.fnZielsystem = [](EtsBridge::TEts2Cdi*, TEtsDeviceParam*, bool) {
            return std::make_unique<TKeinZiel>();
        };
        pMain->DownloadNachbarn.fnCompiler = [this, bKompiliert](KavConfig::TDownloadZiel*, KavConfig::TDatenTabelle*,
                                                                 TEtsDeviceParam*, KavCompiler::TObjectAssociations*,
                                                                 TMemoryStream*, int, int, TMemoryStream*, TMemoryStream*,
                                                                 KavCompiler::TSimulationsDaten* pSim) {
            // Counted before anything else, so failed compiles count as well.
            ++nKompiliert;
            // A call without simulation data writes nothing and still returns the chosen result.
            for (int i = 3; pSim && i <= 10; ++i)
            {
                // The zero is put in front without padding to a width: stream 3 gets "03" and
                // stream 10 gets "010", which is why the expected traces hold a three-digit text.
                const std::string s = "0" + std::to_string(i) + "\r\n";
                pSim->Stream(i)->Write(s.data(), static_cast<int>(s.size()));
            }
            return bKompiliert;
        };
        // Turns each call into one line, the name followed by its arguments with a space before
        // each.
        SetComSpur([this](const TComAufruf& a) {
            std::string s = a.sName;
            // A part's hex text is long: the trace shows the part number and the text's first line.
            for (const std::string& sArg : a.asArgumente)
            {
                // A leading quote marks a text argument. For a quote followed by 03 and a carriage
                // return, the return is at index 3, so two characters are taken from index 1 and
                // the trace shows 03. Other arguments are taken whole.
                const bool bText = !sArg.empty() && sArg[0] == '"';
                s += " " + sArg.substr(bText ? 1 : 0, bText ? sArg.find('\r') - 1 : std::string::npos);
            }
            aSpur.push_back(s);
        });
    }
    std::string Ini(const char* sSection, const char* sKey)
    {
        // The default "##" tells a missing key from one that was written with an empty value.
        return GetPrivateProfileString(sSection, sKey, "##", SystemPath((Ordner.Pfad() / "bin" / "KavConfig.ini").string())).str();
    }
    // The calls since the last look.
    std::vector<std::string> Spur()
    {
        std::vector<std::string> a;
        // The swap empties the recorder while handing out its content. A bare Spur() in a test
        // therefore throws away the calls so far, and the next one returns just what came after.
        a.swap(aSpur);
        return a;
    }

    TTestClock Uhr;
    TTempOrdner Ordner;
    TSelektierFenster Fenster;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<TFormMainKav> pMain;
    // Not owned: the form's device map holds the object, so this is valid only while pMain lives.
    TVorschauInstanz* pInstanz = nullptr;
    std::vector<std::string> aSpur;
    int nKompiliert = 0;
};

// Compares complete call lists, so an added, dropped or reordered call fails the test. The four
// keys set by Starte appear as "SetButtonConfig 22".
TEST_F(TVorschauHostTest, OpeningAndTheIdleRefreshCallTheControlInOrder)
{
    Starte();
    pDM->Aktion("APreview").Execute();
    ASSERT_NE(pMain->RbgPreviewControl, nullptr);
    const HWND hMain = pMain->GetHandle();
    // The control receives the window handle as a 32-bit number, so the expected text is cut to 32
    // bits in the same way.
    const std::string sMain = std::to_string(std::int32_t(reinterpret_cast<std::intptr_t>(hMain)));
    EXPECT_EQ(Spur(), (std::vector<std::string>{
                          "SetEventTargetHWND " + sMain, "SetEventMessageId " + std::to_string(pMain->WmUserPreview),
                          "SetPreviewPos 0 0", "SetPreviewSize 500", "GetEventTargetHWND", "GetEventMessageId",
                          "SetButtonConfig 22", "EnableContextMenu false", "ShowPreview true", "GetPreviewPosX",
                          "GetPreviewPosY", "GetPreviewSize", "IsPreviewVisible", "GetPreviewHWND"}));
    EXPECT_TRUE(pDM->Aktion("APreview").bChecked);
    EXPECT_TRUE(pDM->Aktion("AUpdatePreview").bEnabled);

    // The idle handler returns true when it did a refresh. In the expected lines the first number
    // is the part and the second the stream's text: "25 010" is part 25 filled from stream 10. The
    // parts do not follow the order of the streams, so the pairs have to be kept exactly.
    EXPECT_TRUE(pMain->ApplicationEvents1Idle());
    EXPECT_EQ(Spur(), (std::vector<std::string>{
                          "SetParametersHexString 0 03", "SetParametersHexString 16 04", "SetParametersHexString 17 05",
                          "SetParametersHexString 24 07", "SetParametersHexString 30 06", "SetParametersHexString 25 010",
                          "SetParametersHexString 26 09", "SetParametersHexString 27 08", "ShowPreview false",
                          "ShowPreview true", "GetPreviewPosX", "GetPreviewPosY", "GetPreviewSize"}));
    // Both flags are taken: the next idle time refreshes nothing.
    EXPECT_FALSE(pMain->ApplicationEvents1Idle());
    // Two idle calls, one compile: the second found nothing pending.
    EXPECT_EQ(nKompiliert, 1);
    // The zoom equals the size sent on opening. For the position it is enough that the keys were
    // written, since "##" would mean they are missing.
    EXPECT_EQ(Ini("Preview", "Zoom"), "500");
    EXPECT_NE(Ini("Preview", "PreviewPosTop"), "##");
    EXPECT_NE(Ini("Preview", "PreviewPosLeft"), "##");
}

// The child-window timer with [Window] ShowPreview set opens the preview once and stops itself.
TEST_F(TVorschauHostTest, ChildWindowTimerWithThePreviewSettingOpensThePreview)
{
    Starte();
    pMain->ShowPreview = true;
    pMain->ShowResMon = false;
    // The timer has to exist for the check below to mean something: KillTimer fails afterwards
    // because the handler already removed it. The message is sent directly, so the test need not
    // let time pass.
    SetTimer(pMain->GetHandle(), TFormMainKav::tmOpenChildWindow, 1);
    SendMessage(pMain->GetHandle(), WM_TIMER, TFormMainKav::tmOpenChildWindow, 0);
    EXPECT_FALSE(KillTimer(pMain->GetHandle(), TFormMainKav::tmOpenChildWindow)) << "the timer is gone";
    ASSERT_NE(pMain->RbgPreviewControl, nullptr);
    EXPECT_TRUE(pMain->IsPreviewVisible());
    EXPECT_TRUE(pDM->Aktion("APreview").bChecked);
    const std::vector<std::string> lstSpur = Spur();
    EXPECT_EQ(std::count(lstSpur.begin(), lstSpur.end(), "ShowPreview true"), 1);
}

// A failed creation must leave no half-made host behind, or the second opening would use it
// instead of creating a new one.
TEST_F(TVorschauHostTest, UnregisteredControlShowsWhyAndLeavesNoHost)
{
    Starte();
    ASSERT_TRUE(ComUnregisterClass(clsidPreview));
    // The box is announced before the command runs, because the command shows it during Execute.
    Dialogs->Expect(IDOK, "TFormMain::OpenPreview",
                    "TRbgPreviewControl::CreateControl ::CoCreateInstance()\nREGDB_E_CLASSNOTREG: A specified class is "
                    "not registered in the registration database.");
    pDM->Aktion("APreview").Execute();
    EXPECT_EQ(pMain->RbgPreviewControl, nullptr);
    EXPECT_FALSE(pDM->Aktion("APreview").bChecked) << "the command offers the opening again";
    EXPECT_FALSE(pDM->Aktion("AUpdatePreview").bEnabled);
    EXPECT_EQ(pDM->Aktion("APreview").sCaption, KavConfig::GetKavText(9291));
    // Registered now, the next opening starts from scratch.
    ASSERT_TRUE(ComRegisterClass(clsidPreview, KAV_PLUGIN_FILE, "Both"));
    pDM->Aktion("APreview").Execute();
    EXPECT_NE(pMain->RbgPreviewControl, nullptr);
}

// The line of the host's source that calls the member (the note names it).
int ZeileVon(const std::string& sAufruf)
{
    // Counts from 1, as the note in the error text does. The result is 0 when the text is not
    // found or the file cannot be opened, which is why callers assert a number above 0 before they
    // use it.
    std::ifstream f(std::string(KAV_SOURCE_DIR) + "/KavConfig/Source/Programm/TRbgPreviewControl.cpp");
    std::string s;
    for (int n = 1; std::getline(f, s); ++n)
        if (s.find(sAufruf) != std::string::npos)
            return n;
    return 0;
}

// The same class id now leads to the test plug-in, so the host creates it without knowing the
// difference. The error is expected at the one call that fails, and the preview must still be
// visible afterwards.
TEST_F(TVorschauHostTest, MissingMemberShowsTheLookupAndTheCall)
{
    // A control that lacks SetButtonConfig: the opening goes on after the box.
    ASSERT_TRUE(ComRegisterClass(clsidPreview, KAV_TEST_PLUGIN_FILE, "Both"));
    Starte();
    // The line number is looked up at run time, so moving code in the host's source does not break
    // the expected text. The search includes the opening of the call, which must keep this
    // spelling.
    const int nZeile = ZeileVon("Aufruf(\"SetButtonConfig\"");
    ASSERT_GT(nZeile, 0);
    Dialogs->Expect(IDOK, "TFormMain::SetPreviewTasten",
                    "TRbgPreviewControl::ExecuteFunction::GetIDsOfNames()\nE_DISP_E_UNKNOWNNAME: Name unbekannt"
                    "\n- Call: TRbgPreviewControl::SetButtonConfig #" + std::to_string(nZeile));
    pDM->Aktion("APreview").Execute();
    EXPECT_NE(pMain->RbgPreviewControl, nullptr);
    EXPECT_TRUE(pMain->IsPreviewVisible());
}

// A control that cannot give the handle of its preview window: the opening says so and goes on, and
// each change of the application's activation shows the control's error once more.
TEST_F(TVorschauHostTest, PreviewWithoutItsWindowHandleIsShownAtEachActivationChange)
{
    ASSERT_TRUE(ComRegisterClass(clsidPreview, KAV_TEST_PLUGIN_FILE, "Both"));
    Starte();
    // The search uses the name of the control's member, while the note in the error text names the
    // host's method GetDlgHandle; the two differ on purpose of the lookup.
    const int nZeile = ZeileVon("Aufruf(\"GetPreviewHWND\"");
    ASSERT_GT(nZeile, 0);
    const AnsiString sFehler = "TRbgPreviewControl::ExecuteFunction::GetIDsOfNames()\nE_DISP_E_UNKNOWNNAME: Name "
                               "unbekannt\n- Call: TRbgPreviewControl::GetDlgHandle #" +
                               AnsiString(std::to_string(nZeile));
    Dialogs->Expect(IDOK, "TFormMain::OpenPreview", sFehler);
    // The plug-in makes the control without the member while this is set.
    setenv("KAV_VORSCHAU_OHNE_FENSTER", "1", 1);
    pDM->Aktion("APreview").Execute();
    // The variable matters only while the control is made. The control from this opening goes on
    // lacking the member, so the activation changes below still fail.
    unsetenv("KAV_VORSCHAU_OHNE_FENSTER");
    EXPECT_TRUE(pMain->IsPreviewVisible());
    for (WPARAM bAktiv : {1, 0})
    {
        Dialogs->Expect(IDOK, "TFormMain::Dispatch", sFehler);
        // The error is shown in a box and does not reach the sender: the message still returns 0.
        EXPECT_EQ(SendMessage(pMain->GetHandle(), WM_ACTIVATEAPP, bAktiv, 0), 0);
    }
    const std::vector<TUserDialogRequest> lstBoxen = Dialogs->Shown();
    // One box from the opening and one from each of the two activation changes. The count is
    // asserted because the loop below takes its length from the list.
    ASSERT_EQ(lstBoxen.size(), 3u);
    for (std::size_t i = 0; i < lstBoxen.size(); ++i)
    {
        EXPECT_EQ(lstBoxen[i].sText, sFehler) << i;
        EXPECT_EQ(lstBoxen[i].sCaption, i == 0 ? "TFormMain::OpenPreview" : "TFormMain::Dispatch") << i;
        EXPECT_EQ(lstBoxen[i].nFlags, static_cast<UINT>(MB_OK)) << i;
    }
    pMain->ClosePreview();
}

// The preview is a window of its own; the transient parent is what ties it to the main window for
// the windowing system.
TEST_F(TVorschauHostTest, PreviewWindowStaysWithTheMainWindow)
{
    Starte();
    KavFenster::TFormMainFenster Haupt(*pMain, *pDM);
    pMain->Visible = true;
    pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
    // Carries the visibility and window state set on the core form over to the Qt window, so they
    // have to be set before it.
    Haupt.Abgleichen();
    pDM->Aktion("APreview").Execute();
    QWidget* pVorschau = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "TDlgKavPreview" && w->isVisible())
            pVorschau = w;
    ASSERT_NE(pVorschau, nullptr);
    // A widget has no window handle until its native window exists, so this is checked before the
    // handle is used.
    ASSERT_NE(pVorschau->windowHandle(), nullptr);
    EXPECT_EQ(pVorschau->windowHandle()->transientParent(), Haupt.windowHandle());
    // Haupt is local and goes before the fixture's form does, so the preview is closed while its
    // parent window still exists.
    pMain->ClosePreview();
}

// Switching to another program and back, as the windowing system tells the application: the main
// window hands it to the core, which puts the always-on-top preview at the bottom, below the other
// programs' windows, and back on top.
TEST_F(TVorschauHostTest, PreviewLeavesTheTopWhileTheUserIsInAnotherProgram)
{
    Starte();
    KavFenster::TFormMainFenster Haupt(*pMain, *pDM);
    pMain->Visible = true;
    pMain->WindowState = KavConfig::TFensterZustand::fzNormal;
    Haupt.Abgleichen();
    pDM->Aktion("APreview").Execute();
    ASSERT_TRUE(pDM->Aktion("AAlwaysOnTop").bChecked);
    // Searches by object name without asking for visibility, so a hidden preview is found too and
    // visibility can be checked separately.
    const auto Vorschau = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TDlgKavPreview")
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    ASSERT_NE(Vorschau(), nullptr);
    // The user in the program (the state the application starts in may be either).
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(Vorschau()->windowFlags() & Qt::WindowStaysOnTopHint);
    // Drops the calls from the opening and from the first activation, so each check below sees one
    // switch.
    Spur();
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(Spur(), std::vector<std::string>{"GetPreviewHWND"});
    EXPECT_FALSE(Vorschau()->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags are changed through the widget, so the flag alone is not
    // enough: the preview must have been shown again.
    EXPECT_TRUE(Vorschau()->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(Spur(), std::vector<std::string>{"GetPreviewHWND"});
    EXPECT_TRUE(Vorschau()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Vorschau()->isVisible());
    pMain->ClosePreview();
}

// The compiles add up to three: one after the opening, one after the reported change and one after
// the command, which refreshes without any change. The unforced request in between adds none.
TEST_F(TVorschauHostTest, RefreshWaitsForAChangeUnlessForced)
{
    Starte();
    pMain->OpenPreview(true);
    ASSERT_TRUE(pMain->ApplicationEvents1Idle());
    pMain->UpdatePreview(false);
    EXPECT_FALSE(pMain->ApplicationEvents1Idle()) << "nothing changed";
    // A change reported by the device asks for the refresh.
    SendMessage(pMain->GetHandle(), NobexBasic::WM_USER_RESSOURCENCHANGED, 0, 0);
    pMain->UpdatePreview(false);
    EXPECT_TRUE(pMain->ApplicationEvents1Idle());
    pDM->Aktion("AUpdatePreview").Execute();
    EXPECT_TRUE(pMain->ApplicationEvents1Idle());
    EXPECT_EQ(nKompiliert, 3);
}

// The compiler here fills its streams and then reports failure, so an empty trace shows that the
// result decides and not a lack of data.
TEST_F(TVorschauHostTest, FailedCompileSendsNothing)
{
    Starte(4, false);
    pMain->OpenPreview(true);
    Spur();
    EXPECT_TRUE(pMain->ApplicationEvents1Idle());
    EXPECT_EQ(nKompiliert, 1);
    EXPECT_TRUE(Spur().empty()) << "the preview keeps the last good data";
}

// A device without a character set is previewed all the same, at every refresh, without a box:
// its compile goes on with blank glyphs.
TEST_F(TVorschauHostTest, DeviceWithoutCharacterSetIsPreviewedAtEveryChange)
{
    Starte();
    // Cleared after Starte has loaded the device, and before the first refresh is asked for.
    pInstanz->GetZeichensatzStream()->Clear();
    pMain->OpenPreview(true);
    Spur();
    for (int nMal = 1; nMal <= 2; ++nMal)
    {
        SCOPED_TRACE(nMal);
        SendMessage(pMain->GetHandle(), NobexBasic::WM_USER_RESSOURCENCHANGED, 0, 0);
        pMain->UpdatePreview(false);
        EXPECT_TRUE(pMain->ApplicationEvents1Idle());
        // In the first round the refresh due from the opening and the reported change are taken by
        // one idle call, so one compile serves both and the count equals the round.
        EXPECT_EQ(nKompiliert, nMal);
        const std::vector<std::string> a = Spur();
        EXPECT_NE(std::find(a.begin(), a.end(), "SetParametersHexString 0 03"), a.end()) << "the compiled parts are sent";
        EXPECT_NE(std::find(a.begin(), a.end(), "ShowPreview true"), a.end()) << "and shown";
    }
    EXPECT_TRUE(Dialogs->Shown().empty());
}

// One row of the key table: the key count the device reports and the layout call expected for it.
struct TTastenFall
{
    const char* sName;
    int nTasten;
    const char* sAufruf; // "" when nothing is sent
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// TTastenFall. It makes failures name the case instead of dumping bytes.
void PrintTo(const TTastenFall& f, std::ostream* os)
{
    *os << f.sName << " (" << f.nTasten << " keys)";
}

class TVorschauTastenTest : public TVorschauHostTest, public testing::WithParamInterface<TTastenFall>
{
};

// Runs once for each row. The opening makes many other calls, so the layout calls are filtered out
// first; a repeated layout call would fail the comparison too.
TEST_P(TVorschauTastenTest, KeyCountGivesTheLayout)
{
    Starte(GetParam().nTasten);
    pMain->OpenPreview(true);
    std::vector<std::string> aTasten;
    for (const std::string& s : Spur())
        if (s.rfind("SetButtonConfig", 0) == 0)
            aTasten.push_back(s);
    if (*GetParam().sAufruf)
        EXPECT_EQ(aTasten, std::vector<std::string>{GetParam().sAufruf});
    else
        EXPECT_TRUE(aTasten.empty());
    // The push-button sensor tells of a new key count with its message: the layout is sent again.
    SendMessage(pMain->GetHandle(), NobexBasic::WM_USER_PREVIEWMESSAGE, 0, 0);
    // Here the whole trace counts: the message may cause the layout call and nothing else, and for
    // three keys, which have no layout, no call at all.
    EXPECT_EQ(Spur().size(), *GetParam().sAufruf ? 1u : 0u);
}

// The last argument makes the row's name part of the test name, so names must be unique and
// consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tasten, TVorschauTastenTest,
                         testing::Values(TTastenFall{"Zwei", 2, "SetButtonConfig 4"},
                                         TTastenFall{"Vier", 4, "SetButtonConfig 22"},
                                         TTastenFall{"Sechs", 6, "SetButtonConfig 211"},
                                         TTastenFall{"Acht", 8, "SetButtonConfig 1111"},
                                         TTastenFall{"Drei", 3, ""}),
                         [](const testing::TestParamInfo<TTastenFall>& i) { return std::string(i.param.sName); });

TEST_F(TVorschauHostTest, ClickInThePreviewSelectsTheObject)
{
    Starte();
    pMain->OpenPreview(true);
    // The control posts its registered message: kind and index.
    PostMessage(pMain->GetHandle(), pMain->WmUserPreview, 1, 3);
    PostMessage(pMain->GetHandle(), pMain->WmUserPreview, 3, 200);
    // Posted messages wait in the queue, unlike sent ones; without this the checks would run
    // before the form has seen them.
    ProcessMessages();
    // Both events reach the device, in the order posted; the second yields null and so adds
    // nothing to the selection.
    EXPECT_EQ(pInstanz->aEreignisse, (std::vector<std::string>{"1/3", "3/200"}));
    ASSERT_EQ(Fenster.aAuswahl.size(), 1u) << "an event without object selects nothing";
    EXPECT_EQ(Fenster.aAuswahl[0], pInstanz->FindHandle(1));
}

TEST_F(TVorschauHostTest, ClosingKeepsTheHostAndOpeningAgainUsesIt)
{
    Starte();
    // Set before the opening, so that the timer started there uses it.
    pDM->nPreviewUpdateTime = 1000;
    pMain->OpenPreview(true);
    // Kept to compare identity: after closing and opening again it must be the same object, not a
    // new one.
    KavConfig::TRbgPreviewControl* pHost = pMain->RbgPreviewControl.get();
    EXPECT_TRUE(pMain->IsPreviewVisible());
    pDM->Aktion("APreview").Execute(); // unchecks itself: closes
    EXPECT_EQ(pMain->RbgPreviewControl.get(), pHost);
    EXPECT_FALSE(pMain->IsPreviewVisible());
    EXPECT_FALSE(pDM->Aktion("AUpdatePreview").bEnabled);
    EXPECT_FALSE(pMain->PreviewShown);
    // The update timer stopped with it: time passing refreshes nothing.
    Spur();
    // Five times the interval, so a timer still running would have left a call in the trace.
    Uhr.Advance(5000);
    ProcessMessages();
    EXPECT_TRUE(Spur().empty());
    pDM->Aktion("APreview").Execute();
    EXPECT_EQ(pMain->RbgPreviewControl.get(), pHost);
    EXPECT_TRUE(pMain->IsPreviewVisible());
    EXPECT_EQ(pDM->Aktion("APreview").sCaption, KavConfig::GetKavText(9423));
}

TEST_F(TVorschauHostTest, UpdateTimerAsksTheControlWhetherItShows)
{
    Starte();
    pDM->nPreviewUpdateTime = 1000;
    pMain->OpenPreview(true);
    // Takes the refresh due from the opening, so the trace below holds what the timer causes and
    // nothing left over.
    ASSERT_TRUE(pMain->ApplicationEvents1Idle());
    Spur();
    // Exactly one interval, hence one question to the control. The flag checked at the end still
    // says that the preview shows.
    Uhr.Advance(1000);
    ProcessMessages();
    EXPECT_EQ(Spur(), std::vector<std::string>{"IsPreviewVisible"});
    EXPECT_TRUE(pMain->PreviewShown);
}

TEST_F(TVorschauHostTest, ClosingTheDeviceWritesWhetherThePreviewShowed)
{
    Starte();
    pMain->OpenPreview(true);
    // The setting must record the state from before the closing: it reads "1" although the preview
    // is no longer visible afterwards.
    pMain->ApplCloseOrHide(true, true);
    EXPECT_EQ(Ini("Window", "ShowPreview"), "1");
    EXPECT_FALSE(pMain->IsPreviewVisible());
}

TEST_F(TVorschauHostTest, ZOrderFollowsTheCommandAndTheApplication)
{
    Starte();
    pMain->OpenPreview(true);
    Spur();
    ASSERT_TRUE(pDM->Aktion("AAlwaysOnTop").bChecked) << "top-most without a setting";
    // The command starts checked, so the first run switches it off and the second on again. The
    // values are those of the Win32 insert-after handles: -2 is HWND_NOTOPMOST, -1 is
    // HWND_TOPMOST.
    pDM->Aktion("AAlwaysOnTop").Execute();
    EXPECT_EQ(pDM->nPreviewZOrder, -2);
    pDM->Aktion("AAlwaysOnTop").Execute();
    EXPECT_EQ(pDM->nPreviewZOrder, -1);
    SendMessage(pMain->GetHandle(), WM_ACTIVATEAPP, 1, 0);
    SendMessage(pMain->GetHandle(), WM_ACTIVATEAPP, 0, 0);
    const std::vector<std::string> a = Spur();
    // One window handle is fetched for each change of order: two from the command and two from the
    // activation messages.
    EXPECT_EQ(std::count(a.begin(), a.end(), "GetPreviewHWND"), 4);
}

} // namespace
