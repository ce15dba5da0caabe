// TEts2StopSignale: SIGINT and SIGTERM caught while serve or send runs, and the program that a stop
// ends.
//
// While an object lives, either signal sets the stop flag that serve's and send's loops look at, and
// a program that send started and registered (Programm) gets SIGTERM at once (which also ends a wait
// for its answer) and SIGKILL when the grace period is over. The destructor puts the signals'
// handlers back as they were.
#pragma once

#include <csignal>

#include <sys/types.h>

namespace Ets2
{

class TEts2StopSignale
{
public:
    // How long a program that send started gets to end after SIGTERM before it is killed.
    static constexpr unsigned int nGraceS = 2;

    TEts2StopSignale();
    ~TEts2StopSignale();
    TEts2StopSignale(const TEts2StopSignale&) = delete;
    TEts2StopSignale& operator=(const TEts2StopSignale&) = delete;

    // Whether SIGINT or SIGTERM came, and which one ("SIGINT", "SIGTERM").
    static bool Gestoppt();
    static const char* Signal();
    // The program that a stop ends (0: none, once it has ended and been reaped).
    static void Programm(pid_t nPid);

private:
    struct sigaction m_altInt{}, m_altTerm{}, m_altAlarm{};
};

} // namespace Ets2
