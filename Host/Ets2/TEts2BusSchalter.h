// TEts2BusSchalter: the bus access the server hands the program's calls to, with a switch that cuts
// it off.
//
// Until Abschalten() every call goes to the bus access behind it; afterwards every call answers as
// without bus interface (TEts2BusOhneVerbindung) and nothing more reaches the bus. send cuts it off
// when it gives a request up (no answer in time, the program gone), before it stops the program, so
// that a download it reported as failed does not go on writing the panel meanwhile.
#pragma once

#include "TEts2BusInterface.h"

namespace Ets2
{

class TEts2BusSchalter : public TEts2BusInterface
{
public:
    explicit TEts2BusSchalter(TEts2BusInterface& bus) : m_pBus(&bus) {}

    void Abschalten() { m_pBus = &m_ohne; }
    bool Abgeschaltet() const { return m_pBus == &m_ohne; }

    std::int16_t StartComm() override { return m_pBus->StartComm(); }
    std::int16_t StopComm() override { return m_pBus->StopComm(); }
    std::int16_t SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr) override
    {
        return m_pBus->SetAddress(wFirst, wPhysAdr);
    }
    std::int16_t GetRomMask(std::uint16_t& wMask) override { return m_pBus->GetRomMask(wMask); }
    std::int16_t ResetBcu(std::uint16_t wPhysAdr) override { return m_pBus->ResetBcu(wPhysAdr); }
    std::int16_t ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data) override
    {
        return m_pBus->ReadMemBlock(wStart, wEnd, data);
    }
    std::int16_t WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                               const std::vector<std::uint8_t>& mask) override
    {
        return m_pBus->WriteMemBlock(wStart, wEnd, data, mask);
    }
    std::int16_t ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data) override
    {
        return m_pBus->ReadUserMemBlock(dwStart, dwEnd, data);
    }
    std::int16_t WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& mask) override
    {
        return m_pBus->WriteUserMemBlock(dwStart, dwEnd, data, mask);
    }
    std::int16_t ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                  const std::vector<std::uint8_t>& procedure,
                                  const std::vector<RecEts2Segment>& segments) override
    {
        return m_pBus->ExecuteProcedure(wWindow, wPhysAdr, bLocal, procedure, segments);
    }
    std::int16_t DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                               std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                               std::uint16_t wMode) override
    {
        return m_pBus->DbDoDownload2(wWindow, nDeviceId, wNewPhysAdr, wOldPhysAdr, programming, wMode);
    }

private:
    TEts2BusOhneVerbindung m_ohne;
    TEts2BusInterface* m_pBus;
};

} // namespace Ets2
