// Ets2Protocol: names, codes and the explicit little-endian block codecs of the ETS2 link protocol.
#include "Ets2Protocol.h"

#include "CrossProcessConnection.h"
#include "Messages.h"
#include "TBlockLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace EtsBridge
{

// The registered message is found by its text, so both ends of a link must build it from the same
// module name to arrive at the same message id.
AnsiString Ets2ConnectMessageName(const AnsiString& sModulName)
{
    return AnsiString(ETS2_CONNECT_MESSAGE_PREFIX) + sModulName;
}

// Registers the connect message for one module and declares it, together with the fixed WM_USER
// messages of both directions, to CrossProcessDeclareWindowParam. The connect id exists only at
// run time, so it is the one value handed back to the caller.
UINT DeclareEts2WindowMessages(const AnsiString& sModulName)
{
    // RegisterWindowMessage gives the same id for the same string to all callers in the session,
    // and 0 on failure; that 0 would reach the caller as the return value.
    const UINT nConnect = RegisterWindowMessage(Ets2ConnectMessageName(sModulName));
    // nConnect stands in the same list as the constants, so its registration has to come before
    // this loop. A message newly added to the protocol that needs the declaration must be added
    // here too.
    for (UINT nMsg : {WM_USER_SV_ALIVE, WM_USER_SV_ACK, WM_USER_SV_STOP, WM_USER_SV_METER_ABORT, WM_USER_CL_RETURN,
                      WM_USER_CL_STOP, nConnect})
        CrossProcessDeclareWindowParam(nMsg);
    return nConnect;
}

namespace
{
// One row of the two tables below: a function code, its printable name and the smallest block that
// a request with this code may carry.
struct TFktEntry
{
    // The lookup key. The tables are searched from the front, so if a code stood twice in a table,
    // the first row would win.
    unsigned int nFkt;
    const char* sName;
    // Smallest size in bytes; 0 sets no minimum.
    std::size_t nRequestMin; // requests of ETS2 only
};

// Functions that are named here but are not requests of ETS2. FindRequest does not search this
// table, so IsCdiRequest is false for these codes unless they also stand in g_Requests.
const TFktEntry g_Fkts[] = {
    {FKT_GetEtsInfo, "FKT_GetEtsInfo", 0},
    {FKT_ClBlobWrite, "FKT_ClBlobWrite", 0},
    {FKT_ClBlobRead, "FKT_ClBlobRead", 0},
    {FKT_DalGetProjectData, "FKT_DalGetProjectData", 0},
    {FKT_DalGetAreaData, "FKT_DalGetAreaData", 0},
    {FKT_DalGetLineData, "FKT_DalGetLineData", 0},
    {FKT_DalGetDeviceData, "FKT_DalGetDeviceData", 0},
    {FKT_DalGetDeviceObjectData, "FKT_DalGetDeviceObjectData", 0},
    {FKT_DalGetDeviceParamData, "FKT_DalGetDeviceParamData", 0},
    {FKT_DalGetParameterData, "FKT_DalGetParameterData", 0},
    {FKT_DalGetCommunicationObjectData, "FKT_DalGetCommunicationObjectData", 0},
    {FKT_DalGetSubgroupToObjectData, "FKT_DalGetSubgroupToObjectData", 0},
    {FKT_DalGetMaingroupData, "FKT_DalGetMaingroupData", 0},
    {FKT_DalGetMiddlegroupData, "FKT_DalGetMiddlegroupData", 0},
    {FKT_DalGetSubgroupData, "FKT_DalGetSubgroupData", 0},
    {FKT_CoSetDeviceParameterValueLong, "FKT_CoSetDeviceParameterValueLong", 0},
    {FKT_CoLinkObjectToSubGroup, "FKT_CoLinkObjectToSubGroup", 0},
    {FKT_CoUnlinkObjectFromSubGroup, "FKT_CoUnlinkObjectFromSubGroup", 0},
    {FKT_CoCreateGroupAddress, "FKT_CoCreateGroupAddress", 0},
    {FKT_CoMeterDlgOpen, "FKT_CoMeterDlgOpen", 0},
    {FKT_CoMeterDlgClose, "FKT_CoMeterDlgClose", 0},
    {FKT_CoMeterSetCaption, "FKT_CoMeterSetCaption", 0},
    {FKT_CoMeterSetText, "FKT_CoMeterSetText", 0},
    {FKT_CoMeterSetPosition, "FKT_CoMeterSetPosition", 0},
    {FKT_CoMeterGetAbortFlag, "FKT_CoMeterGetAbortFlag", 0},
    {FKT_CoSetDeviceObjectName, "FKT_CoSetDeviceObjectName", 0},
    {FKT_EibExecuteProcedure, "FKT_EibExecuteProcedure", 0},
    {FKT_EibDbDoDownload2, "FKT_EibDbDoDownload2", 0},
    {FKT_EibGetRomMask, "FKT_EibGetRomMask", 0},
    {FKT_EibSetAddress, "FKT_EibSetAddress", 0},
    {FKT_EibStartComm, "FKT_EibStartComm", 0},
    {FKT_EibStopComm, "FKT_EibStopComm", 0},
    {FKT_EibResetEibBcu, "FKT_EibResetEibBcu", 0},
    {FKT_EibWriteMemBlock, "FKT_EibWriteMemBlock", 0},
    {FKT_EibReadMemBlock, "FKT_EibReadMemBlock", 0},
    {FKT_EibWriteUserMemBlock, "FKT_EibWriteUserMemBlock", 0},
    {FKT_EibReadUserMemBlock, "FKT_EibReadUserMemBlock", 0},
    {FKT_SqlSetDeviceObjectCommFlag, "FKT_SqlSetDeviceObjectCommFlag", 0},
    {FKT_SqlSetDeviceObjectReadFlag, "FKT_SqlSetDeviceObjectReadFlag", 0},
    {FKT_SqlSetDeviceObjectTransFlag, "FKT_SqlSetDeviceObjectTransFlag", 0},
    {FKT_SqlSetDeviceObjectUpdateFlag, "FKT_SqlSetDeviceObjectUpdateFlag", 0},
    {FKT_SqlSetDeviceObjectWriteFlag, "FKT_SqlSetDeviceObjectWriteFlag", 0},
    {FKT_SqlSetSubGroupToObjectSendFlag, "FKT_SqlSetSubGroupToObjectSendFlag", 0},
};

// Being listed here is what makes a code a request for IsCdiRequest. The minimum comes from the
// block type that describes the request, so a changed kSize carries over to the check without an
// edit here. Rows with 0 put no demand on the block's size.
const TFktEntry g_Requests[] = {
    {FKT_CdiCreateDevice, "FKT_CdiCreateDevice", BLOCK_CDI_CREATEDEVICE::kSize},
    {FKT_CdiDeleteDevice, "FKT_CdiDeleteDevice", BLOCK_CDI_DELETEDEVICE_SIZE},
    {FKT_CdiExportDevice, "FKT_CdiExportDevice", BLOCK_CDI_WORD_ID::kSize},
    {FKT_CdiImportDevice, "FKT_CdiImportDevice", BLOCK_CDI_WORD_ID::kSize},
    {FKT_CdiEditDevice, "FKT_CdiEditDevice", 0},
    {FKT_CdiEditParameters, "FKT_CdiEditParameters", BLOCK_CDI_EDITPARAMETERS_SIZE},
    {FKT_CdiEditObject, "FKT_CdiEditObject", BLOCK_CDI_WORD_ID::kSize},
    {FKT_CdiLinkObjToSubGroup, "FKT_CdiLinkObjToSubGroup", BLOCK_CDI_LINK::kSize},
    {FKT_CdiUnlinkObjFromSubGroup, "FKT_CdiUnlinkObjFromSubGroup", BLOCK_CDI_LINK::kSize},
    {FKT_CdiCheckDevice, "FKT_CdiCheckDevice", 0},
    {FKT_CdiCheckTableSizes, "FKT_CdiCheckTableSizes", 0},
    {FKT_CdiDoDownload2, "FKT_CdiDoDownload2", BLOCK_CDI_DOWNLOAD2::kSize},
    {FKT_CdiUnload, "FKT_CdiUnload", 0},
    {FKT_CdiReset, "FKT_CdiReset", 0},
    {FKT_CdiShowDeviceInfo, "FKT_CdiShowDeviceInfo", 0},
    {FKT_CdiShowDeviceMemory, "FKT_CdiShowDeviceMemory", 0},
    {FKT_CdiSwitchLed, "FKT_CdiSwitchLed", 0},
    {FKT_CdiCopyDevice, "FKT_CdiCopyDevice", BLOCK_CDI_COPYDEVICE::kSize},
    {FKT_CdiDoReconstruct, "FKT_CdiDoReconstruct", BLOCK_CDI_DORECONSTRUCT::kSize},
    {FKT_CdiDoPrint, "FKT_CdiDoPrint", BLOCK_CDI_WORD_ID::kSize},
};

// Linear search that serves the name, the membership test and the minimum size alike. The result
// points into the static table, so it stays valid and must not be freed; nullptr means that the
// code is no request.
const TFktEntry* FindRequest(unsigned int nFkt)
{
    for (const auto& e : g_Requests)
        if (e.nFkt == nFkt)
            return &e;
    return nullptr;
}

// Turns a number into decimal text as an AnsiString, so that it can be joined with + into the
// error messages below.
AnsiString SizeText(std::size_t n)
{
    return AnsiString(std::to_string(n));
}
} // namespace

// Looks in g_Fkts first and in the requests second. An unlisted code still gets a usable text:
// 9999, if in neither table, becomes "FKT_9999", so callers can print the result without a test.
AnsiString FktName(unsigned int nFkt)
{
    for (const auto& e : g_Fkts)
        if (e.nFkt == nFkt)
            return e.sName;
    if (const TFktEntry* p = FindRequest(nFkt))
        return p->sName;
    return AnsiString("FKT_") + SizeText(nFkt);
}

bool IsCdiRequest(unsigned int nFkt)
{
    return FindRequest(nFkt) != nullptr;
}

// Returns 0 both for a request without a minimum and for a code that is not listed. A caller that
// must tell the two apart has to ask IsCdiRequest as well.
std::size_t CdiRequestMinSize(unsigned int nFkt)
{
    const TFktEntry* p = FindRequest(nFkt);
    return p ? p->nRequestMin : 0;
}

// Longest wait for a reply in milliseconds, chosen by function. Memory transfers get more time
// than the rest: 20 seconds for FKT_EibReadMemBlock, 30 for the other three listed, 10 for
// everything else, including codes that no table knows.
DWORD Ets2ReplyTimeoutMs(unsigned int nFkt)
{
    switch (nFkt)
    {
    case FKT_EibReadMemBlock:
        return 20000;
    case FKT_EibWriteMemBlock:
    case FKT_EibWriteUserMemBlock:
    case FKT_EibReadUserMemBlock:
        return 30000;
    default:
        return 10000;
    }
}

// ---------------------------------------------------------------------------------------------------
// TBlockWriter

TBlockWriter::TBlockWriter(std::size_t nSize, std::string sBlock) : m_Data(nSize, 0), m_sBlock(std::move(sBlock)) {}

// The guard that the setters call before they touch m_Data, so a failed call leaves the block as
// it was. The first test keeps the subtraction in the second from wrapping, and nOffset + n is
// never formed, so a huge n cannot overflow. With 24 bytes, offset 22 and length 2 pass (2 > 2 is
// false), while offset 23 and length 2 throw (2 > 1). Length 0 is accepted right at the end.
void TBlockWriter::Check(std::size_t nOffset, std::size_t n) const
{
    if (nOffset > m_Data.size() || n > m_Data.size() - nOffset)
        throw E_Ets2Block(AnsiString(m_sBlock) + ": field at offset " + SizeText(nOffset) + " (" + SizeText(n)
                          + " bytes) past the block's end (" + SizeText(m_Data.size()) + " bytes)");
}

void TBlockWriter::SetU8(std::size_t nOffset, std::uint8_t v)
{
    Check(nOffset, 1);
    m_Data[nOffset] = v;
}

// Stores the low byte first whatever the byte order of the machine: 0x1234 becomes 34 12.
void TBlockWriter::SetU16(std::size_t nOffset, std::uint16_t v)
{
    Check(nOffset, 2);
    m_Data[nOffset] = static_cast<std::uint8_t>(v);
    m_Data[nOffset + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Low byte first as in SetU16: the shift grows by 8 bits per byte, so 0x12345678 becomes 78 56 34
// 12.
void TBlockWriter::SetU32(std::size_t nOffset, std::uint32_t v)
{
    Check(nOffset, 4);
    for (int i = 0; i < 4; ++i)
        m_Data[nOffset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes a text into a field of fixed width and keeps at least one zero byte at its end. A longer
// text is cut without an error: "ABCDE" in a field of 4 becomes "ABC" and a zero.
void TBlockWriter::SetText(std::size_t nOffset, std::size_t nField, const AnsiString& s)
{
    Check(nOffset, nField);
    // An empty field has no room for even the terminator, and nField - 1 below would wrap to a
    // huge length.
    if (nField == 0)
        return;
    const std::size_t n = std::min<std::size_t>(s.str().size(), nField - 1);
    // Clearing the whole field first supplies the terminator and removes what an earlier, longer
    // text may have left behind the new one.
    std::fill(m_Data.begin() + nOffset, m_Data.begin() + nOffset + nField, 0);
    std::memcpy(m_Data.data() + nOffset, s.data(), n);
}

// Overwrites bytes inside the existing block and does not grow it; AppendBytes is the one that
// does.
void TBlockWriter::SetBytes(std::size_t nOffset, const std::uint8_t* p, std::size_t n)
{
    Check(nOffset, n);
    // Skipping the copy for n = 0 allows p to be null, which memcpy does not permit even for an
    // empty length.
    if (n)
        std::memcpy(m_Data.data() + nOffset, p, n);
}

// Grows the block at its end, so it needs no Check. p must not point into this writer's own bytes,
// because the vector may move them while inserting.
void TBlockWriter::AppendBytes(const std::uint8_t* p, std::size_t n)
{
    if (n)
        m_Data.insert(m_Data.end(), p, p + n);
}

// Used for the terminators of texts that follow a head, where no fixed field supplies them.
void TBlockWriter::AppendZeros(std::size_t n)
{
    m_Data.insert(m_Data.end(), n, 0);
}

// ---------------------------------------------------------------------------------------------------
// TBlockReader

TBlockReader::TBlockReader(const void* pData, std::size_t nSize, std::string sBlock)
    : m_p(static_cast<const std::uint8_t*>(pData)), m_nSize(pData ? nSize : 0), m_sBlock(std::move(sBlock))
{
}

// Same two-step test as in the writer, against the size given to the constructor. A null pData was
// turned into size 0 there, so a read of one byte or more from such a reader throws here instead
// of going through the null pointer.
void TBlockReader::Check(std::size_t nOffset, std::size_t n) const
{
    if (nOffset > m_nSize || n > m_nSize - nOffset)
        throw E_Ets2Block(AnsiString(m_sBlock) + ": field at offset " + SizeText(nOffset) + " (" + SizeText(n)
                          + " bytes) past the block's end (" + SizeText(m_nSize) + " bytes)");
}

// Accepts longer blocks, which suits heads followed by variable data and requests that may carry
// more than the fields known here.
void TBlockReader::RequireAtLeast(std::size_t nMin) const
{
    if (m_nSize < nMin)
        throw E_Ets2Block(AnsiString(m_sBlock) + ": " + SizeText(m_nSize) + " bytes, expected " + SizeText(nMin)
                          + " at least");
}

// For blocks whose size is fixed: both a short and a long one are refused.
void TBlockReader::RequireExactly(std::size_t n) const
{
    if (m_nSize != n)
        throw E_Ets2Block(AnsiString(m_sBlock) + ": " + SizeText(m_nSize) + " bytes, expected " + SizeText(n));
}

// The reader keeps only a pointer to the caller's buffer, so that buffer must outlive the reader
// and its calls.
std::uint8_t TBlockReader::U8(std::size_t nOffset) const
{
    Check(nOffset, 1);
    return m_p[nOffset];
}

// Reverses SetU16. The bytes 34 12 give 0x34 | 0x1200 = 0x1234.
std::uint16_t TBlockReader::U16(std::size_t nOffset) const
{
    Check(nOffset, 2);
    return static_cast<std::uint16_t>(m_p[nOffset] | (m_p[nOffset + 1] << 8));
}

std::uint32_t TBlockReader::U32(std::size_t nOffset) const
{
    Check(nOffset, 4);
    std::uint32_t v = 0;
    // Runs from the highest byte down, so each shift makes room for the next lower one: 78 56 34
    // 12 is taken in as 12, 34, 56, 78 and yields 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | m_p[nOffset + i];
    return v;
}

// Copies the text of a fixed field up to its first zero byte. A field without a zero is taken in
// full, because the search is limited to nField and does not run on into the next field.
AnsiString TBlockReader::Text(std::size_t nOffset, std::size_t nField) const
{
    Check(nOffset, nField);
    const std::uint8_t* p = m_p + nOffset;
    const void* pZero = nField ? std::memchr(p, 0, nField) : nullptr;
    const std::size_t n = pZero ? static_cast<const std::uint8_t*>(pZero) - p : nField;
    return AnsiString(std::string(reinterpret_cast<const char*>(p), n));
}

// For a text that ends the block, with or without a terminator.
AnsiString TBlockReader::TextToEnd(std::size_t nOffset) const
{
    // A check of length 0 proves that nOffset is not past the end, so m_nSize - nOffset cannot
    // wrap. An offset exactly at the end is allowed and gives an empty text.
    Check(nOffset, 0);
    return Text(nOffset, m_nSize - nOffset);
}

// Hands out a pointer into the caller's buffer, not a copy. The Decode methods therefore copy the
// range into their own vectors before they return.
const std::uint8_t* TBlockReader::Bytes(std::size_t nOffset, std::size_t n) const
{
    Check(nOffset, n);
    return m_p + nOffset;
}

// ---------------------------------------------------------------------------------------------------
// Blocks: each one's fields are listed once below, in the order of the block; WriteBlock/WriteFields
// and ReadBlock/ReadFields (TBlockLayout.h) turn the list into both directions.

// Encode and Decode of a block of fixed size, from its field list.
#define ETS2_FIXED_BLOCK(TBlock, eGroesse, ...)                                                                 \
    namespace                                                                                                  \
    {                                                                                                          \
    constexpr auto kLayout##TBlock = BlockLayout(#TBlock, TBlock::kSize, TEnumGroesse::eGroesse, __VA_ARGS__); \
    }                                                                                                          \
    std::vector<std::uint8_t> TBlock::Encode() const                                                           \
    {                                                                                                          \
        return WriteBlock(*this, kLayout##TBlock).Take();                                                      \
    }                                                                                                          \
    TBlock TBlock::Decode(const TBlockReader& r)                                                               \
    {                                                                                                          \
        return ReadBlock<TBlock>(r, kLayout##TBlock);                                                          \
    }

// Write and Read of a project record at an offset of its reply, from its field list.
#define ETS2_DAL_RECORD(TRecord, ...)                                                                          \
    namespace                                                                                                  \
    {                                                                                                          \
    constexpr auto kFields##TRecord = std::make_tuple(__VA_ARGS__);                                            \
    }                                                                                                          \
    void TRecord::Write(TBlockWriter& w, std::size_t nBase) const                                              \
    {                                                                                                          \
        WriteFields(w, nBase, *this, kFields##TRecord);                                                        \
    }                                                                                                          \
    void TRecord::Read(const TBlockReader& r, std::size_t nBase)                                               \
    {                                                                                                          \
        ReadFields(r, nBase, *this, kFields##TRecord);                                                         \
    }

namespace
{
// Short names for the field kinds, for use in the lists below. A list names the kind where the
// width on the wire must be stated: bFlag1 of BLOCK_CO_SETPARAM is I32 and fills offsets 8 to 11,
// while bFlag of BLOCK_CO_UNLINK is U8 and takes one byte.
constexpr auto U8 = TEnumFeldArt::U8;
constexpr auto U16 = TEnumFeldArt::U16;
constexpr auto U32 = TEnumFeldArt::U32;
constexpr auto I32 = TEnumFeldArt::I32;
} // namespace

// ---------------------------------------------------------------------------------------------------
// ETS2 identification

namespace
{
// abFurther is one array in memory but two pieces on the wire: its first 24 bytes stand at 8, the
// other 16, from index 24 on, at 820. The path fields start at 40, 300 and 560 and end at 820, 260
// bytes apart, so kPathSize cannot grow without moving every offset after the first path. dwInfo1
// and dwInfo2 take just two bytes each on the wire.
constexpr auto kLayoutEtsInfo = BlockLayout(
    "BLOCK_ETSINFO", BLOCK_ETSINFO::kSize, TEnumGroesse::Exactly, Field(0, &tagETSINFO::dwEtsVersion),
    Field(4, &tagETSINFO::dwInfo1, U16), Field(6, &tagETSINFO::dwInfo2, U16), BytesField(8, &tagETSINFO::abFurther, 0, 24),
    Field(32, &tagETSINFO::dwVersionMS), Field(36, &tagETSINFO::dwVersionLS),
    TextField(40, &tagETSINFO::sEtsWorkDir, BLOCK_ETSINFO::kPathSize),
    TextField(300, &tagETSINFO::sModulName, BLOCK_ETSINFO::kPathSize),
    TextField(560, &tagETSINFO::sDllWorkDir, BLOCK_ETSINFO::kPathSize), BytesField(820, &tagETSINFO::abFurther, 24, 16));
} // namespace

// The values come from a separate tagETSINFO, so unlike most blocks here this one is encoded from
// its argument and not from its own members.
std::vector<std::uint8_t> BLOCK_ETSINFO::Encode(const tagETSINFO& info)
{
    return WriteBlock(info, kLayoutEtsInfo).Take();
}

tagETSINFO BLOCK_ETSINFO::Decode(const TBlockReader& r)
{
    return ReadBlock<tagETSINFO>(r, kLayoutEtsInfo);
}

// ---------------------------------------------------------------------------------------------------
// Project records

ETS2_FIXED_BLOCK(BLOCK_DAL_REQUEST, Exactly, Field(0, &BLOCK_DAL_REQUEST::wMode), Field(2, &BLOCK_DAL_REQUEST::lId),
                 Field(6, &BLOCK_DAL_REQUEST::lFilter1), Field(10, &BLOCK_DAL_REQUEST::lFilter2),
                 Field(14, &BLOCK_DAL_REQUEST::lFilter3), Field(18, &BLOCK_DAL_REQUEST::lFilter4),
                 Field(22, &BLOCK_DAL_REQUEST::wRecordSize))

ETS2_DAL_RECORD(DAL_PROJECT, Field(0, &DAL_PROJECT::wSize), Field(2, &DAL_PROJECT::lProjectId),
                TextField(18, &DAL_PROJECT::sProjectName, 256))

ETS2_DAL_RECORD(DAL_AREA, Field(0, &DAL_AREA::wSize), Field(2, &DAL_AREA::lAreaId), Field(6, &DAL_AREA::lProjectId),
                TextField(10, &DAL_AREA::sName, 100), Field(110, &DAL_AREA::wAreaNumber))

ETS2_DAL_RECORD(DAL_LINE, Field(0, &DAL_LINE::wSize), Field(2, &DAL_LINE::lLineId), Field(6, &DAL_LINE::lAreaId),
                TextField(10, &DAL_LINE::sName, 100), Field(110, &DAL_LINE::wLineNumber))

ETS2_DAL_RECORD(DAL_DEVICE, Field(0, &DAL_DEVICE::wSize), Field(2, &DAL_DEVICE::lDeviceId),
                Field(6, &DAL_DEVICE::lLineId), Field(14, &DAL_DEVICE::lProjectId), Field(22, &DAL_DEVICE::lProductId),
                Field(30, &DAL_DEVICE::dwDeviceAddress), TextField(34, &DAL_DEVICE::sDescription, 164),
                TextField(198, &DAL_DEVICE::sName, 256))

ETS2_DAL_RECORD(DAL_DEVICE_OBJECT, Field(0, &DAL_DEVICE_OBJECT::wSize), Field(2, &DAL_DEVICE_OBJECT::lDeviceId),
                Field(8, &DAL_DEVICE_OBJECT::wReadFlag), Field(10, &DAL_DEVICE_OBJECT::wWriteFlag),
                Field(12, &DAL_DEVICE_OBJECT::wCommFlag), Field(14, &DAL_DEVICE_OBJECT::wTransFlag),
                TextField(16, &DAL_DEVICE_OBJECT::sGroupAddress3, 1000),
                Field(1016, &DAL_DEVICE_OBJECT::lDeviceObjectId), Field(1020, &DAL_DEVICE_OBJECT::lCommObjectId),
                Field(1024, &DAL_DEVICE_OBJECT::wObjectNumber), Field(1026, &DAL_DEVICE_OBJECT::wSizeCode),
                TextField(1028, &DAL_DEVICE_OBJECT::sGroupAddress2, 1102),
                Field(2130, &DAL_DEVICE_OBJECT::wUpdateFlag))

ETS2_DAL_RECORD(DAL_DEVICE_PARAM, Field(0, &DAL_DEVICE_PARAM::wSize), Field(2, &DAL_DEVICE_PARAM::lDeviceId),
                Field(6, &DAL_DEVICE_PARAM::lDeviceParamId), Field(10, &DAL_DEVICE_PARAM::lParameterId),
                Field(18, &DAL_DEVICE_PARAM::lValue))

ETS2_DAL_RECORD(DAL_PARAMETER, Field(0, &DAL_PARAMETER::wSize), Field(2, &DAL_PARAMETER::lParameterId),
                TextField(12, &DAL_PARAMETER::sName, 256))

ETS2_DAL_RECORD(DAL_COMM_OBJECT, Field(0, &DAL_COMM_OBJECT::wSize), TextField(6, &DAL_COMM_OBJECT::sObjectName, 100),
                TextField(106, &DAL_COMM_OBJECT::sFunctionText, 114), Field(220, &DAL_COMM_OBJECT::lParamValue),
                Field(224, &DAL_COMM_OBJECT::lCommObjectId), Field(228, &DAL_COMM_OBJECT::lParameterRef))

ETS2_DAL_RECORD(DAL_SUB_TO_OBJECT, Field(0, &DAL_SUB_TO_OBJECT::wSize), Field(2, &DAL_SUB_TO_OBJECT::lLinkId),
                Field(6, &DAL_SUB_TO_OBJECT::lSubGroupId), Field(10, &DAL_SUB_TO_OBJECT::lDeviceObjectId),
                Field(14, &DAL_SUB_TO_OBJECT::nSendFlag))

ETS2_DAL_RECORD(DAL_MAINGROUP, Field(0, &DAL_MAINGROUP::wSize), Field(2, &DAL_MAINGROUP::lMainGroupId),
                Field(6, &DAL_MAINGROUP::lProjectId), TextField(10, &DAL_MAINGROUP::sName, 100),
                Field(110, &DAL_MAINGROUP::lMainGroupNumber))

ETS2_DAL_RECORD(DAL_MIDDLEGROUP, Field(0, &DAL_MIDDLEGROUP::wSize), Field(2, &DAL_MIDDLEGROUP::lMiddleGroupId),
                Field(6, &DAL_MIDDLEGROUP::lMainGroupId), TextField(10, &DAL_MIDDLEGROUP::sName, 100),
                Field(110, &DAL_MIDDLEGROUP::lMiddleGroupNumber))

ETS2_DAL_RECORD(DAL_SUBGROUP, Field(0, &DAL_SUBGROUP::wSize), Field(2, &DAL_SUBGROUP::lMiddleGroupId),
                Field(6, &DAL_SUBGROUP::lSubGroupId), TextField(10, &DAL_SUBGROUP::sName, 100),
                Field(112, &DAL_SUBGROUP::lSubGroupNumber), Field(116, &DAL_SUBGROUP::lSizeCode))

// ---------------------------------------------------------------------------------------------------
// Blob

namespace
{
// The size at offset 4 is the data's, written and checked by hand.
constexpr auto kLayoutBlob =
    BlockLayout("BLOCK_BLOB", BLOCK_BLOB::kHeadSize, TEnumGroesse::AtLeast, Field(0, &BLOCK_BLOB::lDeviceId));
} // namespace

// Builds the head from the layout, fills in the data's length by hand and appends the data. With
// 10 data bytes the field at 4 holds 10 and the block is kHeadSize + 10 bytes long.
std::vector<std::uint8_t> BLOCK_BLOB::Encode() const
{
    TBlockWriter w = WriteBlock(*this, kLayoutBlob);
    // Data.size() has to fit into 32 bits, because that is all the field can hold and Decode
    // compares it with the real number of bytes.
    w.SetU32(4, static_cast<std::uint32_t>(Data.size()));
    w.AppendBytes(Data.data(), Data.size());
    return w.Take();
}

// Returns a block that owns a copy of its data, so the reader's buffer may go away afterwards.
BLOCK_BLOB BLOCK_BLOB::Decode(const TBlockReader& r)
{
    BLOCK_BLOB b = ReadBlock<BLOCK_BLOB>(r, kLayoutBlob);
    const std::uint32_t n = r.U32(4);
    // The subtraction relies on ReadBlock having enforced the layout's minimum of kHeadSize; on a
    // shorter block it would wrap. The field must match the rest exactly, so both a cut block and
    // one with extra bytes are refused.
    if (r.Size() - kHeadSize != n)
        throw E_Ets2Block("BLOCK_BLOB: size field " + SizeText(n) + ", but " + SizeText(r.Size() - kHeadSize)
                          + " data bytes");
    const std::uint8_t* p = r.Bytes(kHeadSize, n);
    b.Data.assign(p, p + n);
    return b;
}

// A reader asks only for the id's four bytes.
namespace
{
constexpr auto kLayoutDeviceId =
    BlockLayout("BLOCK_DEVICE_ID", BLOCK_DEVICE_ID::kSize, TEnumGroesse::AtLeast, Field(0, &BLOCK_DEVICE_ID::lDeviceId))
        .ReadingAtLeast(4);
} // namespace

// Writes the full kSize bytes, although Decode is content with the first four.
std::vector<std::uint8_t> BLOCK_DEVICE_ID::Encode() const
{
    return WriteBlock(*this, kLayoutDeviceId).Take();
}

BLOCK_DEVICE_ID BLOCK_DEVICE_ID::Decode(const TBlockReader& r)
{
    return ReadBlock<BLOCK_DEVICE_ID>(r, kLayoutDeviceId);
}

// ---------------------------------------------------------------------------------------------------
// Co... and Sql...

ETS2_FIXED_BLOCK(BLOCK_CO_RETURN, Exactly, Field(0, &BLOCK_CO_RETURN::nReturn))

ETS2_FIXED_BLOCK(BLOCK_CO_SETPARAM, Exactly, Field(0, &BLOCK_CO_SETPARAM::lDeviceParamId),
                 Field(4, &BLOCK_CO_SETPARAM::lValue), Field(8, &BLOCK_CO_SETPARAM::bFlag1, I32),
                 Field(12, &BLOCK_CO_SETPARAM::bFlag2, I32))

ETS2_FIXED_BLOCK(BLOCK_CO_LINK, Exactly, Field(0, &BLOCK_CO_LINK::lDeviceObjectId), Field(4, &BLOCK_CO_LINK::lSubGroupId),
                 Field(8, &BLOCK_CO_LINK::nPosition), Field(12, &BLOCK_CO_LINK::bFlag1, I32),
                 Field(16, &BLOCK_CO_LINK::bFlag2, I32), Field(20, &BLOCK_CO_LINK::bFlag3, I32))

ETS2_FIXED_BLOCK(BLOCK_CO_UNLINK, Exactly, Field(0, &BLOCK_CO_UNLINK::lDeviceObjectId),
                 Field(4, &BLOCK_CO_UNLINK::lSubGroupId), Field(8, &BLOCK_CO_UNLINK::bFlag, U8))

ETS2_FIXED_BLOCK(BLOCK_CO_CREATEGROUPADDRESS, Exactly, Field(0, &BLOCK_CO_CREATEGROUPADDRESS::lDeviceId),
                 Field(4, &BLOCK_CO_CREATEGROUPADDRESS::nMain), Field(6, &BLOCK_CO_CREATEGROUPADDRESS::nMiddle),
                 Field(8, &BLOCK_CO_CREATEGROUPADDRESS::nSub),
                 TextField(12, &BLOCK_CO_CREATEGROUPADDRESS::sName, BLOCK_CO_CREATEGROUPADDRESS::kNameSize))

ETS2_FIXED_BLOCK(BLOCK_CO_SUBGROUP, Exactly, Field(0, &BLOCK_CO_SUBGROUP::lSubGroupId))

ETS2_FIXED_BLOCK(BLOCK_CO_METER_OPEN, Exactly, Field(0, &BLOCK_CO_METER_OPEN::dwParent),
                 Field(4, &BLOCK_CO_METER_OPEN::lKind))

ETS2_FIXED_BLOCK(BLOCK_CO_METER, Exactly, Field(0, &BLOCK_CO_METER::lMeter))

ETS2_FIXED_BLOCK(BLOCK_CO_METER_CALL, Exactly, Field(0, &BLOCK_CO_METER_CALL::lMeter),
                 Field(4, &BLOCK_CO_METER_CALL::lValue))

namespace
{
// The text lengths at 24 and the texts after the head are counted, written and read by hand.
constexpr auto kLayoutCoText = BlockLayout("BLOCK_CO_TEXT", BLOCK_CO_TEXT::kHeadSize, TEnumGroesse::AtLeast,
                                           Field(0, &BLOCK_CO_TEXT::wValue), Field(4, &BLOCK_CO_TEXT::lId));
} // namespace

// Lays out the head, then the non-empty texts one after another with a zero after each, then one
// zero for each empty text. For "AB", "" and "C" the first three lengths are 3, 0 and 2, and the
// bytes after the head start with AB, zero, C, zero. The head must have room for 24 + 4 * kTexts
// bytes, or the later lengths would land in texts already appended.
std::vector<std::uint8_t> BLOCK_CO_TEXT::Encode() const
{
    TBlockWriter w = WriteBlock(*this, kLayoutCoText);
    std::size_t nEmpty = 0;
    for (int i = 0; i < kTexts; ++i)
    {
        const std::string& s = Texts[i].str();
        // A text ends at its first zero byte on the wire.
        const std::size_t n = std::min(s.size(), std::strlen(s.c_str()));
        // The length counts the terminator, so a text of one character has length 2, and 0 is left
        // free to mark an empty text.
        w.SetU32(24 + 4 * i, n ? static_cast<std::uint32_t>(n + 1) : 0);
        if (n)
        {
            w.AppendBytes(reinterpret_cast<const std::uint8_t*>(s.data()), n);
            w.AppendZeros(1);
        }
        else
            ++nEmpty;
    }
    // These zeros come after all the texts. Placed between them, they would shift the positions
    // that Decode works out from the lengths alone.
    w.AppendZeros(nEmpty);
    return w.Take();
}

// Finds the texts by adding up the lengths from the end of the head. For lengths 3, 0 and 2 the
// first text starts at kHeadSize, the third at kHeadSize + 3. Bytes after the last counted text,
// such as the zeros that Encode adds for empty ones, are not looked at.
BLOCK_CO_TEXT BLOCK_CO_TEXT::Decode(const TBlockReader& r)
{
    BLOCK_CO_TEXT b = ReadBlock<BLOCK_CO_TEXT>(r, kLayoutCoText);
    std::size_t nOffset = kHeadSize;
    for (int i = 0; i < kTexts; ++i)
    {
        const std::uint32_t n = r.U32(24 + 4 * i);
        // Length 0 leaves the text empty and the offset where it is, since an empty text takes no
        // place among the others.
        if (n == 0)
            continue;
        // Text would refuse such a range too; testing it here lets the message name the text
        // concerned.
        if (nOffset > r.Size() || n > r.Size() - nOffset)
            throw E_Ets2Block("BLOCK_CO_TEXT: text " + SizeText(i) + " of " + SizeText(n) + " bytes past the block's end ("
                              + SizeText(r.Size()) + " bytes)");
        b.Texts[i] = r.Text(nOffset, n);
        // Advances by the stated length, not by that of the text read, which may end earlier at a
        // zero byte. The next text is found in either case.
        nOffset += n;
    }
    return b;
}

// The flag travels as a 32-bit value at 4, directly after the id.
ETS2_FIXED_BLOCK(BLOCK_SQL_FLAG, Exactly, Field(0, &BLOCK_SQL_FLAG::lId), Field(4, &BLOCK_SQL_FLAG::bValue, I32))

// ---------------------------------------------------------------------------------------------------
// Bus calls

ETS2_FIXED_BLOCK(BLOCK_EIB_RETURN, Exactly, Field(0, &BLOCK_EIB_RETURN::nResult))

namespace
{
// The three values in 16 bits (5200, 5203, 5303) or in 32 bits (5305), at the same offsets.
template <TEnumFeldArt eArt>
constexpr auto kLayoutEibArgs =
    BlockLayout("BLOCK_EIB_ARGS", BLOCK_EIB_ARGS::kSize, TEnumGroesse::Exactly, Field(0, &BLOCK_EIB_ARGS::dwValue1, eArt),
                Field(4, &BLOCK_EIB_ARGS::dwValue2, eArt), Field(8, &BLOCK_EIB_ARGS::dwValue3, eArt));
} // namespace

// bWide chooses the width of all three values together. The offsets 0, 4 and 8 and the block's
// size are the same for both, so a narrow value uses two bytes of its four-byte slot.
std::vector<std::uint8_t> BLOCK_EIB_ARGS::Encode() const
{
    return WriteBlock(*this, bWide ? kLayoutEibArgs<U32> : kLayoutEibArgs<U16>).Take();
}

// The block does not say which form it has, and its size does not tell either, so the caller must
// know the width from the function code.
BLOCK_EIB_ARGS BLOCK_EIB_ARGS::Decode(const TBlockReader& r, bool bWide)
{
    BLOCK_EIB_ARGS b = ReadBlock<BLOCK_EIB_ARGS>(r, bWide ? kLayoutEibArgs<U32> : kLayoutEibArgs<U16>);
    // Kept in the result so that a later Encode of the same object picks the layout it was read
    // with.
    b.bWide = bWide;
    return b;
}

// The result follows the mask version at offset 2 without any padding.
ETS2_FIXED_BLOCK(BLOCK_EIBGETROMMASK, Exactly, Field(0, &BLOCK_EIBGETROMMASK::wMaskVersion),
                 Field(2, &BLOCK_EIBGETROMMASK::nResult))

namespace
{
// The bytes read follow the head; their count is the block's rest.
constexpr auto kLayoutReadMem = BlockLayout(
    "BLOCK_EIB_READMEMBLOCK", BLOCK_EIB_READMEMBLOCK::kHeadSize, TEnumGroesse::AtLeast,
    Field(0, &BLOCK_EIB_READMEMBLOCK::wBufferStart), Field(2, &BLOCK_EIB_READMEMBLOCK::wMemStart),
    Field(4, &BLOCK_EIB_READMEMBLOCK::wMemEnd), Field(6, &BLOCK_EIB_READMEMBLOCK::nResult));
// Same order of fields as in kLayoutReadMem, but the offsets step by four bytes instead of two.
constexpr auto kLayoutReadUserMem = BlockLayout(
    "BLOCK_EIB_READUSERMEMBLOCK", BLOCK_EIB_READUSERMEMBLOCK::kHeadSize, TEnumGroesse::AtLeast,
    Field(0, &BLOCK_EIB_READUSERMEMBLOCK::dwImageBase), Field(4, &BLOCK_EIB_READUSERMEMBLOCK::dwMemStart),
    Field(8, &BLOCK_EIB_READUSERMEMBLOCK::dwMemEnd), Field(12, &BLOCK_EIB_READUSERMEMBLOCK::nResult));

// A head of the layout, then the rest of the block as the reply's data.
template <class TBlock, class TLayout>
std::vector<std::uint8_t> EncodeMemReply(const TBlock& b, const TLayout& layout)
{
    // No length field is written: the receiver takes whatever follows the head as data. The head
    // must therefore be complete before anything is appended.
    TBlockWriter w = WriteBlock(b, layout);
    w.AppendBytes(b.Data.data(), b.Data.size());
    return w.Take();
}

// Reverse of EncodeMemReply for both reply kinds. A block that consists of the head alone is valid
// and gives empty Data. The number of bytes is not compared with the start and end addresses in
// the head.
template <class TBlock, class TLayout>
TBlock DecodeMemReply(const TBlockReader& r, const TLayout& layout)
{
    TBlock b = ReadBlock<TBlock>(r, layout);
    // layout.nSize serves as both the start of the data and the amount to subtract, so it relies
    // on the layout's AtLeast check in ReadBlock to keep the difference from wrapping.
    const std::uint8_t* p = r.Bytes(layout.nSize, r.Size() - layout.nSize);
    b.Data.assign(p, p + (r.Size() - layout.nSize));
    return b;
}
} // namespace

std::vector<std::uint8_t> BLOCK_EIB_READMEMBLOCK::Encode() const
{
    return EncodeMemReply(*this, kLayoutReadMem);
}

BLOCK_EIB_READMEMBLOCK BLOCK_EIB_READMEMBLOCK::Decode(const TBlockReader& r)
{
    return DecodeMemReply<BLOCK_EIB_READMEMBLOCK>(r, kLayoutReadMem);
}

std::vector<std::uint8_t> BLOCK_EIB_READUSERMEMBLOCK::Encode() const
{
    return EncodeMemReply(*this, kLayoutReadUserMem);
}

BLOCK_EIB_READUSERMEMBLOCK BLOCK_EIB_READUSERMEMBLOCK::Decode(const TBlockReader& r)
{
    return DecodeMemReply<BLOCK_EIB_READUSERMEMBLOCK>(r, kLayoutReadUserMem);
}

namespace
{
// The start stands twice in the head; the second copy is not read. Data and mask follow.
template <TEnumFeldArt eArt, std::size_t nWidth>
constexpr auto kLayoutWriteMem =
    BlockLayout("BLOCK_EIB_WRITEMEM", 3 * nWidth, TEnumGroesse::AtLeast, Field(0, &BLOCK_EIB_WRITEMEM::dwMemStart, eArt),
                CopyField(nWidth, &BLOCK_EIB_WRITEMEM::dwMemStart, eArt),
                Field(2 * nWidth, &BLOCK_EIB_WRITEMEM::dwMemEnd, eArt));

// The text names the fields as they are called in the narrow or the wide form. Encode and Decode
// share it, so both report a reversed range in the same words.
const char* WriteMemOrderError(bool bWide)
{
    return bWide ? "dwMemEnd < dwMemStart" : "wMemEnd < wMemStart";
}
} // namespace

// Writes start, start again, end, then the data bytes and one mask byte for each address. For
// 0x100 to 0x103, n is 4: the narrow form has 3 * 2 + 2 * 4 = 14 bytes, the wide one 3 * 4 + 2 * 4
// = 20.
std::vector<std::uint8_t> BLOCK_EIB_WRITEMEM::Encode() const
{
    // Must come before the subtraction below, which is unsigned and would turn a reversed range
    // into a huge count.
    if (dwMemEnd < dwMemStart)
        throw E_Ets2Block(WriteMemOrderError(bWide));
    // The end address belongs to the range, hence the + 1; equal addresses mean one byte, so an
    // empty range cannot be expressed.
    const std::size_t n = static_cast<std::size_t>(dwMemEnd) - dwMemStart + 1;
    // Both vectors must hold exactly n bytes, because the two appends below read n bytes from each
    // without a further test.
    if (Data.size() != n || Mask.size() != n)
        throw E_Ets2Block("BLOCK_EIB_WRITEMEM: " + SizeText(Data.size()) + " data and " + SizeText(Mask.size())
                          + " mask bytes for " + SizeText(n) + " addresses");
    TBlockWriter w = bWide ? WriteBlock(*this, kLayoutWriteMem<U32, 4>) : WriteBlock(*this, kLayoutWriteMem<U16, 2>);
    w.AppendBytes(Data.data(), n);
    w.AppendBytes(Mask.data(), n);
    return w.Take();
}

// The block carries no sign of its width, so bWide must come from the caller. Read with the wrong
// width, the addresses would be put together from the wrong bytes.
BLOCK_EIB_WRITEMEM BLOCK_EIB_WRITEMEM::Decode(const TBlockReader& r, bool bWide)
{
    BLOCK_EIB_WRITEMEM b = bWide ? ReadBlock<BLOCK_EIB_WRITEMEM>(r, kLayoutWriteMem<U32, 4>)
                                 : ReadBlock<BLOCK_EIB_WRITEMEM>(r, kLayoutWriteMem<U16, 2>);
    b.bWide = bWide;
    // Where the data starts depends on the width: 6 bytes of head in the narrow form, 12 in the
    // wide one.
    const std::size_t nHead = bWide ? kLayoutWriteMem<U32, 4>.nSize : kLayoutWriteMem<U16, 2>.nSize;
    if (b.dwMemEnd < b.dwMemStart)
        throw E_Ets2Block(WriteMemOrderError(bWide));
    const std::size_t n = static_cast<std::size_t>(b.dwMemEnd) - b.dwMemStart + 1;
    // Halving the rest avoids forming 2 * n in the comparison, where it could overflow for a large
    // range. Division drops a remainder, so oddness is tested apart: with a 6-byte head and n = 4,
    // 14 bytes pass, while 15 also give 9 / 2 = 4 and are refused by the second test.
    if ((r.Size() - nHead) / 2 != n || (r.Size() - nHead) % 2 != 0)
        throw E_Ets2Block("BLOCK_EIB_WRITEMEM: " + SizeText(r.Size()) + " bytes, expected " + SizeText(nHead + 2 * n));
    const std::uint8_t* pData = r.Bytes(nHead, n);
    // The mask starts right behind the n data bytes, as Encode appended them.
    const std::uint8_t* pMask = r.Bytes(nHead + n, n);
    b.Data.assign(pData, pData + n);
    b.Mask.assign(pMask, pMask + n);
    return b;
}

// Prog fills the 12 bytes from 10 to 21, which puts wMode at 22. The block may be longer than its
// known fields.
ETS2_FIXED_BLOCK(BLOCK_CDI_DOWNLOAD2, AtLeast, Field(0, &BLOCK_CDI_DOWNLOAD2::wWndSupport),
                 Field(2, &BLOCK_CDI_DOWNLOAD2::lDeviceId), Field(6, &BLOCK_CDI_DOWNLOAD2::wNewPhysAddr),
                 Field(8, &BLOCK_CDI_DOWNLOAD2::wOldPhysAddr), BytesField(10, &BLOCK_CDI_DOWNLOAD2::Prog, 0, 12),
                 Field(22, &BLOCK_CDI_DOWNLOAD2::wMode))

namespace
{
// The procedure's length at 6, the procedure and the segments follow the head and are walked by hand.
constexpr auto kLayoutExecuteHead = BlockLayout(
    "BLOCK_EIB_EXECUTEPROCEDURE", BLOCK_EIB_EXECUTEPROCEDURE::kHeadSize, TEnumGroesse::AtLeast,
    Field(0, &BLOCK_EIB_EXECUTEPROCEDURE::wWndSupport), Field(2, &BLOCK_EIB_EXECUTEPROCEDURE::wPa),
    Field(4, &BLOCK_EIB_EXECUTEPROCEDURE::wLocal));

// A segment's record; the next marker at 0 is no member of either segment kind. Written from the
// caller's chain, read into owned segments.
template <class TSegment>
constexpr auto kSegmentFields =
    std::make_tuple(Field(4, &TSegment::wKind), Field(6, &TSegment::wWord1), Field(8, &TSegment::wWord2),
                    Field(10, &TSegment::dwStart), Field(14, &TSegment::dwEnd));
} // namespace

// Packs a procedure and a chain of memory segments into one block: head, length, records of 16
// bytes, then for each segment its record, data and mask. pProc must point to at least nMaxRecords
// readable records unless an end record comes earlier. The procedure and the chain stay the
// caller's and are only read; a null pSegment gives a block without segments.
std::vector<std::uint8_t> BLOCK_EIB_EXECUTEPROCEDURE::Encode(WORD wWndSupport, WORD wPa, WORD wLocal,
                                                             const EIB_PROCEDURE* pProc, std::size_t nMaxRecords,
                                                             const _EIB_DOWNLOAD_IMAGE_SEGMENT* pSegment)
{
    // The order of the tests matters: record 1 may be read only once the pointer and the count are
    // known to allow it.
    if (!pProc || nMaxRecords < 2 || pProc[1].abRecord[0] != ADM1_Connect)
        throw E_Ets2Block("*lpByte != ADM1_Connect");
    // Record 0 is the header, record 1 the connect command; the end record is looked for after them.
    std::size_t nRecords = 2;
    // The bound is tested before the record is read. With the end record at index 3 the loop stops
    // at 3, the increment below makes it 4, and the length field gets 4 * 16 = 64.
    while (nRecords < nMaxRecords && pProc[nRecords].abRecord[0] != ADM1_End)
        ++nRecords;
    // Reaching the limit means that no end record was seen, as the loop would otherwise have
    // stopped below it.
    if (nRecords == nMaxRecords)
        throw E_Ets2Block("EIB_PROCEDURE: no end record (0xFF) within " + SizeText(nMaxRecords) + " records");
    ++nRecords; // the end record belongs to the procedure

    // Serves only to carry the three words into the layout; its Procedure and Segments stay empty,
    // since the records are appended straight from the caller's memory.
    BLOCK_EIB_EXECUTEPROCEDURE head;
    head.wWndSupport = wWndSupport;
    head.wPa = wPa;
    head.wLocal = wLocal;
    TBlockWriter w = WriteBlock(head, kLayoutExecuteHead);
    // The length is in bytes, not in records, and includes the header and the end record.
    w.SetU32(6, static_cast<std::uint32_t>(nRecords * 16));
    for (std::size_t i = 0; i < nRecords; ++i)
        w.AppendBytes(pProc[i].abRecord.data(), 16);

    // Follows pNext until it is null, so the chain must not lead back to one of its own segments.
    for (const _EIB_DOWNLOAD_IMAGE_SEGMENT* s = pSegment; s; s = s->pNext)
    {
        if (s->dwEnd < s->dwStart)
            throw E_Ets2Block("_EIB_DOWNLOAD_IMAGE_SEGMENT: dwEnd < dwStart");
        // Inclusive range as in BLOCK_EIB_WRITEMEM: 0x4000 to 0x4007 is 8 bytes. pData and pMask
        // must each provide that many, which cannot be tested here because they are bare pointers.
        const std::size_t n = static_cast<std::size_t>(s->dwEnd) - s->dwStart + 1;
        if (!s->pData || !s->pMask)
            throw E_Ets2Block("_EIB_DOWNLOAD_IMAGE_SEGMENT: no data or mask bytes");
        // A writer of its own lets the fields use offsets from 0 and makes an overrun of the
        // record throw, instead of reaching into bytes already appended to w.
        TBlockWriter rec(EIB_SEGMENT_RECORD_SIZE, "_EIB_DOWNLOAD_IMAGE_SEGMENT");
        // The address in pNext is not sent, only 1 or 0 for whether another segment follows.
        // Decode ends its loop on the 0.
        rec.SetU32(0, s->pNext ? 1 : 0);
        WriteFields(rec, 0, *s, kSegmentFields<_EIB_DOWNLOAD_IMAGE_SEGMENT>);
        w.AppendBytes(rec.Data().data(), rec.Size());
        w.AppendBytes(s->pData, n);
        w.AppendBytes(s->pMask, n);
    }
    return w.Take();
}

// Checks and copies in the order in which Encode wrote: the procedure first, then the segments
// until a marker of 0. The result owns all its bytes. The block has to be used up exactly at the
// end, so a wrong length or range cannot pass with bytes left over.
BLOCK_EIB_EXECUTEPROCEDURE BLOCK_EIB_EXECUTEPROCEDURE::Decode(const TBlockReader& r)
{
    BLOCK_EIB_EXECUTEPROCEDURE b = ReadBlock<BLOCK_EIB_EXECUTEPROCEDURE>(r, kLayoutExecuteHead);
    const std::uint32_t nLen = r.U32(6);
    // At least 32 bytes means two records, which makes Procedure[1] and back() below valid; a
    // multiple of 16 means that no record is cut.
    if (nLen % 16 != 0 || nLen < 32)
        throw E_Ets2Block("BLOCK_EIB_EXECUTEPROCEDURE: procedure length " + SizeText(nLen) + " is no multiple of 16 records");
    // Checks the whole stated length against the block before the first record is copied or any
    // memory is reserved for it.
    const std::uint8_t* p = r.Bytes(kHeadSize, nLen);
    for (std::size_t i = 0; i < nLen / 16; ++i)
    {
        EIB_PROCEDURE rec;
        std::memcpy(rec.abRecord.data(), p + 16 * i, 16);
        b.Procedure.push_back(rec);
    }
    if (b.Procedure[1].abRecord[0] != ADM1_Connect)
        throw E_Ets2Block("*lpByte != ADM1_Connect");
    // Only the last record is tested; an end record further forward does not shorten the procedure
    // here, whereas Encode stops at the first one it meets.
    if (b.Procedure.back().abRecord[0] != ADM1_End)
        throw E_Ets2Block("BLOCK_EIB_EXECUTEPROCEDURE: the procedure does not end with 0xFF");

    std::size_t nOffset = kHeadSize + nLen;
    // There is no count of segments. Bytes after the procedure mean that there is at least one;
    // from then on the markers decide.
    bool bMore = nOffset < r.Size();
    while (bMore)
    {
        TEibProcedureSegment s;
        // The marker is read by hand because kSegmentFields leaves it out. If an earlier marker
        // promised a segment that is not there, this read throws.
        const std::uint32_t nNext = r.U32(nOffset);
        ReadFields(r, nOffset, s, kSegmentFields<TEibProcedureSegment>);
        if (s.dwEnd < s.dwStart)
            throw E_Ets2Block("_EIB_DOWNLOAD_IMAGE_SEGMENT: dwEnd < dwStart");
        const std::size_t n = static_cast<std::size_t>(s.dwEnd) - s.dwStart + 1;
        nOffset += EIB_SEGMENT_RECORD_SIZE;
        // Both ranges are checked against the block before they are copied, so a large end address
        // in a short block throws instead of reading past it.
        const std::uint8_t* pData = r.Bytes(nOffset, n);
        const std::uint8_t* pMask = r.Bytes(nOffset + n, n);
        s.Data.assign(pData, pData + n);
        s.Mask.assign(pMask, pMask + n);
        // Data and mask together: for 0x4000 to 0x4007 the next record starts 16 bytes after the
        // end of this one.
        nOffset += 2 * n;
        b.Segments.push_back(std::move(s));
        // Any value other than 0 counts as "more follows", not just the 1 that Encode writes.
        bMore = nNext != 0;
    }
    // Each step forward was covered by a successful Bytes call, so nOffset is at most r.Size() and
    // the difference in the message cannot wrap.
    if (nOffset != r.Size())
        throw E_Ets2Block("BLOCK_EIB_EXECUTEPROCEDURE: " + SizeText(r.Size() - nOffset) + " bytes after the last segment");
    return b;
}

// ---------------------------------------------------------------------------------------------------
// Requests of ETS2

namespace
{
// The text after the head runs to the first zero or the block's end.
constexpr auto kLayoutCreateDevice =
    BlockLayout("BLOCK_CDI_CREATEDEVICE", BLOCK_CDI_CREATEDEVICE::kSize, TEnumGroesse::AtLeast,
                Field(0, &BLOCK_CDI_CREATEDEVICE::lDeviceId), Field(12, &BLOCK_CDI_CREATEDEVICE::lMode));
} // namespace

// The text is appended directly behind the fixed part, with one zero after it. An empty text still
// adds that zero, so the block is kSize + 1 bytes long.
std::vector<std::uint8_t> BLOCK_CDI_CREATEDEVICE::Encode() const
{
    TBlockWriter w = WriteBlock(*this, kLayoutCreateDevice);
    w.AppendBytes(reinterpret_cast<const std::uint8_t*>(sText.data()), sText.str().size());
    w.AppendZeros(1);
    return w.Take();
}

BLOCK_CDI_CREATEDEVICE BLOCK_CDI_CREATEDEVICE::Decode(const TBlockReader& r)
{
    BLOCK_CDI_CREATEDEVICE b = ReadBlock<BLOCK_CDI_CREATEDEVICE>(r, kLayoutCreateDevice);
    // 16 is where Encode's text begins, so this number must stay equal to kSize. A block of just
    // 16 bytes has no text and gives an empty one.
    b.sText = r.TextToEnd(16);
    return b;
}

namespace
{
// One layout, the size given by the request kind.
constexpr auto kLayoutCdiDevice =
    BlockLayout("BLOCK_CDI_DEVICE", 4, TEnumGroesse::AtLeast, Field(0, &BLOCK_CDI_DEVICE::lDeviceId));
} // namespace

// Several requests share this content but differ in size, so the caller passes the size. It has to
// be at least 4, the room that the device id takes.
std::vector<std::uint8_t> BLOCK_CDI_DEVICE::Encode(std::size_t nSize) const
{
    // A local copy, because the shared layout is constexpr and its size cannot be changed in
    // place.
    auto layout = kLayoutCdiDevice;
    layout.nSize = nSize;
    return WriteBlock(*this, layout).Take();
}

BLOCK_CDI_DEVICE BLOCK_CDI_DEVICE::Decode(const TBlockReader& r, std::size_t nMinSize)
{
    // The larger of the two limits applies, so the id is covered even when the caller's minimum is
    // 0, as CdiRequestMinSize returns for FKT_CdiCheckDevice: max(0, 4) = 4.
    return ReadBlock<BLOCK_CDI_DEVICE>(r, kLayoutCdiDevice.ReadingAtLeast(std::max(nMinSize, kLayoutCdiDevice.nSize)));
}

// Shared by the export, import, edit object and print requests in g_Requests, so a change of its
// size or fields affects all four.
ETS2_FIXED_BLOCK(BLOCK_CDI_WORD_ID, AtLeast, Field(0, &BLOCK_CDI_WORD_ID::wValue), Field(2, &BLOCK_CDI_WORD_ID::lId))

ETS2_FIXED_BLOCK(BLOCK_CDI_LINK, AtLeast, Field(0, &BLOCK_CDI_LINK::wValue0), Field(2, &BLOCK_CDI_LINK::lDeviceId),
                 Field(6, &BLOCK_CDI_LINK::wValue6), Field(8, &BLOCK_CDI_LINK::lSubGroupId))

ETS2_FIXED_BLOCK(BLOCK_CDI_COPYDEVICE, AtLeast, Field(0, &BLOCK_CDI_COPYDEVICE::wValue),
                 Field(2, &BLOCK_CDI_COPYDEVICE::lNewDeviceId), Field(6, &BLOCK_CDI_COPYDEVICE::lSourceDeviceId),
                 Field(10, &BLOCK_CDI_COPYDEVICE::wFlag))

ETS2_FIXED_BLOCK(BLOCK_CDI_DORECONSTRUCT, AtLeast, Field(0, &BLOCK_CDI_DORECONSTRUCT::wValue),
                 Field(2, &BLOCK_CDI_DORECONSTRUCT::lDeviceId), Field(8, &BLOCK_CDI_DORECONSTRUCT::lValue8),
                 Field(16, &BLOCK_CDI_DORECONSTRUCT::lMode),
                 TextField(20, &BLOCK_CDI_DORECONSTRUCT::sPath, BLOCK_CDI_DORECONSTRUCT::kPathSize))

ETS2_FIXED_BLOCK(BLOCK_CDI_EXPORT_FILES, Exactly,
                 TextField(0, &BLOCK_CDI_EXPORT_FILES::sFiles, BLOCK_CDI_EXPORT_FILES::kSize))

} // namespace EtsBridge
