// The engineering-tool stand-in killed (SIGKILL) while the program edits a device: the program, left
// without its link, ends as on the tool's stop message, the device stays listed as not closed, and the
// next opening asks whether the auto-save copy shall be restored. Killed during an import or a copy:
// the request fails and the program ends the same way. Each a process of its own on a temporary
// folder; every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "IniFile.h"
#include "TProgrammEnde.h"
#include "TEts2SendTest.h"

namespace {

using namespace KavConfigTest;

class TStandInVerlorenTest : public TEts2SendTest
{
protected:
    void SetUp() override
    {
        TEts2SendTest::SetUp();
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        nLinie = Db.CreateLine(Db.CreateArea(Db.CreateProject("Haus"), 1, ""), 1, "");
        nId = Db.CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "");
    }
    // "kav-ets2 send edit" with the user script, not waited for; its standard error (the program's
    // too) into err.txt.
    std::unique_ptr<TTestProcess> StarteEdit(const std::string& sSkript)
    {
        Schreibe(Ordner.Pfad() / "user.script", sSkript);
        return std::make_unique<TTestProcess>(
            std::vector<std::string>{KAV_ETS2_PROGRAM, "--db", Datenbank().string(), "--work-dir",
                                     (Ordner.Pfad() / "ets2").string(), "send", "edit", std::to_string(nId),
                                     "--program", KAV_CONFIG_PROGRAM, "--socket", (Ordner.Pfad() / "s.sock").string()},
            std::map<std::string, std::string>{{"KAV_PROGRAM_FILE", (Ordner.Pfad() / "KavConfig").string()},
                                               {"KAV_WINDOWS", "1"},
                                               {"QT_QPA_PLATFORM", "offscreen"},
                                               {"KAV_USER_SCRIPT", (Ordner.Pfad() / "user.script").string()}},
            RecProcessOptions{.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = (Ordner.Pfad() / "err.txt").string()});
    }
    // True once sText stands in the standard error of p within dwMs.
    static bool WarteAuf(const TTestProcess& p, const std::string& sText, int nMs)
    {
        for (int i = 0; i < nMs / 10 && p.Errors().find(sText) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return p.Errors().find(sText) != std::string::npos;
    }
    // True once no program holds the program folder any more (its lock is free) within nMs.
    bool WarteAufProgrammEnde(int nMs) { return ::WarteAufProgrammEnde(Ordner.Pfad() / "KavConfig.lock", nMs); }
    std::string NotClosed() { return GetPrivateProfileString("Options", "NotClosed", "", Ordner.Text("KavConfig.ini")).str(); }

    std::int32_t nLinie = 0;
    std::int32_t nId = 0;
};

TEST_F(TStandInVerlorenTest, KilledDuringAnEditTheProgramEndsAndTheNextOpeningOffersTheCopy)
{
    ASSERT_EQ(Ets2({"send", "create", std::to_string(nId)}).sOut, "result 1\n");
    {
        auto pEdit = StarteEdit("select 6332 Display\nset Kontrast Hoch\naction AAutoSave\nhold\n");
        ASSERT_TRUE(WarteAuf(*pEdit, "user script: hold\nKavConfig: user script: all its steps done (the last on line 4)\n",
                             60000))
            << pEdit->Transcript();
        pEdit->Kill();
        EXPECT_GT(pEdit->WaitForExit(5000), 0);
        ASSERT_TRUE(WarteAufProgrammEnde(20000)) << "the orphaned program still runs\n" << pEdit->Errors();
    }
    EXPECT_EQ(NotClosed(), std::to_string(nId)) << "ended as on the stop message: the device stays listed";
    EXPECT_TRUE(std::filesystem::exists(Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nId) + ".kvq")));

    // The next opening asks for the copy: with no answer queued the scripted run ends naming it,
    // before the script's close.
    bSkriptGanz = false;
    const RecLauf r = Ets2({"send", "edit", std::to_string(nId)}, "action ABeenden\n");
    EXPECT_NE(r.sErr.find("nicht ordentlich geschlossen"), std::string::npos) << r.sErr;
    EXPECT_NE(r.sErr.find("the program ended with exit code 3 before it answered"), std::string::npos) << r.sErr;
}

// Mended: the stand-in killed while the program imported or copied a device aborted the program
// ("terminate called after throwing an instance of 'Exception'", what(): "not in order"): the request's
// meter was closed in a destructor through the lost link, and the link's exception left it. The
// request fails as any call of a lost link makes it fail, the program ends as on the stop message, and
// the stand-in's next start puts the device back, so that the request then goes through.
TEST_F(TStandInVerlorenTest, KilledDuringAnImportOrACopyTheProgramEndsWithoutAnAbort)
{
    const std::int32_t nZiel = Ets2::TEts2Datenbank(TNativePath(Datenbank().string()), Ets2::TEts2Datenbank::TEnumOpen::Existing)
                                   .CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel 2", "");
    const std::string sId = std::to_string(nId), sZiel = std::to_string(nZiel);
    for (const std::string& s : {sId, sZiel})
        ASSERT_EQ(Ets2({"send", "create", s}).sOut, "result 1\n");
    ASSERT_EQ(Ets2({"send", "export", sId}).nRc, 0);
    const std::string sDatei = (Ordner.Pfad() / "Pertano" / "AutoSave" / (sId + ".rbg")).string();

    const struct
    {
        const char* pszArt;
        std::vector<std::string> Args;
    } aFaelle[] = {
        {"import", {"send", "import", sZiel, "--unpack", sDatei, "--former-id", sId}},
        {"copy", {"send", "copy", sZiel, sId}},
    };
    for (const auto& Fall : aFaelle)
    {
        SCOPED_TRACE(Fall.pszArt);
        std::vector<std::string> Args = {"--verbose"};
        Args.insert(Args.end(), Fall.Args.begin(), Fall.Args.end());
        {
            // Killed once the request's meter is open: the import and the copy run on for a good while
            // after it, calling the tool at every step.
            auto pSend = Starte(Args, Fall.pszArt);
            ASSERT_TRUE(WarteAuf(*pSend, "kav-ets2: meter open 1 ", 60000)) << pSend->Errors();
            pSend->Kill();
            EXPECT_GT(pSend->WaitForExit(5000), 0);
            ASSERT_TRUE(WarteAufProgrammEnde(30000)) << "the orphaned program still runs\n" << pSend->Errors();
            // The program wrote into the same file: its boxes, and no abort.
            const std::string sErr = pSend->Errors();
            EXPECT_EQ(sErr.find("terminate called"), std::string::npos) << sErr;
            EXPECT_NE(sErr.find("message box (error) "), std::string::npos) << "the failure is shown\n" << sErr;
        }
        const RecLauf r = Ets2(Args);
        EXPECT_EQ(r.sOut, "result 1\n") << r.sErr;
        EXPECT_NE(r.sErr.find("kav-ets2: device " + sZiel + " was put back as it was before the '" + Fall.pszArt + "'"),
                  std::string::npos)
            << r.sErr;
    }
}

} // namespace
