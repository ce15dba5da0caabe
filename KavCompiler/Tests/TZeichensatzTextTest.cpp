// The default font as a character-set text ("CharSetPertano.nft" in Tests/data, for tests and the
// demo): made from the default character set by the reverse conversion, the S-record writer and the
// header line; read back as the compile step reads it, and by srec_cat.
#include "TTabellenFixture.h"

#include "Process.h"
#include "StandardZeichensatz.h"
#include "TCharSetConverter.h"
#include "TMemoryStream.h"
#include "ZeichensatzExport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace KavCompilerTest {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Inhalt(TMemoryStream& s)
{
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    return Bytes(p, p + s.Size());
}

std::filesystem::path TextDatei()
{
    return std::filesystem::path(KAV_TEST_DATA_DIR) / "CharSetPertano.nft";
}

// The text of the default character set, as the editor writes a character-set text.
std::string StandardText(Bytes& rBild)
{
    const auto& a = KavCompiler::StandardZeichensatz();
    TMemoryStream Zarn, Editor, Bild, S19;
    Zarn.WriteBuffer(a.data(), static_cast<int>(a.size()));
    AnsiString sFehler;
    EXPECT_TRUE(NobexKavPreview::_ConvertZarnToZeichensatzFormat(&Zarn, &Editor, sFehler));
    // The editor's bytes are the column words low byte first; the text holds them high byte first.
    rBild = Inhalt(Editor);
    for (std::size_t i = 0; i + 1 < rBild.size(); i += 2)
        std::swap(rBild[i], rBild[i + 1]);
    Bild.WriteBuffer(rBild.data(), static_cast<int>(rBild.size()));
    EXPECT_TRUE(NobexKavPreview::_MakeStreamToS19(&Bild, &S19, 0));
    const std::string sRecords(static_cast<const char*>(S19.Memory()), static_cast<std::size_t>(S19.Size()));
    return "SX Version: 1. 0 Typ:ULVO/Characterset_Pertano\r\n" + sRecords + "\r\n";
}

class TZeichensatzTextTest : public TTabellenFixture
{
};

TEST_F(TZeichensatzTextTest, DefaultFontTextIsTheDefaultCharacterSet)
{
    Bytes aBild;
    const std::string sText = StandardText(aBild);
    ASSERT_EQ(aBild.size(), 3072u);
    // KAV_SCHREIBE_ZEICHENSATZ=1 writes the file anew after a reviewed change of the glyphs.
    if (std::getenv("KAV_SCHREIBE_ZEICHENSATZ") != nullptr)
    {
        std::ofstream f(TextDatei(), std::ios::binary);
        f << sText;
    }
    std::ifstream f(TextDatei(), std::ios::binary);
    ASSERT_TRUE(f.good()) << TextDatei();
    const std::string sDatei((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sDatei, sText);

    // Read as the compile step reads it: editor glyphs, then controller glyphs.
    TMemoryStream S19, Editor, Zarn;
    S19.WriteBuffer(sDatei.data(), static_cast<int>(sDatei.size()));
    AnsiString sFehler;
    ASSERT_TRUE(NobexKavPreview::_LoadS19ToHexStream(&Editor, &S19, sFehler)) << sFehler.c_str();
    const Bytes aEditor = Inhalt(Editor);
    EXPECT_EQ(Hex(Bytes(aEditor.begin() + 12 * 0x41, aEditor.begin() + 12 * 0x42)), "FC 00 22 00 22 00 22 00 FC 00 00 00");
    EXPECT_EQ(Hex(Bytes(aEditor.begin() + 12 * 0x67, aEditor.begin() + 12 * 0x68)), "70 00 88 02 88 02 88 02 F0 01 00 00");
    ASSERT_TRUE(NobexKavPreview::_ConvertZeichensatzToZarnFormat(&Editor, &Zarn, sFehler));
    const auto& a = KavCompiler::StandardZeichensatz();
    EXPECT_EQ(Inhalt(Zarn), Bytes(a.begin(), a.end()));
}

TEST_F(TZeichensatzTextTest, SrecCatReadsTheRecordsIntoTheSameImage)
{
    Bytes aBild;
    const std::string sText = StandardText(aBild);
    // srec_cat does not know the header line.
    const std::string sRecords = sText.substr(sText.find("\r\n") + 2);
    const std::filesystem::path Ein = m_Ordner / "CharSetPertano.s19";
    const std::filesystem::path Aus = m_Ordner / "CharSetPertano.bin";
    {
        std::ofstream f(Ein, std::ios::binary);
        f << sRecords;
    }
    ASSERT_EQ(TProcess::Start({"srec_cat", Ein.string(), "-Motorola", "-o", Aus.string(), "-Binary"}).Wait(), 0);
    std::ifstream f(Aus, std::ios::binary);
    const Bytes aSrec((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(aSrec, aBild);
}

} // namespace

} // namespace KavCompilerTest
