// The read-out file as the reconstruction's input: a panel on the simulated line is read out, and
// the file's blocks give the communication data text and the records.
#include "TRecoAuslesenHilfen.h"
#include "TRecoKav.h"
#include "TRecoKavZielsystem.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace NobexKavReco;
using namespace RecoTest;

namespace {

PanelSim::RecPanelZustand PanelMitTabellen()
{
    PanelSim::RecPanelZustand z = Beispielpanel();
    auto& f0 = z.speicher[1];
    auto setze = [](PanelSim::RecSpeicher& m, std::uint32_t a, std::vector<std::uint8_t> v) {
        for (std::size_t i = 0; i < v.size(); ++i)
            m.At(a + static_cast<std::uint32_t>(i)) = v[i];
    };
    auto dwort = [](std::uint32_t d) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(d >> 8),
                                         static_cast<std::uint8_t>(d >> 16), static_cast<std::uint8_t>(d >> 24)};
    };
    for (std::uint32_t a = 0x6000; a <= 0x871D; ++a)
        f0.At(a) = 0xFF;
    setze(f0, 0x6008, dwort(0x6400));
    setze(f0, 0x600C, dwort(0x67F6));
    setze(f0, 0x6020, dwort(0x6100));
    setze(f0, 0x6100, {0x01, 0x00, 0x83, 0x3D});
    setze(f0, 0x7B06, {0x43, 0x00});
    setze(f0, 0x67F6, {0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x03, 0x00});
    setze(f0, 0x6400, {0x06, 0x00});
    for (std::uint8_t j = 0; j < 6; ++j)
        setze(f0, 0x6402 + 8 * j, {static_cast<std::uint8_t>(0x50 + j), 0, 0, 0, 0, 0,
                                   static_cast<std::uint8_t>(0x5C + j), static_cast<std::uint8_t>(2 * j)});
    auto& f1 = z.speicher[3];
    for (std::uint32_t a = 0x10000; a <= 0x1DDFF; ++a)
        f1.At(a) = 0xFF;
    setze(f1, 0x11179, {0, 0, 1, 0, 0, 0, 0, 0});
    setze(f1, 0x113A9, {0, 0x00, 0x62, 0x01, 0x00});
    setze(f1, 0x16200, {'O', 'k', 0, 'o', 'k', 0});
    // The display password, in the EEPROM's read-out window.
    setze(z.speicher[4], 0x298, {0x67, 0x12});
    return z;
}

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
    AnsiString sDatei = AnsiString((Umgebung.Ordner() / "aus" / "x.x19").string());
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
    EXPECT_EQ(s.rfind("[Group_Address_Entry]\r\nNumberOfAssociation=3\r\nNumberOfGroupAddresses=2\r\n1=2049\r\n2=2563\r\n"
                      "[Group_Association_Entry]\r\n1_ObjectNumber=3\r\n1_NumberGaConnection=2\r\n1_fSending=1\r\n",
                      0),
              0u)
        << s;
    EXPECT_NE(s.find("NumberOfObjects=6\r\n"), std::string::npos);

    Dialogs->Expect(IDOK, "Rekonstruktion", "Folgende Parameter");
    TRecoKav k(sDatei, nullptr);
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(k.RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler)) << AnsiToUtf8(sFehler);
    const std::string t(static_cast<const char*>(Out.Memory()), static_cast<std::size_t>(Out.Size()));
    EXPECT_NE(t.find("\r\n1,Pertano 1,109,0,1,"), std::string::npos);
    // The display password read from the EEPROM (0x1267 = 4711).
    EXPECT_NE(t.find(",4711,"), std::string::npos);
}

} // namespace
