// The print request through the command line against the real program: "kav-ets2 send print"
// prints "result 0" after the program's box (the request is not implemented), and the stand-in
// ends with exit code 1. The reconstruct request's modes 0 and 2 through the command line are the
// demo's steps 5 and 6 (KavDemo.Lauf).
#include "TDemoProgramme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using namespace KavDemo;

TEST(TDemoKommandozeileRekoTest, SendPrintPrintsResultZero)
{
    // The program started by the stand-in stays headless, as in the demo.
    ::setenv("KAV_WINDOWS", "0", 1);
    std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-demoprint-XXXXXX").string();
    ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
    TDemoProgramme p(RecDemoOrdner{sVorlage}, std::filesystem::path(KAV_CONFIG_PROGRAM).parent_path());
    std::ostringstream out;
    const int nDevice = p.Einrichten(out);
    EXPECT_EQ(p.Sende("print", {"print", std::to_string(nDevice)},
                      {.sSkript = "answer OK \"TFormMain::OnCdiDoPrint()\"\n", .sErgebnis = "result 0"}),
              "result 0");
    std::error_code ec;
    std::filesystem::remove_all(sVorlage, ec);
}

} // namespace
