// The link's calls into ETS2 against a scripted server window: request bytes, reply decoding,
// waits and time-outs on the test clock, the link's error texts.
#include "TEts2Cdi.h"
#include "TFakeEts2Server.h"

#include "IniFile.h"
#include "Messages.h"
#include "TClock.h"
#include "TScriptedDialogsGTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace EtsBridge;
using namespace EtsBridgeTest;

namespace
{
const AnsiString kModul = "317_ID";

// Builds an expected request or a scripted reply from zero bytes with patches laid over them:
// Block(48, {{0, {42, 0, 0, 0}}}) is 42 as a 32-bit number, low byte first, followed by 44 zeros.
// A patch reaching past nSize throws from at().
TBytes Block(std::size_t nSize, std::initializer_list<std::pair<std::size_t, TBytes>> patches)
{
    TBytes b(nSize, 0);
    for (const auto& [nOffset, bytes] : patches)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            b.at(nOffset + i) = bytes[i];
    return b;
}

// Turns the outcome of a call into text for comparison: the message of a thrown Exception, or "no
// error" when the call returns. Exceptions of other types pass through and fail the test.
AnsiString ErrorOf(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const Exception& e)
    {
        return e.Message;
    }
    return "no error";
}

// A link and a scripted server on the test thread; the link is in order once the connect answer is in.
class TEts2CdiTest : public TScriptedDialogsTest
{
protected:
    TEts2CdiTest() : Server(kModul), Link(nullptr, kModul, false)
    {
        // The result of the wait is not checked here; FindsTheServerThroughTheConnectMessage tests
        // that the link is in order.
        PumpUntil([this] { return Link.IsInOrder(); });
    }

    // Gives the newest block the link sent for this function. When there was none it gives DE AD,
    // which equals no expected block in these tests, so a missing call fails the comparison and
    // does not look like an empty request.
    TBytes LastRequest(unsigned int nFkt)
    {
        auto calls = Server.CopyDataFromClient(nFkt);
        return calls.empty() ? TBytes{0xDE, 0xAD} : calls.back().Block;
    }

    // The order matters: the server must be there to answer the connect message of the link, and
    // it outlives the link because members are destroyed in reverse.
    TFakeEts2Server Server;
    TEts2Cdi Link;
};

TEST_F(TEts2CdiTest, FindsTheServerThroughTheConnectMessage)
{
    EXPECT_TRUE(Link.IsInOrder());
    EXPECT_EQ(Server.ConnectsSeen(), 1);
    EXPECT_EQ(Server.LastClient(), Link.GetClientWnd());
    EXPECT_EQ(Link.GetServerWnd(), Server.Wnd());
    EXPECT_EQ(Link.GetModulName(), kModul);
}

TEST(TEts2CdiAlone, WithoutServerEveryCallIsNotInOrder)
{
    // No server is set up for this module name. The calls below show the three ways a link reports
    // that: the ETS2 calls throw, the bus call returns EIB_LINK_ERROR, and the profile read
    // returns false and leaves the caller's value alone.
    TEts2Cdi link(nullptr, "999_NONE", false);
    ProcessMessages();
    tagETSINFO info;
    EXPECT_EQ(ErrorOf([&] { link.GetEtsInfo(info); }), "not in order");
    EXPECT_EQ(ErrorOf([&] { link.CoLinkObjectToSubGroup(1, 2, -1, false, true, true); }), "not in order");
    EXPECT_EQ(link.EibStartComm(), EIB_LINK_ERROR);
    AnsiString sValue = "unchanged";
    EXPECT_FALSE(link.ProfileRead("DEBUG", "DoOnCdiDoDownload2", "1", sValue));
    EXPECT_EQ(sValue, "unchanged");
}

TEST_F(TEts2CdiTest, GetEtsInfoSendsAnEmptyRequestAndDecodesTheReply)
{
    tagETSINFO sent;
    sent.dwEtsVersion = 1299;
    sent.dwVersionMS = 0x00010002;
    sent.dwVersionLS = 101;
    sent.sEtsWorkDir = "C:\\ETS2";
    sent.sModulName = kModul;
    // The scripted reply is made by the same block type that describes the layout, so the fields
    // compared below have gone through encoding and the link's decoding.
    Server.Reply(FKT_GetEtsInfo, BLOCK_ETSINFO::Encode(sent));
    tagETSINFO info;
    ASSERT_TRUE(Link.GetEtsInfo(info));
    EXPECT_EQ(info.dwEtsVersion, 1299u);
    EXPECT_EQ(LOWORD(info.dwVersionLS), 101);
    EXPECT_EQ(info.sEtsWorkDir, "C:\\ETS2");
    auto calls = Server.CopyDataFromClient(FKT_GetEtsInfo);
    ASSERT_EQ(calls.size(), 1u);
    // The request consists of the function number alone; the reply brings all the data.
    EXPECT_TRUE(calls[0].Block.empty());
    EXPECT_EQ(calls[0].hSender, Link.GetClientWnd());
}

// Time-outs are those of the function, measured on the program's clock.
TEST_F(TEts2CdiTest, MissingAcknowledgeOrReplyFailsAfterTheFunctionsTimeout)
{
    // GetTickCount64 reads this clock too, so the limits below are measured in the same time the
    // link waits in.
    TTestClock clock;
    const std::uint64_t t0 = GetTickCount64();
    // The server neither acknowledges nor replies, so the call fails in its first wait. The error
    // text tells the stage: WaitSvAck for the acknowledgement, WaitSvCopyData for the reply.
    Server.Silent(FKT_GetEtsInfo);
    tagETSINFO info;
    EXPECT_EQ(ErrorOf([&] { Link.GetEtsInfo(info); }), "WaitSvAck(FKT_GetEtsInfo)");
    EXPECT_GE(GetTickCount64() - t0, 10000u);
    // The upper limit shows that one time-out was waited for and not a second one for the reply.
    EXPECT_LT(GetTickCount64() - t0, 10100u);

    // A fresh start value, because the clock already stands 10 s further on after the first call.
    const std::uint64_t t1 = GetTickCount64();
    Server.AckOnly(FKT_CoLinkObjectToSubGroup);
    EXPECT_EQ(ErrorOf([&] { Link.CoLinkObjectToSubGroup(1, 2, -1, false, true, true); }),
              "WaitSvCopyData(FKT_CoLinkObjectToSubGroup)");
    EXPECT_GE(GetTickCount64() - t1, 10000u); // acknowledged at once, then 10 s for the reply

    // Bus calls report the same failures as -100; the memory read waits 20 s for its reply.
    const std::uint64_t t2 = GetTickCount64();
    Server.AckOnly(FKT_EibReadMemBlock);
    BYTE b = 0;
    EXPECT_EQ(Link.EibReadMemBlock(&b, 0x104, 0x104, 0x104), EIB_LINK_ERROR);
    EXPECT_GE(GetTickCount64() - t2, 20000u);
    // 20 s in total: the acknowledgement came at once, so its own time-out must not be added.
    EXPECT_LT(GetTickCount64() - t2, 20100u);
}

TEST_F(TEts2CdiTest, RepliesOfTheWrongSizeNameTheExpectedBlock)
{
    struct TCase
    {
        const char* sName;
        unsigned int nFkt;
        TBytes Reply;
        std::function<void()> fnCall;
        const char* sError;
    };
    tagETSINFO info;
    DAL_DEVICE dev;
    BYTE* p = nullptr;
    DWORD n = 0;
    // Each reply has a size its call cannot accept. In "blob_head" 4 bytes are fewer than the 8 of
    // id and size; in "blob_short" the size field at offset 4 says 5, so 8 + 5 = 13 bytes are due
    // but 10 arrive. The error text differs between these two, since the size field can be used
    // only when the head is complete.
    const TCase cases[] = {
        {"etsinfo", FKT_GetEtsInfo, TBytes(835, 0), [&] { Link.GetEtsInfo(info); },
         "CdsRx->GetcbData() != sizeof(BLOCK_ETSINFO)"},
        {"co", FKT_CoLinkObjectToSubGroup, TBytes(4, 0), [&] { Link.CoLinkObjectToSubGroup(1, 2, -1, false, true, true); },
         "Thread->CdsRx->GetcbData() != sizeof(BLOCK_CO_RETURN)"},
        {"create group address", FKT_CoCreateGroupAddress, TBytes(2, 0),
         [&] { Link.CoCreateGroupAddress(1, 2, 3, "Bad", 7); },
         "Thread->CdsRx->GetcbData() != sizeof(BLOCK_CO_SUBGROUP)"},
        {"sql", FKT_SqlSetDeviceObjectReadFlag, TBytes(3, 0), [&] { Link.SqlSetDeviceObjectReadFlag(5, true); },
         "CdsRx->GetcbData() != sizeof(BLOCK_SQL_RETURN)"},
        {"dal", FKT_DalGetDeviceData, TBytes(2436, 0), [&] { Link.DalGetDeviceData(3, 7, -1, -1, -1, -1, &dev); },
         "CdsRx->GetcbData() != sizeof(BLOCK_DAL_DEVICE)"},
        {"blob_head", FKT_ClBlobRead, TBytes(4, 0), [&] { Link.BlobRead(&p, &n, 7); }, "cbDaten < sizeof(BLOCK_BLOB)"},
        {"blob_short", FKT_ClBlobRead, Block(10, {{4, {5, 0, 0, 0}}}), [&] { Link.BlobRead(&p, &n, 7); },
         "cbDaten != sizeof(BLOCK_BLOB) + dwSize"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.sName);
        // Set anew for each case, because the two blob cases use the same function with different
        // replies.
        Server.Reply(c.nFkt, c.Reply);
        EXPECT_EQ(ErrorOf(c.fnCall), c.sError);
    }
    // A bus call turns the same kind of failure into its error code and does not throw.
    Server.Reply(FKT_EibStartComm, TBytes(3, 0));
    EXPECT_EQ(Link.EibStartComm(), EIB_LINK_ERROR);
}

TEST_F(TEts2CdiTest, BlobReadPointsIntoTheReplyAndBlobWriteSendsTheBlock)
{
    // First a blob of three bytes, then an empty one, then the write. The caller gets a pointer
    // into the reply and no copy of its own, so the bytes are compared before another call is
    // made, and nothing is freed here.
    BLOCK_BLOB blob;
    blob.lDeviceId = 42;
    blob.Data = {'a', 'b', 'c'};
    Server.Reply(FKT_ClBlobRead, blob.Encode());
    BYTE* p = nullptr;
    DWORD n = 0;
    ASSERT_TRUE(Link.BlobRead(&p, &n, 42));
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), n), "abc");
    EXPECT_EQ(LastRequest(FKT_ClBlobRead), Block(48, {{0, {42, 0, 0, 0}}}));

    blob.Data.clear();
    Server.Reply(FKT_ClBlobRead, blob.Encode());
    ASSERT_TRUE(Link.BlobRead(&p, &n, 42));
    EXPECT_EQ(n, 0u);
    // p still held the address from the first read; an empty blob must reset it to null, so a
    // caller is not left with the old address.
    EXPECT_EQ(p, nullptr);
    // Id 0 counts as no device and is refused with an exception, for reading and for writing
    // alike.
    EXPECT_EQ(ErrorOf([&] { Link.BlobRead(&p, &n, 0); }), "no _lDeviceId");

    // An acknowledgement is enough for a write: it returns true without any reply block.
    Server.AckOnly(FKT_ClBlobWrite);
    const BYTE data[] = {1, 2};
    EXPECT_TRUE(Link.BlobWrite(data, 2, 0x0102));
    // Id 0x0102 and size 2 as 32-bit numbers, low byte first, then the data. The block is as long
    // as its content, unlike the 48 bytes of the read request.
    EXPECT_EQ(LastRequest(FKT_ClBlobWrite), (TBytes{0x02, 0x01, 0, 0, 2, 0, 0, 0, 1, 2}));
    EXPECT_EQ(ErrorOf([&] { Link.BlobWrite(data, 2, 0); }), "no _lDeviceId");
}

TEST_F(TEts2CdiTest, BlobWriteWithoutAcknowledgeIsFalse)
{
    TTestClock clock;
    Server.Silent(FKT_ClBlobWrite);
    const BYTE data[] = {1};
    // A missing acknowledgement is reported here by the return value, where GetEtsInfo throws.
    EXPECT_FALSE(Link.BlobWrite(data, 1, 5));
}

TEST_F(TEts2CdiTest, RecordReadSendsModeIdFiltersAndSize)
{
    DAL_DEVICE rec;
    rec.lDeviceId = 77;
    rec.lProjectId = 3;
    rec.sName = "RBG 1";
    Server.Reply(FKT_DalGetDeviceData, EncodeDalReply(DAL_OK, rec));
    DAL_DEVICE got;
    ASSERT_EQ(Link.DalGetDeviceData(DAL_MODE_BY_ID, 77, -1, -1, -1, 3, &got), DAL_OK);
    EXPECT_EQ(got.lDeviceId, 77);
    EXPECT_EQ(got.sName, "RBG 1");
    // Traced through the arguments: mode 3 at 0, id 77 at 2, the three unused filters as -1 at 6,
    // 10 and 14, the last argument 3 at 18. The bytes 84 09 at 22 are 0x0984 = 2436, the size. The
    // 32-bit fields start at offset 2 without padding.
    EXPECT_EQ(LastRequest(FKT_DalGetDeviceData),
              Block(48, {{0, {3, 0}}, {2, {77, 0, 0, 0}}, {6, {0xFF, 0xFF, 0xFF, 0xFF}}, {10, {0xFF, 0xFF, 0xFF, 0xFF}},
                         {14, {0xFF, 0xFF, 0xFF, 0xFF}}, {18, {3, 0, 0, 0}}, {22, {0x84, 0x09}}}));

    // DAL_END delivers no record: the caller's record stays as it was.
    Server.Reply(FKT_DalGetDeviceData, EncodeDalReply(DAL_END, DAL_DEVICE()));
    EXPECT_EQ(Link.DalGetDeviceData(DAL_MODE_NEXT, -1, -1, -1, -1, -1, &got), DAL_END);
    EXPECT_EQ(got.sName, "RBG 1");

    // Both argument orders of the line read reach the same request.
    DAL_LINE line;
    line.lAreaId = 4;
    line.wLineNumber = 2;
    Server.Reply(FKT_DalGetLineData, EncodeDalReply(DAL_OK, line));
    DAL_LINE a, b;
    EXPECT_EQ(Link.DalGetLineData(3, 9, &a, -1), DAL_OK);
    // Kept aside, because after the next call LastRequest() gives the block of that one.
    TBytes first = LastRequest(FKT_DalGetLineData);
    EXPECT_EQ(Link.DalGetLineData(3, 9, -1, &b), DAL_OK);
    EXPECT_EQ(LastRequest(FKT_DalGetLineData), first);
    EXPECT_EQ(a.wLineNumber, 2);
}

TEST_F(TEts2CdiTest, AssociationAndFlagCallsSendTheirBlocksAndAnswerTheResult)
{
    // The two reply bytes are a signed 16-bit result: FE FF is 0xFFFE, thus -2.
    Server.Reply(FKT_CoLinkObjectToSubGroup, TBytes{0xFE, 0xFF});
    EXPECT_EQ(Link.CoLinkObjectToSubGroup(0x11, 0x22, -1, false, true, true), -2);
    // The -1 takes just two bytes at offset 8. Each flag has its own place: false at 12 stays
    // zero, the two true ones stand at 16 and 20.
    EXPECT_EQ(LastRequest(FKT_CoLinkObjectToSubGroup),
              Block(48, {{0, {0x11}}, {4, {0x22}}, {8, {0xFF, 0xFF}}, {16, {1}}, {20, {1}}}));

    Server.Reply(FKT_CoUnlinkObjectFromSubGroup, TBytes{1, 0});
    EXPECT_TRUE(Link.CoUnlinkObjectFromSubGroup(0x11, 0x22, true));
    EXPECT_EQ(LastRequest(FKT_CoUnlinkObjectFromSubGroup), Block(48, {{0, {0x11}}, {4, {0x22}}, {8, {1}}}));

    Server.Reply(FKT_CoCreateGroupAddress, TBytes{0x2A, 0x01, 0, 0});
    EXPECT_EQ(Link.CoCreateGroupAddress(1, 2, 255, Ansi("Küche"), 0x44), 0x012A);
    // The last argument, 0x44, comes first in the block. Then follow the three address parts as
    // 16-bit numbers at 4, 6 and 8, and the name at 12 with one byte per character, so the umlaut
    // is the single byte FC.
    EXPECT_EQ(LastRequest(FKT_CoCreateGroupAddress),
              Block(112, {{0, {0x44}}, {4, {1, 0, 2, 0, 0xFF, 0}}, {12, {'K', 0xFC, 'c', 'h', 'e'}}}));
    // A refusal arrives as a reply of the right size with address 0, so the call returns 0 and
    // does not throw.
    Server.Reply(FKT_CoCreateGroupAddress, TBytes{0, 0, 0, 0});
    EXPECT_EQ(Link.CoCreateGroupAddress(16, 0, 1, "", 0x44), 0) << "refused by ETS2";

    Server.Reply(FKT_SqlSetSubGroupToObjectSendFlag, TBytes{1, 0});
    EXPECT_EQ(Link.SqlSetSubGroupToObjectSendFlag(0x33, true), 1);
    EXPECT_EQ(LastRequest(FKT_SqlSetSubGroupToObjectSendFlag), Block(48, {{0, {0x33}}, {4, {1}}}));

    Server.Reply(FKT_CoMeterDlgOpen, TBytes{7, 0, 0, 0});
    // The null window leaves the first four bytes zero and 13 goes to offset 4. The reply 7 is the
    // id the caption call below uses.
    EXPECT_EQ(Link.CoMeterDlgOpen(nullptr, 13), 7);
    EXPECT_EQ(LastRequest(FKT_CoMeterDlgOpen), Block(48, {{4, {13}}}));
    Server.Reply(FKT_CoMeterSetCaption, TBytes{1, 0});
    EXPECT_TRUE(Link.CoMeterSetCaption(7, Ansi("Ets-Gerät kopieren")));
    // Decoded and not compared byte by byte, which checks the id and the text without fixing the
    // rest of the block.
    BLOCK_CO_TEXT caption = BLOCK_CO_TEXT::Decode(TBlockReader(LastRequest(FKT_CoMeterSetCaption)));
    EXPECT_EQ(caption.lId, 7);
    EXPECT_EQ(caption.Texts[0], Ansi("Ets-Gerät kopieren"));
}

TEST_F(TEts2CdiTest, BusCallsSendTheirBlocksAndCopyTheData)
{
    Server.Script(FKT_EibReadMemBlock, {true, [](const TBytes&) {
                      BLOCK_EIB_READMEMBLOCK r;
                      r.wBufferStart = 0x100;
                      r.wMemStart = 0x104;
                      r.wMemEnd = 0x105;
                      r.Data = {0xAA, 0xBB};
                      return std::optional<TBytes>(r.Encode());
                  }});
    BYTE image[8] = {};
    // The buffer stands for memory from 0x100 on, so the byte of address 0x104 goes to image[0x104
    // - 0x100] = image[4] and that of 0x105 to image[5].
    EXPECT_EQ(Link.EibReadMemBlock(image, 0x100, 0x104, 0x105), 0);
    EXPECT_EQ(image[4], 0xAA);
    EXPECT_EQ(image[5], 0xBB);
    EXPECT_EQ(LastRequest(FKT_EibReadMemBlock), Block(48, {{0, {0x00, 0x01}}, {4, {0x04, 0x01}}, {8, {0x05, 0x01}}}));

    // A successful reply with fewer bytes than asked for is a failed transfer.
    Server.Script(FKT_EibReadUserMemBlock, {true, [](const TBytes&) {
                      BLOCK_EIB_READUSERMEMBLOCK r;
                      r.Data = {0x01};
                      return std::optional<TBytes>(r.Encode());
                  }});
    // Both ends count, so 0x1000 to 0x1003 is four bytes, while the reply holds one.
    EXPECT_EQ(Link.EibReadUserMemBlock(image, 0x1000, 0x1000, 0x1003), EIB_LINK_ERROR);

    Server.Reply(FKT_EibWriteUserMemBlock, TBytes{0x05, 0x00});
    const BYTE data[] = {0x10, 0x20, 0x30};
    const BYTE mask[] = {0xFF, 0x00, 0xFF};
    // The data and mask buffers begin at 0x2000 but the write begins at 0x2001, so the first byte
    // of each is skipped. The block names 0x2001 as both buffer start and memory start, ends at
    // 0x2002, and carries data 20 30 followed by mask 00 FF.
    EXPECT_EQ(Link.EibWriteUserMemBlock(data, 0x2000, 0x2001, 0x2002, mask), 5);
    EXPECT_EQ(LastRequest(FKT_EibWriteUserMemBlock),
              (TBytes{0x01, 0x20, 0, 0, 0x01, 0x20, 0, 0, 0x02, 0x20, 0, 0, 0x20, 0x30, 0x00, 0xFF}));

    // The first two reply bytes are the mask, 0x0012, which goes to the caller's variable; the
    // return value stays 0 for success.
    Server.Reply(FKT_EibGetRomMask, TBytes{0x12, 0x00, 0x00, 0x00});
    WORD wMask = 0;
    EXPECT_EQ(Link.EibGetRomMask(&wMask), 0);
    EXPECT_EQ(wMask, 0x12);

    // FF FF is -1, a result given by ETS2 itself, and is passed on as it is; it must not be mixed
    // up with EIB_LINK_ERROR, which the link sets when the exchange fails.
    Server.Reply(FKT_EibSetAddress, TBytes{0xFF, 0xFF});
    EXPECT_EQ(Link.EibSetAddress(1, 0x1105), -1);
    EXPECT_EQ(LastRequest(FKT_EibSetAddress), Block(48, {{0, {1}}, {4, {0x05, 0x11}}}));
}

TEST_F(TEts2CdiTest, AddressRangeBelowStartShowsTheErrorBoxAndSendsNothing)
{
    // The boxes are announced before the calls that raise them, in the order they appear. The two
    // texts differ because each call names its own parameters.
    Dialogs->Expect(IDOK, "EtsBridge-Error", "wMemEnd < wMemStart");
    Dialogs->Expect(IDOK, "EtsBridge-Error", "dwMemEnd < dwMemStart");
    BYTE b[4] = {};
    EXPECT_EQ(Link.EibReadMemBlock(b, 0, 2, 1), EIB_LINK_ERROR);
    EXPECT_EQ(Link.EibWriteUserMemBlock(b, 0, 2, 1, b), EIB_LINK_ERROR);
    // The range is checked before anything is sent, so the server has seen no call at all.
    EXPECT_TRUE(Server.Calls().empty());
}

TEST_F(TEts2CdiTest, ProcedureWithoutConnectIsTheLinksException)
{
    // Element 0 is the header, so the first command is proc[1], and that one must be ADM1_Connect.
    // With 0x39 there the call throws and sends nothing; once it is corrected, the same array goes
    // through.
    EIB_PROCEDURE proc[3];
    proc[1].abRecord[0] = 0x39;
    proc[2].abRecord[0] = ADM1_End;
    EXPECT_EQ(ErrorOf([&] { Link.EibExecuteProcedure(nullptr, 0x1105, 0, proc, 3, nullptr); }), "*lpByte != ADM1_Connect");
    EXPECT_TRUE(Server.Calls().empty());

    proc[1].abRecord[0] = ADM1_Connect;
    Server.Reply(FKT_EibExecuteProcedure, TBytes{0x03, 0x00});
    // The window handle travels as a number in the block, and the 3 returned is the server's
    // reply, not the record count.
    EXPECT_EQ(Link.EibExecuteProcedure(reinterpret_cast<void*>(0x42), 0x1105, 0, proc, 3, nullptr), 3);
    BLOCK_EIB_EXECUTEPROCEDURE sent = BLOCK_EIB_EXECUTEPROCEDURE::Decode(TBlockReader(LastRequest(FKT_EibExecuteProcedure)));
    EXPECT_EQ(sent.wWndSupport, 0x42);
    EXPECT_EQ(sent.Procedure.size(), 3u);
}

// The caller's count bounds the records the link reads: the end record must lie among them, and a
// procedure of the header alone has no connect command to look at.
TEST_F(TEts2CdiTest, ProcedureIsReadOnlyWithinItsCount)
{
    EIB_PROCEDURE proc[4];
    proc[1].abRecord[0] = ADM1_Connect;
    proc[2].abRecord[0] = 0x39;
    proc[3].abRecord[0] = ADM1_End;
    // The end record does exist at index 3, but a count of 3 covers indexes 0 to 2, so the link
    // must stop there and report it missing. A count of 1 leaves just the header and fails the
    // connect check.
    EXPECT_EQ(ErrorOf([&] { Link.EibExecuteProcedure(nullptr, 0x1105, 0, proc, 3, nullptr); }),
              "EIB_PROCEDURE: no end record (0xFF) within 3 records");
    EXPECT_EQ(ErrorOf([&] { Link.EibExecuteProcedure(nullptr, 0x1105, 0, proc, 1, nullptr); }), "*lpByte != ADM1_Connect");
    EXPECT_TRUE(Server.Calls().empty());

    Server.Reply(FKT_EibExecuteProcedure, TBytes{0x00, 0x00});
    EXPECT_EQ(Link.EibExecuteProcedure(nullptr, 0x1105, 0, proc, 4, nullptr), 0);
    // The four records sent include the header and the end record.
    EXPECT_EQ(BLOCK_EIB_EXECUTEPROCEDURE::Decode(TBlockReader(LastRequest(FKT_EibExecuteProcedure))).Procedure.size(), 4u);
}

TEST_F(TEts2CdiTest, ProfileLivesInThePluginFolderUnderTheModuleName)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("EtsBridgeProfile" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    tagETSINFO info;
    info.sModulName = kModul;
    // The link learns the folder from ETS2's identification, so this reply must be in place before
    // the first profile call.
    info.sDllWorkDir = dir.string();
    Server.Reply(FKT_GetEtsInfo, BLOCK_ETSINFO::Encode(info));

    EXPECT_TRUE(Link.ProfileWrite("ZielsystemEib", "MaxRepeat", "5"));
    EXPECT_TRUE(std::filesystem::exists(dir / "317_ID.ini"));
    AnsiString sValue;
    // Section and key are found whatever their case: the stored "5" comes back and not the default
    // "3".
    EXPECT_TRUE(Link.ProfileRead("zielsystemEIB", "maxrepeat", "3", sValue));
    EXPECT_EQ(sValue, "5");
    // A key that is not in the file still counts as a successful read and gives the default; false
    // is kept for the case that the folder cannot be learned.
    EXPECT_TRUE(Link.ProfileRead("DEBUG", "DoOnCdiDoDownload2", "1", sValue));
    EXPECT_EQ(sValue, "1");
    // A value longer than 255 characters is read as its first 255.
    EXPECT_TRUE(Link.ProfileWrite("S", "Long", AnsiString::StringOfChar('v', 300)));
    EXPECT_TRUE(Link.ProfileRead("S", "Long", "", sValue));
    EXPECT_EQ(sValue.Length(), 255);

    // ETS2 not answering the identification: false, value unchanged.
    TTestClock clock;
    // Replaces the reply scripted above. That the next read fails shows that the link asks for the
    // identification again and does not rely on an earlier answer.
    Server.Silent(FKT_GetEtsInfo);
    sValue = "kept";
    EXPECT_FALSE(Link.ProfileRead("S", "Long", "", sValue));
    EXPECT_EQ(sValue, "kept");
    EXPECT_FALSE(Link.ProfileWrite("S", "Other", "x"));
    std::filesystem::remove_all(dir);
}

// A write names its section as a read does: one enclosing pair of brackets is no part of the name
// ("[Switches]" is the section Switches of the file). Any other text is the name as it is; a name
// with a closing bracket cannot stand in a section line and its write is refused, leaving no file.
TEST_F(TEts2CdiTest, ProfileWriteTakesTheSectionNamedWithItsBracketsAsThatSection)
{
    struct TFall
    {
        const char* pszFall;
        const char* pszSektion;   // as the caller passes it
        const char* pszDatei;     // the file's text after the write, "" when the write is refused
        const char* pszOhne;      // the name a read without brackets finds it under, or nullptr
    };
    // "[a" has no closing bracket, so nothing is taken off and the section line becomes "[[a]".
    // "x]" is no pair either, and its closing bracket would end the line too early, so the write
    // is refused.
    const TFall aFaelle[] = {
        {"EinPaar", "[Switches]", "[Switches]\r\nCdiLinkObjToSubGroup=1\r\n", "Switches"},
        {"NurAuf", "[a", "[[a]\r\nCdiLinkObjToSubGroup=1\r\n", nullptr},
        {"NurZu", "x]", "", nullptr},
        {"Doppelt", "[[x]]", "", nullptr},   // one pair off leaves "[x]", which holds a closing bracket
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("EtsBridgeSektion" + std::to_string(::getpid()));
    tagETSINFO info;
    info.sModulName = kModul;
    info.sDllWorkDir = dir.string();
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.pszFall);
        // A fresh folder for each case, so the file's text, or its absence, comes from this write
        // alone.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Server.Reply(FKT_GetEtsInfo, BLOCK_ETSINFO::Encode(info));
        const bool bGeschrieben = *f.pszDatei != '\0';
        EXPECT_EQ(Link.ProfileWrite(f.pszSektion, "CdiLinkObjToSubGroup", "1"), bGeschrieben);
        const std::filesystem::path datei = dir / "317_ID.ini";
        if (!bGeschrieben)
        {
            EXPECT_FALSE(std::filesystem::exists(datei));
            continue;
        }
        std::ifstream in(datei, std::ios::binary);
        const std::string sText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(sText, f.pszDatei);
        AnsiString sValue;
        // The read gets the same spelling as the write and must strip or keep the brackets in the
        // same way, otherwise it would return the default "0".
        EXPECT_TRUE(Link.ProfileRead(f.pszSektion, "CdiLinkObjToSubGroup", "0", sValue));
        EXPECT_EQ(sValue, "1") << "read back under the name it was written with";
        if (f.pszOhne != nullptr)
        {
            // The plain name reaches the same entry, which shows that the brackets did not become
            // part of the stored name.
            EXPECT_TRUE(Link.ProfileRead(f.pszOhne, "cdilinkobjtosubgroup", "0", sValue));
            EXPECT_EQ(sValue, "1");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(TEts2CdiTest, ReturnToEtsAnswersAndForgetsTheServerUntilItsNextRequest)
{
    // The first answer goes to the server and ends the link's hold on it: afterwards the link is
    // not in order, and a second answer has no receiver.
    EXPECT_TRUE(Link.ReturnToEts(1));
    PumpUntil([this] { return !Server.Returns().empty(); });
    ASSERT_EQ(Server.Returns().size(), 1u);
    EXPECT_EQ(Server.Returns()[0], std::make_pair(Link.GetClientWnd(), 1));
    EXPECT_FALSE(Link.IsInOrder());
    EXPECT_TRUE(Link.ReturnToEts(0)); // nobody to tell, still true
    // Pumps so that a second answer, had one been sent, would be counted by the next check.
    ProcessMessages();
    EXPECT_EQ(Server.Returns().size(), 1u);

    // Any request of ETS2 brings the server back; an unbound one is accepted without answer.
    EXPECT_EQ(Server.SendRequest(Link.GetClientWnd(), FKT_CdiEditParameters, TBytes(4, 0)), ETS2_REQUEST_ACCEPTED);
    // The request was sent to the link's window, which stays valid while no server is known, and
    // its arrival is enough to be in order again, without a new connect message.
    EXPECT_TRUE(Link.IsInOrder());
}

TEST(TEts2CdiLife, DestroyingTheLinkTellsTheServer)
{
    // Declared outside the inner block, so the server is still there to receive the stop message
    // sent when the link is destroyed.
    TFakeEts2Server server(kModul);
    {
        TEts2Cdi link(nullptr, kModul, false);
        PumpUntil([&] { return link.IsInOrder(); });
    }
    // Waits for at least one stop message; the check after it requires exactly one.
    PumpUntil([&] { return server.StopsSeen() > 0; });
    EXPECT_EQ(server.StopsSeen(), 1);
}
} // namespace
