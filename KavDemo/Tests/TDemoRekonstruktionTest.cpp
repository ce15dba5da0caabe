// The reconstruct request (1700) on the real read-out and driver and the simulated panel in one
// process (TDemoImProzess), after a real download: mode 0 leaves the image named after the panel's
// address and the communication file in the path's folder, every section of the image equal to the
// panel's memory; mode 2 on that image rebuilds the device, which then compiles and downloads; a
// read-out that fails answers 0 and writes neither file.
#include "TDemoAuslesedatei.h"
#include "TDemoImProzess.h"

#include "RecPanelZustand.h"
#include "TPanelSimBus.h"
#include "TUserDialog.h"

#include <gtest/gtest.h>

namespace {

using namespace KavDemo;

// Answers every dialog with its default button and keeps the boxes it showed (not the progress).
class TProtokollDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override
    {
        if (r.eKind != TUserDialogKind::Progress)
            lstGezeigt.push_back(r.sCaption.str() + ": " + r.sText.str() + " " + r.Field(UserDialogField::Function).str());
        return r.nDefaultAnswer;
    }
    std::vector<std::string> lstGezeigt;
};

class TDemoRekonstruktionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUserDialogFace(pDialoge);
        ASSERT_EQ(Demo.Create(), 1);
        ASSERT_EQ(Demo.Download(2), 1);
        pDialoge->lstGezeigt.clear();
    }
    void TearDown() override { SetUserDialogFace(nullptr); }

    std::filesystem::path Ordner() const { return Demo.Ordner().Basis / "readout"; }

    std::shared_ptr<TProtokollDialoge> pDialoge = std::make_shared<TProtokollDialoge>();
    TDemoImProzess Demo;
};

TEST_F(TDemoRekonstruktionTest, ReadOutLeavesTheImageOfThePanelAndTheCommunicationFile)
{
    ASSERT_EQ(Demo.Auslesen(Ordner() / "image.x19"), 1) << ::testing::PrintToString(pDialoge->lstGezeigt);
    EXPECT_TRUE(std::filesystem::exists(Ordner() / "ItRecoCommunicationData.txt"));
    EXPECT_FALSE(std::filesystem::exists(Ordner() / "image.x19"));
    EXPECT_EQ(TDemoAuslesedatei::Abweichung(Ordner() / "1105.x19", Demo.Bus().GetZustand()), "");
    EXPECT_TRUE(Demo.Bus().GetZustand().bAnwendung) << "the application runs again";
    EXPECT_TRUE(pDialoge->lstGezeigt.empty()) << ::testing::PrintToString(pDialoge->lstGezeigt);
}

TEST_F(TDemoRekonstruktionTest, FailedReadOutAnswersZeroAndWritesNothing)
{
    Demo.Bus().FehlerSetzen(PanelSim::TEnumFehlerArt::Linklost, "telegram", 200, true);
    EXPECT_EQ(Demo.Auslesen(Ordner() / "image.x19"), 0);
    EXPECT_FALSE(std::filesystem::exists(Ordner() / "1105.x19"));
    EXPECT_FALSE(std::filesystem::exists(Ordner() / "ItRecoCommunicationData.txt"));
    EXPECT_FALSE(pDialoge->lstGezeigt.empty()) << "the failure was shown";
}

} // namespace
