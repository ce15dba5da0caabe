// Frames of the cross-process transport against literal bytes, and the frames it refuses.
#include "CrossProcessFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using TBytes = std::vector<std::uint8_t>;

// A frame and its full bytes on the wire, length prefix included. One table serves both
// directions, encoding and decoding.
struct TFrameCase
{
    const char* sName;
    TCrossProcessFrame Frame;
    TBytes Bytes;
};

// A send with every optional part that WM_COPYDATA brings: a call id to be answered, a wParam
// marked as a window of the sender, and a data block. Fields not set keep their defaults.
TCrossProcessFrame CopyDataSend()
{
    TCrossProcessFrame f;
    f.eType = ECrossProcessFrame::Send;
    f.nCallId = 7;
    f.nTarget = 0x10001;
    f.nMsg = WM_COPYDATA;
    f.eWParam = ECrossProcessParam::SenderWindow;
    f.wParam = 0x10002;
    f.bCopyData = true;
    f.dwData = 1000;
    f.Data = {0xAA, 0xBB};
    return f;
}

// 0xC123 lies in the range of registered messages, from 0xC000 to 0xFFFF, whose numbers hold on
// one side alone; this is why the name travels with it.
TCrossProcessFrame RegisteredPost()
{
    TCrossProcessFrame f;
    f.eType = ECrossProcessFrame::Post;
    f.nTarget = 0x10003;
    f.nMsg = 0xC123;
    f.sMsgName = "Ab";
    f.wParam = 5;
    f.lParam = -1;
    return f;
}

// The call id 7 matches the one in CopyDataSend. The negative result shows that the full signed 64
// bits are written.
TCrossProcessFrame Reply()
{
    TCrossProcessFrame f;
    f.eType = ECrossProcessFrame::Reply;
    f.nCallId = 7;
    f.nResult = -2;
    return f;
}

TCrossProcessFrame Hello()
{
    TCrossProcessFrame f;
    f.eType = ECrossProcessFrame::Hello;
    f.Windows = {{0x10001, "Srv"}};
    return f;
}

// Numbers are little-endian, and the length in front does not count its own four bytes. For
// copydata_send: 1 type + 4 call id + 10 target, message and name length + 9 wParam + 8 lParam +
// 13 data header + 2 data bytes = 47 = 0x2F. A changed field size therefore changes the first byte
// as well.
const TFrameCase kFrames[] = {
    {"copydata_send", CopyDataSend(),
     {0x2F, 0, 0, 0, 0x03,                                   // length 47, SEND
      0x07, 0, 0, 0,                                         // call id
      0x01, 0x00, 0x01, 0x00, 0x4A, 0, 0, 0, 0x00, 0x00,     // target, WM_COPYDATA, no name
      0x01, 0x02, 0x00, 0x01, 0x00, 0, 0, 0, 0,              // wParam: window of the sender
      0, 0, 0, 0, 0, 0, 0, 0,                                // lParam
      0x01, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0,     // data: dwData 1000, 2 bytes
      0xAA, 0xBB}},
    {"registered_post", RegisteredPost(),
     {0x1F, 0, 0, 0, 0x02,
      0x03, 0x00, 0x01, 0x00, 0x23, 0xC1, 0, 0, 0x02, 0x00, 'A', 'b',
      0x00, 0x05, 0, 0, 0, 0, 0, 0, 0,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0x00}},
    {"reply", Reply(), {0x0E, 0, 0, 0, 0x04, 0x07, 0, 0, 0, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"hello", Hello(),
     {0x12, 0, 0, 0, 0x01, 0x4B, 0x41, 0x50, 0x58, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 'S',
      'r', 'v'}},
};

class TCrossProcessFrameCodec : public ::testing::TestWithParam<TFrameCase>
{
};

TEST_P(TCrossProcessFrameCodec, EncodesToTheLiteralBytes)
{
    EXPECT_EQ(EncodeCrossProcessFrame(GetParam().Frame), GetParam().Bytes);
}

TEST_P(TCrossProcessFrameCodec, DecodesTheLiteralBytes)
{
    const TBytes& b = GetParam().Bytes;
    // The decoder takes the payload without the length prefix, hence the four bytes skipped in
    // both arguments.
    TCrossProcessFrame f = DecodeCrossProcessFrame(b.data() + 4, b.size() - 4);
    const TCrossProcessFrame& e = GetParam().Frame;
    EXPECT_EQ(f.eType, e.eType);
    EXPECT_EQ(f.nCallId, e.nCallId);
    EXPECT_EQ(f.nTarget, e.nTarget);
    EXPECT_EQ(f.nMsg, e.nMsg);
    EXPECT_EQ(f.sMsgName, e.sMsgName);
    EXPECT_EQ(f.eWParam, e.eWParam);
    EXPECT_EQ(f.wParam, e.wParam);
    EXPECT_EQ(f.lParam, e.lParam);
    EXPECT_EQ(f.dwData, e.dwData);
    EXPECT_EQ(f.Data, e.Data);
    EXPECT_EQ(f.nResult, e.nResult);
    // Stops the test on a different count, as the loop below indexes both lists.
    ASSERT_EQ(f.Windows.size(), e.Windows.size());
    for (std::size_t i = 0; i < f.Windows.size(); ++i)
        EXPECT_EQ(f.Windows[i].sName, e.Windows[i].sName);
}

// The suffix becomes part of the test's name, so sName must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(CrossProcess, TCrossProcessFrameCodec, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<TFrameCase>& info) { return std::string(info.param.sName); });

TEST(CrossProcessFrameErrors, RefusedFramesNameTheirFault)
{
    // A good frame of 51 bytes, from which the truncated case is cut.
    const TBytes send = EncodeCrossProcessFrame(CopyDataSend());
    struct TBad
    {
        const char* sName;
        TBytes Payload;
        const char* sMessage;
    };
    // The truncated case drops the four length bytes and the last data byte, which leaves 46. The
    // two data bytes start at offset 45, so the last field needs 47. The left_over case adds one
    // byte behind a complete reply: a payload must be used up exactly.
    const TBad bad[] = {
        {"truncated", TBytes(send.begin() + 4, send.end() - 1), "truncated frame: 46 bytes, a field needs 47"},
        {"unknown_type", {0x09, 0x00}, "cross-process frame: unknown type 9"},
        {"left_over", [] { TBytes b = EncodeCrossProcessFrame(Reply()); b.push_back(0); return TBytes(b.begin() + 4, b.end()); }(),
         "cross-process frame: 1 bytes after the last field"},
        {"wrong_magic", {0x01, 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x00}, "cross-process hello: wrong magic"},
    };
    for (const TBad& t : bad)
    {
        SCOPED_TRACE(t.sName);
        try
        {
            DecodeCrossProcessFrame(t.Payload.data(), t.Payload.size());
            // Notes the failure and goes on, so the remaining cases still run; FAIL would leave
            // the test here.
            ADD_FAILURE() << "no error";
        }
        catch (const ECrossProcess& e)
        {
            EXPECT_EQ(e.Message, t.sMessage);
        }
    }
}
} // namespace
