// The reconstruction's hex image: the error box and E_ErrorStr, the image's edge cases, the record
// reader as a table, objcopy and srecord as independent readers and writers, the writer's records,
// the mended offset, S1 and overrun faults, and a fuzzed reader.
#include "E_ErrorStr.h"
#include "Ets2Protocol.h"
#include "RecoTestHilfe.h"
#include "TCdiHexData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

using namespace NobexRecoBase;
using RecoTest::Boxen;
using RecoTest::Stream;
using RecoTest::Text;

namespace {

// The text of the E_ErrorStr fn throws, "" when it throws none.
std::string Fehler(const std::function<void()>& fn)
{
    // Other exception types pass through and fail the test. A thrown E_ErrorStr with an empty text
    // would look like no throw at all, so callers that expect a refusal compare with the text or
    // with "not empty".
    try
    {
        fn();
    }
    catch (const E_ErrorStr& e)
    {
        return e.Text.str();
    }
    return "";
}

// The report's part before the image's labels.
std::string Kopf(const std::string& s) { return s.substr(0, s.find("\nTCdiHexData::Name: '")); }

// Collects address and byte of the flagged positions only, so two images compare equal here even
// when their unflagged bytes differ. Tests that care about those bytes check them through GetData.
std::map<std::uint32_t, std::uint8_t> Gepatcht(const TCdiHexData& img)
{
    std::map<std::uint32_t, std::uint8_t> m;
    // The counter has 64 bits because dwAddrEnd belongs to the window: a 32-bit counter could
    // never exceed an end of 0xFFFFFFFF and the loop would not stop.
    for (std::uint64_t a = img.dwAddrStart; a <= img.dwAddrEnd; ++a)
        if (img.GetPatch(static_cast<std::uint32_t>(a)))
            m[static_cast<std::uint32_t>(a)] = img.GetData(static_cast<std::uint32_t>(a));
    return m;
}

// Builds the expected memory of a run: n addresses from a, with values counting up from nErstes
// and cut to 8 bits. Folge(0x116, 10, 6) gives 0x116 to 0x11F with the bytes 6 to 15.
std::map<std::uint32_t, std::uint8_t> Folge(std::uint32_t a, int n, int nErstes = 0)
{
    std::map<std::uint32_t, std::uint8_t> m;
    for (int i = 0; i < n; ++i)
        m[a + i] = static_cast<std::uint8_t>(nErstes + i);
    return m;
}

// Adds nothing to its base, which supplies the Dialogs member. It exists to give the tests their
// own suite name.
class CdiHexData : public TScriptedDialogsTest
{
};

// The window's end is inclusive: 0x100 to 0x1FF is 256 bytes, 0x1FF is still readable and 0x200 is
// the first address refused. The fresh image reads 0xFF, the fill byte passed as fourth argument,
// and has no flag set.
TEST_F(CdiHexData, AnAddressOutsideShowsTheBoxThenThrowsItsText)
{
    TCdiHexData img(0x100, 0x1FF, 0, 0xFF, 0);
    img.Name = "N";
    img.Info = "I";
    EXPECT_EQ(img.Size(), 256u);
    EXPECT_EQ(img.PatchAnzahl(), 0u);
    EXPECT_EQ(img.GetData(0x1FF), 0xFF);
    EXPECT_FALSE(img.IsValidAddr(0x200));
    Dialogs->Expect(IDOK, "TCdiHexData::ThrowGPE-Error");
    const std::string s = Fehler([&] { img.GetData(0x200); });
    const std::string sKopf = "* dwAddr > dwAddrEnd *\n\ndwAddr \t\t= 0x00000200\ndwAddrStart \t= 0x00000100\n"
                              "dwAddrEnd \t= 0x000001FF\n\nTCdiHexData::Name: 'N'\nTCdiHexData::Info: 'I'\n\n"
                              "File: Shared/HexBild/Source/THexBild.cpp\nLine: ";
    // Only the part up to "Line: " is compared, since the number behind it moves with each edit of
    // the reporting source. The closing line feed is then checked separately.
    EXPECT_EQ(s.substr(0, sKopf.size()), sKopf);
    EXPECT_EQ(s.back(), '\n');
    const auto v = Boxen(Dialogs);
    // ASSERT rather than EXPECT, because the lines below index v[0] and must not run on an empty
    // vector.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FALSE(v[0].bDetail);
    EXPECT_EQ(v[0].sCaption, "TCdiHexData::ThrowGPE-Error");
    // The box and the exception must carry the same text, so a user's screenshot and a caller's
    // log agree.
    EXPECT_EQ(v[0].sText, s);
    EXPECT_EQ(v[0].nFlags, MB_ICONERROR | MB_SETFOREGROUND);
}

// One failing operation per row: the caption and the report's first part.
struct TBildFehler
{
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // and consist of letters, digits or underscores.
    const char* sName;
    std::function<void()> fn;
    const char* sCaption;
    // Compared in full with the report up to the image's name label, which Kopf cuts away; it must
    // therefore include the line feed where the report has one before that label.
    const char* sKopf;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing row would be shown as a dump of the struct's raw bytes.
void PrintTo(const TBildFehler& f, std::ostream* os) { *os << f.sName; }

class CdiHexDataFehler : public ::testing::TestWithParam<TBildFehler>
{
};

TEST_P(CdiHexDataFehler, ReportsWithItsCaption)
{
    // The guard has to exist, with its expectation set, before fn runs, because the box is shown
    // before the exception leaves the operation.
    TScriptedDialogsGuard Dialogs;
    Dialogs->Expect(IDOK, GetParam().sCaption);
    EXPECT_EQ(Kopf(Fehler(GetParam().fn)), GetParam().sKopf);
    // One failure shows exactly one box; a second report of the same fault on the way out would
    // fail here.
    ASSERT_EQ(Boxen(Dialogs).size(), 1u);
    EXPECT_EQ(Boxen(Dialogs)[0].sCaption, GetParam().sCaption);
}

// One image shared by the rows that need an existing window of 256 bytes. It is built on the first
// call. Those rows expect a refusal and look only at the report, so none may rely on what the
// image holds.
TCdiHexData& Bild()
{
    static TCdiHexData img(0x100, 0x1FF, 0, 0xFF, 0);
    return img;
}

// Window ends are inclusive, which sets the limits here: 0 to 0x1000000 is 0x1000001 bytes, one
// more than 16 MiB, and is refused. In the constructor rows the temporary is never completed, so
// the report is all that can be checked.
INSTANTIATE_TEST_SUITE_P(
    Faelle, CdiHexDataFehler,
    ::testing::Values(
        TBildFehler{"EndBelowStart", [] { TCdiHexData(0x100, 0xFF, 0, 0xFF, 0); }, "TCdiHexData::TCdiHexData-Error",
                    "dwOrgEnd=0x0000FF < dwOrgStart=0x000100"},
        // The engine's window limit holds here too: no 4 GiB arrays for a crafted window.
        TBildFehler{"WindowOverSixteenMiB", [] { TCdiHexData(0, 0x1000000, 0, 0xFF, 0); },
                    "TCdiHexData::TCdiHexData-Error",
                    "dwOrgStart=0x000000 dwOrgEnd=0x1000000 dwOffset=0x000000: window outside the address space"},
        TBildFehler{"WholeAddressSpace", [] { TCdiHexData(0, 0xFFFFFFFF, 0, 0xFF, 0); },
                    "TCdiHexData::TCdiHexData-Error",
                    "dwOrgStart=0x000000 dwOrgEnd=0xFFFFFFFF dwOffset=0x000000: window outside the address space"},
        TBildFehler{"AddressBelow", [] { Bild().SetPatch(0xFF); }, "TCdiHexData::ThrowGPE-Error",
                    "* dwAddr < dwAddrStart *\n\ndwAddr \t\t= 0x000000FF\ndwAddrStart \t= 0x00000100\ndwAddrEnd \t= "
                    "0x000001FF\n"},
        TBildFehler{"InsertOfAnotherSize",
                    [] {
                        // 16 bytes against the 256 of Bild(): the merge of a whole image demands
                        // equal sizes and refuses before it compares any address.
                        TCdiHexData klein(0, 0xF, 0, 0xFF, 0);
                        Bild().Insert(&klein);
                    },
                    "TCdiHexData::Insert-Error", "this->cbBufferSize != Insert->cbBufferSize"},
        TBildFehler{"DupCopyOfASmallerSource",
                    [] {
                        // The source is given as 16 entries while the window has 256. Copying
                        // would read past both arrays, so the size must be checked before the
                        // first byte.
                        std::uint8_t a[16] = {};
                        Bild().DupCopyPatchData(16, a, a);
                    },
                    "TCdiHexData::DupCopyPatchData-Error", "cbBufferSize > _cbBufferSize"},
        TBildFehler{"MissingSection",
                    [] {
                        // The stream holds a complete section of another name, so the search runs
                        // to the end of the stream and reports the name asked for.
                        auto s = Stream("<A>\r\n</A>\r\n");
                        Bild().Read(s.get(), "B");
                    },
                    "TCdiHexData::Read-Error", "TCdiHexData::Read: <B> not found!"}),
    [](const ::testing::TestParamInfo<TBildFehler>& info) { return std::string(info.param.sName); });

// The ranged ClrPatchForData refuses a range with its own report, in the order of its checks, and
// changes no flag. An end below the window always meets an earlier check first.
TEST(CdiHexDataBereich, RangedClrPatchForDataRefusesABadRangeWithItsOwnReport)
{
    // Order matters for BisBelowStart: once dwVon <= dwBis is established, an end below 0x100
    // implies a start below 0x100 as well. 0x50 to 0x80 therefore reports dwAddrVon, and a report
    // for an end below the window cannot be reached.
    struct TFall
    {
        const char* sName;
        std::uint32_t dwVon, dwBis;
        const char* sKopf;
    };
    for (const TFall& f : {TFall{"VonAboveBis", 0x120, 0x110, "dwAddrVon > dwAddrBis"},
                           TFall{"VonBelowStart", 0x10, 0x110, "dwAddrVon < dwAddrStart"},
                           TFall{"VonAboveEnd", 0x200, 0x210, "dwAddrVon > dwAddrEnd"},
                           TFall{"BisBelowStartMeetsTheVonCheck", 0x50, 0x80, "dwAddrVon < dwAddrStart"},
                           TFall{"BisAboveEnd", 0x110, 0x210, "dwAddrBis > dwAddrEnd"}})
    {
        SCOPED_TRACE(f.sName);
        TCdiHexData img(0x100, 0x1FF, 0, 0xFF, 0);
        // All 256 bytes hold 0xFF and are now flagged, so a call that clears flags for 0xFF before
        // it finishes its checks would lower the count tested at the end of the loop.
        img.SetPatchAllData();
        TScriptedDialogsGuard Dialogs;
        Dialogs->Expect(IDOK, "TCdiHexData::ClrPatchForData-Error");
        const std::string s = Fehler([&] { img.ClrPatchForData(0xFF, f.dwVon, f.dwBis); });
        // Cut before "Line: " so that the expected text does not depend on a source line number.
        EXPECT_EQ(s.substr(0, s.find("\nLine: ")),
                  std::string(f.sKopf) + "\nTCdiHexData::Name: ''\nTCdiHexData::Info: ''\n\n"
                                         "File: Shared/HexBild/Source/THexBild.cpp");
        const auto v = Boxen(Dialogs);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].sCaption, "TCdiHexData::ClrPatchForData-Error");
        EXPECT_EQ(v[0].sText, s);
        EXPECT_EQ(v[0].nFlags, MB_ICONERROR | MB_SETFOREGROUND);
        EXPECT_EQ(img.PatchAnzahl(), 256u);
    }
}

// SetOffset shifts the addresses and leaves the stored bytes where they are: the byte put in at
// 0x100 is found at 0x100 + 0x1000 = 0x1100, with its flag.
TEST_F(CdiHexData, OffsetMovesTheWindowWithItsBytes)
{
    TCdiHexData img(0x100, 0x1FF, 0, 0xFF, 0);
    // The cast chooses the overload that stores one byte; with a 16-bit value the call would write
    // two.
    img.Insert(0x100, static_cast<std::uint8_t>(0x42));
    img.SetOffset(0x1000);
    EXPECT_EQ(img.dwAddrStart, 0x1100u);
    EXPECT_EQ(img.dwAddrEnd, 0x11FFu);
    EXPECT_EQ(img.GetData(0x1100), 0x42);
    EXPECT_TRUE(img.GetPatch(0x1100));
}

// A word goes in with its high byte first: 0x1234 at 0x120 gives 0x12 there and 0x34 at 0x121, and
// both are flagged.
TEST_F(CdiHexData, InsertsFlagsAndTheWordAtTheEnd)
{
    TCdiHexData img(0x100, 0x1FF, 0, 0xFF, 0);
    img.Insert(0x120, static_cast<std::uint16_t>(0x1234));
    EXPECT_EQ(Gepatcht(img), (std::map<std::uint32_t, std::uint8_t>{{0x120, 0x12}, {0x121, 0x34}}));
    // The word is stored byte by byte, each with its own address check. At 0x1FF the high byte
    // 0x56 is written and flagged before 0x200 is refused, so the exception leaves half a word
    // behind. Callers cannot assume that a refused word changed nothing.
    Dialogs->Expect(IDOK, "TCdiHexData::ThrowGPE-Error", "dwAddr > dwAddrEnd");
    EXPECT_NE(Fehler([&] { img.Insert(0x1FF, static_cast<std::uint16_t>(0x5678)); }), "");
    EXPECT_TRUE(img.GetPatch(0x1FF));
    EXPECT_EQ(img.GetData(0x1FF), 0x56);
}

TEST_F(CdiHexData, FlagsOverTheImage)
{
    TCdiHexData img(0, 0xF, 0, 0xFF, 0);
    // SetData writes the byte without flagging it. After all 16 positions are flagged,
    // ClrPatchForData(0xFF) drops the 15 that hold 0xFF and leaves address 3.
    img.SetData(3, 0x33);
    img.SetPatchAllData();
    img.ClrPatchForData(0xFF);
    EXPECT_EQ(Gepatcht(img), (std::map<std::uint32_t, std::uint8_t>{{3, 0x33}}));
    EXPECT_EQ(img.CheckPatchUndDaten("T"), "");
    // Removing the flag leaves the byte 0x33 in place, which is the state CheckPatchUndDaten
    // reports: an unflagged position whose data is not 0xFF.
    img.ClrPatch(3);
    EXPECT_EQ(img.CheckPatchUndDaten("T"), "T: unpatched area with data != 0xFF!\nAdresse: 0x0003");
    img.SetPatchAllData();
    // The range includes both ends. Positions 4 to 0xF lose their flag; 0 to 2 also hold 0xFF but
    // lie outside the range and keep theirs, as does 3, which makes 4 flags. The ranged count
    // works alike: 2 to 3 is two positions.
    img.ClrPatchForData(0xFF, 4, 0xF);
    EXPECT_EQ(img.PatchAnzahl(), 4u);
    EXPECT_EQ(img.PatchAnzahl(2, 3), 2u);
}

TEST_F(CdiHexData, MergesAndComparisons)
{
    TCdiHexData dies(0, 3, 0, 0xFF, 0), neu(0, 3, 0, 0xFF, 0);
    dies.Insert(0, static_cast<std::uint8_t>(1));
    dies.Insert(1, static_cast<std::uint8_t>(2));
    dies.Insert(3, static_cast<std::uint8_t>(4));
    neu.Insert(0, static_cast<std::uint8_t>(1));
    neu.Insert(1, static_cast<std::uint8_t>(9));
    // neu flags two bytes, yet the answer is 1: address 0 has the value 1 in both images, and only
    // address 1 changes, from 2 to 9. Address 3 is unflagged in neu and keeps its byte and flag.
    EXPECT_EQ(dies.Insert(&neu), 1u);
    EXPECT_EQ(Gepatcht(dies), (std::map<std::uint32_t, std::uint8_t>{{0, 1}, {1, 9}, {3, 4}}));

    // Flagged only in the old image: flagged when the new byte differs, else not; flagged only in
    // the new one with the old byte's value: not.
    TCdiHexData alt(0, 0xF, 0, 0xFF, 0), jetzt(0, 0xF, 0, 0xFF, 0);
    alt.Insert(1, static_cast<std::uint8_t>(0x11));
    alt.Insert(2, static_cast<std::uint8_t>(0xFF));
    alt.SetData(3, 0x33);
    jetzt.Insert(3, static_cast<std::uint8_t>(0x33));
    jetzt.Insert(4, static_cast<std::uint8_t>(0x44));
    // Traced per address: 1 was 0x11 and is now 0xFF, so it gains a flag; 2 was 0xFF and still is,
    // so none; 3 holds 0x33 in both and loses its flag; 4 differs from the old 0xFF and keeps it.
    // Address 1 carries the new image's byte, not the old one.
    ASSERT_TRUE(jetzt.PatchAbgleich(&alt));
    EXPECT_EQ(Gepatcht(jetzt), (std::map<std::uint32_t, std::uint8_t>{{1, 0xFF}, {4, 0x44}}));
    // leer differs from jetzt in every byte but flags none, so no new flag may appear. fern has
    // the same size at other addresses: matched by position instead of address, its flagged first
    // byte would add a third flag.
    TCdiHexData leer(0, 0xF, 0, 0x00, 0), fern(0x100, 0x10F, 0, 0xFF, 0);
    fern.Insert(0x100, static_cast<std::uint8_t>(1));
    EXPECT_TRUE(jetzt.PatchAbgleich(&leer));
    EXPECT_TRUE(jetzt.PatchAbgleich(&fern));
    EXPECT_EQ(jetzt.PatchAnzahl(), 2u);
}

TEST_F(CdiHexData, ChecksumsAndSegment)
{
    TCdiHexData img(0, 2, 0, 0xFF, 0);
    img.Insert(0, static_cast<std::uint8_t>(1));
    img.SetData(1, 2);
    img.Insert(2, static_cast<std::uint8_t>(3));
    // The result is the start value less the sum of the bytes, unflagged ones included: 0xFF - (1
    // + 2 + 3) = 0xF9. Leaving out the unflagged 2 would give 0xFB. The 16-bit form also takes
    // single bytes, not words: 0xFFFF - 6 = 0xFFF9.
    EXPECT_EQ(img.Checksumme8Bit(0xFF), 0xF9);
    EXPECT_EQ(img.Checksumme16Bit(0xFFFF), 0xFFF9);
    // A range whose start lies above its end is empty and returns the start value unchanged,
    // without a box.
    EXPECT_EQ(img.Checksumme8Bit(1, 0, 0x12), 0x12);
    EXPECT_EQ(img.Checksumme16Bit(1, 0, 0x1234), 0x1234);
    EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT seg;
    std::vector<std::uint8_t> vData, vMask;
    // The mask has 0xFF for a flagged byte and 0x00 for the others, while the data also contains
    // the unflagged 2. The segment only points into vData, so that vector must outlive it and must
    // not be resized meanwhile.
    img.MakeSegmentDataUndMask(&seg, vData, vMask);
    EXPECT_EQ(vMask, (std::vector<std::uint8_t>{0xFF, 0x00, 0xFF}));
    EXPECT_EQ(vData, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(seg.dwStart, 0u);
    EXPECT_EQ(seg.dwEnd, 2u);
    EXPECT_EQ(seg.pData, vData.data());
}

// Dup and ReadAdd's temporary image lie over the image's own window; each used to add the offset
// a second time.
TEST_F(CdiHexData, DupAndReadAddAtAnOffsetKeepTheWindow)
{
    TCdiHexData img(0x100, 0x1FF, 0x1000, 0xFF, 0);
    img.Name = "N";
    img.Info = "I";
    img.Insert(0x1105, static_cast<std::uint8_t>(0x42));
    // Dup hands over a raw pointer that the caller has to delete; the unique_ptr takes it over at
    // once.
    std::unique_ptr<TCdiHexData> pDup(img.Dup());
    EXPECT_EQ(pDup->dwAddrStart, 0x1100u);
    EXPECT_EQ(pDup->dwAddrEnd, 0x11FFu);
    EXPECT_EQ(Gepatcht(*pDup), Gepatcht(img));
    EXPECT_EQ(pDup->Name, "Dup: N");
    EXPECT_EQ(pDup->Info, "Dup: I");

    img.Insert(0x1100, static_cast<std::uint8_t>(0x11));   // the section's byte wins
    auto s = Stream("<S>\r\n:02110000AA55EE\r\n</S>\r\n");
    // The record's address 0x1100 already counts from the shifted window, so no offset is added to
    // it. Unlike Read, which drops what the image held, ReadAdd lays the section over it: 0x11
    // gives way to 0xAA, and 0x42 at 0x1105 stays.
    ASSERT_TRUE(img.ReadAdd(s.get(), "S"));
    const std::map<std::uint32_t, std::uint8_t> Erwartet{{0x1100, 0xAA}, {0x1101, 0x55}, {0x1105, 0x42}};
    EXPECT_EQ(Gepatcht(img), Erwartet);
    EXPECT_EQ(img.Name, "N");
    EXPECT_EQ(img.Info, "I");
    // A fault in the section is the temporary image's (its labels) and leaves this image as it was.
    Dialogs->Expect(IDOK, "TCdiHexData::AuswertungIntelHex-Error", "checksumme-error");
    // The first record is valid and would put 0x77 at 0x1110; the second has a wrong checksum.
    // That 0x1110 is absent afterwards shows that the section is merged only once it has been read
    // to its end.
    auto t = Stream("<T>\r\n:011110007767\r\n:01111100FFFF\r\n</T>\r\n");
    const std::string sFehler = Fehler([&] { img.ReadAdd(t.get(), "T"); });
    EXPECT_NE(sFehler.find("Name=\"AddData: N\"\nInfo=\"AddData: I\"\n"), std::string::npos) << sFehler;
    EXPECT_EQ(Gepatcht(img), Erwartet);
}

TEST_F(CdiHexData, DupCopyTakesALargerSource)
{
    TCdiHexData img(0, 3, 0, 0xFF, 0);
    const std::uint8_t aP[6] = {1, 0, 1, 0, 1, 1}, aD[6] = {9, 8, 7, 6, 5, 4};
    // The arguments are size, flags, data. The window takes the first four entries of six: flags
    // 1, 0, 1, 0 give 9 at address 0 and 7 at address 2. The flagged entries 4 and 5 lie behind
    // the window and are dropped.
    img.DupCopyPatchData(6, aP, aD);
    EXPECT_EQ(Gepatcht(img), (std::map<std::uint32_t, std::uint8_t>{{0, 9}, {2, 7}}));
}

// --- reading ---------------------------------------------------------------------------------------

struct TLeseFall
{
    const char* sName;
    // The section's content without its opening mark, which the test puts in front. A closing mark
    // is optional: most rows let the section run to the end of the stream.
    std::string sText;
    // Start and end are given before the offset is added; the expected addresses include it.
    std::uint32_t dwStart, dwEnd, dwOffset;
    std::map<std::uint32_t, std::uint8_t> Erwartet;
    const char* sCaption;   // a failing row: the box's caption and the report's first part
    const char* sKopf;
};

void PrintTo(const TLeseFall& f, std::ostream* os) { *os << f.sName; }

class CdiHexLesen : public ::testing::TestWithParam<TLeseFall>
{
};

// Runs one row of the table. A null sCaption marks a row that must read cleanly; otherwise the box
// is scripted first, the report is compared and the image's content is not looked at.
TEST_P(CdiHexLesen, ReadsOrRefuses)
{
    const TLeseFall& f = GetParam();
    TScriptedDialogsGuard Dialogs;
    if (f.sCaption)
        Dialogs->Expect(IDOK, f.sCaption);
    // The fill byte here is 0x00 on purpose. Unflagged positions are expected to read 0xFF
    // afterwards, which shows that Read clears the window to 0xFF itself and does not return to
    // the constructor's fill byte.
    TCdiHexData img(f.dwStart, f.dwEnd, f.dwOffset, 0x00, 0);
    img.Insert(img.dwAddrStart, static_cast<std::uint8_t>(0x77));   // discarded by the pass
    auto s = Stream("<S>\r\n" + f.sText);
    bool bOk = false;
    const std::string sFehler = Fehler([&] { bOk = img.Read(s.get(), "S"); });
    if (f.sCaption)
    {
        EXPECT_EQ(Kopf(sFehler), f.sKopf);
        return;
    }
    EXPECT_TRUE(bOk);
    EXPECT_EQ(sFehler, "");
    EXPECT_EQ(Gepatcht(img), f.Erwartet);
    for (std::uint64_t a = img.dwAddrStart; a <= img.dwAddrEnd; ++a)
    {
        if (!img.GetPatch(static_cast<std::uint32_t>(a)))
        {
            // ASSERT ends the scan at the first wrong byte instead of printing one failure for
            // each address of the window.
            ASSERT_EQ(img.GetData(static_cast<std::uint32_t>(a)), 0xFF);
        }
    }
}

// A record's window fault with the reconstruction's hint after it (the record's line in the block,
// the window).
const char* MitHinweis(const char* sKopf, int nZeile, const char* sFenster)
{
    // The table keeps the returned pointers for the whole run, so the strings must neither die nor
    // move. A deque leaves its elements in place on push_back; a vector would move them when it
    // grows and leave the earlier pointers dangling.
    static std::deque<std::string> Texte;
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one. The other escapes are followed by letters that are not hex
    // digits.
    Texte.push_back(std::string(sKopf) + "Zeile " + std::to_string(nZeile) + " (Block <S>) liegt au\xDF" "erhalb des Bereichs 0x" +
                    sFenster + ", den das Auslesen f\xFCllt: die Datei stammt nicht aus dem Auslesen dieses Ger\xE4ts oder "
                    "wurde ver\xE4ndert. Lesen Sie das Ger\xE4t neu aus (Ger\xE4te-Image auslesen...).\n");
    return Texte.back().c_str();
}

// Limits of the window 0x1000 to 0x10FF: start + count may reach 0x1100. 0x10F0 + 0x10 just fits,
// 0x10F1 + 0x10 = 0x1101 is refused, and an empty record at 0x1100 passes while one at 0x0FF0 does
// not. Intel checksums bring the byte sum to 0: for :0100000055AA, 01 + 55 = 56 and 56 + AA = 100.
// S1 records take the complement instead: 04 + 10 + 00 + 55 = 69 gives 96.
INSTANTIATE_TEST_SUITE_P(
    Faelle, CdiHexLesen,
    ::testing::Values(
        TLeseFall{"OnlyCrLf", "\r\n", 0, 0xFF, 0, {}, nullptr, nullptr},
        TLeseFall{"LastLineWithoutLineFeed", ":0100000055AA", 0, 0xFF, 0, {{0, 0x55}}, nullptr, nullptr},
        TLeseFall{"CarriageReturnInsideALine", ":01000000\r55AA\r\n", 0, 0xFF, 0, {{0, 0x55}}, nullptr, nullptr},
        TLeseFall{"EmptyIntelRecordInTheWindow", ":00100000F0\r\n", 0x1000, 0x10FF, 0, {}, nullptr, nullptr},
        TLeseFall{"EmptyIntelRecordRightBehindTheWindow", ":00110000EF\r\n", 0x1000, 0x10FF, 0, {}, nullptr, nullptr},
        TLeseFall{"EmptyIntelRecordAtAddressZero", ":0000000000\r\n", 0, 0xFF, 0, {}, nullptr, nullptr},
        // An end record's checksum is the byte after its type, also when data bytes follow.
        TLeseFall{"EndRecordWithDataSumsTheByteAfterTheType", ":01000001FE00\r\n:0100000055AA\r\n", 0, 0xFF, 0, {},
                  nullptr, nullptr},
        TLeseFall{"EndRecordWithDataAndAFullChecksum", ":0100000155A9\r\n", 0, 0xFF, 0, {},
                  "TCdiHexData::AuswertungIntelHex-Error", "checksumme-error ':0100000155A9!\nName=\"\"\nInfo=\"\"\n"},
        TLeseFall{"EmptyIntelRecordBelowTheWindow", ":000FF00001\r\n", 0x1000, 0x10FF, 0, {},
                  "TCdiHexData::MakePatchData-Error",
                  MitHinweis("Hex-Addr lower than Buffer-Start!\nBuffer[0x1000-0x10FF]\nName=\"\"\nInfo=\"\"\n:000FF00001\n"
                  "dwStart=0x000FF0\ncbSize=0x000000\ndwStart+cbSize=0x000FF0\n", 1, "1000-0x10FF")},
        TLeseFall{"SixteenBytesUpToTheEnd", ":1010F000000102030405060708090A0B0C0D0E0F78\r\n", 0x1000, 0x10FF, 0,
                  Folge(0x10F0, 16), nullptr, nullptr},
        TLeseFall{"OffsetWindow", ":0260000011226B\r\nS1050010AABB85\r\n", 0, 0xFF, 0x6000,
                  {{0x6000, 0x11}, {0x6001, 0x22}}, nullptr, nullptr},
        TLeseFall{"Type04Base", ":020000040001F9\r\n:01001000559A\r\n", 0x10000, 0x100FF, 0, {{0x10010, 0x55}}, nullptr,
                  nullptr},
        TLeseFall{"Type02Base", ":020000021000EC\r\n:01001000559A\r\n", 0x10000, 0x100FF, 0, {{0x10010, 0x55}}, nullptr,
                  nullptr},
        TLeseFall{"MarkHeaderS0S1S9", "SX Version 1.0\r\nS00600004844521B\r\nS10410005596\r\nS9030000FC\r\nS10410015595\r\n",
                  0x1000, 0x10FF, 0, {{0x1000, 0x55}}, nullptr, nullptr},
        TLeseFall{"ClosingMarkEndsIt", "S10410005596\r\n</S>\r\nS10410015595\r\n", 0x1000, 0x10FF, 0, {{0x1000, 0x55}},
                  nullptr, nullptr},
        TLeseFall{"S1WhollyBelowSkipped", "S1040FF0AA52\r\n", 0x1000, 0x10FF, 0, {}, nullptr, nullptr},
        // An S1 record reaching into the window from below gives its bytes inside it (the record at
        // 0x110 of a block that starts at 0x116 carries the count byte there).
        TLeseFall{"S1ReachingIntoTheWindow", "S1130110000102030405060708090A0B0C0D0E0F63\r\n", 0x116, 0x1FA, 0,
                  Folge(0x116, 10, 6), nullptr, nullptr},
        TLeseFall{"S1BeyondTheEnd", "S10410FF5597\r\nS105110055662E\r\n", 0x1000, 0x10FF, 0, {}, "TCdiHexData::MakePatchData-Error",
                  "S1-Data bigger than Buffer-Size!\nBuffer[0x1000-0x10FF]\nS105110055662E"},
        TLeseFall{"IntelBelowTheWindow", ":010FF00055AB\r\n", 0x1000, 0x10FF, 0, {}, "TCdiHexData::MakePatchData-Error",
                  MitHinweis("Hex-Addr lower than Buffer-Start!\nBuffer[0x1000-0x10FF]\nName=\"\"\nInfo=\"\"\n:010FF00055AB\n"
                  "dwStart=0x000FF0\ncbSize=0x000001\ndwStart+cbSize=0x000FF1\n", 1, "1000-0x10FF")},
        TLeseFall{"IntelOnePastTheEnd", ":1010F100000102030405060708090A0B0C0D0E0F77\r\n", 0x1000, 0x10FF, 0, {},
                  "TCdiHexData::MakePatchData-Error",
                  MitHinweis("Hex-Data bigger than Buffer-Size!\nBuffer[0x1000-0x10FF]\nName=\"\"\nInfo=\"\"\n"
                  ":1010F100000102030405060708090A0B0C0D0E0F77\ndwStart=0x0010F1\ncbSize=0x000010\n"
                  "dwStart+cbSize=0x001101\n", 1, "1000-0x10FF")},
        // address + count wraps to 7 in 32 bits; compared in 64 bits it lies past the window.
        TLeseFall{"RecordWrappingTheAddressSpace", ":02000004FFFFFC\r\n:10FFF800000102030405060708090A0B0C0D0E0F81\r\n",
                  0, 0xFFFF, 0, {}, "TCdiHexData::MakePatchData-Error",
                  MitHinweis("Hex-Data bigger than Buffer-Size!\nBuffer[0x0000-0xFFFF]\nName=\"\"\nInfo=\"\"\n"
                  ":10FFF800000102030405060708090A0B0C0D0E0F81\ndwStart=0xFFFFFFF8\ncbSize=0x000010\n"
                  "dwStart+cbSize=0x100000008\n", 2, "0000-0xFFFF")},
        TLeseFall{"BlankAfterTheChecksum", ":0100000055AA \r\n", 0, 0xFF, 0, {}, "TCdiHexData::AuswertungIntelHex-Error",
                  "IntelHex-Record too short ':0100000055AA !\nName=\"\"\nInfo=\"\"\n"},
        TLeseFall{"IntelChecksum", ":0100000055AB\r\n", 0, 0xFF, 0, {}, "TCdiHexData::AuswertungIntelHex-Error",
                  "checksumme-error ':0100000055AB!\nName=\"\"\nInfo=\"\"\n"},
        TLeseFall{"IntelType03", ":040000031000FFF0FA\r\n", 0, 0xFF, 0, {}, "TCdiHexData::AuswertungIntelHex-Error",
                  "unknown code ':040000031000FFF0FA!\nName=\"\"\nInfo=\"\"\n"},
        TLeseFall{"S1CountThree", "S1031000EC\r\n", 0x1000, 0x10FF, 0, {}, "TCdiHexData::AuswertungS1-Error",
                  "Motorola-S1-Record too short 'S1031000EC'!"},
        TLeseFall{"S1Checksum", "S10410005597\r\n", 0x1000, 0x10FF, 0, {}, "TCdiHexData::AuswertungS1-Error",
                  "Motorola-S1-Record ChkSum-Error 'S10410005597'!"},
        TLeseFall{"S5", "S5030002FA\r\n", 0, 0xFF, 0, {}, "TCdiHexData::MakePatchData-Error",
                  "unknown Motorola-S not supported 'S5030002FA'!"},
        TLeseFall{"S2", "S2050100005544\r\n", 0, 0xFF, 0, {}, "TCdiHexData::MakePatchData-Error",
                  "unknown Motorola-S29 not supported 'S2050100005544'!"},
        TLeseFall{"NotHex", ":0G00000055AA\r\n", 0, 0xFF, 0, {}, "TCdiHexData::AuswertungIntelHex-Error",
                  "IntelHex-Record too short ':0G00000055AA!\nName=\"\"\nInfo=\"\"\n"}),
    [](const ::testing::TestParamInfo<TLeseFall>& info) { return std::string(info.param.sName); });

// Every record gives its byte count and its address above the base in force before it; an address
// record then sets the base, which only the next records see.
TEST_F(CdiHexData, EveryRecordGivesItsCountAndAddressAboveTheBase)
{
    TCdiHexData img(0, 0xFF, 0, 0xFF, 0);
    std::uint8_t a[512];
    std::uint32_t dwBase = 0;
    // dwAddr and n start with values that no record below yields, so an output left unwritten
    // would show.
    std::uint32_t dwAddr = 0x1234;
    int n = 7;
    // The return value tells the kinds apart: 0 for data, 1 for an address record, 2 for the end
    // record. The address reported is still 0, as the base 0x10000 (0x0001 shifted by 16) takes
    // effect only afterwards.
    EXPECT_EQ(img.AuswertungIntelHex(":020000040001F9", dwBase, dwAddr, n, a), 1);
    EXPECT_EQ(dwBase, 0x10000u);
    EXPECT_EQ(dwAddr, 0u);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(img.AuswertungIntelHex(":01001000559A", dwBase, dwAddr, n, a), 0);
    EXPECT_EQ(dwAddr, 0x10010u);
    EXPECT_EQ(n, 1);
    // Type 02 shifts its value by 4 bits: 0x1000 gives 0x10000, the same base that type 04 had
    // set. The reported address is therefore the old base plus the record's own 0.
    EXPECT_EQ(img.AuswertungIntelHex(":020000021000EC", dwBase, dwAddr, n, a), 1);
    EXPECT_EQ(dwAddr, 0x10000u);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(dwBase, 0x10000u);
    EXPECT_EQ(img.AuswertungIntelHex(":00002001DF", dwBase, dwAddr, n, a), 2);
    EXPECT_EQ(dwAddr, 0x10020u);
    EXPECT_EQ(n, 0);
}

TEST_F(CdiHexData, ChecksumResidueAppliesToIntelOnly)
{
    // The last argument is what an Intel record's bytes must add up to. 01 + 10 + 00 + 00 + 55 =
    // 66, so the usual checksum is 9A and with residue 1 it is 9B. The S1 record keeps its
    // ordinary 96.
    TCdiHexData img(0x1000, 0x10FF, 0, 0xFF, 0x01);
    auto s = Stream("S10410005596\r\n:01100000559B\r\n");
    ASSERT_TRUE(img.Read(s.get(), ""));
    // Both records write address 0x1000, hence a single flag.
    EXPECT_EQ(img.PatchAnzahl(), 1u);
    auto t = Stream(":01100000559A\r\n");
    Dialogs->Expect(IDOK, "TCdiHexData::AuswertungIntelHex-Error", "checksumme-error");
    EXPECT_NE(Fehler([&] { img.Read(t.get(), ""); }), "");
}

TEST_F(CdiHexData, MarkWithATrailingBlankIsNotTheSection)
{
    TCdiHexData img(0, 0xFF, 0, 0xFF, 0);
    // The mark is compared as a whole line, so the blank behind the bracket makes it a different
    // line and the section counts as missing.
    auto s = Stream("<UserSoftwareUPC> \r\n:0100000055AA\r\n");
    Dialogs->Expect(IDOK, "TCdiHexData::Read-Error", "<UserSoftwareUPC> not found!");
    EXPECT_NE(Fehler([&] { img.Read(s.get(), "UserSoftwareUPC"); }), "");
    // Without a Read, MakePatchData reads from the stream's start.
    auto t = Stream(":0100000055AA\r\n");
    ASSERT_TRUE(img.MakePatchData(t.get()));
    EXPECT_EQ(img.PatchAnzahl(), 1u);
}

// Every input is refused with E_ErrorStr after its box or read into the window (run under the
// sanitizers as well).
TEST(CdiHexDataFuzz, FuzzedRecordsAreRefusedOrReadInsideTheWindow)
{
    // Answers each box with OK and without a script, because how many of the random inputs fail is
    // not known beforehand. It is installed for the whole loop through the scope object below.
    struct TAllesOk : IUserDialogFace
    {
        int Show(TUserDialogRequest&) override { return IDOK; }
    };
    TUserDialogFaceScope Scope(std::make_shared<TAllesOk>());
    // The fixed seed makes a failure repeatable. The standard defines the sequence of mt19937, and
    // taking remainders avoids the distributions, whose results differ between libraries.
    std::mt19937 rng(4711);
    const char* aZeichen = "0123456789ABCDEF:S1249\r\n";
    const std::vector<std::string> aKeime = {":0100000055AA", ":02000004FFFFFC", ":10FFF800000102030405060708090A0B0C0D0E0F81",
                                             "S10410005596", "S1130FF8000102030405060708090A0B0C0D0E0FD8",
                                             ":020000021000EC"};
    for (int n = 0; n < 3000; ++n)
    {
        std::string s;
        for (int z = 0; z < 4; ++z)
        {
            std::string r = aKeime[rng() % aKeime.size()];
            // Zero to three characters are replaced, so some records stay valid and reach the code
            // behind the checksum. The 24 is the length of aZeichen and has to follow it; CR and
            // LF are among its characters and can break a record in two.
            for (int m = rng() % 4; m > 0; --m)
                r[rng() % r.size()] = aZeichen[rng() % 24];
            s += r + "\r\n";
        }
        TCdiHexData img(0x1000, 0x10FF, 0, 0xFF, 0);
        auto p = Stream(s);
        // Only E_ErrorStr counts as a refusal. Any other exception escapes and fails the test.
        try
        {
            img.Read(p.get(), "");
        }
        catch (const E_ErrorStr&)
        {
        }
        ASSERT_EQ(img.Size(), 0x100u);
    }
}

// --- writing ---------------------------------------------------------------------------------------

TEST_F(CdiHexData, WritesTheComputedRecords)
{
    // Only flagged bytes are written: two of the four give a record of length 2, with 02 + 01 + 02
    // = 05 and the checksum FB. The address needs no upper half, so no type 04 record precedes it.
    TCdiHexData zwei(0, 3, 0, 0xFF, 0);
    zwei.Insert(0, static_cast<std::uint8_t>(1));
    zwei.Insert(1, static_cast<std::uint8_t>(2));
    TMemoryStream s;
    ASSERT_TRUE(zwei.Write(&s, "", ""));
    EXPECT_EQ(Text(s), ":020000000102FB\r\n:00000001FF\r\n");

    // The window spans 0x20000. The first 16 bytes need the upper half 1; the second record starts
    // at 0x20000, so a type 04 record with 2 goes in front of it.
    TCdiHexData rand(0x1FFF0, 0x2000F, 0, 0xFF, 0);
    rand.SetPatchAllData();
    TMemoryStream r;
    ASSERT_TRUE(rand.Write(&r, "", ""));
    EXPECT_EQ(Text(r), ":020000040001F9\r\n:10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF11\r\n:020000040002F8\r\n"
                       ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\r\n:00000001FF\r\n");

    // An image without flags still gets its end record. The order is opening mark, heading line,
    // records, closing mark.
    TCdiHexData leer(0, 0xF, 0, 0xFF, 0);
    TMemoryStream l;
    ASSERT_TRUE(leer.Write(&l, "B", "SX Kopf"));
    EXPECT_EQ(Text(l), "<B>\r\nSX Kopf\r\n:00000001FF\r\n</B>\r\n");

    // The unflagged byte at 0x10 ends the run, so 0x11 gets a record of its own and the gap is not
    // padded with 0xFF.
    TCdiHexData luecke(0, 0x1F, 0, 0xFF, 0);
    for (std::uint32_t a = 0; a < 0x10; ++a)
        luecke.Insert(a, static_cast<std::uint8_t>(a));
    luecke.Insert(0x11, static_cast<std::uint8_t>(0x11));
    TMemoryStream g;
    ASSERT_TRUE(luecke.Write(&g, "", ""));
    EXPECT_EQ(Text(g), ":10000000000102030405060708090A0B0C0D0E0F78\r\n:0100110011DD\r\n:00000001FF\r\n");

    // The residue is added to every checksum, the end record's included: FB becomes FC and FF
    // wraps to 00.
    TCdiHexData eins(0, 3, 0, 0xFF, 0x01);
    eins.Insert(0, static_cast<std::uint8_t>(1));
    eins.Insert(1, static_cast<std::uint8_t>(2));
    TMemoryStream e;
    ASSERT_TRUE(eins.Write(&e, "", ""));
    EXPECT_EQ(Text(e), ":020000000102FC\r\n:0000000100\r\n");
    // Our reader with the same residue takes it back.
    TCdiHexData zurueck(0, 3, 0, 0xFF, 0x01);
    e.SetPosition(0);
    ASSERT_TRUE(zurueck.Read(&e, ""));
    EXPECT_EQ(Gepatcht(zurueck), Gepatcht(eins));
}

// Runs objcopy, srec_cat and srec_cmp through the shell, so these tests need the tools on the
// path. Each test has its own temporary directory, and the fixed file names used below cannot
// collide between runs in parallel.
class CdiHexWerkzeuge : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in the buffer it is given, so the template must be a
        // writable string. The final name is read back from it afterwards.
        std::string sVorlage = (std::filesystem::temp_directory_path() / "cdihex-XXXXXX").string();
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        Ordner = sVorlage;
    }
    void TearDown() override { std::filesystem::remove_all(Ordner); }

    std::string Pfad(const char* s) const { return (Ordner / s).string(); }
    // Binary mode keeps CR LF as written. The temporary stream closes at the end of the statement,
    // so the file is complete before a tool opens it.
    static void Schreibe(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static std::string Lies(const std::string& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        return o.str();
    }
    // Zero means success. A missing tool also yields a nonzero status from the shell; its message
    // is discarded together with the rest of the output.
    static int Aufruf(const std::string& s) { return std::system((s + " >/dev/null 2>&1").c_str()); }

    // Reads file sDatei whole into a window and answers the flagged bytes.
    std::map<std::uint32_t, std::uint8_t> LiesBild(const char* sDatei, std::uint32_t dwStart, std::uint32_t dwEnd)
    {
        TCdiHexData img(dwStart, dwEnd, 0, 0xFF, 0);
        auto s = Stream(Lies(Pfad(sDatei)));
        EXPECT_TRUE(img.Read(s.get(), "")) << sDatei;
        return Gepatcht(img);
    }

    std::filesystem::path Ordner;
};

TEST_F(CdiHexWerkzeuge, FixturesOfObjcopyAndSrecCatReadToTheSameMemory)
{
    std::string sBin;
    // The 32 bytes are placed at 0x1FFF0, 16 on each side of 0x20000, so a reader has to follow a
    // change of base in the middle of the data.
    for (int i = 0; i < 32; ++i)
        sBin += static_cast<char>(i);
    Schreibe(Pfad("in.bin"), sBin);
    // Only the section's address is moved, which leaves the start address at 0. Moving all
    // addresses would make objcopy write a type 03 record, and the reader refuses that type.
    ASSERT_EQ(Aufruf("objcopy -I binary -O ihex --change-section-address .data=0x1FFF0 " + Pfad("in.bin") + " " +
                     Pfad("t02.hex")),
              0);
    ASSERT_EQ(Aufruf("srec_cat " + Pfad("in.bin") + " -binary -offset 0x1FFF0 -o " + Pfad("t04.hex") +
                     " -intel -obs=16 -disable=exec-start-address"),
              0);
    // Two address bytes give S1 records. The data count is switched off because it would appear as
    // an S5 record, which the reader refuses.
    ASSERT_EQ(Aufruf("srec_cat " + Pfad("in.bin") + " -binary -offset 0x116 -o " + Pfad("s1.srec") +
                     " -Motorola -address-length=2 -obs=16 -disable=data-count"),
              0);
    // These checks guard the test itself: a tool version that chose another record type would let
    // the comparisons below pass without covering the intended one.
    EXPECT_NE(Lies(Pfad("t02.hex")).find(":02000002"), std::string::npos) << "objcopy wrote no type 02 record";
    EXPECT_NE(Lies(Pfad("t04.hex")).find(":02000004"), std::string::npos) << "srec_cat wrote no type 04 record";
    const std::string sS1 = Lies(Pfad("s1.srec"));
    EXPECT_EQ(sS1.rfind("S0", 0), 0u);
    EXPECT_EQ(sS1.find("S9"), std::string::npos);
    EXPECT_EQ(sS1.find("S5"), std::string::npos);

    EXPECT_EQ(LiesBild("t02.hex", 0x1FF00, 0x200FF), Folge(0x1FFF0, 32));
    EXPECT_EQ(LiesBild("t04.hex", 0x1FF00, 0x200FF), Folge(0x1FFF0, 32));
    EXPECT_EQ(LiesBild("s1.srec", 0x116, 0x1FA), Folge(0x116, 32));
}

TEST_F(CdiHexWerkzeuge, RecordsOfTheToolsThatWeRefuse)
{
    Schreibe(Pfad("in.bin"), std::string(32, '\x5A'));
    // --change-addresses moves the start address too, so a type 03 record appears: segment 0x1000
    // and offset 0xFFF0, that is 0x10000 + 0xFFF0 = 0x1FFF0.
    ASSERT_EQ(Aufruf("objcopy -I binary -O ihex --change-addresses 0x1FFF0 " + Pfad("in.bin") + " " + Pfad("t03.hex")), 0);
    ASSERT_NE(Lies(Pfad("t03.hex")).find(":040000031000FFF0FA"), std::string::npos);
    ASSERT_EQ(Aufruf("srec_cat " + Pfad("in.bin") + " -binary -offset 0x116 -o " + Pfad("s5.srec") +
                     " -Motorola -address-length=2 -obs=16"),
              0);
    ASSERT_NE(Lies(Pfad("s5.srec")).find("S5030002FA"), std::string::npos);
    ASSERT_EQ(Aufruf("srec_cat " + Pfad("in.bin") + " -binary -offset 0x116 -o " + Pfad("s2.srec") +
                     " -Motorola -address-length=3 -obs=16"),
              0);
    const std::string sS2 = Lies(Pfad("s2.srec"));
    // Takes the first S2 line, from behind its preceding line feed up to the next one. This relies
    // on another record, the S0 header, standing before it. The report quotes the record, so the
    // expected text has to be taken from the tool's output.
    const std::string sErstes = sS2.substr(sS2.find("\nS2") + 1, sS2.find('\n', sS2.find("\nS2") + 1) - sS2.find("\nS2") - 1);
    // The report shows the record without its line end, so a CR left from CR LF is removed.
    const std::string sS2Zeile = sErstes.back() == '\r' ? sErstes.substr(0, sErstes.size() - 1) : sErstes;

    struct
    {
        const char* sDatei;
        std::uint32_t dwStart, dwEnd;
        std::string sCaption, sKopf;
    } aFaelle[] = {
        {"t03.hex", 0x1FF00, 0x200FF, "TCdiHexData::AuswertungIntelHex-Error",
         "unknown code ':040000031000FFF0FA!\nName=\"\"\nInfo=\"\"\n"},
        {"s5.srec", 0x116, 0x1FA, "TCdiHexData::MakePatchData-Error", "unknown Motorola-S not supported 'S5030002FA'!"},
        {"s2.srec", 0x116, 0x1FA, "TCdiHexData::MakePatchData-Error",
         "unknown Motorola-S29 not supported '" + sS2Zeile + "'!"},
    };
    for (const auto& f : aFaelle)
    {
        Dialogs->Expect(IDOK, f.sCaption.c_str());
        TCdiHexData img(f.dwStart, f.dwEnd, 0, 0xFF, 0);
        auto s = Stream(Lies(Pfad(f.sDatei)));
        EXPECT_EQ(Kopf(Fehler([&] { img.Read(s.get(), ""); })), f.sKopf) << f.sDatei;
    }
}

TEST_F(CdiHexWerkzeuge, ToolsReadWhatWeWrite)
{
    // The run starts at 0x1FFF8, so its 16 bytes pass 0x20000 after the eighth. The writer neither
    // aligns records nor splits them there: one record under base 0x10000 carries all, and its
    // last eight bytes belong at 0x20000 to 0x20007. The tools must place them there too.
    TCdiHexData lauf(0x1FFF0, 0x2000F, 0, 0xFF, 0);
    for (std::uint32_t i = 0; i < 16; ++i)
        lauf.Insert(0x1FFF8 + i, static_cast<std::uint8_t>(i));
    TMemoryStream s;
    ASSERT_TRUE(lauf.Write(&s, "", ""));
    EXPECT_EQ(Text(s), ":020000040001F9\r\n:10FFF800000102030405060708090A0B0C0D0E0F81\r\n:00000001FF\r\n");

    // Images with gaps, across 64 KiB boundaries, and the all-flagged window; each read back by
    // objcopy (gap-filled binary) and compared by srec_cmp with a reference of the flagged bytes.
    TCdiHexData luecken(0xFF00, 0x100FF, 0, 0xFF, 0);
    // Every address divisible by 7 stays out, so runs are at most six bytes long. One of them,
    // from 0xFFFF to 0x10004, crosses the 64 KiB boundary.
    for (std::uint32_t a = 0xFFE0; a < 0x10030; ++a)
        if (a % 7 != 0)
            luecken.Insert(a, static_cast<std::uint8_t>(a * 3));
    TCdiHexData voll(0x1FFF0, 0x2000F, 0, 0xFF, 0);
    voll.SetPatchAllData();
    for (TCdiHexData* p : {&lauf, &luecken, &voll})
    {
        TMemoryStream t;
        ASSERT_TRUE(p->Write(&t, "", ""));
        Schreibe(Pfad("ours.hex"), Text(t));
        const auto soll = Gepatcht(*p);
        ASSERT_EQ(Aufruf("objcopy -I ihex -O binary --gap-fill 0xEE " + Pfad("ours.hex") + " " + Pfad("ours.bin")), 0);
        const std::string sBin = Lies(Pfad("ours.bin"));
        // objcopy starts the binary at the lowest address present, so byte i belongs to dwErstes +
        // i, and the size spans from the first to the last flagged byte. The map must not be empty
        // here; each of the three images has flags.
        const std::uint32_t dwErstes = soll.begin()->first;
        ASSERT_EQ(sBin.size(), soll.rbegin()->first - dwErstes + 1);
        for (std::uint32_t i = 0; i < sBin.size(); ++i)
        {
            const auto it = soll.find(dwErstes + i);
            // A gap and a data byte 0xEE look the same in the binary: luecken holds 0xEE at
            // 0xFFFA, since 0xFFFA * 3 ends in EE. The comparison with the reference file settles
            // which addresses are really present.
            ASSERT_EQ(static_cast<std::uint8_t>(sBin[i]), it == soll.end() ? 0xEE : it->second) << std::hex << dwErstes + i;
        }
        // The reference: one record per flagged byte, each behind its own address record.
        std::string sRef;
        for (auto [a, b] : soll)
        {
            char z[64];
            // Sums count, both address bytes and data, and takes the two's complement. For address
            // 0x1FFF8 and byte 0 that is 01 + FF + F8 = 1F8, so the checksum is 08. The outer mask
            // turns 0x100 into 00 when the sum's low byte is zero.
            std::snprintf(z, sizeof z, ":01%04X00%02X%02X\n", a & 0xFFFF, b,
                          static_cast<unsigned>((0x100 - ((1 + (a >> 8 & 0xFF) + (a & 0xFF) + b) & 0xFF)) & 0xFF));
            char e[32];
            const unsigned hi = a >> 16;
            // The 6 is the record's length 02 plus its type 04. With an upper half of 1 the sum is
            // 7 and the checksum F9.
            std::snprintf(e, sizeof e, ":02000004%04X%02X\n", hi,
                          static_cast<unsigned>((0x100 - ((6 + (hi >> 8) + (hi & 0xFF)) & 0xFF)) & 0xFF));
            sRef += std::string(e) + z;
        }
        Schreibe(Pfad("ref.hex"), sRef + ":00000001FF\n");
        // srec_cmp compares memory, not text, so the different grouping into records does not
        // matter. On a mismatch the written file is printed.
        EXPECT_EQ(Aufruf("srec_cmp " + Pfad("ours.hex") + " -intel " + Pfad("ref.hex") + " -intel"), 0) << Text(t);
    }
}

} // namespace
