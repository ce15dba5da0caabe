// TEts2SendTest: "kav-ets2 send" against the real program, each a process of its own on a temporary
// folder: the project file ets2.db with the panel product, the stand-in's work folder ets2/, the
// program folder (its settings, data and the character set) the folder itself. Every wait is bounded;
// a child still running when the test ends is killed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "KavConfigTestUmgebung.h"
#include "TEts2Datenbank.h"
#include "TEts2PanelProdukt.h"
#include "TTestProcess.h"

namespace KavConfigTest {

class TEts2SendTest : public ::testing::Test
{
protected:
    struct RecLauf
    {
        int nRc = -1;
        std::string sOut;
        std::string sErr;
    };

    void SetUp() override
    {
        std::filesystem::create_directories(Ordner.Pfad() / "ets2");
        Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::CreateOrOpen);
        Ets2::AddPanelProdukt(Db);
    }
    std::filesystem::path Datenbank() const { return Ordner.Pfad() / "ets2.db"; }
    // Project "Haus" with line 1.1 and the panel "Panel A" at 1.1.5; its device id.
    std::int32_t PanelA()
    {
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        return Db.CreateDevice(Db.CreateLine(Db.CreateArea(Db.CreateProject("Haus"), 1, ""), 1, ""), 5,
                               Ets2::ncPanelProduktId, "Panel A", "");
    }

    // kav-ets2 with the project and work folder, the program on this folder; its whole output. With
    // the user script sSkript the program shows its windows offscreen (the script acts on the project
    // window's tree), else it runs headless. sProgrammDatei: another program file (KAV_PROGRAM_FILE).
    // With a user script it checks that the program got to the script's last step (unless
    // bSkriptGanz is false: a test of a script that is to stop before): the answer alone does not
    // show it (a box the script did not expect ends the program before its close all the same).
    RecLauf Ets2(std::vector<std::string> Args, const std::string& sSkript = "", const std::string& sProgrammDatei = "")
    {
        RecLauf r = Ende(*Starte(std::move(Args), "s", sSkript, sProgrammDatei));
        if (!sSkript.empty() && bSkriptGanz)
        {
            EXPECT_NE(r.sErr.find(AlleSchritte(sSkript)), std::string::npos)
                << "the program did not get to the user script's last step:\n" << sSkript << "---\n" << r.sErr;
        }
        return r;
    }

    // Ets2 started, not waited for: its socket and error file named by sName (for runs at once).
    std::unique_ptr<TTestProcess> Starte(std::vector<std::string> Args, const std::string& sName,
                                         const std::string& sSkript = "", const std::string& sProgrammDatei = "")
    {
        std::vector<std::string> a = {KAV_ETS2_PROGRAM, "--db", Datenbank().string(), "--work-dir",
                                      (Ordner.Pfad() / "ets2").string()};
        a.insert(a.end(), Args.begin(), Args.end());
        if (std::find(Args.begin(), Args.end(), "send") != Args.end())
            a.insert(a.end(), {"--program", KAV_CONFIG_PROGRAM, "--socket", (Ordner.Pfad() / (sName + ".sock")).string()});
        const std::string sErr = (Ordner.Pfad() / (sName + ".err")).string();
        std::map<std::string, std::string> env{{"KAV_PROGRAM_FILE", sProgrammDatei.empty()
                                                                        ? (Ordner.Pfad() / "KavConfig").string()
                                                                        : sProgrammDatei},
                                               {"KAV_WINDOWS", "0"}};
        RecProcessOptions o{.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = sErr, .vUnsetEnv = {"KAV_USER_SCRIPT"}};
        if (!sSkript.empty())
        {
            Schreibe(Ordner.Pfad() / "user.script", sSkript);
            env["KAV_USER_SCRIPT"] = (Ordner.Pfad() / "user.script").string();
            env["KAV_WINDOWS"] = "1";
            env["QT_QPA_PLATFORM"] = "offscreen";
            o.vUnsetEnv.clear();
        }
        for (const auto& [sName, sWert] : mapUmgebung)
            env[sName] = sWert;
        return std::make_unique<TTestProcess>(a, env, o);
    }
    // The whole output of a started run.
    static RecLauf Ende(TTestProcess& p)
    {
        RecLauf r;
        for (std::string s; !(s = p.WaitForLine("", 120000)).empty();)
            r.sOut += s + "\n";
        r.nRc = p.WaitForExit(20000);
        r.sErr = p.Errors();
        return r;
    }
    std::string Blob(std::int32_t nId)
    {
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        std::vector<std::uint8_t> a;
        Db.ReadBlob(nId, a);
        return std::string(a.begin(), a.end());
    }

    TTempOrdner Ordner;
    std::map<std::string, std::string> mapUmgebung;   // further variables of every run, set last
    bool bSkriptGanz = true;                          // Ets2 checks that a user script got to its end
};

} // namespace KavConfigTest
