// TZielsystemLog: the target-system log ("Zielsystem.log") - the shared writer plus the dumps of
// images and bus blocks and the traces of the link's bus calls.
//
// Dumps and traces write their lines with the prefix lengthened by two blanks. Bytes an image marks
// secret (THexFileData::SetGeheim) are dumped as "**".
#pragma once

#include "TLogSchreiber.h"

#include <cstdint>

namespace KavUlvoZielsystem {

class THexFileData;

class TZielsystemLog : public TLogSchreiber
{
public:
    TZielsystemLog(const AnsiString& sDatei, bool bLog);

    void Dump(const THexFileData* pData, std::uint32_t dwAddrStart, std::uint16_t wPageSize);
    void Dump(const THexFileData* pData);
    void Dump(const std::uint8_t* pData, const std::uint8_t* pPatch, std::uint32_t dwAddr, std::uint32_t dwSize);
    void Dump(const std::uint8_t* pData, std::uint32_t dwSize, std::uint32_t dwAddr);
    void EibLibResult(std::int32_t r);
    void EibResult(std::int32_t r);
    // "PhysAddr=0x%04X  area.line.device  area.device".
    void PhysAddr(std::uint16_t wAddr);
    void EibReadUserMemBlock(const std::uint8_t* pDaten, std::uint32_t dwBufStart, std::uint32_t dwMemStart,
                             std::uint32_t dwMemEnde);
    void EibWriteUserMemBlock(const std::uint8_t* pDaten, std::uint32_t dwBufStart, std::uint32_t dwMemStart,
                              std::uint32_t dwMemEnde, const std::uint8_t* pPatch);
    void EibExecuteProcedure(const void* hWnd, std::uint16_t wPa, std::int32_t bLocal, const void* pProc,
                             const void* pImage);
};

// Texts of EIB driver results (ExecuteProcedure, DbDoDownload2).
class TEibResult
{
public:
    static AnsiString Text(std::int32_t r);
};

// Texts of EIB library results (the memory and communication calls).
class TEibLibResult
{
public:
    static AnsiString Text(std::int32_t r);
};

} // namespace KavUlvoZielsystem
