#include <gtest/gtest.h>

#include <string>

#include "TCdiHexData.h"
#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"
#include "TZeichensatzLeser.h"
#include "ZeichensatzText.h"

namespace {

using namespace NobexKavPreview;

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
    EXPECT_EQ(map[0], (std::vector<unsigned long>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(map[255][5], static_cast<unsigned long>((255 * 6 + 5) & 0x3FF));
}

TEST_F(TZeichensatzLeserTest, TextWithoutS1RecordsGivesBlankGlyphs)
{
    Fuelle(s, "SX Version: 1. 0 Typ:ULVO/Characterset_Pertano\r\nS00600004844521B\r\nS9030000FC\r\n\r\n");
    ASSERT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    ASSERT_EQ(map.size(), 256u);
    EXPECT_EQ(map[17], std::vector<unsigned long>(6, 0xFFFF));
}

TEST_F(TZeichensatzLeserTest, OtherVersionPassesUnreadAndLeavesTheMapEmpty)
{
    Fuelle(s, "SX Version: 2. 0 Typ:ULVO/Characterset_Pertano\r\nS9030000FC\r\n");
    EXPECT_TRUE(_LoadS19StreamToMap(&s, map, nullptr));
    EXPECT_TRUE(map.empty());
}

TEST_F(TZeichensatzLeserTest, HeaderFaultsShowTheirTextAndFail)
{
    Dialogs->Expect(IDOK, "Versions-", "Unbekannter Versionstyp.");
    Fuelle(s, "SX Version: 1. 0 Typ:Fremd\r\nS9030000FC\r\n");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));

    Dialogs->Expect(IDOK, "Versions-", "Unbekannte Version\nirgendwas");
    Fuelle(s, "irgendwas\r\n");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));

    Fuelle(s, "\r\nSX Version: 1. 0 Typ:ULVO/Characterset_Pertano\r\n");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr)) << "empty first line: no message";
    Fuelle(s, "");
    EXPECT_FALSE(_LoadS19StreamToMap(&s, map, nullptr));
}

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
    TCdiHexData Hex(0, 0x0BFF);
    EXPECT_EQ(Hex.GetByte(5), 0xFF) << "before any read";
    ASSERT_TRUE(Hex.Read(&s, AnsiString()));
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
    TCdiHexData Hex(0, 0x000F);
    EXPECT_FALSE(Hex.Read(&s, AnsiString()));
}

std::string S1(std::uint16_t a, unsigned n)
{
    std::vector<std::uint8_t> d(n, 0x11);
    std::string s = ZeichensatzText::Record("S1", a, d.data(), n);
    return s.substr(0, s.size() - 2);
}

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
    Fuelle(s, S1(0x0008, 8) + "\r\n\r\n" + S1(0, 1) + "\r\nS9030000FC\r\n" + S1(1, 1) + "\r\n");
    TCdiHexData Hex(0, 0x000F);
    ASSERT_TRUE(Hex.Read(&s, AnsiString()));
    EXPECT_EQ(Hex.GetByte(0x0F), 0x11);
    EXPECT_EQ(Hex.GetByte(0), 0x11) << "an empty line does not end the records";
    EXPECT_EQ(Hex.GetByte(1), 0xFF) << "S9 does";
    EXPECT_TRUE(Hex.GetFehler().IsEmpty());
}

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
