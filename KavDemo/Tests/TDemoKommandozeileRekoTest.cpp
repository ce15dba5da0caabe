// The read-out and print requests through the command line, in two processes: "kav-ets2 send" is the
// engineering tool with the simulated panel (its --panel FILE, as "kav-ets2 serve --panel FILE"
// serves it) and starts the real program as its child. The read-out (reconstruct, mode 0) prints
// "result 1" and leaves the image and the communication file; "send print" prints "result 0" after
// the program's box (the request is not implemented), and the stand-in ends with exit code 1. Every
// request is ended when it runs over its time (TDemoProgramme). The mode-2 reconstruction through
// the command line is the demo's step 6 (KavDemo.Lauf).
#include "TDemoProgramme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using namespace KavDemo;

// A folder with the demo's set-up, removed at the end.
class TDemoOrdner
{
public:
    TDemoOrdner()
    {
        // The program started by the stand-in stays headless, as in the demo.
        ::setenv("KAV_WINDOWS", "0", 1);
        std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-demoreko-XXXXXX").string();
        if (::mkdtemp(sVorlage.data()))
            Basis = sVorlage;
    }
    ~TDemoOrdner()
    {
        std::error_code ec;
        std::filesystem::remove_all(Basis, ec);
    }
    std::filesystem::path Basis;
};

TEST(TDemoKommandozeileRekoTest, ReadOutPrintsResultOneAndLeavesTheImageAndTheCommunicationFile)
{
    TDemoOrdner o;
    ASSERT_FALSE(o.Basis.empty());
    TDemoProgramme p(RecDemoOrdner{o.Basis}, std::filesystem::path(KAV_CONFIG_PROGRAM).parent_path());
    std::ostringstream out;
    const std::string sId = std::to_string(p.Einrichten(out));
    // The erased panel's firmware is refused by the read-out: the first download brings it.
    EXPECT_EQ(p.Sende("create", {"create", sId}, {.nSekunden = 120}), "result 1");
    EXPECT_EQ(p.Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
    const std::filesystem::path Ordner = o.Basis / "readout";
    std::filesystem::create_directories(Ordner);
    EXPECT_EQ(p.Sende("read-out", {"reconstruct", sId, "--mode", "0", "--path", Ordner.string()}, {.nSekunden = 300}),
              "result 1");
    // The image is named after the panel's address, in the folder --path names.
    EXPECT_GT(std::filesystem::file_size(Ordner / "1105.x19"), 0u);
    EXPECT_GT(std::filesystem::file_size(Ordner / "ItRecoCommunicationData.txt"), 0u);
    EXPECT_FALSE(std::filesystem::exists(o.Basis / "1105.x19"));
}

TEST(TDemoKommandozeileRekoTest, SendPrintPrintsResultZero)
{
    TDemoOrdner o;
    ASSERT_FALSE(o.Basis.empty());
    TDemoProgramme p(RecDemoOrdner{o.Basis}, std::filesystem::path(KAV_CONFIG_PROGRAM).parent_path());
    std::ostringstream out;
    const int nDevice = p.Einrichten(out);
    EXPECT_EQ(p.Sende("print", {"print", std::to_string(nDevice)},
                      {.sSkript = "answer OK \"TFormMain::OnCdiDoPrint()\"\n", .sErgebnis = "result 0"}),
              "result 0");
    // A script whose last step the program never got to fails the request, naming that line, though
    // the request answered as it should.
    try
    {
        p.Sende("print again", {"print", std::to_string(nDevice)},
                {.sSkript = "answer OK \"TFormMain::OnCdiDoPrint()\"\n# a box that never comes\nanswer OK \"Nie\"\n\n",
                 .sErgebnis = "result 0"});
        ADD_FAILURE() << "the request passed";
    }
    catch (const EDemoSchritt& e)
    {
        EXPECT_STREQ(e.what(), "the program did not get to the user script's last step (line 3)");
    }
}

} // namespace
