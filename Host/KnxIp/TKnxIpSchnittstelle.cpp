/*
 * Translates between the tool's telegrams and the tunnel's cEMI frames. Senden blocks until the
 * tunnel reports a confirmation, a failure or its loss, and maps that to a RecEmpfang; Empfangen
 * takes frames from the tunnel and lets Lesen sift them until one fits or the time is up.
 */
#include "TKnxIpSchnittstelle.h"

#include "TClock.h"
#include "TTp1Rahmen.h"

namespace KnxIp
{

using PanelSim::RecEmpfang;
using PanelSim::RecTelegramm;
using PanelSim::TEnumTp1Quittung;

RecEmpfang TKnxIpSchnittstelle::Senden(const RecTelegramm& t)
{
    RecEmpfang e;
    PanelSim::RecCemiRahmen r;
    r.eNachricht = PanelSim::TEnumCemiNachricht::LDataReq;
    r.telegramm = t;
    // Replaces whatever source the caller set, in the copy only.
    r.telegramm.wQuelle = m_tunnel.EigeneAdresse();
    std::vector<std::uint8_t> cemi;
    try
    {
        cemi = PanelSim::TTp1Rahmen::CemiKodieren(r);
    }
    catch (const PanelSim::ETp1Rahmen&)
    {
        return e;   // no frame can carry it: nobody acknowledges
    }
    switch (m_tunnel.Senden(cemi))
    {
    case TEnumKnxIpSenden::Bestaetigt:
        e.eQuittung = TEnumTp1Quittung::Ack;
        break;
    case TEnumKnxIpSenden::Fehler:
        // The tunnel is still open here, so only the acknowledgement is missing and the line is
        // not reported as gone.
        e.eQuittung = TEnumTp1Quittung::Keine;
        break;
    case TEnumKnxIpSenden::TunnelWeg:
        e.bLeitungWeg = true;
        break;
    }
    return e;
}

std::optional<RecTelegramm> TKnxIpSchnittstelle::Lesen(const std::vector<std::uint8_t>& cemi, std::uint16_t wEigene)
{
    try
    {
        PanelSim::RecCemiRahmen r = PanelSim::TTp1Rahmen::CemiDekodieren(cemi);
        if (r.eNachricht != PanelSim::TEnumCemiNachricht::LDataInd)
            return std::nullopt;
        if (!r.telegramm.bBroadcast && r.telegramm.wZiel != wEigene)
            return std::nullopt;
        // The tool's side speaks only the modelled services; group telegrams and the rest pass it by.
        if (r.telegramm.eDienst == PanelSim::TEnumTp1Dienst::Sonstiger)
            return std::nullopt;
        // The explicit move is needed: a member of a local is not moved from implicitly on return.
        return std::move(r.telegramm);
    }
    catch (const PanelSim::ETp1Rahmen&)
    {
        return std::nullopt;
    }
}

std::optional<RecTelegramm> TKnxIpSchnittstelle::Empfangen(std::uint32_t nMs)
{
    // One deadline for all rounds, so dropped frames do not stretch the wait: with nMs 3000 and a
    // foreign frame after 1000 ms, the next round waits 2000.
    const std::uint64_t qwBis = GetTickCount64() + nMs;
    for (;;)
    {
        const std::uint64_t qwJetzt = GetTickCount64();
        // Past the deadline the rest is 0 instead of wrapping around. The tunnel then still hands
        // out frames already queued, so these are sifted before giving up.
        const std::uint32_t nRest = qwJetzt < qwBis ? static_cast<std::uint32_t>(qwBis - qwJetzt) : 0;
        const std::optional<std::vector<std::uint8_t>> cemi = m_tunnel.Empfangen(nRest);
        // Also reached at once when the tunnel is lost, not only when the time has run out.
        if (!cemi)
            return std::nullopt;
        if (std::optional<RecTelegramm> t = Lesen(*cemi, m_tunnel.EigeneAdresse()))
            return t;
    }
}

} // namespace KnxIp
