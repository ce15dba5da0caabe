// The read-out file as the reconstruction's input: a panel on the simulated line is read out, and
// the file's blocks give the communication data text and the records.
#include "Paths.h"
#include "TRecoAuslesenHilfen.h"
#include "TRecoKav.h"
#include "TRecoKavZielsystem.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace NobexKavReco;
using namespace RecoTest;

namespace {

// Each test gets a fresh panel and environment. Bus is declared before Umgebung because Umgebung
// is constructed with it.
class RecoAuslesenRekonstruktion : public ::testing::Test
{
protected:
    void SetUp() override { BeispielProfil(Umgebung); }

    TTestClock Uhr;
    TScriptedDialogsGuard Dialogs;
    PanelSim::TPanelSimBus Bus{PanelMitTabellen(), 0x3D};
    ZsTest::TZsUmgebung Umgebung{Bus};
};

TEST_F(RecoAuslesenRekonstruktion, ReadOutFileGivesTheCommunicationTextAndTheRecords)
{
    // Only the folder of this name survives: the read-out puts its own file name into sDatei, here
    // 1105.x19, and the later steps open that file.
    AnsiString sDatei = SystemPath((Umgebung.Ordner() / "aus" / "x.x19").string());
    {
        TRecoKavZielsystem r(&Umgebung.Link(), 0, nullptr, false, sDatei, true);
        ASSERT_TRUE(r.ReadoutDeviceImage());
    }
    ASSERT_EQ(sDatei.str(), (Umgebung.Ordner() / "aus" / "1105.x19").string());

    const std::string sText = (Umgebung.Ordner() / "aus" / "ItRecoCommunicationData.txt").string();
    {
        TRecoKav k(sDatei, nullptr);
        ASSERT_TRUE(k.CreateCommunicationPart(AnsiString(sText)));
    }
    const std::string s = Lesen(sText);
    // Searching backwards from position 0 and expecting 0 is a test for the beginning of the text.
    EXPECT_EQ(s.rfind("[Group_Address_Entry]\r\nNumberOfAssociation=3\r\nNumberOfGroupAddresses=2\r\n1=2049\r\n2=2563\r\n"
                      "[Group_Association_Entry]\r\n1_ObjectNumber=3\r\n1_NumberGaConnection=2\r\n1_fSending=1\r\n",
                      0),
              0u)
        << s;
    EXPECT_NE(s.find("NumberOfObjects=6\r\n"), std::string::npos);

    // The dialog is expected before the call that raises it. The reconstruction below uses a new
    // TRecoKav on the same file, independent of the one that made the communication text.
    Dialogs->Expect(IDOK, "Rekonstruktion", "Folgende Parameter");
    TRecoKav k(sDatei, nullptr);
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(k.RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler)) << AnsiToUtf8(sFehler);
    const std::string t(static_cast<const char*>(Out.Memory()), static_cast<std::size_t>(Out.Size()));
    // The leading line break ties the match to a record whose number is exactly 1, not one that
    // ends in 1.
    EXPECT_NE(t.find("\r\n1,Pertano 1,109,0,1,"), std::string::npos);
    // The display password read from the EEPROM (0x1267 = 4711).
    EXPECT_NE(t.find(",4711,"), std::string::npos);
}

} // namespace
