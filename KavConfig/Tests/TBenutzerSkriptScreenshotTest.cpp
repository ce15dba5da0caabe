// The user script's screenshot step: it needs the program's windows and a picture that was written.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TDMKav.h"

#include <fstream>

namespace {

using namespace KavConfigTest;

TEST(TBenutzerSkriptScreenshot, GrabsThroughTheWindowsOrNamesWhyNot)
{
    TTempOrdner Ordner;
    SetNativeProgramFileName((Ordner.Pfad() / "KavConfig").string());
    KavConfig::TDMKav DM;
    const auto Skript = Ordner.Pfad() / "user.script";
    std::ofstream(Skript) << "screenshot \"bild eins.png\" FormCharTab\nscreenshot zwei.png\n";

    KavConfig::TBenutzerSkript Ohne(Skript.string());
    try
    {
        Ohne.Ausfuehren(DM, nullptr);
        ADD_FAILURE() << "no error without windows";
    }
    catch (const KavConfig::EBenutzerSkript& e)
    {
        EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("screenshot: the program shows no windows"), std::string::npos) << e.what();
    }

    KavConfig::TBenutzerSkript Mit(Skript.string());
    std::vector<std::string> lstDateien;
    std::vector<std::string> lstFenster;
    Mit.fnScreenshot = [&](const std::string& sDatei, NobexBasic::TDataBasis* pAuswahl, const std::string& sFenster) {
        lstDateien.push_back(sDatei);
        lstFenster.push_back(sFenster);
        EXPECT_EQ(pAuswahl, nullptr);
        return lstDateien.size() == 1;
    };
    try
    {
        Mit.Ausfuehren(DM, nullptr);
        ADD_FAILURE() << "a picture not written is no success";
    }
    catch (const KavConfig::EBenutzerSkript& e)
    {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("zwei.png could not be written"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lstDateien, (std::vector<std::string>{"bild eins.png", "zwei.png"}));
    EXPECT_EQ(lstFenster, (std::vector<std::string>{"FormCharTab", ""})) << "the window's name is optional";
    SetNativeProgramFileName("");
}

} // namespace
