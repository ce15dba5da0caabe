// CrossProcessFrame: the frames of the cross-process window-message transport and their byte codec.
//
// A frame on the stream (all integers little-endian):
//   u32 L            bytes after this field, 1 .. CROSS_PROCESS_MAX_FRAME
//   u8  type         HELLO 1, POST 2, SEND 3, REPLY 4
//   payload
// HELLO   u32 magic 0x5850414B, u16 version 1, u16 count, count x { u32 window id, u16 n, n name bytes }
//         the windows this side offers to the peer (the peer makes a proxy window for each)
// POST    message
// SEND    u32 call id, message                 answered by one REPLY with the same call id
// REPLY   u32 call id, u8 status (0 delivered, 1 not delivered), i64 result
// message u32 target (a window of the receiver), u32 message number,
//         u16 n, n name bytes (a registered message travels by its name; n = 0 for fixed numbers),
//         u8 wParam kind (0 a value, 1 a window of the sender, 2 a window of the receiver),
//         u64 wParam, i64 lParam,
//         u8 data flag (1 for WM_COPYDATA), then with data: u64 dwData, u32 cbData, cbData bytes
// Window ids are the handle values of the side that owns the window (they fit into 32 bits).
#pragma once

#include "Exception.h"
#include "WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A frame that cannot be decoded, a connection that cannot be made or was lost. The message names
// what is wrong.
class ECrossProcess : public Exception
{
public:
    using Exception::Exception;
};

constexpr std::uint32_t CROSS_PROCESS_MAGIC = 0x5850414B;
constexpr std::uint16_t CROSS_PROCESS_VERSION = 1;
constexpr std::uint32_t CROSS_PROCESS_MAX_FRAME = 64u * 1024u * 1024u;

enum class ECrossProcessFrame : std::uint8_t
{
    Hello = 1,
    Post = 2,
    Send = 3,
    Reply = 4
};

enum class ECrossProcessParam : std::uint8_t
{
    Value = 0,
    SenderWindow = 1,
    ReceiverWindow = 2
};

struct TCrossProcessWindowInfo
{
    std::uint32_t nId = 0;
    std::string sName;
};

struct TCrossProcessFrame
{
    ECrossProcessFrame eType = ECrossProcessFrame::Post;
    // HELLO
    std::uint16_t nVersion = CROSS_PROCESS_VERSION;
    std::vector<TCrossProcessWindowInfo> Windows;
    // SEND, REPLY
    std::uint32_t nCallId = 0;
    // POST, SEND
    std::uint32_t nTarget = 0;
    std::uint32_t nMsg = 0;
    std::string sMsgName;
    ECrossProcessParam eWParam = ECrossProcessParam::Value;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    bool bCopyData = false;
    std::uint64_t dwData = 0;
    std::vector<std::uint8_t> Data;
    // REPLY
    std::uint8_t nStatus = 0;
    std::int64_t nResult = 0;
};

// The whole frame, length field included.
std::vector<std::uint8_t> EncodeCrossProcessFrame(const TCrossProcessFrame& frame);
// Decodes the bytes after the length field. Throws ECrossProcess for an unknown type, a frame
// shorter than its fields ("truncated frame"), bytes left over, a wrong magic or version.
TCrossProcessFrame DecodeCrossProcessFrame(const std::uint8_t* p, std::size_t n);
