// Export, project import and copy through "kav-ets2 send" against the real program, each a process
// of its own on a temporary folder: panel A (1.1.5) and C (1.1.6) in project "Haus", panel B (1.1.7)
// in project "Zweites".
#include <gtest/gtest.h>

#include "TEts2SendTest.h"

namespace {

using namespace KavConfigTest;
namespace fs = std::filesystem;

class TEts2SendTransportTest : public TEts2SendTest
{
protected:
    void SetUp() override
    {
        TEts2SendTest::SetUp();
        Ets2::TEts2Datenbank Db(Datenbank().string(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        const auto nLinie = Db.CreateLine(Db.CreateArea(Db.CreateProject("Haus"), 1, ""), 1, "");
        nA = Db.CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel A", "");
        nC = Db.CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel C", "");
        const auto nLinie2 = Db.CreateLine(Db.CreateArea(Db.CreateProject("Zweites"), 1, ""), 1, "");
        nB = Db.CreateDevice(nLinie2, 7, Ets2::ncPanelProduktId, "Panel B", "");
    }
    static std::size_t Datensaetze(const std::string& s)
    {
        const std::size_t nAnfang = s.find("<DB>"), nEnde = s.find("</DB>");
        if (nAnfang == std::string::npos || nEnde == std::string::npos)
            return 0;
        return static_cast<std::size_t>(std::count(s.begin() + static_cast<long>(nAnfang), s.begin() + static_cast<long>(nEnde), '\n')) - 1;
    }

    std::int32_t nA = 0, nB = 0, nC = 0;
};

TEST_F(TEts2SendTransportTest, ExportImportIntoAnotherProjectAndCopy)
{
    const std::string sA = std::to_string(nA), sB = std::to_string(nB);
    const RecLauf c = Ets2({"send", "create", sA});
    ASSERT_EQ(c.sOut, "result 1\n") << c.sErr;
    const RecLauf e = Ets2({"send", "export", sA});
    const std::string sDatei = (Ordner.Pfad() / "Pertano" / "AutoSave" / (sA + ".rbg")).string();
    EXPECT_EQ(e.sOut, "result 1\nfile " + sDatei + "\n") << e.sErr;
    ASSERT_TRUE(fs::exists(sDatei));
    const std::string sExport = Lies(sDatei);

    // The project import: no dialog, the meter of kind 2, the file gone from the work folder.
    const RecLauf i = Ets2({"--verbose", "send", "import", sB, "--unpack", sDatei, "--former-id", sA});
    EXPECT_EQ(i.sOut, "result 1\n") << i.sErr;
    EXPECT_EQ(i.sErr.find("message box"), std::string::npos) << "a box was shown:\n" << i.sErr;
    EXPECT_EQ(i.sErr.find("file open"), std::string::npos) << i.sErr;
    for (const char* s : {"kind=2", "Ets-Projekt-Import", "Lade Ets Daten...", " 2\n", " 80\n", " 99\n", "close 1"})
        EXPECT_NE(i.sErr.find(s), std::string::npos) << s << "\n" << i.sErr;
    EXPECT_FALSE(fs::exists(Ordner.Pfad() / "ets2" / (sA + ".rbg")));
    EXPECT_EQ(Datensaetze(Blob(nB)), Datensaetze(sExport));

    // The copy into C: as many records as A, A unchanged.
    const std::string sBlobA = Blob(nA);
    const RecLauf k = Ets2({"send", "copy", std::to_string(nC), sA});
    EXPECT_EQ(k.sOut, "result 1\n") << k.sErr;
    EXPECT_EQ(Datensaetze(Blob(nC)), Datensaetze(sBlobA));
    EXPECT_EQ(Blob(nA), sBlobA);
}

// Mended: a refused blob write deleted the import file and was answered 1.
TEST_F(TEts2SendTransportTest, RefusedBlobWriteKeepsTheFileAndAnswersZero)
{
    const std::string sA = std::to_string(nA), sB = std::to_string(nB);
    const RecLauf c = Ets2({"send", "create", sA});
    ASSERT_EQ(c.sOut, "result 1\n") << c.sErr;
    ASSERT_EQ(Ets2({"send", "export", sA}).nRc, 0);
    const std::string sDatei = (Ordner.Pfad() / "Pertano" / "AutoSave" / (sA + ".rbg")).string();
    const RecLauf i = Ets2({"send", "import", sB, "--unpack", sDatei, "--former-id", sA, "--refuse-blob-write", sB});
    EXPECT_EQ(i.sOut, "result 0\n") << i.sErr;
    EXPECT_EQ(i.nRc, 1);
    EXPECT_TRUE(fs::exists(Ordner.Pfad() / "ets2" / (sA + ".rbg")));
    EXPECT_TRUE(Blob(nB).empty());
}

} // namespace
