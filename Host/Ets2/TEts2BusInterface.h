// TEts2BusInterface: the stand-in's bus access, behind the link's Eib... calls.
//
// The server decodes each bus request of the program and calls one operation here, on the thread
// that serves the link, one call at a time; the operation's 16-bit result goes back unchanged.
// Two kinds of result exist, as the callers read them:
//   EIB library result (StartComm ... WriteUserMemBlock): 0 success, 1 break by the user, other
//       values origin << 12 | type << 8 | number (origin 1 E_COM, 2 E_LIB, 3 E_SERVICE; type 1
//       warning, 2 error, 3 fatal);
//   EIB driver result (ExecuteProcedure, DbDoDownload2): 0 success, otherwise the driver's error
//       number (34: no bus interface connected, 42: manufacturer mismatch).
// The server owns its bus interface. TEts2BusOhneVerbindung is the default until a simulated
// panel is connected: every call fails as a missing bus interface does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Ets2
{

// One memory segment of a procedure's download image: the 26-byte head as sent and its bytes.
struct RecEts2Segment
{
    std::uint16_t wKind = 0;
    std::uint16_t wWord1 = 0;
    std::uint16_t wWord2 = 0;
    std::uint32_t dwStart = 0;
    std::uint32_t dwEnd = 0;                 // inclusive
    std::vector<std::uint8_t> data;          // dwEnd - dwStart + 1 bytes
    std::vector<std::uint8_t> mask;          // as many; 0xFF write, 0x00 leave
};

class TEts2BusInterface
{
public:
    virtual ~TEts2BusInterface() = default;

    // EIB library calls.
    virtual std::int16_t StartComm() = 0;                                                  // 5201
    virtual std::int16_t StopComm() = 0;                                                   // 5202
    virtual std::int16_t SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr) = 0;     // 5200
    virtual std::int16_t GetRomMask(std::uint16_t& wMask) = 0;                             // 5102
    virtual std::int16_t ResetBcu(std::uint16_t wPhysAdr) = 0;                             // 5203
    // Reads wEnd - wStart + 1 bytes of the bus coupler's memory into data.
    virtual std::int16_t ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data) = 0;
    virtual std::int16_t WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                                       const std::vector<std::uint8_t>& mask) = 0;
    virtual std::int16_t ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data) = 0;
    virtual std::int16_t WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd,
                                           const std::vector<std::uint8_t>& data,
                                           const std::vector<std::uint8_t>& mask) = 0;

    // EIB driver calls.
    // The procedure's 16-byte records from its header up to and including the end record.
    virtual std::int16_t ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                          const std::vector<std::uint8_t>& procedure,
                                          const std::vector<RecEts2Segment>& segments) = 0;             // 5100
    virtual std::int16_t DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                                       std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                                       std::uint16_t wMode) = 0;                                        // 5101
};

// No bus interface connected: library calls answer E_COM error 1, driver calls error 34.
class TEts2BusOhneVerbindung : public TEts2BusInterface
{
public:
    static constexpr std::int16_t nLibNotConnected = 0x1201;
    static constexpr std::int16_t nDriverNotConnected = 34;

    std::int16_t StartComm() override { return nLibNotConnected; }
    std::int16_t StopComm() override { return nLibNotConnected; }
    std::int16_t SetAddress(std::uint16_t, std::uint16_t) override { return nLibNotConnected; }
    std::int16_t GetRomMask(std::uint16_t& wMask) override
    {
        wMask = 0;
        return nLibNotConnected;
    }
    std::int16_t ResetBcu(std::uint16_t) override { return nLibNotConnected; }
    std::int16_t ReadMemBlock(std::uint16_t, std::uint16_t, std::vector<std::uint8_t>& data) override
    {
        data.clear();
        return nLibNotConnected;
    }
    std::int16_t WriteMemBlock(std::uint16_t, std::uint16_t, const std::vector<std::uint8_t>&,
                               const std::vector<std::uint8_t>&) override
    {
        return nLibNotConnected;
    }
    std::int16_t ReadUserMemBlock(std::uint32_t, std::uint32_t, std::vector<std::uint8_t>& data) override
    {
        data.clear();
        return nLibNotConnected;
    }
    std::int16_t WriteUserMemBlock(std::uint32_t, std::uint32_t, const std::vector<std::uint8_t>&,
                                   const std::vector<std::uint8_t>&) override
    {
        return nLibNotConnected;
    }
    std::int16_t ExecuteProcedure(std::uint16_t, std::uint16_t, bool, const std::vector<std::uint8_t>&,
                                  const std::vector<RecEts2Segment>&) override
    {
        return nDriverNotConnected;
    }
    std::int16_t DbDoDownload2(std::uint16_t, std::int32_t, std::uint16_t, std::uint16_t,
                               const std::array<std::uint8_t, 12>&, std::uint16_t) override
    {
        return nDriverNotConnected;
    }
};

} // namespace Ets2
