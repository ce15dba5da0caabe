/*
 * Exercises a TEts2Verteiler through its one entry, Dispatch: a test encodes a request block,
 * sends it with a function code, then checks the reply and, for changes, the database, meter trace
 * or bus behind it. The fixture builds a small project in a fresh database and hands the
 * dispatcher that database, the settings, the progress meter and a scripted bus. Replies are
 * compared partly as literal bytes and partly through the protocol's own Decode, so an error
 * shared by Encode and Decode would still show in the byte comparisons.
 */
#include "Ets2Protocol.h"
#include "Ets2TestFolder.h"
#include "Paths.h"
#include "TEts2BusInterface.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Verteiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Ets2;
namespace P = EtsBridge;

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Gives two uppercase digits and a blank per byte, the blank also after the last one: {0x01, 0x12}
// becomes "01 12 ". Literals compared with the result need that trailing blank. An empty vector
// gives an empty string.
std::string Hex(const Bytes& v)
{
    std::string s;
    // "%02X " writes three characters, and the terminating zero fills the fourth.
    char ac[4];
    for (std::uint8_t b : v)
    {
        std::snprintf(ac, sizeof ac, "%02X ", b);
        s += ac;
    }
    return s;
}

// A bus that answers with scripted values and records what it was given.
class TSkriptBus : public TEts2BusOhneVerbindung
{
public:
    // The value of a byte is the low byte of its address, and both ends belong to the range: 0x104
    // to 0x106 gives 04 05 06. A reply thus shows which addresses were really asked for.
    std::int16_t ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data) override
    {
        data.clear();
        // The counter is wider than 16 bits, so the loop also ends for wEnd = 0xFFFF, where a
        // 16-bit counter would wrap to 0.
        for (unsigned a = wStart; a <= wEnd; ++a)
            data.push_back(static_cast<std::uint8_t>(a));
        // One byte is dropped while the result stays 0, so the caller can notice the loss only by
        // comparing the length with the range.
        if (bShort)
            data.pop_back();
        return 0;
    }
    // Copies the arguments, so that a test can compare them after Dispatch has returned. Nothing
    // is merged with the mask here.
    std::int16_t WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& mask) override
    {
        dwLastStart = dwStart;
        dwLastEnd = dwEnd;
        lastData = data;
        lastMask = mask;
        return 0;
    }
    bool bShort = false;
    std::uint32_t dwLastStart = 0, dwLastEnd = 0;
    Bytes lastData, lastMask;
};

// GoogleTest creates a new fixture object per test, so links, blobs and settings changed by one
// test do not reach the next.
class Ets2VerteilerTest : public ::testing::Test
{
protected:
    // Each creation needs the id returned by the one before: project, area, line, then the two
    // devices. Object 3 of device 5 and the address 1/2/3 exist afterwards but are not linked; a
    // test that needs the link makes it.
    void SetUp() override
    {
        settings.sWorkFolder = SystemPath(folder.Path().string());
        settings.sPluginFolder = SystemPath((folder.Path() / "plugin").string());
        settings.Complete();
        pDb = std::make_unique<TEts2Datenbank>(TNativePath(folder.File("ets2.db")));
        nProject = pDb->CreateProject("Haus");
        const auto nArea = pDb->CreateArea(nProject, 1, "");
        nLine = pDb->CreateLine(nArea, 1, "");
        nDev5 = pDb->CreateDevice(nLine, 5, 317, "Panel A", "Flur");
        nDev6 = pDb->CreateDevice(nLine, 6, 317, "Panel B", "");
        // No communication flag is set here. DalReadsWalkAndEndWithDalEnd still expects wCommFlag
        // 1, so it relies on a default.
        RecDeviceObject o;
        o.nDeviceId = nDev5;
        o.nNumber = 3;
        o.nSizeCode = 0;
        nObj = pDb->AddDeviceObject(o);
        nSub = pDb->GetOrCreateGroupAddress(nProject, 1, 2, 3, "Licht");
        // Comes last because the constructor is handed the database and the completed settings.
        pVerteiler = std::make_unique<TEts2Verteiler>(*pDb, settings, meter, bus);
    }

    // An empty block arrives as size 0, where data() may be a null pointer.
    RecEts2Antwort Call(unsigned int nFkt, const Bytes& block)
    {
        return pVerteiler->Dispatch(nFkt, block.data(), block.size());
    }

    // A Dal read; the reply must be a whole BLOCK_DAL_<record>.
    template <class TRecord>
    int Dal(unsigned int nFkt, int nMode, std::int32_t nId, std::int32_t nFilter1, std::int32_t nFilter2, TRecord& rec)
    {
        P::BLOCK_DAL_REQUEST q;
        q.wMode = static_cast<WORD>(nMode);
        q.lId = nId;
        q.lFilter1 = nFilter1;
        q.lFilter2 = nFilter2;
        q.wRecordSize = static_cast<WORD>(TRecord::kSize);
        const RecEts2Antwort a = Call(nFkt, q.Encode());
        // A fatal ASSERT cannot stand in a function that returns a value, so a refused call is
        // recorded as a failure and decoding still goes on.
        EXPECT_TRUE(a.bAccepted && a.bReply) << a.sError;
        return P::DecodeDalReply(P::TBlockReader(a.reply), rec);
    }

    // Fits only calls answered with BLOCK_CO_RETURN. Opening a meter and creating a group address
    // answer with other blocks and are decoded where they are used.
    int CoResult(const RecEts2Antwort& a)
    {
        EXPECT_TRUE(a.bAccepted && a.bReply) << a.sError;
        return P::BLOCK_CO_RETURN::Decode(P::TBlockReader(a.reply)).nReturn;
    }

    // Members are destroyed in reverse order, so the dispatcher goes before the bus, meter,
    // database and settings it was given, and the folder outlives the database file in it. Keep
    // this order when adding members.
    Ets2Test::TTestFolder folder;
    RecEts2Einstellungen settings;
    std::unique_ptr<TEts2Datenbank> pDb;
    TEts2Fortschritt meter;
    TSkriptBus bus;
    std::unique_ptr<TEts2Verteiler> pVerteiler;
    std::int32_t nProject = 0, nLine = 0, nDev5 = 0, nDev6 = 0, nObj = 0, nSub = 0;
};

TEST_F(Ets2VerteilerTest, EtsInfoAnswersVersionAndFolders)
{
    const RecEts2Antwort a = Call(P::FKT_GetEtsInfo, {});
    ASSERT_TRUE(a.bReply) << a.sError;
    ASSERT_EQ(a.reply.size(), 836u);
    // 1299 = 0x513 little-endian at 0; 1.2 and 0.101 at 32 and 36.
    EXPECT_EQ(Hex(Bytes(a.reply.begin(), a.reply.begin() + 4)), "13 05 00 00 ");
    // The minor number stands before the major one, each as a 16-bit word: 02 00 01 00 is 2 and 1,
    // so 1.2; 65 00 00 00 is 101 and 0, so 0.101.
    EXPECT_EQ(Hex(Bytes(a.reply.begin() + 32, a.reply.begin() + 40)), "02 00 01 00 65 00 00 00 ");
    const P::tagETSINFO info = P::BLOCK_ETSINFO::Decode(P::TBlockReader(a.reply));
    EXPECT_EQ(info.dwEtsVersion, 1299u);
    EXPECT_EQ(info.sEtsWorkDir, SystemPath(folder.Path().string()));
    EXPECT_EQ(info.sModulName, "317_ID");
    EXPECT_EQ(info.sDllWorkDir, SystemPath((folder.Path() / "plugin").string()));
}

TEST_F(Ets2VerteilerTest, DalReadsWalkAndEndWithDalEnd)
{
    P::DAL_DEVICE d;
    // Mode 1 starts a walk, here limited to one line by the first filter; -1 leaves the id and the
    // second filter open.
    ASSERT_EQ(Dal(P::FKT_DalGetDeviceData, 1, -1, nLine, -1, d), P::DAL_OK);
    EXPECT_EQ(d.lDeviceId, nDev5);
    EXPECT_EQ(d.lLineId, nLine);
    EXPECT_EQ(d.lProjectId, nProject);
    EXPECT_EQ(d.lProductId, 317);
    EXPECT_EQ(d.dwDeviceAddress, 5u);
    EXPECT_EQ(d.sName, "Panel A");
    EXPECT_EQ(d.sDescription, "Flur");
    // This request differs from the first only in its mode and does not name the last device. The
    // dispatcher therefore has to remember between calls where the walk stands.
    ASSERT_EQ(Dal(P::FKT_DalGetDeviceData, 2, -1, nLine, -1, d), P::DAL_OK);
    EXPECT_EQ(d.lDeviceId, nDev6);
    EXPECT_EQ(Dal(P::FKT_DalGetDeviceData, 2, -1, nLine, -1, d), P::DAL_END);
    EXPECT_EQ(d.lDeviceId, 0) << "no record: zeros";
    // An unknown id in mode 3 ends like a finished walk, with DAL_END. Mode 9 is an error although
    // the device exists, but the call itself is still accepted and answered.
    EXPECT_EQ(Dal(P::FKT_DalGetDeviceData, 3, 4711, -1, -1, d), P::DAL_END);
    EXPECT_EQ(Dal(P::FKT_DalGetDeviceData, 9, nDev5, -1, -1, d), P::DAL_ERR);

    // The association record in full, against literal bytes.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, nSub, -1), 1);
    P::BLOCK_DAL_REQUEST q;
    q.wMode = 1;
    q.lFilter2 = nObj;
    const RecEts2Antwort a = Call(P::FKT_DalGetSubgroupToObjectData, q.Encode());
    ASSERT_TRUE(a.bReply);
    // result 0 | size 18 | link 1 | sub group | device object | sending 1
    Bytes expected = {0, 0, 18, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // Offsets count from the record behind the two-byte result: size at 0, link at 2, sub group at
    // 6, device object at 10, sending at 14. The size counts its own field: 2 + 4 * 4 = 18. Only
    // the low byte of each id is filled in, which holds for ids below 256.
    expected[2 + 6] = static_cast<std::uint8_t>(nSub);
    expected[2 + 10] = static_cast<std::uint8_t>(nObj);
    EXPECT_EQ(Hex(a.reply), Hex(expected));

    P::DAL_DEVICE_OBJECT o;
    ASSERT_EQ(Dal(P::FKT_DalGetDeviceObjectData, 3, nObj, nDev5, -1, o), P::DAL_OK);
    EXPECT_EQ(o.lDeviceId, nDev5);
    EXPECT_EQ(o.wObjectNumber, 3);
    EXPECT_EQ(o.sGroupAddress3, "1/2/3");
    // The two-level form joins middle and sub group into one number: 2 * 256 + 3 = 515.
    EXPECT_EQ(o.sGroupAddress2, "1/515");
    EXPECT_EQ(o.wCommFlag, 1);

    P::DAL_SUBGROUP s;
    ASSERT_EQ(Dal(P::FKT_DalGetSubgroupData, 3, nSub, -1, -1, s), P::DAL_OK);
    EXPECT_EQ(s.lSubGroupNumber, 3);
    EXPECT_EQ(s.sName, "Licht");
    P::DAL_MIDDLEGROUP mg;
    ASSERT_EQ(Dal(P::FKT_DalGetMiddlegroupData, 3, s.lMiddleGroupId, -1, -1, mg), P::DAL_OK);
    EXPECT_EQ(mg.lMiddleGroupNumber, 2);
    P::DAL_MAINGROUP m;
    ASSERT_EQ(Dal(P::FKT_DalGetMaingroupData, 1, -1, nProject, -1, m), P::DAL_OK);
    // The main group is reached in two ways, by the walk through the project and by climbing from
    // sub group to middle group, and both must give the same id.
    EXPECT_EQ(m.lMainGroupId, mg.lMainGroupId);
    EXPECT_EQ(m.lMainGroupNumber, 1);
}

TEST_F(Ets2VerteilerTest, ChangesThroughBlocks)
{
    P::BLOCK_CO_LINK link;
    link.lDeviceObjectId = nObj;
    link.lSubGroupId = nSub;
    link.nPosition = -1;
    link.bFlag2 = link.bFlag3 = true;
    EXPECT_EQ(CoResult(Call(P::FKT_CoLinkObjectToSubGroup, link.Encode())), 1);
    link.lSubGroupId = 4711;
    // An unknown sub group is no refused call: the block is accepted and the failure is carried by
    // the result -1. The flag call below reports an unknown object with 0 instead.
    EXPECT_EQ(CoResult(Call(P::FKT_CoLinkObjectToSubGroup, link.Encode())), -1);

    P::BLOCK_SQL_FLAG flag;
    flag.lId = nObj;
    flag.bValue = true;
    EXPECT_EQ(CoResult(Call(P::FKT_SqlSetDeviceObjectReadFlag, flag.Encode())), 1);
    EXPECT_EQ(CoResult(Call(P::FKT_SqlSetDeviceObjectUpdateFlag, flag.Encode())), 1);
    flag.lId = 4711;
    EXPECT_EQ(CoResult(Call(P::FKT_SqlSetDeviceObjectCommFlag, flag.Encode())), 0);
    P::DAL_DEVICE_OBJECT o;
    ASSERT_EQ(Dal(P::FKT_DalGetDeviceObjectData, 3, nObj, -1, -1, o), P::DAL_OK);
    EXPECT_EQ(o.wReadFlag, 1);
    EXPECT_EQ(o.wUpdateFlag, 1);

    P::BLOCK_CO_TEXT name;
    name.wValue = 3;
    name.lId = nObj;
    name.Texts[2] = "Licht Flur";
    EXPECT_EQ(name.Encode().size(), 10u + 54u);
    EXPECT_EQ(CoResult(Call(P::FKT_CoSetDeviceObjectName, name.Encode())), 1);
    RecDeviceObject rec;
    // Reads the database directly, so the stored name is checked without the dispatcher's own read
    // path.
    ASSERT_TRUE(pDb->FindDeviceObject(RecDalFilter{nObj, {-1, -1, -1, -1}}, -1, rec));
    EXPECT_EQ(rec.sName, "Licht Flur");

    P::BLOCK_CO_UNLINK unlink;
    unlink.lDeviceObjectId = nObj;
    unlink.lSubGroupId = nSub;
    unlink.bFlag = true;
    EXPECT_EQ(CoResult(Call(P::FKT_CoUnlinkObjectFromSubGroup, unlink.Encode())), 1);
    // The link is gone after the first call, so the repeated one finds nothing to remove and
    // answers 0.
    EXPECT_EQ(CoResult(Call(P::FKT_CoUnlinkObjectFromSubGroup, unlink.Encode())), 0);

    // Blob: written with acknowledgement only, read back whole; an unknown device is refused.
    P::BLOCK_BLOB blob;
    blob.lDeviceId = nDev6;
    // The zero byte, 0xFF and the line break would be cut off or altered if the blob were handled
    // as text anywhere on its way.
    blob.Data = {'[', 'K', 'A', 'V', ']', 0, 0xFF, '\r', '\n'};
    RecEts2Antwort a = Call(P::FKT_ClBlobWrite, blob.Encode());
    EXPECT_TRUE(a.bAccepted);
    EXPECT_FALSE(a.bReply);
    P::BLOCK_DEVICE_ID id;
    id.lDeviceId = nDev6;
    a = Call(P::FKT_ClBlobRead, id.Encode());
    ASSERT_TRUE(a.bReply) << a.sError;
    const P::BLOCK_BLOB back = P::BLOCK_BLOB::Decode(P::TBlockReader(a.reply));
    EXPECT_EQ(back.lDeviceId, nDev6);
    EXPECT_EQ(Hex(back.Data), Hex(blob.Data));
    // An unknown device's read is answered at once, with no blob.
    id.lDeviceId = 4711;
    a = Call(P::FKT_ClBlobRead, id.Encode());
    EXPECT_TRUE(a.bAccepted);
    EXPECT_TRUE(a.bReply);
    EXPECT_EQ(a.reply.size(), 4u);
    // An accepted call can carry an error text too, so a refusal is recognised by bAccepted and
    // not by sError.
    EXPECT_EQ(a.sError, "FKT_ClBlobRead: no device with id 4711");
    blob.lDeviceId = 0;
    a = Call(P::FKT_ClBlobWrite, blob.Encode());
    EXPECT_FALSE(a.bAccepted);
    EXPECT_EQ(a.sError, "FKT_ClBlobWrite: no device with id 0");

    // The refusing setting: that device's writes are not acknowledged and store nothing; others go on.
    settings.nBlobWriteRefused = nDev6;
    blob.lDeviceId = nDev6;
    const Bytes written = back.Data;
    blob.Data = {'X'};
    a = Call(P::FKT_ClBlobWrite, blob.Encode());
    EXPECT_FALSE(a.bAccepted);
    EXPECT_EQ(a.sError, "FKT_ClBlobWrite: blob writes of device " + AnsiString(nDev6) + " are refused (--refuse-blob-write)");
    Bytes stored;
    ASSERT_TRUE(pDb->ReadBlob(nDev6, stored));
    // The nine bytes written earlier must still be there, not the single 'X' of the refused call.
    EXPECT_EQ(Hex(stored), Hex(written));
    blob.lDeviceId = nDev5;
    EXPECT_TRUE(Call(P::FKT_ClBlobWrite, blob.Encode()).bAccepted);
}

// Creating a group address: in the project of the device, one sub group per address whatever the
// name; the sub-group record carries the group's size code.
TEST_F(Ets2VerteilerTest, CreateGroupAddressAnswersTheSubGroupOfTheDevicesProject)
{
    // Returns the sub group's id, or 0 when the address is refused; the reply comes in both cases
    // and the reason is in sError. The parameter nSub is a number within the address and hides the
    // fixture's nSub, which is a database id.
    auto Create = [&](std::int32_t nDevice, int nMain, int nMiddle, int nSub, const char* pszName, AnsiString* pError) {
        P::BLOCK_CO_CREATEGROUPADDRESS q;
        q.lDeviceId = nDevice;
        q.nMain = static_cast<std::int16_t>(nMain);
        q.nMiddle = static_cast<std::int16_t>(nMiddle);
        q.nSub = static_cast<std::int16_t>(nSub);
        q.sName = pszName;
        const RecEts2Antwort a = Call(P::FKT_CoCreateGroupAddress, q.Encode());
        EXPECT_TRUE(a.bAccepted && a.bReply) << a.sError;
        if (pError)
            *pError = a.sError;
        return P::BLOCK_CO_SUBGROUP::Decode(P::TBlockReader(a.reply)).lSubGroupId;
    };
    // Starts after id -1 and goes on after the id found last, until no further record is found.
    auto SubGroupCount = [&] {
        int n = 0;
        RecSubGroup g;
        for (std::int64_t nAfter = -1; pDb->FindSubGroup(RecDalFilter{}, nAfter, g); nAfter = g.nId)
            ++n;
        return n;
    };

    AnsiString sError;
    EXPECT_EQ(Create(nDev5, 1, 2, 3, "Anders", &sError), nSub);
    EXPECT_TRUE(sError.IsEmpty()) << sError;
    P::DAL_SUBGROUP s;
    ASSERT_EQ(Dal(P::FKT_DalGetSubgroupData, 3, nSub, -1, -1, s), P::DAL_OK);
    EXPECT_EQ(s.sName, "Licht") << "an existing address keeps its name";
    EXPECT_EQ(s.lSizeCode, -1) << "free";

    // 7 and 255 are the highest middle and sub group numbers accepted; the refused cases below go
    // one beyond them.
    const std::int32_t nNeu = Create(nDev6, 4, 7, 255, "Garten", nullptr);
    ASSERT_GT(nNeu, 0);
    EXPECT_NE(nNeu, nSub);
    EXPECT_EQ(Create(nDev5, 4, 7, 255, "Noch einmal", nullptr), nNeu) << "one project for both devices";
    ASSERT_EQ(Dal(P::FKT_DalGetSubgroupData, 3, nNeu, -1, -1, s), P::DAL_OK);
    EXPECT_EQ(s.sName, "Garten");
    EXPECT_EQ(s.lSubGroupNumber, 255);
    P::DAL_MIDDLEGROUP mg;
    ASSERT_EQ(Dal(P::FKT_DalGetMiddlegroupData, 3, s.lMiddleGroupId, -1, -1, mg), P::DAL_OK);
    EXPECT_EQ(mg.lMiddleGroupNumber, 7);
    P::DAL_MAINGROUP m;
    ASSERT_EQ(Dal(P::FKT_DalGetMaingroupData, 3, mg.lMainGroupId, nProject, -1, m), P::DAL_OK);
    EXPECT_EQ(m.lMainGroupNumber, 4);

    // The size code follows the first linked object (size code 0 here); a read without record is zeros.
    ASSERT_EQ(pDb->LinkObjectToSubGroup(nObj, nNeu, -1), 1);
    ASSERT_EQ(Dal(P::FKT_DalGetSubgroupData, 3, nNeu, -1, -1, s), P::DAL_OK);
    // Zero is a real size code, which is why a group without a linked object is marked with -1
    // above.
    EXPECT_EQ(s.lSizeCode, 0);
    P::BLOCK_DAL_REQUEST q;
    q.wMode = 3;
    q.lId = 4711;
    const RecEts2Antwort none = Call(P::FKT_DalGetSubgroupData, q.Encode());
    ASSERT_TRUE(none.bReply);
    // The result word 4 is followed by a full-length record of 388 zero bytes, 390 in total; the
    // record's own size field is zero as well.
    EXPECT_EQ(Hex(none.reply), Hex(Bytes{0x04, 0x00}) + Hex(Bytes(388, 0)));

    struct Case
    {
        std::int32_t nDevice;
        int nMain, nMiddle, nSub;
        const char* pszReason;
    };
    // Has to live as long as aCases, since the case keeps only a pointer into this string.
    const std::string sMain16 = "FKT_CoCreateGroupAddress 16/0/1 for device " + std::to_string(nDev5) +
                                " refused: main group 16 out of range 0..15";
    // The first four cases leave a range by one step. 0/0/0 has every part in range and is refused
    // as a whole, and the last case has a valid address but no such device.
    const Case aCases[] = {
        {nDev5, 16, 0, 1, sMain16.c_str()},
        {nDev5, 1, 8, 0, "middle group 8 out of range 0..7"},
        {nDev5, 1, 0, 256, "sub group 256 out of range 0..255"},
        {nDev5, 1, -1, 3, "middle group -1 out of range 0..7"},
        {nDev5, 0, 0, 0, "group address 0/0/0 is not allowed"},
        {4711, 1, 2, 5, "no device with id 4711"},
    };
    const int nBefore = SubGroupCount();
    for (const Case& c : aCases)
    {
        EXPECT_EQ(Create(c.nDevice, c.nMain, c.nMiddle, c.nSub, "Falsch", &sError), 0) << c.pszReason;
        // Pos counts from 1 and gives 0 for no match, so the reason may stand anywhere in the
        // message.
        EXPECT_NE(sError.Pos(c.pszReason), 0) << sError;
    }
    EXPECT_EQ(SubGroupCount(), nBefore);
    // The sub group count alone would miss a main group created before the address was refused.
    // Expected are 1 from SetUp and 4 from the address created above.
    std::vector<int> vMain;
    RecMainGroup mainRec;
    for (std::int64_t nAfter = -1; pDb->FindMainGroup(RecDalFilter{}, nAfter, mainRec); nAfter = mainRec.nId)
        vMain.push_back(mainRec.nNumber);
    EXPECT_EQ(vMain, (std::vector<int>{1, 4})) << "no main group of a refused address";

    // The old request size of the Co... calls is no create request.
    EXPECT_FALSE(Call(P::FKT_CoCreateGroupAddress, Bytes(48, 0)).bAccepted);
}

TEST_F(Ets2VerteilerTest, MeterCallsAreAnsweredAndRecorded)
{
    P::BLOCK_CO_METER_OPEN open;
    open.dwParent = 0x10;
    open.lKind = 2;
    RecEts2Antwort a = Call(P::FKT_CoMeterDlgOpen, open.Encode());
    ASSERT_TRUE(a.bReply);
    // The later meter calls name the meter by this handle, in lId of the text block or lMeter of
    // the call block.
    const std::int32_t h = P::BLOCK_CO_METER::Decode(P::TBlockReader(a.reply)).lMeter;
    EXPECT_NE(h, 0);

    P::BLOCK_CO_TEXT text;
    text.lId = h;
    text.Texts[0] = "Ets-Projekt-Import";
    EXPECT_EQ(CoResult(Call(P::FKT_CoMeterSetCaption, text.Encode())), 1);
    // The block is reused and still holds the handle. Value 1 together with the first text appears
    // as "text1" in the trace.
    text.wValue = 1;
    text.Texts[0] = "Lade Ets Daten...";
    EXPECT_EQ(CoResult(Call(P::FKT_CoMeterSetText, text.Encode())), 1);
    P::BLOCK_CO_METER_CALL call;
    call.lMeter = h;
    call.lValue = 15;
    EXPECT_EQ(CoResult(Call(P::FKT_CoMeterSetPosition, call.Encode())), 1);
    EXPECT_EQ(CoResult(Call(P::FKT_CoMeterGetAbortFlag, call.Encode())), 0);
    // Set on the meter itself, as no block does it here; the same query answers 0 before and 1
    // after.
    meter.SetAbortFlag(true);
    EXPECT_EQ(CoResult(Call(P::FKT_CoMeterGetAbortFlag, call.Encode())), 1);
    EXPECT_EQ(CoResult(Call(P::FKT_CoMeterDlgClose, call.Encode())), 1);
    EXPECT_EQ(CoResult(Call(P::FKT_CoMeterDlgClose, call.Encode())), 0) << "closed already";

    // The trace keeps the order of the calls and includes the refused second close. Setting and
    // querying the abort flag leave no entry.
    const std::vector<AnsiString> expected = {
        "open 1 parent=0x10 kind=2", "caption 1 Ets-Projekt-Import", "text1 1 Lade Ets Daten...",
        "position 1 15", "close 1", "close 1 refused: not open"};
    EXPECT_EQ(meter.GetTrace(), expected);
}

// Malformed blocks and unknown codes are refused with a reason; the next call is served as usual.
TEST_F(Ets2VerteilerTest, BadBlocksAreRefusedAndServingGoesOn)
{
    // The damaged blocks start as valid encodings and are then cut or extended, so that their
    // length is what is wrong with them.
    P::BLOCK_DAL_REQUEST q;
    q.wMode = 1;
    Bytes dalShort = q.Encode();
    dalShort.pop_back();
    P::BLOCK_BLOB blob;
    blob.lDeviceId = nDev5;
    blob.Data.assign(100, 0xAA);
    Bytes blobTruncated = blob.Encode();
    // 60 bytes in all cannot hold the 100 data bytes that were encoded.
    blobTruncated.resize(60);
    P::BLOCK_CO_TEXT text;
    text.lId = nObj;
    text.Texts[2] = "Name";
    Bytes textTruncated = text.Encode();
    textTruncated.resize(50);
    P::BLOCK_SQL_FLAG flag;
    flag.lId = nObj;
    Bytes flagLong = flag.Encode();
    // A single surplus byte is enough for a refusal: the flag block must have its exact size, not
    // just a minimum.
    flagLong.push_back(0);

    struct Case
    {
        const char* pszName;
        unsigned int nFkt;
        Bytes block;
    };
    const Case aCases[] = {
        {"dal request 47 bytes", P::FKT_DalGetDeviceData, dalShort},
        {"unknown function code", 4711, q.Encode()},
        {"empty co call", P::FKT_CoLinkObjectToSubGroup, {}},
        {"truncated blob", P::FKT_ClBlobWrite, blobTruncated},
        {"text past the block", P::FKT_CoSetDeviceObjectName, textTruncated},
        {"flag block 49 bytes", P::FKT_SqlSetDeviceObjectReadFlag, flagLong},
        {"procedure without records", P::FKT_EibExecuteProcedure, Bytes(10, 0)},
    };
    for (const Case& c : aCases)
    {
        const RecEts2Antwort a = Call(c.nFkt, c.block);
        EXPECT_FALSE(a.bAccepted) << c.pszName;
        EXPECT_FALSE(a.sError.IsEmpty()) << c.pszName;
    }
    EXPECT_EQ(Call(4711, {}).sError, "unknown function code 4711");
    EXPECT_NE(Call(P::FKT_DalGetDeviceData, dalShort).sError.Pos("47"), 0);

    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(pDb->ReadBlob(nDev5, stored));
    // ReadBlob succeeds with no data for a known device without a blob, so the emptiness has to be
    // checked apart from the return value.
    EXPECT_TRUE(stored.empty()) << "the truncated blob was stored";
    P::DAL_DEVICE d;
    EXPECT_EQ(Dal(P::FKT_DalGetDeviceData, 1, -1, -1, -1, d), P::DAL_OK);
}

TEST_F(Ets2VerteilerTest, BusCallsReachTheBusInterface)
{
    // A second dispatcher on the same database, settings and meter, but with a bus that has no
    // connection. The fixture's own dispatcher keeps the scripted bus for the rest of the test.
    TEts2BusOhneVerbindung none;
    TEts2Verteiler unconnected(*pDb, settings, meter, none);
    RecEts2Antwort a = unconnected.Dispatch(P::FKT_EibStartComm, nullptr, 0);
    ASSERT_TRUE(a.bReply);
    // Low byte first, so the result is 0x1201.
    EXPECT_EQ(Hex(a.reply), "01 12 ") << "E_COM error 1: no bus interface";
    // Three records of 16 bytes, with the code in the first byte of each; the first record stays
    // all zero.
    Bytes proc(16 * 3, 0);
    proc[16] = P::ADM1_Connect;
    proc[32] = P::ADM1_End;
    // A head of ten bytes in front of the records. The 48 at offset 6 is their length, 3 * 16.
    Bytes exec = {0x34, 0x12, 0x05, 0x11, 0, 0, 48, 0, 0, 0};
    exec.insert(exec.end(), proc.begin(), proc.end());
    a = unconnected.Dispatch(P::FKT_EibExecuteProcedure, exec.data(), exec.size());
    ASSERT_TRUE(a.bReply) << a.sError;
    EXPECT_EQ(Hex(a.reply), "22 00 ") << "driver error 34";

    // Read: the reply echoes the range and carries the bytes; end below start is refused by result.
    P::BLOCK_EIB_ARGS args;
    args.dwValue1 = 0x100;
    args.dwValue2 = 0x104;
    args.dwValue3 = 0x106;
    a = Call(P::FKT_EibReadMemBlock, args.Encode());
    ASSERT_TRUE(a.bReply);
    // Three echoed words 0x0100, 0x0104 and 0x0106, then the result 0, then one byte for each of
    // the three addresses.
    EXPECT_EQ(Hex(a.reply), "00 01 04 01 06 01 00 00 04 05 06 ");
    bus.bShort = true;
    a = Call(P::FKT_EibReadMemBlock, args.Encode());
    // The bus reported 0, yet the reply has the result 0x2201 and none of the bytes received.
    EXPECT_EQ(Hex(a.reply), "00 01 04 01 06 01 01 22 ") << "short data from the bus is no success";
    args.dwValue3 = 0x103;
    a = Call(P::FKT_EibReadMemBlock, args.Encode());
    // The end 0x103 lies one below the start 0x104. The reply has the same result as for short
    // data and ends behind it.
    EXPECT_EQ(Hex(a.reply), "00 01 04 01 03 01 01 22 ");
    args.bWide = true;
    args.dwValue2 = 0;
    // The largest possible range: end - start + 1 is 0x100000000, which becomes 0 in 32 bits. A
    // length computed that way would look harmless, so this request checks that the range is
    // refused.
    args.dwValue3 = 0xFFFFFFFF;
    a = Call(P::FKT_EibReadUserMemBlock, args.Encode());
    ASSERT_TRUE(a.bReply);
    EXPECT_EQ(P::BLOCK_EIB_READUSERMEMBLOCK::Decode(P::TBlockReader(a.reply)).nResult, TEts2Verteiler::nLibBadRequest);

    P::BLOCK_EIB_WRITEMEM w;
    w.bWide = true;
    w.dwMemStart = 0x4000;
    w.dwMemEnd = 0x4002;
    // Data and mask each have one byte per address: 0x4002 - 0x4000 + 1 = 3.
    w.Data = {1, 2, 3};
    w.Mask = {0xFF, 0, 0xFF};
    a = Call(P::FKT_EibWriteUserMemBlock, w.Encode());
    ASSERT_TRUE(a.bReply);
    EXPECT_EQ(Hex(a.reply), "00 00 ");
    EXPECT_EQ(bus.dwLastStart, 0x4000u);
    EXPECT_EQ(bus.dwLastEnd, 0x4002u);
    EXPECT_EQ(Hex(bus.lastData), "01 02 03 ");
    // The mask reaches the bus unchanged, and the data byte 02 under its zero is passed on as
    // well: applying the mask is left to the bus interface.
    EXPECT_EQ(Hex(bus.lastMask), "FF 00 FF ");
}

} // namespace
