#include "EEts2Fehler.h"
#include "Ets2TestFolder.h"
#include "TEts2DalLeser.h"
#include "TEts2Datenbank.h"
#include "TEts2Sqlite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Ets2;

namespace
{

constexpr std::int32_t nProduct = 317;

// A small project: two areas, three devices of one product with a mode parameter whose value
// selects one of two objects, and two group addresses.
class Ets2DatenbankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pDb = std::make_unique<TEts2Datenbank>(TNativePath(sFile));
        nProject = pDb->CreateProject("Haus");
        nArea1 = pDb->CreateArea(nProject, 1, "Etage 1");
        nLine11 = pDb->CreateLine(nArea1, 1, "Linie 1.1");
        nArea2 = pDb->CreateArea(nProject, 2, "Etage 2");
        nLine23 = pDb->CreateLine(nArea2, 3, "Linie 2.3");

        nParamDeviceId = pDb->AddParameter({0, nProduct, "DeviceId", 1, 0});
        nParamModus = pDb->AddParameter({0, nProduct, "Modus", 2, 1});
        RecCommObject c;
        c.nProductId = nProduct;
        c.nNumber = 0;
        c.nSizeCode = 7;
        c.sName = "Temperatur";
        nCommAlways = pDb->AddCommObject(c);
        c.nParameterId = nParamModus;
        c.nParameterValue = 1;
        c.nNumber = 1;
        c.nSizeCode = 0;
        c.sName = "Schalten";
        c.sFunction = "Ein/Aus";
        nCommModus1 = pDb->AddCommObject(c);
        c.nParameterValue = 2;
        c.nNumber = 2;
        c.sName = "Dimmen";
        nCommModus2 = pDb->AddCommObject(c);

        nDev5 = pDb->CreateDevice(nLine11, 5, nProduct, "Panel A", "Flur");
        nDev6 = pDb->CreateDevice(nLine11, 6, nProduct, "Panel B", "");
        nDev7 = pDb->CreateDevice(nLine23, 7, 99, "Fremd", "");

        nSub123 = pDb->GetOrCreateGroupAddress(nProject, 1, 2, 3, "Licht");
        nSub124 = pDb->GetOrCreateGroupAddress(nProject, 1, 2, 4, "Licht Status");
    }

    // The device objects of a device, in id order.
    std::vector<RecDeviceObject> Objects(std::int32_t nDevice)
    {
        std::vector<RecDeviceObject> v;
        RecDalFilter f;
        f.aFilter[0] = nDevice;
        RecDeviceObject rec;
        for (std::int64_t nAfter = -1; pDb->FindDeviceObject(f, nAfter, rec); nAfter = rec.nId)
            v.push_back(rec);
        return v;
    }

    RecDeviceObject Object(std::int32_t nId)
    {
        RecDalFilter f;
        f.nId = nId;
        RecDeviceObject rec;
        EXPECT_TRUE(pDb->FindDeviceObject(f, -1, rec)) << nId;
        return rec;
    }

    std::vector<RecSubToObject> Links(std::int32_t nObject)
    {
        std::vector<RecSubToObject> v;
        RecDalFilter f;
        f.aFilter[1] = nObject;
        RecSubToObject rec;
        for (std::int64_t nAfter = -1; pDb->FindSubToObject(f, nAfter, rec); nAfter = rec.nId)
            v.push_back(rec);
        return v;
    }

    Ets2Test::TTestFolder folder;
    std::string sFile = folder.File("ets2.db");
    std::unique_ptr<TEts2Datenbank> pDb;
    std::int32_t nProject = 0, nArea1 = 0, nLine11 = 0, nArea2 = 0, nLine23 = 0;
    std::int32_t nParamDeviceId = 0, nParamModus = 0, nCommAlways = 0, nCommModus1 = 0, nCommModus2 = 0;
    std::int32_t nDev5 = 0, nDev6 = 0, nDev7 = 0, nSub123 = 0, nSub124 = 0;
};

TEST_F(Ets2DatenbankTest, DeviceRecordCarriesTopologyAndPhysicalAddress)
{
    RecDalFilter f;
    f.nId = nDev5;
    RecDevice rec;
    ASSERT_TRUE(pDb->FindDevice(f, -1, rec));
    EXPECT_EQ(rec.nLineId, nLine11);
    EXPECT_EQ(rec.nAreaId, nArea1);
    EXPECT_EQ(rec.nProjectId, nProject);
    EXPECT_EQ(rec.nProductId, nProduct);
    EXPECT_EQ(rec.nNumber, 5);
    EXPECT_EQ(rec.wPhysAdr, 0x1105);
    EXPECT_EQ(rec.sName, "Panel A");
    EXPECT_EQ(rec.sDescription, "Flur");

    RecSubGroup sub;
    RecDalFilter fs;
    fs.nId = nSub124;
    ASSERT_TRUE(pDb->FindSubGroup(fs, -1, sub));
    EXPECT_EQ(sub.wGrpAdr, (1 << 11) | (2 << 8) | 4);
    EXPECT_EQ(sub.nSizeCode, -1); // nothing linked yet
    EXPECT_EQ(TEts2Datenbank::GrpAdrText3(0x7FFF), "15/7/255");
    EXPECT_EQ(TEts2Datenbank::GrpAdrText2(0x7FFF), "15/2047");
}

// Walk modes 1, 2, 3 with filters, ending with DAL_END; the errors of the walk.
TEST_F(Ets2DatenbankTest, DalWalkModesAndFilters)
{
    TEts2DalLeser dal(*pDb);
    RecDevice rec;
    RecDalFilter f;
    f.aFilter[0] = nLine11;
    ASSERT_EQ(dal.GetDevice(1, f, rec), TEts2DalLeser::DAL_OK);
    EXPECT_EQ(rec.nId, nDev5);
    // A read by id of another device in the middle of the walk does not disturb it.
    RecDalFilter fId;
    fId.nId = nDev7;
    ASSERT_EQ(dal.GetDevice(3, fId, rec), TEts2DalLeser::DAL_OK);
    EXPECT_EQ(rec.nId, nDev7);
    ASSERT_EQ(dal.GetDevice(2, RecDalFilter(), rec), TEts2DalLeser::DAL_OK);
    EXPECT_EQ(rec.nId, nDev6);
    EXPECT_EQ(dal.GetDevice(2, RecDalFilter(), rec), TEts2DalLeser::DAL_END);
    EXPECT_EQ(dal.GetDevice(2, RecDalFilter(), rec), TEts2DalLeser::DAL_ERR) << "walk has ended";

    struct Case
    {
        const char* pszName;
        int nMode;
        RecDalFilter filter;
        int nExpected;
        std::int32_t nExpectedId;
    };
    const Case aCases[] = {
        {"all devices", 1, {-1, {-1, -1, -1, -1}}, TEts2DalLeser::DAL_OK, nDev5},
        {"area filter", 1, {-1, {-1, nArea2, -1, -1}}, TEts2DalLeser::DAL_OK, nDev7},
        {"product filter", 1, {-1, {-1, -1, 99, -1}}, TEts2DalLeser::DAL_OK, nDev7},
        {"project filter", 1, {-1, {-1, -1, -1, nProject}}, TEts2DalLeser::DAL_OK, nDev5},
        {"other project", 1, {-1, {-1, -1, -1, nProject + 1}}, TEts2DalLeser::DAL_END, 0},
        {"id with matching line", 3, {nDev6, {nLine11, -1, -1, -1}}, TEts2DalLeser::DAL_OK, nDev6},
        {"id with other line", 3, {nDev6, {nLine23, -1, -1, -1}}, TEts2DalLeser::DAL_END, 0},
        {"unknown id", 3, {4711, {-1, -1, -1, -1}}, TEts2DalLeser::DAL_END, 0},
        {"mode 3 without id", 3, {-1, {-1, -1, -1, -1}}, TEts2DalLeser::DAL_ERR, 0},
        {"unknown mode", 7, {nDev5, {-1, -1, -1, -1}}, TEts2DalLeser::DAL_ERR, 0},
    };
    for (const Case& c : aCases)
    {
        TEts2DalLeser fresh(*pDb);
        RecDevice r;
        EXPECT_EQ(fresh.GetDevice(c.nMode, c.filter, r), c.nExpected) << c.pszName;
        if (c.nExpected == TEts2DalLeser::DAL_OK)
        {
            EXPECT_EQ(r.nId, c.nExpectedId) << c.pszName;
        }
    }
    TEts2DalLeser fresh(*pDb);
    EXPECT_EQ(fresh.GetDevice(2, RecDalFilter(), rec), TEts2DalLeser::DAL_ERR) << "mode 2 without a walk";
}

TEST_F(Ets2DatenbankTest, WalkGoesOnAfterTheCurrentRecordWasDeleted)
{
    const auto vObjects = Objects(nDev5);
    ASSERT_FALSE(vObjects.empty());
    const std::int32_t nObject = vObjects[0].nId;
    const std::int32_t nSub125 = pDb->GetOrCreateGroupAddress(nProject, 1, 2, 5, "");
    for (std::int32_t nSub : {nSub123, nSub124, nSub125})
        ASSERT_EQ(pDb->LinkObjectToSubGroup(nObject, nSub, -1), 1);

    TEts2DalLeser dal(*pDb);
    RecDalFilter f;
    f.aFilter[1] = nObject;
    RecSubToObject rec;
    std::vector<std::int32_t> vSeen;
    for (int rc = dal.GetSubToObject(1, f, rec); rc == TEts2DalLeser::DAL_OK; rc = dal.GetSubToObject(2, f, rec))
    {
        vSeen.push_back(rec.nSubGroupId);
        if (rec.nSubGroupId == nSub124)
        {
            ASSERT_TRUE(pDb->UnlinkObjectFromSubGroup(nObject, nSub124));
        }
    }
    EXPECT_EQ(vSeen, (std::vector<std::int32_t>{nSub123, nSub124, nSub125}));
}

TEST_F(Ets2DatenbankTest, ProductDescriptionGivesParametersAndObjects)
{
    // Mode default 1: the always-present object and the object of value 1.
    auto v = Objects(nDev5);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].nCommObjectId, nCommAlways);
    EXPECT_EQ(v[0].nSizeCode, 7);
    EXPECT_EQ(v[1].nCommObjectId, nCommModus1);
    EXPECT_EQ(v[1].nNumber, 1);
    EXPECT_EQ(Objects(nDev7).size(), 0u) << "product without description";

    RecDalFilter f;
    f.aFilter[0] = nDev5;
    RecDeviceParam param;
    std::int32_t nModusParam = 0;
    for (std::int64_t nAfter = -1; pDb->FindDeviceParam(f, nAfter, param); nAfter = param.nId)
        if (param.nParameterId == nParamModus)
            nModusParam = param.nId;
    ASSERT_NE(nModusParam, 0);

    // The object that goes takes its associations along; the other device keeps its objects.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(v[1].nId, nSub123, -1), 1);
    EXPECT_EQ(pDb->SetDeviceParameterValue(nModusParam, 2), 1);
    v = Objects(nDev5);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].nCommObjectId, nCommAlways);
    EXPECT_EQ(v[1].nCommObjectId, nCommModus2);
    EXPECT_TRUE(Links(v[1].nId).empty());
    RecSubToObject link;
    EXPECT_FALSE(pDb->FindSubToObject(RecDalFilter{-1, {nSub123, -1, -1, -1}}, -1, link));
    EXPECT_EQ(Objects(nDev6).size(), 2u);

    EXPECT_EQ(pDb->SetDeviceParameterValue(nModusParam, 0), 1);
    EXPECT_EQ(Objects(nDev5).size(), 1u);
    EXPECT_EQ(pDb->SetDeviceParameterValue(4711, 0), 0) << "unknown device parameter";

    RecParameter p;
    ASSERT_TRUE(pDb->FindParameter(RecDalFilter{-1, {nProduct, 1, -1, -1}}, -1, p)) << "by display order";
    EXPECT_EQ(p.sName, "DeviceId");
}

// Linking, the sending mark, its move and promotion, and the refusals.
TEST_F(Ets2DatenbankTest, LinkAndUnlinkWithSendingMark)
{
    const auto v = Objects(nDev5);
    const std::int32_t nObj = v[1].nId; // size code 0

    ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, nSub123, -1), 1);
    ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, nSub124, -1), 1);
    auto vLinks = Links(nObj);
    ASSERT_EQ(vLinks.size(), 2u);
    EXPECT_TRUE(vLinks[0].bSending) << "the first association sends";
    EXPECT_FALSE(vLinks[1].bSending);
    EXPECT_EQ(Object(nObj).sGrpAdr3, "1/2/3 1/2/4");

    // Position 1 makes 1/2/4 the sending address; it is listed first.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, nSub124, 1), 1);
    vLinks = Links(nObj);
    ASSERT_EQ(vLinks.size(), 2u) << "linking again adds no second association";
    EXPECT_FALSE(vLinks[0].bSending);
    EXPECT_TRUE(vLinks[1].bSending);
    EXPECT_EQ(Object(nObj).sGrpAdr3, "1/2/4 1/2/3");
    EXPECT_EQ(Object(nObj).sGrpAdr2, "1/516 1/515");

    // Clearing and setting by association id; one sending address per object.
    EXPECT_EQ(pDb->SetSubGroupToObjectSendFlag(vLinks[1].nId, false), 1);
    EXPECT_FALSE(Links(nObj)[1].bSending);
    EXPECT_EQ(pDb->SetSubGroupToObjectSendFlag(vLinks[0].nId, true), 1);
    vLinks = Links(nObj);
    EXPECT_TRUE(vLinks[0].bSending);
    EXPECT_FALSE(vLinks[1].bSending);
    EXPECT_EQ(pDb->SetSubGroupToObjectSendFlag(4711, true), 0);

    // Removing the sending association makes the remaining one send.
    EXPECT_TRUE(pDb->UnlinkObjectFromSubGroup(nObj, nSub123));
    EXPECT_FALSE(pDb->UnlinkObjectFromSubGroup(nObj, nSub123)) << "already gone";
    vLinks = Links(nObj);
    ASSERT_EQ(vLinks.size(), 1u);
    EXPECT_TRUE(vLinks[0].bSending);

    // 1/2/4 now carries size 0: an object of size 7 is refused, unknown ids fail.
    EXPECT_EQ(pDb->LinkObjectToSubGroup(v[0].nId, nSub124, -1), -2);
    EXPECT_EQ(pDb->LinkObjectToSubGroup(4711, nSub124, -1), -1);
    EXPECT_EQ(pDb->LinkObjectToSubGroup(nObj, 4711, -1), -1);
    EXPECT_TRUE(Links(v[0].nId).empty());
    // Once free again, the group takes any size.
    EXPECT_TRUE(pDb->UnlinkObjectFromSubGroup(nObj, nSub124));
    EXPECT_EQ(pDb->LinkObjectToSubGroup(v[0].nId, nSub124, -1), 1);
}

TEST_F(Ets2DatenbankTest, LongAddressListsEndAtAWholeAddress)
{
    const std::int32_t nObj = Objects(nDev5)[1].nId;
    AnsiString sAll;
    for (int nSub = 0; nSub < 150; ++nSub)
    {
        ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, pDb->GetOrCreateGroupAddress(nProject, 15, 7, nSub, ""), -1), 1);
        sAll += AnsiString(sAll.IsEmpty() ? "" : " ") + TEts2Datenbank::GrpAdrText3(static_cast<std::uint16_t>(0x7F00 | nSub));
    }
    const AnsiString s3 = Object(nObj).sGrpAdr3;
    ASSERT_LE(s3.Length(), nGrpAdrText3Max);
    EXPECT_GT(s3.Length(), nGrpAdrText3Max - 10);
    EXPECT_EQ(sAll.SubString(1, s3.Length()), s3);
    EXPECT_EQ(sAll[s3.Length() + 1], ' ') << "cut inside an address";
}

// A change is on disk once its call returned: a process killed afterwards loses nothing, and a
// transaction it had not finished leaves no trace.
TEST_F(Ets2DatenbankTest, KilledProcessLosesNoCommittedChange)
{
    pDb.reset();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        TEts2Datenbank db{TNativePath(sFile)};
        db.WriteBlob(nDev5, {1, 2, 3});
        TEts2SqlVerbindung raw{TNativePath(sFile)};
        raw.ExecuteFixed("BEGIN IMMEDIATE; DELETE FROM device_blob; DELETE FROM device;");
        raise(SIGKILL);
        _exit(0);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(nStatus));
    pDb = std::make_unique<TEts2Datenbank>(TNativePath(sFile));
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(pDb->ReadBlob(nDev5, blob));
    EXPECT_EQ(blob, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Objects(nDev6).size(), 2u);
}

TEST_F(Ets2DatenbankTest, FlagsAndBlobPersistAfterReopening)
{
    const std::int32_t nObj = Objects(nDev6)[0].nId;
    using F = TEts2Datenbank::TEnumFlag;
    EXPECT_EQ(pDb->SetDeviceObjectFlag(nObj, F::Comm, false), 1);
    EXPECT_EQ(pDb->SetDeviceObjectFlag(nObj, F::Read, true), 1);
    EXPECT_EQ(pDb->SetDeviceObjectFlag(nObj, F::Write, false), 1);
    EXPECT_EQ(pDb->SetDeviceObjectFlag(nObj, F::Trans, false), 1);
    EXPECT_EQ(pDb->SetDeviceObjectFlag(nObj, F::Update, true), 1);
    EXPECT_EQ(pDb->SetDeviceObjectFlag(4711, F::Read, true), 0);

    std::vector<std::uint8_t> blob(1024 * 1024);
    std::mt19937 gen(42);
    for (auto& b : blob)
        b = static_cast<std::uint8_t>(gen());
    blob[0] = 0;
    ASSERT_TRUE(pDb->WriteBlob(nDev6, blob));

    pDb.reset();
    pDb = std::make_unique<TEts2Datenbank>(TNativePath(sFile));
    const RecDeviceObject rec = Object(nObj);
    EXPECT_EQ(rec.nCommFlag, 0);
    EXPECT_EQ(rec.nReadFlag, 1);
    EXPECT_EQ(rec.nWriteFlag, 0);
    EXPECT_EQ(rec.nTransFlag, 0);
    EXPECT_EQ(rec.nUpdateFlag, 1);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(pDb->ReadBlob(nDev6, back));
    EXPECT_TRUE(back == blob) << "1 MB blob differs after reading back";

    // A device without blob reads as empty; an unknown device fails; writing replaces.
    EXPECT_TRUE(pDb->ReadBlob(nDev5, back));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(pDb->ReadBlob(4711, back));
    EXPECT_FALSE(pDb->WriteBlob(4711, blob));
    ASSERT_TRUE(pDb->WriteBlob(nDev6, {}));
    ASSERT_TRUE(pDb->ReadBlob(nDev6, back));
    EXPECT_TRUE(back.empty());
}

TEST_F(Ets2DatenbankTest, TextsAreStoredVerbatim)
{
    const AnsiString aNames[] = {
        "O'Brien's \"Panel\"",
        "x'); DROP TABLE device; --",
        "'; DROP TABLE device; --",
        "Küche/Flur ä€"_ansi,
    };
    std::vector<std::int32_t> vIds;
    int nNumber = 20;
    for (const AnsiString& s : aNames)
        vIds.push_back(pDb->CreateDevice(nLine11, nNumber++, 0, s, s));
    pDb.reset();
    pDb = std::make_unique<TEts2Datenbank>(TNativePath(sFile));
    for (std::size_t i = 0; i < vIds.size(); ++i)
    {
        RecDevice rec;
        ASSERT_TRUE(pDb->FindDevice(RecDalFilter{vIds[i], {-1, -1, -1, -1}}, -1, rec));
        EXPECT_EQ(rec.sName, aNames[i]);
        EXPECT_EQ(rec.sDescription, aNames[i]);
    }
    EXPECT_EQ("Küche/Flur ä€"_ansi.Length(), 13);
    RecDevice rec;
    EXPECT_TRUE(pDb->FindDevice(RecDalFilter{nDev5, {-1, -1, -1, -1}}, -1, rec)) << "device table intact";
}

// Bad input names what is wrong and stores nothing.
TEST_F(Ets2DatenbankTest, BadInputIsRefusedWithClearMessages)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> fn;
        const char* pszMessage;
    };
    const Case aCases[] = {
        {"area number", [&] { pDb->CreateArea(nProject, 16, ""); }, "area number 16 out of range 0..15"},
        {"line number", [&] { pDb->CreateLine(nArea1, -1, ""); }, "line number -1 out of range 0..15"},
        {"device number", [&] { pDb->CreateDevice(nLine11, 256, 0, "", ""); }, "device number 256 out of range 0..255"},
        {"duplicate device", [&] { pDb->CreateDevice(nLine11, 5, 0, "", ""); }, "device 5 exists already (id 1)"},
        {"unknown line", [&] { pDb->CreateDevice(4711, 1, 0, "", ""); }, "no line with id 4711"},
        {"unknown project", [&] { pDb->CreateArea(4711, 1, ""); }, "no project with id 4711"},
        {"middle group", [&] { pDb->GetOrCreateGroupAddress(nProject, 1, 8, 0, ""); },
         "middle group 8 out of range 0..7"},
        {"no group address", [&] { pDb->GetOrCreateGroupAddress(nProject, 0, 0, 0, ""); },
         "group address 0/0/0 is not allowed"},
        {"group of an unknown device", [&] { pDb->GetOrCreateGroupAddressOfDevice(4711, 1, 2, 5, ""); },
         "no device with id 4711"},
        {"sub group of a device", [&] { pDb->GetOrCreateGroupAddressOfDevice(nDev5, 1, 2, 256, ""); },
         "sub group 256 out of range 0..255"},
    };
    for (const Case& c : aCases)
    {
        try
        {
            c.fn();
            ADD_FAILURE() << c.pszName << ": no error";
        }
        catch (const EEts2Datenbank& e)
        {
            EXPECT_EQ(e.Message, c.pszMessage) << c.pszName;
        }
    }
    RecDevice rec;
    TEts2DalLeser dal(*pDb);
    int n = 0;
    for (int rc = dal.GetDevice(1, {}, rec); rc == 0; rc = dal.GetDevice(2, {}, rec))
        ++n;
    EXPECT_EQ(n, 3);
}

TEST(Ets2DatenbankFile, FileThatIsNoDatabaseIsNamedInTheError)
{
    Ets2Test::TTestFolder folder;
    const std::string sFile = folder.File("kaputt.db");
    std::ofstream(sFile) << "this is not a database, just some text that is long enough for a header.....";
    try
    {
        TEts2Datenbank db{TNativePath(sFile)};
        ADD_FAILURE() << "opened";
    }
    catch (const EEts2Datenbank& e)
    {
        EXPECT_NE(e.Message.Pos(AnsiString(sFile)), 0) << e.Message;
        EXPECT_NE(e.Message.Pos("not a database"), 0) << e.Message;
    }
}

// Mended: on a full disk SQLite rolls the open transaction back by itself. A create, copy or import
// is one such transaction over many calls of its program; the calls after the failed one began
// transactions of their own and committed them, so the target was left half made. Once SQLite has
// ended the transaction, every further statement of it fails, and so does its commit; nothing of it
// is kept, and the connection serves again after it.
TEST(Ets2DatenbankFile, ATransactionThatSqliteEndedAfterAnErrorKeepsNothingOfItsLaterCalls)
{
    Ets2Test::TTestFolder folder;
    TEts2SqlVerbindung db(TNativePath(folder.File("t.db")));
    db.ExecuteFixed("PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    {
        TEts2SqlTransaktion einheit(db);
        TEts2SqlAnweisung(db, "INSERT INTO t VALUES (2)").Execute();
        // No page more: the next statement that needs one fails as on a full disk.
        db.ExecuteFixed("PRAGMA max_page_count = 1");
        EXPECT_THROW(TEts2SqlAnweisung(db, "INSERT INTO t VALUES (zeroblob(100000))").Execute(), EEts2Datenbank);
        // Later calls of the unit, as the program's further link calls: each fits the pages there are.
        EXPECT_THROW(
            {
                TEts2SqlTransaktion teil(db);
                TEts2SqlAnweisung(db, "INSERT INTO t VALUES (3)").Execute();
                teil.Commit();
            },
            EEts2Datenbank);
        try
        {
            TEts2SqlAnweisung(db, "INSERT INTO t VALUES (4)").Execute();
            ADD_FAILURE() << "a statement of the ended transaction ran on its own";
        }
        catch (const EEts2Datenbank& e)
        {
            EXPECT_NE(e.Message.Pos("rolled back by SQLite after an earlier error"), 0) << e.Message;
            EXPECT_NE(e.Message.Pos(AnsiString(folder.File("t.db"))), 0) << e.Message;
        }
        EXPECT_THROW(einheit.Commit(), EEts2Datenbank);
    }
    TEts2SqlAnweisung q(db, "SELECT group_concat(x) FROM t");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.GetText(0), AnsiString("1"));
}

} // namespace

namespace
{

// A holder that the tests declare gone, and this process as one that lives.
RecGeraetSperre Holder(std::int64_t nPid)
{
    RecGeraetSperre r;
    r.nPid = nPid;
    r.nStart = 7;
    r.sHost = "host";
    r.sOrdner = "/p/a";
    r.sAnfrage = "import";
    return r;
}

} // namespace

// A lock keeps the device's state for a holder that dies: taking the lock over (or clearing the
// locks of gone holders) puts back parameters, objects with their associations and names, and the
// blob, once; a live holder's lock is refused whole; a damaged kept state is named, not applied.
TEST_F(Ets2DatenbankTest, AGoneHoldersKeptStateIsPutBackOnceAndALiveOneRefuses)
{
    const std::int32_t nObj = Objects(nDev5)[1].nId;
    ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, nSub123, -1), 1);
    ASSERT_TRUE(pDb->SetDeviceObjectName(nObj, "Schalten \"Flur\" €"));
    ASSERT_TRUE(pDb->WriteBlob(nDev5, {'v', 0, 'r'}));
    std::vector<RecGeraetSperre> vHergestellt;
    const auto Verwaist = [](const RecGeraetSperre& r) { return r.nPid == 1; };
    ASSERT_FALSE(pDb->SperreGeraete({nDev5, nDev6}, Holder(1), Verwaist, vHergestellt));
    pDb->MerkeStand(pDb->SichereGeraet(nDev5));
    const std::vector<RecDeviceObject> vVorher = Objects(nDev5);
    const std::vector<RecSubToObject> vLinksVorher = Links(nObj);

    // What the request did before its holder died: the association gone, the mode changed (its
    // objects replaced), the blob written.
    ASSERT_TRUE(pDb->UnlinkObjectFromSubGroup(nObj, nSub123));
    std::int32_t nModus = 0;
    RecDeviceParam p;
    for (std::int64_t n = -1; pDb->FindDeviceParam({-1, {nDev5, -1, -1, -1}}, n, p); n = p.nId)
        if (p.nParameterId == nParamModus)
            nModus = p.nId;
    ASSERT_EQ(pDb->SetDeviceParameterValue(nModus, 2), 1);
    ASSERT_TRUE(pDb->WriteBlob(nDev5, {'n', 'e', 'u'}));

    // A live holder stands in the way: nothing is taken, not even the free device 7.
    const auto Lebt = [](const RecGeraetSperre&) { return false; };
    const auto Belegt = pDb->SperreGeraete({nDev7, nDev5}, Holder(2), Lebt, vHergestellt);
    ASSERT_TRUE(Belegt);
    EXPECT_EQ(Belegt->nDeviceId, nDev5);
    EXPECT_EQ(Belegt->sOrdner, "/p/a");
    EXPECT_EQ(pDb->Sperren().size(), 2u) << "device 7 was not locked";

    // Gone: the device comes back as it was kept.
    const std::vector<RecGeraetSperre> vZurueck = pDb->RaeumeVerwaisteSperren(Verwaist);
    ASSERT_EQ(vZurueck.size(), 1u) << "device 6 kept no state";
    EXPECT_EQ(vZurueck[0].nDeviceId, nDev5);
    EXPECT_TRUE(pDb->Sperren().empty());
    const std::vector<RecDeviceObject> vNachher = Objects(nDev5);
    ASSERT_EQ(vNachher.size(), vVorher.size());
    for (std::size_t i = 0; i < vVorher.size(); ++i)
    {
        EXPECT_EQ(vNachher[i].nId, vVorher[i].nId);
        EXPECT_EQ(vNachher[i].sName, vVorher[i].sName);
        EXPECT_EQ(vNachher[i].sGrpAdr3, vVorher[i].sGrpAdr3);
    }
    ASSERT_EQ(Links(nObj).size(), vLinksVorher.size());
    EXPECT_EQ(Links(nObj)[0].nId, vLinksVorher[0].nId);
    std::vector<std::uint8_t> aBlob;
    ASSERT_TRUE(pDb->ReadBlob(nDev5, aBlob));
    EXPECT_EQ(aBlob, (std::vector<std::uint8_t>{'v', 0, 'r'}));
    EXPECT_TRUE(pDb->RaeumeVerwaisteSperren(Verwaist).empty()) << "once";

    // A damaged kept state names the device and changes nothing.
    ASSERT_FALSE(pDb->SperreGeraete({nDev6}, Holder(1), Verwaist, vHergestellt));
    pDb.reset();
    {
        TEts2SqlVerbindung sql(TNativePath(sFile), TEts2SqlVerbindung::TEnumOpen::Existing);
        sql.ExecuteFixed("UPDATE device_lock SET put_back = x'0102'");
    }
    pDb = std::make_unique<TEts2Datenbank>(TNativePath(sFile));
    const std::vector<RecGeraetSperre> vKaputt = pDb->RaeumeVerwaisteSperren(Verwaist);
    ASSERT_EQ(vKaputt.size(), 1u);
    EXPECT_FALSE(vKaputt[0].Stand);
    EXPECT_EQ(vKaputt[0].sStandFehler,
              "the kept state of device " + AnsiString(nDev6) + " is damaged; it was not put back");
    EXPECT_TRUE(pDb->Sperren().empty()) << "the database stays usable";
}

namespace
{

// A device's parameter record of nParameter.
std::int32_t DeviceParam(TEts2Datenbank& db, std::int32_t nDevice, std::int32_t nParameter)
{
    RecDeviceParam p;
    for (std::int64_t n = -1; db.FindDeviceParam({-1, {nDevice, -1, -1, -1}}, n, p); n = p.nId)
        if (p.nParameterId == nParameter)
            return p.nId;
    return 0;
}

// The group addresses of a project as "M/I/S" texts, with their main and middle groups ("M", "M/I").
std::string Gruppen(TEts2Datenbank& db, std::int32_t nProject)
{
    std::string s;
    RecMainGroup m;
    for (std::int64_t n = -1; db.FindMainGroup({-1, {nProject, -1, -1, -1}}, n, m); n = m.nId)
    {
        s += std::to_string(m.nNumber) + " ";
        RecMiddleGroup mg;
        for (std::int64_t k = -1; db.FindMiddleGroup({-1, {m.nId, -1, -1, -1}}, k, mg); k = mg.nId)
        {
            s += std::to_string(m.nNumber) + "/" + std::to_string(mg.nNumber) + " ";
            RecSubGroup sg;
            for (std::int64_t j = -1; db.FindSubGroup({-1, {mg.nId, -1, -1, -1}}, j, sg); j = sg.nId)
                s += TEts2Datenbank::GrpAdrText3(sg.wGrpAdr).str() + " ";
        }
    }
    return s;
}

} // namespace

// Mended: an edit (which holds no transaction, so other devices' requests go on meanwhile) that was
// not saved left what it did through the link. Its kept state puts the device back: the objects with
// their ids although another device made objects meanwhile (SQLite gives the largest id again once
// its row is gone), and the group addresses made for the device while the state was kept, unless
// another device's object is associated with one, or a group made by another stands below one.
TEST_F(Ets2DatenbankTest, AKeptStatePutsBackIdsAndRemovesTheGroupsItsRequestMade)
{
    const auto Verwaist = [](const RecGeraetSperre& r) { return r.nPid == 1; };
    std::vector<RecGeraetSperre> vHergestellt;
    ASSERT_FALSE(pDb->SperreGeraete({nDev6}, Holder(1), Verwaist, vHergestellt));
    // Not kept: a group made for a device without a kept state stays as any other.
    const std::int32_t nVorher = pDb->GetOrCreateGroupAddressOfDevice(nDev6, 2, 0, 1, "");
    pDb->MerkeStand(pDb->SichereGeraet(nDev6));
    const std::vector<RecDeviceObject> vVorher = Objects(nDev6);
    ASSERT_EQ(vVorher.size(), 2u);
    ASSERT_EQ(vVorher.back().nId, 4) << "device 6 holds the largest object id";
    const std::string sGruppenVorher = Gruppen(*pDb, nProject);

    // Device 6's request: its switching object (id 4) goes, a group address with its main and middle
    // group is made and linked, another one below the existing 1/2, one that exists, and one that
    // device 5 takes an object onto.
    ASSERT_EQ(pDb->SetDeviceParameterValue(DeviceParam(*pDb, nDev6, nParamModus), 3), 1);
    const std::int32_t nNeu = pDb->GetOrCreateGroupAddressOfDevice(nDev6, 3, 1, 7, "Neu");
    ASSERT_EQ(pDb->LinkObjectToSubGroup(vVorher.front().nId, nNeu, 1), 1);
    pDb->GetOrCreateGroupAddressOfDevice(nDev6, 1, 2, 9, "");
    EXPECT_EQ(pDb->GetOrCreateGroupAddressOfDevice(nDev6, 1, 2, 3, ""), nSub123);
    const std::int32_t nGenutzt = pDb->GetOrCreateGroupAddressOfDevice(nDev6, 4, 0, 1, "");
    // Meanwhile device 5: a new object (it would take id 4), linked onto 4/0/1, and a group of its
    // own below 3/1.
    ASSERT_EQ(pDb->SetDeviceParameterValue(DeviceParam(*pDb, nDev5, nParamModus), 2), 1);
    const RecDeviceObject Dimmen5 = Objects(nDev5).back();
    EXPECT_GT(Dimmen5.nId, 4) << "no id the kept state holds is given again";
    ASSERT_EQ(pDb->LinkObjectToSubGroup(Dimmen5.nId, nGenutzt, 1), 1);
    pDb->GetOrCreateGroupAddressOfDevice(nDev5, 3, 1, 8, "");
    EXPECT_EQ(Gruppen(*pDb, nProject), "1 1/2 1/2/3 1/2/4 1/2/9 2 2/0 2/0/1 3 3/1 3/1/7 3/1/8 4 4/0 4/0/1 ");

    // Device 6's holder is gone: the next start puts it back.
    ASSERT_EQ(pDb->RaeumeVerwaisteSperren(Verwaist).size(), 1u);
    const std::vector<RecDeviceObject> vNachher = Objects(nDev6);
    ASSERT_EQ(vNachher.size(), vVorher.size());
    for (std::size_t i = 0; i < vVorher.size(); ++i)
    {
        EXPECT_EQ(vNachher[i].nId, vVorher[i].nId);
        EXPECT_EQ(vNachher[i].sGrpAdr3, vVorher[i].sGrpAdr3);
    }
    EXPECT_EQ(Gruppen(*pDb, nProject), "1 1/2 1/2/3 1/2/4 2 2/0 2/0/1 3 3/1 3/1/8 4 4/0 4/0/1 ") << sGruppenVorher;
    EXPECT_EQ(Object(Dimmen5.nId).sGrpAdr3, "4/0/1") << "device 5 keeps what it did";
    RecSubGroup g;
    EXPECT_TRUE(pDb->FindSubGroup({nVorher, {-1, -1, -1, -1}}, -1, g));
}

// Mended: a put-back removed a group address that its request had made although the state kept for
// another device's open edit refers to it (that edit had removed the association for now): that
// device's put-back then failed for the missing group, and its lock was freed all the same, its kept
// state lost. The group stays while a state kept for another device refers to it; a put-back that
// fails keeps the lock with its state, given up by its holder, and the next start tries again.
TEST_F(Ets2DatenbankTest, AGroupAnotherKeptStateNeedsStaysAndAFailedPutBackIsTriedAgain)
{
    const auto Verwaist = [](const RecGeraetSperre& r) { return r.nPid == 1 || r.Aufgegeben(); };
    std::vector<RecGeraetSperre> vHergestellt;
    // Device 6's edit makes 5/0/1; meanwhile device 5's object joins it.
    ASSERT_FALSE(pDb->SperreGeraete({nDev6}, Holder(1), Verwaist, vHergestellt));
    pDb->MerkeStand(pDb->SichereGeraet(nDev6));
    const std::int32_t nNeu = pDb->GetOrCreateGroupAddressOfDevice(nDev6, 5, 0, 1, "");
    const std::int32_t nObj = Objects(nDev5)[1].nId;
    ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, nNeu, 1), 1);
    // Device 5's edit removes that association and holds.
    const auto Bearbeite5 = [&] {
        ASSERT_FALSE(pDb->SperreGeraete({nDev5}, Holder(2), Verwaist, vHergestellt));
        pDb->MerkeStand(pDb->SichereGeraet(nDev5));
        ASSERT_TRUE(pDb->UnlinkObjectFromSubGroup(nObj, nNeu));
    };
    ASSERT_NO_FATAL_FAILURE(Bearbeite5());

    // Device 6's holder is gone: its put-back leaves 5/0/1 to device 5's kept state, which brings
    // the association back.
    ASSERT_EQ(pDb->RaeumeVerwaisteSperren(Verwaist).size(), 1u);
    EXPECT_EQ(Gruppen(*pDb, nProject), "1 1/2 1/2/3 1/2/4 5 5/0 5/0/1 ");
    const std::optional<RecGeraetStand> Stand5 = pDb->GemerkterStand(nDev5);
    ASSERT_TRUE(Stand5);
    ASSERT_NO_THROW(pDb->StelleGeraetHer(*Stand5));
    EXPECT_EQ(Object(nObj).sGrpAdr3, "5/0/1");
    pDb->GibGeraeteFrei({nDev5}, Holder(2));
    EXPECT_TRUE(pDb->Sperren().empty());

    // A put-back that fails (the group removed behind the stand-in's back) keeps the lock with its
    // state; each later try names why, until the group is back.
    ASSERT_NO_FATAL_FAILURE(Bearbeite5());
    const auto Sql = [&](const char* pszSql) {
        pDb.reset();
        {
            TEts2SqlVerbindung sql(TNativePath(sFile), TEts2SqlVerbindung::TEnumOpen::Existing);
            TEts2SqlAnweisung(sql, pszSql).Bind(1, nNeu).Execute();
        }
        pDb = std::make_unique<TEts2Datenbank>(TNativePath(sFile));
    };
    Sql("DELETE FROM sub_group WHERE id = ?1");
    EXPECT_THROW(pDb->StelleGeraetHer(*pDb->GemerkterStand(nDev5)), EEts2Datenbank);
    pDb->GibGeraeteFrei({nDev5}, Holder(2));
    ASSERT_EQ(pDb->Sperren().size(), 1u);
    EXPECT_TRUE(pDb->Sperren()[0].Stand);
    EXPECT_TRUE(pDb->Sperren()[0].Aufgegeben());
    for (int i = 0; i < 2; ++i)
    {
        const std::vector<RecGeraetSperre> v = pDb->RaeumeVerwaisteSperren(Verwaist);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NE(v[0].sZurueckFehler.str().find("FOREIGN KEY constraint failed"), std::string::npos)
            << v[0].sZurueckFehler.str();
        EXPECT_EQ(pDb->Sperren().size(), 1u) << "kept for the next try";
    }
    Sql("INSERT INTO sub_group (id, middle_group_id, number) SELECT ?1, g.id, 1 FROM middle_group g"
        " JOIN main_group m ON m.id = g.main_group_id WHERE m.number = 5 AND g.number = 0");
    const std::vector<RecGeraetSperre> v = pDb->RaeumeVerwaisteSperren(Verwaist);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].sZurueckFehler.IsEmpty()) << v[0].sZurueckFehler.str();
    EXPECT_EQ(Object(nObj).sGrpAdr3, "5/0/1");
    EXPECT_TRUE(pDb->Sperren().empty());
}

// A state kept by an earlier stand-in (the first layout, without a version mark, and the second,
// without the program's settings file) is read and put back; one marked with a version this
// stand-in does not know is named and not applied.
TEST_F(Ets2DatenbankTest, KeptStatesOfTheFirstLayoutArePutBackAndUnknownOnesNamed)
{
    // Little-endian 64-bit numbers: no parameter, object or association, a blob "alt", no file.
    const auto Zahlen = [](std::initializer_list<std::int64_t> l) {
        std::string s;
        for (const std::int64_t n : l)
            for (int i = 0; i < 8; ++i)
                s += static_cast<char>(static_cast<std::uint64_t>(n) >> (8 * i) & 0xFF);
        return s;
    };
    const std::string sErste = Zahlen({0, 0, 0, 1, 3}) + "alt";
    // Version 2: the mark, the same, no file, no new main, middle or sub groups.
    const std::string sZweite = Zahlen({-2}) + sErste + Zahlen({0, 0, 0, 0});
    const std::string sUnbekannt = Zahlen({-4}) + sErste;
    const auto Verwaist = [](const RecGeraetSperre& r) { return r.nPid == 1; };
    std::vector<RecGeraetSperre> vHergestellt;
    ASSERT_FALSE(pDb->SperreGeraete({nDev7, nDev6, nDev5}, Holder(1), Verwaist, vHergestellt));
    ASSERT_TRUE(pDb->WriteBlob(nDev6, {'j', 'e', 't', 'z', 't'}));
    pDb.reset();
    {
        TEts2SqlVerbindung sql(TNativePath(sFile), TEts2SqlVerbindung::TEnumOpen::Existing);
        for (const auto& [nDevice, sBytes] :
             {std::pair{nDev7, sErste}, std::pair{nDev6, sUnbekannt}, std::pair{nDev5, sZweite}})
            TEts2SqlAnweisung(sql, "UPDATE device_lock SET put_back = ?2 WHERE device_id = ?1")
                .Bind(1, nDevice)
                .BindBlob(2, std::vector<std::uint8_t>(sBytes.begin(), sBytes.end()))
                .Execute();
    }
    pDb = std::make_unique<TEts2Datenbank>(TNativePath(sFile));
    const std::vector<RecGeraetSperre> v = pDb->RaeumeVerwaisteSperren(Verwaist);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].nDeviceId, nDev5);
    EXPECT_TRUE(v[0].Stand);
    EXPECT_EQ(v[1].nDeviceId, nDev6);
    EXPECT_FALSE(v[1].Stand);
    EXPECT_EQ(v[1].sStandFehler, "the kept state of device " + AnsiString(nDev6) +
                                     " was written by another version of the stand-in; it was not put back");
    EXPECT_TRUE(v[2].Stand);
    std::vector<std::uint8_t> aBlob;
    for (const std::int32_t nDevice : {nDev5, nDev7})
    {
        ASSERT_TRUE(pDb->ReadBlob(nDevice, aBlob));
        EXPECT_EQ(std::string(aBlob.begin(), aBlob.end()), "alt") << nDevice;
    }
    ASSERT_TRUE(pDb->ReadBlob(nDev6, aBlob));
    EXPECT_EQ(std::string(aBlob.begin(), aBlob.end()), "jetzt");
}
