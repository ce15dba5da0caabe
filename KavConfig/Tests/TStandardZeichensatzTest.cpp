// The program's default font through "kav-ets2 send create" against the real program: a create whose
// font file does not read whole fails, naming the file, and the device stays as it was; so does one whose
// blob write is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <ostream>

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

// The device's rows and blob in the project, and whether they are so still.
class TZeichensatzSendTest : public TEts2SendTest
{
protected:
    Ets2::RecGeraetStand Stand(std::int32_t nId)
    {
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        return Db.SichereGeraet(nId);
    }
    bool WieVorher(const Ets2::RecGeraetStand& Vorher)
    {
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        return Db.GeraetWie(Vorher);
    }
};

class TStandardZeichensatzTest : public TZeichensatzSendTest,
                                 public ::testing::WithParamInterface<ZeichensatzText::TFehlerText>
{
};

// Mended: such a font was stored into the new device without a word; every later open then showed
// the font reader's box. Then the create named the file, answered 1 and stored the device without a
// character set, so that every later download showed the box again. Now the create names the file
// and what is wrong and fails, and the device stays as it was.
TEST_P(TStandardZeichensatzTest, ADamagedDefaultFontIsNamedAndFailsTheCreate)
{
    const fs::path Datei = Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft";
    Schreibe(Datei, GetParam().sText);
    const std::int32_t nA = PanelA();
    const Ets2::RecGeraetStand Vorher = Stand(nA);
    const RecLauf c = Ets2({"send", "create", std::to_string(nA)});
    EXPECT_EQ(c.sOut, "result 0\n") << c.sErr;
    EXPECT_NE(c.sErr.find("detail box (error) \"Zeichensatz laden\":"), std::string::npos) << c.sErr;
    // The console indents every line of the box.
    std::string sGrund = AnsiToUtf8(GetParam().sBox);
    for (std::size_t n = 0; (n = sGrund.find('\n', n)) != std::string::npos; n += 3)
        sGrund.replace(n, 1, "\n  ");
    const std::size_t nDatei = c.sErr.find("Fehler beim Lesen der Datei:\n  " + Datei.string() + "\n  ");
    ASSERT_NE(nDatei, std::string::npos) << c.sErr;
    EXPECT_NE(c.sErr.find(sGrund, nDatei), std::string::npos) << c.sErr;
    EXPECT_TRUE(WieVorher(Vorher));
}

INSTANTIATE_TEST_SUITE_P(Dateien, TStandardZeichensatzTest, ::testing::ValuesIn(Faelle()),
                         [](const auto& info) { return std::string(info.param.sName); });

// Without the default font file no device is made either: the box names the file, the create
// answers 0 and the device stays as it was.
TEST_F(TZeichensatzSendTest, AMissingDefaultFontFailsTheCreate)
{
    const fs::path Datei = Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft";
    fs::remove(Datei);
    const std::int32_t nA = PanelA();
    const Ets2::RecGeraetStand Vorher = Stand(nA);
    const RecLauf c = Ets2({"send", "create", std::to_string(nA)});
    EXPECT_EQ(c.sOut, "result 0\n") << c.sErr;
    EXPECT_NE(c.sErr.find("detail box (error) \"Zeichensatz laden\":"), std::string::npos) << c.sErr;
    EXPECT_NE(c.sErr.find("Fehler beim Lesen der Datei:\n  " + Datei.string() + "\n"), std::string::npos) << c.sErr;
    EXPECT_TRUE(WieVorher(Vorher));
    // With the file back the create makes the device with its font.
    Schreibe(Datei, Zeichensatz());
    EXPECT_EQ(Ets2({"send", "create", std::to_string(nA)}).sOut, "result 1\n");
    const std::string sBlob = Blob(nA);
    EXPECT_EQ(sBlob.find("<CharSet>\r\n\r\n</CharSet>"), std::string::npos);
    EXPECT_NE(sBlob.find("<CharSet>"), std::string::npos);
}

// A create whose blob is not stored makes no device either: it answers 0 and the device stays as it
// was; the next create, with the write acknowledged, makes it.
TEST_F(TZeichensatzSendTest, ARefusedBlobWriteFailsTheCreate)
{
    const std::int32_t nA = PanelA();
    const std::string sA = std::to_string(nA);
    const Ets2::RecGeraetStand Vorher = Stand(nA);
    const RecLauf c = Ets2({"send", "create", sA, "--refuse-blob-write", sA});
    EXPECT_EQ(c.sOut, "result 0\n") << c.sErr;
    EXPECT_NE(c.sErr.find("FKT_ClBlobWrite: blob writes of device " + sA + " are refused"), std::string::npos)
        << c.sErr;
    EXPECT_TRUE(WieVorher(Vorher));
    EXPECT_EQ(Ets2({"send", "create", sA}).sOut, "result 1\n");
    EXPECT_NE(Blob(nA).find("<CharSet>"), std::string::npos);
}

// What stands at the font's name when it is no font file of a bounded size: the reason the box
// gives (%s: the file's name).
struct RecFremdeDatei
{
    const char* pszName;
    std::function<void(const fs::path&)> fnAnlegen;
    const char* pszGrund;
};

void PrintTo(const RecFremdeDatei& f, std::ostream* pOut) { *pOut << f.pszName; }

class TStandardZeichensatzGrenzeTest : public TZeichensatzSendTest, public ::testing::WithParamInterface<RecFremdeDatei>
{
};

// Mended: a link to /dev/zero at the font's name made the program grow until the memory ran out; a
// pipe there held the create for ever. Now the box names the file and why, at once, and the create
// fails with the device as it was.
TEST_P(TStandardZeichensatzGrenzeTest, AFontNameLeadingToNoBoundedFileIsNamedAtOnce)
{
    const fs::path Datei = Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft";
    fs::remove(Datei);
    GetParam().fnAnlegen(Datei);
    const std::int32_t nA = PanelA();
    const Ets2::RecGeraetStand Vorher = Stand(nA);
    // A short guard: today's read of such a file never ends within it.
    const std::unique_ptr<TTestProcess> p = Starte({"send", "create", std::to_string(nA)}, "s");
    const std::string sOut = p->WaitForLine("", 30000);
    ASSERT_EQ(sOut, "result 0") << p->Errors();
    ASSERT_EQ(p->WaitForExit(20000), 1) << p->Errors();
    const std::string sErr = p->Errors();
    char acGrund[512];
    std::snprintf(acGrund, sizeof acGrund, GetParam().pszGrund, Datei.c_str());
    EXPECT_NE(sErr.find("Fehler beim Lesen der Datei:\n  " + Datei.string() + "\n  " + acGrund + "\n"),
              std::string::npos)
        << sErr;
    EXPECT_TRUE(WieVorher(Vorher));
}

const RecFremdeDatei aFremdeDateien[] = {
    {"LinkToDevZero", [](const fs::path& n) { fs::create_symlink("/dev/zero", n); },
     "Cannot open file \"%s\". It is not a regular file"},
    {"Fifo", [](const fs::path& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); },
     "Cannot open file \"%s\". It is not a regular file"},
    {"PastTheBound",
     [](const fs::path& n) {
         Schreibe(n, "");
         fs::resize_file(n, std::uintmax_t(16) * 1024 * 1024 + 1);
     },
     "Cannot read file \"%s\". It holds more than 16 MiB, the most this file may hold"},
};

INSTANTIATE_TEST_SUITE_P(Dateien, TStandardZeichensatzGrenzeTest, ::testing::ValuesIn(aFremdeDateien),
                         [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
