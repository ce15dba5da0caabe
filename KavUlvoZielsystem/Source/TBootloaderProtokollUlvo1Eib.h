// TBootloaderProtokollUlvo1Eib: the panel bootloader's command protocol over EIB - a command is a
// short byte string written to the command mailbox (0xFFB00), an answer is read from the answer
// mailbox (0xFFD00); plus plain memory reads (in pieces of 11 bytes) and writes.
//
// Numbers on the wire are big-endian. Every access is tried "MaxRepeat" times (section
// "ProtokollUlvo1"); a failed try pauses "DelayAfterEibError" ms and reopens the bus communication;
// the link's result 1 is the user's break. Answers fill the facade's fields.
#pragma once

#include "AnsiString.h"
#include "ZielsystemTypen.h"

#include <cstdint>
#include <vector>

namespace KavUlvoZielsystem {

class TZielsystem;

class TBootloaderProtokollUlvo1Eib
{
public:
    explicit TBootloaderProtokollUlvo1Eib(TZielsystem* pZielsystem);

    void SystemInfo(const AnsiString& sInfo);
    void ApplicationStop(const AnsiString& sInfo);
    void ApplicationStart(const AnsiString& sInfo);
    void WatchdogRetrigger(std::uint8_t bTimeout, const AnsiString& sInfo);
    void ChecksummeGet(std::uint16_t* pw, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit, std::uint8_t bInit,
                       const AnsiString& sInfo);
    void DownloadStop(const AnsiString& sInfo);
    void SelectDevice(std::uint16_t wDevice, const AnsiString& sInfo);
    void SelectMemory(TEnumMemoryTyp eTyp, const AnsiString& sInfo);
    void Restart(const AnsiString& sInfo);
    void ProjectIdRead(const AnsiString& sInfo);
    void ProjectIdWrite(std::uint32_t dwProjektId, const AnsiString& sInfo);
    void DataRead(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void DataWrite(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);

    static void Put3Byte(std::uint8_t* p, std::uint32_t v);
    static void Put4Byte(std::uint8_t* p, std::uint32_t v);

    std::uint8_t bStartByte = 0xAA;
    AnsiString sSection = "ProtokollUlvo1";
    std::uint32_t dwDelayAfterEibError = 1000;
    TZielsystem* pZielsystem;
    std::uint16_t wMaxRepeat = 3;
    std::uint32_t dwAddrBefehl = 0xFFB00;
    std::uint32_t dwAddrAntwort = 0xFFD00;
    std::uint32_t dwAddrChecksumme = 0xFFC00;

private:
    // Steps 1 to 3 of a command: name line, info text, parameter line.
    void Kopf(const char* sMethode, const AnsiString& sInfo, const AnsiString& sParameter);
    // Writes the command bytes; reads nAntwort bytes of answer into antwort when nAntwort > 0.
    void Befehl(const char* sMethode, const std::vector<std::uint8_t>& befehl, std::size_t nAntwort,
                std::uint8_t* pAntwort);
    // One write with its tries.
    void Schreiben(const char* sMethode, const std::uint8_t* pDaten, std::uint32_t dwStart, std::uint32_t dwEnd);
    void Lesen(const char* sMethode, std::uint8_t* pDaten, std::uint32_t dwStart, std::uint32_t dwEnd);
    [[noreturn]] void Fehlschlag(const char* sMethode, bool bSchreiben, std::int32_t r);
};

} // namespace KavUlvoZielsystem
