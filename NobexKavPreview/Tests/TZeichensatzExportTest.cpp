// The compile road's share of the character-set library: the S-record writer, both glyph
// conversions against literal bytes, the glyph image of a character-set text and its bad inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TAsmS19.h"
#include "TCharSetConverter.h"
#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"
#include "ZeichensatzExport.h"
#include "ZeichensatzFehlerFaelle.h"

namespace {

using namespace NobexKavPreview;
using Bytes = std::vector<std::uint8_t>;

// Glyph bytes are compared as hex text so that a failed expectation prints both patterns readably.
std::string Hex(const Bytes& a)
{
    std::string s;
    // Two hex digits, the blank and the terminating zero need exactly these four characters.
    char sz[4];
    for (std::uint8_t b : a)
    {
        std::snprintf(sz, sizeof sz, "%02X ", b);
        s += sz;
    }
    return s;
}

// Write leaves the position behind the last byte, so it is set back to 0; a read from the current
// position would otherwise find nothing.
void Fuelle(TMemoryStream& s, const std::string& sText)
{
    s.Clear();
    s.Write(sText.data(), static_cast<int>(sText.size()));
    s.SetPosition(0);
}

void Fuelle(TMemoryStream& s, const Bytes& a)
{
    s.Clear();
    // An empty vector may have a null data pointer, so the write is skipped and the stream simply
    // stays empty.
    if (!a.empty())
        s.Write(a.data(), static_cast<int>(a.size()));
    s.SetPosition(0);
}

// Takes the whole memory whatever the position is, and copies it, so the result stays valid when
// the stream is refilled.
Bytes Inhalt(TMemoryStream& s)
{
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    return Bytes(p, p + s.Size());
}

std::string Text(TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// A record's count covers address, data and checksum: 32 data bytes give 2 + 32 + 1 = 35 = 0x23.
// The checksum is the complement of the low byte of the sum of count, address and data: 0x23 + 32
// * 0xFF = 0x2003, low byte 03, complement FC.
TEST(TAsmS19Test, RecordsAsTheFormatWritesThem)
{
    TAsmS19 Asm;
    AnsiString s;
    Asm.MakeS0(s);
    EXPECT_EQ(std::string(s.c_str()), "S00600004844521B\r\n");
    const Bytes aFF(32, 0xFF);
    s = AnsiString();
    Asm.MakeS1Block(s, 0, 32, aFF.data());
    EXPECT_EQ(std::string(s.c_str()),
              "S1230000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC\r\n");
    // The string still holds the S1 record here; the expected text shows that MakeS9 replaces it
    // and does not append.
    Asm.MakeS9(s);
    EXPECT_EQ(std::string(s.c_str()), "S9030000FC\r\n");
    EXPECT_EQ(std::string(TAsmS19::ByteToHex(0xAB).c_str()), "AB");
}

TEST(TAsmS19Test, StreamToS19SplitsIntoRecordsOf32Bytes)
{
    TMemoryStream Bild;
    TMemoryStream Aus;
    ASSERT_TRUE(_MakeStreamToS19(&Bild, &Aus, 0));
    EXPECT_EQ(Text(Aus), "S00600004844521B\r\nS9030000FC\r\n");

    // One byte more than a full record: the last byte goes into its own record at 0x1000 + 0x20 =
    // 0x1020 with count 04, and 04 + 10 + 20 + 11 = 0x45 gives the checksum BA.
    Fuelle(Bild, Bytes(33, 0x11));
    ASSERT_TRUE(_MakeStreamToS19(&Bild, &Aus, 0x1000));
    const std::string s = Text(Aus);
    EXPECT_NE(s.find("\r\nS1231000"), std::string::npos) << s;
    EXPECT_NE(s.find("\r\nS104102011BA\r\nS9030000FC\r\n"), std::string::npos) << s;
    EXPECT_FALSE(_MakeStreamToS19(nullptr, &Aus, 0));
}

// The 16-bit address used to wrap: 64 bytes at 0xFFE0 gave records at FFE0 and 0000, and true.
TEST(TAsmS19Test, BytesPastAddressFFFFAreRefusedWithTheOutputUntouched)
{
    TMemoryStream Bild;
    TMemoryStream Aus;
    Fuelle(Aus, std::string("alt"));
    // 64 bytes from 0xFFE0 would reach 0x1001F, beyond the four address digits of an S1 record.
    // The 32 bytes tried afterwards end exactly at 0xFFFF and pass, so the two cases enclose the
    // limit.
    Fuelle(Bild, Bytes(64, 0x22));
    EXPECT_FALSE(_MakeStreamToS19(&Bild, &Aus, 0xFFE0));
    EXPECT_EQ(Text(Aus), "alt");
    Fuelle(Bild, Bytes(32, 0x22));
    EXPECT_TRUE(_MakeStreamToS19(&Bild, &Aus, 0xFFE0)) << "ending exactly at 0xFFFF";

    TAsmS19 Asm;
    AnsiString sText("x");
    EXPECT_FALSE(Asm.MakeS1Block(sText, 0xFFFF, 2, Bytes(2).data()));
    EXPECT_EQ(std::string(sText.c_str()), "x");
}

TEST(TLoadS19ToStreamTest, ReadsTheWindowAndLeavesTheStreamAloneForAMissingFile)
{
    TMemoryStream Aus;
    Fuelle(Aus, std::string("ab"));
    // The loaded bytes go in at the current position, so the position behind "ab" makes the later
    // load append. The refused load must leave that position alone as well.
    Aus.SetPosition(2);
    EXPECT_FALSE(_LoadS19ToStream(&Aus, "/nonexistent/kav/zeichensatz.nft", 0, 0x0BFF));
    EXPECT_EQ(Text(Aus), "ab");

    const std::string sDatei = ::testing::TempDir() + "kav-load-s19-to-stream.s19";
    {
        std::FILE* f = std::fopen(sDatei.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string s = "S1050010AABB85\r\nS9030000FC\r\n";
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
    // Both window ends are inclusive, so 0x000F to 0x0012 is four bytes. The record fills 0x0010
    // and 0x0011 with AA BB; the byte on either side is written by no record and comes out as
    // 0xFF.
    EXPECT_TRUE(_LoadS19ToStream(&Aus, sDatei, 0x000F, 0x0012));
    EXPECT_EQ(Inhalt(Aus), (Bytes{'a', 'b', 0xFF, 0xAA, 0xBB, 0xFF}));
    std::remove(sDatei.c_str());
}

// One glyph in both layouts. The editor form has two bytes for each of six columns: the first
// holds rows 0 to 7 with row 0 in bit 0, the second rows 8 and 9 in bits 0 and 1. The Zarn form
// has one byte per column for rows 0 to 7, row 0 in bit 7, and packs rows 8 and 9 of all columns
// into the last two bytes.
struct TGlyphFall
{
    const char* sName;
    Bytes aEditor;  // 12 bytes
    Bytes aZarn;    // 8 bytes
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case.
void PrintTo(const TGlyphFall& f, std::ostream* os)
{
    *os << f.sName << ": " << Hex(f.aEditor) << "<-> " << Hex(f.aZarn);
}

class TGlyphTest : public ::testing::TestWithParam<TGlyphFall>
{
};

// Each direction starts from the literal bytes, not from the other's result, so two errors that
// cancel each other out cannot pass.
TEST_P(TGlyphTest, BothDirections)
{
    const TCharSetConverter c;
    Bytes z(8);
    ASSERT_TRUE(c.GlyphToZarn(GetParam().aEditor.data(), z.data()));
    EXPECT_EQ(Hex(z), Hex(GetParam().aZarn));
    Bytes e(12);
    ASSERT_TRUE(c.GlyphFromZarn(GetParam().aZarn.data(), e.data()));
    EXPECT_EQ(Hex(e), Hex(GetParam().aEditor));
}

// Column 0 of "A" is 0xFC, rows 2 to 7, which mirrored is 0x3F. The single-pixel rows pin the
// packing of rows 8 and 9: two bits per column from bit 7 down, row 8 before row 9, columns 0 to 3
// in byte 6 and 4 and 5 in byte 7. Row 9 of column 3 is therefore bit 0 of byte 6, and row 9 of
// column 5 bit 4 of byte 7.
INSTANTIATE_TEST_SUITE_P(
    Glyphen, TGlyphTest,
    ::testing::Values(
        TGlyphFall{"A", {0xFC, 0, 0x22, 0, 0x22, 0, 0x22, 0, 0xFC, 0, 0, 0}, {0x3F, 0x44, 0x44, 0x44, 0x3F, 0, 0, 0}},
        TGlyphFall{"g",
                   {0x70, 0x00, 0x88, 0x02, 0x88, 0x02, 0x88, 0x02, 0xF0, 0x01, 0x00, 0x00},
                   {0x0E, 0x11, 0x11, 0x11, 0x0F, 0x00, 0x15, 0x80}},
        TGlyphFall{"ObenLinks", {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        TGlyphFall{"Zeile8Spalte0", {0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0x80, 0}},
        TGlyphFall{"Zeile9Spalte3", {0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0x01, 0}},
        TGlyphFall{"Zeile9Spalte5", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02}, {0, 0, 0, 0, 0, 0, 0, 0x10}}),
    [](const auto& info) { return std::string(info.param.sName); });

TEST(TCharSetConverterTest, StreamsOfWholeGlyphsAndATrailingPart)
{
    TMemoryStream Ein;
    TMemoryStream Aus;
    AnsiString sFehler = "unverändert";
    // 3072 / 12 = 256 glyphs, each 8 bytes in the Zarn form, give 2048. The empty input after it
    // must bring the size back to 0, so a conversion drops what the output held before.
    Fuelle(Ein, Bytes(3072, 0x01));
    ASSERT_TRUE(_ConvertZeichensatzToZarnFormat(&Ein, &Aus, sFehler));
    EXPECT_EQ(Aus.Size(), 2048);
    Fuelle(Ein, Bytes{});
    EXPECT_TRUE(_ConvertZeichensatzToZarnFormat(&Ein, &Aus, sFehler));
    EXPECT_EQ(Aus.Size(), 0);
    // One whole glyph and one byte: the glyph is converted and stays in the output, and only the
    // incomplete rest fails the call.
    Fuelle(Ein, Bytes(13, 0));
    EXPECT_FALSE(_ConvertZeichensatzToZarnFormat(&Ein, &Aus, sFehler));
    EXPECT_EQ(Aus.Size(), 8);
    EXPECT_EQ(std::string(sFehler.c_str()), "Reading Stream: 12 Bytes expected, 1 Bytes received");
    Fuelle(Ein, Bytes(12, 0));
    EXPECT_FALSE(_ConvertZarnToZeichensatzFormat(&Ein, &Aus, sFehler));
    EXPECT_EQ(std::string(sFehler.c_str()), "Reading Stream: 8 Bytes expected, 4 Bytes received");
    // A marker text, to show that the refusal of a null stream leaves the error string as it was.
    sFehler = "unverändert";
    EXPECT_FALSE(_ConvertZeichensatzToZarnFormat(nullptr, &Aus, sFehler));
    EXPECT_EQ(std::string(sFehler.c_str()), "unverändert");
}

// An output stream that takes the first glyph and then fewer bytes than given.
class TVolleAusgabe : public TMemoryStream
{
public:
    int Write(const void* pBuffer, int nCount) override
    {
        // Once one 8-byte glyph is stored, nothing more is taken and the answer is one byte short,
        // as from a full medium.
        return Size() < 8 ? TMemoryStream::Write(pBuffer, nCount) : nCount - 1;
    }
};

// A write the output refuses ends the conversion with the stream library's message; the glyph before
// it stays written.
TEST(TCharSetConverterTest, AFailedWriteAnswersFalseWithTheStreamsMessage)
{
    TMemoryStream Ein;
    TVolleAusgabe Aus;
    AnsiString sFehler;
    Fuelle(Ein, Bytes(24, 0x01));
    EXPECT_FALSE(_ConvertZeichensatzToZarnFormat(&Ein, &Aus, sFehler));
    EXPECT_EQ(std::string(sFehler.c_str()), "Stream write error");
    EXPECT_EQ(Aus.Size(), 8);
}

TEST(TCharSetConverterTest, ReverseGivesTheInputBackWhenOddBytesAreAtMostThree)
{
    // The Zarn form has room for only two bits of each odd byte, rows 8 and 9, so those are masked
    // with 0x03; higher bits would be lost on the way. Even bytes may take any value.
    Bytes aEditor(3072);
    for (std::size_t i = 0; i < aEditor.size(); ++i)
        aEditor[i] = static_cast<std::uint8_t>(i % 2 ? (i * 7) & 0x03 : i * 13);
    TMemoryStream Ein, Zarn, Zurueck;
    AnsiString sFehler;
    Fuelle(Ein, aEditor);
    ASSERT_TRUE(_ConvertZeichensatzToZarnFormat(&Ein, &Zarn, sFehler));
    ASSERT_TRUE(_ConvertZarnToZeichensatzFormat(&Zarn, &Zurueck, sFehler));
    EXPECT_EQ(Inhalt(Zurueck), aEditor);
}

// ---- _LoadS19ToHexStream ----

std::uint16_t Wort0201(int nCode, int nSpalte)
{
    // The pattern's first word is 0, whose two bytes are equal and would hide a wrong byte order;
    // 0x0201 tells them apart.
    return nCode == 0 && nSpalte == 0 ? 0x0201 : ZeichensatzText::MusterWort(nCode, nSpalte);
}

class TLoadS19ToHexStreamTest : public TScriptedDialogsTest
{
protected:
    TMemoryStream S19;
    TMemoryStream Aus;
    AnsiString sFehler;
};

// The records carry each word high byte first, the output low byte first, so 0x0201 leaves as 01
// 02. The size is 256 glyphs * 6 columns * 2 bytes = 3072.
TEST_F(TLoadS19ToHexStreamTest, ColumnWordsLeaveLowByteFirst)
{
    Fuelle(S19, ZeichensatzText::Text(ZeichensatzText::Bild(Wort0201)));
    ASSERT_TRUE(_LoadS19ToHexStream(&Aus, &S19, sFehler)) << sFehler.c_str();
    ASSERT_EQ(Aus.Size(), 3072);
    const Bytes a = Inhalt(Aus);
    EXPECT_EQ(a[0], 0x01);
    EXPECT_EQ(a[1], 0x02);
    EXPECT_TRUE(sFehler.IsEmpty());
    EXPECT_FALSE(_LoadS19ToHexStream(nullptr, &S19));
}

using ZeichensatzText::Zeilen;
using ZeichensatzText::Zusammen;

// A damaged or incomplete text used to read as success with 0xFF glyphs (a dark display): each case
// fails and names the line or the address.
TEST_F(TLoadS19ToHexStreamTest, DamagedTextsFailNamingTheLineOrAddress)
{
    // Index 0 is the version line and index 1 the S0 record, so index n holds address (n - 2) *
    // 32: index 6 is 0x0080. Messages count lines from 1, which makes it "Zeile 7".
    const std::vector<std::string> aGut = Zeilen(ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort)));
    ASSERT_EQ(aGut[6].substr(0, 8), "S1230080");

    auto a = aGut;  // line 7: checksum
    a[6].back() = a[6].back() == '0' ? '1' : '0';
    Fuelle(S19, Zusammen(a));
    EXPECT_FALSE(_LoadS19ToHexStream(&Aus, &S19, sFehler));
    EXPECT_EQ(std::string(sFehler.c_str()).substr(0, 9), "Zeile 7: ");
    // The literal is split because the f of "fsumme" is a hex digit and would be taken into the
    // \xFC escape.
    EXPECT_NE(std::string(sFehler.c_str()).find("Pr\xFC" "fsumme"), std::string::npos) << sFehler.c_str();
    EXPECT_EQ(Aus.Size(), 3072) << "the bytes are written all the same";

    a = aGut;  // an S2 line: the reader's box, and the line
    a[4] = "S2040000FB";
    Dialogs->Expect(IDOK, "ERROR: TCdiHexData", "unknown Motorola-S29 not supported '");
    Fuelle(S19, Zusammen(a));
    EXPECT_FALSE(_LoadS19ToHexStream(&Aus, &S19, sFehler));
    EXPECT_EQ(std::string(sFehler.c_str()).substr(0, 9), "Zeile 5: ");

    a = aGut;  // the record at 0x0300 left out: its 32 bytes go out as 0xFF
    // 2 leading lines + 0x300 / 32 = 24 records before it give index 26.
    const std::size_t nLuecke = 2 + 0x300 / 32;
    ASSERT_EQ(a[nLuecke].substr(0, 8), "S1230300");
    a.erase(a.begin() + static_cast<long>(nLuecke));
    Fuelle(S19, Zusammen(a));
    EXPECT_TRUE(_LoadS19ToHexStream(&Aus, &S19, sFehler)) << sFehler.c_str();
    ASSERT_EQ(Aus.Size(), 3072);
    const auto* pAus = static_cast<const std::uint8_t*>(Aus.Memory());
    EXPECT_EQ(std::vector<std::uint8_t>(pAus + 0x300, pAus + 0x320), std::vector<std::uint8_t>(32, 0xFF));
    // The record behind the gap must still land at its own address and not move up.
    EXPECT_NE(pAus[0x320], 0xFF);

    a = aGut;  // an empty line in the middle is read through
    a.insert(a.begin() + 10, "");
    Fuelle(S19, Zusammen(a));
    EXPECT_TRUE(_LoadS19ToHexStream(&Aus, &S19, sFehler)) << sFehler.c_str();
}

} // namespace
