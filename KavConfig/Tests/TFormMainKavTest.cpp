// The main window's core in the test process without the engineering tool: the version check
// without a link, the recovery list and the settings.
#include <gtest/gtest.h>

#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "MessageBox.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDisplay.h"
#include "TFormMainKav.h"

namespace {

using namespace KavConfigTest;
using KavConfig::TFormMainKav;

class TFormMainKavTest : public TScriptedDialogsTest
{
protected:
    TFormMainKavTest()
    {
        SetNativeProgramFileName((Ordner.Pfad() / "KavConfig").string());
        Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
    }
    ~TFormMainKavTest() override
    {
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName("");
        NobexKav::TDisplay::SetStandardPasswort(NobexKav::TDisplay::pszStandardPasswortVorgabe);
    }
    void Starte()
    {
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<TFormMainKav>(*pDM, "317_ID");
    }
    std::string Ini(const char* sSection, const char* sKey)
    {
        return GetPrivateProfileString(sSection, sKey, "##", Ordner.Text("KavConfig.ini")).str();
    }
    void SetIni(const char* sSection, const char* sKey, const std::string& sWert)
    {
        WritePrivateProfileString(sSection, sKey, sWert.c_str(), Ordner.Text("KavConfig.ini"));
    }
    TTempOrdner Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<TFormMainKav> pMain;
};

TEST_F(TFormMainKavTest, VersionCheckWithoutLinkAnswersZeroAtOnce)
{
    Starte();
    bool bSendReturn = true;
    int nResult = 7;
    EXPECT_NO_THROW(pMain->OnCdiEditParameters(bSendReturn, nResult, 4711));
    EXPECT_TRUE(bSendReturn);
    EXPECT_EQ(nResult, 0);
    EXPECT_FALSE(pMain->EtsVersionCheck());
}

TEST_F(TFormMainKavTest, TimeStampPrintsMilliseconds)
{
    EXPECT_EQ(TFormMainKav::ZeitStempel(2004, 3, 5, 6, 7, 8, 90), "2004-03-05 06:07:08,090");
    EXPECT_EQ(TFormMainKav::ZeitStempel(2004, 3, 5, 6, 7, 8, 9), "2004-03-05 06:07:08,009");
}

TEST_F(TFormMainKavTest, RecoveryListAsksTheSecondTimeAndRemovesOnClose)
{
    Starte();
    pMain->RecoveryCheck(true, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), "4711");
    Dialogs->Expect(IDNO, "Best\xE4tigen", "nicht ordentlich geschlossen");
    pMain->RecoveryCheck(true, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), "4711");
    pMain->RecoveryCheck(false, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), "");
}

TEST_F(TFormMainKavTest, RecoveryListKeepsSixteenAndTrimsOnlyWhenAppending)
{
    std::string s16;
    for (int i = 1; i <= 16; ++i)
        s16 += (i > 1 ? "," : "") + std::to_string(i);
    SetIni("Options", "NotClosed", s16);
    Starte();
    // A listed id: the question, and no other device loses its entry.
    Dialogs->Expect(IDNO, "Best\xE4tigen");
    pMain->RecoveryCheck(true, 5);
    EXPECT_EQ(Ini("Options", "NotClosed"), s16);
    // A new id: the oldest goes, the list keeps 16.
    pMain->RecoveryCheck(true, 4711);
    EXPECT_EQ(Ini("Options", "NotClosed"), s16.substr(2) + ",4711");
}

struct TZahlFall
{
    const char* sName;
    const char* sWert;
    int nErwartet;
    const char* sDanach;   // the file's text afterwards
};

class TAnzGrpAdrTest : public TFormMainKavTest, public ::testing::WithParamInterface<TZahlFall>
{
};

TEST_P(TAnzGrpAdrTest, ClampedAndWrittenBackUnlessNoNumber)
{
    SetIni("Options", "AnzGrpAdr", GetParam().sWert);
    if (std::string(GetParam().sName) == "NoNumber")
        Dialogs->Expect(IDOK, "Einstellungen", "AnzGrpAdr");
    Starte();
    EXPECT_EQ(pDM->GetAnzGrpAdr(), GetParam().nErwartet);
    EXPECT_EQ(Ini("Options", "AnzGrpAdr"), GetParam().sDanach);
}

INSTANTIATE_TEST_SUITE_P(Werte, TAnzGrpAdrTest,
                         ::testing::Values(TZahlFall{"Above", "500", 112, "112"}, TZahlFall{"Negative", "-1", 112, "112"},
                                           TZahlFall{"Inside", "50", 50, "50"},
                                           TZahlFall{"NoNumber", "abc", 112, "abc"}),
                         [](const auto& info) { return std::string(info.param.sName); });

TEST_F(TFormMainKavTest, PreviewChoicesAreWrittenWhereTheyAreRead)
{
    Starte();
    EXPECT_TRUE(pDM->Aktion("AAlwaysOnTop").bChecked) << "absent: checked";
    pDM->Aktion("AAlwaysOnTop").bChecked = false;
    pDM->Aktion("AShowDisplayOnly").bChecked = true;
    pMain->SetRegData();
    EXPECT_EQ(Ini("Preview", "PreviewAlwaysOnTop"), "0");
    EXPECT_EQ(Ini("Preview", "PreviewDisplayOnly"), "1");
    EXPECT_EQ(Ini("Options", "PreviewAlwaysOnTop"), "##");
    pMain.reset();
    Starte();
    EXPECT_FALSE(pDM->Aktion("AAlwaysOnTop").bChecked);
    EXPECT_TRUE(pDM->Aktion("AShowDisplayOnly").bChecked);
}

TEST_F(TFormMainKavTest, FirstCloseAddsTheToolsTemplateOnce)
{
    Starte();
    pMain->SetRegData();
    EXPECT_EQ(Ini("Tools", "ToolName0"), "");
    EXPECT_NE(Lies(Ordner.Pfad() / "KavConfig.ini").find("[Tools]\r\nToolName0= \r\nToolFile0= \r\nToolParam0= \r\n"),
              std::string::npos);
    EXPECT_EQ(Ini("Options", "ToolAccess"), "0");
    const std::string sVorher = Lies(Ordner.Pfad() / "KavConfig.ini");
    pMain->SetRegData();
    EXPECT_EQ(Lies(Ordner.Pfad() / "KavConfig.ini"), sVorher);
}

TEST_F(TFormMainKavTest, CharacterSetFileIsABareName)
{
    SetIni("Options", "FileCharSet", "../../etc/x.nft");
    Dialogs->Expect(IDOK, "Einstellungen", "FileCharSet");
    Starte();
    EXPECT_EQ(pDM->GetDefaultCharSetFile(), pDM->sCharSetOrdner + "CharSetPertano.nft");
}

TEST_F(TFormMainKavTest, DisplayPasswordComesFromTheSettings)
{
    SetIni("Options", "StandardPasswort", "1234");
    Starte();
    EXPECT_EQ(NobexKav::TDisplay::GetStandardPasswort(), "1234");
    pMain.reset();
    SetIni("Options", "StandardPasswort", "12a");
    Dialogs->Expect(IDOK, "Einstellungen", "StandardPasswort");
    Starte();
    EXPECT_EQ(NobexKav::TDisplay::GetStandardPasswort(), "1234") << "a bad text leaves the setting";
}

} // namespace
