/*
 * Runs kav-ets2 as a child process for the steps on a demo folder and turns an unexpected exit
 * code or answer into EDemoSchritt. Einrichten and Sende go through Ets2, which builds the command
 * line, writes a "--- " header to the log and hands over to Starte; PanelGeraet calls Starte
 * directly. Einrichten has to come first on a new folder, since it makes the database, the device
 * and the panel file the others rely on. The log is shared: the children append to it, and Sende
 * reads back what its own request added.
 */
#include "TDemoProgramme.h"

#include "Process.h"
#include "TBenutzerSkript.h"
#include "TDemoDateien.h"
#include "TEts2Datenbank.h"
#include "Paths.h"
#include "VclFileIo.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include <unistd.h>

namespace KavDemo {

namespace {

struct RecLauf
{
    int nExit = -1;
    std::string sOut;
};

// Runs a program with an argument vector (no shell) and extra environment (an empty value leaves the
// name out); its standard output is collected, its standard error appended to Log. Ended after
// nSekunden (0: no limit).
RecLauf Starte(const std::vector<std::string>& argv, const std::map<std::string, std::string>& mapEnv,
               const std::filesystem::path& Log, int nSekunden)
{
    RecProcessOptions Optionen{.bStdinNull = true, .bStdoutPipe = true, .sStderrFile = Log.string(), .bStderrAppend = true};
    std::map<std::string, std::string> Env;
    // An empty value means removal: {"KAV_USER_SCRIPT", ""} lands in vUnsetEnv, so a value in the
    // caller's own environment does not reach the child.
    for (const auto& [k, v] : mapEnv)
        if (v.empty())
            Optionen.vUnsetEnv.push_back(k);
        else
            Env[k] = v;
    TProcess Prozess = TProcess::Start(argv, Env, std::string(), Optionen);
    // Seconds become milliseconds, 600 giving 600000; 0 or less waits without limit. Wait follows
    // in either case, as the exit code comes from it.
    if (!Prozess.ReadToEnd(nSekunden > 0 ? static_cast<DWORD>(nSekunden) * 1000 : INFINITE))
        Prozess.Terminate();
    RecLauf r;
    r.nExit = Prozess.Wait();
    r.sOut = Prozess.Output();
    return r;
}

} // namespace

TDemoProgramme::TDemoProgramme(RecDemoOrdner o, const std::filesystem::path& Programme)
    : m_o(std::move(o)), m_sEts2((Programme / "kav-ets2").string()), m_sKavConfig((Programme / "KavConfig").string())
{
}

int TDemoProgramme::Einrichten(std::ostream& out)
{
    const std::string s = "setup";
    // Checked before the first Ets2 call, which would already create folders and the log.
    for (const std::string& p : {m_sEts2, m_sKavConfig})
        if (::access(p.c_str(), X_OK) != 0)
            throw EDemoSchritt(s, "no program " + p + " (build it with ./kav build)");
    Ets2(s, {"init", "Demo"});
    Ets2(s, {"add-area", "1", "Haus"});
    Ets2(s, {"add-line", "1.1", "Erdgeschoss"});
    // The stand-in enters the panel's product description with the device.
    const std::string sDevice = Ets2(s, {"add-device", "1.1.5", "--product", "317", "--name", "Panel", "--description", "Flur"});
    int nDevice = 0;
    // The answer "device 7" gives 7; text that does not start this way leaves no number to go on
    // with, and the set-up stops.
    if (std::sscanf(sDevice.c_str(), "device %d", &nDevice) != 1)
        throw EDemoSchritt(s, "add-device answered \"" + sDevice + "\"");
    {
        // Db lives only inside these braces, so it is destroyed before the next kav-ets2 process
        // starts.
        Ets2::TEts2Datenbank Db(m_o.Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        TDemoDateien::SetzeTasten(Db, nDevice);
    }
    Ets2(s, {"panel", "new", m_o.Panel().string(), "--module", m_o.sModul, "--address", "1.1.5"});
    TDemoDateien::Schreiben(m_o);
    out << "setup: project database, line 1.1, panel device " << nDevice << " at 1.1.5 with " << TDemoDateien::nTasten
        << " keys, simulated panel, synthetic firmware " << TDemoDateien::wFirmware << ", drivers and font in "
        << m_o.Basis.string() << std::endl;
    return nDevice;
}

// Searches the output of "list" line by line. The format wants "(id" right after the address, so
// "device 1.1.5 (id 7)" gives 7 while a device 1.1.50 does not match. The exit code is not
// consulted: output without a matching line gives 0, whatever the reason.
int TDemoProgramme::PanelGeraet()
{
    std::istringstream Liste([&] {
        std::vector<std::string> a = {m_sEts2, "--db", m_o.Datenbank().string(), "list"};
        return Starte(a, {}, Log(), 60).sOut;
    }());
    for (std::string sZeile; std::getline(Liste, sZeile);)
    {
        int nDevice = 0;
        if (std::sscanf(sZeile.c_str(), " device 1.1.5 (id %d)", &nDevice) == 1)
            return nDevice;
    }
    return 0;
}

std::string TDemoProgramme::Sende(const std::string& sSchritt, const std::vector<std::string>& Anfrage,
                                  const RecDemoAnfrage& Art)
{
    std::vector<std::string> a = {"send"};
    a.insert(a.end(), Anfrage.begin(), Anfrage.end());
    a.insert(a.end(), {"--program", m_sKavConfig});
    if (m_sBus.empty())
        a.insert(a.end(), {"--panel", m_o.Panel().string()});
    else
        a.insert(a.end(), {"--bus", m_sBus});
    if (Art.nSekunden <= 0)
        a.insert(a.end(), {"--timeout-ms", "2147483647"});
#ifdef KAV_DEMO_ANTWORT_MS
    // A build with sanitizers runs the programs several times slower than the answer time the
    // stand-in grants a request by default.
    else
        a.insert(a.end(), {"--timeout-ms", std::to_string(KAV_DEMO_ANTWORT_MS)});
#endif
    std::map<std::string, std::string> env = {{"KAV_PROGRAM_FILE", m_o.ProgrammDatei().string()},
                                              {"KAV_USER_SCRIPT", ""}};
    if (!Art.sSkript.empty())
    {
        const auto p = m_o.Basis / "edit.script";
        VclFileIo::WriteWholeFile(SystemPath(p.string()), Art.sSkript, VclFileIo::TNameOf::Program);
        env["KAV_USER_SCRIPT"] = p.string();
    }
    // Applied last, so an entry of the request replaces the program file or script set above.
    for (const auto& [k, v] : Art.mapEnv)
        env[k] = v;
    std::error_code ec;
    // Taken before Ets2 writes its header: the log only grows by appending, so everything from
    // this offset on belongs to this request. A log that does not exist yet counts as 0.
    const std::uintmax_t nLogVorher = std::filesystem::exists(Log(), ec) ? std::filesystem::file_size(Log(), ec) : 0;
    // The stand-in ends with exit code 1 when the program answered 0.
    const std::string sOut = Ets2(sSchritt, a, env, Art.nSekunden, Art.sErgebnis == "result 0" ? 1 : 0);
    if (sOut != Art.sErgebnis)
        throw EDemoSchritt(sSchritt, "kav-ets2 send printed \"" + sOut + "\" instead of \"" + Art.sErgebnis + "\"");
    // What the request answered does not show how far the script got (a box it did not expect ends
    // the program before its close, and the edit is answered 0 all the same): the program says it.
    if (const int nLetzter = LetzterSchritt(Art.sSkript); nLetzter > 0 && Art.bSkriptGanz)
    {
        // Reading starts at the old end, since an earlier request with a script of the same length
        // could have left the same line in the log.
        std::ifstream in(Log(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(nLogVorher));
        const std::string sNeu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (sNeu.find(KavConfig::TBenutzerSkript::AlleSchritteZeile(nLetzter)) ==
            std::string::npos)
            throw EDemoSchritt(sSchritt, "the program did not get to the user script's last step (line " +
                                             std::to_string(nLetzter) + ")");
    }
    return sOut;
}

int TDemoProgramme::LetzterSchritt(const std::string& sSkript)
{
    std::istringstream in(sSkript);
    int nLetzter = 0;
    int nZeile = 0;
    for (std::string s; std::getline(in, s);)
    {
        ++nZeile;
        // The carriage return counts as blank because getline leaves it on lines ending in CRLF;
        // without it an empty line would pass for a step. Comments and blank lines still advance
        // nZeile, so "# x", "select", "" gives 2.
        const std::size_t n = s.find_first_not_of(" \t\r");
        if (n != std::string::npos && s[n] != '#')
            nLetzter = nZeile;
    }
    return nLetzter;
}

// Args must hold at least the command, as Args[0] is read unconditionally.
std::string TDemoProgramme::Ets2(const std::string& sSchritt, const std::vector<std::string>& Args,
                                 const std::map<std::string, std::string>& env, int nSekunden, int nExit)
{
    std::vector<std::string> a = {m_sEts2, "--db", m_o.Datenbank().string(), "--work-dir", m_o.Ets().string(),
                                  "--plugin-dir", m_o.Plugin().string(), "--module", m_o.sModul};
    // Cuts the vector back to the program's path, dropping the database and folder options.
    if (Args[0] == "panel")
        a.resize(1);
    a.insert(a.end(), Args.begin(), Args.end());
    std::filesystem::create_directories(m_o.Ets());
    std::filesystem::create_directories(m_o.Plugin());
    {
        // The braces close and flush the stream before the child starts appending to the same
        // file, so the header stands above the child's messages.
        std::ofstream f(Log(), std::ios::app);
        f << "--- " << sSchritt << ":";
        for (const auto& s : a)
            f << " " << s;
        f << "\n";
    }
    const RecLauf r = Starte(a, env, Log(), nSekunden);
    // Without a line break find gives npos and substr takes the whole output; no output gives an
    // empty string.
    std::string sErste = r.sOut.substr(0, r.sOut.find('\n'));
    if (r.nExit != nExit)
        throw EDemoSchritt(sSchritt, "kav-ets2 " + Args[0] + " ended with exit code " + std::to_string(r.nExit) +
                                         (sErste.empty() ? std::string() : " after \"" + sErste + "\""));
    return sErste;
}

} // namespace KavDemo
