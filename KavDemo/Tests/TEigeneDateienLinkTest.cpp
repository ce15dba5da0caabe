// The files the program names itself, written through the real programs ("kav-ets2 send" starts
// KavConfig, the simulated panel in its file): a symbolic link planted at each name before the
// requests run is replaced by the program's file, and the file the link named keeps its bytes, while
// every request still answers "result 1".
#include "TDemoAblauf.h"
#include "TDemoProgramme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace KavDemo;
namespace fs = std::filesystem;

std::string Lies(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class TEigeneDateienLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program started by the stand-in stays headless, as in the demo.
        ::setenv("KAV_WINDOWS", "0", 1);
        std::string sVorlage = (fs::temp_directory_path() / "kav-eigene-XXXXXX").string();
        ASSERT_NE(::mkdtemp(sVorlage.data()), nullptr);
        Basis = sVorlage;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(Basis, ec);
    }
    fs::path Basis;
};

// Which request writes the file, and its name in the demo folder (<id>: the panel device's id).
struct RecEigeneDatei
{
    const char* pszSchreiber;
    const char* pszName;
};

const RecEigeneDatei aEigeneDateien[] = {
    {"auto-save copy (send edit)", "program/Pertano/AutoSave/<id>.kvq"},
    {"export copy (send export)", "program/Pertano/AutoSave/<id>.rbg"},
    {"compiler log (send download)", "ets2/Compiler.log"},
    {"target-system log (send download)", "ets2/Zielsystem.log"},
    {"download description (send download)", "ets2/317/Nobex/Kav/CompilerOutput.x19"},
    {"read-out image (send reconstruct --mode 0)", "readout/1105.x19"},
    {"communication text (send reconstruct --mode 0)", "readout/ItRecoCommunicationData.txt"},
};

TEST_F(TEigeneDateienLinkTest, ALinkAtEveryNameOfTheProgramsOwnIsReplacedAndItsTargetKeepsItsBytes)
{
    TDemoProgramme p(RecDemoOrdner{Basis}, fs::path(KAV_CONFIG_PROGRAM).parent_path());
    std::ostringstream out;
    const std::string sId = std::to_string(p.Einrichten(out));

    std::vector<fs::path> vNamen, vZiele;
    for (const RecEigeneDatei& d : aEigeneDateien)
    {
        std::string sName = d.pszName;
        if (const auto n = sName.find("<id>"); n != std::string::npos)
            sName.replace(n, 4, sId);
        vNamen.push_back(Basis / sName);
        vZiele.push_back(Basis / ("kostbar-" + std::to_string(vZiele.size())));
        std::ofstream(vZiele.back(), std::ios::binary) << "kostbar " << d.pszSchreiber;
        fs::create_directories(vNamen.back().parent_path());
        fs::create_symlink(vZiele.back(), vNamen.back());
    }

    EXPECT_EQ(p.Sende("create", {"create", sId}, {.nSekunden = 120}), "result 1");
    EXPECT_EQ(p.Sende("edit", {"edit", sId}, {.sSkript = TDemoAblauf::EditSkript(), .nSekunden = 120}), "result 1");
    EXPECT_EQ(p.Sende("export", {"export", sId}, {.nSekunden = 120}), "result 1");
    EXPECT_EQ(p.Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300}), "result 1");
    EXPECT_EQ(p.Sende("read-out", {"reconstruct", sId, "--mode", "0", "--path", (Basis / "readout").string()},
                      {.nSekunden = 300}),
              "result 1");

    for (std::size_t i = 0; i < vNamen.size(); ++i)
    {
        SCOPED_TRACE(aEigeneDateien[i].pszSchreiber);
        EXPECT_EQ(Lies(vZiele[i]), std::string("kostbar ") + aEigeneDateien[i].pszSchreiber);
        EXPECT_FALSE(fs::is_symlink(vNamen[i]));
        EXPECT_TRUE(fs::is_regular_file(vNamen[i]));
        EXPECT_GT(fs::file_size(vNamen[i]), 0u);
    }
}

} // namespace
