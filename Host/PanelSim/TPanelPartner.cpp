#include "TPanelPartner.h"

#include "TClock.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <csignal>
#include <unistd.h>

namespace PanelSim
{

TPanelPartner::TPanelPartner()
{
    static std::atomic<unsigned> n{0};
    m_sName = std::to_string(::getpid()) + "." + std::to_string(++n);
}

bool TPanelPartner::Betrifft(const RecTelegramm& t, std::uint16_t wPanel)
{
    if (t.bBroadcast || t.bGruppe || (t.wZiel != wPanel && t.wZiel != 0))
        return false;
    return t.eDienst == TEnumTp1Dienst::TConnect || t.eDienst == TEnumTp1Dienst::TDisconnect || t.IstVerbunden();
}

bool TPanelPartner::Anderer(const RecPanelZustand& z) const
{
    if (!z.bVerbunden || z.sPartner.empty() || z.sPartner == m_sName)
        return false;
    // A partner whose process is gone has lost the connection at once.
    const pid_t nPid = static_cast<pid_t>(std::strtol(z.sPartner.c_str(), nullptr, 10));
    if (nPid <= 0 || (::kill(nPid, 0) != 0 && errno == ESRCH))
        return false;
    return GetTickCount64() < z.qwPartnerMs + qwZeitueberschreitungMs;
}

void TPanelPartner::Merken(RecPanelZustand& z) const
{
    if (!z.bVerbunden)
    {
        z.sPartner.clear();
        z.qwPartnerMs = 0;
        return;
    }
    z.sPartner = m_sName;
    z.qwPartnerMs = GetTickCount64();
}

RecEmpfang TPanelPartner::TBesetzt::Empfang(const RecTelegramm& t)
{
    RecEmpfang e;
    e.eQuittung = TEnumTp1Quittung::Ack;
    if (t.eDienst != TEnumTp1Dienst::TDisconnect)
    {
        RecTelegramm a;
        a.eDienst = TEnumTp1Dienst::TDisconnect;
        a.wZiel = t.wQuelle;
        e.antworten.push_back(a);
    }
    return e;
}

} // namespace PanelSim
