// TADM1_Programm, TADM1_Segment, TADM1: ADM1 procedures that ETS2 runs against a device - 16-byte
// command records behind a fixed header, with a chain of data-and-mask image segments.
//
// Build once (constructor, Connect, commands, segments, Ende), then execute (Ausfuehrung) as often as
// wanted. The program owns its records and its segment chain. Range and size violations throw
// EZielsystem; a failed restart after an execution error throws E_ADM1.
#pragma once

#include "AnsiString.h"
#include "Ets2Protocol.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace KavUlvoZielsystem {

class TZielsystem;

class E_ADM1
{
public:
    explicit E_ADM1(const AnsiString& s) : sText(s) {}
    AnsiString sText;
};

class TADM1_Programm
{
public:
    static constexpr std::uint8_t cConnect = 0x0E;
    static constexpr std::uint8_t cWriteVerify = 0x09;
    static constexpr std::uint8_t cWriteDirect = 0x0A;
    static constexpr std::uint8_t cWriteVerifyUserMem = 0x39;
    static constexpr std::uint8_t cWriteDirectUserMem = 0x3A;
    static constexpr std::uint8_t cEnde = 0xFF;

    explicit TADM1_Programm(std::int32_t n);
    virtual ~TADM1_Programm() = default;

    void NextBefehl();
    void SetAddr16(std::uint32_t dwAddress, std::uint32_t cbData);
    void SetAddr16Direct(std::uint32_t dwAddress, std::uint32_t cbData);
    void SetAddr20(std::uint32_t dwAddress, std::uint32_t cbData);
    void Connect();
    void Ende();
    void WriteVerify(std::uint32_t dwAddress, std::uint32_t cbData);
    void WriteVerifyUserMem(std::uint32_t dwAddress, std::uint32_t cbData);
    void WriteDirect(std::uint32_t dwAddress, std::uint32_t cbData, const std::uint8_t* pData);
    void WriteDirect(std::uint32_t dwAddress, std::uint8_t b);
    void WriteDirectUserMem(std::uint32_t dwAddress, std::uint32_t cbData, const std::uint8_t* pData);

    // The records appended so far (header first); an append refused for overrun counts none.
    const EtsBridge::EIB_PROCEDURE* Records() const { return pProc.data(); }
    std::int32_t Anzahl() const { return std::min(nIndex + 1, nBefehle); }

    std::int32_t nBefehle;
    std::int32_t nIndex = 0;
    std::uint8_t* pBefehl = nullptr;
    AnsiString sFehler;

protected:
    [[noreturn]] void Fehler(const char* sMethode, const AnsiString& sText);
    std::vector<EtsBridge::EIB_PROCEDURE> pProc;
};

class TADM1_Segment
{
public:
    TADM1_Segment(std::uint16_t wKind, std::uint32_t dwStartAddr, std::uint32_t dwEndAddr);

    std::uint32_t Add(std::uint32_t dwAddress, std::uint32_t cbData, const std::uint8_t* pData,
                      const std::uint8_t* pPatch);
    std::uint32_t Add(std::uint32_t dwAddress, std::uint8_t b);
    void Append(std::unique_ptr<TADM1_Segment> pSegment);

    std::unique_ptr<TADM1_Segment> pNext;
    std::uint32_t dwSize = 0;
    AnsiString sFehler;
    EtsBridge::_EIB_DOWNLOAD_IMAGE_SEGMENT Segment;
    std::vector<std::uint8_t> Data;
    std::vector<std::uint8_t> Mask;

private:
    [[noreturn]] void Fehler(const char* sMethode, const AnsiString& sText);
};

class TADM1 : public TADM1_Programm
{
public:
    explicit TADM1(std::int32_t n) : TADM1_Programm(n) {}

    void AddSegment(std::unique_ptr<TADM1_Segment> pNeu);
    bool Ausfuehrung(TZielsystem* pZielsystem);
    void AfterEibErrorProcedure(TZielsystem* pZielsystem);

    std::unique_ptr<TADM1_Segment> pSegment;
    std::uint32_t dwWaitAfterError = 5000;
};

} // namespace KavUlvoZielsystem
