/*
 * Checks the road of a character-set text from its lines to a map of 256 glyphs with six column
 * words each, and the writer that goes the other way. A load judges the version line first, then
 * has the S-records decoded into a byte window preset to 0xFF, and touches the caller's map only
 * on success. Faults appear as a message box or, if the caller passes a string, as text in it. The
 * boxes are scripted, so a test queues the expected one before the call that raises it. The last
 * part drives the record reader alone, with small windows that make its limits easy to reach.
 */
#include <gtest/gtest.h>

#include <string>

#include "TCdiHexData.h"
#include "TCursorHourGlass.h"
#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"
#include "TZeichensatzLeser.h"
#include "ZeichensatzFehlerFaelle.h"
#include "Process.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

using namespace NobexKavPreview;

// The stream is set back to its start after the write, which leaves the position at the end.
void Fuelle(TMemoryStream& s, const std::string& sText)
{
    s.Clear();
    s.Write(sText.data(), static_cast<int>(sText.size()));
    s.Seek(0, soFromBeginning);
}

class TZeichensatzLeserTest : public TScriptedDialogsTest
{
protected:
    MZeichenMap map;
    TMemoryStream s;
};

TEST_F(TZeichensatzLeserTest, ReadsAllGlyphsOfAWrittenText)
{
    Fuelle(s, ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort)));
    ASSERT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    ASSERT_EQ(map.size(), 256u);
    // The pattern numbers the words through, code * 6 + column, so a swapped glyph or column shows
    // up. Values are cut to ten bits: the last word is 1535 & 0x3FF = 511.
    EXPECT_EQ(map[0], (std::vector<unsigned long>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(map[255][5], static_cast<unsigned long>((255 * 6 + 5) & 0x3FF));
}

// Each damaged text shows its one box (a record error none) and leaves a loaded map as it was (a
// text of another version used to pass unread and empty the map; a bad record emptied it).
class TZeichensatzLeserFehler : public TZeichensatzLeserTest,
                                public ::testing::WithParamInterface<ZeichensatzText::TFehlerText>
{
};

TEST_P(TZeichensatzLeserFehler, ShowsOneBoxAndKeepsTheMap)
{
    Fuelle(s, ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort)));
    ASSERT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    // The map is filled by a good load first; with an empty one, a reader that cleared it on
    // failure would go unnoticed.
    const MZeichenMap mapVorher = map;
    if (GetParam().sCaption)
        Dialogs->Expect(IDOK, GetParam().sCaption, GetParam().sBox);
    Fuelle(s, GetParam().sText);
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));
    EXPECT_EQ(map, mapVorher);

    // The same text once more through the class itself, with a map of its own, so that the promise
    // does not rest on the free function alone. The stream is not refilled for this or the next
    // load: each has to start at the beginning by itself to meet the same fault.
    MZeichenMap mapEigen = mapVorher;
    TZeichensatzLeser Leser(mapEigen);
    if (GetParam().sCaption)
        Dialogs->Expect(IDOK, GetParam().sCaption, GetParam().sBox);
    EXPECT_FALSE(Leser.LoadS19Stream(&s));
    EXPECT_EQ(mapEigen, mapVorher) << "the reader's own map as well";

    // A caller that asks for the text gets it and sees no box.
    AnsiString sFehler;
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr, &sFehler));
    // For a record error sBox is set although sCaption is null: the text exists, only no box shows
    // it.
    EXPECT_NE(std::string(sFehler.c_str()).find(GetParam().sBox), std::string::npos) << sFehler.c_str();
}

INSTANTIATE_TEST_SUITE_P(Texte, TZeichensatzLeserFehler, ::testing::ValuesIn(ZeichensatzText::FehlerTexte()),
                         [](const auto& info) { return std::string(info.param.sName); });

// Bytes that no record writes read 0xFF: a text without S1 records gives 256 glyphs of 0xFFFF, one
// without the record at 0x0300 those 32 bytes; no box either way.
TEST_F(TZeichensatzLeserTest, BytesNoRecordWritesRead0xFF)
{
    // Version line, S0 and S9 without data between them: a valid text whose window keeps its
    // preset.
    Fuelle(s, "SX Version: 1. 0 Typ:ULVO/Characterset_Pertano\r\nS00600004844521B\r\nS9030000FC\r\n\r\n");
    ASSERT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    ASSERT_EQ(map.size(), 256u);
    for (const auto& [nCode, vecWorte] : map)
        EXPECT_EQ(vecWorte, std::vector<unsigned long>(6, 0xFFFF)) << nCode;

    auto a = ZeichensatzText::Zeilen(ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort)));
    ASSERT_EQ(a[2 + 0x300 / 32].substr(0, 8), "S1230300");
    a.erase(a.begin() + 2 + 0x300 / 32);
    Fuelle(s, ZeichensatzText::Zusammen(a));
    ASSERT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    // The gap covers bytes 768 to 799: glyph 64 (768 to 779), glyph 65 and the first 8 bytes of
    // glyph 66. Glyph 63 ends at 767 and keeps its words 63 * 6 = 378 to 383.
    EXPECT_EQ(map[0x300 / 12], std::vector<unsigned long>(6, 0xFFFF)) << "glyph 64 lies wholly in the gap";
    EXPECT_EQ(map[0x300 / 12 - 1], (std::vector<unsigned long>{378, 379, 380, 381, 382, 383}));
}

// The load runs under the wait cursor: its boxes show the hourglass, and the cursor returns after.
TEST_F(TZeichensatzLeserTest, LoadRunsUnderTheWaitCursor)
{
    // Starts as the default cursor, so the hourglass can only be seen below if the box was really
    // shown and its answer ran.
    int nCursorImKasten = TCursorHourGlass::crDefault;
    TScriptedDialogFace::TAnswer Antwort;
    Antwort.sCaptionPart = "Versions-";
    // Runs while the box is up, the one moment at which the cursor during the load can be sampled.
    Antwort.Play = [&](TUserDialogRequest&) {
        nCursorImKasten = TCursorHourGlass::GetScreenCursor();
        return IDOK;
    };
    Dialogs->Expect(Antwort);
    Fuelle(s, "SX Version: 2. 0 Typ:ULVO/Characterset_Pertano\r\n");
    TZeichensatzLeser Leser(map);
    EXPECT_FALSE(Leser.LoadS19Stream(&s));
    EXPECT_EQ(nCursorImKasten, TCursorHourGlass::crHourGlass);
    EXPECT_EQ(TCursorHourGlass::GetScreenCursor(), TCursorHourGlass::crDefault);
}

// Both numbers count: a different major and a different minor version are each refused.
TEST_F(TZeichensatzLeserTest, OnlyVersionOneZeroNeedsNoConversion)
{
    TZeichensatzLeser Leser(map);
    EXPECT_TRUE(Leser.ConvertVersion(1, 0, &s));
    EXPECT_FALSE(Leser.ConvertVersion(2, 0, &s));
    EXPECT_FALSE(Leser.ConvertVersion(1, 1, &s));
}

// The writer: an all-zero font as golden lines, read back by srec_cat and by the reader.
TEST_F(TZeichensatzLeserTest, SaveS19StreamWritesTheWholeFont)
{
    // 256 glyphs * 6 words = 1536 words = 3072 bytes = 96 records of 32 bytes. With the version
    // line, S0, S9 and the empty line at the end that makes 100 lines.
    TZeichensatzLeser::SaveS19Stream(&s, std::vector<unsigned long>(1536, 0));
    const std::string sText(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    const std::vector<std::string> a = ZeichensatzText::Zeilen(sText);
    ASSERT_EQ(a.size(), 100u);
    EXPECT_EQ(a[0], "SX Version: 1. 0 Typ:ULVO/Characterset_Pertano");
    EXPECT_EQ(a[1], "S00600004844521B");
    const std::string sNullen(64, '0');
    EXPECT_EQ(a[2], "S1230000" + sNullen + "DC");
    EXPECT_EQ(a[3], "S1230020" + sNullen + "BC");
    // The last record starts at 95 * 32 = 3040 = 0x0BE0. Its checksum comes from 23 + 0B + E0 =
    // 0x10E: low byte 0E, complement F1.
    EXPECT_EQ(a[97], "S1230BE0" + sNullen + "F1");
    for (std::size_t i = 2; i < 98; ++i)
        EXPECT_EQ(a[i].size(), 74u) << i;
    EXPECT_EQ(a[98], "S9030000FC");
    EXPECT_EQ(a[99], "");
    EXPECT_EQ(sText.substr(sText.size() - 4), "\r\n\r\n");

    ASSERT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    EXPECT_EQ(map.size(), 256u);
    EXPECT_EQ(map[255], std::vector<unsigned long>(6, 0));

    // Words keep their low 16 bits, high byte first.
    std::vector<unsigned long> vecWorte(1536, 0);
    // 0x12345 does not fit into two bytes; the upper part is dropped and 0x2345 is read back. As
    // the stream still held the zero font, this also shows that saving replaces the old text.
    vecWorte[0] = 0x12345;
    TZeichensatzLeser::SaveS19Stream(&s, vecWorte);
    ASSERT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    EXPECT_EQ(map[0][0], 0x2345u);
}

// An independent tool decodes the records, so an error shared by the writer and the reader here
// cannot hide. The test needs srec_cat to be installed.
TEST_F(TZeichensatzLeserTest, SrecCatReadsTheWrittenFont)
{
    TZeichensatzLeser::SaveS19Stream(&s, std::vector<unsigned long>(1536, 0));
    std::string sText(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    sText = sText.substr(sText.find("\r\n") + 2);  // srec_cat does not know the header line
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const std::filesystem::path Ordner = std::filesystem::temp_directory_path() /
                                         ("kav-zeichensatz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Ordner);
    {
        // The inner block closes the file, and so flushes it, before srec_cat opens it.
        std::ofstream f(Ordner / "z.s19", std::ios::binary);
        f << sText;
    }
    ASSERT_EQ(TProcess::Start({"srec_cat", (Ordner / "z.s19").string(), "-Motorola", "-o",
                               (Ordner / "z.bin").string(), "-Binary"})
                  .Wait(),
              0);
    std::ifstream f(Ordner / "z.bin", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<char> aBild((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(aBild, std::vector<char>(3072, 0));
    std::filesystem::remove_all(Ordner);
}

TEST_F(TZeichensatzLeserTest, HeaderFaultsShowTheirTextAndFail)
{
    // A known version with a foreign type and a line that is no version line at all give different
    // texts; only the second quotes the line.
    Dialogs->Expect(IDOK, "Versions-", "Unbekannter Versionstyp.");
    Fuelle(s, "SX Version: 1. 0 Typ:Fremd\r\nS9030000FC\r\n");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));

    Dialogs->Expect(IDOK, "Versions-", "Unbekannte Version\nirgendwas");
    Fuelle(s, "irgendwas\r\n");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));

    // Only the first line counts as the version line: the valid one below it does not help.
    Fuelle(s, "\r\nSX Version: 1. 0 Typ:ULVO/Characterset_Pertano\r\n");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr)) << "empty first line: no message";
    Fuelle(s, "");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));
}

// Mended: a file of another kind (2 MB without a line end) was shown whole in its box. The box quotes
// the line as an excerpt: its first characters, bytes as \xNN, then "...".
TEST_F(TZeichensatzLeserTest, AJunkFileIsQuotedShortInItsBox)
{
    // The excerpt is limited by the characters shown, not the bytes read: 20 bytes written as
    // four-character escapes make 80, just as "S2" and 78 plain Z do in the second row.
    std::string sFe;
    for (int i = 0; i < 20; ++i)
        sFe += "\\xFE";
    const std::string sKopf = "SX Version: 1. 0 Typ:ULVO/Characterset_Pertano\r\n";
    for (const auto& [sText, sCaption, sBox] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {std::string(2 << 20, '\xFE'), "Versions-", "Unbekannte Version\n" + sFe + "..."},
             {sKopf + "S2" + std::string(2 << 20, 'Z') + "\r\n", "ERROR: TCdiHexData",
              "unknown Motorola-S29 not supported 'S2" + std::string(78, 'Z') + "...'!"}})
    {
        Dialogs->Expect(IDOK, sCaption.c_str());
        Fuelle(s, sText);
        EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));
        Dialogs.Check();
        ASSERT_FALSE(Dialogs->Shown().empty());
        // The queued expectation names only the caption, so the whole text is compared here; a
        // longer quotation would fail.
        EXPECT_EQ(Dialogs->Shown().back().sText.str(), sBox);
    }
}

// The type word is far longer than a valid one and must still end in the ordinary refusal with its
// fixed text, which does not quote it.
TEST_F(TZeichensatzLeserTest, OverlongTypeWordIsReadBounded)
{
    Dialogs->Expect(IDOK, "Versions-", "Unbekannter Versionstyp.");
    Fuelle(s, "SX Version: 1. 0 Typ:" + std::string(5000, 'X') + "\r\n");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));
}

// --- The hex-record reader -------------------------------------------------------------------------

TEST(TCdiHexDataTest, OneRecordWritesItsBytesAndMarksThem)
{
    TMemoryStream s;
    Fuelle(s, "S1230000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC\r\nS9030000FC\r\n");
    // The window 0 to 0x0BFF is inclusive, 3072 bytes, so 0x0C00 is the first address that throws.
    TCdiHexData Hex(0, 0x0BFF);
    EXPECT_EQ(Hex.GetByte(5), 0xFF) << "before any read";
    ASSERT_TRUE(Hex.Read(&s, AnsiString()));
    // The record writes 0xFF, the same value the window is preset with; only the mask tells
    // written bytes 0 to 31 from untouched ones.
    EXPECT_EQ(Hex.GetPatchMaske()[31], 1);
    EXPECT_EQ(Hex.GetPatchMaske()[32], 0);
    EXPECT_THROW(Hex.GetByte(0x0C00), Exception);
}

struct TFehlerFall
{
    const char* sName;
    std::string sZeile;
    const char* sBox;  // text part of the expected box, null: none
};

class TCdiHexDataFehler : public TScriptedDialogsTest, public ::testing::WithParamInterface<TFehlerFall>
{
};

TEST_P(TCdiHexDataFehler, RefusesTheRecord)
{
    if (GetParam().sBox)
        Dialogs->Expect(IDOK, "ERROR: TCdiHexData", GetParam().sBox);
    TMemoryStream s;
    Fuelle(s, GetParam().sZeile + "\r\nS9030000FC\r\n");
    // A window of 16 bytes, so that a short record can already run over its end.
    TCdiHexData Hex(0, 0x000F);
    EXPECT_FALSE(Hex.Read(&s, AnsiString()));
}

// All data bytes are 0x11, which stands out from the preset 0xFF. The last two characters, the
// line end, are cut off because the callers add their own.
std::string S1(std::uint16_t a, unsigned n)
{
    std::vector<std::uint8_t> d(n, 0x11);
    std::string s = ZeichensatzText::Record("S1", a, d.data(), n);
    return s.substr(0, s.size() - 2);
}

// "OhneDaten" has a correct checksum and fails because count 3 leaves no data byte. "Pruefsumme"
// would need EA, the complement of 04 + 11. "UeberDasEnde" puts 9 bytes at 0x0008, so the last
// falls on 0x0010, one past the window.
INSTANTIATE_TEST_SUITE_P(
    Zeilen, TCdiHexDataFehler,
    ::testing::Values(TFehlerFall{"OhneDaten", "S1030000FC", nullptr},
                      TFehlerFall{"Pruefsumme", "S10400001100", nullptr},
                      TFehlerFall{"KeinHex", "S1040000ZZ00", nullptr},
                      TFehlerFall{"UeberDasEnde", S1(0x0008, 9), "S1-Data bigger than Buffer-Size!"},
                      TFehlerFall{"S2", "S2040000", "unknown Motorola-S29 not supported '"},
                      TFehlerFall{"S5", "S5030000FC", "unknown Motorola-S not supported '"},
                      TFehlerFall{"IntelHex", ":00000001FF", "Intel-Hex not supported"}),
    [](const auto& info) { return std::string(info.param.sName); });

TEST(TCdiHexDataTest, RecordEndingAtTheWindowEndIsTakenAndEmptyLinesAreSkipped)
{
    TMemoryStream s;
    // 8 bytes at 0x0008 end exactly on 0x000F, the last address of the window. The record behind
    // S9 is valid, so only the end mark can keep address 1 at 0xFF.
    Fuelle(s, S1(0x0008, 8) + "\r\n\r\n" + S1(0, 1) + "\r\nS9030000FC\r\n" + S1(1, 1) + "\r\n");
    TCdiHexData Hex(0, 0x000F);
    ASSERT_TRUE(Hex.Read(&s, AnsiString()));
    EXPECT_EQ(Hex.GetByte(0x0F), 0x11);
    EXPECT_EQ(Hex.GetByte(0), 0x11) << "an empty line does not end the records";
    EXPECT_EQ(Hex.GetByte(1), 0xFF) << "S9 does";
    EXPECT_TRUE(Hex.GetFehler().IsEmpty());
}

// The hex fields are read as a formatted scan reads them: leading blanks are skipped.
TEST(TCdiHexDataTest, HexFieldsSkipLeadingBlanks)
{
    TMemoryStream s;
    // A blank takes up a place in its field, so the widths stay fixed: the second line splits into
    // count " 4", address " 001", data " A" and checksum "F0". That checksum fits: 04 + 01 + 0A =
    // 0F, complement F0.
    Fuelle(s, "S1040000 AF1\r\nS1 4 001 AF0\r\nS1040002\taef\r\nS9030000FC\r\n");
    TCdiHexData Hex(0, 0x000F);
    ASSERT_TRUE(Hex.Read(&s, AnsiString())) << Hex.GetFehler().c_str();
    EXPECT_EQ(Hex.GetByte(0), 0x0A);
    EXPECT_EQ(Hex.GetByte(1), 0x0A) << "count and address with blanks too";
    EXPECT_EQ(Hex.GetByte(2), 0x0A) << "a tab is a blank, and lower-case digits are hex digits";
}

// A field that is not hex digits after its blanks is refused, naming the line. Each row's checksum
// fits the value a formatted scan would have read from the junk ("0G" as 0x00), which it took.
struct TJunkFeld
{
    const char* sName;
    const char* sZeile;
};

class TCdiHexDataJunk : public ::testing::TestWithParam<TJunkFeld>
{
};

TEST_P(TCdiHexDataJunk, RefusesTheFieldNamingTheLine)
{
    TMemoryStream s;
    // The good record in front puts the junk on the second line, so the number in the message is
    // really counted.
    Fuelle(s, std::string("S104000011EA\r\n") + GetParam().sZeile + "\r\nS9030000FC\r\n");
    TCdiHexData Hex(0, 0x000F);
    EXPECT_FALSE(Hex.Read(&s, AnsiString()));
    EXPECT_EQ(std::string(Hex.GetFehler().c_str()),
              std::string("Zeile 2: S1-Record mit ung\xFCltigen Zeichen: '") + GetParam().sZeile + "'");
}

// With "0G" taken as 00 the sum is 04 and FB fits; in "PruefsummeEG" the data ED gives F1, whose
// complement 0E is what "EG" would yield. The checksum therefore cannot catch these rows, only the
// check of each character. "A " is refused although " A" is valid: blanks may lead a field but not
// follow its digits.
INSTANTIATE_TEST_SUITE_P(
    Felder, TCdiHexDataJunk,
    ::testing::Values(TJunkFeld{"DatenNullG", "S10400000GFB"}, TJunkFeld{"DatenPlusEins", "S1040000+1FA"},
                      TJunkFeld{"DatenMinusNull", "S1040000-0FB"}, TJunkFeld{"DatenBlankDahinter", "S1040000A F1"},
                      TJunkFeld{"AdresseNullX", "S1040x0111E9"}, TJunkFeld{"AnzahlPlus", "S1+4000000FB"},
                      TJunkFeld{"PruefsummeNurBlanks", "S104000000  "}, TJunkFeld{"PruefsummeEG", "S1040000EDEG"},
                      TJunkFeld{"AdresseBlankInnen", "S1040 0111EA"}, TJunkFeld{"AnzahlVierG", "S14G000011EA"}),
    [](const auto& info) { return std::string(info.param.sName); });

// Each record writes a different address, so the bytes show which were read: the one before the
// tag and the one after the next tag leave their 0xFF. A section that is not there throws, unlike
// a bad record, which makes Read answer false.
TEST(TCdiHexDataTest, NamedSectionIsReadUpToTheNextTagAndAMissingOneThrows)
{
    TMemoryStream s;
    Fuelle(s, S1(0, 1) + "\r\n<CharSet>\r\n" + S1(1, 1) + "\r\n<Ende>\r\n" + S1(2, 1) + "\r\n");
    TCdiHexData Hex(0, 0x000F);
    ASSERT_TRUE(Hex.Read(&s, "CharSet"));
    EXPECT_EQ(Hex.GetByte(0), 0xFF);
    EXPECT_EQ(Hex.GetByte(1), 0x11);
    EXPECT_EQ(Hex.GetByte(2), 0xFF);
    EXPECT_THROW(Hex.Read(&s, "Fehlt"), Exception);
}

} // namespace
