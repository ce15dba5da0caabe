// TEts2BusSchalter: the bus access the server hands the program's calls to, with a switch that cuts
// it off.
//
// Until Abschalten() every call goes to the bus access behind it; afterwards every call answers as
// without bus interface (TEts2BusOhneVerbindung) and nothing more reaches the bus. send cuts it off
// when it gives a request up (no answer in time, the program gone), before it stops the program, so
// that a download it reported as failed does not go on writing the panel meanwhile.
#pragma once

#include "TEts2BusInterface.h"

#include <cstddef>

namespace Ets2
{

class TEts2BusSchalter : public TEts2BusInterface
{
public:
    explicit TEts2BusSchalter(TEts2BusInterface& bus) : m_pBus(&bus) {}

    void Abschalten() { m_pBus = &m_ohne; }
    bool Abgeschaltet() const { return m_pBus == &m_ohne; }
    // How many calls the program made so far (send tells by it whether a request used the bus).
    std::size_t Aufrufe() const { return m_nAufrufe; }

    std::int16_t StartComm() override { return Bus().StartComm(); }
    std::int16_t StopComm() override { return Bus().StopComm(); }
    std::int16_t SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr) override
    {
        return Bus().SetAddress(wFirst, wPhysAdr);
    }
    std::int16_t GetRomMask(std::uint16_t& wMask) override { return Bus().GetRomMask(wMask); }
    std::int16_t ResetBcu(std::uint16_t wPhysAdr) override { return Bus().ResetBcu(wPhysAdr); }
    std::int16_t ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data) override
    {
        return Bus().ReadMemBlock(wStart, wEnd, data);
    }
    std::int16_t WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                               const std::vector<std::uint8_t>& mask) override
    {
        return Bus().WriteMemBlock(wStart, wEnd, data, mask);
    }
    std::int16_t ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data) override
    {
        return Bus().ReadUserMemBlock(dwStart, dwEnd, data);
    }
    std::int16_t WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& mask) override
    {
        return Bus().WriteUserMemBlock(dwStart, dwEnd, data, mask);
    }
    std::int16_t ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                  const std::vector<std::uint8_t>& procedure,
                                  const std::vector<RecEts2Segment>& segments) override
    {
        return Bus().ExecuteProcedure(wWindow, wPhysAdr, bLocal, procedure, segments);
    }
    std::int16_t DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                               std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                               std::uint16_t wMode) override
    {
        return Bus().DbDoDownload2(wWindow, nDeviceId, wNewPhysAdr, wOldPhysAdr, programming, wMode);
    }

private:
    TEts2BusInterface& Bus()
    {
        ++m_nAufrufe;
        return *m_pBus;
    }

    TEts2BusOhneVerbindung m_ohne;
    TEts2BusInterface* m_pBus;
    std::size_t m_nAufrufe = 0;
};

} // namespace Ets2
