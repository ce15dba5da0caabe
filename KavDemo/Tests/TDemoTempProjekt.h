// A demo project in a fresh temporary folder, for the tests that drive the real programs
// themselves: the stand-in set up in it and the panel device created; the folder goes with the
// fixture. Also starts "kav-ets2 send download" in its own process, for the tests that stop or kill
// it while its program works.
#pragma once

#include "TDemoProgramme.h"

#include "Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace KavDemo {

class TDemoTempProjekt
{
protected:
    ~TDemoTempProjekt()
    {
        std::error_code ec;
        if (!o.Basis.empty())
            std::filesystem::remove_all(o.Basis, ec);
    }

    // Makes the folder (its name begins with sPraefix), sets the project up and creates the panel.
    // Call it under ASSERT_NO_FATAL_FAILURE.
    void Anlegen(const char* sPraefix)
    {
        // The program started by the stand-in stays headless, as in the demo.
        ::setenv("KAV_WINDOWS", "0", 1);
        std::string sVorlage = (std::filesystem::temp_directory_path() / (std::string(sPraefix) + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
        o.Basis = sVorlage;
        pP = std::make_unique<TDemoProgramme>(o, Programme);
        std::ostringstream out;
        sId = std::to_string(pP->Einrichten(out));
        ASSERT_EQ(pP->Sende("create", {"create", sId}, {.nSekunden = 120}), "result 1");
    }

    // "kav-ets2 send download DEVICE --mode 2" started in its own process, its standard error
    // appended to the demo log; the caller waits for it or stops it.
    TProcess StarteSendDownload() const
    {
        const std::vector<std::string> a = {(Programme / "kav-ets2").string(), "--db", o.Datenbank().string(),
                                            "--work-dir", o.Ets().string(), "--plugin-dir", o.Plugin().string(),
                                            "--module", o.sModul, "send", "download", sId, "--mode", "2",
                                            "--program", KAV_CONFIG_PROGRAM, "--panel", o.Panel().string()};
        return TProcess::Start(a, {{"KAV_PROGRAM_FILE", o.ProgrammDatei().string()}}, std::string(),
                               {.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = pP->Log().string(),
                                .bStderrAppend = true, .vUnsetEnv = {"KAV_USER_SCRIPT"}});
    }

    const std::filesystem::path Programme = std::filesystem::path(KAV_CONFIG_PROGRAM).parent_path();
    RecDemoOrdner o;
    std::unique_ptr<TDemoProgramme> pP;
    std::string sId;
};

} // namespace KavDemo
