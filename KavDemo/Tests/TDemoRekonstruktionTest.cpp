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

#include <map>

namespace {

using namespace KavDemo;

// Answers every dialog with its default button and keeps the boxes it showed (not the progress).
class TProtokollDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override
    {
        if (r.eKind != TUserDialogKind::Progress)
            lstGezeigt.push_back(r.sCaption.str() + ": " + r.sText.str() + " " + r.Field(UserDialogField::Function).str() + " " + r.sDetail.str());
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

// The types of the records in a blob's records section, counted.
std::map<int, int> Typen(const std::vector<std::uint8_t>& Blob)
{
    const std::string s(Blob.begin(), Blob.end());
    std::map<int, int> m;
    std::size_t i = s.find("<DB>\r\n");
    const std::size_t nEnde = s.find("</DB>");
    for (i = i == std::string::npos ? nEnde : i + 6; i < nEnde; i = s.find('\n', i) + 1)
    {
        const std::size_t nTyp = s.find(',', s.find(',', i) + 1) + 1;
        ++m[std::atoi(s.c_str() + nTyp)];
    }
    return m;
}

// Mode 2 on the image just read: the rebuilt records replace the device's, its registers,
// variables and timers are made as after the menu's reconstruction, and the copy of the rebuilt
// data is kept in the program's reconstruction folder (which a new program folder lacks).
TEST_F(TDemoRekonstruktionTest, ReconstructionFromTheReadOutRebuildsTheDevice)
{
    ASSERT_EQ(Demo.Auslesen(Ordner() / "image.x19"), 1) << ::testing::PrintToString(pDialoge->lstGezeigt);
    const std::filesystem::path Kopie = Demo.Ordner().Programm() / "Pertano" / "Reconstruction" /
                                        (std::to_string(Demo.Device()) + ".vtr");
    ASSERT_FALSE(std::filesystem::exists(Kopie.parent_path()));
    const std::map<int, int> Vorher = Typen(Demo.Blob());
    EXPECT_EQ(Demo.Rekonstruieren(Ordner() / "1105.x19"), 1) << ::testing::PrintToString(pDialoge->lstGezeigt);
    EXPECT_TRUE(std::filesystem::exists(Kopie));
    const std::map<int, int> Nachher = Typen(Demo.Blob());
    // Every part is rebuilt: each record type comes back as often as the device had it, and the
    // hardware-module folder, made for every panel (a new one has it only by the program's option).
    std::map<int, int> Erwartet = Vorher;
    EXPECT_EQ(Erwartet.count(6391), 0u);
    Erwartet[6391] = 1;
    EXPECT_EQ(Nachher, Erwartet);
    for (const int nTyp : {6331, 6332})
        EXPECT_EQ(Nachher.count(nTyp), 1u) << "panel record " << nTyp;
    for (const int nTyp : {900, 901, 902})
        EXPECT_GT(Nachher.count(nTyp), 0u) << "register, timer and variable records (" << nTyp << ")";
}

} // namespace
