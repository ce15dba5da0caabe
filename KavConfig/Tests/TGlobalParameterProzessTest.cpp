// The global-parameter tool through the programs: "kav-ets2 send edit" of panel A with a user script
// that marks a field of a level-2 display line in the global-parameter dialog, chooses devices and
// saves the report. Project "Haus", line 1.1: panels A (5), B (6), C (7, no blob), D (8, its writes
// refused by the stand-in), E (9, blob version 1.4), a device of another product (10); project
// "Anderes Haus" holds a panel of the same product (1.1.11).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TEts2SendTest.h"

namespace {

using namespace KavConfigTest;
namespace fs = std::filesystem;

constexpr const char* pszAlt = ",,,,Heizen,,Ende";
constexpr const char* pszNeu = ",,,,Kuehlen,,Ende";

class TGlobalParameterProzessTest : public TEts2SendTest
{
protected:
    void SetUp() override
    {
        TEts2SendTest::SetUp();
        {
            Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
            Ets2::AddPanelProdukt(Db, 318);
            const auto nLinie = Db.CreateLine(Db.CreateArea(Db.CreateProject("Haus"), 1, ""), 1, "");
            nA = Db.CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel A", "");
            nB = Db.CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel B", "");
            nC = Db.CreateDevice(nLinie, 7, Ets2::ncPanelProduktId, "Panel C", "");
            nD = Db.CreateDevice(nLinie, 8, Ets2::ncPanelProduktId, "Panel D", "");
            nE = Db.CreateDevice(nLinie, 9, Ets2::ncPanelProduktId, "Panel E", "");
            Db.CreateDevice(nLinie, 10, 318, "Anderes Produkt", "");
            Db.CreateDevice(Db.CreateLine(Db.CreateArea(Db.CreateProject("Anderes Haus"), 1, ""), 1, ""), 11,
                            Ets2::ncPanelProduktId, "Panel P", "");
        }
        // A: the first display line becomes a menu item with a level-2 menu, whose line gets a text.
        ASSERT_EQ(Ets2({"send", "create", std::to_string(nA)}).sOut, "result 1\n");
        const RecLauf r = Ets2({"send", "edit", std::to_string(nA)},
                               "select 6335 Zeile\nset Bezeichnung Menue\nset Zeilenfunktion \"Menüpunkt\"\n"
                               "select 6335 Zeile\nset \"Text (Sprache 1)\" Kuehlen\naction ABeenden\n");
        ASSERT_EQ(r.sOut, "result 1\n") << r.sErr;
        // Opened and closed once more: a close writes the records in the order loading gives them.
        ASSERT_EQ(Ets2({"send", "edit", std::to_string(nA)}, "action ABeenden\n").sOut, "result 1\n");
        sA = Blob(nA);
        // B, D and E: A's panel whose level-2 line has another text; E of an older version.
        sB = sA;
        const std::size_t n = sB.find(pszNeu);
        ASSERT_NE(n, std::string::npos) << sA;
        ASSERT_EQ(sB.find(pszNeu, n + 1), std::string::npos) << "the text is the level-2 line's only";
        sB.replace(n, std::string(pszNeu).size(), pszAlt);
        std::string sE = sB;
        const std::size_t nVersion = sE.find("SX Version: 1. 6");
        ASSERT_NE(nVersion, std::string::npos) << sE.substr(0, 200);
        sE.replace(nVersion, 16, "SX Version: 1. 4");
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        for (const auto& [nId, s] : {std::pair{nB, sB}, std::pair{nD, sB}, std::pair{nE, sE}})
            Db.WriteBlob(nId, std::vector<std::uint8_t>(s.begin(), s.end()));
    }

    // The edit of A that transfers the line's text into the devices at the addresses given and
    // saves the report; the script's lines sVorher come first, sZwischen between the confirmation and
    // the report.
    // sSpeichern: the report's save step and the answers it takes.
    RecLauf Uebertrage(const std::string& sAdressen, const std::string& sZwischen = "", const std::string& sVorher = "",
                       const std::string& sSpeichern = "")
    {
        return Ets2({"send", "edit", std::to_string(nA), "--refuse-blob-write", std::to_string(nD)},
                    sVorher + "select 6335 Zeile\naction AGlobalParameter\nplay TDlgGlobalParameter \"Text (Sprache 1)\"\n"
                    "play TDlgSelectDevice " + sAdressen + "\nanswer Yes\n" + sZwischen +
                        (sSpeichern.empty() ? "play TDlgGlobalParameterStatus save\nsave \"" + Bericht().string() + "\"\n"
                                            : sSpeichern) +
                        "action ABeenden\n");
    }
    fs::path Bericht() const { return Ordner.Pfad() / "bericht.txt"; }
    fs::path Sicherung(const std::string& sName) const { return Ordner.Pfad() / "Rbg" / "GlobalParameter" / sName; }
    // The report's line of the device at that address.
    std::string BerichtZeile(const std::string& sAdresse)
    {
        std::istringstream in(Lies(Bericht()));
        for (std::string s; std::getline(in, s);)
            if (s.rfind(sAdresse, 0) == 0)
                return s;
        return "(no line " + sAdresse + ")";
    }
    std::int32_t DeviceIdParameter(std::int32_t nId)
    {
        Ets2::TEts2Datenbank Db(Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        Ets2::RecDeviceParam r;
        for (std::int64_t nNach = 0; Db.FindDeviceParam(Ets2::RecDalFilter{-1, {nId, -1, -1, -1}}, nNach, r); nNach = r.nId)
        {
            Ets2::RecParameter p;
            if (Db.FindParameter(Ets2::RecDalFilter{r.nParameterId, {-1, -1, -1, -1}}, 0, p) && p.sName == "DeviceId")
                return r.nValue;
        }
        return -1;
    }

    std::int32_t nA = 0, nB = 0, nC = 0, nD = 0, nE = 0;
    std::string sA, sB;
};

TEST_F(TGlobalParameterProzessTest, ALevelTwoLineWrittenIntoTheOtherPanelsThenACancelAfterTheFirst)
{
    const std::string sD = Blob(nD), sE = Blob(nE);
    const RecLauf r = Uebertrage("01.01.006 01.01.007 01.01.008 01.01.009");
    ASSERT_EQ(r.sOut, "result 1\n") << r.sErr;

    // B: only the marked field of the matching record differs, "GlobalParam" is appended.
    std::string sErwartet = sB;
    sErwartet.replace(sErwartet.find(pszAlt), std::string(pszAlt).size(), pszNeu);
    sErwartet += "\r\n<GlobalParam>\r\n</GlobalParam>\r\n";
    EXPECT_EQ(Blob(nB), sErwartet);
    EXPECT_EQ(Lies(Sicherung("01_01_006_" + std::to_string(nB) + ".gps")), sB) << "the backup is B's old blob";
    EXPECT_EQ(DeviceIdParameter(nB), nB);
    EXPECT_NE(BerichtZeile("01.01.006").find("Panel B" + std::string(13, ' ') + "  Ok  "), std::string::npos) << Lies(Bericht());
    // C has no blob (2), D's write is refused, E's version is not accepted (no box: the script has
    // no answer for one); A is never written.
    EXPECT_NE(BerichtZeile("01.01.007").find("Fehler"), std::string::npos) << Lies(Bericht());
    EXPECT_NE(BerichtZeile("01.01.008").find("Fehler"), std::string::npos) << Lies(Bericht());
    EXPECT_EQ(Blob(nD), sD);
    EXPECT_NE(BerichtZeile("01.01.009").find("Produkt nicht kompatibel"), std::string::npos) << Lies(Bericht());
    EXPECT_EQ(Blob(nE), sE);
    EXPECT_EQ(Blob(nA), sA);

    // A second run, cancelled while B is written: B's next backup, the rest not processed.
    const std::string sB1 = Blob(nB);
    fs::remove(Bericht());
    const RecLauf r2 = Uebertrage("01.01.006 01.01.007 01.01.008 01.01.009", "cancel-progress \"Panel B\"\n");
    ASSERT_EQ(r2.sOut, "result 1\n") << r2.sErr;
    EXPECT_EQ(Lies(Sicherung("01_01_006_" + std::to_string(nB) + "_1.gps")), sB1);
    EXPECT_NE(BerichtZeile("01.01.006").find("Ok"), std::string::npos) << Lies(Bericht());
    for (const char* s : {"01.01.007", "01.01.008", "01.01.009"})
        EXPECT_NE(BerichtZeile(s).find("Produkt nicht bearbeitet"), std::string::npos) << s << "\n" << Lies(Bericht());
    EXPECT_EQ(Blob(nD), sD);
}

// Neither the other product nor the other project's panel is offered; the script names the address.
TEST_F(TGlobalParameterProzessTest, OnlyTheProjectsPanelsOfTheProductAreListed)
{
    // The play step that cannot be carried out ends the run before the script's close.
    bSkriptGanz = false;
    for (const std::string s : {"01.01.010", "01.01.011"})
    {
        // The run ended by the script leaves A not closed: the second opening offers the auto-save.
        const RecLauf r = Uebertrage(s, "", s == "01.01.010" ? "" : "answer No\n");
        EXPECT_NE(r.sErr.find("play: the device list has no address \"" + s + "\""), std::string::npos) << r.sErr;
    }
    EXPECT_EQ(Blob(nB), sB);
}

// The report saved first into a folder that is not there: the error box naming the file (the
// script's answer takes it, its caption the program's), then the save into the work folder writes the
// report; the edit goes on to its close and the devices keep what was written.
TEST_F(TGlobalParameterProzessTest, AReportSaveIntoAMissingFolderShowsTheBoxAndTheEditGoesOn)
{
    const fs::path Fehlt = Ordner.Pfad() / "fehlt" / "bericht.txt";
    const RecLauf r = Uebertrage("01.01.006", "", "",
                                 "play TDlgGlobalParameterStatus save save\nsave \"" + Fehlt.string() +
                                     "\"\nanswer OK KavConfig\nsave \"" + Bericht().string() + "\"\n");
    ASSERT_EQ(r.sOut, "result 1\n") << r.sErr;
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sErr.find("unhandled"), std::string::npos) << r.sErr;
    EXPECT_FALSE(fs::exists(Fehlt.parent_path()));
    EXPECT_NE(BerichtZeile("01.01.006").find("Ok"), std::string::npos) << Lies(Bericht());
    EXPECT_NE(Blob(nB), sB) << "B was written before the report";
}

} // namespace
