// TKnxIpBus: the stand-in's bus access over KNXnet/IP tunnelling (kav-ets2 --bus knxnetip://...) -
// the tool's side (TTp1Zugang) on a tunnel (TKnxIpTunnel, TKnxIpSchnittstelle) to the one server
// the user named.
//
// Each call first makes sure of the tunnel (TKnxIpTunnel::Bereit). Without one it answers as
// TEts2BusOhneVerbindung does, and the log sink hears once "no KNXnet/IP interface answered at
// HOST:PORT" (or why the interface refused), again only after a tunnel has been open in between.
// A tunnel lost during a call ends it as a lost line (0x1201, driver 34) and is named in the log;
// the next call tries a new one. After a failed attempt the calls answer at once, without trying,
// for the tunnel's hold-off (RecKnxIpZeiten::nSperreMs), so that a failure road ends quickly. A
// connection to 0.0.0 (the communication-image read-out's) goes to the device in programming mode.
// The destructor closes the transport connection (T_Disconnect) and the tunnel (DISCONNECT_REQUEST).
#pragma once

#include "AnsiString.h"
#include "TEts2BusInterface.h"
#include "TKnxIpSchnittstelle.h"
#include "TKnxIpTunnel.h"
#include "TTp1Zugang.h"

#include <functional>
#include <mutex>
#include <string>

namespace KnxIp
{

class TKnxIpBus : public Ets2::TEts2BusInterface
{
public:
    // sHost an IPv4 address (std::invalid_argument otherwise); bModulHersteller as TTp1Zugang's.
    TKnxIpBus(const std::string& sHost, std::uint16_t wPort, std::uint8_t bModulHersteller,
              std::function<void(const AnsiString&)> fnLog, RecKnxIpZeiten zeiten = {});
    // Closes an open transport connection (T_Disconnect), then the tunnel.
    ~TKnxIpBus() override;
    TKnxIpBus(const TKnxIpBus&) = delete;
    TKnxIpBus& operator=(const TKnxIpBus&) = delete;


    std::int16_t StartComm() override;
    std::int16_t StopComm() override;
    std::int16_t SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr) override;
    std::int16_t GetRomMask(std::uint16_t& wMask) override;
    std::int16_t ResetBcu(std::uint16_t wPhysAdr) override;
    std::int16_t ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data) override;
    std::int16_t WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                               const std::vector<std::uint8_t>& mask) override;
    std::int16_t ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data) override;
    std::int16_t WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& mask) override;
    std::int16_t ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                  const std::vector<std::uint8_t>& procedure,
                                  const std::vector<Ets2::RecEts2Segment>& segments) override;
    std::int16_t DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                               std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                               std::uint16_t wMode) override;

private:
    // fnOhne answers without tunnel, fnMit through the tool's side.
    template <class FOhne, class FMit>
    std::int16_t Aufruf(FOhne fnOhne, FMit fnMit);
    void Log(const std::string& s) const;

    std::function<void(const AnsiString&)> m_fnLog;
    TKnxIpTunnel m_tunnel;
    TKnxIpSchnittstelle m_schnittstelle{m_tunnel};
    PanelSim::TTp1Zugang m_zugang;
    Ets2::TEts2BusOhneVerbindung m_ohne;
    std::mutex m_mutex;
    bool m_bGemeldet = false;       // "no interface answered" said since the last open tunnel
    bool m_bOffen = false;          // the tunnel was open after the last call
    std::uint32_t m_nOeffnung = 0;  // the tunnel's opening that the tool's side's state belongs to
};

} // namespace KnxIp
