// TZielsystemEib: the EIB medium - connects the bus coupler, passes the bootloader operations on to
// the protocol, checks the system ids against the wanted lists, lets ETS2 program the physical
// address. TZielsystemRS232Basis / TZielsystemRS232: the serial medium, which only marks itself
// connected and refuses everything else.
#pragma once

#include "TZielsystemEibBasis.h"
#include "ZielsystemTypen.h"

#include <cstdint>

namespace KavUlvoZielsystem {

class TZielsystemEib : public TZielsystemEibBasis
{
public:
    TZielsystemEib(TZielsystem* pZielsystem, bool bApplication8263);

    void Connect();
    void Disconnect();
    bool BcuConnect();
    void BcuDisconnect();
    void SystemInfo(const AnsiString& sInfo);
    void ApplicationStop(const AnsiString& sInfo);
    void ApplicationStart(const AnsiString& sInfo);
    void WatchdogRetrigger(std::uint8_t bTimeout, const AnsiString& sInfo);
    void ChecksummeGet(std::uint16_t* pw, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit, std::uint8_t bInit,
                       const AnsiString& sInfo);
    void DownloadStop(const AnsiString& sInfo);
    void DataRead(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void DataWrite(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo);
    void SelectDevice(std::uint16_t wDevice, const AnsiString& sInfo);
    void SelectMemory(TEnumMemoryTyp eTyp, const AnsiString& sInfo);
    void Restart(const AnsiString& sInfo);
    void ProjectIdRead(const AnsiString& sInfo);
    void ProjectIdWrite(std::uint32_t dwProjektId, const AnsiString& sInfo);

    bool ProgPhysAddress() override;
    bool ProgApplication() override;
    void Auslesen() override;

    AnsiString sSectionEIB = "ZielsystemEIB";
    bool bApplication8263;

private:
    // Log line of a forwarded operation, and the coupler connected when it is not.
    void Vorbereiten(const char* sOperation);
};

class TZielsystemRS232Basis : public TZielsystemBasis
{
public:
    explicit TZielsystemRS232Basis(TZielsystem* pZielsystem) : TZielsystemBasis(pZielsystem) {}

    bool Connect();
    void Disconnect() { bConnected = false; }
    void Init() {}
    int BcuReadGlobalInfo() { return 0; }

    AnsiString sSection = "ZielsystemRS232";
};

class TZielsystemRS232 : public TZielsystemRS232Basis
{
public:
    explicit TZielsystemRS232(TZielsystem* pZielsystem) : TZielsystemRS232Basis(pZielsystem) {}

    bool ProgPhysAddress() override;
    bool ProgApplication() override;
    void Auslesen() override;

    AnsiString sSection = "ZielsystemRS232";
};

} // namespace KavUlvoZielsystem
