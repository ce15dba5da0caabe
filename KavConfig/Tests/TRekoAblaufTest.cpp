// The reconstruct request's mode table and the print request, against a fake main window and
// recording stand-ins of the read-out and the reconstruction driver.
#include "TRekoAblauf.h"

#include "KavTexte.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TClock.h"
#include "TMemoryStream.h"
#include "TPanelSimBus.h"
#include "TScriptedDialogsGTest.h"
#include "TRecoTestPanele.h"
#include "TZsUmgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace KavConfig {
namespace {

using TLog = std::vector<std::string>;

struct TAntworten
{
    bool bSetDevice = true;
    bool bGeraet = true;
    bool bSaveReco = true;
    bool bReadout = true;
    bool bReko = true;
    bool bImport = true;
    bool bNachReko = true;
    bool bBlob = true;
};

class TFakeHost : public TRekoHost
{
public:
    // The log is kept by reference and must outlive the host. The answers are copied, so a caller
    // may pass a temporary {}, as the print test does.
    TFakeHost(TLog& Log, const TAntworten& A) : m_Log(Log), m_A(A) {}

    TRekoAuslesung* pAuslesung = nullptr;
    bool bTimerGestartet = false;

    // Kept as a flag and not as a log entry, so the expected logs say nothing about the moment at
    // which the timer is started.
    void TimerTimeoutCloseStart() override { bTimerGestartet = true; }
    bool SetDevice(long l) override { return Melde("SetDevice " + std::to_string(l), m_A.bSetDevice); }
    EtsBridge::TEts2Cdi* GetEts2Cdi() override { return nullptr; }
    // A made-up value that the read-out factory logs as 66, which proves that the host's handle
    // was passed on.
    HWND GetHandle() override { return reinterpret_cast<HWND>(0x42); }
    // The expected logs fix the order around this call: the pointer is set before the read-out
    // runs and goes back to null before the read-out is destroyed, so the host does not keep a
    // pointer to a dead object.
    void SetAuslesung(TRekoAuslesung* p) override
    {
        pAuslesung = p;
        m_Log.push_back(p ? "Auslesung gesetzt" : "Auslesung null");
    }
    bool GetSaveRecoDataInFile() override { return m_A.bSaveReco; }
    void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) override
    {
        m_Log.push_back("Box " + std::string(sText.c_str()) + " / " + sCaption.c_str());
    }
    void MessageBoxFehler(const AnsiString& sText, const AnsiString& sCaption) override
    {
        // There is no blank in front of the slash, unlike in the other boxes. The print test
        // expects "not implemented / ...", so the blank there has to come from the end of the text
        // itself.
        m_Log.push_back("Fehlerbox " + std::string(sText.c_str()) + "/ " + sCaption.c_str());
    }
    void DetailBox(const AnsiString& sText, const AnsiString& sCaption, const AnsiString& sDetail,
                   const AnsiString& sWo) override
    {
        m_Log.push_back("Detailbox " + std::string(sText.c_str()) + " / " + sCaption.c_str() + " / " +
                        sDetail.c_str() + " / " + sWo.c_str());
    }
    long MeterOpen(int nArt) override
    {
        m_Log.push_back("MeterOpen " + std::to_string(nArt));
        // This handle has to turn up again in the caption, import and close entries; a mixed-up
        // handle would change the log.
        return 9;
    }
    void MeterSetCaption(long l, const AnsiString& s) override
    {
        m_Log.push_back("MeterCaption " + std::to_string(l) + " " + s.c_str());
    }
    void MeterClose(long l) noexcept override { m_Log.push_back("MeterClose " + std::to_string(l)); }
    bool HatGeraet() override { return m_A.bGeraet; }
    AnsiString GetRecoFileVtr() override { return "R/77.vtr"; }
    AnsiString GetVersionText() override { return "V2.1"; }
    AnsiString GetDeviceText() override { return "Panel"; }
    bool ItToolImport(TMemoryStream* p, long l) override
    {
        return Melde("Import " + std::string(static_cast<const char*>(p->Memory()), p->Size()) + " " +
                         std::to_string(l),
                     m_A.bImport);
    }
    bool NachRekonstruktion() override { return Melde("NachRekonstruktion", m_A.bNachReko); }
    bool WriteBlob() override { return Melde("WriteBlob", m_A.bBlob); }

private:
    // Logs before it answers, so a step that fails still leaves its entry and the expected list
    // ends with the failing call or its message.
    bool Melde(const std::string& s, bool b)
    {
        m_Log.push_back(s);
        return b;
    }
    TLog& m_Log;
    TAntworten m_A;
};

// Read-out without a device. It notes whether the host points at it while it runs, gives the set
// answer, and logs its destruction so that the lifetime becomes part of the expected sequence.
class TAuslesungStandIn : public TRekoAuslesung
{
public:
    TAuslesungStandIn(TLog& Log, TFakeHost& Host, bool bOk, AnsiString& sFile)
        : m_Log(Log), m_Host(Host), m_bOk(bOk), m_sFile(sFile)
    {
    }
    ~TAuslesungStandIn() override { m_Log.push_back("~Auslesung"); }
    bool ReadoutDeviceImage() override
    {
        // The host's member points at this read-out while it runs: the cancel reaches it.
        m_Log.push_back(std::string("Readout") + (m_Host.pAuslesung == this ? " laufend" : " verloren"));
        // The name is replaced even if a cancel came first; the return value alone tells the
        // caller not to go on with the file.
        if (m_bOk)
            m_sFile = "F/1105.x19";
        return m_bOk && !bAbbruch;
    }
    void Abbrechen() override { bAbbruch = true; }
    bool bAbbruch = false;

private:
    TLog& m_Log;
    TFakeHost& m_Host;
    bool m_bOk;
    // The caller's own string: it enters as the requested image name and leaves as the name that
    // was read. It must live as long as the read-out.
    AnsiString& m_sFile;
};

// Builds the three replaceable steps. Log and host are captured by reference and must outlive the
// result, while the answers are copied into the functions.
TRekoNachbarn StandIns(TLog& Log, TFakeHost& Host, const TAntworten& A)
{
    TRekoNachbarn N;
    N.fnAuslesung = [&Log, &Host, A](EtsBridge::TEts2Cdi*, std::uint16_t wPhys, HWND h, bool bAsk, AnsiString& sFile,
                                     bool bComm) -> std::unique_ptr<TRekoAuslesung> {
        // Logged before the read-out exists, so sFile still shows the requested name here; the
        // later communication entry shows the replaced one.
        Log.push_back("Auslesung " + std::to_string(wPhys) + " " + std::to_string(reinterpret_cast<std::uintptr_t>(h)) +
                      " ask " + std::to_string(bAsk) + " comm " + std::to_string(bComm) + " " + sFile.c_str());
        return std::make_unique<TAuslesungStandIn>(Log, Host, A.bReadout, sFile);
    };
    N.fnKommunikation = [&Log](const AnsiString& sImage, HWND, const AnsiString& sText) {
        Log.push_back("Kommunikation " + std::string(sImage.c_str()) + " -> " + sText.c_str());
        return true;
    };
    N.fnRekonstruktion = [&Log, A](EtsBridge::TEts2Cdi*, const AnsiString& sImage, HWND, TMemoryStream* pOut, bool bSave,
                                   const AnsiString& sSave, const AnsiString& sDevice, const AnsiString& sVersion,
                                   AnsiString& sFehler) {
        Log.push_back("Reko " + std::string(sImage.c_str()) + " save " + std::to_string(bSave) + " '" + sSave.c_str() +
                      "' " + sDevice.c_str() + " " + sVersion.c_str());
        if (!A.bReko)
        {
            // This text must reach the user as the third part of the detail box, which the
            // failed-reconstruction case checks.
            sFehler = "Bereich fehlt";
            return false;
        }
        pOut->Write("BLOB", 4);
        return true;
    };
    return N;
}

// One row of the mode table: the request's mode, the answers of the fakes, and the result and
// complete log that must follow.
struct TFall
{
    const char* sName;
    long lMode;
    TAntworten A;
    int nResult;
    TLog Erwartet;
};

// Lets GoogleTest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TFall& F) { return os << F.sName; }

// Initialised at namespace scope, so GetKavText has to work before any test set-up has run.
const std::string sMeter = "MeterCaption 9 " + std::string(GetKavText(9098).c_str());

std::vector<TFall> Faelle()
{
    // The common start of the mode 0 cases. 66 is the fake handle 0x42, and the read-out is
    // created without asking but with communication data.
    const TLog Lesen = {"Auslesung 0 66 ask 0 comm 1 F/image.x19", "Auslesung gesetzt", "Readout laufend",
                        "Auslesung null"};
    TLog Gelesen = Lesen;
    // After a good read-out the object is destroyed first; the communication file is then made
    // from the new name F/1105.x19 and placed in the image's folder.
    Gelesen.insert(Gelesen.end(), {"~Auslesung", "Kommunikation F/1105.x19 -> F/ItRecoCommunicationData.txt"});
    TLog Fehlgelesen = Lesen;
    Fehlgelesen.push_back("~Auslesung");
    // Mode 2 reconstructs straight from the image name in the request, with no read-out entry
    // before it.
    const std::string sReko = "Reko F/image.x19 save 1 'R/77.vtr' Panel V2.1";
    TAntworten Aus;
    Aus.bSaveReco = false;
    TAntworten KeinLesen, KeinLaden, KeineReko, KeinImport, KeineRegister, KeinBlob;
    KeinLesen.bReadout = false;
    KeinLaden.bSetDevice = false;
    KeineReko.bReko = false;
    KeinImport.bImport = false;
    KeineRegister.bNachReko = false;
    KeinBlob.bBlob = false;
    const std::string s24207 = "Box " + std::string(GetKavText(24207).c_str()) + " / Pertano";
    // Mode 2 stops at the first step that fails, so each failure case is a shortened success log
    // plus the message, if there is one. A failed import reports its box before the meter is
    // closed, while failed registers or a failed blob write answer 0 without a box.
    return {
        {"Mode0ReadsImageAndWritesCommunicationFile", 0, {}, 1, Gelesen},
        {"Mode0FailedReadoutWritesNoCommunicationFile", 0, KeinLesen, 0, Fehlgelesen},
        {"Mode1DoesNothing", 1, {}, 0, {}},
        {"Mode3DoesNothing", 3, {}, 0, {}},
        {"Mode2ImportsCreatesRegistersAndWritesBlob", 2, {}, 1,
         {"SetDevice 77", sReko, "MeterOpen 2", sMeter, "Import BLOB 9", "MeterClose 9", "NachRekonstruktion",
          "WriteBlob"}},
        {"Mode2WithoutSaveRecoDataPassesNoFile", 2, Aus, 1,
         {"SetDevice 77", "Reko F/image.x19 save 0 '' Panel V2.1", "MeterOpen 2", sMeter, "Import BLOB 9",
          "MeterClose 9", "NachRekonstruktion", "WriteBlob"}},
        {"Mode2FailedLoadRebuildsNoOtherDevice", 2, KeinLaden, 0,
         {"SetDevice 77", "Box TFormMain::OnCdiDoReconstruct / Fehler"}},
        {"Mode2FailedReconstructionShowsDetailBox", 2, KeineReko, 0,
         {"SetDevice 77", sReko,
          "Detailbox " + std::string(GetKavText(24209).c_str()) +
              " / Pertano / Bereich fehlt / TFormMain::ReconstructDeviceImage"}},
        {"Mode2FailedImportClosesMeter", 2, KeinImport, 0,
         {"SetDevice 77", sReko, "MeterOpen 2", sMeter, "Import BLOB 9", s24207, "MeterClose 9"}},
        {"Mode2FailedRegisterCreationWritesNoBlob", 2, KeineRegister, 0,
         {"SetDevice 77", sReko, "MeterOpen 2", sMeter, "Import BLOB 9", "MeterClose 9", "NachRekonstruktion"}},
        {"Mode2FailedBlobWriteAnswers0", 2, KeinBlob, 0,
         {"SetDevice 77", sReko, "MeterOpen 2", sMeter, "Import BLOB 9", "MeterClose 9", "NachRekonstruktion",
          "WriteBlob"}},
    };
}

class TRekoModusTest : public testing::TestWithParam<TFall>
{
};

TEST_P(TRekoModusTest, RequestRunsItsModeAndAnswers)
{
    const TFall& F = GetParam();
    TLog Log;
    TFakeHost Host(Log, F.A);
    const TRekoNachbarn N = StandIns(Log, Host, F.A);
    bool bSendReturn = false;
    int nResult = -1;
    // 77 is the device that mode 2 loads through SetDevice; the 5 appears in no expected entry,
    // and the read-out is created with address 0.
    DoReconstruct(Host, N, bSendReturn, nResult, 77, 5, F.lMode, "F/image.x19");
    EXPECT_EQ(Log, F.Erwartet);
    EXPECT_EQ(nResult, F.nResult);
    // The answer is sent and the timer started in each case, also for the modes 1 and 3, which do
    // no work and log nothing.
    EXPECT_TRUE(bSendReturn);
    EXPECT_TRUE(Host.bTimerGestartet);
    EXPECT_EQ(Host.pAuslesung, nullptr);
}

// GoogleTest needs unique case names of letters, digits and underscores, so the names in the table
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Modi, TRekoModusTest, testing::ValuesIn(Faelle()),
                         [](const testing::TestParamInfo<TFall>& I) { return std::string(I.param.sName); });

TEST(TRekoAblaufTest, CancelDuringReadoutAnswers0AndWritesNoCommunicationFile)
{
    TLog Log;
    TAntworten A;
    TFakeHost Host(Log, A);
    TRekoNachbarn N = StandIns(Log, Host, A);
    // A copy of the original function is needed: the replacement below overwrites N.fnAuslesung
    // and would otherwise call itself without end.
    auto fnEcht = N.fnAuslesung;
    // The stop button while the read-out runs: the host's member reaches it.
    N.fnAuslesung = [&](EtsBridge::TEts2Cdi* p, std::uint16_t w, HWND h, bool b, AnsiString& s, bool c) {
        std::unique_ptr<TRekoAuslesung> pA = fnEcht(p, w, h, b, s, c);
        struct TAbbruch : TRekoAuslesung
        {
            std::unique_ptr<TRekoAuslesung> pInnen;
            TFakeHost* pHost = nullptr;
            bool ReadoutDeviceImage() override
            {
                // The host points at this wrapper, so the call runs through the wrapper's
                // Abbrechen into the inner read-out and sets its flag before the reading starts.
                // The inner object then logs "verloren", since it is not the one the host knows;
                // the test therefore does not compare the whole log.
                pHost->pAuslesung->Abbrechen();
                return pInnen->ReadoutDeviceImage();
            }
            void Abbrechen() override { pInnen->Abbrechen(); }
        };
        auto pX = std::make_unique<TAbbruch>();
        pX->pInnen = std::move(pA);
        pX->pHost = &Host;
        return std::unique_ptr<TRekoAuslesung>(std::move(pX));
    };
    bool bSendReturn = false;
    int nResult = -1;
    DoReconstruct(Host, N, bSendReturn, nResult, 77, 0, 0, "F/image.x19");
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
    for (const std::string& s : Log)
        EXPECT_EQ(s.find("Kommunikation"), std::string::npos) << s;
}

TEST(TRekoAblaufTest, PrintRequestIsNotImplementedAndAnswers0)
{
    TLog Log;
    TFakeHost Host(Log, {});
    bool bSendReturn = false;
    int nResult = -1;
    DoPrint(Host, bSendReturn, nResult);
    EXPECT_EQ(Log, (TLog{"Fehlerbox not implemented / TFormMain::OnCdiDoPrint()"}));
    EXPECT_EQ(nResult, 0);
    EXPECT_TRUE(bSendReturn);
}


// Mode 0 with the real read-out on a simulated panel that holds no application: the image is named
// after the panel's address and the read-out answers 1; the blank panel's configuration table names
// its tables 0xFFFFFFFF, so the communication part cannot be made: the reader's box, the object
// manager's box, and no communication file.
TEST(TRekoAblaufPanelTest, Mode0OnABlankPanelReadsTheImageAndMakesNoCommunicationFile)
{
    TTestClock Uhr;
    TScriptedDialogsGuard Dialogs;
    // The environment is built on the bus and is declared after it, so it is destroyed first.
    PanelSim::TPanelSimBus Bus{RecoTest::AuslesbaresPanel(), 0x3D};
    ZsTest::TZsUmgebung Umgebung{Bus};
    for (auto [k, v] : RecoTest::BeispielProfilSchluessel())
        Umgebung.SetzeProfil("Reconstruction", k, v);

    // The real read-out needs a real link, and it must not receive the made-up window handle of
    // the base class.
    struct THost : TFakeHost
    {
        using TFakeHost::TFakeHost;
        EtsBridge::TEts2Cdi* pCdi = nullptr;
        EtsBridge::TEts2Cdi* GetEts2Cdi() override { return pCdi; }
        HWND GetHandle() override { return nullptr; }
    };
    TLog Log;
    THost Host(Log, {});
    Host.pCdi = &Umgebung.Link();
    const std::filesystem::path Ordner = Umgebung.Ordner() / "readout";
    bool bSendReturn = false;
    int nResult = -1;
    // Both boxes belong to the communication part, which is tried after the image has been read;
    // they are scripted in the order in which they appear.
    Dialogs->Expect(IDOK, "Error", "The readable data subarea is out of range.");
    Dialogs->Expect(IDOK, "Pertano", Ansi("Der Daten-Manager für die Objekte konnte nicht erstellt werden."));
    DoReconstruct(Host, TRekoNachbarn::Echt(), bSendReturn, nResult, 77, 0, 0,
                  SystemPath((Ordner / "image.x19").string()));
    EXPECT_EQ(nResult, 1) << "the communication file is an addition to the read-out";
    EXPECT_TRUE(bSendReturn);
    EXPECT_TRUE(std::filesystem::exists(Ordner / "1105.x19"));
    EXPECT_FALSE(std::filesystem::exists(Ordner / "ItRecoCommunicationData.txt"));
    Dialogs.Check();
    // The requested name gives the folder, but the image is stored as 1105.x19, so no file may be
    // left under the requested name.
    EXPECT_FALSE(std::filesystem::exists(Ordner / "image.x19"));
    EXPECT_TRUE(Bus.GetZustand().bAnwendung);
    EXPECT_EQ(Host.pAuslesung, nullptr);
}

} // namespace
} // namespace KavConfig
