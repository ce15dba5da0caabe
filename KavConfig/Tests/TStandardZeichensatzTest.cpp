// The program's default font through "kav-ets2 send create" against the real program: a font file
// that does not read whole goes into no device.
#include <gtest/gtest.h>

#include "TEts2SendTest.h"
#include "ZeichensatzFehlerFaelle.h"

namespace {

using namespace KavConfigTest;
namespace fs = std::filesystem;

// The damaged files: cut, empty, bytes that are no text, and the reader's own cases.
std::vector<ZeichensatzText::TFehlerText> Faelle()
{
    const std::string sGut = Zeichensatz();
    std::vector<ZeichensatzText::TFehlerText> a = {
        {"Abgeschnitten", sGut.substr(0, sGut.size() / 2), "", "S1-Record mit falscher L\xE4nge"},
        {"Leer", "", "", "Unbekannte Version: keine Versionszeile"},
        {"Zufall", std::string("\x8F\x02\xC3\x11Zq\x00\xFE\x7F\x90", 10), "", "Unbekannte Version"},
    };
    for (ZeichensatzText::TFehlerText& f : ZeichensatzText::FehlerTexte())
        a.push_back(std::move(f));
    return a;
}

class TStandardZeichensatzTest : public TEts2SendTest, public ::testing::WithParamInterface<ZeichensatzText::TFehlerText>
{
};

// Mended: such a font was stored into the new device without a word; every later open then showed
// the font reader's box. Now the create names the file and what is wrong, and the device is made
// without a font, as when the file is missing.
TEST_P(TStandardZeichensatzTest, ADamagedDefaultFontIsNamedAndNotStored)
{
    const fs::path Datei = Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft";
    Schreibe(Datei, GetParam().sText);
    std::int32_t nA = 0;
    {
        Ets2::TEts2Datenbank Db(Datenbank().string(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        nA = Db.CreateDevice(Db.CreateLine(Db.CreateArea(Db.CreateProject("Haus"), 1, ""), 1, ""), 5,
                             Ets2::ncPanelProduktId, "Panel A", "");
    }
    const RecLauf c = Ets2({"send", "create", std::to_string(nA)});
    EXPECT_EQ(c.sOut, "result 1\n") << c.sErr;
    EXPECT_NE(c.sErr.find("detail box (error) \"Zeichensatz laden\":"), std::string::npos) << c.sErr;
    // The console indents every line of the box.
    std::string sGrund = AnsiToUtf8(GetParam().sBox);
    for (std::size_t n = 0; (n = sGrund.find('\n', n)) != std::string::npos; n += 3)
        sGrund.replace(n, 1, "\n  ");
    const std::size_t nDatei = c.sErr.find("Fehler beim Lesen der Datei:\n  " + Datei.string() + "\n  ");
    ASSERT_NE(nDatei, std::string::npos) << c.sErr;
    EXPECT_NE(c.sErr.find(sGrund, nDatei), std::string::npos) << c.sErr;
    const std::string sBlob = Blob(nA);
    EXPECT_NE(sBlob.find("<CharSet>\r\n\r\n</CharSet>"), std::string::npos) << sBlob.substr(sBlob.find("<CharSet>"));
}

INSTANTIATE_TEST_SUITE_P(Dateien, TStandardZeichensatzTest, ::testing::ValuesIn(Faelle()),
                         [](const auto& info) { return std::string(info.param.sName); });

} // namespace
