#include "TEts2Kommandozeile.h"

#include "CrossProcessConnection.h"
#include "EEts2Fehler.h"
#include "Ets2Dateiart.h"
#include "Ets2Protocol.h"
#include "IniFile.h"
#include "Messages.h"
#include "Paths.h"
#include "Process.h"
#include "RecEts2Einstellungen.h"
#include "TClock.h"
#include "TEts2BusInterface.h"
#include "TEts2BusSchalter.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2GeraeteSperre.h"
#include "TEts2KnxIpAdresse.h"
#include "TEts2PanelProdukt.h"
#include "TEts2ProjektImport.h"
#include "TEts2Server.h"
#include "TEts2Sqlite.h"
#include "VclFileIo.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>

namespace Ets2
{

namespace P = EtsBridge;

namespace
{

RecEts2PanelAnschluss& PanelAnschluss()
{
    static RecEts2PanelAnschluss anschluss;
    return anschluss;
}

const char* const pszUsage = R"(usage: kav-ets2 [options] <command> [arguments]

Project database (file ets2.db in the current folder unless --db names one):
  init NAME                      create a project
  add-area A [NAME]              create area A (0..15)
  add-line A.L [NAME]            create line L (0..15) in area A (made when missing)
  add-device A.L.D               create device D (0..255) on line A.L (area and line made when
                                 missing); --name, --description, --product (317, the room
                                 operating panel: its product description is entered with it)
  add-group M/I/S [NAME]         create the group address M/I/S (0..15/0..7/0..255, not 0/0/0)
  link-object DEVICE-ID NUMBER M/I/S
                                 associate the device's object NUMBER with the group address M/I/S
                                 of its project (--send: as the object's sending address)
  list                           show projects, areas, lines, devices and group addresses
  blob DEVICE-ID                 show a device's blob (--out FILE writes its exact bytes)
                                 (list and blob only read: they work in a read-only folder)

Link:
  serve                          serve the link on the socket until SIGINT/SIGTERM; prints
                                 "ready <socket>" once listening
  send REQUEST [arguments]       start --program with the module name as its only argument and the
                                 socket in KAV_ETS2_SOCKET, send one request, print "result N"
                                 (exit 1 for "result 0"), then stop the program. REQUEST is one of
                                   create DEVICE-ID [--mode N] [--text T]
                                   delete DEVICE-ID
                                   edit DEVICE-ID
                                   edit-object DEVICE-OBJECT-ID
                                   link DEVICE-ID GROUP-ID
                                   unlink DEVICE-ID GROUP-ID
                                   import DEVICE-ID [--unpack FILE --former-id N]
                                                     (first as the tool's project import: N into
                                                     the device's "DeviceId", FILE into the work
                                                     folder as N.rbg)
                                   export DEVICE-ID          (also prints "file NAME" lines)
                                   copy NEW-DEVICE-ID SOURCE-DEVICE-ID [--flag]
                                   download DEVICE-ID [--mode N] [--new-address A.L.D]
                                                      [--old-address A.L.D]
                                   reconstruct DEVICE-ID [--mode 0|2] --path P
                                                     (mode 0: P an existing folder, the read-out
                                                     goes into it as <address>.x19; mode 2: P the
                                                     read-out file to rebuild the device from)
                                   print DEVICE-ID            (the program answers "not
                                                              implemented"; its menu prints)
                                   stop

Options:
  --db FILE              project database file (default ets2.db)
  --work-dir DIR         ETS2 work folder in the identification (default: the current folder)
  --plugin-dir DIR       plug-in folder, holds the module profile <module>.ini (default: work folder)
  --module NAME          module name (default 317_ID)
  --version N            version number (default 1299)
  --version4 A.B.C.D     four-part version (default 1.2.0.101)
  --project ID           project of add-... (default: the first project)
  --socket PATH          socket of serve and send (default $XDG_RUNTIME_DIR/kav-ets2-<pid>.sock)
  --panel FILE           serve, send: the bus reaches the simulated panel kept in FILE (see panel new);
                         without it (and without --bus) every bus call fails as without bus interface
  --bus knxnetip://HOST[:PORT]
                         serve, send: the bus reaches a KNX line through the KNXnet/IP tunnelling
                         server at the IPv4 address HOST (an IP interface or router, or knxd), UDP
                         port PORT (default 3671); nothing is sent to any other host
  --refuse-blob-write ID serve, send: the device's blob writes are not acknowledged (the program's
                         write runs into its time-out and fails); nothing is stored
  --program FILE         program that send starts
  --timeout-ms N         send: wait this long for the answer (default 120000); a request not
                         answered by then is given up: the program's bus access is cut off and it
                         is stopped, which may take up to 10 s more (then it is killed). The time
                         is looked at between the program's bus calls: one under way ends first
                         (with --bus, a silent interface holds a call for up to 10 s)
  --connect-timeout-ms N send: wait this long for the program to connect (default 30000)
  --verbose              print the link's events and meter calls on the error stream

Only init creates a database. Names are one line of Windows-1252 text that fits the link's field
(project and device names 255 bytes, descriptions 163, area, line and group names 99).
Exit codes: 0 done; 2 malformed command line (nothing is touched); 1 refused or failed at run time
(send: also when the program answers "result 0").
)";

// A malformed command line: exit 2, with a pointer to the usage. Refused: a refusal at run time, exit 1. Their
// texts are UTF-8 as the console shows them, so that what the user typed comes back unchanged.
class EUsage : public std::runtime_error
{
public:
    explicit EUsage(const std::string& sUtf8) : std::runtime_error(sUtf8) {}
    explicit EUsage(const char* pszUtf8) : std::runtime_error(pszUtf8) {}
    explicit EUsage(const AnsiString& s) : std::runtime_error(AnsiToUtf8(s)) {}
};

class ERefused : public std::runtime_error
{
public:
    explicit ERefused(const std::string& sUtf8) : std::runtime_error(sUtf8) {}
};

// Sizes of the link's text fields that carry the names (Ets2Protocol.h), closing zero included.
constexpr std::size_t nProjectNameField = 256; // DAL_PROJECT
constexpr std::size_t nAreaNameField = 100;    // DAL_AREA, DAL_LINE
constexpr std::size_t nDeviceNameField = 256;  // DAL_DEVICE
constexpr std::size_t nDescriptionField = 164; // DAL_DEVICE
constexpr std::size_t nGroupNameField = 100;   // DAL_SUBGROUP

// How long a program that send started gets to end after SIGTERM before it is killed.
constexpr unsigned int nGraceS = 2;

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
        ::alarm(nGraceS);
    }
}

extern "C" void OnGraceOver(int)
{
    const pid_t pid = g_nProgram;
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

// Catches SIGINT, SIGTERM (and the grace alarm) for the lifetime of the object.
class TStopSignals
{
public:
    TStopSignals()
    {
        g_bStop = false;
        g_nStopSignal = 0;
        struct sigaction sa{};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &m_oldInt);
        sigaction(SIGTERM, &sa, &m_oldTerm);
        sa.sa_handler = OnGraceOver;
        sigaction(SIGALRM, &sa, &m_oldAlarm);
    }
    ~TStopSignals()
    {
        ::alarm(0);
        g_nProgram = 0;
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
        sigaction(SIGALRM, &m_oldAlarm, nullptr);
    }
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    struct sigaction m_oldInt{}, m_oldTerm{}, m_oldAlarm{};
};

struct RecArgs
{
    std::string sCommand;
    std::vector<std::string> vPositional;
    std::map<std::string, std::string> mapOption;
    std::set<std::string> setFlag;
};

const std::set<std::string> setValueOptions = {
    "--db", "--work-dir", "--plugin-dir", "--module", "--version", "--version4", "--project", "--socket",
    "--program", "--timeout-ms", "--connect-timeout-ms", "--name", "--description", "--product", "--out",
    "--mode", "--text", "--path", "--new-address", "--old-address", "--panel", "--bus", "--refuse-blob-write",
    "--unpack", "--former-id"};
const std::set<std::string> setFlagOptions = {"--verbose", "--flag", "--send"};
const std::set<std::string> setGlobalOptions = {"--db", "--work-dir", "--plugin-dir", "--module", "--version",
                                                "--version4", "--verbose"};

RecArgs Parse(const std::vector<std::string>& args)
{
    RecArgs a;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& s = args[i];
        if (s.size() > 2 && s.compare(0, 2, "--") == 0)
        {
            if (setFlagOptions.count(s))
                a.setFlag.insert(s);
            else if (setValueOptions.count(s))
            {
                if (i + 1 >= args.size())
                    throw EUsage("option " + s + " needs a value");
                if (a.mapOption.count(s))
                    throw EUsage("option " + s + " given twice");
                a.mapOption[s] = args[++i];
            }
            else
                throw EUsage("unknown option '" + s + "'");
        }
        else if (a.sCommand.empty())
            a.sCommand = s;
        else
            a.vPositional.push_back(s);
    }
    if (a.sCommand.empty())
        throw EUsage("no command given");
    return a;
}

// Refuses options that the command does not take, and a wrong number of arguments.
void Expect(const RecArgs& a, std::size_t nMin, std::size_t nMax, std::set<std::string> setAllowed)
{
    setAllowed.insert(setGlobalOptions.begin(), setGlobalOptions.end());
    for (const auto& [sOption, sValue] : a.mapOption)
        if (!setAllowed.count(sOption))
            throw EUsage("option " + sOption + " does not go with '" + a.sCommand + "'");
    for (const std::string& sFlag : a.setFlag)
        if (!setAllowed.count(sFlag))
            throw EUsage("option " + sFlag + " does not go with '" + a.sCommand + "'");
    if (a.vPositional.size() < nMin || a.vPositional.size() > nMax)
        throw EUsage("'" + a.sCommand + "' takes " + std::to_string(nMin)
                     + (nMax == nMin ? std::string() : " to " + std::to_string(nMax)) + " argument(s), "
                     + std::to_string(a.vPositional.size()) + " given");
}

long long Number(const std::string& s, const char* pszWhat, long long nMin, long long nMax)
{
    long long n = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || n < nMin || n > nMax)
        throw EUsage(std::string(pszWhat) + " '" + s + "' is no number in " + std::to_string(nMin) + ".."
                     + std::to_string(nMax));
    return n;
}

// "1.1.5" (separator '.') or "1/2/3" (separator '/') into exactly nParts numbers 0..vMax[i].
std::vector<int> Parts(const std::string& s, char cSeparator, std::size_t nParts, const char* pszWhat,
                       const std::vector<int>& vMax)
{
    std::vector<std::string> vToken(1);
    for (char c : s)
    {
        if (c == cSeparator)
            vToken.emplace_back();
        else
            vToken.back() += c;
    }
    std::vector<int> v;
    for (std::size_t i = 0; i < vToken.size() && vToken.size() == nParts; ++i)
    {
        const std::string& t = vToken[i];
        int n = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (t.empty() || ec != std::errc() || p != t.data() + t.size() || n < 0 || n > vMax[i])
            break;
        v.push_back(n);
    }
    if (v.size() != nParts)
    {
        std::string sForm;
        for (std::size_t i = 0; i < nParts; ++i)
            sForm += (i ? std::string(1, cSeparator) : std::string()) + "0.." + std::to_string(vMax[i]);
        throw EUsage(std::string(pszWhat) + " '" + s + "' is not of the form " + sForm);
    }
    return v;
}

std::uint16_t PhysAdr(const std::string& s, const char* pszWhat)
{
    const auto v = Parts(s, '.', 3, pszWhat, {15, 15, 255});
    return static_cast<std::uint16_t>((v[0] << 12) | (v[1] << 8) | v[2]);
}

// A text argument as system text: exactly what the user typed, or refused with the first character
// that Windows-1252 cannot write. sWhat says which argument it is.
AnsiString Text(const std::string& sArg, const std::string& sWhat)
{
    AnsiString s;
    std::string sBad;
    if (!TryUtf8ToAnsi(sArg, s, &sBad))
        throw EUsage(sWhat + " holds " + sBad);
    return s;
}

// A name to be stored: Text, one line (no control character) and short enough for the link's field
// of nField bytes that will carry it, its closing zero included.
AnsiString Name(const std::string& sArg, const std::string& sWhat, std::size_t nField)
{
    const AnsiString s = Text(sArg, sWhat);
    for (char c : s.str())
    {
        const auto b = static_cast<unsigned char>(c);
        // Below 0x20, DEL, and the five bytes Windows-1252 leaves to the C1 controls.
        if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
        {
            char aHex[8];
            std::snprintf(aHex, sizeof aHex, "0x%02X", b);
            throw EUsage(sWhat + " holds the control character " + aHex + "; a name is one line of text");
        }
    }
    if (static_cast<std::size_t>(s.Length()) >= nField)
        throw EUsage(sWhat + " is " + std::to_string(s.Length()) + " bytes long; the link's field holds at most "
                     + std::to_string(nField - 1));
    return s;
}

AnsiString Option(const RecArgs& a, const char* pszName, const char* pszDefault = "")
{
    auto it = a.mapOption.find(pszName);
    return it == a.mapOption.end() ? AnsiString(pszDefault) : Text(it->second, pszName);
}

AnsiString NameOption(const RecArgs& a, const char* pszName, std::size_t nField)
{
    auto it = a.mapOption.find(pszName);
    return it == a.mapOption.end() ? AnsiString() : Name(it->second, pszName, nField);
}

long long NumberOption(const RecArgs& a, const char* pszName, long long nDefault, long long nMin, long long nMax)
{
    auto it = a.mapOption.find(pszName);
    return it == a.mapOption.end() ? nDefault : Number(it->second, pszName, nMin, nMax);
}

// reconstruct's --path by the mode: 0 an existing folder, into which the program writes the read-out
// (named after the panel's address, <AAAA>.x19) and its communication text; 2 an existing read-out
// file that the program rebuilds the device from. Sent absolute, a folder with its closing '/' (the
// program takes the folder part of what it is given). The modes the request does not know, a
// missing --path and a path of the other kind are refused.
AnsiString RekoPfad(const RecArgs& a, std::int32_t lMode)
{
    if (lMode != 0 && lMode != 2)
        throw EUsage("reconstruct --mode " + std::to_string(lMode)
                     + ": the request knows mode 0 (read the panel out into the folder --path) and mode 2 (rebuild "
                       "the device from the read-out file --path)");
    const bool bOrdner = lMode == 0;
    auto it = a.mapOption.find("--path");
    if (it == a.mapOption.end())
        throw EUsage(bOrdner ? "reconstruct --mode 0 needs --path FOLDER, the folder the read-out is written into"
                             : "reconstruct --mode 2 needs --path FILE, the read-out file to rebuild the device from");
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(it->second), ec).lexically_normal();
    const bool bPasst = !ec && (bOrdner ? std::filesystem::is_directory(p, ec) : std::filesystem::is_regular_file(p, ec));
    if (!bPasst)
        throw EUsage("reconstruct --mode " + std::to_string(lMode) + " --path '" + it->second + "': "
                     + (bOrdner ? "no folder; mode 0 writes the read-out into an existing folder as <address>.x19"
                                : "no file; mode 2 rebuilds the device from an existing read-out file"));
    std::string sPfad = p.string();
    if (bOrdner && !sPfad.ends_with('/'))
        sPfad += '/';
    return Text(sPfad, "--path");
}

// A name on the console: quoted, with '"' and '\' escaped and control bytes as \xNN, so that a
// line of list stays one line and reads back unambiguously.
std::string Quoted(const AnsiString& s)
{
    AnsiString sEscaped;
    for (char c : s.str())
    {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            sEscaped += AnsiString("\\") + AnsiString(c);
        else if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
        {
            char aHex[8];
            std::snprintf(aHex, sizeof aHex, "\\x%02X", b);
            sEscaped += aHex;
        }
        else
            sEscaped += c;
    }
    return "\"" + AnsiToUtf8(sEscaped) + "\"";
}

// The work and plug-in folders for the identification: paths of this machine, made absolute, as
// system text. A folder that Windows-1252 cannot carry is refused, never changed.
AnsiString Folder(const RecArgs& a, const char* pszOption, const AnsiString& sDefault)
{
    auto it = a.mapOption.find(pszOption);
    std::error_code ec;
    std::filesystem::path p;
    if (it != a.mapOption.end())
        p = std::filesystem::absolute(std::filesystem::path(it->second), ec).lexically_normal();
    else if (!sDefault.IsEmpty())
        return sDefault;
    else
        p = std::filesystem::current_path(ec);
    if (!std::filesystem::is_directory(p, ec))
        throw ERefused("folder '" + (it != a.mapOption.end() ? it->second : p.string()) + "' does not exist");
    try
    {
        return SystemPath(p.string());
    }
    catch (const EPathNotSystemText& e)
    {
        const std::string sWhat = it != a.mapOption.end() ? std::string(pszOption) : "the current folder";
        const std::string sMsg =
            sWhat + " '" + e.sPath + "' holds " + e.sBad + "; the identification carries folders in Windows-1252";
        if (it != a.mapOption.end())
            throw EUsage(sMsg);
        throw ERefused(sMsg + "; give --work-dir");
    }
}

// The settings; the folders only for the link commands, which carry them in the identification.
// sDatabase keeps its default: the database file is a path of this machine and stays with the
// command line.
RecEts2Einstellungen Settings(const RecArgs& a, bool bLink)
{
    RecEts2Einstellungen s;
    s.sModulName = Option(a, "--module", "317_ID");
    s.dwVersion = static_cast<std::uint32_t>(NumberOption(a, "--version", 1299, 0, 0xFFFFFFFFLL));
    s.sVersion4 = Option(a, "--version4", "1.2.0.101");
    auto Complete = [&s] {
        try
        {
            s.Complete();
        }
        catch (const EEts2Einstellungen& e)
        {
            throw EUsage(e.Message);
        }
    };
    // Module and version first, with a folder that keeps Complete() away from the current one.
    s.sWorkFolder = s.sPluginFolder = "/";
    Complete();
    if (bLink)
    {
        s.sWorkFolder = Folder(a, "--work-dir", AnsiString());
        s.sPluginFolder = Folder(a, "--plugin-dir", s.sWorkFolder);
        Complete();
        s.nBlobWriteRefused = static_cast<std::int32_t>(NumberOption(a, "--refuse-blob-write", 0, 1, 0x7FFFFFFF));
    }
    return s;
}

// --bus knxnetip://HOST[:PORT]: HOST an IPv4 address in dotted form, PORT 1..65535 (default 3671).
std::optional<std::pair<std::string, std::uint16_t>> BusOption(const RecArgs& a)
{
    if (!a.mapOption.count("--bus"))
        return std::nullopt;
    if (a.mapOption.count("--panel"))
        throw EUsage("give --panel or --bus, not both");
    const std::string& s = a.mapOption.at("--bus");
    const std::string sSchema = "knxnetip://";
    if (s.compare(0, sSchema.size(), sSchema) != 0)
        throw EUsage("--bus '" + s + "': expected knxnetip://HOST[:PORT]");
    std::string sHost = s.substr(sSchema.size());
    if (sHost.rfind('[', 0) == 0 || std::count(sHost.begin(), sHost.end(), ':') > 1)
        throw EUsage("--bus '" + s + "': IPv6 is not supported; HOST must be an IPv4 address such as 192.168.1.10");
    std::uint16_t wPort = 3671;
    if (const std::size_t nDoppel = sHost.find(':'); nDoppel != std::string::npos)
    {
        wPort = static_cast<std::uint16_t>(Number(sHost.substr(nDoppel + 1), "--bus port", 1, 65535));
        sHost.erase(nDoppel);
    }
    in_addr adr{};
    if (sHost.empty() || ::inet_pton(AF_INET, sHost.c_str(), &adr) != 1)
        throw EUsage("--bus '" + s + "': HOST must be an IPv4 address such as 192.168.1.10");
    // An address that names no interface is as malformed as no address: the same exit code.
    if (const std::string sFehler = TEts2KnxIpAdresse::Fehler(sHost); !sFehler.empty())
        throw EUsage("--bus '" + s + "': " + sFehler);
    return std::make_pair(sHost, wPort);
}

// The project of the add-... commands: --project, else the first one.
std::int32_t Project(TEts2Datenbank& db, const RecArgs& a)
{
    RecDalFilter f;
    if (a.mapOption.count("--project"))
        f.nId = static_cast<std::int32_t>(NumberOption(a, "--project", 0, 1, 0x7FFFFFFF));
    RecProject rec;
    if (!db.FindProject(f, -1, rec))
        throw ERefused(f.nId == -1 ? std::string("the database holds no project; create one with 'init NAME'")
                                   : "no project with id " + std::to_string(f.nId));
    return rec.nId;
}

template <class Rec, class Find>
std::vector<Rec> All(TEts2Datenbank& db, Find find, const RecDalFilter& f)
{
    std::vector<Rec> v;
    Rec rec;
    for (std::int64_t nAfter = -1; (db.*find)(f, nAfter, rec); nAfter = rec.nId)
        v.push_back(rec);
    return v;
}

// The id of the child with the number below a parent, if there is one.
template <class Rec, class Find>
std::optional<std::int32_t> Child(TEts2Datenbank& db, Find find, std::int32_t nParent, int nNumber)
{
    for (const Rec& rec : All<Rec>(db, find, {-1, {nParent, -1, -1, -1}}))
        if (rec.nNumber == nNumber)
            return rec.nId;
    return std::nullopt;
}

std::optional<std::int32_t> FindArea(TEts2Datenbank& db, std::int32_t nProject, int nArea)
{
    return Child<RecArea>(db, &TEts2Datenbank::FindArea, nProject, nArea);
}

std::optional<std::int32_t> FindLine(TEts2Datenbank& db, std::int32_t nProject, int nArea, int nLine)
{
    const auto nAreaId = FindArea(db, nProject, nArea);
    return nAreaId ? Child<RecLine>(db, &TEts2Datenbank::FindLine, *nAreaId, nLine) : std::nullopt;
}

std::optional<std::int32_t> FindDevice(TEts2Datenbank& db, std::int32_t nProject, const std::vector<int>& v)
{
    const auto nLineId = FindLine(db, nProject, v[0], v[1]);
    return nLineId ? Child<RecDevice>(db, &TEts2Datenbank::FindDevice, *nLineId, v[2]) : std::nullopt;
}

std::optional<std::int32_t> FindGroup(TEts2Datenbank& db, std::int32_t nProject, const std::vector<int>& v)
{
    const auto nMain = Child<RecMainGroup>(db, &TEts2Datenbank::FindMainGroup, nProject, v[0]);
    const auto nMiddle = nMain ? Child<RecMiddleGroup>(db, &TEts2Datenbank::FindMiddleGroup, *nMain, v[1]) : std::nullopt;
    return nMiddle ? Child<RecSubGroup>(db, &TEts2Datenbank::FindSubGroup, *nMiddle, v[2]) : std::nullopt;
}

// One wording on every level: "line 1.2 exists already (id 3)".
void RequireFree(const std::optional<std::int32_t>& nId, const std::string& sWhat, const std::vector<int>& v, char cSep)
{
    if (!nId)
        return;
    std::string sAddress;
    for (std::size_t i = 0; i < v.size(); ++i)
        sAddress += (i ? std::string(1, cSep) : std::string()) + std::to_string(v[i]);
    throw ERefused(sWhat + " " + sAddress + " exists already (id " + std::to_string(*nId) + ")");
}

std::int32_t GetOrCreateArea(TEts2Datenbank& db, std::int32_t nProject, int nArea)
{
    const auto nId = FindArea(db, nProject, nArea);
    return nId ? *nId : db.CreateArea(nProject, nArea, "");
}

std::int32_t GetOrCreateLine(TEts2Datenbank& db, std::int32_t nProject, int nArea, int nLine)
{
    const std::int32_t nAreaId = GetOrCreateArea(db, nProject, nArea);
    const auto nId = Child<RecLine>(db, &TEts2Datenbank::FindLine, nAreaId, nLine);
    return nId ? *nId : db.CreateLine(nAreaId, nLine, "");
}

void List(TEts2Datenbank& db, std::ostream& out)
{
    for (const RecProject& p : All<RecProject>(db, &TEts2Datenbank::FindProject, {}))
    {
        out << "project " << p.nId << " " << Quoted(p.sName) << "\n";
        for (const RecArea& a : All<RecArea>(db, &TEts2Datenbank::FindArea, {-1, {p.nId, -1, -1, -1}}))
        {
            out << "  area " << a.nNumber << " (id " << a.nId << ") " << Quoted(a.sName) << "\n";
            for (const RecLine& l : All<RecLine>(db, &TEts2Datenbank::FindLine, {-1, {a.nId, -1, -1, -1}}))
            {
                out << "    line " << a.nNumber << "." << l.nNumber << " (id " << l.nId << ") " << Quoted(l.sName)
                    << "\n";
                for (const RecDevice& d : All<RecDevice>(db, &TEts2Datenbank::FindDevice, {-1, {l.nId, -1, -1, -1}}))
                {
                    const auto vObjects =
                        All<RecDeviceObject>(db, &TEts2Datenbank::FindDeviceObject, {-1, {d.nId, -1, -1, -1}});
                    std::vector<std::uint8_t> blob;
                    db.ReadBlob(d.nId, blob);
                    out << "      device " << a.nNumber << "." << l.nNumber << "." << d.nNumber << " (id " << d.nId
                        << ") product " << d.nProductId << " " << Quoted(d.sName) << " " << Quoted(d.sDescription)
                        << ", " << vObjects.size() << " objects, blob " << blob.size() << " bytes\n";
                }
            }
        }
        for (const RecMainGroup& m : All<RecMainGroup>(db, &TEts2Datenbank::FindMainGroup, {-1, {p.nId, -1, -1, -1}}))
            for (const RecMiddleGroup& mg :
                 All<RecMiddleGroup>(db, &TEts2Datenbank::FindMiddleGroup, {-1, {m.nId, -1, -1, -1}}))
                for (const RecSubGroup& s :
                     All<RecSubGroup>(db, &TEts2Datenbank::FindSubGroup, {-1, {mg.nId, -1, -1, -1}}))
                    out << "  group " << AnsiToUtf8(TEts2Datenbank::GrpAdrText3(s.wGrpAdr)) << " (id " << s.nId << ") "
                        << Quoted(s.sName) << "\n";
    }
}

// Why a write to a file failed, in the user's terms.
std::string WriteFailure(const std::string& sFile, int nErrno)
{
    const std::filesystem::path folder = std::filesystem::path(sFile).parent_path();
    switch (nErrno)
    {
    case ENOENT:
    case ENOTDIR:
        return "the folder '" + (folder.empty() ? std::string(".") : folder.string()) + "' does not exist";
    case EISDIR:
        return "it is a folder";
    case EACCES:
    case EPERM:
    case EROFS:
        return "no permission to write it";
    default:
        return std::strerror(nErrno);
    }
}

// Associates a device's object (by its number) with a group address of the device's project. A
// device that a program has open (another stand-in's request holds its lock) is refused: its request
// may put the device back and so take the association away after it was reported made. The device
// is locked for the change, as a request locks it (a gone holder's lock is taken over, its device put
// back first).
void LinkObject(TEts2Datenbank& db, const RecArgs& a, const std::vector<int>& vGruppe, std::ostream& out,
                std::ostream& err, const TEts2GeraeteSperre::TFnZurueck& fnZurueck)
{
    const auto nDevice = static_cast<std::int32_t>(Number(a.vPositional[0], "device id", 1, 0x7FFFFFFF));
    const auto nNummer = static_cast<int>(Number(a.vPositional[1], "object number", 0, 0x7FFFFFFF));
    RecDevice d;
    if (!db.FindDevice(RecDalFilter{nDevice, {-1, -1, -1, -1}}, -1, d))
        throw ERefused("no device with id " + std::to_string(nDevice));
    const TEts2GeraeteSperre Sperre(db, {nDevice}, AnsiString(), "link-object", err, fnZurueck);
    std::optional<std::int32_t> nObjekt;
    for (const RecDeviceObject& o : All<RecDeviceObject>(db, &TEts2Datenbank::FindDeviceObject, {-1, {nDevice, -1, -1, -1}}))
        if (o.nNumber == nNummer)
            nObjekt = o.nId;
    if (!nObjekt)
        throw ERefused("device " + std::to_string(nDevice) + " has no object number " + std::to_string(nNummer));
    const auto nGruppe = FindGroup(db, d.nProjectId, vGruppe);
    const std::string sGruppe =
        std::to_string(vGruppe[0]) + "/" + std::to_string(vGruppe[1]) + "/" + std::to_string(vGruppe[2]);
    if (!nGruppe)
        throw ERefused("the device's project has no group address " + sGruppe);
    const int n = db.LinkObjectToSubGroup(*nObjekt, *nGruppe, a.setFlag.count("--send") ? 1 : 0);
    if (n == -2)
        throw ERefused("group address " + sGruppe + " carries objects of another size");
    if (n != 1)
        throw ERefused("object " + std::to_string(nNummer) + " of device " + std::to_string(nDevice) + " (object id " +
                       std::to_string(*nObjekt) + ") could not be associated with " + sGruppe);
    // As the user typed it, the database's ids beside.
    out << "linked object " << nNummer << " of device " << nDevice << " (object id " << *nObjekt << ") to group "
        << sGruppe << " (group id " << *nGruppe << ")\n";
}

// Why sFile must not be written: "" when it may. The project database and its side files (by any
// name that reaches them, links too), and any other file this process holds open, would be
// overwritten under the database's feet.
std::string HeldFile(const std::string& sFile, const std::string& sDb)
{
    struct stat stZiel{};
    if (::stat(sFile.c_str(), &stZiel) == 0)
    {
        for (const char* pszSeite : {"", "-wal", "-shm", "-journal"})
        {
            struct stat st{};
            if (::stat((sDb + pszSeite).c_str(), &st) == 0 && st.st_dev == stZiel.st_dev && st.st_ino == stZiel.st_ino)
                return *pszSeite ? "it is a side file of the project database" : "it is the project database";
        }
        // The standard streams are the user's: --out /dev/stdout writes where the output goes.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec))
        {
            const std::string sFd = e.path().filename().string();
            struct stat st{};
            if (sFd != "0" && sFd != "1" && sFd != "2" && ::stat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_dev == stZiel.st_dev && st.st_ino == stZiel.st_ino)
                return "it is a file the stand-in holds open";
        }
        return std::string();
    }
    // A side file that does not exist yet: SQLite would take what was written there as its own.
    std::error_code ec;
    const auto Absolut = [&ec](const std::string& s) { return std::filesystem::absolute(s, ec).lexically_normal(); };
    for (const char* pszSeite : {"-wal", "-shm", "-journal"})
        if (Absolut(sFile) == Absolut(sDb + pszSeite))
            return "it is a side file of the project database";
    return std::string();
}

int Blob(TEts2Datenbank& db, const RecArgs& a, std::int32_t nDevice, std::ostream& out)
{
    std::vector<std::uint8_t> data;
    if (!db.ReadBlob(nDevice, data))
        throw ERefused("no device with id " + std::to_string(nDevice));
    if (a.mapOption.count("--out"))
    {
        const std::string& sFile = a.mapOption.at("--out");
        if (const std::string sWhy = HeldFile(sFile, db.GetPath()); !sWhy.empty())
            throw ERefused("cannot write '" + sFile + "': " + sWhy);
        // The user's own name, taken as given: a link there is followed.
        const int fd = ::open(sFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        int nErrno = fd < 0 ? errno : 0;
        for (std::size_t nDone = 0; fd >= 0 && nErrno == 0 && nDone < data.size();)
        {
            const ssize_t n = ::write(fd, data.data() + nDone, data.size() - nDone);
            if (n < 0 && errno != EINTR)
                nErrno = errno;
            else if (n > 0)
                nDone += static_cast<std::size_t>(n);
        }
        if (fd >= 0 && ::close(fd) != 0 && nErrno == 0)
            nErrno = errno;
        if (nErrno != 0)
            throw ERefused("cannot write '" + sFile + "': " + WriteFailure(sFile, nErrno));
        return TEts2Kommandozeile::nExitOk;
    }
    out << AnsiToUtf8(AnsiString(std::string(data.begin(), data.end())));
    return TEts2Kommandozeile::nExitOk;
}

// The pumps below wake as soon as a message comes (a call of the program waits for this thread),
// at the latest after 10 ms to look at their condition again.
void Pump(DWORD dwMs)
{
    const std::uint64_t nStart = GetTickCount64();
    do
    {
        ProcessMessages();
        WaitMessageFor(10);
    } while (GetTickCount64() - nStart < dwMs);
}

int Serve(TEts2Server& server, std::ostream& out)
{
    out << "ready " << server.GetSocketPath() << std::endl;
    while (!g_bStop)
    {
        ProcessMessages();
        WaitMessageFor(10);
    }
    server.SendStop();
    Pump(100);
    return TEts2Kommandozeile::nExitOk;
}

struct RecRequest
{
    unsigned int nFkt = 0;       // 0: the stop message
    std::vector<std::uint8_t> block;
    std::vector<std::int32_t> vDevices; // devices the request names; each must exist
    // What the request changes of its target (vDevices.front()) is one unit, kept only when the
    // program answers 1, else put back.
    bool bEinheit = false;
    // The unit is an edit, which lasts as long as its user edits: no transaction is held for it (other
    // devices stay free meanwhile); the target's saved state, kept in its lock, puts it back.
    bool bBearbeitung = false;
};

// pDb null: only the arguments are checked (download's addresses are not looked up).
RecRequest BuildRequest(TEts2Datenbank* pDb, const RecArgs& a)
{
    if (a.vPositional.empty())
        throw EUsage("'send' needs a request: create, delete, edit, edit-object, link, unlink, import, export, copy, "
                     "download, reconstruct, print, stop");
    const std::string& sKind = a.vPositional[0];
    RecArgs rest = a;
    rest.sCommand = "send " + sKind;
    rest.vPositional.erase(rest.vPositional.begin());
    const std::set<std::string> setSend = {"--socket", "--program", "--timeout-ms", "--connect-timeout-ms", "--panel",
                                           "--bus", "--refuse-blob-write"};
    auto With = [&](std::set<std::string> s) {
        s.insert(setSend.begin(), setSend.end());
        return s;
    };
    RecRequest r;
    auto DeviceId = [&](std::size_t i) {
        const auto nId = static_cast<std::int32_t>(Number(rest.vPositional[i], "device id", 0, 0x7FFFFFFF));
        r.vDevices.push_back(nId);
        return nId;
    };
    if (sKind == "create")
    {
        Expect(rest, 1, 1, With({"--mode", "--text"}));
        P::BLOCK_CDI_CREATEDEVICE b;
        b.lDeviceId = DeviceId(0);
        b.lMode = static_cast<std::int32_t>(NumberOption(rest, "--mode", 0, -0x80000000LL, 0x7FFFFFFF));
        b.sText = Option(rest, "--text");
        r.nFkt = P::FKT_CdiCreateDevice;
        r.block = b.Encode();
        r.bEinheit = true;
    }
    else if (sKind == "delete" || sKind == "edit")
    {
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_DEVICE b;
        b.lDeviceId = DeviceId(0);
        const bool bDelete = sKind == "delete";
        r.nFkt = bDelete ? P::FKT_CdiDeleteDevice : P::FKT_CdiEditParameters;
        r.block = b.Encode(bDelete ? P::BLOCK_CDI_DELETEDEVICE_SIZE : P::BLOCK_CDI_EDITPARAMETERS_SIZE);
        r.bEinheit = r.bBearbeitung = !bDelete;
    }
    else if (sKind == "edit-object")
    {
        // The tool may name a device object it does not know: then there is no device to lock or put
        // back. A known object's device is edited as a whole, as with "edit".
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_WORD_ID b;
        b.lId = static_cast<std::int32_t>(Number(rest.vPositional[0], "device-object id", 0, 0x7FFFFFFF));
        r.nFkt = P::FKT_CdiEditObject;
        r.block = b.Encode();
        RecDeviceObject o;
        if (pDb && pDb->FindDeviceObject(RecDalFilter{b.lId, {-1, -1, -1, -1}}, -1, o))
        {
            r.vDevices.push_back(o.nDeviceId);
            r.bEinheit = r.bBearbeitung = true;
        }
    }
    else if (sKind == "link" || sKind == "unlink")
    {
        // Unlink: the program brings the device's blob in step with the association: answered other
        // than 1, what it wrote is taken back. Link: the program changes nothing of the device and
        // answers 0, so there is nothing to keep or to put back.
        Expect(rest, 2, 2, With({}));
        P::BLOCK_CDI_LINK b;
        b.lDeviceId = DeviceId(0);
        b.lSubGroupId = static_cast<std::int32_t>(Number(rest.vPositional[1], "group id", 0, 0x7FFFFFFF));
        r.nFkt = sKind == "link" ? P::FKT_CdiLinkObjToSubGroup : P::FKT_CdiUnlinkObjFromSubGroup;
        r.block = b.Encode();
        r.bEinheit = sKind == "unlink";
    }
    else if (sKind == "import" || sKind == "export")
    {
        Expect(rest, 1, 1, With(sKind == "import" ? std::set<std::string>{"--unpack", "--former-id"} : std::set<std::string>{}));
        if (rest.mapOption.count("--unpack") != rest.mapOption.count("--former-id"))
            throw EUsage("'send import' takes --unpack FILE and --former-id N together");
        NumberOption(rest, "--former-id", 1, 1, 0x7FFFFFFF);
        P::BLOCK_CDI_WORD_ID b;
        b.lId = DeviceId(0);
        r.nFkt = sKind == "import" ? P::FKT_CdiImportDevice : P::FKT_CdiExportDevice;
        r.block = b.Encode();
        r.bEinheit = sKind == "import";
    }
    else if (sKind == "copy")
    {
        Expect(rest, 2, 2, With({"--flag"}));
        P::BLOCK_CDI_COPYDEVICE b;
        b.lNewDeviceId = DeviceId(0);
        b.lSourceDeviceId = DeviceId(1);
        // The program would empty the device before reading it.
        if (b.lNewDeviceId == b.lSourceDeviceId)
            throw EUsage("'send copy' copies a device onto another one; device " + std::to_string(b.lNewDeviceId)
                         + " cannot be copied onto itself");
        b.wFlag = rest.setFlag.count("--flag") ? 1 : 0;
        r.nFkt = P::FKT_CdiCopyDevice;
        r.block = b.Encode();
        r.bEinheit = true;
    }
    else if (sKind == "download")
    {
        Expect(rest, 1, 1, With({"--mode", "--new-address", "--old-address"}));
        P::BLOCK_CDI_DOWNLOAD2 b;
        b.lDeviceId = DeviceId(0);
        b.wMode = static_cast<WORD>(NumberOption(rest, "--mode", 2, 0, 0xFFFF));
        if (b.wMode & ~7)
            throw EUsage("download --mode " + std::to_string(b.wMode)
                         + ": the request knows the bits 1 (program the physical address), 2 (read out, compile, "
                           "download) and 4 (as 2, without ever 1), so modes 0..7");
        if (pDb && (!rest.mapOption.count("--new-address") || !rest.mapOption.count("--old-address")))
        {
            RecDevice d;
            if (!pDb->FindDevice(RecDalFilter{b.lDeviceId, {-1, -1, -1, -1}}, -1, d))
                throw ERefused("no device with id " + std::to_string(b.lDeviceId)
                               + "; give --new-address and --old-address");
            b.wNewPhysAddr = b.wOldPhysAddr = d.wPhysAdr;
        }
        if (rest.mapOption.count("--new-address"))
            b.wNewPhysAddr = PhysAdr(rest.mapOption.at("--new-address"), "--new-address");
        if (rest.mapOption.count("--old-address"))
            b.wOldPhysAddr = PhysAdr(rest.mapOption.at("--old-address"), "--old-address");
        // With both addresses given, download may name a device the database does not know.
        if (rest.mapOption.count("--new-address") && rest.mapOption.count("--old-address"))
            r.vDevices.clear();
        r.nFkt = P::FKT_CdiDoDownload2;
        r.block = b.Encode();
    }
    else if (sKind == "reconstruct")
    {
        Expect(rest, 1, 1, With({"--mode", "--path"}));
        P::BLOCK_CDI_DORECONSTRUCT b;
        b.lDeviceId = DeviceId(0);
        b.lMode = static_cast<std::int32_t>(NumberOption(rest, "--mode", 0, -0x80000000LL, 0x7FFFFFFF));
        b.sPath = RekoPfad(rest, b.lMode);
        if (static_cast<std::size_t>(b.sPath.Length()) >= P::BLOCK_CDI_DORECONSTRUCT::kPathSize)
            throw EUsage("--path is longer than 259 bytes");
        r.nFkt = P::FKT_CdiDoReconstruct;
        r.block = b.Encode();
        // Mode 2 rebuilds the device (its parameters, objects and blob) from the read-out; mode 0
        // only reads the panel out into files.
        r.bEinheit = b.lMode != 0;
    }
    else if (sKind == "print")
    {
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_WORD_ID b;
        b.lId = DeviceId(0);
        r.nFkt = P::FKT_CdiDoPrint;
        r.block = b.Encode();
    }
    else if (sKind == "stop")
        Expect(rest, 0, 0, With({}));
    else
        throw EUsage("unknown request '" + sKind + "'");
    return r;
}

// The target of a request that is one unit (RecRequest::bEinheit) as it was before the request;
// put back when it goes out of scope unless Behalten() kept the request, with the group addresses
// the request made through the link and the file it laid into the work folder removed. Every return
// of Send comes after the program has ended, so nothing of the program writes into the device
// afterwards.
class TGeraetZuruecksetzen
{
public:
    TGeraetZuruecksetzen(TEts2Datenbank& db, std::ostream& err) : m_db(db), m_err(err) {}
    ~TGeraetZuruecksetzen()
    {
        if (!m_Vorher)
            return;
        std::string sFehler;
        try
        {
            m_db.StelleGeraetHer(Gemerkt());
        }
        catch (const std::exception& e)
        {
            sFehler = e.what();
        }
        // The request's transaction was rolled back first: where writing fails (a full disk), the
        // device may be back all the same, which only reading tells.
        bool bZurueck = sFehler.empty();
        try
        {
            bZurueck = bZurueck || m_db.GeraetWie(*m_Vorher);
        }
        catch (const std::exception&)
        {
        }
        // Not put back, the state stays kept in the device's lock, which this stand-in leaves as a
        // gone holder's: the next start on the database tries again.
        if (bZurueck)
            m_err << "kav-ets2: device " << m_Vorher->nDeviceId << " was put back as it was before the request\n";
        else
            m_err << "kav-ets2: device " << m_Vorher->nDeviceId << " could not be put back: " << sFehler
                  << "; the next kav-ets2 command tries again\n";
        // The copy goes with the import it belongs to; a device not put back keeps it.
        if (bZurueck && m_Vorher->Ablage)
            RaeumeAblageWeg(*m_Vorher->Ablage, m_err);
    }
    TGeraetZuruecksetzen(const TGeraetZuruecksetzen&) = delete;
    TGeraetZuruecksetzen& operator=(const TGeraetZuruecksetzen&) = delete;
    // Kept in the device's lock as well, so that the next start puts it back should this process
    // die before the request ended; an edit's with the program's settings file sProgrammIni, which
    // that start looks at to say whether the program keeps the device as not closed.
    void Sichern(std::int32_t nDevice, const std::string& sProgrammIni)
    {
        m_Vorher = m_db.SichereGeraet(nDevice);
        m_Vorher->sProgrammIni = sProgrammIni;
        m_db.MerkeStand(*m_Vorher);
    }
    // Keeps what the request changed: the kept state is forgotten in the request's transaction
    // and committed with it, so that both happen or neither (a full disk). An edit has none: its
    // changes are in the database already, and forgetting the state keeps them.
    void Behalten(TEts2Datenbank::TAenderung* pAenderung)
    {
        if (m_Vorher)
            m_db.VergissStand(m_Vorher->nDeviceId);
        if (pAenderung)
            pAenderung->Bestaetigen();
        m_Vorher.reset();
    }
    bool Gesichert() const { return m_Vorher.has_value(); }
    // The file the request lays into the work folder, kept with the state before it has its name;
    // OhneAblage: it never got the name (the copy failed), there is nothing to remove.
    void MerkeAblage(const RecAblage& Ablage)
    {
        *m_Vorher = Gemerkt();
        m_Vorher->Ablage = Ablage;
        m_db.MerkeStand(*m_Vorher);
    }
    void OhneAblage()
    {
        if (m_Vorher)
            m_Vorher->Ablage.reset();
    }

private:
    // The state as the lock keeps it now: with the group addresses made through the link meanwhile
    // (those of a request's transaction that was rolled back are gone from the lock with it).
    RecGeraetStand Gemerkt() const
    {
        RecGeraetStand Stand = *m_Vorher;
        try
        {
            if (const std::optional<RecGeraetStand> Lock = m_db.GemerkterStand(Stand.nDeviceId))
                Stand.NeueGruppen = Lock->NeueGruppen;
        }
        catch (const std::exception&)
        {
        }
        return Stand;
    }

    TEts2Datenbank& m_db;
    std::ostream& m_err;
    std::optional<RecGeraetStand> m_Vorher;
};

// How a program that send started ended, as every message of send says it: "with exit code 2",
// "by signal 9 (SIGKILL)". The exit code 137 of a program is no signal.
std::string ProgrammEnde(const TProcess& program, int nExit)
{
    if (const int nSignal = program.EndSignal(); nSignal != 0)
    {
        const char* pszName = ::sigabbrev_np(nSignal);
        return "by signal " + std::to_string(nSignal) + (pszName ? " (SIG" + std::string(pszName) + ")" : std::string());
    }
    return "with exit code " + std::to_string(nExit);
}

const char* StopSignal()
{
    return g_nStopSignal == SIGINT ? "SIGINT" : "SIGTERM";
}

// After SIGINT / SIGTERM: the program was sent SIGTERM by the signal handler; it gets the grace
// period to end and is killed after it. fnBeendet is called once it has ended. The caller's server
// removes the socket.
int Stopped(TProcess& program, std::ostream& err, const std::function<void()>& fnBeendet = {})
{
    program.Terminate();
    int nExit = 0;
    if (!program.WaitFor((nGraceS + 1) * 1000, nExit))
    {
        program.Kill();
        program.Wait();
    }
    g_nProgram = 0;
    err << "kav-ets2: send stopped by " << StopSignal() << "; the program it started was ended\n";
    if (fnBeendet)
        fnBeendet();
    return TEts2Kommandozeile::nExitFailed;
}

// A file of the program's folder: its settings and its lock lie beside the program file,
// KAV_PROGRAM_FILE as the program is given it, or the program itself, named as it with pszExt.
std::string ProgrammOrdnerDatei(const std::string& sProgram, const char* pszExt)
{
    const char* pszProgrammDatei = std::getenv("KAV_PROGRAM_FILE");
    std::filesystem::path p = pszProgrammDatei && *pszProgrammDatei ? pszProgrammDatei : sProgram;
    p.replace_extension(pszExt);
    return p.string();
}

// Whether the program keeps the device as not closed.
bool ProgrammHaeltOffen(const std::string& sProgram, std::int32_t nDevice)
{
    return TEts2Kommandozeile::NichtGeschlossen(TNativePath(ProgrammOrdnerDatei(sProgram, ".ini")), nDevice);
}

// A device that the program keeps as not closed, said once the program has ended: sWie, how the
// request left it so, then the question that its next opening asks first, and how a headless
// program answers it without a user script (the console's default, Yes).
void SageNichtGeschlossen(std::ostream& err, std::int32_t nDevice, const std::string& sWie)
{
    err << "kav-ets2: " << sWie << "\n"
        << "kav-ets2: the next opening of device " << nDevice
        << " asks \"Sollen die Daten der letzten automatischen Sicherung wiederhergestellt werden?\" (caption "
           "\"Bestätigen\"); a user script answers it first: answer No \"Bestätigen\" (or answer Yes "
           "\"Bestätigen\" to restore the copy); without a user script (KAV_USER_SCRIPT) the console answers it "
           "with its default, Yes, which restores the copy\n";
}

// A device put back by the state kept in a gone holder's lock (a stand-in killed in the middle of
// an edit): said when that edit's program keeps the device as not closed.
void SageOffenNachVerwaist(std::ostream& err, const RecGeraetSperre& r)
{
    if (r.Stand && !r.Stand->sProgrammIni.empty() &&
        TEts2Kommandozeile::NichtGeschlossen(TNativePath(r.Stand->sProgrammIni), r.nDeviceId))
        SageNichtGeschlossen(err, r.nDeviceId,
                             "the edit of device " + std::to_string(r.nDeviceId)
                                 + " was not saved, and the program keeps the device as not closed");
}

// The user script that the program is to read (KAV_USER_SCRIPT, unless unset or empty) must be a
// regular file that can be read: the program would wait on a FIFO for a writer that never comes,
// and end at a missing file or a folder, and send would wait in vain for its connect. Refused before
// anything is started, naming it. Opened without blocking (a FIFO answers the open at once) and
// looked at through the open file.
void PruefeBenutzerSkript()
{
    const char* pszSkript = std::getenv("KAV_USER_SCRIPT");
    if (!pszSkript || !*pszSkript)
        return;
    const std::string sName = std::string("the user script '") + pszSkript + "' (KAV_USER_SCRIPT) ";
    const VclFileIo::TFd fd(::open(pszSkript, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int nErrno = errno;
    struct stat st{};
    // A socket cannot be opened: stat says what it is.
    const bool bStat = fd.Get() >= 0 ? ::fstat(fd.Get(), &st) == 0 : nErrno == ENXIO && ::stat(pszSkript, &st) == 0;
    if (bStat && !S_ISREG(st.st_mode))
        throw ERefused(sName + "is not a regular file (" + Dateiart(st.st_mode) + "); nothing was started");
    if (fd.Get() < 0)
        throw ERefused(sName
                       + (nErrno == ENOENT || nErrno == ENOTDIR ? std::string("does not exist")
                                                                 : "cannot be read: " + std::string(std::strerror(nErrno)))
                       + "; nothing was started");
}

// How long send waits for another process to give the program's folder free.
constexpr unsigned int nOrdnerWarteS = 20;
// After how long a wait for another send's program start is said.
constexpr std::uint64_t nOrdnerSagenMs = 5000;

// From before it looks at the program's folder until its program has connected (and so holds the
// folder, which it takes first), a send holds the folder itself (an flock on the folder, which the
// program never takes): two sends at once start their programs one after the other, and the second
// waits for the first one's program instead of starting one beside it that refuses every request.
class TProgrammStart
{
public:
    TProgrammStart(const std::string& sOrdner, std::ostream& err)
        : m_fd(::open(sOrdner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        bool bGesagt = false;
        const std::uint64_t nStart = GetTickCount64();
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        {
            if (g_bStop)
                throw ERefused(std::string("send stopped by ") + (g_nStopSignal == SIGINT ? "SIGINT" : "SIGTERM")
                               + " while it waited for the program folder");
            if (GetTickCount64() - nStart >= nOrdnerWarteS * 1000)
                throw ERefused("another send still starts its program on the program folder '" + sOrdner + "' after "
                               + std::to_string(nOrdnerWarteS) + " s; try again when it has");
            // A start takes a moment: only a wait that lasts is news (and noise on standard error otherwise).
            if (!bGesagt && GetTickCount64() - nStart >= nOrdnerSagenMs)
            {
                err << "kav-ets2: another send starts its program on the program folder '" << sOrdner
                    << "'; waiting for it" << std::endl;
                bGesagt = true;
            }
            ::usleep(20000);
        }
    }
    ~TProgrammStart() { Freigeben(); }
    TProgrammStart(const TProgrammStart&) = delete;
    TProgrammStart& operator=(const TProgrammStart&) = delete;
    void Freigeben()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// While its request runs (from its program's connect until the answer came or was given up), a send
// holds a read lock of its own open file description on the first byte of the program folder, apart
// from the flock of TProgrammStart: a send that finds the folder held so tells the program of a
// request that is running from one that is still ending.
class TAnfrageLaeuft
{
public:
    explicit TAnfrageLaeuft(const std::string& sOrdner) : m_fd(::open(sOrdner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        struct flock l = Byte(F_RDLCK);
        if (m_fd.Get() >= 0 && ::fcntl(m_fd.Get(), F_OFD_SETLK, &l) != 0)
            Ende();
    }
    void Ende() { m_fd.Reset(-1); }
    // Whether a send's request runs on the program folder sOrdner.
    static bool Laeuft(const std::string& sOrdner)
    {
        const VclFileIo::TFd fd(::open(sOrdner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.Get() < 0)
            return false;
        struct flock l = Byte(F_WRLCK);
        return ::fcntl(fd.Get(), F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    }

private:
    static struct flock Byte(short nTyp)
    {
        struct flock l{};
        l.l_type = nTyp;
        l.l_whence = SEEK_SET;
        l.l_start = 0;
        l.l_len = 1;
        return l;
    }
    VclFileIo::TFd m_fd;
};

// The program holds its folder (an flock on its lock file, which names the holder) while it runs,
// and a second one refuses every request ("Das Programm läuft bereits ..."). After a send that was
// killed its program goes on until it notices, some seconds: the next send waits for the folder,
// saying so, and is refused when it is still held after nOrdnerWarteS.
void WarteAufProgrammOrdner(const std::string& sProgram, std::ostream& err)
{
    const std::string sSperre = ProgrammOrdnerDatei(sProgram, ".lock");
    const int fd = ::open(sSperre.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st{};
    // A shared probe, given back at once: it fails only while a program holds the folder.
    const auto Frei = [fd] {
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
            return false;
        ::flock(fd, LOCK_UN);
        return true;
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || Frei())
    {
        ::close(fd);
        return;
    }
    char aPid[24] = {};
    const ssize_t n = ::pread(fd, aPid, sizeof aPid - 1, 0);
    std::string sHalter(aPid, n > 0 ? static_cast<std::size_t>(n) : 0);
    sHalter.erase(std::min(sHalter.find_first_not_of("0123456789"), sHalter.size()));
    const std::string sWer = sHalter.empty() ? std::string("another process") : "process " + sHalter;
    const std::string sOrdner = std::filesystem::path(sSperre).parent_path().string();
    err << "kav-ets2: " << sWer << " holds the program folder '" << sOrdner << "' ("
        << (TAnfrageLaeuft::Laeuft(sOrdner.empty() ? std::string(".") : sOrdner)
                ? "the program of another send's request, which is running"
                : "a program of an earlier request that is still ending")
        << "); waiting up to " << nOrdnerWarteS << " s for it to end" << std::endl;
    const std::uint64_t nStart = GetTickCount64();
    bool bFrei = false;
    while (!(bFrei = Frei()) && !g_bStop && GetTickCount64() - nStart < nOrdnerWarteS * 1000)
        ::usleep(50000);
    ::close(fd);
    if (g_bStop)
        throw ERefused(std::string("send stopped by ") + (g_nStopSignal == SIGINT ? "SIGINT" : "SIGTERM")
                       + " while it waited for the program folder");
    if (!bFrei)
        throw ERefused(sWer + " still holds the program folder '" + sOrdner + "' after " + std::to_string(nOrdnerWarteS)
                       + " s; its program would refuse every request: try again when it has ended");
    err << "kav-ets2: the program folder is free; the program is started" << std::endl;
}

// A runtime folder of the program's own (XDG_RUNTIME_DIR) while this process has none: a program
// without a screen would make one itself, and one that a signal ends (as a stopped send ends it)
// leaves it behind. Made private (0700) in the system's temp folder; removed, with whatever the
// program left in it, once the program has ended.
class TLaufzeitordner
{
public:
    TLaufzeitordner()
    {
        if (const char* pszOrdner = std::getenv("XDG_RUNTIME_DIR"); pszOrdner && *pszOrdner)
            return;
        std::error_code ec;
        std::string sVorlage = (std::filesystem::temp_directory_path(ec) / "kav-runtime-XXXXXX").string();
        if (!ec && ::mkdtemp(sVorlage.data()) != nullptr)
            m_sOrdner = sVorlage;
    }
    ~TLaufzeitordner()
    {
        std::error_code ec;
        if (!m_sOrdner.empty())
            std::filesystem::remove_all(m_sOrdner, ec);
    }
    TLaufzeitordner(const TLaufzeitordner&) = delete;
    TLaufzeitordner& operator=(const TLaufzeitordner&) = delete;
    // Into the program's environment, if one was made.
    void Umgebung(std::map<std::string, std::string>& mapUmgebung) const
    {
        if (!m_sOrdner.empty())
            mapUmgebung["XDG_RUNTIME_DIR"] = m_sOrdner;
    }

private:
    std::string m_sOrdner;
};

// A WaitFor that forgets the program's pid once it has been reaped.
bool Ended(TProcess& program, int& nExit)
{
    if (!program.WaitFor(0, nExit))
        return false;
    g_nProgram = 0;
    return true;
}

int Send(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Server& server, TEts2BusSchalter& bus,
         const RecArgs& a, std::ostream& out, std::ostream& err)
{
    const RecRequest request = BuildRequest(&db, a);
    for (std::int32_t nDevice : request.vDevices)
    {
        RecDevice d;
        if (!db.FindDevice(RecDalFilter{nDevice, {-1, -1, -1, -1}}, -1, d))
            throw ERefused("no device with id " + std::to_string(nDevice));
    }
    PruefeBenutzerSkript();
    // The tool's project import before the request: its refusals name --unpack.
    const bool bEntpacken = request.nFkt == P::FKT_CdiImportDevice && a.mapOption.count("--unpack");
    const auto nFormer = static_cast<std::int32_t>(NumberOption(a, "--former-id", 1, 1, 0x7FFFFFFF));
    const auto Entpacken = [&](const std::function<void()>& fn) {
        try
        {
            fn();
        }
        catch (const std::runtime_error& e)
        {
            throw ERefused(std::string("--unpack: ") + e.what());
        }
    };
    if (bEntpacken)
        Entpacken([&] {
            PruefeProjektImport(db, settings.sWorkFolder, request.vDevices.front(),
                                TNativePath(a.mapOption.at("--unpack")), nFormer);
        });
    const std::filesystem::path ordner = std::filesystem::path(ProgrammOrdnerDatei(a.mapOption.at("--program"), ".lock"))
                                             .parent_path();
    const std::string sProgrammOrdner = ordner.empty() ? std::string(".") : ordner.string();
    TProgrammStart Start(sProgrammOrdner, err);
    WarteAufProgrammOrdner(a.mapOption.at("--program"), err);
    // The devices stay locked until the program has ended: no other stand-in's program edits them
    // meanwhile.
    TEts2GeraeteSperre Sperre(db, request.vDevices, settings.sWorkFolder, Utf8ToAnsi(a.vPositional.front()), err,
                              [&err](const RecGeraetSperre& r) { SageOffenNachVerwaist(err, r); });
    // A create, copy, import, edit, unlink or reconstruction into the device that the program does
    // not answer with 1 leaves its target as it was: what the tool gave it beforehand (a copy's
    // source parameters and the objects they carry) is taken back, and so is what the program
    // changed of it through the link before it failed, discarded the edit or was stopped.
    const std::string sAnfrage = a.vPositional.front();
    TGeraetZuruecksetzen Ziel(db, err);
    if (request.bEinheit)
        Ziel.Sichern(request.vDevices.front(),
                     request.bBearbeitung ? ProgrammOrdnerDatei(a.mapOption.at("--program"), ".ini") : std::string());
    // The import's copy of its file, known to the kept state before it has its name: a put-back
    // removes it, so that the import can be tried again.
    std::string sKopie;
    if (bEntpacken)
        Entpacken([&] {
            try
            {
                LegeProjektImportAb(settings.sWorkFolder, TNativePath(a.mapOption.at("--unpack")), nFormer,
                                    [&](const RecAblage& Ablage) {
                                        Ziel.MerkeAblage(Ablage);
                                        sKopie = Ablage.sDatei;
                                    });
            }
            catch (...)
            {
                Ziel.OhneAblage();
                throw;
            }
        });
    // What such a request changes (the tool's part before, the program's through the link) is one
    // transaction: a reader of the database sees the target before or after, never half made, and a
    // death of this process takes it all back. Not an edit, which lasts as long as its user: the
    // database stays free for other devices meanwhile, and the kept state alone puts the target back.
    std::optional<TEts2Datenbank::TAenderung> Aenderung;
    if (Ziel.Gesichert() && !request.bBearbeitung)
        Aenderung.emplace(db);
    // The tool made the new device as a copy of the source: it has the source's parameters.
    if (request.nFkt == P::FKT_CdiCopyDevice)
        UebernimmParameter(db, request.vDevices.at(1), request.vDevices.at(0));
    if (bEntpacken)
        Entpacken([&] { UebernimmProjektImport(db, request.vDevices.front(), nFormer); });
    const auto dwTimeout = static_cast<DWORD>(NumberOption(a, "--timeout-ms", 120000, 1, 0x7FFFFFFF));
    const auto dwConnect = static_cast<DWORD>(NumberOption(a, "--connect-timeout-ms", 30000, 1, 0x7FFFFFFF));

    if (g_bStop)
    {
        err << "kav-ets2: send stopped before the program was started\n";
        return TEts2Kommandozeile::nExitFailed;
    }
    // An edit that ends other than saved (answered 0, not answered, its program or send ended
    // before the answer) may leave the device marked as not closed in the program's settings; said
    // once the program has ended, with the question that the device's next opening asks.
    const bool bFenster = request.nFkt == P::FKT_CdiEditParameters || request.nFkt == P::FKT_CdiEditObject;
    const std::int32_t nZiel = request.vDevices.empty() ? 0 : request.vDevices.front();
    const auto SageOffen = [&](const std::string& sWie) {
        if (nZiel != 0 && ProgrammHaeltOffen(a.mapOption.at("--program"), nZiel))
            SageNichtGeschlossen(err, nZiel, sWie);
    };
    const auto SageOffenNachStopp = [&] {
        if (bFenster)
            SageOffen("the edit of device " + std::to_string(nZiel) + " was not saved (send was stopped by "
                      + StopSignal() + "), and the program keeps the device as not closed");
    };
    // Made before the program and removed after it has ended.
    const TLaufzeitordner Laufzeit;
    std::map<std::string, std::string> mapUmgebung = {{KAV_ETS2_SOCKET_ENV, server.GetSocketPath()}};
    Laufzeit.Umgebung(mapUmgebung);
    TProcess program = TProcess::Start({a.mapOption.at("--program"), AnsiToUtf8(settings.sModulName)}, mapUmgebung);
    g_nProgram = program.Pid();
    if (g_bStop)
        return Stopped(program, err, SageOffenNachStopp);
    int nExit = 0;
    const std::uint64_t nStart = GetTickCount64();
    while (!server.WaitForClient(50))
    {
        if (g_bStop)
            return Stopped(program, err, SageOffenNachStopp);
        if (Ended(program, nExit))
        {
            err << "kav-ets2: the program ended " << ProgrammEnde(program, nExit) << " before it connected\n";
            return TEts2Kommandozeile::nExitFailed;
        }
        if (GetTickCount64() - nStart >= dwConnect)
        {
            err << "kav-ets2: the program did not connect within " << dwConnect << " ms\n";
            program.Terminate();
            program.Wait();
            g_nProgram = 0;
            return TEts2Kommandozeile::nExitFailed;
        }
    }
    TAnfrageLaeuft Laeuft(sProgrammOrdner);
    Start.Freigeben();

    int nRc = TEts2Kommandozeile::nExitOk;
    bool bNull = false;
    bool bUnbeantwortet = false;
    bool bZeitUm = false;
    bool bVollendet = false;
    const int nFehlerVorher = server.GetFailedCount();
    if (request.nFkt != 0)
    {
        // An edit is answered once the program's editing window is closed: by its user, or by a
        // user script. A headless program without a script has no user, and the wait runs out.
        const char* pszSkript = std::getenv("KAV_USER_SCRIPT");
        const bool bOhneSkript = !pszSkript || !*pszSkript;
        if (bFenster && bOhneSkript)
            err << "kav-ets2: waiting up to " << dwTimeout << " ms for the answer to '" << sAnfrage
                << "', which the program gives once its editing window is closed: by its user (KAV_USER_SCRIPT is "
                << (pszSkript ? "empty" : "not set") << ", so a headless program has none and the wait runs out)"
                << std::endl;
        const std::size_t nBusVorher = bus.Aufrufe();
        const std::uint64_t nAnfrage = GetTickCount64();
        int nResult = 0;
        AnsiString sError;
        const bool bAnswered = server.SendRequest(request.nFkt, request.block, dwTimeout, nResult, sError);
        Laeuft.Ende();
        if (g_bStop)
            return Stopped(program, err, SageOffenNachStopp);
        std::string sNichtBehalten;
        if (bAnswered && nResult == 1 && Ziel.Gesichert())
        {
            try
            {
                Ziel.Behalten(Aenderung ? &*Aenderung : nullptr);
            }
            catch (const std::exception& e)
            {
                sNichtBehalten = e.what();
            }
        }
        if (bAnswered)
        {
            // What the program answered, unless the tool could not keep it: then the request failed.
            out << "result " << (sNichtBehalten.empty() ? nResult : 0) << "\n";
            bVollendet = nResult == 1 && sNichtBehalten.empty();
            // 0 is the program's "no": the request was refused or failed (said once the program has
            // ended, when it is known whether it kept the device as not closed).
            if (nResult == 0)
            {
                bNull = true;
                nRc = TEts2Kommandozeile::nExitFailed;
            }
            else if (!sNichtBehalten.empty())
            {
                err << "kav-ets2: the program answered " << nResult << ", but the " << sAnfrage
                    << " could not be kept: " << sNichtBehalten << "\n";
                nRc = TEts2Kommandozeile::nExitFailed;
            }
            else if (Ziel.Gesichert() && nResult != 1)
            {
                // Only 1 completes such a request: any other answer puts the target back.
                err << "kav-ets2: the program answered " << nResult << ", not 1: the " << sAnfrage
                    << " did not complete\n";
                nRc = TEts2Kommandozeile::nExitFailed;
            }
            if (request.nFkt == P::FKT_CdiExportDevice)
            {
                const std::string sFiles = AnsiToUtf8(server.GetExportFiles());
                std::size_t nPos = 0;
                while (nPos < sFiles.size())
                {
                    const std::size_t nEnd = sFiles.find(P::BLOCK_CDI_EXPORT_FILES::kSeparator, nPos);
                    const std::string sFile = sFiles.substr(nPos, nEnd == std::string::npos ? nEnd : nEnd - nPos);
                    if (!sFile.empty())
                        out << "file " << sFile << "\n";
                    nPos = nEnd == std::string::npos ? sFiles.size() : nEnd + 1;
                }
            }
            out.flush();
        }
        else
        {
            // Given up: the program is stopped next, and what it still does must not reach the bus
            // (a download would go on writing the panel until it ended).
            bus.Abschalten();
            bUnbeantwortet = true;
            // No answer is the request's failure, as the program's 0 is.
            out << "result 0\n";
            out.flush();
            err << "kav-ets2: " << AnsiToUtf8(sError) << "\n";
            bZeitUm = GetTickCount64() - nAnfrage >= dwTimeout;
            if (bFenster && bZeitUm)
                err << "kav-ets2: the program's editing window was not closed in that time"
                    << (bOhneSkript ? " (without a user script, KAV_USER_SCRIPT, a headless program waits for a user "
                                      "who does not come)"
                                    : "")
                    << "; a message box of the program above, if it showed one, says why\n";
            // Only a request that used the bus has bus access to lose.
            if (bus.Aufrufe() != nBusVorher)
                err << "kav-ets2: the program's bus access was cut off; the program is being stopped\n";
            else
                err << "kav-ets2: the program is being stopped\n";
            nRc = TEts2Kommandozeile::nExitFailed;
        }
    }
    Laeuft.Ende();

    // The answer 0, said once the program has ended.
    const auto SageNull = [&] {
        if (!bNull)
            return;
        const bool bOffen = nZiel != 0 && ProgrammHaeltOffen(a.mapOption.at("--program"), nZiel);
        if (bFenster && bOffen)
            SageNichtGeschlossen(err, nZiel,
                                 "the program answered 0: it closed device " + std::to_string(nZiel)
                                     + " without saving it (discarded with AVerwerfen, or its save failed) and keeps it "
                                       "as not closed");
        else
        {
            err << "kav-ets2: the program answered 0: the request was refused or failed\n";
            // Not this request's doing: an edit before it was not saved.
            if (bOffen)
                err << "kav-ets2: device " << nZiel
                    << " is still marked as not closed in the program, from an earlier edit that was not saved\n";
        }
    };
    // An edit not answered, said once the program has ended (after how it ended).
    const auto SageUnbeantwortet = [&] {
        if (bUnbeantwortet && bFenster)
            SageOffen("the edit of device " + std::to_string(nZiel) + " was not saved (the program "
                      + (bZeitUm ? "was stopped" : "ended") + " before it answered), and the program keeps the device "
                      "as not closed");
    };
    // The program's messages name the import's copy in the work folder, which it read: the user's
    // file is named beside it.
    const auto SageKopie = [&] {
        if (!sKopie.empty() && !bVollendet)
            err << "kav-ets2: '" << sKopie << "', where the program reads the import, is the import's copy of the "
                << "--unpack file '" << a.mapOption.at("--unpack") << "'\n";
    };

    // The program is told that a call failed in the tool (a full disk), not why, and its message
    // says no more. Named for a request that failed.
    const auto SageAbgelehnt = [&] {
        const int nFehler = server.GetFailedCount() - nFehlerVorher;
        if (nFehler > 0)
            err << "kav-ets2: " << nFehler << " of the program's calls failed in the tool meanwhile (the program is "
                << "told no reason); the last: " << AnsiToUtf8(server.GetLastFailure()) << "\n";
    };

    const auto SageAusgang = [&] {
        SageNull();
        SageUnbeantwortet();
        SageKopie();
    };

    // Stop the program and give it time to end; the link goes on being served meanwhile.
    server.SendStop();
    const std::uint64_t nStop = GetTickCount64();
    while (!Ended(program, nExit))
    {
        if (g_bStop)
            return Stopped(program, err, SageAusgang);
        if (GetTickCount64() - nStop >= 10000)
        {
            err << "kav-ets2: the program did not end after the stop message; terminated\n";
            program.Kill();
            program.Wait();
            g_nProgram = 0;
            SageAusgang();
            SageAbgelehnt();
            return nRc == TEts2Kommandozeile::nExitOk ? TEts2Kommandozeile::nExitFailed : nRc;
        }
        ProcessMessages();
        WaitMessageFor(10);
    }
    SageNull();
    if (nExit != 0)
        err << "kav-ets2: the program ended " << ProgrammEnde(program, nExit)
            << (bUnbeantwortet ? " before it answered; if it wrote anything above, that says why" : "") << "\n";
    SageUnbeantwortet();
    SageKopie();
    if (nRc != TEts2Kommandozeile::nExitOk)
        SageAbgelehnt();
    return nRc;
}

// Every command but init needs a project database with content at sDb; it never makes one.
void RequireDatabase(const std::string& sDb, const RecArgs& a)
{
    const std::string sInit =
        "make one with 'kav-ets2 " + (a.mapOption.count("--db") ? "--db " + sDb + " " : std::string()) + "init NAME'";
    struct stat st{};
    if (::stat(sDb.c_str(), &st) != 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            throw ERefused("there is no project database '" + sDb + "'; " + sInit);
        throw ERefused("cannot open project database '" + sDb + "': " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode))
        throw ERefused("'" + sDb + "' is a folder, no project database");
    if (S_ISREG(st.st_mode) && st.st_size == 0)
        throw ERefused("'" + sDb + "' is empty, no project database; " + sInit);
}

// A command that changes the project database needs to write its file and, for the database's
// journal, its folder. "" when both can be written, else which of them cannot.
std::string ReadOnlyPart(const std::string& sDb)
{
    auto ReadOnly = [](const std::string& sPath) {
        return ::access(sPath.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    const std::filesystem::path folder = std::filesystem::path(sDb).parent_path();
    std::error_code ec;
    const std::string sFolder = folder.empty() ? std::filesystem::current_path(ec).string() : folder.string();
    if (ReadOnly(sFolder))
        return "the project folder '" + sFolder + "'";
    if (ReadOnly(sDb))
        return "the project database '" + sDb + "'";
    return std::string();
}

// Refuses a command that would change a database that cannot be written, naming what is read-only.
void RequireWritable(const std::string& sDb, const std::string& sCommand)
{
    const std::string sPart = ReadOnlyPart(sDb);
    if (!sPart.empty())
        throw ERefused(sPart + " is read-only; '" + sCommand + "' changes the project database (list and blob only read it)");
}

// Opens the project database. Its messages carry the file as system text; the console shows the
// file as it was typed. A database for a command that writes is checked for damaged pages first: it
// would take the write without a word and fail later ("malformed", in the middle of a request).
std::unique_ptr<TEts2Datenbank> Open(const std::string& sDb, TEts2Datenbank::TEnumOpen eOpen, bool bSchreibt)
{
    try
    {
        return std::make_unique<TEts2Datenbank>(TNativePath(sDb), eOpen, bSchreibt);
    }
    catch (const EEts2Datenbank& e)
    {
        std::string sMsg = e.what();
        const std::string sShown = "'" + AnsiToUtf8(Utf8ToAnsi(sDb)) + "'";
        if (const std::size_t nPos = sMsg.find(sShown); nPos != std::string::npos)
            sMsg.replace(nPos, sShown.size(), "'" + sDb + "'");
        throw ERefused(sMsg);
    }
}

int RunCommand(const RecArgs& a, std::ostream& out, std::ostream& err)
{
    const std::string& c = a.sCommand;
    static const std::set<std::string> setCommands = {"init", "add-area", "add-line", "add-device", "add-group",
                                                      "link-object", "list", "blob", "serve", "send"};
    if (!setCommands.count(c))
        throw EUsage("unknown command '" + c + "'");
    if (c == "init")
        Expect(a, 1, 1, {});
    else if (c == "add-area" || c == "add-line" || c == "add-group")
        Expect(a, 1, 2, {"--project"});
    else if (c == "add-device")
        Expect(a, 1, 1, {"--project", "--name", "--description", "--product"});
    else if (c == "link-object")
        Expect(a, 3, 3, {"--send"});
    else if (c == "list")
        Expect(a, 0, 0, {});
    else if (c == "blob")
    {
        Expect(a, 1, 1, {"--out"});
        if (a.mapOption.count("--out") && a.mapOption.at("--out").empty())
            throw EUsage("--out needs a file name");
    }
    else if (c == "serve")
        Expect(a, 0, 0, {"--socket", "--panel", "--bus", "--refuse-blob-write"});

    // Arguments are checked before the database is touched.
    std::vector<int> vAddress;
    if (c == "add-area")
        vAddress = {static_cast<int>(Number(a.vPositional[0], "area", 0, 15))};
    else if (c == "add-line")
        vAddress = Parts(a.vPositional[0], '.', 2, "line", {15, 15});
    else if (c == "add-device")
        vAddress = Parts(a.vPositional[0], '.', 3, "device address", {15, 15, 255});
    else if (c == "add-group")
    {
        vAddress = Parts(a.vPositional[0], '/', 3, "group address", {15, 7, 255});
        if (vAddress == std::vector<int>{0, 0, 0})
            throw EUsage("group address 0/0/0 is not allowed");
    }
    const std::int32_t nProduct =
        c == "add-device" ? static_cast<std::int32_t>(NumberOption(a, "--product", 0, 0, 0x7FFFFFFF)) : 0;
    if (c == "link-object")
    {
        vAddress = Parts(a.vPositional[2], '/', 3, "group address", {15, 7, 255});
        Number(a.vPositional[0], "device id", 1, 0x7FFFFFFF);
        Number(a.vPositional[1], "object number", 0, 0x7FFFFFFF);
    }
    const std::int32_t nBlobDevice =
        c == "blob" ? static_cast<std::int32_t>(Number(a.vPositional[0], "device id", 1, 0x7FFFFFFF)) : 0;
    if (c == "send")
    {
        BuildRequest(nullptr, a);
        if (!a.mapOption.count("--program"))
            throw EUsage("'send' needs --program FILE");
    }
    std::size_t nNameField = 0;
    if (c == "init")
        nNameField = nProjectNameField;
    else if (c == "add-area" || c == "add-line")
        nNameField = nAreaNameField;
    else if (c == "add-group")
        nNameField = nGroupNameField;
    const std::size_t nNameArg = c == "init" ? 0 : 1;
    const AnsiString sName =
        nNameField && a.vPositional.size() > nNameArg
            ? Name(a.vPositional[nNameArg], "the name (argument " + std::to_string(nNameArg + 1) + " of '" + c + "')",
                   nNameField)
            : AnsiString();
    const AnsiString sDeviceName = NameOption(a, "--name", nDeviceNameField);
    const AnsiString sDescription = NameOption(a, "--description", nDescriptionField);

    const bool bLink = c == "serve" || c == "send";
    const RecEts2Einstellungen settings = Settings(a, bLink);
    const std::optional<std::pair<std::string, std::uint16_t>> bus = BusOption(a);
    // The database file is a path of this machine: it reaches the system as the user gave it.
    const std::string sDb = a.mapOption.count("--db") ? a.mapOption.at("--db") : std::string("ets2.db");
    if (sDb.empty())
        throw EUsage("--db names no file");

    const bool bReadOnly = c == "list" || c == "blob";
    if (c == "init")
    {
        struct stat st{};
        if (::stat(sDb.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            RequireWritable(sDb, c);
        const std::string sWhy = TEts2SqlVerbindung::WhyNotOpen(TNativePath(sDb), true);
        if (!sWhy.empty())
            throw ERefused("cannot create project database '" + sDb + "': " + sWhy);
        const auto pDb = Open(sDb, TEts2Datenbank::TEnumOpen::CreateOrOpen, true);
        const std::int32_t nId = pDb->CreateProject(sName);
        out << "project " << nId << "\n";
        return TEts2Kommandozeile::nExitOk;
    }
    RequireDatabase(sDb, a);
    if (!bReadOnly)
        RequireWritable(sDb, c);
    // list and blob open a database that cannot be written read-only; one that can be written is
    // opened as every command opens it, which leaves no side file of SQLite's behind.
    const auto pDb = Open(sDb, bReadOnly && !ReadOnlyPart(sDb).empty() ? TEts2Datenbank::TEnumOpen::ReadOnly
                                                                        : TEts2Datenbank::TEnumOpen::Existing,
                          !bReadOnly);
    TEts2Datenbank& db = *pDb;
    // What a stand-in that died in the middle of a request that is one unit (an edit, a create, copy,
    // import or reconstruction) left half done is put back.
    const TEts2GeraeteSperre::TFnZurueck SageZurueck = [&err](const RecGeraetSperre& r) { SageOffenNachVerwaist(err, r); };
    if (!bReadOnly || ReadOnlyPart(sDb).empty())
        TEts2GeraeteSperre::Aufraeumen(db, err, SageZurueck);

    if (c == "add-area")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindArea(db, nProject, vAddress[0]), "area", vAddress, '.');
        const std::int32_t nId = db.CreateArea(nProject, vAddress[0], sName);
        out << "area " << nId << "\n";
    }
    else if (c == "add-line")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindLine(db, nProject, vAddress[0], vAddress[1]), "line", vAddress, '.');
        const std::int32_t nArea = GetOrCreateArea(db, nProject, vAddress[0]);
        const std::int32_t nId = db.CreateLine(nArea, vAddress[1], sName);
        out << "line " << nId << "\n";
    }
    else if (c == "add-device")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindDevice(db, nProject, vAddress), "device", vAddress, '.');
        const std::int32_t nLine = GetOrCreateLine(db, nProject, vAddress[0], vAddress[1]);
        // The panel's product description comes with its first device: the device gets its
        // parameters, and the objects the program makes through them.
        RecParameter rec;
        if (nProduct == ncPanelProduktId && !db.FindParameter(RecDalFilter{-1, {nProduct, -1, -1, -1}}, -1, rec))
            AddPanelProdukt(db, nProduct);
        const std::int32_t nId = db.CreateDevice(nLine, vAddress[2], nProduct, sDeviceName, sDescription);
        out << "device " << nId << "\n";
    }
    else if (c == "add-group")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindGroup(db, nProject, vAddress), "group address", vAddress, '/');
        const std::int32_t nId = db.GetOrCreateGroupAddress(nProject, vAddress[0], vAddress[1], vAddress[2], sName);
        out << "group " << nId << "\n";
    }
    else if (c == "link-object")
        LinkObject(db, a, vAddress, out, err, SageZurueck);
    else if (c == "list")
        List(db, out);
    else if (c == "blob")
        return Blob(db, a, nBlobDevice, out);
    else
    {
        if (settings.nBlobWriteRefused != 0)
        {
            RecDevice d;
            if (!db.FindDevice(RecDalFilter{settings.nBlobWriteRefused, {-1, -1, -1, -1}}, -1, d))
                throw ERefused("--refuse-blob-write: no device with id " + std::to_string(settings.nBlobWriteRefused));
        }
        TStopSignals signals;
        TEts2Fortschritt meter;
        std::unique_ptr<TEts2BusInterface> pBus;
        if (bus)
        {
            if (!PanelAnschluss().fnKnxIpBus)
                throw EUsage("--bus: this program has no KNXnet/IP bus access");
            pBus = PanelAnschluss().fnKnxIpBus(bus->first, bus->second, AnsiToUtf8(settings.sModulName),
                                               [&err](const AnsiString& s) { err << "kav-ets2: " << AnsiToUtf8(s) << std::endl; });
        }
        else if (a.mapOption.count("--panel"))
        {
            if (!PanelAnschluss().fnBus)
                throw EUsage("--panel: this program has no simulated panel");
            pBus = PanelAnschluss().fnBus(TNativePath(a.mapOption.at("--panel")), AnsiToUtf8(settings.sModulName),
                                          [&err](const AnsiString& s) { err << "kav-ets2: " << AnsiToUtf8(s) << std::endl; });
        }
        else
            pBus = std::make_unique<TEts2BusOhneVerbindung>();
        TEts2BusSchalter schalter(*pBus);
        TEts2Server server(db, settings, meter, schalter);
        if (a.setFlag.count("--verbose"))
        {
            server.SetLogSink([&err](const AnsiString& s) { err << "kav-ets2: " << AnsiToUtf8(s) << std::endl; });
            meter.SetTraceSink([&err](const AnsiString& s) { err << "kav-ets2: meter " << AnsiToUtf8(s) << std::endl; });
        }
        // A stand-in that was killed could not remove its socket: the next one does.
        if (!a.mapOption.count("--socket"))
            TEts2Server::RemoveStaleSockets(TNativePath(TEts2Server::DefaultSocketFolder()));
        const std::string sSocket =
            a.mapOption.count("--socket") ? a.mapOption.at("--socket") : TEts2Server::DefaultSocketPath();
        if (c == "serve")
        {
            server.Listen(TNativePath(sSocket));
            return Serve(server, out);
        }
        server.Listen(TNativePath(sSocket));
        return Send(db, settings, server, schalter, a, out, err);
    }
    return TEts2Kommandozeile::nExitOk;
}

} // namespace

bool TEts2Kommandozeile::NichtGeschlossen(const TNativePath& sIniFile, std::int32_t nDevice)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sIniFile, ec))
        return false;
    const std::string sListe = GetPrivateProfileString("Options", "NotClosed", "", sIniFile).str();
    for (std::size_t nPos = 0; nPos <= sListe.size();)
    {
        const std::size_t nKomma = std::min(sListe.find(',', nPos), sListe.size());
        std::string sEintrag = sListe.substr(nPos, nKomma - nPos);
        std::erase(sEintrag, ' ');
        if (sEintrag == std::to_string(nDevice))
            return true;
        nPos = nKomma + 1;
    }
    return false;
}

const char* TEts2Kommandozeile::Usage()
{
    return pszUsage;
}

void TEts2Kommandozeile::SetPanelAnschluss(RecEts2PanelAnschluss anschluss)
{
    PanelAnschluss() = std::move(anschluss);
}

int TEts2Kommandozeile::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try
    {
        // The global options go before every command, panel's too (which has no use for them).
        std::size_t nKommando = 0;
        while (nKommando < args.size() && setGlobalOptions.count(args[nKommando]))
            nKommando += setFlagOptions.count(args[nKommando]) ? 1 : 2;
        if (nKommando < args.size() && args[nKommando] == "panel" && PanelAnschluss().fnKommando)
            return PanelAnschluss().fnKommando(std::vector<std::string>(args.begin() + nKommando + 1, args.end()), out,
                                               err);
        // --help (or -h) wherever it stands, though not as the value of an option (a name "--help"),
        // and the command "help" (after options too): the usage, before anything is checked or touched.
        bool bHilfe = false;
        bool bKommando = false;
        for (std::size_t i = 0; i < args.size() && !bHilfe; ++i)
        {
            const std::string& s = args[i];
            if (s == "--help" || s == "-h")
                bHilfe = true;
            else if (setValueOptions.count(s))
                ++i;
            else if (!bKommando && !(s.size() > 2 && s.compare(0, 2, "--") == 0))
            {
                bKommando = true;
                bHilfe = s == "help";
            }
        }
        if (bHilfe)
        {
            out << pszUsage;
            if (PanelAnschluss().fnKommando)
                out << "\n" << PanelAnschluss().pszUsage;
            return nExitOk;
        }
        return RunCommand(Parse(args), out, err);
    }
    catch (const EUsage& e)
    {
        err << "kav-ets2: " << e.what() << "\nsee kav-ets2 --help\n";
        return nExitUsage;
    }
    catch (const std::exception& e)
    {
        err << "kav-ets2: " << e.what() << "\n";
        return nExitFailed;
    }
}

} // namespace Ets2
