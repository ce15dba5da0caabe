// "kav-ets2 send download" killed (SIGKILL) while its program works, through the real programs (each
// in its own process, the simulated panel in its file), with one-time requests of [Download] set:
// the program, left without its caller and its bus, does no further step of the request - no
// download, no write of a setting, no blob write - and ends; the requests stay set, and the next
// download does what they ask for and uses them up. Killed during the compile (ForceModules and
// CleanModuleIds) and during the forced firmware write (ForceFirmware).
// Before, the orphaned program went on to its next steps (a failed compile still wrote the blob;
// the download step set ForceModules back before its bus work), and a forced firmware write cut off
// had set ForceFirmware back first: the next download passed the damaged firmware.
#include "TDemoBeschreibung.h"
#include "TDemoTempProjekt.h"

#include "IniFile.h"
#include "Paths.h"
#include "TProgrammEnde.h"
#include "Process.h"
#include "TPanelDatei.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace KavDemo;

std::string Lies(const std::filesystem::path& Datei)
{
    std::ifstream f(Datei, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Where send is killed: the program in its compile, or in the forced firmware write.
enum class TEnumTodWann { Kompilieren, Firmware };

struct RecTodFall
{
    const char* sName;
    TEnumTodWann eWann;
    std::vector<const char*> Keys;   // the one-time requests set beforehand
};

void PrintTo(const RecTodFall& f, std::ostream* os) { *os << f.sName; }

class TSendGetoetetTest : public ::testing::TestWithParam<RecTodFall>, protected TDemoTempProjekt
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Anlegen("kav-getoetet"));
        ASSERT_EQ(pP->Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
    }

    // A key of the module profile's section "Download" as the file holds it ("" when missing).
    std::string Profil(const char* sKey) const
    {
        return GetPrivateProfileString("Download", sKey, "", SystemPath(o.Profil().string())).str();
    }
    PanelSim::RecPanelZustand Panel() const { return PanelSim::TPanelDatei::Laden(TNativePath(o.Panel().string())); }
    // True once no program holds the program folder any more (its lock is free) within nMs.
    bool WarteAufProgrammEnde(int nMs) const { return ::WarteAufProgrammEnde(o.Programm() / "KavConfig.lock", nMs); }

};

TEST_P(TSendGetoetetTest, TheProgramDoesNoFurtherStepAndTheNextDownloadDoesTheWork)
{
    const RecTodFall& f = GetParam();
    for (const char* sKey : f.Keys)
        ASSERT_TRUE(WritePrivateProfileString("Download", sKey, "1", SystemPath(o.Profil().string())));
    const TDemoBeschreibung Gut = TDemoBeschreibung::AusDatei(o.Beschreibung());
    const auto Zeit = [&] {
        std::error_code ec;
        return std::filesystem::last_write_time(o.CompilerLog(), ec);
    };
    const auto tVorher = Zeit();
    const std::size_t nLogVorher = Lies(pP->Log()).size();

    TProcess Send = StarteSendDownload();
    // The point where send is killed: the compiler has begun its log; or, in the firmware (device 0's
    // flash below 0x6000), a window open and not yet written whole. The simulated panel works in
    // send's process: stopped (SIGSTOP), the panel file holds the state its last call left.
    const auto ImFirmwareFenster = [&] {
        if (::kill(Send.Pid(), SIGSTOP) != 0)
            return false;
        const PanelSim::RecPanelZustand z = Panel();
        const bool b = z.bFenster && z.wGeraet == 0 && z.dwFensterStart < 0x6000 && Gut.Abweichung(z) != "";
        if (!b)
            ::kill(Send.Pid(), SIGCONT);
        return b;
    };
    bool bDa = false;
    for (int i = 0; i < 20000 && !bDa && Send.IsRunning(); ++i)
    {
        bDa = f.eWann == TEnumTodWann::Kompilieren ? Zeit() != tVorher : ImFirmwareFenster();
        if (!bDa)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(bDa) << "the request never got there";
    Send.Kill();
    int nExit = 0;
    ASSERT_TRUE(Send.WaitFor(10000, nExit));
    ASSERT_TRUE(WarteAufProgrammEnde(30000)) << "the orphaned program still runs";

    for (const char* sKey : f.Keys)
        EXPECT_EQ(Profil(sKey), "1") << sKey << " set back by the request that was killed";
    // The program's standard error went on into the log: no download step and no blob write ran.
    const std::string sNachher = Lies(pP->Log()).substr(nLogVorher);
    EXPECT_EQ(sNachher.find("Download konnte nicht korrekt beendet werden"), std::string::npos) << sNachher;
    EXPECT_EQ(sNachher.find("Beim Speichern der Daten ist ein Fehler aufgetreten"), std::string::npos) << sNachher;
    EXPECT_EQ(sNachher.find("terminate called"), std::string::npos) << sNachher;
    if (f.eWann == TEnumTodWann::Firmware)
    {
        // The premise: the kill left the firmware damaged while the panel reports the wanted version.
        EXPECT_NE(Gut.Abweichung(Panel()), "");
        EXPECT_EQ(Panel().wFirmwareId, 24);
    }

    EXPECT_EQ(pP->Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
    for (const char* sKey : f.Keys)
        EXPECT_EQ(Profil(sKey), "0") << sKey;
    // The panel equals a good download's images, the firmware included.
    EXPECT_EQ(TDemoBeschreibung::AusDatei(o.Beschreibung()).Abweichung(Panel()), "");
    if (f.eWann == TEnumTodWann::Kompilieren)
    {
        EXPECT_NE(Lies(o.ZielsystemLog()).find("Speicher=CPU0 / Plugin / Flash StartMode=Normal"), std::string::npos)
            << "the module drivers were not rewritten";
    }
}

const RecTodFall aTodFaelle[] = {
    {"WhileCompiling", TEnumTodWann::Kompilieren, {"ForceModules", "CleanModuleIds"}},
    {"InTheForcedFirmwareWrite", TEnumTodWann::Firmware, {"ForceFirmware"}},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, TSendGetoetetTest, ::testing::ValuesIn(aTodFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

} // namespace
