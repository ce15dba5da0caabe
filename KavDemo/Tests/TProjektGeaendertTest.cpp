// A project changed behind the program's back, through the real programs ("kav-ets2 send" starts
// KavConfig, the simulated panel in its file): a device object, a group address or the associations
// that the device's blob relies on are gone or cannot be read. The download answers "result 0"
// naming what it could not read, and neither the panel nor the project changes; an edit of such a
// device is refused with its box and the program ends as usual.
#include "TDemoTempProjekt.h"

#include "Paths.h"
#include "TEts2Datenbank.h"
#include "TEts2Sqlite.h"
#include "VclFileIo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using namespace KavDemo;
namespace fs = std::filesystem;

std::string Lies(const fs::path& p)
{
    return VclFileIo::ReadWholeFile(SystemPath(p.string()), VclFileIo::MiB(16), VclFileIo::TNameOf::Program);
}

// The one object whose row the tool lost: the device's last object in the project.
constexpr const char* ncOhneObjekt =
    "DELETE FROM device_object WHERE id = (SELECT max(id) FROM device_object WHERE device_id = 1)";
// Its box on the console, as the stand-in's log shows it.
constexpr const char* ncOhneObjektBox = "message box (error) \"Fehler\":\n"
                                        "  Ger\xC3\xA4t: 01.01.005 Panel\n"
                                        "  Achtung: Objekt nicht in der Ets-Datenbank gefunden.\n"
                                        "  Objekt Nr.:22 Meldung Heizen\n"
                                        "  \n"
                                        "  Die Datenbank konnte nicht repariert werden.\n"
                                        "  Bitte l\xC3\xB6schen Sie das Ger\xC3\xA4t und legen Sie es neu an.\n"
                                        "  -> OK\n";

class TProjektGeaendertTest : public ::testing::Test, protected TDemoTempProjekt
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Anlegen("kav-geaendert"));
        ASSERT_EQ(sId, "1");
        // Object 4 sends on 1/2/3: the device has an association and a group address of its own.
        pP->Ets2("group", {"add-group", "1/2/3", "Licht"});
        pP->Ets2("link", {"link-object", sId, "4", "1/2/3", "--send"});
    }

    void Sql(const std::string& s)
    {
        Ets2::TEts2SqlVerbindung Db(o.Datenbank(), Ets2::TEts2SqlVerbindung::TEnumOpen::Existing);
        Db.ExecuteFixed(s.c_str());
    }
    // The device's parameters, objects with their flags, associations and blob, and the group
    // addresses of the project: everything a request may change in it.
    std::string Stand()
    {
        Ets2::TEts2Datenbank Db(o.Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        const Ets2::RecGeraetStand g = Db.SichereGeraet(1);
        std::ostringstream s;
        for (const auto& p : g.lstParameter)
            s << "parameter " << p.nId << " " << p.nParameterId << "=" << p.nValue << "\n";
        for (const auto& d : g.lstObjekte)
            s << "object " << d.nId << " #" << d.nNumber << " " << d.sName.c_str() << " " << d.nCommFlag << d.nReadFlag
              << d.nWriteFlag << d.nTransFlag << d.nUpdateFlag << "\n";
        for (const auto& a : g.lstAssoziationen)
            s << "association " << a.nId << " " << a.nSubGroupId << "-" << a.nDeviceObjectId << " " << a.bSending << "\n";
        Ets2::RecSubGroup Sub;
        for (std::int64_t n = -1; Db.FindSubGroup(Ets2::RecDalFilter{}, n, Sub); n = Sub.nId)
            s << "group " << Sub.nId << " " << Sub.nNumber << "\n";
        s << "blob " << g.bBlob << " " << std::string(g.aBlob.begin(), g.aBlob.end()) << "\n";
        return s.str();
    }
    // What the programs wrote to the log since the step's command line.
    std::string LogSeit(const std::string& sSchritt) const
    {
        const std::string s = Lies(pP->Log());
        const std::size_t n = s.rfind("--- " + sSchritt + ":");
        return n == std::string::npos ? std::string() : s.substr(n);
    }

};

struct RecKaputt
{
    const char* pszName;
    const char* pszSql;      // what changes the project behind the program's back
    const char* pszHeil;     // what makes the project readable again afterwards (empty: nothing)
    std::vector<std::string> lstImLog;   // each in the download's log
    int nBoxen;                           // the boxes it shows
};

std::ostream& operator<<(std::ostream& os, const RecKaputt& r) { return os << r.pszName; }

class TProjektGeaendertDownloadTest : public TProjektGeaendertTest, public ::testing::WithParamInterface<RecKaputt>
{
};

// Mended: a device object the project lost was "read" with made-up flags (ten DAL_END boxes), the
// panel written and the request answered "result 1".
TEST_P(TProjektGeaendertDownloadTest, AnswersZeroAndLeavesPanelAndProjectAsTheyWere)
{
    const RecKaputt& r = GetParam();
    const std::string sHeil = r.pszHeil;
    std::string sVorher = Stand();
    Sql(r.pszSql);
    if (sHeil.empty())
        sVorher = Stand();
    const std::string sPanel = Lies(o.Panel());

    EXPECT_EQ(pP->Sende("download", {"download", sId, "--mode", "2"}, {.nSekunden = 300, .sErgebnis = "result 0"}),
              "result 0");
    const std::string sLog = LogSeit("download");
    for (const std::string& s : r.lstImLog)
        EXPECT_NE(sLog.find(s), std::string::npos) << s << "\n" << sLog;
    int nBoxen = 0;
    for (std::size_t n = 0; (n = sLog.find(" box ", n)) != std::string::npos; ++n)
        ++nBoxen;
    EXPECT_EQ(nBoxen, r.nBoxen) << sLog;
    EXPECT_EQ(sLog.find("DAL_END"), std::string::npos) << sLog;
    EXPECT_EQ(Lies(o.Panel()), sPanel) << "the panel's state changed";
    if (!sHeil.empty())
        Sql(sHeil);
    EXPECT_EQ(Stand(), sVorher);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TProjektGeaendertDownloadTest,
    ::testing::Values(
        RecKaputt{"DeviceObjectDeleted", ncOhneObjekt, "", {ncOhneObjektBox}, 1},
        RecKaputt{"GroupAddressDeleted",
                  "DELETE FROM sub_group",
                  "",
                  {"  Beim Laden der Gruppenadressen ist ein Fehler aufgetreten.\n  details:\n  SubGroupId 1 / "
                   "DeviceObjectId 5\n",
                   "message box \"Fehler\":\n  TFormMain::OnCdiDoDownload2, SetDevice\n"},
                  2},
        RecKaputt{"AssociationsUnreadable",
                  "ALTER TABLE association RENAME TO association_weg",
                  "ALTER TABLE association_weg RENAME TO association",
                  {"  Beim Laden der Gruppenadressen ist ein Fehler aufgetreten.\n  details:\n  DeviceObjectId 1: "
                   "DAL_ERR: DalGetSubgroupToObjectData\n",
                   "message box \"Fehler\":\n  TFormMain::OnCdiDoDownload2, SetDevice\n"},
                  2}),
    [](const ::testing::TestParamInfo<RecKaputt>& I) { return std::string(I.param.pszName); });

// Mended: the edit of such a device checked each flag of the lost object with two boxes and made
// its flags up (a user script without answers for them ended the program with exit code 3). The
// edit is refused with the one box, the project stays as it was, and the program ends as usual:
// with the console's answer and with a user script that answers the box.
TEST_F(TProjektGeaendertTest, AnEditOfADeviceWithALostObjectIsRefusedWithItsBox)
{
    Sql(ncOhneObjekt);
    const std::string sVorher = Stand();

    EXPECT_EQ(pP->Sende("edit", {"edit", sId}, {.nSekunden = 120, .sErgebnis = "result 0"}), "result 0");
    std::string sLog = LogSeit("edit");
    EXPECT_NE(sLog.find(ncOhneObjektBox), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("DAL_END"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("the program answered 0"), std::string::npos) << sLog;
    EXPECT_EQ(Stand(), sVorher);

    EXPECT_EQ(pP->Sende("edit by script", {"edit", sId},
                        {.sSkript = "answer OK \"Fehler\"\nselect 6332 \"Display\"\naction ABeenden\n",
                         .nSekunden = 120,
                         .sErgebnis = "result 0",
                         // The editing window never shows: the script stops after its answer.
                         .bSkriptGanz = false}),
              "result 0");
    sLog = LogSeit("edit by script");
    EXPECT_NE(sLog.find("the program answered 0"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("exit code"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("user script: all its steps done"), std::string::npos) << "the device was opened:\n" << sLog;
    EXPECT_EQ(Stand(), sVorher);
}

} // namespace
