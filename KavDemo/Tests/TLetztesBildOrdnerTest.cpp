// The last-image files in the folder the module profile names ([Zielsystem] ProjektPfad, relative
// to the ETS work folder) when that folder's name holds a letter beyond ASCII, as a German user's
// folders do: the download writes its file into that very folder, and the next download finds it
// there (one process, TDemoImProzess).
#include "TDemoImProzess.h"

#include "Paths.h"
#include "TEts2Profil.h"
#include "TPanelSimBus.h"
#include "TUserDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Answers every dialog with its default button and keeps what it showed.
class TGezeigteDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override
    {
        lstGezeigt.push_back(AnsiToUtf8(r.sCaption + ": " + r.sText));
        return r.nDefaultAnswer;
    }
    std::vector<std::string> lstGezeigt;
};

std::vector<std::string> Namen(const fs::path& Ordner)
{
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(Ordner))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

std::string Lies(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class TLetztesBildOrdnerTest : public ::testing::Test
{
protected:
    void SetUp() override { SetUserDialogFace(pDialoge); }
    void TearDown() override { SetUserDialogFace(nullptr); }
    std::shared_ptr<TGezeigteDialoge> pDialoge = std::make_shared<TGezeigteDialoge>();
};

TEST_F(TLetztesBildOrdnerTest, DownloadsWriteAndReadTheLastImageInAProjectFolderWithUmlaut)
{
    KavDemo::TDemoImProzess Demo;
    const KavDemo::RecDemoOrdner& o = Demo.Ordner();
    const fs::path Projekt = o.Ets() / "Alt-ü";
    fs::create_directory(Projekt);
    ASSERT_TRUE(Ets2::TEts2Profil(SystemPath(o.Plugin().string()), AnsiString(o.sModul))
                    .Write("Zielsystem", "ProjektPfad", Ansi("Alt-ü")));

    ASSERT_EQ(Demo.Create(), 1);
    ASSERT_EQ(Demo.Download(2), 1) << ::testing::PrintToString(pDialoge->lstGezeigt);
    const std::vector<std::string> vErstes = Namen(Projekt);
    ASSERT_EQ(vErstes.size(), 1u) << "one last-image file in the project folder";
    EXPECT_TRUE(vErstes[0].starts_with("X") && vErstes[0].ends_with(".lim")) << vErstes[0];
    EXPECT_EQ(Demo.Beschreibung().Abweichung(Demo.Bus().GetZustand()), "");

    // The next download reads that file back as the panel's old image and replaces it by its own.
    ASSERT_EQ(Demo.Download(2), 1) << ::testing::PrintToString(pDialoge->lstGezeigt);
    const std::string sLog = Lies(o.ZielsystemLog());
    const std::size_t nAlt = sLog.find("OldDataFile exists: \"");
    ASSERT_NE(nAlt, std::string::npos) << "the second download did not find the first one's file";
    const std::string sZeile = sLog.substr(nAlt, sLog.find_first_of("\r\n", nAlt) - nAlt);
    EXPECT_TRUE(sZeile.ends_with((Ansi("/Alt-ü/") + SystemPath(vErstes[0]) + "\"").str())) << sZeile;
    const std::vector<std::string> vZweites = Namen(Projekt);
    ASSERT_EQ(vZweites.size(), 1u);
    EXPECT_NE(vZweites, vErstes) << "the second download's id names a file of its own";
    // Nothing beside the folder under another spelling of its name.
    for (const std::string& s : Namen(o.Ets()))
        EXPECT_TRUE(!s.starts_with("Alt") || s == "Alt-ü") << s;
}

} // namespace
