// TKnxIpSchnittstelle: a KNXnet/IP tunnel as the tool's bus interface (ITp1Schnittstelle) - each
// telegram out as a cEMI L_Data.req, the L_Data.ind frames to the tunnel's address (or broadcast)
// in as telegrams.
//
// A telegram goes out with the tunnel's own address as its source. Its L_Data.con is the link
// layer's acknowledgement: without error Ack, with error (or none) Keine; a lost tunnel is a lost
// line. A frame in that the codec cannot read whole, one to another address, and every message
// but L_Data.ind are dropped.
#pragma once

#include "ITp1Schnittstelle.h"
#include "TKnxIpTunnel.h"

namespace KnxIp
{

class TKnxIpSchnittstelle : public PanelSim::ITp1Schnittstelle
{
public:
    explicit TKnxIpSchnittstelle(TKnxIpTunnel& tunnel) : m_tunnel(tunnel) {}

    PanelSim::RecEmpfang Senden(const PanelSim::RecTelegramm& t) override;
    std::optional<PanelSim::RecTelegramm> Empfangen(std::uint32_t nMs) override;

    // The telegram of one cEMI frame in, when it is an L_Data.ind to wEigene or a broadcast.
    static std::optional<PanelSim::RecTelegramm> Lesen(const std::vector<std::uint8_t>& cemi, std::uint16_t wEigene);

private:
    TKnxIpTunnel& m_tunnel;
};

} // namespace KnxIp
