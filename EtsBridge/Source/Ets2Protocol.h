// Ets2Protocol: the window-message protocol between the engineering tool ETS2 (server) and the plug-in
// program (client): message names and numbers, function codes, and every block with its byte layout.
//
// Both ends use this header: the client link (TEts2Cdi) and the ETS2 stand-in (Host/Ets2). Blocks
// are serialised explicitly, little-endian, field by field at the offsets given below; no struct is
// ever sent as raw memory (pointer fields of the original 32-bit layouts do not exist on the wire in
// any usable form, see _EIB_DOWNLOAD_IMAGE_SEGMENT).
//
// Finding each other
//   The client creates its hidden client window, registers the message
//   Ets2ConnectMessageName(module) = "sWmEts2CdiConnect" + module name, and posts it to every window
//   (HWND_BROADCAST) with wParam = client window, lParam = 0. ETS2's server window answers by posting
//   WM_USER_SV_ALIVE (wParam = server window, lParam = 0) to the client window. From then on the link is
//   "in order". Every request of ETS2 (below) carries the server window as wParam as well, and the
//   client takes it from there again (ReturnToEts forgets it; the next request brings it back).
//
// A call of the client (program -> ETS2), e.g. GetEtsInfo:
//
//   client                                            server (ETS2)
//     | SendMessage(server, WM_COPYDATA, client,           |
//     |   {dwData = FKT_GetEtsInfo, request block}) -----> |  answers the send with 1 (accepted)
//     | <----- PostMessage(client, WM_USER_SV_ACK,          |
//     |                  server, FKT_GetEtsInfo)           |
//     | <----- SendMessage(client, WM_COPYDATA, server,     |
//     |          {dwData = FKT_GetEtsInfo, reply block})   |  (only functions with a reply)
//
//   The client waits for the acknowledgement (WaitSvAck) and then for the reply (WaitSvCopyData), each
//   polling every 10 ms with its message queue pumped, up to the time-out of the function. The reply's
//   dwData is the function code of the call. Functions without reply: FKT_ClBlobWrite (the acknowledge
//   is the answer). Time-outs: 10000 ms acknowledgement; reply 10000 ms, except FKT_EibReadMemBlock
//   20000 ms and FKT_EibWriteMemBlock, FKT_EibWriteUserMemBlock, FKT_EibReadUserMemBlock 30000 ms.
//
// A request of ETS2 (ETS2 -> program), e.g. create device:
//
//   server                                              client
//     | SendMessage(client, WM_COPYDATA, server,           |
//     |   {dwData = FKT_CdiCreateDevice, block}) --------> |  answers 1 (accepted, handed to the worker
//     |                                                    |  of its kind) or 0 (refused: unknown code,
//     |                                                    |  block too short)
//     | <----- PostMessage(server, WM_USER_CL_RETURN,       |  when the bound event returned with its
//     |                  client, result)                   |  send-return flag true, or later through
//     |                                                    |  ReturnToEts; an unbound request kind gets
//     |                                                    |  no answer
//   The export request (FKT_CdiExportDevice) answers first with SendMessage(server, WM_COPYDATA, client,
//   {dwData = FKT_CdiExportDevice, BLOCK_CDI_EXPORT_FILES}) and then with WM_USER_CL_RETURN.
//
// Other messages: WM_USER_SV_STOP (server -> client, wParam = server window): ETS2 stops its plug-in.
// WM_USER_SV_METER_ABORT (server -> client, wParam = server window, lParam = meter handle): the user
// asked to abort the request of that progress meter; ETS2 posts it when the user does, and right
// after opening a meter while the abort stands, so that the client knows of the abort without a call
// (FKT_CoMeterGetAbortFlag answers the same).
// WM_USER_CL_STOP (client -> server, wParam = client window): the client link is being destroyed.
// In every message of this protocol wParam is the sender's window handle (a transport between processes
// turns it into a handle of the receiving side).
//
// Texts in blocks are Windows-1252 bytes in fixed fields: a text is written zero-terminated and cut to
// the field's size - 1 when longer, never written past the field; reading stops at the first zero or at
// the field's end when no zero comes. All integers are little-endian. Bytes that a layout does not name
// are 0 on writing and ignored on reading.
#pragma once

#include "AnsiString.h"
#include "Exception.h"
#include "WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace EtsBridge
{

// ---------------------------------------------------------------------------------------------------
// Messages

// Prefix of the registered connect message; the full name is the prefix followed by the module name.
inline constexpr const char* ETS2_CONNECT_MESSAGE_PREFIX = "sWmEts2CdiConnect";
AnsiString Ets2ConnectMessageName(const AnsiString& sModulName);

constexpr UINT WM_USER_SV_ALIVE = WM_USER + 1000;   // server -> client: answer to the connect message
constexpr UINT WM_USER_SV_ACK = WM_USER + 1001;     // server -> client: lParam = acknowledged function code
constexpr UINT WM_USER_SV_STOP = WM_USER + 1002;    // server -> client: ETS2 stops the plug-in
constexpr UINT WM_USER_SV_METER_ABORT = WM_USER + 1003;   // server -> client: lParam = meter aborted by the user
constexpr UINT WM_USER_CL_RETURN = WM_USER + 1010;  // client -> server: lParam = result of a request
constexpr UINT WM_USER_CL_STOP = WM_USER + 1011;    // client -> server: the client stops

// Registers the connect message of the module and declares to the cross-process transport that the
// protocol's messages carry the sender's window in wParam; both ends call it before they exchange
// messages. Answers the number of the connect message.
UINT DeclareEts2WindowMessages(const AnsiString& sModulName);

// Results of the client window's WM_COPYDATA handling (what ETS2's SendMessage answers).
constexpr LRESULT ETS2_REQUEST_ACCEPTED = 1;
constexpr LRESULT ETS2_REQUEST_REFUSED = 0;

// ---------------------------------------------------------------------------------------------------
// Function codes (COPYDATASTRUCT::dwData)

// Calls of the client.
constexpr WORD FKT_GetEtsInfo = 1000;
constexpr WORD FKT_ClBlobWrite = 2100;
constexpr WORD FKT_ClBlobRead = 2101;
constexpr WORD FKT_DalGetProjectData = 3000;
constexpr WORD FKT_DalGetAreaData = 3001;
constexpr WORD FKT_DalGetLineData = 3002;
constexpr WORD FKT_DalGetDeviceData = 3100;
constexpr WORD FKT_DalGetDeviceObjectData = 3101;
constexpr WORD FKT_DalGetDeviceParamData = 3102;
constexpr WORD FKT_DalGetParameterData = 3103;
constexpr WORD FKT_DalGetCommunicationObjectData = 3200;
constexpr WORD FKT_DalGetSubgroupToObjectData = 3202;
constexpr WORD FKT_DalGetMaingroupData = 3300;
constexpr WORD FKT_DalGetMiddlegroupData = 3301;
constexpr WORD FKT_DalGetSubgroupData = 3302;
constexpr WORD FKT_CoSetDeviceParameterValueLong = 4100;
constexpr WORD FKT_CoLinkObjectToSubGroup = 4101;
constexpr WORD FKT_CoUnlinkObjectFromSubGroup = 4102;
constexpr WORD FKT_CoCreateGroupAddress = 4103;         // BLOCK_CO_CREATEGROUPADDRESS, reply BLOCK_CO_SUBGROUP
constexpr WORD FKT_CoMeterDlgOpen = 4200;
constexpr WORD FKT_CoMeterDlgClose = 4201;
constexpr WORD FKT_CoMeterSetCaption = 4202;
constexpr WORD FKT_CoMeterSetText = 4203;
constexpr WORD FKT_CoMeterSetPosition = 4204;
constexpr WORD FKT_CoMeterGetAbortFlag = 4205;
constexpr WORD FKT_CoSetDeviceObjectName = 4500;   // sent by the device instance itself (BLOCK_CO_TEXT),
                                                   // reply BLOCK_CO_RETURN
constexpr WORD FKT_EibExecuteProcedure = 5100;
constexpr WORD FKT_EibDbDoDownload2 = 5101;
constexpr WORD FKT_EibGetRomMask = 5102;
constexpr WORD FKT_EibSetAddress = 5200;
constexpr WORD FKT_EibStartComm = 5201;
constexpr WORD FKT_EibStopComm = 5202;
constexpr WORD FKT_EibResetEibBcu = 5203;
constexpr WORD FKT_EibWriteMemBlock = 5302;
constexpr WORD FKT_EibReadMemBlock = 5303;
constexpr WORD FKT_EibWriteUserMemBlock = 5304;
constexpr WORD FKT_EibReadUserMemBlock = 5305;
constexpr WORD FKT_SqlSetDeviceObjectCommFlag = 6003;
constexpr WORD FKT_SqlSetDeviceObjectReadFlag = 6005;
constexpr WORD FKT_SqlSetDeviceObjectTransFlag = 6006;
constexpr WORD FKT_SqlSetDeviceObjectUpdateFlag = 6008;
constexpr WORD FKT_SqlSetDeviceObjectWriteFlag = 6010;
constexpr WORD FKT_SqlSetSubGroupToObjectSendFlag = 6014;

// Requests of ETS2.
constexpr WORD FKT_CdiCreateDevice = 1100;
constexpr WORD FKT_CdiDeleteDevice = 1101;
constexpr WORD FKT_CdiExportDevice = 1102;
constexpr WORD FKT_CdiImportDevice = 1103;
constexpr WORD FKT_CdiEditDevice = 1200;           // known, never bound
constexpr WORD FKT_CdiEditParameters = 1201;
constexpr WORD FKT_CdiEditObject = 1202;
constexpr WORD FKT_CdiLinkObjToSubGroup = 1300;
constexpr WORD FKT_CdiUnlinkObjFromSubGroup = 1301;
constexpr WORD FKT_CdiCheckDevice = 1400;          // known, never bound
constexpr WORD FKT_CdiCheckTableSizes = 1401;      // known, never bound
constexpr WORD FKT_CdiDoDownload2 = 1501;
constexpr WORD FKT_CdiUnload = 1502;               // known, never bound
constexpr WORD FKT_CdiReset = 1503;                // known, never bound
constexpr WORD FKT_CdiShowDeviceInfo = 1600;       // known, never bound
constexpr WORD FKT_CdiShowDeviceMemory = 1601;     // known, never bound
constexpr WORD FKT_CdiSwitchLed = 1602;            // known, never bound
constexpr WORD FKT_CdiCopyDevice = 1605;
constexpr WORD FKT_CdiDoReconstruct = 1700;
constexpr WORD FKT_CdiDoPrint = 1701;

// "FKT_GetEtsInfo" for 1000 ...; a code without name gives "FKT_" and the decimal number.
AnsiString FktName(unsigned int nFkt);
// True for the codes of ETS2's requests above (1100 ... 1701).
bool IsCdiRequest(unsigned int nFkt);
// Smallest block size the client accepts for a request of ETS2 (0 for the unbound kinds).
std::size_t CdiRequestMinSize(unsigned int nFkt);
// Time-outs of the client's waits in ms.
constexpr DWORD ETS2_ACK_TIMEOUT_MS = 10000;
DWORD Ets2ReplyTimeoutMs(unsigned int nFkt);

// Result of a record read (Dal...).
constexpr int DAL_OK = 0;
constexpr int DAL_END = 4;
constexpr int DAL_ERR = 5;
// Modes of a record read.
constexpr int DAL_MODE_FIRST = 1;
constexpr int DAL_MODE_NEXT = 2;
constexpr int DAL_MODE_BY_ID = 3;

// Result of a bus call when the link failed (not in order, no answer, wrong reply, range error).
constexpr int EIB_LINK_ERROR = -100;

// ---------------------------------------------------------------------------------------------------
// Byte writer and reader

// A block is malformed: too short, a field past its end, a size field that does not fit. The message
// names the block and what is wrong.
class E_Ets2Block : public Exception
{
public:
    using Exception::Exception;
};

// Writes a block of fixed size (growing only through the Append functions); every Set is bounds
// checked against the current size and throws E_Ets2Block past it. The block's name (for the errors)
// is copied, so a temporary name is safe.
class TBlockWriter
{
public:
    explicit TBlockWriter(std::size_t nSize = 0, std::string sBlock = "block");
    void SetU8(std::size_t nOffset, std::uint8_t v);
    void SetU16(std::size_t nOffset, std::uint16_t v);
    void SetI16(std::size_t nOffset, std::int16_t v) { SetU16(nOffset, static_cast<std::uint16_t>(v)); }
    void SetU32(std::size_t nOffset, std::uint32_t v);
    void SetI32(std::size_t nOffset, std::int32_t v) { SetU32(nOffset, static_cast<std::uint32_t>(v)); }
    // Zero-terminated text in a field of nField bytes: cut to nField - 1 bytes, the rest of the field 0.
    void SetText(std::size_t nOffset, std::size_t nField, const AnsiString& s);
    void SetBytes(std::size_t nOffset, const std::uint8_t* p, std::size_t n);
    // Appends at the end (the block grows).
    void AppendBytes(const std::uint8_t* p, std::size_t n);
    void AppendZeros(std::size_t n);
    std::size_t Size() const { return m_Data.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_Data; }
    std::vector<std::uint8_t> Take() { return std::move(m_Data); }

private:
    void Check(std::size_t nOffset, std::size_t n) const;
    std::vector<std::uint8_t> m_Data;
    std::string m_sBlock;
};

// Reads fields of a received block; every read is bounds checked and throws E_Ets2Block when the field
// lies past the block's end. The reader does not own the bytes; it keeps a copy of the block's name
// (for the errors), so a temporary name is safe.
class TBlockReader
{
public:
    TBlockReader(const void* pData, std::size_t nSize, std::string sBlock = "block");
    explicit TBlockReader(const std::vector<std::uint8_t>& data, std::string sBlock = "block")
        : TBlockReader(data.data(), data.size(), std::move(sBlock)) {}
    std::uint8_t U8(std::size_t nOffset) const;
    std::uint16_t U16(std::size_t nOffset) const;
    std::int16_t I16(std::size_t nOffset) const { return static_cast<std::int16_t>(U16(nOffset)); }
    std::uint32_t U32(std::size_t nOffset) const;
    std::int32_t I32(std::size_t nOffset) const { return static_cast<std::int32_t>(U32(nOffset)); }
    // Text of a field of nField bytes: up to the first zero, or the whole field when it has none.
    AnsiString Text(std::size_t nOffset, std::size_t nField) const;
    // Text from nOffset up to the first zero or the block's end.
    AnsiString TextToEnd(std::size_t nOffset) const;
    const std::uint8_t* Bytes(std::size_t nOffset, std::size_t n) const;
    std::size_t Size() const { return m_nSize; }
    // Throws E_Ets2Block "<block>: <n> bytes, expected <min> at least" when shorter.
    void RequireAtLeast(std::size_t nMin) const;
    void RequireExactly(std::size_t n) const;

private:
    void Check(std::size_t nOffset, std::size_t n) const;
    const std::uint8_t* m_p;
    std::size_t m_nSize;
    std::string m_sBlock;
};

// ---------------------------------------------------------------------------------------------------
// ETS2 identification

// The record that GetEtsInfo fills. Not a wire layout: see BLOCK_ETSINFO.
struct tagETSINFO
{
    DWORD dwEtsVersion = 0;        // version number, e.g. 1299
    AnsiString sEtsWorkDir;        // ETS2's work folder (its own INI, what it unpacks for an import)
    AnsiString sModulName;         // module name of the plug-in
    AnsiString sDllWorkDir;        // plug-in folder (holds the module profile <module>.ini)
    DWORD dwInfo1 = 0;             // widened from the 16-bit reply field at offset 4
    DWORD dwInfo2 = 0;             // widened from the 16-bit reply field at offset 6
    // Four-part version: HIWORD(dwVersionMS).LOWORD(dwVersionMS).HIWORD(dwVersionLS).LOWORD(dwVersionLS)
    DWORD dwVersionMS = 0;
    DWORD dwVersionLS = 0;
    std::array<BYTE, 44> abFurther{}; // reply bytes 8..31 and 820..835 (24 + 16), then 4 zero bytes
};

// Reply of FKT_GetEtsInfo, 836 bytes:
//   0 u32 dwEtsVersion   4 u16 info 1   6 u16 info 2   8..31 further bytes
//  32 u32 dwVersionMS   36 u32 dwVersionLS
//  40 text[260] ETS work folder   300 text[260] module name   560 text[260] plug-in folder
// 820..835 further bytes
struct BLOCK_ETSINFO
{
    static constexpr std::size_t kSize = 836;
    static constexpr std::size_t kPathSize = 260;
    static std::vector<std::uint8_t> Encode(const tagETSINFO& info);
    static tagETSINFO Decode(const TBlockReader& r); // requires exactly kSize
};

// ---------------------------------------------------------------------------------------------------
// Project records (replies of the Dal... reads)

// Request of every Dal... read, 48 bytes:
//   0 u16 mode   2 i32 id   6 i32 filter 1   10 i32 filter 2   14 i32 filter 3   18 i32 filter 4
//  22 u16 record size (the caller's wSize)
// Unused filters are -1. Reply: BLOCK_DAL_<RECORD>: 0 i16 result (DAL_OK, DAL_END, DAL_ERR), then the
// record from offset 2 in its full size (zeros when there is none); size 2 + record size exactly.
struct BLOCK_DAL_REQUEST
{
    static constexpr std::size_t kSize = 48;
    WORD wMode = 0;
    std::int32_t lId = -1;
    std::int32_t lFilter1 = -1;
    std::int32_t lFilter2 = -1;
    std::int32_t lFilter3 = -1;
    std::int32_t lFilter4 = -1;
    WORD wRecordSize = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_DAL_REQUEST Decode(const TBlockReader& r);
};

// Each record: Write(w, base) puts the record at offset base of the writer, Read(r, base) takes it from
// there; offsets below are relative to the record's start.

// DAL_PROJECT, 840 bytes: 0 u16 size, 2 i32 project id, 18 text[256] project name.
struct DAL_PROJECT
{
    static constexpr std::size_t kSize = 840;
    static constexpr const char* kReplyName = "BLOCK_DAL_PROJECT";
    WORD wSize = kSize;
    std::int32_t lProjectId = 0;
    AnsiString sProjectName;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_AREA, 386 bytes: 0 u16 size, 2 i32 area id, 6 i32 project id, 10 text[100] name,
// 110 u16 area number.
struct DAL_AREA
{
    static constexpr std::size_t kSize = 386;
    static constexpr const char* kReplyName = "BLOCK_DAL_AREA";
    WORD wSize = kSize;
    std::int32_t lAreaId = 0;
    std::int32_t lProjectId = 0;
    AnsiString sName;
    WORD wAreaNumber = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_LINE, 394 bytes: 0 u16 size, 2 i32 line id, 6 i32 area id, 10 text[100] name, 110 u16 line number.
struct DAL_LINE
{
    static constexpr std::size_t kSize = 394;
    static constexpr const char* kReplyName = "BLOCK_DAL_LINE";
    WORD wSize = kSize;
    std::int32_t lLineId = 0;
    std::int32_t lAreaId = 0;
    AnsiString sName;
    WORD wLineNumber = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_DEVICE, 2436 bytes: 0 u16 size, 2 i32 device id, 6 i32 line id, 14 i32 project id,
// 22 i32 product id (shared by devices of one kind), 30 u32 device address (low part of the physical
// address), 34 text[164] description (up to offset 197), 198 text[256] name.
struct DAL_DEVICE
{
    static constexpr std::size_t kSize = 2436;
    static constexpr const char* kReplyName = "BLOCK_DAL_DEVICE";
    WORD wSize = kSize;
    std::int32_t lDeviceId = 0;
    std::int32_t lLineId = 0;
    std::int32_t lProjectId = 0;
    std::int32_t lProductId = 0;
    DWORD dwDeviceAddress = 0;
    AnsiString sDescription;
    AnsiString sName;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_DEVICE_OBJECT, 2138 bytes: 0 u16 size, 2 i32 device id, 8 u16 read flag, 10 u16 write flag,
// 12 u16 communication flag, 14 u16 transmit flag, 16 text[1000] group addresses (three levels),
// 1016 i32 device-object id, 1020 i32 communication-object id, 1024 u16 object number,
// 1026 u16 size code, 1028 text[1102] group addresses (two levels), 2130 u16 update flag.
struct DAL_DEVICE_OBJECT
{
    static constexpr std::size_t kSize = 2138;
    static constexpr const char* kReplyName = "BLOCK_DAL_DEVICE_OBJECT";
    WORD wSize = kSize;
    std::int32_t lDeviceId = 0;
    WORD wReadFlag = 0;
    WORD wWriteFlag = 0;
    WORD wCommFlag = 0;
    WORD wTransFlag = 0;
    AnsiString sGroupAddress3;
    std::int32_t lDeviceObjectId = 0;
    std::int32_t lCommObjectId = 0;
    WORD wObjectNumber = 0;
    WORD wSizeCode = 0;
    AnsiString sGroupAddress2;
    WORD wUpdateFlag = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_DEVICE_PARAM, 1032 bytes: 0 u16 size, 2 i32 device id, 6 i32 device-parameter id,
// 10 i32 parameter id (the parameter reference), 18 i32 value.
struct DAL_DEVICE_PARAM
{
    static constexpr std::size_t kSize = 1032;
    static constexpr const char* kReplyName = "BLOCK_DAL_DEVICE_PARAM";
    WORD wSize = kSize;
    std::int32_t lDeviceId = 0;
    std::int32_t lDeviceParamId = 0;
    std::int32_t lParameterId = 0;
    std::int32_t lValue = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_PARAMETER, 1524 bytes: 0 u16 size, 2 i32 parameter id, 12 text[256] parameter name.
struct DAL_PARAMETER
{
    static constexpr std::size_t kSize = 1524;
    static constexpr const char* kReplyName = "BLOCK_DAL_PARAMETER";
    WORD wSize = kSize;
    std::int32_t lParameterId = 0;
    AnsiString sName;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_COMM_OBJECT, 400 bytes: 0 u16 size, 6 text[100] object name, 106 text[114] function text,
// 220 i32 parameter value, 224 i32 communication-object id, 228 i32 parameter reference.
struct DAL_COMM_OBJECT
{
    static constexpr std::size_t kSize = 400;
    static constexpr const char* kReplyName = "BLOCK_DAL_COMM_OBJECT";
    WORD wSize = kSize;
    AnsiString sObjectName;
    AnsiString sFunctionText;
    std::int32_t lParamValue = 0;
    std::int32_t lCommObjectId = 0;
    std::int32_t lParameterRef = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_SUB_TO_OBJECT, 18 bytes: 0 u16 size, 2 i32 association id, 6 i32 sub-group id,
// 10 i32 device-object id, 14 i16 sending mark (above 0 = the sending group address).
struct DAL_SUB_TO_OBJECT
{
    static constexpr std::size_t kSize = 18;
    static constexpr const char* kReplyName = "BLOCK_DAL_SUB_TO_OBJECT";
    WORD wSize = kSize;
    std::int32_t lLinkId = 0;
    std::int32_t lSubGroupId = 0;
    std::int32_t lDeviceObjectId = 0;
    std::int16_t nSendFlag = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_MAINGROUP, 386 bytes: 0 u16 size, 2 i32 main-group id, 6 i32 project id, 10 text[100] name,
// 110 i32 main-group number.
struct DAL_MAINGROUP
{
    static constexpr std::size_t kSize = 386;
    static constexpr const char* kReplyName = "BLOCK_DAL_MAINGROUP";
    WORD wSize = kSize;
    std::int32_t lMainGroupId = 0;
    std::int32_t lProjectId = 0;
    AnsiString sName;
    std::int32_t lMainGroupNumber = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_MIDDLEGROUP, 386 bytes: 0 u16 size, 2 i32 middle-group id, 6 i32 main-group id,
// 10 text[100] name, 110 i32 middle-group number.
struct DAL_MIDDLEGROUP
{
    static constexpr std::size_t kSize = 386;
    static constexpr const char* kReplyName = "BLOCK_DAL_MIDDLEGROUP";
    WORD wSize = kSize;
    std::int32_t lMiddleGroupId = 0;
    std::int32_t lMainGroupId = 0;
    AnsiString sName;
    std::int32_t lMiddleGroupNumber = 0;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// DAL_SUBGROUP, 388 bytes: 0 u16 size, 2 i32 middle-group id, 6 i32 sub-group id, 10 text[100] name,
// 112 i32 sub-group number, 116 i32 size code of the objects linked to the group (-1 while it is free).
struct DAL_SUBGROUP
{
    static constexpr std::size_t kSize = 388;
    static constexpr const char* kReplyName = "BLOCK_DAL_SUBGROUP";
    WORD wSize = kSize;
    std::int32_t lMiddleGroupId = 0;
    std::int32_t lSubGroupId = 0;
    AnsiString sName;
    std::int32_t lSubGroupNumber = 0;
    std::int32_t lSizeCode = -1;
    void Write(TBlockWriter& w, std::size_t nBase) const;
    void Read(const TBlockReader& r, std::size_t nBase);
};

// Reply of a Dal... read: result at 0, record at 2.
template <class TRecord>
std::vector<std::uint8_t> EncodeDalReply(int nResult, const TRecord& rec)
{
    TBlockWriter w(2 + TRecord::kSize, TRecord::kReplyName);
    w.SetI16(0, static_cast<std::int16_t>(nResult));
    rec.Write(w, 2);
    return w.Take();
}
// Throws E_Ets2Block unless the block has exactly 2 + record size bytes.
template <class TRecord>
int DecodeDalReply(const TBlockReader& r, TRecord& rec)
{
    r.RequireExactly(2 + TRecord::kSize);
    rec.Read(r, 2);
    return r.I16(0);
}

// ---------------------------------------------------------------------------------------------------
// Blob

// BLOCK_BLOB (FKT_ClBlobWrite request, FKT_ClBlobRead reply): 0 i32 device id, 4 u32 size n, 8 n bytes.
// The size field must match the bytes that follow. FKT_ClBlobRead request: BLOCK_DEVICE_ID.
struct BLOCK_BLOB
{
    static constexpr std::size_t kHeadSize = 8;
    std::int32_t lDeviceId = 0;
    std::vector<std::uint8_t> Data;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_BLOB Decode(const TBlockReader& r);
};

// 48 bytes: 0 i32 device id (FKT_ClBlobRead).
struct BLOCK_DEVICE_ID
{
    static constexpr std::size_t kSize = 48;
    std::int32_t lDeviceId = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_DEVICE_ID Decode(const TBlockReader& r);
};

// ---------------------------------------------------------------------------------------------------
// Co... and Sql... calls: 48-byte requests (FKT_CoCreateGroupAddress: 112), 2-byte replies (meter open and
// group-address creation: 4)

// Reply of every Co.../Sql... call with a result (also of the meter calls but FKT_CoMeterDlgOpen):
// 0 i16 result. Named BLOCK_CO_RETURN (Co...) and BLOCK_SQL_RETURN (Sql...) in the link's errors.
struct BLOCK_CO_RETURN
{
    static constexpr std::size_t kSize = 2;
    std::int16_t nReturn = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_RETURN Decode(const TBlockReader& r);
};

// FKT_CoSetDeviceParameterValueLong: 0 i32 device-parameter id, 4 i32 value, 8 i32 flag 1, 12 i32 flag 2.
struct BLOCK_CO_SETPARAM
{
    static constexpr std::size_t kSize = 48;
    std::int32_t lDeviceParamId = 0;
    std::int32_t lValue = 0;
    bool bFlag1 = false;
    bool bFlag2 = false;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_SETPARAM Decode(const TBlockReader& r);
};

// FKT_CoLinkObjectToSubGroup: 0 i32 device-object id, 4 i32 sub-group id, 8 i16 position,
// 12/16/20 i32 flags 1, 2, 3.
struct BLOCK_CO_LINK
{
    static constexpr std::size_t kSize = 48;
    std::int32_t lDeviceObjectId = 0;
    std::int32_t lSubGroupId = 0;
    std::int16_t nPosition = 0;
    bool bFlag1 = false;
    bool bFlag2 = false;
    bool bFlag3 = false;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_LINK Decode(const TBlockReader& r);
};

// FKT_CoUnlinkObjectFromSubGroup: 0 i32 device-object id, 4 i32 sub-group id, 8 u8 flag.
struct BLOCK_CO_UNLINK
{
    static constexpr std::size_t kSize = 48;
    std::int32_t lDeviceObjectId = 0;
    std::int32_t lSubGroupId = 0;
    bool bFlag = false;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_UNLINK Decode(const TBlockReader& r);
};

// FKT_CoCreateGroupAddress, 112 bytes: 0 i32 device id (the project is the device's), 4 i16 main group,
// 6 i16 middle group, 8 i16 sub group (three-level numbers), 12 text[100] name of a new sub group.
// Reply BLOCK_CO_SUBGROUP.
struct BLOCK_CO_CREATEGROUPADDRESS
{
    static constexpr std::size_t kSize = 112;
    static constexpr std::size_t kNameSize = 100;
    std::int32_t lDeviceId = 0;
    std::int16_t nMain = 0;
    std::int16_t nMiddle = 0;
    std::int16_t nSub = 0;
    AnsiString sName;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_CREATEGROUPADDRESS Decode(const TBlockReader& r);
};

// Reply of FKT_CoCreateGroupAddress, 4 bytes: 0 i32 id of the new or existing sub group (0 = refused).
struct BLOCK_CO_SUBGROUP
{
    static constexpr std::size_t kSize = 4;
    std::int32_t lSubGroupId = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_SUBGROUP Decode(const TBlockReader& r);
};

// FKT_CoMeterDlgOpen: 0 u32 parent window (low 32 bits, informative), 4 i32 kind (2 import/create,
// 13 copy). Reply BLOCK_CO_METER.
struct BLOCK_CO_METER_OPEN
{
    static constexpr std::size_t kSize = 48;
    DWORD dwParent = 0;
    std::int32_t lKind = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_METER_OPEN Decode(const TBlockReader& r);
};

// Reply of FKT_CoMeterDlgOpen, 4 bytes: 0 i32 meter handle (0 = none).
struct BLOCK_CO_METER
{
    static constexpr std::size_t kSize = 4;
    std::int32_t lMeter = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_METER Decode(const TBlockReader& r);
};

// FKT_CoMeterDlgClose, FKT_CoMeterSetPosition, FKT_CoMeterGetAbortFlag: 0 i32 meter handle,
// 4 i32 value (the position; 0 else). Reply BLOCK_CO_RETURN (abort flag: non-zero = aborted).
struct BLOCK_CO_METER_CALL
{
    static constexpr std::size_t kSize = 48;
    std::int32_t lMeter = 0;
    std::int32_t lValue = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_METER_CALL Decode(const TBlockReader& r);
};

// Text request (FKT_CoMeterSetCaption, FKT_CoMeterSetText, FKT_CoSetDeviceObjectName):
//   0 u16 value   4 i32 id   24 u32[6] text lengths (each with its zero; 0 for an empty text)
//  48 the non-empty texts in index order, each with its zero; then one zero byte per empty text.
// Meter calls: id = meter handle, value = text line (0 caption, 1 line 1, 2 line 2), text 0.
// Object name: value = object number, id = device-object id, text 2 = the name (size = name + 54).
struct BLOCK_CO_TEXT
{
    static constexpr std::size_t kHeadSize = 48;
    static constexpr int kTexts = 6;
    WORD wValue = 0;
    std::int32_t lId = 0;
    std::array<AnsiString, kTexts> Texts;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CO_TEXT Decode(const TBlockReader& r);
};

// FKT_SqlSet...: 0 i32 id (device-object id, or association id for ...SendFlag), 4 i32 value (0/1).
// Reply BLOCK_CO_RETURN (called BLOCK_SQL_RETURN): 1 success, 0 failure.
struct BLOCK_SQL_FLAG
{
    static constexpr std::size_t kSize = 48;
    std::int32_t lId = 0;
    bool bValue = false;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_SQL_FLAG Decode(const TBlockReader& r);
};

// ---------------------------------------------------------------------------------------------------
// Bus calls (Eib...)

// Reply of a bus call with only a result, 2 bytes: 0 i16 result. BLOCK_EIB_RETURN (driver result:
// FKT_EibExecuteProcedure, FKT_EibDbDoDownload2) and BLOCK_EIBLIB_RETURN (library result: the others).
struct BLOCK_EIB_RETURN
{
    static constexpr std::size_t kSize = 2;
    std::int16_t nResult = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_EIB_RETURN Decode(const TBlockReader& r);
};

// FKT_EibSetAddress, FKT_EibResetEibBcu, FKT_EibGetRomMask, FKT_EibReadMemBlock,
// FKT_EibReadUserMemBlock: 48 bytes with three values:
//   u16 forms (5200: first, address; 5203: address; 5303: buffer start, start, end): at 0, 4, 8
//   u32 forms (5305: image base, start, end): at 0, 4, 8
// 5102 sends the 48 bytes without values. FKT_EibStartComm and FKT_EibStopComm send no data.
struct BLOCK_EIB_ARGS
{
    static constexpr std::size_t kSize = 48;
    DWORD dwValue1 = 0;
    DWORD dwValue2 = 0;
    DWORD dwValue3 = 0;
    bool bWide = false;   // 32-bit values (5305) instead of 16-bit ones
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_EIB_ARGS Decode(const TBlockReader& r, bool bWide);
};

// Reply of FKT_EibGetRomMask, 4 bytes: 0 u16 mask version, 2 i16 result.
struct BLOCK_EIBGETROMMASK
{
    static constexpr std::size_t kSize = 4;
    WORD wMaskVersion = 0;
    std::int16_t nResult = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_EIBGETROMMASK Decode(const TBlockReader& r);
};

// Reply of FKT_EibReadMemBlock, 8 bytes + data: 0 u16 buffer start, 2 u16 start, 4 u16 end,
// 6 i16 result, 8 the bytes read (end - start + 1 when the result is 0).
struct BLOCK_EIB_READMEMBLOCK
{
    static constexpr std::size_t kHeadSize = 8;
    WORD wBufferStart = 0;
    WORD wMemStart = 0;
    WORD wMemEnd = 0;
    std::int16_t nResult = 0;
    std::vector<std::uint8_t> Data;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_EIB_READMEMBLOCK Decode(const TBlockReader& r);
};

// Reply of FKT_EibReadUserMemBlock, 14 bytes + data: 0 u32 image base, 4 u32 start, 8 u32 end,
// 12 i16 result, 14 the bytes read (end - start + 1 when the result is 0).
struct BLOCK_EIB_READUSERMEMBLOCK
{
    static constexpr std::size_t kHeadSize = 14;
    DWORD dwImageBase = 0;
    DWORD dwMemStart = 0;
    DWORD dwMemEnd = 0;
    std::int16_t nResult = 0;
    std::vector<std::uint8_t> Data;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_EIB_READUSERMEMBLOCK Decode(const TBlockReader& r);
};

// FKT_EibWriteMemBlock: 0 u16 start, 2 u16 start, 4 u16 end, 6 data (n), 6 + n mask (n),
//   n = end - start + 1.
// FKT_EibWriteUserMemBlock: 0 u32 start, 4 u32 start, 8 u32 end, 12 data (n), 12 + n mask (n).
// Decode checks that exactly 2 n bytes follow the head.
struct BLOCK_EIB_WRITEMEM
{
    DWORD dwMemStart = 0;
    DWORD dwMemEnd = 0;
    bool bWide = false;   // 32-bit head (5304) instead of 16-bit (5302)
    std::vector<std::uint8_t> Data;
    std::vector<std::uint8_t> Mask;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_EIB_WRITEMEM Decode(const TBlockReader& r, bool bWide);
};

// The 12-byte programming record of a download request; handed on unchanged.
struct tagEIB_BASE_PROGRAMMING
{
    std::array<BYTE, 12> abData{};
    friend bool operator==(const tagEIB_BASE_PROGRAMMING&, const tagEIB_BASE_PROGRAMMING&) = default;
};

// BLOCK_CDI_DOWNLOAD2 (request FKT_CdiDoDownload2 of ETS2, and the same layout as request
// FKT_EibDbDoDownload2 of the client), 24 bytes: 0 u16 window value, 2 i32 device id,
// 6 u16 new physical address, 8 u16 old physical address, 10 programming record (12 bytes), 22 u16 mode.
struct BLOCK_CDI_DOWNLOAD2
{
    static constexpr std::size_t kSize = 24;
    WORD wWndSupport = 0;
    std::int32_t lDeviceId = 0;
    WORD wNewPhysAddr = 0;
    WORD wOldPhysAddr = 0;
    tagEIB_BASE_PROGRAMMING Prog;
    WORD wMode = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CDI_DOWNLOAD2 Decode(const TBlockReader& r);
};

// One record of a procedure: 16 bytes (record 0 the header, then ADM1 commands, the last 0xFF).
struct EIB_PROCEDURE
{
    std::array<BYTE, 16> abRecord{};
};
constexpr BYTE ADM1_Connect = 0x0E;
constexpr BYTE ADM1_End = 0xFF;

// A memory segment of a procedure run, chained by pNext. In memory the caller keeps pointers; on the
// wire the record is 26 bytes: 0 u32 next marker (1 when another segment follows, 0 at the end of the
// chain), 4 u16 kind, 6 u16 word 1, 8 u16 word 2, 10 u32 start, 14 u32 end (inclusive), 18 u32 and
// 22 u32 zero (the data and mask pointers have no meaning on the wire); then end - start + 1 data bytes
// and as many mask bytes (0xFF write the byte, 0x00 leave it).
struct _EIB_DOWNLOAD_IMAGE_SEGMENT
{
    _EIB_DOWNLOAD_IMAGE_SEGMENT* pNext = nullptr;
    WORD wKind = 0;
    WORD wWord1 = 0;
    WORD wWord2 = 0;
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    BYTE* pData = nullptr;
    BYTE* pMask = nullptr;
};
constexpr std::size_t EIB_SEGMENT_RECORD_SIZE = 26;

// FKT_EibExecuteProcedure: 0 u16 window value, 2 u16 physical address, 4 u16 local flag,
// 6 u32 procedure length L in bytes (16 x records, the end record included), 10 the procedure (L bytes),
// then each segment of the chain: its 26-byte record, its data bytes and its mask bytes.
// Encode takes the procedure up to and including its first record with first byte 0xFF and throws
// "*lpByte != ADM1_Connect" when record 1 is no connect command. Decode gives owned copies.
struct TEibProcedureSegment
{
    WORD wKind = 0;
    WORD wWord1 = 0;
    WORD wWord2 = 0;
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    std::vector<std::uint8_t> Data;
    std::vector<std::uint8_t> Mask;
};
struct BLOCK_EIB_EXECUTEPROCEDURE
{
    static constexpr std::size_t kHeadSize = 10;
    WORD wWndSupport = 0;
    WORD wPa = 0;
    WORD wLocal = 0;
    std::vector<EIB_PROCEDURE> Procedure;
    std::vector<TEibProcedureSegment> Segments;
    // pProc: records up to the end record (at most nMaxRecords are looked at); pSegment: chain or null.
    static std::vector<std::uint8_t> Encode(WORD wWndSupport, WORD wPa, WORD wLocal, const EIB_PROCEDURE* pProc,
                                            std::size_t nMaxRecords, const _EIB_DOWNLOAD_IMAGE_SEGMENT* pSegment);
    static BLOCK_EIB_EXECUTEPROCEDURE Decode(const TBlockReader& r);
};

// ---------------------------------------------------------------------------------------------------
// Requests of ETS2 (server -> client)

// FKT_CdiCreateDevice, 16 bytes at least: 0 i32 device id, 12 i32 mode value (-2 = project import),
// 16 text up to the first zero or the block's end.
struct BLOCK_CDI_CREATEDEVICE
{
    static constexpr std::size_t kSize = 16;
    std::int32_t lDeviceId = 0;
    std::int32_t lMode = 0;
    AnsiString sText;
    std::vector<std::uint8_t> Encode() const;   // head + text + zero
    static BLOCK_CDI_CREATEDEVICE Decode(const TBlockReader& r);
};

// FKT_CdiDeleteDevice (16 bytes) and FKT_CdiEditParameters, FKT_CdiEditDevice (4 bytes):
// 0 i32 device id.
struct BLOCK_CDI_DEVICE
{
    std::int32_t lDeviceId = 0;
    std::vector<std::uint8_t> Encode(std::size_t nSize) const;
    static BLOCK_CDI_DEVICE Decode(const TBlockReader& r, std::size_t nMinSize);
};
constexpr std::size_t BLOCK_CDI_DELETEDEVICE_SIZE = 16;
constexpr std::size_t BLOCK_CDI_EDITPARAMETERS_SIZE = 4;

// FKT_CdiExportDevice (BLOCK_CDI_EXPORT), FKT_CdiImportDevice (BLOCK_CDI_IMPORT),
// FKT_CdiEditObject (BLOCK_CDI_EDITOBJECT: the id is the device-object id) and FKT_CdiDoPrint
// (BLOCK_CDI_DOPRINT), 6 bytes: 0 u16 value, 2 i32 id.
struct BLOCK_CDI_WORD_ID
{
    static constexpr std::size_t kSize = 6;
    WORD wValue = 0;
    std::int32_t lId = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CDI_WORD_ID Decode(const TBlockReader& r);
};

// FKT_CdiLinkObjToSubGroup, FKT_CdiUnlinkObjFromSubGroup, 12 bytes: 0 u16 value, 2 i32 device id,
// 6 u16 value, 8 i32 group-address (sub-group) id.
struct BLOCK_CDI_LINK
{
    static constexpr std::size_t kSize = 12;
    WORD wValue0 = 0;
    std::int32_t lDeviceId = 0;
    WORD wValue6 = 0;
    std::int32_t lSubGroupId = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CDI_LINK Decode(const TBlockReader& r);
};

// FKT_CdiCopyDevice, 12 bytes: 0 u16 value, 2 i32 new device id, 6 i32 source device id, 10 u16 flag.
struct BLOCK_CDI_COPYDEVICE
{
    static constexpr std::size_t kSize = 12;
    WORD wValue = 0;
    std::int32_t lNewDeviceId = 0;
    std::int32_t lSourceDeviceId = 0;
    WORD wFlag = 0;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CDI_COPYDEVICE Decode(const TBlockReader& r);
};

// FKT_CdiDoReconstruct, 280 bytes: 0 u16 value, 2 i32 device id, 8 i32 value, 16 i32 mode,
// 20 text[260] path.
struct BLOCK_CDI_DORECONSTRUCT
{
    static constexpr std::size_t kSize = 280;
    static constexpr std::size_t kPathSize = 260;
    WORD wValue = 0;
    std::int32_t lDeviceId = 0;
    std::int32_t lValue8 = 0;
    std::int32_t lMode = 0;
    AnsiString sPath;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CDI_DORECONSTRUCT Decode(const TBlockReader& r);
};

// Answer of the client to FKT_CdiExportDevice, 1024 bytes: 0 text[1024] the exported files, separated
// by "\n" (names that do not fit whole into the 1023 characters are left out).
struct BLOCK_CDI_EXPORT_FILES
{
    static constexpr std::size_t kSize = 1024;
    static constexpr char kSeparator = '\n';
    AnsiString sFiles;
    std::vector<std::uint8_t> Encode() const;
    static BLOCK_CDI_EXPORT_FILES Decode(const TBlockReader& r);
};

} // namespace EtsBridge
