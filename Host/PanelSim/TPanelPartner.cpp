#include "TPanelPartner.h"

#include "TClock.h"
#include "TEts2GeraeteSperre.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <csignal>
#include <unistd.h>

namespace PanelSim
{

TPanelPartner::TPanelPartner()
{
    // "PID.N.START": the process's start time tells a partner that is gone from a new process that
    // got its pid.
    static std::atomic<unsigned> n{0};
    m_sName = std::to_string(::getpid()) + "." + std::to_string(++n) + "." +
              std::to_string(Ets2::TEts2GeraeteSperre::Ich().nStart);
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
    // A partner whose process is gone has lost the connection at once: the pid no process has, or
    // (with the start time recorded) one that a new process got since.
    char* pEnde = nullptr;
    const long long nPid = std::strtoll(z.sPartner.c_str(), &pEnde, 10);
    if (nPid <= 0 || (::kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH))
        return false;
    const std::size_t nStartBei = z.sPartner.find('.', z.sPartner.find('.') + 1);
    if (z.sPartner.find('.') != std::string::npos && nStartBei != std::string::npos)
    {
        Ets2::RecGeraetSperre Wer = Ets2::TEts2GeraeteSperre::Ich();
        Wer.nPid = nPid;
        Wer.nStart = std::strtoll(z.sPartner.c_str() + nStartBei + 1, nullptr, 10);
        if (Ets2::TEts2GeraeteSperre::Verwaist(Wer))
            return false;
    }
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
