#include "TEts2StopSignale.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace Ets2
{

namespace
{

// Set by SIGINT / SIGTERM while serve or send runs; the program that send started, while it runs.
std::atomic<bool> g_bStop{false};
std::atomic<int> g_nStopSignal{0};
std::atomic<pid_t> g_nProgram{0};

// Async-signal-safe: only flags, kill() and alarm(). A stopped send terminates its program at once
// (which also ends a wait for its answer), and kills it when the grace period is over.
extern "C" void OnStopSignal(int nSignal)
{
    g_bStop = true;
    g_nStopSignal = nSignal;
    const pid_t pid = g_nProgram;
    if (pid > 0)
    {
        ::kill(pid, SIGTERM);
        ::alarm(TEts2StopSignale::nGraceS);
    }
}

extern "C" void OnGraceOver(int)
{
    const pid_t pid = g_nProgram;
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

} // namespace

TEts2StopSignale::TEts2StopSignale()
{
    g_bStop = false;
    g_nStopSignal = 0;
    struct sigaction sa{};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &m_altInt);
    sigaction(SIGTERM, &sa, &m_altTerm);
    sa.sa_handler = OnGraceOver;
    sigaction(SIGALRM, &sa, &m_altAlarm);
}

TEts2StopSignale::~TEts2StopSignale()
{
    ::alarm(0);
    g_nProgram = 0;
    sigaction(SIGINT, &m_altInt, nullptr);
    sigaction(SIGTERM, &m_altTerm, nullptr);
    sigaction(SIGALRM, &m_altAlarm, nullptr);
}

bool TEts2StopSignale::Gestoppt()
{
    return g_bStop;
}

const char* TEts2StopSignale::Signal()
{
    return g_nStopSignal == SIGINT ? "SIGINT" : "SIGTERM";
}

void TEts2StopSignale::Programm(pid_t nPid)
{
    g_nProgram = nPid;
}

} // namespace Ets2
