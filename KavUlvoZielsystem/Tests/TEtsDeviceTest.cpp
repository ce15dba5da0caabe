// Reading the download description into the device tree: the tree of a small description, and the
// refusals of malformed descriptions as a table.
#include "ZsBusTest.h"

#include "TEtsDevice.h"
#include "TFilehandling.h"
#include "EZielsystem.h"
#include "THexFileData.h"
#include "TMemoryStream.h"

#include <fstream>

using namespace KavUlvoZielsystem;

namespace {

const char* const sKopf = "<ListeDevice>\r\n#Kommentar\r\nDevice0\r\n</ListeDevice>\r\n";

// Builds a small but complete description in which sections refer to each other by name: the
// device list, then section d naming its segments, then its Plugin section naming memories, then
// PluginFlash with the data lines and the name H, whose section holds the hex records. sListe is
// separate from d, so a test can list a device that has no section; the other parameters each
// break one level in the same way.
std::string Beschreibung(const std::string& sListe, const std::string& sSegment, const std::string& sSpeicher,
                         const std::string& sDaten, const std::string& d = "Device0")
{
    // The record in H is one byte: length 01, address 8400, type 00, data 55, checksum 26. The
    // bytes 01+84+00+00+55 sum to DA, and DA+26 gives 00 in the low byte. Changing the data means
    // recomputing the checksum.
    return "<ListeDevice>\r\n" + sListe + "\r\n</ListeDevice>\r\n<" + d + ">\r\n" + sSegment + "\r\n</" + d +
           ">\r\n<" + d + "Plugin>\r\n#x\r\n" + sSpeicher + "\r\n</" + d + "Plugin>\r\n<" + d + "PluginFlash>\r\n" +
           sDaten + "\r\nH\r\n</" + d + "PluginFlash>\r\n<H>\r\n:018400005526\r\n:00000001FF\r\n</H>\r\n";
}

struct RecFall
{
    // Becomes part of the generated test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* sName;
    std::string sText;
    const char* sErwartet;   // "text | detail"
};

// GoogleTest finds this overload through the argument's namespace and prints the case name;
// without it a failing parameter would show up as a dump of raw bytes.
void PrintTo(const RecFall& f, std::ostream* os) { *os << f.sName; }

class Beschreibungsfehler : public ZsTest::ZsBusTest, public ::testing::WithParamInterface<RecFall>
{
};

TEST_P(Beschreibungsfehler, RefusedNamingWhatIsWrong)
{
    auto z = Neu();
    const std::string& s = GetParam().sText;
    z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    // Text and detail are compared as one string, so a description refused for a different reason
    // than the intended one fails the case as well.
    EXPECT_EQ(Fehler([&] { z->pEtsDevice->Einlesen(); }), GetParam().sErwartet);
}

// Seven numbers without a 0x prefix, the first two read as hexadecimal start and end address
// (0x8400 to 0x1DFFF). Fewer than seven are refused, and so is a zero in the last place.
const std::string sDaten = "Data: 8400 1DFFF 0000 00 FF 0001 0100";

// Each row spoils one thing and leaves the rest valid, so the message can be tied to that fault.
// 65536 is the first number that no longer fits 16 bits. Device2 has a valid number but fails
// later, because only Device0 has a section. Memory names are case-sensitive, and an empty list
// line counts as an unknown name instead of being skipped. A data line without a single number
// gives another message than one with too few.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Beschreibungsfehler,
    ::testing::Values(
        RecFall{"DeviceLineWithoutDevice", Beschreibung("Geraet0", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | sDevice.SubString != \"Device\""},
        RecFall{"DeviceWithoutNumber", Beschreibung("DeviceX", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceNumberFollowedByALetter", Beschreibung("Device1x", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceNumberFollowedByABlank", Beschreibung("Device1 ", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceBlankBeforeTheNumber", Beschreibung("Device 1", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceSignedNumber", Beschreibung("Device+1", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceNegativeNumber", Beschreibung("Device-1", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceNumberPast16Bits", Beschreibung("Device65536", "Device0Plugin", "Device0PluginFlash", sDaten),
                "internal error | No Device-Number found!"},
        RecFall{"DeviceNameAlone", Beschreibung("Device", "Device0Plugin", "Device0PluginFlash", sDaten),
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
        RecFall{"DataLineWithoutNumbers", Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash", "Data: "),
                "sscanf-Error | "},
        RecFall{"PageSizeZero",
                Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash", "Data: 8400 1DFFF 0000 00 FF 0001 0"),
                "sscanf-Error | Data: 8400 1DFFF 0000 00 FF 0001 0"}),
    [](const ::testing::TestParamInfo<RecFall>& info) { return std::string(info.param.sName); });

class Baum : public ZsTest::ZsBusTest
{
};

// The number after "Device", the whole rest of the line, is the device's number.
TEST_F(Baum, DeviceNumberIsTheWholeRestOfTheLine)
{
    // 65535 is the upper limit, the counterpart to the refused 65536 in the table above. Leading
    // zeros are accepted and do not change the number.
    const std::pair<const char*, std::uint16_t> aFaelle[] = {{"Device7", 7}, {"Device007", 7}, {"Device65535", 65535}};
    for (const auto& [sGeraet, wNr] : aFaelle)
    {
        auto z = Neu();
        const std::string d = sGeraet;
        // d serves as list line and as section name, so Device007 keeps its zeros in every section
        // name while its number becomes 7.
        const std::string s = Beschreibung(d, d + "Plugin", d + "PluginFlash", sDaten, d);
        z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
        z->pEtsDevice->Einlesen();
        // An assertion that ends the test here, because the next lines index the first device.
        ASSERT_EQ(z->pEtsDevice->ListDevice.size(), 1u) << d;
        EXPECT_EQ(z->pEtsDevice->ListDevice[0]->wDeviceNr, wNr) << d;
        EXPECT_EQ(z->pEtsDevice->ListDevice[0]->ListSpeicher.at(0)->wDeviceNr, wNr) << d;
    }
}

TEST_F(Baum, SegmentsAndImagesOfADescription)
{
    auto z = Neu();
    // The first line contains the word Data: but starts with #, so it must be skipped as a
    // comment. Two valid data lines follow with different ranges, which shows which of them sets
    // the image.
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
    // Einlesen has set up the image from the data line; this step follows the name H and enters
    // its records. The single one-byte record gives one patch, 0x55 at 0x8400.
    z->pEtsDevice->DatenErfassen();
    EXPECT_EQ(sp.NewData->PatchAnzahl(), 1u);
    EXPECT_EQ(sp.NewData->GetData(0x8400), 0x55);
    z->pEtsDevice->DoNotHandleSegment(0, smtPlugin);
    EXPECT_TRUE(sp.bDoNotHandle);
    EXPECT_EQ(DownloadModeName(7), "unknown Mode (0x07)");
    EXPECT_EQ(SegmentName(smtUndefined), "Undefined");
    EXPECT_EQ(MemoryName(mtUndefined), "TEnumMemoryTyp::mt<??" "?>");
}

// Old data rebuilt elsewhere: an import that reads marks the old image as trusted for a fast
// download, an empty one does not; every failure of an import or an added image, the user's abort
// too, is logged and the caller goes on (its next abort check stops it).
TEST_F(Baum, OldDataImportedOrAddedCatchesEveryFailure)
{
    auto z = Neu();
    z->ggfInitEIB();
    const std::string s = Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash", sDaten);
    z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    z->pEtsDevice->Einlesen();
    TSpeicher& sp = *z->pEtsDevice->ListDevice[0]->ListSpeicher[0];
    // Returns a fresh stream for each import. The temporary pointer lives until the end of the
    // calling statement, so the raw pointer from get() is valid during the import and dangling
    // afterwards.
    auto Strom = [](const std::string& sText) {
        auto p = std::make_unique<TMemoryStream>();
        p->WriteBuffer(sText.data(), static_cast<int>(sText.size()));
        return p;
    };
    z->pEtsDevice->ImportOldData(0, smtPlugin, mtFlash, Strom("").get());
    EXPECT_FALSE(sp.bOldDataAusDatei);
    z->pEtsDevice->ImportOldData(0, smtPlugin, mtFlash, Strom(":018400005526\r\n:00000001FF\r\n").get());
    EXPECT_TRUE(sp.bOldDataAusDatei);
    EXPECT_EQ(sp.OldData->PatchAnzahl(), 1u);

    // The checksum is 27 where the bytes require 26. The import before it succeeded, so this also
    // shows that a failed import takes back the trust already given.
    z->pEtsDevice->ImportOldData(0, smtPlugin, mtFlash, Strom(":018400005527\r\n").get());
    EXPECT_FALSE(sp.bOldDataAusDatei) << "a bad record";
    // The flag stays set from here on. The record imported next is valid, so its failure can come
    // only from the abort, and SetOldData below meets the same pending abort.
    Umgebung.Meter().SetAbortFlag(true);
    EXPECT_NO_THROW(z->pEtsDevice->ImportOldData(0, smtPlugin, mtFlash, Strom(":018400005526\r\n").get()));
    EXPECT_FALSE(sp.bOldDataAusDatei);
    THexFileData Bild(0x8400, 0x84FF, 0, 0xFF, 0);
    Bild.Insert(0x8401, static_cast<std::uint8_t>(0x12));
    EXPECT_NO_THROW(z->pEtsDevice->SetOldData(0, smtPlugin, mtFlash, &Bild));
    // The abort was caught and logged twice above but not used up; the next explicit check still
    // throws it.
    EXPECT_THROW(z->ggfBenutzerAbbruch("Benutzer-Abbruch"), EBenutzerAbbruch);
    const std::string sLog = Umgebung.Log();
    std::size_t n = 0;
    for (std::size_t i = sLog.find("ImportData->Read: Fehler!"); i != std::string::npos; i = sLog.find("ImportData->Read: Fehler!", i + 1))
        ++n;
    // The bad record and the aborted import. The empty stream leaves the image untrusted but logs
    // no failure.
    EXPECT_EQ(n, 2u);
    EXPECT_NE(sLog.find("OldData->Add(hfdOldData): SetOldData-Fehler!"), std::string::npos);
}

// An old image supplied through SetOldData stands: a later import leaves the segment alone.
TEST_F(Baum, OldDataSetBeforeAnImportStands)
{
    auto z = Neu();
    const std::string s = Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash", sDaten);
    z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    z->pEtsDevice->Einlesen();
    TSpeicher& sp = *z->pEtsDevice->ListDevice[0]->ListSpeicher[0];
    THexFileData Bild(0x8400, 0x84FF, 0, 0xFF, 0);
    Bild.Insert(0x8401, static_cast<std::uint8_t>(0x12));
    // Bild is a local object, so it stays owned by the test and is only lent for the call.
    z->pEtsDevice->SetOldData(0, smtPlugin, mtFlash, &Bild);
    TMemoryStream m;
    const std::string sHex = ":018400005526\r\n:00000001FF\r\n";
    m.WriteBuffer(sHex.data(), static_cast<int>(sHex.size()));
    z->pEtsDevice->ImportOldData(0, smtPlugin, mtFlash, &m);
    EXPECT_EQ(sp.OldData->PatchAnzahl(), 1u);
    // The two sources use different addresses to tell them apart: 0x12 at 0x8401 comes from
    // SetOldData, while the ignored import would have patched 0x8400.
    EXPECT_EQ(sp.OldData->GetData(0x8401), 0x12);
    EXPECT_FALSE(sp.OldData->GetPatch(0x8400));
}

// The refusals of DatenErfassen: a segment the panel front made without section lines, one whose
// memory section has no data line (no images), and a segment kind the description has no name for.
TEST_F(Baum, DataOfASegmentWithoutLinesImagesOrKnownKind)
{
    auto z = Neu();
    const std::string s = Beschreibung("Device0", "Device0Plugin", "Device0PluginFlash", "#ohne Datenzeile");
    z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    z->pEtsDevice->Einlesen();
    // Reading the tree accepts a memory section without a data line; the refusal comes only when
    // the data is collected.
    EXPECT_EQ(Fehler([&] { z->pEtsDevice->DatenErfassen(); }), "internal error | !NewData");
    // A last-image file for a segment without old image: the refusal is caught and reads as false.
    z->dwProjektId = 0x1234;
    // The file name is made from the same id as dwProjektId, so the read below looks for this
    // file. The stream is a temporary and is flushed and closed at the end of the statement,
    // before that read.
    std::ofstream(Umgebung.Ordner() / TFilehandling::MakeFileName(0x1234).str(), std::ios::binary)
        << "<Device0PluginFlash>\r\n:00000001FF\r\n</Device0PluginFlash>\r\n";
    EXPECT_FALSE(z->pEtsDevice->DatenReadFromFile(""));
    EXPECT_NE(Umgebung.Log().find("*** TSpeicher::ReadFromStream"), std::string::npos);

    TSpeicher Ohne(z.get(), "Device0PluginFlash", 0, smtPlugin, mtFlash);
    EXPECT_EQ(Fehler([&] { Ohne.DatenErfassen(); }), "internal error | !Liste");
    const auto eFremd = static_cast<TEnumSegmentTyp>(7);
    TSpeicher Fremd(z.get(), "Device0PluginFlash", 0, eFremd, mtFlash);
    // The list and the images set below get this segment past the two refusals checked before, so
    // that the unknown kind is what stops it.
    Fremd.Liste = std::make_unique<TStringList>();
    Fremd.Liste->Add("#Kommentar");
    Fremd.Liste->Add("H");
    Fremd.SetMemoryTyp(0, eFremd, mtFlash, 0x8400, 0x84FF, 0, 0xFF, 0, edmCopy, 1, 0x100);
    EXPECT_EQ(Fehler([&] { Fremd.DatenErfassen(); }), "Segment unknown! | ");
}

// A project id into the device: with memory access into its memory at the address, most significant
// byte first with swap, least significant first without, selecting device and memory only when they
// are not the ones selected last; without memory access the bootloader's own command.
TEST_F(Baum, ProjectIdIntoTheDevice)
{
    auto z = Neu();
    z->Connect();
    TDevice d(z.get(), "Device1", 1);
    // The order of the rows matters: the second expects no selection commands because the first
    // has already selected device 1 and its memory.
    struct
    {
        const char* sName;
        bool bSpeicher;
        bool bSwap;
        std::vector<std::string> Trace;
        std::vector<std::uint8_t> Eeprom;   // bytes 2..5 of device 1's EEPROM afterwards
    } const aFaelle[] = {
        {"swapped", true, true, {"cmd I 0001", "cmd J 02", "WriteUserMemBlock 00002..00005"}, {0xA1, 0xB2, 0xC3, 0xD4}},
        {"not swapped, selection kept", true, false, {"WriteUserMemBlock 00002..00005"}, {0xD4, 0xC3, 0xB2, 0xA1}},
        {"bootloader command", false, false, {"cmd O A1B2C3D4"}, {0xD4, 0xC3, 0xB2, 0xA1}},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        // Device d is shared by all rows, so the access set by an earlier row must be cleared or
        // the last row would not reach the bootloader command.
        d.bProjektIdMemoryAccess = false;
        if (f.bSpeicher)
            d.SetProjektIdMemoryAccess(1, mtEeprom, 0x0002, f.bSwap);
        Bus.Trace().clear();
        d.WriteProjectId(0xA1B2C3D4u, "Projekt-ID schreiben");
        EXPECT_EQ(Bus.Trace(), f.Trace);
        // For A1B2C3D4 the swapped row puts A1 at address 2 and D4 at 5, the unswapped one D4 at 2
        // and A1 at 5. The bootloader command takes the id as one number, and the bytes end up as
        // in the unswapped row.
        EXPECT_EQ(std::vector<std::uint8_t>(Bus.Eeprom[1].begin() + 2, Bus.Eeprom[1].begin() + 6), f.Eeprom);
    }
    EXPECT_EQ(Bus.dwProjektId[1], 0xA1B2C3D4u);
    // Another device is selected first, and its memory anew.
    TDevice d0(z.get(), "Device0", 0);
    d0.SetProjektIdMemoryAccess(0, mtEeprom, 0x0010, true);
    Bus.Trace().clear();
    d0.WriteProjectId(0x01020304u, "");
    // Command J 02 appears again although the same memory kind was selected before: a change of
    // device makes the earlier memory selection void.
    EXPECT_EQ(Bus.Trace(), (std::vector<std::string>{"cmd I 0000", "cmd J 02", "WriteUserMemBlock 00010..00013"}));
}

// The last-image file read back with the user's abort pending: each segment's read fails, is logged
// and answers false, and the other device's segments are still tried; the abort stays for the next
// check. The tree's end logs the freeing of devices and segments.
TEST_F(Baum, LastImageReadTriesEveryDeviceThroughAnAbort)
{
    auto z = Neu();
    z->ggfInitEIB();
    std::string s = "<ListeDevice>\r\nDevice0\r\nDevice1\r\n</ListeDevice>\r\n";
    // Both devices refer to the one H section added after the loop, so each gets its own segment
    // with the same data.
    for (const std::string d : {"Device0", "Device1"})
        s += "<" + d + ">\r\n" + d + "Plugin\r\n</" + d + ">\r\n<" + d + "Plugin>\r\n" + d + "PluginFlash\r\n</" + d +
             "Plugin>\r\n<" + d + "PluginFlash>\r\n" + sDaten + "\r\nH\r\n</" + d + "PluginFlash>\r\n";
    s += "<H>\r\n:018400005526\r\n:00000001FF\r\n</H>\r\n";
    z->pDescription->WriteBuffer(s.data(), static_cast<int>(s.size()));
    z->pEtsDevice->Einlesen();
    z->pEtsDevice->DatenErfassen();
    // The last-image file is written under the new project id but looked up under the current one;
    // making them equal lets the read find the file just written.
    z->dwProjektId = z->dwNewProjektId;
    z->pEtsDevice->DatenWriteToFile("");
    // A successful read first, so that the false further down can be put down to the abort and not
    // to the file.
    EXPECT_TRUE(z->pEtsDevice->DatenReadFromFile(""));

    Umgebung.Meter().SetAbortFlag(true);
    // Starts as true, so that the false expected below must come from the call.
    bool bGelesen = true;
    EXPECT_NO_THROW(bGelesen = z->pEtsDevice->DatenReadFromFile(""));
    EXPECT_FALSE(bGelesen);
    EXPECT_THROW(z->ggfBenutzerAbbruch("Benutzer-Abbruch"), EBenutzerAbbruch);
    // Destroying the tree writes the last log lines, so this has to happen before the log is
    // fetched.
    z.reset();
    const std::string sLog = Umgebung.Log();
    std::size_t n = 0;
    for (std::size_t i = sLog.find("OldData->Read: Fehler!"); i != std::string::npos; i = sLog.find("OldData->Read: Fehler!", i + 1))
        ++n;
    // One failure for each device's only segment; a count of 1 would mean that the first abort had
    // ended the loop.
    EXPECT_EQ(n, 2u) << sLog;
    // Searches from the end to get the freeing done by the destructor, even if the list was freed
    // earlier too; the segments' line must come after it.
    const std::size_t nGeraete = sLog.rfind("*** TEtsDevice::FreeListDevice\n");
    ASSERT_NE(nGeraete, std::string::npos) << sLog;
    EXPECT_NE(sLog.find("*** TDevice::FreeListSpeicher\n", nGeraete), std::string::npos);
}

} // namespace
