// TZielsystemBasis, TZielsystemEibBasis: the media's common base and the bus coupler (BCU) access
// over the link - address it, wait until it answers, check mask version and manufacturer, read and
// write sync rate and ConfigDes, restart it.
//
// Every coupler access is tried up to "MaxRepeat" times; after a failed try it pauses
// "DelayAfterEibError" ms and reopens the bus communication. A link that fails answers -100, which is
// a failed try like any other result but 0.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <functional>

namespace KavUlvoZielsystem {

class TZielsystem;

class TZielsystemBasis
{
public:
    explicit TZielsystemBasis(TZielsystem* pZielsystem) : pZielsystem(pZielsystem) {}
    virtual ~TZielsystemBasis() = default;

    virtual bool ProgPhysAddress() = 0;
    virtual bool ProgApplication() = 0;
    virtual void Auslesen() = 0;

    TZielsystem* pZielsystem;
    bool bConnected = false;
};

struct tagBcuWerte
{
    std::uint16_t wMaskversion = 0;
    std::uint8_t bHersteller = 0;
    std::uint8_t bSyncRate = 0;
    std::uint8_t bConfigDes = 0;
};

struct tagBcu
{
    tagBcuWerte Soll;
    tagBcuWerte Ist;
    tagBcuWerte Maske;
};

class TZielsystemEibBasis : public TZielsystemBasis
{
public:
    explicit TZielsystemEibBasis(TZielsystem* pZielsystem);

    std::int32_t EibStartComm();
    std::int32_t EibStopComm();
    std::int32_t EibSetAddress(std::uint16_t wPhysAddr);
    bool TestBcuVerbindung(std::uint16_t wPhysAddr);
    bool WarteAufLayerumschaltung(std::uint16_t wPhysAddr);
    void ResetBcu(std::uint16_t wPhysAddr);
    void CheckBcuMaskenVersion();
    void CheckBcuHersteller();
    void ReadBcuSyncRate();
    void WriteBcuSyncRate();
    void ReadBcuConfigDes();
    void WriteBcuConfigDes();

    AnsiString sSection = "ZielsystemEib";
    std::uint16_t wMaxRepeat = 3;
    std::uint16_t wMaxRepeatLayerUmschaltung = 5;
    std::uint32_t dwDelayAfterEibError = 1000;
    bool bBcuConnected = false;
    tagBcu BCU;

private:
    // The shared course of the retried coupler accesses.
    void MitWiederholung(const char* sOperation, int nFortschritt, const AnsiString& sFehler,
                         const std::function<std::int32_t()>& fnAufruf);
    void VergleichA(const char* sOperation, int nText, std::uint16_t wIst, std::uint16_t wSoll);
    void LogZeileB(std::uint8_t bIst, std::uint8_t bSoll, std::uint8_t bMaske);
};

} // namespace KavUlvoZielsystem
