// Memory image and hex files: the record reader's edge cases as a table, the writer byte for byte,
// objcopy and srecord as independent readers and writers, offset windows, and a fuzzed reader.
#include "EZielsystem.h"
#include "Ets2Protocol.h"
#include "THexFileData.h"
#include "TSynthBeschreibung.h"
#include "ZsBusTest.h"

#include <gtest/gtest.h>

#include <string_view>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

using namespace KavUlvoZielsystem;

namespace {

std::unique_ptr<TMemoryStream> Stream(const std::string& s)
{
    auto p = std::make_unique<TMemoryStream>();
    p->WriteBuffer(s.data(), static_cast<int>(s.size()));
    p->SetPosition(0);
    return p;
}

std::string Text(TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// The detail of the EZielsystem fn throws, "" when it throws none.
std::string Detail(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const EZielsystem& e)
    {
        return e.sDetail.str();
    }
    return "";
}

std::map<std::uint32_t, std::uint8_t> Gepatcht(const THexFileData& img)
{
    std::map<std::uint32_t, std::uint8_t> m;
    for (std::uint64_t a = img.dwAddrStart; a <= img.dwAddrEnd; ++a)
        if (img.GetPatch(static_cast<std::uint32_t>(a)))
            m[static_cast<std::uint32_t>(a)] = img.GetData(static_cast<std::uint32_t>(a));
    return m;
}

// One row of the reader's edge cases: a section's records, a window, and what the image holds after
// reading (patched bytes) or the beginning of the refusal's detail.
struct RecLeseFall
{
    const char* sName;
    std::string sText;
    std::uint32_t dwStart, dwEnd;
    std::map<std::uint32_t, std::uint8_t> Erwartet;
    const char* sFehler;
};

void PrintTo(const RecLeseFall& f, std::ostream* os) { *os << f.sName; }

class HexLesen : public ::testing::TestWithParam<RecLeseFall>
{
};

TEST_P(HexLesen, ReadsOrRefuses)
{
    const RecLeseFall& f = GetParam();
    THexFileData img(f.dwStart, f.dwEnd, 0, 0x00, 0);
    auto s = Stream("<S>\r\n" + f.sText);
    const std::string sDetail = Detail([&] { img.Read(s.get(), "S", "", nullptr); });
    if (f.sFehler)
    {
        EXPECT_EQ(sDetail.rfind(f.sFehler, 0), 0u) << sDetail;
        return;
    }
    EXPECT_EQ(sDetail, "");
    EXPECT_EQ(Gepatcht(img), f.Erwartet);
    // Unpatched bytes read as 0xFF, whatever the fill byte is.
    for (std::uint64_t a = img.dwAddrStart; a <= img.dwAddrEnd; ++a)
    {
        if (!img.GetPatch(static_cast<std::uint32_t>(a)))
        {
            ASSERT_EQ(img.GetData(static_cast<std::uint32_t>(a)), 0xFF);
        }
    }
}

std::string Rec255()
{
    std::string s = ":FF000000";
    unsigned sum = 0xFF;
    for (int i = 0; i < 255; ++i)
    {
        char a[3];
        std::snprintf(a, sizeof a, "%02X", i);
        s += a;
        sum += i;
    }
    char a[3];
    std::snprintf(a, sizeof a, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return s + a + "\r\n";
}

std::map<std::uint32_t, std::uint8_t> Folge(std::uint32_t a, int n)
{
    std::map<std::uint32_t, std::uint8_t> m;
    for (int i = 0; i < n; ++i)
        m[a + i] = static_cast<std::uint8_t>(i);
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, HexLesen,
    ::testing::Values(
        RecLeseFall{"NoRecords", "", 0, 0xFF, {}, nullptr},
        RecLeseFall{"CrLfAndLf", ":0100000055AA\r\n:010001006698\n", 0, 0xFF, {{0, 0x55}, {1, 0x66}}, nullptr},
        RecLeseFall{"LastLineWithoutLineFeed", ":0100000055AA", 0, 0xFF, {{0, 0x55}}, nullptr},
        RecLeseFall{"Record255Bytes", Rec255(), 0, 0xFFF, Folge(0, 255), nullptr},
        RecLeseFall{"EndRecordEndsReading", ":00000001FF\r\n:0100000055AA\r\n", 0, 0xFF, {}, nullptr},
        RecLeseFall{"Type02Segment", ":020000021000EC\r\n:0100000055AA\r\n", 0x10000, 0x100FF, {{0x10000, 0x55}},
                    nullptr},
        RecLeseFall{"Type04Linear", ":020000040001F9\r\n:0100000055AA\r\n", 0x10000, 0x100FF, {{0x10000, 0x55}},
                    nullptr},
        RecLeseFall{"S1AndS9", "S00600004844521B\r\nS10410005596\r\nS9030000FC\r\nS10410015595\r\n", 0x1000, 0x10FF,
                    {{0x1000, 0x55}}, nullptr},
        RecLeseFall{"SXLineSkipped", "SX 1.0\r\nS10410005596\r\n", 0x1000, 0x10FF, {{0x1000, 0x55}}, nullptr},
        RecLeseFall{"LengthFieldDoesNotMatch", ":0200000055A9\r\n", 0, 0xFF, {}, "IntelHex-Record too short '"},
        RecLeseFall{"TooShort", ":000000\r\n", 0, 0xFF, {}, "IntelHex-Record too short '"},
        RecLeseFall{"ChecksumWrong", ":0100000055AB\r\n", 0, 0xFF, {}, "checksumme-error '"},
        RecLeseFall{"Type03Refused", ":0400000300001000E9\r\n", 0, 0xFF, {}, "unknown code '"},
        RecLeseFall{"Type05Refused", ":0400000500001000E7\r\n", 0, 0xFF, {}, "unknown code '"},
        RecLeseFall{"S5Refused", "S5030001FB\r\n", 0, 0xFF, {}, "unknown Motorola-S not supported '"},
        RecLeseFall{"S2Refused", "S2050100005544\r\n", 0, 0xFF, {}, "unknown Motorola-S29 not supported '"},
        RecLeseFall{"S1ChecksumWrong", "S10410005597\r\n", 0x1000, 0x10FF, {}, "Motorola-S1-Record ChkSum-Error '"},
        RecLeseFall{"BelowWindow", ":0100000055AA\r\n", 0x10, 0xFF, {}, "Hex-Addr lower than Buffer-Start!\n"},
        RecLeseFall{"AboveWindow", ":0200FF00556644\r\n", 0, 0xFF, {}, "Hex-Data bigger than Buffer-Size!\n"},
        // 0xFFFFFFF8 + 16 wraps to 7 in 32 bits, which lies "inside" a window at 0.
        RecLeseFall{"RecordWrappingTheAddressSpace",
                    ":02000004FFFFFC\r\n:10FFF800000102030405060708090A0B0C0D0E0F81\r\n", 0, 0xFFFF, {},
                    "Hex-Data bigger than Buffer-Size!\n"}),
    [](const ::testing::TestParamInfo<RecLeseFall>& info) { return std::string(info.param.sName); });

TEST(HexFileData, WindowOfOneByteAndRefusedWindow)
{
    THexFileData img(0x200, 0x200, 0, 0xFF, 0);
    EXPECT_EQ(img.Size(), 1u);
    EXPECT_EQ(Detail([] { THexFileData(0x201, 0x200, 0, 0xFF, 0); }), "dwOrgEnd=0x000200 < dwOrgStart=0x000201");
    EXPECT_NE(Detail([&] { img.GetData(0x201); }).find("dwAddr > dwAddrEnd"), std::string::npos);
    EXPECT_NE(Detail([&] { img.GetData(0x1FF); }).find("dwAddr < dwAddrStart"), std::string::npos);
    // A range that leaves the window is refused with the check's own detail, as the system words it.
    EXPECT_EQ(Detail([&] { img.ClrPatchForData(0xFF, 0x201, 0x201); }), "dwAddrVon < dwAddrEnd");
    EXPECT_EQ(Detail([&] { img.ClrPatchForData(0xFF, 0x200, 0x201); }), "dwAddrBis < dwAddrEnd");
}

// A buffer laid out over the window: the position of an address in it, null for no buffer, and the
// byte accesses' refusals outside the window.
TEST(HexFileData, PointerIntoABufferOverTheWindow)
{
    THexFileData img(0x200, 0x2FF, 0, 0xFF, 0);
    EXPECT_EQ(img.GetPointer(static_cast<std::uint8_t*>(nullptr), 0x203), nullptr);
    EXPECT_EQ(img.GetPointer(img.Data(), 0x203), img.Data() + 3);
    EXPECT_EQ(img.GetPointer(img.Patch(), 0x2FF), img.Patch() + 0xFF);
    EXPECT_EQ(Detail([&] { img.GetPointer(img.Data(), 0x1FF); }).rfind("* dwAddr < dwAddrStart *", 0), 0u);
    EXPECT_EQ(Detail([&] { img.GetPointer(img.Data(), 0x300); }).rfind("* dwAddr > dwAddrEnd *", 0), 0u);
}

// A stream that refuses the n-th line beginning with a given record start.
class TZeileVerweigert : public TMemoryStream
{
public:
    TZeileVerweigert(const char* sAnfang, int nWelche) : m_sAnfang(sAnfang), m_nWelche(nWelche) {}
    int Write(const void* pBuffer, int nCount) override
    {
        if (std::string_view(static_cast<const char*>(pBuffer), std::size_t(nCount)).rfind(m_sAnfang, 0) == 0 &&
            ++m_nGesehen == m_nWelche)
            return 0;
        return TMemoryStream::Write(pBuffer, nCount);
    }

private:
    std::string_view m_sAnfang;
    int m_nWelche;
    int m_nGesehen = 0;
};

// A line the stream refuses, a data record or an extended address, ends the writing with false: no
// later record and no end record follow, so the image cannot pass as written whole.
TEST(HexFileData, ARefusedRecordLineEndsTheWritingWithFalse)
{
    THexFileData img(0, 0x1FFFF, 0, 0xFF, 0);
    for (std::uint32_t a = 0; a < 48; ++a)
        img.Insert(a, static_cast<std::uint8_t>(a));
    img.Insert(0x10000, std::uint8_t{0x55});
    const std::string sErster = "<S>\r\n:10000000000102030405060708090A0B0C0D0E0F78\r\n";
    TZeileVerweigert Daten(":10", 2);
    EXPECT_FALSE(img.Write(&Daten, "S", "", "", nullptr));
    EXPECT_EQ(Text(Daten), sErster);
    TZeileVerweigert Adresse(":02000004", 1);
    EXPECT_FALSE(img.Write(&Adresse, "S", "", "", nullptr));
    EXPECT_EQ(Text(Adresse).rfind(sErster, 0), 0u);
    EXPECT_EQ(Text(Adresse).find(":01000000"), std::string::npos) << "no record under the old base";
    EXPECT_EQ(Text(Adresse).find(":00000001"), std::string::npos);
}

TEST(HexFileData, MissingSectionNamesIt)
{
    THexFileData img(0, 0xFF, 0, 0xFF, 0);
    auto s = Stream("<A>\r\n</A>\r\n");
    EXPECT_EQ(Detail([&] { img.Read(s.get(), "B", "", nullptr); }), "THexFileData::Read: <B> not found!");
}

// An S1 record outside the window: the detail ends with the record line.
TEST(HexFileData, S1OutsideTheWindowEndsWithItsLine)
{
    THexFileData img(0x1000, 0x10FF, 0, 0xFF, 0);
    auto s = Stream("S1040FF0AA52\r\n");
    EXPECT_EQ(Detail([&] { img.Read(s.get(), "", "", nullptr); }),
              "S1-Addr lower than Buffer-Start!\nBuffer[0x1000-0x10FF]\nS1040FF0AA52");
    auto t = Stream("S105110055662E\r\n");
    EXPECT_EQ(Detail([&] { img.Read(t.get(), "", "", nullptr); }),
              "S1-Data bigger than Buffer-Size!\nBuffer[0x1000-0x10FF]\nS105110055662E");
}

// A record fault's detail: the record, the image's name and info; no line number. The temporary
// image of ReadAdd is named "AddData: " with the image's name and info.
TEST(HexFileData, RecordFaultDetails)
{
    THexFileData img(0, 0xFF, 0, 0xFF, 0);
    img.sName = "N";
    auto s = Stream("<A>\r\n</A>\r\n<B>\r\n:0100000055AA\r\n\r\n:0100010066AB\r\n</B>\r\n");
    EXPECT_EQ(Detail([&] { img.Read(s.get(), "B", "", nullptr); }),
              "checksumme-error ':0100010066AB!\nName=\"N\"\nInfo=\"\"\n");
    EXPECT_EQ(Detail([&] { img.ReadAdd(s.get(), "B", "", nullptr); }),
              "checksumme-error ':0100010066AB!\nName=\"AddData: N\"\nInfo=\"AddData: \"\n");
    img.sInfo = "I";
    EXPECT_EQ(Detail([&] { img.ReadAdd(s.get(), "B", "", nullptr); }),
              "checksumme-error ':0100010066AB!\nName=\"AddData: N\"\nInfo=\"AddData: I\"\n");
    img.sInfo = "";
    auto s1 = Stream("S10410005596\r\nS10410005597\r\n");
    THexFileData img1(0x1000, 0x10FF, 0, 0xFF, 0);
    EXPECT_EQ(Detail([&] { img1.Read(s1.get(), "", "", nullptr); }),
              "Motorola-S1-Record ChkSum-Error 'S10410005597'!");
    std::uint32_t dwBase = 0, dwAddr = 0;
    int n = 0;
    std::uint8_t a[256];
    EXPECT_EQ(Detail([&] { img.AuswertungIntelHex(":0100000055AB", dwBase, dwAddr, n, a); }),
              "checksumme-error ':0100000055AB!\nName=\"N\"\nInfo=\"\"\n");
}

TEST(HexFileData, WritesTheComputedRecords)
{
    THexFileData img(0, 0x1FFFF, 0, 0xFF, 0);
    img.Insert(0x10000, static_cast<std::uint8_t>(0x55));
    TMemoryStream s;
    ASSERT_TRUE(img.Write(&s, "S", "", "", nullptr));
    EXPECT_EQ(Text(s), "<S>\r\n:020000040001F9\r\n:0100000055AA\r\n:00000001FF\r\n</S>\r\n");

    THexFileData img17(0x100, 0x1FF, 0, 0xFF, 0);
    for (int i = 0; i < 17; ++i)
        img17.Insert(0x100 + i, static_cast<std::uint8_t>(i));
    TMemoryStream s17;
    ASSERT_TRUE(img17.Write(&s17, "", "", "", nullptr));
    EXPECT_EQ(Text(s17), ":10010000000102030405060708090A0B0C0D0E0F77\r\n:0101100010DE\r\n:00000001FF\r\n");
}

// --- independent readers and writers -----------------------------------------------------------

class HexWerkzeuge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "hex-XXXXXX").string();
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        Ordner = sVorlage;
    }
    void TearDown() override { std::filesystem::remove_all(Ordner); }

    std::string Pfad(const char* s) const { return (Ordner / s).string(); }
    static void Schreibe(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static std::string Lies(const std::string& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        return o.str();
    }
    static int Aufruf(const std::string& s) { return std::system((s + " >/dev/null 2>&1").c_str()); }

    std::filesystem::path Ordner;
};

TEST_F(HexWerkzeuge, ObjcopyAndSrecCmpReadOurFile)
{
    // Bytes on both sides of a 64 KiB boundary and a gap.
    THexFileData img(0xFF00, 0x100FF, 0, 0xFF, 0);
    std::map<std::uint32_t, std::uint8_t> soll;
    for (std::uint32_t a = 0xFFE0; a < 0x10030; ++a)
        if (a != 0xFFF7)
            soll[a] = static_cast<std::uint8_t>(a * 7);
    for (auto [a, b] : soll)
        img.Insert(a, b);
    TMemoryStream s;
    ASSERT_TRUE(img.Write(&s, "", "", "", nullptr));
    Schreibe(Pfad("ours.hex"), Text(s));
    Schreibe(Pfad("ref.hex"), ZsTest::TSynthBeschreibung::IntelHex(soll));

    ASSERT_EQ(Aufruf("srec_cmp " + Pfad("ours.hex") + " -intel " + Pfad("ref.hex") + " -intel"), 0) << Text(s);
    ASSERT_EQ(Aufruf("objcopy -I ihex -O binary --gap-fill 0xEE " + Pfad("ours.hex") + " " + Pfad("ours.bin")), 0);
    const std::string sBin = Lies(Pfad("ours.bin"));
    ASSERT_EQ(sBin.size(), 0x10030u - 0xFFE0u);
    for (std::uint32_t a = 0xFFE0; a < 0x10030; ++a)
        EXPECT_EQ(static_cast<std::uint8_t>(sBin[a - 0xFFE0]), a == 0xFFF7 ? 0xEE : soll[a]) << std::hex << a;
}

TEST_F(HexWerkzeuge, FixturesOfObjcopyAndSrecCatReadToTheSameMemory)
{
    std::string sBin;
    for (int i = 0; i < 40; ++i)
        sBin += static_cast<char>(0x30 + i);
    Schreibe(Pfad("in.bin"), sBin);
    ASSERT_EQ(Aufruf("objcopy -I binary -O ihex --change-section-address .data=0x1FFF0 " + Pfad("in.bin") + " " +
                     Pfad("t02.hex")),
              0);
    ASSERT_EQ(Aufruf("srec_cat " + Pfad("in.bin") + " -binary -offset 0x1FFF0 -o " + Pfad("t04.hex") + " -intel"), 0);
    ASSERT_EQ(Aufruf("objcopy -I binary -O srec --change-section-address .data=0x1000 " + Pfad("in.bin") + " " +
                     Pfad("s19.srec")),
              0);
    EXPECT_NE(Lies(Pfad("t02.hex")).find(":02000002"), std::string::npos) << "objcopy wrote no type 02 record";
    EXPECT_NE(Lies(Pfad("t04.hex")).find(":02000004"), std::string::npos) << "srec_cat wrote no type 04 record";
    const std::string sS19 = Lies(Pfad("s19.srec"));
    EXPECT_EQ(sS19.rfind("S0", 0), 0u);
    EXPECT_NE(sS19.find("S9"), std::string::npos);

    for (const char* sDatei : {"t02.hex", "t04.hex"})
    {
        THexFileData img(0x1FF00, 0x200FF, 0, 0x00, 0);
        auto s = Stream(Lies(Pfad(sDatei)));
        ASSERT_TRUE(img.Read(s.get(), "", "", nullptr)) << sDatei;
        EXPECT_EQ(img.PatchAnzahl(), 40u) << sDatei;
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(img.GetData(0x1FFF0 + i), 0x30 + i) << sDatei;
    }
    THexFileData img(0x1000, 0x10FF, 0, 0x00, 0);
    auto s = Stream(sS19);
    ASSERT_TRUE(img.Read(s.get(), "", "", nullptr));
    EXPECT_EQ(img.PatchAnzahl(), 40u);
    EXPECT_EQ(img.GetData(0x1027), 0x30 + 39);
}

// --- offset windows ------------------------------------------------------------------------------

// The copy and the temporary image of ReadAdd lie over the original's window; built from the moved
// window they would lie dwOffset higher.
TEST(HexFileData, DupAndReadAddKeepTheWindowOfAnOffsetImage)
{
    THexFileData img(0x100, 0x1FF, 0x1000, 0xFF, 0);
    ASSERT_EQ(img.dwAddrStart, 0x1100u);
    img.Insert(0x1105, static_cast<std::uint8_t>(0x42));
    std::unique_ptr<THexFileData> pDup(img.Dup());
    EXPECT_EQ(pDup->dwAddrStart, 0x1100u);
    EXPECT_EQ(pDup->dwAddrEnd, 0x11FFu);
    EXPECT_TRUE(pDup->GetPatch(0x1105));
    EXPECT_EQ(pDup->GetData(0x1105), 0x42);

    auto s = Stream("<S>\r\n:01110000AA44\r\n</S>\r\n");
    ASSERT_TRUE(img.ReadAdd(s.get(), "S", "", nullptr));
    EXPECT_EQ(img.GetData(0x1100), 0xAA);
    EXPECT_EQ(img.PatchAnzahl(), 2u);
}

// --- the user's abort -----------------------------------------------------------------------------

// The abort is asked before every line read is handled and every byte written or added, from ETS2's
// notice that the link keeps: an abort that comes while one line (one byte) is handled stops the
// pass before the next, with the clock standing still (no 100 ms of the progress schedule pass).
class HexAbbruch : public ZsTest::ZsBusTest
{
protected:
    // A facade with its own meter, aborted while the pass shows its first progress text.
    std::unique_ptr<TZielsystem> Facade()
    {
        Umgebung.Meter().SetAbortFlag(false);
        auto z = Neu();
        z->ggfInitEIB();
        m_bScharf = true;
        Umgebung.Meter().SetTraceSink([this](const AnsiString& sZeile) {
            if (m_bScharf && sZeile.Pos("text2 ") == 1)
            {
                m_bScharf = false;
                Umgebung.Meter().SetAbortFlag(true);
            }
        });
        return z;
    }
    // The texts the meter showed last on its line 1.
    std::string Text1()
    {
        std::string s;
        for (const AnsiString& t : Umgebung.Meter().GetTrace())
            if (t.Pos("text1 ") == 1)
                s = t.str();
        return s;
    }
    void TearDown() override { Umgebung.Meter().SetTraceSink(nullptr); }

    bool m_bScharf = false;
};

TEST_F(HexAbbruch, AnAbortWhileALineOrByteIsHandledStopsBeforeTheNext)
{
    const std::map<std::uint32_t, std::uint8_t> Erstes{{0, 0x11}};
    const std::string sRecords = ":0100000011EE\r\n:0100010022DC\r\n:0100020033CA\r\n:00000001FF\r\n";
    // The facade aborts at the first line the pass reads, whether a record or a line of the section
    // search; the pass stops when the second line is read, before handling it.
    const struct
    {
        const char* sFall;
        const char* sAbschnitt;
        std::string sText;
        std::map<std::uint32_t, std::uint8_t> Eingetragen;
        std::size_t nStehtBei;   // the stream's position when the pass stops
    } Lesen[] = {
        {"in the records of a stream without sections", "", sRecords, Erstes, 2 * 15},
        {"on the section's header", "S", "<S>\r\n" + sRecords + "</S>\r\n", {}, 5 + 15},
        {"while earlier sections are passed", "S", "<A>\r\n" + sRecords + "</A>\r\n<S>\r\n" + sRecords + "</S>\r\n",
         {}, 5 + 15},
    };
    for (const auto& f : Lesen)
    {
        SCOPED_TRACE(f.sFall);
        auto z = Facade();
        THexFileData img(0, 0xFF, 0, 0xFF, 0);
        auto s = Stream(f.sText);
        EXPECT_THROW(img.Read(s.get(), f.sAbschnitt, "Lesen", z.get()), EBenutzerAbbruch);
        EXPECT_EQ(Gepatcht(img), f.Eingetragen) << "no line after the first is handled";
        EXPECT_EQ(static_cast<std::size_t>(s->Position()), f.nStehtBei) << "no line after the second is read";
        EXPECT_TRUE(Text1().ends_with(" Abbruch durch Benutzer")) << Text1();
    }
    THexFileData Quelle(0, 0xFF, 0, 0xFF, 0);
    for (std::uint8_t b : {0x11, 0x22, 0x33})
        Quelle.Insert(static_cast<std::uint32_t>(b / 0x11 - 1), b);
    {
        auto z = Facade();
        THexFileData img(0, 0xFF, 0, 0xFF, 0);
        EXPECT_THROW(img.Add(Quelle, "Hinzu", z.get()), EBenutzerAbbruch);
        EXPECT_EQ(Gepatcht(img), Erstes) << "the second byte is not added";
    }
    {
        auto z = Facade();
        auto s = Stream("");
        EXPECT_FALSE(Quelle.Write(s.get(), "S", "", "Schreiben", z.get()));
        EXPECT_EQ(Text(*s), "<S>\r\n") << "no record of the bytes walked";
    }
    // Without an abort each pass runs through.
    Umgebung.Meter().SetTraceSink(nullptr);
    Umgebung.Meter().SetAbortFlag(false);
    auto z = Neu();
    z->ggfInitEIB();
    auto s = Stream("");
    ASSERT_TRUE(Quelle.Write(s.get(), "S", "", "Schreiben", z.get()));
    THexFileData img(0, 0xFF, 0, 0xFF, 0);
    ASSERT_TRUE(img.Read(s.get(), "S", "Lesen", z.get()));
    EXPECT_EQ(Gepatcht(img), Gepatcht(Quelle));
}

TEST(HexFileData, PatchAbgleichMarksWhatDiffers)
{
    THexFileData alt(0, 0xF, 0, 0xFF, 0), neu(0, 0xF, 0, 0xFF, 0);
    alt.Insert(1, static_cast<std::uint8_t>(0x11));   // only in the old image: marked, its byte is the fill
    alt.Insert(2, static_cast<std::uint8_t>(0x22));
    neu.Insert(2, static_cast<std::uint8_t>(0x22));   // equal: unmarked
    neu.Insert(3, static_cast<std::uint8_t>(0x33));   // only in the new: marked
    ASSERT_TRUE(neu.PatchAbgleich(&alt));
    EXPECT_EQ(Gepatcht(neu), (std::map<std::uint32_t, std::uint8_t>{{1, 0xFF}, {3, 0x33}}));

    THexFileData leer(0, 0xF, 0, 0xFF, 0), neu2(0, 0xF, 0, 0xFF, 0);
    neu2.Insert(2, static_cast<std::uint8_t>(0xFF));
    ASSERT_TRUE(neu2.PatchAbgleich(&leer));
    EXPECT_EQ(neu2.PatchAnzahl(), 1u);
}

// The merges, the big-endian word, the segment for ETS2, and the refusals of the operations that the
// reading does not reach, each with its own detail and the target system's texts.
TEST(HexFileData, MergesSegmentAndRefusals)
{
    THexFileData hier(0x200, 0x20F, 0, 0xFF, 0), dort(0x200, 0x20F, 0, 0xFF, 0);
    hier.Insert(0x200, static_cast<std::uint8_t>(0x11));
    hier.Insert(0x201, static_cast<std::uint8_t>(0x22));
    dort.Insert(0x201, static_cast<std::uint8_t>(0x99));   // set here with another byte: counted
    dort.Insert(0x202, static_cast<std::uint16_t>(0xA1B2));
    EXPECT_EQ(hier.Insert(dort), 1u);
    EXPECT_EQ(Gepatcht(hier),
              (std::map<std::uint32_t, std::uint8_t>{{0x200, 0x11}, {0x201, 0x99}, {0x202, 0xA1}, {0x203, 0xB2}}));

    THexFileData teil(0x200, 0x20F, 0, 0xFF, 0);
    teil.Insert(dort, 0x202, 2);   // address-based: only the range given
    EXPECT_EQ(Gepatcht(teil), (std::map<std::uint32_t, std::uint8_t>{{0x202, 0xA1}, {0x203, 0xB2}}));

    EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT seg;
    seg.wKind = 7;
    std::vector<std::uint8_t> vData, vMask;
    teil.MakeSegmentDataUndMask(seg, vData, vMask);
    EXPECT_EQ(seg.wKind, 7);
    EXPECT_EQ(seg.dwStart, 0x200u);
    EXPECT_EQ(seg.dwEnd, 0x20Fu);
    ASSERT_EQ(vMask.size(), 16u);
    EXPECT_EQ(seg.pData, vData.data());
    EXPECT_EQ(seg.pMask, vMask.data());
    EXPECT_EQ(vData[2], 0xA1);
    EXPECT_EQ(vData[0], 0xFF);
    EXPECT_EQ(vMask, (std::vector<std::uint8_t>{0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    THexFileData gross(0x200, 0x210, 0, 0xFF, 0);
    std::vector<std::uint8_t> a17(17, 0);
    const struct
    {
        const char* sFall;
        std::function<void()> fn;
        const char* sDetail;
        const char* sFunktion;
    } aFaelle[] = {
        {"other size", [&] { hier.Insert(gross); }, "this->cbBufferSize != Insert->cbBufferSize", "Insert"},
        {"copy of another size", [&] { hier.DupCopyPatchData(17, a17.data(), a17.data()); },
         "cbBufferSize > _cbBufferSize", "DupCopyPatchData"},
        {"range reversed", [&] { hier.ClrPatchForData(0xFF, 0x205, 0x204); }, "dwAddrVon > dwAddrBis",
         "ClrPatchForData"},
        {"range below", [&] { hier.ClrPatchForData(0xFF, 0x1FF, 0x204); }, "dwAddrVon < dwAddrStart",
         "ClrPatchForData"},
        {"digit", [&] { hier.HexNibble("G"); }, "Convert-Error", "HexNibble"},
        {"byte", [&] { hier.HexByte("x1"); }, "Convert-Error", "HexByte"},
        {"word", [&] { hier.HexWord(" 123"); }, "Convert-Error", "HexWord"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.sFall);
        try
        {
            f.fn();
            ADD_FAILURE() << "not refused";
        }
        catch (const EZielsystem& e)
        {
            EXPECT_EQ(e.sTitel.str(), "EIB-Zielsystem");
            EXPECT_EQ(e.sText.str(), "Fehler im Treiber: THexFileData");
            EXPECT_EQ(e.sDetail.str(), f.sDetail);
            EXPECT_EQ(e.sDatei.str(), "HexFileData");
            EXPECT_EQ(e.sFunktion.str(), std::string("THexFileData::") + f.sFunktion);
        }
    }
    // A refused range changes no flag.
    EXPECT_EQ(hier.PatchAnzahl(), 4u);
}

TEST(HexFileData, ChecksumsCountEveryByteOfTheRange)
{
    THexFileData img(0, 0xFF, 0, 0x00, 0);
    img.SetData(0, 0xFF);
    img.SetData(1, 0xFF);   // sum 0x1FE
    EXPECT_EQ(img.Checksumme8Bit(0, 0x100, 0xFF), 0x01);
    EXPECT_EQ(img.Checksumme16Bit(0, 0x100, 0xFFFF), 0xFFFF - 0x1FE);
}

// Every input is either refused with EZielsystem or read into the window; none crashes or writes
// outside (run under the sanitizers as well).
TEST(HexFileData, FuzzedRecordsAreRefusedOrReadInsideTheWindow)
{
    std::mt19937 rng(4711);
    const char* aZeichen = "0123456789ABCDEF:S1249\r\n";
    const std::vector<std::string> aKeime = {":0100000055AA", ":02000004FFFFFC", ":10FFF800000102030405060708090A0B0C0D0E0F81",
                                             "S10410005596", ":020000021000EC"};
    for (int n = 0; n < 3000; ++n)
    {
        std::string s;
        for (int z = 0; z < 4; ++z)
        {
            std::string r = aKeime[rng() % aKeime.size()];
            for (int m = rng() % 4; m > 0; --m)
                r[rng() % r.size()] = aZeichen[rng() % 24];
            s += r + "\r\n";
        }
        THexFileData img(0x1000, 0x10FF, 0, 0xFF, 0);
        auto p = Stream(s);
        try
        {
            img.Read(p.get(), "", "", nullptr);
        }
        catch (const EZielsystem&)
        {
        }
        ASSERT_EQ(img.Size(), 0x100u);
    }
}

} // namespace
