// Ets2Protocol: names, codes and the explicit little-endian block codecs of the ETS2 link protocol.
#include "Ets2Protocol.h"

#include "CrossProcessConnection.h"
#include "Messages.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace EtsBridge
{

AnsiString Ets2ConnectMessageName(const AnsiString& sModulName)
{
    return AnsiString(ETS2_CONNECT_MESSAGE_PREFIX) + sModulName;
}

UINT DeclareEts2WindowMessages(const AnsiString& sModulName)
{
    const UINT nConnect = RegisterWindowMessage(Ets2ConnectMessageName(sModulName));
    for (UINT nMsg : {WM_USER_SV_ALIVE, WM_USER_SV_ACK, WM_USER_SV_STOP, WM_USER_CL_RETURN, WM_USER_CL_STOP, nConnect})
        CrossProcessDeclareWindowParam(nMsg);
    return nConnect;
}

namespace
{
struct TFktEntry
{
    unsigned int nFkt;
    const char* sName;
    std::size_t nRequestMin; // requests of ETS2 only
};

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

const TFktEntry* FindRequest(unsigned int nFkt)
{
    for (const auto& e : g_Requests)
        if (e.nFkt == nFkt)
            return &e;
    return nullptr;
}

AnsiString SizeText(std::size_t n)
{
    return AnsiString(std::to_string(n));
}
} // namespace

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

std::size_t CdiRequestMinSize(unsigned int nFkt)
{
    const TFktEntry* p = FindRequest(nFkt);
    return p ? p->nRequestMin : 0;
}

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

void TBlockWriter::SetU16(std::size_t nOffset, std::uint16_t v)
{
    Check(nOffset, 2);
    m_Data[nOffset] = static_cast<std::uint8_t>(v);
    m_Data[nOffset + 1] = static_cast<std::uint8_t>(v >> 8);
}

void TBlockWriter::SetU32(std::size_t nOffset, std::uint32_t v)
{
    Check(nOffset, 4);
    for (int i = 0; i < 4; ++i)
        m_Data[nOffset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void TBlockWriter::SetText(std::size_t nOffset, std::size_t nField, const AnsiString& s)
{
    Check(nOffset, nField);
    if (nField == 0)
        return;
    const std::size_t n = std::min<std::size_t>(s.str().size(), nField - 1);
    std::fill(m_Data.begin() + nOffset, m_Data.begin() + nOffset + nField, 0);
    std::memcpy(m_Data.data() + nOffset, s.data(), n);
}

void TBlockWriter::SetBytes(std::size_t nOffset, const std::uint8_t* p, std::size_t n)
{
    Check(nOffset, n);
    if (n)
        std::memcpy(m_Data.data() + nOffset, p, n);
}

void TBlockWriter::AppendBytes(const std::uint8_t* p, std::size_t n)
{
    if (n)
        m_Data.insert(m_Data.end(), p, p + n);
}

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

void TBlockReader::Check(std::size_t nOffset, std::size_t n) const
{
    if (nOffset > m_nSize || n > m_nSize - nOffset)
        throw E_Ets2Block(AnsiString(m_sBlock) + ": field at offset " + SizeText(nOffset) + " (" + SizeText(n)
                          + " bytes) past the block's end (" + SizeText(m_nSize) + " bytes)");
}

void TBlockReader::RequireAtLeast(std::size_t nMin) const
{
    if (m_nSize < nMin)
        throw E_Ets2Block(AnsiString(m_sBlock) + ": " + SizeText(m_nSize) + " bytes, expected " + SizeText(nMin)
                          + " at least");
}

void TBlockReader::RequireExactly(std::size_t n) const
{
    if (m_nSize != n)
        throw E_Ets2Block(AnsiString(m_sBlock) + ": " + SizeText(m_nSize) + " bytes, expected " + SizeText(n));
}

std::uint8_t TBlockReader::U8(std::size_t nOffset) const
{
    Check(nOffset, 1);
    return m_p[nOffset];
}

std::uint16_t TBlockReader::U16(std::size_t nOffset) const
{
    Check(nOffset, 2);
    return static_cast<std::uint16_t>(m_p[nOffset] | (m_p[nOffset + 1] << 8));
}

std::uint32_t TBlockReader::U32(std::size_t nOffset) const
{
    Check(nOffset, 4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | m_p[nOffset + i];
    return v;
}

AnsiString TBlockReader::Text(std::size_t nOffset, std::size_t nField) const
{
    Check(nOffset, nField);
    const std::uint8_t* p = m_p + nOffset;
    const void* pZero = nField ? std::memchr(p, 0, nField) : nullptr;
    const std::size_t n = pZero ? static_cast<const std::uint8_t*>(pZero) - p : nField;
    return AnsiString(std::string(reinterpret_cast<const char*>(p), n));
}

AnsiString TBlockReader::TextToEnd(std::size_t nOffset) const
{
    Check(nOffset, 0);
    return Text(nOffset, m_nSize - nOffset);
}

const std::uint8_t* TBlockReader::Bytes(std::size_t nOffset, std::size_t n) const
{
    Check(nOffset, n);
    return m_p + nOffset;
}

// ---------------------------------------------------------------------------------------------------
// ETS2 identification

std::vector<std::uint8_t> BLOCK_ETSINFO::Encode(const tagETSINFO& info)
{
    TBlockWriter w(kSize, "BLOCK_ETSINFO");
    w.SetU32(0, info.dwEtsVersion);
    w.SetU16(4, static_cast<WORD>(info.dwInfo1));
    w.SetU16(6, static_cast<WORD>(info.dwInfo2));
    w.SetBytes(8, info.abFurther.data(), 24);
    w.SetU32(32, info.dwVersionMS);
    w.SetU32(36, info.dwVersionLS);
    w.SetText(40, kPathSize, info.sEtsWorkDir);
    w.SetText(300, kPathSize, info.sModulName);
    w.SetText(560, kPathSize, info.sDllWorkDir);
    w.SetBytes(820, info.abFurther.data() + 24, 16);
    return w.Take();
}

tagETSINFO BLOCK_ETSINFO::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    tagETSINFO info;
    info.dwEtsVersion = r.U32(0);
    info.dwInfo1 = r.U16(4);
    info.dwInfo2 = r.U16(6);
    std::memcpy(info.abFurther.data(), r.Bytes(8, 24), 24);
    info.dwVersionMS = r.U32(32);
    info.dwVersionLS = r.U32(36);
    info.sEtsWorkDir = r.Text(40, kPathSize);
    info.sModulName = r.Text(300, kPathSize);
    info.sDllWorkDir = r.Text(560, kPathSize);
    std::memcpy(info.abFurther.data() + 24, r.Bytes(820, 16), 16);
    return info;
}

// ---------------------------------------------------------------------------------------------------
// Project records

std::vector<std::uint8_t> BLOCK_DAL_REQUEST::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_DAL_REQUEST");
    w.SetU16(0, wMode);
    w.SetI32(2, lId);
    w.SetI32(6, lFilter1);
    w.SetI32(10, lFilter2);
    w.SetI32(14, lFilter3);
    w.SetI32(18, lFilter4);
    w.SetU16(22, wRecordSize);
    return w.Take();
}

BLOCK_DAL_REQUEST BLOCK_DAL_REQUEST::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_DAL_REQUEST b;
    b.wMode = r.U16(0);
    b.lId = r.I32(2);
    b.lFilter1 = r.I32(6);
    b.lFilter2 = r.I32(10);
    b.lFilter3 = r.I32(14);
    b.lFilter4 = r.I32(18);
    b.wRecordSize = r.U16(22);
    return b;
}

void DAL_PROJECT::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lProjectId);
    w.SetText(b + 18, 256, sProjectName);
}

void DAL_PROJECT::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lProjectId = r.I32(b + 2);
    sProjectName = r.Text(b + 18, 256);
}

void DAL_AREA::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lAreaId);
    w.SetI32(b + 6, lProjectId);
    w.SetText(b + 10, 100, sName);
    w.SetU16(b + 110, wAreaNumber);
}

void DAL_AREA::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lAreaId = r.I32(b + 2);
    lProjectId = r.I32(b + 6);
    sName = r.Text(b + 10, 100);
    wAreaNumber = r.U16(b + 110);
}

void DAL_LINE::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lLineId);
    w.SetI32(b + 6, lAreaId);
    w.SetText(b + 10, 100, sName);
    w.SetU16(b + 110, wLineNumber);
}

void DAL_LINE::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lLineId = r.I32(b + 2);
    lAreaId = r.I32(b + 6);
    sName = r.Text(b + 10, 100);
    wLineNumber = r.U16(b + 110);
}

void DAL_DEVICE::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lDeviceId);
    w.SetI32(b + 6, lLineId);
    w.SetI32(b + 14, lProjectId);
    w.SetI32(b + 22, lProductId);
    w.SetU32(b + 30, dwDeviceAddress);
    w.SetText(b + 34, 164, sDescription);
    w.SetText(b + 198, 256, sName);
}

void DAL_DEVICE::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lDeviceId = r.I32(b + 2);
    lLineId = r.I32(b + 6);
    lProjectId = r.I32(b + 14);
    lProductId = r.I32(b + 22);
    dwDeviceAddress = r.U32(b + 30);
    sDescription = r.Text(b + 34, 164);
    sName = r.Text(b + 198, 256);
}

void DAL_DEVICE_OBJECT::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lDeviceId);
    w.SetU16(b + 8, wReadFlag);
    w.SetU16(b + 10, wWriteFlag);
    w.SetU16(b + 12, wCommFlag);
    w.SetU16(b + 14, wTransFlag);
    w.SetText(b + 16, 1000, sGroupAddress3);
    w.SetI32(b + 1016, lDeviceObjectId);
    w.SetI32(b + 1020, lCommObjectId);
    w.SetU16(b + 1024, wObjectNumber);
    w.SetU16(b + 1026, wSizeCode);
    w.SetText(b + 1028, 1102, sGroupAddress2);
    w.SetU16(b + 2130, wUpdateFlag);
}

void DAL_DEVICE_OBJECT::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lDeviceId = r.I32(b + 2);
    wReadFlag = r.U16(b + 8);
    wWriteFlag = r.U16(b + 10);
    wCommFlag = r.U16(b + 12);
    wTransFlag = r.U16(b + 14);
    sGroupAddress3 = r.Text(b + 16, 1000);
    lDeviceObjectId = r.I32(b + 1016);
    lCommObjectId = r.I32(b + 1020);
    wObjectNumber = r.U16(b + 1024);
    wSizeCode = r.U16(b + 1026);
    sGroupAddress2 = r.Text(b + 1028, 1102);
    wUpdateFlag = r.U16(b + 2130);
}

void DAL_DEVICE_PARAM::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lDeviceId);
    w.SetI32(b + 6, lDeviceParamId);
    w.SetI32(b + 10, lParameterId);
    w.SetI32(b + 18, lValue);
}

void DAL_DEVICE_PARAM::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lDeviceId = r.I32(b + 2);
    lDeviceParamId = r.I32(b + 6);
    lParameterId = r.I32(b + 10);
    lValue = r.I32(b + 18);
}

void DAL_PARAMETER::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lParameterId);
    w.SetText(b + 12, 256, sName);
}

void DAL_PARAMETER::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lParameterId = r.I32(b + 2);
    sName = r.Text(b + 12, 256);
}

void DAL_COMM_OBJECT::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetText(b + 6, 100, sObjectName);
    w.SetText(b + 106, 114, sFunctionText);
    w.SetI32(b + 220, lParamValue);
    w.SetI32(b + 224, lCommObjectId);
    w.SetI32(b + 228, lParameterRef);
}

void DAL_COMM_OBJECT::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    sObjectName = r.Text(b + 6, 100);
    sFunctionText = r.Text(b + 106, 114);
    lParamValue = r.I32(b + 220);
    lCommObjectId = r.I32(b + 224);
    lParameterRef = r.I32(b + 228);
}

void DAL_SUB_TO_OBJECT::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lLinkId);
    w.SetI32(b + 6, lSubGroupId);
    w.SetI32(b + 10, lDeviceObjectId);
    w.SetI16(b + 14, nSendFlag);
}

void DAL_SUB_TO_OBJECT::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lLinkId = r.I32(b + 2);
    lSubGroupId = r.I32(b + 6);
    lDeviceObjectId = r.I32(b + 10);
    nSendFlag = r.I16(b + 14);
}

void DAL_MAINGROUP::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lMainGroupId);
    w.SetI32(b + 6, lProjectId);
    w.SetText(b + 10, 100, sName);
    w.SetI32(b + 110, lMainGroupNumber);
}

void DAL_MAINGROUP::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lMainGroupId = r.I32(b + 2);
    lProjectId = r.I32(b + 6);
    sName = r.Text(b + 10, 100);
    lMainGroupNumber = r.I32(b + 110);
}

void DAL_MIDDLEGROUP::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lMiddleGroupId);
    w.SetI32(b + 6, lMainGroupId);
    w.SetText(b + 10, 100, sName);
    w.SetI32(b + 110, lMiddleGroupNumber);
}

void DAL_MIDDLEGROUP::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lMiddleGroupId = r.I32(b + 2);
    lMainGroupId = r.I32(b + 6);
    sName = r.Text(b + 10, 100);
    lMiddleGroupNumber = r.I32(b + 110);
}

void DAL_SUBGROUP::Write(TBlockWriter& w, std::size_t b) const
{
    w.SetU16(b + 0, wSize);
    w.SetI32(b + 2, lMiddleGroupId);
    w.SetI32(b + 6, lSubGroupId);
    w.SetText(b + 10, 100, sName);
    w.SetI32(b + 112, lSubGroupNumber);
    w.SetI32(b + 116, lSizeCode);
}

void DAL_SUBGROUP::Read(const TBlockReader& r, std::size_t b)
{
    wSize = r.U16(b + 0);
    lMiddleGroupId = r.I32(b + 2);
    lSubGroupId = r.I32(b + 6);
    sName = r.Text(b + 10, 100);
    lSubGroupNumber = r.I32(b + 112);
    lSizeCode = r.I32(b + 116);
}

// ---------------------------------------------------------------------------------------------------
// Blob

std::vector<std::uint8_t> BLOCK_BLOB::Encode() const
{
    TBlockWriter w(kHeadSize, "BLOCK_BLOB");
    w.SetI32(0, lDeviceId);
    w.SetU32(4, static_cast<std::uint32_t>(Data.size()));
    w.AppendBytes(Data.data(), Data.size());
    return w.Take();
}

BLOCK_BLOB BLOCK_BLOB::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kHeadSize);
    BLOCK_BLOB b;
    b.lDeviceId = r.I32(0);
    const std::uint32_t n = r.U32(4);
    if (r.Size() - kHeadSize != n)
        throw E_Ets2Block("BLOCK_BLOB: size field " + SizeText(n) + ", but " + SizeText(r.Size() - kHeadSize)
                          + " data bytes");
    const std::uint8_t* p = r.Bytes(kHeadSize, n);
    b.Data.assign(p, p + n);
    return b;
}

std::vector<std::uint8_t> BLOCK_DEVICE_ID::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_DEVICE_ID");
    w.SetI32(0, lDeviceId);
    return w.Take();
}

BLOCK_DEVICE_ID BLOCK_DEVICE_ID::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(4);
    BLOCK_DEVICE_ID b;
    b.lDeviceId = r.I32(0);
    return b;
}

// ---------------------------------------------------------------------------------------------------
// Co... and Sql...

std::vector<std::uint8_t> BLOCK_CO_RETURN::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_RETURN");
    w.SetI16(0, nReturn);
    return w.Take();
}

BLOCK_CO_RETURN BLOCK_CO_RETURN::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_RETURN b;
    b.nReturn = r.I16(0);
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_SETPARAM::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_SETPARAM");
    w.SetI32(0, lDeviceParamId);
    w.SetI32(4, lValue);
    w.SetI32(8, bFlag1 ? 1 : 0);
    w.SetI32(12, bFlag2 ? 1 : 0);
    return w.Take();
}

BLOCK_CO_SETPARAM BLOCK_CO_SETPARAM::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_SETPARAM b;
    b.lDeviceParamId = r.I32(0);
    b.lValue = r.I32(4);
    b.bFlag1 = r.I32(8) != 0;
    b.bFlag2 = r.I32(12) != 0;
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_LINK::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_LINK");
    w.SetI32(0, lDeviceObjectId);
    w.SetI32(4, lSubGroupId);
    w.SetI16(8, nPosition);
    w.SetI32(12, bFlag1 ? 1 : 0);
    w.SetI32(16, bFlag2 ? 1 : 0);
    w.SetI32(20, bFlag3 ? 1 : 0);
    return w.Take();
}

BLOCK_CO_LINK BLOCK_CO_LINK::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_LINK b;
    b.lDeviceObjectId = r.I32(0);
    b.lSubGroupId = r.I32(4);
    b.nPosition = r.I16(8);
    b.bFlag1 = r.I32(12) != 0;
    b.bFlag2 = r.I32(16) != 0;
    b.bFlag3 = r.I32(20) != 0;
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_UNLINK::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_UNLINK");
    w.SetI32(0, lDeviceObjectId);
    w.SetI32(4, lSubGroupId);
    w.SetU8(8, bFlag ? 1 : 0);
    return w.Take();
}

BLOCK_CO_UNLINK BLOCK_CO_UNLINK::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_UNLINK b;
    b.lDeviceObjectId = r.I32(0);
    b.lSubGroupId = r.I32(4);
    b.bFlag = r.U8(8) != 0;
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_CREATEGROUPADDRESS::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_CREATEGROUPADDRESS");
    w.SetI32(0, lDeviceId);
    w.SetI16(4, nMain);
    w.SetI16(6, nMiddle);
    w.SetI16(8, nSub);
    w.SetText(12, kNameSize, sName);
    return w.Take();
}

BLOCK_CO_CREATEGROUPADDRESS BLOCK_CO_CREATEGROUPADDRESS::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_CREATEGROUPADDRESS b;
    b.lDeviceId = r.I32(0);
    b.nMain = r.I16(4);
    b.nMiddle = r.I16(6);
    b.nSub = r.I16(8);
    b.sName = r.Text(12, kNameSize);
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_SUBGROUP::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_SUBGROUP");
    w.SetI32(0, lSubGroupId);
    return w.Take();
}

BLOCK_CO_SUBGROUP BLOCK_CO_SUBGROUP::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_SUBGROUP b;
    b.lSubGroupId = r.I32(0);
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_METER_OPEN::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_METER_OPEN");
    w.SetU32(0, dwParent);
    w.SetI32(4, lKind);
    return w.Take();
}

BLOCK_CO_METER_OPEN BLOCK_CO_METER_OPEN::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_METER_OPEN b;
    b.dwParent = r.U32(0);
    b.lKind = r.I32(4);
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_METER::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_METER");
    w.SetI32(0, lMeter);
    return w.Take();
}

BLOCK_CO_METER BLOCK_CO_METER::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_METER b;
    b.lMeter = r.I32(0);
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_METER_CALL::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CO_METER_CALL");
    w.SetI32(0, lMeter);
    w.SetI32(4, lValue);
    return w.Take();
}

BLOCK_CO_METER_CALL BLOCK_CO_METER_CALL::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CO_METER_CALL b;
    b.lMeter = r.I32(0);
    b.lValue = r.I32(4);
    return b;
}

std::vector<std::uint8_t> BLOCK_CO_TEXT::Encode() const
{
    TBlockWriter w(kHeadSize, "BLOCK_CO_TEXT");
    w.SetU16(0, wValue);
    w.SetI32(4, lId);
    std::size_t nEmpty = 0;
    for (int i = 0; i < kTexts; ++i)
    {
        const std::string& s = Texts[i].str();
        // A text ends at its first zero byte on the wire.
        const std::size_t n = std::min(s.size(), std::strlen(s.c_str()));
        w.SetU32(24 + 4 * i, n ? static_cast<std::uint32_t>(n + 1) : 0);
        if (n)
        {
            w.AppendBytes(reinterpret_cast<const std::uint8_t*>(s.data()), n);
            w.AppendZeros(1);
        }
        else
            ++nEmpty;
    }
    w.AppendZeros(nEmpty);
    return w.Take();
}

BLOCK_CO_TEXT BLOCK_CO_TEXT::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kHeadSize);
    BLOCK_CO_TEXT b;
    b.wValue = r.U16(0);
    b.lId = r.I32(4);
    std::size_t nOffset = kHeadSize;
    for (int i = 0; i < kTexts; ++i)
    {
        const std::uint32_t n = r.U32(24 + 4 * i);
        if (n == 0)
            continue;
        if (nOffset > r.Size() || n > r.Size() - nOffset)
            throw E_Ets2Block("BLOCK_CO_TEXT: text " + SizeText(i) + " of " + SizeText(n) + " bytes past the block's end ("
                              + SizeText(r.Size()) + " bytes)");
        b.Texts[i] = r.Text(nOffset, n);
        nOffset += n;
    }
    return b;
}

std::vector<std::uint8_t> BLOCK_SQL_FLAG::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_SQL_FLAG");
    w.SetI32(0, lId);
    w.SetI32(4, bValue ? 1 : 0);
    return w.Take();
}

BLOCK_SQL_FLAG BLOCK_SQL_FLAG::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_SQL_FLAG b;
    b.lId = r.I32(0);
    b.bValue = r.I32(4) != 0;
    return b;
}

// ---------------------------------------------------------------------------------------------------
// Bus calls

std::vector<std::uint8_t> BLOCK_EIB_RETURN::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_EIB_RETURN");
    w.SetI16(0, nResult);
    return w.Take();
}

BLOCK_EIB_RETURN BLOCK_EIB_RETURN::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_EIB_RETURN b;
    b.nResult = r.I16(0);
    return b;
}

std::vector<std::uint8_t> BLOCK_EIB_ARGS::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_EIB_ARGS");
    if (bWide)
    {
        w.SetU32(0, dwValue1);
        w.SetU32(4, dwValue2);
        w.SetU32(8, dwValue3);
    }
    else
    {
        w.SetU16(0, static_cast<WORD>(dwValue1));
        w.SetU16(4, static_cast<WORD>(dwValue2));
        w.SetU16(8, static_cast<WORD>(dwValue3));
    }
    return w.Take();
}

BLOCK_EIB_ARGS BLOCK_EIB_ARGS::Decode(const TBlockReader& r, bool bWide)
{
    r.RequireExactly(kSize);
    BLOCK_EIB_ARGS b;
    b.bWide = bWide;
    b.dwValue1 = bWide ? r.U32(0) : r.U16(0);
    b.dwValue2 = bWide ? r.U32(4) : r.U16(4);
    b.dwValue3 = bWide ? r.U32(8) : r.U16(8);
    return b;
}

std::vector<std::uint8_t> BLOCK_EIBGETROMMASK::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_EIBGETROMMASK");
    w.SetU16(0, wMaskVersion);
    w.SetI16(2, nResult);
    return w.Take();
}

BLOCK_EIBGETROMMASK BLOCK_EIBGETROMMASK::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_EIBGETROMMASK b;
    b.wMaskVersion = r.U16(0);
    b.nResult = r.I16(2);
    return b;
}

std::vector<std::uint8_t> BLOCK_EIB_READMEMBLOCK::Encode() const
{
    TBlockWriter w(kHeadSize, "BLOCK_EIB_READMEMBLOCK");
    w.SetU16(0, wBufferStart);
    w.SetU16(2, wMemStart);
    w.SetU16(4, wMemEnd);
    w.SetI16(6, nResult);
    w.AppendBytes(Data.data(), Data.size());
    return w.Take();
}

BLOCK_EIB_READMEMBLOCK BLOCK_EIB_READMEMBLOCK::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kHeadSize);
    BLOCK_EIB_READMEMBLOCK b;
    b.wBufferStart = r.U16(0);
    b.wMemStart = r.U16(2);
    b.wMemEnd = r.U16(4);
    b.nResult = r.I16(6);
    const std::uint8_t* p = r.Bytes(kHeadSize, r.Size() - kHeadSize);
    b.Data.assign(p, p + (r.Size() - kHeadSize));
    return b;
}

std::vector<std::uint8_t> BLOCK_EIB_READUSERMEMBLOCK::Encode() const
{
    TBlockWriter w(kHeadSize, "BLOCK_EIB_READUSERMEMBLOCK");
    w.SetU32(0, dwImageBase);
    w.SetU32(4, dwMemStart);
    w.SetU32(8, dwMemEnd);
    w.SetI16(12, nResult);
    w.AppendBytes(Data.data(), Data.size());
    return w.Take();
}

BLOCK_EIB_READUSERMEMBLOCK BLOCK_EIB_READUSERMEMBLOCK::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kHeadSize);
    BLOCK_EIB_READUSERMEMBLOCK b;
    b.dwImageBase = r.U32(0);
    b.dwMemStart = r.U32(4);
    b.dwMemEnd = r.U32(8);
    b.nResult = r.I16(12);
    const std::uint8_t* p = r.Bytes(kHeadSize, r.Size() - kHeadSize);
    b.Data.assign(p, p + (r.Size() - kHeadSize));
    return b;
}

std::vector<std::uint8_t> BLOCK_EIB_WRITEMEM::Encode() const
{
    if (dwMemEnd < dwMemStart)
        throw E_Ets2Block(bWide ? "dwMemEnd < dwMemStart" : "wMemEnd < wMemStart");
    const std::size_t n = static_cast<std::size_t>(dwMemEnd) - dwMemStart + 1;
    if (Data.size() != n || Mask.size() != n)
        throw E_Ets2Block("BLOCK_EIB_WRITEMEM: " + SizeText(Data.size()) + " data and " + SizeText(Mask.size())
                          + " mask bytes for " + SizeText(n) + " addresses");
    const std::size_t nHead = bWide ? 12 : 6;
    TBlockWriter w(nHead, "BLOCK_EIB_WRITEMEM");
    if (bWide)
    {
        w.SetU32(0, dwMemStart);
        w.SetU32(4, dwMemStart);
        w.SetU32(8, dwMemEnd);
    }
    else
    {
        w.SetU16(0, static_cast<WORD>(dwMemStart));
        w.SetU16(2, static_cast<WORD>(dwMemStart));
        w.SetU16(4, static_cast<WORD>(dwMemEnd));
    }
    w.AppendBytes(Data.data(), n);
    w.AppendBytes(Mask.data(), n);
    return w.Take();
}

BLOCK_EIB_WRITEMEM BLOCK_EIB_WRITEMEM::Decode(const TBlockReader& r, bool bWide)
{
    const std::size_t nHead = bWide ? 12 : 6;
    r.RequireAtLeast(nHead);
    BLOCK_EIB_WRITEMEM b;
    b.bWide = bWide;
    b.dwMemStart = bWide ? r.U32(0) : r.U16(0);
    b.dwMemEnd = bWide ? r.U32(8) : r.U16(4);
    if (b.dwMemEnd < b.dwMemStart)
        throw E_Ets2Block(bWide ? "dwMemEnd < dwMemStart" : "wMemEnd < wMemStart");
    const std::size_t n = static_cast<std::size_t>(b.dwMemEnd) - b.dwMemStart + 1;
    if ((r.Size() - nHead) / 2 != n || (r.Size() - nHead) % 2 != 0)
        throw E_Ets2Block("BLOCK_EIB_WRITEMEM: " + SizeText(r.Size()) + " bytes, expected " + SizeText(nHead + 2 * n));
    const std::uint8_t* pData = r.Bytes(nHead, n);
    const std::uint8_t* pMask = r.Bytes(nHead + n, n);
    b.Data.assign(pData, pData + n);
    b.Mask.assign(pMask, pMask + n);
    return b;
}

std::vector<std::uint8_t> BLOCK_CDI_DOWNLOAD2::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CDI_DOWNLOAD2");
    w.SetU16(0, wWndSupport);
    w.SetI32(2, lDeviceId);
    w.SetU16(6, wNewPhysAddr);
    w.SetU16(8, wOldPhysAddr);
    w.SetBytes(10, Prog.abData.data(), Prog.abData.size());
    w.SetU16(22, wMode);
    return w.Take();
}

BLOCK_CDI_DOWNLOAD2 BLOCK_CDI_DOWNLOAD2::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kSize);
    BLOCK_CDI_DOWNLOAD2 b;
    b.wWndSupport = r.U16(0);
    b.lDeviceId = r.I32(2);
    b.wNewPhysAddr = r.U16(6);
    b.wOldPhysAddr = r.U16(8);
    std::memcpy(b.Prog.abData.data(), r.Bytes(10, 12), 12);
    b.wMode = r.U16(22);
    return b;
}

std::vector<std::uint8_t> BLOCK_EIB_EXECUTEPROCEDURE::Encode(WORD wWndSupport, WORD wPa, WORD wLocal,
                                                             const EIB_PROCEDURE* pProc, std::size_t nMaxRecords,
                                                             const _EIB_DOWNLOAD_IMAGE_SEGMENT* pSegment)
{
    if (!pProc || nMaxRecords < 2 || pProc[1].abRecord[0] != ADM1_Connect)
        throw E_Ets2Block("*lpByte != ADM1_Connect");
    // Record 0 is the header, record 1 the connect command; the end record is looked for after them.
    std::size_t nRecords = 2;
    while (nRecords < nMaxRecords && pProc[nRecords].abRecord[0] != ADM1_End)
        ++nRecords;
    if (nRecords == nMaxRecords)
        throw E_Ets2Block("EIB_PROCEDURE: no end record (0xFF) within " + SizeText(nMaxRecords) + " records");
    ++nRecords; // the end record belongs to the procedure

    TBlockWriter w(kHeadSize, "BLOCK_EIB_EXECUTEPROCEDURE");
    w.SetU16(0, wWndSupport);
    w.SetU16(2, wPa);
    w.SetU16(4, wLocal);
    w.SetU32(6, static_cast<std::uint32_t>(nRecords * 16));
    for (std::size_t i = 0; i < nRecords; ++i)
        w.AppendBytes(pProc[i].abRecord.data(), 16);

    for (const _EIB_DOWNLOAD_IMAGE_SEGMENT* s = pSegment; s; s = s->pNext)
    {
        if (s->dwEnd < s->dwStart)
            throw E_Ets2Block("_EIB_DOWNLOAD_IMAGE_SEGMENT: dwEnd < dwStart");
        const std::size_t n = static_cast<std::size_t>(s->dwEnd) - s->dwStart + 1;
        if (!s->pData || !s->pMask)
            throw E_Ets2Block("_EIB_DOWNLOAD_IMAGE_SEGMENT: no data or mask bytes");
        TBlockWriter rec(EIB_SEGMENT_RECORD_SIZE, "_EIB_DOWNLOAD_IMAGE_SEGMENT");
        rec.SetU32(0, s->pNext ? 1 : 0);
        rec.SetU16(4, s->wKind);
        rec.SetU16(6, s->wWord1);
        rec.SetU16(8, s->wWord2);
        rec.SetU32(10, s->dwStart);
        rec.SetU32(14, s->dwEnd);
        w.AppendBytes(rec.Data().data(), rec.Size());
        w.AppendBytes(s->pData, n);
        w.AppendBytes(s->pMask, n);
    }
    return w.Take();
}

BLOCK_EIB_EXECUTEPROCEDURE BLOCK_EIB_EXECUTEPROCEDURE::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kHeadSize);
    BLOCK_EIB_EXECUTEPROCEDURE b;
    b.wWndSupport = r.U16(0);
    b.wPa = r.U16(2);
    b.wLocal = r.U16(4);
    const std::uint32_t nLen = r.U32(6);
    if (nLen % 16 != 0 || nLen < 32)
        throw E_Ets2Block("BLOCK_EIB_EXECUTEPROCEDURE: procedure length " + SizeText(nLen) + " is no multiple of 16 records");
    const std::uint8_t* p = r.Bytes(kHeadSize, nLen);
    for (std::size_t i = 0; i < nLen / 16; ++i)
    {
        EIB_PROCEDURE rec;
        std::memcpy(rec.abRecord.data(), p + 16 * i, 16);
        b.Procedure.push_back(rec);
    }
    if (b.Procedure[1].abRecord[0] != ADM1_Connect)
        throw E_Ets2Block("*lpByte != ADM1_Connect");
    if (b.Procedure.back().abRecord[0] != ADM1_End)
        throw E_Ets2Block("BLOCK_EIB_EXECUTEPROCEDURE: the procedure does not end with 0xFF");

    std::size_t nOffset = kHeadSize + nLen;
    bool bMore = nOffset < r.Size();
    while (bMore)
    {
        TEibProcedureSegment s;
        const std::uint32_t nNext = r.U32(nOffset);
        s.wKind = r.U16(nOffset + 4);
        s.wWord1 = r.U16(nOffset + 6);
        s.wWord2 = r.U16(nOffset + 8);
        s.dwStart = r.U32(nOffset + 10);
        s.dwEnd = r.U32(nOffset + 14);
        if (s.dwEnd < s.dwStart)
            throw E_Ets2Block("_EIB_DOWNLOAD_IMAGE_SEGMENT: dwEnd < dwStart");
        const std::size_t n = static_cast<std::size_t>(s.dwEnd) - s.dwStart + 1;
        nOffset += EIB_SEGMENT_RECORD_SIZE;
        const std::uint8_t* pData = r.Bytes(nOffset, n);
        const std::uint8_t* pMask = r.Bytes(nOffset + n, n);
        s.Data.assign(pData, pData + n);
        s.Mask.assign(pMask, pMask + n);
        nOffset += 2 * n;
        b.Segments.push_back(std::move(s));
        bMore = nNext != 0;
    }
    if (nOffset != r.Size())
        throw E_Ets2Block("BLOCK_EIB_EXECUTEPROCEDURE: " + SizeText(r.Size() - nOffset) + " bytes after the last segment");
    return b;
}

// ---------------------------------------------------------------------------------------------------
// Requests of ETS2

std::vector<std::uint8_t> BLOCK_CDI_CREATEDEVICE::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CDI_CREATEDEVICE");
    w.SetI32(0, lDeviceId);
    w.SetI32(12, lMode);
    w.AppendBytes(reinterpret_cast<const std::uint8_t*>(sText.data()), sText.str().size());
    w.AppendZeros(1);
    return w.Take();
}

BLOCK_CDI_CREATEDEVICE BLOCK_CDI_CREATEDEVICE::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kSize);
    BLOCK_CDI_CREATEDEVICE b;
    b.lDeviceId = r.I32(0);
    b.lMode = r.I32(12);
    b.sText = r.TextToEnd(16);
    return b;
}

std::vector<std::uint8_t> BLOCK_CDI_DEVICE::Encode(std::size_t nSize) const
{
    TBlockWriter w(nSize, "BLOCK_CDI_DEVICE");
    w.SetI32(0, lDeviceId);
    return w.Take();
}

BLOCK_CDI_DEVICE BLOCK_CDI_DEVICE::Decode(const TBlockReader& r, std::size_t nMinSize)
{
    r.RequireAtLeast(std::max<std::size_t>(nMinSize, 4));
    BLOCK_CDI_DEVICE b;
    b.lDeviceId = r.I32(0);
    return b;
}

std::vector<std::uint8_t> BLOCK_CDI_WORD_ID::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CDI_WORD_ID");
    w.SetU16(0, wValue);
    w.SetI32(2, lId);
    return w.Take();
}

BLOCK_CDI_WORD_ID BLOCK_CDI_WORD_ID::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kSize);
    BLOCK_CDI_WORD_ID b;
    b.wValue = r.U16(0);
    b.lId = r.I32(2);
    return b;
}

std::vector<std::uint8_t> BLOCK_CDI_LINK::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CDI_LINK");
    w.SetU16(0, wValue0);
    w.SetI32(2, lDeviceId);
    w.SetU16(6, wValue6);
    w.SetI32(8, lSubGroupId);
    return w.Take();
}

BLOCK_CDI_LINK BLOCK_CDI_LINK::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kSize);
    BLOCK_CDI_LINK b;
    b.wValue0 = r.U16(0);
    b.lDeviceId = r.I32(2);
    b.wValue6 = r.U16(6);
    b.lSubGroupId = r.I32(8);
    return b;
}

std::vector<std::uint8_t> BLOCK_CDI_COPYDEVICE::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CDI_COPYDEVICE");
    w.SetU16(0, wValue);
    w.SetI32(2, lNewDeviceId);
    w.SetI32(6, lSourceDeviceId);
    w.SetU16(10, wFlag);
    return w.Take();
}

BLOCK_CDI_COPYDEVICE BLOCK_CDI_COPYDEVICE::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kSize);
    BLOCK_CDI_COPYDEVICE b;
    b.wValue = r.U16(0);
    b.lNewDeviceId = r.I32(2);
    b.lSourceDeviceId = r.I32(6);
    b.wFlag = r.U16(10);
    return b;
}

std::vector<std::uint8_t> BLOCK_CDI_DORECONSTRUCT::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CDI_DORECONSTRUCT");
    w.SetU16(0, wValue);
    w.SetI32(2, lDeviceId);
    w.SetI32(8, lValue8);
    w.SetI32(16, lMode);
    w.SetText(20, kPathSize, sPath);
    return w.Take();
}

BLOCK_CDI_DORECONSTRUCT BLOCK_CDI_DORECONSTRUCT::Decode(const TBlockReader& r)
{
    r.RequireAtLeast(kSize);
    BLOCK_CDI_DORECONSTRUCT b;
    b.wValue = r.U16(0);
    b.lDeviceId = r.I32(2);
    b.lValue8 = r.I32(8);
    b.lMode = r.I32(16);
    b.sPath = r.Text(20, kPathSize);
    return b;
}

std::vector<std::uint8_t> BLOCK_CDI_EXPORT_FILES::Encode() const
{
    TBlockWriter w(kSize, "BLOCK_CDI_EXPORT_FILES");
    w.SetText(0, kSize, sFiles);
    return w.Take();
}

BLOCK_CDI_EXPORT_FILES BLOCK_CDI_EXPORT_FILES::Decode(const TBlockReader& r)
{
    r.RequireExactly(kSize);
    BLOCK_CDI_EXPORT_FILES b;
    b.sFiles = r.Text(0, kSize);
    return b;
}

} // namespace EtsBridge
