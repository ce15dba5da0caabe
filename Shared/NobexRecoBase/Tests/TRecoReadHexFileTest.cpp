// The read-out block loader: windows filled from their block, two blocks in one stream, the file
// report and the image's block report as the only boxes, the refused oversized file; and the
// reconstruction's texts.
#include "Paths.h"
#include "RecoTestHilfe.h"
#include "RecoTexte.h"
#include "TRecoReadHexFile.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace NobexRecoBase;
using RecoTest::Boxen;

namespace {

class RecoReadHexFile : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "recohex-XXXXXX").string();
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        Ordner = sVorlage;
        Datei = (Ordner / "Auslesen.x19").string();
        // UserSoftwareUPC: 256 bytes at 0x6000 as S1 records after a version line; BcuSoftware: Intel HEX.
        std::string s = "<UserSoftwareUPC>\r\nSX Version 1.0\r\nS0030000FC\r\n";
        for (int r = 0; r < 16; ++r)
        {
            unsigned sum = 0x13 + 0x60 + r * 16;
            char z[64];
            std::string sZeile;
            std::snprintf(z, sizeof z, "S113%04X", 0x6000 + r * 16);
            sZeile = z;
            for (int i = 0; i < 16; ++i)
            {
                std::snprintf(z, sizeof z, "%02X", (r * 16 + i) & 0xFF);
                sZeile += z;
                sum += (r * 16 + i) & 0xFF;
            }
            std::snprintf(z, sizeof z, "%02X", ~sum & 0xFF);
            s += sZeile + z + "\r\n";
        }
        s += "S9030000FC\r\n</UserSoftwareUPC>\r\n<BcuSoftware>\r\n:020116000502E0\r\n:00000001FF\r\n</BcuSoftware>\r\n";
        std::ofstream(Datei, std::ios::binary) << s;
    }
    void TearDown() override { std::filesystem::remove_all(Ordner); }

    std::filesystem::path Ordner;
    std::string Datei;
    TStringList* pListe = nullptr;
    TRecoReadHexFile Leser;
};

TEST_F(RecoReadHexFile, AppendsTheWindowsImages)
{
    TMemoryStream s;
    ASSERT_TRUE(Leser.ReadHexFile(&s, pListe, Datei.c_str(), "UserSoftwareUPC", 0x6000, 0x871D, 0));
    ASSERT_EQ(s.Size(), 0x271E);
    const std::string sBild = RecoTest::Text(s);
    for (int i = 0; i < 0x271E; ++i)
        ASSERT_EQ(static_cast<std::uint8_t>(sBild[i]), i < 0x100 ? i : 0xFF) << i;
    // A second block goes behind the first.
    ASSERT_TRUE(Leser.ReadHexFile(&s, pListe, Datei.c_str(), "BcuSoftware", 0x116, 0x1FA, 0));
    ASSERT_EQ(s.Size(), 0x271E + 0xE5);
    const std::string sBcu = RecoTest::Text(s).substr(0x271E);
    EXPECT_EQ(sBcu.substr(0, 3), std::string("\x05\x02\xFF", 3));
    EXPECT_EQ(pListe, nullptr);
}

TEST_F(RecoReadHexFile, MissingFileAndBlock)
{
    TMemoryStream s;
    // A null destination: false, no box, even for a missing file.
    EXPECT_FALSE(Leser.ReadHexFile(nullptr, pListe, "/nicht/da.x19", "UserSoftwareUPC", 0, 0xFF, 0));
    Dialogs->Expect(IDOK, "Error", "Datei nicht gefunden!");
    EXPECT_FALSE(Leser.ReadHexFile(&s, pListe, "/nicht/da.x19", "UserSoftwareUPC", 0, 0xFF, 0));
    auto v = Boxen(Dialogs);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].bDetail);
    EXPECT_EQ(v[0].sText, Ansi("Datei nicht gefunden!\nDie von der Rekonstruktion erstellten Daten konnten nicht "
                               "gefunden werden.\n\n/nicht/da.x19")
                              .str());
    EXPECT_EQ(v[0].sFunction, "TRecoReadHexFile::ReadHexFile");
    EXPECT_EQ(v[0].nFlags, 48u);
    Dialogs->Expect(IDOK, "TCdiHexData::Read-Error", "<UserKonfigTabelle> not found!");
    EXPECT_FALSE(Leser.ReadHexFile(&s, pListe, Datei.c_str(), "UserKonfigTabelle", 0x6000, 0x6033, 0));
    EXPECT_EQ(s.Size(), 0);
    // An empty block name reads the file's records from its start (here the first block's).
    ASSERT_TRUE(Leser.ReadHexFile(&s, pListe, Datei.c_str(), "", 0x6000, 0x60FF, 0));
    EXPECT_EQ(s.Size(), 0x100);
}

// The image's report is the one box of a missing block, also in a file that holds no block at all;
// a file that exists but cannot be loaded (here a socket) answers false without a box.
TEST_F(RecoReadHexFile, ABlockMissingOrAFileNotLoadedGetsNoBoxOfItsOwn)
{
    const std::string sText = (Ordner / "notiz.txt").string();
    std::ofstream(sText, std::ios::binary) << "Einkaufsliste\r\nMilch\r\n";
    TMemoryStream s;
    Dialogs->Expect(IDOK, "TCdiHexData::Read-Error", "<UserSoftwareUPC> not found!");
    EXPECT_FALSE(Leser.ReadHexFile(&s, pListe, sText.c_str(), "UserSoftwareUPC", 0x6000, 0x871D, 0));
    EXPECT_EQ(Boxen(Dialogs).size(), 1u);

    const std::string sSocket = (Ordner / "s.x19").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adr{};
    adr.sun_family = AF_UNIX;
    ASSERT_LT(sSocket.size(), sizeof adr.sun_path);
    std::memcpy(adr.sun_path, sSocket.c_str(), sSocket.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&adr), sizeof adr), 0);
    EXPECT_FALSE(Leser.ReadHexFile(&s, pListe, sSocket.c_str(), "UserSoftwareUPC", 0x6000, 0x871D, 0));
    ::close(fd);
    EXPECT_EQ(Boxen(Dialogs).size(), 1u);
    EXPECT_EQ(s.Size(), 0);
}

// A block of junk: the image's box names the file and the block it was reading (mended: it named an
// image without a name, "TCdiHexData::Name: ''").
TEST_F(RecoReadHexFile, JunkInABlockIsReportedWithTheFileAndTheBlock)
{
    const std::string sMuell = (Ordner / "Müll ü.x19").string();
    std::ofstream(sMuell, std::ios::binary) << "<UserSoftwareUPC>\r\n:zz\x8F\x02qq0123456789\r\n</UserSoftwareUPC>\r\n";
    TMemoryStream s;
    Dialogs->Expect(IDOK, "TCdiHexData::HexByte-Error", "Convert-Error");
    EXPECT_FALSE(Leser.ReadHexFile(&s, pListe, SystemPath(sMuell), "UserSoftwareUPC", 0x6000, 0x871D, 0));
    EXPECT_EQ(s.Size(), 0);
    const auto v = Boxen(Dialogs);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].sText.find(("TCdiHexData::Name: '" + SystemPath(sMuell) + "'\nTCdiHexData::Info: 'UserSoftwareUPC'\n").str()),
              std::string::npos)
        << v[0].sText;
}

// A file larger than any read-out file is refused before it is loaded, with its path and size.
TEST_F(RecoReadHexFile, RefusesAnOversizedFile)
{
    const std::string sGross = (Ordner / "gross.x19").string();
    {
        std::ofstream f(sGross, std::ios::binary);
        f << "<UserSoftwareUPC>\r\n";
        f.seekp(TRecoReadHexFile::nMaxDateiGroesse);
        f << "\n";
    }
    TMemoryStream s;
    Dialogs->Expect(IDOK, "Error", Ansi("zu groß"));
    EXPECT_FALSE(Leser.ReadHexFile(&s, pListe, sGross.c_str(), "UserSoftwareUPC", 0x6000, 0x871D, 0));
    EXPECT_EQ(s.Size(), 0);
    const auto v = Boxen(Dialogs);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].sText, Ansi("Die Datei ist zu groß für ein ausgelesenes Geräte-Image (16777217 Bytes, höchstens "
                               "16777216 Bytes).\n\n")
                                  .str() +
                              sGross);
}

// The read-out file is the user's: a link to a device is taken as given, and read only up to the
// bound (mended: a link to /dev/zero made the read-out grow until the memory ran out).
TEST_F(RecoReadHexFile, ReadsALinkToADeviceOnlyUpToTheBound)
{
    const std::string sNull = (Ordner / "null.x19").string();
    std::filesystem::create_symlink("/dev/zero", sNull);
    TMemoryStream s;
    Dialogs->Expect(IDOK, "Error", Ansi("zu groß"));
    EXPECT_FALSE(Leser.ReadHexFile(&s, pListe, sNull.c_str(), "UserSoftwareUPC", 0x6000, 0x871D, 0));
    EXPECT_EQ(s.Size(), 0);
    const auto v = Boxen(Dialogs);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].sText,
              Ansi("Die Datei ist zu groß für ein ausgelesenes Geräte-Image (höchstens 16777216 Bytes).\n\n").str() +
                  sNull);
}

TEST(RecoTexte, TheSharedTable)
{
    EXPECT_EQ(GetRecoText(24224).str().back(), ' ');
    EXPECT_EQ(GetRecoText(24240).str().back(), 'D');
    EXPECT_NE(GetRecoText(24201).str().find(".\n\rEs"), std::string::npos);
    EXPECT_EQ(GetRecoText(24248), GetRecoText(24251));
    EXPECT_EQ(GetRecoText(24253), Ansi("Neue interne Gruppe"));
    EXPECT_EQ(GetRecoText(24229), Ansi("Gerät"));
    EXPECT_EQ(GetRecoText(24261), "");
    int n = 0;
    for (int nId : GetRecoTextIds())
        n += nId >= 24201 && nId <= 24260;
    EXPECT_EQ(n, 60);
}

} // namespace
