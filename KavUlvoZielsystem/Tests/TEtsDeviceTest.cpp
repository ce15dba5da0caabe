// Reading the download description into the device tree: the tree of a small description, and the
// refusals of malformed descriptions as a table.
#include "ZsBusTest.h"

#include "TEtsDevice.h"
#include "THexFileData.h"

using namespace KavUlvoZielsystem;

namespace {

const char* const sKopf = "<ListeDevice>\r\n#Kommentar\r\nDevice0\r\n</ListeDevice>\r\n";

std::string Beschreibung(const std::string& sListe, const std::string& sSegment, const std::string& sSpeicher,
                         const std::string& sDaten)
{
    return "<ListeDevice>\r\n" + sListe + "\r\n</ListeDevice>\r\n<Device0>\r\n" + sSegment +
           "\r\n</Device0>\r\n<Device0Plugin>\r\n#x\r\n" + sSpeicher + "\r\n</Device0Plugin>\r\n<Device0PluginFlash>\r\n" +
           sDaten + "\r\nH\r\n</Device0PluginFlash>\r\n<H>\r\n:018400005526\r\n:00000001FF\r\n</H>\r\n";
}

struct RecFall
{
    const char* sName;
    std::string sText;
    const char* sErwartet;   // "text | detail"
};

void PrintTo(const RecFall& f, std::ostream* os) { *os << f.sName; }

class Beschreibungsfehler : public ZsTest::ZsBusTest, public ::testing::WithParamInterface<RecFall>
{
};

TEST_P(Beschreibungsfehler, RefusedNamingWhatIsWrong)
{
    auto z = Neu();
    const std::string& s = GetParam().sText;
    z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(Fehler([&] { z->pEtsDevice->Einlesen(); }), GetParam().sErwartet);
}

const std::string sDaten = "Data: 8400 1DFFF 0000 00 FF 0001 0100";

INSTANTIATE_TEST_SUITE_P(
    Faelle, Beschreibungsfehler,
    ::testing::Values(
        RecFall{"DeviceLineWithoutDevice", Beschreibung("Geraet0", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | sDevice.SubString != \"Device\""},
        RecFall{"DeviceWithoutNumber", Beschreibung("DeviceX", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceWithoutSection", Beschreibung("Device2", "Device0Plugin", "Device0PluginFlash", sDaten),
                "<Device2> not found! | "},
        RecFall{"UnknownSegment", Beschreibung("Device0", "Device0Plugins", "Device0PluginFlash", sDaten),
                "internal error | eSegment == smtUndefined"},
        RecFall{"MemoryNameInOtherCase", Beschreibung("Device0", "Device0Plugin", "Device0Pluginflash", sDaten),
                "internal error | eMemory == mtUndefined"},
        RecFall{"EmptyLineInAList", Beschreibung("Device0", "Device0Plugin", "", sDaten),
                "internal error | eMemory == mtUndefined"},
        RecFall{"DataLineWithSixNumbers",
                Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash", "Data: 8400 1DFFF 0000 00 FF 0001"),
                "sscanf-Error: nScann != 7 | "},
        RecFall{"PageSizeZero",
                Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash", "Data: 8400 1DFFF 0000 00 FF 0001 0"),
                "sscanf-Error | Data: 8400 1DFFF 0000 00 FF 0001 0"}),
    [](const ::testing::TestParamInfo<RecFall>& info) { return std::string(info.param.sName); });

class Baum : public ZsTest::ZsBusTest
{
};

TEST_F(Baum, SegmentsAndImagesOfADescription)
{
    auto z = Neu();
    const std::string s = Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash",
                                       "#Data: dwStart dwEnd\r\nData: 100 1FF 0 1 FF 1 100\r\n" + sDaten);
    z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    z->pEtsDevice->Einlesen();
    ASSERT_EQ(z->pEtsDevice->ListDevice.size(), 1u);
    const TDevice& d = *z->pEtsDevice->ListDevice[0];
    ASSERT_EQ(d.ListSpeicher.size(), 1u);
    TSpeicher& sp = *d.ListSpeicher[0];
    EXPECT_EQ(sp.sListe, "Device0PluginFlash");
    EXPECT_EQ(sp.eSegment, smtPlugin);
    EXPECT_EQ(sp.eMemory, mtFlash);
    EXPECT_EQ(sp.GetSpeicherNamen(), "CPU0 / Plugin / Flash");
    // The last data line counts.
    EXPECT_EQ(sp.NewData->dwAddrStart, 0x8400u);
    EXPECT_EQ(sp.NewData->dwAddrEnd, 0x1DFFFu);
    EXPECT_EQ(sp.eInit, edmCopy);
    z->pEtsDevice->DatenErfassen();
    EXPECT_EQ(sp.NewData->PatchAnzahl(), 1u);
    EXPECT_EQ(sp.NewData->GetData(0x8400), 0x55);
    z->pEtsDevice->DoNotHandleSegment(0, smtPlugin);
    EXPECT_TRUE(sp.bDoNotHandle);
    EXPECT_EQ(DownloadModeName(7), "unknown Mode (0x07)");
    EXPECT_EQ(SegmentName(smtUndefined), "Undefined");
    EXPECT_EQ(MemoryName(mtUndefined), "TEnumMemoryTyp::mt<??" "?>");
}

} // namespace
