// Export, project import and copy through "kav-ets2 send" against the real program, each a process
// of its own on a temporary folder: panel A (1.1.5) and C (1.1.6) in project "Haus", panel B (1.1.7)
// in project "Zweites".
#include <gtest/gtest.h>

#include <sstream>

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
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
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

    // Every device's parameters, objects with their associations and blob, as text: the part of the
    // project that an import or copy may change.
    std::string Stand()
    {
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        std::ostringstream s;
        for (std::int32_t nId : {nA, nB, nC})
        {
            const Ets2::RecGeraetStand g = Db.SichereGeraet(nId);
            s << "device " << nId << "\n";
            for (const auto& p : g.lstParameter)
                s << " parameter " << p.nId << " " << p.nParameterId << "=" << p.nValue << "\n";
            for (const auto& o : g.lstObjekte)
                s << " object " << o.nId << " #" << o.nNumber << " " << o.sName.c_str() << " " << o.nSizeCode << " "
                  << o.nCommFlag << o.nReadFlag << o.nWriteFlag << o.nTransFlag << o.nUpdateFlag << "\n";
            for (const auto& a : g.lstAssoziationen)
                s << " association " << a.nId << " " << a.nSubGroupId << "-" << a.nDeviceObjectId << " " << a.bSending << "\n";
            s << " blob " << g.bBlob << " " << std::string(g.aBlob.begin(), g.aBlob.end()) << "\n";
        }
        return s.str();
    }
    // A, created and exported with 4 keys; B created with the default 8 and an object of it on 1/2/3,
    // so that the parameters an import takes from A change B's objects. The export's text.
    std::string ZweiGeraete()
    {
        for (std::int32_t nId : {nA, nB})
        {
            const RecLauf c = Ets2({"send", "create", std::to_string(nId)});
            EXPECT_EQ(c.sOut, "result 1\n") << c.sErr;
        }
        {
            Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
            Ets2::RecDeviceParam p;
            for (std::int64_t n = -1; Db.FindDeviceParam(Ets2::RecDalFilter{-1, {nA, -1, -1, -1}}, n, p); n = p.nId)
            {
                Ets2::RecParameter d;
                if (Db.FindParameter(Ets2::RecDalFilter{p.nParameterId, {-1, -1, -1, -1}}, -1, d) &&
                    d.nDisplayOrder == Ets2::ncPanelDisplayOrderTasten)
                    Db.SetDeviceParameterValue(p.nId, 4);
            }
            Ets2::RecDeviceObject o;
            EXPECT_TRUE(Db.FindDeviceObject(Ets2::RecDalFilter{-1, {nB, -1, -1, -1}}, -1, o));
            Db.LinkObjectToSubGroup(o.nId, Db.GetOrCreateGroupAddressOfDevice(nB, 1, 2, 3, "Bad"), 1);
        }
        const RecLauf e = Ets2({"send", "export", std::to_string(nA)});
        EXPECT_EQ(e.sOut.substr(0, 9), "result 1\n") << e.sErr;
        return Lies(ExportDatei());
    }
    fs::path ExportDatei() const { return Ordner.Pfad() / "Pertano" / "AutoSave" / (std::to_string(nA) + ".rbg"); }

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

// Mended: KAV_USER_SCRIPT set but empty was taken as a file named "", which could not be read: the
// program ended with exit code 2 before it connected, and every send failed. Empty is no script.
TEST_F(TEts2SendTransportTest, AnEmptyUserScriptVariableNamesNoScript)
{
    mapUmgebung = {{"KAV_USER_SCRIPT", ""}};
    const RecLauf c = Ets2({"send", "create", std::to_string(nA)});
    EXPECT_EQ(c.nRc, 0) << c.sErr;
    EXPECT_EQ(c.sOut, "result 1\n") << c.sErr;
    EXPECT_EQ(c.sErr.find("user script"), std::string::npos) << c.sErr;
}

// Mended: an import file with junk after its last section was taken without a word, the junk kept in
// the device's blob. It is refused naming the file and what follows the last section.
TEST_F(TEts2SendTransportTest, AnImportFileWithBytesAfterItsLastSectionIsRefused)
{
    ZweiGeraete();
    const std::string sVorher = Stand();
    const fs::path Datei = Ordner.Pfad() / "angehaengt.rbg";
    Schreibe(Datei, Lies(ExportDatei()) + std::string(100000, 'x'));
    const RecLauf i = Ets2({"send", "import", std::to_string(nB), "--unpack", Datei.string(), "--former-id",
                            std::to_string(nA)});
    EXPECT_EQ(i.sOut, "result 0\n") << i.sErr;
    // The work folder's copy is the file the program read.
    EXPECT_NE(i.sErr.find("detail box (error) \"Pertano\":\n  Projektierungsdaten konnten nicht gelesen werden.\n"
                          "  details:\n  Error Read Blob\n  " + (Ordner.Pfad() / "ets2" / (std::to_string(nA) + ".rbg")).string()
                          + ":\n  nach </CharSet> folgen 100002 Bytes, die zu keinem Abschnitt gehören\n"),
              std::string::npos)
        << i.sErr;
    EXPECT_EQ(Stand(), sVorher);
}

// Mended: two sends started at once both found the program folder free and started their programs;
// the later program found the folder held and refused every request ("Das Programm läuft bereits
// ..."), answered 0. The second send waits until the first one's program holds the folder, then
// for that program to end.
TEST_F(TEts2SendTransportTest, TwoSendsAtOnceOnOneProgramFolderBothSucceed)
{
    const std::string sA = std::to_string(nA), sC = std::to_string(nC);
    for (const std::string& s : {sA, sC})
        ASSERT_EQ(Ets2({"send", "create", s}).sOut, "result 1\n");
    const auto pErster = Starte({"send", "export", sA}, "a");
    const auto pZweiter = Starte({"send", "export", sC}, "c");
    for (const auto& [p, s] : {std::pair{pErster.get(), sA}, std::pair{pZweiter.get(), sC}})
    {
        const RecLauf r = Ende(*p);
        EXPECT_EQ(r.nRc, 0) << r.sErr;
        EXPECT_EQ(r.sOut, "result 1\nfile " + (Ordner.Pfad() / "Pertano" / "AutoSave" / (s + ".rbg")).string() + "\n")
            << r.sErr;
        EXPECT_EQ(r.sErr.find("läuft bereits"), std::string::npos) << r.sErr;
    }
}

// Mended: a refused blob write deleted the import file and was answered 1; its cause was not named.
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
    // The program's box says only that the save failed: the stand-in names the refused write.
    EXPECT_NE(i.sErr.find("kav-ets2: 1 of the program's calls failed in the tool meanwhile (the program is told no "
                          "reason); the last: FKT_ClBlobWrite: blob writes of device " + sB
                          + " are refused (--refuse-blob-write)\n"),
              std::string::npos)
        << i.sErr;
    // The program kept the import file: the stand-in found its own copy there when it put the import
    // back, and removed it, so that the import can be tried again.
    const fs::path Kopie = Ordner.Pfad() / "ets2" / (sA + ".rbg");
    EXPECT_NE(i.sErr.find("kav-ets2: device " + sB + " was put back as it was before the request\n"
                          "kav-ets2: the import's copy '" + Kopie.string() + "' of its file was removed\n"),
              std::string::npos)
        << i.sErr;
    EXPECT_FALSE(fs::exists(fs::symlink_status(Kopie)));
    EXPECT_TRUE(Blob(nB).empty());
}

} // namespace

// Import files that make no loadable device, each made from A's export.
struct RecKaputt
{
    const char* pszName;
    std::string (*Mache)(const std::string& sExport);
    const char* pszFehler; // what the refusal names
};

void PrintTo(const RecKaputt& r, std::ostream* os) { *os << r.pszName; }

std::string Ersetze(std::string s, const std::string& sAlt, const std::string& sNeu)
{
    const std::size_t n = s.find(sAlt);
    EXPECT_NE(n, std::string::npos) << sAlt;
    return n == std::string::npos ? s : s.replace(n, sAlt.size(), sNeu);
}

const RecKaputt aKaputt[] = {
    {"Leer", [](const std::string&) { return std::string(); }, "keine Daten (0 Bytes)"},
    {"Abgeschnitten", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "<DB> ohne </DB>"},
    {"DbTagBeschaedigt", [](const std::string& s) { return Ersetze(s, "\r\n<DB>\r\n", "\r\n<DC>\r\n"); }, "<DB> fehlt"},
    {"UnbekannterTyp", [](const std::string& s) { return Ersetze(s, "\r\n1,Panel A,109,", "\r\n1,Panel A,189,"); },
     "Unbekannter Typ: 189\n  Name: Panel A\n  Der Systemdatensatz fehlt."},
    {"ParentFehlt", [](const std::string& s) { return Ersetze(s, ",Zeitsignal,806,2,", ",Zeitsignal,806,9999,"); },
     "Parent 9999 nicht gefunden\n  Handle: 3 / Name: Zeitsignal"},
};

class TEts2SendImportKaputtTest : public TEts2SendTransportTest, public ::testing::WithParamInterface<RecKaputt>
{
};

// Mended: such a file was taken, answered 1 and emptied or poisoned B; the tool's parameters of A
// stayed on B. Now the program refuses it whole, naming the file and what is wrong, and the stand-in
// puts B back: parameters, objects, the association and the blob as they were.
TEST_P(TEts2SendImportKaputtTest, IsRefusedWholeAndTheDeviceStaysAsItWas)
{
    const std::string sExport = ZweiGeraete();
    const fs::path Datei = Ordner.Pfad() / "kaputt.rbg";
    Schreibe(Datei, GetParam().Mache(sExport));
    const std::string sVorher = Stand();
    const RecLauf i = Ets2({"send", "import", std::to_string(nB), "--unpack", Datei.string(), "--former-id", std::to_string(nA)});
    EXPECT_EQ(i.sOut, "result 0\n") << i.sErr;
    EXPECT_EQ(i.nRc, 1);
    const std::string sUnpacked = (Ordner.Pfad() / "ets2" / (std::to_string(nA) + ".rbg")).string();
    EXPECT_NE(i.sErr.find("Error Read Blob\n  " + sUnpacked + ":\n  " + GetParam().pszFehler + "\n"), std::string::npos)
        << i.sErr;
    EXPECT_EQ(Stand(), sVorher);
    EXPECT_NE(Stand().find("association"), std::string::npos) << "the fixture links an object of B";
}

INSTANTIATE_TEST_SUITE_P(Dateien, TEts2SendImportKaputtTest, ::testing::ValuesIn(aKaputt),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Kept: a changed text inside a record is data, and the import takes it.
TEST_F(TEts2SendTransportTest, AChangedNameInARecordIsImported)
{
    const std::string sExport = ZweiGeraete();
    const fs::path Datei = Ordner.Pfad() / "name.rbg";
    Schreibe(Datei, Ersetze(sExport, ",Zeitsignal,806,", ",Zeitsignal neu,806,"));
    const RecLauf i = Ets2({"send", "import", std::to_string(nB), "--unpack", Datei.string(), "--former-id", std::to_string(nA)});
    EXPECT_EQ(i.sOut, "result 1\n") << i.sErr;
    EXPECT_NE(Blob(nB).find(",Zeitsignal neu,806,"), std::string::npos);
}

// Mended: a copy from a device without blob showed an empty box and left the target with the
// source's parameters (none of its objects); a copy onto itself emptied the device. Now both devices
// stay as they were and the box names what failed; a copy onto itself is refused at once.
TEST_F(TEts2SendTransportTest, AFailedCopyLeavesBothDevicesAsTheyWere)
{
    ZweiGeraete();
    const std::string sVorher = Stand();
    const RecLauf k = Ets2({"send", "copy", std::to_string(nB), std::to_string(nC)});
    EXPECT_EQ(k.sOut, "result 0\n") << k.sErr;
    EXPECT_NE(k.sErr.find("message box (error) \"Ets-Gerät kopieren\":\n  Beim Kopieren des Gerätes sind Fehler "
                          "aufgetreten.\n  Das Gerät konnte nicht erstellt werden.\n  Quellgerät 01.01.006: keine "
                          "Projektierungsdaten (der Blob ist leer)\n"),
              std::string::npos)
        << k.sErr;
    EXPECT_EQ(Stand(), sVorher);

    const RecLauf s = Ets2({"send", "copy", std::to_string(nB), std::to_string(nB)});
    EXPECT_EQ(s.nRc, 2) << s.sErr;
    EXPECT_EQ(s.sOut, "");
    EXPECT_NE(s.sErr.find("device " + std::to_string(nB) + " cannot be copied onto itself"), std::string::npos) << s.sErr;
    EXPECT_EQ(Stand(), sVorher);
}

// Mended: a program file in a folder that Windows-1252 cannot write ended the program with an
// uncaught exception (exit 134). Now it is refused as the stand-in refuses such a work folder.
TEST_F(TEts2SendTransportTest, AProgramFolderThatSystemTextCannotCarryIsRefused)
{
    const fs::path Datei = Ordner.Pfad() / "日本" / "program" / "KavConfig";
    fs::create_directories(Datei.parent_path());
    const std::string sVorher = Stand();
    const RecLauf e = Ets2({"send", "export", std::to_string(nA)}, "", Datei.string());
    EXPECT_EQ(e.nRc, 1) << e.sErr;
    EXPECT_EQ(e.sErr, "KavConfig: KAV_PROGRAM_FILE '" + Datei.string() +
                          "' holds '日' (U+65E5), which Windows-1252 lacks; the program's folders are carried in "
                          "Windows-1252\nkav-ets2: the program ended with exit code 2 before it connected\n");
    EXPECT_EQ(Stand(), sVorher);
}
