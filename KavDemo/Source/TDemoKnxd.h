// TDemoKnxd: the demo's road through knxd - the simulated panel behind its TP-UART face on a new
// pseudo terminal ("kav-ets2 panel serve-tpuart"), knxd in front of it serving KNXnet/IP
// tunnelling, and knxd's bus monitor writing every frame it sees to a file, each in its own
// process; the programs reach the panel with --bus knxnetip://127.0.0.1:3671.
//
// Order: EigenesNetz (before this process starts a thread or a child) -> Starten after the demo's
// set-up (the panel file exists) -> the requests; after each one Abwarten until the face has
// saved the panel -> Stoppen, or the destructor, which ends every process started, also when a
// step failed. Starten again (after Stoppen) gives the face a new pseudo terminal and a new knxd:
// knxd cannot open one that another knxd used.
//
// knxd is started as the one line it must be:
//   knxd -e 1.1.254 -E 1.1.240:8 -u SOCKET -D -T -S -b tpuart:PTY
// and the monitor as "knxtool vbusmonitor1 local:SOCKET".
#pragma once

#include "Process.h"
#include "TDemoAblauf.h"

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace KavDemo {

// One frame as knxd's bus monitor decoded it.
struct RecMonitorRahmen
{
    std::string sZeile;
    std::string sDienst;     // "T_Connect", "T_ACK", "A_Memory_Write", ...; empty when malformed
    std::string sFehler;     // why the line is malformed; empty when it is not
};

class TDemoKnxd
{
public:
    static constexpr const char* pszBus = "knxnetip://127.0.0.1:3671";

    // Puts this process, and what it starts from now on, into a network namespace of its own: the
    // loopback up and 224.0.0.0/4 routed through it (knxd's server joins its multicast group), so
    // that nothing sent leaves the machine and no other test's port 3671 is in the way. false with
    // the reason when no namespace can be made.
    static bool EigenesNetz(std::string& sGrund);

    // Files go into Ordner (the link file, knxd's socket, the logs and the monitor's file).
    TDemoKnxd(std::filesystem::path Ordner, std::filesystem::path Programme);
    ~TDemoKnxd();
    TDemoKnxd(const TDemoKnxd&) = delete;
    TDemoKnxd& operator=(const TDemoKnxd&) = delete;

    // Starts the face on Panel (at the line's pace when bBusTiming), knxd on its terminal and the
    // monitor; answers once knxd has brought the transceiver up. Throws EDemoSchritt("knxd", ...).
    void Starten(const std::filesystem::path& Panel, bool bBusTiming);
    void Stoppen();
    // Waits until the face has saved what it took (it holds the panel file's lock until then).
    void Abwarten(const std::filesystem::path& Panel) const;

    // The monitor's frames so far; waits until it shows at least nMindestens (at most nMs).
    std::vector<RecMonitorRahmen> Monitor(std::size_t nMindestens = 0, int nMs = 0) const;
    // The telegrams the panel's line counted so far, as the face traced them: service and time.
    struct RecSpurRahmen
    {
        std::string sDienst;
        double dSekunden = 0;
    };
    std::vector<RecSpurRahmen> Spur() const;
    // With bus timing: the idle stretches of the line before frames, in seconds, as the face traced them.
    std::vector<double> Leerlauf() const;

    // The seconds that sProgramm asked to sleep in the sleeps that began within [dVon, dBis] (the
    // steady clock's seconds), from the trace the programs write where KAV_SLEEP_TRACE names a file
    // (lines "SECONDS MS PROGRAM"): the program's own pauses, never the latency around them.
    static double Schlafpausen(const std::filesystem::path& Spur, const std::string& sProgramm, double dVon, double dBis);
    // The steady clock's seconds, as the traces give them.
    static double JetztS();

    // knxd's monitor lines, each decoded into its service or named malformed.
    static std::vector<RecMonitorRahmen> MonitorLesen(const std::string& sText);
    // The face's trace lines ("SECONDS -> SERVICE ..." or "<-"), counted telegrams only.
    static std::vector<RecSpurRahmen> SpurLesen(const std::string& sText);

    // The demo through knxd: every request over the bus, each step's time, and step 4's telegrams
    // checked against knxd's monitor; the exit code as TDemoAblauf::Lauf's (77: skipped, no
    // network namespace).
    static int Lauf(const RecDemoOptionen& Optionen, std::ostream& out, std::ostream& err);
    // A line lost in the middle of a download: create, full download with knxd stopped after
    // nAbbruchTelegramme telegrams (the request must answer result 0 within a few seconds
    // of knxd's end, not counting the program's own pauses), knxd and the face started anew, the full download again (result 1): the panel
    // then holds the compiled images. The exit code as Lauf's.
    static constexpr std::size_t nAbbruchTelegramme = 3000;
    static int LeitungWeg(const RecDemoOptionen& Optionen, std::ostream& out, std::ostream& err);
    // Stops knxd alone (SIGTERM), as a user or a crash would, from any thread.
    void KnxdBeenden();

private:
    std::filesystem::path m_Ordner, m_Programme;
    std::vector<TProcess> m_vProzesse;   // face, knxd, monitor
    int m_nStart = 0;                    // Starten calls: each start's files apart
    std::filesystem::path m_Monitor, m_Spur;
};

} // namespace KavDemo
