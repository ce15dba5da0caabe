/*
 * Puts each bus operation either through the tool's side on the tunnel or, while no tunnel can be
 * had, through an object that answers without a bus. The public operations hand both variants as
 * lambdas to Aufruf, which runs exactly one of them under the mutex. Aufruf also compares the
 * tunnel's opening count with the one it noted, so that connection state from an earlier tunnel is
 * dropped before the tool's side is used again.
 */
#include "TKnxIpBus.h"

namespace KnxIp
{

// Opens no tunnel yet; the first call does that through Bereit. The members are built in the order
// of their declaration, so m_tunnel and m_schnittstelle exist before m_zugang takes its reference.
// Port 0 also throws std::invalid_argument.
TKnxIpBus::TKnxIpBus(const std::string& sHost, std::uint16_t wPort, std::uint8_t bModulHersteller,
                     std::function<void(const AnsiString&)> fnLog, RecKnxIpZeiten zeiten)
    : m_fnLog(std::move(fnLog)), m_tunnel(sHost, wPort, zeiten), m_zugang(m_schnittstelle, bModulHersteller)
{
    m_zugang.SetNullUeberProgMode(true);
}

TKnxIpBus::~TKnxIpBus()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The tool's side closes first, because its closing telegram needs the open tunnel.
    if (m_tunnel.IstOffen())
        m_zugang.Schliessen();
    m_tunnel.Schliessen();
}

void TKnxIpBus::Log(const std::string& s) const
{
    // An empty sink is allowed; calling it unchecked would throw std::bad_function_call.
    if (m_fnLog)
        m_fnLog(AnsiString(s));
}

template <class FOhne, class FMit>
std::int16_t TKnxIpBus::Aufruf(FOhne fnOhne, FMit fnMit)
{
    // Held for the whole call, network waits and log lines included. The mutex is not recursive,
    // so the log sink must not call back into this object.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_tunnel.Bereit())
    {
        if (m_bOffen)
            Log("the KNXnet/IP tunnel to " + m_tunnel.Ziel() + " is lost: " + m_tunnel.Grund());
        m_bOffen = false;
        m_zugang.Vergessen();
        if (!m_bGemeldet)
        {
            const std::string& sGrund = m_tunnel.Grund();
            const std::string sZiel = m_tunnel.Ziel();
            // These prefixes are the reason texts set in TKnxIpTunnel, so a change there must be
            // followed here. The offsets 9 and 10 are the prefix lengths: "refused: no more
            // connections (E_NO_MORE_CONNECTIONS)" is logged from "no more" on. "no answer" falls
            // through to the last branch.
            if (sGrund.rfind("refused: ", 0) == 0)
                Log("the KNXnet/IP interface at " + sZiel + " refused the tunnel: " + sGrund.substr(9));
            else if (sGrund.rfind("no route: ", 0) == 0)
                Log("no route to the KNXnet/IP interface at " + sZiel + ": " + sGrund.substr(10));
            else if (sGrund.rfind("port refused", 0) == 0)
                Log("nothing listens at " + sZiel + ": the port was refused");
            else if (sGrund == "an answer that is no KNXnet/IP")
                Log("the host at " + sZiel + " answered, but not in KNXnet/IP: no KNXnet/IP interface there");
            else
                Log("no KNXnet/IP interface answered at " + sZiel);
            m_bGemeldet = true;
        }
        return fnOhne();
    }
    // The count catches a loss that Bereit repaired by itself: m_bOffen is still true, but
    // m_nOeffnung is 1 and Oeffnungen gives 2. On the very first call m_bOffen is false, so
    // nothing is logged as lost.
    if (!m_bOffen || m_nOeffnung != m_tunnel.Oeffnungen())
    {
        // A new tunnel (also one that Bereit opened after finding the old one lost): no transport
        // connection lives on it yet.
        if (m_bOffen)
            Log("the KNXnet/IP tunnel to " + m_tunnel.Ziel() + " was lost and opened again");
        m_zugang.Vergessen();
        m_nOeffnung = m_tunnel.Oeffnungen();
    }
    m_bOffen = true;
    // Arms the one-time message again for the next outage.
    m_bGemeldet = false;
    const std::int16_t n = fnMit();
    // The result of the cut-off call is still returned. Clearing m_bOffen here keeps the next call
    // from reporting the same loss a second time.
    if (!m_tunnel.IstOffen())
    {
        Log("the KNXnet/IP tunnel to " + m_tunnel.Ziel() + " is lost: " + m_tunnel.Grund());
        m_bOffen = false;
        m_zugang.Vergessen();
    }
    return n;
}

std::int16_t TKnxIpBus::StartComm()
{
    // Capturing by reference is sound here because Aufruf runs the lambda before it returns and
    // keeps neither.
    return Aufruf([&] { return m_ohne.StartComm(); }, [&] { return m_zugang.StartComm(); });
}

std::int16_t TKnxIpBus::StopComm()
{
    return Aufruf([&] { return m_ohne.StopComm(); }, [&] { return m_zugang.StopComm(); });
}

std::int16_t TKnxIpBus::SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr)
{
    return Aufruf([&] { return m_ohne.SetAddress(wFirst, wPhysAdr); }, [&] { return m_zugang.SetAddress(wFirst, wPhysAdr); });
}

std::int16_t TKnxIpBus::GetRomMask(std::uint16_t& wMask)
{
    return Aufruf([&] { return m_ohne.GetRomMask(wMask); }, [&] { return m_zugang.GetRomMask(wMask); });
}

std::int16_t TKnxIpBus::ResetBcu(std::uint16_t wPhysAdr)
{
    return Aufruf([&] { return m_ohne.ResetBcu(wPhysAdr); }, [&] { return m_zugang.ResetBcu(wPhysAdr); });
}

std::int16_t TKnxIpBus::ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data)
{
    return Aufruf([&] { return m_ohne.ReadMemBlock(wStart, wEnd, data); },
                  [&] { return m_zugang.ReadMemBlock(wStart, wEnd, data); });
}

std::int16_t TKnxIpBus::WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                                      const std::vector<std::uint8_t>& mask)
{
    return Aufruf([&] { return m_ohne.WriteMemBlock(wStart, wEnd, data, mask); },
                  [&] { return m_zugang.WriteMemBlock(wStart, wEnd, data, mask); });
}

std::int16_t TKnxIpBus::ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data)
{
    return Aufruf([&] { return m_ohne.ReadUserMemBlock(dwStart, dwEnd, data); },
                  [&] { return m_zugang.ReadUserMemBlock(dwStart, dwEnd, data); });
}

std::int16_t TKnxIpBus::WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, const std::vector<std::uint8_t>& data,
                                          const std::vector<std::uint8_t>& mask)
{
    return Aufruf([&] { return m_ohne.WriteUserMemBlock(dwStart, dwEnd, data, mask); },
                  [&] { return m_zugang.WriteUserMemBlock(dwStart, dwEnd, data, mask); });
}

std::int16_t TKnxIpBus::ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                         const std::vector<std::uint8_t>& procedure,
                                         const std::vector<Ets2::RecEts2Segment>& segments)
{
    // Bereit is asked once, before the procedure starts; a loss in the middle is handled by Aufruf
    // only after the procedure has returned.
    return Aufruf([&] { return m_ohne.ExecuteProcedure(wWindow, wPhysAdr, bLocal, procedure, segments); },
                  [&] { return m_zugang.ExecuteProcedure(wWindow, wPhysAdr, bLocal, procedure, segments); });
}

std::int16_t TKnxIpBus::DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                                      std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                                      std::uint16_t wMode)
{
    // Aufruf does not repeat fnMit after a loss, so a download that was cut short ends with its
    // result and another try is up to the caller.
    return Aufruf([&] { return m_ohne.DbDoDownload2(wWindow, nDeviceId, wNewPhysAdr, wOldPhysAdr, programming, wMode); },
                  [&] { return m_zugang.DbDoDownload2(wWindow, nDeviceId, wNewPhysAdr, wOldPhysAdr, programming, wMode); });
}

} // namespace KnxIp
