/*
 * Builds a chain of three child processes (simulated panel, knxd, bus monitor) and runs the demo's
 * requests through it. The children report back through files: the pseudo terminal's link, the
 * face's trace and the monitor's output are read whole again at each query and parsed line by
 * line. Starten gives each chain files of its own, and the queries read those of the latest start,
 * also after Stoppen. Lauf hooks into the demo's steps and compares the monitor with the panel's
 * counter, while LeitungWeg stops knxd from a second thread in the middle of a download. Both need
 * the network namespace first and the panel file before Starten.
 */
#include "TDemoKnxd.h"

#include "TDemoBeschreibung.h"
#include "TDemoProgramme.h"
#include "TPanelDatei.h"
#include "TPanelSimBus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <atomic>
#include <thread>

#include <sched.h>
#include <unistd.h>

namespace KavDemo {

namespace {

// The bound on a lost line's request beyond the program's own pauses between its tries (its
// sleeps, traced): the tunnel's wait for the confirmation of the frame under way (3 s) and the
// program's end; the calls after the loss fail at once. The sanitizer build runs several times
// slower and grants more.
#ifndef KAV_DEMO_NACH_VERLUST_S
#define KAV_DEMO_NACH_VERLUST_S 8
#endif
constexpr double dNachVerlustS = KAV_DEMO_NACH_VERLUST_S;

// A file that is missing or cannot be opened reads as an empty string, not as an error. Starten
// relies on this while it polls for files that its children have yet to write.
std::string Lies(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

double Sekunden(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A helper program that must end with 0 within 10 s.
void Ausfuehren(const std::vector<std::string>& argv)
{
    TProcess p = TProcess::Start(argv, {}, {}, {.bStdinNull = true});
    // Starts non-zero so that a helper that had to be killed counts as failed unless WaitFor wrote
    // a code; the result of the Wait after Kill is not used.
    int nExit = -1;
    if (!p.WaitFor(10000, nExit))
    {
        p.Kill();
        p.Wait();
    }
    if (nExit != 0)
    {
        std::string s;
        for (const auto& a : argv)
            s += (s.empty() ? "" : " ") + a;
        throw std::runtime_error("'" + s + "' ended with exit code " + std::to_string(nExit));
    }
}

} // namespace

bool TDemoKnxd::EigenesNetz(std::string& sGrund)
{
    // unshare moves only the calling thread; threads and children started later inherit the new
    // namespace, those that already run stay in the old one.
    if (::unshare(CLONE_NEWNET) != 0)
    {
        sGrund = std::string("no network namespace of its own can be made (unshare: ") + std::strerror(errno) +
                 "; as root it can)";
        return false;
    }
    try
    {
        Ausfuehren({"ip", "link", "set", "lo", "up"});
        Ausfuehren({"ip", "route", "add", "224.0.0.0/4", "dev", "lo", "src", "127.0.0.1"});
    }
    catch (const std::exception& e)
    {
        // The process is already in the new namespace here and stays there, although the answer is
        // false.
        sGrund = std::string("the network namespace cannot be set up: ") + e.what();
        return false;
    }
    return true;
}

TDemoKnxd::TDemoKnxd(std::filesystem::path Ordner, std::filesystem::path Programme)
    : m_Ordner(std::move(Ordner)), m_Programme(std::move(Programme))
{
    std::filesystem::create_directories(m_Ordner);
}

TDemoKnxd::~TDemoKnxd()
{
    Stoppen();
}

// Ends the children in the reverse of their start order, with up to 5 s of grace for each before
// it is killed. The list is empty afterwards, so a second call does nothing, while m_Monitor and
// m_Spur keep their paths: Lauf reads the monitor's file after this.
void TDemoKnxd::Stoppen()
{
    // The monitor first, the face last: knxd still finds its terminal while it shuts down.
    for (auto it = m_vProzesse.rbegin(); it != m_vProzesse.rend(); ++it)
    {
        it->Terminate();
        int nExit = 0;
        if (!it->WaitFor(5000, nExit))
        {
            it->Kill();
            it->Wait();
        }
    }
    m_vProzesse.clear();
}

// Starts the three processes one after the other, each only when the one before has shown in a
// file that it is ready. An earlier chain is stopped first. On failure whatever was started is
// stopped again before the exception leaves.
void TDemoKnxd::Starten(const std::filesystem::path& Panel, bool bBusTiming)
{
    Stoppen();
    // A fresh number for each start (pty-1.link, then pty-2.link) keeps the waits below from
    // taking a link, socket or trace left by an earlier start for the new one.
    const std::string n = std::to_string(++m_nStart);
    const auto Link = m_Ordner / ("pty-" + n + ".link");
    const auto Socket = m_Ordner / ("knxd-" + n + ".sock");
    m_Spur = m_Ordner / ("face-" + n + ".log");
    m_Monitor = m_Ordner / ("monitor-" + n + ".txt");
    // One deadline for the whole start: the waits below share these 30 s.
    const auto tEnde = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 10 ms. The condition is asked first, then whether every child still runs, so a
    // child that dies is reported at once and not only when the time is up.
    auto Warten = [&](const std::string& sWas, const std::function<bool()>& fn) {
        while (!fn())
        {
            for (TProcess& p : m_vProzesse)
                if (!p.IsRunning())
                    throw EDemoSchritt("knxd", "a process ended while waiting for " + sWas + "; see " + m_Ordner.string());
            if (std::chrono::steady_clock::now() > tEnde)
                throw EDemoSchritt("knxd", "timed out waiting for " + sWas + "; see " + m_Ordner.string());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    try
    {
        std::vector<std::string> face = {(m_Programme / "kav-ets2").string(), "panel", "serve-tpuart", Panel.string(),
                                         "--link", Link.string(), "--trace"};
        if (bBusTiming)
            face.push_back("--bus-timing");
        // The order of the push_backs fixes the indices: face 0, knxd 1, monitor 2. KnxdBeenden
        // picks knxd by its index and Stoppen goes backwards through them.
        m_vProzesse.push_back(TProcess::Start(face, {}, {}, {.bStdinNull = true, .sStderrFile = m_Spur.string()}));
        Warten("the face's pseudo terminal", [&] { return !Lies(Link).empty(); });
        std::string sPty = Lies(Link);
        // Cuts the line end off the terminal's name: in "/dev/pts/5\n" the last other character is
        // at 9, so the text is erased from 10 on. With nothing but line ends, npos + 1 is 0 and
        // the name becomes empty.
        sPty.erase(sPty.find_last_not_of("\r\n") + 1);
        m_vProzesse.push_back(TProcess::Start({"knxd", "-e", "1.1.254", "-E", "1.1.240:8", "-u", Socket.string(), "-D", "-T",
                                               "-S", "-b", "tpuart:" + sPty},
                                              {}, {}, {.bStdinNull = true, .sStdoutFile = (m_Ordner / ("knxd-" + n + ".out")).string(),
                                                       .sStderrFile = (m_Ordner / ("knxd-" + n + ".log")).string()}));
        // knxd is up when it asked the transceiver for its state after the reset, and its socket is there.
        Warten("knxd to bring the TP-UART up", [&] {
            return std::filesystem::exists(Socket) && Lies(m_Spur).find(" state\n") != std::string::npos;
        });
        m_vProzesse.push_back(TProcess::Start({"knxtool", "vbusmonitor1", "local:" + Socket.string()}, {}, {},
                                              {.bStdinNull = true, .sStdoutFile = m_Monitor.string(),
                                               .sStderrFile = (m_Ordner / ("monitor-" + n + ".err")).string()}));
        // The monitor has joined when knxd took its connection; give it a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The monitor gives no sign that it is ready, so the test is only that it has not ended by
        // now; its error file then tells why.
        if (!m_vProzesse.back().IsRunning())
            throw EDemoSchritt("knxd", "knxtool vbusmonitor1 ended at once: " + Lies(m_Ordner / ("monitor-" + n + ".err")));
    }
    catch (const EDemoSchritt&)
    {
        // A step's own error goes on unchanged; the handler below wraps any other exception, so
        // that callers see a failed start as the step "knxd".
        Stoppen();
        throw;
    }
    catch (const std::exception& e)
    {
        Stoppen();
        throw EDemoSchritt("knxd", e.what());
    }
}

// Only sends the signal: knxd stays in the list and is waited for in the next Stoppen. The list
// has no lock, so neither Starten nor Stoppen may run meanwhile; LeitungWeg joins its watcher
// thread before it calls them. With fewer than two processes nothing happens.
void TDemoKnxd::KnxdBeenden()
{
    if (m_vProzesse.size() >= 2)
        m_vProzesse[1].Terminate();
}

// The state that is read is thrown away; what counts is that the read has to wait for the panel
// file's lock.
void TDemoKnxd::Abwarten(const std::filesystem::path& Panel) const
{
    // The face takes the lock with the first frame and lets go after saving.
    PanelSim::TPanelSimBus(Panel, 0).GetZustand();
}

// Each line that is not empty gives one record, malformed ones too, so the number of records can
// be compared with a telegram counter.
std::vector<RecMonitorRahmen> TDemoKnxd::MonitorLesen(const std::string& sText)
{
    std::vector<RecMonitorRahmen> v;
    std::istringstream in(sText);
    for (std::string s; std::getline(in, s);)
    {
        if (s.empty())
            continue;
        RecMonitorRahmen r;
        r.sZeile = s;
        // "L_Busmon: B0 11 F1 11 05 60 80 5B :L_Data system from 1.1.241 to 1.1.5 hops: 06 T_Connect"
        const std::size_t nDaten = s.find(":L_Data ");
        const std::size_t nHops = s.find(" hops: ");
        // rfind with position 0 tests the beginning of the line only. The markers are looked for
        // in the whole line, and the last one in the list that is found names the fault.
        if (s.rfind("L_Busmon: ", 0) != 0 || nDaten == std::string::npos || nHops == std::string::npos)
            r.sFehler = "not an L_Data frame";
        else
            for (const char* psz : {"INVALID CHECKSUM", "(incomplete)", "Unknown", "empty"})
                if (s.find(psz) != std::string::npos)
                    r.sFehler = psz;
        if (r.sFehler.empty())
        {
            // " hops: " has 7 characters, so the rest starts with the hop count: "06 T_Connect"
            // gives sHops "06" and sTpdu "T_Connect".
            std::istringstream w(s.substr(nHops + 7));
            std::string sHops, sTpdu, sNummer, sApdu;
            w >> sHops >> sTpdu;
            // T_Data_Connected is followed by a sequence number, which is read and dropped; the
            // other T_Data_ kinds have the application service right behind them.
            if (sTpdu == "T_Data_Connected")
                w >> sNummer >> sApdu;
            else if (sTpdu.rfind("T_Data_", 0) == 0)
                w >> sApdu;
            // The application service names the frame where there is one, else the transport
            // service does: T_Connect stays T_Connect, while a T_Data_Connected frame becomes,
            // say, A_Memory_Write.
            r.sDienst = sApdu.empty() ? sTpdu : sApdu;
            if (r.sDienst.empty())
                r.sFehler = "no service";
        }
        v.push_back(r);
    }
    return v;
}

// Picks the telegrams out of a trace that holds other lines too, such as the "idle" ones that
// Leerlauf reads.
std::vector<TDemoKnxd::RecSpurRahmen> TDemoKnxd::SpurLesen(const std::string& sText)
{
    std::vector<RecSpurRahmen> v;
    std::istringstream in(sText);
    for (std::string s; std::getline(in, s);)
    {
        std::istringstream w(s);
        RecSpurRahmen r;
        std::string sPfeil;
        // The second word has to be an arrow: "12.5 -> T_Connect" gives 12.5 s and T_Connect,
        // "12.5 idle 20000" is passed over.
        if (!(w >> r.dSekunden >> sPfeil >> r.sDienst) || (sPfeil != "->" && sPfeil != "<-"))
            continue;
        if (s.find("(line lost)") != std::string::npos)
            continue;   // nothing went out
        v.push_back(r);
    }
    return v;
}

// Reads the file anew every 20 ms until it holds enough frames or the time is up. The result can
// be shorter than nMindestens, so the caller has to check its size; with the default arguments it
// is a single read without waiting.
std::vector<RecMonitorRahmen> TDemoKnxd::Monitor(std::size_t nMindestens, int nMs) const
{
    const auto tEnde = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    for (;;)
    {
        std::vector<RecMonitorRahmen> v = MonitorLesen(Lies(m_Monitor));
        if (v.size() >= nMindestens || std::chrono::steady_clock::now() >= tEnde)
            return v;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Covers the time since the latest Starten, as each start has a trace file of its own.
std::vector<TDemoKnxd::RecSpurRahmen> TDemoKnxd::Spur() const
{
    return SpurLesen(Lies(m_Spur));
}

std::vector<double> TDemoKnxd::Leerlauf() const
{
    std::vector<double> v;
    std::istringstream in(Lies(m_Spur));
    for (std::string s; std::getline(in, s);)
    {
        std::istringstream w(s);
        double dZeit = 0;
        std::string sWort;
        unsigned long long nUs = 0;
        // The third word is in microseconds: "3.2 idle 20000" adds 0.02 s.
        if (w >> dZeit >> sWort >> nUs && sWort == "idle")
            v.push_back(static_cast<double>(nUs) / 1e6);
    }
    return v;
}

// The steady clock runs alike for all processes of one machine, so these seconds can be compared
// with those in other programs' traces.
double TDemoKnxd::JetztS()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double TDemoKnxd::Schlafpausen(const std::filesystem::path& Spur, const std::string& sProgramm, double dVon, double dBis)
{
    std::ifstream in(Spur);
    double dSumme = 0;
    for (std::string sZeile; std::getline(in, sZeile);)
    {
        std::istringstream w(sZeile);
        double dBeginn = 0;
        unsigned nMs = 0;
        std::string sName;
        // A sleep belongs to the window by its beginning and counts with its full length. For the
        // window 100 to 110, "99.5 2000 KavConfig" adds nothing and "109 3000 KavConfig" adds 3 s.
        // A missing file gives 0.
        if (w >> dBeginn >> nMs >> sName && sName == sProgramm && dBeginn >= dVon && dBeginn <= dBis)
            dSumme += nMs / 1000.0;
    }
    return dSumme;
}

// Lets TDemoAblauf::Lauf do the steps and joins in through its step callback: the chain is started
// at "setup", each later step is timed, and step 4 is bracketed by counts taken before and after
// it.
int TDemoKnxd::Lauf(const RecDemoOptionen& Optionen, std::ostream& out, std::ostream& err)
{
    std::string sGrund;
    if (!EigenesNetz(sGrund))
    {
        out << "kav demo --knxd: skipped: " << sGrund << "\n";
        return 77;
    }
    // mkdtemp replaces the six X in the string itself, so Basis may be taken from it only after
    // the call.
    std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-knxd-XXXXXX").string();
    if (!::mkdtemp(sVorlage.data()))
    {
        err << "kav demo --knxd: cannot make a temporary folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::filesystem::path Basis = sVorlage;
    // A copy, because folder, bus and callback are changed here; the caller's own Ordner is asked
    // again at the end to decide whether the files go.
    RecDemoOptionen opt = Optionen;
    if (opt.Ordner.empty())
        opt.Ordner = Basis / "demo";
    const RecDemoOrdner o{opt.Ordner};
    opt.sBus = pszBus;
    TDemoKnxd knxd(Basis / "knxd", opt.Programme);

    std::chrono::steady_clock::time_point tSchritt;
    // Written by the callback before step 4 and read by its call after the step, so they have to
    // outlive the callback.
    std::size_t nMonitorVorher = 0, nSpurVorher = 0;
    PanelSim::RecPanelZaehler zVorher;
    opt.fnSchritt = [&](const std::string& sSchritt, bool bNachher) {
        if (sSchritt == "setup")
        {
            const auto t = std::chrono::steady_clock::now();
            knxd.Starten(o.Panel(), false);
            out << "knxd: the simulated panel behind a TP-UART on a pseudo terminal, knxd and its bus monitor started in "
                << Sekunden(std::chrono::steady_clock::now() - t) << " s" << std::endl;
            return;
        }
        // The blank after the 4 belongs to the test: a "step 40" would not match.
        const bool bDifferenz = sSchritt.rfind("step 4 ", 0) == 0;
        if (!bNachher)
        {
            tSchritt = std::chrono::steady_clock::now();
            if (bDifferenz)
            {
                // Lets the face save the previous step first; otherwise telegrams of that step
                // could be missing from the baseline and be counted as step 4's.
                knxd.Abwarten(o.Panel());
                zVorher = PanelSim::TPanelDatei::Laden(o.Panel()).zaehler;
                nMonitorVorher = knxd.Monitor().size();
                nSpurVorher = knxd.Spur().size();
            }
            return;
        }
        knxd.Abwarten(o.Panel());
        char sz[64];
        std::snprintf(sz, sizeof sz, " took %.1f s", Sekunden(std::chrono::steady_clock::now() - tSchritt));
        out << "knxd: " << sSchritt << sz << std::endl;
        if (!bDifferenz)
            return;
        // The difference download as knxd's monitor saw it: as many frames as the panel's line
        // counted, the same services in the same order.
        const PanelSim::RecPanelZaehler z = PanelSim::TPanelDatei::Laden(o.Panel()).zaehler;
        // The panel's counter runs on from step to step, so only the difference belongs to this
        // one: 1200 before and 1450 after make n = 250.
        const std::size_t n = z.nTelegramme - zVorher.nTelegramme;
        // The monitor is a process of its own and may lag behind the panel, hence up to 10 s for
        // it to catch up.
        const auto mon = knxd.Monitor(nMonitorVorher + n, 10000);
        const auto spur = knxd.Spur();
        if (mon.size() != nMonitorVorher + n || spur.size() != nSpurVorher + n)
            throw EDemoSchritt(sSchritt, "the simulated panel counted " + std::to_string(n) + " telegrams, knxd's monitor shows " +
                                             std::to_string(mon.size() - nMonitorVorher) + ", the face's trace " +
                                             std::to_string(spur.size() - nSpurVorher));
        std::map<std::string, std::size_t> mapDienste;
        // The sizes were checked above, so both indices stay in range. A malformed frame has an
        // empty sDienst and therefore fails here as well.
        for (std::size_t i = 0; i < n; ++i)
        {
            const RecMonitorRahmen& m = mon[nMonitorVorher + i];
            if (m.sDienst != spur[nSpurVorher + i].sDienst)
                throw EDemoSchritt(sSchritt, "telegram " + std::to_string(i + 1) + ": the simulated panel counted " +
                                                 spur[nSpurVorher + i].sDienst + ", knxd's monitor shows: " + m.sZeile);
            ++mapDienste[m.sDienst];
        }
        out << "knxd: step 4's " << n << " telegrams in knxd's bus monitor are those the simulated panel counted:";
        for (const auto& [s, k] : mapDienste)
            out << " " << k << " " << s;
        out << std::endl;
    };

    const auto tStart = std::chrono::steady_clock::now();
    int nExit = TDemoAblauf::Lauf(opt, out, err);
    // Stopped before the monitor's file is judged, so that nothing is added to it any more.
    knxd.Stoppen();
    if (nExit == 0)
    {
        std::size_t nSchlecht = 0;
        const auto mon = knxd.Monitor();
        // The count goes up only for malformed frames, as && does not reach it otherwise. All of
        // them are counted but five at most are printed: 7 bad frames give 5 lines and nSchlecht
        // 7.
        for (const RecMonitorRahmen& m : mon)
            if (!m.sFehler.empty() && nSchlecht++ < 5)
                err << "kav demo --knxd: knxd's monitor shows a malformed frame (" << m.sFehler << "): " << m.sZeile << "\n";
        if (nSchlecht > 0)
            nExit = 1;
        else
            out << "knxd: none of the " << mon.size() << " frames knxd's monitor showed is malformed" << std::endl;
    }
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.1f s", Sekunden(std::chrono::steady_clock::now() - tStart));
    out << "knxd: the road took " << sz << std::endl;
    // With an error_code a failed removal does not throw and leaves the exit code as it is.
    std::error_code ec;
    // When the caller named a folder, Basis with the logs stays even after a success, and the
    // message says where.
    if (nExit == 0 && Optionen.Ordner.empty())
        std::filesystem::remove_all(Basis, ec);
    else
        err << "kav demo --knxd: the files are in " << Basis.string() << "\n";
    return nExit;
}

// Runs its own three requests without TDemoAblauf and works wholly below its temporary folder;
// Optionen.Ordner is not used. A failed step goes to the handlers at the end, which turn it into
// exit code 1.
int TDemoKnxd::LeitungWeg(const RecDemoOptionen& Optionen, std::ostream& out, std::ostream& err)
{
    std::string sGrund;
    if (!EigenesNetz(sGrund))
    {
        out << "kav demo --bus knxd-linklost: skipped: " << sGrund << "\n";
        return 77;
    }
    std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-knxd-XXXXXX").string();
    if (!::mkdtemp(sVorlage.data()))
    {
        err << "kav demo --bus knxd-linklost: cannot make a temporary folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::filesystem::path Basis = sVorlage;
    const RecDemoOrdner o{Basis / "demo"};
    TDemoProgramme p(o, Optionen.Programme);
    p.SetBus(pszBus);
    // The programs started from here trace their sleeps: the pauses that are the program's own.
    const std::filesystem::path Schlafspur = Basis / "sleeps.txt";
    ::setenv("KAV_SLEEP_TRACE", Schlafspur.c_str(), 1);
    TDemoKnxd knxd(Basis / "knxd", Optionen.Programme);
    auto Zeit = [](std::chrono::steady_clock::time_point t) {
        char sz[32];
        std::snprintf(sz, sizeof sz, " (%.1f s)", Sekunden(std::chrono::steady_clock::now() - t));
        return std::string(sz);
    };
    int nExit = 0;
    try
    {
        const std::string sId = std::to_string(p.Einrichten(out));
        knxd.Starten(o.Panel(), false);
        auto t = std::chrono::steady_clock::now();
        out << "step 1 create (1100): " << p.Sende("step 1 create (1100)", {"create", sId}) << Zeit(t) << std::endl;

        // knxd stopped while the download runs: the request fails.
        const std::string s2 = "step 2 download (1501, mode 2), knxd stopped after " + std::to_string(nAbbruchTelegramme) +
                               " telegrams";
        // bEnde lets the watcher give up when the download is over first; bGestoppt tells
        // afterwards which of the two happened.
        std::atomic<bool> bEnde{false}, bGestoppt{false};
        double dGestoppt = 0;   // written before bGestoppt, read after the join
        std::thread waechter([&] {
            while (!bEnde)
            {
                // The trace begins with Starten, so step 1's telegrams count towards the limit
                // too.
                if (knxd.Spur().size() >= nAbbruchTelegramme)
                {
                    knxd.KnxdBeenden();
                    dGestoppt = JetztS();
                    bGestoppt = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        t = std::chrono::steady_clock::now();
        std::string sAntwort;
        try
        {
            sAntwort = p.Sende(s2, {"download", sId, "--mode", "2"}, {.sErgebnis = "result 0"});
        }
        catch (...)
        {
            // The thread has to be joined on this path as well: destroying a std::thread that is
            // still joinable ends the whole program.
            bEnde = true;
            waechter.join();
            throw;
        }
        bEnde = true;
        // After the join dGestoppt can be read, and the list of processes is free for Stoppen and
        // Starten.
        waechter.join();
        if (!bGestoppt)
            throw EDemoSchritt(s2, "the download ended before knxd was stopped");
        // The line's loss ends the request within seconds: the tunnel hears the refused port with
        // its next datagram, and the calls after it fail at once; the rest is the program's own
        // pauses between its tries.
        const double dJetzt = JetztS();
        const double dNachVerlust = dJetzt - dGestoppt;
        const double dPausen = Schlafpausen(Schlafspur, "KavConfig", dGestoppt, dJetzt);
        char szNach[128];
        std::snprintf(szNach, sizeof szNach, ", %.1f s after knxd ended, %.1f s of them the program's pauses", dNachVerlust,
                      dPausen);
        // Only the time beyond the pauses is limited. With the default of 8 s, an answer 18 s
        // after the end with 12 s of pauses leaves 6 and passes; with 9 s of pauses it leaves 9
        // and fails. szNach + 2 skips the leading ", ".
        if (dNachVerlust - dPausen > dNachVerlustS)
            throw EDemoSchritt(s2, "the request answered " + std::string(szNach + 2) + " (at most " +
                                       std::to_string(static_cast<int>(dNachVerlustS)) + " s beyond the pauses)");
        out << s2 << ": " << sAntwort << Zeit(t) << szNach << std::endl;

        // The line back: the next download repairs the panel.
        knxd.Stoppen();
        knxd.Starten(o.Panel(), false);
        const std::string s3 = "step 3 download (1501, mode 2), the line back";
        t = std::chrono::steady_clock::now();
        std::error_code ec;
        // Removed so that the description compared below cannot be one left by an earlier request;
        // that there is none is no error.
        std::filesystem::remove(o.Beschreibung(), ec);
        out << s3 << ": " << p.Sende(s3, {"download", sId, "--mode", "2"}) << Zeit(t) << std::endl;
        // The panel file may be loaded for the comparison only when the face has saved the last
        // telegrams.
        knxd.Abwarten(o.Panel());
        const std::string sAbweichung =
            TDemoBeschreibung::AusDatei(o.Beschreibung()).Abweichung(PanelSim::TPanelDatei::Laden(o.Panel()));
        if (!sAbweichung.empty())
            throw EDemoSchritt(s3, "the simulated panel does not hold the compiled images: " + sAbweichung);
        out << s3 << ": the simulated panel holds the compiled images" << std::endl;
    }
    catch (const EDemoSchritt& e)
    {
        err << "kav demo --bus knxd-linklost: failed at " << e.sSchritt << ": " << e.what() << "\n"
            << "kav demo --bus knxd-linklost: the programs' messages are in " << p.Log().string() << "\n";
        nExit = 1;
    }
    catch (const std::exception& e)
    {
        err << "kav demo --bus knxd-linklost: failed: " << e.what() << "\n";
        nExit = 1;
    }
    // The children write into Basis, so they have to end before it is removed.
    knxd.Stoppen();
    std::error_code ec;
    if (nExit == 0)
        std::filesystem::remove_all(Basis, ec);
    else
        err << "kav demo --bus knxd-linklost: the files are in " << Basis.string() << "\n";
    return nExit;
}

} // namespace KavDemo
